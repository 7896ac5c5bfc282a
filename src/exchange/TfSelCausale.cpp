#include "exchange/TfSelCausale.h"

#include "ui_TfSelCausale.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace rr::exchange {

TfSelCausale::TfSelCausale(QWidget* parent) : rr::BaseDialog(parent), ui_(std::make_unique<Ui::TfSelCausale>())
{
    ui_->setupUi(this);
    setObjectName("fSelCausale");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(278, 391);
    auto* grid = ui_->DBGrid1;
    grid->setColumnWidth(0, 58);
    grid->setColumnWidth(1, 176);
    grid->horizontalHeader()->setStyleSheet("QHeaderView::section { background-color: #CDEDD6; }");
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    grid->installEventFilter(this);
    for (QPushButton* b : {ui_->JvXPButton1, ui_->JvXPButton2}) b->setAutoDefault(false);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
}

TfSelCausale::~TfSelCausale() = default;

void TfSelCausale::SetCauses(const std::vector<OutsideCause>& causes)
{
    causes_ = causes;
    auto* grid = ui_->DBGrid1;
    grid->setRowCount(int(causes.size()));
    for (int i = 0; i < int(causes.size()); ++i) {
        grid->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(causes[i].codice)));
        grid->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(causes[i].descrizione)));
    }
    if (!causes.empty()) grid->setCurrentCell(0, 0);
    grid->setFocus(Qt::OtherFocusReason);
}

std::optional<OutsideCause> TfSelCausale::Chosen() const
{
    const int row = ui_->DBGrid1->currentRow();
    if (row < 0 || row >= int(causes_.size())) return std::nullopt;
    return causes_[std::size_t(row)];
}

bool TfSelCausale::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->DBGrid1 && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return rr::BaseDialog::eventFilter(watched, event);
}

} // namespace rr::exchange
