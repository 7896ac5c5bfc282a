#include "bank/TfCeTransfera.h"

#include "ui_TfCeTransfera.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/MenuForm.h"

#include <QAction>

namespace rr::bank {

TfCeTransfera::TfCeTransfera(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfCeTransfera>())
{
    ui_->setupUi(this);
    setObjectName("fCeTransfera");
    ui_->pb->setVisible(false);
    for (QPushButton* b : {ui_->b1, ui_->JvXPButton1, ui_->b2}) b->setAutoDefault(false);
    auto* action1 = new QAction(this);
    action1->setObjectName("Action1");
    action1->setShortcut(Qt::Key_F12);
    addAction(action1);
    connect(action1, &QAction::triggered, ui_->b1, &QPushButton::click);
    connect(ui_->b1, &QPushButton::clicked, this, &TfCeTransfera::transfer);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &TfCeTransfera::cancelSums);
    connect(ui_->b2, &QPushButton::clicked, this, &QDialog::reject);
}

TfCeTransfera::~TfCeTransfera() = default;

void TfCeTransfera::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    for (QCheckBox* box : {ui_->lichidare, ui_->sal13, ui_->prima, ui_->prima_neimpozabila, ui_->avans, ui_->stimulente})
        box->setChecked(false);
    ui_->pb->setVisible(false);
    ui_->lichidare->setFocus(Qt::OtherFocusReason);
}

CardSums TfCeTransfera::ticked() const
{
    CardSums s;
    s.lichidare = ui_->lichidare->isChecked();
    s.sal13 = ui_->sal13->isChecked();
    s.avans = ui_->avans->isChecked();
    s.prima = ui_->prima->isChecked();
    s.prima_neimpozabila = ui_->prima_neimpozabila->isChecked();
    s.stimulente = ui_->stimulente->isChecked();
    s.avansco = ui_->avansco->isChecked();
    return s;
}

void TfCeTransfera::transfer()
{
    if (busy_) return;
    busy_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{busy_};
    if (!MayWriteCards(dm_)) {
        rr::dialogs().information(kCardNoRights);
        return;
    }
    const auto sections = chooseSections ? chooseSections() : std::nullopt;
    if (!sections) return;
    try {
        ui_->pb->setVisible(true);
        FillCardAmounts(dm_, ticked(), *sections, [this](int done, int total) {
            ui_->pb->setRange(0, total);
            ui_->pb->setValue(done);
        });
        if (dm_.tConturiLaBanci.active()) dm_.tConturiLaBanci.refresh();
    } catch (const std::exception& e) {
        ui_->pb->setVisible(false);
        rr::dialogs().error(e.what());
        return;
    }
    ui_->pb->setVisible(false);
    try {
        rr::dialogs().information(CardFillMessage(SummariseCardAmounts(dm_, ticked(), *sections)));
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    accept();
}

void TfCeTransfera::cancelSums()
{
    const CardSums sums = ticked();
    if (!sums.any()) {
        rr::dialogs().information("Selectati sume!");
        return;
    }
    if (!MayWriteCards(dm_)) {
        rr::dialogs().information(kCardNoRights);
        return;
    }
    const auto sections = chooseSections ? chooseSections() : std::nullopt;
    if (!sections || sections->empty()) return;
    if (!rr::dialogs().askYesNo(kCancelQuestion)) return;
    try {
        CancelCardAmounts(dm_, sums, *sections);
        if (dm_.tConturiLaBanci.active()) dm_.tConturiLaBanci.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    rr::dialogs().information("Anularea sumelor a fost executata cu succes!");
}

} // namespace rr::bank
