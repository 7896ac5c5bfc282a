// The pay references kept through their windows: the seniority brackets (no two overlap, none
// reversed, also when a bracket is edited or is the first one), a bank still named by an
// account kept with a message saying where, one working-days row per month, the occupation
// classification reloaded from the shipped script in one transaction (a failing line named and
// nothing changed), and the main paths of the health-insurance houses and the salary classes.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/CorReload.h"
#include "reference/SeniorityBrackets.h"
#include "reference/TfActualizareBanciForm.h"
#include "reference/TfCaseSanatate.h"
#include "reference/TfCataCor.h"
#include "reference/TfClase.h"
#include "reference/TfTranseVechime.h"
#include "reference/TfZile.h"
#include "ui_TfActualizareBanciForm.h"
#include "ui_TfCaseSanatate.h"
#include "ui_TfCataCor.h"
#include "ui_TfClase.h"
#include "ui_TfTranseVechime.h"
#include "ui_TfZile.h"

#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace rr::reference;
using rr::data::DatasetState;
using rr::test::key;
using rr::test::type;

namespace {

// The working days and the classification are tables every company shares, which only program
// administrators write: the company is opened as an administrator's login role (the houses and
// banks are the company's own, which clerks write alike).
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- seniority brackets

TEST(SeniorityBrackets, NoTwoBracketsShareAYearAndNoneIsReversed)
{
    const std::vector<SeniorityBracket> stored = {{1, 0, 3}, {2, 3, 5}};
    struct Case {
        const char* what;
        std::vector<SeniorityBracket> stored;
        std::optional<long long> edited;
        int dela, panala;
        bool fits;
    };
    const Case cases[] = {
        {"after the last, sharing its bound", stored, {}, 5, 10, true},
        {"overlapping the last", stored, {}, 4, 10, false},
        {"equal bounds at the end", stored, {}, 5, 5, true},
        {"inside the first", stored, {}, 1, 2, false},
        {"before the first (negative)", stored, {}, -2, 0, false},
        {"reversed", stored, {}, 8, 6, false},
        {"the first of an empty table", {}, {}, 0, 3, true},
        {"a reversed first", {}, {}, 3, 0, false},
        {"a negative first", {}, {}, -1, 3, false},
        {"an edited bracket reaching into the next", stored, 1, 0, 4, false},
        {"an edited bracket kept as it was", stored, 1, 0, 3, true},
        {"an edited bracket shrunk", stored, 2, 3, 4, true},
        {"an edited bracket reversed", stored, 2, 5, 3, false},
        {"an edited bracket moved over the other", stored, 2, 2, 6, false},
    };
    for (const Case& c : cases) EXPECT_EQ(BracketFits(c.stored, c.edited, c.dela, c.panala), c.fits) << c.what;
}

class PayReferencesTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The test builds rows of earlier months: the company works from before them (as an
        // administrator moves its month back), so the closed-month guard lets them be written.
        co().setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2000 where id = $1", {dm().idFirma});
        administrare_ = dm().administrare;
    }
    void TearDown() override
    {
        dm().guest = false;
        dm().administrare = administrare_;
        CompanyWindowTest::TearDown();
    }
    QWidget* focus() { return QApplication::focusWidget(); }
    void visitor()
    {
        dm().guest = true;
        dm().administrare = false;
    }
    bool administrare_ = false;
    // Types a whole number, sign included, into the focused edit.
    void typeNumber(int n)
    {
        if (auto* line = qobject_cast<QLineEdit*>(focus())) line->clear();
        if (n < 0) key(Qt::Key_Minus, "-");
        type(QString::number(std::abs(n)));
    }
    std::string brackets()
    {
        auto r = dm().db.exec("select string_agg(dela || '-' || panala, ' ' order by dela) from " + co().prefix() + "transev");
        return r.rows() ? r.text(0, 0) : "";
    }
};

TEST_F(PayReferencesTest, BracketsAreEnteredWithoutOverlapsAndEditedBracketsAreHeldToTheSameRule)
{
    TfTranseVechime form(dm());
    // The editor does not fade, whatever alpha the other dialogs fade to.
    const int alpha = rr::dialogAppearance().alpha;
    rr::dialogAppearance().alpha = 200;
    rr::test::showInFront(form);
    EXPECT_EQ(form.windowOpacity(), 1.0);
    rr::dialogAppearance().alpha = alpha;
    auto* ui = form.ui();
    // A sound list, each bracket confirmed by Enter through its fields.
    const int sound[][4] = {{0, 3, 5, 18}, {3, 5, 10, 19}, {5, 10, 15, 20}};
    for (const auto& b : sound) {
        form.nav().PressButton(TNav::Adauga);
        ASSERT_EQ(focus(), ui->DBEdit1);
        for (int v : b) {
            typeNumber(v);
            key(Qt::Key_Return);
        }
        EXPECT_EQ(dm().tVechime.state(), DatasetState::Browse) << dialogs.texts().size();
    }
    EXPECT_EQ(brackets(), "0-3 3-5 5-10");
    EXPECT_TRUE(dialogs.texts().empty());
    rr::test::screenshot(form, "transe_vechime");

    // An overlap and a reversed bracket: refused on Enter in the last field, the row stays for
    // correction with the focus on "De la".
    for (auto [dela, panala] : {std::pair{4, 12}, std::pair{12, 11}}) {
        dialogs.clear();
        form.nav().PressButton(TNav::Adauga);
        for (int v : {dela, panala, 5, 20}) {
            typeNumber(v);
            key(Qt::Key_Return);
        }
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Atentie la intervale"})) << dela << "-" << panala;
        EXPECT_EQ(dm().tVechime.state(), DatasetState::Insert);
        EXPECT_EQ(focus(), ui->DBEdit1);
        // The mouse on "De acord" is refused as well.
        dialogs.clear();
        form.nav().ClickPost();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Atentie la intervale"}));
        EXPECT_EQ(dm().tVechime.state(), DatasetState::Insert);
        form.nav().PressButton(TNav::Renunta);
    }
    EXPECT_EQ(brackets(), "0-3 3-5 5-10");

    // An edited bracket that would reach into the next one.
    ASSERT_TRUE(dm().tVechime.locate("dela", {0}));
    dialogs.clear();
    form.nav().PressButton(TNav::Modifica);
    key(Qt::Key_Return);
    typeNumber(4);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Atentie la intervale"}));
    EXPECT_EQ(dm().tVechime.state(), DatasetState::Edit);
    form.nav().PressButton(TNav::Renunta);
    // Edited within its neighbours it is saved.
    ASSERT_TRUE(dm().tVechime.locate("dela", {5}));
    dialogs.clear();
    form.nav().PressButton(TNav::Modifica);
    key(Qt::Key_Return);
    typeNumber(40);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(brackets(), "0-3 3-5 5-40");

    // "&Close" with brackets and no seniority bonus chosen is refused; the month's row is
    // posted however the form closes.
    dialogs.clear();
    dm().tParametrii.field("idsporvechime").setNull();
    ui->JvXPButton1->click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Trebuie sa selectati sporul de vechime!!!"}));
    EXPECT_TRUE(form.isVisible());
    form.done(QDialog::Rejected);
    rr::test::settle();
    EXPECT_FALSE(dm().tParametrii.isEditing());
}

// ---- banks

TEST_F(PayReferencesTest, ABankStillNamedByAnAccountIsNotDeletedAndTheMessageSaysWhere)
{
    co().exec("insert into :schema.banci (id, denumire) values (1, 'BANCA CONT'), (2, 'BANCA AJUTOR'), "
              "(3, 'BANCA CONVENTIE'), (4, 'BANCA LIBERA')");
    // An account of a month long gone still names the first bank.
    co().exec("insert into :schema.conturilabanci (idpers, luna, anul, idbanca) values (1, 1, 2001, 1), (2, 2, 2001, 1)");
    co().exec("insert into :schema.ajutor_social (nume, idbanca) values ('POPESCU', 2)");
    co().exec("insert into :schema.dda (idbanca) values (3)");
    dm().tBanci.refresh();
    TfActualizareBanciForm form(dm());
    rr::test::showInFront(form);
    rr::test::screenshot(form, "banci");
    struct Case {
        long long id;
        const char* where;   // nullptr: deleted
    };
    const Case cases[] = {
        {1, "conturile salariatilor (2)"},
        {2, "conturile beneficiarilor de ajutor social (1)"},
        {3, "conturile persoanelor cu conventii (1)"},
        {4, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(dm().tBanci.locate("id", {c.id}));
        dialogs.clear();
        dialogs.answer({true, true});
        form.nav().PressButton(TNav::Sterge);
        const bool kept = co().count("banci", "id = $1", {c.id}) == 1;
        if (c.where) {
            EXPECT_TRUE(kept) << c.id;
            ASSERT_EQ(dialogs.texts().size(), 3u) << c.id;
            EXPECT_EQ(dialogs.texts()[2], std::string("Banca nu poate fi stearsa: este folosita in ") + c.where + " !");
        } else {
            EXPECT_FALSE(kept);
            EXPECT_EQ(dialogs.texts().size(), 2u);
        }
        // The list stands on the last bank afterwards.
        EXPECT_EQ(dm().tBanci.recNo(), dm().tBanci.recordCount());
    }
}

TEST_F(PayReferencesTest, TheLayoutComboStoresTheLayoutValues)
{
    co().exec("insert into :schema.banci (denumire) values ('BCR')");
    dm().tBanci.refresh();
    TfActualizareBanciForm form(dm());
    rr::test::showInFront(form);
    auto* combo = form.ui()->JvDBComboBox1;
    EXPECT_EQ(combo->count(), 25);
    for (auto [index, stored] : {std::pair{21, "22"}, std::pair{13, "17"}}) {
        form.nav().PressButton(TNav::Modifica);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        form.nav().ClickPost();
        EXPECT_EQ(co().scalar("select tip_raportare from :schema.banci"), stored) << combo->itemText(index).toStdString();
    }
}

// ---- working days

TEST_F(PayReferencesTest, AMonthWithItsWorkingDaysIsNotAddedTwiceButChangedThroughModifica)
{
    co().setupDb().exec("delete from zilelucratoare where anul = 2045");
    co().setupDb().exec("insert into zilelucratoare (luna, anul, zilelucratoare) values (3, 2045, 23)");
    TfZile form(dm());
    rr::test::showInFront(form);
    auto* ui = form.ui();
    const auto enter = [&](int anul, int luna, int zile) {
        form.j1Click();
        EXPECT_EQ(focus(), ui->ve1);
        type(QString::number(anul));
        key(Qt::Key_Return);
        type(QString::number(luna));
        key(Qt::Key_Return);
        type(QString::number(zile));
        key(Qt::Key_Return);
        EXPECT_EQ(focus(), ui->j3);
        key(Qt::Key_Return);
    };
    enter(2045, 3, 21);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], "Luna 3/2045 are deja zilele lucratoare introduse (23). Pentru a schimba numarul de "
                                  "zile alegeti luna in lista si folositi \"Modifica\".");
    EXPECT_EQ(dm().db.exec("select count(*) from zilelucratoare where anul = 2045").text(0, 0), "1");
    EXPECT_FALSE(form.editing());
    EXPECT_FALSE(dm().tzilelucratoare.isEditing());
    // The list stands on that month, ready for "Modifica", which changes the days only.
    EXPECT_EQ(form.qry().field("luna").asInteger(), 3);
    EXPECT_EQ(form.qry().field("anul").asInteger(), 2045);
    form.j6Click();
    EXPECT_FALSE(ui->ve1->isEnabled());
    EXPECT_EQ(focus(), ui->ve3);
    ui->ve3->clear();
    type("21");
    form.j3Click();
    EXPECT_EQ(dm().db.exec("select luna || '/' || anul || '=' || zilelucratoare from zilelucratoare where anul = 2045")
                  .text(0, 0),
              "3/2045=21");
    // Another month of the year goes in at its place (newest first).
    dialogs.clear();
    enter(2045, 4, 20);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(dm().db.exec("select count(*) from zilelucratoare where anul = 2045").text(0, 0), "2");
    form.qry().first();
    EXPECT_EQ(form.qry().field("luna").asInteger(), 4);
    rr::test::screenshot(form, "zile_lucratoare");
    // Out of the fields' ranges: refused, the field to mend gets the focus, nothing stored.
    struct Bad {
        int anul, luna, zile;
        const char* message;
        QLineEdit* field;
    } bad[] = {
        {2045, 5, 0, "\"Zile normate\" trebuie sa fie intre 1 si 25 !", ui->ve3},
        {2045, 5, 26, "\"Zile normate\" trebuie sa fie intre 1 si 25 !", ui->ve3},
        {1999, 5, 21, "\"Anul\" trebuie sa fie intre 2000 si 2050 !", ui->ve1},
        {2045, 13, 21, "\"Luna\" trebuie sa fie intre 1 si 12 !", ui->ve2},
    };
    for (const Bad& b : bad) {
        dialogs.clear();
        enter(b.anul, b.luna, b.zile);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{b.message});
        EXPECT_TRUE(form.editing());
        EXPECT_EQ(focus(), b.field);
        form.j5Click();
    }
    EXPECT_EQ(dm().db.exec("select count(*) from zilelucratoare where anul in (1999, 2045)").text(0, 0), "2");
    // A visitor is refused every change.
    visitor();
    dialogs.clear();
    form.j1Click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    EXPECT_FALSE(form.editing());
    dm().guest = false;
    dm().administrare = administrare_;
    form.j4Click();
    dm().db.exec("delete from zilelucratoare where anul = 2045");
}

// ---- occupation codes

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(PayReferencesTest, TheClassificationIsReloadedWholeFromTheShippedScriptOrNotAtAll)
{
    // The shipped list: one record per line after the header.
    const std::string list = readFile(RR_COR_LIST);
    const long long codes = std::count(list.begin(), list.end(), '\n') - 1;
    ASSERT_GT(codes, 4000);
    const auto count = [&] { return std::stoll(dm().db.exec("select count(*) from public.cor").text(0, 0)); };
    const auto name = [&](int cod) {
        return dm().db.execParams("select denumire from public.cor where cod = $1", {cod}).text(0, 0);
    };
    // Something to be replaced: one name changed, one code gone, one foreign code.
    co().setupDb().exec("update public.cor set denumire = 'SCHIMBAT' where cod = 111112");
    co().setupDb().exec("delete from public.cor where cod = 111117");
    co().setupDb().exec("insert into public.cor (id, cod, denumire) values (999999, 999999, 'STRAIN')");

    TfCataCor form(dm());
    form.scriptPath = RR_COR_SCRIPT;
    rr::test::showInFront(form);
    dialogs.answer({true});
    form.JvXPButton2Click();
    EXPECT_TRUE(dialogs.texts().size() == 1) << dialogs.texts().back();
    EXPECT_EQ(count(), codes);
    EXPECT_EQ(name(111112), "presedinte Curtea de Conturi a României");
    EXPECT_EQ(name(111117), "Presedintele României");
    EXPECT_EQ(dm().db.exec("select count(*) from public.cor where cod = 999999").text(0, 0), "0");
    EXPECT_EQ(dm().tCor.recordCount(), codes);
    rr::test::screenshot(form, "cor");

    // A script whose line 100 fails: nothing of it stays, and the line is named.
    const std::string broken = (std::filesystem::temp_directory_path() / ("helper_cor_broken-" + std::to_string(::getpid()) + ".sql")).string();
    {
        std::istringstream in(readFile(RR_COR_SCRIPT));
        std::ofstream out(broken, std::ios::binary);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            out << (n == 100 ? std::string("insert into public.cor (id, cod, denumire) values (1, 'nu e cod', 'x');") : line)
                << "\n";
    }
    dm().db.exec("update public.cor set denumire = 'PASTRAT' where cod = 111112");
    form.scriptPath = QString::fromStdString(broken);
    dialogs.clear();
    dialogs.answer({true});
    form.JvXPButton2Click();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].kind, rr::DialogKind::Error);
    EXPECT_TRUE(contains(dialogs.shown()[1].text, "Nomenclatorul COR nu a fost modificat: linia 100 din fisierul " + broken))
        << dialogs.shown()[1].text;
    EXPECT_TRUE(contains(dialogs.shown()[1].text, "nu e cod")) << dialogs.shown()[1].text;
    EXPECT_EQ(count(), codes);
    EXPECT_EQ(name(111112), "PASTRAT");
    std::filesystem::remove(broken);

    // Blank lines change nothing; a missing script is told.
    auto lines = ReadScriptLines(RR_COR_SCRIPT);
    ASSERT_TRUE(lines);
    lines->insert(lines->begin() + 1, "   ");
    lines->push_back("");
    const CorReloadResult r = ReloadCor(dm().db, *lines);
    EXPECT_TRUE(r.ok) << r.failedLine << " " << r.message;
    EXPECT_EQ(r.statements, codes + 2);
    EXPECT_EQ(name(111112), "presedinte Curtea de Conturi a României");
    form.scriptPath = "/nu/exista/cor.sql";
    dialogs.clear();
    dialogs.answer({true});
    form.JvXPButton2Click();
    EXPECT_EQ(dialogs.texts().back(), "Nu gasesc fisierul!");
    form.JvXPButton1Click();
}

TEST_F(PayReferencesTest, ACodeWithItsJobGivesTheEmployeeTheWholeNameAndOneJob)
{
    const auto ids = co().addEmployees(co().addSection("SECTIA 1"), 1);
    dm().tPersonal.refresh();
    dm().tFunctii.refresh();
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[0]}));
    TfCataCor form(dm());
    // The whole name of code 111115 (the picker once kept its first 29 characters).
    const std::string whole = "presedinte sectie (la Înalta Curte de Casatie si Justitie, la curtea de apel, tribunale si judecatorii)";
    for (int round = 0; round < 2; ++round) {
        dm().tPersonal.edit();
        dm().tPersonal.field("id_functie") = 77;
        ASSERT_TRUE(dm().tCor.locate("cod", {111115}));
        EXPECT_EQ(rr::test::runModal(form, [&] { form.j2Click(); }), QDialog::Accepted);
        EXPECT_EQ(dm().tPersonal.field("cor").asString(), "111115");
        EXPECT_EQ(dm().tPersonal.field("functia").asString(), whole);
        // The first time the job is made and named; the second time it exists and is the
        // employee's job again, as the title says.
        const std::string made = co().scalar("select id from :schema.functii where denumire = $1", {whole});
        EXPECT_EQ(dm().tPersonal.field("id_functie").asString(), made);
        dm().tPersonal.post();
    }
    EXPECT_EQ(co().count("functii"), 1);
}

// ---- houses and classes

TEST_F(PayReferencesTest, AHouseStartsAsReceivingTheContributionsWithTheContractOnTheFirstOfTheMonth)
{
    co().exec("insert into :schema.casesanatate (denumire) values ('CASA CLUJ')");
    dm().tCaseAsigurari.refresh();
    TfCaseSanatate form(dm());
    rr::test::showInFront(form);
    form.nav().PressButton(TNav::Adauga);
    EXPECT_EQ(focus(), form.ui()->DBEdit1);
    type("casa cluj");
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Inregistrarea mai exista !!!"}));
    form.ui()->DBEdit1->clear();
    type("CASA ALBA");
    key(Qt::Key_Return);
    form.ui()->DBEdit2->setFocus();
    type("ab");
    EXPECT_EQ(form.ui()->DBEdit2->text(), "AB");
    rr::test::screenshot(form, "case_sanatate");
    form.nav().ClickPost();
    char first[16];
    std::snprintf(first, sizeof first, "%04d-%02d-01", dm().anulCurent, dm().lunaCurenta);
    EXPECT_EQ(co().scalar("select casigvirat || ' ' || sediu || ' ' || data_contract || ' ' || abreviere from "
                          ":schema.casesanatate where denumire = 'CASA ALBA'"),
              std::string("true false ") + first + " AB");
}

TEST_F(PayReferencesTest, SalaryClassesAreAddedChangedAndDeletedWithOneQuestion)
{
    TfClase form(dm());
    rr::test::showInFront(form);
    auto* ui = form.ui();
    // On an empty table "Modifica" and "Sterge" do nothing.
    form.jxbf2Click();
    form.jxbf3Click();
    EXPECT_FALSE(dm().tClase.isEditing());
    EXPECT_TRUE(dialogs.texts().empty());
    for (auto [nume, salariu] : {std::pair{"CLASA A", "2500"}, std::pair{"CLASA B", "2500"}}) {
        key(Qt::Key_Insert);
        EXPECT_EQ(focus(), ui->DBEdit1);
        type(nume);
        key(Qt::Key_Return);
        type(salariu);
        key(Qt::Key_Return);   // Enter in the salary confirms
        EXPECT_EQ(dm().tClase.state(), DatasetState::Browse);
    }
    EXPECT_EQ(co().count("clase", "salariul = 2500"), 2);
    rr::test::screenshot(form, "clase");
    // Esc in the name edit of a new row discards it.
    key(Qt::Key_Insert);
    type("CLASA C");
    key(Qt::Key_Escape);
    EXPECT_EQ(co().count("clase"), 2);
    EXPECT_FALSE(ui->Panel2->isEnabled());
    dialogs.answer({true});
    key(Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"SIGUR ?"}));
    EXPECT_EQ(co().count("clase"), 1);
    visitor();
    dialogs.clear();
    form.jxbf1Click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    EXPECT_FALSE(dm().tClase.isEditing());
}

} // namespace

// The occupation picker opens on the id column; digits typed search the code column, letters
// the names, whichever column the current cell is in: the row found is the first of the
// classification (in the order of the codes) that begins with what was typed.
TEST_F(PayReferencesTest, TheOccupationPickerSearchesCodesForDigitsAndNamesForLetters)
{
    TfCataCor form(dm());
    struct Case {
        const char* typed;
        const char* column;
        const char* expected;   // the server's own answer
    } cases[] = {
        {"2631", "cod", "select cod::text from public.cor where cod::text like '2631%' order by cod limit 1"},
        {"11", "cod", "select cod::text from public.cor where cod::text like '11%' order by cod limit 1"},
        {"inginer", "denumire", "select denumire from public.cor where denumire ilike 'inginer%' order by cod limit 1"},
    };
    rr::test::runModal(form, [&] {
        auto* grid = form.ui()->dbg;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            dm().tCor.first();
            grid->setCurrentIndex(grid->model()->index(0, 0));   // the id column
            grid->setFocus();
            rr::test::settle();
            rr::test::type(c.typed);
            const std::string expected = co().scalar(c.expected);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(dm().tCor.field(c.column).asString(), expected);
            EXPECT_EQ(grid->selectedFieldName().toStdString(), c.column);
            rr::test::key(Qt::Key_Escape);   // the search box closes, the row found stays
            EXPECT_EQ(dm().tCor.field(c.column).asString(), expected);
        }
        form.JvXPButton1Click();
    });
}
