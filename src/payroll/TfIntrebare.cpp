#include "payroll/TfIntrebare.h"

#include "payroll/ChoiceGroup.h"
#include "ui_TfIntrebare.h"

namespace rr::payroll {

TfIntrebare::TfIntrebare(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfIntrebare>())
{
    ui_->setupUi(this);
    setObjectName("fIntrebare");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    rg1_ = new ChoiceGroup(*this, *ui_->rg1);
    rg1_->setItems(Choices(false));
    connect(ui_->j1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->j2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfIntrebare::~TfIntrebare() = default;

QStringList TfIntrebare::Choices(bool basicChoicesOnly)
{
    QStringList c{"Centralizator &general", "Centralizator general &selectiv", "Centralizator pe tipuri de &personal"};
    if (!basicChoicesOnly)
        c << "Centralizator pe pun&cte de lucru/surse de finantare" << "Centralizator concedii asigurari";
    return c;
}

int TfIntrebare::itemIndex() const { return rg1_->itemIndex(); }

void TfIntrebare::showEvent(QShowEvent* event)
{
    rg1_->setItems(Choices(BasicChoicesOnly));
    adjustSize();
    BaseDialog::showEvent(event);
    rg1_->setItemIndex(0);
}

} // namespace rr::payroll
