#include "lists/TfCereSporuri.h"

#include "data/Tdm.h"
#include "reference/TfCereSectii.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace rr::lists {

TfCereSporuri::TfCereSporuri(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fCereSporuri");
    setWindowTitle("Selectare sporuri din baza");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFades(false);
    setFixedSize(360, 420);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    jclb_ = new QListWidget(this);
    jclb_->setObjectName("jclb");
    jclb_->installEventFilter(this);
    layout->addWidget(jclb_);
    hint_ = new QLabel(kHint, this);
    hint_->setObjectName("hint");
    layout->addWidget(hint_);
}

void TfCereSporuri::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    jclb_->clear();
    listedIds_.clear();
    chosen_.clear();
    Guard([this] {
        rr::data::Dataset& t = dm_.tSporuri;
        // The bonus types as they stand now (another window may have added one).
        if (t.active()) t.refresh();
        else t.open();
        for (t.first(); !t.eof(); t.next()) {
            auto* item = new QListWidgetItem(QString::fromStdString(t.field("denumire").asString()), jclb_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            listedIds_.push_back(t.field("id").asLargeInt());
        }
        t.first();
    });
    if (jclb_->count() > 0) jclb_->setCurrentRow(0);
    jclb_->setFocus(Qt::OtherFocusReason);
}

bool TfCereSporuri::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == jclb_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool keypad = k->modifiers() & Qt::KeypadModifier;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (QListWidgetItem* item = jclb_->currentItem()) {
                item->setCheckState(Qt::Checked);
                done(listedIds_.empty() ? QDialog::Rejected : QDialog::Accepted);
            }
            return true;
        }
        if (keypad && k->key() == Qt::Key_Asterisk) {
            rr::reference::CheckAll(*jclb_, true);
            return true;
        }
        if (keypad && k->key() == Qt::Key_Minus) {
            rr::reference::CheckAll(*jclb_, false);
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfCereSporuri::done(int result)
{
    chosen_.clear();
    if (result == QDialog::Accepted)
        for (int i = 0; i < jclb_->count() && i < int(listedIds_.size()); ++i)
            if (jclb_->item(i)->checkState() == Qt::Checked) chosen_.push_back(listedIds_[std::size_t(i)]);
    BaseDialog::done(result);
}

} // namespace rr::lists
