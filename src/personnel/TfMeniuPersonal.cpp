#include "personnel/TfMeniuPersonal.h"

#include "ui_TfMeniuPersonal.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/TfArataPersoana.h"
#include "reference/ReferenceForms.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"
#include "shell/ui/ShowForm.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rr::personnel {

using rr::data::Value;

namespace {

std::optional<long long> currentId(rr::data::Dataset& ds)
{
    if (!ds.active() || ds.isEmpty() || ds.field("id").isNull()) return std::nullopt;
    return ds.field("id").asLargeInt();
}

} // namespace

TfMeniuPersonal::TfMeniuPersonal(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfMeniuPersonal>())
{
    ui_->setupUi(this);
    setObjectName("fMeniuPersonal");
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui_->dbg->setDataSource(&dm_.sPersonal, {{"nume", "Nume", 190}, {"prenume", "Prenume", 190}, {"cnp", "CNP", 130}});
    ui_->dbg->SetPermiteCautareFiltrata(true);
    ui_->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->dbg->setSelectionMode(QAbstractItemView::SingleSelection);

    items_ = {ui_->item0, ui_->item1, ui_->item2, ui_->item3, ui_->item4,
              ui_->item5, ui_->item6, ui_->item7, ui_->item8};
    for (int i = 0; i < int(items_.size()); ++i) {
        items_[i]->setAutoDefault(false);
        items_[i]->installEventFilter(this);
        connect(items_[i], &QPushButton::clicked, this, [this, i] { RunOperation(i); });
    }
    ui_->JvXPButton1->setAutoDefault(false);
    ui_->SpeedButton1->setAutoDefault(false);
    ui_->j4->setAutoDefault(false);
    connect(ui_->actiuniHeader, &QToolButton::toggled, this, &TfMeniuPersonal::setBarExpanded);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &TfMeniuPersonal::showDetails);
    connect(ui_->SpeedButton1, &QPushButton::clicked, this, &TfMeniuPersonal::LookupMarca);
    connect(ui_->j4, &QPushButton::clicked, this, &QDialog::reject);
    ui_->Edit1->installEventFilter(this);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, &TfMeniuPersonal::gridKey);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnEnter, this, [this] { ui_->actiuni->setEnabled(true); });
    connect(ui_->dbg, &QAbstractItemView::clicked, this, [this] { setBarExpanded(false); });
    setBarExpanded(false);
    UpdateItems();

    // In front, the record rules copy the current person's marca into Edit1.
    new rr::ActiveFormLink(this, "fMeniuPersonal", [this](const std::string& member, const std::vector<Value>& args) {
        return formMember(member, args);
    });
}

TfMeniuPersonal::~TfMeniuPersonal() = default;

QPushButton* TfMeniuPersonal::item(int index) const
{
    return index >= 0 && index < int(items_.size()) ? items_[index] : nullptr;
}

void TfMeniuPersonal::UpdateItems()
{
    const bool set[] = {bool(openers.datesalarizare), bool(openers.cv),     bool(openers.drepturiBanesti),
                        bool(openers.pontaj),         bool(openers.avans),  bool(openers.prime),
                        bool(openers.alteDrepturi),   bool(openers.schimbaSectia), bool(openers.retineri)};
    for (int i = 0; i < int(items_.size()); ++i) {
        items_[i]->setEnabled(set[i]);
        items_[i]->setToolTip(set[i] ? QString() : QString::fromUtf8("Functia nu este disponibila in aceasta versiune"));
    }
}

bool TfMeniuPersonal::BarExpanded() const { return ui_->actiuniHeader->isChecked(); }

void TfMeniuPersonal::setBarExpanded(bool on)
{
    if (ui_->actiuniHeader->isChecked() != on) ui_->actiuniHeader->setChecked(on);   // comes back here
    ui_->actiuniHeader->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    ui_->actiuniItems->setVisible(on);
}

void TfMeniuPersonal::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    UpdateItems();
    ui_->actiuni->setEnabled(true);
    setBarExpanded(false);
    personSelected_ = false;
    auto& p = dm_.tPersonal;
    ui_->Edit1->setText(p.active() && !p.isEmpty() ? QString::fromStdString(p.field("marca").asString()) : QString());
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

bool TfMeniuPersonal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == ui_->Edit1 && enter) {
            LookupMarca();
            return true;
        }
        if (std::find(items_.begin(), items_.end(), watched) != items_.end()) {
            if (enter) {
                setBarExpanded(false);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfMeniuPersonal::LookupMarca()
{
    auto& p = dm_.tPersonal;
    const std::string marca = ui_->Edit1->text().toStdString();
    bool found = false;
    try {
        if (p.active() && !marca.empty()) found = p.locate("marca", {marca});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    if (!found) {
        rr::dialogs().information("Marca inexistenta!!!");
        return;
    }
    // The after-scroll rule writes the marca into Edit1 while this window is in front; the
    // found person's own text is put there in any case.
    ui_->Edit1->setText(QString::fromStdString(p.field("marca").asString()));
}

void TfMeniuPersonal::gridKey(QKeyEvent* event)
{
    setBarExpanded(false);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (!personSelected_) {
            auto& p = dm_.tPersonal;
            if (auto id = currentId(p)) {
                selectedPersonId_ = *id;
                ui_->actiuni->setEnabled(true);
                locateSection();
                setBarExpanded(true);
                personSelected_ = true;
            }
        } else {
            personSelected_ = false;
            showDetails();
        }
        event->accept();
        break;
    }
    case Qt::Key_Escape:
        event->accept();
        reject();
        break;
    default: break;
    }
}

void TfMeniuPersonal::showDetails()
{
    TfArataPersoana* sheet = sheet_;
    if (!sheet) {
        if (!ownSheet_) ownSheet_ = std::make_unique<TfArataPersoana>(dm_, this);
        sheet = ownSheet_.get();
    }
    try {
        rr::ShowFormModal(*sheet);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

rr::data::Value TfMeniuPersonal::formMember(const std::string& member, const std::vector<Value>& args)
{
    if (member == "Edit1.Text") {
        if (!args.empty()) ui_->Edit1->setText(QString::fromStdString(args[0].toParamText().value_or("")));
        return Value(ui_->Edit1->text().toStdString());
    }
    return {};
}

// ---- building blocks of the operations

bool TfMeniuPersonal::refusedBySalaryRight()
{
    if (!dm_.salarizare) return false;
    rr::dialogs().information(rr::reference::kNoRightsMessage);
    return true;
}

bool TfMeniuPersonal::refusedVisitor()
{
    if (!(dm_.guest && !dm_.administrare)) return false;
    rr::dialogs().information(rr::reference::kNoRightsMessage);
    return true;
}

void TfMeniuPersonal::locateSection()
{
    auto& p = dm_.tPersonal;
    auto& s = dm_.tSectii;
    if (!p.active() || p.isEmpty() || !s.active()) return;
    s.locate("id", {p.field("idsectie").value()});
}

void TfMeniuPersonal::sectionFilter()
{
    auto& s = dm_.tSectii;
    std::string id;
    if (s.active() && !s.isEmpty())
        id = s.field("id").asString();
    else if (dm_.tPersonal.active() && !dm_.tPersonal.isEmpty())
        id = dm_.tPersonal.field("idsectie").asString();
    dm_.tPersonal.setFilter("idsectie = '" + id + "'");
    dm_.tPersonal.setFiltered(true);
}

void TfMeniuPersonal::sectionPayLines()
{
    auto& s = dm_.tSectii;
    auto& q = dm_.qSalarizare;
    const auto person = currentId(dm_.tPersonal);
    q.close();
    q.paramByName("idsectie") = (s.active() && !s.isEmpty()) ? Value(s.field("id").asLargeInt()) : Value();
    q.open();
    if (person) q.locate("idpers", {*person});
    if (!q.isEmpty()) q.edit();
}

void TfMeniuPersonal::returnToSelected()
{
    auto& p = dm_.tPersonal;
    if (selectedPersonId_ == 0 || !p.active()) return;
    p.locate("id", {selectedPersonId_});
}

void TfMeniuPersonal::unfilter()
{
    dm_.tPersonal.setFiltered(false);
    dm_.tPersonal.setFilter("");
}

void TfMeniuPersonal::RunOperation(int index)
{
    auto& p = dm_.tPersonal;
    if (!item(index) || !item(index)->isEnabled()) return;
    // The rights test of the first three items, then the visitor, who may change nothing.
    if (index <= 2 && refusedBySalaryRight()) return;
    if (refusedVisitor()) return;
    if (!p.active() || p.isEmpty()) return;
    bool filtered = false;
    try {
        switch (index) {
        case 0: {
            const std::string cor = p.field("cor").asString();
            if (dm_.tCor.active() && !cor.empty()) dm_.tCor.locate("cod", {cor});
            dm_.tCoasigurati.setFilter("idpers = '" + p.field("id").asString() + "'");
            dm_.tCoasigurati.setFiltered(true);
            locateSection();
            sectionFilter();
            filtered = true;
            if (rr::reference::WorkingPayRegime(dm_) == 1) {
                auto& q = dm_.qManevra2;
                q.close();
                q.setSql("select id, CAST((denumire||' '||studii||' '||transa) as varchar(100)) from (select "
                         "fc.id,fc.denumire, studii, tr.denumire as transa  from " + dm_.prefixSchema +
                         "functii as fc join " + dm_.prefixSchema +
                         "trepte_ierarhice as tr on fc.id_treapta = tr.id) as foo order by varchar");
                q.open();
                openers.datesalarizare(dm_.sqManera2, "varchar");
            } else {
                openers.datesalarizare(dm_.sFunctii, "denumire");
            }
            break;
        }
        case 1: {
            locateSection();
            sectionFilter();
            filtered = true;
            // Into edit once the list is restricted (restricting it settles a pending edit).
            p.edit();
            auto& st = dm_.studii;
            st.close();
            st.paramByName("id") = p.field("id").asLargeInt();
            st.open();
            QImage photo;
            const std::string poza = p.field("poza").asString();
            if (poza.size() > 10) {
                const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(poza),
                                                                   QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded || !photo.loadFromData(*decoded))
                    rr::dialogs().warning("Fotografia salariatului nu poate fi citita.");
            }
            openers.cv(photo);
            break;
        }
        case 2:
            locateSection();
            sectionPayLines();
            openers.drepturiBanesti();
            break;
        case 3:
            locateSection();
            sectionPayLines();
            openers.pontaj();
            break;
        case 4: {
            locateSection();
            sectionFilter();
            filtered = true;
            auto& t = dm_.tSalarizare;
            // The person's pay line of the working month, never another person's row.
            if (t.active() && t.locate("idpers;luna;anul", {p.field("id").asLargeInt(), dm_.lunaCurenta, dm_.anulCurent}))
                t.edit();
            openers.avans();
            break;
        }
        case 5:
            locateSection();
            sectionPayLines();
            openers.prime();
            break;
        case 6:
            locateSection();
            sectionPayLines();
            openers.alteDrepturi();
            break;
        case 7:
            p.edit();
            openers.schimbaSectia();
            break;
        case 8:
            locateSection();
            sectionPayLines();
            openers.retineri();
            break;
        default: return;
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    try {
        returnToSelected();
        if (index == 7) locateSection();
        if (filtered) unfilter();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        if (filtered) unfilter();
    }
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

} // namespace rr::personnel
