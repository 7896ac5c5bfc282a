#pragma once
// The base of every dialog of the program: the configured background colour, the fade in and
// out (an alpha step of 15 every 10 ms up to the configured alpha; 255 means no fade), Enter
// moves to the next field, Esc cancels, and the caption is written to the main window's
// scrolling text when the dialog is shown.

#include <QColor>
#include <QDialog>

#include <functional>

class QTimer;

namespace rr {

// Program-wide appearance of the dialogs, read from salarii.xml at start-up.
struct DialogAppearance {
    QColor colour;            // invalid: the style's own colour
    int alpha = 255;          // fade target; 255 = no fade
    // The main window's scrolling text (matriceAplicatie): told every dialog's caption.
    std::function<void(const QString&)> captionSink;
};
DialogAppearance& dialogAppearance();

// The height a window's title bar takes above its own area, in pixels.
inline constexpr int kTitleBarHeight = 32;

// Keeps a window within the work area of its screen: a window whose content needs more room
// than the work area (less a title bar) scrolls that content instead, in a scroll area that
// takes the window's layout, or its children placed by hand; a window larger than the work
// area but able to shrink is made smaller, and one partly off the screen is moved onto it.
// Maximized and full-screen windows are left to the window manager. Every dialog of the
// program does this when it is shown. True when the content scrolls.
bool FitToScreen(QWidget& window);


class BaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit BaseDialog(QWidget* parent = nullptr);

    void done(int result) override;

    // Runs one step of a window's work: an error (a server's refusal, a lost connection) is
    // shown through the dialog service and the window stays as it is. True when the step ran.
    static bool Guard(const std::function<void()>& step);

protected:
    // A window that never fades whatever the configured alpha.
    void setFades(bool on) { fades_ = on; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void stepFade();

    QTimer* fade_ = nullptr;
    int target_ = 255;
    int current_ = 255;
    bool closing_ = false;
    bool fades_ = true;
    int pendingResult_ = 0;
};

} // namespace rr
