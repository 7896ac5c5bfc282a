#pragma once
// The correlation check of the timesheet: the hours and days entered on a pay line against the
// month's norm of the person (result 1), and the hours of a person leaving in the month against
// the working days up to the leaving day (result 2). It never blocks saving; the window shows
// its two red panels from the result.

#include "data/Tdm.h"
#include "ground/Decimal.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace rr::attendance {

// A field text that is not a whole number (a decimal, a date): the conversion's message.
class InvalidWholeNumber : public std::runtime_error {
public:
    InvalidWholeNumber(std::string field, const std::string& text);
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

// A field's text as a whole number; an empty text counts 0. Throws InvalidWholeNumber.
long long WholeNumberField(const std::string& field, const std::string& text);

// A field text that is not a number at all (a date, letters): the conversion's message.
class InvalidNumber : public std::runtime_error {
public:
    InvalidNumber(std::string field, const std::string& text);
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

// A field's text as a number, a fraction allowed (7.5 hours); an empty text counts 0.
// Throws InvalidNumber.
rr::Decimal NumberField(const std::string& field, const std::string& text);

// What the check reads. `fields` holds the texts of the window's fields by column name:
// the hour kinds orelucrate, oreinvoire, ore_reducere, ore_invoire_retribuite, orenemotivate,
// orestopproductie, orel329; the day kinds zilecfs, zlp, zileco, zilenel, zile_crestere_copil,
// zile_st, zile_detasare, zile_lg192020, zilecmneplatit; a missing field counts 0.
struct CorrelationInputs {
    std::map<std::string, std::string> fields;
    rr::Decimal zilelucratoare;                 // of the month parameters
    rr::Decimal orepezi;                        // the person's hours a day
    std::optional<std::string> normaLunii;      // the text of "Ore norma" when it is shown
    long long medicalDaysTotal = 0;             // the certificates' day total
    std::optional<std::string> dataplecarii;    // the leaving date, "yyyy-mm-dd"
    int luna = 0, anul = 0;                     // the working month
    // The unpaid first days of the person's certificates of the month, when he has any: they
    // stand for the pay line's zilecmneplatit in the full check, as in the pay calculation.
    // Corelat(dm, ...) reads them itself when they are not given.
    std::optional<long long> certificateUnpaidDays;
};

// The full check (`Corelat`): 0 correlated, 1 the hours differ from the norm, 2 more hours
// than the working days up to the leaving day allow (with no days not employed). The
// holidays before the leaving day are read from public.zile_sarbatori, the certificates'
// unpaid days from the person's certificates (the pay line's idpers). The hours and days are
// taken as typed, fractions included (7.5 hours are not 8); throws InvalidNumber for a field
// that is not a number.
int Corelat(rr::data::Tdm& dm, const CorrelationInputs& in);

// The same with the holidays on a weekday from the 1st to day z already counted (for tests
// and for callers that know them).
int CorelatWithHolidays(const CorrelationInputs& in, int weekdayHolidaysToLeaving);

// The holidays of public.zile_sarbatori from the 1st of the month to day z that fall Monday to
// Friday.
int WeekdayHolidays(rr::data::Tdm& dm, int anul, int luna, int z);

// The medical-leave days of the person's certificates of the month (zilecmu + zilecma + zilecmr +
// zilecmru over the stored certificates), for `medicalDaysTotal`.
long long MedicalDaysOfMonth(rr::data::Tdm& dm, long long idpers, int luna, int anul);

// The unpaid first days kept on the person's certificates of the month (zilecmneplatit);
// nullopt when he has no certificate in the month.
std::optional<long long> CertificateUnpaidDaysOfMonth(rr::data::Tdm& dm, long long idpers, int luna, int anul);

// The quick form run when the window enters edit mode: 1 or 0, without unpaid medical days
// and without the leaving date.
int QuickCorrelation(const CorrelationInputs& in);

// The two red panels: "Pontaj necorelat!" and "Atentie la data plecarii sau depasire norma !!!".
struct CorrelationPanels {
    bool first = false;
    bool second = false;
};
inline constexpr const char* kPanelNotCorrelated = "Pontaj necorelat!";
inline constexpr const char* kPanelLeavingDate = "Atentie la data plecarii sau depasire norma !!!";

// The panels after a full check with `result` (Atentionare = the warning setting).
void ApplyCorrelation(CorrelationPanels& p, int result, bool atentionare);
// The panels after the quick check at edit-mode start.
void ApplyQuickCorrelation(CorrelationPanels& p, int result, bool atentionare);

} // namespace rr::attendance
