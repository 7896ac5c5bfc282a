#include "ground/ui/BaseDialog.h"

#include "ground/Dialogs.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace rr {

DialogAppearance& dialogAppearance()
{
    static DialogAppearance a;
    return a;
}

BaseDialog::BaseDialog(QWidget* parent) : QDialog(parent)
{
    fade_ = new QTimer(this);
    fade_->setInterval(10);
    connect(fade_, &QTimer::timeout, this, &BaseDialog::stepFade);
}

void BaseDialog::showEvent(QShowEvent* event)
{
    const DialogAppearance& a = dialogAppearance();
    if (a.colour.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, a.colour);
        setPalette(p);
        setAutoFillBackground(true);
    }
    if (a.captionSink) a.captionSink(windowTitle());
    target_ = fades_ ? std::clamp(a.alpha, 0, 255) : 255;
    closing_ = false;
    if (target_ < 255) {
        current_ = 0;
        setWindowOpacity(0.0);
        fade_->start();
    } else {
        current_ = 255;
        setWindowOpacity(1.0);
    }
    QDialog::showEvent(event);
}

void BaseDialog::stepFade()
{
    if (closing_) {
        current_ = std::max(0, current_ - 15);
        setWindowOpacity(current_ / 255.0);
        if (current_ == 0) {
            fade_->stop();
            closing_ = false;
            QDialog::done(pendingResult_);
        }
        return;
    }
    current_ = std::min(target_, current_ + 15);
    setWindowOpacity(current_ / 255.0);
    if (current_ >= target_) fade_->stop();
}

void BaseDialog::done(int result)
{
    if (target_ < 255 && isVisible() && !closing_) {
        // Fade out first; the dialog closes when the alpha reaches 0.
        closing_ = true;
        pendingResult_ = result;
        fade_->start();
        return;
    }
    if (closing_) return;
    QDialog::done(result);
}

bool BaseDialog::Guard(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return false;
    }
}

void BaseDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* w = focusWidget();
        const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
        const bool multiLine = qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        if (!button && !multiLine) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace rr
