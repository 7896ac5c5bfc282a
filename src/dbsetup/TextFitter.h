#pragma once
// Fits seed texts to the encoding of the database they go into. The connection sends UTF-8
// and the server converts; a database in a single-byte encoding lacks some Romanian letters
// (LATIN2 and WIN1250 have ş and ţ with cedilla but not ș and ț with comma below, LATIN1
// has neither). Each letter the database cannot hold is written in the nearest form it can:
// the cedilla form, then the plain letter. A letter without any such form stays as it is,
// and the server's refusal then tells which one.

#include "data/Connection.h"

#include <map>
#include <string>
#include <string_view>

namespace rr::dbsetup {

class TextFitter {
public:
    explicit TextFitter(rr::data::Connection& db);

    std::string fit(std::string_view text);
    // Whether the database keeps every character as it is (UTF8, or SQL_ASCII that stores
    // the bytes unconverted).
    bool keepsEverything() const { return keepsEverything_; }

private:
    const std::string& fitCharacter(const std::string& utf8);
    bool representable(const std::string& utf8);

    rr::data::Connection& db_;
    bool keepsEverything_ = true;
    std::map<std::string, std::string> fitted_;
};

} // namespace rr::dbsetup
