/*
 * Reads one pay line's columns and JSON keys as text, number, whole number or flag. A line draws
 * its values either from a row of a query result, through a map of column places shared by the
 * rows, or from named values it holds itself; raw chooses between the two and the other column
 * readings go through it. The JSON text is taken once, at construction. Amounts given to include
 * are kept apart and join only number and whole.
 */
#include "declarations/d112/PayLine.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "preview/ReportTexts.h"
#include "ground/Define.h"
#include "ground/JsonText.h"

namespace rr::declarations::d112 {

// emplace keeps the first place when two columns of the result share a name.
std::shared_ptr<const PayLine::Columns> PayLine::columnsOf(const rr::data::Result& r)
{
    auto c = std::make_shared<Columns>();
    for (int i = 0; i < r.columns(); ++i) c->emplace(r.columnName(i), i);
    return c;
}

// Holds a pointer to the result, not a copy, so the result must outlive the line.
PayLine::PayLine(const rr::data::Result& r, int row, std::shared_ptr<const Columns> columns)
    : result_(&r), row_(row), columns_(std::move(columns))
{
    json_ = text("myjson");
}

PayLine::PayLine(std::map<std::string, std::string> values)
{
    for (auto& [k, v] : values) values_.emplace(k, std::move(v));
    json_ = text("myjson");
}

std::optional<std::string_view> PayLine::raw(std::string_view column) const
{
    if (result_) {
        const auto at = columns_->find(column);
        if (at == columns_->end() || result_->isNull(row_, at->second)) return std::nullopt;
        return std::string_view(result_->rawValue(row_, at->second));
    }
    const auto at = values_.find(column);
    if (at == values_.end()) return std::nullopt;
    return std::string_view(at->second);
}

std::string PayLine::text(std::string_view column) const
{
    const auto v = raw(column);
    return v ? std::string(*v) : std::string();
}

rr::Decimal PayLine::columnNumber(std::string_view column) const
{
    const auto v = raw(column);
    if (!v || v->empty()) return {};
    const auto d = rr::Decimal::parse(*v);
    if (!d) throw PayLineError("valoarea \"" + std::string(*v) + "\" din coloana " + std::string(column) + " nu este un numar");
    return *d;
}

std::int64_t PayLine::included(std::string_view column) const
{
    for (const auto& [name, amount] : included_)
        if (name == column) return amount;
    return 0;
}

rr::Decimal PayLine::number(std::string_view column) const
{
    const rr::Decimal d = columnNumber(column);
    if (included_.empty()) return d;
    return d + rr::Decimal::fromInt(included(column));
}

std::int64_t PayLine::whole(std::string_view column) const
{
    const std::int64_t w = Rounded(columnNumber(column));
    // The column is rounded before the amount is added: 10.5 with 3 included gives 11 + 3 = 14.
    return included_.empty() ? w : w + included(column);
}

void PayLine::include(std::string_view column, std::int64_t amount)
{
    // Amounts for the same column are merged, so a column has one entry and included can stop at
    // the first match.
    for (auto& [name, sum] : included_)
        if (name == column) {
            sum += amount;
            return;
        }
    included_.emplace_back(std::string(column), amount);
}

bool PayLine::flag(std::string_view column) const
{
    const auto v = raw(column);
    return v && rr::data::isBooleanTrueText(std::string(*v));
}

std::int64_t PayLine::jsonWhole(std::string_view key) const
{
    const std::string v = rr::JsonGetValue(json_, key);
    try {
        return rr::StrToIntOrZero(v);
    } catch (const std::exception&) {
        throw PayLineError("persoana " + personName() + ": valoarea \"" + v + "\" a cheii " + std::string(key) +
                           " din datele de plata nu este un numar intreg");
    }
}

bool PayLine::jsonCondition(std::string_view key) const { return rr::JsonGetValue(json_, key) == "t"; }

rr::Decimal PayLine::jsonNumber(std::string_view key) const
{
    const std::string v = rr::JsonGetValue(json_, key);
    if (v.empty()) return {};
    const auto d = rr::Decimal::parse(v);
    if (!d)
        throw PayLineError("persoana " + personName() + ": valoarea \"" + v + "\" a cheii " + std::string(key) +
                           " din datele de plata nu este un numar");
    return *d;
}

std::string PayLine::personName() const
{
    return rr::preview::TrimReportWord(text("nume")) + " " + rr::preview::TrimReportWord(text("prenume"));
}

std::int64_t RoundedQuotient(std::int64_t n, std::int64_t d)
{
    if (d == 0) return 0;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const std::int64_t q = n / d, r = n % d;
    // The remainder has the sign of the dividend, so its size is compared: -7 / 2 gives q = -3 and
    // r = -1, 2 * 1 >= 2, hence -4.
    if (2 * (r < 0 ? -r : r) >= d) return n < 0 ? q - 1 : q + 1;
    return q;
}

std::int64_t CutQuotient(std::int64_t n, std::int64_t d) { return d == 0 ? 0 : n / d; }

// raw counts ten-thousandths: 2.5 is 25000, which rounds to 3 here and is cut to 2 by Cut.
std::int64_t Rounded(const rr::Decimal& d) { return RoundedQuotient(d.raw(), 10000); }
std::int64_t Cut(const rr::Decimal& d) { return d.raw() / 10000; }

} // namespace rr::declarations::d112
