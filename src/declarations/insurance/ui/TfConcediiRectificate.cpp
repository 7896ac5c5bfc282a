#include "declarations/insurance/ui/TfConcediiRectificate.h"

#include "ui_TfConcediiRectificate.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "declarations/insurance/ui/RectificationForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

namespace rr::declarations::insurance {

TfConcediiRectificate::TfConcediiRectificate(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfConcediiRectificate>()), dm_(dm)
{
    ui_->setupUi(this);
    setObjectName("fConcediiRectificate");
    JvDBGrid1 = ui_->JvDBGrid1;
    JvXPButton1 = ui_->JvXPButton1;
    const int widths[] = {62, 62, 72, 76};
    for (int c = 0; c < 4; ++c) JvDBGrid1->setColumnWidth(c, widths[c]);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
}

TfConcediiRectificate::~TfConcediiRectificate() = default;

void TfConcediiRectificate::load(long long idpers)
{
    leaves_ = ReadLeavesToRectify(dm_, idpers);
    const bool visitor = rr::data::IsVisitor(dm_);
    JvDBGrid1->setRowCount(int(leaves_.size()));
    for (int i = 0; i < int(leaves_.size()); ++i) {
        JvDBGrid1->setItem(i, 0, ReadOnlyCell(leaves_[i].serie));
        JvDBGrid1->setItem(i, 1, ReadOnlyCell(leaves_[i].numar));
        auto* tick = new QCheckBox;
        tick->setChecked(leaves_[i].rectificare);
        tick->setEnabled(!visitor);
        JvDBGrid1->setCellWidget(i, 2, tick);
        auto* kind = new QComboBox;
        kind->addItems({"", "M", "A", "S"});
        kind->setCurrentText(QString::fromStdString(leaves_[i].tipm));
        kind->setEnabled(!visitor);
        JvDBGrid1->setCellWidget(i, 3, kind);
    }
    JvXPButton1->setEnabled(!visitor);
}

void TfConcediiRectificate::JvXPButton1Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    for (int i = 0; i < int(leaves_.size()); ++i) {
        leaves_[i].rectificare = static_cast<QCheckBox*>(JvDBGrid1->cellWidget(i, 2))->isChecked();
        leaves_[i].tipm = static_cast<QComboBox*>(JvDBGrid1->cellWidget(i, 3))->currentText().toStdString();
    }
    if (Guard([this] { SaveLeaveMarks(dm_, leaves_); })) accept();
}

} // namespace rr::declarations::insurance
