#include "data/ClosedMonth.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <cctype>

namespace rr::data {

void HoldCompanyMonth(Connection& db, const std::string& prefixSchema)
{
    std::string schema = prefixSchema;
    if (!schema.empty() && schema.back() == '.') schema.pop_back();
    db.execParams("select 1 from " + prefixSchema + "luna_inchisa_firma($1)", {Value(schema)});
}

std::optional<std::string> ClosedMonthMessage(const std::exception& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db || db->sqlState() != kSqlStateClosedMonth) return std::nullopt;
    // The primary text alone: without the severity the connection puts before it and the
    // context lines the server may add after it.
    std::string text = db->what();
    if (const auto colon = text.find(":  "); colon != std::string::npos && colon < 10) text.erase(0, colon + 3);
    if (const auto eol = text.find('\n'); eol != std::string::npos) text.erase(eol);
    return text;
}

bool TellClosedMonth(Tdm& dm, const std::exception& e)
{
    const auto text = ClosedMonthMessage(e);
    if (!text) return false;
    rr::dialogs().error(*text);
    if (rr::dialogs().askYesNo(kRereadWorkingMonthQuestion, "ATENTIE!") && dm.rereadWorkingMonth) dm.rereadWorkingMonth();
    return true;
}

const std::vector<std::string>& PersonMonthTables()
{
    static const std::vector<std::string> tables = {"salarizare",  "persoanesporuri", "persoaneretineri", "concediimedicale",
                                                    "conturilabanci", "prezenta",      "alte_sume",        "stimulente",
                                                    "cumulsialtele", "acord"};
    return tables;
}

std::optional<ClosedMonthUse> FindClosedMonthUse(Tdm& dm, const std::vector<std::string>& tables, const std::string& where,
                                                 const std::vector<Value>& params)
{
    if (tables.empty() || dm.numeSchema.empty()) return std::nullopt;
    // The company's working month, as the server's guard reads it.
    const auto month = dm.db.execParams("select luna, anul from public.scheme_salarii where nume = $1 order by id limit 1",
                                        {Value(dm.numeSchema)});
    if (month.rows() == 0 || !month.value(0, 0) || !month.value(0, 1)) return std::nullopt;
    ClosedMonthUse use;
    use.lunaFirma = std::stoi(*month.value(0, 0));
    use.anulFirma = std::stoi(*month.value(0, 1));
    const size_t n = params.size();
    std::string sql = "select min(anul * 100 + luna), count(*) from (";
    std::vector<Value> bound = params;
    for (size_t i = 0; i < tables.size(); ++i) {
        // Each table's condition gets the parameters again, numbered after the previous ones.
        std::string condition;
        for (size_t at = 0; at < where.size(); ++at) {
            if (where[at] != '$' || at + 1 >= where.size() || !std::isdigit(static_cast<unsigned char>(where[at + 1]))) {
                condition += where[at];
                continue;
            }
            size_t end = at + 1;
            while (end < where.size() && std::isdigit(static_cast<unsigned char>(where[end]))) ++end;
            const size_t k = std::stoul(where.substr(at + 1, end - at - 1));
            condition += "$" + std::to_string(k + i * n + 2);
            at = end - 1;
        }
        if (i > 0) sql += " union all ";
        sql += "select luna, anul from " + dm.prefixSchema + dm.db.quoteIdentifier(tables[i]) + " where (" + condition +
               ") and (anul, luna) < ($1, $2)";
        if (i > 0) bound.insert(bound.end(), params.begin(), params.end());
    }
    sql += ") as closed";
    bound.insert(bound.begin(), {Value(use.anulFirma), Value(use.lunaFirma)});
    const auto r = dm.db.execParams(sql, bound);
    if (r.rows() == 0 || !r.value(0, 0)) return std::nullopt;
    const int first = std::stoi(*r.value(0, 0));
    use.anul = first / 100;
    use.luna = first % 100;
    use.rows = std::stoll(*r.value(0, 1));
    return use;
}

void ReportSaveError(Tdm& dm, const std::exception& e)
{
    if (!TellClosedMonth(dm, e)) rr::dialogs().error(e.what());
}

} // namespace rr::data
