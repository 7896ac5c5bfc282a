#include "personnel/TfSelCateLuni.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rr::personnel {

TfSelCateLuni::TfSelCateLuni(QWidget* parent) : BaseDialog(parent)
{
    setObjectName("fSelCateLuni");
    setWindowTitle("Selectie");
    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel("Ultimele", this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({"12", "24"});
    ComboBox1->setCurrentIndex(0);
    line->addWidget(ComboBox1);
    line->addWidget(new QLabel("luni.", this));
    root->addLayout(line);
    Button1 = new QPushButton("De acord", this);
    Button1->setObjectName("Button1");
    root->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &TfSelCateLuni::Button1Click);
    resize(220, 100);
}

int TfSelCateLuni::months() const { return ComboBox1->currentIndex() == 1 ? 24 : 12; }

void TfSelCateLuni::Button1Click() { done(QDialog::Accepted); }

} // namespace rr::personnel
