#include "declarations/taxcards/TaxCardSheets.h"

#include "declarations/taxcards/TaxCardChecks.h"
#include "declarations/taxcards/TaxCards.h"

#include "data/ClosedMonth.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Tdm.h"

#include <cmath>

namespace rr::declarations::taxcards {

using rr::data::DbError;

namespace {

std::string columnList()
{
    std::string s;
    for (const char* c : kSheetColumnNames) s += std::string(s.empty() ? "" : ", ") + c;
    return s;
}

} // namespace

FiscalSheet LoadFiscalSheet(rr::data::Connection& db, const std::string& p, long long idpers, int year)
{
    FiscalSheet s;
    s.idpers = idpers;
    s.year = year;
    const rr::data::Result r = db.execParams("select luna, " + columnList() + " from " + p +
                                                 "salarizare where idpers = $1 and anul = $2 and luna between 1 and 12",
                                             {idpers, year});
    for (int i = 0; i < r.rows(); ++i) {
        SheetMonth& m = s.months[std::size_t(std::stoi(r.text(i, 0)) - 1)];
        m.exists = true;
        for (int k = 0; k < kSheetColumns; ++k) {
            m.read[std::size_t(k)] = r.value(i, k + 1);
            m.v[std::size_t(k)] = r.isNull(i, k + 1) ? 0 : WholeLei(r.text(i, k + 1));
        }
        m.shown = m.v;
    }
    return s;
}

double TaxPercent(rr::data::Connection& db, const std::string& p, int luna, int anul)
{
    const std::optional<std::string> v = db.execParams("select coalesce((select procentimpozit from " + p +
                                                           "parametri where luna = $1 and anul = $2 limit 1), (" + p +
                                                           "valori_legale_luna($1, $2)->>'procentimpozit')::numeric, 0)",
                                                       {luna, anul})
                                             .scalar();
    return v ? std::stod(*v) : 0.0;
}

long long AutoBase(long long net, long long deduction, long long other) { return net - deduction - other; }

long long AutoTax(long long base, double percent)
{
    // the percentage in hundredths, the product in whole lei rounded once
    const long long hundredths = std::llround(percent * 100);
    const long long product = base * hundredths;   // in 1/10000 of a leu
    const long long whole = product / 10000, rest = product % 10000;
    if (rest >= 5000) return whole + 1;
    if (rest <= -5000) return whole - 1;
    return whole;
}

void SaveFiscalSheet(rr::data::Tdm& dm, const FiscalSheet& sheet, SheetKind kind, const std::array<bool, 12>& months,
                     std::optional<int> incomeType)
{
    if (rr::data::IsVisitor(dm)) throw DbError(rr::data::kNoRightsMessage);
    rr::data::Connection& db = dm.db;
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(db);
    MarkTaxCardWriter(db);
    // the company row before the lines, as the month close takes them
    rr::data::HoldCompanyMonth(db, p);
    // the lines as they stand, locked to the end of the write
    const rr::data::Result r = db.execParams("select luna, " + columnList() + " from " + p +
                                                 "salarizare where idpers = $1 and anul = $2 and luna between 1 and 12 "
                                                 "order by luna for update",
                                             {sheet.idpers, sheet.year});
    std::array<bool, 12> present{};
    for (int i = 0; i < r.rows(); ++i) {
        const std::size_t m = std::size_t(std::stoi(r.text(i, 0)) - 1);
        present[m] = true;
        if (!months[m]) continue;
        const SheetMonth& was = sheet.months[m];
        if (!was.exists) throw rr::data::RowChangedError();
        for (int k = 0; k < kSheetColumns; ++k)
            if (r.value(i, k + 1) != was.read[std::size_t(k)]) throw rr::data::RowChangedError();
    }
    for (std::size_t m = 0; m < 12; ++m) {
        if (!months[m]) continue;
        const SheetMonth& s = sheet.months[m];
        if (s.exists && !present[m]) throw rr::data::RowChangedError();
        // The pay-line columns of the sheet's columns, with the sheet column each comes from.
        std::vector<std::pair<std::string, int>> targets;
        if (kind == SheetKind::BaseFunction) {
            for (int k = 0; k < kSheetColumns; ++k) targets.emplace_back(kSheetColumnNames[k], k);
        } else {
            targets = {{"tb", Tb}, {"venitnet", VenitNet}, {"venitdebaza", VenitNet}, {"impozit", Impozit}};
        }
        std::vector<std::pair<std::string, long long>> set;
        const int luna = int(m) + 1;
        std::vector<rr::data::Value> params{sheet.idpers, luna, sheet.year};
        if (s.exists) {
            // Only the columns the sheet changed: the others keep the line's value exactly
            // (decimals included), whatever the sheet showed of them in whole lei.
            for (const auto& [column, k] : targets)
                if (s.v[std::size_t(k)] != s.shown[std::size_t(k)]) set.emplace_back(column, s.v[std::size_t(k)]);
            if (set.empty()) continue;   // untouched
            std::string sql = "update " + p + "salarizare set ";
            for (std::size_t k = 0; k < set.size(); ++k) {
                sql += (k ? ", " : "") + set[k].first + " = $" + std::to_string(k + 4);
                params.emplace_back(set[k].second);
            }
            db.execParams(sql + " where idpers = $1 and luna = $2 and anul = $3", params);
            continue;
        }
        for (const auto& [column, k] : targets) set.emplace_back(column, s.v[std::size_t(k)]);
        // a new line only for a month up to the working month that the sheet gives a value
        const bool after = sheet.year > dm.anulCurent || (sheet.year == dm.anulCurent && luna > dm.lunaCurenta);
        bool any = false;
        for (const auto& c : set) any = any || c.second != 0;
        if (after || !any) continue;
        std::string cols = "idpers, luna, anul", vals = "$1, $2, $3";
        for (std::size_t k = 0; k < set.size(); ++k) {
            cols += ", " + set[k].first;
            vals += ", $" + std::to_string(k + 4);
            params.emplace_back(set[k].second);
        }
        db.execParams("insert into " + p + "salarizare (" + cols + ") values (" + vals + ")", params);
    }
    if (incomeType)
        db.execParams("update " + p + "personal set tipvenitff2 = $2 where id = $1 and tipvenitff2 is distinct from $2",
                      {sheet.idpers, *incomeType});
    tx.commit();
}

} // namespace rr::declarations::taxcards
