// The position printer, printed to PDF and read back with pdftotext and pdfinfo: where the
// items land, the font and the job name of the layout, the fields of a data source's current
// record, the items that stop the page, the print dialog, and Configure opening the row-entry
// form over the layout.

#include "controls/TTiparitoru.h"
#include "controls/TfCulegereRanduri.h"

#include "WidgetTesting.h"
#include "support/PdfReadBack.h"
#include "data/Dataset.h"
#include "ground/Dialogs.h"

#include <QFontDatabase>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using rr::controls::TfCulegereRanduri;
using rr::controls::TTiparitoru;
using rr::controls::xmlEdit;

using rr::test::PdfPrinter;
using Word = rr::test::PdfWord;
using rr::test::runCommand;

std::vector<Word> words(const fs::path& pdf) { return rr::test::pdfWords(pdf); }
std::string info(const fs::path& pdf, const std::string& key) { return rr::test::pdfInfo(pdf, key); }

// The first word with this text (a word with an empty text when there is none).
Word wordOf(const std::vector<Word>& all, const std::string& text)
{
    for (const Word& w : all)
        if (w.text == text) return w;
    return {};
}

std::vector<std::string> texts(const fs::path& pdf)
{
    std::vector<std::string> out;
    for (const Word& w : words(pdf)) out.push_back(w.text);
    return out;
}

std::string layout(const std::string& items, const std::string& root = "numeFont=\"DejaVu Sans\" marimeFont=\"10\"")
{
    return "<?xml version=\"1.0\"?>\n<tiparire " + root + ">" + items + "</tiparire>";
}

std::string slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string item(const std::string& attrs) { return "<camp " + attrs + "/>"; }

std::string at(const std::string& text, int x, int y)
{
    return item("nume=\"" + text + "\" pozitiex=\"" + std::to_string(x) + "\" pozitiey=\"" + std::to_string(y) + "\"");
}

// Puts the focus into an edit of the active form and types over its text.
void typeInto(xmlEdit* edit, const QString& script)
{
    edit->window()->activateWindow();
    rr::test::settle();
    edit->setFocus();
    edit->selectAll();
    rr::test::typeScript(script);
}

class PositionPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rr::test::app();
        dir = fs::temp_directory_path() / ("tiparitoru-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& content, const std::string& name = "pagina")
    {
        const fs::path xml = dir / (name + ".xml");
        std::ofstream(xml) << content;
        return xml;
    }

    // Writes the layout and prints it to a PDF; returns the PDF's path.
    fs::path print(const std::string& content, const std::string& name = "pagina", QMarginsF margins = {},
                   rr::data::DataSource* source = nullptr)
    {
        const fs::path pdf = dir / (name + ".pdf");
        PdfPrinter p(pdf, margins);
        TTiparitoru t;
        t.XMLDataFile = write(content, name).string();
        t.DataSource = source;
        t.setPrinter(&p.printer);
        EXPECT_TRUE(t.Print()) << name;
        return pdf;
    }

    fs::path dir;
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
};

// The box pdftotext gives a word starts at the font's ascent, which lies a little above the
// top of the line Qt lays out (and the letter's side bearing moves it a little right): the
// corner is checked within about a millimetre.
constexpr double kTolerance = 1.0;

TEST_F(PositionPrinterTest, ItemsLandAtTheirMillimetresFromThePrintableArea)
{
    struct Case {
        const char* name;
        QMarginsF margins;   // mm
    };
    for (const Case& c : {Case{"fara-margini", {}}, Case{"cu-margini", QMarginsF(10, 15, 10, 10)}}) {
        messages.clear();
        const fs::path pdf = print(layout(at("Douazeci", 20, 30) + at("Sus", 120, 5) + at("Jos", 5, 250)), c.name,
                                   c.margins);
        ASSERT_EQ(info(pdf, "Pages"), "1") << c.name;
        struct Expect {
            const char* text;
            double x, y;
        };
        const auto found = words(pdf);
        ASSERT_EQ(found.size(), 3u) << c.name;
        for (const Expect& e : {Expect{"Douazeci", 20, 30}, Expect{"Sus", 120, 5}, Expect{"Jos", 5, 250}}) {
            const Word w = wordOf(found, e.text);
            ASSERT_EQ(w.text, e.text) << c.name;
            EXPECT_NEAR(w.x, e.x + c.margins.left(), kTolerance) << c.name << " " << e.text;
            EXPECT_NEAR(w.y, e.y + c.margins.top(), kTolerance) << c.name << " " << e.text;
        }
        EXPECT_TRUE(messages.shown().empty()) << c.name;
    }
}

TEST_F(PositionPrinterTest, TheRootGivesTheFontAndTheJobName)
{
    // marimeFont is in points (1/72 of an inch).
    const auto sized = [&](int points) {
        const fs::path pdf = print(layout(at("Marime", 20, 20), "marimeFont=\"" + std::to_string(points) + "\""),
                                   "m" + std::to_string(points));
        const auto w = words(pdf);
        return w.size() == 1 ? w[0].bottom - w[0].y : 0.0;
    };
    const double ten = sized(10), twenty = sized(20);
    // pdftotext's box spans the font's ascent and descent: a little more than the em
    const double em = 10 * 25.4 / 72;
    EXPECT_GT(ten, em);
    EXPECT_LT(ten, 1.25 * em);
    EXPECT_NEAR(twenty / ten, 2.0, 0.1);

    // numeDocument names the print job; the PDF carries it as its title.
    PdfPrinter p(dir / "titlu.pdf");
    TTiparitoru t;
    t.XMLDataFile = write(layout(at("Ceva", 10, 10), "numeDocument=\"Fluturas martie\""), "titlu").string();
    t.setPrinter(&p.printer);
    ASSERT_TRUE(t.Print());
    EXPECT_EQ(p.printer.docName(), "Fluturas martie");
    EXPECT_EQ(info(dir / "titlu.pdf", "Title"), "Fluturas martie");
}

TEST_F(PositionPrinterTest, NumeFontChoosesTheFamily)
{
    for (const char* family : {"DejaVu Serif", "DejaVu Sans Mono"})
        if (!QFontDatabase::hasFamily(family)) GTEST_SKIP() << family << " is not installed";
    for (const char* family : {"DejaVu Serif", "DejaVu Sans Mono"}) {
        std::string name = family;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        const fs::path pdf = print(layout(at("Font", 10, 10), std::string("numeFont=\"") + family + "\""), name);
        EXPECT_NE(runCommand("pdffonts '" + pdf.string() + "'").find(name), std::string::npos) << family;
    }
}

TEST_F(PositionPrinterTest, AnEmptyRootPrintsOneEmptyPageWithItsName)
{
    const fs::path pdf = print("<tiparire numeDocument=\"Gol\"><!-- nimic --></tiparire>", "gol");
    EXPECT_EQ(info(pdf, "Pages"), "1");
    EXPECT_EQ(info(pdf, "Title"), "Gol");
    EXPECT_TRUE(words(pdf).empty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PositionPrinterTest, WithADataSourceTheCurrentRecordPrints)
{
    rr::data::MemoryDataset people("qPersonal", {{"nume", rr::data::FieldType::Text}, {"marca", rr::data::FieldType::Text}});
    people.open();
    for (auto [nume, marca] : {std::pair{"Albu", "101"}, std::pair{"Bratu", "202"}}) {
        people.append();
        people.field("nume") = nume;
        people.field("marca") = marca;
        people.post();
    }
    people.first();
    people.next();   // Bratu
    rr::data::DataSource source("sPersonal", &people);

    const fs::path pdf = print(layout(item("nume=\"Eticheta\" campdb=\"nume\" pozitiex=\"20\" pozitiey=\"30\"") +
                                      item("nume=\"Marca\" campdb=\"MARCA\" pozitiex=\"20\" pozitiey=\"40\"")),
                               "camp", {}, &source);
    const auto w = words(pdf);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].text, "Bratu");
    EXPECT_NEAR(w[0].y, 30, kTolerance);
    EXPECT_EQ(w[1].text, "202");
    EXPECT_NEAR(w[1].y, 40, kTolerance);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(people.recNo(), 2);
}

TEST_F(PositionPrinterTest, AnItemThatCannotPrintEndsThePage)
{
    rr::data::MemoryDataset firm("qFirma", {{"denumire", rr::data::FieldType::Text}});
    firm.open();
    firm.append();
    firm.field("denumire") = "Exemplu";
    firm.post();
    rr::data::DataSource source("sFirma", &firm);
    rr::data::MemoryDataset closed("qInchis", {{"denumire", rr::data::FieldType::Text}});
    closed.open();
    closed.close();
    rr::data::DataSource closedSource("sInchis", &closed);
    rr::data::DataSource empty("sGol");

    const std::string before = item("campdb=\"denumire\" nume=\"Inainte\" pozitiex=\"10\" pozitiey=\"10\"");
    const std::string after = item("campdb=\"denumire\" nume=\"Dupa\" pozitiex=\"10\" pozitiey=\"50\"");
    struct Case {
        const char* name;
        rr::data::DataSource* source;
        std::string failing;
        std::vector<std::string> printed;
    };
    const std::vector<Case> cases = {
        {"fara-campdb", &source, item("nume=\"Sarit\" pozitiex=\"10\" pozitiey=\"20\""), {"Exemplu"}},
        {"camp-necunoscut", &source, item("campdb=\"lipsa\" pozitiex=\"10\" pozitiey=\"20\""), {"Exemplu"}},
        {"set-inchis", &closedSource, item("campdb=\"denumire\" pozitiex=\"10\" pozitiey=\"20\""), {}},
        {"sursa-fara-set", &empty, item("campdb=\"denumire\" pozitiex=\"10\" pozitiey=\"20\""), {}},
        {"fara-nume", nullptr, item("campdb=\"denumire\" pozitiex=\"10\" pozitiey=\"20\""), {"Inainte"}},
        {"x-zecimal", nullptr, item("nume=\"Sarit\" pozitiex=\"1.5\" pozitiey=\"20\""), {"Inainte"}},
        {"y-text", nullptr, item("nume=\"Sarit\" pozitiex=\"10\" pozitiey=\"doi\""), {"Inainte"}},
        {"y-gol", nullptr, item("nume=\"Sarit\" pozitiex=\"10\" pozitiey=\"\""), {"Inainte"}},
        {"fara-y", nullptr, item("nume=\"Sarit\" pozitiex=\"10\""), {"Inainte"}},
        {"x-prea-mare", nullptr, item("nume=\"Sarit\" pozitiex=\"99999999999\" pozitiey=\"20\""), {"Inainte"}},
    };
    for (const Case& c : cases) {
        messages.clear();
        // the closed dataset and the source without one stop at the first item already
        const fs::path pdf = print(layout(before + c.failing + after), c.name, {}, c.source);
        EXPECT_EQ(info(pdf, "Pages"), "1") << c.name;
        EXPECT_EQ(texts(pdf), c.printed) << c.name;
        ASSERT_EQ(messages.shown().size(), 1u) << c.name;
        EXPECT_EQ(messages.shown()[0].kind, rr::DialogKind::Information) << c.name;
        EXPECT_EQ(messages.shown()[0].text, "Documentul nu este tiparit in intregime") << c.name;
    }

    // A font size that is not a whole number of points stops the page before any item.
    messages.clear();
    const fs::path pdf = print(layout(at("Nimic", 10, 10), "marimeFont=\"10.5\""), "font-gresit");
    EXPECT_EQ(info(pdf, "Pages"), "1");
    EXPECT_TRUE(words(pdf).empty());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Documentul nu este tiparit in intregime"});
}

TEST_F(PositionPrinterTest, CancelOnThePrintDialogStopsThePrint)
{
    const fs::path xml = write(layout(at("Ceva", 10, 10)), "dialog");
    for (const bool accepted : {false, true}) {
        const fs::path pdf = dir / (accepted ? "da.pdf" : "nu.pdf");
        PdfPrinter p(pdf);
        TTiparitoru t;
        t.XMLDataFile = xml.string();
        t.setPrinter(&p.printer);
        t.ShowPrinterDialog = true;
        int asked = 0;
        t.printDialog = [&](QPrinter& shown) { return ++asked, &shown == &p.printer && accepted; };
        EXPECT_EQ(t.Print(), accepted);
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(fs::exists(pdf), accepted);
        if (accepted) {
            EXPECT_EQ(texts(pdf), std::vector<std::string>{"Ceva"});
        }
    }
    // Without ShowPrinterDialog nobody is asked.
    PdfPrinter p(dir / "direct.pdf");
    TTiparitoru t;
    t.XMLDataFile = xml.string();
    t.setPrinter(&p.printer);
    t.printDialog = [](QPrinter&) -> bool { ADD_FAILURE() << "asked"; return false; };
    EXPECT_TRUE(t.Print());
    EXPECT_TRUE(fs::exists(dir / "direct.pdf"));
}

TEST_F(PositionPrinterTest, AMissingOrBrokenLayoutStartsNoJob)
{
    struct Case {
        const char* name;
        const char* content;   // nullptr: no file
    };
    for (const Case& c : {Case{"lipsa", nullptr}, Case{"rupt", "<tiparire><camp nume=\"a\""}, Case{"gol", ""}}) {
        messages.clear();
        const fs::path xml = dir / (std::string(c.name) + ".xml");
        if (c.content) std::ofstream(xml) << c.content;
        const fs::path pdf = dir / (std::string(c.name) + ".pdf");
        PdfPrinter p(pdf);
        TTiparitoru t;
        t.XMLDataFile = xml.string();
        t.setPrinter(&p.printer);
        t.ShowPrinterDialog = true;
        t.printDialog = [](QPrinter&) -> bool { ADD_FAILURE() << "asked"; return true; };
        EXPECT_FALSE(t.Print()) << c.name;
        EXPECT_FALSE(fs::exists(pdf)) << c.name;
        ASSERT_EQ(messages.shown().size(), 1u) << c.name;
        EXPECT_EQ(messages.shown()[0].kind, rr::DialogKind::Error) << c.name;
        EXPECT_EQ(messages.shown()[0].text, "Nu exista fisierul " + xml.string()) << c.name;
    }
    messages.clear();
    TTiparitoru none;
    EXPECT_FALSE(none.Print());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Nu exista fisierul "});
}

TEST_F(PositionPrinterTest, ConfigureWithoutALayoutOnlySaysSo)
{
    // Should a form open after all, the timer closes it, so that the test ends and fails.
    bool opened = false;
    QTimer guardTimer;
    QObject::connect(&guardTimer, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    guardTimer.start(10);
    TTiparitoru t;
    t.Configure();
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, rr::DialogKind::Information);
    EXPECT_EQ(messages.shown()[0].text, "Nu s-a selectat fisierul de configurare");
}

TEST_F(PositionPrinterTest, ConfigureEditsThePositionsOfTheLayout)
{
    const fs::path xml = write(layout(at("Nume", 20, 30) + at("Marca", 5, 6)), "configurare");
    TTiparitoru t;
    t.XMLDataFile = xml.string();
    std::vector<QString> labels;
    bool modal = false;
    QPointer<TfCulegereRanduri> seen;
    // Acts once the form is up; a form that Esc and Yes fail to close is closed, so the test
    // ends.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TfCulegereRanduri*>(QApplication::activeModalWidget());
        if (!form) return;
        poll.stop();
        seen = form;
        modal = form->isModal() && form->isVisible();
        for (QLabel* l : form->rowLabels()) labels.push_back(l->text());
        typeInto(form->positionEdits().at(1), "45{Esc}");
        if (form->isVisible()) {
            ADD_FAILURE() << "Esc and Yes did not close the form";
            form->reject();
        }
    });
    poll.start();
    messages.answer({true});
    t.Configure();
    poll.stop();
    EXPECT_TRUE(modal);
    EXPECT_EQ(labels, (std::vector<QString>{"Nume", "Marca"}));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Parasiti forma de culegere?"});
    EXPECT_TRUE(messages.allAnswered());
    // The form was freed; the position typed is in the file, for the next print.
    EXPECT_TRUE(seen.isNull());
    const fs::path pdf = print(slurp(xml), "dupa-configurare");
    const auto w = words(pdf);
    ASSERT_EQ(texts(pdf).size(), 2u);
    const Word moved = wordOf(w, "Nume");
    ASSERT_EQ(moved.text, "Nume");
    EXPECT_NEAR(moved.x, 20, kTolerance);
    EXPECT_NEAR(moved.y, 45, kTolerance);
    const Word kept = wordOf(w, "Marca");
    ASSERT_EQ(kept.text, "Marca");
    EXPECT_NEAR(kept.y, 6, kTolerance);
}

// A layout is outside input: values of the root and of the items that do not fit stop the page
// with its message, whatever their size or form, and a layout nested a million elements deep
// is read without exhausting the stack.
TEST_F(PositionPrinterTest, HostileValuesStopThePage)
{
    struct Case {
        std::string name, root, item;
    };
    const std::string font = "numeFont=\"DejaVu Sans\" ";
    const std::vector<Case> cases{
        {"a negative font size", font + "marimeFont=\"-5\"", at("Sarit", 10, 20)},
        {"a font size of 0", font + "marimeFont=\"0\"", at("Sarit", 10, 20)},
        {"a font size past the long range", font + "marimeFont=\"99999999999999999999999\"", at("Sarit", 10, 20)},
        {"a font size of 99999999999", font + "marimeFont=\"99999999999\"", at("Sarit", 10, 20)},
        {"a font size in exponent form", font + "marimeFont=\"1e2\"", at("Sarit", 10, 20)},
        {"a font size of nan", font + "marimeFont=\"nan\"", at("Sarit", 10, 20)},
        {"x far below zero", font + "marimeFont=\"10\"",
         item("nume=\"Sarit\" pozitiex=\"-99999999999999999999\" pozitiey=\"20\"")},
        {"y of 2^32", font + "marimeFont=\"10\"", item("nume=\"Sarit\" pozitiex=\"10\" pozitiey=\"4294967296\"")},
        {"y in hexadecimal", font + "marimeFont=\"10\"", item("nume=\"Sarit\" pozitiex=\"10\" pozitiey=\"0x10\"")},
    };
    int n = 0;
    for (const Case& c : cases) {
        messages.clear();
        const fs::path pdf = print(layout(c.item + at("Dupa", 10, 50), c.root), "ostil" + std::to_string(n++));
        EXPECT_EQ(info(pdf, "Pages"), "1") << c.name;
        EXPECT_TRUE(words(pdf).empty()) << c.name;
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Documentul nu este tiparit in intregime"}) << c.name;
    }

    messages.clear();
    std::string deep;
    for (int i = 0; i < 1000000; ++i) deep += "<a>";
    for (int i = 0; i < 1000000; ++i) deep += "</a>";
    const fs::path pdf = print(layout(at("Sus", 10, 10) + deep), "adanc");
    EXPECT_EQ(texts(pdf), std::vector<std::string>{"Sus"});
    // the nested element is an item without a text: the page stops there
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Documentul nu este tiparit in intregime"});
}

} // namespace
