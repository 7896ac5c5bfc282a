#include "dbsetup/TextFitter.h"

#include "ground/Define.h"

#include <algorithm>

namespace rr::dbsetup {

namespace {

// The cedilla letters that stood for the comma-below ones before Unicode had them.
std::string cedillaForm(const std::string& utf8)
{
    if (utf8 == "\xC8\x98") return "\xC5\x9E";  // Ș -> Ş
    if (utf8 == "\xC8\x99") return "\xC5\x9F";  // ș -> ş
    if (utf8 == "\xC8\x9A") return "\xC5\xA2";  // Ț -> Ţ
    if (utf8 == "\xC8\x9B") return "\xC5\xA3";  // ț -> ţ
    return {};
}

size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // not UTF-8: passed on, the server refuses it
}

} // namespace

TextFitter::TextFitter(rr::data::Connection& db) : db_(db)
{
    const std::string encoding = rr::data::lowerAscii(db_.serverParameter("server_encoding"));
    keepsEverything_ = encoding == "utf8" || encoding == "sql_ascii";
}

std::string TextFitter::fit(std::string_view text)
{
    if (keepsEverything_) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (n == 1) {
            out += text[i];
        } else {
            out += fitCharacter(std::string(text.substr(i, n)));
        }
        i += n;
    }
    return out;
}

const std::string& TextFitter::fitCharacter(const std::string& utf8)
{
    auto it = fitted_.find(utf8);
    if (it != fitted_.end()) return it->second;
    std::string chosen = utf8;
    if (!representable(utf8)) {
        const std::string cedilla = cedillaForm(utf8);
        const std::string plain = rr::FoldDiacritics(utf8);
        if (!cedilla.empty() && representable(cedilla))
            chosen = cedilla;
        else if (!plain.empty() && plain.find('?') == std::string::npos)
            chosen = plain;
    }
    return fitted_.emplace(utf8, std::move(chosen)).first->second;
}

bool TextFitter::representable(const std::string& utf8)
{
    // The server converts a bound value to its own encoding when it receives it. The probe
    // runs in a savepoint (or a transaction of its own) that is always rolled back, so a
    // refusal does not end the transaction of the seed around it.
    try {
        rr::data::Transaction probe(db_);
        db_.execParams("SELECT $1::text", {utf8});
        return true;
    } catch (const rr::data::DbError&) {
        return false;
    }
}

} // namespace rr::dbsetup
