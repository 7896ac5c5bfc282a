#include "preview/ui/Tfofo.h"

#include "preview/ui/BusyAnimation.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

namespace rr::preview {

namespace {
constexpr int kMark = 100;
constexpr const char* kTagProperty = "Tag";

QList<QActionGroup*> actionLists(QWidget* form) { return form->findChildren<QActionGroup*>(); }

// Gives a covered form back: step 2 of HideOverForm, also used when the overlay closes.
void restore(QWidget* form)
{
    if (!form || FormTag(form) < kMark) return;
    SetFormTag(form, FormTag(form) - kMark);
    form->setEnabled(true);
    form->activateWindow();
    form->setFocus();
    for (QActionGroup* list : actionLists(form)) {
        if (FormTag(list) > kMark - 1) {
            SetFormTag(list, FormTag(list) - kMark);
            list->setEnabled(true);
        }
    }
}
} // namespace

int FormTag(const QObject* o)
{
    if (!o) return 0;
    return o->property(kTagProperty).toInt();
}

void SetFormTag(QObject* o, int tag)
{
    if (o) o->setProperty(kTagProperty, tag);
}

Tfofo::Tfofo(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      JvGIFAnimator1(new BusyAnimation(this))
{
    setObjectName(QStringLiteral("fofo"));
    setFixedSize(120, 94);
    setAttribute(Qt::WA_ShowWithoutActivating);
    JvGIFAnimator1->setObjectName(QStringLiteral("JvGIFAnimator1"));
    JvGIFAnimator1->setGeometry(0, 2, 104, 94);
    // Only the round animation shows; the rest of the window is cut away.
    setMask(QRegion(5, 1, 104, 94, QRegion::Ellipse));
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    QCoreApplication::instance()->installEventFilter(this);
}

bool Tfofo::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide) return QWidget::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w == this || !w->isWindow() || !w->isModal()) return QWidget::eventFilter(watched, event);
    if (type == QEvent::Show && wanted_) {
        if (!dialogs_.contains(w)) dialogs_.append(w);
        setVisible(false);
    } else if (type == QEvent::Hide && dialogs_.removeAll(w) > 0) {
        dialogs_.removeAll(nullptr);
        if (wanted_ && dialogs_.isEmpty()) {
            show();
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tfofo::showEvent(QShowEvent* event)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    QWidget::showEvent(event);
    // Painted before the caller's job takes the main thread.
    QCoreApplication::processEvents();
}

void Tfofo::closeEvent(QCloseEvent* event)
{
    if (formaAcoperita_ && FormTag(formaAcoperita_) > kMark - 1) restore(formaAcoperita_);
    QWidget::closeEvent(event);
}

void ShowOverForm(Tfofo& fofo, QObject* form)
{
    QWidget* w = qobject_cast<QWidget*>(form);
    fofo.formaAcoperita_ = w;
    if (w) {
        SetFormTag(w, FormTag(w) + kMark);
        w->setEnabled(false);
        for (QActionGroup* list : actionLists(w)) {
            if (list->isEnabled()) {
                SetFormTag(list, FormTag(list) + kMark);
                list->setEnabled(false);
            }
        }
    }
    fofo.wanted_ = true;
    fofo.dialogs_.removeAll(nullptr);
    if (!fofo.dialogs_.isEmpty()) return;   // a message is on screen: back when it goes
    // Hidden and shown again, so that it comes up in front on every call.
    fofo.setVisible(false);
    fofo.show();
    fofo.raise();
}

void HideOverForm(Tfofo& fofo, QObject* form)
{
    QWidget* w = qobject_cast<QWidget*>(form);
    fofo.formaAcoperita_ = w;
    if (w && FormTag(w) >= kMark) restore(w);
    fofo.formaAcoperita_ = nullptr;
    fofo.wanted_ = false;
    fofo.close();
}

} // namespace rr::preview
