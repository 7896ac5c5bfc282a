#pragma once
// The yearly tax cards of the employees (form 210), without window code.
//
// A card sums up one employee's working year: identity, the kind of card (at the base
// function or outside it, with the income type), the hiring and leaving dates of the year, up
// to eight dependants with the months each was supported, and the five amounts of each month
// read from the year's pay lines (`salarizare`: tb, deducere, altededuceri, venitdebaza,
// impozit, each rounded to whole lei, halves away from zero) with their yearly totals. The
// figures are the pay lines' as the pay engine left them; nothing is computed again here.
//
// The yearly figures of a person are the sum of the months in whole lei: each month's amounts
// were declared and withheld in whole lei, so the year holds what the months declared, never a
// rounding of the year's fractions (docs/taxcards.md, "The yearly figures"). LoadPayLineYears
// is the one reading of them: the cards and the yearly return D205 both take them from there.
//
// BuildTaxCard makes a card from what LoadTaxCardInputs read (one query for the persons, one
// for the year's pay lines, one for the dependants, whatever the number of persons); the
// printed sheet and the save both go through it and get the same row. The temporary table
// `dec210` of the connection holds the cards as rows (CreateDec210, AddToDec210).
//
// SaveTaxCards refills the company table `ff` (the employer's row, then one row per card) in
// one transaction and builds the records of the tax-card file from what it wrote; the file is
// written afterwards by WriteTaxCardFile under a temporary name in the chosen folder, renamed
// at the end. A failure leaves `ff` as it was and no file.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Connection; class Tdm; }
namespace rr::declarations { struct CheckList; }

namespace rr::declarations::taxcards {

// A calendar date as the server gives it; the zero date (30 December 1899) and no value read
// as none.
struct Date {
    int year = 0, month = 0, day = 0;
    bool operator==(const Date&) const = default;
};
std::optional<Date> ParseDate(const std::string& iso);

// The months of activity of a person in a year: from the month of a hiring date in the year
// (January when there is none or it is earlier; no month at all when it is after the year) to
// the month of a leaving date in the year (December for any other leaving date, none included).
// first > last: no month.
struct MonthRange {
    int first = 1, last = 12;
    bool empty() const { return first > last; }
};
MonthRange MonthsOfActivity(int year, const std::optional<Date>& hired, const std::optional<Date>& left);

// The months (index 0 = January) in which a dependant counts: from the month of a support start
// in the year (January when earlier; none when after the year; the person's first month of
// activity when the start is not set) to the month of a support stop in the year (none when the
// stop is in an earlier year, December when in a later one, the person's last month of activity
// when not set).
std::array<bool, 12> DependantMonths(int year, const std::optional<Date>& start, const std::optional<Date>& stop,
                                     const std::optional<Date>& hired, const std::optional<Date>& left);

struct TaxCardPerson {
    long long id = 0;
    std::string nume, prenume, cnp;
    bool sedepuneff = false, arefunctiedebaza = false;
    std::optional<int> tipvenitff2;
    std::optional<Date> dataangajarii, dataplecarii;
    // judet, localitate: the names of the person's locality and of its county.
    std::string judet, localitate, strada, nr, bloc, scara, etaj, ap, codpostal, telefon, email;
};

// The five amounts of one month, whole lei.
struct MonthAmounts {
    long long vbrut = 0, dedu = 0, altded = 0, venit = 0, impozit = 0;
};

// The months of a person's year (index 0 = January; none where the month has no pay line) and
// their yearly totals, the sum of the months' whole lei.
struct PayLineYear {
    std::array<std::optional<MonthAmounts>, 12> months;
    MonthAmounts total;
};
MonthAmounts SumOfMonths(const std::array<std::optional<MonthAmounts>, 12>& months);

// The pay lines of months 1 to 12 of the year of the filing employees (all of them, or the one
// given), by person, in one query whatever their number: each month's five amounts in whole
// lei (WholeLei), the totals their sum.
std::map<long long, PayLineYear> LoadPayLineYears(rr::data::Connection& db, const std::string& prefixSchema, int year,
                                                  std::optional<long long> onlyPerson = std::nullopt);

struct TaxCardDependant {
    std::string cnp;
    std::optional<Date> start, stop;
};

struct TaxCardInputs {
    TaxCardPerson person;
    std::array<std::optional<MonthAmounts>, 12> months;   // the month's pay line, when there is one
    std::vector<TaxCardDependant> dependants;            // by start (none first), then by id
};

inline constexpr std::size_t kMaxDependants = 8;
inline constexpr std::size_t kNameLength = 70, kAddressLength = 100;

// One row of `dec210`.
struct TaxCard {
    long long idpers = 0;
    int tip = 1;                           // 1 at the base function, 2 outside it
    std::string cod;                       // the personal numeric code, trimmed (empty: none)
    std::string denumire, adresa;
    bool baseFunction = true;
    std::array<std::string, 7> tv;         // outside the base function: "X" in the income type's box
    std::optional<Date> data_angaj, data_incet;
    struct Dependant {
        std::string cnp;
        std::array<bool, 12> months{};
    };
    std::vector<Dependant> dependants;     // at most kMaxDependants
    std::array<std::optional<MonthAmounts>, 12> months;
    MonthAmounts total;
    // What the card could not hold as it was (a name or an address cut to its box, dependants
    // past the eighth left out, an income type without a box), one text each.
    std::vector<std::string> notes;
};

// The employee's address as the card writes it (every piece present even when empty).
std::string EmployeeAddress(const TaxCardPerson& p);

// Throws DbError when the person's code is not a number of at most 13 digits.
TaxCard BuildTaxCard(int year, const TaxCardInputs& in);

// The inputs of the cards of the year: the filing employees in name order (all of them, or the
// one given), whatever their number in three queries.
std::vector<TaxCardInputs> LoadTaxCardInputs(rr::data::Connection& db, const std::string& prefixSchema, int year,
                                             std::optional<long long> onlyPerson = std::nullopt);
// The one person's record, filing or not (none when there is no such employee).
std::optional<TaxCardPerson> LoadTaxCardPerson(rr::data::Connection& db, const std::string& prefixSchema, long long id);

// `dec210`: dropped when there and created empty.
void CreateDec210(rr::data::Connection& db);
void DropDec210(rr::data::Connection& db);
// Appends the cards to `dec210` (one COPY), numbered from 1 in `id` in their order.
void AddToDec210(rr::data::Connection& db, const std::vector<TaxCard>& cards);
// The 184 columns of a card row of `dec210` and `ff` in the file's order (all but `id`).
const std::vector<std::string>& TaxCardColumns();

// The company as the sheet and the file name it: its trimmed fiscal code, its name and its
// address (every piece present even when empty).
struct TaxCardEmployer {
    std::string cui, numefirma, adresa;
};
TaxCardEmployer LoadTaxCardEmployer(rr::data::Connection& db, const std::string& idFirma);
// The signatory of the tax cards (declaration kind 1): "nume prenume" and the function; none
// when nobody is named.
struct TaxCardSignatory {
    std::string nume, functia;
};
std::optional<TaxCardSignatory> LoadTaxCardSignatory(rr::data::Connection& db, const std::string& prefixSchema);
// Whether the person's correction row marks the tax card as rectifying.
bool RectifyingTaxCard(rr::data::Connection& db, const std::string& prefixSchema, long long idpers);

// ---------------------------------------------------------------- the file

// An amount of the server's numeric text in whole lei, an exact half away from zero (the
// program's one rounding); the empty text is 0. Throws DbError for a text that is no number.
long long WholeLei(const std::string& numeric);
// A bare amount: the whole number when above 0, else the empty text.
std::string BareAmount(const std::string& serverText);
// A date field: "dd/mm/yyyy", or the empty text for none.
std::string DateField(const std::string& serverText);
// A text field: "#" characters and line breaks become blanks, then enclosed in "#".
std::string EnclosedText(const std::string& value);
// One record of the file from the values of a row of `ff` (TaxCardColumns' order; a null is
// none), without its line end.
std::string TaxCardRecord(const std::vector<std::optional<std::string>>& row);
// The file name for a year and a fiscal code (trimmed); throws DbError when the code holds
// anything but letters and digits, or nothing.
std::string TaxCardFileName(int year, const std::string& cui);
// The company's fiscal code without leading and trailing blanks and control characters.
std::string TrimCode(const std::string& s);

// ---------------------------------------------------------------- the save

struct TaxCardSave {
    std::string fileName;                  // 210_<year>_<cui>.txt
    std::vector<std::string> records;      // the employer's first, in UTF-8
    std::vector<std::string> notes;        // "NUME PRENUME: ..." for each card not kept whole
    int cards = 0;
    bool cancelled = false;                // the review of the checks stopped the save: nothing written
};

// The checks of the cards before they are written: the employer's fiscal code, each filing
// employee's code, and the employees without any amount in the year's pay lines (offered
// unticked: left out unless the clerk ticks them).
rr::declarations::CheckList CheckTaxCards(rr::data::Tdm& dm, const std::vector<TaxCardInputs>& inputs);
// Whether a card's months hold any amount.
bool HasIncome(const std::array<std::optional<MonthAmounts>, 12>& months);
// What reviews the checks: true to go on (the list's ticks then tell who is left out).
using CheckReview = std::function<bool(rr::declarations::CheckList&)>;

// Refills `ff` with the employer's row and the cards of the working year (and leaves `dec210`
// holding the cards), in one transaction; the records are those of the rows written. progress
// is called with (done, total) as the cards are built. With a review, the checks of the cards
// (CheckTaxCards) go to it before anything is written: false gives a cancelled save with
// nothing written; else the persons it left out get no card. Throws DbError naming the step.
TaxCardSave SaveTaxCards(rr::data::Tdm& dm, const std::function<void(int, int)>& progress = {},
                         const CheckReview& review = {});

// Writes the records into the folder as the file (Windows-1250, each record ended by 0A, every
// line by 0D 0A) under a temporary name renamed at the end; an existing file is replaced.
// Returns the file's path; throws DbError, leaving no new file.
std::string WriteTaxCardFile(const TaxCardSave& save, const std::string& folder);

} // namespace rr::declarations::taxcards
