#include "personnel/TfSelCateLuni.h"

#include "ui_TfSelCateLuni.h"

#include <QComboBox>
#include <QPushButton>

namespace rr::personnel {

TfSelCateLuni::TfSelCateLuni(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfSelCateLuni>())
{
    ui_->setupUi(this);
    setObjectName("fSelCateLuni");
    ComboBox1 = ui_->ComboBox1;
    Button1 = ui_->Button1;
    ComboBox1->setCurrentIndex(0);
    connect(Button1, &QPushButton::clicked, this, &TfSelCateLuni::Button1Click);
}

TfSelCateLuni::~TfSelCateLuni() = default;

int TfSelCateLuni::months() const { return ComboBox1->currentIndex() == 1 ? 24 : 12; }

void TfSelCateLuni::Button1Click() { done(QDialog::Accepted); }

} // namespace rr::personnel
