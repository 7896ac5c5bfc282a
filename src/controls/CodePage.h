#pragma once
// The one encoder from UTF-8 to the 8-bit code pages of the files the program writes for other
// programs (bank files, accounting notes, the text exports of the modules menu).

#include <memory>
#include <string>
#include <string_view>

namespace rr {

// UTF-8 to an 8-bit code page ("windows-1250" unless told otherwise, or "UTF-8", which keeps
// the text): ș ț Ș Ț become ş ţ Ş Ţ where the page lacks them, other characters the page
// lacks fold to their plain ASCII form ("?" without one).
class CodePageEncoder {
public:
    explicit CodePageEncoder(std::string codePage = "windows-1250");
    ~CodePageEncoder();
    CodePageEncoder(const CodePageEncoder&) = delete;
    CodePageEncoder& operator=(const CodePageEncoder&) = delete;
    std::string operator()(std::string_view utf8);
    // The same, into `out` (emptied first; its storage is reused).
    void encodeInto(std::string_view utf8, std::string& out);
    // Whether the text is plain ASCII: the same bytes in every code page.
    static bool IsAscii(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rr
