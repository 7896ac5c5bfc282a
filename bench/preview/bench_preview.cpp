// A 10,000-row pay list in three nested groups with sums, laid out, written to PDF and shown in
// the preview. Prints the layout time, the PDF time, pages per second and the time from the
// preview call to its first page on the screen (targets: first page under 300 ms, the whole PDF
// under 5 s). Needs the test server (RIRADUR_TEST_PGPORT of a cluster); runs offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include "data/Dataset.h"
#include "preview/Report.h"
#include "preview/ReportLayout.h"
#include "preview/ReportRenderer.h"
#include "preview/ui/PreviewControl.h"
#include "preview/ui/TfVeskoPreview.h"
#include "support/TestServer.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace rr::preview;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

class PayList : public Report {
public:
    explicit PayList(rr::data::Dataset* ds) : Report("qrBenchmark", ds)
    {
        page().setMargins(10, 10, 10, 10);
        const double width = page().usableWidth();
        pageHeader(8).label("antet", {0, 0, width, 6}, "Lista drepturilor salariale").bold().center();
        const Columns columns({
            {"Nr.", "nr", 12, Align::Right, {}, [](Context& c) { return rr::data::Value(c.count("nrFormatie")); }},
            {"Marca", "marca", 14, Align::Right},
            {"Nume", "nume", 36},
            {"Prenume", "prenume", 30},
            {"Brut", "salbrut", 26, Align::Right, Format::number(2)},
            {"Impozit", "impozit", 24, Align::Right, Format::number(2)},
            {"Net", "salnet", 26, Align::Right, Format::number(2)},
            {"Data", "data", 22, Align::Center},
        });
        columns.titles(columnHeader(7));
        columns.cells(detail(5), 0, -1, FontSpec{"Arial", 8});

        const char* levels[] = {"sectie", "compartiment", "formatie"};
        for (const char* level : levels) {
            Group& g = group(level, level);
            g.header(6).expression(std::string("h") + level, {0, 0, width, 6}, [level](Context& c) {
                return rr::data::Value(std::string(level) + ": " + c.text(level));
            }).bold();
            const std::string prefix = std::string("T") + level;
            sum(prefix + "Brut", "salbrut").perGroup(level);
            sum(prefix + "Net", "salnet").perGroup(level);
            Band& f = g.footer(6);
            f.label(prefix, {0, 0, 92, 6}, "Total " + std::string(level)).bold();
            f.aggregate(prefix + "Brut", columns.rectOf("salbrut", 0, 6)).right();
            f.aggregate(prefix + "Net", columns.rectOf("salnet", 0, 6)).right();
        }
        count("nrFormatie").perGroup("formatie");
        sum("brut", "salbrut");
        sum("net", "salnet");
        Band& s = summary(8);
        s.label("total", {0, 1, 92, 6}, "Total general").bold();
        s.aggregate("brut", columns.rectOf("salbrut", 1, 6)).right().bold();
        s.aggregate("net", columns.rectOf("salnet", 1, 6)).right().bold();
        pageFooter(6).pageNumber({0, 0, width, 5}).center().size(8);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    rr::test::TempDatabase database("benchpreview");
    rr::data::Connection db;
    db.open(database.params());
    db.exec("create table lista as select i as marca, 'Nume' || i as nume, 'Prenume' || i as prenume,"
            " 'Sectia ' || (i % 5) as sectie, 'Compartiment ' || (i % 20) as compartiment,"
            " 'Formatia ' || (i % 80) as formatie, (2500 + (i * 37) % 9000 + (i % 100) / 100.0)::numeric(12,2) as salbrut,"
            " ((2500 + (i * 37) % 9000) * 0.1)::numeric(12,2) as impozit,"
            " ((2500 + (i * 37) % 9000) * 0.585 + (i % 7) / 100.0)::numeric(12,2) as salnet,"
            " date '2024-01-01' + i % 365 as data from generate_series(1, 10000) i; analyze lista;");
    const std::string expected = *db.exec("select sum(salbrut)::text || ' / ' || sum(salnet)::text from lista").scalar();

    rr::data::ReadOnlyQuery q(&db, "q", "select * from lista order by sectie, compartiment, formatie, marca", true);
    auto t0 = Clock::now();
    q.open();
    const double openMs = msSince(t0);

    PayList report(&q);
    double layoutMs = 1e18;
    for (int round = 0; round < 3; ++round) {
        t0 = Clock::now();
        report.prepare();
        layoutMs = std::min(layoutMs, msSince(t0));
    }
    const int pages = report.pageCount();

    const std::string pdf = (std::filesystem::temp_directory_path() / ("rr-bench-preview-" + std::to_string(::getpid()) + ".pdf")).string();
    double pdfMs = 1e18;
    for (int round = 0; round < 3; ++round) {
        t0 = Clock::now();
        writePdfFile(*report.prepared(), QString::fromStdString(pdf), QStringLiteral("bench"));
        pdfMs = std::min(pdfMs, msSince(t0));
    }
    const auto pdfBytes = std::filesystem::file_size(pdf);
    std::filesystem::remove(pdf);

    // From the print command's call to the first page drawn on the screen (the layout of every
    // page included, as the preview prepares the report when it is shown).
    TfVeskoPreview preview;
    double firstPageMs = -1;
    Clock::time_point shownAt;
    QObject::connect(preview.qp, &PreviewControl::pagePainted, [&](int) {
        if (firstPageMs < 0) {
            firstPageMs = msSince(shownAt);
            QTimer::singleShot(0, &preview, [&] { preview.GataExecute(); });
        }
    });
    shownAt = Clock::now();
    PreviewReport(preview, report);

    const std::string printed = report.findAggregate("brut")->total.toString(2) + " / " +
                                report.findAggregate("net")->total.toString(2);
    std::printf("rows: 10000, groups: 3 levels (5 / 20 / 80), pages: %d\n", pages);
    std::printf("query open:          %8.1f ms\n", openMs);
    std::printf("layout (prepare):    %8.1f ms   %7.0f pages/s\n", layoutMs, pages / layoutMs * 1000);
    std::printf("PDF (render+write):  %8.1f ms   %7.0f pages/s   %llu KiB   target < 5000 ms (with layout: %.1f ms)\n",
                pdfMs, pages / pdfMs * 1000, (unsigned long long)(pdfBytes / 1024), pdfMs + layoutMs);
    std::printf("preview first page:  %8.1f ms   target < 300 ms\n", firstPageMs);
    std::printf("totals printed:      %s\n", printed.c_str());
    std::printf("totals of the server: %s %s\n", expected.c_str(), printed == expected ? "(equal)" : "(DIFFERENT)");
    return printed == expected ? 0 : 1;
}
