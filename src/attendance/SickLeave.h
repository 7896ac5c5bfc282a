#pragma once
// The medical-leave certificates of a month without a window: the period a certificate may
// cover, its working days, the overlap of certificates, the split of its days among the payers
// by the rules of its period (the unpaid first day, the days the employer bears, the rest to
// the fund), the daily average of the months before it (calcul_mediecocm), the months of its
// base and the amounts by the rate of its code (coduri_indemnizatie) and the rounding of the
// month's parameters.
//
// Every rate, day count and rounding comes from the company schema (coduri_indemnizatie,
// parametri, valori_legale); nothing here knows a percentage.

#include "data/Value.h"
#include "ground/Decimal.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; class Dataset; }

namespace rr::attendance {

using rr::data::Date;

inline constexpr const char* kCertificateCrossesMonth =
    "Certificatul medical trebuie sa se incadreze intr-o singura luna calendaristica!\n"
    "Zilele din luna urmatoare se inregistreaza pe un certificat in continuare.";
inline constexpr const char* kCertificateEndsBeforeStart =
    "Data de sfarsit a certificatului medical este inaintea datei de inceput!";
inline constexpr const char* kCertificateDatesMissing =
    "Introduceti datele de inceput si de sfarsit ale certificatului medical!";
inline constexpr const char* kCertificatesOverlap = "Perioade suprapuse in certificatele medicale!";

// Whether the date exists in the calendar (no 31 June, no 29 February of a common year).
bool IsCalendarDate(const Date& d);
// The days of the date's month.
int DaysInMonth(int year, int month);

// The certificate's period refused with its message, or nullopt when it may be entered: both
// dates real, the end not before the start, both in the same calendar month.
std::optional<std::string> CheckCertificatePeriod(const std::optional<Date>& dela, const std::optional<Date>& panala);

// The working days from dela to panala, both included (Monday to Friday less the days off of
// the calendar, zile_lucratoare); 0 for a period CheckCertificatePeriod refuses.
int CertificateWorkingDays(rr::data::Tdm& dm, const Date& dela, const Date& panala);

// The first pair of periods that share a day (one inside the other included); nullopt when
// none do.
struct CertificatePeriod {
    Date dela, panala;
};
std::optional<std::pair<int, int>> FirstOverlap(const std::vector<CertificatePeriod>& periods);

// What the rules read of a certificate.
struct CertificateFacts {
    long long id = 0;          // 0 for one not stored yet
    long long idpers = 0;
    std::string cod = "01";
    bool cu80 = false;
    bool initial = true;
    std::string seriei, numari;  // the initial certificate of a continuation
    Date dela, panala;
    // the certificate says the leave is spent in hospital (continuous or day care) or is for a
    // patient of a national health programme: its first day stays paid
    bool spitalizare = false;
    int nrzile = 0;            // working days
};

// The rules of the certificate's period.
struct CertificateRules {
    bool known = false;              // the code has a rate
    rr::Decimal percent;             // share of the base, in percent
    bool employerBearsFirstDays = false;
    bool accident = false;           // work accident: the employer's and the fund's accident columns
    int unpaidDaysOfEpisode = 0;     // the first days of an episode nobody pays
    int employerDaysOfEpisode = 0;   // then the days the employer bears
    int chainDaysBefore = 0;         // working days of the earlier certificates of the episode
    int episodeCalendarDays = 0;     // calendar days of the episode up to this certificate's end
};

// The days of a certificate by payer.
struct DaySplit {
    int unpaid = 0;            // zilecmneplatit
    int employer = 0;          // zilecmu
    int fund = 0;              // zilecma
    int accidentEmployer = 0;  // zilecmru
    int accidentFund = 0;      // zilecmr
    int total() const { return unpaid + employer + fund + accidentEmployer + accidentFund; }
    bool operator==(const DaySplit&) const = default;
};

// The certificate window's two checks of the days: "   Calcul concediu !" computes while the
// employer's, the fund's, the accident fund's and the unpaid days stay within the certificate's
// days (the employer's accident days left out, as ever); the confirmation needs all five to add
// up to them.
inline bool PayerDaysWithin(const DaySplit& d, int nrzile)
{
    return d.employer + d.fund + d.accidentFund + d.unpaid <= nrzile;
}
inline bool PayerDaysAddUp(const DaySplit& d, int nrzile) { return d.total() == nrzile; }

// The rules of the certificate's own start, code and episode (reguli_cm of the company
// schema): never those of the month it is entered or paid in.
CertificateRules RulesOf(rr::data::Tdm& dm, const CertificateFacts& c);
// The split of the certificate's nrzile working days (impartire_cm, the routine the pay run
// splits a certificate without a stored split by): the episode's days run on from the working
// days of its earlier certificates; its first unpaid days (only for the codes whose first day
// the law leaves unpaid) are nobody's, the next days the employer bears the employer's (where
// the code lets the employer bear them), the rest the fund's; a work accident's go to the
// accident columns.
DaySplit ProposeSplit(rr::data::Tdm& dm, const CertificateFacts& c);

// The daily average of the months before a certificate starting in (luna, anul), whatever
// month it is entered in: the rolling base read by calcul_mediecocm for that month (each month
// capped at twelve minimum wages of it; the base row is never changed), rounded as the working
// period says (4 decimals before March 2011, 2 from then on).
struct AverageBase {
    rr::Decimal medie;
    long long baza = 0;
    long long zile = 0;
};
AverageBase AverageBefore(rr::data::Tdm& dm, long long idpers, int luna, int anul);
// The rounding of a daily average for the working period.
rr::Decimal RoundAverage(rr::data::Tdm& dm, const std::string& averageText);

// The amounts of the days at the daily average and the rate, each rounded to whole lei by the
// month's rounding (rotunjire_lei).
struct Amounts {
    long long employer = 0, fund = 0, accidentEmployer = 0, accidentFund = 0;
    bool operator==(const Amounts&) const = default;
};
Amounts AmountsOf(rr::data::Tdm& dm, const DaySplit& days, const rr::Decimal& medie, const rr::Decimal& percent);

// The codes paid without the minimum contribution period (emergencies, infectious diseases of
// group A and those with isolation, tuberculosis, cancer and AIDS, maternal risk, oncology
// care).
bool NeedsContributionPeriod(const std::string& cod);
// At least six months with contribution days among the twelve before (luna, anul).
bool ContributionPeriodComplete(rr::data::Tdm& dm, long long idpers, int luna, int anul);

// The months of a base: month, year, days taken, base taken.
struct BaseMonth {
    int luna = 0, anul = 0, zile = 0;
    long long baza = 0;
    bool operator==(const BaseMonth&) const = default;
};
using BaseMonths = std::array<BaseMonth, 12>;
// The months of the source taken in order until the needed days are reached; the month that
// passes them is taken in part (its base pro rata, product first, quotient truncated); the
// months past the limit are zero.
BaseMonths FillBaseMonths(const std::vector<BaseMonth>& source, long long neededDays, int limit);
// Writes the months into the certificate row being edited (l1..l12, a1..a12, zile1..zile12,
// baza1..baza12).
void WriteBaseMonths(rr::data::Dataset& certificate, const BaseMonths& months);
// The positions of the person's rolling base that lie before (luna, anul), nearest first (at
// most twelve); empty without a base row.
std::vector<BaseMonth> RecordMonthsBefore(rr::data::Tdm& dm, long long idpers, int luna, int anul);
// 12, or 6 when the month's parameters forbid borrowing from the older months.
int BaseMonthsLimit(rr::data::Tdm& dm);

// The month average of a person hired in the working month, before the contribution record
// holds a month of theirs, for a certificate starting on day `day` of the working month: the
// daily rate of the pay line (tarifar over the month's working days of the parameters, to the
// ban; 0 for a month without working days), the working days of the month before the
// certificate's first day, the base they make (whole lei, half up) and the average it gives
// (to the ban; the daily rate itself when no working day comes before the certificate).
struct MonthAverageProposal {
    rr::Decimal dailyRate;
    int days = 0;
    long long baza = 0;
    rr::Decimal medie;
};
MonthAverageProposal ProposeMonthAverage(rr::data::Tdm& dm, long long tarifar, int day);
// The base of `days` days at the daily average: truncate(days x average + 0.5).
long long BaseOfDays(int days, const rr::Decimal& average);
// The answers of the month-average question read back: the average as a number (a point or a
// comma before the decimals) and the days as a whole number; nullopt for a text that is neither.
std::optional<rr::Decimal> AverageAnswer(const std::string& text);
std::optional<int> DaysAnswer(const std::string& text);

// The initial certificate of a continuation: the person's certificate of the trimmed series
// and number (the first the database returns).
struct InitialCertificate {
    long long id = 0;
    std::string serie, numar;
    std::optional<Date> dela;
    int luna = 0, anul = 0;
    std::string medie;          // as stored
    long long bazaCalc = 0, ziBzCalc = 0;
    std::vector<BaseMonth> months;  // its twelve positions
};
std::optional<InitialCertificate> FindInitialCertificate(rr::data::Tdm& dm, long long idpers,
                                                         const std::string& serie, const std::string& numar);

// The whole proposal for a certificate: the split, the average (the initial certificate's for
// a continuation that names one), whether the contribution period is missing, the amounts.
struct CertificateProposal {
    CertificateRules rules;
    DaySplit days;
    AverageBase base;
    bool contributionMissing = false;
    Amounts amounts;
};
CertificateProposal ProposeCertificate(rr::data::Tdm& dm, const CertificateFacts& c);

} // namespace rr::attendance
