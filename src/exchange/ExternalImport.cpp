#include "exchange/ExternalImport.h"
#include "exchange/PassedOver.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/DbfTable.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "ground/Installation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace rr::exchange {

namespace fs = std::filesystem;
using rr::data::Value;

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trimmed(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && Blank(s[a])) ++a;
    while (b > a && Blank(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

bool WholeNumber(const std::string& s)
{
    std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i == s.size() || s.size() - i > 18) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The columns of a company table with their types.
std::map<std::string, std::string> ColumnTypes(rr::data::Tdm& dm, const std::string& table)
{
    auto r = dm.db.execParams("select a.attname, format_type(a.atttypid, a.atttypmod), t.typcategory "
                              "from pg_attribute a join pg_type t on t.oid = a.atttypid "
                              "where a.attrelid = $1::regclass and a.attnum > 0 and not a.attisdropped",
                              {dm.prefixSchema + table});
    std::map<std::string, std::string> out;
    for (int i = 0; i < r.rows(); ++i) out[r.text(i, 0)] = r.text(i, 1) + "|" + r.text(i, 2);
    return out;
}

std::string TypeName(const std::string& typeAndCategory) { return typeAndCategory.substr(0, typeAndCategory.find('|')); }
char TypeCategory(const std::string& typeAndCategory)
{
    const auto bar = typeAndCategory.find('|');
    return bar == std::string::npos || bar + 1 >= typeAndCategory.size() ? 'S' : typeAndCategory[bar + 1];
}

void CheckColumns(const std::vector<MappedRow>& rows, const std::map<std::string, std::string>& types,
                  const std::string& table)
{
    for (const MappedRow& r : rows)
        if (!types.count(r.column))
            throw ImportError("Coloana " + r.column + " (randul " + std::to_string(r.row) + ") nu exista in " + table +
                              "; nu s-a schimbat nimic.");
}

// The value written for a file's empty value: 0 in a number column, an empty text in a text
// column, nothing (null) in any other.
Value EmptyValueFor(const std::string& type)
{
    switch (TypeCategory(type)) {
    case 'N': return Value(0);
    case 'S': return Value(std::string());
    default: return Value();
    }
}

Value BoundValue(const std::optional<std::string>& text, const std::string& type)
{
    if (!text || text->empty()) return EmptyValueFor(type);
    return Value(*text);
}

// After a refused write: the first value of the refused row its column does not take, named;
// empty when every value passes (the refusal came from elsewhere, a rule of the server).
std::string RefusedColumn(rr::data::Tdm& dm, const std::vector<std::pair<std::string, Value>>& values,
                          const std::map<std::string, std::string>& types)
{
    for (const auto& [column, value] : values) {
        if (value.isNull()) continue;
        try {
            dm.db.execParams("select $1::" + TypeName(types.at(column)), {value});
        } catch (const rr::data::DbError&) {
            return "coloana " + column + ", valoarea \"" + QuotedValue(value.toParamText().value_or("")) + "\"";
        }
    }
    return {};
}

std::string SetList(rr::data::Connection& db, const std::vector<std::string>& columns, int& param)
{
    std::string out;
    for (const std::string& c : columns) {
        if (!out.empty()) out += ", ";
        out += db.quoteIdentifier(c) + " = $" + std::to_string(param++);
    }
    return out;
}

// The later of two rows on one column stays: the columns in order of first use, each with its
// last row.
std::vector<MappedRow> LaterRowsWin(const std::vector<MappedRow>& rows)
{
    std::vector<MappedRow> out;
    std::map<std::string, std::size_t> at;
    for (const MappedRow& r : rows) {
        auto [it, fresh] = at.emplace(r.column, out.size());
        if (fresh) out.push_back(r);
        else out[it->second] = r;
    }
    return out;
}

// Reads the dBASE file whole; throws ImportError when it cannot be read, naming a damaged file
// and what is wrong with it (nothing of it is read then).
void OpenDbf(rr::data::DbfTable& table, const std::string& path)
{
    if (ImportFileKindOf(path) != ImportFileKind::Dbf) throw ImportError(NotOpenedText(path));
    try {
        table.open();
    } catch (const rr::data::DbfDamaged& e) {
        throw ImportError(e.what());
    } catch (const std::exception&) {
        throw ImportError(NotOpenedText(path));
    }
}

rr::data::DbfTable DbfOf(const std::string& path)
{
    const auto [folder, name] = FolderAndName(path);
    return rr::data::DbfTable("tabel", name, folder);
}

// A field's value as text; a number without the zeros that end its fraction ("1250.0" is
// 1250, so a whole number fits a whole-number column).
std::optional<std::string> DbfValue(rr::data::DbfTable& table, const std::string& field)
{
    auto f = table.field(field);
    if (f.isNull()) return std::nullopt;
    std::string text = f.asString();
    for (const auto& d : table.structure()) {
        if (Lower(d.name) != Lower(field)) continue;
        if ((d.type == 'N' || d.type == 'F') && text.find('.') != std::string::npos) {
            while (!text.empty() && text.back() == '0') text.pop_back();
            if (!text.empty() && text.back() == '.') text.pop_back();
        }
        break;
    }
    return text;
}

void CheckFields(rr::data::DbfTable& table, const std::vector<MappedRow>& rows)
{
    for (const MappedRow& r : rows)
        if (!table.hasField(r.field))
            throw ImportError("Fisierul nu are campul " + r.field + " (randul " + std::to_string(r.row) + ").");
}

void RefreshAfterImport(rr::data::Dataset& ds)
{
    if (!ds.active() || ds.isEditing()) return;
    try {
        ds.refresh();
    } catch (const std::exception&) {
        // A dataset that cannot be read again now is read at its next opening.
    }
}

void CheckTicked(const std::vector<MappedRow>& rows, bool needField)
{
    for (const MappedRow& r : rows)
        if (r.column.empty() || (needField && r.field.empty()))
            throw ImportError("Randul " + std::to_string(r.row) +
                              " este bifat, dar nu are ales campul preluat si coloana in care se preia!");
}

} // namespace

// ---------------------------------------------------------------- the file

ImportFileKind ImportFileKindOf(const std::string& path)
{
    const std::string ext = Lower(fs::path(path).extension().string());
    if (ext == ".csv") return ImportFileKind::Csv;
    if (ext == ".dbf") return ImportFileKind::Dbf;
    return ImportFileKind::Unknown;
}

std::pair<std::string, std::string> FolderAndName(const std::string& path)
{
    const fs::path p(path);
    return {p.parent_path().string(), p.filename().string()};
}

std::string NotOpenedText(const std::string& path) { return path + " nu se poate deschide!"; }

std::vector<std::string> DbfFieldNames(const std::string& path)
{
    if (ImportFileKindOf(path) != ImportFileKind::Dbf) throw ImportError(NotOpenedText(path));
    std::vector<rr::data::DbfField> fields;
    try {
        fields = rr::data::DbfTable::fileStructure(path);
    } catch (const rr::data::DbfDamaged& e) {
        throw ImportError(e.what());
    } catch (const std::exception&) {
        throw ImportError(NotOpenedText(path));
    }
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.name);
    return out;
}

// ---------------------------------------------------------------- the mapping

std::string ImportIniPath(const rr::data::Tdm& dm)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    return (fs::path(folder) / "app.ini").string();
}

int MappingPosition(const std::optional<std::string>& value)
{
    if (!value) return 0;
    const std::string t = Trimmed(*value);
    if (!WholeNumber(t)) return -1;
    const long long n = std::stoll(t);
    return n < 0 || n > 1000000 ? -1 : int(n);
}

namespace {

const std::string kSection = rr::data::kConfigSection;

int Position(const rr::data::IniFile& ini, const std::string& key) { return MappingPosition(ini.read(kSection, key)); }
bool Ticked(const rr::data::IniFile& ini, const std::string& key) { return ini.readString(kSection, key, "0") == "1"; }
std::string N(int n) { return std::to_string(n); }

} // namespace

ImportMapping ReadImportMapping(const std::string& iniPath)
{
    const rr::data::IniFile ini(iniPath);
    ImportMapping m;
    m.cale = ini.readString(kSection, "CalePreluare", kDefaultImportPath);
    m.linkField = Position(ini, "Preluare1");
    for (int i = 0; i < kPayRows; ++i) {
        m.paySource[i] = Position(ini, "PreluareI" + N(i + 1));
        m.payTarget[i] = Position(ini, "PreluareS" + N(i + 1));
        m.payTicked[i] = Ticked(ini, "Camp" + N(i + 1));
    }
    for (int i = 0; i < kConventionRows; ++i) {
        m.convTarget[i] = Position(ini, "PreluareI" + N(11 + i));
        m.convSource[i] = Position(ini, "PreluareS" + N(11 + i));
        m.convTicked[i] = Ticked(ini, "Camp" + N(11 + i));
    }
    for (int i = 0; i < kPaymentRows; ++i) {
        m.sumTarget[i] = Position(ini, "PreluareI" + N(16 + i));
        m.sumSource[i] = Position(ini, "PreluareS" + N(16 + i));
        m.sumTicked[i] = Ticked(ini, "Camp" + N(16 + i));
    }
    for (int i = 0; i < kCsvRows; ++i) {
        m.csvTarget[i] = Position(ini, "PreluareCSV" + N(i + 1));
        m.csvTicked[i] = Ticked(ini, "CampCSV" + N(i + 1));
    }
    return m;
}

bool SaveDbfMapping(const std::string& iniPath, const ImportMapping& m)
{
    rr::data::IniFile ini(iniPath);
    ini.write(kSection, "CalePreluare", m.cale);
    ini.write(kSection, "Preluare1", N(m.linkField));
    for (int i = 0; i < kPayRows; ++i) {
        ini.write(kSection, "PreluareI" + N(i + 1), N(m.paySource[i]));
        ini.write(kSection, "PreluareS" + N(i + 1), N(m.payTarget[i]));
        ini.write(kSection, "Camp" + N(i + 1), m.payTicked[i] ? "1" : "0");
    }
    return ini.save();
}

bool SaveCsvMapping(const std::string& iniPath, const ImportMapping& m)
{
    rr::data::IniFile ini(iniPath);
    ini.write(kSection, "CalePreluare", m.cale);
    for (int i = 0; i < kCsvRows; ++i) {
        ini.write(kSection, "PreluareCSV" + N(i + 1), N(m.csvTarget[i]));
        ini.write(kSection, "CampCSV" + N(i + 1), m.csvTicked[i] ? "1" : "0");
    }
    return ini.save();
}

bool SaveConventionMapping(const std::string& iniPath, const ImportMapping& m)
{
    rr::data::IniFile ini(iniPath);
    for (int i = 0; i < kConventionRows; ++i) {
        ini.write(kSection, "PreluareI" + N(11 + i), N(m.convTarget[i]));
        ini.write(kSection, "PreluareS" + N(11 + i), N(m.convSource[i]));
        ini.write(kSection, "Camp" + N(11 + i), m.convTicked[i] ? "1" : "0");
    }
    for (int i = 0; i < kPaymentRows; ++i) {
        ini.write(kSection, "PreluareI" + N(16 + i), N(m.sumTarget[i]));
        ini.write(kSection, "PreluareS" + N(16 + i), N(m.sumSource[i]));
        ini.write(kSection, "Camp" + N(16 + i), m.sumTicked[i] ? "1" : "0");
    }
    return ini.save();
}

// ---------------------------------------------------------------- the lists

const std::vector<std::string>& EmployeeTextColumns()
{
    static const std::vector<std::string> k{"functia", "elibde", "elibla", "seriabi", "numarulbi", "strada", "nr",
                                            "bloc", "scara", "etaj", "ap", "sector", "telefon", "email", "codpostal",
                                            "nr_carte", "serie_carte", "nr_contract", "serie_contract", "nr_itm",
                                            "data_itm"};
    return k;
}

const std::vector<std::string>& ConventionColumns()
{
    static const std::vector<std::string> k{"nume", "prenume", "cnp", "deducere", "tip"};
    return k;
}

const std::vector<std::string>& PaymentColumns()
{
    static const std::vector<std::string> k{"zile", "venit"};
    return k;
}

const std::vector<std::string>& FixedPayColumns()
{
    static const std::vector<std::string> k{"avans", "primabruta", "salariul13", "tarifar"};
    return k;
}

std::vector<std::string> PayLineColumns(rr::data::Tdm& dm)
{
    auto r = dm.db.execParams("select attname from pg_attribute where attrelid = $1::regclass and attnum > 0 "
                              "and not attisdropped order by attnum",
                              {dm.prefixSchema + "salarizare"});
    std::vector<std::string> out;
    for (int i = 4; i < r.rows(); ++i) out.push_back(r.text(i, 0));
    return out;
}

// ---------------------------------------------------------------- the imports

std::string ImportOutcomeText(const ImportOutcome& outcome)
{
    return "Au fost scrise " + std::to_string(outcome.written) + " randuri; sarite " +
           std::to_string(outcome.passedOver.size()) + "." + PassedOverText(outcome.passedOver) +
           NamedListText("Linii cu valori in plus, nepreluate:", outcome.extraValues);
}

std::vector<std::string> SplitImportLine(std::string_view line, char separator)
{
    std::vector<std::string> values = SplitExchangeLine(line, separator);
    for (std::string& v : values) v = Trimmed(v);
    return values;
}

void CheckDbfRequest(const DbfImportRequest& request)
{
    if (request.linkKey.empty()) throw ImportError("Alegeti campul de legatura in salarizare (marca sau cnp)!");
    if (request.linkKey != "marca" && request.linkKey != "cnp")
        throw ImportError("Campul de legatura in salarizare poate fi doar marca sau cnp!");
    if (request.linkField.empty()) throw ImportError("Alegeti campul de legatura din fisier!");
    if (request.payLine.empty() && request.employee.empty()) throw ImportError("Bifati cel putin un rand de preluat!");
    CheckTicked(request.payLine, true);
    CheckTicked(request.employee, true);
    for (const MappedRow& r : request.employee)
        if (std::find(EmployeeTextColumns().begin(), EmployeeTextColumns().end(), r.column) == EmployeeTextColumns().end())
            throw ImportError("Coloana " + r.column + " (randul " + std::to_string(r.row) +
                              ") nu se poate prelua in datele salariatului!");
}

void CheckCsvRequest(const CsvImportRequest& request)
{
    if (request.places.empty()) throw ImportError("Bifati cel putin un rand de preluat!");
    CheckTicked(request.places, false);
    std::map<std::string, int> rowOf;
    for (const MappedRow& r : request.places) {
        auto [it, fresh] = rowOf.emplace(r.column, r.row);
        if (!fresh)
            throw ImportError("Coloana " + r.column + " este aleasa in randurile " + std::to_string(it->second) +
                              " si " + std::to_string(r.row) + "; alegeti-o o singura data!");
    }
}

void CheckConventionRequest(const ConventionImportRequest& request)
{
    if (request.person.empty()) throw ImportError("Bifati cel putin un rand al conventiilor!");
    CheckTicked(request.person, true);
    CheckTicked(request.payment, true);
    for (const auto* rows : {&request.person, &request.payment}) {
        std::set<std::string> seen;
        for (const MappedRow& r : *rows)
            if (!seen.insert(r.column).second)
                throw ImportError("Coloana " + r.column + " este aleasa de doua ori; alegeti-o o singura data!");
    }
}

ImportOutcome ImportDbfPayLines(rr::data::Tdm& dm, const std::string& path, const DbfImportRequest& request,
                                const ImportProgress& progress)
{
    CheckDbfRequest(request);
    const std::string& p = dm.prefixSchema;
    const auto payTypes = ColumnTypes(dm, "salarizare");
    const auto personTypes = ColumnTypes(dm, "personal");
    const std::vector<MappedRow> pay = LaterRowsWin(request.payLine);
    const std::vector<MappedRow> person = LaterRowsWin(request.employee);
    CheckColumns(pay, payTypes, "salarizare");
    CheckColumns(person, personTypes, "personal");
    for (const char* fixed : {"id", "idpers", "luna", "anul"})
        for (const MappedRow& r : pay)
            if (r.column == fixed)
                throw ImportError("Coloana " + r.column + " (randul " + std::to_string(r.row) + ") nu se poate prelua!");

    // The file, read whole.
    struct Row {
        int number = 0;
        std::string link;
        std::vector<std::optional<std::string>> pay, person;
    };
    std::vector<Row> rows;
    {
        rr::data::DbfTable table = DbfOf(path);
        OpenDbf(table, path);
        CheckFields(table, {{0, "", request.linkField}});
        CheckFields(table, pay);
        CheckFields(table, person);
        int number = 0;
        for (table.first(); !table.eof(); table.next()) {
            Row r;
            r.number = ++number;
            r.link = DbfValue(table, request.linkField).value_or("");
            auto read = [&](const MappedRow& m) { return DbfValue(table, m.field); };
            for (const MappedRow& m : pay) r.pay.push_back(read(m));
            for (const MappedRow& m : person) r.person.push_back(read(m));
            rows.push_back(std::move(r));
        }
    }

    std::optional<rr::data::Transaction> tx(std::in_place, dm.db);
    LockImports(dm);
    // The first employee of each key in the order of names; the month's pay line of each.
    std::map<std::string, std::pair<long long, std::string>> employees;
    {
        auto r = dm.db.exec("select id, coalesce(" + dm.db.quoteIdentifier(request.linkKey) +
                            "::text, ''), coalesce(nume, '') || ' ' || coalesce(prenume, '') from " + p +
                            "personal order by nume, id");
        for (int i = 0; i < r.rows(); ++i)
            employees.emplace(Lower(r.text(i, 1)), std::make_pair(std::atoll(r.rawValue(i, 0)), r.text(i, 2)));
    }
    std::map<long long, long long> lines;
    {
        auto r = dm.db.execParams("select idpers, min(id) from " + p +
                                      "salarizare where luna = $1 and anul = $2 group by idpers",
                                  {dm.lunaCurenta, dm.anulCurent});
        for (int i = 0; i < r.rows(); ++i) lines[std::atoll(r.rawValue(i, 0))] = std::atoll(r.rawValue(i, 1));
    }

    std::vector<std::string> payColumns, personColumns;
    for (const MappedRow& m : pay) payColumns.push_back(m.column);
    for (const MappedRow& m : person) personColumns.push_back(m.column);
    auto updateOf = [&](const std::string& table, const std::vector<std::string>& columns) -> std::string {
        if (columns.empty()) return {};
        int param = 1;
        const std::string sets = SetList(dm.db, columns, param);
        return "update " + p + table + " set " + sets + " where id = $" + std::to_string(param);
    };
    const std::string payUpdate = updateOf("salarizare", payColumns);
    const std::string personUpdate = updateOf("personal", personColumns);

    ImportOutcome outcome;
    int done = 0;
    for (const Row& r : rows) {
        if (progress) progress(done++, int(rows.size()));
        const std::string where =
            "Randul " + std::to_string(r.number) + " (" + request.linkKey + " " + QuotedValue(r.link) + ")";
        auto e = employees.find(Lower(r.link));
        if (e == employees.end()) {
            outcome.passedOver.push_back(where + ": nu este al niciunui salariat");
            continue;
        }
        auto line = lines.find(e->second.first);
        if (line == lines.end()) {
            outcome.passedOver.push_back(where + ": " + e->second.second + " nu are linie de salarizare in luna");
            continue;
        }
        std::vector<std::pair<std::string, Value>> written;
        auto run = [&](const std::string& sql, const std::vector<MappedRow>& mapped,
                       const std::vector<std::optional<std::string>>& values,
                       const std::map<std::string, std::string>& types, long long id) {
            if (sql.empty()) return;
            std::vector<Value> params;
            for (std::size_t i = 0; i < mapped.size(); ++i) {
                params.push_back(BoundValue(values[i], types.at(mapped[i].column)));
                written.emplace_back(mapped[i].column, params.back());
            }
            params.emplace_back(id);
            dm.db.execParams(sql, params);
        };
        try {
            run(personUpdate, person, r.person, personTypes, e->second.first);
            run(payUpdate, pay, r.pay, payTypes, line->second);
        } catch (const rr::data::DbError& err) {
            const std::string server = QuotedValue(err.what(), kServerCharacters);
            tx.reset();
            std::map<std::string, std::string> types = payTypes;
            for (const MappedRow& m : person) types[m.column] = personTypes.at(m.column);
            const std::string column = RefusedColumn(dm, written, types);
            throw ImportError(where + (column.empty() ? "" : ", " + column) +
                              ": nu a putut fi scris; nu s-a schimbat nimic.\n" + server);
        }
        ++outcome.written;
    }
    tx->commit();
    RefreshAfterImport(dm.tPersonal);
    RefreshAfterImport(dm.tSalarizare);
    return outcome;
}

ImportOutcome ImportCsvPayLines(rr::data::Tdm& dm, const std::string& path, const CsvImportRequest& request,
                                const ImportProgress& progress)
{
    CheckCsvRequest(request);
    const std::string& p = dm.prefixSchema;
    const auto types = ColumnTypes(dm, "salarizare");
    CheckColumns(request.places, types, "salarizare");
    for (const char* fixed : {"id", "idpers", "luna", "anul"})
        for (const MappedRow& r : request.places)
            if (r.column == fixed)
                throw ImportError("Coloana " + r.column + " (randul " + std::to_string(r.row) + ") nu se poate prelua!");

    std::string text;
    {
        std::ifstream in(fs::path(path), std::ios::binary);
        if (!in) throw ImportError(NotOpenedText(path));
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // A byte-order mark is the encoding's mark, not the start of the first value.
    text.erase(0, text.size() - WithoutByteOrderMark(text).size());
    int lastPlace = 0;   // the last place a ticked row takes
    for (const MappedRow& r : request.places) lastPlace = std::max(lastPlace, r.row);
    struct Line {
        int number = 0;
        long long id = 0;
        std::vector<std::string> values;   // one per place of the request
        std::string extra;                 // the values past the last ticked row, named; empty: none
    };
    std::vector<Line> lines;
    ImportOutcome outcome;
    {
        int number = 0;
        bool first = true;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos) end = text.size();
            const std::string_view raw(text.data() + at, end - at);
            at = end;
            if (at < text.size() && text[at] == '\r') {
                ++at;
                if (at < text.size() && text[at] == '\n') ++at;
            } else if (at < text.size()) {
                ++at;
            }
            ++number;
            if (Trimmed(raw).empty()) continue;
            const std::vector<std::string> v = SplitImportLine(raw, request.separator);
            const bool header = first;
            first = false;
            if (v.empty() || !WholeNumber(v[0])) {
                if (header) continue;   // a line of column titles
                throw ImportError("Linia " + std::to_string(number) + ": primul camp (" +
                                  (v.empty() ? "" : QuotedValue(v[0])) + ") nu este un numar intreg; nu s-a schimbat nimic.");
            }
            Line l;
            l.number = number;
            l.id = std::stoll(v[0]);
            for (const MappedRow& r : request.places) {
                if (std::size_t(r.row) >= v.size())
                    throw ImportError("Linia " + std::to_string(number) + " nu are valoarea coloanei " + r.column +
                                      " (randul " + std::to_string(r.row) + "); nu s-a schimbat nimic.");
                l.values.push_back(v[std::size_t(r.row)]);
            }
            // Values no ticked row takes (empty ones at the end carry nothing).
            std::size_t used = v.size();
            while (used > std::size_t(lastPlace) + 1 && v[used - 1].empty()) --used;
            if (used > std::size_t(lastPlace) + 1)
                l.extra = "Linia " + std::to_string(number) + " (id " + std::to_string(l.id) + "): are " +
                          std::to_string(v.size() - 1) + " valori dupa id, randurile bifate iau pana la locul " +
                          std::to_string(lastPlace) + "; valorile de la locul " + std::to_string(lastPlace + 1) +
                          " (\"" + QuotedValue(v[std::size_t(lastPlace) + 1]) + "\"...) nu au fost preluate";
            lines.push_back(std::move(l));
        }
    }

    std::optional<rr::data::Transaction> tx(std::in_place, dm.db);
    LockImports(dm);
    std::set<long long> withLine;
    {
        auto r = dm.db.execParams("select distinct idpers from " + p + "salarizare where luna = $1 and anul = $2",
                                  {dm.lunaCurenta, dm.anulCurent});
        for (int i = 0; i < r.rows(); ++i) withLine.insert(std::atoll(r.rawValue(i, 0)));
    }
    std::vector<std::string> columns;
    for (const MappedRow& r : request.places) columns.push_back(r.column);
    int param = 1;
    std::string sql = "update " + p + "salarizare set ";
    sql += SetList(dm.db, columns, param);
    sql += " where idpers = $" + std::to_string(param) + " and luna = $" + std::to_string(param + 1) +
           " and anul = $" + std::to_string(param + 2);
    int done = 0;
    for (const Line& l : lines) {
        if (progress) progress(done++, int(lines.size()));
        const std::string where = "Linia " + std::to_string(l.number) + " (id " + std::to_string(l.id) + ")";
        if (!withLine.count(l.id)) {
            outcome.passedOver.push_back(where + ": nu are linie de salarizare in luna");
            continue;
        }
        std::vector<std::pair<std::string, Value>> written;
        std::vector<Value> params;
        for (std::size_t i = 0; i < l.values.size(); ++i) {
            params.push_back(BoundValue(l.values[i], types.at(columns[i])));
            written.emplace_back(columns[i], params.back());
        }
        params.emplace_back(l.id);
        params.emplace_back(dm.lunaCurenta);
        params.emplace_back(dm.anulCurent);
        try {
            dm.db.execParams(sql, params);
        } catch (const rr::data::DbError& err) {
            const std::string server = QuotedValue(err.what(), kServerCharacters);
            tx.reset();
            const std::string column = RefusedColumn(dm, written, types);
            throw ImportError(where + (column.empty() ? "" : ", " + column) +
                              ": nu a putut fi scrisa; nu s-a schimbat nimic.\n" + server);
        }
        ++outcome.written;
        if (!l.extra.empty()) outcome.extraValues.push_back(l.extra);
    }
    tx->commit();
    RefreshAfterImport(dm.tSalarizare);
    return outcome;
}

bool ConventionPaymentsOfOtherMonths(rr::data::Tdm& dm)
{
    auto r = dm.db.execParams("select exists (select 1 from " + dm.prefixSchema +
                                  "sdda where luna is distinct from $1 or anul is distinct from $2)",
                              {dm.lunaCurenta, dm.anulCurent});
    return r.text(0, 0) == "t";
}

ImportOutcome ImportConventions(rr::data::Tdm& dm, const std::string& path, const ConventionImportRequest& request,
                                const ImportProgress& progress)
{
    CheckConventionRequest(request);
    const std::string& p = dm.prefixSchema;
    const auto personTypes = ColumnTypes(dm, "dda");
    const auto paymentTypes = ColumnTypes(dm, "sdda");
    for (const MappedRow& r : request.person)
        if (std::find(ConventionColumns().begin(), ConventionColumns().end(), r.column) == ConventionColumns().end())
            throw ImportError("Coloana " + r.column + " nu se poate prelua in conventii!");
    for (const MappedRow& r : request.payment)
        if (std::find(PaymentColumns().begin(), PaymentColumns().end(), r.column) == PaymentColumns().end())
            throw ImportError("Coloana " + r.column + " nu se poate prelua in platile conventiilor!");
    CheckColumns(request.person, personTypes, "dda");
    CheckColumns(request.payment, paymentTypes, "sdda");

    struct Row {
        int number = 0;
        std::vector<std::optional<std::string>> person, payment;
    };
    std::vector<Row> rows;
    {
        rr::data::DbfTable table = DbfOf(path);
        OpenDbf(table, path);
        CheckFields(table, request.person);
        CheckFields(table, request.payment);
        int number = 0;
        for (table.first(); !table.eof(); table.next()) {
            Row r;
            r.number = ++number;
            auto read = [&](const MappedRow& m) { return DbfValue(table, m.field); };
            for (const MappedRow& m : request.person) r.person.push_back(read(m));
            for (const MappedRow& m : request.payment) r.payment.push_back(read(m));
            rows.push_back(std::move(r));
        }
    }

    std::vector<std::string> personColumns, paymentColumns;
    std::string personValues, paymentValues;
    for (std::size_t i = 0; i < request.person.size(); ++i) {
        personColumns.push_back(dm.db.quoteIdentifier(request.person[i].column));
        personValues += (i ? ", $" : "$") + std::to_string(i + 1);
    }
    std::string personSql = "insert into " + p + "dda (";
    for (std::size_t i = 0; i < personColumns.size(); ++i) personSql += (i ? ", " : "") + personColumns[i];
    personSql += ") values (" + personValues + ") returning id";
    std::string paymentSql = "insert into " + p + "sdda (idpers, luna, anul";
    for (const MappedRow& m : request.payment) paymentSql += ", " + dm.db.quoteIdentifier(m.column);
    paymentSql += ") values ($1, $2, $3";
    for (std::size_t i = 0; i < request.payment.size(); ++i) paymentSql += ", $" + std::to_string(i + 4);
    paymentSql += ")";

    std::optional<rr::data::Transaction> tx(std::in_place, dm.db);
    LockImports(dm);
    dm.db.exec("delete from " + p + "sdda");
    dm.db.exec("delete from " + p + "dda");
    ImportOutcome outcome;
    int done = 0;
    for (const Row& r : rows) {
        if (progress) progress(done++, int(rows.size()));
        std::vector<std::pair<std::string, Value>> written;
        std::map<std::string, std::string> types;
        try {
            std::vector<Value> params;
            for (std::size_t i = 0; i < request.person.size(); ++i) {
                const std::string& c = request.person[i].column;
                params.push_back(BoundValue(r.person[i], personTypes.at(c)));
                written.emplace_back(c, params.back());
                types[c] = personTypes.at(c);
            }
            auto id = dm.db.execParams(personSql, params);
            params = {Value(std::atoll(id.rawValue(0, 0))), Value(dm.lunaCurenta), Value(dm.anulCurent)};
            for (std::size_t i = 0; i < request.payment.size(); ++i) {
                const std::string& c = request.payment[i].column;
                params.push_back(BoundValue(r.payment[i], paymentTypes.at(c)));
                written.emplace_back(c, params.back());
                types[c] = paymentTypes.at(c);
            }
            dm.db.execParams(paymentSql, params);
        } catch (const rr::data::DbError& err) {
            const std::string server = QuotedValue(err.what(), kServerCharacters);
            tx.reset();
            const std::string column = RefusedColumn(dm, written, types);
            throw ImportError("Randul " + std::to_string(r.number) + (column.empty() ? "" : ", " + column) +
                              ": nu a putut fi scris; nu s-a schimbat nimic.\n" + server);
        }
        ++outcome.written;
    }
    tx->commit();
    RefreshAfterImport(dm.tdda);
    RefreshAfterImport(dm.tsdda);
    return outcome;
}

} // namespace rr::exchange
