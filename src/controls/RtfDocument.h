#pragma once
// RTF to and from a QTextDocument, for what the document templates and the review dialog use:
// the code page, fonts, colours, paragraph alignment, indents, spacing and tab stops, bold,
// italic, underline, font size, page breaks, "\'hh" bytes and "\uN" characters. Other control
// words and the "\*" destinations (and the header, footer, picture and information groups) are
// skipped, never shown. Lengths are kept in points (twips / 20).

#include <string>
#include <string_view>

class QTextDocument;

namespace rr::controls::rtf {

// Replaces the document's content with the RTF text.
void ReadInto(std::string_view rtf, QTextDocument& doc);
// The document as RTF (Windows-1250 with "\uN" for every character outside ASCII).
std::string Write(const QTextDocument& doc);

} // namespace rr::controls::rtf
