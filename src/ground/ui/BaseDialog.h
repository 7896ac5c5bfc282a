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
