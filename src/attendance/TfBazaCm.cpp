#include "attendance/TfBazaCm.h"

#include "ui_TfBazaCm.h"

#include "attendance/LeaveBases.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "preview/ui/PreviewForms.h"
#include "reference/TNav.h"
#include "shell/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rr::attendance {

using rr::data::Value;

TfBazaCm::TfBazaCm(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfBazaCm>())
{
    ui_->setupUi(this);
    setObjectName("fBazaCm");
    setWindowTitle(kCaption);
    showReport = [](rr::preview::Report& r) { return rr::preview::PreviewReport(r); };

    ui_->dbg->setDataSource(&dm_.sPersonal, {{"nume", "Nume", 130}, {"prenume", "Prenume", 110}, {"cnp", "CNP", 100}});
    ui_->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    ui_->dataangajarii->SetDataSource(&dm_.sPersonal);
    ui_->dataangajarii->SetDataField("dataangajarii");

    std::vector<std::pair<QString, QString>> months;
    for (int m = 1; m <= 12; ++m) months.emplace_back(QString::fromStdString(dm_.numeLuni[std::size_t(m)]), QString::number(m));
    for (int k = 1; k <= 12; ++k) {
        const QString n = QString::number(k);
        auto* combo = findChild<rr::controls::DbComboBox*>("JvDBComboBox" + n);
        combo->SetDataSource(&dm_.sBazaCm);
        combo->SetDataField("luna" + n);
        combo->SetItems(months);
        combo->installEventFilter(this);
        for (const char* f : {"anul", "zc", "zl", "bazacm"}) {
            auto* e = findChild<rr::controls::DbEdit*>(QString(f) + n);
            e->SetDataSource(&dm_.sBazaCm);
            e->SetDataField(QString(f) + n);
            e->installEventFilter(this);
        }
    }
    ui_->panel->setEnabled(false);
    connect(ui_->j4, &QPushButton::clicked, this, [this] { DeAcord(); });
    connect(ui_->j5, &QPushButton::clicked, this, [this] { Renunta(); });
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { PreluareAutomata(); });
    connect(ui_->cotizare, &QPushButton::clicked, this, [this] { ListeazaStagiu(); });
    connect(ui_->JvgButton1, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* k) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            k->accept();
            EnterEdit();
        } else if (k->key() == Qt::Key_Escape) {
            k->accept();
            reject();
        }
    });
    // In front, the record rules keep tBazaCm on the grid's employee.
    new rr::ActiveFormLink(this, "fBazaCm");
}

TfBazaCm::~TfBazaCm() = default;

long long TfBazaCm::currentPerson() const
{
    auto& p = dm_.tPersonal;
    if (!p.active() || p.isEmpty() || p.field("id").isNull()) return 0;
    return p.field("id").asLargeInt();
}

void TfBazaCm::locateBase(bool create)
{
    const long long who = currentPerson();
    if (!who) return;
    auto& b = dm_.tBazaCm;
    if (!b.active()) b.open();
    if (b.locate("idpers", {Value(who)})) return;
    // every employee has one row; a visitor never writes one
    if (create && !dm_.guest) EnsureBaseRow(dm_, who);
    b.refresh();
    b.locate("idpers", {Value(who)});
}

void TfBazaCm::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    editing_ = false;
    try {
        if (pentruCertificat) {
            ui_->dbg->hide();
            ui_->panel->move(6, 6);
            resize(ui_->panel->width() + 12, height());
            ui_->jvt->setText(QString::fromStdString("Stagiul de cotizare pentru " + dm_.tPersonal.field("nume").asString() +
                                                     " " + dm_.tPersonal.field("prenume").asString()));
            ui_->cotizare->hide();
            locateBase(true);
            EnterEdit();
        } else {
            if (dm_.tPersonal.active()) dm_.tPersonal.first();
            ui_->dbg->show();
            ui_->panel->move(ui_->dbg->geometry().right() + 5, 6);
            resize(731, height());
            ui_->jvt->setText("Stagiul de cotizare");
            ui_->cotizare->show();
            ui_->cotizare->setEnabled(true);
            ui_->panel->setEnabled(false);
            ui_->dbg->setEnabled(true);
            // activation: the person rule puts tBazaCm on the employee (the row made if missing)
            locateBase(true);
            dm_.tPersonalAfterScroll(dm_.tPersonal);
            ui_->dbg->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfBazaCm::EnterEdit()
{
    if (editing_) return;
    const long long who = currentPerson();
    if (!who) return;
    if (dm_.guest && !dm_.administrare) {
        rr::dialogs().information(rr::reference::kNoRightsMessage);
        if (pentruCertificat) reject();
        return;
    }
    try {
        dm_.RemoveDuplicateBases();
        locateBase(true);
        auto& b = dm_.tBazaCm;
        // never another employee's row
        if (b.isEmpty() || b.field("idpers").asLargeInt() != who) {
            rr::dialogs().error("Nu exista baza de calcul a salariatului.");
            if (pentruCertificat) reject();
            return;
        }
        b.edit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    editing_ = true;
    ui_->panel->setEnabled(true);
    ui_->dbg->setEnabled(false);
    ui_->cotizare->setEnabled(pentruCertificat);
    setWindowTitle(QString::fromStdString("Baza medicale pentru : " + dm_.tPersonal.field("nume").asString() + " " +
                                          dm_.tPersonal.field("prenume").asString()));
    ui_->JvDBComboBox1->setFocus(Qt::OtherFocusReason);
}

void TfBazaCm::DeAcord()
{
    if (!editing_) return;
    auto& b = dm_.tBazaCm;
    try {
        rr::data::LogUsageValue(dm_, "bazacm", "post", "idpers", std::to_string(currentPerson()));
        b.post();
    } catch (const std::exception& e) {
        // the row stays in edit mode
        rr::dialogs().error(e.what());
        return;
    }
    leaveEdit();
}

void TfBazaCm::Renunta()
{
    if (!editing_) return;
    try {
        if (dm_.tBazaCm.isEditing()) dm_.tBazaCm.cancel();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    leaveEdit();
}

void TfBazaCm::leaveEdit()
{
    editing_ = false;
    ui_->panel->setEnabled(false);
    ui_->dbg->setEnabled(true);
    ui_->cotizare->setEnabled(true);
    setWindowTitle(kCaption);
    if (pentruCertificat) accept();
    else ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfBazaCm::PreluareAutomata()
{
    if (!editing_) return;
    try {
        if (rr::dialogs().askYesNo(kSickTakeoverQuestion, "Atentie!")) TakeOverSickBase(dm_, dm_.tBazaCm, currentPerson());
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    try {
        dm_.LocateCurrentParameters();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfBazaCm::ListeazaStagiu()
{
    const long long who = currentPerson();
    if (!who || !showReport) return;
    try {
        PrintContributionRecord(dm_, who, showReport);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

bool TfBazaCm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter) {
            if (watched == ui_->bazacm12) DeAcord();
            else focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            Renunta();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfBazaCm::done(int result)
{
    if (editing_) {
        try {
            if (dm_.tBazaCm.isEditing()) dm_.tBazaCm.cancel();
        } catch (...) {
        }
        editing_ = false;
        ui_->panel->setEnabled(false);
        ui_->dbg->setEnabled(true);
        setWindowTitle(kCaption);
    }
    BaseDialog::done(result);
}

} // namespace rr::attendance
