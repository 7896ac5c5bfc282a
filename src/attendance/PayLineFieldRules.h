#pragma once
// The field rules of the timesheet: what leaving or pressing Enter in some fields of the pay line
// computes into the current row of qSalarizare (in edit state): the achievement amount, the
// holiday bonus and holiday pay from the pay calculation, the pause minutes and the output
// bonus of piece-work, the technical-unemployment allowance, the parental-leave allowance of
// closed schools and the flags of the short-time work scheme (OUG 132/2020).
//
// A rule that needs the pay calculation computes the line as typed in a step that is rolled
// back (PayCalculationTrial): nothing is stored and nothing stays locked before the clerk
// confirms the line, and what other windows save meanwhile is theirs to keep.

#include "ground/Decimal.h"

#include <functional>
#include <optional>
#include <string>

namespace rr::data { class Tdm; }

namespace rr::attendance {

// The messages of the rules.
inline constexpr const char* kTooManyLeaveDaysMessage =
    " Nu pot fi mai multe zile CO decat zile lucratoare in luna\n\r Utilizati butonul \"Esalonare CO\"";
inline constexpr const char* kHolidayBonusQuestion = "Doriti calcul automat al primei de vacanta!";
inline constexpr const char* kOug132DecisionMessage = "Trebuie inregistrata decizia conf. OUG 132/2020";
inline constexpr const char* kNoHoursPerDayMessage =
    "Persoana are 0 ore pe zi: calculul nu se poate face. Completati orele pe zi ale persoanei.";
inline constexpr const char* kNoWorkingDaysMessage =
    "Luna de lucru are 0 zile lucratoare: calculul nu se poate face. Completati zilele lucratoare ale lunii.";
inline constexpr const char* kRightsMessage = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
// A text that should be a whole number and is not ("2.5", "abc").
std::string NotWholeNumberMessage(const std::string& text);

// Whole lei: rounded to units, halves away from zero.
rr::Decimal Whole(rr::Decimal x);
// A decimal read as a whole number (the nearest one, halves away from zero).
long long AsWhole(rr::Decimal x);
// The text of an edit as a whole number: nullopt when it is not one (an empty text is 0).
std::optional<long long> ParseWhole(const std::string& text);

// Whether the current user may change pay lines (a visitor may not); false after telling him.
bool MayWritePayLine(rr::data::Tdm& dm);

// One pay line's edit: the values typed stay in the row being edited until Confirm saves
// them in one transaction with the usage-log row and the ticket compensation; Cancel
// discards them. No transaction is held open while the clerk types.
class PayLineEditSession {
public:
    explicit PayLineEditSession(rr::data::Tdm& dm) : dm_(dm) {}

    // Whether the current user may write (a visitor may not); false after telling him.
    bool MayWrite() const;
    // Saves the pay line (cs_st sets imp_st first), writes the usage-log row and runs the
    // ticket compensation (when given), all in one transaction; the line stays current. A
    // refused save throws and leaves the line in edit with the values typed.
    // A visitor is refused (false, nothing written).
    bool Confirm(const std::function<void()>& ticketCompensation = {});
    // Discards the pending values.
    void Cancel();

private:
    rr::data::Tdm& dm_;
};

class PayLineFieldRules {
public:
    explicit PayLineFieldRules(rr::data::Tdm& dm) : dm_(dm) {}

    // 1. Leaving "Procent realizari": sumaacord from the percent.
    void AchievementPercent();
    // 2. Leaving "Suma bruta": the holiday bonus (asks first).
    void HolidayBonus();
    // 3. Leaving "Zile CO in luna": the check against the working days and the holiday pay.
    void AnnualLeaveDays();
    // 4. Leaving "Ore lucrate regie": the pause minutes of piece-work.
    void PauseMinutes();
    // 5. Leaving "Randament": the output bonus.
    void OutputBonus();
    // 6. Enter in "Zile som.tehnic" with its text: the technical-unemployment allowance.
    void TechnicalUnemployment(const std::string& daysText);
    // 7. Enter in field 60 with its text: the allowance of parental leave for closed schools.
    void ParentalLeaveDays(const std::string& daysText);
    // 8. The user's click on "cf OUG132/2020    alta suma" (its new state) with the text of
    // "Ore stop productie".
    void ShortTimeCheckBox(bool checked, const std::string& stopHoursText);
    // 8. corelareOUG132: Enter while "Ore stop productie" has the focus, with its text.
    void CorrelateOug132(const std::string& stopHoursText);

private:
    struct Month {
        int tipsalarizare = 0;
        long long zilelucratoare = 0;
        bool vacantaautomat = false, trec_co_pe_avans = false;
        rr::Decimal salmediu, valoare_minut_acord, prag_randament;
    };
    Month month();
    struct Calculation {
        long long idpers = 0;
        rr::Decimal salbaza, sumaco, surplus_co, salnet, salbrut;
    };
    Calculation calculation();
    // The base of rules 6 and 7: tarifar, replaced from 2020 by the average gross when above it.
    rr::Decimal allowanceBase(const Month& m);

    rr::data::Tdm& dm_;
};

} // namespace rr::attendance
