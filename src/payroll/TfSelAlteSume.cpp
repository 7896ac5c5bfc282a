#include "payroll/TfSelAlteSume.h"

#include "ui_TfSelAlteSume.h"

namespace rr::payroll {

TfSelAlteSume::TfSelAlteSume(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfSelAlteSume>())
{
    ui_->setupUi(this);
    setObjectName("fSelAlteSume");
    for (const OtherSumKind& k : OtherSumKinds()) ui_->ComboBox1->addItem(QString::fromUtf8(k.caption));
    ui_->ComboBox1->setCurrentIndex(0);
    connect(ui_->CheckBox1, &QCheckBox::toggled, ui_->ComboBox2, &QWidget::setEnabled);
    connect(ui_->j1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->j2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfSelAlteSume::~TfSelAlteSume() = default;

void TfSelAlteSume::setSections(const std::vector<std::string>& names)
{
    ui_->ComboBox2->clear();
    for (const std::string& n : names) ui_->ComboBox2->addItem(QString::fromStdString(n));
    ui_->ComboBox2->setCurrentIndex(-1);
}

OtherSumsAnswer TfSelAlteSume::answer() const
{
    return {ui_->ComboBox1->currentIndex(), ui_->CheckBox1->isChecked(), ui_->ComboBox2->currentIndex()};
}

} // namespace rr::payroll
