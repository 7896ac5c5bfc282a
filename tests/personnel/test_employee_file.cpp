// The employee file at a personnel clerk's workstation: the period lists of the Part's cases,
// the income file of a person between two months (the closed months as frozen, the working
// month as the pay engine computes it) with its totals and its breakdown, the record card with
// the birth date and civil status of every kind of code, all read back from the PDF.

#include "support/MonthCloseTesting.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "personnel/EmployeeFile.h"
#include "personnel/TfEPersonal.h"
#include "personnel/TfFisaSalariat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <regex>
#include <sstream>

using namespace rr::personnel;
using rr::data::Value;
using rr::test::key;
namespace fs = std::filesystem;

namespace {

[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

std::vector<std::string> names(const std::vector<int>& months)
{
    std::vector<std::string> out;
    for (int m : months) out.push_back(FileMonthNames()[m]);
    return out;
}
std::vector<std::string> items(QComboBox* box)
{
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
}
std::vector<int> range(int a, int b)
{
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
}

TEST(EmployeeFilePeriods, TheListsOfThePartsCases)
{
    struct Case {
        const char* what;
        YearMonth hire, leave, working;
        std::vector<int> c1an, c1luna, c2an, c2luna;
    };
    const Case cases[] = {
        {"hired March 2020, working June 2024", {2020, 3}, {}, {2024, 6}, range(2020, 2024), range(3, 12),
         range(2020, 2024), range(3, 12)},
        {"hired and leaving in one year", {2022, 4}, {2022, 9}, {2024, 6}, {2022}, range(4, 9), {2022}, range(4, 9)},
        {"hired in the working year", {2024, 2}, {}, {2024, 6}, {2024}, range(2, 6), {2024}, range(2, 6)},
        {"left in a later year", {2019, 11}, {2021, 2}, {2024, 6}, range(2019, 2021), range(11, 12), range(2019, 2021),
         range(11, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PeriodLists l = PeriodListsFor(c.hire, c.leave, c.working);
        EXPECT_EQ(l.c1an, c.c1an);
        EXPECT_EQ(l.c1luna, c.c1luna);
        EXPECT_EQ(l.c2an, c.c2an);
        EXPECT_EQ(l.c2luna, c.c2luna);
    }
    // The working year in "De la": up to the month before the working month; in "Pana la": up
    // to the working month.
    EXPECT_EQ(StartMonthsFor(2024, {2020, 3}, {2024, 6}), range(1, 5));
    EXPECT_EQ(StartMonthsFor(2020, {2020, 3}, {2024, 6}), range(3, 12));
    EXPECT_EQ(StartMonthsFor(2022, {2020, 3}, {2024, 6}), range(1, 12));
    EXPECT_TRUE(StartMonthsFor(2024, {2020, 3}, {2024, 1}).empty());
    EXPECT_EQ(EndMonthsFor(2024, {2024, 6}), range(1, 6));
    EXPECT_EQ(EndMonthsFor(2021, {2024, 6}), range(1, 12));
    EXPECT_EQ(FileMonthNumber("Martie"), 3);
    EXPECT_EQ(FileMonthNumber(""), 0);
}

class EmployeeFileTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The rows of the earlier months are written while the company works in April (as an
        // administrator moves its month back); then it works in June 2024.
        co().setupDb().execParams("update public.scheme_salarii set luna = 4, anul = 2024 where id = $1", {dm().idFirma});
        rr::payroll::RebindToCompanyMonth(co().modules());
        section = co().addSection("ATELIER");
        people = co().addEmployees(section, 2);
        const std::string a = std::to_string(people[0]);
        auto& db = co().setupDb();
        db.exec("update " + co().prefix() + "personal set dataangajarii = date '2020-03-10', "
                "orepezi = 8, platestecas = true, platestecass = true, platesteimpozit = true, arefunctiedebaza = true "
                "where id = " + a);
        db.exec("delete from " + co().prefix() + "salarizare where luna = 4 and anul = 2024");
        db.exec("insert into " + co().prefix() + "salarizare (idpers, luna, anul, orelucrate, tarifar) select id, 6, 2024, "
                "160, 5000 from " + co().prefix() + "personal where idsectie = " + std::to_string(section));
        // Two closed months, frozen as the close left them.
        for (const auto& [l, y, brut] : {std::tuple{4, 2024, 4000}, std::tuple{5, 2024, 4200}})
            db.exec("insert into " + co().prefix() + "salarizare (idpers, luna, anul, orelucrate, zileco, salbaza, salbrut, "
                    "cas, cass, somaj, impozit, salnet, tarifar) values (" + a + ", " + std::to_string(l) + ", " +
                    std::to_string(y) + ", 168, 1, 4000, " + std::to_string(brut) + ", " + std::to_string(brut / 4) + ", " +
                    std::to_string(brut / 10) + ", 0, 200, " + std::to_string(brut - brut / 4 - brut / 10 - 200) + ", 4000)");
        // A bonus of a fixed amount and a deduction in the working month and in May.
        const std::string spor = co().scalar("insert into :schema.sporuri (denumire, modcalcul) values ('SPOR FIDELITATE', 2) returning id");
        const std::string ret = co().scalar("insert into :schema.retineri (denumire, prioritate) values ('RATA CAR', 1) returning id");
        for (int l : {5, 6}) {
            db.exec("insert into " + co().prefix() + "persoanesporuri (idpers, luna, anul, idspor, procent, suma) values (" +
                    a + ", " + std::to_string(l) + ", 2024, " + spor + ", 0, 300)");
            db.exec("insert into " + co().prefix() + "persoaneretineri (idpers, luna, anul, idretinere, procent, suma) values (" +
                    a + ", " + std::to_string(l) + ", 2024, " + ret + ", 0, 150)");
        }
        co().setupDb().execParams("update public.scheme_salarii set luna = 6, anul = 2024 where id = $1", {dm().idFirma});
        rr::payroll::RebindToCompanyMonth(co().modules());
        for (rr::data::Dataset* ds : std::initializer_list<rr::data::Dataset*>{&dm().tPersonal, &dm().tSectii}) ds->active() ? ds->refresh() : ds->open();
        dm().tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
        dm().tPersonal.setFiltered(true);
        out = fs::current_path() / "employee-file-output";
        fs::create_directories(out);
        window = std::make_unique<TfFisaSalariat>(dm());
        window->preview = [this](rr::preview::Report& r) {
            const fs::path pdf = out / (r.name() + "-" + std::to_string(++shown) + ".pdf");
            r.prepare();
            r.writePdf(pdf.string());
            texts.push_back(rr::test::pdfText(pdf));
            rr::test::runCommand("pdftoppm -r 60 -png -f 1 -l 1 '" + pdf.string() + "' '" + (out / (r.name() + std::to_string(shown))).string() + "'");
        };
    }
    void TearDown() override
    {
        if (window->isVisible()) window->done(0);
        window.reset();
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter({});
        CompanyWindowTest::TearDown();
    }
    void onPerson(long long id)
    {
        ASSERT_TRUE(dm().tPersonal.locate("id", {Value(id)}));
        window->dbg->setFocus();
        key(Qt::Key_Return);
    }

    long long section = 0;
    std::vector<long long> people;
    fs::path out;
    int shown = 0;
    std::vector<std::string> texts;
    std::unique_ptr<TfFisaSalariat> window;
};

// The numbers of the line of the file that begins with the month's name.
std::vector<long long> lineNumbers(const std::string& text, const std::string& start)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto p = line.find_first_not_of(' ');
        if (p == std::string::npos || line.compare(p, start.size(), start) != 0) continue;
        std::vector<long long> out;
        const std::string rest = line.substr(p + start.size());
        static const std::regex number("-?[0-9]+");
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), number); it != std::sregex_iterator(); ++it)
            out.push_back(std::stoll(it->str()));
        return out;
    }
    return {};
}

TEST_F(EmployeeFileTest, TheMenuOpensItOnASectionAndEnterOffersThePersonsMonths)
{
    TfEPersonal menu(dm());
    bool opened = false;
    menu.openers.fisaPersonal = [this, &opened] { opened = true; rr::test::runModal(*window, [this] {
        EXPECT_EQ(window->windowTitle(), "Fisa salariat");
        EXPECT_TRUE(window->dbg->isEnabled());
        EXPECT_FALSE(window->panel->isEnabled());
        EXPECT_TRUE(window->r_venit->isChecked());
        onPerson(people[0]);
        EXPECT_EQ(window->windowTitle(), "Fisa salariat pentru : NUME1 PRENUME1");
        EXPECT_TRUE(window->panel->isEnabled());
        EXPECT_FALSE(window->dbg->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), window->c1an);
        rr::test::screenshot(*window, "TfFisaSalariat");
        key(Qt::Key_Escape);
        EXPECT_FALSE(window->panel->isEnabled());
        key(Qt::Key_Escape);
    }); };
    menu.openersChanged();
    EXPECT_TRUE(menu.button("A")->isEnabled());
    EXPECT_FALSE(menu.button("B")->isEnabled());
    rr::test::runModal(menu, [&] {
        menu.button("A")->ActionExecute();
        menu.reject();
    });
    EXPECT_TRUE(opened);
}

TEST_F(EmployeeFileTest, TheIncomeFileOfAPeriodWithItsTotalsAndBreakdown)
{
    rr::test::showInFront(*window);
    onPerson(people[0]);
    // Hired March 2020, working June 2024.
    EXPECT_EQ(items(window->c1an), (std::vector<std::string>{"2020", "2021", "2022", "2023", "2024"}));
    EXPECT_EQ(items(window->c1luna), names(range(3, 12)));
    EXPECT_EQ(items(window->c2luna), names(range(3, 12)));
    EXPECT_EQ(window->c1an->currentText(), "2020");
    EXPECT_EQ(window->c1luna->currentText(), "Martie");
    EXPECT_EQ(window->c2an->currentText(), "2024");
    EXPECT_EQ(window->c2luna->currentText(), "Decembrie");
    // The whole period with the breakdown: the two closed months and the working month.
    window->cb->setChecked(true);
    window->b1->click();
    ASSERT_EQ(texts.size(), 1u);
    const std::string& t = texts[0];
    const auto april = lineNumbers(t, "Aprilie 2024"), may = lineNumbers(t, "Mai 2024"), june = lineNumbers(t, "Iunie 2024");
    // hours, CO days, CM days, base, gross, CAS, CASS, unemployment, tax, net
    ASSERT_EQ(april.size(), 10u) << t;
    EXPECT_EQ(april, (std::vector<long long>{168, 1, 0, 4000, 4000, 1000, 400, 0, 200, 2400}));
    ASSERT_EQ(may.size(), 10u);
    ASSERT_EQ(june.size(), 10u);
    // The working month is the engine's.
    const std::string a = std::to_string(people[0]);
    EXPECT_EQ(june[4], std::stoll(co().scalar("select round(salbrut)::bigint from :schema.calcul_stat(-1, 6, 2024, " + a + ", 0, 1)")));
    EXPECT_EQ(june[9], std::stoll(co().scalar("select round(salnet)::bigint from :schema.calcul_stat(-1, 6, 2024, " + a + ", 0, 1)")));
    // The totals are the sums of the lines.
    const auto total = lineNumbers(t, "TOTAL");
    ASSERT_EQ(total.size(), 10u) << t;
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(total[i], april[i] + may[i] + june[i]) << i;
    // The breakdown: each month's bonus and deduction rows, under its line (none in April).
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t p = t.find(what); p != std::string::npos; p = t.find(what, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Spor: SPOR FIDELITATE"), 2u) << t;
    EXPECT_EQ(count("Retinere: RATA CAR"), 2u) << t;
    const auto at = [&](const std::string& w) { return t.find(w); };
    EXPECT_LT(at("Mai 2024"), at("Spor: SPOR FIDELITATE"));
    EXPECT_LT(at("Spor: SPOR FIDELITATE"), at("Iunie 2024"));
    EXPECT_NE(t.find("SPOR FIDELITATE 300"), std::string::npos) << t;
    EXPECT_NE(t.find("RATA CAR 150"), std::string::npos) << t;

    // Without the breakdown, one month: that month alone.
    window->cb->setChecked(false);
    window->c1an->setCurrentIndex(window->c1an->findText("2024"));
    window->c1an->setFocus();
    key(Qt::Key_Return);   // leaving the year: the months of 2024 before the working month
    EXPECT_EQ(items(window->c1luna), names(range(1, 5)));
    window->c1luna->setCurrentIndex(window->c1luna->findText("Mai"));
    window->c2an->setCurrentIndex(window->c2an->findText("2024"));
    window->c2an->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(items(window->c2luna), names(range(1, 6)));
    EXPECT_EQ(window->c2luna->currentIndex(), -1);
    // No month chosen: the message, no failure.
    window->b1->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kBadPeriod});
    EXPECT_EQ(texts.size(), 1u);
    window->c2luna->setCurrentIndex(window->c2luna->findText("Mai"));
    window->b1->click();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(lineNumbers(texts[1], "Mai 2024"), may);
    EXPECT_TRUE(lineNumbers(texts[1], "Iunie 2024").empty());
    EXPECT_TRUE(lineNumbers(texts[1], "Aprilie 2024").empty());
    EXPECT_EQ(texts[1].find("SPOR FIDELITATE"), std::string::npos);
    // Start after end.
    dialogs.clear();
    window->c2luna->setCurrentIndex(window->c2luna->findText("Aprilie"));
    window->b1->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kBadPeriod});
    // A period with no pay line: told.
    dialogs.clear();
    window->c1an->setCurrentIndex(window->c1an->findText("2021"));
    window->c1an->setFocus();
    key(Qt::Key_Return);
    window->c2an->setCurrentIndex(window->c2an->findText("2021"));
    window->c2an->setFocus();
    key(Qt::Key_Return);
    window->c2luna->setCurrentIndex(11);
    window->b1->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoHistory});
    EXPECT_FALSE(dm().extra_dm->qSalarizare.active());
}

TEST_F(EmployeeFileTest, TheRecordCardForSeveralPersonsInARow)
{
    const std::string a = std::to_string(people[0]), b = std::to_string(people[1]);
    co().exec("update :schema.personal set cnp = '2850312226677', starecivila = true, strada = 'LALELELOR', nr = '5', "
              "engleza = true, rusa = true where id = " + a);
    co().exec("insert into :schema.coasigurati (idpers, nume, prenume, cnp, startintretinere, stopintretinere) values (" + a +
              ", 'COPIL', 'UNU', '5100505226611', date '2010-05-05', date '2028-05-05')");
    co().exec("insert into :schema.studii (idpers, nume, specializare, localitate, promotia) values (" + a +
              ", 'LICEUL X', 'MATEMATICA', 'BRASOV', '2004')");
    co().exec("update :schema.personal set dataangajarii = date '2023-01-01' where id = " + b);
    dm().tPersonal.refresh();
    rr::test::showInFront(*window);
    for (int round = 0; round < 2; ++round) {
        onPerson(people[0]);
        window->r_evidenta->setChecked(true);
        window->b1->click();
        key(Qt::Key_Escape);
    }
    onPerson(people[1]);
    window->b1->click();
    ASSERT_EQ(texts.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const std::string& t = texts[i];
        SCOPED_TRACE(i);
        for (const char* w : {"FISA DE EVIDENTA NR:", "ADRESA", "BULETIN IDENTITATE", "Copii si persoane deduse",
                              "12/03/1985", "casatorita", "LALELELOR", "COPIL", "UNU", "5100505226611",
                              "STUDII SI SPECIALIZARI", "LICEUL X", "MATEMATICA", "BRASOV", "2004", "engleza", "rusa"})
            EXPECT_NE(t.find(w), std::string::npos) << w << "\n" << t;
        // The dash of the support period on the co-insured line each time, not on the others.
        std::istringstream in(t);
        std::string line;
        int dashed = 0;
        while (std::getline(in, line)) {
            if (line.find("COPIL") != std::string::npos) {
                EXPECT_NE(line.find("5/5/2010 - 5/5/2028"), std::string::npos) << line;
            }
            if (line.find("LICEUL X") != std::string::npos) {
                EXPECT_EQ(line.find(" - "), std::string::npos) << line;
            }
            static const std::regex period("[0-9] -( [0-9/]+)?\\s*$");
            if (std::regex_search(line, period)) ++dashed;
        }
        EXPECT_EQ(dashed, 1);
    }
    // No co-insured and no studies: the separator alone; localities and function unset print "-".
    EXPECT_NE(texts[2].find("STUDII SI SPECIALIZARI"), std::string::npos);
    EXPECT_NE(texts[2].find("1800101000002"), std::string::npos);
    EXPECT_EQ(texts[2].find("COPIL"), std::string::npos);
    EXPECT_TRUE(dm().qManevra.active());
}

TEST_F(EmployeeFileTest, BirthDateAndCivilStatusOfEveryKindOfCode)
{
    struct Case {
        const char* cnp;
        bool married;
        const char* data;
        const char* stare;
    };
    const Case cases[] = {
        {"1850312226671", true, "12/03/1985", "casatorit"},    {"2850312226677", false, "12/03/1985", "necasatorita"},
        {"5020615226672", false, "15/06/2002", "necasatorit"}, {"6020615226678", true, "15/06/2002", "casatorita"},
        {"7750101226673", true, "01/01/1975", "casatorit"},    {"9750101226679", true, "", ""},
        {"12345", true, "", ""},
    };
    auto& q = dm().qManevra;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cnp);
        co().setupDb().execParams("update " + co().prefix() + "personal set cnp = $1, starecivila = $2 where id = $3",
                                  {c.cnp, c.married, people[0]});
        q.close();
        q.setSql(RecordCardSql(dm().prefixSchema));
        q.paramByName("idpers") = Value(people[0]);
        q.open();
        ASSERT_FALSE(q.isEmpty());
        EXPECT_EQ(q.field("data").asString(), c.data);
        EXPECT_EQ(q.field("stare").asString(), c.stare);
        EXPECT_EQ(q.field("localitate").asString(), "-");
        EXPECT_EQ(q.field("functie").asString(), "-");
        q.close();
    }
}

} // namespace
