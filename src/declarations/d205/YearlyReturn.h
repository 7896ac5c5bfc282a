#pragma once
// The yearly return of the income tax withheld at source (form 205) of a working year as XML:
// the template that fits the company's contact data and the year, the root's attributes, one
// section per kind of income and one beneficiary element per person, in the document layer of
// the monthly declaration (attributes in first-written order, the root's namespace).
//
// Up to 2015 the return carries the employees whose tax card this employer files and the day
// labourers (income code "07") beside the kinds 1 to 13 of the civil-contract register; from
// 2016 on only the kinds 9 to 12. An employee's figures are those of the tax card: each month
// of the pay lines in whole lei, the year their sum (taxcards::LoadPayLineYears), as the months
// were declared; the register's persons' sums come from one grouped query of their payments,
// each sum rounded once to whole lei. Halves go away from zero; counters and totals are 64-bit.
//
// No window code: the dialog gives the declarant, the corrective flag and the folder.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Connection; class Tdm; }
namespace rr::declarations::d112 { class DeclarationDocument; }
namespace rr::declarations { struct CheckList; }

namespace rr::declarations::d205 {

// ------------------------------------------------------------------ the company's parts

// The template's file name (inside the installation's "data" folder): "decl205" with "t"
// when the company has a telephone, "m" when it has an e-mail address (each trimmed), then
// "2016" for 2016, "2017" for 2017 and later, nothing up to 2015, then ".xml".
std::string TemplateFileName(const std::string& telefon, const std::string& email, int year);

// The income code of a kind of the register (1 to 14); none for the kinds that never enter
// the return (15, 16 and any other).
std::optional<std::string> IncomeCode(int tip);
// The kinds whose sections the year's return holds, in their order (1-13 up to 2015, 9-12
// after).
std::vector<int> KindsOfYear(int year);

struct CompanyRow {
    std::string cui, numefirma;
    int prefix = 0, sufix = 0;
    std::string localitate, strada, nr, bloc, scara, etaj, apartament, sector, judet, telefon, email;
};
CompanyRow LoadCompanyRow(rr::data::Connection& db, const std::string& idFirma);

// "den": the prefix word, a blank, the name, a blank, the suffix word, trimmed; a code without
// a word (0 "Altele", or out of range) gives none.
std::string CompanyName(const CompanyRow& c);
// "adresa": the locality, then each non-empty piece (", Str. ", ", nr. ", ", bl. ", ", sc. ",
// ", et. ", ", ap. "), then ", sector N BUCURESTI" for a sector of 1 or more, else
// ", Judet: " and the county when there is one; trimmed.
std::string CompanyAddress(const CompanyRow& c);

// The return's file name "d205_<cui>_<year>.xml" from the trimmed fiscal code; throws
// rr::data::DbError when the code is empty or holds anything but letters and digits.
std::string ReturnFileName(const std::string& cui, int year);

// ------------------------------------------------------------------ the beneficiaries

struct Beneficiary {
    enum class Kind { Employee, DayLabourer, Register } kind = Kind::Register;
    long long id = 0;
    int tip = 0;                       // the register's kind (14 for a day labourer)
    std::string nume, prenume, cnp;
    bool baseFunction = false;         // employees
    std::optional<long long> tipPlata; // register persons
    std::int64_t dividD = 0, dividP = 0;
    // The year's sums in whole lei.
    std::int64_t vbrut = 0, deducere = 0, altededuceri = 0, baza = 0, impozit = 0;
};

struct ReturnInputs {
    CompanyRow company;
    std::vector<Beneficiary> employees;      // filing employees (up to 2015), by id
    std::vector<Beneficiary> dayLabourers;   // the register's kind 14 (up to 2015), by id
    std::vector<Beneficiary> others;         // the year's kinds, by kind, name, id
};

// The three grouped reads of the year (two of them up to 2015 only), whatever the number of
// persons; the company schema is the open company's.
ReturnInputs LoadReturnInputs(rr::data::Connection& db, const std::string& prefixSchema, const std::string& idFirma,
                              int year);

struct Declarant {
    std::string nume, prenume, functie;
};

struct ReturnTotals {
    std::int64_t beneficiaries = 0, bases = 0, taxes = 0;
    std::int64_t control() const { return beneficiaries + bases + taxes; }
};

// Writes the return into the loaded template: the root's attributes, the sections, the
// beneficiaries, the control total last.
ReturnTotals BuildReturn(rr::declarations::d112::DeclarationDocument& doc, const ReturnInputs& in, int year,
                         const Declarant& declarant, bool corrective);

// ------------------------------------------------------------------ the whole generation

struct GeneratedReturn {
    std::string file;       // the path written ("" when the review stopped the return)
    ReturnTotals totals;
};

// The checks of the return before it is written: the employer's fiscal code, each
// beneficiary's code (employees from "personal", the register's persons from "dda"), and the
// beneficiaries without any amount in the year (offered unticked).
rr::declarations::CheckList CheckReturn(rr::data::Tdm& dm, const ReturnInputs& in);
// Whether a beneficiary has any amount in the year.
bool HasIncome(const Beneficiary& b);
// Takes the beneficiaries the checks left out out of the inputs.
void LeaveOut(ReturnInputs& in, const rr::declarations::CheckList& list);
using CheckReview = std::function<bool(rr::declarations::CheckList&)>;

// Refused to a visitor (throws rr::data::DbError). Loads the template of the installation's
// "data" folder, builds the return of the working year and writes it into the folder
// (created when missing) under a temporary name renamed at the end, so a failure leaves no
// part of a file. With a review, the checks (CheckReturn) go to it before anything is written:
// false gives a return with no file (nothing written); else the beneficiaries it left out are
// not in the return. Throws rr::data::DbError with the reason (template, database, file).
GeneratedReturn GenerateReturn(rr::data::Tdm& dm, const Declarant& declarant, bool corrective, const std::string& folder,
                               const CheckReview& review = {});

// ------------------------------------------------------------------ settings

// app.ini, section "Configurari": the default output folder of the dialog; unset, "d205" in
// the user's home.
inline constexpr const char* kFolderKey = "Director declaratia 205";
std::string DefaultOutputFolder(const std::string& installationFolder);

} // namespace rr::declarations::d205
