#pragma once
// The insured person of a pay line: the `asigurat` element of the person's code (made by the
// first line of that code, found again by every later one), its identity, its insured flags,
// its secondments and co-insured dependants, and the section the line adds: C (insured type 19
// before October 2017), A (a single plain contract) and, under the construction regime from
// July 2019, A1. A later line of a person whose first line was reported in A turns that A into
// B1, B2 and B4. The lines of the B branch get their sections from InsuredBSections.
//
// Everything here works on the document and the run totals; what the database says of the
// person (another contract, the month's medical leave, the house, the corrective identity, the
// previous month's pay, the secondments, the dependants) comes in `PersonFacts`, looked up by
// the person loop once per schema.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/DeclarationPeriod.h"
#include "declarations/d112/LineValues.h"
#include "declarations/d112/PayLine.h"
#include "declarations/d112/RedirectedShare.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rr::declarations::d112 {

struct Secondment {
    std::int64_t kind = 0;                  // `detasat`, 1..6
    std::string fiscalCode;                 // `cif_detasat`, "" for none
    DeclarationDate from, to;
    std::int64_t stateKind = 0;             // `bifa_stat`
    std::string state;                      // `stat_detasat`
    bool agreement = false, paysCas = false, paysCass = false, paysCam = false;
};

struct CoInsured {
    std::int64_t kind = 0;                  // 1 spouse, 2 child, 0 other dependant
    std::string cnp, nume, prenume;
    bool reported = false;                  // `seraporteazalacass`
};

// A medical-leave certificate of the month (`concediimedicale`, not carried from another month).
struct LeaveCertificate {
    long long id = 0;
    std::string cod, serie, numar, seriei, numari, cnp_copil, loc_pres, codurgent, codcontag, nr_aviz, cod_diagnostic;
    std::optional<DeclarationDate> data_cmi, data_acord, dela, panala;
    // the first day of the initial certificate a continuation names (same person, series and
    // number trimmed), when found
    std::optional<DeclarationDate> initialStart;
    std::int64_t nrzile = 0, zilecma = 0, sumacma = 0, zilecmu = 0, sumacmu = 0, baza_calc = 0, zi_bz_calc = 0;
    rr::Decimal medie;
};

// One other sum of the month as `stat_alte_sume` gives it, in whole lei; the period it belongs
// to (0 where not given).
struct OtherIncomeRow {
    std::int64_t tip = 0, suma = 0, somaj = 0, pensie = 0, sanatate = 0, impozit = 0, venitbazacalcul = 0, restplata = 0;
    int lunaStart = 0, anStart = 0, lunaSfarsit = 0, anSfarsit = 0;
};

// A person's other sums of the month (`stat_alte_sume` of the line's schema): the court
// decisions' sums (kind 10) added up; every sum in the order entered. No sums: all 0.
struct OtherIncome {
    std::int64_t courtGross = 0, courtContrib = 0, courtTax = 0, courtTaxBase = 0;
    std::vector<OtherIncomeRow> rows;
};

// The declaration's view of a person's month: the pay line together with the month's other
// sums. The pay engine pays the other sums apart (their own statement, their own bank file), so
// its line leaves them out; the declaration reports the month whole, and the sections that
// report a sum on its own (E2, the other sums' E3 elements) take it back out of the line. Added
// to the line, every kind: the gross (`salbrut`) and with it the contribution bases
// (`baza_somaj`, `baza_cas`, `baza_sanatate`, which the line holds as its gross, and `baza_cam`
// but for the insured types 3, 4 and 20, which have none), and the unemployment, pension and
// health contributions (`somaj`, `cas`, `cass`). The tax (`impozit`) and the taxable base
// (`venitdebaza`, by the sum's `venitbazacalcul`, the sum less its contributions) take in the
// sums of every kind but court decisions: the tax of a court decision is reported, and counted
// in the month's tax, on its own.
void IncludeOtherSums(PayLine& line, const OtherIncome& other);

// A bracket of the personal deduction in force for the month (the schema's `impozitar`): the
// gross income from `dela` to `panala` inclusive, the deduction for 0 to 4 or more dependants.
struct DeductionBracket {
    std::int64_t dela = 0, panala = 0;
    std::array<std::int64_t, 5> deduction{};
};

struct PersonFacts {
    bool otherContract = false;             // another contract in this schema or a later one
    bool monthMedicalLeave = false;         // certificates of the month not carried from another
    std::optional<std::string> house;       // `abreviere` of the person's house
    std::optional<std::string> cnpvechi, numevechi, prenumevechi;   // the corrective identity
    bool paidLastMonth = false;             // the open company has pay rows of the previous month
    std::int64_t lastMonthNet = 0;          // their net pay
    std::vector<Secondment> secondments;    // overlapping the month, in their order
    std::vector<CoInsured> coInsured;       // by name
    std::vector<LeaveCertificate> certificates;   // of the month, by id
    OtherIncome otherIncome;
    std::int64_t dependants = 0;            // co-insured persons kept by the person
    // the bonuses of kinds 43 and 69 of the month of the person's code (the last one of each)
    std::optional<std::int64_t> bonus43, bonus69;
    // the deduction brackets of the line's schema in force for the month, by `dela`
    std::shared_ptr<const std::vector<DeductionBracket>> brackets;
    // the beneficiaries of the redirected tax share allocated to the line's code for the month
    std::vector<TaxShareBeneficiary> beneficiaries;
};

// What a line leaves for the sections that follow it.
struct LineSections {
    bool repeat = false, reportsSectionA = false, reportsSectionC = false, hasMonthMedicalLeave = false;
    std::int64_t constructionCass = 0;
    // the income tax exempted by the line, for its work point: by the construction regime, by
    // the other reasons (the run total counts both)
    std::int64_t exemptTaxConstruction = 0, exemptTaxOther = 0;
    pugi::xml_node insured;
};

// The run's part the person writer reads and advances.
struct InsuredRun {
    DeclarationDocument& document;
    Period period;
    const MonthParameters& month;
    bool corrective = false;
    bool constructionRegime = false;
    int& nextIdAsig;
    RunTotals& totals;
    std::vector<std::string>& unemploymentCodes;   // the codes of the new unemployment-insured persons
    std::unordered_map<std::string, pugi::xml_node>& byCode;   // the `asigurat` of each trimmed code
    std::function<void(const std::string&)> warn;
    // the company setting: a whole month of work-accident leave keeps its base out of B4_3
    bool omitCasBaseInB4_3 = false;
    // the clerk's choice of the earlier months of technical unemployment: how many (0 to 2),
    // only the second one
    int earlierUnemploymentMonths = 0;
    bool earlierUnemploymentSecondOnly = false;
    // when set, the time the income sections take is added here
    std::chrono::nanoseconds* incomeSectionsTime = nullptr;
};

LineSections WriteInsuredLine(InsuredRun& run, const PayLine& line, const WorkingValues& values,
                              const SpecialRegimes& special, const PersonFacts& facts);

// The sections on their own (the person writer calls them on the path of the line).
void WriteSectionA(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const WorkingValues& values,
                   LineSections& sections);
void WriteSectionC(InsuredRun& run, pugi::xml_node insured, const PayLine& line, LineSections& sections);
void WriteSectionA1(InsuredRun& run, pugi::xml_node insured, const PayLine& line, const WorkingValues& values,
                    const SpecialRegimes& special);

// The message shown when an earlier section A cannot be turned into B sections whole.
std::string DuplicateLinesMessage(const std::string& personName);

} // namespace rr::declarations::d112
