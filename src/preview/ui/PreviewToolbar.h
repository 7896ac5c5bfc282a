#pragma once
// The toolbar both previews share: TfVeskoPreview (the banded reports) and TfPreview (the
// designed ones). A window holds one PreviewToolbar; it makes on the window the action group
// `al` with the actions of paging, zoom, scrolling, printing, the print dialog, the calculator
// and closing, named as the windows' designs name them and each running the window's command;
// it gives the keys of paging and scrolling at every show, draws the buttons' pictures, writes
// the page label and takes the numeric keypad's plus and minus for the zoom.
//
// What stays the window's: its own buttons and actions (the export, the search, the sort), the
// keys of the design that differ (print, close, calculator), and the commands themselves.

#include "preview/ui/ToolbarPictures.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QActionGroup;
class QEvent;
class QLabel;
class QObject;
class QScrollBar;
class QToolButton;
class QWidget;

namespace rr::preview {

class PreviewControl;

class PreviewToolbar {
public:
    // The commands the shared actions run.
    struct Commands {
        std::function<void()> zoomIn, zoomOut;                        // Zoomin, Zoomout
        std::function<void()> nextPage, priorPage, firstPage, lastPage; // NextPage, PriorPage, PrimaPagina, UltimaPagina
        std::function<void()> sus, jos, stanga, dreapta;              // Sus, Jos, Stanga, Dreapta
        std::function<void()> print, printerSetup, calculator, close; // Tipareestea, PrinterSetup, ACalculator, Gata
    };

    // Makes the actions on `window` (added to it, in the group al); `closeText` is the text of Gata.
    PreviewToolbar(QWidget& window, Commands commands, const QString& closeText);

    // One more action of the window in the same group (the window's own: export, search).
    QAction* addAction(const char* name, const QString& text, std::function<void()> command);

    // Page Down and Up, Home and End to the paging actions; the up and down arrows to the
    // actions given (the windows' designs give them to Sus and Jos in opposite ways), the left
    // and right arrows to Stanga and Dreapta. Called at every show.
    void assignKeys(QAction* upArrow, QAction* downArrow);

    // Each button gets its picture.
    static void setPictures(std::initializer_list<std::pair<QToolButton*, Picture>> buttons);

    // "pagina <n> din <pages>" of the page control into the label (empty without pages).
    static void showPage(QLabel& label, const PreviewControl& pages);

    // Scrolling by `step` pixels: back (up or left, stopping at 0) and on (down or right).
    static void scrollBack(QScrollBar* bar, int step);
    static void scrollOn(QScrollBar* bar, int step);

    // A key press of the numeric keypad's plus or minus in `window` (whatever control has the
    // focus): Zoomin or Zoomout triggered when `enabled` says so; true when the key was taken.
    // The keys are read from the key itself, not matched as shortcuts: the window systems that
    // drop the keypad flag when matching shortcuts would take them for the other keys.
    bool keypadZoom(QWidget& window, QObject* watched, QEvent* event, const std::function<bool(QAction*)>& enabled) const;

    QActionGroup* al = nullptr;
    QAction* Zoomin = nullptr;
    QAction* Zoomout = nullptr;
    QAction* NextPage = nullptr;
    QAction* PriorPage = nullptr;
    QAction* PrimaPagina = nullptr;
    QAction* UltimaPagina = nullptr;
    QAction* Sus = nullptr;
    QAction* Jos = nullptr;
    QAction* Stanga = nullptr;
    QAction* Dreapta = nullptr;
    QAction* Tipareestea = nullptr;
    QAction* PrinterSetup = nullptr;
    QAction* ACalculator = nullptr;
    QAction* Gata = nullptr;

private:
    QWidget& window_;
};

} // namespace rr::preview
