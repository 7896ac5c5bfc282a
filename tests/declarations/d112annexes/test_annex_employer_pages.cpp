// Pages 1 and 2 of the employer's annex filled from saved declarations: the slots of each
// layout by the edge cases of the read-back (flags, absent attributes and elements, values
// printed unchanged, the older subsidy rows), the golden declarations of 2017 and 2019, and
// every page written to PDF and read back with pdftotext from a declaration where every slot
// has a value of its own.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112annexes/EmployerPageFill.h"
#include "declarations/d112annexes/EmployerPages.h"
#include "declarations/d112annexes/SavedDeclaration.h"

#include "support/PdfReadBack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace rr::declarations::d112annexes;
using rr::declarations::d112::DeclarationDocument;
namespace fs = std::filesystem;

namespace {

// Both arguments are pasted into the XML unescaped, so callers pass ready-made attribute text and
// complete child elements, and any quote, ampersand or angle bracket in a value has to be valid
// XML already. The default namespace on the root covers the employer and its children too.
std::string declaration(const std::string& employerAttributes, const std::string& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v3\">"
           "<angajator " + employerAttributes + ">" + children + "</angajator></declaratieUnica>";
}

// A slot's caption, "<absent>" when the page has no such slot.
std::string slot(rr::preview::Report& page, const char* name)
{
    // The marker keeps two results apart that matter in these tests: a slot that the layout lacks
    // gives "<absent>", while a slot that exists but was blanked gives its real caption, " " or
    // "".
    const rr::preview::Element* e = page.findElement(name);
    return e ? e->text : "<absent>";
}

// Keeps the parsed document alive for as long as its nodes are used. The node from employer() is
// only a handle into doc, so the Loaded object must outlive every fill that reads from it.
struct Loaded {
    DeclarationDocument doc;
    // A constructor cannot hold a fatal ASSERT, so a failed load is recorded as a failure and the
    // test carries on with whatever employer() then returns.
    explicit Loaded(const std::string& text) { EXPECT_TRUE(doc.loadText(text)) << doc.error(); }
    pugi::xml_node employer() { return doc.employer(); }
};

fs::path outFolder()
{
    // The folder sits under the working directory and is not removed afterwards, so the PDFs stay
    // there to be looked at. Creating it again when it exists does nothing.
    const fs::path f = fs::current_path() / "screenshots";
    fs::create_directories(f);
    return f;
}

} // namespace

TEST(EmployerPage1, FlagsTextsAndAbsentAttributesByLayout)
{
    struct Case {
        const char* what;
        bool layout2018;
        std::string employer;
        // Slot name to exact caption. Slots that are not listed are not checked for that case.
        std::map<std::string, std::string> expected;
    };
    // An absent flag and a flag of 0 must differ: without datCAM l8 is " ", with "0" or "2" it is
    // "N", and only "1" gives "D". The kind of blank matters as well, since ca, cac and pondere
    // are expected as "" while intraOUG144 is a single space. In the 2017 case datCAM is present
    // but l8 stays blank, because that layout takes its flag from dat.
    const std::vector<Case> cases = {
        {"2017 accident flag and risk rate", false, "rgCom=\"J40/1/2010\" dat=\"1\" tRisc=\"0.5\"", {{"l8", "D"}, {"l5", "0.5"}, {"l1", "J40/1/2010"}}},
        {"2019 work-insurance flag 0", true, "datCAM=\"0\"", {{"l8", "N"}}},
        {"2019 without the flag", true, "caen=\"6201\"", {{"l8", " "}, {"l2", "6201"}}},
        {"a flag other than 1", true, "datCAM=\"2\"", {{"l8", "N"}}},
        {"construction box absent", true, "caen=\"6201\"", {{"intraOUG144", " "}, {"ca", ""}, {"cac", ""}, {"pondere", ""}}},
        {"construction box present", true, "cifAf1=\"1000\" cifAf2=\"900\" pond1=\"90\" bifa_CAM=\"1\"",
         {{"intraOUG144", "D"}, {"ca", "1000"}, {"cac", "900"}, {"pondere", "90"}}},
        {"2017 ignores the 2018 attributes", false, "datCAM=\"1\" cifAf1=\"1000\" adrSoc=\" Str. A \"", {{"l8", " "}, {"l3", " Str. A "}}},
        {"2018 ignores the risk rate", true, "tRisc=\"0.5\" dat=\"1\"", {{"l8", " "}}},
    };
    // Both pages are built anew for each case, so no caption can carry over from the case before.
    for (const Case& c : cases) {
        Loaded x(declaration(c.employer, ""));
        TqPagina1 p2018;
        TqPagina1_2017 pOlder;
        // The two page classes are different types, so one arm is cast to the base to give the
        // conditional a common reference type.
        rr::preview::Report& page = c.layout2018 ? static_cast<rr::preview::Report&>(p2018) : pOlder;
        FillEmployerPage1(page, x.employer(), c.layout2018);
        for (const auto& [name, value] : c.expected) EXPECT_EQ(slot(page, name.c_str()), value) << c.what << ": " << name;
    }
}

TEST(EmployerPage1, AmountsUnchangedAndAbsentElementsBlank)
{
    // One page object serves both blocks on purpose: the second fill has to overwrite or blank
    // what the first one left.
    TqPagina1 page;
    {
        // Values such as "0012", "12345.50" and "1,234" would change if they were parsed as
        // numbers and printed again, so equal captions show that the text is copied as it stands.
        // C1_13 and C2_9 are present in the input to show that this layout does not print them.
        Loaded x(declaration("caen=\"6201\"", "<angajatorB B_cnp=\"4\" B_brutSalarii=\"12345\" B_sal=\"7\"/>"
                                              "<angajatorC1 C1_11=\"12345.50\" C1_T3=\"0012\" C1_13=\"9\"/>"
                                              "<angajatorC2 C2_11=\"3\" C2_51=\"5\" C2_T6=\"1,234\" C2_140=\"77\" C2_9=\"8\"/>"));
        FillEmployerPage1(page, x.employer(), true);
        EXPECT_EQ(slot(page, "l12"), "12345");
        EXPECT_EQ(slot(page, "l13"), "12345.50");
        EXPECT_EQ(slot(page, "l25"), "0012");
        EXPECT_EQ(slot(page, "l21"), " ") << "C1_13 is not read in the 2018 layout";
        EXPECT_EQ(slot(page, "l29"), "3");
        EXPECT_EQ(slot(page, "l34"), "5");
        EXPECT_EQ(slot(page, "l52"), "1,234");
        EXPECT_EQ(slot(page, "l59"), "77");
        EXPECT_EQ(slot(page, "l55"), "<absent>") << "C2_9 is the older layout's";
        EXPECT_EQ(slot(page, "l120"), "7");
    }
    {
        // the next month's file has no B_sal and no C2: nothing of the first listing stays
        Loaded x(declaration("caen=\"6201\"", "<angajatorB B_cnp=\"5\"/><angajatorC1 C1_11=\"1\"/>"));
        FillEmployerPage1(page, x.employer(), true);
        EXPECT_EQ(slot(page, "l9"), "5");
        EXPECT_EQ(slot(page, "l120"), " ");
        EXPECT_EQ(slot(page, "l12"), " ");
        // The numbering has gaps in this layout, l33 and l55 among them, so missing slots are
        // skipped. Every slot that does exist must be back to a single space, for instance l29,
        // which held "3" after the first fill.
        for (int i = 29; i <= 59; ++i)
            if (slot(page, ("l" + std::to_string(i)).c_str()) != "<absent>") {
                EXPECT_EQ(slot(page, ("l" + std::to_string(i)).c_str()), " ") << i;
            }
        EXPECT_EQ(slot(page, "l33"), "<absent>");
        // C1 is still present in the second file, so l13 moves from "12345.50" to "1". This shows
        // that the page was refilled and not merely cleared.
        EXPECT_EQ(slot(page, "l13"), "1");
    }
}

TEST(EmployerPage2, SectionsOfThe2018Layout)
{
    TqPagina2 page;
    {
        // Holds sections and attributes of both layouts, so the checks cover what must be left out
        // as well as what must be printed.
        Loaded x(declaration("", "<angajatorC3 C3_11=\"1\" C3_total=\"500\" C3_suma=\"300\" C3_aj_nr=\"9\"/>"
                                 "<angajatorC4 C4_baza=\"1000\" C4_ct=\"23\" C4_scutitaSo=\"5\"/>"
                                 "<angajatorC5 C5_baza=\"800\" C5_ct=\"18\"/>"
                                 "<angajatorC6 C6_baza=\"66\" C6_ct=\"6\"/><angajatorC7 C7_baza=\"77\" C7_ct=\"7\"/>"
                                 "<angajatorD D1=\"1\" D2=\"2\" D3=\"3\" D4=\"4\"/><angajatorE1 E1_venit=\"10\" E1_baza=\"11\" E1_ct=\"12\"/>"));
        FillEmployerPage2(page, x.employer(), true);
        EXPECT_EQ(slot(page, "l1"), "1");
        EXPECT_EQ(slot(page, "l13"), "500");
        EXPECT_EQ(slot(page, "l18"), "300");
        EXPECT_EQ(slot(page, "l19"), "<absent>") << "no death aid row in the 2018 layout";
        EXPECT_EQ(slot(page, "l211"), "1000");
        EXPECT_EQ(slot(page, "l21"), "23");
        EXPECT_EQ(slot(page, "baza_camc"), "800");
        EXPECT_EQ(slot(page, "camc"), "18");
        for (const char* s : {"l42", "l43", "l44", "l45", "l46", "l49", "l52"})
            EXPECT_EQ(slot(page, s), "<absent>") << s << ": C6, C7, D1, D4, E1_ct are not printed";
        // Searches every label, in case a dropped value turns up in a slot that was not thought
        // of. These five texts occur in the input only in C6, C7 and E1_ct. D1 cannot be searched
        // for in this way, because C3_11 also prints "1" in l1. Whole captions are compared, so
        // "6" does not match "66".
        for (const char* v : {"66", "77", "6", "7", "12"})
            for (rr::preview::Element* e : page.labels()) EXPECT_NE(e->text, v) << e->name;
        EXPECT_EQ(slot(page, "l47"), "2");
        EXPECT_EQ(slot(page, "l48"), "3");
        EXPECT_EQ(slot(page, "l50"), "10");
        EXPECT_EQ(slot(page, "l51"), "11");
        EXPECT_EQ(slot(page, "l22"), " ") << "the first cell of E.2 is blanked";
    }
    {
        // a 2018 file without C5 after a listing of 2019
        Loaded x(declaration("", "<angajatorC4 C4_baza=\"1\" C4_ct=\"2\"/>"));
        // Same page object as above, so "800", "18" and "500" are still in the slots when this
        // fill starts and must be blanked.
        FillEmployerPage2(page, x.employer(), true);
        EXPECT_EQ(slot(page, "baza_camc"), " ");
        EXPECT_EQ(slot(page, "camc"), " ");
        EXPECT_EQ(slot(page, "l13"), " ");
    }
}

TEST(EmployerPage2, SubsidyRowsAndSectionsOfTheOlderLayout)
{
    TqPagina2_2017 page;
    // The C5 rows are placed by their code: code 1 goes to l22 and l32, code 4 to l25 and l35,
    // that is code + 21 and code + 31. Code 11 breaks the pattern and goes to l53 and l54, since
    // 11 + 31 would be l42, which belongs to C6. The rows with code 12, code 0 and no code must
    // land nowhere.
    Loaded x(declaration("", "<angajatorC3 C3_aj_nr=\"1\" C3_aj_suma=\"1500\"/>"
                             "<angajatorC4 C4_scutitaSo=\"140\" C4_baza=\"9\"/>"
                             "<angajatorC5 C5_subv=\"1\" C5_recuperat=\"100\" C5_restituit=\"0\"/>"
                             "<angajatorC5 C5_subv=\"11\" C5_recuperat=\"40\" C5_restituit=\"25\"/>"
                             "<angajatorC5 C5_subv=\"12\" C5_recuperat=\"1\" C5_restituit=\"1\"/>"
                             "<angajatorC5 C5_recuperat=\"2\" C5_restituit=\"2\"/>"
                             "<angajatorC5 C5_subv=\"0\" C5_recuperat=\"3\"/>"
                             "<angajatorC5 C5_subv=\"4\" C5_recuperat=\"5\"/>"
                             "<angajatorC5 C5_subv=\"4\" C5_recuperat=\"6\" C5_restituit=\"7\"/>"
                             "<angajatorC6 C6_baza=\"66\" C6_ct=\"6\"/><angajatorC7 C7_baza=\"77\" C7_ct=\"7\"/>"
                             "<angajatorD D1=\"1\" D2=\"2\" D3=\"3\" D4=\"4\"/><angajatorE1 E1_venit=\"10\" E1_baza=\"11\" E1_ct=\"12\"/>"));
    FillEmployerPage2(page, x.employer(), false);
    EXPECT_EQ(slot(page, "l19"), "1");
    EXPECT_EQ(slot(page, "l20"), "1500");
    // Also guards against the row with code 0: 0 + 21 would be l21, and its "3" must not replace
    // the "140" from C4.
    EXPECT_EQ(slot(page, "l21"), "140");
    EXPECT_EQ(slot(page, "l22"), "100");
    // A refund of "0" is a value and is printed, unlike a missing one, which leaves a blank.
    EXPECT_EQ(slot(page, "l32"), "0");
    EXPECT_EQ(slot(page, "l53"), "40");
    EXPECT_EQ(slot(page, "l54"), "25");
    EXPECT_EQ(slot(page, "l25"), "6") << "the later row of code 4";
    EXPECT_EQ(slot(page, "l35"), "7");
    // The codes with no row in the input keep both cells blank. For code 2 these are l23 and l33,
    // and l33 is also where code 12 would fall by the same offset (12 + 21).
    for (int code : {2, 3, 5, 6, 7, 8, 9, 10}) {
        EXPECT_EQ(slot(page, ("l" + std::to_string(code + 21)).c_str()), " ") << code;
        EXPECT_EQ(slot(page, ("l" + std::to_string(code + 31)).c_str()), " ") << code;
    }
    EXPECT_EQ(slot(page, "l42"), "66");
    EXPECT_EQ(slot(page, "l44"), "6");
    // Code 12 would reach this slot through 12 + 31 = 43, so "77" shows that its refund of "1" was
    // not written here.
    EXPECT_EQ(slot(page, "l43"), "77");
    EXPECT_EQ(slot(page, "l45"), "7");
    EXPECT_EQ(slot(page, "l46"), "1");
    EXPECT_EQ(slot(page, "l49"), "4");
    EXPECT_EQ(slot(page, "l52"), "12");
}

TEST(EmployerPages, TheGoldenDeclarationsOf2017And2019)
{
    for (const char* name : {"d112_employer_2017_12.xml", "d112_employer_2019_01.xml", "d112_employer_2018_01.xml", "d112_employer_2020_10.xml"}) {
        DeclarationDocument doc;
        // A fatal check, because the comparisons below mean nothing without the file.
        ASSERT_TRUE(doc.load((fs::path(RIRADUR_SOURCE_DIR) / "tests/declarations/d112/golden" / name).string())) << name;
        // The layout follows from the file name: only the 2017 declaration takes the older pages,
        // the other three the 2018 ones.
        const bool layout2018 = std::string(name).find("2017") == std::string::npos;
        TqPagina1 p1;
        TqPagina1_2017 p1o;
        TqPagina2 p2;
        TqPagina2_2017 p2o;
        rr::preview::Report& page1 = layout2018 ? static_cast<rr::preview::Report&>(p1) : p1o;
        rr::preview::Report& page2 = layout2018 ? static_cast<rr::preview::Report&>(p2) : p2o;
        FillEmployerPage1(page1, doc.employer(), layout2018);
        FillEmployerPage2(page2, doc.employer(), layout2018);
        // every slot of the map shows the file's value exactly
        auto check = [&](rr::preview::Report& page, const std::vector<SlotMap>& map) {
            for (const SlotMap& m : map) {
                // A null slot name means that this layout does not print the attribute.
                const char* s = layout2018 ? m.slot2018 : m.slotOlder;
                if (!s) continue;
                const pugi::xml_node e = std::string(m.element) == "angajator" ? doc.employer() : doc.child(doc.employer(), m.element);
                // Only attributes present in the file are compared, so blanks are not checked by
                // this test.
                if (!e || !e.attribute(m.attribute)) continue;
                // In the older layout C5 repeats, one row per subsidy code, so a single child node
                // cannot say what a slot should show.
                if (!layout2018 && std::string(m.element) == "angajatorC5") continue;
                std::string v = e.attribute(m.attribute).value();
                if (m.rule == SlotRule::Flag || m.rule == SlotRule::FlagOrBlank) v = v == "1" ? "D" : "N";
                EXPECT_EQ(slot(page, s), v) << name << " " << m.attribute;
            }
        };
        check(page1, EmployerPage1Map());
        check(page2, EmployerPage2Map());
    }
}

TEST(EmployerPages, EveryPageToPdfReadBackWithEverySlotFilled)
{
    // every attribute of the maps with a value of its own, "1" for the flags
    std::map<std::string, std::map<std::string, std::string>> elements;
    // Expected captions by slot name, one map for each page in each layout. They are filled from
    // the same slot maps that drive the declaration text.
    std::map<std::string, std::string> expect2018p1, expectOlderp1, expect2018p2, expectOlderp2;
    int n = 101;
    auto add = [&](const std::vector<SlotMap>& map, auto& e2018, auto& eOlder) {
        for (const SlotMap& m : map) {
            // The counter followed by "7" gives 1017, 1027, 1037 and so on, a different number for
            // each map row. The subsidy amounts below start at 5001 and 6001, so the two ranges
            // could meet only if the counter reached 500.
            std::string v = std::to_string(n++) + "7";
            const bool flag = m.rule == SlotRule::Flag || m.rule == SlotRule::FlagOrBlank;
            if (flag) v = "1";
            // An attribute can appear in more than one map row. The first value is kept, and the
            // expected caption is read back from the stored one, so all its slots expect the same
            // text.
            if (!elements[m.element].count(m.attribute)) elements[m.element][m.attribute] = v;
            const std::string shown = flag ? "D" : elements[m.element][m.attribute];
            if (m.slot2018) e2018[m.slot2018] = shown;
            if (m.slotOlder) eOlder[m.slotOlder] = shown;
        }
    };
    add(EmployerPage1Map(), expect2018p1, expectOlderp1);
    add(EmployerPage2Map(), expect2018p2, expectOlderp2);
    // the older subsidy rows: codes 1 to 11 with their own amounts
    std::string subsidies;
    for (int code = 1; code <= 11; ++code) {
        const std::string taken = std::to_string(5000 + code), refund = std::to_string(6000 + code);
        subsidies += "<angajatorC5 C5_subv=\"" + std::to_string(code) + "\" C5_recuperat=\"" + taken + "\" C5_restituit=\"" + refund + "\"/>";
        // Same placing as in the subsidy test above: code 3 gives l24 and l34, code 11 gives l53
        // and l54.
        expectOlderp2[code == 11 ? "l53" : "l" + std::to_string(code + 21)] = taken;
        expectOlderp2[code == 11 ? "l54" : "l" + std::to_string(code + 31)] = refund;
    }
    std::string employerAttributes, children;
    // The employer's own attributes go on its opening tag, and every other element becomes a
    // child.
    for (const auto& [element, attributes] : elements) {
        std::string a;
        for (const auto& [name, value] : attributes) a += " " + name + "=\"" + value + "\"";
        if (element == "angajator")
            employerAttributes = a;
        else if (element == "angajatorC5")
            children += "<angajatorC5" + a + "/>" + subsidies;
        else
            children += "<" + element + a + "/>";
    }
    const std::string text = declaration(employerAttributes, children);

    // The page is owned here, while expected points at one of the local maps above, which must
    // outlive the list. The unique_ptr makes the struct move-only, so the cases are pushed one by
    // one instead of being given in an initializer list.
    struct PageCase {
        std::unique_ptr<rr::preview::Report> page;
        bool first, layout2018;
        const std::map<std::string, std::string>* expected;
        const char* pdfName;
    };
    std::vector<PageCase> pages;
    pages.push_back({std::make_unique<TqPagina1>(), true, true, &expect2018p1, "annex11_page1_2018"});
    pages.push_back({std::make_unique<TqPagina1_2017>(), true, false, &expectOlderp1, "annex11_page1_2017"});
    pages.push_back({std::make_unique<TqPagina2>(), false, true, &expect2018p2, "annex11_page2_2018"});
    pages.push_back({std::make_unique<TqPagina2_2017>(), false, false, &expectOlderp2, "annex11_page2_2017"});
    for (PageCase& c : pages) {
        Loaded x(text);
        if (c.first)
            FillEmployerPage1(*c.page, x.employer(), c.layout2018);
        else
            FillEmployerPage2(*c.page, x.employer(), c.layout2018);
        const fs::path pdf = outFolder() / (std::string(c.pdfName) + ".pdf");
        c.page->writePdf(pdf.string());
        // A second page would mean that the content ran over the sheet.
        EXPECT_EQ(rr::test::pdfInfo(pdf, "Pages"), "1") << c.pdfName;
        const std::string read = rr::test::pdfText(pdf);
        // The text is split at white space and whole words are compared, so a value cut off at a
        // cell edge or printed against its neighbour is not found. The check shows that a value is
        // somewhere on the page, not that it is in the right cell.
        std::set<std::string> words;
        std::istringstream in(read);
        for (std::string w; in >> w;) words.insert(w);
        for (const auto& [name, value] : *c.expected) {
            // All the flags print the same letter, so finding it would not tell which of them was
            // drawn.
            if (value == "D") continue;
            EXPECT_TRUE(words.count(value)) << c.pdfName << ": " << name << " = " << value;
        }
        // A heading found on one page only, which shows that the right page was written under this
        // name.
        EXPECT_NE(read.find(c.first ? "SECTIUNEA B" : "C.3. Indemnizatii"), std::string::npos) << c.pdfName;
        EXPECT_NE(read.find("Anexa nr. 1.1 - Angajator"), std::string::npos) << c.pdfName;
        const std::string letter = rr::test::pdfInfo(pdf, "Page size");
        // Widths in points: 595 is A4, used by the 2018 layout, and 612 is US Letter, used by the
        // older one.
        EXPECT_NE(letter.find(c.layout2018 ? "595" : "612"), std::string::npos) << c.pdfName << " " << letter;
    }
}

TEST(SavedDeclaration, MissingAnotherDocumentAndNoEmployer)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("rr-annex-read-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const rr::declarations::d112::Period period{3, 2019};
    const std::string path = SavedDeclarationPath(folder.string(), " 1234567 ", period);
    // The spaces around the code are dropped and the month is padded to two digits, so month 3 of
    // 2019 gives 2019_03.
    EXPECT_EQ(fs::path(path).filename().string(), "d112_1234567_2019_03.xml");
    DeclarationDocument doc;
    // Has to run before the loop below writes to this path, while the folder is still empty.
    EXPECT_EQ(LoadSavedDeclaration(path, doc).outcome, ReadBack::Missing);
    EXPECT_EQ(LoadSavedDeclaration(path, doc).message, "Generati mai intai fisierul XML!!!");
    struct Case {
        const char* text;
        ReadBack outcome;
    };
    // In turn: a wrong root even though it has an employer, the right root without an employer,
    // text cut off inside a tag, and a valid file with prefixed names. The last must load, so
    // elements are matched without regard to the prefix or to which namespace it is bound to.
    for (const Case& c : {Case{"<altaDeclaratie><angajator/></altaDeclaratie>", ReadBack::NotDeclaration},
                          Case{"<declaratieUnica><asigurat/></declaratieUnica>", ReadBack::NotDeclaration},
                          Case{"<declaratieUnica><angajator", ReadBack::NotXml},
                          Case{"<d:declaratieUnica xmlns:d=\"x\"><d:angajator caen=\"1\"/></d:declaratieUnica>", ReadBack::Loaded}}) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before it is read back. Truncating removes the text of the previous case.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        DeclarationDocument d;
        const ReadBackResult r = LoadSavedDeclaration(path, d);
        EXPECT_EQ(r.outcome, c.outcome) << c.text;
        if (c.outcome == ReadBack::NotDeclaration) {
            EXPECT_EQ(r.message, "Fisierul XML nu este o declaratie 112 valida!");
        }
        // Only the presence of a message is required here, not its wording.
        if (c.outcome == ReadBack::NotXml) {
            EXPECT_FALSE(r.message.empty());
        }
    }
    fs::remove_all(folder);
}
