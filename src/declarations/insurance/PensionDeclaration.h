#pragma once
// The month's declaration to the pension fund: annex 1.1, one record per insured person
// (`a11`), and annex 1.2, the employer's identity and totals (the month's `a12` row). Three
// types: normal and technical unemployment from the whole company's pay (`qCalculCumulat` of
// the report module, one row per personal code), and civil conventions with authors' rights
// from `calcul_stat_dda`. The declaration's arithmetic is ComputePension's and
// ComputePensionOtherIncome's, in exact decimals, with no server.
//
// FillPensionAnnexes and FillPensionAnnexesOtherIncome run one declaration in one transaction
// under a lock of the company's pension declaration: `a11` emptied and written again, the
// computed columns of the month's `a12` row (made first by the routine the monthly declaration
// form shares) updated; they return the run's rows, which the print and the save use. A
// visitor's run is computed and never written. A value the files cannot carry (a registry
// number without its two "/" or with a part that is not a number, a fiscal or personal code
// with letters) and a month without working days refuse the run before anything is written,
// naming the value.
//
// SavePensionFiles fills a11.dbf and a12.dbf from a run by field name, into new files beside
// the chosen ones, renamed into place only when both are whole.

#include "declarations/insurance/DeclarationFiles.h"
#include "declarations/insurance/Rounding.h"
#include "ground/Decimal.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

// One row of `qCalculCumulat`.
struct PensionPayRow {
    long long idpers = 0, idsectie = 0;
    std::string cnp, nume, prenume;
    bool platestecas = true, pensionar = false;
    int grupamunca = 0, tipcadru = 0, indcs = 0;
    rr::Decimal salbrut, suma_cma, suma_cmr, suma_cmu, suma_cmru, suma_cml, participarelaprofit, ajutordeces, cas,
        plusbazacas, ajutorunitate, stimulente, tichete_cadou, tichete_cadou_salariati;
    rr::Decimal zile_st, zilecmu, zilecmbfunass, zilecmfambp, zilecmriscu, orenemotivate, oreinvoire, orepezi, orenorma,
        zilecfs, zilenel, zile_crestere_copil, zilecmneplatit;
};

// One row of `calcul_stat_dda` with CAS withheld.
struct PensionOtherIncomeRow {
    std::string cnp, nume, prenume;
    int tip = 0;
    rr::Decimal cas, baza, zile;
};

// A person to rectify (`rectificari`).
struct PensionRectification {
    bool rectpensii = false;
    std::string tipm, numevechi, cnpvechi;
};

// The registry number "J40/1234/2005" as the files carry it.
struct RegistryNumber {
    std::string rj;
    long long rn = 0, ra = 0;
};
// An empty text gives RJ empty and 0, 0; a text without two "/" or with a number part that is
// not a whole number is refused (DbError naming it).
RegistryNumber ParseRegistryNumber(const std::string& registru);

// The employer as the declaration reads it.
struct PensionCompany {
    std::string cui;        // trimmed, a leading "RO" dropped, digits only
    std::string registru;   // registrucomertului
    int prefix = 0, sufix = 0;
    std::string numefirma;
    int ziualichidarii = 0;
    bool lichidareainluna = false;
    std::string b1, b2, b3, f1, f2, f3, c1, c2, c3;
    std::string localitate, strada, nr, bloc, scara, etaj, apartament, telefon, email;
    int sector = 0;
    std::optional<std::string> countyCode;   // `cod` of the county named by `judet`
};

struct PensionInputs {
    int luna = 1, anul = 2009;
    bool corrective = false, technical = false;
    // the month's parameters (the defaults of a month without a row)
    int zilelucratoare = 21;
    rr::Decimal procentcasangajator = rr::Decimal::fromRaw(195000), procentcasgrupa2 = rr::Decimal::fromRaw(245000),
                procentcasgrupa1 = rr::Decimal::fromRaw(295000), salminim = rr::Decimal::fromInt(600),
                procentfambp = rr::Decimal::fromRaw(4000), procentcci = rr::Decimal::fromRaw(8500),
                procentcassangajat = rr::Decimal::fromRaw(55000);
    std::string caen;
    bool cas_la_cadou = false;
    int tipsalarizare = 0;
    bool corvela = false, halvik = false;
    PensionCompany company;
    std::vector<PensionPayRow> rows;                           // normal and technical types
    std::vector<PensionOtherIncomeRow> otherIncome;            // the other-income type
    std::map<long long, int> sectionKinds;                     // sectii.tip by id
    std::map<long long, rr::Decimal> norms;                    // personal.orenormale by id
    std::map<long long, PensionRectification> rectifications;  // by idpers
    rr::Decimal sumait;   // the typed FAAMBP amount of temporary incapacity of the month's row
    std::function<void(const std::string&)> progress;          // each person's name as listed
};

struct PensionFigures {
    std::vector<Row> a11;   // in the declaration's order
    Row a12;                // the computed columns of the month's row
};

// RoundedQuotient (whole lei of an exact quotient) is the declarations' one rounding, Rounding.h.
// nrm: the sum of day counts over the working days, exact, half up at two decimals ("0.50").
std::string AverageStaffText(rr::Decimal days, int zilelucratoare);

// The bases of the employer's contributions of the month's row: the three groups' pay (special,
// particular, normal conditions), the same of the leave paid from the fund (tbass), and the
// amounts already owed or kept back of the work-accident fund.
struct PensionEmployerBases {
    rr::Decimal fss, fsd, fsn, tbass_s, tbass_d, tbass_n;
    long long bass = 0, pfaambp = 0, cass145a = 0, contr_cm = 0;
};
// The employer's contributions at the month's rates of `in`: casan (one rounding over the three
// groups), casan_cm, casvir, the work-accident contribution caambp (on the leave's bases too
// from 2008, 1 at least on a base and a rate that are not 0), pcambp, datorat, fambpv.
void PensionEmployerContributions(const PensionInputs& in, const PensionEmployerBases& b, Row& e);

// Types 0 (normal) and 1 (technical unemployment). Throws DbError when the month has no
// working days.
PensionFigures ComputePension(const PensionInputs& in);
// Type 2 (civil conventions and authors' rights): always an initial declaration.
PensionFigures ComputePensionOtherIncome(const PensionInputs& in);

// The run of one declaration: its rows, or, for a visitor, computed only.
struct PensionRun {
    std::vector<Row> a11;
    Row a12;           // the month's whole row after the run (typed and computed columns)
    std::string cui;   // the company's trimmed fiscal code, "RO" dropped
    bool corrective = false;
};

PensionRun FillPensionAnnexes(rr::data::Tdm& dm, bool corrective, bool technical,
                              const std::function<void(const std::string&)>& progress = {});
PensionRun FillPensionAnnexesOtherIncome(rr::data::Tdm& dm, const std::function<void(const std::string&)>& progress = {});

// Writes a11.dbf and a12.dbf into the folder from the templates of the data folder; throws
// DbError when a file cannot be made, leaving the folder's old files in place.
void SavePensionFiles(const PensionRun& run, const std::string& templateFolder, const std::string& folder);

} // namespace rr::declarations::insurance
