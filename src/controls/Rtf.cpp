#include "controls/Rtf.h"

#include "ground/Define.h"

#include <QList>
#include <QString>

#include <array>

namespace rr::controls::rtf {

namespace {

// Windows-1250, bytes 0x80 to 0xFF (0 where the code page has no character).
constexpr std::array<char16_t, 128> kCp1250 = {
    0x20AC, 0, 0x201A, 0, 0x201E, 0x2026, 0x2020, 0x2021, 0, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

unsigned char cp1250Byte(char32_t c)
{
    if (c < 0x80) return static_cast<unsigned char>(c);
    for (size_t i = 0; i < kCp1250.size(); ++i)
        if (kCp1250[i] != 0 && char32_t(kCp1250[i]) == c) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// The comma-below letters the code page lacks, as their cedilla forms.
char32_t cedillaForm(char32_t c)
{
    switch (c) {
    case 0x0219: return 0x015F; // ș → ş
    case 0x021B: return 0x0163; // ț → ţ
    case 0x0218: return 0x015E; // Ș → Ş
    case 0x021A: return 0x0162; // Ț → Ţ
    default: return c;
    }
}

void appendUnicode(std::string& out, char16_t unit)
{
    out += "\\u";
    out += std::to_string(static_cast<int>(static_cast<std::int16_t>(unit)));
}

void appendFallback(std::string& out, unsigned char b)
{
    static const char* hex = "0123456789abcdef";
    // Always as a hex byte: a letter right after the number would be read by some readers
    // as part of the control word.
    out += "\\'";
    out += hex[b >> 4];
    out += hex[b & 15];
}

} // namespace

char16_t Cp1250Char(unsigned char b)
{
    if (b < 0x80) return b;
    const char16_t c = kCp1250[size_t(b - 0x80)];
    return c ? c : char16_t(b);
}

unsigned char FallbackByte(char32_t c)
{
    if (unsigned char b = cp1250Byte(cedillaForm(c))) return b;
    const QString one = QString::fromUcs4(&c, 1);
    const std::string folded = rr::FoldDiacritics(one.toStdString());
    if (folded.size() == 1 && folded[0] != '?') return static_cast<unsigned char>(folded[0]);
    return 0;
}

Text Escape(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 8);
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    const QList<uint> points = text.toUcs4();
    for (size_t i = 0; i < size_t(points.size()); ++i) {
        const char32_t c = points[qsizetype(i)];
        if (c == '\r') {
            if (i + 1 < size_t(points.size()) && points[qsizetype(i + 1)] == '\n') ++i;
            out += "\\par ";
        } else if (c == '\n') {
            out += "\\par ";
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // \uN then one fallback byte (the documents declare \uc1).
            if (c > 0xFFFF) {
                const char32_t v = c - 0x10000;
                appendUnicode(out, char16_t(0xD800 + (v >> 10)));
                appendFallback(out, '?');
                appendUnicode(out, char16_t(0xDC00 + (v & 0x3FF)));
                appendFallback(out, '?');
            } else {
                appendUnicode(out, char16_t(c));
                const unsigned char b = FallbackByte(c);
                appendFallback(out, b ? b : static_cast<unsigned char>('?'));
            }
        }
    }
    return Text::raw(std::move(out));
}

Text LineBreak() { return Text::raw("\\par "); }
Text Tab() { return Text::raw("\\tab "); }
Text Bold(std::string_view utf8) { return Text::raw("{\\b ") + Escape(utf8) + Text::raw("}"); }

std::string Fill(std::string_view templateText, const std::vector<Placeholder>& placeholders)
{
    std::vector<bool> used(placeholders.size(), false);
    std::string out;
    out.reserve(templateText.size() + 256);
    size_t i = 0;
    while (i < templateText.size()) {
        size_t best = placeholders.size();
        for (size_t p = 0; p < placeholders.size(); ++p) {
            const Placeholder& ph = placeholders[p];
            if (ph.name.empty() || (used[p] && !ph.every)) continue;
            if (templateText.compare(i, ph.name.size(), ph.name) != 0) continue;
            if (best == placeholders.size() || ph.name.size() > placeholders[best].name.size()) best = p;
        }
        if (best == placeholders.size()) {
            out += templateText[i++];
            continue;
        }
        used[best] = true;
        out += placeholders[best].value.rtf();
        i += placeholders[best].name.size();
    }
    return out;
}

} // namespace rr::controls::rtf
