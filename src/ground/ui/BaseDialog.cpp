#include "ground/ui/BaseDialog.h"

#include "ground/Dialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace rr {

namespace {

constexpr const char* kScrolled = "rrScrolledToFit";

QSize roomOf(const QWidget& w)
{
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return {area.width(), area.height() - kTitleBarHeight};
}

// The content's own room: what the layout needs at least, or, for children placed by hand, the
// rectangle they cover from the window's corner.
QSize neededBy(QWidget& w)
{
    if (QLayout* l = w.layout()) return l->totalMinimumSize().expandedTo(w.minimumSize());
    const QRect children = w.childrenRect();
    return QSize(children.right() + 1, children.bottom() + 1).expandedTo(w.minimumSize());
}

void putIntoScrollArea(QWidget& w, const QSize& room)
{
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("scrolledContent"));
    if (QLayout* l = w.layout()) {
        inner->setLayout(l);   // the layout and the widgets it holds move into the scrolled content
    } else {
        const QSize size = w.size().expandedTo(neededBy(w));
        std::vector<std::pair<QWidget*, bool>> children;
        for (QObject* o : w.children())
            if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow()) children.emplace_back(c, !c->isHidden());
        for (auto [c, shown] : children) {
            const QRect at = c->geometry();
            c->setParent(inner);
            c->setGeometry(at);
            if (shown) c->show();
        }
        inner->setMinimumSize(size);
    }
    auto* area = new QScrollArea(&w);
    area->setObjectName(QStringLiteral("scrollToFit"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto* outer = new QVBoxLayout(&w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    // made while the window is being shown, after its children were: shown here, or the window
    // would show nothing
    if (w.isVisible()) area->show();
    w.setMinimumSize(w.minimumSize().boundedTo(room));
    w.setProperty(kScrolled, true);
}

} // namespace

bool FitToScreen(QWidget& w)
{
    if (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return w.property(kScrolled).toBool();
    const QSize room = roomOf(w);
    if (!room.isValid() || room.isEmpty()) return false;
    const QSize need = neededBy(w);
    if (!w.property(kScrolled).toBool() && (need.width() > room.width() || need.height() > room.height()))
        putIntoScrollArea(w, room);
    if (w.width() > room.width() || w.height() > room.height()) w.resize(w.size().boundedTo(room));
    // within the work area
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        QPoint at = w.pos();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - w.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - kTitleBarHeight - w.height())));
        if (at != w.pos()) w.move(at);
    }
    return w.property(kScrolled).toBool();
}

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
    FitToScreen(*this);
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
