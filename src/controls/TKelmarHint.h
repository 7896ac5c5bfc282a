#pragma once
// The shaped hint window. TKelmarHint holds the settings; while it is enabled the
// application's hints are shown in a TKelmarHintWindow instead of the standard one: a
// borderless window cut to an ellipse, a double ellipse, a rectangle, a rounded rectangle or
// the letters of the hint themselves, filled with a two-colour gradient or a tiled picture,
// with the hint text and an optional one-pixel frame. While it is not enabled the standard
// hint window stays in use.
//
// - The text shapes (skText, skNotText) show only the letters of the hint, filled with the
//   background; they are drawn in the window's own font, a copy of Font taken when the window
//   is made (a font without outlines becomes Arial, bold, 16 points). The other shapes use
//   Font itself, read at each hint.
// - A picture background without a picture switches the settings to the gradient for good:
//   the paint that finds it shows the grey ground only, later ones the gradient.
// - A hint hides after HideTimeout milliseconds (the widget's own toolTipDuration() when it
//   has one), when the pointer leaves the widget, and at a click or a key.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QRegion>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace rr {

class TKelmarHintWindow;

class TKelmarHint : public QObject {
    Q_OBJECT
public:
    enum class ShapeKind { skEllipse, skCircle, skRectangle, skRoundRectangle, skText, skNotText };
    enum class FillType { GradUpDown, GradLeftRight, GradDiagonal1, GradDiagonal2 };
    enum class BackgroundKind { bkPicture, bkFill };

    // The pause after which a hint hides when nothing else hides it first.
    static constexpr int kDefaultHideTimeout = 2500;   // milliseconds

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
    int HideTimeout = kDefaultHideTimeout;

    bool enabled() const { return enabled_; }
    // On: the shaped window shows the application's hints (a new window, with the font of
    // the moment); off: the standard one.
    void setEnabled(bool on);
    // Shows a hint below a global position, as the application does when the pointer rests;
    // it hides after hideAfter milliseconds (<= 0: HideTimeout).
    void showHint(const QPoint& globalPos, const QString& text, int hideAfter = 0);
    void hideHint();
    // The shaped window (nullptr until the first hint).
    TKelmarHintWindow* window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool enabled_ = false;
    TKelmarHintWindow* window_ = nullptr;
    QTimer hideTimer_;
};

class TKelmarHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit TKelmarHintWindow(TKelmarHint& settings);
    ~TKelmarHintWindow() override;

    // Shows the hint text in the global rectangle the application computed for it (the text's
    // size and a small margin): widened, cut to the shape of the settings and painted.
    void ActivateHint(QRect rect, const QString& text);
    // The size of a text in the font of the window's canvas.
    QSize CalcSize(const QString& text) const;
    // Puts the font on the canvas; whether it has TrueType (or OpenType) outlines.
    bool IsTrueTypeFont(const QFont& font);
    void SetTextColor(const QColor& color);
    // The window's own font. A font without outlines leaves the fallback family in its place
    // and throws std::runtime_error("Please select a TrueType font for Hint").
    void SetFont(const QFont& font);

    // The family a font without outlines gives way to: the first of FallbackFamilies that
    // resolves to a font with outlines on this machine ("Arial", then the DejaVu Sans the
    // program installs with it: where "Arial" stands for a Type 1 font, DejaVu Sans); the last
    // one when none does.
    static QStringList FallbackFamilies;
    static QString FallbackFamily();

    const QString& text() const { return text_; }
    const QFont& windowFont() const { return windowFont_; }
    const QFont& canvasFont() const { return canvasFont_; }
    const QColor& textColor() const { return textColor_; }
    const QRegion& shapeRegion() const { return shape_; }
    const QRegion& frameRegion() const { return frame_; }
    const QRegion& shadowRegion() const { return shadow_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DeleteRegions();
    void PaintCanvas(QPainter& p);
    void GradientUpDown(QPainter& p);
    void GradientLeftRight(QPainter& p);
    void GradientDiagonal1(QPainter& p);
    void GradientDiagonal2(QPainter& p);

    TKelmarHint& settings_;
    QColor textColor_;
    QFont windowFont_;
    QFont canvasFont_;
    QRegion shape_, frame_, shadow_;
    QString text_;
};

} // namespace rr
