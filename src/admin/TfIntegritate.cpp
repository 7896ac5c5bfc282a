#include "admin/TfIntegritate.h"

#include "ui_TfIntegritate.h"

#include "admin/DataRepairs.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/Tfofo.h"
#include "ground/Dialogs.h"

namespace rr::admin {

TfIntegritate::TfIntegritate(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfIntegritate>())
{
    ui_->setupUi(this);
    setObjectName("fIntegritate");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(260, 475);
    const std::pair<QPushButton*, void (TfIntegritate::*)()> buttons[] = {
        {ui_->JvXPButton1, &TfIntegritate::JvXPButton1Click}, {ui_->JvXPButton2, &TfIntegritate::JvXPButton2Click},
        {ui_->JvXPButton3, &TfIntegritate::JvXPButton3Click}, {ui_->JvXPButton4, &TfIntegritate::JvXPButton4Click},
        {ui_->JvXPButton5, &TfIntegritate::JvXPButton5Click}, {ui_->JvXPButton6, &TfIntegritate::JvXPButton6Click},
        {ui_->JvXPButton7, &TfIntegritate::JvXPButton7Click}, {ui_->JvXPButton8, &TfIntegritate::JvXPButton8Click},
        {ui_->JvXPButton10, &TfIntegritate::JvXPButton10Click},
    };
    for (const auto& [button, handler] : buttons) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
    }
    // Focus in the order of the buttons' numbers.
    QWidget* order[] = {ui_->JvXPButton1, ui_->JvXPButton2, ui_->JvXPButton3, ui_->JvXPButton4, ui_->JvXPButton5,
                        ui_->JvXPButton6, ui_->JvXPButton7, ui_->JvXPButton8, ui_->JvXPButton9, ui_->JvXPButton10};
    for (int i = 0; i + 1 < 10; ++i) setTabOrder(order[i], order[i + 1]);
    connect(ui_->j4, &QToolButton::clicked, this, &QDialog::reject);
}

TfIntegritate::~TfIntegritate() = default;

void TfIntegritate::run(const char* question, const std::function<BulkResult()>& repair, const std::string& doneText)
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (question && !rr::dialogs().askYesNo(question, "ATENTIE!")) return;
    BulkResult r;
    {
        rr::preview::OverForm cover(rr::preview::Overlay(), this);
        r = repair();
    }
    if (!r.done) {
        rr::dialogs().warning(r.refusal, "ATENTIE!");
        return;
    }
    rr::dialogs().information(r.report(doneText));
    // The forms read the employees again.
    try {
        if (dm_.tPersonal.active()) dm_.tPersonal.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfIntegritate::JvXPButton1Click() { run(kAskNullPayFields, [this] { return RepairNullPayFields(dm_); }, kDoneText); }
void TfIntegritate::JvXPButton2Click() { run(kAskNullDeductions, [this] { return RepairNullDeductions(dm_); }, kDoneText); }
void TfIntegritate::JvXPButton3Click() { run(kAskDuplicates, [this] { return RemoveDuplicatePayLines(dm_); }, kDoneText); }
void TfIntegritate::JvXPButton4Click() { run(kAskCauses, [this] { return ResetAttendanceCauses(dm_); }, kDoneWellText); }
void TfIntegritate::JvXPButton5Click() { run(kAskLabels, [this] { return ResetPayslipLabels(dm_); }, kDoneWellText); }
void TfIntegritate::JvXPButton6Click() { run(kAskCumulFolders, [this] { return ClearCumulationFolders(dm_); }, kDoneText); }
void TfIntegritate::JvXPButton7Click() { run(kAskSchedule, [this] { return ScheduleFromEight(dm_); }, kDoneText); }
void TfIntegritate::JvXPButton8Click() { run(kAskWorkingDays, [this] { return ResetWorkingDays(dm_); }, kDoneText); }
void TfIntegritate::JvXPButton10Click() { run(kAskTasca, [this] { return TascaNormal(dm_); }, kTascaDoneText); }

} // namespace rr::admin
