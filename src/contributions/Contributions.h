#pragma once
// What the company owes the state budgets for a month: the bases summed over the month's pay
// lines of the chosen sections, and the amounts the month's rates give on them. No window here:
// the contributions form, its list and the cumulation file read the result.
//
// Every figure is exact (rr::Decimal); an amount is rounded once, to whole lei, halves away
// from zero. The chosen sections come in as an argument and the result goes back as a value,
// so two clerks computing different sections at the same time never share anything.
#include "ground/Decimal.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::contributions {

using rr::Decimal;

// What a computation of no section tells the user.
inline constexpr const char* kChooseASection = "Selectati cel putin o sectie !";
// An amount in whole lei (the one rounding, halves away from zero), as the files store it.
inline long long WholeLei(Decimal v) { return v.round(0).raw() / Decimal::kOne; }

// The month's rates, amounts and switches of parametri (the defaults when the month has no row).
struct MonthRates {
    int luna = 1, anul = 2018;
    bool found = false;                     // the month has a parametri row
    Decimal zileLucratoare = Decimal::fromInt(21);
    Decimal procentcam, procentsomajangajator, procentcassangajator, procentcassangajat,
            procentfambp, procentcci, procentgarantare, procentcomisionitm, procentimpozit,
            procentcasangajat, procentcasangajator, procentcasgrupa2, procentcasgrupa1,
            procentcasangajator_separat, nrMediu, debitFambp;
    Decimal salmediuBaza = Decimal::fromInt(1270);
    Decimal salminimBaza = Decimal::fromInt(390);
    Decimal salminimHandicap = Decimal::fromInt(2080);
    bool participare = false, intraOUG144 = false, farahandicapati = false, notedefalcate = false,
         suspendareNemotivate = false, suspendareCfs = false, casLaCadou = false,
         indemnizatiiFaraFambp = false, cciFaraColaboratori = false, contributiiLaDiurna = false,
         faraCciCompensatii = false;
    // cam_la_cm (true when not set): sick pay stays in the CAM base, as the pay line has it.
    bool camLaCm = true;
    int tipsalarizare = 0;
    // app.ini key CamConstr225 = "1": construction CAM at the ordinary CAM rate.
    bool camConstr225 = false;
    // alteconfigurari faraPlafonCci = "1": no CCI cap in April 2016.
    bool faraPlafonCci = false;
};

// The defaults of a month without a parametri row.
MonthRates DefaultMonthRates(int luna, int anul);
// The month's row of parametri, app.ini's CamConstr225 and the company's faraPlafonCci.
// handicapAt3000: the answer to "Fond handicap calculat la 3000" (asked by the caller when
// intraOUG144 holds and nr_mediu is 50 or more; ignored otherwise).
MonthRates ReadMonthRates(rr::data::Tdm& dm, int luna, int anul, bool handicapAt3000 = false);
// Whether the caller has to ask the handicap-fund question for these rates.
bool NeedsHandicapQuestion(const MonthRates& rates);

// One person's computed pay line of the month (a calcul_stat row) and what the computation
// reads beside it: the section's kind, the incentives of the month that carry CAS or CASS (those
// carrying CAM are inside the line's baza_cam), the tax on the person's court decisions and,
// once IncludeOtherSums has added them, the tax of the other sums the line's impozit holds.
class PayLine {
public:
    // Every column the computation reads, at 0 (false for the switches).
    static PayLine blank();
    // A numeric column; throws std::runtime_error naming a column the line lacks.
    Decimal num(const std::string& column) const;
    // A switch column (false for a null); throws for a missing column.
    bool flag(const std::string& column) const;
    std::string text(const std::string& column) const;
    PayLine& set(const std::string& column, Decimal value);
    PayLine& set(const std::string& column, long long value) { return set(column, Decimal::fromInt(value)); }
    PayLine& set(const std::string& column, int value) { return set(column, Decimal::fromInt(value)); }
    PayLine& setFlag(const std::string& column, bool value);
    PayLine& setText(const std::string& column, const std::string& value);

    int sectionTip = 1;
    Decimal stimulenteCas, stimulenteCass;
    Decimal impozitAlteSume;
    Decimal impozitAlteSumeInclus;   // the part of impozit that is the other sums' tax

private:
    std::map<std::string, std::string> values_;
};

// The names of the numeric and switch columns the computation reads from a pay line.
const std::vector<std::string>& NumericColumns();
const std::vector<std::string>& FlagColumns();

// A person whose CAS base was raised to the minimum base.
struct RaisedBase {
    long long idpers = 0;
    Decimal sumaStat, sumaMajorata;
};

// The bases, counts and withheld contributions of one run.
struct ContributionBases {
    // selection
    bool toateSectiile = true;
    std::string numeSectie;
    std::string filtruSectii;
    // CAS by work group (index 0 = group 1, 1 = group 2, 2 = group 3)
    std::array<Decimal, 3> bazaCas{}, plusBazaCas{};
    Decimal bazaCasExterni, plusBazaCasExterni;
    Decimal bazaSomajA, bazaScutitaA, bazaSomajB, bazaScutitaB, bazaGarantare;
    Decimal bazaSanatate, bazaSanatateBruta, bazaFambp, bazaCci, bazaItm, bazaCam,
            bazaCamConstructii;
    Decimal sumaCmuTotal, sumaCmrTotal, sumaCmruTotal, prestatiiCci, zileCmFnuass;
    Decimal nrAsigurati;
    int nrPersoaneCci = 0, nrSalariati = 0, nrColaboratori = 0, nrHandicapati = 0;
    Decimal somajSalariati, casSalariati, cibsSalariati, cassSalariati, impozitSalariati;
    Decimal somajColaboratori, casColaboratori, cassColaboratori, impozitColaboratori;
    // casMedicale: the CAS of the sick pay (the pay lines' cas_medicale, never more than a line's
    // own CAS); impozitMedicale: the tax the sick pay bears, never more than a line's own tax.
    Decimal casMedicale, impozitMedicale, avansTotal;
    // What the persons were paid before the pay: the advances (avans, avansco), last month's
    // holiday advance (avanscoluni) and the net of a bonus paid with the advance (primaneta),
    // all of which the rest to pay takes off.
    Decimal platiAnticipate;
    Decimal casAngajatorStat, cassAngajatorStat, cass1AngajatorStat, ajutorDecesTotal;
    // the form totals
    Decimal totalIncadrare, totalOdihna, totalMedicalUnitate, totalMedicalAsigurari, totalPrime,
            totalSporuri, totalPlataOra, totalCumul, totalBrut, totalPenalizari;
    // the persons whose CAS base was raised to the minimum base
    std::vector<RaisedBase> raisedBases;
};

// Adds one person's pay line to the bases (the rules of the month and year of the rates).
void AddPayLine(ContributionBases& bases, const PayLine& line, const MonthRates& rates);

// The amounts owed on the bases.
struct ContributionAmounts {
    Decimal sumaCam, procentCamConstructii, sumaCamConstructii;
    Decimal sumaSomajA, sumaSomajB, sumaScutitaA, sumaScutitaB;
    std::array<Decimal, 3> sumaCasGrupa{};   // each group's CAS, rounded for display
    Decimal sumaCasExterni;                  // rounded for display
    Decimal casInaintePlafon, plafonCas;
    bool plafonDepasit = false;
    bool farePlafonCas = false;              // no CAS cap in the month
    // The death grant the employer takes off the CAS it owes: the grant it paid with the pay until
    // December 2017 (Legea 263/2010 art. 129 alin. (1) lit. a) in its text until then); from
    // January 2018 the territorial pension house pays it (OUG 103/2017; from 1 September 2024
    // Legea 360/2023), so nothing is taken off and the employer's CAS is never lowered by it.
    Decimal ajutorDecesRecuperat;
    Decimal totalCas, sumaSanatate, fambpZileCm, sumaFambp, cassPrestatiiFambp, cassCmru,
            cciPrestatiiFambp, fambpDeVirat, plafonCci, sumaCci, sumaGarantare, sumaItm;
    Decimal bazaHandicap, necesarHandicapati, sumaHandicap;
};

// The amounts; the bases that are reported lowered (unemployment net of the exempt parts, the
// CCI base at its cap, the health base with the employer's sick pay in 2008-2010) are lowered
// in bases.
ContributionAmounts ComputeAmounts(ContributionBases& bases, const MonthRates& rates);

// The month's persons paid under civil conventions and authors' rights (calcul_stat_dda).
struct ConventionTotals {
    int numar = 0;
    Decimal somaj, cas, cass, impozit;
};

// The whole computation for the working month.
struct ContributionResult {
    bool computed = false;         // false: no section chosen, or a month of 0 working days
    std::string message;           // what to tell the user (empty when nothing)
    MonthRates rates;
    ContributionBases bases;
    ContributionAmounts amounts;
    ConventionTotals conventions;
    std::vector<long long> sections;   // the chosen sections that were computed, in list order
    long long costCentre = 0;          // > 0: only that cost centre's persons
};

// The amounts sent to the bank cards of the persons of the chosen sections in the working month
// (the card rows of conturilabanci); 0 where there is none.
struct CardSums {
    Decimal lichidare, avans, prima, sal13, stim;
};
CardSums ReadCardSums(rr::data::Tdm& dm, const std::vector<long long>& sections);

// The sections of the company in the order of the sections list, and those chosen:
// chosen = the ids the clerk ticked. costCentre > 0 keeps only that cost centre's persons.
ContributionResult ComputeTransfers(rr::data::Tdm& dm, const std::vector<long long>& chosen,
                                    long long costCentre = 0, bool handicapAt3000 = false);

// What the computation reads beside the pay lines, once for the month: the persons' other sums
// (one query of stat_alte_sume: each person's sums added up, and the tax of the person's first
// court decision, kind 10) and, from 2020, the month's incentives by the contributions
// they carry (those carrying CAM are in the pay line's CAM base already).
struct Incentives {
    Decimal cas, cass;
};
// A person's other sums of the month (stat_alte_sume, every kind), added up: the gross, the
// unemployment, pension and health contributions withheld on them, and the tax of every kind
// but court decisions (a court decision's tax is the line's impozitAlteSume).
struct OtherSums {
    Decimal suma, somaj, pensie, sanatate, impozit;
};
struct SideInputs {
    std::map<long long, Decimal> otherTax;
    std::map<long long, OtherSums> otherSums;
    std::map<long long, Incentives> incentives;
};
SideInputs ReadSideInputs(rr::data::Tdm& dm, int luna, int anul);

// The month of a person as the contributions owe it: the pay engine pays the other sums apart
// (their own statement and bank file), so its line leaves them out. Added to the line: the gross
// to salbrut and to the bases the line holds beside it (baza_somaj, baza_cas, and baza_cam
// except for the insured types without CAM, 3, 4 and 20), the contributions to somaj, cas and
// cass, the tax to impozit (remembered in impozitAlteSumeInclus). The sums come in already
// scaled when the line is a note type's share.
void IncludeOtherSums(PayLine& line, const OtherSums& sums);

// The computation of one note type (a row of note) over the whole company: the pay lines of the
// persons with a share in it, each scaled by the share on the server (calcul_stat_procent), and
// the same share of the person's other inputs (the other sums, the court decisions' tax, the
// incentives), each figure scaled once. The
// rates are the caller's (read once for every note type). Computes nothing (computed false)
// for a month of 0 working days.
// side: the month's other inputs read once for several note types (read here when null).
ContributionResult ComputeNoteType(rr::data::Tdm& dm, long long idnota, const MonthRates& rates,
                                   const SideInputs* side = nullptr);

// The handicap fund the company pays: the computed fund, or 0 when the month's parameters have
// it switched off (farahandicapati). The list, the cumulation file and the note read this.
Decimal HandicapFundOwed(const ContributionResult& r);

// "Atentie aveti peste 50 salariati, iar numarul mediu de salariati este ... !" when it applies.
std::optional<std::string> StaffWarning(const ContributionBases& bases, const MonthRates& rates);

// An amount at a rate on a base: base x rate x 0.01, rounded to whole lei, halves away from zero.
Decimal AmountAt(Decimal base, Decimal rate);

} // namespace rr::contributions
