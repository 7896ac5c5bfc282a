/*
 * Presents a PostgreSQL result as a scrollable, filtered and sorted set of rows and writes edits
 * back one row at a time. A fetch gives a Result, readRows makes rows_ that point into it, and
 * rebuildView fills view_ with indexes into rows_; cursor_ is a position in view_, so a row number
 * and a visible position are different things. An edit works in editBuf_ while oldBuf_ keeps what
 * was read. When an existing row is changed on the server, it is first locked and compared with
 * oldBuf_, and a mismatch ends in RowChangedError. Observers and the before/after callbacks run
 * along the way, and reads_ lets post see whether a callback has already read the rows again.
 */
#include "data/Dataset.h"

#include "data/FilterExpression.h"
#include "ground/Dialogs.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace rr::data {

namespace {

// The casts to unsigned char are needed: UTF-8 bytes above 0x7F are negative where char is signed,
// and isspace is undefined for those. A text made of blanks gives an empty string, which the
// callers use as their test for "nothing here".
std::string trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Separators are both ";" and ",", and blank pieces are dropped: "a; ,b desc" gives "a" and "b
// desc". A sort direction stays attached to its name; compareSort and Table::fetch split it off
// later.
std::vector<std::string> splitNames(std::string_view list)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : list) {
        if (c == ';' || c == ',') {
            if (!trim(cur).empty()) out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece has no separator after it, so it is added here.
    if (!trim(cur).empty()) out.push_back(trim(cur));
    return out;
}

// A digit may continue a name but not start one. That keeps scanSql from taking the ":2" of a
// slice such as a[1:2] for a parameter.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Scans SQL text; calls onParam(name, start, end) for ":name" and onSemicolon(pos) for a ";"
// outside quoted parts.
template <class OnParam, class OnSemicolon>
void scanSql(const std::string& s, OnParam onParam, OnSemicolon onSemicolon)
{
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        char c = s[i];
        if (c == '\'') {
            // A backslash escapes only in an E'...' string, and the E must stand alone. In
            // E'it\'s' the inner quote is skipped; in like'a\' the "e" ends a longer word, so the
            // backslash is plain text and the quote after it closes the string. Misjudging this
            // would shift every later quote, and with it the parameters and semicolons found.
            bool escapes = i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') && (i < 2 || !isIdentChar(s[i - 2]));
            ++i;
            while (i < n) {
                if (escapes && s[i] == '\\') {
                    i += 2;
                    continue;
                }
                if (s[i] == '\'') {
                    // A doubled apostrophe is a character of the string, not its end, so both are
                    // stepped over together.
                    if (i + 1 < n && s[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote. For an unclosed string this leaves i beyond n, which
            // ends the scan.
            ++i;
        } else if (c == '"') {
            // Doubled quotes inside an identifier need no case of their own: "a""b" is read as two
            // quoted parts side by side, with nothing between them to scan.
            ++i;
            while (i < n && s[i] != '"') ++i;
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            // A comment that is not closed swallows the rest of the text, so nothing in it counts
            // as a parameter or a separator.
            i = e == std::string::npos ? n : e + 2;
        } else if (c == '$' && (i == 0 || !isIdentChar(s[i - 1]))) {
            // Looks for a dollar-quote tag. The digit test stops "$1" at once, so a numbered
            // placeholder is not mistaken for an opening tag, while "$$" and "$body$" both reach
            // the "$" checked below.
            size_t j = i + 1;
            while (j < n && isIdentChar(s[j]) && !std::isdigit(static_cast<unsigned char>(s[i + 1]))) ++j;
            if (j < n && s[j] == '$') {
                // The tag includes both dollar signs, and the whole body up to its next occurrence
                // is skipped. A function body with semicolons and colons inside therefore stays in
                // one statement.
                std::string tag = s.substr(i, j - i + 1);
                size_t e = s.find(tag, j + 1);
                i = e == std::string::npos ? n : e + tag.size();
            } else {
                i = j;
            }
        } else if (c == ':') {
            // "::" is a cast and ":=" an assignment. Taking both characters at once keeps x::date
            // from producing a parameter named "date".
            if (i + 1 < n && (s[i + 1] == ':' || s[i + 1] == '=')) {
                i += 2;
            } else if (i + 1 < n && isIdentStart(s[i + 1])) {
                size_t j = i + 1;
                while (j < n && isIdentChar(s[j])) ++j;
                // The name is passed without its colon, but start and end cover the colon too, so
                // the caller can replace the whole ":name".
                onParam(s.substr(i + 1, j - i - 1), i, j);
                i = j;
            } else {
                ++i;
            }
        } else if (c == ';') {
            onSemicolon(i);
            ++i;
        } else {
            ++i;
        }
    }
}

bool blank(const std::string& s)
{
    // A statement made only of blanks and comments is no statement.
    bool any = false;
    size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s.compare(i, 2, "--") == 0) {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t e = s.find("*/", i + 2);
            i = e == std::string::npos ? s.size() : e + 2;
        } else {
            any = true;
            break;
        }
    }
    return !any;
}

std::string lowerUtf8(std::string_view s)
{
    // ASCII and the Romanian capitals (Ă Â Î Ș Ț and their cedilla forms) in lower case.
    std::string out;
    // The output has as many bytes as the input, because the mappings below replace one byte by
    // one byte. A lead byte cut off at the end is copied unchanged.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out += char(std::tolower(c));
        } else if (c == 0xC3 && i + 1 < s.size()) {
            unsigned char d = s[i + 1];
            // In this block the small letter lies 0x20 above its capital: Â (C3 82) becomes â (C3
            // A2). 0x97 is left out because it is the multiplication sign, not a letter.
            if (d >= 0x80 && d <= 0x9E && d != 0x97) d += 0x20;
            out += char(c);
            out += char(d);
            ++i;
        } else if ((c == 0xC4 || c == 0xC5 || c == 0xC8) && i + 1 < s.size()) {
            unsigned char d = s[i + 1];
            // Latin Extended-A and the comma-below letters pair capitals (even) with small (odd).
            bool pairs = c == 0xC8 ? (d >= 0x98 && d <= 0x9B) : true;
            // Adding 1 to an even second byte gives the small letter: Ă (C4 82) becomes ă (C4 83),
            // Ș (C8 98) becomes ș (C8 99). The excluded ranges are the stretch where capitals sit
            // on odd code points instead.
            if (pairs && (d % 2 == 0) && !(c == 0xC4 && d >= 0xB8) && !(c == 0xC5 && d < 0x8A)) d += 1;
            else if (c == 0xC5 && d < 0x89 && d % 2 == 1) d += 1;   // Ĺ..Ň start on odd code points
            out += char(c);
            out += char(d);
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

// The whole trimmed text must be a number: "12.5" passes, "12abc" and a blank text do not.
// from_chars ignores the locale, so the decimal separator is "." whatever the workstation's
// settings are.
bool parseDouble(std::string_view s, double& out)
{
    std::string t = trim(s);
    if (t.empty()) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool isNumericType(FieldType t)
{
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float ||
           t == FieldType::Numeric;
}

// Compares two server texts of one column: <0, 0, >0; nulls first.
int compareValues(const std::optional<std::string>& a, const std::optional<std::string>& b, FieldType t,
                  bool caseInsensitive)
{
    // Covers both null cases in one step: null against a text gives 0 - 1 = -1, a text against
    // null gives 1, two nulls give 0. Past this line both sides may be dereferenced.
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    // Numbers are compared by value, since as texts "10" would come before "9". When no number
    // comparison is possible, the code goes on to compare the texts.
    if (isNumericType(t))
        if (auto c = compareNumberTexts(*a, *b)) return *c;
    if (t == FieldType::Boolean) return int(isBooleanTrueText(*a)) - int(isBooleanTrueText(*b));
    if (caseInsensitive) {
        // Folding both sides with lowerUtf8 also brings Romanian capitals and small letters
        // together. The order that results is by bytes, not by the rules of a language.
        std::string x = lowerUtf8(*a), y = lowerUtf8(*b);
        return x.compare(y);
    }
    return a->compare(*b);
}

// A server text (or null) as a bound value of unknown type.
void pushText(std::vector<Value>& out, const std::optional<std::string>& v)
{
    if (v)
        out.emplace_back(*v);
    else
        out.emplace_back();
}

// "UPDATE 1", "INSERT 0 1", "DELETE 0": the statement wrote rows (and affectedRows counts them).
bool writesRows(const Result& r)
{
    // The command tag tells a write from a select or a function call. UpdateSql::apply relies on
    // this to check the row count of writing statements alone.
    const char* tag = r.raw() ? PQcmdStatus(r.raw()) : nullptr;
    if (!tag) return false;
    const std::string_view t(tag);
    return t.starts_with("INSERT ") || t.starts_with("UPDATE ") || t.starts_with("DELETE ") || t.starts_with("MERGE ");
}

// The lock order of the month tables' writers: the company row first, then the rows. Every
// statement that writes a month table (salarizare and the others carrying the trigger
// luna_inchisa_asteapta) holds the company row before it touches a row of its own, and the
// month close holds that row from its start; a save that locks its rows itself, before its
// statements run, takes the company row first the same way (luna_inchisa_firma, FOR SHARE to
// the end of the transaction). A save during a close then waits for the close, holding no row
// the close needs, and the guard refuses it once the month is closed: no deadlock, and the
// close is never the one the server gives up. Nothing is held for tables without the trigger
// (or with it disabled).
struct CompanyMonth {
    std::string schema;
    std::vector<Oid> guarded;   // the tables given that carry the guard
    std::optional<int> luna, anul;   // the company's working month once held (none: not checked)
};

// An empty result means that no guarded table is among those given and no company row was locked.
// It must run inside the caller's transaction: the lock lasts until that transaction ends, so
// outside one it would be gone before the rows are written.
std::optional<CompanyMonth> holdCompanyBeforeRows(Connection& db, const std::vector<Oid>& tables)
{
    if (tables.empty()) return std::nullopt;
    std::string oids;
    // Joins the OIDs into one array literal such as {101,102}, so the query has a single parameter
    // however many tables are given.
    for (Oid t : tables) oids += (oids.empty() ? "" : ",") + std::to_string(t);
    Result guarded = db.execPrepared("select g.tgrelid, n.nspname from pg_catalog.pg_trigger g join pg_catalog.pg_class c on "
                                     "c.oid = g.tgrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace where "
                                     "g.tgrelid = any($1::oid[]) and g.tgname = 'luna_inchisa_asteapta' and g.tgenabled <> 'D' "
                                     "order by n.nspname, g.tgrelid",
                                     {Value("{" + oids + "}")});
    if (guarded.rows() == 0) return std::nullopt;
    CompanyMonth out;
    // The result is sorted by schema, so row 0 names the schema whose company is held. The loop
    // below keeps the tables of that schema alone, which ensures that a row is judged by its own
    // company's month.
    out.schema = guarded.text(0, 1);
    for (int i = 0; i < guarded.rows(); ++i)
        if (guarded.text(i, 1) == out.schema) out.guarded.push_back(Oid(std::stoul(guarded.text(i, 0))));
    // The tax-card writers may change their columns of closed months: the guard alone judges them.
    Result month = db.execPrepared("select f.luna, f.anul, coalesce(current_setting('riradur.fisa_fiscala', true), '') = 'on' "
                                   "from " + db.quoteIdentifier(out.schema) + ".luna_inchisa_firma($1) f",
                                   {Value(out.schema)});
    // When the month is unknown or the tax-card setting is on, luna and anul stay empty. The
    // company row has been locked all the same; refuseClosedMonth then simply returns.
    if (month.rows() > 0 && month.value(0, 0) && month.value(0, 1) && month.text(0, 2) != "t") {
        out.luna = std::stoi(month.text(0, 0));
        out.anul = std::stoi(month.text(0, 1));
    }
    return out;
}

// A row read in (luna, anul) of a month the company has closed (a close may have ended while
// the save waited for it) is refused as the guard refuses it, before its values are compared:
// the server raises the closed-month refusal (SQLSTATE RRL01) with its message.
void refuseClosedMonth(Connection& db, const CompanyMonth& company, const std::optional<std::string>& luna,
                       const std::optional<std::string>& anul)
{
    // Without both months there is nothing to compare, so the row is let through here and the
    // table's own trigger decides.
    if (!company.luna || !company.anul || !luna || !anul) return;
    int l = 0, a = 0;
    if (std::from_chars(luna->data(), luna->data() + luna->size(), l).ec != std::errc() ||
        std::from_chars(anul->data(), anul->data() + anul->size(), a).ec != std::errc())
        return;
    // The year is compared first, then the month. With the company working in month 5, a row of
    // month 5 or later in the same year passes; month 4 of that year, or month 12 of the year
    // before, goes on to the refusal.
    if (a > *company.anul || (a == *company.anul && l >= *company.luna)) return;
    db.execPrepared("select " + db.quoteIdentifier(company.schema) + ".luna_inchisa_refuza($1, $2, $3, $4)",
                    {Value(l), Value(a), Value(*company.luna), Value(*company.anul)});
}

} // namespace

// Gives other units the same folding that sorting and case-insensitive searches use here, so their
// results agree.
std::string lowerForCompare(std::string_view s) { return lowerUtf8(s); }

// PostgreSQL's built-in types have fixed OIDs, so they can be matched as constants. Enums, domains
// over other types and extension types get their OIDs per database and arrive through the default
// as Text. OID 26 is unsigned 32-bit, which is why it goes with LargeInt and not Integer.
FieldType fieldTypeOfOid(Oid oid)
{
    switch (oid) {
    case 16: return FieldType::Boolean;
    case 21: return FieldType::SmallInt;
    case 23: return FieldType::Integer;
    case 20:
    case 26: return FieldType::LargeInt;
    case 700:
    case 701: return FieldType::Float;
    case 1700:
    case 790: return FieldType::Numeric;
    case 1082: return FieldType::Date;
    case 1083:
    case 1266: return FieldType::Time;
    case 1114:
    case 1184: return FieldType::DateTime;
    case 17: return FieldType::Bytes;
    default: return FieldType::Text;
    }
}

// Accepts "table" or "schema.table" in letters, digits and underscores. "a.b.c" fails at its
// second dot, ".a" and "a..b" at a dot where a name should start, and "a." at the end because
// start is still true. Table::fetch depends on this before joining a name into SQL.
bool isPlainSqlName(std::string_view name)
{
    int dots = 0;
    bool start = true;
    for (char c : name) {
        if (c == '.') {
            if (start || ++dots > 1) return false;
            start = true;
            continue;
        }
        if (start ? !isIdentStart(c) : !isIdentChar(c)) return false;
        start = false;
    }
    return !name.empty() && !start;
}

// ---------------------------------------------------------------- SQL parsing

std::vector<ParsedStatement> parseSqlWithParams(const std::string& sql)
{
    std::vector<ParsedStatement> out;
    // Worked through: "update t set a=:x, b=:y where a<>:X; select :y" becomes "update t set a=$1,
    // b=$2 where a<>$1" with parameters x and y, then " select $1" with y. Numbering starts again
    // for each statement because each is sent with its own value list.
    ParsedStatement cur;
    // Marks how far the source has been copied into cur.text. The pieces between parameters are
    // taken over unchanged, so quoted parts and comments reach the server as written.
    size_t copied = 0;
    auto flush = [&](size_t end) {
        cur.text += sql.substr(copied, end - copied);
        copied = end;
        // A piece without a real statement, such as what follows a final ";", is not kept. The
        // callers can therefore treat an empty list as "no SQL given" and take back() as the last
        // real statement.
        if (!blank(cur.text)) out.push_back(std::move(cur));
        cur = ParsedStatement();
    };
    scanSql(
        sql,
        [&](const std::string& name, size_t b, size_t e) {
            cur.text += sql.substr(copied, b - copied);
            int idx = -1;
            // A name repeated in the same statement, in whatever case, reuses its number, so one
            // bound value serves all its places.
            for (size_t k = 0; k < cur.params.size(); ++k)
                if (iequals(cur.params[k], name)) idx = int(k);
            if (idx < 0) {
                cur.params.push_back(name);
                idx = int(cur.params.size()) - 1;
            }
            cur.text += "$" + std::to_string(idx + 1);
            copied = e;
        },
        [&](size_t pos) {
            flush(pos);
            // flush left copied at the semicolon itself; moving one further keeps it out of the
            // next statement.
            copied = pos + 1;
        });
    flush(sql.size());
    return out;
}

// Splits at the same places as parseSqlWithParams but leaves ":name" untouched and drops the
// semicolons. Use it when the text is not going to be bound.
std::vector<std::string> splitSqlStatements(const std::string& sql)
{
    std::vector<std::string> out;
    size_t start = 0;
    scanSql(
        sql, [](const std::string&, size_t, size_t) {},
        [&](size_t pos) {
            std::string s = sql.substr(start, pos - start);
            if (!blank(s)) out.push_back(s);
            start = pos + 1;
        });
    std::string s = sql.substr(start);
    if (!blank(s)) out.push_back(s);
    return out;
}

// ---------------------------------------------------------------- Field

const std::string& Field::name() const { return ds_->fields_.at(index_).name; }
FieldType Field::type() const { return ds_->fields_.at(index_).type; }

// Goes through Dataset::currentValue, so the same Field shows the edit buffer during an edit, the
// row under test while a filter runs, and the row at the cursor otherwise. A Field holds no value
// of its own.
std::optional<std::string> Field::text() const { return ds_->currentValue(index_); }
bool Field::isNull() const
{
    // Uses currentCell rather than text(), which avoids building a string just to learn whether
    // there is one.
    bool null = false;
    int len = 0;
    ds_->currentCell(index_, null, len);
    return null;
}
std::string Field::asString() const
{
    bool null = false;
    int len = 0;
    const char* p = ds_->currentCell(index_, null, len);
    // The length from currentCell decides where the text ends. Null and an empty text both come
    // back as "", so callers that must tell them apart need isNull or text().
    return null ? std::string() : std::string(p, len);
}

long long Field::asLargeInt() const
{
    auto v = text();
    // Null and the empty text count as 0; a caller for whom they differ has to ask isNull first.
    if (!v || v->empty()) return 0;
    if (type() == FieldType::Boolean) return isBooleanTrueText(*v) ? 1 : 0;
    long long out = 0;
    auto r = std::from_chars(v->data(), v->data() + v->size(), out);
    if (r.ec == std::errc() && r.ptr == v->data() + v->size()) return out;
    double d = 0;
    // A value with decimals is rounded half away from zero: "2.5" gives 3 and "-2.5" gives -3.
    // Whole numbers have returned above, so large ones do not lose digits by passing through a
    // double.
    if (parseDouble(*v, d)) return (long long)std::llround(d);
    throw DbError("'" + *v + "' is not a valid integer value for field " + name());
}

int Field::asInteger() const { return int(asLargeInt()); }

double Field::asFloat() const
{
    auto v = text();
    if (!v || v->empty()) return 0;
    if (type() == FieldType::Boolean) return isBooleanTrueText(*v) ? 1 : 0;
    double d = 0;
    if (parseDouble(*v, d)) return d;
    throw DbError("'" + *v + "' is not a valid number for field " + name());
}

// Keeps amounts exact, where asFloat would go through binary rounding. Null and empty give a zero
// amount, while a text that cannot be read is an error rather than a silent zero.
rr::Decimal Field::asDecimal() const
{
    auto v = text();
    if (!v || v->empty()) return rr::Decimal();
    auto d = rr::Decimal::parse(*v);
    if (!d) throw DbError("'" + *v + "' is not a valid amount for field " + name());
    return *d;
}

bool Field::asBoolean() const
{
    auto v = text();
    if (!v) return false;
    // Besides the server's own form, "1" and "true" in any case are accepted, as values set by the
    // program may be spelled that way. Null and everything else give false.
    return isBooleanTrueText(*v) || *v == "1" || iequals(*v, "true");
}

// Null gives a default-constructed Date, while a text that does not parse throws. The same split
// holds for asDateTime.
Date Field::asDate() const
{
    auto v = text();
    if (!v) return {};
    auto d = parseDate(*v);
    if (!d) throw DbError("'" + *v + "' is not a valid date for field " + name());
    return *d;
}

DateTime Field::asDateTime() const
{
    auto v = text();
    if (!v) return {};
    auto d = parseDateTime(*v);
    if (!d) throw DbError("'" + *v + "' is not a valid date and time for field " + name());
    return *d;
}

// Gives a typed Value according to the column, for passing on as a parameter. Types without a case
// of their own, such as times and bytes, travel as the server's text.
Value Field::value() const
{
    auto v = text();
    if (!v) return Value();
    switch (type()) {
    case FieldType::Boolean: return Value(asBoolean());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: return Value(asLargeInt());
    case FieldType::Float: return Value(asFloat());
    case FieldType::Numeric: {
        auto d = rr::Decimal::parse(*v);
        // A numeric text that Decimal cannot hold is passed on as text instead of being refused,
        // so the value is not lost.
        if (d) return Value(*d);
        return Value(*v);
    }
    case FieldType::Date: return Value(asDate());
    case FieldType::DateTime: return Value(asDateTime());
    default: return Value(*v);
    }
}

std::optional<std::string> Field::oldText() const
{
    // During an insert oldBuf_ is all null, so every old value reads as null. Outside an edit, old
    // and current are the same thing.
    if (ds_->isEditing()) return ds_->oldBuf_.at(index_);
    return ds_->currentValue(index_);
}

void Field::setValue(const Value& v)
{
    // Outside an edit there is no buffer to write to, and the row itself must not change without
    // post. The value is stored in the text form used for parameters, the same form writeRow later
    // compares and binds.
    if (!ds_->isEditing()) throw DbError("Dataset " + ds_->name() + " is not in edit or insert mode");
    ds_->setCurrentValue(index_, v.toParamText());
}

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(Connection* db, std::string name, DatasetKind kind) : db_(db), name_(std::move(name)), kind_(kind) {}

// Data sources still attached are detached, so that they do not keep a pointer to a dataset that
// is gone. The copy is needed because setDataset(nullptr) calls removeObserver, which changes
// observers_ during the loop.
Dataset::~Dataset()
{
    auto copy = observers_;
    for (auto* o : copy)
        if (auto* ds = dynamic_cast<DataSource*>(o)) ds->setDataset(nullptr);
}

void Dataset::addObserver(DatasetObserver* o)
{
    // An observer added twice is kept once, so it gets one call per event and a single
    // removeObserver is enough to detach it.
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void Dataset::removeObserver(DatasetObserver* o) { observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end()); }

void Dataset::notify(void (DatasetObserver::*fn)(Dataset&))
{
    // Works on a copy because an observer may attach or detach others while it is being told,
    // which would invalidate the iteration.
    auto copy = observers_;
    for (auto* o : copy) (o->*fn)(*this);
}

void Dataset::setState(DatasetState s)
{
    // Setting the state it already has tells nobody, so observers see real changes only.
    if (state_ == s) return;
    state_ = s;
    notify(&DatasetObserver::stateChanged);
}

void Dataset::defineFields(std::vector<FieldDef> defs)
{
    // Rows are laid out by field index, so rows read under the old definitions cannot outlive
    // them.
    if (active()) close();
    fields_ = std::move(defs);
}

// Does nothing when already open. beforeOpen runs ahead of fetch, so it can still set parameters;
// if the fetch throws, the dataset has not left its inactive state. afterOpen comes before the
// first afterScroll, and an empty dataset gets no afterScroll.
void Dataset::open()
{
    if (active()) return;
    if (beforeOpen) beforeOpen(*this);
    Result r = fetch();
    readRows(std::move(r));
    setState(DatasetState::Browse);
    rebuildView();
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notify(&DatasetObserver::datasetChanged);
    if (afterOpen) afterOpen(*this);
    if (!view_.empty() && afterScroll) afterScroll(*this);
}

void Dataset::readRows(Result r)
{
    // Counts the times the rows were replaced; post compares it before and after afterPost to see
    // whether its own re-read is still needed.
    ++reads_;
    rows_.clear();
    insertedRow_ = -1;
    modified_ = false;
    // A memory dataset keeps the fields given to defineFields, since its empty result has no
    // columns. The others take names, types and source columns from the result; table and
    // tableColumn are what later make writing back possible.
    if (kind_ != DatasetKind::Memory) {
        fields_.clear();
        for (int c = 0; c < r.columns(); ++c) {
            FieldDef f;
            f.name = r.columnName(c);
            f.typeOid = r.columnType(c);
            f.type = fieldTypeOfOid(f.typeOid);
            f.table = r.columnTable(c);
            f.tableColumn = r.columnTableNumber(c);
            fields_.push_back(std::move(f));
        }
    }
    const int n = r.rows();
    rows_.resize(n);
    // Rows start as pointers into result_, with no text copied. A row gets its own values once it
    // is inserted, posted or read again; from then on source is -1.
    for (int i = 0; i < n; ++i) rows_[i].source = i;
    // The result must stay with the dataset as long as rows have a source in it.
    result_ = std::move(r);
}

// An edit in progress is thrown away, not posted; a caller who wants it saved must post first.
// Fields stay defined, so their indexes and names can still be asked for.
void Dataset::close()
{
    if (!active()) return;
    if (beforeClose) beforeClose(*this);
    setState(DatasetState::Inactive);
    ++reads_;
    rows_.clear();
    view_.clear();
    result_ = Result();
    cursor_ = -1;
    bof_ = eof_ = true;
    editBuf_.clear();
    oldBuf_.clear();
    insertedRow_ = -1;
    modified_ = false;
    notify(&DatasetObserver::datasetChanged);
    if (afterClose) afterClose(*this);
}

void Dataset::refresh()
{
    if (!active()) throw DbError("Dataset " + name_ + " is not open");
    // A modified edit is posted before the rows are fetched, otherwise it would vanish with the
    // old rows.
    checkBrowseMode();
    if (beforeRefresh) beforeRefresh(*this);
    // Keep the current row by its key when the table has one, else by its position.
    std::vector<std::pair<std::string, std::optional<std::string>>> key;
    // The key must be taken before readRows discards the row. If one key column is not among the
    // fields, the whole key is dropped, because part of a key could match another row.
    if (Oid t = targetTable(); t && db_) {
        for (const auto& k : db_->tableInfo(t).keyColumns) {
            int idx = fieldIndex(k);
            if (idx < 0) {
                key.clear();
                break;
            }
            key.emplace_back(k, currentValue(idx));
        }
    }
    int oldPos = cursor_;
    Result r = fetch();
    readRows(std::move(r));
    rebuildView();
    // The fallback when no key matches: with the cursor at 9 and 5 rows left, it goes to 4. This
    // also replaces the position rebuildView has just set.
    cursor_ = view_.empty() ? -1 : std::clamp(oldPos, 0, int(view_.size()) - 1);
    if (!key.empty()) {
        for (int p = 0; p < int(view_.size()); ++p) {
            bool same = true;
            for (const auto& [k, v] : key)
                if (rowValue(view_[p], fieldIndex(k)) != v) {
                    same = false;
                    break;
                }
            if (same) {
                cursor_ = p;
                break;
            }
        }
    }
    bof_ = cursor_ <= 0;
    eof_ = view_.empty();
    notify(&DatasetObserver::datasetChanged);
    if (afterRefresh) afterRefresh(*this);
}

// Returns a pointer into result_ or into the row's own values, valid until either is replaced. The
// row must be a live index into rows_: a deleted one has neither a source nor own values to read.
const char* Dataset::cell(int row, int col, bool& isNull, int& len) const
{
    const Row& r = rows_[row];
    if (r.source >= 0) {
        isNull = result_.isNull(r.source, col);
        len = result_.valueLength(r.source, col);
        return result_.rawValue(r.source, col);
    }
    const auto& v = (*r.own)[col];
    isNull = !v.has_value();
    len = v ? int(v->size()) : 0;
    return v ? v->c_str() : "";
}

std::optional<std::string> Dataset::rowValue(int row, int col) const
{
    // Tolerates a negative row, as currentRow gives when there is none, and an unknown column, by
    // answering null.
    if (row < 0 || col < 0 || col >= int(fields_.size())) return std::nullopt;
    bool isNull = false;
    int len = 0;
    const char* p = cell(row, col, isNull, len);
    if (isNull) return std::nullopt;
    return std::string(p, len);
}

std::optional<std::string> Dataset::currentValue(int col) const
{
    if (col < 0 || col >= int(fields_.size())) throw DbError("Field index out of range in " + name_);
    // The row under test in a filter takes precedence over the edit buffer and the cursor. That is
    // how a filter function that reads fields of the dataset sees the row being judged.
    if (evaluatingRow_ >= 0) return rowValue(evaluatingRow_, col);
    if (isEditing()) return editBuf_[col];
    int row = currentRow();
    if (row < 0) return std::nullopt;
    return rowValue(row, col);
}

// The same order of choice as currentValue, but without copying the text. Both must change
// together, or isNull and asString would disagree with text().
const char* Dataset::currentCell(int col, bool& isNull, int& len) const
{
    if (col < 0 || col >= int(fields_.size())) throw DbError("Field index out of range in " + name_);
    int row = evaluatingRow_ >= 0 ? evaluatingRow_ : currentRow();
    if (evaluatingRow_ < 0 && isEditing()) {
        const auto& v = editBuf_[col];
        isNull = !v.has_value();
        len = v ? int(v->size()) : 0;
        return v ? v->c_str() : "";
    }
    if (row < 0) {
        isNull = true;
        len = 0;
        return "";
    }
    return cell(row, col, isNull, len);
}

void Dataset::setCurrentValue(int col, std::optional<std::string> v)
{
    // Writing the value already there leaves modified_ alone, so moving away from such an edit
    // cancels it instead of sending a write.
    if (editBuf_[col] == v) return;
    editBuf_[col] = std::move(v);
    modified_ = true;
    notify(&DatasetObserver::rowChanged);
}

std::string Dataset::rowText(int visibleRow, int col) const
{
    if (visibleRow < 0 || visibleRow >= int(view_.size())) return {};
    // The row being edited shows what was typed.
    if (isEditing() && visibleRow == cursor_) return editBuf_[col].value_or("");
    return rowValue(view_[visibleRow], col).value_or("");
}

// Ignores case and returns the first match, so of two columns with one name the later can be
// reached by index alone.
int Dataset::fieldIndex(std::string_view name) const
{
    for (int i = 0; i < int(fields_.size()); ++i)
        if (iequals(fields_[i].name, name)) return i;
    return -1;
}

Field Dataset::field(std::string_view name)
{
    int i = fieldIndex(name);
    if (i < 0) throw DbError(std::string(name_) + ": Field '" + std::string(name) + "' not found");
    return Field(this, i);
}

Field Dataset::field(int index)
{
    if (index < 0 || index >= int(fields_.size())) throw DbError("Field index out of range in " + name_);
    return Field(this, index);
}

std::vector<int> Dataset::parseFieldList(std::string_view list) const
{
    std::vector<int> out;
    for (const auto& n : splitNames(list)) {
        int i = fieldIndex(n);
        if (i < 0) throw DbError(name_ + ": Field '" + n + "' not found");
        out.push_back(i);
    }
    return out;
}

// ------------------------------------------------ navigation

void Dataset::doScroll(int newCursor, bool events)
{
    // The cursor moves first, then afterScroll runs, then the observers are told; both see the new
    // row.
    cursor_ = newCursor;
    if (events && afterScroll) afterScroll(*this);
    notify(&DatasetObserver::scrolled);
}

// Leaving the row ends an edit first, by post or cancel, and a refused post throws before the
// cursor moves. On an empty view both ends are true at once.
void Dataset::first()
{
    if (!active()) throw DbError("Dataset " + name_ + " is not open");
    checkBrowseMode();
    if (beforeScroll) beforeScroll(*this);
    bof_ = true;
    eof_ = view_.empty();
    doScroll(view_.empty() ? -1 : 0, true);
}

void Dataset::last()
{
    if (!active()) throw DbError("Dataset " + name_ + " is not open");
    checkBrowseMode();
    if (beforeScroll) beforeScroll(*this);
    eof_ = true;
    bof_ = view_.empty();
    doScroll(int(view_.size()) - 1, true);
}

int Dataset::moveBy(int distance)
{
    if (!active()) throw DbError("Dataset " + name_ + " is not open");
    // This runs before the target is worked out, since cancelling an insert or posting a row may
    // change the cursor.
    checkBrowseMode();
    if (beforeScroll) beforeScroll(*this);
    if (view_.empty()) {
        bof_ = eof_ = true;
        return 0;
    }
    // With 5 rows and the cursor at 3, moveBy(4) aims at 7, is brought back to 4, sets eof_ and
    // returns 1. Calling next() on the last row moves nothing but sets eof_, which is what ends a
    // loop over the rows.
    int target = cursor_ + distance;
    bof_ = eof_ = false;
    if (target >= int(view_.size())) {
        target = int(view_.size()) - 1;
        eof_ = true;
    }
    if (target < 0) {
        target = 0;
        bof_ = true;
    }
    int moved = target - cursor_;
    if (moved != 0) doScroll(target, true);
    return moved;
}

void Dataset::next() { moveBy(1); }
void Dataset::prior() { moveBy(-1); }

void Dataset::setRecNo(int n)
{
    // Record numbers start at 1, positions in view_ at 0. A number out of range is ignored without
    // moving.
    if (n < 1 || n > recordCount()) return;
    moveBy(n - 1 - cursor_);
}

// Searches the visible rows from the top and moves to the first match; when none is found the
// cursor stays. It ends an edit first, even if nothing is found afterwards. One value per field is
// required.
bool Dataset::locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options)
{
    if (!active()) throw DbError("Dataset " + name_ + " is not open");
    checkBrowseMode();
    auto cols = parseFieldList(fields);
    if (cols.size() != values.size()) throw DbError(name_ + ": Locate needs one value per field");
    std::vector<std::optional<std::string>> wanted;
    for (const auto& v : values) wanted.push_back(v.toParamText());
    for (int p = 0; p < int(view_.size()); ++p) {
        bool match = true;
        for (size_t k = 0; k < cols.size() && match; ++k) {
            auto have = rowValue(view_[p], cols[k]);
            const auto& want = wanted[k];
            const FieldType t = fields_[cols[k]].type;
            if (!have || !want) {
                // Null matches null and nothing else, so an empty text does not find a null
                // column.
                match = !have && !want;
                continue;
            }
            if (t == FieldType::Boolean) {
                auto b = [](const std::string& s) { return isBooleanTrueText(s) || s == "1" || iequals(s, "true"); };
                match = b(*have) == b(*want);
            } else if (isNumericType(t)) {
                // Numbers match by value, so the count of decimals does not matter; if they cannot
                // be compared as numbers, the texts must be identical.
                auto c = compareNumberTexts(*have, *want);
                match = c ? *c == 0 : *have == *want;
            } else {
                std::string h = options.caseInsensitive ? lowerUtf8(*have) : *have;
                std::string w = options.caseInsensitive ? lowerUtf8(*want) : *want;
                // With partialKey the wanted text needs to be just the start of the column, so an
                // empty one matches every text that is not null. Numbers and booleans do not reach
                // this line.
                match = options.partialKey ? h.compare(0, w.size(), w) == 0 : h == w;
            }
        }
        if (match) {
            if (beforeScroll) beforeScroll(*this);
            bof_ = p == 0;
            eof_ = false;
            doScroll(p, true);
            return true;
        }
    }
    return false;
}

std::optional<std::string> Dataset::lookup(std::string_view fields, const std::vector<Value>& values,
                                           std::string_view resultField, LocateOptions options)
{
    // Finds without moving: remember the position, search quietly, come back.
    auto cols = parseFieldList(fields);
    // The scan below reads view_ directly: the cursor is not touched, no event fires and an open
    // edit stays open. Stored values are compared, not what is being typed. Not found and a null
    // result look the same to the caller, and caseInsensitive is the one option read.
    int res = fieldIndex(resultField);
    if (res < 0) throw DbError(name_ + ": Field '" + std::string(resultField) + "' not found");
    std::vector<std::optional<std::string>> wanted;
    for (const auto& v : values) wanted.push_back(v.toParamText());
    for (int p = 0; p < int(view_.size()); ++p) {
        bool match = true;
        for (size_t k = 0; k < cols.size() && match; ++k) {
            auto have = rowValue(view_[p], cols[k]);
            match = compareValues(have, wanted[k], fields_[cols[k]].type, options.caseInsensitive) == 0;
        }
        if (match) return rowValue(view_[p], res);
    }
    return std::nullopt;
}

// ------------------------------------------------ filter and sort

void Dataset::setFilter(std::string expression)
{
    // Parsed before the text is stored, so an expression that fails to parse leaves the earlier
    // filter in place. An empty text removes it. The view changes only while filtering is switched
    // on; otherwise the filter waits for setFiltered.
    filterTree_ = expression.empty() ? nullptr : parseFilterExpression(expression);
    filterText_ = std::move(expression);
    if (filtered_ && active()) {
        checkBrowseMode();
        rebuildView(currentRow());
        notify(&DatasetObserver::datasetChanged);
    }
}

void Dataset::setFilterFunction(std::function<bool(Dataset&)> predicate)
{
    filterFn_ = std::move(predicate);
    if (filtered_ && active()) {
        checkBrowseMode();
        rebuildView(currentRow());
        notify(&DatasetObserver::datasetChanged);
    }
}

void Dataset::setFiltered(bool on)
{
    if (filtered_ == on) return;
    filtered_ = on;
    if (active()) {
        // An edit is finished first because rebuildView reassigns the cursor, and the edit buffer
        // belongs to the row at the cursor.
        checkBrowseMode();
        rebuildView(currentRow());
        notify(&DatasetObserver::datasetChanged);
    }
}

bool Dataset::rowVisible(int row)
{
    if (!filtered_) return true;
    evaluatingRow_ = row;
    // Puts evaluatingRow_ back to -1 on every way out, an exception included. Left set,
    // currentValue would go on answering from the tested row instead of the current one.
    struct Reset {
        int& r;
        ~Reset() { r = -1; }
    } reset{evaluatingRow_};
    if (filterTree_) {
        FilterContext ctx{
            [this](const std::string& n) { return fieldIndex(n); },
            [this, row](int col) { return rowValue(row, col); },
            [this](int col) { return fields_[col].type; },
            filterCaseInsensitive,
        };
        if (!evaluateFilter(*filterTree_, ctx)) return false;
    }
    // The expression and the function must both accept the row; the function runs only on rows the
    // expression let through.
    if (filterFn_ && !filterFn_(*this)) return false;
    return true;
}

void Dataset::setSortFields(std::string fields)
{
    // Keeps the earlier order so that a failed change can be undone. While closed, the text is
    // merely stored and is resolved against the fields at the next open.
    std::string previous = std::move(sortText_);
    sortText_ = std::move(fields);
    if (!active()) return;
    try {
        compareSort();   // an unknown field is refused before anything moves
    } catch (...) {
        sortText_ = std::move(previous);
        compareSort();
        throw;
    }
    checkBrowseMode();
    rebuildView(currentRow());
    notify(&DatasetObserver::datasetChanged);
}

void Dataset::compareSort()
{
    // Resolve the sort keys against the fields of the rows just read.
    if (sortText_.empty()) {
        sortKeys_.clear();
        return;
    }
    std::vector<std::pair<int, bool>> keys;
    for (const auto& part : splitNames(sortText_)) {
        std::string name = part;
        bool desc = false;
        // The last word is a direction only if it is "asc" or "desc". "name desc;id" gives name
        // descending and id ascending, while a field name with a blank in it is still looked up
        // whole.
        auto sp = part.find_last_of(" \t");
        if (sp != std::string::npos) {
            std::string dir = lowerAscii(trim(part.substr(sp + 1)));
            if (dir == "desc" || dir == "asc") {
                desc = dir == "desc";
                name = trim(part.substr(0, sp));
            }
        }
        int idx = fieldIndex(name);
        if (idx < 0) throw DbError(name_ + ": Field '" + name + "' not found");
        keys.emplace_back(idx, desc);
    }
    // Assigned only when every part was resolved, so a bad name leaves the earlier keys intact.
    sortKeys_ = std::move(keys);
}

void Dataset::rebuildView(int keepRow)
{
    view_.clear();
    view_.reserve(rows_.size());
    for (int i = 0; i < int(rows_.size()); ++i) {
        // Deleted rows stay in rows_ as empty places, so that the indexes in view_, insertedRow_
        // and rowBeforeInsert_ remain right. Here they are left out of the view.
        if (!rows_[i].own && rows_[i].source < 0) continue;  // deleted
        // A row being inserted is shown whatever the filter says, as its values are not filled in
        // yet.
        if (i == insertedRow_ || rowVisible(i)) view_.push_back(i);
    }
    compareSort();
    if (!sortKeys_.empty()) {
        // A stable sort leaves rows with equal keys in the order the server sent them. The
        // comparison ignores case and puts nulls first, or last when descending.
        std::stable_sort(view_.begin(), view_.end(), [this](int a, int b) {
            for (const auto& [col, desc] : sortKeys_) {
                int c = compareValues(rowValue(a, col), rowValue(b, col), fields_[col].type, true);
                if (c != 0) return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // Without keepRow, or when that row is now filtered out, the cursor goes to the first row.
    cursor_ = view_.empty() ? -1 : 0;
    if (keepRow >= 0) {
        auto it = std::find(view_.begin(), view_.end(), keepRow);
        if (it != view_.end()) cursor_ = int(it - view_.begin());
    }
    bof_ = cursor_ <= 0;
    eof_ = view_.empty();
}

// ------------------------------------------------ changing rows

void Dataset::checkBrowseMode()
{
    if (!active()) throw DbError("Dataset " + name_ + " is not open");
    if (isEditing()) {
        // An edit that changed nothing is cancelled, so an insert left untouched disappears
        // without a statement. A changed one is posted, and an error from that post stops the
        // operation that called this.
        if (modified_)
            post();
        else
            cancel();
    }
}

void Dataset::startInsert(bool atEnd)
{
    if (!active()) throw DbError("Dataset " + name_ + " is not open");
    checkBrowseMode();
    if (beforeInsert) beforeInsert(*this);
    if (beforeScroll) beforeScroll(*this);
    // Remembered by row index, not position, so cancel can find the row again after the view has
    // shifted.
    rowBeforeInsert_ = currentRow();
    Row r;
    r.own = std::make_shared<std::vector<std::optional<std::string>>>(fields_.size());
    rows_.push_back(std::move(r));
    insertedRow_ = int(rows_.size()) - 1;
    // insert places the new row before the current one, append at the end; with no current row
    // both go to the end.
    int pos = atEnd || cursor_ < 0 ? int(view_.size()) : cursor_;
    view_.insert(view_.begin() + pos, insertedRow_);
    cursor_ = pos;
    bof_ = eof_ = false;
    editBuf_.assign(fields_.size(), std::nullopt);
    oldBuf_.assign(fields_.size(), std::nullopt);
    // Cleared before onNewRecord runs. Defaults set there mark the row as modified, so leaving it
    // posts it.
    modified_ = false;
    setState(DatasetState::Insert);
    notify(&DatasetObserver::datasetChanged);
    try {
        if (onNewRecord) onNewRecord(*this);
    } catch (...) {
        // A failing default leaves no half-made row behind.
        view_.erase(view_.begin() + pos);
        // The new row is the last in rows_ and no other index refers to it, so it can be removed
        // outright instead of being left as a deleted place.
        rows_.pop_back();
        insertedRow_ = -1;
        cursor_ = std::min(pos, int(view_.size()) - 1);
        setState(DatasetState::Browse);
        notify(&DatasetObserver::datasetChanged);
        throw;
    }
    if (afterInsert) afterInsert(*this);
    if (afterScroll) afterScroll(*this);
}

void Dataset::append() { startInsert(true); }
void Dataset::insert() { startInsert(false); }

void Dataset::edit()
{
    if (!active()) throw DbError("Dataset " + name_ + " is not open");
    if (isEditing()) return;
    if (view_.empty()) {
        // Editing an empty dataset starts a new row, as the forms expect.
        append();
        return;
    }
    if (beforeEdit) beforeEdit(*this);
    int row = currentRow();
    editBuf_.resize(fields_.size());
    // All columns are copied, those that cannot be written included, so that field reads and
    // UpdateSql parameters find every value in the buffer.
    for (int c = 0; c < int(fields_.size()); ++c) editBuf_[c] = rowValue(row, c);
    oldBuf_ = editBuf_;
    modified_ = false;
    setState(DatasetState::Edit);
    if (afterEdit) afterEdit(*this);
}

void Dataset::post()
{
    if (!isEditing()) return;
    // Outside the try: an exception from beforePost leaves the row in edit, and postError is not
    // called for it.
    if (beforePost) beforePost(*this);
    try {
        writeRow();
    } catch (const RowChangedError&) {
        // Whoever began work for the row in BeforePost undoes it; then the edit is given up
        // and the user sees the row as the server holds it now.
        if (postError) postError(*this);
        const int row = currentRow();
        // The old values are taken over before the buffers are cleared, because rereadRefusedRow
        // needs the key as it was read.
        Values old = std::move(oldBuf_);
        editBuf_.clear();
        oldBuf_.clear();
        modified_ = false;
        // The edit must be over before the re-read: refresh calls checkBrowseMode, which would
        // otherwise post the refused row again.
        setState(DatasetState::Browse);
        rereadRefusedRow(row, std::move(old));
        rr::dialogs().warning(kRowChangedMessage);
        throw;
    } catch (...) {
        // The row stays in edit; whoever began work for it in BeforePost can undo it now.
        if (postError) postError(*this);
        throw;
    }
    int row = currentRow();
    Row& r = rows_[row];
    r.source = -1;
    // editBuf_ now holds the row as stored, because writeRow or UpdateSql::apply may have filled
    // in what the server returned. The view is not rebuilt here, so the row keeps its place until
    // the next rebuild, even if it no longer fits the sort or filter.
    r.own = std::make_shared<Values>(editBuf_);
    insertedRow_ = -1;
    modified_ = false;
    editBuf_.clear();
    oldBuf_.clear();
    setState(DatasetState::Browse);
    notify(&DatasetObserver::rowChanged);
    if (afterPost) {
        // If the count is the same after afterPost, the callback did not replace the rows, and row
        // is still a valid index for the re-read.
        const unsigned reads = reads_;
        afterPost(*this);
        // Its rules may have written to the row (defaults of empty columns); unless they read
        // the rows again themselves, the row is read back so the next edit starts from it.
        if (reads_ == reads) rereadPostedRow(row);
    }
}

void Dataset::cancel()
{
    if (!isEditing()) return;
    if (beforeCancel) beforeCancel(*this);
    bool wasInsert = state_ == DatasetState::Insert;
    if (wasInsert) {
        int pos = cursor_;
        view_.erase(view_.begin() + pos);
        // The abandoned row becomes a deleted place in rows_, as in remove, so other indexes do
        // not shift.
        rows_[insertedRow_].own.reset();
        rows_[insertedRow_].source = -1;
        insertedRow_ = -1;
        cursor_ = view_.empty() ? -1 : std::min(pos, int(view_.size()) - 1);
        // Back to the row that was current before the insert.
        auto it = std::find(view_.begin(), view_.end(), rowBeforeInsert_);
        if (it != view_.end()) cursor_ = int(it - view_.begin());
        eof_ = view_.empty();
        bof_ = cursor_ <= 0;
    }
    editBuf_.clear();
    oldBuf_.clear();
    modified_ = false;
    setState(DatasetState::Browse);
    notify(wasInsert ? &DatasetObserver::datasetChanged : &DatasetObserver::rowChanged);
    if (afterCancel) afterCancel(*this);
    if (wasInsert && afterScroll) afterScroll(*this);
}

// Removing a row that is being inserted just cancels it, and an edit is dropped without saving.
// The server goes first: if its delete throws, the row is still shown. Afterwards the cursor stays
// at the same position, which is the next row, or the last one when the end was removed.
void Dataset::remove()
{
    if (!active()) throw DbError("Dataset " + name_ + " is not open");
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DatasetState::Edit) cancel();
    if (view_.empty()) throw DbError("Cannot perform this operation on an empty dataset");
    if (beforeDelete) beforeDelete(*this);
    if (beforeScroll) beforeScroll(*this);
    deleteRowOnServer();
    int pos = cursor_;
    int row = view_[pos];
    rows_[row].own.reset();
    rows_[row].source = -1;
    view_.erase(view_.begin() + pos);
    cursor_ = view_.empty() ? -1 : std::min(pos, int(view_.size()) - 1);
    eof_ = view_.empty();
    bof_ = cursor_ <= 0;
    notify(&DatasetObserver::datasetChanged);
    if (afterDelete) afterDelete(*this);
    if (afterScroll) afterScroll(*this);
}

Oid Dataset::targetTable() const
{
    // The first field that comes from a table decides which one is written. In a join without
    // UpdateSql, the order of the selected columns therefore matters.
    for (const auto& f : fields_)
        if (f.table) return f.table;
    return 0;
}

void Dataset::writeRow()
{
    const bool inserting = state_ == DatasetState::Insert;
    // With an UpdateSql attached, its statements take over completely, and the code below does not
    // run.
    if (updateSql_) {
        updateSql_->apply(*this, inserting ? UpdateSql::Change::Insert : UpdateSql::Change::Modify);
        return;
    }
    if (cachedOnly()) return;
    if (!db_) throw DbError("Dataset " + name_ + " has no connection");
    Oid t = targetTable();
    if (!t) throw DbError("Dataset " + name_ + " cannot be changed: its rows come from no table");
    const TableInfo& info = db_->tableInfo(t);
    const std::string table = db_->quoteIdentifier(info.schema) + "." + db_->quoteIdentifier(info.name);

    std::vector<int> cols;   // fields of the target table
    for (int c = 0; c < int(fields_.size()); ++c)
        if (fields_[c].table == t && !info.columnName(fields_[c].tableColumn).empty()) cols.push_back(c);
    auto colName = [&](int c) { return db_->quoteIdentifier(info.columnName(fields_[c].tableColumn)); };

    std::string returning;
    for (int c : cols) returning += (returning.empty() ? "" : ",") + colName(c);

    std::vector<Value> values;
    // Adds a value and returns its placeholder, so text and list cannot drift apart. It must be
    // called in the order in which the placeholders are to be numbered.
    auto bindText = [&](const std::optional<std::string>& v) {
        pushText(values, v);
        return "$" + std::to_string(values.size());
    };

    if (inserting) {
        std::string names, params;
        for (int c : cols) {
            // Null columns are left out of the insert, so that the column's default on the server
            // applies; an explicit null would suppress it. RETURNING then brings the defaults and
            // trigger results into the edit buffer.
            if (!editBuf_[c]) continue;
            names += (names.empty() ? "" : ",") + colName(c);
            params += (params.empty() ? "" : ",") + bindText(editBuf_[c]);
        }
        std::string sql = names.empty() ? "insert into " + table + " default values"
                                        : "insert into " + table + " (" + names + ") values (" + params + ")";
        if (!returning.empty()) sql += " returning " + returning;
        Result r = db_->execPrepared(sql, values);
        if (r.rows() > 0)
            for (size_t k = 0; k < cols.size(); ++k) editBuf_[cols[k]] = r.value(0, int(k));
        return;
    }

    // Only the columns changed are written (each once), so what another workstation changed
    // in the other columns meanwhile stays.
    std::vector<int> changed;
    for (int c : cols) {
        if (editBuf_[c] == oldBuf_[c]) continue;
        bool seen = false;
        for (int d : changed) seen = seen || fields_[d].tableColumn == fields_[c].tableColumn;
        if (!seen) changed.push_back(c);
    }
    // Nothing of this table changed, so no statement is sent and no lock taken.
    if (changed.empty()) return;
    const SourceTable s = sourceTables(t).front();
    // Without a full key among the fields, the row is found by comparing its columns, and ctid,
    // PostgreSQL's physical row address, then pins down the one row that was locked.
    const bool byKey = !s.keyFields.empty();
    std::string where;
    std::vector<Value> keyParams;
    // Built from the old values, because the edit may have changed the key itself. A null key
    // cannot point to a stored row and is treated as a changed row.
    if (!rowCondition(s, oldBuf_, true, where, keyParams)) throw RowChangedError();

    Transaction tx(*db_);
    // The company row of a month table first (holdCompanyBeforeRows); then the row is locked,
    // and the columns about to be written must still hold what was read.
    if (const auto company = holdCompanyBeforeRows(*db_, {t})) {
        std::optional<std::string> luna, anul;
        for (int c : cols) {
            const std::string& name = info.columnName(fields_[c].tableColumn);
            if (name == "luna") luna = oldBuf_[c];
            if (name == "anul") anul = oldBuf_[c];
        }
        refuseClosedMonth(*db_, *company, luna, anul);
    }
    std::string current = byKey ? "" : "ctid";
    for (int c : changed) current += (current.empty() ? "" : ",") + colName(c);
    // The row stays locked until the commit, so the comparison below still holds when the update
    // runs. This lock mode does not hold up inserts elsewhere that merely refer to the row through
    // a foreign key. Without a key several rows may look alike, hence the limit to one.
    Result now = db_->execPrepared("select " + current + " from " + table + " where " + where +
                                       (byKey ? "" : " limit 1") + " for no key update",
                                   keyParams);
    if (now.rows() == 0) throw RowChangedError();
    // Without a key the first column of the result is ctid, so the values to compare start one
    // further.
    const int first = byKey ? 0 : 1;
    for (size_t k = 0; k < changed.size(); ++k)
        if (now.value(0, first + int(k)) != oldBuf_[changed[k]]) throw RowChangedError();

    std::string sets;
    for (int c : changed) sets += (sets.empty() ? "" : ",") + colName(c) + "=" + bindText(editBuf_[c]);
    std::string found;
    if (byKey) {
        // Written again, now appending to values: with two changed columns as $1 and $2, a single
        // key column becomes $3. The condition made earlier cannot be reused because its numbering
        // starts at $1.
        rowCondition(s, oldBuf_, true, found, values);
    } else {
        values.emplace_back(now.text(0, 0));
        found = "ctid = $" + std::to_string(values.size()) + "::tid";
    }
    Result r = db_->execPrepared("update " + table + " set " + sets + " where " + found + " returning " + returning, values);
    // Locked and found a moment ago, the row should still be there; no row written means that
    // something on the server suppressed the update, and it must not pass for a save.
    if (r.rows() != 1) throw RowChangedError();
    tx.commit();
    // The row as stored (triggers and column types included).
    for (size_t k = 0; k < cols.size(); ++k)
        if (sameSourceRow(cols[k], oldBuf_)) editBuf_[cols[k]] = r.value(0, int(k));
}

void Dataset::deleteRowOnServer()
{
    if (updateSql_) {
        // The values of the row are both the new and the old ones here.
        editBuf_.resize(fields_.size());
        int row = currentRow();
        for (int c = 0; c < int(fields_.size()); ++c) editBuf_[c] = rowValue(row, c);
        // Both buffers are filled so that ":id" and ":OLD_id" in the delete statement mean the
        // same row.
        oldBuf_ = editBuf_;
        auto restore = [this] {
            editBuf_.clear();
            oldBuf_.clear();
        };
        evaluatingRow_ = -1;
        DatasetState s = state_;
        // Assigned directly and not through setState, so observers do not hear of an edit that
        // does not exist. The old state is put back on both ways out.
        state_ = DatasetState::Edit;   // lets apply() read the buffers
        try {
            updateSql_->apply(*this, UpdateSql::Change::Delete);
        } catch (...) {
            state_ = s;
            restore();
            throw;
        }
        state_ = s;
        restore();
        return;
    }
    if (cachedOnly()) return;
    Oid t = targetTable();
    if (!t) throw DbError("Dataset " + name_ + " cannot be changed: its rows come from no table");
    const TableInfo& info = db_->tableInfo(t);
    const std::string table = db_->quoteIdentifier(info.schema) + "." + db_->quoteIdentifier(info.name);
    std::vector<int> cols, keyCols;
    for (int c = 0; c < int(fields_.size()); ++c)
        if (fields_[c].table == t && !info.columnName(fields_[c].tableColumn).empty()) cols.push_back(c);
    for (const auto& k : info.keyColumns) {
        int found = -1;
        for (int c : cols)
            if (info.columnName(fields_[c].tableColumn) == k) found = c;
        if (found < 0) {
            keyCols.clear();
            break;
        }
        keyCols.push_back(found);
    }
    // Without a full key the row is identified by all its columns from the table.
    if (keyCols.empty()) keyCols = cols;
    std::vector<Value> values;
    std::string where;
    int row = currentRow();
    for (int c : keyCols) {
        // "is not distinct from" treats two nulls as equal, which "=" does not; a null column
        // would otherwise make the condition miss the row.
        pushText(values, rowValue(row, c));
        where += (where.empty() ? "" : " and ") + db_->quoteIdentifier(info.columnName(fields_[c].tableColumn)) +
                 " is not distinct from $" + std::to_string(values.size());
    }
    std::string sql = "delete from " + table + " where " + where;
    if (keyCols.size() != info.keyColumns.size() || info.keyColumns.empty()) {
        // Without a key, delete one row only of those that look the same.
        sql = "delete from " + table + " where ctid = (select ctid from " + table + " where " + where + " limit 1)";
    }
    db_->execPrepared(sql, values);
}

// ------------------------------------------------ the rows on the server

int Dataset::columnField(int f) const
{
    // Maps a field to the first field showing the same table column, or -1 for an expression or a
    // system column, whose number is not positive. With "t.id as x, t.*", both x and id map to the
    // index of x.
    const FieldDef& d = fields_[f];
    if (!d.table || d.tableColumn <= 0) return -1;
    for (int i = 0; i < f; ++i)
        if (fields_[i].table == d.table && fields_[i].tableColumn == d.tableColumn) return i;
    return f;
}

bool Dataset::sameSourceRow(int f, const Values& values) const
{
    // A column shown twice ("sal.id as idsal, sal.*") is the same row's when both agree; a
    // table joined twice shows another row in its second field.
    const int first = columnField(f);
    return first >= 0 && (first == f || values[f] == values[first]);
}

std::vector<Dataset::SourceTable> Dataset::sourceTables(Oid only) const
{
    // Lists the tables behind the fields, each with one field per column. keyFields is filled only
    // when the whole key is shown; empty means that the row cannot be found by key, and the
    // callers test for just that.
    std::vector<SourceTable> out;
    if (!db_) return out;
    for (int f = 0; f < int(fields_.size()); ++f) {
        const FieldDef& d = fields_[f];
        if (!d.table || (only && d.table != only) || columnField(f) != f) continue;
        auto it = std::find_if(out.begin(), out.end(), [&](const SourceTable& s) { return s.table == d.table; });
        if (it == out.end()) {
            SourceTable s;
            s.table = d.table;
            s.info = &db_->tableInfo(d.table);
            out.push_back(std::move(s));
            it = out.end() - 1;
        }
        if (!it->info->columnName(d.tableColumn).empty()) it->fields.push_back(f);
    }
    std::erase_if(out, [](const SourceTable& s) { return s.fields.empty(); });
    for (auto& s : out) {
        for (const auto& k : s.info->keyColumns) {
            int found = -1;
            for (int f : s.fields)
                if (s.info->columnName(fields_[f].tableColumn) == k) {
                    found = f;
                    break;
                }
            if (found < 0) {
                s.keyFields.clear();
                break;
            }
            s.keyFields.push_back(found);
        }
    }
    return out;
}

bool Dataset::rowCondition(const SourceTable& s, const Values& values, bool byAllColumns, std::string& where,
                           std::vector<Value>& params) const
{
    const bool byKey = !s.keyFields.empty();
    // The caller decides whether comparing all columns will do. The locking checks allow it;
    // readStoredRow does not, since after a change the old values would no longer find the row.
    if (!byKey && !byAllColumns) return false;
    std::string out;
    for (int f : byKey ? s.keyFields : s.fields) {
        const std::string col = db_->quoteIdentifier(s.info->columnName(fields_[f].tableColumn));
        if (byKey) {
            // where is left unchanged when this returns false, though params may already hold
            // earlier key parts, so neither should be used then.
            if (!values[f]) return false;   // a key is never null: there is no such row
            params.emplace_back(*values[f]);
            out += (out.empty() ? "" : " and ") + col + " = $" + std::to_string(params.size());
        } else {
            pushText(params, values[f]);
            out += (out.empty() ? "" : " and ") + col + " is not distinct from $" + std::to_string(params.size());
        }
    }
    where = std::move(out);
    return !where.empty();
}

bool Dataset::serverRowsMatch(const std::vector<int>& touched, const Values& old)
{
    // Must run inside the transaction of the save that follows, as UpdateSql::apply does; the
    // locks taken here are what keeps the compared values true until the statements run. No source
    // tables means nothing to compare, and the answer is true.
    const auto sources = sourceTables();
    // Before any row of them is locked, the company row when one of them is a month table
    // (holdCompanyBeforeRows): the save's statements that follow write those rows.
    std::vector<Oid> tables;
    for (const auto& s : sources) tables.push_back(s.table);
    if (const auto company = tables.empty() ? std::nullopt : holdCompanyBeforeRows(*db_, tables)) {
        for (const auto& s : sources) {
            if (std::find(company->guarded.begin(), company->guarded.end(), s.table) == company->guarded.end()) continue;
            std::optional<std::string> luna, anul;
            for (int f : s.fields) {
                const std::string& name = s.info->columnName(fields_[f].tableColumn);
                if (name == "luna") luna = old[f];
                if (name == "anul") anul = old[f];
            }
            refuseClosedMonth(*db_, *company, luna, anul);
        }
    }
    for (const auto& s : sources) {
        // The columns of this table behind the fields named, each once.
        std::vector<int> cols;
        for (int f : touched) {
            if (f < 0 || f >= int(fields_.size()) || !sameSourceRow(f, old)) continue;
            const int first = columnField(f);
            if (std::find(s.fields.begin(), s.fields.end(), first) == s.fields.end()) continue;
            if (std::find(cols.begin(), cols.end(), first) == cols.end()) cols.push_back(first);
        }
        if (cols.empty()) continue;
        std::string where;
        std::vector<Value> params;
        // A null key: the row shows no row of this table (an outer join), so none can change.
        if (!rowCondition(s, old, true, where, params)) continue;
        std::string select;
        for (int c : cols)
            select += (select.empty() ? "" : ",") + db_->quoteIdentifier(s.info->columnName(fields_[c].tableColumn));
        const std::string table = db_->quoteIdentifier(s.info->schema) + "." + db_->quoteIdentifier(s.info->name);
        Result r = db_->execPrepared("select " + select + " from " + table + " where " + where +
                                         (s.keyFields.empty() ? " limit 1" : "") + " for no key update",
                                     params);
        // No row means that it was deleted or, without a key, that one of its columns has changed.
        if (r.rows() == 0) return false;
        for (size_t k = 0; k < cols.size(); ++k)
            if (r.value(0, int(k)) != old[cols[k]]) return false;
    }
    return true;
}

Dataset::RowState Dataset::readStoredRow(Values& values)
{
    auto sources = sourceTables();
    if (sources.empty()) return RowState::Unknown;
    RowState state = RowState::Read;
    // Works on a copy, so values stay as they were if a row turns out to be gone or a query
    // throws.
    Values out = values;
    for (const auto& s : sources) {
        std::string where;
        std::vector<Value> params;
        if (!rowCondition(s, values, false, where, params)) {
            // One table without a usable key makes the answer Unknown, but the others are still
            // read and their values passed on. An outer join that found no partner also ends here,
            // through its null key.
            state = RowState::Unknown;
            continue;
        }
        std::string select;
        for (int f : s.fields)
            select += (select.empty() ? "" : ",") + db_->quoteIdentifier(s.info->columnName(fields_[f].tableColumn));
        const std::string table = db_->quoteIdentifier(s.info->schema) + "." + db_->quoteIdentifier(s.info->name);
        Result r = db_->execPrepared("select " + select + " from " + table + " where " + where, params);
        if (r.rows() == 0) return RowState::Gone;
        for (int f = 0; f < int(fields_.size()); ++f) {
            // Fields that repeat a column are filled too, provided they showed the same value
            // before. A second join of the same table keeps its value, as that belongs to another
            // row.
            if (fields_[f].table != s.table || !sameSourceRow(f, values)) continue;
            auto k = std::find(s.fields.begin(), s.fields.end(), columnField(f));
            if (k != s.fields.end()) out[f] = r.value(0, int(k - s.fields.begin()));
        }
    }
    values = std::move(out);
    return state;
}

void Dataset::dropRow(int row)
{
    // Counts as a re-read: the row is gone, so post must not try to read it back.
    ++reads_;
    rows_[row].own.reset();
    rows_[row].source = -1;
    auto it = std::find(view_.begin(), view_.end(), row);
    if (it == view_.end()) {
        notify(&DatasetObserver::datasetChanged);
        return;
    }
    const int pos = int(it - view_.begin());
    const bool wasCurrent = pos == cursor_;
    view_.erase(it);
    // With the cursor at 3 of 4 rows, dropping position 1 moves it to 2, so it stays on the same
    // row. Dropping position 3 itself also gives 2, the new last row. Dropping a later row leaves
    // it alone.
    if (pos < cursor_ || cursor_ >= int(view_.size())) --cursor_;
    if (view_.empty()) cursor_ = -1;
    eof_ = view_.empty();
    bof_ = cursor_ <= 0;
    notify(&DatasetObserver::datasetChanged);
    if (wasCurrent && afterScroll) afterScroll(*this);
}

void Dataset::rereadRefusedRow(int row, Values old)
{
    const RowState state = row >= 0 ? readStoredRow(old) : RowState::Unknown;
    if (state == RowState::Gone) {
        dropRow(row);
        return;
    }
    if (state == RowState::Unknown) {
        // The row cannot be found again by its keys: all rows are read again.
        refresh();
        return;
    }
    rows_[row].source = -1;
    rows_[row].own = std::make_shared<Values>(std::move(old));
    notify(&DatasetObserver::rowChanged);
}

void Dataset::rereadPostedRow(int row)
{
    // Nothing to do when afterPost closed the dataset or began another edit, or when the rows are
    // not kept on a server. The row may also have been deleted meanwhile, which the next line
    // checks.
    if (!active() || isEditing() || !db_ || (cachedOnly() && !updateSql_)) return;
    if (row < 0 || row >= int(rows_.size()) || (!rows_[row].own && rows_[row].source < 0)) return;
    Values stored(fields_.size());
    for (int c = 0; c < int(fields_.size()); ++c) stored[c] = rowValue(row, c);
    try {
        Values read = stored;
        // A row that is gone is left on display here; a later edit of it is refused by the
        // comparison with the server. When nothing differs, observers are spared a needless event.
        if (readStoredRow(read) == RowState::Gone || read == stored) return;
        rows_[row].source = -1;
        rows_[row].own = std::make_shared<Values>(std::move(read));
    } catch (const DbError&) {
        // The row was written; reading it back is a courtesy to the next edit, which is
        // compared with the server anyway.
        return;
    }
    notify(&DatasetObserver::rowChanged);
}

// Takes the current row from a result a callback already has, instead of querying again. Any
// return before reads_ is raised means that the result was not usable, and post then reads the row
// back itself.
void Dataset::takeStoredRow(const Result& r, Oid table)
{
    const int row = currentRow();
    if (r.rows() != 1 || !db_ || !table || isEditing() || row < 0 || row >= int(rows_.size())) return;
    if (!rows_[row].own && rows_[row].source < 0) return;
    // With columns from another table the result could refresh only part of the row, so it is not
    // taken.
    for (const auto& f : fields_)
        if (f.table && f.table != table) return;
    const TableInfo& info = db_->tableInfo(table);
    // The result's columns by name (the first of a name), looked up once.
    std::unordered_map<std::string_view, int> byName;
    byName.reserve(std::size_t(r.columns()));
    for (int i = 0; i < r.columns(); ++i) byName.emplace(PQfname(r.raw(), i), i);
    Values stored(fields_.size());
    for (int c = 0; c < int(fields_.size()); ++c) stored[c] = rowValue(row, c);
    Values read = stored;
    for (int c = 0; c < int(fields_.size()); ++c) {
        if (fields_[c].table != table) continue;
        const std::string* name = nullptr;
        for (const auto& [attnum, column] : info.columns)
            if (attnum == fields_[c].tableColumn) {
                name = &column;
                break;
            }
        const auto k = name ? byName.find(*name) : byName.end();
        if (k == byName.end()) return;   // not the table's whole row: it is read again as usual
        read[c] = r.value(0, k->second);
    }
    // Raised even when nothing differs, because the row is now known to be current and needs no
    // further read.
    ++reads_;
    if (read == stored) return;
    rows_[row].source = -1;
    rows_[row].own = std::make_shared<Values>(std::move(read));
    notify(&DatasetObserver::rowChanged);
}

// ---------------------------------------------------------------- Table

Table::Table(Connection* db, std::string name, std::string table, std::string sort)
    : Dataset(db, std::move(name), DatasetKind::Table), tableName(std::move(table)), sortOrder(std::move(sort))
{
}

Result Table::fetch()
{
    if (!connection()) throw DbError("Dataset " + name() + " has no connection");
    // The name is joined into the SQL unquoted, so it has to be a plain one; this also means that
    // the server folds its capitals to small letters.
    if (!isPlainSqlName(tableName)) throw DbError("Dataset " + name() + ": invalid table name '" + tableName + "'");
    std::string sql = "select * from " + tableName;
    // sortExpression is SQL of its own and replaces sortOrder when set. sortOrder is a list of
    // field names, which are checked one by one; a last word other than asc or desc stays in the
    // name, and the blank then makes the check fail.
    if (!sortExpression.empty()) {
        sql += " order by " + sortExpression;
    } else if (!sortOrder.empty()) {
        std::string order;
        for (const auto& part : splitNames(sortOrder)) {
            std::string p = part, dir;
            auto sp = p.find_last_of(" \t");
            if (sp != std::string::npos) {
                dir = lowerAscii(trim(p.substr(sp + 1)));
                if (dir == "asc" || dir == "desc")
                    p = trim(p.substr(0, sp));
                else
                    dir.clear();
            }
            if (!isPlainSqlName(p)) throw DbError("Dataset " + name() + ": invalid sort order '" + sortOrder + "'");
            order += (order.empty() ? "" : ",") + p + (dir.empty() ? "" : " " + dir);
        }
        sql += " order by " + order;
    }
    return connection()->exec(sql);
}

// ---------------------------------------------------------------- Query

Query::Query(Connection* db, std::string name, std::string sql) : Dataset(db, std::move(name), DatasetKind::Query)
{
    setSql(std::move(sql));
}

Query::Query(Connection* db, std::string name, std::string sql, DatasetKind kind, bool paramCheck)
    : Dataset(db, std::move(name), kind), paramCheck_(paramCheck)
{
    setSql(std::move(sql));
}

void Query::setSql(std::string sql)
{
    // The rows belong to the old text, so they are closed before it changes.
    if (active()) close();
    sql_ = std::move(sql);
    if (!paramCheck_) {
        // The whole text is one script; nothing in it is a parameter.
        parsed_.clear();
        // Kept as one entry without parameters, so that fetch and execSql can test parsed_ for
        // emptiness in both modes.
        if (!blank(sql_)) parsed_.push_back({sql_, {}});
        params_.clear();
        return;
    }
    parsed_ = parseSqlWithParams(sql_);
    // The parameter list is rebuilt from the new text. Names shared by several statements appear
    // once, and a name that was there before keeps its value, so addSql can extend a query after
    // parameters were set.
    std::vector<Param> fresh;
    for (const auto& st : parsed_)
        for (const auto& p : st.params) {
            bool seen = false;
            for (const auto& f : fresh)
                if (iequals(f.name(), p)) seen = true;
            if (seen) continue;
            Param np(p);
            for (const auto& old : params_)
                if (iequals(old.name(), p)) np.setValue(old.value());
            fresh.push_back(std::move(np));
        }
    params_ = std::move(fresh);
}

void Query::addSql(const std::string& line) { setSql(sql_.empty() ? line : sql_ + "\n" + line); }

// The pointer leads into params_ and is no longer valid after setSql or addSql, which replace that
// list.
Param* Query::findParam(std::string_view name)
{
    for (auto& p : params_)
        if (iequals(p.name(), name)) return &p;
    return nullptr;
}

Param& Query::paramByName(std::string_view name)
{
    if (auto* p = findParam(name)) return *p;
    throw DbError(this->name() + ": Parameter '" + std::string(name) + "' not found");
}

std::vector<Value> Query::bind(const ParsedStatement& st) const
{
    // The values follow st.params, the order in which the placeholders were numbered. A parameter
    // that was not set goes out with whatever its Param holds.
    std::vector<Value> out;
    for (const auto& n : st.params) {
        Value v;
        for (const auto& p : params_)
            if (iequals(p.name(), n)) v = p.value();
        out.push_back(std::move(v));
    }
    return out;
}

Result Query::fetch()
{
    if (!connection()) throw DbError("Dataset " + name() + " has no connection");
    if (parsed_.empty()) throw DbError(name() + ": SQL text is empty");
    if (!paramCheck_) return connection()->exec(sql_);
    // The earlier statements run for their effect, and the last one supplies the rows. There is no
    // transaction around them here, so an earlier one stays in effect if a later one fails, unless
    // the caller has opened one.
    for (size_t i = 0; i + 1 < parsed_.size(); ++i) connection()->execParams(parsed_[i].text, bind(parsed_[i]));
    return connection()->execParams(parsed_.back().text, bind(parsed_.back()));
}

long long Query::execSql()
{
    if (!connection()) throw DbError("Dataset " + name() + " has no connection");
    if (parsed_.empty()) throw DbError(name() + ": SQL text is empty");
    if (!paramCheck_) return connection()->exec(sql_).affectedRows();
    long long n = 0;
    // A single statement is atomic on the server by itself. Several are wrapped in a transaction
    // below, and the count returned is that of the last one, not a sum.
    if (parsed_.size() == 1) return connection()->execParams(parsed_[0].text, bind(parsed_[0])).affectedRows();
    Transaction tx(*connection());
    for (const auto& st : parsed_) n = connection()->execParams(st.text, bind(st)).affectedRows();
    tx.commit();
    return n;
}

// ---------------------------------------------------------------- ReadOnlyQuery

ReadOnlyQuery::ReadOnlyQuery(Connection* db, std::string name, std::string sql, bool paramCheck)
    : Query(db, std::move(name), std::move(sql), DatasetKind::ReadOnlyQuery, paramCheck)
{
}

// ---------------------------------------------------------------- MemoryDataset

MemoryDataset::MemoryDataset(std::string name, std::vector<FieldDef> defs)
    : Dataset(nullptr, std::move(name), DatasetKind::Memory)
{
    defineFields(std::move(defs));
}

// A memory dataset opens without rows; they come from append and insert, with the fields given at
// construction.
Result MemoryDataset::fetch() { return Result(); }

// ---------------------------------------------------------------- UpdateSql

void UpdateSql::apply(Dataset& ds, Change change)
{
    // Statements for the three kinds of change share this path. The dataset must be in an edit
    // state, or made to look so as deleteRowOnServer does, because bind reads both buffers.
    const std::string& text = change == Change::Insert ? insertSql : change == Change::Delete ? deleteSql : modifySql;
    auto statements = parseSqlWithParams(text);
    if (statements.empty()) throw DbError(name_ + ": no statement for this change");
    Connection* db = ds.connection();
    if (!db) throw DbError(name_ + ": the dataset has no connection");
    // The field a parameter names (-1 for none), and whether it wants the value before the edit.
    auto fieldOf = [&](const std::string& p, bool& old) {
        // ":OLD_price" is the value of price before the edit, ":price" the new one. The length
        // test keeps a bare "OLD_" from becoming an empty field name.
        old = p.size() > 4 && iequals(p.substr(0, 4), "OLD_");
        return ds.fieldIndex(old ? std::string_view(p).substr(4) : std::string_view(p));
    };
    auto bind = [&](const ParsedStatement& st) {
        std::vector<Value> out;
        for (const auto& p : st.params) {
            bool old = false;
            const int idx = fieldOf(p, old);
            // A parameter that names no field is bound as null, so the list keeps its numbering.
            if (idx < 0) {
                out.emplace_back();
                continue;
            }
            Field f = ds.field(idx);
            // Old values are null throughout for an insert.
            pushText(out, old ? f.oldText() : f.text());
        }
        return out;
    };

    Transaction tx(*db);
    if (change == Change::Modify) {
        // The statements rewrite what their fields show: those columns must still hold, on
        // the server, what the dataset read.
        std::vector<int> named;
        for (const auto& st : statements)
            for (const auto& p : st.params) {
                bool old = false;
                if (const int idx = fieldOf(p, old); idx >= 0) named.push_back(idx);
            }
        if (!ds.serverRowsMatch(named, ds.oldBuf_)) throw RowChangedError();
    }
    for (const auto& st : statements) {
        Result r = db->execParams(st.text, bind(st));
        // Deletes are not counted, so one that finds no row passes. Nor are selects and function
        // calls, whose count says nothing about rows written.
        if (change == Change::Delete || !writesRows(r)) continue;
        const long long n = r.affectedRows();
        if (n == 1) continue;
        // For a modification, no row means that somebody else removed or changed it, so post can
        // show the row again. An insert that wrote none, or a statement that hit several, is an
        // error of the statement itself.
        if (n == 0 && change == Change::Modify) throw RowChangedError();
        throw DbError(name_ + ": a statement changed " + std::to_string(n) + " rows instead of one; nothing was saved");
    }
    // Read before the commit, inside the same transaction, so the buffer gets this save's own row
    // with the effects of triggers. Where the key is unknown, such as one generated during an
    // insert and not shown yet, the buffer stays as typed.
    if (change != Change::Delete) ds.readStoredRow(ds.editBuf_);
    tx.commit();
}

// ---------------------------------------------------------------- Sequence

Sequence::Sequence(Connection* db, std::string name, std::string seq)
    : sequenceName(std::move(seq)), db_(db), name_(std::move(name))
{
}

// The cast to regclass lets the name be bound as a parameter, with its schema if it has one. A
// value taken is not given back by a rollback, so gaps in the numbering are normal.
long long Sequence::nextValue()
{
    auto v = db_->execParams("select nextval($1::regclass)", {sequenceName}).scalar();
    return v ? std::stoll(*v) : 0;
}

long long Sequence::currentValue()
{
    // The last value taken in this session, not the sequence's overall position. PostgreSQL raises
    // an error if nextval has not been called in the session before.
    auto v = db_->execParams("select currval($1::regclass)", {sequenceName}).scalar();
    return v ? std::stoll(*v) : 0;
}

// ---------------------------------------------------------------- DataSource

DataSource::DataSource(std::string name, Dataset* ds) : name_(std::move(name)) { setDataset(ds); }

DataSource::~DataSource()
{
    // Either side may go first: this removes the data source from a living dataset, while the
    // dataset's destructor clears ds_ in the other case.
    if (ds_) ds_->removeObserver(this);
}

void DataSource::setDataset(Dataset* ds)
{
    // Setting the same dataset again changes nothing. Otherwise it leaves the old one before
    // joining the new, so events arrive from one dataset at a time.
    if (ds_ == ds) return;
    if (ds_) ds_->removeObserver(this);
    ds_ = ds;
    if (ds_) ds_->addObserver(this);
}

} // namespace rr::data
