#include "exchange/AttendanceFiles.h"
#include "exchange/PassedOver.h"

#include "attendance/AttendanceTools.h"
#include "bank/BankLayouts.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/DbfTable.h"
#include "data/StagedFile.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"
#include "ground/Installation.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#ifdef _WIN32
#include <process.h>
#define rr_getpid _getpid
#else
#include <unistd.h>
#define rr_getpid getpid
#endif

namespace rr::exchange {

namespace fs = std::filesystem;
using rr::data::Value;

std::string SheetFileName(int month, int year)
{
    char name[40];
    std::snprintf(name, sizeof name, "Pontaj-%02d-%4d.txt", month, year);
    return name;
}

const std::vector<std::string>& SheetFileColumns()
{
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c{"idpers", "luna", "anul"};
        for (int d = 2; d <= 31; ++d) c.push_back("causal_" + std::to_string(d));
        for (int d = 1; d <= 31; ++d) c.push_back("minute_" + std::to_string(d));
        for (int d = 1; d <= 31; ++d)
            if (d != 29) c.push_back("causal_x" + std::to_string(d));
        for (const char* n : {"noapte", "invoire_neretribuita", "invoire_retribuita", "suplim1", "oresd", "suplim2",
                              "orenel", "orenemotivate", "suplimneplatite", "stopproductie", "nume", "prenume", "idsect",
                              "marca", "total_lucrate", "total_lucrate_norma", "co", "cc", "total_nelucrate", "bo",
                              "lehuzie", "gresit", "functia", "plecat", "causal_x29", "suplimneplatite_", "st", "cfs",
                              "ore_lg192020", "ore_det"})
            c.emplace_back(n);
        return c;
    }();
    return columns;
}

namespace {

std::string BigintArray(const std::vector<long long>& ids)
{
    std::string out = "{";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(ids[i]);
    }
    return out + "}";
}

// A number as the workstation writes it: its shortest form with the given decimal separator.
std::string RealText(const std::string& stored, const std::string& decimalSeparator)
{
    std::string text = stored;
    if (auto d = rr::Decimal::parse(stored)) text = d->toString();
    const auto dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, decimalSeparator);
    return text;
}

bool WholeNumber(std::string_view text, long long& out)
{
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

std::string PersonOf(const std::string& nume, const std::string& prenume, const std::string& marca)
{
    return nume + " " + prenume + " (marca " + marca + ")";
}

} // namespace

SheetExportOutcome ExportAttendanceSheet(rr::data::Tdm& dm, const std::string& folder,
                                         const std::vector<long long>& rowIds, const std::string& decimalSeparator)
{
    const int year = dm.anulCurent, month = dm.lunaCurenta;
    const std::string& p = dm.prefixSchema;
    const auto& names = SheetFileColumns();

    // Every column the file carries, read once for the rows in the order asked.
    std::vector<std::string> selected;
    std::vector<int> columnOf;   // index of each header name in `selected`
    std::vector<char> kindOf;    // 'i' integer, 't' text, 'b' boolean, 'r' real, 'x' looked-up code
    std::map<std::string, int> index;
    auto column = [&](const std::string& c) {
        auto it = index.find(c);
        if (it != index.end()) return it->second;
        selected.push_back(c);
        return index[c] = int(selected.size()) - 1;
    };
    for (const std::string& n : names) {
        if (n.rfind("causal_x", 0) == 0) {
            columnOf.push_back(column("causal_" + n.substr(8)));
            kindOf.push_back('x');
            continue;
        }
        columnOf.push_back(column(n));
        if (n.rfind("causal_", 0) == 0 || n == "nume" || n == "prenume" || n == "marca" || n == "functia")
            kindOf.push_back('t');
        else if (n == "gresit" || n == "plecat") kindOf.push_back('b');
        else if (n == "suplimneplatite_") kindOf.push_back('r');
        else kindOf.push_back('i');
    }
    std::string sql = "select ";
    for (std::size_t i = 0; i < selected.size(); ++i) sql += (i ? ", p." : "p.") + selected[i];
    sql += " from " + p + "prezenta p join unnest($1::bigint[]) with ordinality u(id, n) on p.id = u.id order by u.n";
    rr::data::Result rows = dm.db.execParams(sql, {BigintArray(rowIds)});

    std::set<std::string> codes;   // the codes the lookups know
    {
        auto r = dm.db.exec("select prescurtare from " + p + "causale where prescurtare is not null");
        for (int i = 0; i < r.rows(); ++i) codes.insert(r.text(i, 0));
    }

    std::string text;
    text.reserve(std::size_t(rows.rows() + 1) * 700);
    for (const std::string& n : names) text += n + ";";
    text += "\r\n";
    for (int r = 0; r < rows.rows(); ++r) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            const int c = columnOf[k];
            if (!rows.isNull(r, c)) {
                const char* v = rows.rawValue(r, c);
                switch (kindOf[k]) {
                case 'b': text += (v[0] == 't') ? "True" : "False"; break;
                case 'r': text += RealText(v, decimalSeparator); break;
                case 'x':
                    if (codes.count(v)) text += v;
                    break;
                default: text += v; break;
                }
            }
            text += ';';
        }
        text += "\r\n";
    }

    std::string holidays = std::to_string(month) + "\r\n" + std::to_string(year) + "\r\n";
    int holidayCount = 0;
    {
        auto h = dm.db.execParams("select extract(day from data)::int from public.zile_sarbatori where data between "
                                  "make_date($1, $2, 1) and make_date($1, $2, $3) and sarbatoare is true order by data",
                                  {year, month, rr::attendance::DaysInMonth(year, month)});
        for (int i = 0; i < h.rows(); ++i) {
            holidays += h.text(i, 0) + "\r\n";
            ++holidayCount;
        }
    }

    rr::bank::detail::Encoder encode;
    SheetExportOutcome outcome;
    outcome.sheetPath = (fs::path(folder) / SheetFileName(month, year)).string();
    outcome.holidaysPath = (fs::path(folder) / kHolidaysFileName).string();
    outcome.rows = rows.rows();
    outcome.holidays = holidayCount;
    // Both files built aside, then put in place together.
    rr::data::StagedFile sheet, days;
    std::string error;
    if (!sheet.write(outcome.sheetPath, encode(text), error) || !days.write(outcome.holidaysPath, holidays, error) ||
        !sheet.commit(error) || !days.commit(error))
        throw ImportError(std::string(kSheetSaveError) + "\n" + error);
    return outcome;
}

bool CompletedFileNameFits(const std::string& path, int month, int year)
{
    const std::string name = fs::path(path).filename().string();
    if (name.find(kCompletedFileMark) == std::string::npos) return false;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot < 8) return false;
    // "-MM-YYYY" just before the extension.
    const std::string mm = name.substr(dot - 7, 2), yyyy = name.substr(dot - 4, 4);
    long long m = 0, y = 0;
    if (name[dot - 8] != '-' || name[dot - 5] != '-') return false;
    if (!WholeNumber(mm, m) || !WholeNumber(yyyy, y) || mm[0] == '-' || yyyy[0] == '-') return false;
    return m == month && y == year;
}

namespace {

// One line of the completed file, checked.
struct CompletedLine {
    int line = 0;
    std::string marca;
    std::array<int, 32> hours{};
    std::array<std::string, 32> codes{};
    std::array<long long, 11> totals{};   // the target columns of kTotalColumns
};

// The totals of fields 63..74 (72 is not read) and their columns.
constexpr int kTotalFields[] = {63, 64, 65, 66, 67, 68, 69, 70, 71, 73, 74};
constexpr const char* kTotalColumns[] = {"total_lucrate_norma", "co", "bo", "lehuzie", "cc", "cfs", "orenel",
                                         "orenemotivate", "st", "total_lucrate", "total_nelucrate"};

} // namespace

HoursImportOutcome ImportCompletedSheet(rr::data::Tdm& dm, const std::string& path)
{
    const int year = dm.anulCurent, month = dm.lunaCurenta;
    if (!CompletedFileNameFits(path, month, year)) throw ImportError(kBadCompletedFileName);
    std::ifstream in(path, std::ios::binary);
    if (!in || fs::is_directory(path)) throw ImportError("Nu pot citi fisierul " + path + "!");

    HoursImportOutcome outcome;
    std::vector<CompletedLine> lines;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto f = SplitExchangeLine(line, ';');
        if (f.empty()) continue;
        const std::string where = "Linia " + std::to_string(lineNo);
        auto number = [&](std::size_t i, long long& out) {
            // An absent value is 0.
            if (i >= f.size() || f[i].empty()) {
                out = 0;
                return true;
            }
            return WholeNumber(f[i], out);
        };
        long long first = 0;
        if (lineNo == 1 && !number(1, first)) {
            outcome.passedOver.push_back(where + ": antet");
            continue;
        }
        if (f.size() < 75)
            throw ImportError(where + " din " + path + " are " + std::to_string(f.size()) +
                              " campuri, nu 75; nu s-a schimbat nimic.");
        CompletedLine c;
        c.line = lineNo;
        c.marca = f[0];
        for (int d = 1; d <= 31; ++d) {
            long long h = 0;
            if (!number(std::size_t(2 * d - 1), h) || h < 0 || h > 24)
                throw ImportError(where + " din " + path + ": orele zilei " + std::to_string(d) + " (\"" +
                                  f[std::size_t(2 * d - 1)] + "\") nu sunt intre 0 si 24; nu s-a schimbat nimic.");
            c.hours[std::size_t(d)] = int(h);
            c.codes[std::size_t(d)] = f[std::size_t(2 * d)];
        }
        for (std::size_t t = 0; t < std::size(kTotalFields); ++t) {
            const auto i = std::size_t(kTotalFields[t]);
            if (!number(i, c.totals[t]) || c.totals[t] < INT32_MIN || c.totals[t] > INT32_MAX)
                throw ImportError(where + " din " + path + ": " + kTotalColumns[t] + " (\"" + f[i] +
                                  "\") nu este un numar intreg; nu s-a schimbat nimic.");
        }
        lines.push_back(std::move(c));
    }
    if (in.bad()) throw ImportError("Nu pot citi fisierul " + path + "!");

    // One statement for each line, all in one transaction.
    std::string sql = "update " + dm.prefixSchema + "prezenta set ";
    int n = 0;
    for (int d = 1; d <= 31; ++d) {
        sql += (d > 1 ? ", causal_" : "causal_") + std::to_string(d) + " = $" + std::to_string(++n);
        sql += ", minute_" + std::to_string(d) + " = $" + std::to_string(++n);
    }
    for (const char* t : kTotalColumns) sql += std::string(", ") + t + " = $" + std::to_string(++n);
    sql += " where luna = $" + std::to_string(n + 1) + " and anul = $" + std::to_string(n + 2) + " and marca = $" +
           std::to_string(n + 3);
    rr::data::Transaction tx(dm.db);
    LockImports(dm);
    for (const CompletedLine& c : lines) {
        std::vector<Value> v;
        v.reserve(std::size_t(n + 3));
        for (int d = 1; d <= 31; ++d) {
            v.emplace_back(c.codes[std::size_t(d)]);
            v.emplace_back(c.hours[std::size_t(d)]);
        }
        for (long long t : c.totals) v.emplace_back(t);
        v.emplace_back(month);
        v.emplace_back(year);
        v.emplace_back(c.marca);
        long long changed = 0;
        try {
            changed = dm.db.execParams(sql, v).affectedRows();
        } catch (const rr::data::DbError& e) {
            throw ImportError("Linia " + std::to_string(c.line) + " (marca " + c.marca +
                              ") nu a putut fi scrisa; nu s-a schimbat nimic.\n" + e.what());
        }
        if (changed == 0) {
            outcome.passedOver.push_back("Linia " + std::to_string(c.line) + " (marca " + c.marca +
                                         "): nu este in prezenta lunii");
            continue;
        }
        ++outcome.lines;
        outcome.rows += int(changed);
    }
    tx.commit();
    return outcome;
}

std::string HoursImportSummary(const HoursImportOutcome& outcome)
{
    std::string text = "Au fost preluate " + std::to_string(outcome.lines) + " linii in " +
                       std::to_string(outcome.rows) + " randuri de prezenta.";
    return text + PassedOverText(outcome.passedOver);
}

std::string HoursTableTemplate(const rr::data::Tdm& dm)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    return (fs::path(folder) / "data" / kHoursTableName).string();
}

int ExportHoursTable(rr::data::Tdm& dm, const std::string& folder, const std::string& templatePath)
{
    const int year = dm.anulCurent, month = dm.lunaCurenta;
    auto rows = dm.db.execParams("select coalesce(marca, ''), coalesce(nume, ''), coalesce(prenume, ''), "
                                 "coalesce(total_lucrate, 0) + coalesce(suplimneplatite_, 0) from " +
                                     dm.prefixSchema + "prezenta where luna = $1 and anul = $2 order by nume, prenume, id",
                                 {month, year});
    std::vector<long long> numbers(std::size_t(rows.rows()));
    for (int i = 0; i < rows.rows(); ++i) {
        std::string marca = rows.text(i, 0);
        while (!marca.empty() && marca.back() == ' ') marca.pop_back();
        while (!marca.empty() && marca.front() == ' ') marca.erase(marca.begin());
        if (!WholeNumber(marca, numbers[std::size_t(i)]))
            throw ImportError("Salariatul " + PersonOf(rows.text(i, 1), rows.text(i, 2), rows.text(i, 0)) +
                              ": marca nu este un numar intreg; nu s-a scris nimic.");
    }
    if (!fs::is_regular_file(templatePath)) throw ImportError("Nu gasesc sablonul " + templatePath + "!");

    // A private copy of the template beside the target, filled, then put in its place.
    const fs::path target = fs::path(folder) / kHoursTableName;
    const std::string workName = ".ore-" + std::to_string(rr_getpid()) + ".dbf";
    const fs::path work = fs::path(folder) / workName;
    std::error_code ec;
    fs::copy_file(templatePath, work, fs::copy_options::overwrite_existing, ec);
    if (ec) throw ImportError(std::string(kSheetSaveError) + "\n" + ec.message());
    struct Cleanup {
        fs::path file;
        ~Cleanup()
        {
            std::error_code e;
            if (!file.empty()) fs::remove(file, e);
        }
    } cleanup{work};
    try {
        rr::data::DbfTable table("ore", workName, folder);
        table.open();
        table.beginBatch();
        for (int i = 0; i < rows.rows(); ++i) {
            table.append();
            table.field("marca") = Value(numbers[std::size_t(i)]);
            table.field("t31") = Value(rr::Decimal::parse(rows.text(i, 3)).value_or(rr::Decimal()));
            table.field("nume") = Value(rows.text(i, 1));
            table.field("prenume") = Value(rows.text(i, 2));
            table.field("luna") = Value(month);
            table.field("anul") = Value(year);
            table.post();
        }
        table.endBatch();
        table.close();
    } catch (const std::exception& e) {
        throw ImportError(std::string(kSheetSaveError) + "\n" + e.what());
    }
    fs::rename(work, target, ec);
    if (ec) throw ImportError(std::string(kSheetSaveError) + "\n" + ec.message());
    cleanup.file.clear();
    return rows.rows();
}

} // namespace rr::exchange
