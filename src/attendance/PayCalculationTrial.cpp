#include "attendance/PayCalculationTrial.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DbError.h"

#include <algorithm>
#include <cctype>

namespace rr::attendance {

using rr::data::Tdm;
using rr::data::Value;

std::optional<PayLineKey> ReadPayLineKey(Tdm& dm, long long payLineId)
{
    auto r = dm.db.execParams("select id, idpers, luna, anul from " + dm.prefixSchema + "salarizare where id = $1",
                              {payLineId});
    if (r.rows() == 0 || r.isNull(0, 1) || r.isNull(0, 2) || r.isNull(0, 3)) return std::nullopt;
    PayLineKey k;
    k.id = std::stoll(r.text(0, 0));
    k.idpers = std::stoll(r.text(0, 1));
    k.luna = std::stoi(r.text(0, 2));
    k.anul = std::stoi(r.text(0, 3));
    return k;
}

namespace {

// A column name of the pay line: plain lower-case letters, digits and underscores only; it is
// also written quoted.
bool plainColumnName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::islower(c) || std::isdigit(c) || c == '_';
    });
}

} // namespace

std::optional<std::map<std::string, std::string>> CalculateWithPayLine(Tdm& dm, const PayLineKey& key,
                                                                       const std::vector<PayLineValue>& values,
                                                                       bool withoutLeave)
{
    rr::data::Transaction trial(dm.db);   // a savepoint when a transaction is already open
    if (!values.empty()) {
        std::string sql = "update " + dm.prefixSchema + "salarizare set ";
        std::vector<Value> params;
        for (const PayLineValue& v : values) {
            if (!plainColumnName(v.column))
                throw rr::data::DbError("Coloana necunoscuta a liniei de salarizare: " + v.column);
            if (!params.empty()) sql += ", ";
            params.push_back(v.value);
            sql += dm.db.quoteIdentifier(v.column) + " = $" + std::to_string(params.size());
        }
        params.emplace_back(static_cast<long long>(key.id));
        sql += " where id = $" + std::to_string(params.size());
        dm.db.execParams(sql, params);
    }
    if (withoutLeave) {
        // No holiday pay, no paid free days, no sick pay: neither the line's own amounts nor
        // the certificates of the month (all rolled back with the trial).
        dm.db.execParams("update " + dm.prefixSchema +
                             "salarizare set zileco = 0, surplus_co = 0, zlp = 0, suma_cmu = 0, suma_cma = 0, "
                             "suma_cmr = 0, suma_cmru = 0, suma_cml = 0 where id = $1",
                         {static_cast<long long>(key.id)});
        dm.db.execParams("delete from " + dm.prefixSchema + "concediimedicale where idpers = $1 and luna = $2 and anul = $3",
                         {static_cast<long long>(key.idpers), key.luna, key.anul});
    }
    auto r = dm.db.execParams("select * from " + dm.prefixSchema + "calcul_stat(-1, $1, $2, $3, 0, 1)",
                              {key.luna, key.anul, key.idpers});
    const int idCol = r.columnIndex("idpers");
    for (int row = 0; row < r.rows(); ++row) {
        if (idCol >= 0 && r.text(row, idCol) != std::to_string(key.idpers)) continue;
        std::map<std::string, std::string> out;
        for (int c = 0; c < r.columns(); ++c) out[r.columnName(c)] = r.text(row, c);
        return out;   // the trial's destructor rolls the changes back
    }
    return std::nullopt;
}

std::optional<long long> CurrentPayLineId(Tdm& dm, rr::data::Dataset& paylines)
{
    if (!paylines.active() || paylines.isEmpty()) return std::nullopt;
    const Oid salarizare = dm.db.tableOid(dm.prefixSchema + "salarizare");
    const auto& defs = paylines.fieldDefs();
    for (int i = 0; i < int(defs.size()); ++i)
        if (defs[std::size_t(i)].name == "id" && salarizare != 0 && defs[std::size_t(i)].table == salarizare) {
            rr::data::Field f = paylines.field(i);
            if (f.isNull()) return std::nullopt;
            return f.asLargeInt();
        }
    for (const char* name : {"id_1", "idsal"})
        if (paylines.hasField(name) && !paylines.field(name).isNull()) return paylines.field(name).asLargeInt();
    return std::nullopt;
}

std::vector<PayLineValue> PendingPayLineValues(Tdm& dm, rr::data::Dataset& paylines)
{
    std::vector<PayLineValue> out;
    if (!paylines.isEditing()) return out;
    const Oid salarizare = dm.db.tableOid(dm.prefixSchema + "salarizare");
    const auto& defs = paylines.fieldDefs();
    for (int i = 0; i < int(defs.size()); ++i) {
        const rr::data::FieldDef& d = defs[std::size_t(i)];
        if (salarizare == 0 || d.table != salarizare) continue;
        if (d.name == "id" || d.name == "idpers" || d.name == "luna" || d.name == "anul") continue;
        rr::data::Field f = paylines.field(i);
        const std::optional<std::string> now = f.text();
        if (now == f.oldText()) continue;
        // the server's own text of the value, as the dataset keeps it
        out.push_back({d.name, now ? Value(*now) : Value()});
    }
    return out;
}

rr::Decimal DecimalOf(const std::map<std::string, std::string>& row, const std::string& column)
{
    auto it = row.find(column);
    if (it == row.end()) return {};
    return rr::Decimal::parse(it->second).value_or(rr::Decimal{});
}

long long WholeLei(const std::map<std::string, std::string>& row, const std::string& column)
{
    return RoundWhole(DecimalOf(row, column));
}

long long RoundWhole(rr::Decimal x) { return x.round(0).raw() / rr::Decimal::kOne; }
long long TruncateWhole(rr::Decimal x) { return x.raw() / rr::Decimal::kOne; }

} // namespace rr::attendance
