// The cumulation form as a payroll clerk's own server role, offscreen, opened by the reporting
// menu's "Cumul": the save and the print bars disabled at each showing; after "Cumuleaza" the
// bars, the save and "&Viramente" enabled; the health, pension and unemployment annexes and the
// group's contributions list previewed and read back by pdftotext; the ten files saved into a chosen folder; the second showing with the save and the
// bars disabled again and the contributions list not; each state photographed.

#include "declarations/insurance/Cumulation.h"
#include "declarations/insurance/CumulatedContributions.h"
#include "declarations/insurance/ui/InsuranceForms.h"
#include "declarations/insurance/ui/TfCumulFirme.h"
#include "declarations/insurance/ui/TfRaportari.h"
#include "declarations/d112/ui/TfDirectoareCumul.h"
#include "ui_TfDirectoareCumul.h"

#include "CumulationMembers.h"
#include "support/DbfReadBack.h"
#include "support/PdfReadBack.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "preview/Report.h"
#include "reference/ReferenceForms.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

using namespace rr::declarations::insurance;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

class CumulForm : public CompanyWindowTest {
protected:
    void prepare()
    {
        co().exec("insert into :schema.parametri (luna, anul) select 3, 2021 where not exists "
                  "(select 1 from :schema.parametri where luna = 3 and anul = 2021);"
                  "update :schema.parametri set zilelucratoare = 21, procentcci = 0.85, procentsomajangajator = 0.5, "
                  "procentgarantare = 0.25, procentcasangajator = 20.8, procentfambp = 0.5, procentcam = 2.25, "
                  "caen = '6201' where luna = 3 and anul = 2021;");
        co().exec("update :schema.casesanatate set sediu = (abreviere = 'CJ');");
        dm().setWorkingMonth(3, 2021);
        co().setupDb().execParams("update public.scheme_salarii set cui = '999', numefirma = 'GRUP' where id = $1",
                                  {dm().idFirma});
        const fs::path templ = fs::path(co().folder()) / "data" / "viramente.dbf";
        fs::create_directories(templ.parent_path());
        fs::copy_file(fs::path(templates()) / "viramente.dbf", templ, fs::copy_options::overwrite_existing);
        const fs::path members = fs::path(co().folder()) / "membri";
        fs::remove_all(members);
        Member a;
        a.totAnter = 50;
        Member b;
        b.cui = "222";
        b.name = "BETA";
        b.fs1 = 3000;
        b.fs2 = 1000;
        b.totAnter = 70;
        b.houses = {{"CJ", 100}, {"BV", 30}};
        WriteMember(members / "alfa", a, 3, 2021);
        WriteMember(members / "beta", b, 3, 2021);
        co().exec("delete from :schema.directoare;");
        for (const char* f : {"alfa", "beta"})
            co().setupDb().execParams("insert into " + co().prefix() + "directoare (denumire) values ($1)",
                                      {(members / f).string()});
    }
};

std::string Words(const std::string& t) { return std::regex_replace(t, std::regex("\\s+"), " "); }

// The whole numbers on the first line holding the word, after it.
std::vector<long long> NumbersAfter(const std::string& layout, const std::string& word)
{
    std::vector<long long> out;
    std::istringstream lines(layout);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(word);
        if (at == std::string::npos) continue;
        std::istringstream rest(line.substr(at + word.size()));
        for (std::string w; rest >> w;)
            if (std::regex_match(w, std::regex("-?[0-9]+"))) out.push_back(std::stoll(w));
        break;
    }
    return out;
}

bool BarsAndSaveDisabled(const TfCumulFirme& f)
{
    return !f.sanatate->isEnabled() && !f.pensii->isEnabled() && !f.somaj->isEnabled() && !f.b_salvare->isEnabled();
}

} // namespace

TEST_F(CumulForm, TheMenuOpensItAndACumulationEnablesThePrintsTheSaveAndTheList)
{
    prepare();
    RunningProgram program(co(), [] {
        rr::reference::RegisterReferenceForms();
        rr::declarations::insurance::RegisterInsuranceForms();
    });
    ASSERT_NE(fRaportari, nullptr);
    ASSERT_NE(fCumulFirme, nullptr);
    EXPECT_TRUE(fRaportari->button("7")->isEnabled());
    TfCumulFirme& form = *fCumulFirme;
    form.templateFolder = templates();
    const fs::path out = fs::path(co().folder()) / "cumulat";
    fs::remove_all(out);
    fs::create_directories(out);
    form.askFolder = [&]() -> std::optional<std::string> { return out.string(); };
    std::vector<std::string> previewed;
    std::map<std::string, std::string> texts;
    const auto keep = [&](rr::preview::Report& r) {
        previewed.push_back(r.name());
        fs::create_directories("screenshots");
        const fs::path pdf = fs::current_path() / "screenshots" / ("cumul_" + r.name() + ".pdf");
        r.writePdf(pdf.string());
        texts[r.name()] = pdfText(pdf);
    };
    form.preview = keep;
    form.showContributions = [&](const CumulationRun& run) { ShowCumulatedContributions(dm(), run.viramente, keep); };

    bool shown = false;
    // the keys go to the reporting menu once it is up (a loaded machine may take its time)
    auto reportingUp = whenModal([](QWidget* w) { return w == fRaportari; }, [&](QWidget*) {
        auto watch = whenModal([&](QWidget* w) { return w == &form; }, [&](QWidget*) {
            shown = true;
            EXPECT_TRUE(BarsAndSaveDisabled(form));
            EXPECT_FALSE(form.b_vir->isEnabled());
            EXPECT_FALSE(form.pb->isVisible());
            screenshot(form, "cumul_form_shown");
            form.j1Click();
            EXPECT_TRUE(form.sanatate->isEnabled() && form.pensii->isEnabled() && form.somaj->isEnabled());
            EXPECT_TRUE(form.b_salvare->isEnabled());
            EXPECT_TRUE(form.b_vir->isEnabled());
            for (int i = 0; i < 10; ++i) EXPECT_EQ(form.items[i]->isEnabled(), i != 5) << i;
            for (QToolButton* bar : {form.sanatate, form.pensii, form.somaj}) bar->setChecked(true);
            screenshot(form, "cumul_form_cumulated");
            for (int i = 0; i < 10; ++i)
                if (i != 5) QTest::mouseClick(form.items[i], Qt::LeftButton);
            form.b_virClick();
            // the group's own month holds no pay line: the checks ask, and the clerk goes on
            dialogs.answer({true});
            form.b_salvareClick();
            EXPECT_TRUE(dialogs.allAnswered());
            QTest::mouseClick(form.JvXPButton3, Qt::LeftButton);
        });
        QTest::keyClick(fRaportari, Qt::Key_7);
        QTest::keyClick(fRaportari, Qt::Key_Escape);
    });
    program.clickMenuButton(4);
    EXPECT_TRUE(shown);
    EXPECT_EQ(previewed, (std::vector<std::string>{"qa3a", "qa3b", "qa3c", "qcma1", "qcma2", "qrAnexa11", "qrAnexa12", "qCap1",
                                                   "qCap2", "qrViramenteNoi"}));
    // health 3a: every person of both members, of every house, summed
    const std::string a3a = Words(texts["qa3a"]);
    for (const char* person : {"ALFA0", "ALFA1", "BETA0", "BETA1"}) EXPECT_NE(a3a.find(person), std::string::npos) << person;
    EXPECT_NE(a3a.find("GRUP"), std::string::npos);
    EXPECT_EQ(NumbersAfter(texts["qa3a"], "TOTAL"), (std::vector<long long>{40, 40}));
    // 3b: the co-insured of both members
    const std::string a3b = Words(texts["qa3b"]);
    std::size_t children = 0;
    for (std::size_t at = a3b.find("COPIL"); at != std::string::npos; at = a3b.find("COPIL", at + 1)) ++children;
    EXPECT_EQ(children, 2u);
    // 3c: CJ of both members merged, BV of the second
    EXPECT_EQ(NumbersAfter(texts["qa3c"], "CJ"), (std::vector<long long>{200, 200, 40, 40}));
    EXPECT_EQ(NumbersAfter(texts["qa3c"], "BV"), (std::vector<long long>{30, 30, 20, 20}));
    EXPECT_EQ(NumbersAfter(texts["qa3c"], "TOTAL"), (std::vector<long long>{230, 230, 60, 60}));
    // sick-leave annex 1: line K the cumulated amount to recover for earlier months (50 + 70)
    EXPECT_EQ(NumbersAfter(texts["qcma1"], "lunile anterioare"), std::vector<long long>{120});
    EXPECT_NE(Words(texts["qcma1"]).find("E. Total fond salarii brute realizate 2000"), std::string::npos);
    // sick-leave annex 2: one block per certificate of both members
    const std::string cma2 = Words(texts["qcma2"]);
    for (const char* person : {"ALFA0", "ALFA1", "BETA0", "BETA1"}) EXPECT_NE(cma2.find(person), std::string::npos) << person;
    EXPECT_NE(cma2.find("Denumire angajator GRUP"), std::string::npos);
    // both sick-leave annexes name the seat's house
    const std::string seat = co().scalar("select denumire from :schema.casesanatate where sediu");
    ASSERT_FALSE(seat.empty());
    EXPECT_NE(cma2.find("Casa de Asigurari de Sanatate " + Words(seat)), std::string::npos);
    EXPECT_NE(Words(texts["qcma1"]).find("Casa de Asigurari de Sanatate " + Words(seat)), std::string::npos);
    EXPECT_NE(texts["qrAnexa11"].find("BETA0"), std::string::npos);
    EXPECT_NE(texts["qCap1"].find("BETA1"), std::string::npos);
    EXPECT_NE(texts["qCap1"].find("ALFA0"), std::string::npos);
    EXPECT_NE(texts["qrViramenteNoi"].find("GRUP"), std::string::npos);
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) (void)e, ++files;
    EXPECT_EQ(files, 10);
    // unemployment: 4000 at 0.5 % and 1000 at 0.75 %: 20 + 8
    EXPECT_EQ(ReadDbfFile(out / "cap2.dbf").records.at(0).at("TCAD"), "28");
    EXPECT_EQ(ReadDbfFile(out / "1a_0321_999.dbf").records.size(), 4u);

    // shown again: the save and the bars disabled, the list not
    runModal(form, [&] {
        EXPECT_TRUE(BarsAndSaveDisabled(form));
        EXPECT_TRUE(form.b_vir->isEnabled());
        screenshot(form, "cumul_form_again");
        form.reject();
    });
}

TEST_F(CumulForm, TheFoldersOfTheListChosenWithTheFolderDialog)
{
    co().exec("delete from :schema.directoare;");
    const fs::path chosen = fs::path(co().folder()) / "membri" / "gama";
    fs::create_directories(chosen);
    rr::declarations::d112::TfDirectoareCumul editor(dm());
    std::vector<std::string> startedAt;
    bool cancel = false;
    editor.askFolder = [&](const std::string& current) -> std::optional<std::string> {
        startedAt.push_back(current);
        if (cancel) return std::nullopt;
        return chosen.string();
    };
    runModal(editor, [&] {
        auto* ui = editor.ui();
        ui->bffd->click();   // no row edited: nothing asked
        EXPECT_TRUE(startedAt.empty());
        ui->dbg->setFocus();
        key(Qt::Key_Insert);
        ASSERT_TRUE(ui->panel->isEnabled());
        ui->bffd->click();
        EXPECT_EQ(ui->DBEdit2->text().toStdString(), chosen.string());
        screenshot(editor, "TfDirectoareCumul_folder");
        editor.nav().PressButton(3);
        EXPECT_FALSE(editor.dataset().isEditing());
        // a cancelled dialog keeps the folder
        ui->dbg->setFocus();
        key(Qt::Key_F2);
        if (editor.dataset().isEditing()) {
            cancel = true;
            ui->bffd->click();
            EXPECT_EQ(ui->DBEdit2->text().toStdString(), chosen.string());
            editor.nav().PressButton(4);
        }
        editor.reject();
    });
    EXPECT_EQ(co().scalar("select string_agg(denumire, ',') from :schema.directoare"), chosen.string());
    EXPECT_EQ(startedAt.front(), "");
}
