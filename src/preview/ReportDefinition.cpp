/*
 * Turns an XML report description into a DefinedReport and computes the values it shows while
 * printing. A one-use reader walks the XML, builds the page, bands, groups and totals, and
 * installs callbacks that hold plain pointers to the report and to the expressions it owns. Before
 * printing, check() binds the dataset and tests those expressions. While printing, the callbacks
 * go through evaluate(), which collects the variables an expression reads and runs the formula
 * engine, and formatDisplayValue() turns the results of text objects into text. The host has to
 * set linkedDataset before printing if the definition names a dataset or reads fields.
 */
#include "preview/ReportDefinition.h"

#include "data/Value.h"
#include "preview/ValueFormat.h"

#include <pugixml.hpp>

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

namespace rr::preview {

using rr::controls::TCalcItem;

namespace {

// ---------------------------------------------------------------- values and formats

std::string trim(const std::string& s)
{
    // Blank or empty input must return before the substr below, because substr throws when its
    // start is npos.
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Plain ASCII ranges, so the result does not depend on the locale. readTotal checks names with
// these same tests, so that a total's name can be found again as $name by variablesRead.
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

// Changes the letters A to Z and leaves other bytes alone, so UTF-8 text passes through intact.
std::string lowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// "%W.Df": the width and the decimals; false for anything else.
bool numberFormat(const std::string& f, int& width, int& decimals)
{
    // "%8.2f" gives width 8 and decimals 2, "%f" gives 0 and 2, and "%.0f" gives 0 and 0. "%8.f"
    // is refused, since a point must be followed by a digit.
    std::size_t i = 0;
    if (f.empty() || f[i++] != '%') return false;
    width = 0;
    // Two decimals stand when the format has no point, as in "%8f".
    decimals = 2;
    while (i < f.size() && isDigit(f[i]) && width < 100) width = width * 10 + (f[i++] - '0');
    if (i < f.size() && f[i] == '.') {
        ++i;
        if (i >= f.size() || !isDigit(f[i])) return false;
        decimals = 0;
        while (i < f.size() && isDigit(f[i]) && decimals < 100) decimals = decimals * 10 + (f[i++] - '0');
    }
    // The digit loops stop once a number reaches 100, which keeps the ints from overflowing, and
    // this line then refuses such a width. The length is compared first, so f[i] is read only when
    // it exists, and nothing may follow the f.
    return i + 1 == f.size() && f[i] == 'f' && width < 100 && decimals <= 10;
}

// Accepts lower-case d, m, y, h, n and s with any punctuation or digits between them, and needs at
// least one of these letters. Another letter or an underscore makes the format invalid, so
// "DD/MM/YYYY" is refused.
bool dateFormatValid(const std::string& f)
{
    bool any = false;
    for (char c : f) {
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') any = true;
        else if (isNameStart(c)) return false;
    }
    return any;
}

// A date (with its time, when given) read from the texts the expressions give dates in.
bool readDate(const std::string& text, rr::data::DateTime& out)
{
    const std::string t = trim(text);
    int a = 0, b = 0, c = 0, h = 0, mi = 0, s = 0;
    char rest = 0;
    out = {};
    // The slash form is day first: "31/12/2024" gives a = 31, b = 12 and c = 2024, and the time
    // keeps its zeros when absent. A text such as "2024-12-31" stops at the first dash with one
    // number read, and goes on to the data parsers.
    if (std::sscanf(t.c_str(), "%d/%d/%d %d:%d:%d%c", &a, &b, &c, &h, &mi, &s, &rest) >= 3 && t.find('/') != std::string::npos) {
        out.date = {c, b, a};
    } else if (auto dt = rr::data::parseDateTime(t)) {
        // The data parsers have done their own validation, so these branches return at once and
        // skip the checks at the end, which belong to the slash form.
        out = *dt;
        return true;
    } else if (auto d = rr::data::parseDate(t)) {
        out.date = *d;
        return true;
    } else {
        return false;
    }
    if (rest) return false;
    out.hour = h;
    out.minute = mi;
    out.second = s;
    // Zero is let through for the month and the day, because an all-zero date stands for no date
    // and formatDisplayValue prints it as blank. The day is not compared with the length of the
    // month.
    return out.date.month >= 0 && out.date.month <= 12 && out.date.day >= 0 && out.date.day <= 31;
}

std::string two(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Replaces runs of the letters d, m, y, h, n and s and copies the rest as it is; minutes are n
// because m is the month. 5 March 2024 under "dd/mm/yy" gives "05/03/24", and under "d.m.yyyy"
// gives "5.3.2024".
std::string writeDate(const rr::data::DateTime& t, const std::string& f)
{
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        auto run = [&](char c) {
            std::size_t n = 0;
            while (i + n < f.size() && f[i + n] == c) ++n;
            return n;
        };
        const char c = f[i];
        // The length of the run picks the form, and the whole run is consumed, so "ddd" prints the
        // same as "dd". A character that is not a date letter gets 0 and falls to the default
        // case.
        const std::size_t n = (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') ? run(c) : 0;
        switch (n ? c : 0) {
        case 'd': out += n >= 2 ? two(t.date.day) : std::to_string(t.date.day); break;
        case 'm': out += n >= 2 ? two(t.date.month) : std::to_string(t.date.month); break;
        case 'y': out += n >= 3 ? std::to_string(t.date.year) : two(t.date.year % 100); break;
        case 'h': out += n >= 2 ? two(t.hour) : std::to_string(t.hour); break;
        case 'n': out += n >= 2 ? two(t.minute) : std::to_string(t.minute); break;
        case 's': out += n >= 2 ? two(t.second) : std::to_string(t.second); break;
        // The continue belongs to the for loop and skips the step by n below. That n is 0 here, so
        // this case has to advance by itself or the loop would not end.
        default: out += c; i += 1; continue;
        }
        i += n;
    }
    return out;
}

// Decides what hideZeros leaves out. A text that reads as a number equal to zero counts too, so
// "0.00" is zero, while a text that is not a number is not.
bool isZero(const TCalcItem& v)
{
    if (v.kind == TCalcItem::Number) return v.num == rr::Decimal();
    if (v.kind == TCalcItem::Empty) return true;
    const auto d = rr::Decimal::parse(trim(v.str));
    return d && *d == rr::Decimal();
}

// Gives the outcome of visible and when conditions. An empty item is false, a number is true
// unless it is zero, and a text is true unless it is empty or exactly "0".
bool truth(const TCalcItem& v)
{
    switch (v.kind) {
    case TCalcItem::Number: return v.num != rr::Decimal();
    case TCalcItem::Text: return !v.str.empty() && v.str != "0";
    default: return false;
    }
}

// Null becomes an empty item, and the integer, decimal and double forms become numbers that
// formulas can compute with. The remaining kinds go in as the text formatValue gives for a default
// Format.
TCalcItem itemOf(const rr::data::Value& v)
{
    if (v.isNull()) return {};
    const auto& s = v.storage();
    if (auto* i = std::get_if<std::int64_t>(&s)) return TCalcItem::number(rr::Decimal::fromInt(*i));
    if (auto* d = std::get_if<rr::Decimal>(&s)) return TCalcItem::number(*d);
    if (auto* f = std::get_if<double>(&s)) return TCalcItem::number(rr::Decimal::fromDouble(*f));
    return TCalcItem::text(formatValue(v, Format{}));
}

// The same from a row's text, for the references to every row.
TCalcItem itemOfText(rr::data::FieldType type, const std::string& text)
{
    using rr::data::FieldType;
    // An empty text in a field that is not Text is taken as no value, while a Text field keeps its
    // empty string as a text item.
    if (text.empty() && type != FieldType::Text) return {};
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Numeric:
    case FieldType::Float:
        // A number that cannot be parsed stays as text, so the formula still sees what the row
        // holds instead of an empty item.
        if (auto d = rr::Decimal::parse(text)) return TCalcItem::number(*d);
        return TCalcItem::text(text);
    case FieldType::Boolean: return TCalcItem::text(text == "t" || text == "true" ? "True" : "False");
    case FieldType::Date:
        if (auto d = rr::data::parseDate(text)) return TCalcItem::text(dateText(*d));
        return TCalcItem::text(text);
    case FieldType::DateTime:
        if (auto d = rr::data::parseDateTime(text)) return TCalcItem::text(formatValue(rr::data::Value(*d), Format{}));
        return TCalcItem::text(text);
    default: return TCalcItem::text(text);
    }
}

// The variables an expression reads (not those it only sets before reading), skipping texts
// and field references.
std::vector<std::string> variablesRead(const std::string& s)
{
    // Names come out once, in the order of their first read; evaluate() builds its values in this
    // order. For "$x := 1; $x + $y" the result is just y, because x was set before it was read.
    std::vector<std::string> reads;
    std::set<std::string> set, seen;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\'') {
            ++i;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    // A doubled quote is a quote inside the text, so 'it''s $5' is skipped as one
                    // piece.
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == '`' || c == '~') {
            // Backquotes and tildes enclose names that may contain $ or quotes. One that is not
            // closed swallows the rest of the text, and the formula test in check() is left to
            // judge it.
            const auto close = s.find(c, i + 1);
            i = close == std::string::npos ? s.size() : close + 1;
        } else if (c == '$' && i + 1 < s.size() && isNameStart(s[i + 1])) {
            std::size_t j = i + 1;
            while (j < s.size() && isNameChar(s[j])) ++j;
            std::string name = s.substr(i + 1, j - i - 1);
            // Looks past the blanks after the name to tell an assignment from a read, so "$x  :=
            // 1" counts as an assignment as much as "$x:=1".
            std::size_t k = j;
            while (k < s.size() && (s[k] == ' ' || s[k] == '\t' || s[k] == '\r' || s[k] == '\n')) ++k;
            const bool assigned = k + 1 < s.size() && s[k] == ':' && s[k + 1] == '=';
            if (assigned) set.insert(name);
            else if (!set.count(name) && seen.insert(name).second) reads.push_back(name);
            i = j;
        } else {
            ++i;
        }
    }
    return reads;
}

// Names that evaluate() answers from the print context. check() accepts them without a definition,
// and readTotal refuses them as names of totals, since evaluate() would find the built-in first. A
// name added here needs its branch in evaluate() as well, or it would come out empty.
const char* const kBuiltIns[] = {"page", "line"};

bool builtIn(const std::string& name)
{
    return std::find(std::begin(kBuiltIns), std::end(kBuiltIns), name) != std::end(kBuiltIns);
}

} // namespace

TCalcItem reportValue(const rr::data::Value& value) { return itemOf(value); }

// ---------------------------------------------------------------- DisplayFormat

DisplayFormat DisplayFormat::parse(const std::string& text, bool hideZeros)
{
    DisplayFormat f;
    f.hideZeros = hideZeros;
    // Without a format the default kind stays, but hideZeros has been set already and still
    // applies.
    if (text.empty()) return f;
    int w = 0, d = 0;
    // A leading % chooses a number format, and anything else has to be a valid date format. The
    // errors carry no line here; the reader catches them and adds it.
    if (text[0] == '%') {
        if (!numberFormat(text, w, d))
            throw ReportDefinitionError("formatul de numar \"" + text + "\" nu este de forma %L.Zf (de exemplu %2.2f)");
        f.kind = Kind::Number;
    } else {
        if (!dateFormatValid(text))
            throw ReportDefinitionError("formatul de data \"" + text + "\" nu este de forma dd/mm/yyyy");
        f.kind = Kind::Date;
    }
    f.formatString = text;
    return f;
}

std::string formatDisplayValue(const TCalcItem& value, const DisplayFormat& format)
{
    switch (format.kind) {
    case DisplayFormat::Kind::Text:
        // An empty item skips the zero test and goes to toText(), even though isZero() would count
        // it as zero.
        if (format.hideZeros && value.kind != TCalcItem::Empty && isZero(value)) return {};
        return value.toText();
    case DisplayFormat::Kind::Number: {
        int width = 0, decimals = 2;
        // The format text is read again for each value, since the struct keeps just the text. If
        // it does not parse, the value is shown without formatting rather than failing in the
        // middle of a print.
        if (!numberFormat(format.formatString, width, decimals)) return value.toText();
        std::optional<rr::Decimal> d;
        if (value.kind == TCalcItem::Number) d = value.num;
        else if (value.kind == TCalcItem::Text) d = rr::Decimal::parse(trim(value.str));
        // Empty items and texts that are not numbers have nothing to format and appear as they
        // are.
        if (!d) return value.toText();
        // The comparison is made before rounding, so 0.001 under "%.2f" is not hidden, although it
        // has no visible digits other than zeros.
        if (format.hideZeros && *d == rr::Decimal()) return {};
        std::string s = d->toString(decimals);
        // The width is a minimum: a result of 4 characters under "%8.2f" gets 4 spaces in front,
        // and a longer one is not cut.
        if (int(s.size()) < width) s.insert(0, std::size_t(width) - s.size(), ' ');
        return s;
    }
    case DisplayFormat::Kind::Date: {
        if (value.kind == TCalcItem::Empty) return {};
        if (format.hideZeros && isZero(value)) return {};
        rr::data::DateTime t;
        // Dates travel through expressions as text, so a number here, or a text that is not a
        // date, is printed unchanged.
        if (value.kind != TCalcItem::Text || !readDate(value.str, t)) return value.toText();
        if (t.date.year == 0 && t.date.month == 0 && t.date.day == 0) return {};
        return writeDate(t, format.formatString);
    }
    }
    return value.toText();
}

// ---------------------------------------------------------------- DefinedReport

DefinedReport::DefinedReport(std::string name, std::string datasetLink)
    : Report(std::move(name)), datasetLink_(std::move(datasetLink))
{
    // Answers the field references inside formulas. The lambda holds this, so the report must stay
    // at the address where it was built; the reader keeps it in a unique_ptr, whose moves do not
    // move the object. The dataset is looked up again on each call, so a link changed by the host
    // takes effect at once.
    formula_.resolver = [this](const rr::controls::FieldReference& r) -> std::vector<TCalcItem> {
        rr::data::Dataset* ds = linkedDataset ? linkedDataset(r.dataset) : nullptr;
        if (!ds) throw ReportDefinitionError("setul de date " + r.dataset + " nu este legat de raport");
        if (!ds->active()) throw ReportDefinitionError("setul de date " + r.dataset + " nu este deschis");
        const int col = ds->fieldIndex(r.field);
        if (col < 0) throw ReportDefinitionError("setul de date " + r.dataset + " nu are campul " + r.field);
        if (!r.allRecords) {
            // An open dataset with no records gives one empty item, not an empty list, so a
            // reference to the current record still has a value.
            if (ds->isEmpty()) return {TCalcItem{}};
            return {itemOf(ds->field(col).value())};
        }
        std::vector<TCalcItem> all;
        const auto type = ds->fieldDefs()[std::size_t(col)].type;
        // A reference to the whole column goes by row number and reads the row's text, which
        // itemOfText turns back into numbers and dates by the field's declared type.
        for (int row = 0; row < ds->recordCount(); ++row) all.push_back(itemOfText(type, ds->rowText(row, col)));
        return all;
    };
    // The hook receives the base type. The cast holds because the hook is installed by this
    // constructor, on a DefinedReport.
    beforePrint = [](Report& r) { static_cast<DefinedReport&>(r).check(); };
}

// Computes an expression for the current print position. values must match e.reads index by index,
// because Compute pairs them by position. The lookup order is built-in, total, variable; check()
// rejects a total and a variable with the same name, so neither of them hides the other.
TCalcItem DefinedReport::evaluate(const DefinitionExpression& e, Context& c)
{
    std::vector<TCalcItem> values;
    values.reserve(e.reads.size());
    for (const std::string& name : e.reads) {
        if (name == "page") {
            values.push_back(TCalcItem::number(rr::Decimal::fromInt(c.page())));
        } else if (name == "line") {
            values.push_back(TCalcItem::number(rr::Decimal::fromInt(c.row())));
        } else if (const Aggregate* a = findAggregate(name)) {
            values.push_back(TCalcItem::number(a->kind == Aggregate::Kind::Sum ? a->total : rr::Decimal::fromInt(a->rows)));
        } else if (auto it = variables.find(name); it != variables.end()) {
            values.push_back(it->second);
        } else {
            // A name found nowhere still needs a slot, otherwise the values after it would shift
            // to the wrong names.
            values.emplace_back();
        }
    }
    try {
        return formula_.Compute(e.text, int(e.reads.size()), e.reads, values);
    } catch (const rr::controls::FormulaError& err) {
        // The formula engine knows nothing of the XML, so the line kept with the expression is put
        // in front of its message.
        throw ReportDefinitionError("linia " + std::to_string(e.line) + ": " + err.what());
    }
}

// Runs through beforePrint and stops the print by throwing, so mistakes show up before a page is
// made. It can run again: the dataset is bound anew each time, and the names are compared with the
// variables present at that moment.
void DefinedReport::check()
{
    rr::data::Dataset* ds = nullptr;
    if (!datasetLink_.empty()) {
        ds = linkedDataset ? linkedDataset(datasetLink_) : nullptr;
        if (!ds) throw ReportDefinitionError("setul de date " + datasetLink_ + " nu este legat de raport");
    }
    // Also called with null when the report names no dataset, which clears a binding left from
    // before.
    setDataset(ds);
    for (const auto& a : aggregates()) {
        if (variables.count(a->name))
            throw ReportDefinitionError("totalul " + a->name + " are numele unei variabile a raportului");
    }
    for (const DefinitionExpression* e : expressions_) {
        if (!formula_.Test(e->text)) {
            std::string reason = "formula gresita";
            try {
                // Test() answers only yes or no, so the formula is computed without variables just
                // to obtain the text of the error. If that does not throw, the general reason
                // above stays.
                formula_.Compute(e->text, 0, {}, {});
            } catch (const rr::controls::FormulaError& err) {
                reason = err.what();
            } catch (const std::exception& err) {
                reason = err.what();
            }
            throw ReportDefinitionError("linia " + std::to_string(e->line) + ": " + reason);
        }
        // Done here and not while reading, because an expression may use a total declared further
        // down in the XML, and variables are not part of the XML at all.
        for (const std::string& name : e->reads) {
            if (!builtIn(name) && !findAggregate(name) && !variables.count(name))
                throw ReportDefinitionError("linia " + std::to_string(e->line) + ": variabila $" + name +
                                            " nu este definita (in " + e->text + ")");
        }
    }
}

// ---------------------------------------------------------------- the reader

class DefinitionReader {
public:
    // Keeps a reference to the XML, not a copy, so the string must outlive the reader. A reader
    // serves for one read(), which gives the report away at its end.
    DefinitionReader(const std::string& xml, std::string name) : xml_(xml), name_(std::move(name)) {}

    std::unique_ptr<DefinedReport> read()
    {
        pugi::xml_document doc;
        // The encoding is fixed to UTF-8 so that the parser does not convert the input and its
        // offsets remain byte positions in xml_, which lineAt() counts on.
        const auto result = doc.load_buffer(xml_.data(), xml_.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result)
            throw ReportDefinitionError(name_ + ", linia " + std::to_string(lineAt(result.offset)) + ": " +
                                        result.description());
        const pugi::xml_node root = doc.document_element();
        if (std::string(root.name()) != "report") fail(root, "elementul principal trebuie sa fie <report>");
        allow(root, {"name", "dataset", "paper", "orientation", "width", "height", "margins", "pageHeaderOnFirstPage",
                     "pageFooterOnLastPage"});
        std::string dataset = trim(root.attribute("dataset").value());
        if (!dataset.empty() && !knownLink(dataset)) fail(root, "setul de date \"" + dataset + "\" nu exista");
        // The report has to exist before anything below runs, because the helpers write into it
        // and the callbacks capture its address. Without a name attribute it takes the name given
        // to the reader.
        report_ = std::make_unique<DefinedReport>(root.attribute("name") ? root.attribute("name").value() : name_,
                                                  lowerLink(dataset));
        readPage(root);

        std::set<std::string> bands;
        for (pugi::xml_node n : root.children()) {
            // Text and other nodes directly under the root are passed over, whereas a band refuses
            // loose text.
            if (n.type() != pugi::node_element) continue;
            const std::string tag = n.name();
            if (tag == "group") {
                readGroup(n);
            } else if (tag == "sum" || tag == "count") {
                readTotal(n);
            } else {
                static const std::pair<const char*, BandKind> kinds[] = {
                    {"pageHeader", BandKind::PageHeader}, {"title", BandKind::Title},
                    {"columnHeader", BandKind::ColumnHeader}, {"detail", BandKind::Detail},
                    {"summary", BandKind::Summary}, {"pageFooter", BandKind::PageFooter}};
                const auto* k = std::find_if(std::begin(kinds), std::end(kinds), [&](auto& p) { return tag == p.first; });
                if (k == std::end(kinds)) fail(n, "elementul <" + tag + "> nu este cunoscut aici");
                // Remembers the tags met so far, so a second <detail> is an error and does not
                // alter the first one.
                if (!bands.insert(tag).second) fail(n, "banda <" + tag + "> apare de doua ori");
                const double h = height(n);
                Band* b = nullptr;
                switch (k->second) {
                case BandKind::PageHeader: b = &report_->pageHeader(h); break;
                case BandKind::Title: b = &report_->title(h); break;
                case BandKind::ColumnHeader: b = &report_->columnHeader(h); break;
                case BandKind::Detail: b = &report_->detail(h); break;
                case BandKind::Summary: b = &report_->summary(h); break;
                default: b = &report_->pageFooter(h); break;
                }
                readBand(n, *b);
            }
        }
        // Waits until the whole XML has been read, since a total may restart at a group that is
        // declared after it. The stored nodes are handles into doc, so this has to happen before
        // read() returns.
        for (const auto& [total, group, node] : pendingResets_) {
            const bool found = std::any_of(report_->groups().begin(), report_->groups().end(),
                                           [&](const auto& g) { return g->name == group; });
            if (!found) fail(node, "totalul " + total + " porneste din nou la grupul \"" + group + "\", care nu exista");
        }
        return std::move(report_);
    }

private:
    // Every error found in an element ends the reading here with an exception. The noreturn mark
    // lets functions such as flag() end with a call to fail() and no return value.
    [[noreturn]] void fail(const pugi::xml_node& n, const std::string& what) const
    {
        throw ReportDefinitionError(name_ + ", linia " + std::to_string(lineOf(n)) + ": " + what);
    }

    int lineAt(std::ptrdiff_t offset) const
    {
        if (offset < 0) return 1;
        const auto end = xml_.begin() + std::min<std::ptrdiff_t>(offset, std::ptrdiff_t(xml_.size()));
        return 1 + int(std::count(xml_.begin(), end, '\n'));
    }
    int lineOf(const pugi::xml_node& n) const { return lineAt(n.offset_debug()); }

    // Attributes outside the list are errors, so a misspelled one is reported with its line
    // instead of being ignored.
    void allow(const pugi::xml_node& n, std::initializer_list<const char*> names) const
    {
        for (pugi::xml_attribute a : n.attributes()) {
            const bool ok = std::any_of(names.begin(), names.end(), [&](const char* x) { return std::string(x) == a.name(); });
            if (!ok) fail(n, "<" + std::string(n.name()) + "> nu are atributul \"" + a.name() + "\"");
        }
    }

    // Accepts qryMonitor, dqry and dqry1 to dqry10 in any letter case. "dqry0", "dqry01" and
    // "dqry11" are refused.
    static bool knownLink(const std::string& name)
    {
        const std::string l = lowerAscii(name);
        if (l == "qrymonitor" || l == "dqry") return true;
        for (int i = 1; i <= 10; ++i)
            if (l == "dqry" + std::to_string(i)) return true;
        return false;
    }
    // Brings the link to one spelling, because linkedDataset receives it as a plain string:
    // "DQRY3" becomes "dqry3" and "QRYMONITOR" becomes "qryMonitor".
    static std::string lowerLink(const std::string& name)
    {
        return lowerAscii(name) == "qrymonitor" ? std::string("qryMonitor") : lowerAscii(name);
    }

    // Splits the attribute at blanks and wants exactly count numbers, so "10 20 30" fails for a
    // rect. QByteArray reads numbers in the C locale, so the decimal separator is a point whatever
    // the user's settings are.
    std::vector<double> numbers(const pugi::xml_node& n, const char* attr, std::size_t count) const
    {
        std::istringstream in(n.attribute(attr).value());
        std::vector<double> out;
        std::string word;
        while (in >> word) {
            bool ok = false;
            const double v = QByteArray::fromStdString(word).toDouble(&ok);
            if (!ok || v < -10000 || v > 10000)
                fail(n, "atributul " + std::string(attr) + " se asteapta sa fie numere (milimetri), nu \"" + word + "\"");
            out.push_back(v);
        }
        if (out.size() != count)
            fail(n, "atributul " + std::string(attr) + " se asteapta sa aiba " + std::to_string(count) + " numere");
        return out;
    }
    double number(const pugi::xml_node& n, const char* attr, double fallback) const
    {
        // The fallback is for a missing attribute. One that is present but empty yields no numbers
        // and fails the count.
        if (!n.attribute(attr)) return fallback;
        return numbers(n, attr, 1).front();
    }
    double height(const pugi::xml_node& n) const
    {
        // A band must state its height, and zero is allowed, so the fallback of 0 below is not
        // reached for a missing attribute.
        if (!n.attribute("height")) fail(n, "<" + std::string(n.name()) + "> are nevoie de atributul height");
        const double h = number(n, "height", 0);
        if (h < 0) fail(n, "inaltimea nu poate fi negativa");
        return h;
    }
    bool flag(const pugi::xml_node& n, const char* attr, bool fallback) const
    {
        if (!n.attribute(attr)) return fallback;
        const std::string v = lowerAscii(trim(n.attribute(attr).value()));
        if (v == "true" || v == "1") return true;
        if (v == "false" || v == "0") return false;
        // An attribute that is present but empty ends here too, since the fallback is meant for
        // one that is absent.
        fail(n, "atributul " + std::string(attr) + " este true sau false, nu \"" + v + "\"");
    }
    Rect rect(const pugi::xml_node& n) const
    {
        if (!n.attribute("rect")) fail(n, "<" + std::string(n.name()) + "> are nevoie de atributul rect (x y latime inaltime)");
        const auto v = numbers(n, "rect", 4);
        return {v[0], v[1], v[2], v[3]};
    }
    Frame frame(const pugi::xml_node& n) const
    {
        Frame f;
        const std::string v = lowerAscii(trim(n.attribute("frame").value()));
        std::istringstream in(v);
        std::string side;
        while (in >> side) {
            // The words apply from left to right, and "all" and "none" replace the whole frame:
            // "left none" leaves no sides, while "none bottom" leaves the bottom one.
            if (side == "all") f = Frame::all();
            else if (side == "none") f = Frame::none();
            else if (side == "left") f.left = true;
            else if (side == "top") f.top = true;
            else if (side == "right") f.right = true;
            else if (side == "bottom") f.bottom = true;
            else fail(n, "atributul frame ia all, none, left, top, right, bottom, nu \"" + side + "\"");
        }
        // Set after the loop, because "all" and "none" assign a whole new Frame and would discard
        // a width set earlier. The callers read the frame only when the frame attribute is there,
        // so frameWidth alone has no effect.
        f.width = number(n, "frameWidth", 0.2);
        return f;
    }

    void readPage(const pugi::xml_node& root)
    {
        PageSetup& p = report_->page();
        const std::string paper = lowerAscii(trim(root.attribute("paper").value()));
        if (paper.empty() || paper == "a4") p.paper = PaperSize::A4;
        else if (paper == "a3") p.paper = PaperSize::A3;
        else if (paper == "a5") p.paper = PaperSize::A5;
        else if (paper == "letter") p.paper = PaperSize::Letter;
        else if (paper == "custom") {
            // The width and height of the root are read for custom paper alone; with a named size
            // they are accepted but not used. If one is missing, it takes the side of an upright
            // A4 sheet, 210 by 297.
            p.paper = PaperSize::Custom;
            p.customWidth = number(root, "width", 210);
            p.customHeight = number(root, "height", 297);
            if (p.customWidth <= 0 || p.customHeight <= 0) fail(root, "hartia are nevoie de latime si inaltime pozitive");
        } else {
            fail(root, "hartia poate fi A4, A3, A5, Letter sau custom, nu \"" + paper + "\"");
        }
        const std::string o = lowerAscii(trim(root.attribute("orientation").value()));
        if (o.empty() || o == "portrait") p.orientation = Orientation::Portrait;
        else if (o == "landscape") p.orientation = Orientation::Landscape;
        else fail(root, "orientarea este portrait sau landscape, nu \"" + o + "\"");
        if (root.attribute("margins")) {
            const auto m = numbers(root, "margins", 4);
            p.setMargins(m[0], m[1], m[2], m[3]);
        }
        report_->pageHeaderOnFirstPage = flag(root, "pageHeaderOnFirstPage", true);
        report_->pageFooterOnLastPage = flag(root, "pageFooterOnLastPage", true);
    }

    // Registers an expression with the report and returns a pointer that stays good as long as the
    // report does, since the object sits on the heap and the vector holds just its owner. New code
    // that reads expressions should go through here, because check() tests only those in
    // expressions_.
    const DefinitionExpression* expression(const pugi::xml_node& n, std::string text)
    {
        auto e = std::make_unique<DefinitionExpression>();
        // Must come before the next line, which moves the text away.
        e->reads = variablesRead(text);
        e->text = std::move(text);
        e->line = lineOf(n);
        const DefinitionExpression* p = e.get();
        report_->ownedExpressions_.push_back(std::move(e));
        report_->expressions_.push_back(p);
        return p;
    }

    // A condition attribute: "true" or "false" as they are, else an expression.
    Condition condition(const pugi::xml_node& n, const char* attr, bool& constant)
    {
        const std::string v = trim(n.attribute(attr).value());
        const std::string l = lowerAscii(v);
        // For an expression constant stays true, so the caller's fixed visible flag does not hide
        // the object and the returned condition alone decides. For "true" and "false" the
        // condition is empty and constant carries the answer.
        constant = true;
        if (l == "true") return {};
        if (l == "false") {
            constant = false;
            return {};
        }
        if (v.empty()) fail(n, "atributul " + std::string(attr) + " este gol");
        const DefinitionExpression* e = expression(n, v);
        DefinedReport* r = report_.get();
        // Captures plain pointers. They stay valid because the condition is stored inside the
        // report that owns the expression, and handing over the unique_ptr does not change the
        // address.
        return [r, e](Context& c) { return truth(r->evaluate(*e, c)); };
    }

    // Fills a band made by the caller and calls itself for <child>. A band may have one child
    // band, and that one may have its own, so a chain of them is possible.
    void readBand(const pugi::xml_node& n, Band& band)
    {
        allow(n, {"height", "visible", "newPage", "frame", "frameWidth"});
        if (n.attribute("visible")) band.visibleWhen = condition(n, "visible", band.visible);
        band.forceNewPage = flag(n, "newPage", false);
        if (n.attribute("frame")) band.frame = frame(n);
        bool child = false;
        for (pugi::xml_node e : n.children()) {
            // Text outside a <text> element would otherwise vanish from the print without a word,
            // so it is an error unless it is blank.
            if (e.type() == pugi::node_pcdata && !trim(e.value()).empty()) fail(n, "o banda nu tine text liber; textul sta in <text>");
            if (e.type() != pugi::node_element) continue;
            const std::string tag = e.name();
            if (tag == "child") {
                if (child) fail(e, "o banda are cel mult o banda <child>");
                child = true;
                readBand(e, band.child(height(e)));
            } else {
                readElement(e, band);
            }
        }
    }

    void textLook(const pugi::xml_node& n, Element& el)
    {
        if (n.attribute("font")) el.font.family = n.attribute("font").value();
        if (n.attribute("size")) {
            el.font.size = number(n, "size", 9);
            if (el.font.size <= 0 || el.font.size > 200) fail(n, "marimea literei este intre 1 si 200 de puncte");
        }
        // Unlike the family and the size, which keep the element's own values when absent, these
        // styles are set to false when the attribute is missing.
        el.font.bold = flag(n, "bold", false);
        el.font.italic = flag(n, "italic", false);
        el.font.underline = flag(n, "underline", false);
        const std::string a = lowerAscii(trim(n.attribute("align").value()));
        if (a.empty() || a == "left") el.align = Align::Left;
        else if (a == "center") el.align = Align::Center;
        else if (a == "right") el.align = Align::Right;
        else fail(n, "alinierea este left, center sau right, nu \"" + a + "\"");
        if (n.attribute("frame")) el.frame = frame(n);
        // Wrapped text needs room to grow, so wrap turns on stretch as well, and stretch="false"
        // beside it does not undo that. stretch alone does not wrap.
        if (flag(n, "wrap", false)) el.wordWrap = el.stretch = true;
        if (flag(n, "stretch", false)) el.stretch = true;
        if (n.attribute("visible")) el.visibleWhen = condition(n, "visible", el.visible);
    }

    // The static text and the [expressions] of a text object; "[[" and "]]" stand for the
    // brackets themselves.
    std::vector<Memo::Part> textParts(const pugi::xml_node& n, const std::string& s)
    {
        // "Total: [$s] lei" becomes the literal "Total: ", the expression $s and the literal "
        // lei", in print order. "[[x]]" becomes the literal "[x]", and a single ] outside an
        // expression is kept as it is.
        std::vector<Memo::Part> parts;
        std::string literal;
        auto flush = [&] {
            if (literal.empty()) return;
            parts.push_back({false, literal, {}});
            literal.clear();
        };
        for (std::size_t i = 0; i < s.size();) {
            const char c = s[i];
            // Tested before the start of an expression, otherwise "[[" would open one.
            if ((c == '[' || c == ']') && i + 1 < s.size() && s[i + 1] == c) {
                literal += c;
                i += 2;
                continue;
            }
            if (c != '[') {
                literal += c;
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            // Remembers which quote is open, so a ] inside a quoted text or a field name does not
            // close the expression. In ['a]b'] the expression is 'a]b' with its quotes.
            char quote = 0;
            for (; j < s.size(); ++j) {
                const char d = s[j];
                if (quote) {
                    if (d == quote) quote = 0;
                } else if (d == '\'' || d == '`' || d == '~') {
                    quote = d;
                } else if (d == ']') {
                    break;
                }
            }
            if (j >= s.size()) fail(n, "expresia din text nu se inchide cu ]: " + s.substr(i));
            const std::string expr = trim(s.substr(i + 1, j - i - 1));
            if (expr.empty()) fail(n, "expresie goala [] in text");
            // The literal gathered so far goes in before the expression, which keeps the parts in
            // order.
            flush();
            Memo::Part p;
            p.expression = true;
            p.expr = *expression(n, expr);
            // The reader keeps one copy per expression for the check; the part holds its own.
            parts.push_back(std::move(p));
            i = j + 1;
        }
        flush();
        return parts;
    }

    void readElement(const pugi::xml_node& n, Band& band)
    {
        const std::string tag = n.name();
        const std::string name = n.attribute("name").value();
        static const std::initializer_list<const char*> look = {"name", "rect", "font", "size", "bold", "italic",
                                                                 "underline", "align", "frame", "frameWidth", "wrap",
                                                                 "stretch", "visible"};
        // Adds the attributes of one tag to the shared look list, so that a new look attribute is
        // entered once for text, pageNumber and printDate.
        auto allowLook = [&](std::initializer_list<const char*> more) {
            std::vector<const char*> all(look);
            all.insert(all.end(), more.begin(), more.end());
            for (pugi::xml_attribute a : n.attributes()) {
                const bool ok = std::any_of(all.begin(), all.end(), [&](const char* x) { return std::string(x) == a.name(); });
                if (!ok) fail(n, "<" + tag + "> nu are atributul \"" + a.name() + "\"");
            }
        };
        if (tag == "text") {
            allowLook({"tag", "format", "hideZeros"});
            auto memo = std::make_unique<Memo>();
            // The callback below needs the Memo before its owner has been stored in the report.
            // The plain pointer stays valid because moving the unique_ptr into memos_ leaves the
            // Memo where it is.
            Memo* m = memo.get();
            if (n.attribute("tag")) {
                bool ok = false;
                m->tag = QByteArray(n.attribute("tag").value()).trimmed().toInt(&ok);
                if (!ok) fail(n, "atributul tag este un numar intreg");
            }
            try {
                m->designedFormat = DisplayFormat::parse(n.attribute("format").value(), flag(n, "hideZeros", false));
            } catch (const ReportDefinitionError& e) {
                // Raises the format error again with the report name and the line, which
                // DisplayFormat::parse does not know.
                fail(n, e.what());
            }
            // The print callback reads displayFormat each time it runs, so a change to it affects
            // the values printed afterwards, while designedFormat keeps the format from the XML.
            m->displayFormat = m->designedFormat;
            for (pugi::xml_node c : n.children())
                if (c.type() == pugi::node_element) fail(c, "<text> tine doar text, nu <" + std::string(c.name()) + ">");
            m->parts = textParts(n, n.child_value());
            DefinedReport* r = report_.get();
            // An unnamed text gets its number from the memos already stored, named ones included.
            // After one named and one unnamed text, the next unnamed one is Memo3.
            Element& el = band.expression(
                name.empty() ? "Memo" + std::to_string(report_->memos_.size() + 1) : name, rect(n),
                [r, m](Context& c) {
                    std::string out;
                    for (const auto& p : m->parts)
                        out += p.expression ? formatDisplayValue(r->evaluate(p.expr, c), m->displayFormat) : p.text;
                    return rr::data::Value(std::move(out));
                },
                Format::text());
            textLook(n, el);
            // Set before the Memo is moved into memos_ on the next line, which leaves memo empty.
            m->element = &el;
            report_->memos_.push_back(std::move(memo));
        } else if (tag == "pageNumber") {
            allowLook({"format"});
            const std::string f = n.attribute("format") ? n.attribute("format").value() : "pagina %1 din %2";
            textLook(n, band.pageNumber(rect(n), f));
        } else if (tag == "printDate") {
            allowLook({});
            textLook(n, band.printDate(name.empty() ? "printDate" : name, rect(n)));
        } else if (tag == "hline" || tag == "vline") {
            // Lines and boxes have no text look, so they use their own short lists, and attributes
            // such as visible or font are errors on them.
            allow(n, {"x", "y", "length", "pen"});
            const double x = number(n, "x", 0), y = number(n, "y", 0), len = number(n, "length", 0);
            const double pen = number(n, "pen", 0.2);
            if (tag == "hline") band.hline(x, y, len, pen);
            else band.vline(x, y, len, pen);
        } else if (tag == "box") {
            allow(n, {"rect", "pen"});
            band.box(rect(n), number(n, "pen", 0.2));
        } else {
            fail(n, "elementul <" + tag + "> nu este cunoscut intr-o banda");
        }
    }

    void readGroup(const pugi::xml_node& n)
    {
        allow(n, {"name", "key", "keepTogether", "newPage", "repeatHeader"});
        const std::string name = trim(n.attribute("name").value());
        if (name.empty()) fail(n, "<group> are nevoie de un nume");
        for (const auto& g : report_->groups())
            if (g->name == name) fail(n, "grupul " + name + " apare de doua ori");
        const std::string key = trim(n.attribute("key").value());
        if (key.empty()) fail(n, "<group> are nevoie de cheie (key), o expresie");
        const DefinitionExpression* e = expression(n, key);
        DefinedReport* r = report_.get();
        // The group is created before its bands are read, because the header and footer are made
        // through it. Its key is handed over as text, whatever kind of value the expression gives.
        Group& g = report_->group(name, [r, e](Context& c) { return r->evaluate(*e, c).toText(); });
        g.keepTogether = flag(n, "keepTogether", false);
        g.newPage = flag(n, "newPage", false);
        g.repeatHeader = flag(n, "repeatHeader", false);
        bool header = false, footer = false;
        for (pugi::xml_node b : n.children()) {
            if (b.type() != pugi::node_element) continue;
            const std::string tag = b.name();
            // The flag in the condition sends a second <header> to the error branch below, and
            // <footer> works the same way. Both may be left out.
            if (tag == "header" && !header) {
                header = true;
                readBand(b, g.header(height(b), name + "Header"));
            } else if (tag == "footer" && !footer) {
                footer = true;
                readBand(b, g.footer(height(b), name + "Footer"));
            } else {
                fail(b, "un grup are un <header> si un <footer>, nu <" + tag + ">");
            }
        }
    }

    void readTotal(const pugi::xml_node& n)
    {
        const std::string tag = n.name();
        if (tag == "sum") allow(n, {"name", "value", "when", "reset"});
        else allow(n, {"name", "when", "reset"});
        const std::string name = trim(n.attribute("name").value());
        if (name.empty() || !isNameStart(name[0]) ||
            !std::all_of(name.begin(), name.end(), [](char c) { return isNameChar(c); }))
            fail(n, "numele totalului (" + name + ") are litere, cifre si _, incepe cu o litera");
        // Totals and built-ins are read alike as $name, so they may not share names. A clash with
        // a report variable is found later, in check().
        if (builtIn(name) || report_->findAggregate(name)) fail(n, "numele totalului " + name + " este deja folosit");
        DefinedReport* r = report_.get();
        Aggregate* a = nullptr;
        if (tag == "sum") {
            const std::string value = trim(n.attribute("value").value());
            if (value.empty()) fail(n, "<sum> are nevoie de valoare (value), o expresie");
            const DefinitionExpression* e = expression(n, value);
            // The callback runs while printing and must yield a number. Empty items and blank
            // texts add zero, a text such as "12.50" is parsed, and any other text stops the print
            // with the line of the expression.
            a = &report_->sum(name, [r, e](Context& c) {
                const TCalcItem v = r->evaluate(*e, c);
                if (v.kind == TCalcItem::Number) return v.num;
                if (v.kind == TCalcItem::Empty || trim(v.str).empty()) return rr::Decimal();
                if (auto d = rr::Decimal::parse(trim(v.str))) return *d;
                throw ReportDefinitionError("linia " + std::to_string(e->line) + ": '" + v.str + "' nu este un numar (" +
                                            e->text + ")");
            });
        } else {
            a = &report_->count(name);
        }
        if (n.attribute("when")) {
            bool constant = true;
            Condition c = condition(n, "when", constant);
            // A constant "true" sets no condition. A constant "false" comes back as an empty
            // condition too, so it needs a function of its own, or the total would take in all the
            // rows.
            if (c) a->onlyWhen(std::move(c));
            else if (!constant) a->onlyWhen([](Context&) { return false; });
        }
        const std::string reset = trim(n.attribute("reset").value());
        // "page" and "never" are reserved words here and are matched with their exact case, so
        // "Page" is taken for a group name. A group that is itself called "page" or "never" cannot
        // be chosen as a reset.
        if (reset == "page") a->perPage();
        else if (!reset.empty() && reset != "never") {
            a->perGroup(reset);
            // The group may not have been read yet, so its existence is checked at the end of
            // read().
            pendingResets_.push_back({name, reset, n});
        }
    }

    struct PendingReset {
        std::string total, group;
        pugi::xml_node node;
    };

    const std::string& xml_;
    std::string name_;
    std::unique_ptr<DefinedReport> report_;
    std::vector<PendingReset> pendingResets_;
};

std::unique_ptr<DefinedReport> ParseReportDefinition(const std::string& xml, const std::string& name)
{
    // The reader lives only for this statement, so its reference to xml stays valid throughout.
    return DefinitionReader(xml, name).read();
}

std::unique_ptr<DefinedReport> ReadReportDefinition(const std::string& path)
{
    // Binary mode keeps the bytes as they are in the file, with no translation of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReportDefinitionError(path + ": fisierul nu poate fi citit");
    std::ostringstream text;
    text << in.rdbuf();
    std::string name = path;
    // Takes the file name without its folder and last extension, for error messages and as the
    // default report name: "reports/sales.v2.xml" gives "sales.v2". Both kinds of slash are
    // recognised, and a leading dot is not treated as an extension, so ".xml" stays whole.
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return ParseReportDefinition(text.str(), name);
}

} // namespace rr::preview
