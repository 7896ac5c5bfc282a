// The note types of the accounting note ("Tipuri note contabile" of the special-operations
// menu) as an administrator on the test server: a save gives the type one note line per
// obligation once (when the month's notes are split), a failing line refuses the save, a
// delete takes the persons' shares, their intervals and the type's lines with it.

#include "support/WindowTesting.h"

#include "admin/AdministrationForms.h"
#include "admin/NoteSetup.h"
#include "admin/TfConfigurari.h"
#include "contributions/ContributionsForms.h"
#include "contributions/TfNote.h"
#include "ui_TfNote.h"
#include "admin/TfNoteTavrel.h"
#include "admin/TfObligatii.h"
#include "shell/ui/ShowForm.h"
#include "ui_TfConfigurari.h"
#include "ui_TfObligatii.h"
#include "admin/TfOperatiiSpeciale.h"
#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "reference/ReferenceForms.h"
#include "ui_TfNoteTavrel.h"

#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

using namespace rr::admin;

namespace {

[[maybe_unused]] const bool kAsAdministrator = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

class NoteTypes : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        co().exec("delete from :schema.obligatii; delete from :schema.note_cont; delete from :schema.note;"
                  "delete from :schema.persoane_note; delete from :schema.proiecte_intervale;"
                  "insert into :schema.obligatii (nume, id_retinere, identificator, contd, contc) values"
                  " ('Fond salarii brute', -1, 1, '641', '421'), ('Impozit salarii', -1, 4, '421', '444'),"
                  " ('C.A.M.', -1, 13, '646', '436')");
        split(true);
        admin.fNoteTavrel = new TfNoteTavrel(dm(), &owner);
    }
    void split(bool on)
    {
        co().exec(std::string("update :schema.parametri set notedefalcate = ") + (on ? "true" : "false") +
                  " where luna = " + std::to_string(dm().lunaCurenta) + " and anul = " + std::to_string(dm().anulCurent));
    }
    std::string lines(const std::string& type)
    {
        return co().scalar("select string_agg(o.nume || ':' || n.contd || '/' || n.contc || '=' || n.suma, ',' order by o.id)"
                           " from :schema.note_cont n join :schema.obligatii o on o.id = n.id_oblig join :schema.note t on"
                           " t.id = n.id_sectie where t.cod = $1", {type});
    }
    // Opens the note types through the menu's "F" and runs the steps on the form.
    void throughMenu(const std::function<void(TfNoteTavrel&)>& steps)
    {
        TfOperatiiSpeciale menu(dm(), ref, admin, {});
        rr::test::showInFront(menu);
        ASSERT_TRUE(menu.button("F")->isEnabled());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        bool shown = false;
        QTimer::singleShot(0, [&] {
            rr::test::settle();
            shown = admin.fNoteTavrel->isVisible();
            steps(*admin.fNoteTavrel);
            admin.fNoteTavrel->reject();
        });
        QTest::keyClick(&menu, Qt::Key_F);
        EXPECT_TRUE(shown);
        menu.hide();
    }
    void add(TfNoteTavrel& f, const QString& cod, const QString& denumire)
    {
        f.ui()->jx1->click();
        EXPECT_TRUE(f.editing());
        f.ui()->DBEdit1->setText(cod);
        f.ui()->DBEdit2->setText(denumire);
        f.ui()->j1->click();
    }
    QWidget owner;
    rr::reference::ReferenceForms ref;
    AdministrationForms admin;
};

TEST_F(NoteTypes, ASaveGivesTheTypeItsLinesOnceAndADeleteTakesWhatHangsOnIt)
{
    throughMenu([&](TfNoteTavrel& f) {
        add(f, "P1", QString::fromUtf8("Proiect ș 'unu'"));
        EXPECT_FALSE(f.editing());
        rr::test::screenshot(f, "TfNoteTavrel");
        // Saving it again (Modifica, De acord) adds no line.
        f.ui()->jx2->click();
        f.ui()->DBEdit2->setText("Proiect unu");
        f.ui()->j1->click();
        // With the notes not split a new type gets no lines.
        split(false);
        add(f, "P2", "Proiect doi");
        split(true);
    });
    EXPECT_EQ(lines("P1"), "Fond salarii brute:641/421=0,Impozit salarii:421/444=0,C.A.M.:646/436=0");
    EXPECT_EQ(co().scalar("select denumire from :schema.note where cod = 'P1'"), "Proiect unu");
    EXPECT_EQ(lines("P2"), "");
    EXPECT_EQ(co().count("note_cont"), 3);

    // A failing line refuses the whole save with the server's message.
    co().exec("create function :schema.note_fault() returns trigger language plpgsql as $$ begin "
              "if new.contd = '421' then raise exception 'linie refuzata'; end if; return new; end $$;"
              "create trigger note_fault before insert on :schema.note_cont for each row execute function :schema.note_fault()");
    throughMenu([&](TfNoteTavrel& f) {
        add(f, "P3", "Proiect trei");
        EXPECT_TRUE(f.editing()) << "the change stays to be mended";
        f.ui()->j2->click();
    });
    co().exec("drop trigger note_fault on :schema.note_cont; drop function :schema.note_fault()");
    EXPECT_EQ(co().count("note", "cod = 'P3'"), 0);
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts().back().find("linie refuzata"), std::string::npos) << dialogs.texts().back();

    // The delete: shares, their intervals and the lines of P1 go; P2's share stays.
    const std::string p1 = co().scalar("select id from :schema.note where cod = 'P1'");
    const std::string p2 = co().scalar("select id from :schema.note where cod = 'P2'");
    co().exec("insert into :schema.persoane_note (idpers, idnota, procent) values (1, " + p1 + ", 60), (1, " + p2 + ", 40);"
              "insert into :schema.proiecte_intervale (id_persoane_note, dela, panala, procent) select id, date '2021-01-01',"
              " date '2021-01-15', 60 from :schema.persoane_note");
    dialogs.clear();
    dialogs.answer({true});
    throughMenu([&](TfNoteTavrel& f) {
        ASSERT_TRUE(dm().tNoteTavrel.locate("id", {std::stoll(p1)}));
        f.ui()->jx3->click();
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Stergeti ?"});
    EXPECT_EQ(co().count("note", "id = " + p1), 0);
    EXPECT_EQ(co().count("persoane_note"), 1);
    EXPECT_EQ(co().count("proiecte_intervale"), 1);
    EXPECT_EQ(co().count("note_cont"), 0);
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

} // namespace

namespace {

class NoteInit : public NoteTypes {
protected:
    void SetUp() override
    {
        NoteTypes::SetUp();
        co().exec("delete from :schema.obligatii; delete from :schema.note_bugetare");
        for (int i = 1; i <= 10; ++i)
            co().exec("insert into :schema.obligatii (nume, id_retinere, identificator, contd, contc) values ('O" +
                      std::to_string(i) + "', -1, " + std::to_string(i) + ", '6" + std::to_string(i) + "', '4" +
                      std::to_string(i) + "')");
        regime(0);
    }
    void regime(int r)
    {
        co().exec("update :schema.parametri set tipsalarizare = " + std::to_string(r) + " where luna = " +
                  std::to_string(dm().lunaCurenta) + " and anul = " + std::to_string(dm().anulCurent));
    }
    // "Initializare note contabile" of the menu, answered yes.
    void initialise()
    {
        TfOperatiiSpeciale menu(dm(), ref, admin, {});
        rr::test::showInFront(menu);
        ASSERT_TRUE(menu.button("8")->isEnabled());
        dialogs.answer({true});
        menu.button("8")->ActionExecute();
        menu.hide();
    }
    std::string byKey()
    {
        return co().scalar("select string_agg(id_sectie || 'x' || n, ',' order by id_sectie) from (select id_sectie, "
                           "count(*) n from :schema.note_cont group by id_sectie) c");
    }
};

TEST_F(NoteInit, OneLinePerObligationOrPerNoteTypeAndObligation)
{
    split(false);
    initialise();
    EXPECT_EQ(byKey(), "-1x10");
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{kAskInitialiseNotes,
                                        "Initializarea notelor contabile s-a incheiat: 10 linii de nota contabila din 10 "
                                        "obligatii."}));
    split(true);
    co().exec("insert into :schema.note (cod, denumire) values ('A', 'A'), ('B', 'B'), ('C', 'C')");
    dialogs.clear();
    initialise();
    EXPECT_EQ(co().count("note_cont"), 30);
    EXPECT_EQ(dialogs.texts().back(),
              "Initializarea notelor contabile s-a incheiat: 30 linii de nota contabila (3 tipuri de note x 10 obligatii).");
    EXPECT_EQ(co().count("note_cont", "id_sectie = -1"), 0);
    EXPECT_EQ(co().count("note_cont", "suma <> 0"), 0);
    // Refused at the question: nothing changes.
    TfOperatiiSpeciale menu(dm(), ref, admin, {});
    rr::test::showInFront(menu);
    dialogs.answer({false});
    menu.button("8")->ActionExecute();
    EXPECT_EQ(co().count("note_cont"), 30);
}

TEST_F(NoteInit, AVatPayerKeepsItsBudgetLinesAndTheScriptsPlaceholders)
{
    co().exec("insert into :schema.note_bugetare (denumire_capitol) values ('pastrat')");
    co().exec("update :schema.parametri set neplatitor_tva = false where luna = " + std::to_string(dm().lunaCurenta) +
              " and anul = " + std::to_string(dm().anulCurent));
    initialise();
    EXPECT_EQ(co().count("note_bugetare"), 1);
    EXPECT_EQ(NoteCarLine("select :schema,abc from :schema.t where luna = :luna and anul = :anul", "salarii0001", 3, 2021),
              "select salarii0001abc from salarii0001.t where luna = 3 and anul = 2021");
}

TEST_F(NoteInit, AMutualAidFundGetsItsDeductionsObligationsOnceAndEachEmployeeOneShare)
{
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(RIRADUR_BINARY_DIR) / "dist" / "note_car.sql", fs::path(dm().installationFolder) / "note_car.sql",
                  fs::copy_options::overwrite_existing);
    regime(9);
    co().exec("delete from :schema.obligatii; delete from :schema.retineri;"
              "insert into :schema.obligatii (nume, id_retinere, identificator, contd, contc) values ('Avans', -1, 19, '421', '425')");
    const long long ra = std::stoll(co().scalar("insert into :schema.retineri (denumire) values ('A') returning id"));
    const long long rb = std::stoll(co().scalar("insert into :schema.retineri (denumire) values ('B') returning id"));
    const long long kind2 = co().addSection("INDEMNIZATII", 2), kind1 = co().addSection("CAR", 1);
    const long long e2 = co().addEmployees(kind2, 1).at(0), e1 = co().addEmployees(kind1, 1).at(0);
    initialise();
    EXPECT_EQ(co().scalar("select string_agg(identificator || ':' || nume || ':' || contd || '/' || contc, ',' order by "
                          "identificator) from :schema.obligatii where id_retinere in ($1, $2)", {ra, rb}),
              "20:A:421/4282,21:B:421/4282");
    EXPECT_EQ(co().scalar("select string_agg(o.identificator || '@' || n.id_sectie, ',' order by o.identificator, n.id_sectie) "
                          "from :schema.note_cont n join :schema.obligatii o on o.id = n.id_oblig where o.id_retinere > 0"),
              "20@1,20@2,21@1,21@2");
    EXPECT_EQ(co().scalar("select idnota || ':' || procent || ':' || baza from :schema.persoane_note where idpers = $1", {e2}),
              "2:100:true");
    EXPECT_EQ(co().scalar("select idnota || ':' || procent from :schema.persoane_note where idpers = $1", {e1}), "1:100");
    const long long obligations = co().count("obligatii"), shares = co().count("persoane_note"), lines = co().count("note_cont");
    // A second run adds nothing.
    initialise();
    EXPECT_EQ(co().count("obligatii"), obligations);
    EXPECT_EQ(co().count("persoane_note"), shares);
    EXPECT_EQ(co().count("note_cont"), lines);
    EXPECT_EQ(co().count("persoane_note", "procent > 100"), 0);

    // A failing line rolls everything back, naming it.
    std::ofstream(fs::path(dm().installationFolder) / "note_car.sql")
        << "-- prima linie\ndelete from :schema.persoane_note\nselect * from :schema.nu_exista\n";
    dialogs.clear();
    initialise();
    EXPECT_EQ(co().count("persoane_note"), shares);
    EXPECT_EQ(co().count("note_cont"), lines);
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_NE(dialogs.texts()[1].find("note_car.sql, linia 3"), std::string::npos) << dialogs.texts()[1];
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

} // namespace

namespace {

// "Conturi - note" of the settings: only the accounts of an obligation change.
TEST_F(NoteTypes, TheObligationsAccountsChangeFromTheSettings)
{
    TfConfigurari settings(dm());
    TfObligatii obligations(dm());
    settings.setOpenObligations([&] { rr::ShowFormModal(obligations); });
    rr::test::runModal(settings, [&] {
        ASSERT_TRUE(settings.ui()->JvXPButton4->isEnabled());
        rr::test::whenShown<TfObligatii>([&](TfObligatii& f) {
            EXPECT_EQ(f.windowTitle(), "Obligatii");
            ASSERT_TRUE(dm().tObligatii.locate("nume", {std::string("Impozit salarii")}));
            f.StartEdit();
            EXPECT_TRUE(f.editing());
            f.ui()->DBEdit1->setText("4211");
            f.ui()->DBEdit2->setText("4441");
            rr::test::screenshot(f, "TfObligatii");
            f.jx1Click();
            EXPECT_FALSE(f.editing());
            // Renunta keeps what is stored.
            f.StartEdit();
            f.ui()->DBEdit1->setText("999");
            f.jx2Click();
            f.reject();
        });
        settings.ui()->JvXPButton4->click();
        settings.reject();
    });
    EXPECT_EQ(co().scalar("select contd || '/' || contc || ' ' || nume from :schema.obligatii where identificator = 4"),
              "4211/4441 Impozit salarii");
    EXPECT_EQ(co().count("obligatii"), 3);
}

} // namespace

namespace {

// "Configurare note contabile": the split view names a line after its obligation and note type,
// and a line added there gets the note type chosen on its panel; the plain view lists the lines
// of the company and those without a key.
TEST_F(NoteTypes, TheNoteLinesAreEditedInTheirView)
{
    const long long a = *SaveNoteType(dm(), std::nullopt, "P1", "Proiect A");
    const long long b = *SaveNoteType(dm(), std::nullopt, "P2", "Proiect B");
    co().exec("insert into :schema.note_cont (id_oblig, id_sectie, contd, contc, suma) select id, -1, contd, contc, 5 "
              "from :schema.obligatii");
    rr::contributions::TfNote editor(dm());
    TfOperatiiSpeciale menu(dm(), ref, admin, {});
    rr::contributions::PutBehindSpecialOperations(editor, menu);
    rr::test::showInFront(menu);
    ASSERT_TRUE(menu.button("9")->isEnabled());
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(editor.split());
        EXPECT_EQ(dm().qNote.recordCount(), 6);
        EXPECT_EQ(dm().qNote.field("den_nota").asString(), "Fond salarii brute Proiect A");
        rr::test::screenshot(editor, "TfNote");
        editor.Adauga();
        editor.ui()->cb->setCurrentIndex(editor.ui()->cb->findText("C.A.M."));
        editor.ObligationChosen();
        editor.ui()->cbTip->setCurrentIndex(editor.ui()->cbTip->findData(QVariant(b)));
        editor.ui()->DBEdit3->setText("12,5");
        editor.DeAcord();
        EXPECT_FALSE(editor.editing());
        EXPECT_EQ(dm().qNote.recordCount(), 7);
        editor.reject();
    });
    menu.button("9")->ActionExecute();
    EXPECT_EQ(co().scalar("select n.contd || '/' || n.contc || '=' || n.suma from :schema.note_cont n join :schema.obligatii o on "
                          "o.id = n.id_oblig where o.nume = 'C.A.M.' and id_sectie = $1 order by n.id desc limit 1", {b}),
              "646/436=12.5");
    EXPECT_EQ(co().count("note_cont", "id_sectie = $1", {a}), 3);
    // The plain view: the company's three lines; deleting one asks twice.
    split(false);
    dialogs.answer({true, true});
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        EXPECT_FALSE(editor.split());
        EXPECT_EQ(dm().qNote.recordCount(), 3);
        editor.Sterge();
        EXPECT_EQ(dm().qNote.recordCount(), 2);
        editor.reject();
    });
    menu.button("9")->ActionExecute();
    EXPECT_EQ(co().count("note_cont", "id_sectie = -1"), 2);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    menu.hide();
}

} // namespace
