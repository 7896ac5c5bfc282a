#include "preview/ui/PreviewToolbar.h"

#include "preview/ui/PreviewControl.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

namespace rr::preview {

PreviewToolbar::PreviewToolbar(QWidget& window, Commands c, const QString& closeText) : window_(window)
{
    al = new QActionGroup(&window);
    al->setObjectName(QStringLiteral("al"));
    al->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    Zoomin = addAction("Zoomin", QStringLiteral("Mareste"), std::move(c.zoomIn));
    Zoomout = addAction("Zoomout", QStringLiteral("Micsoreaza"), std::move(c.zoomOut));
    NextPage = addAction("NextPage", QStringLiteral("Pagina urmatoare"), std::move(c.nextPage));
    PriorPage = addAction("PriorPage", QStringLiteral("Pagina anterioara"), std::move(c.priorPage));
    PrimaPagina = addAction("PrimaPagina", QStringLiteral("Prima pagina"), std::move(c.firstPage));
    UltimaPagina = addAction("UltimaPagina", QStringLiteral("Ultima pagina"), std::move(c.lastPage));
    Sus = addAction("Sus", {}, std::move(c.sus));
    Jos = addAction("Jos", {}, std::move(c.jos));
    Stanga = addAction("Stanga", {}, std::move(c.stanga));
    Dreapta = addAction("Dreapta", {}, std::move(c.dreapta));
    Tipareestea = addAction("Tipareestea", QStringLiteral("Tipareste"), std::move(c.print));
    PrinterSetup = addAction("PrinterSetup", QStringLiteral("Setari imprimanta"), std::move(c.printerSetup));
    ACalculator = addAction("ACalculator", QStringLiteral("Calculator"), std::move(c.calculator));
    Gata = addAction("Gata", closeText, std::move(c.close));

    // The keys of both designs; those of paging, zoom and scrolling are given at every show.
    Tipareestea->setShortcuts({QKeySequence(Qt::Key_L), QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_T)});
    PrinterSetup->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_P),
                                QKeySequence(Qt::CTRL | Qt::Key_T)});
}

QAction* PreviewToolbar::addAction(const char* name, const QString& text, std::function<void()> command)
{
    auto* a = new QAction(text, &window_);
    a->setObjectName(QString::fromLatin1(name));
    a->setActionGroup(al);
    window_.addAction(a);
    QObject::connect(a, &QAction::triggered, &window_, [command = std::move(command)] {
        if (command) command();
    });
    return a;
}

void PreviewToolbar::assignKeys(QAction* upArrow, QAction* downArrow)
{
    // Zoomin and Zoomout: the keypad's plus and minus, read from the key itself (keypadZoom).
    NextPage->setShortcut(QKeySequence(Qt::Key_PageDown));
    PriorPage->setShortcut(QKeySequence(Qt::Key_PageUp));
    PrimaPagina->setShortcut(QKeySequence(Qt::Key_Home));
    UltimaPagina->setShortcut(QKeySequence(Qt::Key_End));
    upArrow->setShortcut(QKeySequence(Qt::Key_Up));
    downArrow->setShortcut(QKeySequence(Qt::Key_Down));
    Stanga->setShortcut(QKeySequence(Qt::Key_Left));
    Dreapta->setShortcut(QKeySequence(Qt::Key_Right));
}

void PreviewToolbar::setPictures(std::initializer_list<std::pair<QToolButton*, Picture>> buttons)
{
    for (const auto& [button, kind] : buttons) button->setIcon(picture(kind));
}

void PreviewToolbar::showPage(QLabel& label, const PreviewControl& pages)
{
    const int n = pages.pageCount();
    label.setText(n > 0 ? QStringLiteral("pagina %1 din %2").arg(pages.pageNumber()).arg(n) : QString());
}

void PreviewToolbar::scrollBack(QScrollBar* bar, int step)
{
    const int v = bar->value();
    if (v == 0) return;
    bar->setValue(v <= step ? 0 : v - step);
}

void PreviewToolbar::scrollOn(QScrollBar* bar, int step) { bar->setValue(bar->value() + step); }

bool PreviewToolbar::keypadZoom(QWidget& window, QObject* watched, QEvent* event,
                                const std::function<bool(QAction*)>& enabled) const
{
    if (event->type() != QEvent::KeyPress || !window.isVisible()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!w || w->window() != &window || !(key->modifiers() & Qt::KeypadModifier)) return false;
    QAction* zoom = key->key() == Qt::Key_Plus ? Zoomin : key->key() == Qt::Key_Minus ? Zoomout : nullptr;
    if (!zoom) return false;
    if (enabled(zoom)) zoom->trigger();
    return true;
}

} // namespace rr::preview
