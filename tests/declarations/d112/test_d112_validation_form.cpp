// The end of a declaration run from the form "Declaratia 112", opened as a payroll clerk opens
// it (the pay-run menu's "Lista viramente", then "Declaratie unica 112"), with small shell
// scripts in place of the tax authority's validator and PDF tool and of the CD burner: a valid
// verdict, the PDF made and burnt; an invalid one listed in "Erori declaratia 112" by person,
// then the PDF tool or not; a stale verdict, a missing tool, a PDF tool that made no PDF; the
// clean-up of the tool's old runtime before the first validation only; the error window's
// keys; and the tools' programs chosen in the settings form as the special-operations menu
// opens it, then run by the validation.

#include "declarations/d112/ValidationTool.h"
#include "declarations/d112/ui/TfDeclUnica.h"
#include "declarations/d112/ui/TfErori.h"

#include "D112Testing.h"

#include "admin/AdminForms.h"
#include "admin/TfConfigurari.h"
#include "admin/TfOperatiiSpeciale.h"
#include "contributions/ContributionsForms.h"
#include "contributions/TfViramente.h"
#include "data/Textra_dm.h"
#include "payroll/PayRun.h"
#include "payroll/TfLichidare.h"
#include "controls/TVeskoButton.h"
#include "shell/ui/ShowForm.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"
#include "declarations/checks/ValidCodes.h"

#include "ui_TfConfigurari.h"
#include "ui_TfDeclUnica.h"
#include "ui_TfViramente.h"

#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QScrollBar>
#include <QScreen>

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <sstream>

using namespace rr::declarations::d112;
using rr::test::CompanyWindowTest;
namespace fs = std::filesystem;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class ValidationWindow : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_EQ(co().kind(), rr::test::UserKind::PayrollClerk);
        install = fs::path(dm().installationFolder);
        rr::test::d112::copyTemplates(install);
        rr::test::d112::setMonth(co(), 3, 2021, 21, "caen = '6201'");
        dm().setWorkingMonth(3, 2021);
        co().setupDb().execParams("update public.scheme_salarii set cui = ' 123 ', numefirma = 'FIRMA DE PROBA' where id = $1", {dm().idFirma});
        co().exec("update :schema.casesanatate set sediu = false;"
                  "insert into :schema.casesanatate (denumire, abreviere, sediu) values ('CAS TEST', 'CAST', true);");
        const long long section = co().addSection("SECTIA D112");
        co().addEmployees(section, 2);
        // codes with their check digit and a month with hours worked: the checks before the
        // declaration is written find nothing to ask
        rr::test::MakeCodesValid(co());
        co().exec("update :schema.salarizare set orelucrate = 168 where luna = 3 and anul = 2021;");
        co().exec("update :schema.personal set idcasaasigurari = (select id from :schema.casesanatate where abreviere = 'CAST');");
        // The settings and the tool's files of the installation.
        setIni("Versiune Java", "1.8");
        setIni(kValidatorKey, "");
        fs::create_directories(install / "dist" / "config");
        rr::test::d112::writeFile((install / "dist" / "config" / "config.properties").string(),
                                  "urlVersiuni=x\r\ntipDeclaratie=D205\r\nfolder=y\r\n");
        fs::remove_all(install / "rec");
        for (const char* f : {"fake-verdict", "fake-pdf", "fake-corrupt"}) fs::remove(install / f);
        // The fakes: each writes its arguments and folder, the validator copies the verdict the
        // test asks for (only once the old runtime is gone), the PDF tool makes the PDF when
        // asked, the burner ends with the code asked.
        fake("ver_du.sh", "if [ -d data/odc/jre1.8.0_201 ]; then echo 'runtime folder still there'; exit 2; fi\n"
                          "[ -f fake-verdict ] && cp fake-verdict \"$1/eroare.txt\"\n"
                          "[ -f fake-corrupt ] && printf '<declaratieUnica><asigurat' > \"$1/$2\"\nexit 0");
        fake("gen_du.sh", "[ -f fake-pdf ] && printf '%%PDF-1.4\\n' > \"$1/${2%.xml}.pdf\"\nexit 0");
        burner = install / "CDBurnerXP";
        fs::create_directories(burner);
        fake("CDBurnerXP/" + std::string(kBurnerProgram), "exit $(cat '" + (install / "fake-burn").string() + "')");
        out = install / "d112 a&b;c'd";
        fs::remove_all(out);
        fs::create_directories(out);
        form = std::make_unique<TfDeclUnica>(dm(), co().modules().extra_dm());
        form->askFolder = [this](const std::string&) -> std::optional<std::string> { return out.string(); };
        form->burnerFolder = [this] { return burnerSetting; };
    }
    void TearDown() override
    {
        form.reset();
        co().exec("delete from :schema.casesanatate where abreviere = 'CAST';");
        CompanyWindowTest::TearDown();
    }
    void setIni(const std::string& key, const std::string& value)
    {
        rr::data::IniFile ini((install / "app.ini").string());
        ini.write("Configurari", key, value);
        ASSERT_TRUE(ini.save()) << ini.error();
    }
    void fake(const std::string& name, const std::string& body)
    {
        const fs::path p = install / name;
        const std::string stem = p.filename().string();
        rr::test::d112::writeFile(p.string(), "#!/bin/sh\nmkdir -p \"" + (install / "rec").string() + "\"\nrec=\"" + (install / "rec").string() +
                                                  "/" + stem + "\"\n: > \"$rec.args\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$rec.args\"; done\n"
                                                  "pwd > \"$rec.cwd\"\necho x >> \"$rec.runs\"\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
    }
    std::string recorded(const std::string& stem, const char* what)
    {
        return rr::test::d112::readFile((install / "rec" / (stem + "." + what)).string());
    }
    bool ran(const std::string& stem) { return fs::exists(install / "rec" / (stem + ".runs")); }
    std::string properties() { return rr::test::d112::readFile((install / "dist" / "config" / "config.properties").string()); }
    fs::path declaration() const { return out / "d112_123_2021_03.xml"; }
    // The texts shown after the run saved the file.
    std::vector<std::string> afterSave() const
    {
        std::vector<std::string> t = dialogs.texts(), after;
        bool saved = false;
        for (const std::string& s : t) {
            if (saved) after.push_back(s);
            if (s.rfind("Declaratia a fost salvata", 0) == 0) saved = true;
        }
        return after;
    }

    // The form as the clerk reaches it: the pay-run menu, its "Lista viramente", the
    // contributions form's "Declaratie unica 112"; the steps run while it is shown and close it.
    void throughMenus(const std::function<void(TfDeclUnica&)>& steps)
    {
        rr::payroll::PayRun run(dm(), co().modules().extra_dm(), &co().modules().dmFluturas());
        rr::payroll::TfLichidare menu(dm(), run, {});
        rr::contributions::TfViramente contributions(dm(), co().modules().extra_dm());
        rr::contributions::PutBehindPayRunMenu(contributions, menu);
        contributions.openDeclaration = [this] { rr::ShowFormModal(*form); };
        bool reached = false;
        rr::test::whenShown<rr::contributions::TfViramente>([&](rr::contributions::TfViramente& v) {
            rr::test::whenShown<TfDeclUnica>([&](TfDeclUnica& f) {
                reached = true;
                steps(f);
                if (f.isVisible()) f.ui()->j4->click();
            });
            v.ui()->JvXPButton1->click();
            v.reject();
        });
        rr::test::showInFront(menu);
        emit menu.button("8")->clicked();
        menu.close();
        EXPECT_TRUE(reached);
    }
    // "Genereaza Declaratie 112" with the error window, when it shows, looked at by errors.
    void generate(TfDeclUnica& f, const std::function<void(TfErori&)>& errors = {})
    {
        if (errors) rr::test::whenShown<TfErori>([errors](TfErori& w) { errors(w); });
        f.ui()->JvXPButton1->click();
    }

    fs::path install, out, burner;
    std::string burnerSetting;
    std::unique_ptr<TfDeclUnica> form;
};

TEST_F(ValidationWindow, AValidDeclarationBecomesItsPdfAndIsBurntToCd)
{
    dm().firDeclaratiePornit = false;   // as the program starts
    fs::create_directories(install / "data" / "odc" / "jre1.8.0_201" / "bin");
    rr::test::d112::writeFile((install / "fake-verdict").string(), "ok\r\n");
    rr::test::d112::writeFile((install / "fake-pdf").string(), "");
    rr::test::d112::writeFile((install / "fake-burn").string(), "0");
    burnerSetting = burner.string();
    const fs::path here = fs::current_path();
    co().exec("update :schema.d100 set suma_datorata = 55 where rand = '01';");
    throughMenus([&](TfDeclUnica& f) {
        EXPECT_FALSE(f.ui()->cd->isEnabled()) << "disabled at the showing";
        ASSERT_TRUE(dm().td100.locate("rand", {"01"}));
        EXPECT_EQ(dm().td100.field("suma_datorata").asString(), "55");
        generate(f);
        ASSERT_EQ(f.lastRun()->outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(rr::test::d112::lintSaved(declaration().string(), install), "") << "the saved file is one the format accepts";
        // the grid shows the obligation as the run left it
        ASSERT_TRUE(dm().td100.locate("rand", {"01"}));
        EXPECT_EQ(dm().td100.field("suma_datorata").asString(), co().scalar("select suma_datorata from :schema.d100 where rand = '01'"));
        EXPECT_NE(dm().td100.field("suma_datorata").asString(), "55");
        EXPECT_EQ(afterSave(), std::vector<std::string>{kValidOk}) << ::testing::PrintToString(dialogs.texts());
        EXPECT_TRUE(f.ui()->cd->isEnabled());
        EXPECT_TRUE(f.ui()->JvXPButton1->isEnabled());
        rr::test::screenshot(f, "TfDeclUnica-pdf");
        dialogs.clear();
        f.ui()->cd->click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kBurnOk});
    });
    EXPECT_EQ(std::string(kValidOk).find("Validare OK!"), 44u);
    EXPECT_EQ(std::string(kValidOk).find("Se va porni"), 44u + 12 + 1 + 17);
    EXPECT_FALSE(fs::exists(install / "data" / "odc" / "jre1.8.0_201")) << "removed before the validator";
    // Each tool had the folder, the file and the version as three arguments, in the installation.
    const std::string args = out.string() + "\nd112_123_2021_03.xml\n1.8\n";
    EXPECT_EQ(recorded("ver_du.sh", "args"), args);
    EXPECT_EQ(recorded("gen_du.sh", "args"), args);
    EXPECT_EQ(recorded("ver_du.sh", "cwd"), install.string() + "\n");
    EXPECT_EQ(recorded("gen_du.sh", "cwd"), install.string() + "\n");
    EXPECT_EQ(fs::current_path(), here);
    EXPECT_EQ(properties(), "urlVersiuni=x\r\nfolder=y\r\ntipDeclaratie=D112\r\n");
    EXPECT_EQ(linesOf(recorded(kBurnerProgram, "args")),
              (std::vector<std::string>{"--burn-data", "-device:0", "-file[\\]:" + (out / "d112_123_2021_03.pdf").string(), "-close",
                                        "-eject"}));

    // A second run of the same program run: no clean-up, and the validator that finds the old
    // runtime again gives no verdict, which is told; the CD stays as it was, then is off at the
    // next showing.
    fs::create_directories(install / "data" / "odc" / "jre1.8.0_201");
    dialogs.clear();
    throughMenus([&](TfDeclUnica& f) {
        EXPECT_FALSE(f.ui()->cd->isEnabled()) << "disabled at each showing";
        generate(f);
        const std::vector<std::string> told = afterSave();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_NE(told[0].find("Validatorul nu a dat niciun rezultat"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find((out / "eroare.txt").string() + " lipseste"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("runtime folder still there"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("s-a incheiat cu codul 2"), std::string::npos) << told[0];
        EXPECT_FALSE(f.ui()->cd->isEnabled());
    });
    EXPECT_TRUE(fs::exists(install / "data" / "odc" / "jre1.8.0_201"));
    EXPECT_EQ(linesOf(recorded("gen_du.sh", "runs")).size(), 1u) << "no PDF step without a verdict";
    fs::remove_all(install / "data" / "odc");
}

TEST_F(ValidationWindow, AnInvalidDeclarationListsItsErrorsByPersonThenAsks)
{
    dm().firDeclaratiePornit = true;
    rr::test::d112::writeFile((install / "fake-pdf").string(), "");
    std::vector<std::string> shown;
    QString caption;
    throughMenus([&](TfDeclUnica& f) {
        // The persons' numbers as the run wrote them.
        rr::test::d112::writeFile((install / "fake-verdict").string(), "Eroare de validare\n");
        generate(f, [](TfErori& w) { rr::test::key(Qt::Key_Escape); });
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(declaration().c_str()));
        std::map<std::string, std::string> idOf;
        for (pugi::xml_node a : doc.document_element().children("asigurat"))
            idOf[a.attribute("numeAsig").value()] = a.attribute("idAsig").value();
        ASSERT_EQ(idOf.size(), 2u);
        const std::string one = idOf["NUME1"], two = idOf["NUME2"];
        rr::test::d112::writeFile((install / "fake-verdict").string(),
                                  "Erori: 3\nE: [idAsig =" + two + "] cnpAsig invalid\nW [idAsig = " + one + " ] atentionare\n"
                                  "E: [idAsig =99] nimeni\nfara ] marcaj [idAsig =" + one + "]\n");
        // No: no PDF tool, the properties and the CD as they were.
        dialogs.clear();
        dialogs.answer({false});
        generate(f, [&](TfErori& w) {
            caption = w.windowTitle();
            for (int i = 0; i < w.erori()->count(); ++i) shown.push_back(w.erori()->item(i)->text().toStdString());
            rr::test::screenshot(w, "TfErori-d112");
            rr::test::key(Qt::Key_Return);
            EXPECT_TRUE(w.isVisible()) << "Enter does nothing";
            rr::test::key(Qt::Key_Escape);
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(afterSave(), std::vector<std::string>{kLaunchAnyway});
        EXPECT_FALSE(ran("gen_du.sh"));
        EXPECT_EQ(properties(), "urlVersiuni=x\r\ntipDeclaratie=D205\r\nfolder=y\r\n");
        EXPECT_FALSE(f.ui()->cd->isEnabled());
        EXPECT_EQ(caption, "Erori declaratia 112");
        EXPECT_EQ(shown, (std::vector<std::string>{"Erori: 3", "Eroare la NUME2 PRENUME2  [idAsig =" + two + "] cnpAsig invalid",
                                                   "Eroare la NUME1 PRENUME1 [idAsig = " + one + " ] atentionare",
                                                   "E: [idAsig =99] nimeni", "fara ] marcaj [idAsig =" + one + "]"}));
        // Yes: the PDF tool all the same, without the valid box; the CD on.
        dialogs.clear();
        dialogs.answer({true});
        generate(f, [](TfErori&) { rr::test::key(Qt::Key_Escape); });
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(afterSave(), std::vector<std::string>{kLaunchAnyway});
        EXPECT_TRUE(ran("gen_du.sh"));
        EXPECT_EQ(properties(), "urlVersiuni=x\r\nfolder=y\r\ntipDeclaratie=D112\r\n");
        EXPECT_TRUE(f.ui()->cd->isEnabled());
        // No again after a PDF: the CD stays on, the properties file as it was.
        rr::test::d112::writeFile((install / "dist" / "config" / "config.properties").string(), "a=1\r\ntipDeclaratie=D205\r\n");
        fs::remove_all(install / "rec");
        dialogs.clear();
        dialogs.answer({false});
        generate(f, [](TfErori&) { rr::test::key(Qt::Key_Escape); });
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_FALSE(ran("gen_du.sh"));
        EXPECT_EQ(properties(), "a=1\r\ntipDeclaratie=D205\r\n");
        EXPECT_TRUE(f.ui()->cd->isEnabled());
        // The burner not installed, then failing.
        dialogs.clear();
        burnerSetting.clear();
        f.ui()->cd->click();
        rr::test::d112::writeFile((install / "fake-burn").string(), "1");
        burnerSetting = burner.string();
        f.ui()->cd->click();
        burnerSetting = (install / "nicaieri").string();
        f.ui()->cd->click();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kBurnerMissing, kBurnFailed, kBurnFailed}));
        // Yes with a PDF tool that makes no PDF now: the CD goes off.
        fs::remove(install / "fake-pdf");
        dialogs.clear();
        dialogs.answer({true});
        generate(f, [](TfErori&) { rr::test::key(Qt::Key_Escape); });
        EXPECT_TRUE(ran("gen_du.sh"));
        EXPECT_FALSE(f.ui()->cd->isEnabled());
    });
}

TEST_F(ValidationWindow, AStaleVerdictAMissingToolOrNoPdfIsToldAndNeverPassed)
{
    dm().firDeclaratiePornit = true;
    throughMenus([&](TfDeclUnica& f) {
        // A verdict left by an earlier validation, and a validator that writes none now.
        rr::test::d112::writeFile((out / "eroare.txt").string(), "ok\n");
        generate(f);
        std::vector<std::string> told = afterSave();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_NE(told[0].find("Validatorul nu a dat niciun rezultat"), std::string::npos) << told[0];
        EXPECT_FALSE(fs::exists(out / "eroare.txt"));
        // An empty verdict is none either.
        rr::test::d112::writeFile((install / "fake-verdict").string(), "");
        dialogs.clear();
        generate(f);
        told = afterSave();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(" este gol"), std::string::npos) << told[0];
        EXPECT_FALSE(ran("gen_du.sh"));
        // A PDF tool that makes no PDF: told, the CD stays off.
        rr::test::d112::writeFile((install / "fake-verdict").string(), "ok\n");
        dialogs.clear();
        generate(f);
        told = afterSave();
        ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(told[0], kValidOk);
        EXPECT_EQ(told[1], "Aplicatia MF nu a creat fisierul " + (out / "d112_123_2021_03.pdf").string() +
                               ": CD-ul nu se poate inscriptiona.");
        EXPECT_TRUE(ran("gen_du.sh"));
        EXPECT_FALSE(f.ui()->cd->isEnabled());
        // A read-only properties file: told, no PDF tool, the file whole.
        const fs::path props = install / "dist" / "config" / "config.properties";
        fs::permissions(props, fs::perms::owner_read);
        fs::remove_all(install / "rec");
        dialogs.clear();
        generate(f);
        told = afterSave();
        ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(told[1], "Tipul declaratiei nu a putut fi scris in " + props.string() +
                               " (fisierul nu poate fi scris). Aplicatia MF de generare a fisierului PDF nu a fost pornita.");
        EXPECT_FALSE(ran("gen_du.sh"));
        fs::permissions(props, fs::perms::owner_read | fs::perms::owner_write);
        // A declaration that cannot be read back for the names: the lines all the same.
        rr::test::d112::writeFile((install / "fake-verdict").string(), "Erori: 1\nE: [idAsig =1] cnpAsig invalid\n");
        rr::test::d112::writeFile((install / "fake-corrupt").string(), "");
        std::vector<std::string> listed;
        dialogs.clear();
        dialogs.answer({false});
        generate(f, [&](TfErori& w) {
            for (int i = 0; i < w.erori()->count(); ++i) listed.push_back(w.erori()->item(i)->text().toStdString());
            rr::test::key(Qt::Key_Escape);
        });
        fs::remove(install / "fake-corrupt");
        EXPECT_TRUE(dialogs.allAnswered());
        ASSERT_EQ(listed.size(), 3u) << ::testing::PrintToString(listed);
        EXPECT_EQ(listed[0].rfind(std::string(kNamesUnreadable) + declaration().string() + ": ", 0), 0u) << listed[0];
        EXPECT_EQ(std::vector<std::string>(listed.begin() + 1, listed.end()),
                  (std::vector<std::string>{"Erori: 1", "E: [idAsig =1] cnpAsig invalid"}));
        // A validator setting that points nowhere: told with its path, nothing else.
        setIni(kValidatorKey, (install / "lipsa" / "ver du.sh").string());
        fs::remove_all(install / "rec");
        dialogs.clear();
        generate(f);
        told = afterSave();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(told[0], "Validatorul declaratiei nu a putut fi pornit: programul " + (install / "lipsa" / "ver du.sh").string() +
                               " nu exista sau nu poate fi pornit.\nDeclaratia nu a fost validata; fisierul PDF nu se creeaza.");
        EXPECT_FALSE(ran("ver_du.sh"));
        EXPECT_FALSE(f.ui()->cd->isEnabled());
    });
}

// "Configurari aplicatie" of the special-operations menu (button 7 of the main window) shows
// the tools' programs as app.ini names them (the default names while the keys are empty); the
// clerk types the validator's path, chooses the PDF tool inside the installation folder with
// "...", and "De acord" writes the keys that the validation then reads: the declaration's
// verdict comes from the typed validator and the PDF step runs the chosen program.
TEST_F(ValidationWindow, TheSettingsFormSetsTheProgramsTheValidationRuns)
{
    const fs::path other = install / "alt folder";
    fs::create_directories(other);
    fs::create_directories(install / "anaf");
    const std::string verdictCopy = "[ -f fake-verdict ] && cp fake-verdict \"$1/eroare.txt\"\nexit 0";
    fake("alt folder/valideaza112.sh", verdictCopy);
    fake("anaf/pdf112.sh", "exit 0");
    rr::test::d112::writeFile((install / "fake-verdict").string(), "ok\r\n");
    setIni(kValidatorKey, "");

    rr::test::RunningProgram program(co(), [] { rr::admin::RegisterAdministrationForms(); });
    dm().installationFolder = install.string();
    bool shown = false, accepted = false;
    std::vector<std::string> asked;
    rr::test::whenShown<rr::admin::TfOperatiiSpeciale>([&](rr::admin::TfOperatiiSpeciale& menu) {
        rr::test::whenShown<rr::admin::TfConfigurari>([&](rr::admin::TfConfigurari& settings) {
            shown = true;
            auto* ui = settings.ui();
            EXPECT_EQ(ui->validatorD112->text().toStdString(), kValidatorDefault) << "an empty key shows the default";
            EXPECT_EQ(ui->validatorD205->text().toStdString(), kYearlyValidatorDefault);
            EXPECT_EQ(ui->pdfTool->text().toStdString(), kPdfToolDefault);
            EXPECT_TRUE(ui->gbAnaf->isVisible());
            ui->validatorD112->setFocus();
            ui->validatorD112->selectAll();
            rr::test::type(QString::fromStdString((other / "valideaza112.sh").string()));
            settings.askProgram = [&](const std::string& current) -> std::optional<std::string> {
                asked.push_back(current);
                return (install / "anaf" / "pdf112.sh").string();
            };
            ui->pdfToolAlege->click();
            EXPECT_EQ(ui->pdfTool->text().toStdString(), "anaf/pdf112.sh") << "inside the installation: by its relative path";
            rr::test::screenshot(settings, "TfConfigurari-programe-ANAF");
            rr::test::screenshot(*ui->gbAnaf, "TfConfigurari-programe-ANAF-grup");
            ui->JvXPButton1->click();
            accepted = !settings.isVisible();
            if (settings.isVisible()) settings.reject();
        });
        menu.button("A")->ActionExecute();
        menu.reject();
    });
    program.clickMenuButton(7);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(accepted) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(asked, std::vector<std::string>{(install / kPdfToolDefault).string()}) << "the dialog starts from the field's program";

    // What the validation reads.
    const ToolSettings tools = ReadToolSettings(install.string());
    EXPECT_EQ(tools.validator, (other / "valideaza112.sh").string());
    EXPECT_EQ(tools.pdfTool, (install / "anaf" / "pdf112.sh").string());
    EXPECT_EQ(tools.yearlyValidator, (install / kYearlyValidatorDefault).string()) << "the default name, written as shown";
    EXPECT_EQ(tools.runtimeVersion, "1.8");

    // And runs: the verdict of the typed validator, then the chosen PDF tool.
    struct Host : ValidationHost {
        void showErrors(const std::string&, const std::vector<std::string>& lines) override { errors = lines; }
        std::vector<std::string> errors;
    } host;
    rr::test::d112::writeFile(declaration().string(), "<declaratieUnica/>");
    dm().firDeclaratiePornit = true;
    const ValidationOutcome outcome = ValidateDeclaration(dm(), tools, declaration().string(), host);
    EXPECT_EQ(outcome.verdict, Verdict::Valid) << ::testing::PrintToString(host.errors);
    EXPECT_TRUE(ran("valideaza112.sh"));
    EXPECT_FALSE(ran("ver_du.sh")) << "not the default validator";
    EXPECT_EQ(recorded("valideaza112.sh", "args"), out.string() + "\nd112_123_2021_03.xml\n1.8\n");
    EXPECT_TRUE(ran("pdf112.sh"));
    EXPECT_FALSE(ran("gen_du.sh"));
}

TEST_F(ValidationWindow, TheErrorWindowClosesOnEscAndScrollsAThousandLines)
{
    TfErori w;
    std::vector<std::string> many;
    for (int i = 1; i <= 1000; ++i) many.push_back("Linia " + std::to_string(i) + " [idAsig =" + std::to_string(i) + "] mesaj");
    w.fill("Erori declaratia 112", many);
    QTimer::singleShot(0, &w, [&] {
        rr::test::settle();
        EXPECT_EQ(w.erori()->count(), 1000);
        EXPECT_GT(w.erori()->verticalScrollBar()->maximum(), 0) << "the lines scroll";
        // 870 x 500, within the screen it is shown on
        const QRect screen = w.screen()->availableGeometry();
        EXPECT_EQ(w.size(), QSize(std::min(870, screen.width()), std::min(500, screen.height())));
        w.erori()->setFocus();
        rr::test::key(Qt::Key_End);
        EXPECT_EQ(w.erori()->currentRow(), 999);
        rr::test::screenshot(w, "TfErori-1000");
        rr::test::key(Qt::Key_Enter);
        EXPECT_TRUE(w.isVisible());
        rr::test::key(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    rr::ShowFormModal(w);
    // No lines: the caption alone.
    w.fill("Erori declaratia 205", {});
    EXPECT_EQ(w.erori()->count(), 0);
    EXPECT_EQ(w.windowTitle(), "Erori declaratia 205");
}

} // namespace
