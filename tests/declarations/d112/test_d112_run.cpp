// The generation of the month's declaration on the real server, run by a payroll clerk's
// workstation: the template and the switches of each period, the root with the declarant and
// the corrective choice, the employer header (golden files compared byte for byte), the
// look-back question and the capped-contributions question, the refusals, the saved file
// checked by xmllint against the schema of the format's tables, faults that must leave the
// work points, the previous file and the working copy as they were, the files' owner-only
// temporaries named only after the commit, and the start's sweep of a killed save's temporaries.

#include "contributions/Contributions.h"
#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/DeclarationFiles.h"
#include "declarations/d112/DeclarationMonthRows.h"
#include "declarations/d112/DeclarationPeriod.h"
#include "declarations/d112/Obligations.h"

#include "D112Testing.h"

#include "data/Textra_dm.h"
#include "ground/Installation.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace rr::declarations::d112;
using namespace rr::test::d112;
using rr::test::OpenCompany;

namespace {

// A folder nobody may write into: without rights for a user, immutable for the superuser
// (who ignores rights).
void lockFolder(const fs::path& folder, bool locked)
{
    if (::geteuid() == 0) {
        const std::string command = std::string("chattr ") + (locked ? "+i '" : "-i '") + folder.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    } else {
        fs::permissions(folder, locked ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
    }
}

// The declaration temporaries and the notes of their folders found in a folder.
std::vector<fs::path> leftovers(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        long pid = 0;
        const std::string name = e.path().filename().string();
        if (IsDeclarationTemporaryName(name, pid) || name.rfind(".d112-", 0) == 0) found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

unsigned modeOf(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

OpenCompany& owner()
{
    static OpenCompany company("d112run");
    return company;
}

Workstation& clerk()
{
    static Workstation w(owner(), "salarizare");
    return w;
}

// Answers the run's window questions from a script and records them.
struct ScriptedHost : RunHost {
    std::vector<std::vector<std::string>> offered;
    std::vector<std::optional<int>> choices;   // taken in order; none left: cancel
    std::optional<std::string> folder;         // nothing: cancel
    std::vector<std::string> foldersAsked;
    std::optional<int> choose(const std::vector<std::string>& options) override
    {
        offered.push_back(options);
        if (choices.empty()) return std::nullopt;
        const std::optional<int> c = choices.front();
        choices.erase(choices.begin());
        return c;
    }
    std::optional<std::string> chooseFolder(const std::string& initial) override
    {
        foldersAsked.push_back(initial);
        return folder;
    }
};

class D112Run : public ::testing::Test {
protected:
    void SetUp() override
    {
        clerk();
        guard_ = std::make_unique<rr::DialogServiceGuard>(&dialogs);
        prepare();
    }
    // The company as every case starts from.
    void prepare()
    {
        owner().reset();
        owner().exec("delete from :schema.casesanatate where abreviere = ' CASMB ';");
        host = ScriptedHost();
        out = clerk().folder() / "iesire";
        fs::remove_all(out);
        fs::remove_all(clerk().folder() / "lucru");
        host.folder = out.string();
        // The seat's house and a work point with last run's sums.
        owner().exec("update :schema.casesanatate set sediu = false;"
                     "insert into :schema.casesanatate (denumire, abreviere, sediu) values ('CAS MUNICIPIUL BUCURESTI', ' CASMB ', true);"
                     "insert into :schema.punctelucru (id, denumire, codfiscal, impozit, scutire_impozit_constructii, "
                     "scutire_impozit_div, deducere_impozit_e4) values (1, 'SEDIU', '123456', 50, 7, 8, 9);");
        company("cui = ' 1234567 ', registrucomertului = 'J40/123/2010', numefirma = 'ALFA & \"BETA\" ȘȚ', prefix = 1, sufix = 1, "
                "localitate = 'BUCURESTI', strada = ' Lunga ', nr = '5', bloc = '', scara = null, etaj = '2', apartament = '', "
                "sector = 3, judet = 'ILFOV', telefon = ' 0211234567 ', email = 'a@b.ro'");
        dm().responsabilDeclaratie = "{}";
    }
    void TearDown() override
    {
        guard_.reset();
        owner().exec("delete from :schema.casesanatate where abreviere = ' CASMB ';");
    }
    static void company(const std::string& set)
    {
        owner().dm().db.execParams("update public.scheme_salarii set " + set + " where id = $1", {owner().dm().idFirma});
    }
    rr::data::Tdm& dm() { return clerk().dm(); }
    // The month with its parameters, as the clerk's working month.
    void month(int m, int y, const std::string& parameters = "caen = '6201'", int workingDays = 21)
    {
        setMonth(owner(), m, y, workingDays, parameters);
        dm().setWorkingMonth(m, y);
    }
    RunResult run(const RunOptions& extra = {})
    {
        RunOptions o = extra;
        if (o.outputFolder.empty()) o.outputFolder = out.string();
        Declaration112Run r(dm(), clerk().modules().extra_dm(), host);
        last = r.run(o);
        state = std::make_unique<Snapshot>(Snapshot{r.state().period, r.state().prevStMonths, r.state().prevStSecondOnly,
                                                    r.state().uncappedContributions, r.state().CamConstr225,
                                                    r.state().constructionRegime, r.state().document.text(),
                                                    r.state().totals, r.state().omitCasBaseInB4_3});
        // every saved file is one the format's schema accepts
        if (last.outcome == RunResult::Outcome::Saved && checkSchema) {
            EXPECT_EQ(lint(), "") << last.file;
        }
        return last;
    }
    // The saved file's root.
    pugi::xml_document saved;
    pugi::xml_node savedRoot()
    {
        saved.load_file(last.file.c_str());
        return saved.document_element();
    }
    std::string lint()
    {
        pugi::xml_document d;
        d.load_file(last.file.c_str());
        return xmllint(last.file, schemaFor(d.document_element().attribute("xmlns").value(), clerk().folder()));
    }
    std::string workPoint() { return owner().scalar("select impozit || ',' || scutire_impozit_constructii || ',' || scutire_impozit_div || ',' || deducere_impozit_e4 from :schema.punctelucru where id = 1"); }
    std::string said() const { return ::testing::PrintToString(dialogs.texts()); }

    struct Snapshot {
        Period period;
        int prevStMonths;
        bool prevStSecondOnly, uncapped, camConstr225, construction;
        std::string built;
        RunTotals totals;
        bool omitCasBaseInB4_3;
    };
    rr::ScriptedDialogs dialogs;
    ScriptedHost host;
    bool checkSchema = true;   // off for a template that is not the format's
    fs::path out;
    RunResult last;
    std::unique_ptr<Snapshot> state;

private:
    std::unique_ptr<rr::DialogServiceGuard> guard_;
};

TEST_F(D112Run, EachPeriodTakesItsTemplateAndItsSwitches)
{
    struct Case {
        int m, y;
        const char* file;
        bool tRisc, datCAM, bifaCAM;
    };
    const Case cases[] = {
        {12, 2013, "DecUnicaV1.xml", true, false, false}, {1, 2014, "DecUnicaV2.xml", true, false, false},
        {12, 2017, "DecUnicaV2.xml", true, false, false}, {6, 2018, "DecUnicaV3.xml", false, true, false},
        {3, 2019, "DecUnicaV3.xml", false, true, true},   {4, 2019, "DecUnicaV4.xml", false, true, true},
        {6, 2019, "DecUnicaV4.xml", false, true, true},   {7, 2019, "DecUnicaV5.xml", false, true, true},
        {12, 2019, "DecUnicaV5.xml", false, true, true},  {1, 2020, "DecUnicaV6.xml", false, true, true},
        {3, 2026, "DecUnicaV6.xml", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.y));
        EXPECT_EQ(TemplateFor({c.m, c.y}).file, c.file);
        month(c.m, c.y, "caen = '6201', procentcam = 2.25, procentfambp = 0.4");
        ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
        pugi::xml_node root = savedRoot();
        const std::string v = std::string(c.file).substr(9, 1);
        EXPECT_EQ(std::string(root.attribute("xmlns").value()), "mfp:anaf:dgti:declaratie_unica:declaratie:v" + v);
        EXPECT_EQ(root.attribute("luna_r").as_int(), c.m);
        EXPECT_EQ(root.attribute("an_r").as_int(), c.y);
        pugi::xml_node e = root.child("angajator");
        EXPECT_EQ(bool(e.attribute("tRisc")), c.tRisc);
        EXPECT_EQ(bool(e.attribute("dat")), c.tRisc);
        EXPECT_EQ(bool(e.attribute("datCAM")), c.datCAM);
        EXPECT_EQ(bool(e.attribute("bifa_CAM")), c.bifaCAM);
        EXPECT_EQ(fs::path(last.file).filename().string(),
                  "d112_1234567_" + std::to_string(c.y) + "_" + (c.m < 10 ? "0" : "") + std::to_string(c.m) + ".xml");
        dialogs.clear();
    }
}

// The employer header and the root, byte for byte, for four months of different rules.
TEST_F(D112Run, TheRootAndTheEmployerHeaderMatchTheGoldenFiles)
{
    struct Case {
        const char* golden;
        int m, y;
        std::string parameters, companySet, responsible;
        std::string turnover;
        RunOptions options;
    };
    const std::vector<Case> cases = {
        // before 2018: the risk rate cut to three decimals; sector 3 wins over the county
        {"d112_2017_12.xml", 12, 2017, "caen = '4120', procentfambp = 0.2855, procentcam = 0", "", "{}", "", {}},
        // June 2019 in the construction regime: this year's turnover, caenc_sec "0" gives caen
        {"d112_2019_06.xml", 6, 2019, "caen = '4120', caenc_sec = '0', procentcam = 2.25, intraoug144 = true",
         "sector = 0, judet = ''", "{\"nume_declar\":\"POPESCU\",\"prenume_declar\":\"ION\",\"functie_declar\":\"ADMINISTRATOR\"}",
         "cifra_afaceri = 1000, cifra_afaceri_constructii = 800, pondere_cifra_afaceri = 80, cifaf1_a = 900, cifaf2_a = 1, pond1_a = 0.11",
         {}},
        // March 2021: both shares 79.99, last year's turnover, prefix 0
        {"d112_2021_03.xml", 3, 2021, "caen = '4120', caenc_sec = '4299', procentcam = 2.25, intraoug144 = true",
         "prefix = 0, sector = 0, judet = 'CLUJ'", "{}",
         "cifra_afaceri = 10000.50, cifra_afaceri_constructii = 7999, pondere_cifra_afaceri = 79.99, cifaf1_a = 20000, "
         "cifaf2_a = 15998, pond1_a = 79.99",
         {true, "3- Declaratie rectificativa ca urmare a unei inspectii fiscale", {}}},
        // March 2026 outside the regime
        {"d112_2026_03.xml", 3, 2026, "caen = '6201', procentcam = 2.25, intraoug144 = false", "", "{}", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        prepare();
        if (!c.companySet.empty()) company(c.companySet);
        dm().responsabilDeclaratie = c.responsible;
        month(c.m, c.y, c.parameters);
        if (!c.turnover.empty())
            owner().exec("insert into :schema.a12 (ln, an) values (" + std::to_string(c.m) + ", " + std::to_string(c.y) +
                         "); update :schema.a12 set " + c.turnover + ";");
        ASSERT_EQ(run(c.options).outcome, RunResult::Outcome::Saved) << said();
        const std::string golden = std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/golden/" + c.golden;
        if (std::getenv("RIRADUR_WRITE_GOLDEN")) writeFile(golden, readFile(last.file));
        EXPECT_EQ(readFile(last.file), readFile(golden));
    }
}

TEST_F(D112Run, TheDeclarantComesFromTheSettingOrFromTheResponsiblePerson)
{
    month(5, 2021);
    const std::string person = owner().scalar(
        "insert into :schema.personal (marca, nume, prenume, functia) values ('1', 'IONESCU', 'MARIA', 'CONTABIL SEF') returning id");
    owner().exec("insert into :schema.responsabili (idpers, declaratie) values (" + person + ", 1);");
    // three characters count as no setting
    dm().responsabilDeclaratie = "{ }";
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    EXPECT_STREQ(root.attribute("nume_declar").value(), "IONESCU");
    EXPECT_STREQ(root.attribute("prenume_declar").value(), "MARIA");
    EXPECT_STREQ(root.attribute("functie_declar").value(), "CONTABIL SEF");
    // a setting without the first name writes it empty
    dm().responsabilDeclaratie = "{\"nume_declar\":\"POP\",\"functie_declar\":\"DIRECTOR\"}";
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    root = savedRoot();
    EXPECT_STREQ(root.attribute("nume_declar").value(), "POP");
    EXPECT_TRUE(root.attribute("prenume_declar"));
    EXPECT_STREQ(root.attribute("prenume_declar").value(), "");
    // neither: no declarant
    owner().exec("delete from :schema.responsabili;");
    dm().responsabilDeclaratie = "{}";
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_FALSE(savedRoot().attribute("nume_declar"));
}

TEST_F(D112Run, TheCorrectiveChoiceGivesDrecAndTipRec)
{
    struct Case {
        int m, y;
        bool corrective;
        std::string type;
        const char* tipRec;   // nullptr: absent
    };
    const Case cases[] = {
        {6, 2012, true, "2- Declaratie rectificativa ca urmare a unor hotarari judecatoresti", nullptr},
        {7, 2012, true, "8- Declaratie depusa ca urmare a acordarii de salarii", "8"},
        {3, 2021, true, "", "1"},
        {3, 2021, false, "5- Declaratie", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.y) + " " + c.type);
        month(c.m, c.y);
        ASSERT_EQ(run({c.corrective, c.type, {}}).outcome, RunResult::Outcome::Saved) << said();
        pugi::xml_node root = savedRoot();
        EXPECT_EQ(root.attribute("d_rec").as_int(), c.corrective ? 1 : 0);
        EXPECT_EQ(bool(root.attribute("tip_rec")), c.tipRec != nullptr);
        if (c.tipRec) {
            EXPECT_STREQ(root.attribute("tip_rec").value(), c.tipRec);
        }
    }
}

// Technical unemployment of the months before: looked up two months back (one in April 2020),
// asked, the answer kept in the run state, a cancel ending the run with nothing written.
TEST_F(D112Run, TheLookBackAsksForThePreviousMonthsOfTechnicalUnemployment)
{
    company("luna = 11, anul = 2019");   // the months written below are open
    const long long section = owner().addSection("SECTIA ST", 1);
    const long long person = owner().addEmployees(section, 1).front();
    // the person is declared: with the house the format requires
    owner().exec("update :schema.personal set idcasaasigurari = (select id from :schema.casesanatate where abreviere = ' CASMB ');");
    auto unemployed = [&](int m, int y) {
        owner().exec("insert into :schema.salarizare (idpers, luna, anul, suma_st) values (" + std::to_string(person) + ", " +
                     std::to_string(m) + ", " + std::to_string(y) + ", 500);");
    };
    const std::vector<std::string> two = {"Fara raportare somaj tehnic luni precedente", "Raportare somaj tehnic luna precedenta"};
    std::vector<std::string> four = two;
    four.push_back("Raportare somaj tehnic doua luni precedente");
    four.push_back("Raportare somaj tehnic a doua luna precedenta");

    // March 2020: before the question.
    unemployed(2, 2020);
    month(3, 2020);
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_TRUE(host.offered.empty());
    // April 2020 looks at March only: February's does not count.
    month(4, 2020);
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_TRUE(host.offered.empty());
    unemployed(3, 2020);
    host.choices = {1};
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    ASSERT_EQ(host.offered.size(), 1u);
    EXPECT_EQ(host.offered.back(), two);
    EXPECT_EQ(state->prevStMonths, 1);
    // January 2021 looks at December and November 2020; only November: all four options, the
    // fourth reports the second month alone.
    unemployed(11, 2020);
    month(1, 2021);
    host.choices = {3};
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(host.offered.back(), four);
    EXPECT_EQ(state->prevStMonths, 2);
    EXPECT_TRUE(state->prevStSecondOnly);
    // February 2021 looks at January 2021 and December 2020: nothing.
    month(2, 2021);
    const std::size_t asked = host.offered.size();
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(host.offered.size(), asked);
    unemployed(12, 2020);
    host.choices = {0};
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(host.offered.back(), four) << "December 2020 is the second month back";
    EXPECT_EQ(state->prevStMonths, 0);
    // No option marked keeps the count found.
    host.choices = {-1};
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(state->prevStMonths, 2);
    // A cancel: nothing written, the work point as it was.
    const std::string before = readFile(last.file);
    owner().exec("update :schema.punctelucru set impozit = 50;");
    host.choices = {};
    EXPECT_EQ(run().outcome, RunResult::Outcome::Cancelled);
    EXPECT_EQ(workPoint(), "50,0,0,0");
    EXPECT_EQ(readFile(rr::userDataDir() + "/lucru/DecUnica.xml").empty(), false);
    EXPECT_EQ(readFile(std::string(out / "d112_1234567_2021_02.xml")), before);
}

TEST_F(D112Run, AprilTwoThousandSixteenAsksForCappedContributionsWhenTheCompanyWantsIt)
{
    month(4, 2016);
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_TRUE(state->uncapped);
    EXPECT_EQ(dialogs.unanswered(), 0) << "not asked without the setting";
    owner().exec("insert into :schema.alteconfigurari (nume, valoare) values ('askCappedContributions', '1');");
    dialogs.clear();
    dialogs.answer({true});
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_FALSE(state->uncapped);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.texts().front(), Declaration112Run::kCappedQuestion);
    // another month never asks
    month(5, 2016);
    dialogs.clear();
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(dialogs.unanswered(), 0);
    owner().exec("delete from :schema.alteconfigurari where nume = 'askCappedContributions';");
}

TEST_F(D112Run, TheWorkAccidentBaseOutOfB43IsTheCompanysSettingOffUnlessSet)
{
    month(3, 2021);
    owner().exec("delete from :schema.alteconfigurari where nume = 'omitCasBaseInB4_3';");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_FALSE(state->omitCasBaseInB4_3);
    for (const auto& [value, on] : std::vector<std::pair<const char*, bool>>{{"1", true}, {"0", false}, {" 1 ", true}}) {
        owner().exec("delete from :schema.alteconfigurari where nume = 'omitCasBaseInB4_3';");
        owner().dm().db.execParams("insert into " + owner().prefix() + "alteconfigurari (nume, valoare) values ('omitCasBaseInB4_3', $1)",
                                   {std::string(value)});
        ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
        EXPECT_EQ(state->omitCasBaseInB4_3, on) << value;
    }
    owner().exec("delete from :schema.alteconfigurari where nume = 'omitCasBaseInB4_3';");
}

TEST_F(D112Run, OnlyExactlyOneTurnsOnCamConstr225)
{
    month(3, 2021);
    for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{{"yes", false}, {"1", true}, {"0", false}}) {
        writeFile(dm().installationFolder + "/app.ini", "[Configurari]\nfirma=0\nCamConstr225=" + value + "\n");
        ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
        EXPECT_EQ(state->camConstr225, on) << value;
    }
}

TEST_F(D112Run, AMonthThatCannotBeDeclaredIsRefusedBeforeTheRun)
{
    struct Case {
        std::string name;
        std::function<void()> prepare;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no parameters", [&] { dm().setWorkingMonth(8, 2030); }, Declaration112Run::kNoParameters},
        {"no working days", [&] { month(3, 2021, "caen = '1'", 0); }, Declaration112Run::kNoParameters},
        {"a fiscal code with a slash", [&] { month(3, 2021); company("cui = 'RO12/34'"); }, Declaration112Run::kBadFiscalCode},
        {"a fiscal code with a backslash", [&] { month(3, 2021); company("cui = '12\\34'"); }, Declaration112Run::kBadFiscalCode},
        {"no seat house", [&] { month(3, 2021); owner().exec("update :schema.casesanatate set sediu = false;"); },
         Declaration112Run::kNoSeatHouse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        c.prepare();
        EXPECT_EQ(run().outcome, RunResult::Outcome::Refused);
        EXPECT_EQ(dialogs.texts().back(), c.message);
        EXPECT_TRUE(host.foldersAsked.empty());
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(workPoint(), "50,7,8,9");
        dialogs.clear();
    }
}

TEST_F(D112Run, TheSaveSetsTheWorkPointsAndWritesBothFilesOnlyAtTheEnd)
{
    month(3, 2021);
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(workPoint(), "0,0,0,0") << "the run's sums (none are added yet)";
    // in the user's own folder, nothing in the installation's
    EXPECT_EQ(last.workingCopy, rr::userDataDir() + "/lucru/DecUnica.xml");
    EXPECT_FALSE(std::filesystem::exists(dm().installationFolder + "/lucru/DecUnica.xml"));
    EXPECT_EQ(readFile(last.workingCopy), state->built);
    EXPECT_EQ(host.foldersAsked.back(), out.string());
    // the file is complete: the clerk is told only where it went
    const auto texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 1u) << said();
    EXPECT_EQ(texts.back(), "Declaratia a fost salvata:\n" + last.file);
    // a folder that does not exist is made with its parents
    const fs::path deep = out / "a" / "b";
    host.folder = deep.string();
    ASSERT_EQ(run({false, "", deep.string()}).outcome, RunResult::Outcome::Saved) << said();
    EXPECT_TRUE(fs::exists(deep / "d112_1234567_2021_03.xml"));
    // the folder dialog cancelled: nothing written
    owner().exec("update :schema.punctelucru set impozit = 50;");
    host.folder.reset();
    EXPECT_EQ(run().outcome, RunResult::Outcome::Cancelled);
    EXPECT_EQ(workPoint(), "50,0,0,0");
}

// Faults on the way: each leaves the work points, the previous declaration and the working
// copy exactly as they were, and no temporary behind.
TEST_F(D112Run, AFaultLeavesTheRowsAndTheFilesAsTheyWere)
{
    month(4, 2021);
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    const std::string file = last.file, copy = last.workingCopy;
    writeFile(file, "<previous/>");
    writeFile(copy, "<previous copy/>");
    owner().exec("update :schema.punctelucru set impozit = 50;");
    auto unchanged = [&] {
        EXPECT_EQ(workPoint(), "50,0,0,0");
        EXPECT_EQ(readFile(file), "<previous/>");
        EXPECT_EQ(readFile(copy), "<previous copy/>");
        for (const auto& e : fs::directory_iterator(out)) EXPECT_EQ(e.path().filename().string()[0] == '.', false) << e.path();
        EXPECT_EQ(leftovers(DeclarationWorkFolder()), std::vector<fs::path>{});
    };
    struct Case {
        std::string name;
        std::function<void()> fault, mend;
        std::string told;
    };
    const std::string tpl = dm().installationFolder + "/data/DecUnicaV6.xml";
    const std::vector<Case> cases = {
        {"an unwritable folder", [&] { lockFolder(out, true); }, [&] { lockFolder(out, false); },
         "Declaratia " + file + " nu a putut fi scrisa"},
        {"a missing template", [&] { fs::rename(tpl, tpl + ".x"); }, [&] { fs::rename(tpl + ".x", tpl); },
         "Sablonul declaratiei " + tpl + " nu se poate folosi: fisierul lipseste."},
        {"an unreadable template", [&] { writeFile(tpl + ".x", readFile(tpl)); writeFile(tpl, "<nu"); },
         [&] { fs::rename(tpl + ".x", tpl); }, "Sablonul declaratiei " + tpl + " nu se poate folosi: nu este XML valid"},
        {"a server error in a stage", [&] { owner().exec("alter table :schema.salarizare rename column suma_st to suma_st_x;"); },
         [&] { owner().exec("alter table :schema.salarizare rename column suma_st_x to suma_st;"); },
         "Generarea declaratiei s-a oprit la etapa \"Somaj tehnic luni precedente\":\n"},
        {"a server error in the save", [&] { owner().exec("revoke update on :schema.punctelucru from varneltmodificare;"); },
         [&] { owner().exec("grant update on :schema.punctelucru to varneltmodificare;"); },
         "Generarea declaratiei s-a oprit la etapa \"Salvare\":\n"},
        {"a failure at the commit",
         [&] {
             owner().exec("create function :schema.d112_la_commit() returns trigger language plpgsql as "
                          "$$ begin raise exception 'refuzat la commit'; end $$;"
                          "create constraint trigger d112_la_commit after update on :schema.punctelucru "
                          "deferrable initially deferred for each row execute function :schema.d112_la_commit();");
         },
         [&] {
             owner().exec("drop trigger d112_la_commit on :schema.punctelucru; drop function :schema.d112_la_commit();");
         },
         "Generarea declaratiei s-a oprit la etapa \"Salvare\":\nERROR:  refuzat la commit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        c.fault();
        const RunResult r = run();
        c.mend();
        EXPECT_NE(r.outcome, RunResult::Outcome::Saved);
        EXPECT_EQ(r.message.rfind(c.told, 0), 0u) << r.message;
        unchanged();
    }
    // mended, the run saves again
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
}

// While the save's transaction is open the new files exist only under their owner-only
// temporary names (the target's name, this process, six random characters), with a note of their
// folder in the work folder; they take their names, with the old file's permissions, once the
// rows are committed.
TEST_F(D112Run, TheFilesWaitUnderOwnerOnlyTemporaryNamesUntilTheCommit)
{
    using namespace std::chrono_literals;
    month(4, 2021);
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    const std::string file = last.file, copy = last.workingCopy;
    writeFile(file, "<previous/>");
    writeFile(copy, "<previous copy/>");
    fs::permissions(file, fs::perms(0640));
    owner().exec("update :schema.punctelucru set impozit = 50;");
    const fs::path work = DeclarationWorkFolder();
    const std::string pid = std::to_string(::getpid());

    // Another workstation holds the work point: the save waits at its writes, in its transaction.
    owner().exec("begin; select 1 from :schema.punctelucru where id = 1 for update;");
    struct Release {
        std::thread save;
        ~Release()
        {
            owner().exec("rollback;");
            if (save.joinable()) save.join();
        }
    } holder{std::thread([this] { run(); })};
    bool waiting = false;
    for (int i = 0; i < 1200 && !waiting; ++i) {
        std::this_thread::sleep_for(50ms);
        owner().exec("select pg_stat_clear_snapshot();");
        waiting = owner().scalar("select count(*) from pg_stat_activity where usename = $1 and wait_event_type = 'Lock'",
                                 {clerk().role()}) == "1";
    }
    ASSERT_TRUE(waiting) << "the save never reached its writes";
    const std::vector<fs::path> inOut = leftovers(out), inWork = leftovers(work);
    ASSERT_EQ(inOut.size(), 1u) << ::testing::PrintToString(inOut);
    ASSERT_EQ(inWork.size(), 2u) << ::testing::PrintToString(inWork);
    const fs::path temporary = inOut[0], note = work / (".d112-" + pid + ".dosare");
    const fs::path copyTemporary = inWork[0] == note ? inWork[1] : inWork[0];
    EXPECT_EQ(temporary.filename().string().rfind(".d112_1234567_2021_04.xml." + pid + "-", 0), 0u) << temporary;
    EXPECT_EQ(copyTemporary.filename().string().rfind(".DecUnica.xml." + pid + "-", 0), 0u) << copyTemporary;
    EXPECT_TRUE(fs::exists(note)) << ::testing::PrintToString(inWork);
    for (const fs::path& p : {temporary, copyTemporary, note}) EXPECT_EQ(modeOf(p), 0600u) << p;
    EXPECT_NE(readFile(note.string()).find(fs::absolute(out).lexically_normal().string() + "\n"), std::string::npos)
        << readFile(note.string());
    const std::string declared = readFile(temporary.string());
    EXPECT_NE(declared.find("<angajator"), std::string::npos);
    EXPECT_EQ(readFile(file), "<previous/>");
    EXPECT_EQ(readFile(copy), "<previous copy/>");

    // The other workstation lets go: the save commits, then the files take their names.
    owner().exec("rollback;");
    holder.save.join();
    ASSERT_EQ(last.outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(workPoint(), "0,0,0,0");
    EXPECT_EQ(readFile(file), declared);
    EXPECT_EQ(readFile(copy), state->built);
    EXPECT_EQ(modeOf(file), 0640u) << "the old file's permissions";
    EXPECT_EQ(leftovers(out), std::vector<fs::path>{});
    EXPECT_EQ(leftovers(work), std::vector<fs::path>{});
}

// A file that cannot take its name once the rows are committed (here a folder stands in its
// place) is named to the clerk, who is told the rows were saved; its temporary goes, and the
// file that could take its name has it.
TEST_F(D112Run, ANameRefusedAfterTheCommitIsToldAndLeavesNoTemporary)
{
    month(4, 2021);
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    const std::string file = last.file, copy = last.workingCopy;
    fs::remove(file);
    fs::create_directories(fs::path(file) / "ocupat");
    writeFile(copy, "<previous copy/>");
    owner().exec("update :schema.punctelucru set impozit = 50;");
    dialogs.clear();
    const RunResult r = run();
    EXPECT_EQ(r.outcome, RunResult::Outcome::Failed);
    EXPECT_EQ(r.message.rfind("Sumele declaratiei au fost salvate in baza de date, dar aceste fisiere nu au putut primi numele:\n" +
                                  file + " (",
                              0),
              0u)
        << r.message;
    EXPECT_NE(r.message.find("Generati declaratia din nou."), std::string::npos) << r.message;
    EXPECT_EQ(dialogs.texts().back(), r.message);
    EXPECT_EQ(workPoint(), "0,0,0,0") << "the rows were committed before the names";
    EXPECT_EQ(readFile(copy), state->built);
    EXPECT_TRUE(fs::is_directory(fs::path(file) / "ocupat"));
    EXPECT_EQ(leftovers(out), std::vector<fs::path>{});
    EXPECT_EQ(leftovers(DeclarationWorkFolder()), std::vector<fs::path>{});
    fs::remove_all(file);
}

// What a killed save leaves (its temporaries and the note of its folders, made here as it
// makes them) goes at the next start, through the routine the program calls there; nothing
// else does: a file of a process still running, one written since this program started, one
// in a folder no note names, one of another pattern, a link.
TEST_F(D112Run, AKilledSavesTemporariesGoAtTheNextStart)
{
    using namespace std::chrono_literals;
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended), mine = std::to_string(::getpid());
    const fs::path work = DeclarationWorkFolder(), elsewhere = clerk().folder() / "altundeva";
    fs::remove_all(elsewhere);
    for (const fs::path& f : {work, out, elsewhere}) fs::create_directories(f);
    const fs::path note = work / (".d112-" + dead + ".dosare");
    writeFile(note.string(), fs::absolute(out).lexically_normal().string() + "\n");
    const std::vector<fs::path> gone = {out / (".d112_1234567_2021_03.xml." + dead + "-aB3dE9.tmp"),
                                        work / (".DecUnica.xml." + dead + "-Zz09Aa.tmp")};
    struct Kept {
        fs::path path;
        const char* why;
    };
    const std::vector<Kept> kept = {
        {out / (".d112_1234567_2021_03.xml." + mine + "-aB3dE9.tmp"), "this program's"},
        {out / (".d112_1234567_2021_03.xml.1-aB3dE9.tmp"), "a process that runs"},
        {out / (".d112_1234567_2021_02.xml." + dead + "-qwErty.tmp"), "written since this program started"},
        {elsewhere / (".d112_1234567_2021_03.xml." + dead + "-aB3dE9.tmp"), "a folder no note names"},
        {out / ".d112_1234567_2021_03.xml.Ab12Cd", "another writer's temporary"},
        {out / "d112_1234567_2021_03.xml", "a declaration"},
        {out / (".alta.xml." + dead + "-aB3dE9.tmp"), "another file's name"},
        {out / (".d112_1234567_2021_03.xml." + dead + "-aB3.tmp"), "not six characters"},
        {out / (".d112_1234567_2021_05.xml." + dead + "-link01.tmp"), "a link"},
    };
    const fs::path linked = elsewhere / "tinta.xml";
    writeFile(linked.string(), "x");
    const auto before = fs::file_time_type::clock::now() - 1h;
    for (const fs::path& p : gone) writeFile(p.string(), "<asigurat cnpAsig=\"1800101000001\"/>");
    for (const Kept& k : kept) {
        if (std::string(k.why) == "a link")
            fs::create_symlink(linked, k.path);
        else
            writeFile(k.path.string(), "x");
    }
    for (const fs::path& p : gone) fs::last_write_time(p, before);
    fs::last_write_time(note, before);
    for (const Kept& k : kept)
        if (std::string(k.why) != "written since this program started" && std::string(k.why) != "a link")
            fs::last_write_time(k.path, before);
    fs::last_write_time(linked, before);

    EXPECT_EQ(RemoveAbandonedDeclarationTemporaries(), 2);
    for (const fs::path& p : gone) EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_FALSE(fs::exists(note));
    for (const Kept& k : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(k.path))) << k.why << ": " << k.path;
    EXPECT_TRUE(fs::exists(linked));
    // a second start finds nothing more
    EXPECT_EQ(RemoveAbandonedDeclarationTemporaries(), 0);
    for (const Kept& k : kept) fs::remove(k.path);
    fs::remove_all(elsewhere);
}

// A template of our own may carry children of its own; one named like the employer element
// stays as it is and the run writes into the element it appended.
TEST_F(D112Run, TheEmployerIsTheElementTheRunAppended)
{
    month(3, 2021);
    const std::string tpl = dm().installationFolder + "/data/DecUnicaV6.xml";
    const std::string shipped = readFile(tpl);
    writeFile(tpl, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\" fix=\"1\"><angajator vechi=\"1\"/></declaratieUnica>");
    checkSchema = false;
    const RunResult r = run();
    writeFile(tpl, shipped);
    ASSERT_EQ(r.outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    EXPECT_STREQ(root.attribute("fix").value(), "1");
    pugi::xml_node first = root.child("angajator"), second = first.next_sibling("angajator");
    EXPECT_STREQ(first.attribute("vechi").value(), "1");
    EXPECT_FALSE(first.attribute("cif"));
    EXPECT_STREQ(second.attribute("cif").value(), "1234567");
    EXPECT_EQ(fs::path(r.file).filename().string(), "d112_1234567_2021_03.xml");
}

TEST_F(D112Run, AVisitorIsRefused)
{
    Workstation visitor(owner(), "vizitator");
    month(3, 2021);
    visitor.dm().setWorkingMonth(3, 2021);
    Declaration112Run r(visitor.dm(), visitor.modules().extra_dm(), host);
    EXPECT_EQ(r.run({false, "", out.string()}).outcome, RunResult::Outcome::Refused);
    EXPECT_EQ(dialogs.texts().back(), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    EXPECT_TRUE(host.foldersAsked.empty());
    EXPECT_EQ(workPoint(), "50,7,8,9");
}

} // namespace

// ------------------------------------------------------------------- the persons of the month

namespace {

// A second company in the same database, listed in the first's cumulation folders.
OpenCompany& second()
{
    static std::unique_ptr<OpenCompany> company = owner().addSecondCompany("d112second");
    return *company;
}

std::string schemaOf(OpenCompany& c)
{
    std::string s = c.prefix();
    s.pop_back();
    return s;
}

// The attribute of the person of a code in the saved file ("" when absent); the number of the
// person's sections of a name.
std::string personAttribute(pugi::xml_node root, const std::string& cnp, const char* name)
{
    for (pugi::xml_node a : root.children("asigurat"))
        if (cnp == a.attribute("cnpAsig").value()) return a.attribute(name).value();
    return "";
}
int sections(pugi::xml_node root, const std::string& cnp, const char* name)
{
    for (pugi::xml_node a : root.children("asigurat"))
        if (cnp == a.attribute("cnpAsig").value()) return int(std::distance(a.children(name).begin(), a.children(name).end()));
    return -1;
}

} // namespace

class D112Persons : public D112Run {
protected:
    void SetUp() override
    {
        D112Run::SetUp();
        second().reset();
        month(3, 2021);
        owner().dm().setWorkingMonth(3, 2021);
        setMonth(second(), 3, 2021);
        // the month's rates and figures of the law
        owner().exec("select :schema.parametri_implicite(3, 2021, '{}'::jsonb);");
        second().exec("select :schema.parametri_implicite(3, 2021, '{}'::jsonb);");
        second().dm().setWorkingMonth(3, 2021);
        owner().exec("insert into :schema.punctelucru (id, denumire, codfiscal) values (2, 'PUNCT 2', '7654321');");
        const long long s1 = owner().addSection("SECTIA A"), s2 = owner().addSection("SECTIA B");
        owner().exec("update :schema.sectii set id_punctlucru = 1 where id = " + std::to_string(s1) +
                     "; update :schema.sectii set id_punctlucru = 2 where id = " + std::to_string(s2) + ";");
        ids = owner().addEmployees(s1, 3);
        for (long long id : owner().addEmployees(s2, 1)) ids.push_back(id);
        // a second contract of the first person, not the base one, hired later
        const std::string extra = owner().scalar(
            "insert into :schema.personal (nume, prenume, marca, idsectie, cnp, idcompartiment, idformatie, arefunctiedebaza, "
            "dataangajarii) values ('NUME1', 'PRENUME1', '99', " + std::to_string(s1) + ", '1800101000001', -1, -1, false, "
            "'2019-05-05') returning id");
        owner().exec("insert into :schema.salarizare (idpers, luna, anul) values (" + extra + ", 3, 2021);");
        owner().exec("update :schema.personal set dataangajarii = '2015-01-01', arefunctiedebaza = true, orepezi = 8, "
                     "idcasaasigurari = (select id from :schema.casesanatate where abreviere = ' CASMB ') where marca <> '99';"
                     "update :schema.personal set orepezi = 4, "
                     "idcasaasigurari = (select id from :schema.casesanatate where abreviere = ' CASMB ') where marca = '99';"
                     "update :schema.salarizare set tarifar = 4000, orelucrate = 168;");
        // the second company: one person of the first, two of its own
        const long long t = second().addSection("SECTIA X");
        const std::vector<long long> others = second().addEmployees(t, 3);
        second().exec("delete from :schema.casesanatate where abreviere = 'CASCJ';"
                      "insert into :schema.casesanatate (denumire, abreviere) values ('CAS CLUJ', 'CASCJ');"
                      "update :schema.personal set orepezi = 8, dataangajarii = '2018-02-01', "
                      "idcasaasigurari = (select id from :schema.casesanatate where abreviere = 'CASCJ');"
                      "update :schema.personal set nume = 'ALTUL', cnp = '1800101000002' where id = " + std::to_string(others[0]) +
                      "; update :schema.personal set cnp = '1800101000101' where id = " + std::to_string(others[1]) +
                      "; update :schema.personal set cnp = '1800101000102' where id = " + std::to_string(others[2]) +
                      "; update :schema.salarizare set tarifar = 3000, orelucrate = 168;"
                      "insert into :schema.punctelucru (id, denumire, codfiscal, impozit) values (1, 'SEDIU 2', '111', 77);"
                      "update :schema.sectii set id_punctlucru = 1;");
        folders({"", schemaOf(second())});
    }
    void TearDown() override
    {
        owner().exec("delete from :schema.directoare;");
        D112Run::TearDown();
    }
    static void folders(const std::vector<std::string>& names)
    {
        owner().exec("delete from :schema.directoare;");
        for (const std::string& n : names)
            owner().dm().db.execParams("insert into " + owner().prefix() + "directoare (denumire1, denumire) values ($1, 'C:\\\\dec')", {n});
    }
    // The work point's tax of the month: the pay lines' tax, their persons' other sums' tax but
    // that of court decisions, and the first court-decision sum's.
    std::string expectedTax(int point)
    {
        return owner().scalar(
            "select coalesce(sum(c.impozit + coalesce((select sum(a.impozit) from :schema.stat_alte_sume(3, 2021, -1, -1, 0) a "
            "where a.tip <> 10 and a.idpers = c.idpers), 0) + coalesce((select a.impozit from "
            ":schema.stat_alte_sume(3, 2021, -1, -1, 0) a where a.tip = 10 and a.idpers = c.idpers limit 1), 0)), 0)::bigint "
            "from :schema.calcul_stat(0, 3, 2021, 0, 0, 0) c join :schema.sectii s on s.id = c.idsectie where s.id_punctlucru = $1",
            {point});
    }
    std::vector<long long> ids;
};

TEST_F(D112Persons, EveryPersonOnceAcrossContractsAndCumulatedCompanies)
{
    // seven rows: a blank, the second company, the open company's own, the second again, an
    // empty one; the sixth and seventh are not read
    folders({" ", schemaOf(second()), schemaOf(owner()), schemaOf(second()), "", "nu este o schema", "salarii9999"});
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    std::vector<std::string> codes;
    for (pugi::xml_node a : root.children("asigurat")) codes.push_back(a.attribute("cnpAsig").value());
    EXPECT_EQ(codes, (std::vector<std::string>{"1800101000001", "1800101000002", "1800101000003", "1800101000004",
                                               "1800101000101", "1800101000102"}));
    // the two contracts: one person, begun by the base contract, the other line a repeat; no A
    EXPECT_EQ(personAttribute(root, "1800101000001", "dataAng"), "01.01.2015");
    EXPECT_EQ(sections(root, "1800101000001", "asiguratA"), 0);
    // in both companies: begun by the open company's line, with its house; no A
    EXPECT_EQ(personAttribute(root, "1800101000002", "numeAsig"), "NUME2");
    EXPECT_EQ(personAttribute(root, "1800101000002", "casaSn"), "CASMB");
    EXPECT_EQ(sections(root, "1800101000002", "asiguratA"), 0);
    // a single plain contract: section A; the second company's people with its house
    EXPECT_EQ(sections(root, "1800101000003", "asiguratA"), 1);
    EXPECT_EQ(sections(root, "1800101000101", "asiguratA"), 1);
    EXPECT_EQ(personAttribute(root, "1800101000101", "casaSn"), "CASCJ");
    EXPECT_EQ(personAttribute(root, "1800101000101", "idAsig"), "5");
    // section A carries the pay line's figures
    const std::string gross = owner().scalar("select salbrut::bigint from :schema.calcul_stat(0, 3, 2021, 0, 0, 0) where cnp = '1800101000003'");
    for (pugi::xml_node a : root.children("asigurat"))
        if (std::string(a.attribute("cnpAsig").value()) == "1800101000003") {
            EXPECT_EQ(a.child("asiguratA").attribute("A_5").value(), gross);
            EXPECT_EQ(std::string(a.child("asiguratA").attribute("A_6").value()), "168");
        }
}

TEST_F(D112Persons, ACumulationFolderThatIsNoReadableCompanyStopsTheRunNamingIt)
{
    owner().exec("update :schema.punctelucru set impozit = 50 where id = 1;");
    for (const std::string& bad : {std::string("salarii9999"), std::string("salarii00x1")}) {
        SCOPED_TRACE(bad);
        folders({schemaOf(second()), bad});
        EXPECT_EQ(run().outcome, RunResult::Outcome::Refused);
        EXPECT_NE(last.message.find(bad), std::string::npos) << last.message;
        EXPECT_EQ(workPoint(), "50,7,8,9");
        EXPECT_FALSE(fs::exists(out / "d112_1234567_2021_03.xml"));
    }
    // a schema the clerk may not read
    owner().exec("drop schema if exists salarii9998 cascade; create schema salarii9998;");
    folders({"salarii9998"});
    EXPECT_EQ(run().outcome, RunResult::Outcome::Refused);
    EXPECT_NE(last.message.find("Nu aveti drept de citire a schemei salarii9998"), std::string::npos) << last.message;
    owner().exec("drop schema salarii9998 cascade;");
}

TEST_F(D112Persons, AnyLineWithoutACodeStopsTheRunNamingThePersons)
{
    owner().exec("update :schema.personal set cnp = ' ' where id = " + std::to_string(ids[3]) + ";");
    EXPECT_EQ(run().outcome, RunResult::Outcome::Refused);
    EXPECT_NE(last.message.find("NUME4 PRENUME4"), std::string::npos) << last.message;
}

TEST_F(D112Persons, TheTaxOfEveryLineGoesToItsWorkPointOfTheOpenCompany)
{
    // two court-decision sums of the third person: only the first one's tax counts
    owner().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + std::to_string(ids[2]) +
                 ", 3, 2021, 10, 1000), (" + std::to_string(ids[2]) + ", 3, 2021, 10, 3000);");
    // a section without a work point
    const long long loose = owner().addSection("FARA PUNCT");
    owner().exec("update :schema.sectii set id_punctlucru = 0 where id = " + std::to_string(loose) + ";");
    owner().addEmployees(loose, 1);
    owner().exec("update :schema.salarizare set tarifar = 5000, orelucrate = 168 where tarifar is null;"
                 "update :schema.personal set orepezi = 8, "
                 "idcasaasigurari = (select id from :schema.casesanatate where abreviere = ' CASMB ') where idcasaasigurari is null;");
    const std::string one = expectedTax(1), two = expectedTax(2);
    ASSERT_NE(one, "0");
    ASSERT_NE(two, "0");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(workPoint(), one + ",0,0,0");
    EXPECT_EQ(owner().scalar("select impozit from :schema.punctelucru where id = 2"), two);
    // the listed company's table is its own
    EXPECT_EQ(second().scalar("select impozit from :schema.punctelucru where id = 1"), "77");
    // a second run gives the same sums
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(workPoint(), one + ",0,0,0");
    EXPECT_EQ(owner().scalar("select impozit from :schema.punctelucru where id = 2"), two);
}

// The work points of a cumulated company go into section F by fiscal code, as the open
// company's: its point with the code of one of the open company's points joins that F2 row, its
// point without a code counts under its company's code (here the declarant's: F1), its point
// with a code of its own gets an F2 row; F1 and the F2 rows add up to obligation 602. Its table
// keeps its own sums.
TEST_F(D112Persons, TheWorkPointsOfACumulatedCompanyGoIntoSectionFByFiscalCode)
{
    const std::string secondId = second().dm().idFirma;
    owner().dm().db.execParams("update public.scheme_salarii set cui = ' 1234567 ' where id = $1", {secondId});
    const long long y = second().addSection("SECTIA Y"), z = second().addSection("SECTIA Z");
    second().exec("insert into :schema.punctelucru (id, denumire, codfiscal, impozit) values (2, 'PUNCT 2', ' 7654321 ', 5), "
                  "(3, 'PUNCT 3', null, 6);"
                  "update :schema.sectii set id_punctlucru = 2 where id = " + std::to_string(y) + ";"
                  "update :schema.sectii set id_punctlucru = 3 where id = " + std::to_string(z) + ";"
                  "update :schema.personal set idsectie = " + std::to_string(y) + " where cnp = '1800101000101';"
                  "update :schema.personal set idsectie = " + std::to_string(z) + " where cnp = '1800101000102';");
    auto listedTax = [](const char* cnp) {
        return std::stoll(second().scalar("select impozit::bigint from :schema.calcul_stat(0, 3, 2021, 0, 0, 0) where cnp = $1", {cnp}));
    };
    const std::int64_t atOwnCode = listedTax("1800101000002"), atSharedCode = listedTax("1800101000101"),
                       atSeat = listedTax("1800101000102");
    ASSERT_GT(atOwnCode, 0);
    ASSERT_GT(atSharedCode, 0);
    ASSERT_GT(atSeat, 0);
    const std::int64_t open1 = std::stoll(expectedTax(1)), open2 = std::stoll(expectedTax(2));
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    owner().dm().db.execParams("update public.scheme_salarii set cui = null where id = $1", {secondId});
    pugi::xml_node e = savedRoot().child("angajator");
    std::int64_t due602 = -1;
    for (pugi::xml_node a : e.children("angajatorA"))
        if (std::string(a.attribute("A_codOblig").value()) == "602") due602 = a.attribute("A_datorat").as_llong();
    std::map<std::string, std::int64_t> f2;
    std::vector<std::string> cifs;
    for (pugi::xml_node w : e.children("angajatorF2")) {
        cifs.push_back(w.attribute("F2_cif").value());
        f2[cifs.back()] = w.attribute("F2_suma").as_llong();
    }
    EXPECT_EQ(cifs, (std::vector<std::string>{"123456", "7654321", "111"}));
    EXPECT_EQ(f2["123456"], open1);
    EXPECT_EQ(f2["7654321"], open2 + atSharedCode);
    EXPECT_EQ(f2["111"], atOwnCode);
    const std::int64_t f1 = e.child("angajatorF1").attribute("F1_suma").as_llong();
    EXPECT_EQ(f1, atSeat);
    EXPECT_EQ(due602, f1 + f2["123456"] + f2["7654321"] + f2["111"]);
    EXPECT_EQ(due602, open1 + open2 + atOwnCode + atSharedCode + atSeat);
    // the listed company's table is its own
    EXPECT_EQ(second().scalar("select string_agg(impozit::text, ',' order by id) from :schema.punctelucru"), "77,5,6");
}

TEST_F(D112Persons, SecondmentsOfTheMonthAndTheReportedDependants)
{
    const std::string p = std::to_string(ids[2]);
    owner().exec("insert into :schema.detasat (idpers, detasat, cif_detasat, datad1, datad2, bifa_stat, stat_detasat, acord_stat, "
                 "plata_cas, plata_cass, plata_cam) values "
                 "(" + p + ", 3, 'RO1', '2021-01-10', '2021-03-01', 1, 'AT', true, true, true, false), "
                 "(" + p + ", 1, null, '2021-03-31', '2021-05-01', null, null, false, false, false, false), "
                 "(" + p + ", 4, '', '2021-01-01', '2021-02-28', 2, 'US', false, false, false, false);"
                 "insert into :schema.coasigurati (idpers, tip, nume, prenume, cnp, seraporteazalacass) values "
                 "(" + p + ", 1, 'BARBU', 'ANA', '2800101000001', true), (" + p + ", 2, 'ALEXE', 'MIHAI', '5100101000002', true), "
                 "(" + p + ", 0, 'CIOBANU', 'ION', '1500101000003', false), (" + p + ", 0, 'DOBRE', 'ELENA', '2500101000004', true), "
                 "(" + p + ", 0, 'ENACHE', 'VASILE', '1500101000005', true), (" + p + ", 0, 'FLOREA', 'RODICA', '2500101000006', true);");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    for (pugi::xml_node a : root.children("asigurat")) {
        if (std::string(a.attribute("cnpAsig").value()) != "1800101000003") continue;
        std::vector<std::string> det, co;
        for (pugi::xml_node d : a.children("det1")) det.push_back(std::string(d.attribute("detasat").value()) + d.attribute("dataD1").value());
        for (pugi::xml_node c : a.children("coAsigurati")) co.push_back(std::string(c.attribute("tip").value()) + c.attribute("nume").value());
        EXPECT_EQ(det, (std::vector<std::string>{"310.01.2021", "131.03.2021"}));
        EXPECT_EQ(co, (std::vector<std::string>{"SBARBU", "PDOBRE", "PENACHE"}));
        EXPECT_EQ(std::string(a.attribute("plata_CAS").value()), "1");
        EXPECT_EQ(std::string(a.attribute("plata_CASS").value()), "1");
        EXPECT_FALSE(a.attribute("plata_CAM"));
        return;
    }
    ADD_FAILURE() << "no person 1800101000003";
}

TEST_F(D112Persons, AHouseNotFoundLeavesCasaSnOutForTheValidationToName)
{
    owner().exec("update :schema.personal set idcasaasigurari = 999999 where id = " + std::to_string(ids[3]) + ";");
    checkSchema = false;
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    EXPECT_EQ(personAttribute(root, "1800101000004", "numeAsig"), "NUME4");
    for (pugi::xml_node a : root.children("asigurat"))
        if (std::string(a.attribute("cnpAsig").value()) == "1800101000004") {
            EXPECT_FALSE(a.attribute("casaSn"));
        }
    EXPECT_EQ(personAttribute(root, "1800101000003", "casaSn"), "CASMB") << "no other house instead";
    EXPECT_NE(lint().find("casaSn"), std::string::npos) << lint();
}

TEST_F(D112Persons, TheCorrectiveIdentityComesFromThePersonsOwnCompany)
{
    owner().exec("insert into :schema.rectificari (idpers, cnpvechi, numevechi, prenumevechi) values (" + std::to_string(ids[2]) +
                 ", ' 1800101000999 ', 'VECHI', '');");
    const std::string other = second().scalar("select id from :schema.personal where cnp = '1800101000101'");
    second().exec("insert into :schema.rectificari (idpers, cnpvechi, numevechi, prenumevechi) values (" + other +
                  ", '1800101000888', null, 'PRENUME VECHI');"
                  // the same id in the open company's table is not the person's
                  "insert into " + owner().prefix() + "rectificari (idpers, cnpvechi) values (" + other + ", '1800101000777');");
    ASSERT_EQ(run({true, "1- Declaratie rectificativa", {}}).outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    EXPECT_EQ(personAttribute(root, "1800101000003", "cnpAnt"), "1800101000999");
    EXPECT_EQ(personAttribute(root, "1800101000003", "numeAnt"), "VECHI");
    EXPECT_EQ(personAttribute(root, "1800101000003", "prenAnt"), "") << "an empty old name is not written";
    EXPECT_EQ(personAttribute(root, "1800101000101", "cnpAnt"), "1800101000888");
    EXPECT_EQ(personAttribute(root, "1800101000101", "prenAnt"), "PRENUME VECHI");
    // not a corrective declaration: none
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(personAttribute(savedRoot(), "1800101000003", "cnpAnt"), "");
}

// A building worker of a company under the construction regime: the saved file carries the
// person's section A1 with the construction part capped and the rest moved to the other part,
// every other person's A1 with no construction part, and the format's schema accepts it.
TEST_F(D112Persons, ABuildingWorkerGetsSectionA1InTheSavedFile)
{
    owner().exec("update :schema.parametri set intraoug144 = true where luna = 3 and anul = 2021;"
                 "update :schema.personal set tip_asigurat = 25, motiv_scutire_impozit = '7' where id = " +
                 std::to_string(ids[2]) + ";"
                 "update :schema.salarizare set tarifar = 35000 where idpers = " + std::to_string(ids[2]) + ";");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    EXPECT_EQ(sections(root, "1800101000003", "asiguratA1"), 1);
    EXPECT_EQ(sections(root, "1800101000004", "asiguratA1"), 1);
    auto a1 = [&](const std::string& cnp, const char* name) -> std::string {
        for (pugi::xml_node a : root.children("asigurat"))
            if (cnp == a.attribute("cnpAsig").value()) return a.child("asiguratA1").attribute(name).value();
        return "";
    };
    EXPECT_EQ(a1("1800101000003", "A_5f"), "30000");
    EXPECT_NE(a1("1800101000003", "A_5i"), "0");
    EXPECT_EQ(a1("1800101000004", "A_5f"), "0");
    EXPECT_EQ(lint(), "");
}

// "MM-YYYY" of a month.
std::string monthText(const Period& p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%04d", p.month, p.year);
    return text;
}

// The person's first section of a name in the saved file (an empty node when there is none), and
// all of them.
pugi::xml_node section(pugi::xml_node root, const std::string& cnp, const char* name)
{
    for (pugi::xml_node a : root.children("asigurat"))
        if (cnp == a.attribute("cnpAsig").value()) return a.child(name);
    return {};
}

TEST_F(D112Persons, APersonWithTwoContractsASickLeaveAndHardConditionsOnceWithTheBSections)
{
    const std::string person = std::to_string(ids[0]);
    owner().exec("update :schema.parametri set intraoug144 = false where luna = 3 and anul = 2021;");
    // the base contract in work group 1; a certificate of the month, a continuation whose
    // initial certificate (of another month, blanks around its series) gives Data_CMI, a code 03
    // that is not declared and one carried from another month
    owner().exec("update :schema.personal set grupamunca = 1 where id = " + person + ";"
                 "insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, dinaltaluna, data_acord, dela, panala, "
                 "nrzile, zilecmu, sumacmu, zilecma, sumacma, baza_calc, zi_bz_calc, medie, loc_pres, cod_diagnostic, seriei, numari) "
                 "values (" + person + ", 2, 2021, ' AB ', '123', '01', false, '2021-02-20', '2021-02-22', '2021-02-26', 5, 5, 500, 0, 0, "
                 "15000, 90, 166.6666, 1, '001', '', ''),"
                 "(" + person + ", 3, 2021, 'CD', '77', '01', false, '2021-03-01', '2021-03-01', '2021-03-05', 5, 0, 0, 5, 450, "
                 "15000, 90, 123.456, 1, '002', 'AB', ' 123 '),"
                 "(" + person + ", 3, 2021, 'EF', '78', '03', false, '2021-03-08', '2021-03-08', '2021-03-09', 2, 2, 100, 0, 0, "
                 "15000, 90, 50, 1, '003', '', ''),"
                 "(" + person + ", 3, 2021, 'GH', '79', '07', true, '2021-03-10', '2021-03-10', '2021-03-11', 2, 0, 0, 2, 100, "
                 "15000, 90, 50, 1, '004', '', '');");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    const std::string code = "1800101000001";
    EXPECT_EQ(sections(root, code, "asiguratA"), 0);
    EXPECT_EQ(sections(root, code, "asiguratB1"), 2) << "a line per contract";
    EXPECT_EQ(sections(root, code, "asiguratB2"), 1);
    EXPECT_EQ(sections(root, code, "asiguratB4"), 1);
    EXPECT_EQ(sections(root, code, "asiguratB3"), 1) << "the base contract's line: its person has a certificate of the month";
    EXPECT_EQ(sections(root, code, "asiguratD"), 1) << "03 and the certificate of another month are not declared";
    // the figures of the pay engine's lines
    const rr::data::Result lines = owner().dm().db.exec(
        "select grupamunca, orelucrate, orepezi, baza_cas, cas, zilecmu from " + owner().prefix() +
        "calcul_stat(0, 3, 2021, 0, 0, 0) where trim(cnp) = '" + code + "' order by arefunctiedebaza desc");
    ASSERT_EQ(lines.rows(), 2);
    pugi::xml_node b2 = section(root, code, "asiguratB2");
    EXPECT_TRUE(b2.attribute("B2_4")) << "the base contract's work group 1";
    EXPECT_TRUE(b2.attribute("B2_2")) << "the other contract's normal conditions, kept";
    // 23 working days in March 2021: the base contract's 21 days capped by its 9 days of leave,
    // the other contract's capped by those and the base contract's
    EXPECT_EQ(std::string(b2.attribute("B2_4").value()), "14");
    EXPECT_EQ(std::string(b2.attribute("B2_2").value()), "0");
    pugi::xml_node b4 = section(root, code, "asiguratB4");
    EXPECT_EQ(std::string(b4.attribute("B4_8").value()),
              std::to_string(std::stoll(lines.text(0, 4)) + std::stoll(lines.text(1, 4))));
    EXPECT_EQ(std::string(b4.attribute("B4_1").value()), "14");
    pugi::xml_node d = section(root, code, "asiguratD");
    EXPECT_EQ(std::string(d.attribute("Data_CMI").value()), "22.02.2021");
    EXPECT_EQ(std::string(d.attribute("D_1").value()), "CD");
    EXPECT_EQ(std::string(d.attribute("D_3").value()), "AB");
    EXPECT_EQ(std::string(d.attribute("D_4").value()), "123");
    EXPECT_EQ(std::string(d.attribute("D_19").value()), "123.46");
    EXPECT_EQ(std::string(d.attribute("D_21").value()), "450");
    EXPECT_EQ(std::string(d.attribute("D_23").value()), "002");
    // the category totals against the certificates entered
    EXPECT_EQ(state->totals.leaveCertificateTotals[Leave1], (LeaveCertificateSums{1, 5, 0, 5, 0, 450}));
    EXPECT_EQ(state->totals.leaveCertificateTotals[Leave2], LeaveCertificateSums{}) << "the one of another month";
    EXPECT_EQ(lint(), "");
    // the whole saved file, byte for byte
    const std::string golden = std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/golden/d112_persons_2021_03.xml";
    if (std::getenv("RIRADUR_WRITE_GOLDEN")) writeFile(golden, readFile(last.file));
    EXPECT_EQ(readFile(last.file), readFile(golden));
}

// Maternity (code 08) through the pay engine: a certificate of the month whose dinaltaluna is
// NULL (the month's own), 8 of March 2021's 23 working days at 200 lei a day paid by the fund,
// and 15 days worked of a 4600 lei salary (3000 lei). By hand, the law of March 2021: the gross
// 3000 + 1600 = 4600 holds the indemnity once; the pension base 4600 (CAS 25 % on the indemnity
// too, 1150), its leave part 1600; the health base 3000 (no CASS on sick pay before 2024, 300);
// the work-insurance base 4600 (CAM on the indemnity); untaxed (Codul fiscal art. 62 lit. c)), so
// the taxable income is 4600 - 1600 - (1150 + 300 - 400, the CAS on the indemnity not deducted)
// less the deduction of a taxable gross of 3000 (195: 510 less 21 steps of 15) = 1755, tax 176.
TEST_F(D112Persons, MaternityThroughThePayEngineIsDeclaredOnce)
{
    const std::string person = std::to_string(ids[2]);
    owner().exec("update :schema.salarizare set tarifar = 4600, orelucrate = 120 where idpers = " + person + " and luna = 3 and anul = 2021;"
                 "insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, dinaltaluna, data_acord, dela, panala, "
                 "nrzile, zilecmu, sumacmu, zilecma, sumacma, baza_calc, zi_bz_calc, medie, loc_pres, cod_diagnostic, seriei, numari) "
                 "values (" + person + ", 3, 2021, 'MA', '8', '08', null, '2021-03-01', '2021-03-01', '2021-03-10', 10, 0, 0, 8, 1600, "
                 "12000, 60, 200, 1, '', '', '');");
    // the engine holds the indemnity as maternity, once
    const rr::data::Result line = owner().dm().db.exec(
        "select round(salbrut)::bigint, round(suma_cml)::bigint, round(suma_cma)::bigint, round(suma_cmu)::bigint from " +
        owner().prefix() + "calcul_stat(0, 3, 2021, 0, 0, 0) where idpers = " + person);
    ASSERT_EQ(line.rows(), 1);
    ASSERT_EQ(line.text(0, 0) + " " + line.text(0, 1) + " " + line.text(0, 2) + " " + line.text(0, 3), "4600 1600 0 0");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(lint(), "");
    pugi::xml_node root = savedRoot();
    const std::string code = "1800101000003";
    EXPECT_EQ(sections(root, code, "asiguratA"), 0) << "a line with sick pay takes the B sections";
    EXPECT_EQ(sections(root, code, "asiguratD"), 1) << "the certificate whose dinaltaluna is NULL is the month's";
    auto value = [&](const char* element, const char* name) {
        pugi::xml_node n = section(root, code, element);
        return n && n.attribute(name) ? std::string(n.attribute(name).value()) : std::string("-");
    };
    struct Case {
        const char *element, *name, *expected;
    };
    for (const Case& c : std::vector<Case>{
             {"asiguratB1", "B1_5", "4600"},   // the work-insurance base, the indemnity in it
             {"asiguratB2", "B2_5", "3000"},   // the pension base of the pay
             {"asiguratB3", "B3_1", "8"},      // the days of leave, normal conditions
             {"asiguratB3", "B3_6", "8"},      // the fund's days
             {"asiguratB3", "B3_7", "1600"},   // the pension base of the leave: the indemnity once
             {"asiguratB3", "B3_12", "0"},     // nothing of the employer's
             {"asiguratB3", "B3_13", "1600"},  // the fund's amount: the indemnity once
             {"asiguratB4", "B4_5", "3000"},   // the health base, without the indemnity
             {"asiguratB4", "B4_6", "300"},    // CASS 10 %
             {"asiguratB4", "B4_7", "4600"},   // the pension base: pay and indemnity
             {"asiguratB4", "B4_8", "1150"},   // CAS 25 %
             {"asiguratB4", "B4_14", "4600"},  // the work-insurance base
             {"asiguratE1", "E1_1", "4600"},   // the gross, the indemnity once
             {"asiguratE1", "E1_2", "1450"},   // CAS + CASS
             {"asiguratE1", "E1_4", "195"},    // the personal deduction
             {"asiguratE1", "E1_6", "1755"},   // the taxable base, the untaxed indemnity out
             {"asiguratE1", "E1_7", "176"},    // the tax, 10 %
             {"asiguratE3", "E3_8", "4600"},
             {"asiguratE3", "E3_14", "1755"},
             {"asiguratD", "D_9", "08"},
         }) {
        SCOPED_TRACE(std::string(c.element) + " " + c.name);
        EXPECT_EQ(value(c.element, c.name), c.expected);
    }
}

TEST_F(D112Persons, ACertificateCodeThatIsNoWholeNumberStopsTheRunWithNothingWritten)
{
    owner().exec("update :schema.punctelucru set impozit = 50 where id = 1;"
                 "insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, dinaltaluna) values (" +
                 std::to_string(ids[2]) + ", 3, 2021, 'XY', '5', '1A', false);");
    EXPECT_EQ(run().outcome, RunResult::Outcome::Failed);
    EXPECT_NE(last.message.find("NUME3 PRENUME3"), std::string::npos) << last.message;
    EXPECT_NE(last.message.find("XY 5"), std::string::npos) << last.message;
    EXPECT_EQ(workPoint(), "50,7,8,9");
    EXPECT_FALSE(fs::exists(out / "d112_1234567_2021_03.xml"));
}

TEST_F(D112Persons, ExemptBasesNestedUnderTheirLineInTheSavedFile)
{
    // the fourth person exempt (tasca 2) with an exempt work-accident base; the third with days
    // of technical unemployment
    owner().exec("update :schema.personal set tasca = 2 where id = " + std::to_string(ids[3]) + ";"
                 "update :schema.salarizare set scutireog6 = 1000 where idpers = " + std::to_string(ids[3]) + ";"
                 "update :schema.salarizare set zile_st = 3, orelucrate = 144 where idpers = " + std::to_string(ids[2]) + ";");
    folders({});
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    pugi::xml_node b1 = section(root, "1800101000004", "asiguratB1");
    ASSERT_TRUE(b1);
    std::vector<std::string> kinds;
    for (pugi::xml_node b11 : b1.children("asiguratB11")) kinds.push_back(b11.attribute("B11_1").value());
    EXPECT_EQ(kinds, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(std::string(b1.last_child().attribute("B11_41").value()), "1000");
    EXPECT_EQ(state->totals.exemptFambpBaseTotal, 1000);
    // from 2020 the technical unemployment has no B11 line; its days are in B4_2 from the line
    pugi::xml_node st = section(root, "1800101000003", "asiguratB1");
    ASSERT_TRUE(st);
    EXPECT_FALSE(st.child("asiguratB11"));
    EXPECT_EQ(std::string(section(root, "1800101000003", "asiguratB4").attribute("B4_2").value()), "0")
        << "from March 2020 the regimes' days, not zile_st";
    EXPECT_EQ(lint(), "");
}

// The special regimes of the month's lines: the earlier months' technical unemployment the clerk
// chose (a month of 0 and a section of another kind not reported), OUG 132/2020 with the norm of
// the decision covering the month (or the name in the closing warning), the unemployment
// collected in the month in the other closing warning.
TEST_F(D112Persons, TheSpecialRegimesOfTheLinesReachTheBSectionsAndTheClosingWarnings)
{
    folders({});
    const std::string two = std::to_string(ids[1]), three = std::to_string(ids[2]), four = std::to_string(ids[3]);
    const long long otherKind = owner().addSection("SECTIA ALTA", 2);
    const long long elsewhere = owner().addEmployees(otherKind, 1).front();
    owner().exec("update :schema.personal set orepezi = 8, cnp = '1800101000005', "
                 "idcasaasigurari = (select id from :schema.casesanatate where abreviere = ' CASMB ') where id = " +
                 std::to_string(elsewhere) + ";"
                 "update :schema.salarizare set tarifar = 3000, orelucrate = 168 where idpers = " + std::to_string(elsewhere) + ";");
    owner().exec("insert into :schema.salarizare (idpers, luna, anul, suma_st, zile_st) values "
                 "(" + two + ", 2, 2021, 1000, 5), (" + two + ", 1, 2021, 0, 3), (" + three + ", 1, 2021, 400, 2), "
                 "(" + std::to_string(elsewhere) + ", 2, 2021, 700, 4);");
    const std::string oug = R"({"iforesp_oug132":"1","zile_oug132":"2","suma_oug132":"500","cas_oug132":"125","cass_oug132":"50",)"
                            R"("imp_oug132":"33","net_oug132":"292"})";
    owner().dm().db.execParams("update " + owner().prefix() + "salarizare set myjson = $1 where luna = 3 and anul = 2021 and idpers in ($2, $3)",
                               {oug, ids[2], ids[3]});
    owner().dm().db.execParams("update " + owner().prefix() + "salarizare set myjson = $1 where luna = 3 and anul = 2021 and idpers = $2",
                               {std::string(R"({"incasat_st":"1"})"), ids[1]});
    owner().exec("insert into :schema.personal_decizii (idpers, tip, dela, panala, norma) values "
                 "(" + three + ", 'OUG 132/2020', '2021-01-01', '2021-03-01', 4), "
                 "(" + four + ", 'OUG 132/2020', '2021-04-01', '2021-04-30', 6);");
    host.choices = {2};   // both earlier months
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(state->prevStMonths, 2);
    pugi::xml_node root = savedRoot();
    auto types = [&](const std::string& code) {
        std::vector<std::string> out;
        for (pugi::xml_node a : root.children("asigurat"))
            if (std::string(a.attribute("cnpAsig").value()) == code)
                for (pugi::xml_node b1 : a.children("asiguratB1"))
                    out.push_back(std::string(b1.attribute("B1_1").value()) + "/" + b1.attribute("B1_3").value() + "/" +
                                  b1.attribute("B1_17").value());
        return out;
    };
    // the previous month only: January's 0 is not reported
    EXPECT_EQ(std::string(section(root, "1800101000002", "asiguratB4").attribute("B4_17").value()), "1000");
    EXPECT_EQ(std::string(section(root, "1800101000002", "asiguratB4").attribute("B4_19").value()), "250");
    const std::vector<std::string> second = types("1800101000002");
    EXPECT_NE(std::find(second.begin(), second.end(), "32/N/1000"), second.end()) << ::testing::PrintToString(second);
    // the second month back, and OUG 132 with the norm of the decision ending on the month's first day
    EXPECT_EQ(std::string(section(root, "1800101000003", "asiguratB4").attribute("B4_17").value()), "400");
    const std::vector<std::string> third = types("1800101000003");
    EXPECT_NE(std::find(third.begin(), third.end(), "32/N/400"), third.end()) << ::testing::PrintToString(third);
    EXPECT_NE(std::find(third.begin(), third.end(), "37/P4/500"), third.end()) << ::testing::PrintToString(third);
    // a decision starting after the month: "P" and the name in the warning
    const std::vector<std::string> fourth = types("1800101000004");
    EXPECT_NE(std::find(fourth.begin(), fourth.end(), "37/P/500"), fourth.end()) << ::testing::PrintToString(fourth);
    // the section of another kind: no earlier months
    EXPECT_FALSE(section(root, "1800101000005", "asiguratB4").attribute("B4_17"));
    const std::string warnings = said();
    EXPECT_NE(warnings.find("NUME4 PRENUME4"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("NUME3 PRENUME3"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("Exista persoane cu somajul tehnic incasat in luna."), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("regimuri speciale"), std::string::npos) << "the regimes are in the file";
    // the earlier months' tax goes to the wage tax and to the person's work point
    const std::string lineTax = expectedTax(1);
    EXPECT_EQ(workPoint(), std::to_string(std::stoll(lineTax) + 65 + 26) + ",0,0,0");
}

// The income sections from the pay engine's line and the person's other sums: the court
// decisions move from E1 to E2, the other kinds stay in E1.
TEST_F(D112Persons, TheIncomeSectionsMoveTheCourtDecisionsToE2AndKeepTheOtherSumsInE1)
{
    folders({});
    const std::string p = std::to_string(ids[2]);
    owner().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + p + ", 3, 2021, 40, 300), (" + p +
                 ", 3, 2021, 20, 700), (" + p + ", 3, 2021, 10, 1000);");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node root = savedRoot();
    const std::string line = "from " + owner().prefix() + "calcul_stat(0, 3, 2021, 0, 0, 0) c where c.idpers = " + p;
    const std::string court = "(select coalesce(sum(a.suma), 0) from " + owner().prefix() +
                              "stat_alte_sume(3, 2021, -1, -1, 0) a where a.idpers = " + p + " and a.tip = 10)";
    const std::string courtContrib = "(select coalesce(sum(a.contributii), 0) from " + owner().prefix() +
                                     "stat_alte_sume(3, 2021, -1, -1, 0) a where a.idpers = " + p + " and a.tip = 10)";
    const std::string courtTax = "(select coalesce(sum(a.impozit), 0) from " + owner().prefix() +
                                 "stat_alte_sume(3, 2021, -1, -1, 0) a where a.idpers = " + p + " and a.tip = 10)";
    auto value = [&](const std::string& expression) {
        return owner().scalar("select round(" + expression + ")::bigint " + line);
    };
    pugi::xml_node e1 = section(root, "1800101000003", "asiguratE1"), e2 = section(root, "1800101000003", "asiguratE2");
    ASSERT_TRUE(e1);
    ASSERT_TRUE(e2);
    // the month holds the person's other sums (the pay line leaves them out): every kind's gross
    // and contributions, the tax of those that are not court decisions
    EXPECT_EQ(std::string(e1.attribute("E1_1").value()), value("c.salbrut + c.valoare_tichete + c.stimulente + 300 + 700 + 1000 - " + court));
    EXPECT_EQ(std::string(e1.attribute("E1_2").value()),
              value("c.somaj + c.cas + c.cass + (select sum(a.contributii) from " + owner().prefix() +
                    "stat_alte_sume(3, 2021, -1, -1, " + p + ") a) - " + courtContrib));
    EXPECT_EQ(std::string(e1.attribute("E1_7").value()),
              value("c.impozit + (select sum(a.impozit) from " + owner().prefix() + "stat_alte_sume(3, 2021, -1, -1, " + p +
                    ") a where a.tip <> 10)"));
    EXPECT_EQ(std::string(e2.attribute("E2_1").value()), value(court));
    EXPECT_EQ(std::string(e2.attribute("E2_2").value()), value(courtContrib));
    EXPECT_EQ(std::string(e2.attribute("E2_4").value()), value(courtTax));
    ASSERT_NE(std::string(e2.attribute("E2_4").value()), "0");
    // a person without other sums: E1 alone
    EXPECT_TRUE(section(root, "1800101000004", "asiguratE1"));
    EXPECT_FALSE(section(root, "1800101000004", "asiguratE2"));
}

// The month of a person as the declaration reports it: the pay line, which leaves out the other
// sums paid apart, together with them. A person with two bonuses and one with a court decision:
// E1, the salary's E3 element (the line's own figures), the sums' own elements, section A, the
// reported tax and the work points' tax, against calcul_stat and stat_alte_sume.
TEST_F(D112Persons, TheMonthOfAPersonHoldsItsOtherSums)
{
    folders({});
    const std::string bonuses = std::to_string(ids[2]), court = std::to_string(ids[3]);
    owner().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + bonuses + ", 3, 2021, 40, 300), (" +
                 bonuses + ", 3, 2021, 20, 700), (" + court + ", 3, 2021, 10, 1000);");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(lint(), "");
    pugi::xml_node root = savedRoot();
    const std::string q = owner().prefix();
    // a figure of the person's pay line, of its sums (all, or of a kind's test)
    auto line = [&](const std::string& id, const std::string& expression) {
        return std::stoll(owner().scalar("select round(" + expression + ")::bigint from " + q + "calcul_stat(0, 3, 2021, 0, 0, 0) c "
                                         "where c.idpers = " + id));
    };
    auto sums = [&](const std::string& id, const std::string& expression, const std::string& kinds = "true") {
        return std::stoll(owner().scalar("select coalesce(round(sum(" + expression + ")), 0)::bigint from " + q +
                                         "stat_alte_sume(3, 2021, -1, -1, " + id + ") a where " + kinds));
    };
    auto attribute = [&](pugi::xml_node n, const char* name) {
        EXPECT_TRUE(n.attribute(name)) << name;
        return std::stoll(n.attribute(name).value());
    };
    struct Person {
        std::string id, cnp;
        bool courtDecision;
    };
    for (const Person& who : {Person{bonuses, "1800101000003", false}, Person{court, "1800101000004", true}}) {
        SCOPED_TRACE(who.cnp);
        const std::string& id = who.id;
        const std::int64_t gross = line(id, "c.salbrut"), tickets = line(id, "c.valoare_tichete"),
                           bonus = line(id, "c.stimulente"), contributions = line(id, "c.somaj + c.cas + c.cass"),
                           tax = line(id, "c.impozit");
        // the line's own taxable base: the tickets in, the untaxed sick pay and the tax-free slice out
        const std::int64_t ownBase = line(id, "c.salbrut + c.valoare_tichete + c.tichete_vacanta - c.tichete_restituite + "
                                              "c.stimulente + c.tichete_cadou_salariati + c.tichete_cadou_impo - "
                                              "(c.medicale_fara_impozit + c.suma_neimpozabila - c.diferenta_cas) - c.pensieocupationala - "
                                              "(c.somaj + c.cas + c.cass) - c.deducere - c.sindicat");
        ASSERT_GT(ownBase, 0);
        const std::int64_t sumGross = sums(id, "a.suma"), sumContrib = sums(id, "a.somaj_a + a.pensie_a + a.sanatate_a"),
                           sumTaxBase = sums(id, "a.venitbazacalcul"), sumTax = sums(id, "a.impozit", "a.tip <> 10"),
                           courtGross = sums(id, "a.suma", "a.tip = 10"),
                           courtContrib = sums(id, "a.somaj_a + a.pensie_a + a.sanatate_a", "a.tip = 10"),
                           courtTax = sums(id, "a.impozit", "a.tip = 10");
        ASSERT_EQ(sumGross, 1000);
        ASSERT_GT(sumContrib, 0);
        ASSERT_EQ(sumTaxBase, sumGross - sumContrib);
        if (who.courtDecision) ASSERT_GT(courtTax, 0);
        else ASSERT_GT(sumTax, 0);

        pugi::xml_node e1 = section(root, who.cnp, "asiguratE1");
        EXPECT_EQ(attribute(e1, "E1_1"), tickets + gross + bonus + sumGross - courtGross);
        EXPECT_EQ(attribute(e1, "E1_2"), contributions + sumContrib - courtContrib);
        EXPECT_EQ(attribute(e1, "E1_6"), ownBase + sumTaxBase - (courtGross - courtContrib));
        EXPECT_EQ(attribute(e1, "E1_7"), tax + sumTax);
        pugi::xml_node e2 = section(root, who.cnp, "asiguratE2");
        if (who.courtDecision) {
            EXPECT_EQ(attribute(e2, "E2_1"), courtGross);
            EXPECT_EQ(attribute(e2, "E2_2"), courtContrib);
            EXPECT_EQ(attribute(e2, "E2_3"), courtGross - courtContrib);
            EXPECT_EQ(attribute(e2, "E2_4"), courtTax);
        } else {
            EXPECT_FALSE(e2) << "bonuses of the base contract stay in E1";
        }

        // one E3 element per sum, in the order entered, then the salary's: the line's own figures
        std::vector<pugi::xml_node> e3;
        pugi::xml_node person;
        for (pugi::xml_node a : root.children("asigurat"))
            if (who.cnp == a.attribute("cnpAsig").value()) person = a;
        for (pugi::xml_node e : person.children("asiguratE3")) e3.push_back(e);
        const rr::data::Result rows = owner().dm().db.exec("select suma, somaj_a + pensie_a + sanatate_a, venitbazacalcul, impozit, "
                                                           "restplata from " + q + "stat_alte_sume(3, 2021, -1, -1, " + id + ")");
        ASSERT_EQ(e3.size(), std::size_t(rows.rows() + 1));
        for (int i = 0; i < rows.rows(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(attribute(e3[std::size_t(i)], "E3_8"), std::stoll(rows.text(i, 0)));
            EXPECT_EQ(attribute(e3[std::size_t(i)], "E3_9"), std::stoll(rows.text(i, 1)));
            EXPECT_EQ(attribute(e3[std::size_t(i)], "E3_14"), std::stoll(rows.text(i, 2)));
            EXPECT_EQ(attribute(e3[std::size_t(i)], "E3_15"), std::stoll(rows.text(i, 3)));
            EXPECT_EQ(attribute(e3[std::size_t(i)], "E3_16"), std::stoll(rows.text(i, 4)));
        }
        pugi::xml_node salary = e3.back();
        EXPECT_EQ(attribute(salary, "E3_8"), gross + tickets + bonus);
        EXPECT_EQ(attribute(salary, "E3_9"), contributions);
        EXPECT_EQ(attribute(salary, "E3_14"), ownBase);
        EXPECT_EQ(attribute(salary, "E3_15"), tax);
        EXPECT_EQ(attribute(salary, "E3_16"), line(id, "c.salbrut + c.tichete_vacanta + c.stimulente - c.somaj - c.cas - c.cass - c.impozit"));
        // the income tax reported: the line's and every sum's
        EXPECT_EQ(std::stoll(person.attribute("Timp_E3").value()), tax + sumTax + courtTax);

        // section A: the contribution bases and the pension contribution hold the sums
        pugi::xml_node a = section(root, who.cnp, "asiguratA");
        EXPECT_EQ(attribute(a, "A_9"), line(id, "c.baza_somaj") + sumGross);
        EXPECT_EQ(attribute(a, "A_13"), line(id, "c.baza_cas") + sumGross);
        EXPECT_EQ(attribute(a, "A_14"), line(id, "c.cas + c.cas_angajator") + sums(id, "a.pensie_a"));
    }
    // the work points' tax: the lines' and their sums', the court decision's once
    EXPECT_EQ(workPoint(), expectedTax(1) + ",0,0,0");
    EXPECT_EQ(owner().scalar("select impozit from :schema.punctelucru where id = 2"), expectedTax(2));
    EXPECT_EQ(state->totals.wageTaxTotal, std::stoll(expectedTax(1)) + std::stoll(expectedTax(2)));
}

// The contributions owed and the declaration take the month's other sums alike: an occasional
// bonus and a profit share of one person and a court decision of another move the employees'
// CAS and CASS, the wage tax (the court decision's once) and the CAM base of both by the same
// amounts, which are the sums' own.
TEST_F(D112Persons, TheContributionsOwedMoveWithTheOtherSumsAsTheDeclarationDoes)
{
    folders({});
    const std::string bonuses = std::to_string(ids[2]), court = std::to_string(ids[3]);
    std::vector<long long> sections;
    {
        const rr::data::Result s = owner().dm().db.exec("select id from " + owner().prefix() + "sectii where coalesce(tip, 0) > 0");
        for (int i = 0; i < s.rows(); ++i) sections.push_back(std::stoll(s.text(i, 0)));
    }
    ASSERT_FALSE(sections.empty());
    auto figures = [&] {
        EXPECT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
        const auto& t = state->totals;
        const rr::contributions::ContributionResult r = rr::contributions::ComputeTransfers(owner().dm(), sections);
        EXPECT_TRUE(r.computed) << r.message;
        const auto lei = [](rr::Decimal d) { return rr::contributions::WholeLei(d); };
        const auto& b = r.bases;
        return std::map<std::string, std::pair<std::int64_t, long long>>{
            {"cas", {t.individualCasTotal, lei(b.casSalariati + b.casColaboratori)}},
            {"cass", {t.individualCassTotal, lei(b.cassSalariati + b.cassColaboratori)}},
            {"tax", {t.wageTaxTotal, lei(b.impozitSalariati + b.impozitColaboratori)}},
            {"cam", {t.camBaseTotal + t.camConstructionBaseTotal, lei(b.bazaCam)}}};
    };
    const auto before = figures();
    owner().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + bonuses + ", 3, 2021, 20, 800), (" +
                 bonuses + ", 3, 2021, 30, 300), (" + court + ", 3, 2021, 10, 1000);");
    const auto after = figures();
    auto sums = [&](const std::string& expression) {
        return std::stoll(owner().scalar("select coalesce(round(sum(" + expression + ")), 0)::bigint from " + owner().prefix() +
                                         "stat_alte_sume(3, 2021, -1, -1, 0) a where a.idpers in (" + bonuses + ", " + court + ")"));
    };
    const std::map<std::string, std::int64_t> moved = {
        {"cas", sums("a.pensie_a")}, {"cass", sums("a.sanatate_a")}, {"tax", sums("a.impozit")}, {"cam", sums("a.suma")}};
    ASSERT_EQ(moved.at("cam"), 2100);
    for (const auto& [name, amount] : moved) {
        SCOPED_TRACE(name);
        EXPECT_GT(amount, 0);
        EXPECT_EQ(after.at(name).first - before.at(name).first, amount) << "the declaration";
        EXPECT_EQ(after.at(name).second - before.at(name).second, amount) << "the contributions";
    }
}

// A person of two contracts is reported in B: a bonus of its base contract and a court decision
// of the other raise the insured's totals of B4 (the bases by the sums' gross, the contributions
// by theirs) and the month's totals, against the same month without them.
TEST_F(D112Persons, TheInsuredTotalsOfTwoContractsHoldTheirOtherSums)
{
    folders({});
    const std::string base = std::to_string(ids[0]);
    const std::string other = owner().scalar("select id from :schema.personal where marca = '99'");
    auto figures = [&] {
        EXPECT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
        EXPECT_EQ(lint(), "");
        pugi::xml_node b4 = section(savedRoot(), "1800101000001", "asiguratB4");
        std::map<std::string, std::int64_t> out;
        for (const char* n : {"B4_3", "B4_5", "B4_6", "B4_7", "B4_8", "B4_14", "B4_29", "B4_30"}) out[n] = std::stoll(b4.attribute(n).value());
        out["cas"] = state->totals.individualCasTotal;
        out["cass"] = state->totals.individualCassTotal;
        out["tax"] = state->totals.wageTaxTotal;
        return out;
    };
    const auto before = figures();
    owner().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + base + ", 3, 2021, 50, 1000), (" + other +
                 ", 3, 2021, 10, 2000);");
    const auto after = figures();
    auto sums = [&](const std::string& expression, const std::string& kinds = "true") {
        return std::stoll(owner().scalar("select coalesce(round(sum(" + expression + ")), 0)::bigint from " + owner().prefix() +
                                         "stat_alte_sume(3, 2021, -1, -1, 0) a where a.idpers in (" + base + ", " + other + ") and " +
                                         kinds));
    };
    const std::int64_t gross = sums("a.suma"), pension = sums("a.pensie_a"), health = sums("a.sanatate_a");
    ASSERT_EQ(gross, 3000);
    ASSERT_GT(pension, 0);
    ASSERT_GT(health, 0);
    for (const char* n : {"B4_3", "B4_5", "B4_7", "B4_14", "B4_29"}) EXPECT_EQ(after.at(n) - before.at(n), gross) << n;
    EXPECT_EQ(after.at("B4_6") - before.at("B4_6"), health);
    EXPECT_EQ(after.at("B4_8") - before.at("B4_8"), pension);
    EXPECT_EQ(after.at("B4_30") - before.at("B4_30"), pension);
    EXPECT_EQ(after.at("cas") - before.at("cas"), pension);
    EXPECT_EQ(after.at("cass") - before.at("cass"), health);
    // the tax of the month: the bonus's, and the court decision's once
    EXPECT_EQ(after.at("tax") - before.at("tax"), sums("a.impozit"));
}

// The whole declaration of four months with other sums, court decisions, special regimes and
// exempt persons, compared byte for byte with its golden file: July 2019 (the construction
// month in two parts), April 2020 (Law 19/2020, one month back), December 2020 (OUG 132/2020,
// two months back), January 2021. Each person's E3 elements against the pay engine's figures,
// the exempted tax in the work point and the run total.
TEST_F(D112Persons, TheIncomeSectionsOfFourMonthsMatchTheGoldenDeclarations)
{
    folders({});
    struct Case {
        const char* golden;
        int m, y;
        std::vector<std::optional<int>> choices;   // the earlier months asked
        int regimeElements;                        // the special-regime person's regime elements
    };
    const std::vector<Case> cases = {
        {"d112_income_2019_07", 7, 2019, {}, 0},
        {"d112_income_2020_04", 4, 2020, {1}, 2},
        {"d112_income_2020_12", 12, 2020, {2}, 3},
        {"d112_income_2021_01", 1, 2021, {}, 2},
    };
    const std::string regime = std::to_string(ids[1]), sums = std::to_string(ids[2]), exempt = std::to_string(ids[3]);
    // the company's month before all of them, so that the months' rows may be written, and back
    // after
    const std::string was = owner().scalar("select luna || ',' || anul from public.scheme_salarii where id = $1", {owner().dm().idFirma});
    struct Back {
        std::string was;
        ~Back()
        {
            const auto comma = was.find(',');
            owner().dm().db.execParams("update public.scheme_salarii set luna = $1, anul = $2 where id = $3",
                                       {std::stoi(was.substr(0, comma)), std::stoi(was.substr(comma + 1)), owner().dm().idFirma});
        }
    } back{was};
    owner().dm().db.execParams("update public.scheme_salarii set luna = 1, anul = 2019 where id = $1", {owner().dm().idFirma});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const Period p{c.m, c.y}, one = p.back(1), two = p.back(2);
        const std::string m = std::to_string(c.m), y = std::to_string(c.y);
        month(c.m, c.y);
        owner().dm().setWorkingMonth(c.m, c.y);
        owner().exec("select :schema.parametri_implicite(" + m + ", " + y + ", '{}'::jsonb);"
                     "update :schema.parametri set intraoug144 = " + std::string(c.y == 2019 ? "true" : "false") +
                     " where luna = " + m + " and anul = " + y + ";"
                     "delete from :schema.salarizare where not (luna = 3 and anul = 2021);"
                     "delete from :schema.alte_sume; delete from :schema.stimulente; delete from :schema.coasigurati;"
                     "insert into :schema.salarizare (idpers, luna, anul, tarifar, orelucrate) select idpers, " + m + ", " + y +
                     ", tarifar, orelucrate from :schema.salarizare where luna = 3 and anul = 2021;"
                     "update :schema.personal set motiv_scutire_impozit = '0', platesteimpozit = true;");
        // the other sums: an occasional bonus of the two months before, a court decision, a
        // profit share of the month
        owner().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma, luna_start, an_start, luna_sfarsit, an_sfarsit) "
                     "values (" + sums + ", " + m + ", " + y + ", 20, 800, " + std::to_string(two.month) + ", " +
                     std::to_string(two.year) + ", " + std::to_string(one.month) + ", " + std::to_string(one.year) + "), "
                     "(" + sums + ", " + m + ", " + y + ", 10, 1000, null, null, null, null), "
                     "(" + sums + ", " + m + ", " + y + ", 30, 300, null, null, null, null);"
                     "insert into :schema.stimulente (idpers, luna, anul, tip, suma_bruta) values (" + std::to_string(ids[0]) + ", " +
                     m + ", " + y + ", 43, 450), (" + std::to_string(ids[0]) + ", " + m + ", " + y + ", 69, 250);"
                     "insert into :schema.coasigurati (idpers, tip, nume, prenume, cnp, esteinintretinere) values (" + exempt +
                     ", 2, 'COPIL', 'UNU', '5100101000009', true);");
        // the exempt person: construction in July 2019, disability after
        std::string json;
        if (c.y == 2019) {
            // exempt: the pay line withholds no tax
            owner().exec("update :schema.personal set motiv_scutire_impozit = '7', platesteimpozit = false where id = " + exempt + ";");
            json = R"({"venitScutit":"3500","impScutit":"120","condConstr1":"t","vbar_1":"1600","impConstr_1":"60",)"
                   R"("condConstr2":"t","vbar_2":"1900","impConstr_2":"70","tcpl":"100"})";
        } else {
            owner().exec("update :schema.personal set motiv_scutire_impozit = '1' where id = " + exempt + ";");
            json = R"({"venitScutit":"2600","impScutit":"260")" +
                   std::string(c.m == 12 ? R"(,"iforesp_oug132":"1","suma_oug132":"400","cas_oug132":"100","cass_oug132":"40",)"
                                           R"("imp_oug132":"26","net_oug132":"234","venitScutit132":"260","impScutit132":"26")"
                                         : "") + "}";
        }
        owner().dm().db.execParams("update " + owner().prefix() + "salarizare set myjson = $1 where luna = $2 and anul = $3 and idpers = $4",
                                   {json, c.m, c.y, ids[3]});
        // the special regimes' person
        std::string regimes = "{}";
        if (p.exactly(2020, 4)) {
            owner().exec("insert into :schema.salarizare (idpers, luna, anul, suma_st, zile_st) values (" + regime + ", 3, 2020, 900, 4);");
            regimes = R"({"suma_lg192020":"1000","cas_lg192020":"250","cass_lg192020":"100","imp_lg192020":"65",)"
                      R"("net_lg192020":"585","zile_lg192020":"5"})";
        } else if (p.exactly(2020, 12)) {
            owner().exec("insert into :schema.salarizare (idpers, luna, anul, suma_st, zile_st) values (" + regime + ", 11, 2020, 700, 3), (" +
                         regime + ", 10, 2020, 500, 2);");
            regimes = R"({"iforesp_oug132":"1","zile_oug132":"2","suma_oug132":"500","cas_oug132":"125","cass_oug132":"50",)"
                      R"("imp_oug132":"33","net_oug132":"292"})";
        } else if (p.exactly(2021, 1)) {
            regimes = R"({"iforesp_oug132":"1","zile_oug132":"2","suma_oug132":"500","cas_oug132":"125","cass_oug132":"50",)"
                      R"("imp_oug132":"33","net_oug132":"292","suma_sts":"300","cas_sts":"75","cass_sts":"30","imp_sts":"20",)"
                      R"("net_sts":"175","zile_sts":"2"})";
        }
        owner().dm().db.execParams("update " + owner().prefix() + "salarizare set myjson = $1 where luna = $2 and anul = $3 and idpers = $4",
                                   {regimes, c.m, c.y, ids[1]});
        host = ScriptedHost();
        host.folder = out.string();
        host.choices = c.choices;
        ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
        EXPECT_EQ(host.offered.size(), c.choices.size());
        pugi::xml_node root = savedRoot();
        auto incomes = [&](const std::string& cnp) {
            std::vector<pugi::xml_node> out;
            for (pugi::xml_node a : root.children("asigurat"))
                if (cnp == a.attribute("cnpAsig").value())
                    for (pugi::xml_node e : a.children("asiguratE3")) out.push_back(e);
            return out;
        };
        // the person of the other sums: one element each, then the salary's, which takes them out
        const std::vector<pugi::xml_node> other = incomes("1800101000003");
        ASSERT_EQ(other.size(), 4u);
        EXPECT_EQ(std::string(other[0].attribute("E3_4").value()), "A");
        EXPECT_EQ(std::string(other[0].attribute("E3_5").value()), monthText(two));
        EXPECT_EQ(std::string(other[0].attribute("E3_7").value()), "20");
        EXPECT_EQ(std::string(other[1].attribute("E3_8").value()), "1000");
        EXPECT_EQ(std::string(other[1].attribute("E3_3").value()), "2") << "the court decision";
        const std::string sumsOf = "(select coalesce(sum(a.suma), 0) from " + owner().prefix() + "stat_alte_sume(" + m + ", " + y +
                                   ", -1, -1, " + sums + ") a)";
        // the month holds the sums, the salary's element takes them out: the pay line's own gross
        ASSERT_NE(owner().scalar("select " + sumsOf), "0");
        EXPECT_EQ(std::string(other[3].attribute("E3_8").value()),
                  owner().scalar("select round(c.salbrut + c.valoare_tichete + c.stimulente)::bigint from " +
                                 owner().prefix() + "calcul_stat(0, " + m + ", " + y + ", 0, 0, 0) c where c.idpers = " + sums));
        // the regimes' person: its regime elements before the salary's
        const std::vector<pugi::xml_node> regimeRows = incomes("1800101000002");
        ASSERT_EQ(regimeRows.size(), std::size_t(c.regimeElements + 1));
        EXPECT_EQ(std::string(regimeRows.back().attribute("E3_2").value()),
                  owner().scalar("select coalesce(tip_asigurat, 0) from :schema.personal where id = " + regime));
        EXPECT_EQ(std::string(regimeRows.back().attribute("E3_4").value()), "P");
        // the exempt person's tax exempted: in the work point and the run total
        if (c.y == 2019) {
            pugi::xml_node e = incomes("1800101000004").back();
            EXPECT_EQ(std::string(e.attribute("E3_21").value()), "250");
            EXPECT_EQ(std::string(e.attribute("E3_33").value()), "1600");
            EXPECT_EQ(std::string(e.attribute("E3_34").value()), "1800");
            EXPECT_NE(owner().scalar("select scutire_impozit_constructii from :schema.punctelucru where id = 2"), "0");
            EXPECT_EQ(owner().scalar("select scutire_impozit_constructii from :schema.punctelucru where id = 2"),
                      std::to_string(state->totals.exemptTaxTotal));
        } else {
            const std::int64_t expected = c.m == 12 ? 260 + 26 : 260;
            EXPECT_EQ(state->totals.exemptTaxTotal, expected);
            EXPECT_EQ(owner().scalar("select scutire_impozit_div from :schema.punctelucru where id = 2"), std::to_string(expected));
            EXPECT_EQ(owner().scalar("select scutire_impozit_div from :schema.punctelucru where id = 1"), "0");
        }
        if (c.y >= 2020) {
            pugi::xml_node e = incomes("1800101000001").back();
            EXPECT_EQ(std::string(e.attribute("E3_43").value()), "450");
            EXPECT_EQ(std::string(e.attribute("E3_44").value()), "250");
        }
        EXPECT_EQ(lint(), "");
        const std::string golden = std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/golden/" + c.golden + ".xml";
        if (std::getenv("RIRADUR_WRITE_GOLDEN")) writeFile(golden, readFile(last.file));
        EXPECT_EQ(readFile(last.file), readFile(golden));
    }
}

// The tax exempted by a person of a section without a work point, and by a person of a company
// listed for cumulation: counted in the run, added to no work point.
TEST_F(D112Persons, TheTaxExemptedOutsideTheOpenCompanysWorkPointsCountsOnlyInTheRun)
{
    const long long loose = owner().addSection("FARA PUNCT");
    owner().exec("update :schema.sectii set id_punctlucru = 0 where id = " + std::to_string(loose) + ";");
    const long long person = owner().addEmployees(loose, 1).front();
    owner().exec("update :schema.personal set orepezi = 8, motiv_scutire_impozit = '2', cnp = '1800101000009', "
                 "idcasaasigurari = (select id from :schema.casesanatate where abreviere = ' CASMB ') where id = " +
                 std::to_string(person) + ";"
                 "update :schema.salarizare set tarifar = 5000, orelucrate = 168 where idpers = " + std::to_string(person) + ";");
    owner().dm().db.execParams("update " + owner().prefix() + "salarizare set myjson = $1 where idpers = $2",
                               {std::string(R"({"impScutit":"50"})"), person});
    const std::string other = second().scalar("select id from :schema.personal where cnp = '1800101000101'");
    second().exec("update :schema.personal set motiv_scutire_impozit = '4' where id = " + other + ";"
                  "update :schema.salarizare set myjson = '{\"impScutit\":\"100\"}' where idpers = " + other + ";");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_EQ(state->totals.exemptTaxTotal, 150);
    EXPECT_EQ(owner().scalar("select coalesce(sum(scutire_impozit_div + scutire_impozit_constructii), 0) from :schema.punctelucru"), "0");
    EXPECT_EQ(second().scalar("select coalesce(scutire_impozit_div, 0) || ',' || impozit from :schema.punctelucru where id = 1"), "0,77");
    pugi::xml_node root = savedRoot();
    for (pugi::xml_node a : root.children("asigurat")) {
        const std::string code = a.attribute("cnpAsig").value();
        if (code != "1800101000009" && code != "1800101000101") continue;
        pugi::xml_node salary = a.last_child();
        EXPECT_EQ(std::string(salary.attribute(code == "1800101000009" ? "E3_26" : "E3_30").value()),
                  code == "1800101000009" ? "50" : "100")
            << code;
    }
}

// "&Initializare" as the clerk: the period's rows in the order listed, amounts 0; a fault on
// the tenth row leaves the rows of before.
TEST_F(D112Run, TheInitialisationWritesThePeriodsRowsInOneTransaction)
{
    auto stored = [&] {
        const rr::data::Result r = dm().db.exec("select rand, cod, denumire, val_nul, perioada, suma_datorata, suma_deductibila, "
                                                "suma_plata, suma_recuperat from " + dm().prefixSchema + "d100 order by id");
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i) {
            std::string row;
            for (int c = 0; c < r.columns(); ++c) row += r.text(i, c) + "|";
            out.push_back(row);
        }
        return out;
    };
    auto expected = [](const Period& p) {
        std::vector<std::string> out;
        for (const ObligationRow& r : ObligationList(p))
            out.push_back(r.rand + "|" + r.cod + "|" + r.denumire + "|" + (r.valNul ? "t" : "f") + "|0|0|0|0|0|");
        return out;
    };
    const std::pair<Period, const char*> cases[] = {
        {{6, 2012}, "B"}, {{7, 2012}, "A"}, {{6, 2018}, "C, January to June"}, {{7, 2018}, "C, from July"}, {{1, 2019}, "C and D"}};
    for (const auto& [p, list] : cases) {
        SCOPED_TRACE(list);
        owner().exec("update :schema.d100 set suma_datorata = 5;");
        InitialiseObligations(dm().db, dm().prefixSchema, p);
        EXPECT_EQ(stored(), expected(p));
    }
    EXPECT_EQ(stored().front().substr(0, 3), "04|");
    // a fault on the tenth row
    owner().exec("create or replace function :schema.d100_tenth() returns trigger language plpgsql as $$ begin "
                 "if (select count(*) from " + owner().prefix() + "d100) >= 9 then raise exception 'the tenth row'; end if; "
                 "return new; end $$;"
                 "create trigger d100_tenth before insert on :schema.d100 for each row execute function :schema.d100_tenth();");
    struct Drop {
        ~Drop() { owner().exec("drop trigger if exists d100_tenth on :schema.d100; drop function if exists :schema.d100_tenth();"); }
    } drop;
    EXPECT_THROW(InitialiseObligations(dm().db, dm().prefixSchema, {7, 2012}), std::exception);
    EXPECT_EQ(stored(), expected({1, 2019}));
}

// The run fills the obligation rows it computes, with the saved file only; a row it needs and
// the table lacks stops it before the folder is asked.
TEST_F(D112Persons, TheObligationsAddUpToTheMonthsContributionsAndTaxes)
{
    folders({});
    // a row of no computed obligation, kept from before
    owner().exec("update :schema.d100 set suma_datorata = 7, suma_deductibila = 3 where rand = '01';"
                 "insert into :schema.d100 (rand, cod, denumire, val_nul, perioada, suma_datorata, suma_deductibila) "
                 "values ('27', '5503XXXXXX-607', 'Impozit pe veniturile din pensii', false, '0', 7, 3);");
    // the folder cancelled: the rows as the clerk left them
    host.folder.reset();
    ASSERT_EQ(run().outcome, RunResult::Outcome::Cancelled) << said();
    auto cells = [&](const char* rand) {
        return owner().scalar("select suma_datorata || ',' || suma_deductibila from :schema.d100 where rand = $1", {rand});
    };
    EXPECT_EQ(cells("01"), "7,3");
    host.folder = out.string();
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node e = savedRoot().child("angajator");
    // every section of the employer in its order
    std::vector<std::string> names;
    for (pugi::xml_node c : e.children())
        if (names.empty() || names.back() != c.name()) names.push_back(c.name());
    EXPECT_EQ(names, (std::vector<std::string>{"angajatorA", "angajatorB", "angajatorC1", "angajatorC2", "angajatorC3", "angajatorC4",
                                               "angajatorC5", "angajatorF1", "angajatorF2"}));
    // the tax of row 01 is the month's wage tax; its payment what the work points declare
    const std::int64_t wageTax = state->totals.wageTaxTotal;
    EXPECT_GT(wageTax, 0);
    EXPECT_EQ(cells("01"), std::to_string(wageTax) + ",0");
    EXPECT_EQ(cells("27"), "7,3") << "a row the run does not compute keeps the clerk's amounts";
    std::int64_t due602 = -1, f = 0, total = 0;
    for (pugi::xml_node a : e.children("angajatorA")) {
        if (std::string(a.attribute("A_codOblig").value()) == "602") due602 = a.attribute("A_datorat").as_llong();
        total += a.attribute("A_plata").as_llong();
    }
    f += e.child("angajatorF1").attribute("F1_suma").as_llong();
    for (pugi::xml_node w : e.children("angajatorF2")) f += w.attribute("F2_suma").as_llong();
    EXPECT_EQ(due602, f);
    EXPECT_EQ(e.attribute("totalPlata_A").as_llong(), total);
    // both work points have codes of their own, not the company's
    std::vector<std::string> cifs;
    for (pugi::xml_node w : e.children("angajatorF2")) cifs.push_back(w.attribute("F2_cif").value());
    EXPECT_EQ(cifs, (std::vector<std::string>{"123456", "7654321"}));
    EXPECT_EQ(e.child("angajatorF1").attribute("F1_suma").as_llong(), 0);
    // row 04 missing, row 02 of another period: named, nothing asked, nothing written
    owner().exec("delete from :schema.d100 where rand = '04'; update :schema.d100 set cod = '5502XXXXXX-412' where rand = '02';"
                 "update :schema.d100 set suma_datorata = 9 where rand = '01';");
    host.foldersAsked.clear();
    dialogs.clear();
    EXPECT_EQ(run().outcome, RunResult::Outcome::Refused);
    EXPECT_EQ(dialogs.texts().back(),
              "Obligatiile nu sunt initializate pentru perioada lunii (lipsesc randurile: 02, 04). Apasati Initializare!");
    EXPECT_TRUE(host.foldersAsked.empty());
    EXPECT_EQ(cells("01"), "9,0");
}

// The deceased persons of the month are declared when the month has a death aid.
TEST_F(D112Persons, TheDeceasedPersonsOfAMonthWithADeathAid)
{
    folders({});
    owner().exec("delete from :schema.decedati;"
                 "insert into :schema.decedati (luna, anul, cnp, nume, certificat, data_deces, cnp_beneficiar, beneficiar, cuantum) "
                 "values (3, 2021, '1500101000011', 'POPESCU ION', 'DX 12', '2021-03-05', '2800101000012', 'POPESCU ANA', 1500),"
                 " (2, 2021, '1500101000013', 'ALT LUNA', 'DX 13', '2021-02-05', '', '', 100);");
    struct Clean {
        ~Clean() { owner().exec("delete from :schema.decedati; update :schema.a12 set ajutordeces = 0;"); }
    } clean;
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    EXPECT_FALSE(savedRoot().child("angajator").child("angajatorG")) << "no death aid in the month";
    EnsureDeclarationMonthRows(owner().dm(), 3, 2021);
    owner().exec("update :schema.a12 set ajutordeces = 1500 where ln = 3 and an = 2021;");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
    pugi::xml_node e = savedRoot().child("angajator");
    ASSERT_EQ(std::distance(e.children("angajatorG").begin(), e.children("angajatorG").end()), 1);
    pugi::xml_node g = e.child("angajatorG");
    EXPECT_EQ(std::string(g.attribute("den_d").value()), "POPESCU ION");
    EXPECT_EQ(std::string(g.attribute("data_d").value()), "05.03.2021");
    EXPECT_EQ(std::string(g.attribute("cuantum_d").value()), "1500");
}

// The employer's part of four months, compared byte for byte with its golden declaration: the
// last month before the work-group pension rows, the first after, the first month of the
// construction rows and exemptions in A, and the month of the leave categories 1.1 and 2.1.
TEST_F(D112Persons, TheEmployerSectionsOfFourMonthsMatchTheGoldenDeclarations)
{
    folders({});
    const std::string was = owner().scalar("select luna || ',' || anul from public.scheme_salarii where id = $1", {owner().dm().idFirma});
    struct Back {
        std::string was;
        ~Back()
        {
            const auto comma = was.find(',');
            owner().dm().db.execParams("update public.scheme_salarii set luna = $1, anul = $2 where id = $3",
                                       {std::stoi(was.substr(0, comma)), std::stoi(was.substr(comma + 1)), owner().dm().idFirma});
            owner().exec("delete from :schema.decedati;");
        }
    } back{was};
    owner().dm().db.execParams("update public.scheme_salarii set luna = 1, anul = 2017 where id = $1", {owner().dm().idFirma});
    // the seat's work point carries the company's code, the other its own
    owner().exec("update :schema.punctelucru set codfiscal = ' 1234567', deducere_impozit_sportivi = 5 where id = 1;");
    const std::pair<Period, const char*> cases[] = {{{12, 2017}, "d112_employer_2017_12"},
                                                    {{1, 2018}, "d112_employer_2018_01"},
                                                    {{1, 2019}, "d112_employer_2019_01"},
                                                    {{10, 2020}, "d112_employer_2020_10"}};
    for (const auto& [p, name] : cases) {
        SCOPED_TRACE(name);
        const std::string m = std::to_string(p.month), y = std::to_string(p.year);
        month(p.month, p.year);
        owner().dm().setWorkingMonth(p.month, p.year);
        owner().exec("select :schema.parametri_implicite(" + m + ", " + y + ", '{}'::jsonb);"
                     "delete from :schema.salarizare where not (luna = 3 and anul = 2021);"
                     "insert into :schema.salarizare (idpers, luna, anul, tarifar, orelucrate) select idpers, " + m + ", " + y +
                     ", tarifar, orelucrate from :schema.salarizare where luna = 3 and anul = 2021;"
                     "delete from :schema.decedati;"
                     "insert into :schema.decedati (luna, anul, cnp, nume, certificat, data_deces, cnp_beneficiar, beneficiar, cuantum) "
                     "values (" + m + ", " + y + ", '1500101000011', 'POPESCU ION', 'DX 12', '" + y + "-" + m +
                     "-05', '2800101000012', 'POPESCU ANA', 1500);");
        EnsureDeclarationMonthRows(owner().dm(), p.month, p.year);
        owner().exec("update :schema.a12 set ajutordeces = 1500, nrcazit = 1, nrppit = 3, sumait = 300, tsumait = 500 where ln = " + m +
                     " and an = " + y + ";"
                     "update :schema.cap2 set sub80rec = 70, sub80res = 10, sub172rec = 100 where ld = " + m + " and ad = " + y + ";");
        host = ScriptedHost();
        host.folder = out.string();
        ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << said();
        pugi::xml_node e = savedRoot().child("angajator");
        ASSERT_TRUE(e.child("angajatorG")) << "the month's death aid";
        EXPECT_EQ(std::string(e.child("angajatorG").attribute("data_d").value()), std::string("05.") + (p.month < 10 ? "0" : "") + m + "." + y);
        // the income tax declared is the work points'
        std::int64_t due602 = 0, scut = 0, f = e.child("angajatorF1").attribute("F1_suma").as_llong();
        for (pugi::xml_node a : e.children("angajatorA"))
            if (std::string(a.attribute("A_codOblig").value()) == "602") {
                due602 = a.attribute("A_datorat").as_llong();
                scut = a.attribute("A_scutit").as_llong();
            }
        for (pugi::xml_node w : e.children("angajatorF2")) f += w.attribute("F2_suma").as_llong();
        if (p.fromYear(2019)) {
            EXPECT_EQ(due602, f);
        }
        EXPECT_EQ(scut, 0);
        EXPECT_EQ(lint(), "");
        const std::string golden = std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/golden/" + name + ".xml";
        if (std::getenv("RIRADUR_WRITE_GOLDEN")) writeFile(golden, readFile(last.file));
        EXPECT_EQ(readFile(last.file), readFile(golden));
    }
}
