#include "controls/RtfDocument.h"

#include "controls/Rtf.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <cctype>
#include <cmath>
#include <map>
#include <vector>

namespace rr::controls::rtf {

namespace {

struct CharState {
    bool bold = false, italic = false, underline = false;
    int halfPoints = 24;
    int font = -1;
    int colour = 0;
    int uc = 1;
};

struct ParState {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    std::vector<int> tabs;
};

enum class Dest { Text, Skip, FontTable, ColourTable };

struct Group {
    CharState ch;
    Dest dest = Dest::Text;
};

class Reader {
public:
    Reader(std::string_view rtf, QTextDocument& doc) : in_(rtf), doc_(doc), cursor_(&doc) {}

    void run()
    {
        doc_.clear();
        cursor_ = QTextCursor(&doc_);
        groups_.push_back({});
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                flush();
                groups_.push_back(groups_.back());
                groupStart_ = true;
                continue;
            }
            groupStart_ = groupStart_ && (c == '\r' || c == '\n');
            if (c == '}') {
                ++pos_;
                flush();
                if (groups_.back().dest == Dest::FontTable && !fontName_.isEmpty()) endFont();
                if (groups_.size() > 1) groups_.pop_back();
            } else if (c == '\\') {
                control();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ++pos_;
                text(char16_t(static_cast<unsigned char>(c)));
            }
        }
        flush();
        cursor_.setBlockFormat(blockFormat());
    }

private:
    Group& g() { return groups_.back(); }

    void text(char16_t ch)
    {
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        switch (g().dest) {
        case Dest::Skip: return;
        case Dest::FontTable:
            if (ch == ';') endFont();
            else fontName_ += QChar(ch);
            return;
        case Dest::ColourTable:
            if (ch == ';') {
                colours_.push_back(colourSeen_ ? QColor(r_, g_, b_) : QColor());
                r_ = g_ = b_ = 0;
                colourSeen_ = false;
            }
            return;
        case Dest::Text: break;
        }
        if (pendingFormat_ != currentFormat()) flush();
        pending_ += QChar(ch);
    }

    void endFont()
    {
        fonts_[fontIndex_] = fontName_.trimmed();
        fontName_.clear();
    }

    QTextCharFormat currentFormat() const
    {
        const CharState& s = groups_.back().ch;
        QTextCharFormat f;
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontPointSize(s.halfPoints / 2.0);
        auto font = fonts_.find(s.font);
        if (font != fonts_.end()) f.setFontFamilies({font->second});
        if (s.colour > 0 && s.colour < int(colours_.size()) && colours_[size_t(s.colour)].isValid())
            f.setForeground(colours_[size_t(s.colour)]);
        return f;
    }

    QTextBlockFormat blockFormat() const
    {
        QTextBlockFormat f;
        f.setAlignment(par_.align);
        f.setLeftMargin(par_.li / 20.0);
        f.setRightMargin(par_.ri / 20.0);
        f.setTextIndent(par_.fi / 20.0);
        f.setTopMargin(par_.sb / 20.0);
        f.setBottomMargin(par_.sa / 20.0);
        QList<QTextOption::Tab> tabs;
        for (int t : par_.tabs) tabs.append(QTextOption::Tab(t / 20.0, QTextOption::LeftTab));
        f.setTabPositions(tabs);
        if (pageBreak_) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return f;
    }

    void flush()
    {
        if (pending_.isEmpty()) {
            pendingFormat_ = currentFormat();
            return;
        }
        cursor_.insertText(pending_, pendingFormat_);
        pending_.clear();
        pendingFormat_ = currentFormat();
    }

    void paragraph()
    {
        flush();
        cursor_.setBlockFormat(blockFormat());
        pageBreak_ = false;
        cursor_.insertBlock(blockFormat());
    }

    void control()
    {
        ++pos_;  // the backslash
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            switch (c) {
            case '\\': case '{': case '}': text(char16_t(c)); break;
            case '~': text(0x00A0); break;
            case '_': text(0x2011); break;
            case '-': break;
            case '*': g().dest = Dest::Skip; break;
            case '\'': {
                if (pos_ + 2 <= in_.size()) {
                    const unsigned char b = static_cast<unsigned char>(std::stoi(std::string(in_.substr(pos_, 2)), nullptr, 16));
                    pos_ += 2;
                    text(cp1250_ ? Cp1250Char(b) : char16_t(b));
                }
                break;
            }
            case '\r': case '\n': paragraph(); break;
            default: break;
            }
            return;
        }
        const size_t start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
        const std::string word(in_.substr(start, pos_ - start));
        bool hasParam = false;
        int param = 0;
        if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
            const size_t p0 = pos_;
            ++pos_;
            while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) ++pos_;
            param = std::stoi(std::string(in_.substr(p0, pos_ - p0)));
            hasParam = true;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        apply(word, hasParam, param);
    }

    void apply(const std::string& w, bool hasParam, int n)
    {
        const bool on = !hasParam || n != 0;
        CharState& s = g().ch;
        static const char* skipped[] = {"stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr",
                                        "footerl", "footerr", "headerf", "footerf", "listtable", "listoverridetable",
                                        "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
                                        "latentstyles", "datastore", "fldinst", "bkmkstart", "bkmkend", "footnote"};
        for (const char* k : skipped)
            if (w == k) {
                g().dest = Dest::Skip;
                return;
            }
        if (w == "fonttbl") g().dest = Dest::FontTable;
        else if (w == "colortbl") g().dest = Dest::ColourTable;
        else if (w == "ansicpg") cp1250_ = n == 1250;
        else if (w == "f") {
            if (g().dest == Dest::FontTable) fontIndex_ = n;
            else s.font = n;
        } else if (w == "red") { r_ = n; colourSeen_ = true; }
        else if (w == "green") { g_ = n; colourSeen_ = true; }
        else if (w == "blue") { b_ = n; colourSeen_ = true; }
        else if (w == "b") s.bold = on;
        else if (w == "i") s.italic = on;
        else if (w == "ul") s.underline = on;
        else if (w == "ulnone") s.underline = false;
        else if (w == "fs") s.halfPoints = hasParam ? n : 24;
        else if (w == "cf") s.colour = n;
        else if (w == "plain") { const int uc = s.uc; s = CharState(); s.uc = uc; }
        else if (w == "uc") s.uc = n;
        else if (w == "u") {
            text(char16_t(n < 0 ? n + 65536 : n));
            skipFallback_ = s.uc;
        } else if (w == "par") paragraph();
        else if (w == "line") text(0x2028);
        else if (w == "tab") text('\t');
        else if (w == "page") {
            // Ends the paragraph; the next one starts on a new page.
            paragraph();
            pageBreak_ = true;
        }
        else if (w == "pard") par_ = ParState();
        else if (w == "ql") par_.align = Qt::AlignLeft;
        else if (w == "qc") par_.align = Qt::AlignHCenter;
        else if (w == "qr") par_.align = Qt::AlignRight;
        else if (w == "qj") par_.align = Qt::AlignJustify;
        else if (w == "li") par_.li = n;
        else if (w == "ri") par_.ri = n;
        else if (w == "fi") par_.fi = n;
        else if (w == "sb") par_.sb = n;
        else if (w == "sa") par_.sa = n;
        else if (w == "tx") par_.tabs.push_back(n);
        else if (w == "emdash") text(0x2014);
        else if (w == "endash") text(0x2013);
        else if (w == "bullet") text(0x2022);
        else if (w == "lquote") text(0x2018);
        else if (w == "rquote") text(0x2019);
        else if (w == "ldblquote") text(0x201C);
        else if (w == "rdblquote") text(0x201D);
        // Every other control word is skipped.
        (void)groupStart_;
    }

    std::string_view in_;
    size_t pos_ = 0;
    QTextDocument& doc_;
    QTextCursor cursor_;
    std::vector<Group> groups_;
    bool groupStart_ = false;
    bool cp1250_ = true;
    int skipFallback_ = 0;
    bool pageBreak_ = false;
    ParState par_;
    QString pending_;
    QTextCharFormat pendingFormat_;
    std::map<int, QString> fonts_;
    int fontIndex_ = 0;
    QString fontName_;
    std::vector<QColor> colours_;
    int r_ = 0, g_ = 0, b_ = 0;
    bool colourSeen_ = false;
};

int twips(double points) { return int(std::lround(points * 20)); }

} // namespace

void ReadInto(std::string_view rtf, QTextDocument& doc)
{
    Reader(rtf, doc).run();
}

std::string Write(const QTextDocument& doc)
{
    std::vector<QString> fonts;
    std::vector<QColor> colours;
    const auto fontIndex = [&](const QString& name) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == name) return int(i);
        fonts.push_back(name);
        return int(fonts.size() - 1);
    };
    const auto colourIndex = [&](const QColor& c) {
        for (size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == c) return int(i + 1);
        colours.push_back(c);
        return int(colours.size());
    };
    std::string body;
    bool firstBlock = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        if (!firstBlock)
            body += (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ? "\\page\n" : "\\par\n";
        firstBlock = false;
        body += "\\pard";
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        body += a == Qt::AlignHCenter ? "\\qc" : a == Qt::AlignRight ? "\\qr" : a == Qt::AlignJustify ? "\\qj" : "\\ql";
        const std::pair<const char*, double> lengths[] = {{"\\li", bf.leftMargin()}, {"\\ri", bf.rightMargin()},
                                                          {"\\fi", bf.textIndent()}, {"\\sb", bf.topMargin()},
                                                          {"\\sa", bf.bottomMargin()}};
        for (const auto& [word, value] : lengths)
            if (twips(value) != 0) body += word + std::to_string(twips(value));
        for (const QTextOption::Tab& t : bf.tabPositions()) body += "\\tx" + std::to_string(twips(t.position));
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            const QTextCharFormat cf = frag.charFormat();
            std::string group = "{";
            const QStringList families = cf.fontFamilies().toStringList();
            if (!families.isEmpty()) group += "\\f" + std::to_string(fontIndex(families.first()));
            const double size = cf.fontPointSize();
            group += "\\fs" + std::to_string(size > 0 ? int(std::lround(size * 2)) : 24);
            if (cf.fontWeight() >= QFont::Bold) group += "\\b";
            if (cf.fontItalic()) group += "\\i";
            if (cf.fontUnderline()) group += "\\ul";
            if (cf.hasProperty(QTextFormat::ForegroundBrush)) group += "\\cf" + std::to_string(colourIndex(cf.foreground().color()));
            group += ' ';
            QString text = frag.text();
            std::string escaped;
            for (QChar ch : text) {
                if (ch == QChar(0x2028)) escaped += "\\line ";
                else if (ch == QChar(0x00A0)) escaped += "\\~";
                else escaped += Escape(QString(ch).toStdString()).rtf();
            }
            body += group + escaped + "}";
        }
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1{\\fonttbl";
    if (fonts.empty()) fonts.push_back("Times New Roman");
    for (size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + std::to_string(i) + "\\fcharset238 " + Escape(fonts[i].toStdString()).rtf() + ";}";
    out += "}{\\colortbl;";
    for (const QColor& c : colours)
        out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" + std::to_string(c.blue()) + ";";
    out += "}\n" + body + "\n}\n";
    return out;
}

} // namespace rr::controls::rtf
