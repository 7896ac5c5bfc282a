#pragma once
// Inside the bank payment file writer: the pieces shared by the frame (BankFiles.cpp), the
// text and delimited layouts (BankLayoutsText.cpp) and the dBASE layouts (BankLayoutsDbf.cpp).

#include "bank/BankFiles.h"
#include "controls/CodePage.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rr::bank::detail {

inline constexpr const char* kSaveFailed = "Salvarea nu poate fi efectuata!";
inline constexpr const char* kTextSaved = "Salvarea incheiata cu succes!";
inline constexpr const char* kDbfSaved = "Salvarea s-a incheiat cu succes!";

// A failure of the save with the message the clerk is shown.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shared code-page encoder, under the name the layouts use.
using Encoder = rr::CodePageEncoder;

// One text file of a layout: its name in the chosen folder and its lines, in Windows-1250,
// without line ends.
struct TextFile {
    std::string fileName;
    std::vector<std::string> lines;
    bool copyInRez = true;
};

// The month's name from the working state ("" for a month out of range).
std::string MonthName(const BankFileInput& input, int month);
// The date as the user's short date format writes it; empty for a date that does not exist.
std::string ShortDateText(const BankFileInput& input, int year, int month, int day);
// Without leading and trailing blanks (and control characters).
std::string Trim(std::string_view text);

// The lines of a text or delimited layout; `name` is the cleaned typed name (without the
// extension). Throws SaveError for a row the layout cannot write.
std::vector<TextFile> BuildTextLayout(const BankFileInput& input, const std::string& name);

// Fills a private copy of the layout's template and puts it in the chosen folder under the
// layout's output name; returns the path written. Throws SaveError.
std::string WriteDbfLayout(const BankFileInput& input);

} // namespace rr::bank::detail
