#pragma once
// The shaped hint window: when enabled, the application's hints are shown in a borderless
// window cut to an ellipse, a double ellipse, a rectangle or a rounded rectangle, filled with a
// two-colour gradient (or a tiled picture), with the hint text and an optional frame. While it
// is not enabled the standard hint window stays in use.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>

class QWidget;

namespace rr {

class TKelmarHint : public QObject {
    Q_OBJECT
public:
    enum class ShapeKind { skEllipse, skCircle, skRectangle, skRoundRectangle };
    enum class FillType { GradUpDown, GradLeftRight, GradDiagonal1, GradDiagonal2 };
    enum class BackgroundKind { bkPicture, bkFill };

    explicit TKelmarHint(QObject* parent = nullptr);
    ~TKelmarHint() override;

    QFont Font{"Arial"};
    QColor TextColor{128, 0, 0};
    bool HasFrame = true;
    ShapeKind Shape = ShapeKind::skEllipse;
    QColor StartColor{255, 0, 0};
    QColor EndColor{128, 128, 128};
    QColor FrameColor{128, 128, 128};
    FillType FillMode = FillType::GradUpDown;
    BackgroundKind Background = BackgroundKind::bkFill;
    QPixmap Picture;

    bool enabled() const { return enabled_; }
    // On: the shaped window shows the application's hints; off: the standard one.
    void setEnabled(bool on);
    // Shows a hint at a global position, as the application does when the pointer rests.
    void showHint(const QPoint& globalPos, const QString& text);
    void hideHint();
    QWidget* window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool enabled_ = false;
    QWidget* window_ = nullptr;
};

} // namespace rr
