#pragma once
// The checks run before a declaration is written (the monthly declaration 112, the insurance
// declarations, the tax cards' save and the yearly return 205), without window code.
//
// A check gives a list of findings, each naming the person (or the employer) and the reason:
//   - Refused: what the state refuses, so nothing is written while one is listed: a person
//     without an identification code, a code that is not 13 digits, a personal numeric code
//     (first digit 1 to 8) whose check digit fails;
//   - Asked: listed, then the clerk is asked whether to go on: a foreign worker's tax number
//     (13 digits beginning with 9) whose check digit fails (such numbers are never refused),
//     more days or hours than the month holds, an empty month, an employer without its CAEN
//     code, fiscal code or seat house;
//   - Offered: a person with no income in the year; listed unticked with the reason and left out
//     of the file unless the clerk ticks it.
// ReviewChecks hands a list that is not empty to the reviewer in force: the window layer
// installs one that shows the list (printable) and asks; without one, the list goes into the
// text of the warning or question of the dialog service.

#include "ground/Dialogs.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr::data { class Connection; class Tdm; }

namespace rr::declarations {

// What the check of an identification code says of it.
enum class CodeVerdict {
    Valid,                // 13 digits and a good check digit
    Missing,              // no code at all
    NotThirteenDigits,    // anything but 13 digits
    BadCheckDigit,        // a personal numeric code (not beginning with 9) failing its check digit
    ForeignBadCheckDigit, // 13 digits beginning with 9 failing the check digit: asked, never refused
};
// Blanks at both ends are ignored; the check digit is the one of CheckFiscalCode.
CodeVerdict CheckPersonCode(std::string_view code);
// The reason listed for a verdict other than Valid.
std::string CodeReason(CodeVerdict verdict, std::string_view code);

struct CheckFinding {
    enum class Kind { Refused, Asked, Offered };
    Kind kind = Kind::Asked;
    // The person's table ("personal", "dda") and id; "" and 0 for the employer and the month.
    std::string source;
    long long id = 0;
    std::string name;     // "NUME PRENUME", or the employer's name
    std::string code;     // the code as stored, trimmed
    std::string reason;
    bool filed = false;   // Offered: ticked by the clerk, so filed after all
};

struct CheckList {
    std::string declaration;   // "Declaratia 112", "Fise fiscale", ...
    std::string company;       // the employer's name (CheckEmployer)
    std::vector<CheckFinding> findings;

    bool empty() const { return findings.empty(); }
    bool refused() const;
    bool asks() const;
    // The persons offered and left unticked: (source, id).
    std::set<std::pair<std::string, long long>> leftOut() const;
    bool leftOut(const std::string& source, long long id) const;
};

// A person a check looks at.
struct CheckedPerson {
    std::string source;   // "personal" or "dda"
    long long id = 0;
    std::string name;
    std::string code;
    // Yearly checks: whether the person had any income in the year (false: offered unticked).
    bool hasIncome = true;
};

// Adds the findings of the persons' codes and, with yearly set, of the persons without income.
void CheckPersons(CheckList& list, const std::vector<CheckedPerson>& persons, bool yearly);

// Adds the employer's findings: its fiscal code always; with monthly set also the CAEN code of
// the month's parameters and the health house marked as its seat.
void CheckEmployer(CheckList& list, rr::data::Tdm& dm, bool monthly);

// The checks of a monthly declaration of the working month: the employer, an empty month (no
// pay line of the month with a gross income or hours worked, no payment outside the payroll), and each person of the month's pay lines (and of
// the month's payments of the persons paid outside the payroll): the code, and the hours worked
// or the days (worked days at the contract's hours a day and days of leave) above the month's
// working days.
CheckList CheckMonthDeclaration(rr::data::Tdm& dm, const std::string& declaration);

// The checks of a monthly declaration of the working month through ReviewChecks: true to go on.
bool ReviewMonthChecks(rr::data::Tdm& dm, const std::string& declaration);

// The texts of the review.
inline constexpr const char* kRefusedText =
    "Declaratia nu se scrie: exista persoane fara cod de identificare sau cu un cod pe care statul nu il accepta. "
    "Corectati codurile persoanelor din lista si reveniti.";
inline constexpr const char* kContinueQuestion = "Exista observatii la verificarea declaratiei. Continuati?";
inline constexpr const char* kCheckCaption = "Verificare declaratie";

// Shows a list that is not empty and tells whether to go on: never when a finding is refused.
class CheckReviewer {
public:
    virtual ~CheckReviewer() = default;
    virtual bool review(CheckList& list) = 0;
};

// Without a window: a refusal is a warning naming the refused persons; otherwise the question
// names the findings.
class TextCheckReviewer : public CheckReviewer {
public:
    bool review(CheckList& list) override;
};

// The reviewer in force (the text one until another is installed; not owned).
CheckReviewer& checkReviewer();
void setCheckReviewer(CheckReviewer* reviewer);
// The reviewer installed, nullptr when the text one is in force.
CheckReviewer* installedCheckReviewer();

class CheckReviewerGuard {
public:
    explicit CheckReviewerGuard(CheckReviewer* reviewer);
    ~CheckReviewerGuard();
    CheckReviewerGuard(const CheckReviewerGuard&) = delete;
    CheckReviewerGuard& operator=(const CheckReviewerGuard&) = delete;

private:
    CheckReviewer* previous_;
};

// True at once for an empty list; else the reviewer's answer.
bool ReviewChecks(CheckList& list);

// One line of a finding for a text: "NUME PRENUME (cod): motiv".
std::string FindingLine(const CheckFinding& f);

} // namespace rr::declarations
