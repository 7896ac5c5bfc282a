#include "declarations/insurance/ui/RectificationForms.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "shell/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rr::declarations::insurance {

namespace {
QTableWidget* grid(const QStringList& titles)
{
    auto* g = new QTableWidget(0, int(titles.size()));
    g->setHorizontalHeaderLabels(titles);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setStyleSheet("QTableWidget { background: #ffffe1; }");   // info-tip background
    return g;
}
} // namespace

QTableWidgetItem* ReadOnlyCell(const std::string& text)
{
    auto* i = new QTableWidgetItem(QString::fromStdString(text));
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

// ---------------------------------------------------------------- TfConcediiRectificate

TfConcediiRectificate::TfConcediiRectificate(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fConcediiRectificate");
    setWindowTitle("Selectare concedii de rectificat");
    setStyleSheet("QDialog { background: #000080; }");
    auto* l = new QVBoxLayout(this);
    JvDBGrid1 = grid({"Serie", "Numar", "Se rectifica", "Tip modificare"});
    const int widths[] = {62, 62, 72, 76};
    for (int c = 0; c < 4; ++c) JvDBGrid1->setColumnWidth(c, widths[c]);
    JvDBGrid1->horizontalHeader()->setStretchLastSection(false);
    l->addWidget(JvDBGrid1);
    JvXPButton1 = new QPushButton("De &acord");
    JvXPButton1->setAutoDefault(false);
    l->addWidget(JvXPButton1);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    resize(297, 448);
}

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
