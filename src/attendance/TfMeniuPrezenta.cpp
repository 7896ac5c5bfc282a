#include "attendance/TfMeniuPrezenta.h"

#include "attendance/AttendanceSheet.h"
#include "attendance/TfPontajPrezenta.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"
#include "ui_TfMeniuPrezenta.h"

#include <QKeyEvent>

namespace rr::attendance {

TfMeniuPrezenta::TfMeniuPrezenta(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfMeniuPrezenta>())
{
    ui_->setupUi(this);
    setObjectName("fMeniuPrezenta");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setMinimumHeight(32);
        b->setAutoDefault(false);
    }
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { InitialiseSheet(true); });
    connect(ui_->JvXPButton11, &QPushButton::clicked, this, [this] { InitialiseSheet(false); });
    connect(ui_->JvXPButton4, &QPushButton::clicked, this, [this] { TakeOver(); });
    connect(ui_->JvXPButton5, &QPushButton::clicked, this, [this] { CountTickets(); });
    const std::vector<std::pair<QPushButton*, std::pair<std::function<void()> Openers::*, bool>>> others = {
        {ui_->JvXPButton13, {&Openers::intervals, false}},   {ui_->JvXPButton2, {&Openers::anomalies, true}},
        {ui_->JvXPButton3, {&Openers::allRows, true}},       {ui_->JvXPButton6, {&Openers::filledSheet, false}},
        {ui_->JvXPButton8, {&Openers::blankSheet, false}},   {ui_->JvXPButton16, {&Openers::attendanceBook, false}},
        {ui_->JvXPButton7, {&Openers::leaveAnomalies, true}}, {ui_->JvXPButton12, {&Openers::costCentres, true}},
        {ui_->JvXPButton9, {&Openers::exportHours, false}},   {ui_->JvXPButton10, {&Openers::causeListing, false}},
        {ui_->JvXPButton14, {&Openers::exportPersons, false}}, {ui_->JvXPButton15, {&Openers::importHours, false}}};
    for (const auto& [button, what] : others) {
        const auto member = what.first;
        const bool closeAfter = what.second;
        connect(button, &QPushButton::clicked, this, [this, member, closeAfter] { run(openers.*member, closeAfter); });
    }
    UpdateButtons();
}

TfMeniuPrezenta::~TfMeniuPrezenta() = default;

void TfMeniuPrezenta::UpdateButtons()
{
    auto set = [](QPushButton* b, bool on) {
        b->setEnabled(on);
        b->setToolTip(on ? QString() : QString("Functia nu este disponibila in aceasta versiune"));
    };
    set(ui_->JvXPButton13, bool(openers.intervals));
    set(ui_->JvXPButton2, bool(openers.anomalies));
    set(ui_->JvXPButton3, bool(openers.allRows));
    set(ui_->JvXPButton6, bool(openers.filledSheet));
    set(ui_->JvXPButton8, bool(openers.blankSheet));
    set(ui_->JvXPButton16, bool(openers.attendanceBook));
    set(ui_->JvXPButton7, bool(openers.leaveAnomalies));
    set(ui_->JvXPButton12, bool(openers.costCentres));
    set(ui_->JvXPButton9, dm_.Corvela && bool(openers.exportHours));
    set(ui_->JvXPButton10, dm_.Corvela && bool(openers.causeListing));
    set(ui_->JvXPButton14, bool(openers.exportPersons));
    set(ui_->JvXPButton15, bool(openers.importHours));
}

void TfMeniuPrezenta::showEvent(QShowEvent* event)
{
    UpdateButtons();
    rr::BaseDialog::showEvent(event);
    if (auto* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

void TfMeniuPrezenta::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        done(QDialog::Rejected);
        return;
    }
    // A hot key pressed alone clicks the first enabled button it marks.
    const QString typed = event->text().toLower();
    if (event->modifiers() == Qt::NoModifier && typed.size() == 1 && typed.at(0).isLetter()) {
        for (QPushButton* b : findChildren<QPushButton*>()) {
            const QString caption = b->text();
            const int at = caption.indexOf('&');
            if (b->isEnabled() && at >= 0 && at + 1 < caption.size() && caption.at(at + 1).toLower() == typed.at(0)) {
                b->click();
                return;
            }
        }
    }
    rr::BaseDialog::keyPressEvent(event);
}

bool TfMeniuPrezenta::refused()
{
    if (!rr::data::IsVisitor(dm_)) return false;
    rr::dialogs().information(kSheetNoRights);
    return true;
}

void TfMeniuPrezenta::backToSheet()
{
    if (sheet) sheet->RefreshGrid();
}

void TfMeniuPrezenta::run(const std::function<void()>& opener, bool closeAfter)
{
    if (!opener) return;
    try {
        opener();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    if (closeAfter) done(QDialog::Accepted);
    backToSheet();
}

std::vector<long long> TfMeniuPrezenta::ShownRowIds()
{
    std::vector<long long> ids;
    auto& rows = dm_.extra_dm->tPrezenta;
    if (!rows.active()) return ids;
    const int at = rows.recNo();
    for (rows.first(); !rows.eof(); rows.next()) ids.push_back(rows.field("id").asLargeInt());
    if (at > 0) rows.setRecNo(at);
    return ids;
}

void TfMeniuPrezenta::InitialiseSheet(bool fullMode)
{
    if (refused()) return;
    rr::preview::TfAltaIntrebare* q = question;
    if (!q) return;
    q->clearItems();
    q->addItem(kInitBlankOption);
    q->addItem(kInitFilledOption);
    if (rr::ShowFormModal(*q) != rr::preview::TfAltaIntrebare::kOk) return;
    const bool blank = q->itemIndex() == 0;

    auto& rows = dm_.extra_dm->tPrezenta;
    if (sheet) sheet->RecalcAllowed = false;
    const bool wasOpen = rows.active();
    if (wasOpen) rows.close();
    try {
        const long long section = dm_.tSectii.active() && !dm_.tSectii.isEmpty() ? dm_.tSectii.field("id").asLargeInt() : 0;
        rr::attendance::InitialiseSheet(dm_, section, fullMode, blank);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    try {
        if (wasOpen) rows.open();
        if (dm_.tJustificari.active()) dm_.tJustificari.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    if (sheet) sheet->RecalcAllowed = true;
    done(QDialog::Accepted);
    backToSheet();
}

void TfMeniuPrezenta::TakeOver()
{
    if (refused()) return;
    if (!rr::dialogs().askYesNo(kTakeOverQuestion, "ATENTIE!")) return;
    try {
        TakeOverAttendance(dm_, ShownRowIds());
        if (dm_.tSalarizare.active()) dm_.tSalarizare.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    done(QDialog::Accepted);
    backToSheet();
}

void TfMeniuPrezenta::CountTickets()
{
    if (refused()) return;
    if (!rr::dialogs().askYesNo(kTicketsQuestion, "ATENTIE!")) return;
    try {
        CountTicketsFromSheet(dm_, ShownRowIds());
        if (dm_.tSalarizare.active()) dm_.tSalarizare.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    done(QDialog::Accepted);
    backToSheet();
}

} // namespace rr::attendance
