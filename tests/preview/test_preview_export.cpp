// The data exports without windows, over a query of the test server: the file-name rule, the
// texts of values, the TXT and CSV files against golden files under two regional settings,
// the workbook read back with openpyxl and the OpenDocument spreadsheet with odfpy cell by
// cell, the failures, the private work folder; and the words of the `translate` table.

#include "PreviewTestSupport.h"
#include "preview/Report.h"
#include "preview/ReportExport.h"
#include "preview/ReportTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace rr::preview;
namespace fs = std::filesystem;
using rr::data::FieldType;

namespace {

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// The temporary folder of the process pointed at a folder of the test while it lives, so the
// test sees every work folder an export makes there.
class PrivateTemp {
public:
    explicit PrivateTemp(const fs::path& dir) : dir_(dir), old_(qgetenv("TMPDIR"))
    {
        fs::create_directories(dir);
        qputenv("TMPDIR", QByteArray::fromStdString(dir.string()));
    }
    ~PrivateTemp()
    {
        if (old_.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", old_);
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path dir_;
    QByteArray old_;
};

// What one of the read-back scripts prints, parsed; a failure of the script fails the test.
QJsonObject readBack(const char* script, const fs::path& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QString::fromStdString(rr::test::sourceDir() + "/tests/preview/" + script),
             QString::fromStdString(file.string())});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << script << " failed on " << file << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A text for the failure messages: the JSON of a row.
std::string dump(const QJsonValue& v)
{
    return QJsonDocument(v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject())).toJson(QJsonDocument::Compact).toStdString();
}

// ------------------------------------------------------------------ the file name

struct NameCase {
    const char* chosen;
    ExportFormat format;
    const char* written;
};

class ExportFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExportFileNames, OnlyTheFileNamesOwnExtensionIsReplaced)
{
    EXPECT_EQ(ExportFileName(GetParam().chosen, GetParam().format), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportFileNames,
    ::testing::Values(NameCase{"/home/ana/stat", ExportFormat::Csv, "/home/ana/stat.csv"},
                      NameCase{"/home/ana/stat.txt", ExportFormat::Csv, "/home/ana/stat.csv"},
                      NameCase{"/home/ana/stat.csv", ExportFormat::Xlsx, "/home/ana/stat.xlsx"},
                      // a dot in a folder's name is not the file's extension
                      NameCase{"/home/ana/rapoarte.2024/stat", ExportFormat::Ods, "/home/ana/rapoarte.2024/stat.ods"},
                      NameCase{"/home/ana/rapoarte.2024/stat.v2.csv", ExportFormat::Txt,
                               "/home/ana/rapoarte.2024/stat.v2.txt"},
                      NameCase{"C:\\date.vechi\\stat", ExportFormat::Xlsx, "C:\\date.vechi\\stat.xlsx"},
                      NameCase{"C:\\date.vechi\\stat.xls", ExportFormat::Xlsx, "C:\\date.vechi\\stat.xlsx"},
                      // a name that starts with a dot has no extension
                      NameCase{"/home/ana/.stat", ExportFormat::Txt, "/home/ana/.stat.txt"},
                      NameCase{"stat.", ExportFormat::Csv, "stat.csv"},
                      NameCase{"stat", ExportFormat::Ods, "stat.ods"}));

TEST(ExportFormats, DialogTypesOutsideOneToFourAreCsv)
{
    EXPECT_EQ(ExportFormatOfType(1), ExportFormat::Txt);
    EXPECT_EQ(ExportFormatOfType(3), ExportFormat::Xlsx);
    EXPECT_EQ(ExportFormatOfType(4), ExportFormat::Ods);
    EXPECT_EQ(ExportFormatOfType(0), ExportFormat::Csv);
    EXPECT_EQ(ExportFormatOfType(5), ExportFormat::Csv);
    EXPECT_EQ(ListSeparatorFor(","), ";");
    EXPECT_EQ(ListSeparatorFor("."), ",");
}

// ------------------------------------------------------------------ value texts

struct ValueCase {
    const char* name;
    std::optional<std::string> text;
    FieldType type;
    const char* decimal;
    const char* dateFormat;
    const char* expected;
    friend std::ostream& operator<<(std::ostream& o, const ValueCase& c) { return o << c.name; }
};

class ExportValueTexts : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExportValueTexts, AsTheTextFilesWriteThem)
{
    const ValueCase& c = GetParam();
    const RegionalSettings regional{c.decimal, ListSeparatorFor(c.decimal), c.dateFormat};
    EXPECT_EQ(ExportValueText(c.text, c.type, ColumnKindOf(c.type), regional), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportValueTexts,
    ::testing::Values(
        ValueCase{"numericTrailingZeros", "1250.5000", FieldType::Numeric, ",", "d/m/yyyy", "1250,5"},
        ValueCase{"numericWhole", "3000.00", FieldType::Numeric, ",", "d/m/yyyy", "3000"},
        ValueCase{"numericZero", "0.00", FieldType::Numeric, ".", "d/m/yyyy", "0"},
        ValueCase{"numericNegativeZero", "-0.00", FieldType::Numeric, ".", "d/m/yyyy", "0"},
        ValueCase{"numericFraction", "-0.0500", FieldType::Numeric, ",", "d/m/yyyy", "-0,05"},
        ValueCase{"numericManyDigits", "123456789012345.6789", FieldType::Numeric, ".", "d/m/yyyy",
                  "123456789012345.6789"},
        ValueCase{"numericNullIsZero", std::nullopt, FieldType::Numeric, ",", "d/m/yyyy", "0"},
        ValueCase{"floatExponent", "1.5e-07", FieldType::Float, ",", "d/m/yyyy", "1,5e-07"},
        ValueCase{"integer", "-42", FieldType::Integer, ",", "d/m/yyyy", "-42"},
        ValueCase{"integerNull", std::nullopt, FieldType::LargeInt, ",", "d/m/yyyy", ""},
        ValueCase{"dateProgram", "2024-03-05", FieldType::Date, ",", "d/m/yyyy", "5/3/2024"},
        ValueCase{"dateRegional", "2024-03-05", FieldType::Date, ",", "dd.MM.yyyy", "05.03.2024"},
        ValueCase{"dateShortYear", "2009-11-21", FieldType::Date, ".", "M/d/yy", "11/21/09"},
        ValueCase{"dateNull", std::nullopt, FieldType::Date, ".", "d/m/yyyy", ""},
        ValueCase{"booleanTrue", "t", FieldType::Boolean, ".", "d/m/yyyy", "True"},
        ValueCase{"booleanFalse", "f", FieldType::Boolean, ".", "d/m/yyyy", "False"},
        ValueCase{"booleanNull", std::nullopt, FieldType::Boolean, ".", "d/m/yyyy", ""},
        ValueCase{"time", "13:07:09.25", FieldType::Time, ".", "d/m/yyyy", "13:07:09"},
        ValueCase{"timestampMidnight", "2024-03-05 00:00:00", FieldType::DateTime, ".", "d/m/yyyy", "5/3/2024"},
        ValueCase{"timestamp", "2024-03-05 08:04:03", FieldType::DateTime, ".", "dd.MM.yyyy", "05.03.2024 08:04:03"},
        ValueCase{"textAsStored", "  doi  spatii ", FieldType::Text, ",", "d/m/yyyy", "  doi  spatii "}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ over a query

class ExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<rr::test::ReportDatabase>();
        server->db.exec(
            "create table lista (k int, marca int, nume text, salbrut numeric(12,2), data date, moment timestamp,"
            " activ boolean, spor numeric(12,4), cod bigint, ore smallint);"
            "insert into lista values"
            " (1, 1, 'Popescu; Ion', 1250.50, '2024-03-05', '2024-03-05 00:00:00', true, 0.1250, 12345678901234567, 8),"
            " (2, 22, 'Ana \"Mica\"', 3000.00, '2024-12-31', '2024-12-31 13:07:09', false, null, -5, null),"
            " (3, 333, 'Ștefănescu Țața', -12.30, null, null, null, 7, null, 40),"
            " (4, null, E'rând\\r\\nnou', null, '1999-01-09', null, true, -0.0005, 0, 0);");
        folder = fs::temp_directory_path() / ("rr-export-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    static void TearDownTestSuite()
    {
        server.reset();
        fs::remove_all(folder);
    }
    void SetUp() override
    {
        q = server->query("select marca, nume, salbrut, data, moment, activ from lista order by k");
        wide = server->query("select marca, nume, salbrut, data, moment, activ, spor, cod, ore from lista order by k");
    }

    // The report's columns with the headers of the golden files.
    std::vector<ExportColumn> columns(rr::data::Dataset& ds) const
    {
        auto c = DatasetColumns(ds);
        const char* captions[] = {"Marca", "Nume, prenume", "Brut", "Data", "Moment", "Activ"};
        for (size_t i = 0; i < std::size(captions) && i < c.size(); ++i) c[i].caption = captions[i];
        return c;
    }

    static inline std::unique_ptr<rr::test::ReportDatabase> server;
    static inline fs::path folder;
    std::unique_ptr<rr::data::ReadOnlyQuery> q, wide;
};

struct GoldenCase {
    const char* name;
    RegionalSettings regional;
    const char* golden;   // file stem under tests/preview/golden
    friend std::ostream& operator<<(std::ostream& o, const GoldenCase& c) { return o << c.name; }
};

class TextGolden : public ExportTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(TextGolden, TxtAndCsvMatchTheGoldenFiles)
{
    const GoldenCase& c = GetParam();
    const std::string golden = rr::test::sourceDir() + "/tests/preview/golden/" + c.golden;
    const fs::path txt = folder / (std::string(c.name) + ".txt"), csv = folder / (std::string(c.name) + ".csv");
    writeFile(txt, "an older file, longer than the new one, replaced whole ......................................."
                   "................................................................................................"
                   "................................................................................................");
    WriteTxt(*q, columns(*q), c.regional, txt.string());
    WriteCsv(*q, columns(*q), c.regional, csv.string());
    EXPECT_EQ(readFile(txt), readFile(golden + ".txt"));
    EXPECT_EQ(readFile(csv), readFile(golden + ".csv"));
    EXPECT_EQ(q->recNo(), 1) << "the rows are read without moving the dataset";
}

INSTANTIATE_TEST_SUITE_P(Cases, TextGolden,
                         ::testing::Values(GoldenCase{"point", {".", ",", "d/m/yyyy"}, "lista-punct"},
                                           GoldenCase{"comma", {",", ";", "d/m/yyyy"}, "lista-virgula"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTest, TextFilesWithoutHeaderPaddedOrQuotedAsAsked)
{
    auto c = columns(*q);
    c.resize(3);
    c[0].width = 5;
    c[1].width = 18;
    c[2].width = 9;
    const RegionalSettings regional{",", ";", "d/m/yyyy"};
    ExportOptions options;
    options.header = false;
    WriteTxt(*q, c, regional, (folder / "latime.txt").string(), options);
    EXPECT_EQ(readFile(folder / "latime.txt"),
              "\xEF\xBB\xBF"   // UTF-8 with its byte-order mark, for the spreadsheet programs
              "    1\tPopescu; Ion      \t   1250,5\t\r\n"
              "   22\tAna \"Mica\"        \t     3000\t\r\n"
              "  333\tȘtefănescu Țața   \t    -12,3\t\r\n"
              "     \trând\r\nnou         \t        0\t\r\n")
        << "widths count letters, not bytes; numbers on the right";

    options.header = true;
    options.quoting = CsvQuoting::AllText;
    WriteCsv(*q, c, regional, (folder / "toate.csv").string(), options);
    EXPECT_EQ(readFile(folder / "toate.csv"),
              "\xEF\xBB\xBF"
              "Marca;Nume, prenume;Brut;\r\n"   // texts of the rows, not the header
              "1;\"Popescu; Ion\";1250,5;\r\n"
              "22;\"Ana \"\"Mica\"\"\";3000;\r\n"
              "333;\"Ștefănescu Țața\";-12,3;\r\n"
              ";\"rând\r\nnou\";0;\r\n");
}

// ------------------------------------------------------------------ spreadsheets

// What the reader must find: kind and value of each cell, row by row.
struct Cell {
    const char* kind;
    const char* value;
};
using Rows = std::vector<std::vector<Cell>>;

// The cells of `wide` as both spreadsheets hold them.
const char* const kHeader[] = {"Marca", "Nume, prenume", "Brut", "Data", "Moment", "Activ", "spor", "cod", "ore"};

void expectRows(const QJsonArray& rows, const Rows& expected, const char* what)
{
    ASSERT_EQ(rows.size(), qsizetype(expected.size())) << what << ": " << dump(rows);
    for (size_t r = 0; r < expected.size(); ++r) {
        const QJsonArray cells = rows[qsizetype(r)].toArray();
        ASSERT_GE(cells.size(), qsizetype(expected[r].size())) << what << " row " << r << ": " << dump(cells);
        for (size_t c = 0; c < expected[r].size(); ++c) {
            const QJsonObject cell = cells[qsizetype(c)].toObject();
            EXPECT_EQ(cell["kind"].toString().toStdString(), expected[r][c].kind)
                << what << " row " << r << " column " << c << ": " << dump(cell);
            EXPECT_EQ(cell["value"].toString().toStdString(), expected[r][c].value)
                << what << " row " << r << " column " << c << ": " << dump(cell);
        }
    }
}

class Workbook : public ExportTest, public ::testing::WithParamInterface<const char*> {};

// A locale with a decimal comma for the C library, made once from the system's locale
// sources into a folder of the temporary folder that later runs reuse (nullptr when the
// system cannot make one).
const char* commaLocale()
{
    static const std::string made = [] {
        const fs::path dir = fs::temp_directory_path() / ("rr-test-locales-" + std::to_string(::getpid()));
        if (!fs::exists(dir / "ro_RO.UTF-8" / "LC_NUMERIC")) {
            // made aside and moved into place, as another test binary may be making it too
            const fs::path mine = fs::temp_directory_path() / ("rr-test-locales-" + std::to_string(::getpid()));
            fs::create_directories(mine);
            const std::string cmd = "localedef -i ro_RO -f UTF-8 " + (mine / "ro_RO.UTF-8").string() + " >/dev/null 2>&1";
            [[maybe_unused]] const int status = std::system(cmd.c_str());   // warnings give a status too
            std::error_code ec;
            if (fs::exists(mine / "ro_RO.UTF-8" / "LC_NUMERIC")) fs::rename(mine, dir, ec);
            fs::remove_all(mine, ec);
            if (!fs::exists(dir / "ro_RO.UTF-8" / "LC_NUMERIC")) return std::string();
        }
        ::setenv("LOCPATH", dir.c_str(), 1);
        return std::string("ro_RO.UTF-8");
    }();
    return made.empty() ? nullptr : made.c_str();
}

TEST_P(Workbook, ReadBackCellByCellWithNumbersAsNumbers)
{
    // The C library's numbers follow the process's regional settings, which the program
    // leaves to the user's (a decimal comma in Romania).
    std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::string(GetParam()) == "comma") {
        const char* locale = commaLocale();
        if (!locale || !std::setlocale(LC_NUMERIC, locale)) GTEST_SKIP() << "no locale with a decimal comma here";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5") << "the locale in force writes a decimal comma";
    }
    auto c = DatasetColumns(*wide);
    for (size_t i = 0; i < 6; ++i) c[i].caption = kHeader[i];
    const fs::path file = folder / (std::string("carte-") + GetParam() + ".xlsx");
    WriteXlsx(*wide, c, {",", ";", "dd.MM.yyyy"}, file.string());
    std::setlocale(LC_NUMERIC, previous.c_str());

    const QJsonObject book = readBack("readback_xlsx.py", file);
    EXPECT_EQ(book["sheets"].toArray().size(), 1);
    EXPECT_EQ(book["sheets"].toArray()[0].toString(), "Export");
    Rows expected;
    expected.emplace_back();
    for (const char* h : kHeader) expected.back().push_back({"text", h});
    expected.push_back({{"number", "1"}, {"text", "Popescu; Ion"}, {"number", "1250.5"}, {"date", "2024-03-05T00:00:00"},
                        {"text", "05.03.2024"}, {"text", "True"}, {"number", "0.125"},
                        // more digits than a spreadsheet number holds: kept whole as text
                        {"text", "12345678901234567"}, {"number", "8"}});
    expected.push_back({{"number", "22"}, {"text", "Ana \"Mica\""}, {"number", "3000"}, {"date", "2024-12-31T00:00:00"},
                        {"text", "31.12.2024 13:07:09"}, {"text", "False"}, {"empty", ""}, {"number", "-5"}, {"empty", ""}});
    expected.push_back({{"number", "333"}, {"text", "Ștefănescu Țața"}, {"number", "-12.3"}, {"empty", ""}, {"empty", ""},
                        {"empty", ""}, {"number", "7"}, {"empty", ""}, {"number", "40"}});
    expected.push_back({{"empty", ""}, {"text", "rând\r\nnou"}, {"empty", ""}, {"date", "1999-01-09T00:00:00"},
                        {"empty", ""}, {"text", "True"}, {"number", "-0.0005"}, {"number", "0"}, {"number", "0"}});
    expectRows(book["rows"].toArray(), expected, "xlsx");
    const QJsonObject date = book["rows"].toArray()[1].toArray()[3].toObject();
    EXPECT_EQ(date["format"].toString(), "dd\\.mm\\.yyyy") << "dates shown in the regional format";
}

INSTANTIATE_TEST_SUITE_P(Locales, Workbook, ::testing::Values("classic", "comma"));

TEST_F(ExportTest, OdsIsAConformingPackageReadBackCellByCell)
{
    server->db.exec("create table if not exists texte (k int, t text, n numeric(10,2));"
                    "truncate texte; insert into texte values (1, 'A & B <c> \"d\"', 1.10), (2, '  doi  spatii ', null),"
                    " (3, E'tab\\tlinie\\nnoua', 2);");
    auto texts = server->query("select t, n from texte order by k");
    const fs::path file = folder / "foaie.ods";
    writeFile(file, "an older file");
    ExportOptions options;
    options.generator = "Export";
    WriteOds(*texts, DatasetColumns(*texts), {",", ";", "d/m/yyyy"}, file.string(), options);

    const QJsonObject ods = readBack("readback_ods.py", file);
    const QJsonObject package = ods["package"].toObject();
    ASSERT_FALSE(package.isEmpty());
    EXPECT_EQ(package["entries"].toArray()[0].toString(), "mimetype");
    EXPECT_TRUE(package["firstStored"].toBool());
    EXPECT_EQ(package["firstExtra"].toInt(), 0);
    EXPECT_EQ(package["mimetype"].toString(), "application/vnd.oasis.opendocument.spreadsheet");
    EXPECT_EQ(package["leadingBytes"].toString(), "mimetypeapplication/vnd.oasis.opendocument.spreadsheet");
    for (const char* part : {"content.xml", "styles.xml", "meta.xml"}) {
        bool inArchive = false;
        for (const auto& e : package["entries"].toArray()) inArchive = inArchive || e.toString() == part;
        EXPECT_TRUE(inArchive) << part;
        EXPECT_TRUE(package["manifest"].toString().contains(QString::fromLatin1(part))) << part << " in the manifest";
    }
    EXPECT_EQ(ods["undefined"].toArray().size(), 0) << "every style the content names is defined: " << dump(ods["undefined"]);
    EXPECT_EQ(ods["table"].toString(), "Export");

    const QJsonArray rows = ods["rows"].toArray();
    ASSERT_EQ(rows.size(), 4) << dump(rows);
    auto cell = [&](int r, int c) { return rows[r].toArray()[c].toObject(); };
    EXPECT_EQ(cell(0, 0)["text"].toString(), "t");
    EXPECT_EQ(cell(0, 1)["text"].toString(), "n");
    EXPECT_EQ(cell(1, 0)["text"].toString(), "A & B <c> \"d\"") << "markup escaped and unchanged when read";
    EXPECT_EQ(cell(1, 1)["type"].toString(), "float");
    EXPECT_EQ(cell(1, 1)["value"].toString(), "1.1");
    EXPECT_EQ(cell(2, 0)["text"].toString(), "  doi  spatii ") << "blanks kept";
    EXPECT_EQ(cell(2, 1)["type"].toString(), "") << "a null number is an empty cell";
    EXPECT_EQ(cell(3, 0)["text"].toString(), "tab\tlinie\nnoua");
    EXPECT_EQ(cell(3, 1)["value"].toString(), "2");
}

TEST_F(ExportTest, OdsCellsOfEveryKind)
{
    auto c = DatasetColumns(*wide);
    for (size_t i = 0; i < 6; ++i) c[i].caption = kHeader[i];
    const fs::path file = folder / "tipuri.ods";
    WriteOds(*wide, c, {",", ";", "dd.MM.yyyy"}, file.string());
    const QJsonObject ods = readBack("readback_ods.py", file);
    EXPECT_EQ(ods["undefined"].toArray().size(), 0) << dump(ods["undefined"]);
    const QJsonArray rows = ods["rows"].toArray();
    ASSERT_EQ(rows.size(), 5) << dump(rows);
    // type, value, shown text of each cell
    struct OdsCell {
        const char* type;
        const char* value;
        const char* text;
    };
    const std::vector<std::vector<OdsCell>> expected = {
        {{"float", "1", "1"}, {"string", "", "Popescu; Ion"}, {"float", "1250.5", "1250.5"},
         {"date", "2024-03-05", "05.03.2024"}, {"string", "", "05.03.2024"}, {"string", "", "True"},
         {"float", "0.125", "0.125"}, {"float", "12345678901234567", "12345678901234567"}, {"float", "8", "8"}},
        {{"float", "22", "22"}, {"string", "", "Ana \"Mica\""}, {"float", "3000", "3000"}, {"date", "2024-12-31", "31.12.2024"},
         {"string", "", "31.12.2024 13:07:09"}, {"string", "", "False"}, {"", "", ""}, {"float", "-5", "-5"}, {"", "", ""}},
        {{"float", "333", "333"}, {"string", "", "Ștefănescu Țața"}, {"float", "-12.3", "-12.3"}, {"", "", ""},
         {"", "", ""}, {"", "", ""}, {"float", "7", "7"}, {"", "", ""}, {"float", "40", "40"}},
        {{"", "", ""}, {"string", "", "rând\nnou"}, {"", "", ""}, {"date", "1999-01-09", "09.01.1999"}, {"", "", ""},
         {"string", "", "True"}, {"float", "-0.0005", "-0.0005"}, {"float", "0", "0"}, {"float", "0", "0"}},
    };
    for (size_t h = 0; h < std::size(kHeader); ++h)
        EXPECT_EQ(rows[0].toArray()[qsizetype(h)].toObject()["text"].toString().toStdString(), kHeader[h]);
    for (size_t r = 0; r < expected.size(); ++r) {
        const QJsonArray cells = rows[qsizetype(r + 1)].toArray();
        ASSERT_EQ(cells.size(), qsizetype(expected[r].size())) << dump(cells);
        for (size_t k = 0; k < expected[r].size(); ++k) {
            const QJsonObject got = cells[qsizetype(k)].toObject();
            EXPECT_EQ(got["type"].toString().toStdString(), expected[r][k].type) << r << "," << k << " " << dump(got);
            EXPECT_EQ(got["value"].toString().toStdString(), expected[r][k].value) << r << "," << k << " " << dump(got);
            EXPECT_EQ(got["text"].toString().toStdString(), expected[r][k].text) << r << "," << k << " " << dump(got);
        }
    }
}

TEST_F(ExportTest, EmptyDatasetGivesTheHeaderOnly)
{
    auto none = server->query("select marca, nume from lista where false");
    const auto c = DatasetColumns(*none);
    WriteOds(*none, c, {}, (folder / "gol.ods").string());
    WriteXlsx(*none, c, {}, (folder / "gol.xlsx").string());
    WriteCsv(*none, c, {}, (folder / "gol.csv").string());
    EXPECT_EQ(readFile(folder / "gol.csv"), "\xEF\xBB\xBFmarca,nume,\r\n");
    EXPECT_EQ(readBack("readback_ods.py", folder / "gol.ods")["rows"].toArray().size(), 1);
    expectRows(readBack("readback_xlsx.py", folder / "gol.xlsx")["rows"].toArray(), {{{"text", "marca"}, {"text", "nume"}}},
               "xlsx");
}

TEST_F(ExportTest, SpreadsheetsWithoutHeaderStartWithTheFirstRow)
{
    ExportOptions options;
    options.header = false;
    WriteXlsx(*q, columns(*q), {}, (folder / "fara.xlsx").string(), options);
    WriteOds(*q, columns(*q), {}, (folder / "fara.ods").string(), options);
    const QJsonArray xlsx = readBack("readback_xlsx.py", folder / "fara.xlsx")["rows"].toArray();
    const QJsonArray ods = readBack("readback_ods.py", folder / "fara.ods")["rows"].toArray();
    ASSERT_EQ(xlsx.size(), 4) << dump(xlsx);
    ASSERT_EQ(ods.size(), 4) << dump(ods);
    EXPECT_EQ(xlsx[0].toArray()[1].toObject()["value"].toString(), "Popescu; Ion");
    EXPECT_EQ(ods[0].toArray()[1].toObject()["text"].toString(), "Popescu; Ion");
}

// ------------------------------------------------------------------ failures

struct FailCase {
    const char* name;
    ExportFormat format;
    std::function<fs::path(const fs::path& folder)> target;
    friend std::ostream& operator<<(std::ostream& o, const FailCase& c) { return o << c.name; }
};

class ExportFailures : public ExportTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ExportFailures, SayWhichFileAndWhyAndLeaveNothingBehind)
{
    const FailCase& c = GetParam();
    const fs::path work = folder / c.name;
    fs::create_directories(work);
    const fs::path target = c.target(work);
    const PrivateTemp tmp(work / "tmp");
    try {
        WriteExport(c.format, *q, columns(*q), {}, target.string());
        ADD_FAILURE() << "the export did not fail";
    } catch (const ExportError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Nu s-a putut scrie fisierul " + target.string() + ": ", 0), 0u) << e.what();
        EXPECT_GT(std::string(e.what()).size(), ("Nu s-a putut scrie fisierul " + target.string() + ": ").size())
            << "with the cause";
    }
    EXPECT_EQ(tmp.entries(), std::vector<std::string>{}) << "no work folder left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportFailures,
    ::testing::Values(
        FailCase{"missingFolderTxt", ExportFormat::Txt, [](const fs::path& w) { return w / "lipsa" / "a.txt"; }},
        FailCase{"missingFolderXlsx", ExportFormat::Xlsx, [](const fs::path& w) { return w / "lipsa" / "a.xlsx"; }},
        FailCase{"missingFolderOds", ExportFormat::Ods, [](const fs::path& w) { return w / "lipsa" / "a.ods"; }},
        FailCase{"folderIsAFileCsv", ExportFormat::Csv,
                 [](const fs::path& w) {
                     writeFile(w / "fisier", "x");
                     return w / "fisier" / "a.csv";
                 }},
        FailCase{"targetIsAFolderOds", ExportFormat::Ods,
                 [](const fs::path& w) {
                     fs::create_directories(w / "a.ods");
                     return w / "a.ods";
                 }},
        // a folder where no file can be made, whoever runs the test
        FailCase{"unwritableFolderCsv", ExportFormat::Csv, [](const fs::path&) { return fs::path("/proc/rr-export.csv"); }},
        FailCase{"unwritableFolderXlsx", ExportFormat::Xlsx, [](const fs::path&) { return fs::path("/proc/rr-export.xlsx"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTest, SpreadsheetsWorkInAFolderOfTheirOwnAndRemoveOnlyIt)
{
    // A temporary folder of the test's, with a folder named as the user's file (as an export
    // named after the file would make it) that must outlive the export.
    const PrivateTemp tmp(folder / "tmp");
    fs::create_directories(folder / "tmp" / "stat");
    writeFile(folder / "tmp" / "stat" / "pastreaza.txt", "al utilizatorului");
    const fs::path out = folder / "iesire";
    fs::create_directories(out);
    WriteOds(*q, columns(*q), {}, (out / "stat.ods").string());
    WriteXlsx(*q, columns(*q), {}, (out / "stat.xlsx").string());

    EXPECT_EQ(readFile(folder / "tmp" / "stat" / "pastreaza.txt"), "al utilizatorului");
    EXPECT_EQ(tmp.entries(), std::vector<std::string>{"stat"}) << "only the export's own work folder was removed";
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(out)) written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"stat.ods", "stat.xlsx"})) << "nothing else beside the files";
}

// ------------------------------------------------------------------ the words of `translate`

TEST(ReportDictionaryTest, TrimmedCaseInsensitiveFirstRowWins)
{
    ReportDictionary words;
    words.add("Nume", "Last name");
    words.add("Ștefan", "Stephen");
    words.add("Nr.", "No.");
    words.add("Nr. crt.", "No.");
    words.add("nume", "Name (second row)");

    ASSERT_NE(words.translationOf(" \tNUME\r\n"), nullptr);
    EXPECT_EQ(*words.translationOf(" \tNUME\r\n"), "Last name");
    ASSERT_NE(words.translationOf("ștefan"), nullptr) << "Romanian capitals fold too";
    EXPECT_EQ(*words.translationOf("ștefan"), "Stephen");
    EXPECT_EQ(words.translationOf("Prenume"), nullptr);
    ASSERT_NE(words.originalOf("  last NAME "), nullptr);
    EXPECT_EQ(*words.originalOf("  last NAME "), "Nume") << "the stored word, trimmed and in its own case";
    EXPECT_EQ(*words.originalOf("No."), "Nr.") << "two words with one translation come back as the first";
    EXPECT_EQ(words.translateWord("  Prenume "), "Prenume");
    EXPECT_EQ(words.translateWord("nume"), "Last name");
    EXPECT_EQ(ReportDictionary().translateWord(" x "), "x");
}

TEST(ReportDictionaryTest, CaptionsOfStaticLabelsOnly)
{
    ReportDictionary words;
    words.add("Lista salariatilor", "Employee list");
    words.add("Marca", "Employee no.");
    Report report("qrTest");
    report.title(10).label("titlu", {0, 0, 50, 8}, "  lista SALARIATILOR ");
    report.columnHeader(8).label("marca", {0, 0, 20, 8}, "Marca");
    report.columnHeader(8).label("alta", {20, 0, 20, 8}, "Altceva");
    report.detail(6).field("marca", {0, 0, 20, 6});
    report.detail(6).expression("Marca", {20, 0, 20, 6}, [](Context&) { return rr::data::Value("Marca"); });

    EXPECT_EQ(TranslateReportCaptions(report, words, true), 2);
    EXPECT_EQ(report.label("titlu").text, "Employee list");
    EXPECT_EQ(report.label("marca").text, "Employee no.");
    EXPECT_EQ(report.label("alta").text, "Altceva");
    EXPECT_EQ(TranslateReportCaptions(report, words, false), 2);
    EXPECT_EQ(report.label("titlu").text, "Lista salariatilor") << "the stored word, not the caption's old blanks";
    EXPECT_EQ(report.label("marca").text, "Marca");
}

TEST(ReportDictionaryTest, LoadsTheEnglishRowsOfTheCompanyInTheOrderEntered)
{
    rr::test::ReportDatabase server;
    server.db.exec("create schema salarii0042;"
                   "create table salarii0042.translate (id serial primary key, cuvant text, traducere text, limba text);"
                   "insert into salarii0042.translate (id, cuvant, traducere, limba) values"
                   " (5, 'Nume', 'Surname', 'EN'), (3, 'Nume', 'Last name', 'EN'), (4, 'Nume', 'Nom', 'FR');");
    const ReportDictionary words = ReportDictionary::load(server.db, "salarii0042.");
    ASSERT_NE(words.translationOf("nume"), nullptr);
    EXPECT_EQ(*words.translationOf("nume"), "Last name");
    EXPECT_THROW(ReportDictionary::load(server.db, "public."), rr::data::DbError);
    EXPECT_THROW(ReportDictionary::load(server.db, "salarii0042\"; drop table x; --."), rr::data::DbError);
}

} // namespace
