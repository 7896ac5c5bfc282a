#include "declarations/insurance/Cumulation.h"

#include "data/Connection.h"
#include "data/CopyText.h"
#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/DbfTable.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "declarations/d112/DeclarationMonthRows.h"
#include "declarations/insurance/DeclarationFiles.h"
#include "declarations/insurance/HealthDeclaration.h"
#include "declarations/insurance/PensionDeclaration.h"
#include "declarations/insurance/UnemploymentDeclaration.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace rr::declarations::insurance {

namespace fs = std::filesystem;
using rr::Decimal;
using rr::data::DbError;
using rr::data::Value;

namespace {

std::string trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a])) ++a;
    while (b > a && std::isspace((unsigned char)s[b - 1])) --b;
    return s.substr(a, b - a);
}

std::string Period(int luna, int anul)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "_%02d%02d_", luna, anul % 100);
    return buf;
}

// A file of the folder by its name, without regard to case ("" when there is none).
std::string FileNamed(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (rr::data::iequals(e.path().filename().string(), name)) return e.path().filename().string();
    return {};
}

using Block = CumulationRows::Block;

// One member file as read: its fields in order, its records by column (lower-case names) and,
// for the employer files (a handful of records), the same records by name.
struct MemberFile {
    std::string folder, name;
    std::vector<rr::data::DbfField> fields;
    Block block;
    std::vector<Row> rows;
    std::string where() const { return (fs::path(folder) / name).string(); }
};

using Progress = std::function<void(const std::string&, int, int)>;

// A field's value of the current record, as Field::value() gives it: texts and whole numbers
// taken straight from the record's characters, the rest (and any whole number that is not
// plainly written) through Field::value().
Value CellValue(const rr::data::Field& f, rr::data::FieldType type)
{
    using rr::data::FieldType;
    if (f.isNull()) return Value();
    if (type == FieldType::Text) return Value(f.asString());
    if (type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::LargeInt) {
        const std::string t = f.asString();
        std::int64_t n = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return Value(n);
    }
    return f.value();
}

Row RowOf(const Block& b, const std::vector<Value>& record)
{
    Row r;
    for (std::size_t c = 0; c < b.columns.size(); ++c) r.emplace(b.columns[c], record[c]);
    return r;
}

MemberFile ReadMember(const std::string& folder, const std::string& name, const Progress& progress, bool byName)
{
    MemberFile m;
    m.folder = folder;
    m.name = name;
    if (name.empty()) throw DbError("Nu se poate deschide fisierul din directorul " + folder);
    const std::string where = m.where();
    try {
        rr::data::DbfTable t("tFirma2", name, folder);
        t.open();
        m.fields = t.structure();
        const int count = t.recordCount();
        const int n = t.fieldCount();
        std::vector<rr::data::FieldType> types;
        for (int c = 0; c < n; ++c) {
            m.block.columns.push_back(rr::data::lowerAscii(m.fields[std::size_t(c)].name));
            types.push_back(t.field(c).type());
        }
        m.block.records.reserve(std::size_t(count));
        int k = 0;
        for (t.first(); !t.eof(); t.next()) {
            std::vector<Value>& r = m.block.records.emplace_back();
            r.reserve(std::size_t(n));
            for (int c = 0; c < n; ++c) r.push_back(CellValue(t.field(c), types[std::size_t(c)]));
            if (progress) progress(where, ++k, count);
        }
        t.close();
    } catch (const std::exception& e) {
        throw DbError("Nu se poate citi " + where + ": " + e.what());
    }
    if (byName)
        for (const std::vector<Value>& r : m.block.records) m.rows.push_back(RowOf(m.block, r));
    return m;
}

MemberFile ReadNamed(const std::string& folder, const std::string& name, const Progress& progress, bool byName)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw DbError("Directorul " + folder + " nu exista");
    const std::string found = FileNamed(folder, name);
    if (found.empty()) throw DbError("Lipseste fisierul " + (fs::path(folder) / name).string());
    return ReadMember(folder, found, progress, byName);
}

// The index of the block's column (the first of that name), or -1.
int ColumnIndex(const Block& b, const std::string& name)
{
    for (std::size_t c = 0; c < b.columns.size(); ++c)
        if (b.columns[c] == name) return int(c);
    return -1;
}

// Sets the column of every record of the block, adding it when the file has none.
void SetColumn(Block& b, const std::string& name, const Value& v)
{
    int c = ColumnIndex(b, name);
    if (c < 0) {
        c = int(b.columns.size());
        b.columns.push_back(name);
        for (std::vector<Value>& r : b.records) r.emplace_back();
    }
    for (std::vector<Value>& r : b.records) r[std::size_t(c)] = v;
}

bool IsNumber(const rr::data::DbfField& f) { return f.type == 'N' || f.type == 'F'; }

// Adds the number fields of `from` at the positions (counted from 1) into `into`.
void AddPositions(Row& into, const MemberFile& file, const Row& from, const std::vector<std::pair<int, int>>& ranges)
{
    for (const auto& [a, b] : ranges)
        for (int pos = a; pos <= b && pos <= int(file.fields.size()); ++pos) {
            const rr::data::DbfField& f = file.fields[std::size_t(pos - 1)];
            if (!IsNumber(f)) continue;
            const std::string key = rr::data::lowerAscii(f.name);
            const auto v = from.find(key);
            if (v == from.end()) continue;
            Decimal sum;
            try {
                const auto old = into.find(key);
                sum = (old == into.end() ? Decimal() : DeclarationDecimal(old->second)) + DeclarationDecimal(v->second);
            } catch (const DbError& e) {
                throw DbError(file.where() + ", campul " + f.name + ": " + e.what());
            }
            into[key] = sum;
        }
}

long long WholeOf(const Row& r, const char* c)
{
    const auto it = r.find(c);
    return it == r.end() ? 0 : DeclarationWhole(it->second);
}

Decimal DecimalOf(const Row& r, const char* c)
{
    const auto it = r.find(c);
    return it == r.end() ? Decimal() : DeclarationDecimal(it->second);
}

// The month's rates of `parametri` (0 without a row).
struct Rates {
    Decimal procentcci, procentcasangajator, procentcasgrupa1, procentcasgrupa2, procentfambp, procentsomajangajator,
        procentgarantare;
    std::string caen;
};

Rates ReadRates(rr::data::Tdm& dm)
{
    Rates r;
    const rr::data::Result p = dm.db.execParams(
        "select procentcci, procentcasangajator, procentcasgrupa1, procentcasgrupa2, procentfambp, procentsomajangajator, "
        "procentgarantare, caen from " + dm.prefixSchema + "parametri where luna = $1 and anul = $2 order by id limit 1",
        {dm.lunaCurenta, dm.anulCurent});
    if (p.empty()) return r;
    const auto dec = [&](int c) { return p.isNull(0, c) ? Decimal() : Decimal::parse(p.text(0, c)).value_or(Decimal()); };
    r.procentcci = dec(0);
    r.procentcasangajator = dec(1);
    r.procentcasgrupa1 = dec(2);
    r.procentcasgrupa2 = dec(3);
    r.procentfambp = dec(4);
    r.procentsomajangajator = dec(5);
    r.procentgarantare = dec(6);
    r.caen = p.isNull(0, 7) ? std::string() : p.text(0, 7);
    return r;
}

// The text the server reads a value from: a whole amount without a fraction, so that an
// integer column takes it.
std::string ServerText(const Value& v)
{
    if (const auto* d = std::get_if<Decimal>(&v.storage()))
        if (d->raw() % Decimal::kOne == 0) return std::to_string(d->raw() / Decimal::kOne);
    return DeclarationValueText(v);
}

std::string JsonObject(const Row& r, const std::set<std::string>& columns)
{
    std::string json = "{";
    bool first = true;
    for (const auto& [name, value] : r) {
        if (value.isNull() || !columns.count(name)) continue;
        json += first ? "" : ",";
        first = false;
        AppendJsonText(json, name);
        json += ':';
        AppendJsonText(json, ServerText(value));
    }
    return json + "}";
}

// The columns of a company table, in lower case.
std::set<std::string> ColumnsOf(rr::data::Tdm& dm, const std::string& table)
{
    const rr::data::Result r = dm.db.exec("select * from " + dm.prefixSchema + table + " limit 0");
    std::set<std::string> out;
    for (int c = 0; c < r.columns(); ++c) out.insert(rr::data::lowerAscii(r.columnName(c)));
    return out;
}

// A value in COPY's text form, as the server reads it through its column's type.
void AppendCopyText(std::string& data, const Value& v)
{
    if (v.isNull()) {
        data += "\\N";
        return;
    }
    if (const auto* i = std::get_if<std::int64_t>(&v.storage())) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, *i);
        data.append(buf, r.ptr);
        return;
    }
    const std::string* text = std::get_if<std::string>(&v.storage());
    std::string other;
    if (!text) {
        other = ServerText(v);
        text = &other;
    }
    rr::data::AppendCopyText(data, *text);
}

// Replaces the rows of a work table by the records of the blocks, every value read by the
// server through the column's own type (a value the column cannot take refuses the whole run).
void ReplaceRows(rr::data::Tdm& dm, const std::string& table, const std::vector<Block>& blocks)
{
    const std::string t = dm.prefixSchema + table;
    dm.db.exec("delete from " + t);
    std::size_t total = 0;
    for (const Block& b : blocks) total += b.records.size();
    if (total == 0) return;
    std::set<std::string> columns = ColumnsOf(dm, table);
    columns.erase("id");
    // the columns that some record gives a value
    std::set<std::string> used;
    for (const Block& b : blocks)
        for (std::size_t c = 0; c < b.columns.size(); ++c) {
            if (used.count(b.columns[c]) || !columns.count(b.columns[c]) || ColumnIndex(b, b.columns[c]) != int(c)) continue;
            for (const std::vector<Value>& r : b.records)
                if (!r[c].isNull()) {
                    used.insert(b.columns[c]);
                    break;
                }
        }
    if (used.empty()) {
        for (std::size_t i = 0; i < total; ++i) dm.db.exec("insert into " + t + " default values");
        return;
    }
    std::string list;
    for (const std::string& c : used) list += (list.empty() ? "" : ", ") + c;
    // the rows copied in text form: the server reads each value through its column's type
    std::string data;
    data.reserve(total * used.size() * 12);
    const Value null;
    for (const Block& b : blocks) {
        std::vector<int> at;
        for (const std::string& c : used) at.push_back(ColumnIndex(b, c));
        for (const std::vector<Value>& r : b.records) {
            for (std::size_t k = 0; k < at.size(); ++k) {
                if (k) data += '\t';
                AppendCopyText(data, at[k] < 0 ? null : r[std::size_t(at[k])]);
            }
            data += '\n';
        }
    }
    dm.db.copyIn("copy " + t + " (" + list + ") from stdin");
    dm.db.putCopyData(data);
    dm.db.endCopy();
}

// The rows by name as blocks of one record each.
std::vector<Block> BlocksOf(const std::vector<Row>& rows)
{
    std::vector<Block> out;
    for (const Row& r : rows) {
        Block& b = out.emplace_back();
        std::vector<Value>& values = b.records.emplace_back();
        for (const auto& [name, value] : r) {
            b.columns.push_back(name);
            values.push_back(value);
        }
    }
    return out;
}

// Writes the columns of the row (but the key, the stamp and the month's own columns) into the
// month's row of the table.
void UpdateMonthRow(rr::data::Tdm& dm, const std::string& table, const Row& row, const char* monthColumn,
                    const char* yearColumn)
{
    const std::string t = dm.prefixSchema + table;
    std::set<std::string> columns = ColumnsOf(dm, table);
    for (const char* c : {"id", "actualizat", monthColumn, yearColumn}) columns.erase(c);
    std::string list;
    for (const auto& [name, value] : row)
        if (columns.count(name)) list += (list.empty() ? "" : ", ") + name;
    if (list.empty()) return;
    Row all;
    for (const auto& [name, value] : row)
        if (columns.count(name)) all[name] = value;
    // a null of the row writes a null
    std::string json = JsonObject(all, columns);
    dm.db.execParams("update " + t + " set (" + list + ") = (select " + list + " from json_populate_record(null::" + t +
                         ", $1::json)) where " + monthColumn + " = $2 and " + yearColumn + " = $3",
                     {json, dm.lunaCurenta, dm.anulCurent});
}

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The employer row's month, checked against the working month.
void CheckMonth(const MemberFile& f, const Row& r, const char* monthColumn, const char* yearColumn, int luna, int anul)
{
    if (WholeOf(r, monthColumn) != luna || WholeOf(r, yearColumn) != anul) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02lld/%04lld", WholeOf(r, monthColumn), WholeOf(r, yearColumn));
        throw DbError("Fisierul " + f.where() + " este declaratia lunii " + buf);
    }
}

} // namespace

std::size_t CumulationRows::size() const
{
    std::size_t n = 0;
    for (const Block& b : blocks) n += b.records.size();
    return n;
}

std::vector<Row> CumulationRows::rows() const
{
    std::vector<Row> out;
    out.reserve(size());
    for (const Block& b : blocks)
        for (const std::vector<Value>& r : b.records) out.push_back(RowOf(b, r));
    return out;
}

std::vector<std::string> CumulationFolders(rr::data::Tdm& dm)
{
    const rr::data::Result r = dm.db.exec("select denumire from " + dm.prefixSchema +
                                          "directoare where coalesce(trim(denumire), '') <> '' order by id");
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(trim(r.text(i, 0)));
    return out;
}

std::string CumulationHealthFile(const std::string& folder, const std::string& kind, int luna, int anul)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw DbError("Directorul " + folder + " nu exista");
    const std::string head = kind + Period(luna, anul);
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > head.size() + 4 && rr::data::iequals(name.substr(0, head.size()), head) &&
            rr::data::iequals(name.substr(name.size() - 4), ".dbf"))
            found.push_back(name);
    }
    const std::string pattern = (fs::path(folder) / (head + "*.dbf")).string();
    if (found.empty()) throw DbError("Lipseste fisierul " + pattern);
    if (found.size() > 1) throw DbError("Sunt mai multe fisiere " + pattern + ": pastrati doar unul");
    return found.front();
}

CumulationRun CumulateCompanies(rr::data::Tdm& dm, rr::data::Textra_dm& x, const Progress& progress)
{
    CumulationRun run;
    run.luna = dm.lunaCurenta;
    run.anul = dm.anulCurent;
    run.folders = CumulationFolders(dm);
    if (run.folders.empty()) throw DbError("Stabiliti directoarele!");
    const bool visitor = rr::data::IsVisitor(dm);

    const rr::data::Result co = dm.db.execParams(
        "select cui, numefirma, ziualichidarii, lichidareainluna from public.scheme_salarii where id = $1", {dm.idFirma});
    if (co.empty()) throw DbError("Firma nu a fost gasita");
    run.cui = trim(co.text(0, 0));
    const std::string numefirma = co.text(0, 1);
    const int ziua = co.isNull(0, 2) ? 0 : std::stoi(co.text(0, 2));
    const bool inLuna = rr::data::isBooleanTrueText(co.text(0, 3));
    const Rates rates = ReadRates(dm);

    // every file first
    // every file first; the persons' files kept by column, the employer files by name too
    std::vector<MemberFile> files[10];
    const char* const health[5] = {"1a", "1b", "1c", "a2", "a1"};
    const char* const named[5] = {"a11.dbf", "a12.dbf", "cap1.dbf", "cap2.dbf", "viramente.dbf"};
    const bool byName[10] = {false, false, true, false, true, false, true, false, true, true};
    for (const std::string& folder : run.folders) {
        for (int k = 0; k < 5; ++k)
            files[k].push_back(
                ReadMember(folder, CumulationHealthFile(folder, health[k], run.luna, run.anul), progress, byName[k]));
        for (int k = 0; k < 5; ++k) files[5 + k].push_back(ReadNamed(folder, named[k], progress, byName[5 + k]));
    }

    // persons appended
    const auto append = [](CumulationRows& to, std::vector<MemberFile>& kind) {
        for (MemberFile& f : kind) to.blocks.push_back(std::move(f.block));
    };
    append(run.a3a, files[0]);
    append(run.a3b, files[1]);
    append(run.cm2, files[3]);
    for (Block& b : run.cm2.blocks) SetColumn(b, "den_ang", Value(numefirma));
    append(run.a11, files[5]);
    append(run.cap1, files[7]);
    for (Block& b : run.cap1.blocks)
        if (ColumnIndex(b, "ln") < 0)
            if (const int ld = ColumnIndex(b, "ld"); ld >= 0) {
                b.columns.push_back("ln");
                for (std::vector<Value>& r : b.records) r.push_back(r[std::size_t(ld)]);
            }

    // annex 3c by house
    for (std::size_t i = 0; i < files[2].size(); ++i) {
        const MemberFile& f = files[2][i];
        for (const Row& r : f.rows) {
            if (i == 0) {
                run.a3c.push_back(r);
                continue;
            }
            const std::string house = r.count("cas_asig") ? DeclarationValueText(r.at("cas_asig")) : std::string();
            Row* row = nullptr;
            for (Row& c : run.a3c)
                if (c.count("cas_asig") && DeclarationValueText(c.at("cas_asig")) == house) {
                    row = &c;
                    break;
                }
            if (!row) {
                Row c;
                for (const char* k : {"an", "ln", "cf", "rj", "rn", "ra", "nrep", "prep", "cas_asig"})
                    if (r.count(k)) c[k] = r.at(k);
                run.a3c.push_back(std::move(c));
                row = &run.a3c.back();
            }
            for (const char* k : {"sdla", "svta", "sdl_asig", "svt_asig"}) {
                try {
                    (*row)[k] = DecimalOf(*row, k) + DecimalOf(r, k);
                } catch (const DbError& e) {
                    throw DbError(f.where() + ", campul " + k + ": " + e.what());
                }
            }
        }
    }

    // the employer rows: the first folder's (its last record) with the later folders added
    const auto employer = [&](std::vector<MemberFile>& kind, const std::vector<std::pair<int, int>>& ranges,
                              std::vector<Row>* firstRows) {
        Row base;
        for (std::size_t i = 0; i < kind.size(); ++i) {
            const MemberFile& f = kind[i];
            if (i == 0) {
                if (firstRows) *firstRows = f.rows;
                if (!f.rows.empty()) base = f.rows.back();
                else throw DbError("Fisierul " + f.where() + " nu are nicio inregistrare");
                continue;
            }
            for (const Row& r : f.rows) AddPositions(base, f, r, ranges);
        }
        return base;
    };

    // sick-leave annex 1
    {
        std::vector<Row> first;
        Row m = employer(files[4], {{8, 38}}, &first);
        if (const std::optional<rr::data::Date> d = PayDay(run.luna, run.anul, ziua, inLuna)) m["data_lichi"] = *d;
        LeaveFundTotals(run.luna, run.anul, rates.procentcci, WholeOf(m, "tot_sal_br"), m);
        first.back() = m;
        for (std::size_t i = 0; i + 1 < first.size(); ++i)
            if (const std::optional<rr::data::Date> d = PayDay(run.luna, run.anul, ziua, inLuna)) first[i]["data_lichi"] = *d;
        run.cm1 = std::move(first);
    }

    // pension annex 1.2
    {
        for (const MemberFile& f : files[6])
            for (const Row& r : f.rows) CheckMonth(f, r, "ln", "an", run.luna, run.anul);
        Row e = employer(files[6], {{11, 21}, {35, 35}, {48, 70}, {73, 73}, {75, 100}}, nullptr);
        const bool several = files[6].size() > 1;
        const Row kept = e;
        PensionInputs in;
        in.luna = run.luna;
        in.anul = run.anul;
        in.procentcasangajator = rates.procentcasangajator;
        in.procentcasgrupa1 = rates.procentcasgrupa1;
        in.procentcasgrupa2 = rates.procentcasgrupa2;
        in.procentfambp = rates.procentfambp;
        in.procentcci = rates.procentcci;
        PensionEmployerContributions(in,
                                     {DecimalOf(e, "fss"), DecimalOf(e, "fsd"), DecimalOf(e, "fsn"), DecimalOf(e, "tbass_s"),
                                      DecimalOf(e, "tbass_d"), DecimalOf(e, "tbass_n"), WholeOf(e, "bass"),
                                      WholeOf(e, "pfaambp"), WholeOf(e, "cass145a"), WholeOf(e, "contr_cm")},
                                     e);
        if (several) {
            e["codcaen"] = rates.caen;
        } else {
            // one company: what it declared owing stays its own
            for (const char* c : {"datorat", "pcambp", "codcaen"}) {
                const auto it = kept.find(c);
                if (it == kept.end()) e.erase(c);
                else e[c] = it->second;
            }
        }
        e["ln"] = run.luna;
        e["an"] = run.anul;
        run.a12 = std::move(e);
    }

    // unemployment annex 2
    {
        for (const MemberFile& f : files[8])
            for (const Row& r : f.rows) CheckMonth(f, r, "ld", "ad", run.luna, run.anul);
        Row e = employer(files[8], {{24, 54}, {59, 63}}, nullptr);
        std::map<std::string, long long> subsidies;
        for (const auto& [name, value] : e)
            if (name.size() > 3 && (name.compare(name.size() - 3, 3, "rec") == 0 || name.compare(name.size() - 3, 3, "res") == 0))
                subsidies[name] = DeclarationWhole(value);
        UnemploymentEmployerContributions(WholeOf(e, "fs1"), WholeOf(e, "fs2"), WholeOf(e, "sca"), subsidies,
                                          rates.procentsomajangajator, rates.procentgarantare, e);
        e["ld"] = run.luna;
        e["ad"] = run.anul;
        run.cap2 = std::move(e);
    }

    // contribution totals: the first record of each folder, every field but the key
    const MemberFile& shape = files[9].front();
    for (std::size_t c = 1; c < shape.fields.size(); ++c) run.viramente[rr::data::lowerAscii(shape.fields[c].name)] = 0LL;
    for (const MemberFile& f : files[9]) {
        if (f.rows.empty()) continue;
        for (std::size_t c = 1; c < f.fields.size(); ++c) {
            const std::string key = rr::data::lowerAscii(f.fields[c].name);
            try {
                run.viramente[key] = WholeOf(run.viramente, key.c_str()) + WholeOf(f.rows.front(), key.c_str());
            } catch (const DbError& e) {
                throw DbError(f.where() + ", campul " + f.fields[c].name + ": " + e.what());
            }
        }
    }

    if (visitor) return run;

    rr::declarations::d112::EnsureDeclarationMonthRows(dm, run.luna, run.anul);
    rr::data::DbfTable& v = x.tViramente;
    v.close();
    const fs::path working = v.path();
    std::error_code ec;
    const bool hadFile = fs::exists(working, ec);
    const std::string before = hadFile ? Bytes(working) : std::string();
    const auto putBack = [&] {
        v.close();
        if (hadFile) {
            std::ofstream(working, std::ios::binary | std::ios::trunc) << before;
        } else {
            fs::remove(working, ec);
        }
    };
    rr::data::Transaction tx(dm.db);
    const std::string& p = dm.prefixSchema;
    for (const char* lock : {"declaratiesanatate", "declaratiepensii", "declaratiesomaj"})
        dm.db.execParams("select pg_advisory_xact_lock(hashtext($1))", {p + lock});
    // a value its column cannot take: the message names the files it came from
    const auto written = [&](const char* files, const std::function<void()>& step) {
        try {
            step();
        } catch (const DbError& e) {
            throw DbError(std::string("Fisierele ") + files + " ale directoarelor nu se pot cumula: " + e.what());
        }
    };
    written("1a", [&] { ReplaceRows(dm, "a3a", run.a3a.blocks); });
    written("1b", [&] { ReplaceRows(dm, "a3b", run.a3b.blocks); });
    written("1c", [&] { ReplaceRows(dm, "a3c", BlocksOf(run.a3c)); });
    written("a1", [&] { ReplaceRows(dm, "cm1", BlocksOf(run.cm1)); });
    written("a2", [&] { ReplaceRows(dm, "cm2", run.cm2.blocks); });
    written("a11.dbf", [&] { ReplaceRows(dm, "a11", run.a11.blocks); });
    written("cap1.dbf", [&] { ReplaceRows(dm, "cap1", run.cap1.blocks); });
    written("a12.dbf", [&] { UpdateMonthRow(dm, "a12", run.a12, "ln", "an"); });
    written("cap2.dbf", [&] { UpdateMonthRow(dm, "cap2", run.cap2, "ld", "ad"); });
    try {
        v.emptyTable();
        v.open();
        v.append();
        v.field(0).setValue(Value(1LL));
        for (int c = 1; c < v.fieldCount(); ++c) {
            const auto it = run.viramente.find(rr::data::lowerAscii(v.field(c).name()));
            v.field(c).setValue(it == run.viramente.end() ? Value(0LL) : it->second);
        }
        v.post();
        v.close();
        tx.commit();
    } catch (...) {
        if (v.active()) v.cancel();
        putBack();
        throw;
    }
    return run;
}

void SaveCumulatedFiles(rr::data::Tdm& dm, const std::string& templateFolder, const std::string& folder)
{
    const std::string& p = dm.prefixSchema;
    const auto rows = [&](const std::string& sql, const std::vector<Value>& params = {}) {
        const rr::data::Result r = dm.db.execParams(sql, params);
        std::vector<Row> out;
        for (int i = 0; i < r.rows(); ++i) {
            Row row;
            for (int c = 0; c < r.columns(); ++c)
                if (!r.isNull(i, c)) row[rr::data::lowerAscii(r.columnName(c))] = r.text(i, c);
            out.push_back(std::move(row));
        }
        return out;
    };
    const rr::data::Result co = dm.db.execParams("select cui from public.scheme_salarii where id = $1", {dm.idFirma});
    const std::string cui = co.empty() ? std::string() : trim(co.text(0, 0));
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    const std::vector<std::string> names = HealthFileNames(luna, anul, cui);
    const auto templateOf = [&](const std::string& name) {
        const std::string found = FileNamed(templateFolder, name + ".dbf");
        return (fs::path(templateFolder) / (found.empty() ? name + ".dbf" : found)).string();
    };
    const auto drop = [](Row& r) {
        r.erase("id");
        r.erase("actualizat");
        r.erase("idcasaasigurari");
    };
    std::vector<DeclarationFile> files(10);
    const char* const templates[10] = {"3A", "3B", "3C", "a1", "a2", "pl", "a11", "a12", "cap1", "cap2"};
    const std::string targets[10] = {names[0], names[1], names[2], names[3], names[4], names[5],
                                     "a11.dbf", "a12.dbf", "cap1.dbf", "cap2.dbf"};
    for (int i = 0; i < 10; ++i) {
        files[std::size_t(i)].templatePath = templateOf(templates[i]);
        files[std::size_t(i)].target = targets[i];
        files[std::size_t(i)].adjust = drop;
    }
    files[0].rows = rows("select * from " + p + "a3a order by id");
    files[1].rows = rows("select * from " + p + "a3b order by id");
    files[2].rows = rows("select * from " + p + "a3c order by id");
    files[3].rows = rows("select * from " + p + "cm1 order by id");
    files[4].rows = rows("select * from " + p + "cm2 order by id");
    files[5].rows = rows("select * from " + p + "opsanatate order by id");
    files[5].adjust = [&](Row& r) {
        r.erase("id");
        r["an"] = anul;
        r["ln"] = luna;
        r["cui"] = cui;
    };
    files[6].rows = rows("select * from " + p + "a11 order by id");
    files[7].rows = rows("select * from " + p + "a12 where ln = $1 and an = $2 order by id limit 1", {luna, anul});
    files[8].rows = rows("select * from " + p + "cap1 order by id");
    files[9].rows = rows("select * from " + p + "cap2 where ld = $1 and ad = $2 order by id limit 1", {luna, anul});
    WriteDeclarationFiles(files, folder);
}

} // namespace rr::declarations::insurance
