#pragma once
// The month's declaration to the health-insurance houses, one run for every house the
// employees chose: annex 3a (the insured persons by category), 3b (their co-insured), 3c (owed
// and paid per house), the two medical-leave annexes (the employer's statement towards the
// fund for leave and indemnities, and one row per certificate) and the two lists of the
// health-insurance contract. The figures are read from the pay engine (`calcul_stat` of every
// section, `calcul_stat_ajutor_social`), never computed again here; the declaration's own
// arithmetic (the categories, the merges, the groups of certificates, the house sums, the
// employer's totals) is ComputeHealth's, which needs no server.
//
// FillHealthAnnexes runs the whole declaration in one transaction under a lock of the
// company's health declaration: every value that cannot be read (a personal code, a
// certificate code, the trade-register number), a person or beneficiary whose house does not
// exist, and a company without a seat house stop the run before anything is written. It
// empties `a3a`, `a3b`, `a3c`, `cm1`, `cm2` and writes the run's rows, fills the connection's
// temporary tables `tabela_an1` and `tabela_an2` (made when missing), writes each house's sums
// once (computed in memory), and returns the run, which the prints and the files use. A
// visitor's run is computed and nothing is written. An error leaves every table as it was.
//
// SaveHealthFiles writes the six files of one house (1a, 1b, 1c, a1, a2, pl).

#include "data/Value.h"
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

// One row of `calcul_stat` (one person and contract of a section) as the declaration reads it.
struct HealthPayRow {
    long long idpers = 0;
    std::string cnp, nume, prenume;
    bool platestecass = true;
    long long salbrut = 0, suma_cma = 0, suma_cmr = 0, suma_cml = 0, suma_cmu = 0, suma_cmru = 0;
    long long participarelaprofit = 0, stimulente = 0, cass = 0, cassperantv = 0;
    int tip_contract = 0, tipcadru = 0;
    long long zilecmfambp = 0, zilecmriscu = 0, zilecmu = 0, zilecmbfunass = 0, zile_st = 0, zilenel = 0;
    long long idcasaasigurari = 0;
    std::optional<rr::data::Date> dataangajarii, dataplecarii;
};

// A section of kind 1 to 4 with its pay rows.
struct HealthSection {
    int tip = 1;
    std::vector<HealthPayRow> rows;
};

// A health-insurance house (`casesanatate`) with its sums.
struct HealthHouse {
    long long id = 0;
    std::string abreviere;
    bool sediu = false, casigvirat = false;
    long long sdla = 0, svla = 0, sdta = 0, svta = 0, sdl_asig = 0, svt_asig = 0;
};

// A co-insured dependant of an employee (`coasigurati`) or of a beneficiary
// (`coasigurati_sociali`, whose rows have no flag).
struct HealthCoInsured {
    int tip = 0;   // 1 spouse, 2 child, other: other dependants
    bool seraporteazalacass = false;
    std::string cnp, nume, prenume;
};

// A medical certificate of the working month not carried over from another month.
struct HealthCertificate {
    std::string cod;
    bool rectificare = false;
    std::string tipm, serie, numar, seriei, numari, codurgent, codcontag, loc_pres, cnp_copil, nr_aviz;
    long long zilecmu = 0, nrzile = 0, zilecma = 0, sumacma = 0, sumacmu = 0, baza_calc = 0, zi_bz_calc = 0;
    rr::Decimal medie;
    std::optional<rr::data::Date> data_acord, dela, panala;
};

// A row of `calcul_stat_ajutor_social` with a health contribution.
struct HealthSocialAid {
    long long id = 0, idcasaasigurari = 0, sanatate = 0;
    std::string nume, prenume, cnp;
    std::optional<rr::data::Date> date_angajarii;
};

struct HealthCompany {
    std::string numefirma, cui, registrucomertului;
    std::string localitate, strada, nr, bloc, scara, etaj, apartament, telefon, email;
    std::string b1, f1, c1, b2, f2, c2;
    long long sector = 0;
    int ziualichidarii = 0;
    bool lichidareainluna = false;
};

struct HealthInputs {
    int luna = 1, anul = 2009;
    bool corrective = false;
    bool recomputeHouseTotals = true;   // the form's show: the house sums from the pay again
    long long totAnter = 0;              // to recover from the fund for earlier months
    // The month's parameters (these defaults when the month has no row).
    int zilelucratoare = 21;
    rr::Decimal procentcci = rr::Decimal::fromInt(0);
    rr::Decimal procentcassangajat = *rr::Decimal::parse("6.5");
    rr::Decimal procentcassangajator = rr::Decimal::fromInt(6);
    long long salminim = 0;
    bool sanatate_profit = false, ccifaracolaboratori = false, sanatatefaracodcivil = false;
    int tipsalarizare = 0;
    bool punePlecatiInZero = false;   // PunePlecatiInZero
    HealthCompany company;
    std::optional<std::pair<std::string, std::string>> signatory;   // nume, prenume of declaration 1
    long long staffCount = 0;   // persons of the sections of a kind above 0
    std::vector<HealthHouse> houses;   // by name
    std::vector<HealthSection> sections;   // in the order of the sections list
    std::map<long long, std::vector<HealthCoInsured>> coInsured;       // by idpers, by name
    std::map<long long, std::vector<HealthCertificate>> certificates;  // by idpers
    std::map<long long, bool> rectconcedii;   // by idpers (a corrective run)
    std::vector<HealthSocialAid> socialAid;
    std::map<long long, std::vector<HealthCoInsured>> socialCoInsured;   // by beneficiary id
    std::function<void(const std::string&)> progress;   // the person's name as each is declared
};

struct HealthFigures {
    std::vector<Row> a3a, a3b, a3c, cm2;
    Row cm1;
    std::vector<Row> an1, an2;   // the contract lists (`tabela_an1`, `tabela_an2`)
    std::vector<HealthHouse> houses;   // with the sums after the run
    long long totAnter = 0, fondContr = 0, totCuant = 0, totRecup = 0;
};

// value x percent / 100 in whole lei, halves away from zero (PercentOf, the declarations' one
// rounding).
long long HealthPercent(long long value, rr::Decimal percent);

// The amounts the employer keeps back from, pays to and still has to recover from the fund.
struct HealthRecovery {
    long long compensat = 0, tot_virat = 0, tot_recup = 0;
};
HealthRecovery ComputeRecovery(long long fondContr, long long totCuant, long long totAnter);

// The employer's totals of the medical-leave annex 1 row at the month's rate: from August 2007
// the contribution `c_faambp` on the work-accident leave `faambp` (before, it is left as it is
// and counts as 0), the
// contribution on `contributionBase` (1 at least on a base that is not 0), `fond_contr`, and,
// from `tot_cuant_` and `tot_anter`, what is kept back, paid and still to recover.
void LeaveFundTotals(int luna, int anul, rr::Decimal procentcci, long long contributionBase, Row& cm1);

// The day fixed for paying the wages: in the working month, or the next when the pay falls
// after it; none when the day does not exist in that month.
std::optional<rr::data::Date> PayDay(int luna, int anul, int ziualichidarii, bool lichidareainluna);

// The trade-register number's three parts: prefix, number and year (the last two as written
// only when 1 or more). Throws DbError when the number or the year is not a whole number.
struct RegisterParts {
    std::string rj;
    std::optional<std::string> rn, ra;
};
RegisterParts SplitRegister(const std::string& registrucomertului);

// The declaration's arithmetic. Throws DbError, naming them, for persons and beneficiaries
// whose house does not exist, for a company without a seat house and for values that cannot
// be read as numbers.
HealthFigures ComputeHealth(const HealthInputs& in);

// The run of one declaration: the rows written, or, for a visitor, computed only.
struct HealthRun {
    HealthFigures figures;
    std::vector<Row> orders;   // the payment orders (`opsanatate`), in their order
    int luna = 1, anul = 2009;
    std::string cui;   // the company's trimmed fiscal code
};

HealthRun FillHealthAnnexes(rr::data::Tdm& dm, bool corrective, bool recomputeHouseTotals, long long totAnter,
                            const std::function<void(const std::string&)>& progress = {});

// The six files' names for the month and the fiscal code ("1a_0309_123.dbf" ...), in the
// order 1a, 1b, 1c, a1, a2, pl. Throws DbError for a fiscal code that cannot name a file.
std::vector<std::string> HealthFileNames(int luna, int anul, const std::string& cui);

// Writes the six files of the house into the folder from the templates of the data folder
// (3A, 3B, 3C, a1, a2, pl, names matched without regard to case); throws DbError when one
// cannot be made, leaving the folder's old files in place.
void SaveHealthFiles(const HealthRun& run, long long house, const std::string& templateFolder,
                     const std::string& folder);

} // namespace rr::declarations::insurance
