// The employee record: a hire typed through the window with the pay line and calculation base
// the record rules add; every group of fields stored and read back; a bad CNP, a missing name,
// a duplicate personnel number and wrong dates refused with nothing written; the delete with
// its two questions and the visitor who cannot; the co-insured persons; the job lookup's new
// job under both kinds of job list; the buttons of the other windows; single-person mode.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/TfPersonal.h"
#include "reference/TfCataCor.h"
#include "reference/TfFunctii.h"
#include "reference/TfGrila.h"
#include "reference/TNav.h"
#include "ui_TfPersonal.h"

#include <QPushButton>

using rr::data::DatasetState;
using rr::personnel::TfPersonal;
using rr::reference::TNav;
using rr::test::key;

namespace {

// The record is a personnel clerk's window: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

// Any printable text typed key by key into the focused widget.
void typeText(const QString& text)
{
    for (QChar c : text) {
        int k = Qt::Key_unknown;
        if (c.isLetter() && c.unicode() < 128) k = Qt::Key_A + (c.toUpper().unicode() - 'A');
        else if (c.isDigit()) k = Qt::Key_0 + (c.unicode() - '0');
        else if (c == ' ') k = Qt::Key_Space;
        else if (c == '/') k = Qt::Key_Slash;
        else if (c == '.') k = Qt::Key_Period;
        key(k, QString(c));
    }
}

// A CNP of the twelve digits given with its check digit.
std::string withCheckDigit(const std::string& twelve)
{
    static const int weights[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (twelve[i] - '0') * weights[i];
    const int r = sum % 11;
    return twelve + char('0' + (r == 10 ? 1 : r));
}

class PersonalTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        section = co().addSection("PRODUCTIE");
        other = co().addSection("BIROU");
        ids = co().addEmployees(section, 2);
        co().addEmployees(other, 1);
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        dm().tFunctii.refresh();
        // As "Salariati" of the maintenance menu leaves things: the section chosen, its people.
        ASSERT_TRUE(dm().tSectii.locate("id", {section}));
        dm().tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
        dm().tPersonal.setFiltered(true);
        dm().tPersonal.first();
        form = std::make_unique<TfPersonal>(dm());
        admin = dm().administrare;
    }
    // A visitor: the guest right without the administration right.
    void beVisitor(bool on)
    {
        dm().guest = on;
        dm().administrare = on ? false : admin;
    }
    void TearDown() override
    {
        form.reset();
        if (dm().tCoasigurati.isEditing()) dm().tCoasigurati.cancel();
        if (dm().tPersonal.isEditing()) dm().tPersonal.cancel();
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter({});
        dm().guest = false;
        dm().administrare = admin;
        CompanyWindowTest::TearDown();
    }
    Ui::TfPersonal& ui() { return *form->ui(); }
    std::string column(long long id, const std::string& col)
    {
        return co().scalar("select " + col + " from :schema.personal where id = $1", {id});
    }
    // The form shown on the employee, in edit.
    void editEmployee(long long id)
    {
        ASSERT_TRUE(dm().tPersonal.locate("id", {id}));
        rr::test::showInFront(*form);
        key(Qt::Key_Return);
        ASSERT_EQ(dm().tPersonal.state(), DatasetState::Edit);
    }
    // A value typed into a line edit of the record, its old text replaced.
    void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        key(Qt::Key_Backspace);
        typeText(text);
    }
    void enterUntilPosted(int n = 80)
    {
        for (int i = 0; i < n && dm().tPersonal.isEditing(); ++i) key(Qt::Key_Return);
    }

    bool admin = false;
    long long section = 0, other = 0;
    std::vector<long long> ids;
    std::unique_ptr<TfPersonal> form;
};

TEST_F(PersonalTest, AHireTypedThroughTheWindowGetsItsPayLineAndBase)
{
    const std::string cnp = withCheckDigit("185030440123");
    rr::test::showInFront(*form);
    EXPECT_EQ(form->windowTitle(), "Actualizare personal");
    EXPECT_EQ(dm().tPersonal.recordCount(), 2);   // the section's people only
    key(Qt::Key_Insert);
    ASSERT_EQ(dm().tPersonal.state(), DatasetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), ui().e_nume);
    typeText("popescu");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ui().e_prenume);
    typeText("ion");
    key(Qt::Key_Return);
    typeText("v");
    key(Qt::Key_Return);
    // The personnel number the rules propose: after the three of the company.
    EXPECT_EQ(QApplication::focusWidget(), ui().e_marca);
    EXPECT_EQ(ui().e_marca->text(), "4");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ui().e_cnp);
    typeText(QString::fromStdString(cnp));
    key(Qt::Key_Return);
    // Enter through the rest; the last field confirms the row.
    enterUntilPosted();
    ASSERT_EQ(dm().tPersonal.state(), DatasetState::Browse);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();

    const std::string id = co().scalar("select id from :schema.personal where cnp = $1", {cnp});
    ASSERT_FALSE(id.empty());
    const long long pid = std::stoll(id);
    EXPECT_EQ(column(pid, "nume || ' ' || prenume || ' ' || initiala || ' ' || marca"), "POPESCU ION V 4");
    EXPECT_EQ(column(pid, "idsectie"), std::to_string(section));
    EXPECT_EQ(column(pid, "dataangajarii"), co().scalar("select make_date($1, $2, 1)::text",
                                                        {dm().anulCurent, dm().lunaCurenta}));
    EXPECT_EQ(column(pid, "orepezi::int || ' ' || tipcadru || ' ' || platesteimpozit"), "8 3 true");
    // The month's pay line and the calculation base of this employee, one each.
    EXPECT_EQ(co().count("salarizare", "idpers = $1 and luna = $2 and anul = $3",
                         {pid, dm().lunaCurenta, dm().anulCurent}), 1);
    EXPECT_EQ(co().count("bazacalcul", "idpers = $1", {pid}), 1);
    EXPECT_EQ(co().count("salarizare"), 4);
    // The list stands on the new employee.
    EXPECT_EQ(dm().tPersonal.field("id").asLargeInt(), pid);
    EXPECT_EQ(dm().tPersonal.recordCount(), 3);

    // An edit afterwards adds neither.
    key(Qt::Key_Return);
    ASSERT_EQ(dm().tPersonal.state(), DatasetState::Edit);
    form->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(co().count("salarizare", "idpers = $1", {pid}), 1);
    EXPECT_EQ(co().count("bazacalcul", "idpers = $1", {pid}), 1);
}

TEST_F(PersonalTest, EachGroupOfFieldsIsStoredAndReadBack)
{
    co().exec("delete from :schema.functii where denumire = 'STRUNGAR';"
              "delete from :schema.casesanatate where denumire = 'CAS BIHOR';"
              "insert into :schema.functii (denumire) values ('STRUNGAR');"
              "insert into :schema.casesanatate (denumire) values ('CAS BIHOR')");
    dm().tFunctii.refresh();
    dm().tCaseAsigurari.refresh();
    const std::string cnp = withCheckDigit("290112205432");
    struct Text {
        QLineEdit* edit;
        const char* typed;
        const char* column;
        const char* stored;
    };
    editEmployee(ids[0]);
    const Text texts[] = {
        // identity
        {ui().e_nume, "ionescu", "nume", "IONESCU"},
        {ui().e_prenume, "maria", "prenume", "MARIA"},
        {ui().e_initiala, "g", "initiala", "G"},
        {ui().e_cnp, cnp.c_str(), "cnp", cnp.c_str()},
        {ui().e_marca, "77", "marca", "77"},
        // contract
        {ui().e_nr_contract, "12a", "nr_contract", "12A"},
        {ui().e_serie_contract, "bh", "serie_contract", "BH"},
        {ui().e_nr_carte, "345", "nr_carte", "345"},
        {ui().e_serie_carte, "cm", "serie_carte", "CM"},
        {ui().e_nr_itm, "998", "nr_itm", "998"},
        {ui().d_data_itm, "3/2/2020", "data_itm", "2020-02-03"},
        {ui().d_dataangajarii, "1/2/2020", "dataangajarii", "2020-02-01"},
        {ui().d_dataplecarii, "31/12/2030", "dataplecarii", "2030-12-31"},
        {ui().d_dataexpirarii, "30/6/2030", "dataexpirarii", "2030-06-30"},
        {ui().e_tipvenitff2, "2", "tipvenitff2", "2"},
        {ui().e_orepezi, "6.5", "orepezi", "6.5"},
        {ui().e_orenormale, "8", "orenormale", "8"},
        // job and insurance
        {ui().e_cor, "721201", "cor", "721201"},
        {ui().e_tip_asigurat, "26", "tip_asigurat", "26"},
        {ui().e_grupamunca, "2", "grupamunca", "2"},
        {ui().e_tasca, "3", "tasca", "3"},
        {ui().e_indcs, "1", "indcs", "1"},
        // pay and seniority
        {ui().e_normaprescolar, "18", "normaprescolar", "18"},
        {ui().e_vechime_aa, "12", "vechime_aa", "12"},
        {ui().e_vechime_ll, "5", "vechime_ll", "5"},
        {ui().e_vechima_invatamant_aa, "7", "vechima_invatamant_aa", "7"},
        {ui().e_vechime_invatamant_ll, "3", "vechime_invatamant_ll", "3"},
        {ui().e_vechime_munca_aa, "20", "vechime_munca_aa", "20"},
        {ui().e_vechime_munca_ll, "11", "vechime_munca_ll", "11"},
        {ui().e_zilecocuvenite, "25", "zilecocuvenite", "25"},
    };
    for (const Text& t : texts) retype(t.edit, t.typed);
    // The switches: every one turned from its value.
    struct Switch {
        QCheckBox* box;
        const char* column;
    };
    const Switch switches[] = {
        {ui().c_angajatperioadadeterminata, "angajatperioadadeterminata"}, {ui().c_angajatextern, "angajatextern"},
        {ui().c_arefunctiedebaza, "arefunctiedebaza"}, {ui().c_sedepuneff, "sedepuneff"},
        {ui().c_norma_inegala, "norma_inegala"}, {ui().c_pensionar, "pensionar"}, {ui().c_handicapat, "handicapat"},
        {ui().c_efunctionarpublic, "efunctionarpublic"}, {ui().c_platestesomaj, "platestesomaj"},
        {ui().c_platestecas, "platestecas"}, {ui().c_platestecass, "platestecass"},
        {ui().c_platesteimpozit, "platesteimpozit"}, {ui().c_plateste_cci, "plateste_cci"},
        {ui().c_plateste_garantare, "plateste_garantare"}, {ui().c_plateste_fambp, "plateste_fambp"},
        {ui().c_tarifarlamedie, "tarifarlamedie"}, {ui().c_inacord, "inacord"}, {ui().c_bonus_dublu, "bonus_dublu"},
    };
    std::vector<std::string> before;
    for (const Switch& s : switches) {
        before.push_back(column(ids[0], "coalesce(" + std::string(s.column) + ", false)::text"));
        s.box->click();
    }
    // The lists: contract kind 4, staff category 1; a tax exemption (kept: tax is not paid now).
    struct Choice {
        rr::controls::DbComboBox* combo;
        int index;
        const char* column;
        const char* stored;
    };
    const Choice choices[] = {
        {ui().cb_tip_contract, 3, "tip_contract", "4"},
        {ui().cb_tipcadru, 0, "tipcadru", "1"},
        {ui().cb_motiv_scutire_impozit, 3, "motiv_scutire_impozit", "3"},
    };
    for (const Choice& c : choices) {
        c.combo->setCurrentIndex(c.index);
        emit c.combo->activated(c.index);
    }
    // The job and the health house through their lookups: the job title follows the job.
    ui().ODBAutoCompletitionEdit1->setFocus(Qt::OtherFocusReason);
    typeText("strung");
    key(Qt::Key_Return);
    EXPECT_EQ(ui().e_functia->text(), "STRUNGAR");
    ui().ODBAutoCompletitionEdit2->setFocus(Qt::OtherFocusReason);
    typeText("cas b");
    key(Qt::Key_Return);

    form->nav().PressButton(TNav::DeAcord);
    ASSERT_EQ(dm().tPersonal.state(), DatasetState::Browse);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    for (const Text& t : texts) EXPECT_EQ(column(ids[0], t.column), t.stored) << t.column;
    for (size_t i = 0; i < std::size(switches); ++i)
        EXPECT_NE(column(ids[0], switches[i].column), before[i]) << switches[i].column;
    for (const Choice& c : choices) EXPECT_EQ(column(ids[0], c.column), c.stored) << c.column;
    EXPECT_EQ(column(ids[0], "id_functie"), co().scalar("select id from :schema.functii where denumire = 'STRUNGAR'"));
    EXPECT_EQ(column(ids[0], "functia"), "STRUNGAR");
    EXPECT_EQ(column(ids[0], "idcasaasigurari"), co().scalar("select id from :schema.casesanatate where denumire = 'CAS BIHOR'"));
    // Read back by the window: the dates as the program writes them.
    EXPECT_EQ(ui().d_dataangajarii->text(), "1/2/2020");
    EXPECT_EQ(ui().cb_tip_contract->currentText(), "CONTRACT DE MUNCA TEMPORARA");

    // Tax paid again: the exemption goes (the record's rule while the window is in front).
    key(Qt::Key_Return);
    ui().c_platesteimpozit->click();
    form->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(column(ids[0], "platesteimpozit::text || ' ' || motiv_scutire_impozit"), "true 0");
}

// A personnel clerk marks an employee exempt from the minimum contribution base through the
// record's list of exceptions.
TEST_F(PersonalTest, APersonnelClerkChoosesTheExceptionFromTheMinimumBase)
{
    auto* combo = ui().cb_exceptie_baza_minima;
    const std::vector<std::pair<int, std::string>> choices = {{1, "Elev sau student sub 26 de ani"},
                                                              {5, "Mai multe contracte (declaratie lunara)"},
                                                              {0, "Fara exceptie"}};
    EXPECT_EQ(combo->count(), 6);
    for (const auto& [index, caption] : choices) {
        SCOPED_TRACE(caption);
        editEmployee(ids[0]);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        if (index == 1) rr::test::screenshot(*form, "personal-exceptie-baza-minima");
        form->nav().PressButton(TNav::DeAcord);
        ASSERT_EQ(dm().tPersonal.state(), DatasetState::Browse);
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
        EXPECT_EQ(column(ids[0], "exceptie_baza_minima"), std::to_string(index));
        // read back by the window from the record, after another employee was shown
        ASSERT_TRUE(dm().tPersonal.locate("id", {ids[1]}));
        EXPECT_EQ(combo->currentText().toStdString(), "Fara exceptie");
        ASSERT_TRUE(dm().tPersonal.locate("id", {ids[0]}));
        EXPECT_EQ(combo->currentText().toStdString(), caption);
    }
}

TEST_F(PersonalTest, WhatIsWrongIsRefusedWithItsMessageAndNothingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(Ui::TfPersonal&)> fill;
        std::string message;
    };
    const std::string good = withCheckDigit("185030440123");
    std::string badDigit = good;
    badDigit[12] = char('0' + (badDigit[12] - '0' + 1) % 10);
    const std::string noSuchDay = withCheckDigit("185023040123");   // 30 February
    const Case cases[] = {
        {"a wrong check digit", [&](Ui::TfPersonal& u) { u.e_cnp->setFocus(); typeText(QString::fromStdString(badDigit)); },
         "CNP-ul introdus nu este corect: cifra de control este gresita!"},
        {"an impossible birth date", [&](Ui::TfPersonal& u) { u.e_cnp->setFocus(); typeText(QString::fromStdString(noSuchDay)); },
         "CNP-ul introdus nu este corect: data nasterii (30.02.85) nu exista!"},
        {"a short CNP", [&](Ui::TfPersonal& u) { u.e_cnp->setFocus(); typeText("18503"); },
         "CNP-ul trebuie sa aiba exact 13 cifre!"},
        {"no name",
         [&](Ui::TfPersonal& u) {
             u.e_nume->selectAll();
             key(Qt::Key_Backspace);
             u.e_prenume->setFocus();
             typeText("ion");
         },
         "Introduceti numele salariatului!"},
        {"a personnel number of another employee",
         [&](Ui::TfPersonal& u) {
             u.e_marca->setFocus();
             u.e_marca->selectAll();
             key(Qt::Key_Backspace);
             typeText("1");
         },
         "Marca 1 este data deja salariatului NUME1 PRENUME1! Alegeti alta marca."},
        {"an end before the start",
         [&](Ui::TfPersonal& u) {
             u.d_dataangajarii->setFocus();
             u.d_dataangajarii->selectAll();
             typeText("1/3/2024");
             u.d_dataplecarii->setFocus();
             typeText("28/2/2024");
         },
         "Data plecarii nu poate fi inaintea datei angajarii!"},
        {"a date that does not exist",
         [&](Ui::TfPersonal& u) {
             u.d_dataplecarii->setFocus();
             typeText("31/4/2024");
         },
         "Data de la \"Data plecarii\" nu este corecta (z/l/aaaa)!"},
        {"a fixed term without its end",
         [&](Ui::TfPersonal& u) { u.c_angajatperioadadeterminata->click(); },
         "Introduceti data expirarii contractului pe perioada determinata!"},
    };
    rr::test::showInFront(*form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        key(Qt::Key_Insert);
        ASSERT_EQ(dm().tPersonal.state(), DatasetState::Insert);
        ui().e_nume->setFocus();
        typeText("nou");
        c.fill(ui());
        form->nav().PressButton(TNav::DeAcord);
        // Refused: the row is still pending and nothing reached the server.
        EXPECT_EQ(dm().tPersonal.state(), DatasetState::Insert);
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_EQ(dialogs.texts().front(), c.message);
        EXPECT_EQ(co().count("personal"), 3);
        EXPECT_EQ(co().count("salarizare"), 3);
        EXPECT_EQ(co().count("bazacalcul"), 0);
        // Giving the new employee up is asked first.
        dialogs.clear();
        dialogs.answer({true});
        form->nav().PressButton(TNav::Renunta);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Salariatul nou nu a fost salvat.\nDoriti sa renuntati la el?"});
        EXPECT_EQ(dm().tPersonal.state(), DatasetState::Browse);
    }
    // An edit of a stored employee is refused the same way and the row keeps its values.
    dialogs.clear();
    editEmployee(ids[0]);
    retype(ui().e_cnp, QString::fromStdString(badDigit));
    form->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(dm().tPersonal.state(), DatasetState::Edit);
    EXPECT_EQ(QApplication::focusWidget(), ui().e_cnp);
    EXPECT_EQ(column(ids[0], "cnp"), "1800101000001");
    // Enter in the CNP field tells it at once and keeps the focus there.
    dialogs.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ui().e_cnp);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), "CNP-ul introdus nu este corect: cifra de control este gresita!");
    form->nav().PressButton(TNav::Renunta);
}

TEST_F(PersonalTest, TheCnpCheckKnowsTheCenturiesAndTheCheckDigit)
{
    struct Case {
        std::string cnp;
        bool valid;
    };
    const Case cases[] = {
        {withCheckDigit("185030440123"), true},    // 4 March 1985
        {withCheckDigit("600022940123"), true},    // 29 February 2000 (5/6: 2000s)
        {withCheckDigit("100022940123"), false},   // 29 February 1900: no such day
        {withCheckDigit("700022940123"), true},    // a resident: either century
        {withCheckDigit("185130440123"), false},   // month 13
        {withCheckDigit("085030440123"), false},   // first digit 0
        {"1850304401231", withCheckDigit("185030440123") == "1850304401231"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfPersonal::cnpProblem(QString::fromStdString(c.cnp)).isEmpty(), c.valid) << c.cnp;
}

TEST_F(PersonalTest, DeleteAsksTwiceAndTheVisitorCannot)
{
    co().exec("insert into :schema.coasigurati (idpers, nume, tip) values (" + std::to_string(ids[0]) + ", 'COPIL', 2);"
              "insert into :schema.bazacalcul (idpers) values (" + std::to_string(ids[0]) + ")");
    dm().tCoasigurati.refresh();
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[0]}));
    rr::test::showInFront(*form);
    // The second question answered "no": everything stays.
    dialogs.answer({true, false});
    key(Qt::Key_Delete);
    EXPECT_EQ(co().count("personal", "id = $1", {ids[0]}), 1);
    // Both answered "yes": the employee goes with what is his (the record's rule).
    dialogs.clear();
    dialogs.answer({true, true});
    key(Qt::Key_Delete);
    const auto texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Doriti stergerea inregistrarii curente?");
    EXPECT_EQ(texts[1], "SIGUR ?");
    EXPECT_EQ(co().count("personal", "id = $1", {ids[0]}), 0);
    for (const char* t : {"salarizare", "coasigurati", "bazacalcul"})
        EXPECT_EQ(co().count(t, "idpers = $1", {ids[0]}), 0) << t;
    EXPECT_EQ(co().count("personal"), 2);

    // A visitor is refused the delete, the edit and the hire.
    beVisitor(true);
    for (int k : {int(Qt::Key_Delete), int(Qt::Key_Return), int(Qt::Key_Insert)}) {
        dialogs.clear();
        form->list()->setFocus();
        key(k);
        ASSERT_EQ(dialogs.texts().size(), 1u) << k;
        EXPECT_EQ(dialogs.texts().front(), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
        EXPECT_EQ(dm().tPersonal.state(), DatasetState::Browse);
    }
    EXPECT_EQ(co().count("personal"), 2);
}

TEST_F(PersonalTest, CoInsuredPersonsAreAddedChangedAndDeleted)
{
    const std::string childCnp = withCheckDigit("512061540123");
    editEmployee(ids[0]);
    EXPECT_FALSE(ui().panelCoasigurati->isEnabled());
    ASSERT_TRUE(ui().btnCoAdauga->isEnabled());
    ui().btnCoAdauga->click();
    ASSERT_EQ(dm().tCoasigurati.state(), DatasetState::Insert);
    EXPECT_TRUE(ui().panelCoasigurati->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), ui().co_nume);
    typeText("pop");
    key(Qt::Key_Return);
    typeText("ana");
    key(Qt::Key_Return);
    // A wrong CNP first: refused, the row stays pending.
    std::string wrongCnp = childCnp;
    wrongCnp[12] = char('0' + (wrongCnp[12] - '0' + 1) % 10);
    typeText(QString::fromStdString(wrongCnp));
    ui().co_tip->setCurrentIndex(1);
    emit ui().co_tip->activated(1);
    ui().btnCoDeAcord->click();
    EXPECT_EQ(dm().tCoasigurati.state(), DatasetState::Insert);
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_EQ(dialogs.texts().back(), "CNP-ul introdus nu este corect: cifra de control este gresita!");
    EXPECT_EQ(co().count("coasigurati"), 0);
    retype(ui().co_cnp, QString::fromStdString(childCnp));
    ui().cd_startintretinere->setFocus();
    typeText("15/6/2012");
    // Enter through the last fields confirms the person; the employee stays in edit.
    for (int i = 0; i < 5 && dm().tCoasigurati.isEditing(); ++i) key(Qt::Key_Return);
    ASSERT_EQ(dm().tCoasigurati.state(), DatasetState::Browse);
    EXPECT_EQ(dm().tPersonal.state(), DatasetState::Edit);
    EXPECT_EQ(co().scalar("select idpers || ' ' || nume || ' ' || prenume || ' ' || cnp || ' ' || tip || ' ' || "
                          "seraporteazalacass || ' ' || esteinintretinere || ' ' || startintretinere "
                          "from :schema.coasigurati"),
              std::to_string(ids[0]) + " POP ANA " + childCnp + " 2 false true 2012-06-15");
    EXPECT_EQ(dm().tCoasigurati.recordCount(), 1);

    // Changed: the spouse, reported to the health fund, no longer a dependant.
    ui().btnCoModifica->click();
    ASSERT_EQ(dm().tCoasigurati.state(), DatasetState::Edit);
    ui().co_tip->setCurrentIndex(0);
    emit ui().co_tip->activated(0);
    ui().co_seraporteazalacass->click();
    ui().co_esteinintretinere->click();
    ui().btnCoDeAcord->click();
    EXPECT_EQ(co().scalar("select tip || ' ' || seraporteazalacass || ' ' || esteinintretinere from :schema.coasigurati"),
              "1 true false");
    form->nav().PressButton(TNav::DeAcord);

    // Another employee sees none of them.
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[1]}));
    rr::test::settle();
    EXPECT_EQ(dm().tCoasigurati.recordCount(), 0);
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[0]}));
    EXPECT_EQ(dm().tCoasigurati.recordCount(), 1);

    // A visitor is refused the co-insured too.
    beVisitor(true);
    dialogs.clear();
    form->coAdd();
    form->coDelete();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !",
                                                         "Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    EXPECT_EQ(dm().tCoasigurati.state(), DatasetState::Browse);
    beVisitor(false);

    // Deleted after both questions.
    key(Qt::Key_Return);
    ASSERT_EQ(dm().tPersonal.state(), DatasetState::Edit);
    dialogs.clear();
    dialogs.answer({true, true});
    ui().btnCoSterge->click();
    EXPECT_EQ(co().count("coasigurati"), 0);
    EXPECT_TRUE(dialogs.allAnswered());
    form->nav().PressButton(TNav::Renunta);
}

TEST_F(PersonalTest, AJobMissingFromTheLookupIsAddedByTheEditorOfThePayRegime)
{
    const std::string month = "luna = " + std::to_string(dm().lunaCurenta) + " and anul = " + std::to_string(dm().anulCurent);
    const std::string regimeBefore = co().scalar("select coalesce(tipsalarizare, 0) from :schema.parametri where " + month);
    if (co().count("trepte_ierarhice", "id = 1") == 0)
        co().exec("insert into :schema.trepte_ierarhice (id, denumire) values (1, 'DEBUTANT')");
    dm().tTrepteIerarhice.refresh();
    rr::reference::TfFunctii functii(dm());
    rr::reference::TfGrila grila(dm());
    form->setJobEditors(&functii, &grila);
    struct Case {
        int regime;
        const char* typed;
        rr::reference::ReferenceEditor* expected;
        const char* listed;   // the text the lookup shows afterwards
    };
    const Case cases[] = {
        {0, "qzfrezor", &functii, "QZFREZOR"},
        {2, "wysudor", &grila, "WYSUDOR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regime);
        co().exec("update :schema.parametri set tipsalarizare = " + std::to_string(c.regime) + " where " + month);
        dm().tParametrii.refresh();
        // A new window for each case: the offscreen platform does not activate one shown again.
        form = std::make_unique<TfPersonal>(dm());
        form->setJobEditors(&functii, &grila);
        form->prepareJobLookup();
        editEmployee(ids[0]);
        rr::reference::ReferenceEditor* opened = nullptr;
        QTimer::singleShot(0, [&] {
            rr::test::settle();
            if (functii.isVisible()) opened = &functii;
            if (grila.isVisible()) opened = &grila;
            if (!opened) return;
            // The editor opens on the first letter, which begins no job: the rest of the name
            // is typed there.
            typeText(QString(c.typed).mid(1));
            opened->nav().PressButton(TNav::DeAcord);
        });
        ui().ODBAutoCompletitionEdit1->setFocus(Qt::OtherFocusReason);
        ui().ODBAutoCompletitionEdit1->selectAll();
        typeText(QString(c.typed).left(1));
        EXPECT_EQ(opened, c.expected);
        const std::string job = co().scalar("select id from :schema.functii where denumire = upper($1)", {std::string(c.typed)});
        ASSERT_FALSE(job.empty());
        EXPECT_TRUE(ui().ODBAutoCompletitionEdit1->text().startsWith(c.listed)) << ui().ODBAutoCompletitionEdit1->text().toStdString();
        // Back in the record (the offscreen platform does not give the window back by itself),
        // Enter takes the job.
        form->activateWindow();
        rr::test::settle();
        EXPECT_EQ(QApplication::focusWidget(), ui().ODBAutoCompletitionEdit1);
        key(Qt::Key_Return);
        EXPECT_EQ(ui().e_functia->text(), c.listed);
        form->nav().PressButton(TNav::DeAcord);
        ASSERT_EQ(dm().tPersonal.state(), DatasetState::Browse);
        EXPECT_EQ(column(ids[0], "id_functie"), job);
        EXPECT_EQ(column(ids[0], "functia"), c.listed);
        form->hide();
        form->resetJobLookup();
        EXPECT_EQ(ui().ODBAutoCompletitionEdit1->GetListField(), "denumire");
        EXPECT_EQ(ui().ODBAutoCompletitionEdit1->GetListSource(), &dm().sFunctii);
    }
    co().exec("update :schema.parametri set tipsalarizare = " + regimeBefore + " where " + month);
    dm().tParametrii.refresh();
}

TEST_F(PersonalTest, TheButtonsOfOtherWindowsNeedTheirOpenersAndTheRowInEdit)
{
    editEmployee(ids[0]);
    // Nothing set: visibly disabled.
    for (QPushButton* b : {ui().JvXPButton2, ui().JvXPButton3, ui().btndetasare, ui().btnCautaCor})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    form->nav().PressButton(TNav::Renunta);

    int schedules = 0, secondments = 0;
    std::string secondmentOf;
    form->openSchedule = [&] {
        ++schedules;
        // The schedule writes into the row being edited.
        dm().tPersonal.field("sambata") = true;
    };
    form->openSecondment = [&] {
        ++secondments;
        secondmentOf = dm().qdetasat.active() ? dm().qdetasat.paramByName("idpers").value().toParamText().value_or("") : "closed";
    };
    form->pickInsuredCategory = [] { return std::optional<int>(26); };
    form->openersChanged();
    // Browsing: the record's panel waits for the edit.
    EXPECT_FALSE(ui().JvXPButton2->isEnabled());
    EXPECT_FALSE(ui().JvXPButton3->isEnabled());
    key(Qt::Key_Return);
    ASSERT_EQ(dm().tPersonal.state(), DatasetState::Edit);
    for (QPushButton* b : {ui().JvXPButton2, ui().JvXPButton3, ui().btndetasare})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(ui().btnCautaCor->isEnabled());   // no COR picker given
    ui().JvXPButton2->click();
    ui().JvXPButton3->click();
    EXPECT_EQ(ui().e_tip_asigurat->text(), "26");
    ui().btndetasare->click();
    EXPECT_EQ(secondmentOf, std::to_string(ids[0]));
    EXPECT_FALSE(dm().qdetasat.active());
    form->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(schedules, 1);
    EXPECT_EQ(secondments, 1);
    EXPECT_EQ(column(ids[0], "sambata::text || ' ' || tip_asigurat"), "true 26");
    // A category picker closed without a choice leaves the category as it was.
    form->pickInsuredCategory = [] { return std::optional<int>(); };
    key(Qt::Key_Return);
    ui().JvXPButton3->click();
    form->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(column(ids[0], "tip_asigurat"), "26");
}

TEST_F(PersonalTest, TheCorPickerWritesTheCodeOfTheRowInEditAndTheFocusGoesToIt)
{
    co().setupDb().exec("insert into public.cor (id, cod, denumire) select 999901, 999901, 'INCERCATOR COR' "
                        "where not exists (select 1 from public.cor where cod = 999901)");
    if (dm().tCor.active()) dm().tCor.refresh();
    rr::reference::TfCataCor cor(dm());
    form->setCorForm(&cor);
    editEmployee(ids[0]);
    ASSERT_TRUE(ui().btnCautaCor->isEnabled());
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        ASSERT_TRUE(cor.isVisible());
        ASSERT_TRUE(dm().tCor.locate("cod", {999901}));
        cor.j1Click();   // "&Adauga cor"
    });
    ui().btnCautaCor->click();
    form->activateWindow();
    rr::test::settle();
    EXPECT_EQ(ui().e_cor->text(), "999901");
    EXPECT_TRUE(ui().e_cor->hasFocus());
    form->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(column(ids[0], "cor"), "999901");
    // Browsing: the picker waits for the edit.
    EXPECT_FALSE(ui().btnCautaCor->isEnabled());
    co().setupDb().exec("delete from public.cor where cod = 999901");
}

TEST_F(PersonalTest, SinglePersonModeOpensTheEmployeeInEdit)
{
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[1]}));
    form->setSinglePerson(true);
    rr::test::showInFront(*form);
    EXPECT_EQ(dm().tPersonal.state(), DatasetState::Edit);
    EXPECT_EQ(dm().tPersonal.field("id").asLargeInt(), ids[1]);
    EXPECT_EQ(form->windowTitle(), "Actualizare personal pentru : NUME2 PRENUME2");
    EXPECT_FALSE(form->list()->isEnabled());
    EXPECT_TRUE(ui().panel->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), ui().e_nume);
    // The co-insured shown are the person's.
    EXPECT_EQ(dm().tCoasigurati.filter(), "idpers = '" + std::to_string(ids[1]) + "'");
    retype(ui().e_prenume, "PAUL");
    form->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(column(ids[1], "prenume"), "PAUL");
    // Still the one person.
    EXPECT_FALSE(form->list()->isEnabled());
    form->hide();
    EXPECT_EQ(form->windowTitle(), "Actualizare personal");
}

TEST_F(PersonalTest, AFilledRecordLooksRight)
{
    co().exec("delete from :schema.functii where denumire = 'STRUNGAR';"
              "delete from :schema.casesanatate where denumire = 'CAS BIHOR';"
              "insert into :schema.functii (denumire) values ('STRUNGAR');"
              "insert into :schema.casesanatate (denumire) values ('CAS BIHOR');"
              "update :schema.personal set cnp = '" + withCheckDigit("185030440123") +
              "', initiala = 'V', tip_contract = 1, nr_contract = '12', serie_contract = 'A', nr_itm = '345', "
              "data_itm = '2020-02-03', dataangajarii = '2020-02-01', functia = 'STRUNGAR', cor = '722204', "
              "id_functie = (select id from :schema.functii where denumire = 'STRUNGAR'), "
              "idcasaasigurari = (select id from :schema.casesanatate where denumire = 'CAS BIHOR'), "
              "tipcadru = 3, tip_asigurat = 1, motiv_scutire_impozit = '0', grupamunca = 3, tasca = 1, "
              "vechime_aa = 12, vechime_ll = 4, zilecocuvenite = 21, orepezi = 8, orenormale = 8, "
              "platestesomaj = true, platestecas = true, platestecass = true, platesteimpozit = true, "
              "plateste_cci = true, plateste_garantare = true, plateste_fambp = true, arefunctiedebaza = true, "
              "sedepuneff = true where id = " + std::to_string(ids[0]) + ";"
              "insert into :schema.coasigurati (idpers, nume, prenume, cnp, tip, seraporteazalacass, esteinintretinere) "
              "values (" + std::to_string(ids[0]) + ", 'NUME1', 'ANA', '" + withCheckDigit("612061540123") +
              "', 2, false, true)");
    dm().tFunctii.refresh();
    dm().tCaseAsigurari.refresh();
    dm().tCoasigurati.refresh();
    dm().tPersonal.refresh();
    form->openSchedule = [] {};
    form->openSecondment = [] {};
    form->pickInsuredCategory = [] { return std::optional<int>(); };
    editEmployee(ids[0]);
    rr::test::screenshot(*form, "personal");
    EXPECT_EQ(ui().ODBAutoCompletitionEdit1->text(), "STRUNGAR");
    EXPECT_EQ(ui().ODBAutoCompletitionEdit2->text(), "CAS BIHOR");
    EXPECT_EQ(dm().tCoasigurati.recordCount(), 1);
    form->nav().PressButton(TNav::Renunta);
}

} // namespace
