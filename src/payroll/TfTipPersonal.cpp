#include "payroll/TfTipPersonal.h"

#include "payroll/ChoiceGroup.h"
#include "ui_TfTipPersonal.h"

namespace rr::payroll {

TfTipPersonal::TfTipPersonal(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfTipPersonal>())
{
    ui_->setupUi(this);
    setObjectName("fTipPersonal");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    rg1_ = new ChoiceGroup(*this, *ui_->rg1);
    rg1_->setItemIndex(0);
    connect(ui_->j1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->j2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfTipPersonal::~TfTipPersonal() = default;

int TfTipPersonal::itemIndex() const { return rg1_->itemIndex(); }

void TfTipPersonal::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    rg1_->setItemIndex(rg1_->itemIndex() < 0 ? 0 : rg1_->itemIndex());
}

} // namespace rr::payroll
