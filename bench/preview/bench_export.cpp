// The data exports of a 100,000-row report (nine columns: texts, integers, amounts, a date)
// to TXT, CSV, XLSX and ODS, each against the same cells written with the library alone in
// interleaved rounds: TXT and CSV the same lines through a plain stream, XLSX libxlsxwriter's
// own calls, ODS a pugixml tree packed by libzip at the export's deflate level. Prints each
// format's rounds, the medians and minima, the ratio of the medians to its baseline and the file
// sizes. Targets: each within 2x of its baseline (ratio of the medians) and under 5 s (median).
// Needs the test server (RIRADUR_TEST_PGPORT of a cluster).

#include "data/Dataset.h"
#include "preview/ReportExport.h"
#include "support/TestServer.h"

#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "BenchRounds.h"

using namespace rr::preview;
namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100000;

// The same lines through a plain stream: every cell's text, its separator, CR LF.
void plainLines(rr::data::Dataset& ds, const std::string& path, char separator)
{
    std::ofstream out(path, std::ios::binary);
    const int columns = ds.fieldCount();
    for (int c = 0; c < columns; ++c) out << ds.fieldDefs()[size_t(c)].name << separator;
    out << "\r\n";
    for (int r = 0; r < ds.recordCount(); ++r) {
        for (int c = 0; c < columns; ++c) out << ds.rowText(r, c) << separator;
        out << "\r\n";
    }
}

bool numeric(rr::data::FieldType t)
{
    using rr::data::FieldType;
    return t == FieldType::Integer || t == FieldType::SmallInt || t == FieldType::LargeInt || t == FieldType::Numeric ||
           t == FieldType::Float;
}

void plainXlsx(rr::data::Dataset& ds, const std::string& path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Export");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "d/m/yyyy");
    const int columns = ds.fieldCount();
    for (int c = 0; c < columns; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), ds.fieldDefs()[size_t(c)].name.c_str(), nullptr);
    for (int r = 0; r < ds.recordCount(); ++r)
        for (int c = 0; c < columns; ++c) {
            const std::string t = ds.rowText(r, c);
            const auto type = ds.fieldDefs()[size_t(c)].type;
            if (numeric(type)) {
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), std::strtod(t.c_str(), nullptr), nullptr);
            } else if (type == rr::data::FieldType::Date) {
                const auto d = rr::data::parseDate(t);
                lxw_datetime v{d->year, d->month, d->day, 0, 0, 0};
                worksheet_write_datetime(ws, lxw_row_t(r + 1), lxw_col_t(c), &v, date);
            } else {
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), t.c_str(), nullptr);
            }
        }
    workbook_close(wb);
}

void plainOds(rr::data::Dataset& ds, const std::string& path)
{
    pugi::xml_document doc;
    auto root = doc.append_child("office:document-content");
    root.append_attribute("xmlns:office") = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    root.append_attribute("xmlns:table") = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
    root.append_attribute("xmlns:text") = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
    root.append_attribute("office:version") = "1.2";
    auto table = root.append_child("office:body").append_child("office:spreadsheet").append_child("table:table");
    table.append_attribute("table:name") = "Export";
    const int columns = ds.fieldCount();
    auto header = table.append_child("table:table-row");
    for (int c = 0; c < columns; ++c) {
        auto cell = header.append_child("table:table-cell");
        cell.append_attribute("office:value-type") = "string";
        cell.append_child("text:p").text() = ds.fieldDefs()[size_t(c)].name.c_str();
    }
    for (int r = 0; r < ds.recordCount(); ++r) {
        auto row = table.append_child("table:table-row");
        for (int c = 0; c < columns; ++c) {
            const std::string t = ds.rowText(r, c);
            auto cell = row.append_child("table:table-cell");
            const auto type = ds.fieldDefs()[size_t(c)].type;
            if (numeric(type)) {
                cell.append_attribute("office:value-type") = "float";
                cell.append_attribute("office:value") = t.c_str();
            } else if (type == rr::data::FieldType::Date) {
                cell.append_attribute("office:value-type") = "date";
                cell.append_attribute("office:date-value") = t.c_str();
            } else {
                cell.append_attribute("office:value-type") = "string";
            }
            cell.append_child("text:p").text() = t.c_str();
        }
    }
    std::ostringstream content;
    doc.save(content, "", pugi::format_raw);
    const std::string text = content.str();
    static const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const zip_int64_t m = zip_file_add(z, "mimetype", zip_source_buffer(z, mimetype.data(), mimetype.size(), 0), 0);
    zip_set_file_compression(z, zip_uint64_t(m), ZIP_CM_STORE, 0);
    const zip_int64_t c = zip_file_add(z, "content.xml", zip_source_buffer(z, text.data(), text.size(), 0), 0);
    zip_set_file_compression(z, zip_uint64_t(c), ZIP_CM_DEFLATE, 1);   // the export's level
    zip_close(z);
}

} // namespace

int main()
{
    rr::test::TempDatabase database("benchexport");
    rr::data::Connection db;
    db.open(database.params());
    db.exec("create table lista as select i as marca, 'Nume' || i as nume, 'Prenume ' || (i % 977) as prenume,"
            " 'Sectia ' || (i % 5) as sectie, (2500 + (i * 37) % 9000 + (i % 100) / 100.0)::numeric(12,2) as salbrut,"
            " ((2500 + (i * 37) % 9000) * 0.1)::numeric(12,2) as impozit, (i % 200)::int as ore,"
            " lpad((1800101000000 + i)::text, 13, '0') as cnp, date '2024-01-01' + i % 365 as data"
            " from generate_series(1, " + std::to_string(kRows) + ") i; analyze lista;");
    rr::data::ReadOnlyQuery q(&db, "q", "select * from lista order by marca", true);
    q.open();
    const auto columns = DatasetColumns(q);
    const RegionalSettings regional{",", ";", "d/m/yyyy"};
    const fs::path dir = fs::temp_directory_path() / ("rr-bench-export-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto file = [&](const char* name) { return (dir / name).string(); };

    struct Figure {
        const char* name;
        double ours, baseline;
        std::uintmax_t oursBytes, baselineBytes;
    };
    std::vector<Figure> figures;
    auto measure = [&](const char* name, const char* ext, ExportFormat format, const std::function<void(const std::string&)>& plain) {
        const std::string ours = file((std::string("export") + ext).c_str());
        const std::string base = file((std::string("baseline") + ext).c_str());
        const auto r = rr::bench::RunRounds(
            name, "export", "library alone", rr::bench::roundsWanted(),
            [&] { return rr::bench::seconds([&] { WriteExport(format, q, columns, regional, ours); }); },
            [&] { return rr::bench::seconds([&] { plain(base); }); });
        rr::bench::JudgeRatio(r, 2.0);
        rr::bench::JudgeSeconds(r, 5.0);
        figures.push_back({name, r.medianWork() * 1000, r.medianAnchor() * 1000, fs::file_size(ours), fs::file_size(base)});
    };
    measure("TXT", ".txt", ExportFormat::Txt, [&](const std::string& p) { plainLines(q, p, '\t'); });
    measure("CSV", ".csv", ExportFormat::Csv, [&](const std::string& p) { plainLines(q, p, ';'); });
    measure("XLSX", ".xlsx", ExportFormat::Xlsx, [&](const std::string& p) { plainXlsx(q, p); });
    measure("ODS", ".ods", ExportFormat::Ods, [&](const std::string& p) { plainOds(q, p); });
    fs::remove_all(dir);

    std::printf("rows: %d, columns: %zu (medians of the rounds)\n", kRows, columns.size());
    std::printf("%-6s %11s %11s %7s %11s %11s   target: within 2x and < 5000 ms\n", "format", "export ms", "library ms",
                "ratio", "export KiB", "library KiB");
    bool ok = true;
    for (const auto& f : figures) {
        const double ratio = f.ours / f.baseline;
        const bool met = ratio <= 2.0 && f.ours < 5000;
        ok = ok && met;
        std::printf("%-6s %11.1f %11.1f %6.2fx %11llu %11llu   %s\n", f.name, f.ours, f.baseline, ratio,
                    (unsigned long long)(f.oursBytes / 1024), (unsigned long long)(f.baselineBytes / 1024),
                    met ? "met" : "MISSED");
    }
    return ok ? 0 : 2;
}
