#include "lists/TfSelDefalcareStat.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace rr::lists {

TfSelDefalcareStat::TfSelDefalcareStat(QWidget* parent) : BaseDialog(parent)
{
    setObjectName("fSelDefalcareStat");
    setWindowTitle("Defalcare stat");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFades(false);
    setFixedSize(340, 380);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    list_->installEventFilter(this);
    layout->addWidget(list_);
    byBank_ = new QCheckBox("grupat pe banci", this);
    byBank_->setObjectName("cb1");
    layout->addWidget(byBank_);
    ok_ = new QPushButton("De acord", this);
    ok_->setObjectName("JvXPButton1");
    layout->addWidget(ok_);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void TfSelDefalcareStat::setItems(const std::vector<std::string>& items)
{
    list_->clear();
    for (const auto& t : items) list_->addItem(QString::fromStdString(t));
}

int TfSelDefalcareStat::itemIndex() const { return list_->currentRow(); }

std::string TfSelDefalcareStat::itemText() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->text().toStdString() : std::string();
}

bool TfSelDefalcareStat::byBank() const { return byBank_->isChecked(); }

void TfSelDefalcareStat::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (list_->count() > 0) list_->setCurrentRow(0);
    list_->setFocus(Qt::OtherFocusReason);
}

bool TfSelDefalcareStat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::lists
