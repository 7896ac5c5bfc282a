#pragma once
// A small looping animation (a ring of dots turning) for the busy overlay and the wait
// window. It turns while it is shown and the caller lets the event loop run.

#include <QWidget>

class QTimer;

namespace rr::preview {

class BusyAnimation : public QWidget {
    Q_OBJECT
public:
    explicit BusyAnimation(QWidget* parent = nullptr);

    int frame() const { return frame_; }
    bool animating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* timer_;
    int frame_ = 0;
};

} // namespace rr::preview
