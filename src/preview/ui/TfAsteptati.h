#pragma once
// The wait window: a plain centred panel with "Asteptati!" above and "Se proceseaza datele ..."
// below an animation. A caller shows it, has it painted at once, runs its job and closes it;
// it may switch to the larger animation (jga2) first, and the window keeps whichever
// animation the last caller left visible.

#include <QLabel>
#include <QWidget>

#include <memory>

namespace Ui {
class TfAsteptati;
}

namespace rr::preview {

class BusyAnimation;

class TfAsteptati : public QWidget {
    Q_OBJECT
public:
    explicit TfAsteptati(QWidget* parent = nullptr);
    ~TfAsteptati() override;

    // Shows the window and paints it before returning.
    void showNow();

    QLabel* Label1;
    QLabel* Label2;
    BusyAnimation* jga1;
    BusyAnimation* jga2;

private:
    std::unique_ptr<Ui::TfAsteptati> ui;
};

// Shows the wait window for the lifetime of the guard.
class WaitWindow {
public:
    explicit WaitWindow(TfAsteptati& window) : window_(window) { window_.showNow(); }
    ~WaitWindow() { window_.close(); }
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;

private:
    TfAsteptati& window_;
};

} // namespace rr::preview
