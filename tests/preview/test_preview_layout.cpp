// The layout of banded reports into pages, without a window: page breaks, groups that keep
// together or start a page, totals per group, page and report, page numbers, hidden bands,
// formats. Rows come from queries on the test server.

#include "PreviewTestSupport.h"
#include "preview/Report.h"
#include "preview/ReportLayout.h"

#include <QGuiApplication>

#include <optional>

#include <cctype>

using namespace rr::preview;
using rr::data::Value;

// Runs during static initialisation because googletest wants its environments registered before
// RUN_ALL_TESTS. Googletest takes ownership of the pointer, so nothing here deletes it. A
// QGuiApplication is enough, since the tests create no widgets, but Qt's fonts need one before
// text can be measured.
static ::testing::Environment* const qtApp =
    ::testing::AddGlobalTestEnvironment(new rr::test::QtAppEnvironment<QGuiApplication>);

namespace {

// Pages count from 1 here, as in the printed page numbers, while PreparedReport::pages counts from
// 0; findAll does the conversion.
struct Hit {
    int page;   // from 1
    double y;   // mm from the top of the paper
};

// Matches the whole text, not a part of it. The text is taken through itemText with the page index
// because a page number's text depends on the page it stands on. Hits come in page order, then in
// item order within the page.
std::vector<Hit> findAll(const PreparedReport& p, const QString& text)
{
    std::vector<Hit> out;
    for (int i = 0; i < p.pageCount(); ++i)
        for (const auto& it : p.pages[size_t(i)].items)
            if (it.kind == DrawItem::Kind::Text && p.itemText(it, i) == text) out.push_back({i + 1, it.rect.y()});
    return out;
}

// Gives the first hit in page order, or nullopt when the text is nowhere. For a group header that
// printed again on a later page, this is the place where the group starts.
std::optional<Hit> find(const PreparedReport& p, const QString& text)
{
    auto all = findAll(p, text);
    if (all.empty()) return std::nullopt;
    return all.front();
}

// Takes a page counted from 1 and passes the index from 0 to pageTexts. The tests compare the list
// with its order, so a band printed in the wrong place fails a case just as a missing one does.
QStringList texts(const PreparedReport& p, int page)
{
    QStringList out;
    for (const auto& t : p.pageTexts(page - 1)) out << t;
    return out;
}

// Both ends are included: range(9, 9) is the single text "9", and a start above the end gives an
// empty list.
QStringList range(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i) out << QString::number(i);
    return out;
}

// A report on a 100 mm square page without margins, so that the arithmetic of the cases is
// easy to follow.
class SquareReport : public Report {
public:
    explicit SquareReport(rr::data::Dataset* ds) : Report("qrTest", ds)
    {
        page().paper = PaperSize::Custom;
        page().customWidth = 100;
        page().customHeight = 100;
        // Without margins the first band of a page sits at y = 0, so the positions expected below
        // are plain sums of band heights.
        page().setMargins(0, 0, 0, 0);
    }
};

class ReportLayoutTest : public ::testing::Test {
protected:
    // Runs once per test suite, not per test. The parameterized fixtures below derive from this
    // class and are suites of their own, so each of them fills the same static pointer again after
    // the previous suite has reset it.
    static void SetUpTestSuite() { server = std::make_unique<rr::test::ReportDatabase>(); }
    static void TearDownTestSuite() { server.reset(); }
    static std::unique_ptr<rr::test::ReportDatabase> server;
};
std::unique_ptr<rr::test::ReportDatabase> ReportLayoutTest::server;

// Rows of a group column g: "A" three times, then the given groups.
std::string groupRows(const std::vector<std::pair<std::string, int>>& groups)
{
    std::string sql;
    // The number runs on across the groups, so "order by n" keeps the rows of a group next to each
    // other. {{"A", 2}, {"B", 1}} gives the rows 1 A, 2 A, 3 B. At least one row is needed, or
    // there is no select for the "order by" to follow.
    int n = 0;
    for (const auto& [g, count] : groups)
        for (int i = 0; i < count; ++i) {
            ++n;
            sql += std::string(sql.empty() ? "" : " union all ") + "select " + std::to_string(n) + " as n, '" + g +
                   "' as g";
        }
    return sql + " order by n";
}

} // namespace

TEST_F(ReportLayoutTest, DetailRowsBreakAboveThePageFooterAndEveryPageGetsItsHeaders)
{
    // The report is handed a raw pointer and reads the rows in prepare, so the query has to be
    // declared before the report and outlive it.
    auto q = server->query("select n from generate_series(1, 20) n");
    SquareReport r(q.get());
    r.columnHeader(10).label("antet", {0, 0, 100, 10}, "Antet");
    r.detail(10).field("n", {0, 0, 20, 10});
    r.pageFooter(10).pageNumber({0, 0, 100, 10});

    const PreparedReport& p = r.prepare();
    // 100 mm less the footer's 10 and the column header's 10 leave room for 8 rows a page.
    ASSERT_EQ(p.pageCount(), 3);
    // The expected order is top to bottom: column header, rows, footer. The text "din 3" needs the
    // total page count, which is known once the last page has been laid out.
    EXPECT_EQ(texts(p, 1), QStringList{"Antet"} + range(1, 8) + QStringList{"pagina 1 din 3"});
    EXPECT_EQ(texts(p, 2), QStringList{"Antet"} + range(9, 16) + QStringList{"pagina 2 din 3"});
    EXPECT_EQ(texts(p, 3), QStringList{"Antet"} + range(17, 20) + QStringList{"pagina 3 din 3"});
    // The header takes 0 to 10 and row 1 starts at 10, so row 8 starts at 80 and ends at 90,
    // exactly where the footer begins. A row that just touches the footer must still count as
    // fitting.
    EXPECT_DOUBLE_EQ(find(p, "8")->y, 80);
    // Page 3 holds four rows and its content ends at 50, yet the footer stays at 90 and does not
    // move up under the last row.
    EXPECT_DOUBLE_EQ(find(p, "pagina 3 din 3")->y, 90) << "the page footer sits at the bottom of the last page too";
}

// One arrangement of groups with the two switches under test, and the places where one group's
// header and footer must land.
struct KeepCase {
    const char* name;
    // Without this operator googletest would describe a failing parameter by its raw bytes; with
    // it the message shows the case name.
    friend std::ostream& operator<<(std::ostream& o, const KeepCase& c) { return o << c.name; }
    std::vector<std::pair<std::string, int>> groups;
    bool keepTogether;
    bool newPage;
    const char* header;       // the header looked at
    Hit headerAt;
    const char* footer;       // and its group's footer
    Hit footerAt;
};

// Deriving from ReportLayoutTest gives the parameterized cases the shared server and its set-up.
class GroupPlacement : public ReportLayoutTest, public ::testing::WithParamInterface<KeepCase> {};

// Header, rows and footer 10 mm each: group A (3 rows) takes 50 mm of the page.
TEST_P(GroupPlacement, GroupStartsWhereTheReportAsks)
{
    const KeepCase& c = GetParam();
    auto q = server->query(groupRows(c.groups));
    SquareReport r(q.get());
    Group& g = r.group("g", "g");
    g.keepTogether = c.keepTogether;
    g.newPage = c.newPage;
    g.header(10).expression("h", {0, 0, 100, 10}, [](Context& x) { return Value("Grupa " + x.text("g")); });
    // The end of a group shows when the next group's first row is reached, but the footer must
    // still read the old group's values: "Total A" is expected here, not "Total B".
    g.footer(10).expression("f", {0, 0, 100, 10}, [](Context& x) { return Value("Total " + x.text("g")); });
    r.detail(10).field("n", {0, 0, 20, 10});

    const PreparedReport& p = r.prepare();
    // Both lookups are checked together before they are dereferenced, so a text that was not
    // printed ends the test with a failure.
    auto h = find(p, c.header);
    auto f = find(p, c.footer);
    ASSERT_TRUE(h && f);
    EXPECT_EQ(h->page, c.headerAt.page);
    EXPECT_DOUBLE_EQ(h->y, c.headerAt.y);
    EXPECT_EQ(f->page, c.footerAt.page);
    EXPECT_DOUBLE_EQ(f->y, c.footerAt.y);
}

// Group A fills 0 to 50: header at 0, rows at 10, 20 and 30, footer at 40. In "flows" B's header
// is at 50 and its four rows end at 100, which pushes the footer to page 2. In "too long" four
// rows of C fit on page 1 and eight on page 2, from 0 to 80, so the footer is at 80; this also
// shows that a group header does not repeat unless asked to.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupPlacement,
    ::testing::Values(
        // B needs 60 mm, 50 are left: it runs on, and only its footer reaches page 2.
        KeepCase{"flows", {{"A", 3}, {"B", 4}}, false, false, "Grupa B", {1, 50}, "Total B", {2, 0}},
        // Asked to keep together, B starts on page 2.
        KeepCase{"keeps", {{"A", 3}, {"B", 4}}, true, false, "Grupa B", {2, 0}, "Total B", {2, 50}},
        // B fits in what is left: no new page.
        KeepCase{"fits", {{"A", 3}, {"B", 3}}, true, false, "Grupa B", {1, 50}, "Total B", {1, 90}},
        // C is longer than a whole page: starting it on a new page would not help.
        KeepCase{"too long", {{"A", 3}, {"C", 12}}, true, false, "Grupa C", {1, 50}, "Total C", {2, 80}},
        // A group on a page of its own: the first group does not leave an empty page behind.
        KeepCase{"new page", {{"A", 3}, {"B", 1}}, false, true, "Grupa B", {2, 0}, "Total B", {2, 20}},
        KeepCase{"first group", {{"A", 3}, {"B", 1}}, false, true, "Grupa A", {1, 0}, "Total A", {1, 40}}),
    [](const auto& info) {
        // Googletest accepts only letters, digits and underscores in a generated test name, so
        // "too long" becomes "too_long". The names must also stay different from each other after
        // the replacement.
        std::string n = info.param.name;
        // The cast in the loop matters because std::isalnum is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ReportLayoutTest, TotalsPerGroupAndPerReportAreExactAndRunInTheDetail)
{
    auto q = server->query("select * from (values (1, 1, 1234567890123.41::numeric), (2, 1, 0.07), (3, 2, 0.01),"
                           " (4, 2, 2.50), (5, 2, null)) v(n, s, suma) order by n");
    // Uses the default page instead of the square one, because the detail's elements reach 160 mm
    // across.
    Report r("qrTest", q.get());
    // Totals are declared by name on the report, and the bands print them through that name. This
    // one starts again with each group of "s", while "total" adds the same column over the whole
    // report.
    r.sum("grupa", "suma").perGroup("s");
    r.sum("total", "suma");
    r.count("randuri").perGroup("s");
    r.count("toate");
    // Counts the rows where the condition holds: the first amount and 2.50, so 2. The row with a
    // null amount is not counted here, though "toate" and "randuri" do count it.
    r.count("mari").onlyWhen([](Context& c) { return c.decimal("suma") > rr::Decimal::fromInt(1); });
    Group& g = r.group("s", "s");
    Band& footer = g.footer(6);
    // The footer has to print before the total is reset for the next group, otherwise it would
    // show zero or the next group's first amount.
    footer.aggregate("grupa", {0, 0, 60, 6}, Format::number(2).around("Total grupa: "));
    footer.aggregate("randuri", {60, 0, 30, 6}, Format::integer().around("Randuri: "));
    Band& d = r.detail(6);
    // A null value prints as an empty text without the "Suma: " prefix, which is why the fifth row
    // is expected to begin with "".
    d.field("suma", {0, 0, 40, 6}, Format::number(2).around("Suma: "));
    // The same aggregate that gives the group's total in the footer shows the sum so far in a
    // detail row, with the current row already included.
    d.aggregate("grupa", {40, 0, 60, 6}, Format::number(2).around("In grupa: "));
    d.aggregate("total", {100, 0, 60, 6}, Format::number(2).around("Pana aici: "));
    Band& s = r.summary(6);
    s.aggregate("total", {0, 0, 60, 6}, Format::number(2).around("Total: "));
    s.aggregate("toate", {60, 0, 30, 6}, Format::integer().around("Randuri: "));
    s.aggregate("mari", {90, 0, 30, 6}, Format::integer().around("Peste 1: "));

    const PreparedReport& p = r.prepare();
    ASSERT_EQ(p.pageCount(), 1);
    // The list holds its own texts, so it can be compared with the second prepare without going
    // back to p.
    const QStringList first = texts(p, 1);
    // In group 1, 1234567890123.41 + 0.07 gives .48 at the end. Group 2 starts again at 0.01 and
    // reaches 2.51, while the report's total goes on to 1234567890125.99. The null row leaves both
    // sums as they were but raises the group's row count to 3.
    EXPECT_EQ(first, (QStringList{
                               "Suma: 1234567890123.41", "In grupa: 1234567890123.41", "Pana aici: 1234567890123.41",
                               "Suma: 0.07", "In grupa: 1234567890123.48", "Pana aici: 1234567890123.48",
                               "Total grupa: 1234567890123.48", "Randuri: 2",
                               "Suma: 0.01", "In grupa: 0.01", "Pana aici: 1234567890123.49",
                               "Suma: 2.50", "In grupa: 2.51", "Pana aici: 1234567890125.99",
                               "", "In grupa: 2.51", "Pana aici: 1234567890125.99",
                               "Total grupa: 2.51", "Randuri: 3",
                               "Total: 1234567890125.99", "Randuri: 5", "Peste 1: 2",
                           }));

    // A second prepare starts every total again.
    EXPECT_EQ(texts(r.prepare(), 1), first);
}

TEST_F(ReportLayoutTest, PageTotalsStartAgainOnEveryPageAndRunningTotalsCarryOver)
{
    auto q = server->query("select n, 1.25::numeric as suma from generate_series(1, 20) n");
    SquareReport r(q.get());
    // A row that does not fit must be added after the page break, not before it. If row 9 were
    // added while page 1 was still open, its footer would show 11.25 instead of 10.00.
    r.sum("pagina", "suma").perPage();
    r.sum("report", "suma");
    r.detail(10).field("n", {0, 0, 20, 10});
    // The 20 mm footer leaves 80 mm, so 8 rows of 1.25 make 10.00 on each of the first two pages,
    // and the last 4 rows make 5.00.
    Band& f = r.pageFooter(20);
    f.aggregate("pagina", {0, 0, 100, 10}, Format::number(2).around("Pe pagina: "));
    f.aggregate("report", {0, 10, 100, 10}, Format::number(2).around("De raportat: "));

    const PreparedReport& p = r.prepare();
    ASSERT_EQ(p.pageCount(), 3);   // 8 rows a page
    const QStringList pageTotals[] = {{"Pe pagina: 10.00", "De raportat: 10.00"},
                                      {"Pe pagina: 10.00", "De raportat: 20.00"},
                                      {"Pe pagina: 5.00", "De raportat: 25.00"}};
    // The footer's two texts come last on the page, so cutting the list at size - 2 leaves just
    // them. Pages count from 1, the array from 0.
    for (int page = 1; page <= 3; ++page) EXPECT_EQ(texts(p, page).mid(texts(p, page).size() - 2), pageTotals[page - 1]);
}

struct HiddenCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const HiddenCase& c) { return o << c.name; }
    // Changes the finished report before it is prepared. It gets the report and the detail band,
    // from which the cases reach the summary, the child band and single elements.
    std::function<void(Report&, Band& detail)> setUp;
    QStringList printed;
};

class HiddenBands : public ReportLayoutTest, public ::testing::WithParamInterface<HiddenCase> {};

// Rows 1 to 6; the detail prints n, its child band "sub n"; the summary prints the sum of n.
TEST_P(HiddenBands, HiddenBandsPrintNothingButTheirRowsStillCount)
{
    auto q = server->query("select n from generate_series(1, 6) n");
    Report r("qrTest", q.get());
    r.sum("total", "n");
    // The reference is used again by setUp after the child and the summary have been added, so a
    // band must keep its address while the report grows.
    Band& d = r.detail(6);
    d.field("n", {0, 0, 20, 6});
    d.child(6).expression("sub", {0, 0, 40, 6}, [](Context& c) { return Value("sub " + c.text("n")); });
    r.summary(6).aggregate("total", {0, 0, 40, 6}, Format::integer().around("Total "));
    // Has to run before prepare, since the layout takes the visibility settings and handlers from
    // the bands as they stand then.
    GetParam().setUp(r, d);

    EXPECT_EQ(texts(r.prepare(), 1), GetParam().printed);
}

// The sum of 1 to 6 is 21 in each case that prints the summary, whichever rows were hidden, so
// totals follow the rows read and not the bands printed. A hidden detail takes its child band with
// it: "condition" prints neither "2" nor "sub 2". Hiding the child leaves its parent alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenBands,
    ::testing::Values(
        HiddenCase{"shown", [](Report&, Band&) {},
                   {"1", "sub 1", "2", "sub 2", "3", "sub 3", "4", "sub 4", "5", "sub 5", "6", "sub 6", "Total 21"}},
        HiddenCase{"condition",
                   [](Report&, Band& d) { d.visibleWhen = [](Context& c) { return c.integer("n") % 2 == 1; }; },
                   {"1", "sub 1", "3", "sub 3", "5", "sub 5", "Total 21"}},
        HiddenCase{"handler",
                   [](Report&, Band& d) {
                       // The handler answers through the print argument. For n = 3 it becomes
                       // false, and both the row and its child band are skipped.
                       d.beforePrint = [](Band&, Context& c, bool& print) { print = c.integer("n") != 3; };
                   },
                   {"1", "sub 1", "2", "sub 2", "4", "sub 4", "5", "sub 5", "6", "sub 6", "Total 21"}},
        HiddenCase{"switched off", [](Report&, Band& d) { d.visible = false; }, {"Total 21"}},
        HiddenCase{"child only", [](Report&, Band& d) { d.childBand()->visible = false; },
                   {"1", "2", "3", "4", "5", "6", "Total 21"}},
        HiddenCase{"element condition",
                   [](Report& r, Band&) { r.label("sub").showIf([](Context& c) { return c.integer("n") > 4; }); },
                   {"1", "2", "3", "4", "5", "sub 5", "6", "sub 6", "Total 21"}},
        HiddenCase{"summary", [](Report& r, Band&) { r.summaryBand()->visible = false; },
                   {"1", "sub 1", "2", "sub 2", "3", "sub 3", "4", "sub 4", "5", "sub 5", "6", "sub 6"}},
        HiddenCase{"label filled by the handler",
                   [](Report&, Band& d) {
                       // The parent's handler runs before the child band is printed, so it can
                       // still decide what the child shows for the current row.
                       d.beforePrint = [](Band& b, Context& c, bool&) {
                           // Assigned on each row in both directions, because the setting stays on
                           // the element: after n = 2 turns it on, n = 3 must turn it off again.
                           b.childBand()->find("sub")->visible = c.integer("n") == 2;
                       };
                   },
                   {"1", "2", "sub 2", "3", "4", "5", "6", "Total 21"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ReportLayoutTest, GroupHeaderRepeatsOnThePagesItRunsOnto)
{
    auto q = server->query(groupRows({{"A", 12}}));
    // Both rounds use the same query with a new report, so the second prepare must begin at the
    // first row although the first one has already read through the rows.
    for (bool repeat : {true, false}) {
        SquareReport r(q.get());
        r.columnHeader(10).label("antet", {0, 0, 100, 10}, "Antet");
        Group& g = r.group("g", "g");
        g.repeatHeader = repeat;
        g.header(10).expression("h", {0, 0, 100, 10}, [](Context& x) { return Value("Grupa " + x.text("g")); });
        r.detail(10).field("n", {0, 0, 20, 10});
        const PreparedReport& p = r.prepare();
        ASSERT_EQ(p.pageCount(), 2);
        EXPECT_EQ(texts(p, 1), QStringList({"Antet", "Grupa A"}) + range(1, 8));
        // The column header returns on page 2 in both rounds and stands above the repeated group
        // header. Page 1 is full with two headers and 8 rows, which leaves rows 9 to 12.
        EXPECT_EQ(texts(p, 2), (repeat ? QStringList({"Antet", "Grupa A"}) : QStringList({"Antet"})) + range(9, 12))
            << "repeatHeader " << repeat;
    }
}

// The two switches for the page frame and the complete texts expected on each of the two pages.
struct FrameCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const FrameCase& c) { return o << c.name; }
    bool headerOnFirst, footerOnLast;
    QStringList page1, page2;
};

class PageFrame : public ReportLayoutTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PageFrame, TitlePageHeaderAndFooterGoWhereTheReportSays)
{
    // Nine rows give two pages in each case. Page header, title and footer leave 70 mm on page 1,
    // so 7 rows; without the page header there is room for 8, and one row is left for page 2.
    auto q = server->query("select n from generate_series(1, 9) n");
    SquareReport r(q.get());
    r.pageHeaderOnFirstPage = GetParam().headerOnFirst;
    // Concerns the last page alone. Page 1 keeps its footer and still breaks after 7 rows when
    // this is false.
    r.pageFooterOnLastPage = GetParam().footerOnLast;
    // The page header prints above the title on the first page.
    r.pageHeader(10).label("ph", {0, 0, 100, 10}, "Cap");
    r.title(10).label("titlu", {0, 0, 100, 10}, "Titlu");
    r.detail(10).field("n", {0, 0, 20, 10});
    // In the format %1 is the page and %2 the number of pages, so the first page prints "1/2".
    r.pageFooter(10).pageNumber({0, 0, 100, 10}, "%1/%2");
    const PreparedReport& p = r.prepare();
    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_EQ(texts(p, 1), GetParam().page1);
    EXPECT_EQ(texts(p, 2), GetParam().page2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageFrame,
    ::testing::Values(FrameCase{"all", true, true, QStringList({"Cap", "Titlu"}) + range(1, 7) + QStringList{"1/2"},
                                QStringList{"Cap"} + range(8, 9) + QStringList{"2/2"}},
                      FrameCase{"no first header", false, true, QStringList({"Titlu"}) + range(1, 8) + QStringList{"1/2"},
                                QStringList{"Cap"} + range(9, 9) + QStringList{"2/2"}},
                      FrameCase{"no last footer", true, false,
                                QStringList({"Cap", "Titlu"}) + range(1, 7) + QStringList{"1/2"},
                                QStringList{"Cap"} + range(8, 9)}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ReportLayoutTest, WithoutADatasetTheDetailPrintsOnceAndAnEmptyDatasetPrintsNone)
{
    Report alone("qrTest");
    alone.title(10).label("titlu", {0, 0, 100, 10}, "Titlu");
    alone.detail(10).label("corp", {0, 0, 100, 10}, "Corp");
    alone.summary(10).label("sfarsit", {0, 0, 100, 10}, "Sfarsit");
    EXPECT_EQ(texts(alone.prepare(), 1), QStringList({"Titlu", "Corp", "Sfarsit"}));

    // A series from 1 to 0 has no rows, which makes a dataset that exists but is empty. That is a
    // different case from having no dataset at all.
    auto empty = server->query("select n from generate_series(1, 0) n");
    // The same report is laid out again with the dataset set, so the earlier run's "Corp" must not
    // remain. Title and summary still print, and they still need a page.
    alone.setDataset(empty.get());
    const PreparedReport& p = alone.prepare();
    EXPECT_EQ(p.pageCount(), 1);
    EXPECT_EQ(texts(p, 1), QStringList({"Titlu", "Sfarsit"}));
}

TEST_F(ReportLayoutTest, ForcedNewPageAndTheDatasetRowIsGivenBack)
{
    auto q = server->query("select n from generate_series(1, 3) n");
    // The layout walks through all three rows, so it has to remember this position and go back to
    // it at the end.
    q->setRecNo(2);
    Report r("qrTest", q.get());
    r.detail(6).field("n", {0, 0, 20, 6});
    Band& s = r.summary(6);
    s.label("sfarsit", {0, 0, 40, 6}, "Sfarsit");
    // Three rows of 6 mm leave plenty of room for the summary on page 1; it moves to page 2
    // because of this switch alone.
    s.forceNewPage = true;
    const PreparedReport& p = r.prepare();
    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_EQ(texts(p, 2), QStringList{"Sfarsit"});
    EXPECT_EQ(q->recNo(), 2) << "the caller finds its dataset on the row it left it";
}

// The SQL expression, with its cast, decides the type of the value that reaches the format, and it
// also names the case in a failure message.
struct FormatCase {
    const char* expression;
    friend std::ostream& operator<<(std::ostream& o, const FormatCase& c) { return o << c.expression; }
    Format format;
    const char* printed;
};

class FieldFormats : public ReportLayoutTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FieldFormats, ValuesPrintInTheProgramsFixedFormats)
{
    auto q = server->query(std::string("select ") + GetParam().expression + " as v");
    Report r("qrTest", q.get());
    r.detail(6).field("v", {0, 0, 60, 6}, GetParam().format);
    // A value that prints as blank is still one text on the page, so the expected list then holds
    // one empty string and is not itself empty.
    EXPECT_EQ(texts(r.prepare(), 1), QStringList{QString::fromUtf8(GetParam().printed)});
}

// Halves round away from zero, so 2.675 gives 2.68 and -2.675 gives -2.68; as a binary double
// 2.675 lies slightly below the half and would tend to give 2.67. Zero is blank only with
// zeroBlank, null is blank without it. The cases keep googletest's numbering, because expressions
// repeat and could not serve as unique names.
INSTANTIATE_TEST_SUITE_P(Cases, FieldFormats,
                         ::testing::Values(FormatCase{"date '2024-03-01'", {}, "1/3/2024"},
                                           FormatCase{"date '2024-12-31'", Format::date(), "31/12/2024"},
                                           FormatCase{"timestamp '2024-03-01 14:05:00'", Format::date(), "1/3/2024"},
                                           FormatCase{"1234.5::numeric", Format::number(2), "1234.50"},
                                           FormatCase{"1234.5::numeric", {}, "1234.5"},
                                           FormatCase{"2.675::numeric", Format::number(2), "2.68"},
                                           FormatCase{"-2.675::numeric", Format::number(2), "-2.68"},
                                           FormatCase{"0::numeric", Format::number(2).zeroBlank(), ""},
                                           FormatCase{"0::numeric", Format::number(2), "0.00"},
                                           FormatCase{"null::numeric", Format::number(2), ""},
                                           FormatCase{"7", Format::number(1), "7.0"},
                                           FormatCase{"7", {}, "7"},
                                           FormatCase{"1.5::float8", Format::number(3), "1.500"},
                                           FormatCase{"'Ştefănescu'::text", {}, "Ştefănescu"}));

TEST_F(ReportLayoutTest, WrappedTextStretchesItsBandAndPushesTheNextBandDown)
{
    auto q = server->query("select 'unu doi trei patru cinci sase sapte opt noua zece unsprezece doisprezece' as t"
                           " union all select 'scurt'");
    Report r("qrTest", q.get());
    r.detail(6).field("t", {0, 0, 30, 6}).wrapped();
    const PreparedReport& p = r.prepare();
    ASSERT_EQ(p.pages[0].items.size(), 2u);
    const DrawItem& longOne = p.pages[0].items[0];
    const DrawItem& shortOne = p.pages[0].items[1];
    EXPECT_TRUE(longOne.lines);
    // Only a lower bound is checked, because the number of lines depends on the font metrics of
    // the machine.
    EXPECT_GT(longOne.rect.height(), 6.0);
    // The small tolerance absorbs rounding in the sums of heights; the short row must not overlap
    // the stretched one.
    EXPECT_GE(shortOne.rect.y(), longOne.rect.bottom() - 1e-9);
    // Wrapping puts a line break where a space was, so joining the lines with spaces must give
    // back the original text with no word lost or split.
    EXPECT_EQ(longOne.text.split('\n').join(' '), QString("unu doi trei patru cinci sase sapte opt noua zece unsprezece doisprezece"));
}

// A row grown by a wrapped cell: the row's other framed cells that reach its bottom grow with it,
// so its frames close under the tallest cell; a text without a frame and a framed cell that
// stops above the bottom keep their heights; the next row starts under the grown one.
TEST_F(ReportLayoutTest, ARowGrownByAWrappedCellClosesTheFramesOfItsOtherCells)
{
    auto q = server->query("select 1 as n, 'unu doi trei patru cinci sase sapte opt noua zece unsprezece doisprezece' as t,"
                           " 'x' as u union all select 2, 'scurt', 'y'");
    Report r("qrTest", q.get());
    Band& d = r.detail(5);
    // Ends at 5, the bottom of the band, and has a frame, so it must grow together with the
    // wrapped cell beside it.
    d.field("n", {0, 0, 10, 5}).framed();
    d.field("t", {10, 0, 30, 5}).framed().wrapped();
    // Framed as well, but it ends at 2.5, above the band's bottom, so it keeps its height.
    d.field("u", {40, 0, 10, 2.5}).framed();
    d.expression("plain", {50, 0, 20, 5}, [](Context& c) { return Value("p" + c.text("n")); });
    const PreparedReport& p = r.prepare();
    // The return type is written out because a deduced one would copy the item. The search accepts
    // a whole text or its first word, so "unu" finds the wrapped cell, while "1" does not match
    // "p1".
    auto item = [&](const QString& text) -> const DrawItem& {
        for (const auto& it : p.pages[0].items)
            if (it.kind == DrawItem::Kind::Text && (it.text == text || it.text.startsWith(text + ' '))) return it;
        // An ASSERT cannot be used in a lambda that returns a value, so a missing text is recorded
        // as a failure and the first item is returned to keep the reference valid.
        ADD_FAILURE() << text.toStdString();
        return p.pages[0].items.front();
    };
    const DrawItem& wrapped = item("unu");
    ASSERT_TRUE(wrapped.lines);
    const double bottom = wrapped.rect.bottom();
    // More than twice the band's 5 mm, so the growth is clearly visible in the comparisons that
    // follow.
    ASSERT_GT(wrapped.rect.height(), 10.0) << "several lines";
    EXPECT_NEAR(item("1").rect.top(), wrapped.rect.top(), 1e-9);
    EXPECT_NEAR(item("1").rect.bottom(), bottom, 1e-9);
    EXPECT_NEAR(item("x").rect.height(), 2.5, 1e-9);
    EXPECT_NEAR(item("p1").rect.height(), 5.0, 1e-9);
    // The second row: under the first, its cells of the band's height.
    EXPECT_NEAR(item("2").rect.top(), bottom, 1e-9);
    // The growth belongs to one row: the cell stretched in row 1 is back at the band's height in
    // row 2.
    EXPECT_NEAR(item("2").rect.height(), 5.0, 1e-9);
    EXPECT_NEAR(item("scurt").rect.height(), 5.0, 1e-9);
}
