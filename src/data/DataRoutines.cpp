#include "data/DataRoutines.h"

#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <cmath>
#include <cstdio>

namespace rr::data {

bool IsVisitor(const Tdm& dm) { return dm.guest && !dm.administrare; }

bool RefusedToVisitor(const Tdm& dm)
{
    if (!IsVisitor(dm)) return false;
    rr::dialogs().information(kNoRightsMessage);
    return true;
}

bool isCompanySchemaName(std::string_view name)
{
    constexpr std::string_view lead = "salarii";
    if (name.size() < lead.size() + 4 || name.substr(0, lead.size()) != lead) return false;
    for (char c : name.substr(lead.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

std::string FieldToSqlLiteral(const Field& field)
{
    auto text = field.text();
    if (!text) return "NULL";
    switch (field.type()) {
    case FieldType::Integer:
    case FieldType::LargeInt: return std::to_string(field.asLargeInt());
    case FieldType::Boolean: return field.asBoolean() ? "true" : "false";
    case FieldType::Float: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", field.asFloat());
        return buf;
    }
    case FieldType::Numeric: return *text;
    case FieldType::Date: return "'" + formatDate(field.asDate()) + "'";
    case FieldType::Time: {
        // The server writes hh:mm:ss[.ffffff]; the literal keeps whole seconds.
        return "'" + text->substr(0, 8) + "'";
    }
    case FieldType::DateTime: {
        DateTime t = field.asDateTime();
        return "'" + formatDateTime(t) + "'";
    }
    default: return "'" + rr::SqlQuote(*text) + "'";
    }
}

long long ZeroEmptyNumbers(Connection& db, const std::string& table, const std::vector<std::string>& columns,
                           const std::string& where, const std::vector<Value>& params)
{
    if (columns.empty()) return 0;
    std::string sets, empty, count;
    for (const std::string& c : columns) {
        const std::string q = db.quoteIdentifier(c);
        sets += (sets.empty() ? "" : ", ") + q + " = coalesce(t." + q + ", 0)";
        empty += (empty.empty() ? "" : " or ") + q + " is null";
        count += (count.empty() ? "" : " + ") + ("(" + q + " is null)::int");
    }
    // The rows' empty numbers are counted as they were read, before the update fills them.
    const Result r = db.execParams("with vechi as (select id, " + count + " as goale from " + table + " where (" + empty +
                                       ") and (" + where + ")), scrise as (update " + table + " t set " + sets +
                                       " from vechi where t.id = vechi.id returning vechi.goale) "
                                       "select coalesce(sum(goale), 0)::bigint from scrise",
                                   params);
    return std::stoll(r.text(0, 0));
}

bool ValueExists(Connection& db, const std::string& prefixSchema, const std::string& table, const std::string& column,
                 const std::string& value)
{
    std::string schema = prefixSchema;
    if (!schema.empty() && schema.back() == '.') schema.pop_back();
    if (!schema.empty() && !isCompanySchemaName(schema))
        throw DbError("'" + schema + "' is not the schema of a company");
    if (!isPlainSqlName(table) || table.find('.') != std::string::npos || !isPlainSqlName(column) ||
        column.find('.') != std::string::npos)
        throw DbError("invalid table or column name: " + table + "." + column);
    std::string from = (schema.empty() ? "" : db.quoteIdentifier(schema) + ".") + db.quoteIdentifier(lowerAscii(table));
    Result r = db.execParams("select 1 from " + from + " where upper(cast(" + db.quoteIdentifier(lowerAscii(column)) +
                                 " as text)) = $1 limit 1",
                             {value});
    return r.rows() > 0;
}

} // namespace rr::data
