// The teams form "Brask" through the maintenance menu with the brask switch on, as a payroll
// clerk: the lists follow the section, compartments and teams added through their dialogs,
// persons placed in a compartment and then in a team, the direct-team links with
// "Formatie deja adaugata!!!", the four K commands of the variant and a delete with its links.

#include "support/WindowTesting.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "reference/Organizare.h"
#include "reference/ReferenceForms.h"
#include "reference/TfBrask.h"
#include "reference/TfCompartimente.h"
#include "reference/TfFormatii.h"
#include "reference/TfFormatiiDirecti.h"
#include "reference/TfOperatiiBancaDate.h"
#include "reference/TfSelPersoane2.h"
#include "ui_TfBrask.h"
#include "ui_TfCompartimente.h"
#include "ui_TfFormatii.h"
#include "ui_TfFormatiiDirecti.h"

#include "controls/TVeskoButton.h"
#include "preview/Report.h"
#include "support/PdfReadBack.h"

#include <QPushButton>
#include <QtTest/QTest>

using namespace rr::reference;
using rr::data::Value;

// Walks one long scenario through the teams form, with real dialogs over a company database. The
// fixture builds the forms, wires the sub-dialogs into the main one, hands them to the maintenance
// menu and turns the brask switch on. openBrask then opens the form by its menu key and runs the
// steps while it is up. Each handler for a dialog is set before the click that opens it, since the
// lines after the click already look at the result. The steps build on each other: the teams are
// needed for the links, the links and the labour value for K, and all of it for the delete.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

namespace {

class BraskTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because dm() and co() are used from the next line on.
        CompanyWindowTest::SetUp();
        auto& d = dm();
        f.fSelPersoane2 = new TfSelPersoane2(d, &owner);
        f.fCompartimente = new TfCompartimente(&owner);
        f.fFormatii = new TfFormatii(d, &owner);
        f.fFormatiiDirecti = new TfFormatiiDirecti(d, &owner);
        f.fBrask = new TfBrask(d, co().modules().extra_dm(), &owner);
        // The main form opens its sub-dialogs through these pointers, so the four must exist
        // before this call, and the call must come before the menu can show the form.
        f.fBrask->setDialogs(f.fCompartimente, f.fFormatii, f.fFormatiiDirecti, f.fSelPersoane2);
        menu = std::make_unique<TfOperatiiBancaDate>(d, f, nullptr);
        scope = std::make_unique<OrgScope>(OrgScope::of(d));
        section = co().addSection("SECTIA B");
        other = co().addSection("SECTIA C");
        // The month's norm and a job title go in by SQL. This update reaches only the persons
        // already there; person() gives the title to those added later.
        co().exec("update :schema.parametri set zilelucratoare = 21, normamedie = 168.67;"
                  "insert into :schema.functii (denumire) values ('MUNCITOR');"
                  "update :schema.personal set id_functie = (select max(id) from :schema.functii)");
        // The switch is a field of the data module, not of a form, so TearDown has to put it back
        // to false.
        d.brask = true;
        // The two sections were added behind the dataset's back; without this read onSection could
        // not count on finding them.
        d.tSectii.refresh();
    }
    void TearDown() override
    {
        dm().brask = false;
        menu.reset();
        scope.reset();
        CompanyWindowTest::TearDown();
    }
    const std::string& p() { return co().prefix(); }
    // Adds one employee to the test section with a given tarifar and 168 hours worked, which is 21
    // working days of 8 hours. The K checks below rely on these tariffs entering in full.
    long long person(int tarifar)
    {
        const long long id = co().addEmployees(section, 1).front();
        dm().db.execParams("update " + p() + "personal set id_functie = (select max(id) from " + p() + "functii) where id = $1", {id});
        dm().db.execParams("update " + p() + "salarizare set tarifar = $2, orelucrate = 168 where idpers = $1", {id, tarifar});
        return id;
    }
    // Opens the form as the clerk does, with the A key of the menu, and runs the steps inside it.
    // The handler is registered before the key press, because the code after the press expects the
    // form to be closed again.
    void openBrask(const std::function<void(TfBrask&)>& steps)
    {
        rr::test::showInFront(*menu);
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
        ASSERT_TRUE(menu->button("A")->isEnabled());
        rr::test::whenShown<TfBrask>([&](TfBrask& b) {
            steps(b);
            // A failed ASSERT inside the steps returns only from that lambda, so control still
            // arrives here. Closing the form then lets the key press return instead of leaving the
            // test waiting on an open window.
            if (b.isVisible()) b.reject();
        });
        QTest::keyClick(menu.get(), Qt::Key_A);
        menu->close();
        EXPECT_FALSE(dm().qPersonal.active());   // the menu closes the person list after the form
    }
    // Makes a section current in the shared dataset, then lets pending events run so that the
    // form's lists have followed before they are counted.
    void onSection(long long id)
    {
        ASSERT_TRUE(dm().tSectii.locate("id", {Value(id)}));
        rr::test::settle();
    }

    QWidget owner;
    ReferenceForms f;
    std::unique_ptr<TfOperatiiBancaDate> menu;
    std::unique_ptr<OrgScope> scope;
    long long section = 0, other = 0;
};

// Persons a (3000), b (2000) and c (1000, the foreman) end up in the direct team and d (3000)
// straight in the compartment. The numbers are chosen so that K comes out as exactly 2.
TEST_F(BraskTest, TheTeamsFormKeepsTheOrganisationAndComputesK)
{
    const long long a = person(3000), b = person(2000), c = person(1000), d = person(3000);
    // A compartment in the other section serves as a control: its K must still be 0 after the
    // compartments of this section are computed.
    const long long elsewhere = AddOrgRow(*scope, OrgLevel::Compartment, other, "ALTA SECTIE", "", "", 0);
    auto& x = co().modules().extra_dm();
    openBrask([&](TfBrask& t) {
        onSection(section);
        EXPECT_EQ(x.qCompartimente.recordCount(), 0);
        t.ui()->JvXPButton1->click();   // no compartment: no team
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Adaugati mai intai un compartiment!!!"}));
        // Collected texts pile up, so they are cleared before each part that compares the whole
        // list.
        dialogs.clear();

        // a compartment through its dialog
        rr::test::whenShown<TfCompartimente>([](TfCompartimente& dlg) {
            dlg.ui()->DBEdit1->setText("Productie");   // stored as typed
            rr::test::screenshot(dlg, "TfCompartimente");
            dlg.ui()->jb1->click();
        });
        t.ui()->JvXPButton4->click();
        ASSERT_EQ(x.qCompartimente.recordCount(), 1);
        EXPECT_EQ(x.qCompartimente.field("denumire").asString(), "Productie");
        const long long comp = x.qCompartimente.field("id").asLargeInt();

        // a direct team with its foreman, an indirect team
        rr::test::whenShown<TfFormatii>([&](TfFormatii& dlg) {
            EXPECT_EQ(dlg.ui()->DBLookupComboBox1->currentText(), "Productie");
            dlg.ui()->DBEdit1->setText("ECHIPA A");
            dlg.ui()->DBEdit2->setText("A1");
            // The person picker opens from within the team dialog, so its handler is nested here.
            // The choice is the current row of dm().qPersonal at the moment of accepting, hence
            // the locate before done().
            rr::test::whenShown<TfSelPersoane2>([&](TfSelPersoane2& pick) {
                ASSERT_TRUE(dm().qPersonal.locate("id", {Value(c)}));
                pick.done(QDialog::Accepted);
            });
            dlg.ui()->JvXPButton11->click();
            rr::test::screenshot(dlg, "TfFormatii");
            dlg.ui()->jb1->click();
        });
        t.ui()->JvXPButton1->click();
        rr::test::whenShown<TfFormatii>([&](TfFormatii& dlg) {
            dlg.ui()->DBEdit1->setText("SUPORT");
            dlg.ui()->rbIndirecti->setChecked(true);
            dlg.ui()->jb1->click();
        });
        t.ui()->JvXPButton1->click();
        ASSERT_EQ(x.qFormatii.recordCount(), 2);
        const long long echipa = std::stoll(co().scalar("select id from " + p() + "formatii where denumire = 'ECHIPA A'"));
        const long long suport = std::stoll(co().scalar("select id from " + p() + "formatii where denumire = 'SUPORT'"));
        // One text checks three columns: the foreman's id, tip 0 for a team left at the dialog's
        // preset kind, and the typed code.
        EXPECT_EQ(co().scalar("select idsef || '/' || tip || '/' || cod from " + p() + "formatii where id = $1", {echipa}),
                  std::to_string(c) + "/0/A1");

        // persons: d straight in the compartment, then a, b, c in the team (c its foreman)
        auto place = [&](QPushButton* button, long long who) {
            rr::test::whenShown<TfSelPersoane2>([&, who](TfSelPersoane2& pick) {
                ASSERT_TRUE(dm().qPersonal.locate("id", {Value(who)}));
                pick.done(QDialog::Accepted);
            });
            button->click();
        };
        // a goes into the compartment first on purpose, so that the later placing in the team has
        // something to move.
        place(t.ui()->JvXPButton7, d);
        place(t.ui()->JvXPButton7, a);
        EXPECT_EQ(x.qPersoaneCompartimente.recordCount(), 2);
        // The team buttons act on the current row of qFormatii, and SUPORT was added last, so
        // ECHIPA A is made current first.
        ASSERT_TRUE(x.qFormatii.locate("id", {Value(echipa)}));
        rr::test::settle();
        EXPECT_EQ(t.ui()->Edit1->text().toStdString(),
                  co().scalar("select nume || ' ' || prenume from " + p() + "personal where id = $1", {c}));
        for (long long who : {a, b, c}) place(t.ui()->JvXPButton9, who);
        EXPECT_EQ(x.qPersoaneFormatii.recordCount(), 3);
        // placing in a team took a out of the compartment
        EXPECT_EQ(co().scalar("select idcompartiment || '/' || idformatie from " + p() + "personal where id = $1", {a}),
                  "-1/" + std::to_string(echipa));
        // The move changed the compartment's persons from the team side. After this read only d is
        // left in the list.
        t.refreshCompartment();
        EXPECT_EQ(x.qPersoaneCompartimente.recordCount(), 1);

        // links: the compartment and the indirect team take ECHIPA A
        rr::test::whenShown<TfFormatiiDirecti>([&](TfFormatiiDirecti& dlg) {
            EXPECT_EQ(dlg.LinkMode, 1);
            // qManevra holds the teams on offer and qManevra2 those already linked. The second
            // click on the same row must bring the message instead of a second link; the delete
            // text at the end, with its 2 links in all, confirms it.
            ASSERT_TRUE(dm().qManevra.locate("id", {Value(echipa)}));
            dlg.ui()->JvXPButton1->click();
            EXPECT_EQ(dm().qManevra2.recordCount(), 1);
            dlg.ui()->JvXPButton1->click();
            EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kTeamAlreadyLinked}));
            rr::test::screenshot(dlg, "TfFormatiiDirecti");
            dlg.reject();
        });
        t.ui()->jxfc->click();
        dialogs.clear();
        EXPECT_EQ(t.ui()->Label5->text(), "ECHIPA A (A1)");
        ASSERT_TRUE(x.qFormatii.locate("id", {Value(suport)}));
        rr::test::settle();
        EXPECT_TRUE(t.ui()->jxff->isEnabled());
        EXPECT_FALSE(t.ui()->jxfm->isEnabled());
        rr::test::whenShown<TfFormatiiDirecti>([&](TfFormatiiDirecti& dlg) {
            // LinkMode tells the shared dialog whose links it edits: 1 when opened for the
            // compartment, 0 when opened for the indirect team.
            EXPECT_EQ(dlg.LinkMode, 0);
            ASSERT_TRUE(dm().qManevra.locate("id", {Value(echipa)}));
            dlg.ui()->JvXPButton1->click();
            dlg.reject();
        });
        t.ui()->jxff->click();
        EXPECT_EQ(t.ui()->Label6->text(), "ECHIPA A (A1)");

        // the labour value, edited in place
        ASSERT_TRUE(x.qFormatii.locate("id", {Value(echipa)}));
        rr::test::settle();
        // The field is locked until this button is pressed. Return both stores the value and locks
        // it again, so the two isEnabled checks enclose the edit.
        t.ui()->JvXPButton12->click();
        EXPECT_TRUE(t.ui()->DBEdit2->isEnabled());
        t.ui()->DBEdit2->setText("10000");
        QTest::keyClick(t.ui()->DBEdit2, Qt::Key_Return);
        EXPECT_FALSE(t.ui()->DBEdit2->isEnabled());
        EXPECT_EQ(co().scalar("select valoare_manopera from " + p() + "formatii where id = $1", {echipa}), "10000");
        rr::test::screenshot(t, "TfBrask");

        // the four commands
        dialogs.answer({true});
        // 10000 / 5000 = 2.00000. With the foreman's 1000 counted it would be 10000 / 6000 =
        // 1.66667, so the check tells the two apart.
        t.ui()->b3->click();   // 10000 over 3000 + 2000, the foreman left out
        EXPECT_EQ(co().scalar("select k from " + p() + "formatii where id = $1", {echipa}), "2.00000");
        dialogs.answer({true});
        // The compartment and the indirect team get their K from the direct teams linked to them.
        // Each has just ECHIPA A, so both show its 2.00000.
        t.ui()->JvXPButton15->click();
        EXPECT_EQ(co().scalar("select k from " + p() + "compartimente where id = $1", {comp}), "2.00000");
        EXPECT_EQ(co().scalar("select k from " + p() + "formatii where id = $1", {suport}), "2.00000");
        EXPECT_EQ(co().scalar("select k from " + p() + "compartimente where id = $1", {elsewhere}), "0");
        // Writes K to the persons: procrealizari is K as a percentage, 200, and sumaacord is
        // tarifar times K. That gives a 3000 * 2 = 6000 and the foreman 1000 * 2 = 2000; d, who is
        // in no team, gets 6000 through the compartment's K.
        t.ui()->JvXPButton11->click();
        for (auto [who, want] : {std::pair{a, "200/6000"}, std::pair{c, "200/2000"}, std::pair{d, "200/6000"}})
            EXPECT_EQ(co().scalar("select procrealizari || '/' || sumaacord from " + p() + "salarizare where idpers = $1", {who}), want);
        const std::string pdf = co().folder() + "/brask-k.pdf";
        // The hook receives the finished report in place of the preview window, so its text can be
        // read back from a PDF.
        t.previewReport = [&](rr::preview::Report& r) { r.writePdf(pdf); };
        t.ui()->JvXPButton16->click();
        const std::string text = rr::test::pdfText(pdf);
        EXPECT_NE(text.find("Valoare manopera:10000"), std::string::npos) << text;
        EXPECT_TRUE(dialogs.allAnswered());

        // a compartment renamed on another workstation meanwhile is not overwritten
        ASSERT_TRUE(x.qCompartimente.locate("id", {Value(comp)}));
        dialogs.clear();
        rr::test::whenShown<TfCompartimente>([&](TfCompartimente& dlg) {
            // The rename runs while the dialog is open, after it has read the old name and before
            // it saves. Saving then finds a changed row, reports it and leaves ATELIER in place.
            co().setupDb().execParams("update " + p() + "compartimente set denumire = 'ATELIER' where id = $1", {comp});
            dlg.ui()->DBEdit1->setText("NOU");
            dlg.ui()->jb1->click();
        });
        t.ui()->JvXPButton5->click();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::data::kRowChangedMessage}));
        EXPECT_EQ(co().scalar("select denumire from " + p() + "compartimente where id = $1", {comp}), "ATELIER");

        // a compartment's delete tells what goes with it
        ASSERT_TRUE(x.qCompartimente.locate("id", {Value(comp)}));
        dialogs.clear();
        dialogs.answer({true});
        // The 4 persons are a, b and c from the team and d from the compartment; the 2 links are
        // the compartment's and the indirect team's to ECHIPA A.
        t.ui()->JvXPButton6->click();
        EXPECT_EQ(dialogs.texts().front(),
                  "Stergeti?\nSe sterg si 2 formatii; 4 persoane raman fara compartiment sau formatie; se sterg 2 legaturi cu formatii "
                  "directe.");
        EXPECT_EQ(x.qCompartimente.recordCount(), 0);
        EXPECT_EQ(x.qFormatii.recordCount(), 0);
    });
    // Counted over the whole schema once the form is closed: no team, link or placement may be
    // left behind by the delete.
    EXPECT_EQ(co().count("formatii"), 0);
    EXPECT_EQ(co().count("personal", "idformatie > 0 or idcompartiment > 0"), 0);
    EXPECT_EQ(co().count("formatiiformatii") + co().count("compartimenteformatii"), 0);
}

} // namespace
