#include "attendance/TfAcord.h"

#include "attendance/SickLeave.h"
#include "controls/FieldDataLink.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"
#include "ui_TfAcord.h"

#include <QKeyEvent>

#include <charconv>

namespace rr::attendance {

using rr::data::Value;

std::string AcordBadDayMessage(int lastDay)
{
    return "Ziua trebuie sa fie intre 1 si " + std::to_string(lastDay) + "!";
}

namespace {

// A whole number written with digits only (blanks around allowed); nullopt otherwise.
std::optional<long long> wholeNumber(const std::string& text)
{
    const auto from = text.find_first_not_of(' ');
    if (from == std::string::npos) return std::nullopt;
    const auto to = text.find_last_not_of(' ') + 1;
    long long v = 0;
    const char* b = text.data() + from;
    const char* e = text.data() + to;
    if (*b == '+') ++b;
    const auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || b == e) return std::nullopt;
    return v;
}

} // namespace

std::string AcordEntryFault(const std::string& day, std::optional<long long> operation, const std::string& pieces,
                            int lastDay)
{
    if (!operation) return kAcordNoOperation;
    const auto d = wholeNumber(day);
    if (!d || *d < 1 || *d > lastDay) return AcordBadDayMessage(lastDay);
    const auto n = wholeNumber(pieces);
    if (!n || *n < 0 || *n > 2147483647) return kAcordBadPieces;
    return {};
}

TfAcord::TfAcord(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfAcord>()),
      listLink_(std::make_unique<rr::controls::FieldDataLink>())
{
    ui_->setupUi(this);
    setObjectName("fAcord");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet("QDialog#fAcord { background-color: rgb(212, 208, 200); }");
    new rr::ActiveFormLink(this, "fAcord");

    auto* persons = ui_->dbg_persoane;
    persons->setDataSource(&dm.sPersonal, {{"nume", "Nume", 110}, {"prenume", "Prenume", 110}});
    persons->setSelectionBehavior(QAbstractItemView::SelectRows);
    persons->setTitleButtons(false);
    if (persons->horizontalHeader()) persons->horizontalHeader()->hide();
    auto* list = ui_->dbg_acord;
    list->setDataSource(&dm.sqAcord, {{"ziua", "Ziua", 45, Qt::AlignRight | Qt::AlignVCenter},
                                       {"operatia", "Operatia", 190},
                                       {"cantitate", "Cantitate", 75, Qt::AlignRight | Qt::AlignVCenter}});
    // Another person's rows: the panel and the caption follow (the focus stays where it is).
    listLink_->setDataSource(&dm.sqAcord);
    listLink_->onActiveChange = [this] {
        if (!entry_ && isVisible()) showBrowseState();
    };
    listLink_->onDataChange = listLink_->onActiveChange;
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(persons, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            ui_->dbg_acord->setFocus(Qt::OtherFocusReason);
            e->accept();
        } else if (e->key() == Qt::Key_Escape) {
            e->accept();
            reject();
        }
    });
    connect(list, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Insert: Adauga(); break;
        case Qt::Key_Delete: Sterge(); break;
        case Qt::Key_Escape: ui_->dbg_persoane->setFocus(Qt::OtherFocusReason); break;
        default: return;
        }
        e->accept();
    });
    for (QWidget* w : {static_cast<QWidget*>(ui_->ziua), static_cast<QWidget*>(ui_->operatia), static_cast<QWidget*>(ui_->bucati)})
        w->installEventFilter(this);
    for (QPushButton* b : {ui_->Adauga, ui_->Sterge, ui_->Ok, ui_->Anuleaza}) b->setAutoDefault(false);
    connect(ui_->Adauga, &QPushButton::clicked, this, [this] { Adauga(); });
    connect(ui_->Sterge, &QPushButton::clicked, this, [this] { Sterge(); });
    connect(ui_->Ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(ui_->Anuleaza, &QPushButton::clicked, this, [this] { Anuleaza(); });
}

TfAcord::~TfAcord()
{
    listLink_->setDataSource(nullptr);
}

long long TfAcord::currentPerson() const
{
    auto& p = dm_.tPersonal;
    if (!p.active() || p.isEmpty() || p.field("id").isNull()) return 0;
    return p.field("id").asLargeInt();
}

void TfAcord::fillOperations()
{
    ui_->operatia->clear();
    auto r = dm_.db.exec("select id, coalesce(denumire, '') from " + dm_.prefixSchema + "operatii order by id");
    for (int i = 0; i < r.rows(); ++i)
        ui_->operatia->addItem(QString::fromStdString(r.text(i, 1)), QVariant(qlonglong(std::atoll(r.rawValue(i, 0)))));
    if (r.rows() == 0) rr::dialogs().warning(kAcordNoOperations);
}

void TfAcord::showEvent(QShowEvent* event)
{
    rr::BaseDialog::showEvent(event);
    entry_ = false;
    Guard([&] {
        fillOperations();
        if (dm_.tPersonal.active()) {
            if (dm_.tPersonal.recNo() < 1 && !dm_.tPersonal.isEmpty()) dm_.tPersonal.first();
            reloadList();
        }
    });
    SetEditMode(false);
    ui_->dbg_persoane->setFocus(Qt::OtherFocusReason);
}

void TfAcord::reloadList()
{
    // The person rule of tPersonal sets qAcord's text and opens it while this window is active.
    dm_.tPersonalAfterScroll(dm_.tPersonal);
}

void TfAcord::SetEditMode(bool entry)
{
    entry_ = entry;
    ui_->dbg_persoane->setEnabled(!entry);
    ui_->panelLista->setEnabled(!entry);
    if (entry) {
        ui_->panelEditare->show();
        ui_->panelEditare->setEnabled(true);
        ui_->ziua->setFocus(Qt::OtherFocusReason);
        setWindowTitle("Adauga operatii acord");
        return;
    }
    showBrowseState();
    ui_->dbg_acord->setFocus(Qt::OtherFocusReason);
}

void TfAcord::showBrowseState()
{
    const bool rows = dm_.qAcord.active() && !dm_.qAcord.isEmpty();
    ui_->panelEditare->setVisible(rows);
    ui_->panelEditare->setEnabled(false);
    ui_->Sterge->setEnabled(rows);
    // The disabled panel shows the list's current row.
    auto& list = dm_.qAcord;
    if (rows) {
        ui_->ziua->setText(QString::fromStdString(list.field("ziua").asString()));
        ui_->bucati->setText(QString::fromStdString(list.field("cantitate").asString()));
        ui_->operatia->setCurrentIndex(ui_->operatia->findData(QVariant(qlonglong(list.field("idoperatie").asLargeInt()))));
    } else {
        ui_->ziua->clear();
        ui_->bucati->clear();
        ui_->operatia->setCurrentIndex(-1);
    }
    std::string who;
    if (dm_.tPersonal.active() && !dm_.tPersonal.isEmpty())
        who = dm_.tPersonal.field("nume").asString() + " " + dm_.tPersonal.field("prenume").asString();
    setWindowTitle(QString::fromStdString("Operatii acord pentru pentru : " + who));
}

void TfAcord::Adauga()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (currentPerson() == 0) return;
    ui_->ziua->setText("1");
    ui_->bucati->setText("0");
    ui_->operatia->setCurrentIndex(-1);
    SetEditMode(true);
}

void TfAcord::Ok()
{
    if (!entry_) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    const long long person = currentPerson();
    if (person == 0) return;
    std::optional<long long> operation;
    if (ui_->operatia->currentIndex() >= 0) operation = ui_->operatia->currentData().toLongLong();
    const int lastDay = DaysInMonth(dm_.anulCurent, dm_.lunaCurenta);
    const std::string day = ui_->ziua->text().toStdString(), pieces = ui_->bucati->text().toStdString();
    const std::string fault = AcordEntryFault(day, operation, pieces, lastDay);
    if (!fault.empty()) {
        rr::dialogs().warning(fault);
        return;   // still entering
    }
    const bool saved = Guard([&] {
        dm_.db.execParams("insert into " + dm_.prefixSchema +
                              "acord (idpers, idoperatie, luna, anul, ziua, bucati) values ($1, $2, $3, $4, $5, $6)",
                          {Value(person), Value(*operation), Value(dm_.lunaCurenta), Value(dm_.anulCurent),
                           Value(*wholeNumber(day)), Value(*wholeNumber(pieces))});
    });
    if (!saved) return;   // the server's refusal was shown; the row stays in the panel
    Guard([&] { reloadList(); });
    SetEditMode(false);
}

void TfAcord::Anuleaza()
{
    SetEditMode(false);
}

void TfAcord::Sterge()
{
    auto& list = dm_.qAcord;
    if (entry_ || !list.active() || list.isEmpty()) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    const long long id = list.field("id").asLargeInt();
    if (!rr::dialogs().askYesNo(kAcordDeleteQuestion, "ATENTIE!")) return;
    Guard([&] {
        dm_.db.execParams("delete from " + dm_.prefixSchema +
                              "acord where id = $1 and idpers = $2 and luna = $3 and anul = $4",
                          {Value(id), Value(currentPerson()), Value(dm_.lunaCurenta), Value(dm_.anulCurent)});
        reloadList();
    });
    SetEditMode(false);
}

bool TfAcord::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            Anuleaza();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == ui_->bucati) Ok();
            else if (watched == ui_->ziua) ui_->operatia->setFocus(Qt::TabFocusReason);
            else ui_->bucati->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return rr::BaseDialog::eventFilter(watched, event);
}

void TfAcord::keyPressEvent(QKeyEvent* event)
{
    // Esc has its own meaning in each part of the window (the grids and edits handle it).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    rr::BaseDialog::keyPressEvent(event);
}

} // namespace rr::attendance
