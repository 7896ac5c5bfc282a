// The lists menu reached through the main window's button "Liste" as a payroll clerk's own
// server role, offscreen: the commands built and those left for later, the caption of M by the
// working period, the hot keys (the keypad digits too), F11 and Esc; the lists opened through
// the menu and the reference choosers, each preview and the head-count window photographed.

#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "lists/ListCommands.h"
#include "preview/Report.h"
#include "lists/ListsForms.h"
#include "lists/TfListe.h"
#include "lists/TfNumarMediu.h"
#include "lists/TfCereSporuri.h"
#include "lists/TfSelDefalcareStat.h"
#include "preview/ui/SaveFileDialog.h"
#include "shell/ui/MonthPickerForms.h"
#include "controls/VeskoGrid.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfMeniuPersonal.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfVeskoPreview.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "ground/Dialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"
#include "ui_TfCereSectii.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableWidget>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using rr::lists::TfListe;
using rr::test::settle;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

void RegisterForms()
{
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::personnel::RegisterPersonnelForms();
    rr::lists::RegisterListsForms();
}

std::string states(rr::MenuForm& m)
{
    std::string s;
    for (rr::TVeskoButton* b : m.buttons()) s += b->firstCaption().toStdString() + (b->isEnabled() ? "+ " : "- ");
    return s;
}

class ListsMenuTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany({2, 3});
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        program = std::make_unique<rr::test::RunningProgram>(co(), RegisterForms);
    }
    void TearDown() override
    {
        program.reset();
        CompanyWindowTest::TearDown();
    }
    // Opens the menu from the main window and runs the steps on it; Esc closes it afterwards.
    void inMenu(const std::function<void(TfListe&)>& steps)
    {
        bool ran = false;
        rr::test::whenShown<TfListe>([&](TfListe& menu) {
            steps(menu);
            ran = true;
            QTest::keyClick(&menu, Qt::Key_Escape);
        });
        program->clickMenuButton(6);
        settle();
        EXPECT_TRUE(ran);
    }
    // The preview of the next list: photographed, then closed.
    void photographPreview(const std::string& name, bool* shown)
    {
        rr::test::whenShown<rr::preview::TfVeskoPreview>([name, shown](rr::preview::TfVeskoPreview& p) {
            rr::test::screenshot(p, name);
            *shown = true;
            p.reject();
        });
    }

    rr::test::PayCompany pay;
    std::unique_ptr<rr::test::RunningProgram> program;
};

TEST_F(ListsMenuTest, TheMainWindowOpensTheMenuWithTheBuiltCommandsAndItsKeys)
{
    EXPECT_TRUE(program->mainButton(6)->isEnabled());
    inMenu([&](TfListe& menu) {
        rr::test::screenshot(menu, "liste");
        EXPECT_EQ(menu.windowTitle(), "Liste Aplicatie");
        EXPECT_EQ(states(menu), "1+ 2+ 3+ 4+ 5+ 6+ 7+ 8+ 9+ A+ B+ C+ D+ E+ F+ G+ H+ I+ J+ K+ L+ M+ N+ O+ ");
        EXPECT_EQ(menu.button("C")->caption(), "Centralizator concedii medicale");
        EXPECT_EQ(menu.button("1")->caption(), "Lista personal");
        // Four columns: 1 and 5 one above the other, 1 to 4 on one row.
        EXPECT_EQ(menu.button("1")->x(), menu.button("5")->x());
        EXPECT_EQ(menu.button("1")->y(), menu.button("4")->y());
        EXPECT_GT(menu.button("O")->y(), menu.button("K")->y());
        // 1 and the keypad 1 ask for the sections.
        for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
            bool asked = false;
            rr::test::whenShown<rr::reference::TfCereSectii>([&](rr::reference::TfCereSectii& c) {
                asked = true;
                c.reject();
            });
            menu.activateWindow();
            settle();
            QTest::keyClick(&menu, Qt::Key_1, mods);
            settle();
            EXPECT_TRUE(asked) << int(mods);
            EXPECT_TRUE(menu.isVisible());
        }
        // F11 opens the employee window over the menu, which stays open.
        bool employee = false;
        rr::test::whenShown<rr::personnel::TfMeniuPersonal>([&](rr::personnel::TfMeniuPersonal& w) {
            employee = true;
            w.reject();
        });
        menu.activateWindow();
        settle();
        QTest::keyClick(&menu, Qt::Key_F11);
        settle();
        EXPECT_TRUE(employee);
        EXPECT_TRUE(menu.isVisible());
    });
    EXPECT_FALSE(rr::lists::listsForms().fListe->isVisible());
}

TEST_F(ListsMenuTest, TheCaptionOfMNamesTheActOfTheWorkingPeriodAtEveryShow)
{
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    struct Case {
        int luna, anul;
        const char* caption;
    };
    for (const Case& c : {Case{9, 2020, "Lista beneficiari L19/2020"}, Case{10, 2020, "Lista beneficiari OUG 147/2020"},
                          Case{9, 2021, "Lista beneficiari OUG 147/2020"}, Case{10, 2021, "Lista beneficiari OUG 110/2021"},
                          Case{4, 2022, "Lista beneficiari OUG 110/2021"}, Case{6, 2019, "Lista beneficiari L19/2020"}}) {
        dm().setWorkingMonth(c.luna, c.anul);
        inMenu([&](TfListe& menu) { EXPECT_EQ(menu.button("M")->caption(), c.caption) << c.luna << "/" << c.anul; });
    }
    dm().setWorkingMonth(luna, anul);
    EXPECT_EQ(TfListe::BeneficiariesCaption(1, 2021), "Lista beneficiari OUG 147/2020");
}

TEST_F(ListsMenuTest, TheListsOpenThroughTheMenuAndTheChoosersAndShowTheirPreviews)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    // Someone hired in the month and a dependant, so that those lists have rows.
    const std::string first = std::to_string(dm().anulCurent) + "-" + std::to_string(dm().lunaCurenta) + "-03";
    co().exec("update :schema.personal set dataangajarii = '" + first + "' where id = " + std::to_string(pay.people[0]));
    co().exec("insert into :schema.coasigurati (idpers, tip, esteinintretinere, nume, prenume, cnp) values (" +
              std::to_string(pay.people[1]) + ", 2, true, 'COPIL', 'UNU', '5150310123456')");
    inMenu([&](TfListe& menu) {
        // "Lista personal": Enter ticks the focused section and closes the chooser.
        bool shown = false;
        rr::test::whenShown<rr::reference::TfCereSectii>([](rr::reference::TfCereSectii&) { rr::test::key(Qt::Key_Return); });
        photographPreview("lista_personal", &shown);
        menu.button("1")->ActionExecute();
        settle();
        EXPECT_TRUE(shown);

        // "Lista concedii efectuate": a section, one person, the presence question answered No.
        shown = false;
        dialogs.answer({false});
        rr::test::whenShown<rr::reference::TfCereSectii>([](rr::reference::TfCereSectii&) {
            rr::test::whenShown<rr::reference::TfCereSalariat>([](rr::reference::TfCereSalariat&) { rr::test::key(Qt::Key_Return); });
            rr::test::key(Qt::Key_Return);
        });
        photographPreview("lista_concedii", &shown);
        menu.button("2")->ActionExecute();
        settle();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(dm().tPersonal.filtered());

        // The sick-pay sheet, all leave; the hired and departed persons; the dependants.
        for (const auto& [hotKey, name, answers] :
             std::vector<std::tuple<QString, std::string, bool>>{{"3", "concedii_medicale", true},
                                                                 {"F", "angajati_plecati", false},
                                                                 {"H", "intretinuti", false}}) {
            shown = false;
            if (answers) dialogs.answer({false});
            photographPreview(name, &shown);
            menu.button(hotKey)->ActionExecute();
            settle();
            EXPECT_TRUE(shown) << name;
        }

        // "Numar efectiv salariati": January to the working month, then the mean.
        bool counted = false;
        rr::test::whenShown<rr::lists::TfNumarMediu>([&](rr::lists::TfNumarMediu& w) {
            counted = true;
            rr::test::screenshot(w, "numar_mediu");
            EXPECT_EQ(w.grid()->rowCount(), dm().lunaCurenta + 1);
            EXPECT_EQ(w.grid()->item(0, 2)->text(), " = determinata");
            EXPECT_EQ(w.grid()->item(w.grid()->rowCount() - 1, 0)->text(), "Numar mediu salariati");
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        menu.button("J")->ActionExecute();
        settle();
        EXPECT_TRUE(counted);
    });
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.unanswered(), 0);
}

TEST_F(ListsMenuTest, TheBonusTypeChooserGivesTheTickedTypesAndWritesNothing)
{
    rr::lists::TfCereSporuri& chooser = *rr::lists::listsForms().fCereSporuri;
    const long long types = co().count("sporuri");
    ASSERT_GT(types, 1);
    co().exec("update :schema.sporuri set selectat = true where id = (select min(id) from :schema.sporuri)");
    auto selectedNow = [&] { return co().scalar("select string_agg(id::text, ',' order by id) from :schema.sporuri where selectat"); };
    const std::string before = selectedNow();
    // Esc: nothing chosen.
    int result = rr::test::runModal(chooser, [&] {
        EXPECT_EQ(chooser.windowTitle(), "Selectare sporuri din baza");
        EXPECT_EQ(chooser.list()->count(), types);
        EXPECT_EQ(chooser.findChild<QLabel*>("hint")->text(), "(* / - ) selectare / deselectare totala");
        for (int i = 0; i < chooser.list()->count(); ++i) EXPECT_EQ(chooser.list()->item(i)->checkState(), Qt::Unchecked);
        rr::test::screenshot(chooser, "TfCereSporuri");
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(chooser.chosenIds().empty());
    // The keypad's * ticks all, - clears all; Enter ticks the focused one and closes.
    result = rr::test::runModal(chooser, [&] {
        rr::test::key(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
        for (int i = 0; i < chooser.list()->count(); ++i) EXPECT_EQ(chooser.list()->item(i)->checkState(), Qt::Checked);
        rr::test::key(Qt::Key_Minus, "-", Qt::KeypadModifier);
        EXPECT_EQ(chooser.list()->item(1)->checkState(), Qt::Unchecked);
        rr::test::key(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
        rr::test::key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const auto all = co().scalar("select string_agg(id::text, ',' order by denumire) from :schema.sporuri");
    std::string got;
    for (long long id : chooser.chosenIds()) got += (got.empty() ? "" : ",") + std::to_string(id);
    EXPECT_EQ(got, all);
    result = rr::test::runModal(chooser, [&] { rr::test::key(Qt::Key_Return); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(chooser.chosenIds().size(), 1u);
    EXPECT_EQ(selectedNow(), before);   // nothing written
}

TEST_F(ListsMenuTest, ThePersonnelListActsOnTheSectionsTickedInTheChooserOnly)
{
    // A and C are listed, B (passive) is not; only C ticked: the list holds C's people alone.
    co().exec("update :schema.sectii set denumire = 'A', tip = 1 where id = " + std::to_string(pay.sections[0]));
    co().exec("update :schema.sectii set denumire = 'C', tip = 1 where id = " + std::to_string(pay.sections[1]));
    co().exec("insert into :schema.sectii (denumire, tip) values ('B', 0)");
    dm().tSectii.refresh();
    rr::lists::ListCommands& run = *rr::lists::listsForms().run;
    std::vector<long long> sections;
    auto kept = run.preview;
    run.preview = [&](rr::preview::Report& r) {
        for (r.dataset()->first(); !r.dataset()->eof(); r.dataset()->next())
            sections.push_back(r.dataset()->field("idsectie").asLargeInt());
        return 1;
    };
    inMenu([&](TfListe& menu) {
        rr::test::whenShown<rr::reference::TfCereSectii>([](rr::reference::TfCereSectii& c) {
            QListWidget& list = *c.ui()->jclb;
            ASSERT_EQ(list.count(), 2);
            EXPECT_EQ(list.item(0)->text(), "A");
            EXPECT_EQ(list.item(1)->text(), "C");
            list.setCurrentRow(1);
            rr::test::key(Qt::Key_Return);   // ticks C and closes
        });
        menu.button("1")->ActionExecute();
        settle();
    });
    run.preview = kept;
    ASSERT_FALSE(sections.empty());
    for (long long s : sections) EXPECT_EQ(s, pay.sections[1]);
}

TEST_F(ListsMenuTest, TheBonusStatementAndSummaryOpenThroughTheMenuAndTheTransferIsWritten)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    dm().settings.PrimeAvans = true;
    const std::string luna = std::to_string(dm().lunaCurenta), anul = std::to_string(dm().anulCurent);
    const std::string who = std::to_string(pay.people[0]);
    co().exec("update :schema.salarizare set primabruta = 2000, prima_somaj = 0, prima_cas = 0, prima_sanatate = 0,"
              " prima_impozit = 0, primaneta = 0 where idpers = " + who);
    const std::string net = co().scalar("select prima_nete from :schema.calcul_stat_suma(" + std::to_string(pay.sections[0]) +
                                        ", " + luna + ", " + anul + ", 0, 0, 0, 0, 0) where idpers = " + who);
    ASSERT_NE(net, "0");
    inMenu([&](TfListe& menu) {
        // "Stat prime": the transfer asked for, the focused section ticked, "oricare".
        bool shown = false;
        std::vector<std::string> items;
        dialogs.answer({true});
        rr::test::whenShown<rr::reference::TfCereSectii>([&](rr::reference::TfCereSectii&) {
            rr::test::whenShown<rr::preview::TfAltaIntrebare>([&](rr::preview::TfAltaIntrebare& q) {
                rr::test::screenshot(q, "stat_prime_plata");
                rr::test::key(Qt::Key_Return);
            });
            rr::test::key(Qt::Key_Return);
        });
        photographPreview("stat_prime", &shown);
        menu.button("5")->ActionExecute();
        settle();
        EXPECT_TRUE(shown);
        // "Centralizator prime": no question.
        shown = false;
        photographPreview("centralizator_prime", &shown);
        menu.button("7")->ActionExecute();
        settle();
        EXPECT_TRUE(shown);
        // "Fluturasi prime" and "Stat prime neimpozabile" of the focused section (the payslips
        // of one section ask for its persons: Enter ticks the focused one).
        co().exec("update :schema.salarizare set primaneimpozabila = 250 where idpers = " + who);
        for (const auto& [key, name, persons] : std::vector<std::tuple<QString, std::string, bool>>{
                 {"6", "fluturasi_prime", true}, {"K", "stat_prime_neimpozabile", false}}) {
            shown = false;
            rr::test::whenShown<rr::reference::TfCereSectii>([persons](rr::reference::TfCereSectii&) {
                if (persons)
                    rr::test::whenShown<rr::reference::TfCereSalariat>([](rr::reference::TfCereSalariat&) { rr::test::key(Qt::Key_Return); });
                rr::test::key(Qt::Key_Return);
            });
            photographPreview(name, &shown);
            menu.button(key)->ActionExecute();
            settle();
            EXPECT_TRUE(shown) << name;
        }
    });
    EXPECT_TRUE(dialogs.allAnswered());
    // The focused section is the first of the chooser: its net bonus written back.
    const std::string first = co().scalar("select id from :schema.sectii where tip > 0 order by denumire limit 1");
    ASSERT_EQ(first, std::to_string(pay.sections[0]));
    EXPECT_EQ(co().scalar("select primaneta from :schema.salarizare where idpers = " + who + " and luna = " + luna +
                              " and anul = " + anul), net);
    dm().settings.PrimeAvans = false;
}

} // namespace

namespace {

TEST_F(ListsMenuTest, TheSplitDifferenceEvolutionAndLeaveSummaryOpenThroughTheMenu)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::preview::ScriptedSaveFiles saves;
    rr::preview::SaveFileServiceGuard saveGuard(&saves);
    // A later period of the company: a second company of the same fiscal code a year on,
    // holding our people with our month's pay lines and one salary raised.
    static std::unique_ptr<rr::test::OpenCompany> later;
    if (!later) later = co().addSecondCompany("lst3menulater");
    const std::string other = later->prefix(), schema = other.substr(0, other.size() - 1);
    const std::string own = co().prefix().substr(0, co().prefix().size() - 1);
    const std::string luna = std::to_string(dm().lunaCurenta), anul = std::to_string(dm().anulCurent);
    std::string copy = "begin; set local riradur.istoric = 'on';";
    for (const char* t : {"personal", "sectii", "salarizare", "sporuri", "persoanesporuri", "retineri", "persoaneretineri", "banci",
                          "conturilabanci", "coasigurati", "concediimedicale", "alte_sume", "impozitar"})
        copy += std::string(" delete from ") + other + t + "; insert into " + other + t + " select * from " + co().prefix() + t + ";";
    copy += " delete from " + other + "parametri where luna = " + luna + " and anul = " + anul + "; insert into " + other +
            "parametri select * from " + co().prefix() + "parametri where luna = " + luna + " and anul = " + anul + ";";
    copy += " update " + other + "salarizare set tarifar = tarifar + 500 where idpers = " + std::to_string(pay.people[0]) + "; commit;";
    co().exec(copy);
    co().exec("update public.scheme_salarii set cui = 'RO4343' where nume in ('" + own + "', '" + schema + "')");
    co().exec("update public.scheme_salarii set luna = " + luna + ", anul = " + anul + " + 1 where nume = '" + schema + "'");
    dm().tMonitor.refresh();
    // A certificate of the month for the leave summary.
    co().exec("insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, medie) values (" +
              std::to_string(pay.people[1]) + ", " + luna + ", " + anul + ", 'CCMAM', '777', '01', true, make_date(" + anul + ", " + luna +
              ", 4), make_date(" + anul + ", " + luna + ", 8), 5, 100)");
    const std::string workbook = (std::filesystem::temp_directory_path() / ("lst3menu-" + std::to_string(::getpid()))).string();
    // The period picker of the shell, as the program creates it.
    auto picker = std::make_unique<rr::TfSelLunaPrecedenta>(dm());
    rr::program().fSelLunaPrecedenta = picker.get();
    struct PickerBack {
        ~PickerBack() { rr::program().fSelLunaPrecedenta = nullptr; }
    } pickerBack;

    inMenu([&](TfListe& menu) {
        // G: the options, then the sections; the preview of the split statement.
        bool shown = false, sections = false;
        rr::test::whenShown<rr::lists::TfSelDefalcareStat>([&](rr::lists::TfSelDefalcareStat& d) {
            EXPECT_EQ(d.windowTitle(), "Defalcare stat");
            EXPECT_EQ(d.ListBox1()->item(0)->text(), "Salariul de baza");
            EXPECT_EQ(d.ListBox1()->item(1)->text(), "Indemnizatia de hrana");
            EXPECT_EQ(d.ListBox1()->currentRow(), 0);
            EXPECT_EQ(d.cb1()->text(), "grupat pe banci");
            rr::test::screenshot(d, "defalcare_stat");
            rr::test::whenShown<rr::reference::TfCereSectii>([&](rr::reference::TfCereSectii&) {
                sections = true;
                rr::test::key(Qt::Key_Return);
            });
            rr::test::key(Qt::Key_Return);
        });
        photographPreview("stat_defalcat", &shown);
        menu.button("G")->ActionExecute();
        settle();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(sections);
        // G grouped by bank: no section chooser.
        shown = sections = false;
        // (the chooser's questions counted, so that no watch for it is left over)
        auto& runner = *rr::lists::listsForms().run;
        const auto keptSections = runner.prompts.sections;
        int asked = 0;
        runner.prompts.sections = [&] {
            ++asked;
            return keptSections();
        };
        rr::test::whenShown<rr::lists::TfSelDefalcareStat>([&](rr::lists::TfSelDefalcareStat& d) {
            d.cb1()->setChecked(true);
            d.findChild<QPushButton*>("JvXPButton1")->click();
        });
        photographPreview("stat_defalcat_banci", &shown);
        menu.button("G")->ActionExecute();
        settle();
        EXPECT_TRUE(shown);
        EXPECT_EQ(asked, 0);
        rr::lists::listsForms().fSelDefalcareStat->cb1()->setChecked(false);

        // E: the later period chosen in the picker, then the sections; the difference statement.
        shown = false;
        rr::test::whenShown<rr::TfSelLunaPrecedenta>([&](rr::TfSelLunaPrecedenta& p) {
            EXPECT_EQ(dm().qManevra2.recordCount(), 1);
            rr::test::screenshot(p, "sel_luna_ulterioara");
            rr::test::whenShown<rr::reference::TfCereSectii>([](rr::reference::TfCereSectii&) { rr::test::key(Qt::Key_Return); });
            p.dbg()->setFocus();
            rr::test::key(Qt::Key_Return);
        });
        photographPreview("stat_diferente", &shown);
        menu.button("E")->ActionExecute();
        settle();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(dm().qManevra2.active());
        // No later period: Enter on the empty list cancels, nothing else is asked or shown.
        co().exec("update public.scheme_salarii set cui = 'RO1' where nume = '" + schema + "'");
        dm().tMonitor.refresh();
        shown = false;
        asked = 0;
        bool pickerShown = false;
        rr::test::whenShown<rr::TfSelLunaPrecedenta>([&](rr::TfSelLunaPrecedenta& p) {
            pickerShown = true;
            EXPECT_EQ(dm().qManevra2.recordCount(), 0);
            p.dbg()->setFocus();
            rr::test::key(Qt::Key_Return);
        });
        menu.button("E")->ActionExecute();
        settle();
        EXPECT_TRUE(pickerShown);
        EXPECT_EQ(asked, 0);
        runner.prompts.sections = keptSections;

        // I: the choice, then the sections; the salary evolution.
        shown = false;
        rr::test::whenShown<rr::preview::TfAltaIntrebare>([&](rr::preview::TfAltaIntrebare& q) {
            EXPECT_EQ(q.itemIndex(), 0);
            rr::test::screenshot(q, "evolutie_alegere");
            rr::test::whenShown<rr::reference::TfCereSectii>([](rr::reference::TfCereSectii&) { rr::test::key(Qt::Key_Return); });
            rr::test::key(Qt::Key_Return);
        });
        photographPreview("evolutie_salarii", &shown);
        menu.button("I")->ActionExecute();
        settle();
        EXPECT_TRUE(shown);

        // C: the classic form, then the workbook saved where the user chooses.
        shown = false;
        rr::test::whenShown<rr::preview::TfAltaIntrebare>([&](rr::preview::TfAltaIntrebare& q) {
            rr::test::screenshot(q, "centralizator_alegere");
            rr::test::key(Qt::Key_Return);
        });
        photographPreview("centralizator_concedii", &shown);
        menu.button("C")->ActionExecute();
        settle();
        EXPECT_TRUE(shown);
        saves.answer(QString::fromStdString(workbook), 1);
        rr::test::whenShown<rr::preview::TfAltaIntrebare>([&](rr::preview::TfAltaIntrebare& q) {
            q.setItemIndex(1);
            rr::test::key(Qt::Key_Return);
        });
        menu.button("C")->ActionExecute();
        settle();
    });
    ASSERT_EQ(saves.requests().size(), 1u);
    EXPECT_EQ(saves.requests()[0].filter, "Document XLSX|*.xlsx");
    EXPECT_TRUE(std::filesystem::exists(workbook + ".xlsx"));
    const auto said = dialogs.texts();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Export terminat");
    std::filesystem::remove(workbook + ".xlsx");
    co().exec("update public.scheme_salarii set cui = '' where nume in ('" + own + "', '" + schema + "')");
}

// The support-measure lists through the menu: N asks its questions in the choice dialog and
// writes the OUG 30 list through the save dialog; O (Salariati, the list) and M say they have no beneficiaries.
TEST_F(ListsMenuTest, TheSupportListsAskThroughTheChoiceDialogAndTheSaveDialog)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    // the company's working month is after March 2020: N works in it, O too from September
    const std::string who = std::to_string(pay.people[0]);
    co().exec("update :schema.salarizare set zile_st = 5, suma_st = 800 where idpers = " + who + " and luna = " +
              std::to_string(dm().lunaCurenta) + " and anul = " + std::to_string(dm().anulCurent));
    co().exec("insert into :schema.personal_decizii (idpers, tip, dela) values (" + who + ", 'Somaj tehnic', '2020-04-06')");
    const std::string file = (std::filesystem::temp_directory_path() / ("meniu-oug30-" + std::to_string(::getpid()) + ".xml")).string();
    std::filesystem::remove(file);
    inMenu([&](TfListe& menu) {
        auto* q = rr::preview::fAltaIntrebare;
        ASSERT_NE(q, nullptr);
        std::vector<QStringList> items;
        auto choose = [&](int index, const std::string& shot, std::function<void()> next) {
            rr::test::whenShown<rr::preview::TfAltaIntrebare>([&items, q, index, shot, next](rr::preview::TfAltaIntrebare&) {
                items.push_back(q->items());
                if (!shot.empty()) rr::test::screenshot(*q, shot);
                if (next) next();
                q->setItemIndex(index);
                q->j1Click();
            });
        };
        bool saved = false;
        choose(0, "oug30_intrebare", [&] {
            choose(0, "oug30_data_listei", [&] {
                choose(2, "", [&] {
                    rr::test::whenShown<QFileDialog>([&](QFileDialog& sf) {
                        rr::test::screenshot(sf, "oug30_salvare");
                        saved = true;
                        // the proposed name is in the name box; the test types its own path there
                        auto* name = sf.findChild<QLineEdit*>("fileNameEdit");
                        ASSERT_NE(name, nullptr);
                        EXPECT_EQ(name->text().left(14), "listaOUG30_v2-");
                        name->setText(QString::fromStdString(file));
                        QMetaObject::invokeMethod(&sf, "accept", Qt::QueuedConnection);
                    });
                });
            });
        });
        menu.activateWindow();
        settle();
        QTest::keyClick(&menu, Qt::Key_N);
        settle();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0], (QStringList{"Lista beneficiarilor", "Stat somaj tehnic sume neincasate", "Lista viramente somaj tehnic",
                                         "Repunere ca neincasat a somajului tehnic la toti salariatii", "Export xml OUG 92/2020 - 41.5%"}));
        EXPECT_EQ(items[1], (QStringList{"Salariati", "Conventii"}));
        EXPECT_EQ(items[2], (QStringList{"Lista tip 1", "Lista tip 2", "Export xml"}));
        EXPECT_TRUE(saved);
        EXPECT_TRUE(menu.isEnabled());   // the overlay is down
        // O and M without beneficiaries
        choose(0, "oug132_intrebare", [&] { choose(0, "oug132_data_listei", {}); });
        menu.activateWindow();
        settle();
        QTest::keyClick(&menu, Qt::Key_O);
        settle();
        menu.activateWindow();
        settle();
        QTest::keyClick(&menu, Qt::Key_M);
        settle();
    });
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<amount>800</amount>"), std::string::npos) << text.str();
    const auto texts = dialogs.texts();
    EXPECT_EQ(texts, (std::vector<std::string>{"Export incheiat cu succes", "Nu sunt beneficiari", "Nu exista buneficiari"}));
    std::filesystem::remove(file);
}

} // namespace
