#pragma once
// TChatEdit: the message display. It shows the last lines of a conversation from the bottom
// up; the first character of every line is its colour digit "1" to "5" (TextColor1 to
// TextColor5), emoticon codes such as ":)" are drawn as 20x20 cells of one picture file, and
// lines wider than the control are wrapped at word boundaries.
//
// The control paints itself (no child windows). The wrapping is computed when lines are added
// or Position changes, never while painting; resizing or a new font therefore shows the old
// wrapping until the next line or the next Position.
//
// Font: the control uses its own QWidget font (Font()/SetFont() read and assign it), so it
// follows the usual Qt font propagation until one is set. The line height is the height of a
// text line in that font (ascent plus descent), or 20 pixels when that is not taller than 20.
// The text colour of a line without a colour digit at the bottom of the display is the
// palette's window text colour.
//
// An attached scroll bar is only set up and kept in step when lines are added; the control
// does not listen to it: the owner connects the scroll bar's value to SetPosition.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace rr::controls {

class TChatEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QScrollBar* ScrollBar READ ScrollBar WRITE SetScrollBar)
    Q_PROPERTY(int NrLines READ NrLines)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(quint32 Position READ Position WRITE SetPosition)
    Q_PROPERTY(QColor BkColor READ BkColor WRITE SetBkColor)
    Q_PROPERTY(QColor TextColor1 READ TextColor1 WRITE SetTextColor1)
    Q_PROPERTY(QColor TextColor2 READ TextColor2 WRITE SetTextColor2)
    Q_PROPERTY(QColor TextColor3 READ TextColor3 WRITE SetTextColor3)
    Q_PROPERTY(QColor TextColor4 READ TextColor4 WRITE SetTextColor4)
    Q_PROPERTY(QColor TextColor5 READ TextColor5 WRITE SetTextColor5)
    Q_PROPERTY(QString SmiliesFile READ SmiliesFile WRITE SetSmiliesFile)

public:
    // Side of one emoticon cell in the picture and on the screen; cells per picture row.
    static constexpr int CellSize = 20;
    static constexpr int CellsPerRow = 5;
    static constexpr int EmoticonCount = 35;
    // At most this many emoticons of one display line are drawn as pictures.
    static constexpr int MaxEmoticonsPerLine = 100;

    // The emoticon codes in table order: code j uses the picture cell in column j % 5 and row
    // j / 5, and between codes found at the same place the earlier one wins.
    static const QStringList& EmoticonCodes();

    explicit TChatEdit(QWidget* parent = nullptr);
    ~TChatEdit() override;

    // To be called once the owner has set the properties: loads SmiliesFile, or says
    // "Smilies file not found" when it is missing; then sets Position to 1 (clamped).
    void Loaded();
    // Loads SmiliesFile when it exists and can be read; otherwise keeps the old picture.
    void LoadSmilies();

    // Appends a line (colour digit first) and shows the newest line.
    void AddLine(const QString& line);
    // Appends every line of the list and shows the newest; an empty list changes nothing.
    void AddLines(const QStringList& lines);
    // Removes every line; nothing is shown.
    void Clear();
    // Rebuilds the display lines from the line at Position upwards (see displayLines()).
    void ProcessDisplay();

    QScrollBar* ScrollBar() const { return scrollBar_; }
    // Attaches a scroll bar (not owned; nullptr detaches): vertical, range 0..NrLines, steps
    // 1 and NrLines, placed against the control's right edge with its top and height.
    void SetScrollBar(QScrollBar* bar);

    // The number of lines the client height holds.
    int NrLines() const;
    // NrLines as the last wrapping used it.
    int lineCapacity() const { return capacity_; }

    QFont Font() const { return font(); }
    // Repaints with the new font; the wrapping stays until the next line or Position.
    void SetFont(const QFont& f);

    // The number of the newest line shown, from 1; 0 shows nothing.
    quint32 Position() const { return position_; }
    // An unchanged value does nothing; a value above the number of lines becomes that number.
    void SetPosition(quint32 position);

    QColor BkColor() const { return bkColor_; }
    void SetBkColor(const QColor& c);
    QColor TextColor1() const { return textColors_[0]; }
    QColor TextColor2() const { return textColors_[1]; }
    QColor TextColor3() const { return textColors_[2]; }
    QColor TextColor4() const { return textColors_[3]; }
    QColor TextColor5() const { return textColors_[4]; }
    void SetTextColor1(const QColor& c) { setTextColor(0, c); }
    void SetTextColor2(const QColor& c) { setTextColor(1, c); }
    void SetTextColor3(const QColor& c) { setTextColor(2, c); }
    void SetTextColor4(const QColor& c) { setTextColor(3, c); }
    void SetTextColor5(const QColor& c) { setTextColor(4, c); }

    QString SmiliesFile() const { return smiliesFile_; }
    // Only remembers the path; Loaded or LoadSmilies read it.
    void SetSmiliesFile(const QString& path) { smiliesFile_ = path; }

    // Every line added, oldest first.
    const QStringList& lines() const { return lines_; }
    // The wrapped lines last computed, newest (bottom) first; every piece starts with the
    // colour digit of its line.
    const QStringList& displayLines() const { return display_; }
    // The width of a line as displayed: its text without the emoticon codes plus 20 pixels
    // per code.
    int textWidth(const QString& text) const;
    // Draws the control as it shows now into an image of the client size.
    void paintTo(QImage& image) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setTextColor(int index, const QColor& c);
    void renderImage(QImage& image, qreal pixelRatio) const;
    bool readSmilies();
    void followScrollBar();
    void drawLine(QPainter& p, const QString& line, int y, int textHeight, QColor& colour) const;

    QStringList lines_;
    QStringList display_;
    QPointer<QScrollBar> scrollBar_;
    QColor bkColor_ = Qt::white;
    QColor textColors_[5] = {Qt::black, Qt::black, Qt::black, Qt::black, Qt::black};
    quint32 position_ = 0;
    int capacity_ = 0;
    QImage smilies_;   // the cells, the transparent colour already made transparent
    QString smiliesFile_;
};

} // namespace rr::controls
