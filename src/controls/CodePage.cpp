#include "controls/CodePage.h"

#include "ground/Define.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace rr {

struct CodePageEncoder::Impl {
    bool keep = false;   // UTF-8: the text as it is
    QByteArray codec;
    std::unordered_map<std::string, std::string> known;   // one character's UTF-8 -> bytes

    explicit Impl(const std::string& codePage) : codec(codePage.c_str())
    {
        keep = codePage == "UTF-8" || codePage == "utf-8";
        if (!keep && !QStringEncoder(codec.constData()).isValid()) codec = "windows-1250";
    }

    // The bytes of one character in the code page, or empty when the page lacks it. A fresh
    // encoder each time (the results are kept): an encoder stays in error once it met one.
    std::string encodeOne(const std::string& utf8)
    {
        QStringEncoder encoder(codec.constData());
        const QByteArray bytes = encoder.encode(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        if (encoder.hasError()) return {};
        return std::string(bytes.constData(), size_t(bytes.size()));
    }

    const std::string& character(const std::string& utf8)
    {
        auto it = known.find(utf8);
        if (it != known.end()) return it->second;
        std::string bytes = encodeOne(utf8);
        if (bytes.empty()) {
            // The comma-below letters, missing from the page, take their cedilla forms.
            std::string cedilla;
            if (utf8 == "\xC8\x98") cedilla = "\xC5\x9E";        // Ș -> Ş
            else if (utf8 == "\xC8\x99") cedilla = "\xC5\x9F";   // ș -> ş
            else if (utf8 == "\xC8\x9A") cedilla = "\xC5\xA2";   // Ț -> Ţ
            else if (utf8 == "\xC8\x9B") cedilla = "\xC5\xA3";   // ț -> ţ
            if (!cedilla.empty()) bytes = encodeOne(cedilla);
        }
        // Anything else the page lacks: the plain form the seed texts are folded to.
        if (bytes.empty()) bytes = rr::FoldDiacritics(utf8);
        return known.emplace(utf8, std::move(bytes)).first->second;
    }
};

CodePageEncoder::CodePageEncoder(std::string codePage) : impl_(std::make_unique<Impl>(codePage)) {}
CodePageEncoder::~CodePageEncoder() = default;

std::string CodePageEncoder::operator()(std::string_view utf8)
{
    std::string out;
    encodeInto(utf8, out);
    return out;
}

bool CodePageEncoder::IsAscii(std::string_view text)
{
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

void CodePageEncoder::encodeInto(std::string_view utf8, std::string& out)
{
    out.clear();
    if (impl_->keep) {
        out.append(utf8);
        return;
    }
    // Most texts are plain ASCII, the same bytes in every code page.
    if (IsAscii(utf8)) {
        out.append(utf8);
        return;
    }
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        size_t n = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        n = std::min(n, utf8.size() - i);
        out += impl_->character(std::string(utf8.substr(i, n)));
        i += n;
    }
}

} // namespace rr
