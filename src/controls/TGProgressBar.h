#pragma once
// TGProgressBar: a progress bar for jobs whose counts exceed 32 bits (bytes of a dump, lines
// of a restore). It keeps max, min and pos as 64-bit numbers and shows, with TextOption
// toCaption, "Caption - 25% - [00:00:30]": the caption, the percentage done and the time
// left. The arithmetic is ProgressEstimate's; this class draws it (a gradient from
// StartColor to EndColor, or EndColor alone when Solid).

#include "controls/ProgressEstimate.h"

#include <QColor>
#include <QWidget>

namespace rr::controls {

class TGProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint64 max READ max WRITE SetMax)
    Q_PROPERTY(qint64 min READ min WRITE SetMin)
    Q_PROPERTY(qint64 pos READ pos WRITE SetPos)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Step READ Step WRITE setStep)
    Q_PROPERTY(TextOptions TextOption READ TextOption WRITE setTextOption)
    Q_PROPERTY(bool TextCentered READ TextCentered WRITE setTextCentered)
    Q_PROPERTY(bool Solid READ Solid WRITE setSolid)
    Q_PROPERTY(QColor StartColor READ StartColor WRITE setStartColor)
    Q_PROPERTY(QColor EndColor READ EndColor WRITE setEndColor)

public:
    enum TextOptions { toNoText, toCaption, toPercent };
    Q_ENUM(TextOptions)

    explicit TGProgressBar(QWidget* parent = nullptr, ProgressEstimate::Clock clock = {});

    qint64 max() const { return calc_.max(); }
    qint64 min() const { return calc_.min(); }
    qint64 pos() const { return calc_.pos(); }
    QString Caption() const { return QString::fromStdString(calc_.Caption()); }
    void SetMax(qint64 v);
    void SetMin(qint64 v);
    void SetPos(qint64 v);
    void SetCaption(const QString& caption);
    virtual void StepIt();

    // The text the bar shows.
    QString text() const { return QString::fromStdString(calc_.text()); }
    const ProgressEstimate& estimate() const { return calc_; }

    int Step() const { return calc_.step; }
    void setStep(int s) { calc_.step = s; }
    TextOptions TextOption() const { return textOption_; }
    void setTextOption(TextOptions o) { textOption_ = o; update(); }
    bool TextCentered() const { return textCentered_; }
    void setTextCentered(bool on) { textCentered_ = on; update(); }
    bool Solid() const { return solid_; }
    void setSolid(bool on) { solid_ = on; update(); }
    QColor StartColor() const { return startColor_; }
    void setStartColor(const QColor& c) { startColor_ = c; update(); }
    QColor EndColor() const { return endColor_; }
    void setEndColor(const QColor& c) { endColor_ = c; update(); }

    QSize sizeHint() const override { return {200, 25}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ProgressEstimate calc_;
    TextOptions textOption_ = toCaption;
    bool textCentered_ = true;
    bool solid_ = false;
    QColor startColor_ = Qt::white;
    QColor endColor_ = QColor(0, 0, 128);
};

} // namespace rr::controls
