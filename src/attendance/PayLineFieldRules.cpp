#include "attendance/PayLineFieldRules.h"

#include "attendance/PayCalculationTrial.h"
#include "data/Tdm.h"
#include "attendance/PayCalculationTrial.h"
#include "data/Connection.h"
#include "data/UsageLog.h"
#include "ground/Dialogs.h"

#include <cctype>
#include <charconv>

namespace rr::attendance {

using rr::Decimal;
using rr::data::Dataset;
using rr::data::Tdm;

std::string NotWholeNumberMessage(const std::string& text)
{
    return "\"" + text + "\" nu este un numar intreg valid !";
}

Decimal Whole(Decimal x) { return x.round(0); }

long long AsWhole(Decimal x) { return x.round(0).raw() / Decimal::kOne; }

std::optional<long long> ParseWhole(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return 0;
    std::size_t start = b;
    if (text[start] == '+' || text[start] == '-') ++start;
    if (start == e) return std::nullopt;
    long long v = 0;
    auto [p, ec] = std::from_chars(text.data() + (text[b] == '+' ? b + 1 : b), text.data() + e, v);
    if (ec != std::errc() || p != text.data() + e) return std::nullopt;
    return v;
}

namespace {

Decimal dec(Dataset& q, const char* name) { return q.field(name).asDecimal(); }
long long whole(Dataset& q, const char* name) { return AsWhole(dec(q, name)); }
Decimal D(long long v) { return Decimal::fromInt(v); }

void ensureEditing(Dataset& q)
{
    if (!q.isEditing()) q.edit();
}

} // namespace

// ---------------------------------------------------------------- the edit session

bool MayWritePayLine(Tdm& dm)
{
    if (dm.guest && !dm.administrare) {
        rr::dialogs().error(kRightsMessage);
        return false;
    }
    return true;
}

bool PayLineEditSession::MayWrite() const { return MayWritePayLine(dm_); }

bool PayLineEditSession::Confirm(const std::function<void()>& ticketCompensation)
{
    if (!MayWrite()) return false;
    Dataset& q = dm_.qSalarizare;
    if (q.field("cs_st").asBoolean()) {
        ensureEditing(q);
        q.field("imp_st") = true;
    }
    try {
        // The line, its usage-log row and the ticket compensation: all of them or none.
        rr::data::Transaction tx(dm_.db);
        if (q.isEditing()) q.post();   // a refused save throws: the line stays in edit
        rr::data::LogUsageValue(dm_, "lichidare", "post", "idpers", q.field("idpers").asString());
        if (ticketCompensation) ticketCompensation();
        tx.commit();
    } catch (...) {
        // Saved in memory but rolled back on the server: the row shows what is stored.
        if (!q.isEditing() && q.active()) {
            try {
                q.refreshCurrentRow();
            } catch (...) {
            }
        }
        throw;
    }
    return true;
}

void PayLineEditSession::Cancel()
{
    Dataset& q = dm_.qSalarizare;
    if (q.isEditing()) q.cancel();
}

// ---------------------------------------------------------------- the rules

PayLineFieldRules::Month PayLineFieldRules::month()
{
    Dataset& p = dm_.tParametrii;
    Month m;
    if (!p.active()) p.open();
    const bool on = !p.isEmpty() && p.field("luna").asInteger() == dm_.lunaCurenta && p.field("anul").asInteger() == dm_.anulCurent;
    if (!on && !p.locate("luna;anul", {dm_.lunaCurenta, dm_.anulCurent})) return m;
    m.tipsalarizare = p.field("tipsalarizare").asInteger();
    m.zilelucratoare = whole(p, "zilelucratoare");
    m.vacantaautomat = p.field("vacantaautomat").asBoolean();
    m.trec_co_pe_avans = p.field("trec_co_pe_avans").asBoolean();
    m.salmediu = dec(p, "salmediu");
    m.valoare_minut_acord = dec(p, "valoare_minut_acord");
    m.prag_randament = dec(p, "prag_randament");
    return m;
}

PayLineFieldRules::Calculation PayLineFieldRules::calculation()
{
    // The pay line as the clerk sees it, typed values included, computed in a step that is
    // rolled back: nothing is stored before the confirmation.
    Dataset& q = dm_.qSalarizare;
    Calculation c;
    const auto id = CurrentPayLineId(dm_, q);
    if (!id) return c;
    const auto key = ReadPayLineKey(dm_, *id);
    if (!key) return c;
    const auto row = CalculateWithPayLine(dm_, *key, PendingPayLineValues(dm_, q));
    if (!row) return c;
    c.idpers = WholeLei(*row, "idpers");
    c.salbaza = DecimalOf(*row, "salbaza");
    c.sumaco = DecimalOf(*row, "sumaco");
    c.surplus_co = DecimalOf(*row, "surplus_co");
    c.salnet = DecimalOf(*row, "salnet");
    c.salbrut = DecimalOf(*row, "salbrut");
    return c;
}

Decimal PayLineFieldRules::allowanceBase(const Month& m)
{
    Decimal base = D(whole(dm_.qSalarizare, "tarifar"));
    const Decimal average = D(AsWhole(m.salmediu));
    if (dm_.anulCurent >= 2020 && base > average) base = average;
    return base;
}

void PayLineFieldRules::AchievementPercent()
{
    Dataset& q = dm_.qSalarizare;
    const Month m = month();
    const Decimal percent = dec(q, "procrealizari");
    if (m.tipsalarizare == 2 || percent <= Decimal()) return;
    if (m.zilelucratoare == 0) {
        rr::dialogs().warning(kNoWorkingDaysMessage);
        return;
    }
    const long long hoursPerDay = whole(q, "orepezi");
    if (hoursPerDay == 0) {
        rr::dialogs().warning(kNoHoursPerDayMessage);
        return;
    }
    const Decimal amount = dec(q, "orelucrate") * dec(q, "tarifar") * percent / D(hoursPerDay * m.zilelucratoare * 100);
    ensureEditing(q);
    q.field("sumaacord") = Whole(amount);
}

void PayLineFieldRules::HolidayBonus()
{
    Dataset& q = dm_.qSalarizare;
    const Month m = month();
    if (!m.vacantaautomat) return;
    if (!rr::dialogs().askYesNo(kHolidayBonusQuestion, "ATENTIE!")) return;
    if (m.zilelucratoare == 0) {
        rr::dialogs().warning(kNoWorkingDaysMessage);
        return;
    }
    if (!MayWritePayLine(dm_)) return;
    const Calculation c = calculation();
    Decimal bonus;
    if (c.idpers == q.field("idpers").asLargeInt())
        bonus = Whole(D(whole(q, "zileco")) * c.salbaza / D(m.zilelucratoare));
    ensureEditing(q);
    q.field("primavacanta") = bonus;
}

void PayLineFieldRules::AnnualLeaveDays()
{
    Dataset& q = dm_.qSalarizare;
    const Month m = month();
    const long long days = whole(q, "zileco");
    if (days > m.zilelucratoare) rr::dialogs().warning(kTooManyLeaveDaysMessage);

    auto noHolidayPay = [&] { return dec(q, "zileco") > Decimal() && dec(q, "sumaco") == Decimal(); };
    if (noHolidayPay() && dm_.Corvela) {
        if (!MayWritePayLine(dm_)) return;
        const Calculation c = calculation();
        ensureEditing(q);
        q.field("sumaco") = c.sumaco;
        q.field("surplus_co") = c.surplus_co;
    }
    if (noHolidayPay() && m.tipsalarizare == 1 && (dm_.lunaCurenta == 7 || dm_.lunaCurenta == 8) && m.trec_co_pe_avans) {
        if (!MayWritePayLine(dm_)) return;
        const Calculation c = calculation();
        ensureEditing(q);
        if (c.salbrut == c.sumaco) q.field("avansco") = c.salnet;
    }
}

void PayLineFieldRules::PauseMinutes()
{
    Dataset& q = dm_.qSalarizare;
    if (!dm_.Corvela || !q.field("inacord").asBoolean()) return;
    const long long hoursPerDay = whole(q, "orepezi");
    if (hoursPerDay == 0) {
        rr::dialogs().warning(kNoHoursPerDayMessage);
        return;
    }
    const long long quotient = ((whole(q, "orelucrate") - whole(q, "orelucrate_regie")) * 20) / hoursPerDay;
    ensureEditing(q);
    q.field("min_pauza") = quotient;
}

void PayLineFieldRules::OutputBonus()
{
    Dataset& q = dm_.qSalarizare;
    const Month m = month();
    // The hours per day are the person's own (the employee columns of the pay-line row).
    const Decimal hoursPerDay = dec(q, "orepezi");
    if (hoursPerDay == Decimal()) {
        rr::dialogs().warning(kNoHoursPerDayMessage);
        return;
    }
    if (m.zilelucratoare == 0) {
        rr::dialogs().warning(kNoWorkingDaysMessage);
        return;
    }
    // The piece-work, overhead and break amounts are the pay calculation's, for the minutes
    // as the clerk has them on the line.
    const auto id = CurrentPayLineId(dm_, q);
    const auto key = id ? ReadPayLineKey(dm_, *id) : std::nullopt;
    const auto row = key ? CalculateWithPayLine(dm_, *key, PendingPayLineValues(dm_, q)) : std::nullopt;
    if (!row) return;
    const Decimal S = DecimalOf(*row, "suma_min_acord") + DecimalOf(*row, "suma_min_regie") +
                      DecimalOf(*row, "suma_min_pauza");
    const Decimal r = dec(q, "randament");
    auto rate = [&](const char* f) { return Whole(S * *Decimal::parse(f)); };

    const int y = dm_.anulCurent, mo = dm_.lunaCurenta;
    std::optional<Decimal> bonus;
    if (y < 2010 || (y == 2010 && mo < 9)) {
        if (r >= m.prag_randament) {
            bonus = rate("0.1");
            if (q.field("bonus_dublu").asBoolean()) bonus = *bonus * D(2);
        }
    } else if (y > 2017 || (y == 2017 && mo > 1)) {
        if (r >= D(100)) bonus = rate("0.15");
        else if (r >= D(90)) bonus = rate("0.1");
    } else {
        const bool preschool = q.field("normaprescolar").asInteger() == 1;
        if (r >= D(100)) bonus = rate(preschool ? "0.2" : "0.3");
        else if (r >= D(90)) bonus = rate(preschool ? "0.15" : "0.2");
        else if (r >= D(80)) bonus = rate("0.1");
    }
    if (!bonus) return;
    ensureEditing(q);
    q.field("bonus") = *bonus;
}

void PayLineFieldRules::TechnicalUnemployment(const std::string& daysText)
{
    Dataset& q = dm_.qSalarizare;
    const auto n = ParseWhole(daysText);
    if (!n) {
        rr::dialogs().warning(NotWholeNumberMessage(daysText));
        return;
    }
    if (*n <= 0) {
        if (dm_.anulCurent >= 2020) {
            ensureEditing(q);
            q.field("suma_st") = 0;
            q.field("cs_st") = false;
            q.field("imp_st") = false;
        }
        return;
    }
    const Month m = month();
    if (m.zilelucratoare == 0) {
        rr::dialogs().warning(kNoWorkingDaysMessage);
        return;
    }
    ensureEditing(q);
    q.field("suma_st") = Whole(allowanceBase(m) * D(*n) * *Decimal::parse("0.75") / D(m.zilelucratoare));
    if (dm_.anulCurent >= 2020) {
        q.field("cs_st") = true;
        q.field("imp_st") = true;
    }
}

void PayLineFieldRules::ParentalLeaveDays(const std::string& daysText)
{
    Dataset& q = dm_.qSalarizare;
    const auto n = ParseWhole(daysText);
    if (!n) {
        rr::dialogs().warning(NotWholeNumberMessage(daysText));
        return;
    }
    if (*n == 0) {
        ensureEditing(q);
        q.field("suma_lg192020") = 0;
        return;
    }
    const Month m = month();
    if (m.zilelucratoare == 0) {
        rr::dialogs().warning(kNoWorkingDaysMessage);
        return;
    }
    ensureEditing(q);
    q.field("suma_lg192020") = Whole(allowanceBase(m) * D(*n) * *Decimal::parse("0.75") / D(m.zilelucratoare));
}

void PayLineFieldRules::ShortTimeCheckBox(bool checked, const std::string& stopHoursText)
{
    Dataset& q = dm_.qSalarizare;
    const auto n = ParseWhole(stopHoursText);
    if (!n) {
        rr::dialogs().warning(NotWholeNumberMessage(stopHoursText));
        return;
    }
    if (dm_.anulCurent < 2020 || *n <= 0) return;
    ensureEditing(q);
    q.field("cususpendare") = checked;
    if (checked) rr::dialogs().information(kOug132DecisionMessage);
}

void PayLineFieldRules::CorrelateOug132(const std::string& stopHoursText)
{
    Dataset& q = dm_.qSalarizare;
    const long long n = ParseWhole(stopHoursText).value_or(0);
    if (dm_.anulCurent < 2020 || n != 0) return;
    ensureEditing(q);
    q.field("iforesp_oug132") = false;
    q.field("cususpendare") = false;
}

} // namespace rr::attendance
