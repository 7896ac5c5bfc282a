#include "payroll/TfIntrebareStat.h"

#include "payroll/ChoiceGroup.h"
#include "shell/ui/MenuForm.h"
#include "ui_TfIntrebareStat.h"

#include <QRadioButton>

namespace rr::payroll {

TfIntrebareStat::TfIntrebareStat(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfIntrebareStat>())
{
    ui_->setupUi(this);
    setObjectName("fIntrebareStat");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    rg1_ = new ChoiceGroup(*this, *ui_->rg1);
    rg1_->setItemIndex(StatPlata);
    connect(ui_->j1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->j2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfIntrebareStat::~TfIntrebareStat() = default;

int TfIntrebareStat::itemIndex() const { return rg1_->itemIndex(); }

void TfIntrebareStat::setKindAvailable(int kind, bool available)
{
    QRadioButton* b = rg1_->item(kind);
    if (!b) return;
    b->setEnabled(available);
    b->setToolTip(available ? QString() : QString(rr::MenuForm::kNotBuilt));
    if (!available && b->isChecked()) rg1_->setItemIndex(StatPlata);
}

void TfIntrebareStat::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    const int i = rg1_->itemIndex();
    rg1_->setItemIndex(i < 0 || !rg1_->item(i)->isEnabled() ? int(StatPlata) : i);
}

} // namespace rr::payroll
