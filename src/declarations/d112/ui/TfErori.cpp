#include "declarations/d112/ui/TfErori.h"

#include <QFont>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace rr::declarations::d112 {

TfErori::TfErori(QWidget* parent) : BaseDialog(parent), erori_(new QListWidget(this))
{
    setObjectName("fErori");
    setWindowTitle("Erori declaratie 112");
    // A sizeable frame with the system menu and its close button only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(870, 500);
    QFont f("MS Sans Serif", 8);
    f.setBold(true);
    setFont(f);
    erori_->setObjectName("erori");
    erori_->setUniformItemSizes(true);
    erori_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    erori_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(erori_);
}

void TfErori::fill(const std::string& caption, const std::vector<std::string>& lines)
{
    erori_->clear();
    QStringList items;
    items.reserve(int(lines.size()));
    for (const std::string& l : lines) items << QString::fromStdString(l);
    erori_->addItems(items);
    setWindowTitle(QString::fromStdString(caption));
    if (erori_->count() > 0) erori_->setCurrentRow(0);
}

bool TfErori::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == erori_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::declarations::d112
