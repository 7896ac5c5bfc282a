#include "controls/TChatEdit.h"

#include "ground/Dialogs.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace rr::controls {

namespace {

// Left margin of every line and bottom margin under the newest one.
constexpr int LeftMargin = 3;
constexpr int BottomMargin = 5;

// A line is never shorter than an emoticon cell.
int lineHeightFor(int textHeight) { return textHeight > TChatEdit::CellSize ? textHeight : TChatEdit::CellSize; }

// The index just after the character (code point) that starts at i.
qsizetype nextCharacter(const QString& s, qsizetype i)
{
    if (i + 1 < s.size() && s.at(i).isHighSurrogate() && s.at(i + 1).isLowSurrogate()) return i + 2;
    return i + 1;
}

bool isColourDigit(QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('5'); }

} // namespace

const QStringList& TChatEdit::EmoticonCodes()
{
    static const QStringList codes = {
        "8-|", ":-/", ":O",  ">:)", "0:)", ":-&", "(:|", "8-}", ":x",  "X-(", ":((", ":-B",
        ":-$", "=P~", "=D>", ":\">", ":>",  ":))", "=;",  "[-(", ":-?", ":D",  ":p",  "B-)",
        ":|",  "I-)", ":o)", "#-o", ";)o", ":-*", ":-S", "/:)", ":)",  ":(",  ";)",
    };
    return codes;
}

TChatEdit::TChatEdit(QWidget* parent) : QWidget(parent)
{
    // Every pixel is drawn by paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TChatEdit::~TChatEdit() = default;

void TChatEdit::Loaded()
{
    if (QFileInfo(smiliesFile_).isFile()) readSmilies();
    else rr::dialogs().error("Smilies file not found", "Error");
    SetPosition(1);
}

void TChatEdit::LoadSmilies()
{
    if (QFileInfo(smiliesFile_).isFile()) readSmilies();
}

// Reads the picture and makes its transparent colour, the colour of the bottom-left pixel,
// transparent, so that the background shows through when a cell is drawn. A file that is not
// a picture leaves the old one.
bool TChatEdit::readSmilies()
{
    QImage picture;
    if (!picture.load(smiliesFile_) || picture.isNull()) return false;
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (row[x] == key) row[x] = 0;
    }
    smilies_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    update();
    return true;
}

void TChatEdit::AddLine(const QString& line) { AddLines(QStringList{line}); }

void TChatEdit::AddLines(const QStringList& lines)
{
    if (lines.isEmpty()) return;
    lines_ += lines;
    position_ = quint32(std::min<qsizetype>(lines_.size(), UINT32_MAX));
    followScrollBar();
    ProcessDisplay();
    update();
}

void TChatEdit::Clear()
{
    lines_.clear();
    position_ = 0;
    ProcessDisplay();
    update();
}

// The scroll bar's range grows to hold the newest line, and its value shows it. Position is
// already set, so an owner that feeds the value back into SetPosition changes nothing.
void TChatEdit::followScrollBar()
{
    if (!scrollBar_) return;
    const int at = int(std::min<quint32>(position_, INT_MAX));
    scrollBar_->setMaximum(at);
    scrollBar_->setValue(at);
}

void TChatEdit::SetPosition(quint32 position)
{
    if (position == position_) return;
    position_ = quint32(std::min<qint64>(position, lines_.size()));
    ProcessDisplay();
    update();
}

int TChatEdit::NrLines() const
{
    const QFontMetrics fm(font(), this);
    return height() / lineHeightFor(fm.height());
}

void TChatEdit::SetScrollBar(QScrollBar* bar)
{
    scrollBar_ = bar;
    if (!bar) return;
    const int n = NrLines();
    bar->setOrientation(Qt::Vertical);
    bar->setRange(0, n);
    bar->setSingleStep(1);
    bar->setPageStep(n);
    // Against the right edge, in the coordinates of the scroll bar's own parent.
    QPoint at(geometry().right() + 1, geometry().top());
    QWidget* owner = bar->parentWidget();
    if (owner != parentWidget()) {
        const QPoint global = parentWidget() ? parentWidget()->mapToGlobal(at) : at;
        at = owner ? owner->mapFromGlobal(global) : global;
    }
    bar->setGeometry(at.x(), at.y(), bar->sizeHint().width(), height());
}

void TChatEdit::SetFont(const QFont& f)
{
    setFont(f);
    update();
}

void TChatEdit::SetBkColor(const QColor& c)
{
    bkColor_ = c;
    update();
}

void TChatEdit::setTextColor(int index, const QColor& c)
{
    textColors_[index] = c;
    update();
}

int TChatEdit::textWidth(const QString& text) const
{
    QString rest = text;
    int codes = 0;
    for (const QString& code : EmoticonCodes()) {
        for (qsizetype at = rest.indexOf(code); at >= 0; at = rest.indexOf(code)) {
            rest.remove(at, code.size());
            ++codes;
        }
    }
    return QFontMetrics(font(), this).horizontalAdvance(rest) + CellSize * codes;
}

// From the line at Position upwards until NrLines display lines are filled. A line that fits
// is taken whole; a wider one is cut into pieces that fit (at the last blank when the piece
// holds one, the blank kept), each given the line's colour digit. The last line taken may add
// more pieces than there is room for.
void TChatEdit::ProcessDisplay()
{
    display_.clear();
    capacity_ = NrLines();
    const int limit = width() - LeftMargin;
    int count = 0;
    for (qint64 index = qint64(position_) - 1; count < capacity_ && index >= 0; --index) {
        const QString& line = lines_.at(index);
        if (textWidth(line) <= width()) {
            display_.append(line);
            ++count;
            continue;
        }
        const QString digit = line.left(1);
        QString rest = line.mid(1);
        QStringList pieces;
        while (!rest.isEmpty()) {
            // The longest front that stays narrower than the limit.
            qsizetype fits = 0;
            qsizetype length = nextCharacter(rest, 0);
            while (length < rest.size() && textWidth(rest.left(length)) < limit) {
                fits = length;
                length = nextCharacter(rest, length);
            }
            QString piece;
            if (length == rest.size() && textWidth(rest) < limit) {
                piece = rest;
            } else if (fits == 0) {
                piece = rest.left(length);   // not even one character fits: one per piece
            } else {
                piece = rest.left(fits);
                const qsizetype blank = piece.lastIndexOf(QLatin1Char(' '));
                if (blank >= 0) piece.truncate(blank + 1);
            }
            rest.remove(0, piece.size());
            pieces.append(digit + piece);
            ++count;
        }
        for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) display_.append(*it);
    }
}

void TChatEdit::paintTo(QImage& image) const { renderImage(image, 1.0); }

void TChatEdit::renderImage(QImage& image, qreal pixelRatio) const
{
    image = QImage();
    if (width() <= 0 || height() <= 0) return;
    image = QImage(size() * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    // The image measures text as the screen does, so the wrapping and the drawing agree.
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    image.fill(bkColor_);
    if (display_.isEmpty()) return;

    QPainter p(&image);
    p.setClipRect(rect());
    p.setFont(font());
    const int textHeight = p.fontMetrics().height();
    const int pitch = lineHeightFor(textHeight);
    QColor colour = palette().color(QPalette::WindowText);
    int y = height() - pitch - BottomMargin;
    for (const QString& line : display_) {
        drawLine(p, line, y, textHeight, colour);
        y -= pitch;
    }
}

// Draws one display line with its top at y. The emoticons are taken out first, the earliest
// one each time (the earlier code in the table between codes at the same place); then the
// first character chooses the colour, and the text runs with the cells in between.
void TChatEdit::drawLine(QPainter& p, const QString& line, int y, int textHeight, QColor& colour) const
{
    struct Emoticon {
        int code;
        qsizetype at;   // in the text without its first character
    };
    const QStringList& codes = EmoticonCodes();
    QString text = line;
    std::vector<Emoticon> emoticons;
    for (;;) {
        qsizetype first = -1;
        int code = -1;
        for (int j = 0; j < EmoticonCount; ++j) {
            const qsizetype at = text.indexOf(codes.at(j));
            if (at >= 0 && (first < 0 || at < first)) {
                first = at;
                code = j;
            }
        }
        if (code < 0) break;
        text.remove(first, codes.at(code).size());
        if (emoticons.size() < std::size_t(MaxEmoticonsPerLine)) emoticons.push_back({code, std::max<qsizetype>(first - 1, 0)});
    }

    if (!text.isEmpty()) {
        const QChar lead = text.at(0);
        text.remove(0, 1);
        if (isColourDigit(lead)) colour = textColors_[lead.unicode() - '1'];
    }
    p.setPen(colour);

    const QFontMetrics fm = p.fontMetrics();
    const int baseline = y + fm.ascent();
    const int cellTop = y + (textHeight > CellSize ? (textHeight - CellSize) / 2 : (CellSize - textHeight) / 2);
    int x = LeftMargin;
    qsizetype from = 0;
    for (const Emoticon& e : emoticons) {
        const QString before = e.at > from ? text.mid(from, e.at - from) : QString();
        p.drawText(x, baseline, before);
        x += fm.horizontalAdvance(before);
        from = std::max(from, e.at);
        const QRect cell((e.code % CellsPerRow) * CellSize, (e.code / CellsPerRow) * CellSize, CellSize, CellSize);
        const QRect source = cell.intersected(smilies_.rect());
        if (!source.isEmpty()) p.drawImage(QPoint(x, cellTop) + (source.topLeft() - cell.topLeft()), smilies_, source);
        x += CellSize;
    }
    p.drawText(x, baseline, text.mid(from));
}

void TChatEdit::paintEvent(QPaintEvent*)
{
    QImage image;
    renderImage(image, devicePixelRatioF());
    if (image.isNull()) return;
    QPainter(this).drawImage(0, 0, image);
}

} // namespace rr::controls
