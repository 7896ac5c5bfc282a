#include "payroll/Advance.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "payroll/PayRunRules.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"

#include <algorithm>
#include <filesystem>

namespace rr::payroll {

using rr::Decimal;
using rr::data::Value;

namespace {

__extension__ typedef __int128 Wide;

// Whole lei of a value, halves away from zero.
long long wholeLei(const Decimal& d) { return d.round(0).raw() / Decimal::kOne; }

// A quotient truncated toward zero.
long long truncated(Wide numerator, Wide denominator) { return static_cast<long long>(numerator / denominator); }

// To tens, halves away from zero.
long long toTens(long long amount)
{
    long long q = amount / 10;
    const long long r = amount % 10;
    if (r >= 5) ++q;
    if (r <= -5) --q;
    return q * 10;
}

long long integerOf(const std::string& text)
{
    const auto d = Decimal::parse(text);
    return d ? d->round(0).raw() / Decimal::kOne : 0;
}

} // namespace

std::optional<long long> AdvanceFromHours(const AdvanceInputs& in)
{
    if (in.workingDays == 0) return std::nullopt;
    const Wide h = in.hours.raw();   // hours x 10^4
    if (h <= 0 || h >= Wide(in.hoursPerDay) * in.workingDays * Decimal::kOne) return std::nullopt;
    const Wide t = wholeLei(in.rate);
    const Wide p = in.percent.raw();   // percent x 10^4
    // B = T x P / 100 = t x p / 10^6.
    const Wide na = Wide(in.hoursPerDay) * in.advanceDays;
    const long long amount = na != 0 ? truncated(h * t * p, Wide(Decimal::kOne) * 1000000 * na)
                                     : truncated(t * p, 1000000);
    return toTens(amount);
}

AdvanceMonth ReadAdvanceMonth(rr::data::Tdm& dm)
{
    AdvanceMonth m;
    auto r = dm.db.execParams("select zilelucratoare, zileavans from " + dm.prefixSchema +
                                  "parametri where luna = $1 and anul = $2 order by id limit 1",
                              {dm.lunaCurenta, dm.anulCurent});
    if (r.rows() == 0) return m;
    m.workingDays = r.isNull(0, 0) ? 0 : integerOf(r.text(0, 0));
    m.advanceDays = r.isNull(0, 1) ? 0 : integerOf(r.text(0, 1));
    return m;
}

Decimal AdvancePercent(const rr::data::Tdm& dm)
{
    std::string text = AppIniValue(dm, "ProcAvans", "40");
    std::replace(text.begin(), text.end(), ',', '.');
    const auto d = Decimal::parse(text);
    return d ? *d : Decimal::fromInt(40);
}

void SaveAdvancePercent(const rr::data::Tdm& dm, const Decimal& percent)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    rr::data::IniFile ini((std::filesystem::path(folder) / "app.ini").string());
    ini.write(rr::data::kConfigSection, "ProcAvans", percent.toString());
    ini.save();
}

std::optional<long long> AdvanceCardAccount(rr::data::Tdm& dm, long long idpers)
{
    auto r = dm.db.execParams("select id from " + dm.prefixSchema +
                                  "conturilabanci where idpers = $1 and luna = $2 and anul = $3 "
                                  "order by idbanca is null, idbanca, id limit 1",
                              {idpers, dm.lunaCurenta, dm.anulCurent});
    if (r.rows() == 0) return std::nullopt;
    return std::stoll(r.text(0, 0));
}

// ---------------------------------------------------------------- the single entry

AdvanceEntry::AdvanceEntry(rr::data::Tdm& dm) : dm_(dm) {}

bool AdvanceEntry::ApplyHours(const Decimal& percent)
{
    auto& sal = dm_.tSalarizare;
    if (!sal.isEditing()) return false;
    const AdvanceMonth month = ReadAdvanceMonth(dm_);
    AdvanceInputs in;
    in.hours = sal.field("oreavans").asDecimal();
    in.rate = sal.field("tarifar").asDecimal();
    in.percent = percent;
    in.workingDays = month.workingDays;
    in.advanceDays = month.advanceDays;
    in.hoursPerDay = integerOf(dm_.tPersonal.field("orepezi").asString());
    const auto amount = AdvanceFromHours(in);
    if (!amount) return false;
    sal.field("avans") = Value(*amount);
    return true;
}

bool AdvanceEntry::ApplyCardDefault()
{
    auto& sal = dm_.tSalarizare;
    if (!sal.isEditing()) return false;
    const long long idpers = sal.field("idpers").asLargeInt();
    auto r = dm_.db.execParams("select 1 from " + dm_.prefixSchema +
                                   "conturilabanci where idpers = $1 and luna = $2 and anul = $3 limit 1",
                               {idpers, dm_.lunaCurenta, dm_.anulCurent});
    if (r.rows() == 0) return false;
    sal.field("cardavans") = sal.field("avans").value();
    return true;
}

bool AdvanceEntry::Save()
{
    auto& sal = dm_.tSalarizare;
    if (rr::data::RefusedToVisitor(dm_)) {
        sal.cancel();
        return false;
    }
    if (!sal.isEditing()) return false;
    const long long id = sal.field("id").asLargeInt();
    const long long idpers = sal.field("idpers").asLargeInt();
    // What was typed, put back when the save fails after the row was written.
    const Value oreavans = sal.field("oreavans").value(), avans = sal.field("avans").value(),
                cardavans = sal.field("cardavans").value();
    std::string logged;
    try {
        rr::data::Transaction tx(dm_.db);
        sal.post();
        const long long card = wholeLei(sal.field("cardavans").asDecimal());
        if (const auto account = AdvanceCardAccount(dm_, idpers)) {
            dm_.db.execParams("update " + dm_.prefixSchema + "conturilabanci set sumaavans = $1 where id = $2",
                              {card, *account});
            logged = "update " + dm_.prefixSchema + "conturilabanci set sumaavans = " + std::to_string(card) +
                     " where id = " + std::to_string(*account);
        }
        tx.commit();
    } catch (...) {
        // Nothing was kept: the pay line as the server holds it, in editing with what was typed.
        sal.close();
        sal.open();
        if (sal.locate("id", {id})) {
            sal.edit();
            sal.field("oreavans") = oreavans;
            sal.field("avans") = avans;
            sal.field("cardavans") = cardavans;
        }
        throw;
    }
    sal.close();
    sal.open();
    sal.locate("id", {id});
    if (!logged.empty()) rr::data::LogUsageValue(dm_, "avans", "update", "sql", logged);
    if (dm_.tConturiLaBanci.active()) {
        dm_.tConturiLaBanci.close();
        dm_.tConturiLaBanci.open();
    }
    return true;
}

// ---------------------------------------------------------------- "Ore avans"

int ApplyAdvanceHours(rr::data::Tdm& dm, const std::vector<long long>& persons, const HoursForPersons& values)
{
    if (rr::data::RefusedToVisitor(dm)) return 0;
    const AdvanceMonth month = ReadAdvanceMonth(dm);
    if (month.workingDays == 0 || persons.empty()) return 0;
    const std::string S = dm.prefixSchema;
    int written = 0;
    rr::data::Transaction tx(dm.db);
    for (long long idpers : persons) {
        auto r = dm.db.execParams("select sal.id, sal.tarifar, p.orepezi from " + S + "salarizare as sal join " + S +
                                      "personal as p on p.id = sal.idpers where sal.idpers = $1 and sal.luna = $2 and "
                                      "sal.anul = $3 order by sal.id limit 1",
                                  {idpers, dm.lunaCurenta, dm.anulCurent});
        if (r.rows() == 0) continue;
        AdvanceInputs in;
        in.hours = values.hours;
        in.rate = r.isNull(0, 1) ? Decimal() : Decimal::parse(r.text(0, 1)).value_or(Decimal());
        in.percent = values.percent;
        in.workingDays = month.workingDays;
        in.advanceDays = month.advanceDays;
        in.hoursPerDay = r.isNull(0, 2) ? 0 : integerOf(r.text(0, 2));
        const auto amount = AdvanceFromHours(in);
        dm.db.execParams("update " + S + "salarizare set oreavans = $1, avans = coalesce($2::numeric, avans), "
                         "nrtichete_avans = case when $3::int > 0 then $3::int else nrtichete_avans end where id = $4",
                         {Value(values.hours.toString()), amount ? Value(*amount) : Value(), values.tickets,
                          std::stoll(r.text(0, 0))});
        ++written;
    }
    tx.commit();
    return written;
}

} // namespace rr::payroll
