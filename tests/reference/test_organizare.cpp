// The organisation tree through the maintenance menu, as a payroll clerk: passive sections
// hidden, one name under two parents, renames and adds refused on a sibling's name, a section
// never deleted, deletes with what goes with them, the values panel, the import, the K commands
// and the transfer, and the check list "Calcul K" to PDF read back with pdftotext.

#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "data/Dataset.h"
#include "data/DbfTable.h"
#include "data/Tdm.h"
#include "reference/Organizare.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereDenumire.h"
#include "reference/TfOperatiiBancaDate.h"
#include "reference/TfOrganizare.h"
#include "reference/TfSelPersoane2.h"
#include "reference/TfSelSectie.h"
#include "reference/TqrK.h"
#include "ui_TfCereDenumire.h"
#include "ui_TfOrganizare.h"
#include "ui_TfSelSectie.h"

#include "controls/TVeskoButton.h"
#include "preview/Report.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <regex>

using namespace rr::reference;
using rr::data::Value;

[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

namespace {

class OrganizareTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        auto& d = dm();
        f.fSelSectie = new TfSelSectie(d, &owner);
        f.fSelPersoane2 = new TfSelPersoane2(d, &owner);
        f.fCereDenumire = new TfCereDenumire(&owner);
        f.fOrganizare = new TfOrganizare(d, &owner);
        f.fOrganizare->setDialogs(f.fCereDenumire, f.fSelSectie, f.fSelPersoane2);
        menu = std::make_unique<TfOperatiiBancaDate>(d, f, nullptr);
        scope = std::make_unique<OrgScope>(OrgScope::of(d));
        unu = co().addSection("SECTIA UNU");
        doi = co().addSection("SECTIA DOI");
        pasiva = co().addSection("SECTIA PASIVA", 0);
        prodUnu = AddOrgRow(*scope, OrgLevel::Compartment, unu, "PRODUCTIE", "", "", 0);
        prodDoi = AddOrgRow(*scope, OrgLevel::Compartment, doi, "PRODUCTIE", "", "", 0);
        AddOrgRow(*scope, OrgLevel::Compartment, doi, "DESFACERE", "", "", 0);
        AddOrgRow(*scope, OrgLevel::Compartment, pasiva, "ASCUNS", "", "", 0);
        echipaUnu = AddOrgRow(*scope, OrgLevel::Team, prodUnu, "ECHIPA 1", "e1", "", 0);
        echipaDoi = AddOrgRow(*scope, OrgLevel::Team, prodDoi, "ECHIPA 1", "E1", "", 0);
        AddOrgRow(*scope, OrgLevel::Team, prodDoi, "SUPORT", "", "", 1);
        co().exec("update :schema.parametri set zilelucratoare = 21, normamedie = 168.67");
    }
    void TearDown() override
    {
        menu.reset();
        scope.reset();
        CompanyWindowTest::TearDown();
    }
    const std::string& p() { return co().prefix(); }

    // Opens "Schema organizatorica" from the menu and runs the steps on the tree.
    void openTree(const std::function<void(TfOrganizare&)>& steps)
    {
        rr::test::showInFront(*menu);
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
        ASSERT_TRUE(menu->button("A")->isEnabled());
        rr::test::whenShown<TfOrganizare>([&](TfOrganizare& t) {
            steps(t);
            if (t.isVisible()) t.ui()->b6->click();
        });
        QTest::keyClick(menu.get(), Qt::Key_A);
        menu->close();
    }
    static QTreeWidgetItem* find(TfOrganizare& t, const QStringList& path)
    {
        QTreeWidgetItem* n = nullptr;
        for (const QString& part : path) {
            QTreeWidgetItem* next = nullptr;
            const int count = n ? n->childCount() : t.ui()->tv->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* c = n ? n->child(i) : t.ui()->tv->topLevelItem(i);
                if (c->text(0) == part) next = c;
            }
            if (!next) return nullptr;
            n = next;
        }
        return n;
    }
    static void select(TfOrganizare& t, QTreeWidgetItem* n)
    {
        t.ui()->tv->clearSelection();
        n->setSelected(true);
        t.ui()->tv->setCurrentItem(n);
        t.tvClick();
    }
    // Answers the name prompt that the click opens.
    static void prompt(QPushButton* button, const QString& name, const QString& cod = {}, int kind = 0, bool ok = true)
    {
        rr::test::whenShown<TfCereDenumire>([=](TfCereDenumire& d) {
            d.ui()->Edit1->setFocus();
            d.ui()->Edit1->selectAll();
            rr::test::type(name);
            d.ui()->Edit2->setText(cod);
            d.setKind(kind);
            rr::test::screenshot(d, "TfCereDenumire");
            (ok ? d.ui()->BitBtn1 : d.ui()->BitBtn2)->click();
        });
        button->click();
    }

    QWidget owner;
    ReferenceForms f;
    std::unique_ptr<TfOperatiiBancaDate> menu;
    std::unique_ptr<OrgScope> scope;
    long long unu = 0, doi = 0, pasiva = 0, prodUnu = 0, prodDoi = 0, echipaUnu = 0, echipaDoi = 0;
};

TEST_F(OrganizareTest, TheTreeShowsTheActiveSectionsAndKeepsEachRowUnderItsParent)
{
    openTree([&](TfOrganizare& t) {
        auto* tv = t.ui()->tv;
        ASSERT_EQ(tv->topLevelItemCount(), 2);
        EXPECT_EQ(tv->topLevelItem(0)->text(0), "SECTIA DOI");   // by name
        EXPECT_EQ(tv->topLevelItem(1)->text(0), "SECTIA UNU");
        EXPECT_FALSE(find(t, {"SECTIA PASIVA"}));
        QTreeWidgetItem* e1 = find(t, {"SECTIA UNU", "PRODUCTIE", "ECHIPA 1"});
        QTreeWidgetItem* e2 = find(t, {"SECTIA DOI", "PRODUCTIE", "ECHIPA 1"});
        ASSERT_TRUE(e1 && e2);
        EXPECT_EQ(TfOrganizare::idOf(e1), echipaUnu);
        EXPECT_EQ(TfOrganizare::idOf(e2), echipaDoi);
        rr::test::screenshot(t, "TfOrganizare");

        // the buttons follow the clicked node
        select(t, find(t, {"SECTIA UNU"}));
        EXPECT_EQ(t.ui()->b1->text(), "Adauga compartiment");
        EXPECT_FALSE(t.ui()->b2->isEnabled());
        select(t, e1);
        EXPECT_FALSE(t.ui()->b1->isEnabled());
        EXPECT_EQ(t.ui()->b2->text(), "Modifica formatie");
        EXPECT_EQ(t.ui()->b5->text(), "Sterge formatie");

        // renaming to its own name is accepted, to a sibling's name refused
        select(t, find(t, {"SECTIA DOI", "PRODUCTIE"}));
        prompt(t.ui()->b2, "PRODUCTIE", "P2");
        EXPECT_TRUE(dialogs.texts().empty());
        EXPECT_EQ(co().scalar("select cod from " + p() + "compartimente where id = $1", {prodDoi}), "P2");
        prompt(t.ui()->b2, "desfacere");   // typed in small letters, turned to capitals
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Denumirea DESFACERE mai exista introdusa la SECTIA DOI !"}));
        EXPECT_EQ(find(t, {"SECTIA DOI", "PRODUCTIE"})->text(0), "PRODUCTIE");
        dialogs.clear();

        // adding: a team under the compartment of the first section only
        select(t, find(t, {"SECTIA UNU", "PRODUCTIE"}));
        EXPECT_EQ(t.ui()->b1->text(), "Adauga formatie");
        prompt(t.ui()->b1, "ECHIPA 2", "X9", 1);
        EXPECT_EQ(co().count("formatii", "idcompartiment = $1 and denumire = 'ECHIPA 2' and cod = 'X9' and tip = 1", {prodUnu}), 1);
        ASSERT_TRUE(find(t, {"SECTIA UNU", "PRODUCTIE", "ECHIPA 2"}));
        EXPECT_FALSE(find(t, {"SECTIA DOI", "PRODUCTIE", "ECHIPA 2"}));
        prompt(t.ui()->b1, "ECHIPA 1");
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Denumirea ECHIPA 1 mai exista introdusa la PRODUCTIE !"}));
        dialogs.clear();
        select(t, find(t, {"SECTIA UNU", "PRODUCTIE", "ECHIPA 2"}));
        t.ui()->b1->setEnabled(true);   // a team takes no child even when asked
        t.ui()->b1->click();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nivel maxim de detaliere !!!"}));
        dialogs.clear();

        // a section is never deleted, after the question
        select(t, find(t, {"SECTIA UNU"}));
        t.ui()->b5->setEnabled(true);
        dialogs.answer({true});
        t.ui()->b5->click();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Doriti sa stergeti SECTIA UNU ?", "Nu puteti sterge sectiile !!!"}));
        EXPECT_EQ(tv->topLevelItemCount(), 2);
    });
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(OrganizareTest, ADeleteTellsAndTakesWhatGoesWithIt)
{
    const long long a = co().addEmployees(doi, 1).front();
    const long long b = co().addEmployees(doi, 1).front();
    PlacePerson(*scope, OrgLevel::Team, a, echipaDoi);
    PlacePerson(*scope, OrgLevel::Compartment, b, prodDoi);
    const long long suport = std::stoll(co().scalar("select id from " + p() + "formatii where denumire = 'SUPORT'"));
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Team, suport, echipaUnu));
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Compartment, prodUnu, echipaDoi));
    openTree([&](TfOrganizare& t) {
        select(t, find(t, {"SECTIA DOI", "PRODUCTIE"}));
        dialogs.answer({false});
        t.ui()->b5->click();
        EXPECT_EQ(co().count("formatii", "idcompartiment = $1", {prodDoi}), 2);   // cancelled: nothing
        dialogs.clear();
        dialogs.answer({true});
        t.ui()->b5->click();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                       "Doriti sa stergeti PRODUCTIE ?\nSe sterg si 2 formatii; 2 persoane raman fara compartiment "
                                       "sau formatie; se sterg 2 legaturi cu formatii directe."}));
        EXPECT_FALSE(find(t, {"SECTIA DOI", "PRODUCTIE"}));
        EXPECT_TRUE(find(t, {"SECTIA UNU", "PRODUCTIE", "ECHIPA 1"}));
    });
    EXPECT_EQ(co().count("compartimente", "id = $1", {prodDoi}), 0);
    EXPECT_EQ(co().count("formatii", "idcompartiment = $1", {prodDoi}), 0);
    EXPECT_EQ(co().count("personal", "id in ($1, $2) and idformatie = -1 and idcompartiment = -1", {a, b}), 2);
    EXPECT_EQ(co().count("formatiiformatii"), 0);
    EXPECT_EQ(co().count("compartimenteformatii"), 0);
    EXPECT_EQ(co().count("formatii", "id = $1", {echipaUnu}), 1);
}

TEST_F(OrganizareTest, ValuesImportKTransferAndTheCheckList)
{
    // two members of ECHIPA 1 in the first section, a chief of it, and the average-norm member
    const auto ids = co().addEmployees(unu, 4);
    const int tarife[] = {3000, 2000, 1000, 3000};
    for (int i = 0; i < 4; ++i) {
        PlacePerson(*scope, OrgLevel::Team, ids[i], i < 3 ? echipaUnu : echipaDoi);
        dm().db.execParams("update " + p() + "salarizare set tarifar = $2, orelucrate = 168 where idpers = $1", {ids[i], tarife[i]});
    }
    dm().db.execParams("update " + p() + "personal set tarifarlamedie = true where id = $1", {ids[3]});
    const std::string dir = co().folder() + "/organizare";
    std::filesystem::create_directories(dir);
    const std::string dbf = dir + "/manopera.dbf";
    rr::data::DbfTable::createTable(dbf, {{"cod", 'C', 10, 0}, {"manopera", 'N', 12, 2}});
    {
        rr::data::DbfTable file("f", "manopera.dbf", dir);
        file.open();
        for (auto [cod, v] : {std::pair{"e1", "10000"}, std::pair{"E1", "5976"}, std::pair{"e9", "1"}}) {
            file.append();
            file.field("cod").setValue(Value(cod));
            file.field("manopera").setValue(Value(*rr::Decimal::parse(v)));
            file.post();
        }
        file.close();
    }
    const std::string pdf = dir + "/calculk.pdf";
    co().setupDb().execParams("update public.scheme_salarii set numefirma = 'FIRMA ORGANIZATA' where id = $1", {dm().idFirma});
    dm().tMonitor.refresh();
    ASSERT_TRUE(dm().tMonitor.locate("id", {Value(dm().idFirma)}));
    openTree([&](TfOrganizare& t) {
        // the chief through the values panel: the section picker, then the person picker
        select(t, find(t, {"SECTIA UNU", "PRODUCTIE", "ECHIPA 1"}));
        t.ui()->b4->click();
        ASSERT_TRUE(t.ui()->Panel1->isVisible());
        EXPECT_FALSE(t.ui()->tv->isEnabled());
        EXPECT_EQ(t.ui()->Label1->text(), "Sef formatie");
        rr::test::whenShown<TfSelSectie>([&](TfSelSectie& s) {
            ASSERT_TRUE(dm().tSectii.locate("id", {Value(unu)}));
            QTest::keyClick(s.ui()->dbg, Qt::Key_Return);
        });
        rr::test::whenShown<TfSelPersoane2>([&](TfSelPersoane2& s) {
            ASSERT_TRUE(dm().qPersonal.locate("id", {Value(ids[2])}));
            s.done(QDialog::Accepted);
        });
        t.ui()->JvHTButton1->click();
        EXPECT_EQ(t.ui()->Label5->text().toStdString(),
                  co().scalar("select nume || ' ' || prenume from " + p() + "personal where id = $1", {ids[2]}));
        t.ui()->DBEdit2->setText("1");
        rr::test::screenshot(t, "TfOrganizare-valori");
        t.ui()->ht1->click();
        EXPECT_FALSE(t.ui()->Panel1->isVisible());
        EXPECT_EQ(co().scalar("select idsef || '/' || valoare_manopera from " + p() + "formatii where id = $1", {echipaUnu}),
                  std::to_string(ids[2]) + "/1");

        // the import: codes compared exactly
        t.chooseImportFile = [&] { return QString::fromStdString(dbf); };
        t.ui()->JvXPButton1->click();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Valori importate: 2 formatii. Coduri negasite: e9."}));
        dialogs.clear();

        t.ui()->b3->click();   // ECHIPA 1: 10000 / 5000 (the chief left out); the other: 5976 / 2988
        EXPECT_EQ(co().scalar("select k from " + p() + "formatii where id = $1", {echipaUnu}), "2.00000");
        EXPECT_EQ(co().scalar("select k from " + p() + "formatii where id = $1", {echipaDoi}), "2.00000");
        t.ui()->JvXPButton2->click();   // 15976 over 3000 + 2000 + 2988 (the chief out)
        EXPECT_EQ(co().scalar("select k from " + p() + "formatii where denumire = 'SUPORT'"), "2.00000");
        t.ui()->b7->click();
        EXPECT_TRUE(dialogs.texts().empty());
        EXPECT_EQ(co().scalar("select procrealizari || '/' || sumaacord from " + p() + "salarizare where idpers = $1", {ids[0]}),
                  "200/6000");
        EXPECT_EQ(co().scalar("select procrealizari || '/' || sumaacord from " + p() + "salarizare where idpers = $1", {ids[3]}),
                  "200/5976");

        t.previewReport = [&](rr::preview::Report& r) { r.writePdf(pdf); };
        t.ui()->JvXPButton3->click();
    });
    if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
        std::filesystem::copy_file(pdf, shots.toStdString() + "/qrK.pdf", std::filesystem::copy_options::overwrite_existing);
    const std::string text = rr::test::pdfText(pdf);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("Calcul K"), std::string::npos) << text;
    EXPECT_NE(text.find("FIRMA ORGANIZATA"), std::string::npos) << text;
    EXPECT_NE(text.find("Valoare manopera:10000"), std::string::npos) << text;
    EXPECT_NE(text.find("Valoare manopera:5976"), std::string::npos) << text;
    EXPECT_NE(text.find("8 din 8"), std::string::npos) << text;
    // each team's totals are the sums of its rows: ECHIPA 1 lists its chief too
    const std::regex total(R"(Total\s+([0-9.]+)\s+([0-9.]+)\s+([0-9.]+))");
    std::vector<std::string> totals;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), total); it != std::sregex_iterator(); ++it)
        totals.push_back((*it)[1].str() + "|" + (*it)[2].str() + "|" + (*it)[3].str());
    ASSERT_GE(totals.size(), 2u) << text;
    const auto strip = [](std::string s) { s.erase(std::remove(s.begin(), s.end(), '.'), s.end()); return s; };
    EXPECT_EQ(strip(totals[0]), "504|6000|6000") << text;   // ECHIPA 1 (the first by id)
    EXPECT_EQ(strip(totals[1]), "168|3000|2988") << text;   // the average-norm member
    EXPECT_NE(text.find("Total general"), std::string::npos);
}

TEST_F(OrganizareTest, AChangeMadeElsewhereMeanwhileIsNotOverwritten)
{
    openTree([&](TfOrganizare& t) {
        select(t, find(t, {"SECTIA UNU", "PRODUCTIE", "ECHIPA 1"}));
        t.ui()->b4->click();
        t.ui()->DBEdit2->setText("111");
        // another workstation sets the labour value meanwhile
        co().setupDb().execParams("update " + p() + "formatii set valoare_manopera = 999 where id = $1", {echipaUnu});
        t.ui()->ht1->click();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::data::kRowChangedMessage}));
        EXPECT_FALSE(t.ui()->Panel1->isVisible());
        EXPECT_EQ(co().scalar("select valoare_manopera from " + p() + "formatii where id = $1", {echipaUnu}), "999");
        dialogs.clear();
        // and a rename of a row renamed elsewhere
        select(t, find(t, {"SECTIA UNU", "PRODUCTIE"}));
        rr::test::whenShown<TfCereDenumire>([&](TfCereDenumire& d) {
            co().setupDb().execParams("update " + p() + "compartimente set denumire = 'ATELIER' where id = $1", {prodUnu});
            d.ui()->Edit1->setText("PRODUCTIE NOUA");
            d.ui()->BitBtn1->click();
        });
        t.ui()->b2->click();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{rr::data::kRowChangedMessage}));
        EXPECT_TRUE(find(t, {"SECTIA UNU", "ATELIER"}));
    });
    EXPECT_EQ(co().scalar("select denumire from " + p() + "compartimente where id = $1", {prodUnu}), "ATELIER");
}

} // namespace
