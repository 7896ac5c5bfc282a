// The template printer over datasets of the test server, printed to PDF and read back with
// pdftotext: where the fields land, what the layout's formulas print, and the messages of the
// faults. (The payslips printed with the shipped fluturas.xml are tested with the pay run.)

#include "controls/TFacturieru.h"

#include "WidgetTesting.h"
#include "data/DataModule.h"
#include "ground/Dialogs.h"
#include "support/PdfReadBack.h"
#include "support/TestServer.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using rr::controls::TFacturieru;

using rr::test::PdfPrinter;
using Word = rr::test::PdfWord;

std::vector<Word> words(const fs::path& pdf) { return rr::test::pdfWords(pdf); }
std::string pageText(const fs::path& pdf) { return rr::test::pdfText(pdf); }
int pageCount(const fs::path& pdf) { return rr::test::pdfPageCount(pdf); }
std::vector<Word> find(const std::vector<Word>& all, const std::string& text) { return rr::test::findWords(all, text); }

// A module with the read-only queries a layout names, and one query of another kind.
class LayoutModule : public rr::data::DataModule {
public:
    explicit LayoutModule(rr::data::Connection* db) : DataModule("dmTest", db) {}
    rr::data::ReadOnlyQuery& Firma = readOnlyQuery("Firma", "select 'SC Exemplu SRL' as nume, 12.5 as cota", 0);
    rr::data::ReadOnlyQuery& Lista =
        readOnlyQuery("Lista", "select nume, suma from salarii0001.lista order by nume", 0);
    rr::data::Query& Scris = query("Scris", "select 'nu se vede' as nume");
};

class TemplatePrinterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database() = std::make_unique<rr::test::TempDatabase>("facturieru"); }
    static void TearDownTestSuite() { database().reset(); }

    void SetUp() override
    {
        rr::test::app();
        db.open(database()->params());
        db.exec("drop schema if exists salarii0001 cascade; create schema salarii0001;"
                "create table salarii0001.lista (nume text, suma numeric(12,2));"
                "insert into salarii0001.lista values ('Albu', 100.10), ('Bratu', 200.20), ('Cazan', 0.05);");
        module = std::make_unique<LayoutModule>(&db);
        module->Firma.open();
        module->Lista.open();
        module->Scris.open();
        dir = fs::temp_directory_path() / ("facturieru-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the layout and prints it to a PDF; returns the PDF's path.
    fs::path print(const std::string& layout, const std::string& name = "pagina")
    {
        const fs::path xml = dir / (name + ".xml");
        std::ofstream(xml) << layout;
        const fs::path pdf = dir / (name + ".pdf");
        PdfPrinter p(pdf);
        TFacturieru f;
        f.XMLDataFile = xml.string();
        f.DataModule = module.get();
        f.setPrinter(&p.printer);
        f.Print();
        return pdf;
    }

    static std::unique_ptr<rr::test::TempDatabase>& database()
    {
        static std::unique_ptr<rr::test::TempDatabase> d;
        return d;
    }

    rr::data::Connection db;
    std::unique_ptr<LayoutModule> module;
    fs::path dir;
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
};

std::string layout(const std::string& items, const std::string& before = {})
{
    return "<?xml version=\"1.0\"?><r>" + before + "<l implicit=\"true\"><g>" + items + "</g></l></r>";
}

std::string item(const std::string& attrs)
{
    return "<i tip=\"static\" lungime=\"80\" latime=\"6\" aliniereorizontala=\"stanga\" aliniereverticala=\"sus\" " +
           attrs + "/>";
}

// Tolerances: the top of a glyph box lies a little below the top of its line.
constexpr double kLeft = 0.6;
constexpr double kTop = 2.0;

TEST_F(TemplatePrinterTest, FieldsLandWhereTheLayoutPutsThem)
{
    const auto pdf = print(layout(
        item("pozx=\"20\" pozy=\"30\" text=\"Literal\"") +
        item("pozx=\"40\" pozy=\"80\" db=\"Firma\" campdb=\"nume\"") +
        "<i tip=\"repetitiv\" pozx=\"15\" pozy=\"50\" lungime=\"60\" latime=\"5\" aliniereorizontala=\"stanga\" "
        "aliniereverticala=\"sus\" db=\"Lista\" campdb=\"nume\" text=\"Sfarsit\"/>" +
        // right-aligned: the text ends at the right edge of its rectangle
        "<i tip=\"Static\" pozx=\"100\" pozy=\"100\" lungime=\"50\" latime=\"6\" aliniereverticala=\"sus\" "
        "text=\"Dreapta\"/>" +
        item("pozx=\"20\" pozy=\"120\" text=\"  Spatii\"")));
    const auto w = words(pdf);
    ASSERT_EQ(pageCount(pdf), 1);

    struct Expect {
        const char* text;
        double x, y;
    };
    for (const Expect& e : {Expect{"Literal", 20, 30}, Expect{"SC", 40, 80}, Expect{"Albu", 15, 50},
                            Expect{"Bratu", 15, 55}, Expect{"Cazan", 15, 60}, Expect{"Sfarsit", 15, 65}}) {
        const auto found = find(w, e.text);
        ASSERT_EQ(found.size(), 1u) << e.text;
        EXPECT_NEAR(found[0].x, e.x, kLeft) << e.text;
        EXPECT_GE(found[0].y, e.y - 0.3) << e.text;
        EXPECT_LT(found[0].y, e.y + kTop) << e.text;
    }
    const auto right = find(w, "Dreapta");
    ASSERT_EQ(right.size(), 1u);
    EXPECT_NEAR(right[0].right, 150, kLeft);
    EXPECT_GT(right[0].x, 125);
    // The literal is printed untrimmed: its blanks push it right.
    const auto spaced = find(w, "Spatii");
    ASSERT_EQ(spaced.size(), 1u);
    EXPECT_GT(spaced[0].x, 20.5);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(TemplatePrinterTest, FontSizeSetsTheCharacterHeight)
{
    struct Case {
        double points;
        int tenths;
    };
    for (const Case c : {Case{10, 37}, Case{8, 30}, Case{12, 45}, Case{9.5, 35}})
        EXPECT_EQ(TFacturieru::fontHeight(c.points), c.tenths) << c.points;

    // A larger size draws taller letters, for this and the following items.
    const auto pdf = print(layout(item("pozx=\"10\" pozy=\"10\" marimefont=\"8\" text=\"Mic\"") +
                                  item("pozx=\"10\" pozy=\"30\" marimefont=\"20\" text=\"Mare\"") +
                                  item("pozx=\"10\" pozy=\"50\" text=\"Tot\"")));
    const auto w = words(pdf);
    ASSERT_EQ(find(w, "Mic").size(), 1u);
    ASSERT_EQ(find(w, "Mare").size(), 1u);
    ASSERT_EQ(find(w, "Tot").size(), 1u);
    const double small = find(w, "Mic")[0].bottom - find(w, "Mic")[0].y;
    const double large = find(w, "Mare")[0].bottom - find(w, "Mare")[0].y;
    const double kept = find(w, "Tot")[0].bottom - find(w, "Tot")[0].y;
    EXPECT_NEAR(large / small, 20.0 / 8.0, 0.3);
    EXPECT_NEAR(kept, large, 0.1);
}

TEST_F(TemplatePrinterTest, OnlyTheFirstImplicitLayoutAndKnownKindsPrint)
{
    const std::string skipped = "<l><g>" + item("pozx=\"10\" pozy=\"10\" text=\"Neimplicit\"") + "</g></l>" +
                                "<l implicit=\"false\"><g>" + item("pozx=\"10\" pozy=\"10\" text=\"Fals\"") +
                                "</g></l>";
    const std::string doc = "<?xml version=\"1.0\"?><r>" + skipped + "<l implicit=\"1\"><g>" +
                            item("pozx=\"10\" pozy=\"10\" text=\"Primul\"") +
                            "<i tip=\"implicit\" pozx=\"10\" pozy=\"20\" text=\"Tipgresit\"/>"
                            "<i pozx=\"10\" pozy=\"30\" text=\"Faratip\"/>"
                            "<i tip=\"STATIC\" pozx=\"10\" pozy=\"40\" lungime=\"50\" latime=\"5\" text=\"Majuscule\"/>"
                            "</g><g>" +
                            item("pozx=\"10\" pozy=\"60\" text=\"Grupul2\"") + "</g></l><l implicit=\"true\"><g>" +
                            item("pozx=\"10\" pozy=\"70\" text=\"Al2lea\"") + "</g></l></r>";
    const std::string text = pageText(print(doc));
    for (const char* shown : {"Primul", "Majuscule", "Grupul2"}) EXPECT_NE(text.find(shown), std::string::npos) << shown;
    for (const char* hidden : {"Neimplicit", "Fals", "Tipgresit", "Faratip", "Al2lea"})
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
}

TEST_F(TemplatePrinterTest, NoImplicitLayoutPrintsAnEmptyPage)
{
    const auto pdf = print("<r><l><g>" + item("pozx=\"10\" pozy=\"10\" text=\"Nimic\"") + "</g></l></r>");
    EXPECT_EQ(pageCount(pdf), 1);
    EXPECT_TRUE(words(pdf).empty());
}

TEST_F(TemplatePrinterTest, FormulasPrintTheirResults)
{
    struct Case {
        const char* formula;
        const char* printed;
    };
    const std::vector<Case> cases = {
        {"`Firma.nume`", "SC Exemplu SRL"},
        {"fmt(`Firma.cota` * 2, 2)", "25.00"},
        {"sum(~Lista.suma~)", "300.35"},                 // every record, exactly
        {"count(~Lista.nume~)", "3"},
        {"~Lista.nume~", "Albu,Bratu,Cazan"},
        {"`Lipsa.nume`", "Lipsa nu exista"},             // no such query
        {"`Scris.nume`", "Scris nu exista"},             // not a read-only query
        {"$total := 10; $total", "10"},
        {"$total * 3", "30"},                             // the variable kept from the item above
        {"1 +", " Formula << 1 + >> este grestita !!"},
    };
    std::string items;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string f = cases[i].formula;
        for (std::size_t p; (p = f.find('&')) != std::string::npos;) f.replace(p, 1, "&amp;");
        for (std::size_t p; (p = f.find('<')) != std::string::npos;) f.replace(p, 1, "&lt;");
        items += item("pozx=\"10\" pozy=\"" + std::to_string(10 + 8 * i) + "\" lungime=\"150\" formula=\"" + f + "\"");
    }
    const std::string text = pageText(print(layout(items)));
    std::istringstream lines(text);
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) {
        const auto b = line.find_first_not_of(" \f");
        if (b != std::string::npos) printed.push_back(line.substr(b, line.find_last_not_of(' ') - b + 1));
    }
    ASSERT_EQ(printed.size(), cases.size()) << text;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string expected = cases[i].printed;
        expected = expected.substr(expected.find_first_not_of(' '));
        EXPECT_EQ(printed[i], expected) << cases[i].formula;
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(TemplatePrinterTest, FieldValuesNeverBecomeFormulaText)
{
    db.exec("insert into salarii0001.lista values ('x'' & ''y', 1), ('2) + (3', 2)");
    module->Lista.refresh();
    const std::string text =
        pageText(print(layout(item("pozx=\"10\" pozy=\"10\" lungime=\"150\" formula=\"~Lista.nume~\"") +
                              item("pozx=\"10\" pozy=\"20\" formula=\"count(~Lista.nume~)\""))));
    EXPECT_NE(text.find("2) + (3,Albu,Bratu,Cazan,x' & 'y"), std::string::npos) << text;
    EXPECT_NE(text.find("5"), std::string::npos) << text;
}

TEST_F(TemplatePrinterTest, AFailedComputationLosesOnlyItsField)
{
    const std::string text = pageText(print(layout(item("pozx=\"10\" pozy=\"10\" text=\"Inainte\"") +
                                                   item("pozx=\"10\" pozy=\"20\" formula=\"1 / 0\"") +
                                                   item("pozx=\"10\" pozy=\"30\" formula=\"`Firma.nume` + 1\"") +
                                                   item("pozx=\"10\" pozy=\"40\" formula=\"`Firma.lipsa`\"") +
                                                   item("pozx=\"10\" pozy=\"50\" text=\"Dupa\""))));
    EXPECT_NE(text.find("Inainte"), std::string::npos);
    EXPECT_NE(text.find("Dupa"), std::string::npos);
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Eroare in formula << 1 / 0 >> : impartire la zero",
                                        "Eroare in formula << `Firma.nume` + 1 >> : 'SC Exemplu SRL' nu este un numar",
                                        "Eroare in formula << `Firma.lipsa` >> : Campul lipsa nu exista."}));
}

TEST_F(TemplatePrinterTest, FaultsOfFieldsAndPositions)
{
    // A missing field of a static item is reported and the item goes on with its text.
    std::string text = pageText(print(layout(item("pozx=\"10\" pozy=\"10\" db=\"Firma\" campdb=\"lipsa\" text=\"Textul\"") +
                                             item("pozx=\"10\" pozy=\"20\" db=\"Nimeni\" campdb=\"nume\" text=\"Sarit\""))));
    EXPECT_NE(text.find("Textul"), std::string::npos);
    EXPECT_EQ(text.find("Sarit"), std::string::npos);   // an unknown query skips the whole item
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Campul lipsa nu exista."});

    // A position that is not a whole number stops the page; what was drawn stays.
    messages.clear();
    text = pageText(print(layout(item("pozx=\"10\" pozy=\"10\" text=\"Desenat\"") +
                                 item("pozx=\"1.5\" pozy=\"20\" text=\"Oprit\"") +
                                 item("pozx=\"10\" pozy=\"30\" text=\"Nedesenat\"")),
                          "oprit"));
    EXPECT_NE(text.find("Desenat"), std::string::npos);
    EXPECT_EQ(text.find("Oprit"), std::string::npos);
    EXPECT_EQ(text.find("Nedesenat"), std::string::npos);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Documentul nu este tiparit in intregime"});

    // A repeated item without a step is skipped whole; one over a missing field stops the page.
    messages.clear();
    text = pageText(print(layout("<i tip=\"repetitiv\" pozx=\"10\" pozy=\"10\" lungime=\"50\" db=\"Lista\" "
                                 "campdb=\"nume\" text=\"Farapas\"/>" +
                                 item("pozx=\"10\" pozy=\"30\" text=\"Urmatorul\"") +
                                 "<i tip=\"repetitiv\" pozx=\"10\" pozy=\"40\" lungime=\"50\" latime=\"5\" "
                                 "db=\"Lista\" campdb=\"lipsa\"/>" +
                                 item("pozx=\"10\" pozy=\"80\" text=\"Nedesenat\"")),
                          "repetitiv"));
    EXPECT_EQ(text.find("Albu"), std::string::npos);
    EXPECT_EQ(text.find("Farapas"), std::string::npos);
    EXPECT_NE(text.find("Urmatorul"), std::string::npos);
    EXPECT_EQ(text.find("Nedesenat"), std::string::npos);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Documentul nu este tiparit in intregime"});
}

TEST_F(TemplatePrinterTest, StaticItemsReadTheCurrentRecordAndLeaveIt)
{
    module->Lista.first();
    module->Lista.next();   // Bratu
    const std::string text = pageText(print(layout(item("pozx=\"10\" pozy=\"10\" db=\"Lista\" campdb=\"nume\"") +
                                                   item("pozx=\"10\" pozy=\"20\" formula=\"`Lista.suma` * 2\""))));
    EXPECT_NE(text.find("Bratu"), std::string::npos) << text;
    EXPECT_NE(text.find("400.4"), std::string::npos) << text;
    EXPECT_EQ(module->Lista.recNo(), 2);
}

TEST_F(TemplatePrinterTest, MissingOrBrokenTemplatePrintsNothing)
{
    for (const std::string& content : {std::string(), std::string("<r><l implicit=\"true\">")}) {
        messages.clear();
        const fs::path xml = dir / "rupt.xml";
        const fs::path pdf = dir / "rupt.pdf";
        fs::remove(xml);
        if (!content.empty()) std::ofstream(xml) << content;
        PdfPrinter p(pdf);
        TFacturieru f;
        f.XMLDataFile = xml.string();
        EXPECT_FALSE(f.Print());
        EXPECT_FALSE(fs::exists(pdf));
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Nu exista fisierul " + xml.string()});
    }
}

TEST_F(TemplatePrinterTest, CancelOnThePrintDialogStopsThePrint)
{
    const fs::path xml = dir / "dialog.xml";
    std::ofstream(xml) << layout(item("pozx=\"10\" pozy=\"10\" text=\"Ceva\""));
    for (const bool accepted : {false, true}) {
        const fs::path pdf = dir / (accepted ? "da.pdf" : "nu.pdf");
        PdfPrinter p(pdf);
        TFacturieru f;
        f.XMLDataFile = xml.string();
        f.setPrinter(&p.printer);
        f.ShowPrinterDialog = true;
        int asked = 0;
        f.printDialog = [&](QPrinter&) { return ++asked, accepted; };
        EXPECT_EQ(f.Print(), accepted);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(fs::exists(pdf), accepted);
    }
}

TEST_F(TemplatePrinterTest, VariablesStartEmptyOnEachPage)
{
    const fs::path xml = dir / "pagini.xml";
    std::ofstream(xml) << layout(item("pozx=\"10\" pozy=\"10\" formula=\"$n := $n + 1; 'Pagina ' &amp; $n\"") +
                                 item("pozx=\"10\" pozy=\"20\" formula=\"$n := $n + 1; 'Apoi ' &amp; $n\""));
    TFacturieru f;
    f.XMLDataFile = xml.string();
    for (const char* name : {"p1.pdf", "p2.pdf"}) {
        PdfPrinter p(dir / name);
        f.setPrinter(&p.printer);
        f.Print();
        const std::string text = pageText(dir / name);
        EXPECT_NE(text.find("Pagina 1"), std::string::npos) << name;
        EXPECT_NE(text.find("Apoi 2"), std::string::npos) << name;
    }
}

// A layout is outside input: a hostile formula prints the evaluator's refusal in its place or
// loses its field with a message, and the page goes on.
TEST_F(TemplatePrinterTest, HostileFormulasGiveAnErrorAndThePageGoesOn)
{
    const std::string huge = "1" + [] {
        std::string s;
        for (int i = 0; i < (5 << 20); ++i) s += "+1";
        return s;
    }();
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    std::string text = pageText(print(layout(
        item("pozx=\"10\" pozy=\"10\" lungime=\"150\" formula=\"if(~Lista.nume~)\"") +
        item("pozx=\"10\" pozy=\"20\" formula=\"round(`Firma.cota`, -2147483648)\"") +
        item("pozx=\"10\" pozy=\"30\" formula=\"round(`Firma.cota`, 4294967296)\"") +
        item("pozx=\"10\" pozy=\"40\" formula=\"" + huge + "\"") +
        item("pozx=\"10\" pozy=\"50\" formula=\"" + deep + "\"") +
        item("pozx=\"10\" pozy=\"60\" lungime=\"150\" formula=\"left(~Lista.nume~)\"") +
        item("pozx=\"10\" pozy=\"70\" text=\"Dupa\""))));
    // the page's lines as one, blanks and line ends as one blank
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    // a huge formula is shown by its beginning (the rest of the line is clipped to its box)
    EXPECT_NE(text.find(" Formula << 1+1+1+1+1+1"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find(" Formula << " + deep.substr(0, 100) + "..."), std::string::npos) << text.substr(0, 400);
    EXPECT_LT(text.size(), 1000u);
    EXPECT_NE(text.find("Formula << if(~Lista.nume~) >> este grestita !!"), std::string::npos) << text;
    EXPECT_NE(text.find("Dupa"), std::string::npos) << text;
    EXPECT_EQ(text.find("1235"), std::string::npos) << text;   // never a quietly wrong rounding
    EXPECT_EQ(text.find("13"), std::string::npos) << text;
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Eroare in formula << round(`Firma.cota`, -2147483648) >> : numar gresit de zecimale",
                                        "Eroare in formula << round(`Firma.cota`, 4294967296) >> : numar gresit de zecimale",
                                        "Eroare in formula << left(~Lista.nume~) >> : numar gresit de argumente pentru left"}));
}

// Attribute values that do not fit stop the page with its message, whatever their size or
// form; what was drawn before stays. Values at the edges of the range print.
TEST_F(TemplatePrinterTest, HostileAttributeValuesStopThePage)
{
    struct Case {
        std::string name, attribute, value;
        bool prints;
    };
    const std::vector<Case> cases{
        {"x of 99999999999 mm", "pozx", "99999999999", false},
        {"x past the long range", "pozx", "99999999999999999999999", false},
        {"y far below zero", "pozy", "-99999999999999999999", false},
        {"a width in exponent form", "lungime", "1e5", false},
        {"a height in hexadecimal", "latime", "0x10", false},
        {"an empty position", "pozx", "", false},
        {"a negative font size", "marimefont", "-5", false},
        {"a font size of 0", "marimefont", "0", false},
        {"a font size of nan", "marimefont", "nan", false},
        {"a font size of inf", "marimefont", "inf", false},
        {"a font size of 1e400", "marimefont", "1e400", false},
        {"a font size of 1e2", "marimefont", "1e2", false},
        {"a font size past 500", "marimefont", "500.5", false},
        {"a font size of 99999999999", "marimefont", "99999999999", false},
        {"a font size with two commas", "marimefont", "1,2,3", false},
        {"a font size in hexadecimal", "marimefont", "0x10", false},
        {"the largest width", "lungime", "100000", true},
        {"a position past the page", "pozy", "100000", true},
        {"a negative width", "lungime", "-100000", true},
        {"a font size with a decimal comma", "marimefont", "9,5", true},
        {"the largest font size", "marimefont", "500", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        messages.clear();
        std::map<std::string, std::string> attributes{
            {"pozx", "10"}, {"pozy", "20"}, {"lungime", "80"}, {"latime", "6"}};
        attributes[c.attribute] = c.value;
        std::string hostile = "<i tip=\"static\" text=\"Z\"";
        for (const auto& [name, value] : attributes) hostile += " " + name + "=\"" + value + "\"";
        hostile += "/>";
        const std::string text =
            pageText(print(layout(item("pozx=\"10\" pozy=\"10\" text=\"Desenat\"") + hostile +
                                  item("pozx=\"10\" pozy=\"30\" marimefont=\"10\" text=\"Urmatorul\"")),
                           "atribut" + std::to_string(n++)));
        EXPECT_NE(text.find("Desenat"), std::string::npos) << c.name;
        EXPECT_EQ(text.find("Urmatorul") != std::string::npos, c.prints) << c.name << "\n" << text;
        EXPECT_EQ(messages.texts(), c.prints ? std::vector<std::string>{}
                                             : std::vector<std::string>{"Documentul nu este tiparit in intregime"})
            << c.name;
    }
    for (const auto& [points, tenths] : std::vector<std::pair<double, int>>{
             {std::nan(""), 0}, {1e300, 375000}, {-1e300, -375000}, {HUGE_VAL, 375000}})
        EXPECT_EQ(TFacturieru::fontHeight(points), tenths) << points;
}

// A layout nested a million elements deep, or with a huge attribute, is read and printed
// without exhausting the stack: only the groups' direct children are items.
TEST_F(TemplatePrinterTest, DeeplyNestedOrHugeLayoutsPrint)
{
    std::string deep;
    for (int i = 0; i < 1000000; ++i) deep += "<a>";
    for (int i = 0; i < 1000000; ++i) deep += "</a>";
    std::string text = pageText(print(layout(item("pozx=\"10\" pozy=\"10\" text=\"Sus\"") + deep), "adanc"));
    EXPECT_NE(text.find("Sus"), std::string::npos);
    EXPECT_TRUE(messages.texts().empty());

    const std::string big(10u << 20, 'x');
    text = pageText(print(layout(item("pozx=\"10\" pozy=\"10\" font=\"" + big + "\" text=\"Mare\"") +
                                 item("pozx=\"10\" pozy=\"20\" text=\"Apoi\"")),
                          "mare"));
    EXPECT_NE(text.find("Apoi"), std::string::npos);
}

} // namespace
