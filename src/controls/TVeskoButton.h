#pragma once
// The large menu button of every menu form: a rounded face (flat or with a tube gradient)
// over a hatched or graded shadow, a main caption in the middle and a small first caption at
// the top. The first character of FirstCaption is its hot key on the whole form: a digit
// answers both on the main row and on the numeric keypad, a letter as it is. Pressing it shows
// the button pressed while its click runs.

#include <QColor>
#include <QFont>
#include <QWidget>

class QShortcut;

namespace rr {

class TVeskoButton : public QWidget {
    Q_OBJECT
public:
    explicit TVeskoButton(QWidget* parent = nullptr);

    int XRound = 10, YRound = 10;
    int XShadowDepth = 10, YShadowDepth = 10;
    QColor FromColor{0, 0, 255}, ToColor{0, 255, 255}, BorderColor{255, 255, 255};
    int BorderSize = 2;
    bool TrueShadow = false, TubeEfect = false, Decoration = true;
    QFont CaptionFont, FirstCaptionFont;

    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    QString firstCaption() const { return firstCaption_; }
    // Sets the first caption and registers its first character as the form's hot key (a later
    // first caption replaces the earlier key).
    void setFirstCaption(const QString& text);
    void UpdatePaint() { update(); }
    bool isPressed() const { return pressed_; }
    // What the hot key does: shows the button pressed, runs its click, shows it released.
    void ActionExecute();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void registerHotKey();

    QString caption_, firstCaption_;
    bool pressed_ = false;
    std::vector<QShortcut*> shortcuts_;
};

} // namespace rr
