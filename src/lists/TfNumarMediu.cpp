#include "lists/TfNumarMediu.h"

#include "data/Tdm.h"
#include "lists/ListCommands.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rr::lists {

TfNumarMediu::TfNumarMediu(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fNumarMediu");
    setWindowTitle("Numar mediu salariati");
    resize(460, 420);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName("grid");
    grid_->setHorizontalHeaderLabels({"Luna", "Numar salariati", "Tip valoare"});
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(grid_);
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("ok");
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void TfNumarMediu::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] { fill(); });
}

void TfNumarMediu::fill()
{
    grid_->setRowCount(0);
    const HeadCount count = ReadHeadCount(dm_);
    auto add = [this](const std::string& a, const std::string& b, const std::string& c) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        grid_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(a)));
        auto* n = new QTableWidgetItem(QString::fromStdString(b));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(row, 1, n);
        grid_->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(c)));
    };
    for (const HeadCountMonth& m : count.months)
        add(dm_.numeLuni.at(std::size_t(m.luna)), m.value.toString(2), m.saved ? kSavedMark : kComputedMark);
    add("Numar mediu salariati", count.average.toString(2), "");
}

} // namespace rr::lists
