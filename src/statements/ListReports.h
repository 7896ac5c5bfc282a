#pragma once
// The printed lists of the lists menu, on the report engine:
//
//   TqListaPersonal     the personnel of the chosen sections with their pay of the month
//                       (rows of calcul_stat), grouped by section with the section's and the
//                       grand totals of the tariff, the gross and net pay and the hours worked;
//                       labels QRLabel2 (the month's name), QRLabel13 ("- " and the year), Datal.
//   TqListaConcedii     "Concedii efectuate in anul": one block per person with seven kinds of
//                       leave and absence over the twelve months and their totals, the rest-leave
//                       days due and those left (LeaveDaysDue); label `an`, Datal.
//   TqrIntretinuti      the employees' dependants, the employees numbered, the employee's number
//                       and name on his first row only, each dependant's age in years and
//                       months at the working month from the personal code; labels QRLabel2
//                       (the company), QRLabel3 (the period), Datal.
//   TqrAngajatiPlecati  the persons hired and those gone in the working month, in two groups
//                       with a count each and the grand count; Datal.
//
// Datal ("Listat la ...") shows while the setting DataPeListe is on.

#include "preview/Report.h"
#include "statements/StatementLayouts.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace rr::data { class Tdm; }

namespace rr::statements {

class TqListaPersonal : public rr::preview::Report {
public:
    TqListaPersonal(rr::data::Tdm& dm, rr::data::Dataset* rows);

private:
    rr::data::Tdm& dm_;
    std::unordered_map<long long, std::string> sections_;
};

// The rest-leave days a person is due in the working year and those left.
struct LeaveDaysFacts {
    int zilecocuvenite = 0;        // the person's own count; 0 or less: the legal minimum
    std::optional<int> hireYear, hireMonth;
    int anul = 0;                  // the working year
    int workingDaysToDate = 0;     // the year's working days from January (or the hiring) to the working month
    double unpaidDays = 0;         // unpaid leave taken (C.F.S.)
    double unexcusedHours = 0;     // unexcused absence, in hours
    double hoursPerDay = 8;        // the contract's hours a day
    int restDaysTaken = 0;         // the rest-leave days of the year's pay lines
};
inline constexpr int kLegalRestLeaveDays = 20;
// The days due: zilecocuvenite when above 0, else the legal minimum of 20; prorated to the
// months from a hiring in the working year (the month of the hiring counts); with
// fromPresence, also by the share of the working days to date that were worked (unpaid leave
// and unexcused absence left out, medical leave counting as worked). Rounded half up once.
int LeaveDaysDue(const LeaveDaysFacts& facts, bool fromPresence);

// The seven kinds of the leave list, in their order: the column stem and the caption.
struct LeaveKind {
    const char* column;
    const char* caption;
};
inline constexpr LeaveKind kLeaveKinds[7] = {
    {"zileco", "Zile odihna"},
    {"zilecmu", "Zile medical (din fondul unitatii)"},
    {"zilecmbfunass", "Zile medical asigurari"},
    {"zilecmfambp", "Zile accidente de munca"},
    {"zileconeefectuat", "Zile odihna neefectuate"},
    {"zilecfs", "Zile concediu fara salariu (C.F.S.)"},
    {"zilenem", "Ore nemotivate"},
};

class TqListaConcedii : public rr::preview::Report {
public:
    // The rows carry, besides the person's columns, zileco1..zilenem12 and zilelucratoare_an.
    TqListaConcedii(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // True: the days due are prorated by effective presence too.
    bool DaysFromPresence = false;

    // The days due and left of the current row.
    int daysDue(rr::preview::Context& c) const;

private:
    rr::data::Tdm& dm_;
};

// A dependant's age at the working month: years and months from the birth date the personal
// code holds (the century from its first digit); nullopt for a code that holds no date.
struct Age {
    int years = 0, months = 0;
};
std::optional<Age> AgeFromCnp(const std::string& cnp, int luna, int anul);

class TqrIntretinuti : public rr::preview::Report {
public:
    TqrIntretinuti(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The number of the first employee (the caller sets 1); every layout numbers from it, so
    // a second print numbers the same.
    int NextNumber = 1;

private:
    rr::data::Tdm& dm_;
    std::unordered_map<int, int> numbers_;   // row (from 1) -> the employee's number on his first row
};

class TqrAngajatiPlecati : public rr::preview::Report {
public:
    TqrAngajatiPlecati(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The rows: the hired persons of the month (angajat = the month), then those gone
    // (angajat = the month minus 1), each by name; a person whose section is gone has an empty
    // section. Parameters :luna, :anul.
    static std::string sql(const std::string& prefixSchema);

private:
    rr::data::Tdm& dm_;
};

// "Persoane cu sporul modificat": the persons whose percentage of one bonus changed since the
// previous month, grouped by section (denumire), each row marca, nume + prenume, functia and
// the new procent. The opener fills QRLabel2 (the bonus, the month, the year).
class TqrListaVechime : public rr::preview::Report {
public:
    TqrListaVechime(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The rows: the persons with a row of the bonus :idspor in :luna/:anul whose percentage
    // differs from their row of :luna_prec/:anul_prec, or who have none there (a NULL
    // percentage on either side counts as a change); two rows of the bonus in a month are
    // compared each with the previous month's rows, the row listed once. By section name, then
    // by person name.
    static std::string sql(const std::string& prefixSchema);

private:
    rr::data::Tdm& dm_;
};

// The statement of the untaxed bonus of a section: per row the running number, the name,
// functia, primaneimpozabila ("Suma prima"), a dotted space for the signature,
// primaneimpozabilacard ("Suma pe card") and rest ("Rest plata"), the sums of the three
// amounts and the signature block. The opener fills QRLabel2 (the section) and QRLabel9 (the
// period); Datal shows when DataPeListe is on.
class TqrStatPrimeNeimpozabile : public ColumnStatement {
public:
    TqrStatPrimeNeimpozabile(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The persons of the section :idsectie with an untaxed bonus above 0 in :luna/:anul, by
    // name: idpers, idsectie, nume, prenume, marca, functia, primaneimpozabila (two pay lines
    // added up), primaneimpozabilacard (the month's sumaprima_neimpozabila of all the person's
    // accounts, 0 without one) and rest (the bonus less the card part).
    static std::string sql(const std::string& prefixSchema);
};

} // namespace rr::statements
