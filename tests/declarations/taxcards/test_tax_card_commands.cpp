// The tax-card menu's bordereau, checks, tax list and corrections as a payroll clerk's own
// server role, offscreen: the contact person's dialog (Esc stores the name and goes on), the
// bordereau's PDF read back with pdftotext (the marks under 1, 2 and 3 by their place, the
// totals equal to the rows, an address without its optional pieces), the consistency report and
// the invalid codes one after the other or "Nu exista inregistrari", the tax list by section,
// each correction asked first and done only on yes. Each new window photographed.

#include "declarations/taxcards/ui/TfFiseFiscale.h"
#include "declarations/taxcards/ui/TfPersoanaContact.h"

#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "data/Settings.h"
#include "data/Tdm.h"
#include "preview/Report.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QtTest/QTest>

#include <filesystem>

using namespace rr::declarations::taxcards;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

class TaxCardCommands : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        dm().setWorkingMonth(5, 2021);
        co().setupDb().execParams("update public.scheme_salarii set cui = '18547290', numefirma = 'ALFA COM', "
                                  "judet = 'Cluj', localitate = 'Dej', strada = '', nr = '', bloc = '', scara = '', "
                                  "etaj = '', apartament = '', codpostal = '', telefon = '', email = '' where id = $1",
                                  {dm().idFirma});
        a = co().addSection("A SECTIA");
        pop = person("POPESCU", "ION", "1800101123450", true, "'2019-01-01'");
        stan = person("STAN", "MIHAI", "1800101123459", false, "'2019-01-01'");
        for (long long id : {pop, stan})
            co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, venitnet, deducere, altededuceri, venitdebaza, "
                      "impozit) select " + std::to_string(id) + ", m, 2021, 1000, 900, 300, 20, 580, 93.25 from "
                      "generate_series(1, 5) m");
        co().exec("insert into :schema.rectificari (idpers, rectfiscala) values (" + std::to_string(pop) + ", true)");
        fs::remove(dm().installationFolder + "/app.ini.keep");
        if (fs::exists(dm().installationFolder + "/app.ini"))
            fs::copy_file(dm().installationFolder + "/app.ini", dm().installationFolder + "/app.ini.keep");
        fs::create_directories("screenshots");
    }
    void TearDown() override
    {
        if (fs::exists(dm().installationFolder + "/app.ini.keep"))
            fs::rename(dm().installationFolder + "/app.ini.keep", dm().installationFolder + "/app.ini");
        CompanyWindowTest::TearDown();
    }

    long long person(const std::string& nume, const std::string& prenume, const std::string& cnp, bool base,
                     const std::string& hired)
    {
        return std::stoll(co().scalar(
            "insert into :schema.personal (nume, prenume, cnp, idsectie, sedepuneff, arefunctiedebaza, tipvenitff2, "
            "dataangajarii, idcompartiment, idformatie) values ('" + nume + "', '" + prenume + "', '" + cnp + "', " +
            std::to_string(a) + ", true, " + (base ? "true" : "false") + ", 2, " + hired + ", -1, -1) returning id"));
    }

    // The report written as PDF under screenshots/<name>.pdf, its first page as <name>.png.
    fs::path keep(rr::preview::Report& r, const std::string& name)
    {
        const fs::path pdf = fs::current_path() / "screenshots" / (name + ".pdf");
        r.writePdf(pdf.string());
        runCommand("pdftoppm -png -r 70 -singlefile '" + pdf.string() + "' '" +
                   (fs::current_path() / "screenshots" / name).string() + "'");
        return pdf;
    }

    long long a = 0, pop = 0, stan = 0;
    rr::reference::TfCereSectii sections{dm()};
    rr::reference::TfCereSalariat people{dm()};
};

bool isContact(QWidget* w) { return qobject_cast<TfPersoanaContact*>(w) != nullptr; }

} // namespace

TEST_F(TaxCardCommands, BordereauAfterTheContactPerson)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    fs::path pdf;
    int previews = 0;
    menu.preview = [&](rr::preview::Report& r) {
        ++previews;
        pdf = keep(r, "borderou");
    };
    bool asked = false;
    auto t = whenModal(isContact, [&](QWidget* w) {
        asked = true;
        auto* edit = w->findChild<QLineEdit*>("pers");
        EXPECT_EQ(edit->text(), "");   // no key yet
        edit->setText("MARIA POP");
        screenshot(*w, "persoana_contact");
        QTest::keyClick(edit, Qt::Key_Escape);   // Esc stores it as Enter does
    });
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_3);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_TRUE(asked);
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(rr::data::IniFile(dm().installationFolder + "/app.ini").readString("Configurari", "persoana", ""), "MARIA POP");
    const std::string text = pdfText(pdf);
    for (const char* fixed : {"BORDEROU", "de insotire a dischetei cu fise fiscale pentru anul", "Nr.crt",
                              "Rectificativa", "Total fise fiscale", "[1] la functia de baza",
                              "[2] in afara functiei de baza", "MARIA POP", "ALFA COM", "18547290", "POPESCU ION",
                              "STAN MIHAI", "Sub sanctiunile aplicate faptei de fals in acte publice"})
        EXPECT_NE(text.find(fixed), std::string::npos) << fixed;
    const auto words = pdfWords(pdf, 1);
    // the address: county and locality alone
    const auto dej = findWords(words, "Dej");
    ASSERT_FALSE(dej.empty());
    EXPECT_EQ(text.find("Str."), std::string::npos);
    // the marks: POPESCU under 1 and 3, STAN under 2 (columns 130-142, 142-154, 154-172 mm)
    auto rowOf = [&](const std::string& name) { return findWords(words, name).at(0).y; };
    auto markIn = [&](double y, double x0, double x1) {
        for (const PdfWord& w : findWords(words, "X"))
            if (std::abs(w.y - y) < 2 && (w.x + w.right) / 2 > x0 && (w.x + w.right) / 2 < x1) return true;
        return false;
    };
    const double yp = rowOf("POPESCU"), ys = rowOf("STAN");
    EXPECT_TRUE(markIn(yp, 130, 142));
    EXPECT_FALSE(markIn(yp, 142, 154));
    EXPECT_TRUE(markIn(yp, 154, 172));
    EXPECT_FALSE(markIn(ys, 130, 142));
    EXPECT_TRUE(markIn(ys, 142, 154));
    EXPECT_FALSE(markIn(ys, 154, 172));
    // each month's tax 93.25, withheld and declared as 93: the year's 465 a card (not the 466
    // of the year's fractions, which no month declared), the totals the rows' sums
    EXPECT_EQ(findWords(words, "465").size(), 4u);   // two rows and the two kinds
    EXPECT_EQ(findWords(words, "930").size(), 1u);   // the total tax
    const auto two = findWords(words, "2");
    EXPECT_FALSE(two.empty());                        // the total of cards
}

TEST_F(TaxCardCommands, ChecksReportThenCodesOrNothingFound)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    std::vector<std::string> texts, names;
    menu.preview = [&](rr::preview::Report& r) {
        names.push_back(r.name());
        texts.push_back(pdfText(keep(r, r.name())));
    };
    // STAN: outside the base function with no income type, and a wrong code
    co().exec("update :schema.personal set tipvenitff2 = null where id = " + std::to_string(stan));
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_5);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    ASSERT_EQ(names, (std::vector<std::string>{"qrVerificareFise", "qrCnp_eronat"}));
    for (const char* fixed : {"Raport verificare corectitudine date din fisele fiscale", "Situatii analizate:",
                              "2.Tipul de venit nedefinit(numai pt.FF2).", "Sit1.", "STAN MIHAI", "ALFA COM"})
        EXPECT_NE(texts[0].find(fixed), std::string::npos) << fixed;
    EXPECT_NE(texts[1].find("1800101123459"), std::string::npos);
    EXPECT_EQ(texts[1].find("1800101123450"), std::string::npos);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(dm().db.exec("select to_regclass('pg_temp.verif') is null").text(0, 0), "t");
    // all put right: the message alone
    co().exec("update :schema.personal set tipvenitff2 = 1, cnp = '2800101123452' where id = " + std::to_string(stan));
    names.clear();
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_5);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu exista inregistrari"});
}

TEST_F(TaxCardCommands, TaxListBySectionUpToTheWorkingMonth)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    std::string text;
    menu.preview = [&](rr::preview::Report& r) { text = pdfText(keep(r, "lista_impozit")); };
    co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, impozit) values (" + std::to_string(pop) +
              ", 6, 2021, 7777, 777)");
    dialogs.answer({true});
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_6);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    for (const char* fixed : {"IMPOZIT PE SALARII", "Venit impozabil", "A SECTIA", "Ianuarie", "Mai", "TOTAL", "10000"})
        EXPECT_NE(text.find(fixed), std::string::npos) << fixed;
    // one section: its footer shows the same sums as the TOTAL line
    const auto first = text.find("933");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("933", first + 1), std::string::npos);
    EXPECT_EQ(text.find("Iunie"), std::string::npos);
    EXPECT_EQ(text.find("7777"), std::string::npos);
}

TEST_F(TaxCardCommands, CorrectionsAskFirst)
{
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    co().exec("update :schema.personal set dataangajarii = '2021-03-01' where id = " + std::to_string(pop));
    const std::string sum = "select sum(tb) || '/' || sum(altededuceri) from :schema.salarizare where anul = 2021";
    dialogs.answer({false, false});
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_8);
        QTest::keyClick(&menu, Qt::Key_7);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(co().scalar(sum), "10000/200");
    dialogs.answer({true});
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_8);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    // POPESCU's January and February cleared; STAN's other deductions 0
    EXPECT_EQ(co().scalar(sum), "8000/60");
    EXPECT_FALSE(menu.pb->isVisible());
    co().exec("update :schema.salarizare set salbrut = 10, stimulente = null");
    dialogs.answer({true});
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_7);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(co().scalar("select sum(tb) || '/' || count(*) filter (where stimulente is null) from :schema.salarizare"),
              "100/0");
    EXPECT_TRUE(dialogs.allAnswered());
}
