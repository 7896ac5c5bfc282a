#pragma once
// The one RTF layer of the program: values written as RTF text, the fragments a caller puts
// between them (line breaks, tabs, bold), and the filling of a template's placeholders.
//
// A value is escaped before it enters a document: "\", "{" and "}" as "\\", "\{", "\}", a
// line break as "\par ", a character outside ASCII as "\uN" (N the signed 16-bit code, a pair
// of surrogates beyond 16 bits) followed by its Windows-1250 byte, so a reader that knows no
// Unicode still shows the nearest letter: ș and ț as ş and ţ, a letter the code page lacks
// folded to its plain form, "?" for the rest.
//
// A template holds its placeholders as plain text ("v05", "[V3]"). The fill is one pass over
// the template's own text: a placeholder is found only there, never inside a value inserted
// before it, and a value is never searched again.

#include <string>
#include <string_view>
#include <vector>

namespace rr::controls::rtf {

// RTF text, ready to go into a document. Made only from an escaped value or a fragment.
class Text {
public:
    Text() = default;
    const std::string& rtf() const { return rtf_; }
    Text& operator+=(const Text& other) { rtf_ += other.rtf_; return *this; }
    friend Text operator+(Text a, const Text& b) { return a += b; }
    bool empty() const { return rtf_.empty(); }

    static Text raw(std::string rtf) { Text t; t.rtf_ = std::move(rtf); return t; }

private:
    std::string rtf_;
};

// A UTF-8 value as RTF text.
Text Escape(std::string_view utf8);
inline Text Plain(std::string_view utf8) { return Escape(utf8); }
// Fragments for callers that insert lists.
Text LineBreak();
Text Tab();
Text Bold(std::string_view utf8);

// The Windows-1250 byte that stands for a code point in a document (0 when none does, after
// the cedilla forms and the folding).
unsigned char FallbackByte(char32_t codePoint);
// The character of a Windows-1250 byte (the Latin-1 one for a byte the code page leaves empty).
char16_t Cp1250Char(unsigned char byte);

struct Placeholder {
    std::string name;   // as it stands in the template, "v05"
    Text value;
    bool every = false; // every occurrence; otherwise the first only
};

// The template with its placeholders filled (see above). At one position the longest name
// that still has an occurrence to fill wins, so "v1" never takes the start of "v10".
std::string Fill(std::string_view templateText, const std::vector<Placeholder>& placeholders);

} // namespace rr::controls::rtf
