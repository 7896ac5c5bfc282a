// The form "Declaratia 112" offscreen, shown to a payroll clerk's workstation: the month's
// turnover and subsidies rows made once with zeros, the turnover warnings by period, the edit
// of an obligation row (Esc in "Suma datorata" keeps the amount), the shares of the turnover,
// the captions of 2022, the controls of later work visibly disabled, the run from the form and
// its place behind the contributions form's "Declaratie unica 112".

#include "declarations/d112/DeclarationMonthRows.h"
#include "declarations/d112/ui/DeclarationForms.h"
#include "declarations/d112/ui/TfDeclUnica.h"
#include "declarations/d112/ui/TfDecedati.h"
#include "declarations/d112/ui/TfDirectoareCumul.h"

#include "D112Testing.h"

#include "admin/TfConfigurari.h"
#include "contributions/ContributionsForms.h"
#include "contributions/TfViramente.h"
#include "data/Textra_dm.h"
#include "ground/ui/FormRegistry.h"
#include "support/WindowTesting.h"

#include "ui_TfConfigurari.h"
#include "ui_TfDecedati.h"
#include "ui_TfDeclUnica.h"
#include "ui_TfDirectoareCumul.h"
#include "ui_TfViramente.h"

using namespace rr::declarations::d112;
using namespace rr::test::d112;
using rr::test::CompanyWindowTest;
using rr::test::runModal;

namespace {

// The clerk's workstation of the test program, gone before the company it works on.
std::unique_ptr<Workstation> clerkStation;
Workstation& clerk()
{
    if (!clerkStation) clerkStation = std::make_unique<Workstation>(rr::test::company(), "salarizare");
    return *clerkStation;
}

class DeclUnicaWindow : public CompanyWindowTest {
protected:
    static void TearDownTestSuite() { clerkStation.reset(); }
    void SetUp() override
    {
        clerk();
        CompanyWindowTest::SetUp();
        setMonth(co(), 3, 2021, 21, "caen = '6201', intraoug144 = true");
        dm().setWorkingMonth(3, 2021);
        form = std::make_unique<TfDeclUnica>(dm(), clerk().modules().extra_dm());
        form->askFolder = [this](const std::string& initial) -> std::optional<std::string> {
            foldersAsked.push_back(initial);
            return std::nullopt;
        };
    }
    rr::data::Tdm& dm() { return clerk().dm(); }
    std::string a12(const std::string& column)
    {
        return co().scalar("select " + column + " from :schema.a12 where ln = $1 and an = $2", {dm().lunaCurenta, dm().anulCurent});
    }
    std::unique_ptr<TfDeclUnica> form;
    std::vector<std::string> foldersAsked;
};

TEST_F(DeclUnicaWindow, ShowingTheFormMakesTheMonthsRowsOnceWithZeros)
{
    auto* ui = form->ui();
    runModal(*form, [&] {
        EXPECT_EQ(co().count("a12", "ln = 3 and an = 2021"), 1);
        EXPECT_EQ(co().count("cap2", "ld = 3 and ad = 2021"), 1);
        for (const char* c : {"sumad", "nrcazit", "nrppcc", "sumacc", "fambpv", "tsumatt", "tbass_s", "casan_cm", "contr_cm", "impozitzilieri"})
            EXPECT_EQ(a12(c), "0") << c;
        for (const char* c : {"sub80rec", "sub172res", "sub335rec", "sc85144res"})
            EXPECT_EQ(co().scalar(std::string("select ") + c + " from :schema.cap2 where ld = 3 and ad = 2021"), "0") << c;
        EXPECT_TRUE(clerk().modules().extra_dm().ta12.isEditing());
        EXPECT_TRUE(clerk().modules().extra_dm().tCap2.isEditing());
        EXPECT_EQ(ui->e_nrcazit->text(), "0");
        EXPECT_FALSE(ui->e_impozitzilieri->isEnabled());
        EXPECT_TRUE(ui->Button2->isEnabled());
        EXPECT_TRUE(ui->Button3->isEnabled());
        EXPECT_TRUE(ui->JvXPButton2->isEnabled());
        EXPECT_TRUE(ui->JvXPButton4->isEnabled());
        EXPECT_TRUE(ui->Button1->isEnabled());
        EXPECT_TRUE(ui->JvXPButton5->isEnabled());
        EXPECT_TRUE(ui->JvXPButton7->isEnabled());
        EXPECT_TRUE(ui->JvXPButton3->isEnabled()) << "the insured persons' annex from 2019";
        EXPECT_FALSE(ui->cd->isEnabled()) << "the CD until a PDF is made";
        EXPECT_EQ(ui->JvXPButton5->text(), "Listeaza Anexa 1.1               E-F");
        EXPECT_FALSE(ui->panel->isEnabled());
        EXPECT_FALSE(ui->ComboBox1->isVisible());
        ui->cb->click();
        EXPECT_TRUE(ui->ComboBox1->isVisible());
        ui->ComboBox1->setCurrentIndex(2);
        ui->cb->click();
        EXPECT_FALSE(ui->ComboBox1->isVisible());
        EXPECT_EQ(ui->ComboBox1->currentIndex(), 2) << "the type stays chosen";
        rr::test::screenshot(*form, "TfDeclUnica");
        rr::test::key(Qt::Key_Escape);
    });
    // Again, and from another workstation at the same time: still one row each.
    runModal(*form, [&] { rr::test::key(Qt::Key_Escape); });
    EXPECT_EQ(EnsureDeclarationMonthRows(co().dm(), 3, 2021), 0);
    EXPECT_EQ(co().count("a12", "ln = 3 and an = 2021"), 1);
    EXPECT_EQ(co().count("cap2", "ld = 3 and ad = 2021"), 1);
}

TEST_F(DeclUnicaWindow, TheSharesAreComputedWhenTheConstructionTurnoverIsLeft)
{
    auto* ui = form->ui();
    runModal(*form, [&] {
        struct Case {
            const char *total, *construction, *share;
        };
        for (const Case& c : {Case{"3", "1", "33.33"}, Case{"3", "2", "66.67"}, Case{"0", "5", "0"}}) {
            ui->DBEdit44->setFocus();
            ui->DBEdit44->selectAll();
            rr::test::type(c.total);
            ui->DBEdit45->setFocus();
            ui->DBEdit45->selectAll();
            rr::test::type(c.construction);
            ui->DBEdit47->setFocus();   // leaving the construction turnover
            EXPECT_EQ(ui->DBEdit46->text(), c.share) << c.construction << "/" << c.total;
            // the previous year's pair the same way
            ui->DBEdit47->selectAll();
            rr::test::type(c.total);
            ui->DBEdit48->setFocus();
            ui->DBEdit48->selectAll();
            rr::test::type(c.construction);
            ui->DBEdit44->setFocus();
            EXPECT_EQ(ui->DBEdit49->text(), c.share);
        }
        rr::test::key(Qt::Key_Escape);   // closing posts the row
    });
    EXPECT_EQ(a12("pondere_cifra_afaceri"), "0");
    EXPECT_EQ(a12("cifra_afaceri_constructii"), "5");
}

TEST_F(DeclUnicaWindow, EscInTheAmountOwedLeavesTheEditAndKeepsTheAmount)
{
    co().exec("delete from :schema.d100;"
              "insert into :schema.d100 (rand, denumire, val_nul, suma_datorata, suma_deductibila) values "
              "('01', 'Impozit pe venituri din salarii', false, 10, 0), ('02', 'CAS', false, 20, 0);");
    auto* ui = form->ui();
    runModal(*form, [&] {
        ui->dbg2->setFocus();
        rr::test::key(Qt::Key_Return);
        EXPECT_TRUE(ui->panel->isEnabled());
        EXPECT_FALSE(ui->dbg2->isEnabled());
        EXPECT_FALSE(ui->JvXPButton1->isEnabled());
        EXPECT_FALSE(ui->Panel2->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), ui->DBCheckBox4);
        rr::test::key(Qt::Key_Return);   // on to "Suma datorata"
        EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit37);
        ui->DBEdit37->selectAll();
        rr::test::type("123");
        rr::test::key(Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible()) << "Esc there leaves the edit, not the form";
        EXPECT_FALSE(ui->panel->isEnabled());
        EXPECT_TRUE(ui->dbg2->isEnabled());
        EXPECT_EQ(co().scalar("select suma_datorata from :schema.d100 where rand = '01'"), "123");
        // "Deductibil": Enter stores the row
        ui->dbg2->setFocus();
        rr::test::key(Qt::Key_Return);
        ui->DBEdit38->setFocus();
        ui->DBEdit38->selectAll();
        rr::test::type("7");
        rr::test::key(Qt::Key_Return);
        EXPECT_FALSE(ui->panel->isEnabled());
        EXPECT_EQ(co().scalar("select suma_deductibila from :schema.d100 where rand = '01'"), "7");
        rr::test::key(Qt::Key_Escape);
    });
}

// "&Initializare" puts the rows of the working month's period in place of those there were.
TEST_F(DeclUnicaWindow, TheInitialisationPutsThePeriodsRowsInTheGrid)
{
    co().exec("delete from :schema.d100;"
              "insert into :schema.d100 (rand, cod, denumire, val_nul, suma_datorata) values ('27', '20470101XX-607', 'PENSII', true, 5);");
    auto* ui = form->ui();
    runModal(*form, [&] {
        ui->Button2->click();
        auto& t = dm().td100;
        EXPECT_EQ(t.recordCount(), 17);
        EXPECT_EQ(t.field("rand").asString(), "01") << "the grid on the first row in rand order";
        rr::test::screenshot(*form, "TfDeclUnica-initializare");
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_EQ(co().count("d100", "true"), 17);
    EXPECT_EQ(co().count("d100", "rand = '27'"), 0);
    EXPECT_EQ(co().count("d100", "suma_datorata <> 0 or suma_deductibila <> 0 or suma_plata <> 0 or suma_recuperat <> 0"), 0);
    EXPECT_EQ(co().scalar("select cod from :schema.d100 where rand = '55'"), "20A470600X-484");
}

TEST_F(DeclUnicaWindow, TheTurnoverWarningsFollowThePeriod)
{
    struct Case {
        int m, y;
        bool construction;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {12, 2018, true, {}},
        {3, 2019, false, {}},
        {3, 2019, true, {TfDeclUnica::kTurnoverWarning}},
        {7, 2019, true, {TfDeclUnica::kTurnoverWarning, TfDeclUnica::kLastYearWarning}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.y) + (c.construction ? " construction" : ""));
        setMonth(co(), c.m, c.y, 21, std::string("caen = '4120', intraoug144 = ") + (c.construction ? "true" : "false"));
        dm().setWorkingMonth(c.m, c.y);
        dialogs.clear();
        runModal(*form, [&] {
            form->ui()->JvXPButton1->click();
            rr::test::key(Qt::Key_Escape);
        });
        std::vector<std::string> warned;
        for (const std::string& t : dialogs.texts())
            if (t.rfind("Atentie la cifra", 0) == 0) warned.push_back(t);
        EXPECT_EQ(warned, c.warnings);
    }
}

TEST_F(DeclUnicaWindow, InTwentyTwentyTwoTheAnnexButtonsChangeTheirCaptions)
{
    setMonth(co(), 1, 2022);
    dm().setWorkingMonth(1, 2022);
    runModal(*form, [&] {
        EXPECT_EQ(form->ui()->JvXPButton5->text(), "Anexa 10 \n\rla norme");
        EXPECT_FALSE(form->ui()->JvXPButton2->isEnabled());
        EXPECT_FALSE(form->ui()->JvXPButton4->isEnabled());
        rr::test::key(Qt::Key_Escape);
    });
}

TEST_F(DeclUnicaWindow, TheRunStartsFromTheFormWithTheFolderOfTheCompany)
{
    co().exec("update :schema.casesanatate set sediu = false;"
              "insert into :schema.casesanatate (denumire, abreviere, sediu) values ('CAS', 'CASB', true);");
    // the employer as the state takes it: a fiscal code and a name
    co().exec("update public.scheme_salarii set cui = '1234567', numefirma = 'FIRMA DE PROBA' where id = " + dm().idFirma);
    dm().d112Dir = (clerk().folder() / "d112").string();
    const fs::path chosen = clerk().folder() / "ales";
    form->askFolder = [&](const std::string& initial) -> std::optional<std::string> {
        foldersAsked.push_back(initial);
        EXPECT_FALSE(form->ui()->JvXPButton1->isEnabled()) << "one run at a time";
        fs::create_directories(chosen);
        return chosen.string();
    };
    dialogs.answer({true});   // the checks' question: the month has no pay line, go on
    runModal(*form, [&] {
        form->ui()->cb->click();
        form->ui()->ComboBox1->setCurrentIndex(0);
        form->ui()->JvXPButton1->click();
        EXPECT_TRUE(form->ui()->JvXPButton1->isEnabled());
        EXPECT_TRUE(clerk().modules().extra_dm().ta12.isEditing()) << "the month's rows are held again";
        rr::test::key(Qt::Key_Escape);
    });
    ASSERT_EQ(foldersAsked, (std::vector<std::string>{dm().d112Dir}));
    ASSERT_TRUE(form->lastRun().has_value());
    EXPECT_EQ(form->lastRun()->outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(form->outputFolder(), chosen.string());
    const fs::path file = chosen / DeclarationFileName(co().scalar("select cui from public.scheme_salarii"), {3, 2021});
    const std::string saved = readFile(file.string());
    EXPECT_NE(saved.find("d_rec=\"1\" tip_rec=\"1\""), std::string::npos) << saved;
    EXPECT_EQ(lintSaved(file.string(), clerk().folder()), "");
    co().exec("delete from :schema.casesanatate where abreviere = 'CASB';");
}

// "Defalcare ajutor deces": the month's deceased persons, added, changed and deleted.
TEST_F(DeclUnicaWindow, TheDeceasedPersonsOfTheMonthFromDefalcareAjutorDeces)
{
    co().exec("delete from :schema.decedati;");
    auto& t = clerk().modules().extra_dm().tDecedati;
    auto* ui = form->ui();
    bool seen = false;
    runModal(*form, [&] {
        EXPECT_TRUE(ui->Button3->isEnabled());
        rr::test::whenShown<TfDecedati>([&](TfDecedati& d) {
            seen = true;
            auto* u = d.ui();
            EXPECT_EQ(d.windowTitle(), "Decedati");
            EXPECT_FALSE(u->Panel2->isEnabled());
            // "Modifica" and "Sterge" on an empty list do nothing
            u->jxbf2->click();
            u->jxbf3->click();
            EXPECT_FALSE(d.editing());
            EXPECT_TRUE(dialogs.texts().empty());
            // Insert in the list adds a row; Esc in a field drops it
            u->dbg_decedati->setFocus();
            rr::test::key(Qt::Key_Insert);
            ASSERT_TRUE(d.editing());
            EXPECT_EQ(QApplication::focusWidget(), u->DBEdit1);
            rr::test::type("PROBA");
            rr::test::key(Qt::Key_Escape);
            EXPECT_FALSE(d.editing());
            EXPECT_EQ(t.recordCount(), 0);
            // "Adauga", the fields with Enter between them, "De acord"
            u->jxbf1->click();
            rr::test::type("POPESCU ION");
            rr::test::key(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), u->DBEdit2);
            rr::test::type("1500101000011");
            u->DBEdit4->setFocus();
            rr::test::type("05.03.2021");
            u->DBEdit7->setFocus();
            rr::test::type("1500");
            rr::test::screenshot(d, "TfDecedati");
            u->jb1->click();
            EXPECT_FALSE(d.editing());
            EXPECT_EQ(t.recordCount(), 1);
            // Delete in the list asks; No keeps the row
            dialogs.answer({false});
            u->dbg_decedati->setFocus();
            rr::test::key(Qt::Key_Delete);
            EXPECT_EQ(dialogs.texts().back(), "Stergeti ?");
            EXPECT_EQ(t.recordCount(), 1);
            // Enter changes it
            rr::test::key(Qt::Key_Return);
            ASSERT_TRUE(d.editing());
            u->DBEdit7->setFocus();
            u->DBEdit7->selectAll();
            rr::test::type("1600");
            u->jb1->click();
            rr::test::key(Qt::Key_Escape);
        });
        ui->Button3->click();
        ui->j4->click();   // "Iesire"
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(co().scalar("select luna || ',' || anul || ',' || nume || ',' || cnp || ',' || to_char(data_deces, 'YYYY-MM-DD') || ',' || "
                          "cuantum from :schema.decedati"),
              "3,2021,POPESCU ION,1500101000011,2021-03-05,1600");
    EXPECT_FALSE(t.filtered()) << "no filter is left on the dataset";
    EXPECT_EQ(t.filter(), "");
    // another month lists none of it; deleting with Yes takes the row away
    dm().setWorkingMonth(4, 2021);
    TfDecedati d(dm(), clerk().modules().extra_dm());
    runModal(d, [&] {
        EXPECT_EQ(t.recordCount(), 0);
        rr::test::key(Qt::Key_Escape);
    });
    dm().setWorkingMonth(3, 2021);
    runModal(d, [&] {
        EXPECT_EQ(t.recordCount(), 1);
        dialogs.answer({true});
        d.ui()->jxbf3->click();
        EXPECT_EQ(t.recordCount(), 0);
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_EQ(co().count("decedati", "true"), 0);
}

TEST_F(DeclUnicaWindow, AVisitorSeesTheFiguresAndIsRefusedTheRun)
{
    Workstation visitor(co(), "vizitator");
    visitor.dm().setWorkingMonth(3, 2021);
    EnsureDeclarationMonthRows(co().dm(), 3, 2021);
    TfDeclUnica seen(visitor.dm(), visitor.modules().extra_dm());
    seen.askFolder = form->askFolder;
    runModal(seen, [&] {
        EXPECT_TRUE(seen.ui()->DBEdit44->isReadOnly());
        EXPECT_FALSE(visitor.modules().extra_dm().ta12.isEditing());
        seen.ui()->JvXPButton1->click();
        EXPECT_EQ(dialogs.texts().back(), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_TRUE(foldersAsked.empty());
    // the deceased persons: listed, never changed
    co().exec("delete from :schema.decedati; insert into :schema.decedati (luna, anul, nume) values (3, 2021, 'VAZUT');");
    TfDecedati deceased(visitor.dm(), visitor.modules().extra_dm());
    runModal(deceased, [&] {
        EXPECT_EQ(visitor.modules().extra_dm().tDecedati.recordCount(), 1);
        for (QPushButton* b : {deceased.ui()->jxbf1, deceased.ui()->jxbf2, deceased.ui()->jxbf3}) {
            dialogs.clear();
            b->click();
            EXPECT_FALSE(deceased.editing());
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
        }
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_EQ(co().count("decedati", "nume = 'VAZUT'"), 1);
    co().exec("delete from :schema.decedati;");
}

TEST_F(DeclUnicaWindow, TheContributionsFormOpensItThroughItsButton)
{
    rr::contributions::TfViramente contributions(dm(), clerk().modules().extra_dm());
    runModal(contributions, [&] {
        EXPECT_FALSE(contributions.ui()->JvXPButton1->isEnabled()) << "nothing to open yet";
        rr::test::key(Qt::Key_Escape);
    });
    bool opened = false;
    contributions.openDeclaration = [&] {
        runModal(*form, [&] {
            opened = true;
            rr::test::key(Qt::Key_Escape);
        });
    };
    runModal(contributions, [&] {
        ASSERT_TRUE(contributions.ui()->JvXPButton1->isEnabled());
        contributions.ui()->JvXPButton1->click();
        contributions.reject();
    });
    EXPECT_TRUE(opened);
}

// The cumulation folders editor, opened by the settings form's "Directoare Cumul", on the
// record navigator: only a company schema of the database that is neither the open company's
// nor listed already is stored; a blank name is kept.
TEST_F(DeclUnicaWindow, TheCumulationFoldersEditorKeepsOnlyCompaniesToCumulate)
{
    static std::unique_ptr<rr::test::OpenCompany> other = co().addSecondCompany("d112folders");
    std::string otherSchema = other->prefix();
    otherSchema.pop_back();
    std::string own = dm().prefixSchema;
    own.pop_back();
    co().exec("delete from :schema.directoare; insert into :schema.directoare (denumire1, denumire) values (null, 'C:\\\\sume');");
    TfDirectoareCumul editor(dm());
    rr::admin::TfConfigurari settings(dm());
    EXPECT_FALSE(settings.ui()->JvXPButton3->isEnabled()) << "nothing to open yet";
    bool opened = false;
    settings.setOpenCumulationFolders([&] {
        runModal(editor, [&] {
            opened = true;
            auto* ui = editor.ui();
            EXPECT_EQ(editor.windowTitle(), "Directoare cumulare declararii");
            EXPECT_FALSE(ui->panel->isEnabled());
            struct Case {
                std::string name;
                const char* told;   // nullptr: stored
            };
            const std::vector<Case> cases = {
                {own, "este a firmei deschise"},
                {"salarii9999", "nu exista"},
                {"contabilitate", "nu este numele schemei unei firme"},
                {otherSchema, nullptr},
                {" " + otherSchema + " ", "este deja in lista"},
                {"   ", nullptr},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                const std::size_t before = dialogs.texts().size();
                ui->dbg->setFocus();
                rr::test::key(Qt::Key_Insert);
                ASSERT_TRUE(ui->panel->isEnabled());
                EXPECT_TRUE(ui->DBEdit1->hasFocus());
                rr::test::type(QString::fromStdString(c.name));
                editor.nav().PressButton(3);
                if (c.told) {
                    ASSERT_GT(dialogs.texts().size(), before);
                    EXPECT_NE(dialogs.texts().back().find(c.told), std::string::npos) << dialogs.texts().back();
                    EXPECT_TRUE(editor.dataset().isEditing()) << "the row stays pending with what was typed";
                    if (std::string(c.told) == "este deja in lista") rr::test::screenshot(editor, "TfDirectoareCumul");
                    editor.nav().PressButton(4);
                } else {
                    EXPECT_EQ(dialogs.texts().size(), before) << dialogs.texts().back();
                    EXPECT_FALSE(editor.dataset().isEditing());
                }
                EXPECT_FALSE(ui->panel->isEnabled());
            }
            rr::test::screenshot(editor, "TfDirectoareCumul_list");
            ui->dbg->setFocus();
            rr::test::key(Qt::Key_Escape);
        });
    });
    runModal(settings, [&] {
        ASSERT_TRUE(settings.ui()->JvXPButton3->isEnabled());
        settings.ui()->JvXPButton3->click();
        settings.reject();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(co().scalar("select string_agg(coalesce(trim(denumire1), '-'), ',' order by id) from :schema.directoare"),
              "-," + otherSchema + ",");
}

TEST(DeclUnicaWiring, TheFormIsCreatedAfterTheContributionsForm)
{
    rr::contributions::RegisterContributionsForms();
    RegisterDeclarationForms();
    int contributions = 0, declaration = 0, errors = 0, deceased = 0;
    for (const auto& entry : rr::RegisteredForms()) {
        if (entry.className == "TfDecedati") deceased = entry.order;
        if (entry.className == "TfViramente") contributions = entry.order;
        if (entry.className == "TfDeclUnica") declaration = entry.order;
        if (entry.className == "TfErori") errors = entry.order;
    }
    EXPECT_GT(declaration, contributions);
    EXPECT_GT(errors, 0);
    EXPECT_LT(errors, declaration) << "the error window exists when the form is given it";
    EXPECT_GT(deceased, 0);
    EXPECT_LT(deceased, declaration) << "the deceased persons' form exists when the form is given it";
}

} // namespace
