// A prepared server, a company created, opened, rebound and deleted with the shipped
// installation files, through the code the company monitor's window calls.

#include "shell/CompanyMonitor.h"
#include "ground/Dialogs.h"
#include "shell/MonthPickers.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "data/UsageLog.h"
#include "support/PreparedServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace rr::data;
namespace fs = std::filesystem;

namespace {

// A database prepared as tesvand prepares one, and an installation folder with the shipped files.
class CompanyMonitorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<rr::test::PreparedDatabase>("monitor"); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override
    {
        install = std::make_unique<rr::test::InstallationFolder>("monitor", "[Configurari]\nfirma=1\nid_firma=0\n");
        folder = install->path();
        modules = std::make_unique<DataModules>(folder.string());
        modules->dm().versiuneMajor = rr::kVersionMajor;
        modules->dm().versiuneMinor = rr::kVersionMinor;
        modules->dm().db.open(database->params());
        rr::shell::PrepareServer(modules->dm());
        monitor = std::make_unique<rr::shell::CompanyMonitor>(*modules, (folder / "app.ini").string(),
                                                              (folder / "update.xml").string());
        modules->dm().db.exec("drop schema if exists salarii0001 cascade; drop schema if exists salarii0002 cascade;"
                            "delete from public.scheme_salarii; alter sequence public.scheme_salarii_id_seq restart;");
    }
    void TearDown() override
    {
        monitor.reset();
        modules->dm().xmlSalarii.discardChanges();
        modules.reset();
        install.reset();
    }

    static std::unique_ptr<rr::test::PreparedDatabase> database;
    std::unique_ptr<rr::test::InstallationFolder> install;
    fs::path folder;
    std::unique_ptr<DataModules> modules;
    std::unique_ptr<rr::shell::CompanyMonitor> monitor;
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
};
std::unique_ptr<rr::test::PreparedDatabase> CompanyMonitorTest::database;

std::string boundText(Dataset* ds)
{
    if (auto* t = dynamic_cast<Table*>(ds)) return t->tableName;
    if (auto* q = dynamic_cast<Query*>(ds)) return q->sql();
    return {};
}

} // namespace

TEST_F(CompanyMonitorTest, CreateOpenRebindAndDelete)
{
    Tdm& dm = modules->dm();
    monitor->show();
    EXPECT_TRUE(dm.tMonitor.active());
    EXPECT_TRUE(dm.tMonitor.isEmpty());
    EXPECT_EQ(dm.administrare, true) << "a role without a row in utilizatori has administrare only";
    EXPECT_FALSE(dm.salarizare || dm.personal || dm.guest);

    // Enter on an empty list.
    EXPECT_FALSE(monitor->open());
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Nu exista nici o firma!!!\nApasati tasta <<INSESRT>> pentru a adauga o firma!!!"});

    // Insert, Yes: the first company and its schema.
    dialogs.clear();
    dialogs.answer({true});
    ASSERT_TRUE(monitor->add());
    EXPECT_EQ(dialogs.shown().at(0).text, "Doriti sa adaugati o firma noua?");
    EXPECT_EQ(dm.tMonitor.field("nume").asString(), "salarii0001");
    EXPECT_EQ(dm.tMonitor.field("ziualichidarii").asInteger(), 15);

    // Open: every entry applied, month 1 of 2021, the datasets bound and opened by their tags.
    dialogs.clear();
    ASSERT_TRUE(monitor->open()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(dm.numeSchema, "salarii0001");
    EXPECT_EQ(dm.prefixSchema, "salarii0001.");
    EXPECT_EQ(dm.lunaCurenta, 1);
    EXPECT_EQ(dm.anulCurent, 2021);
    EXPECT_EQ(dm.db.exec("select luna || '/' || anul from public.scheme_salarii").scalar(), "1/2021")
        << "the next opening goes to the same month";
    EXPECT_FALSE(dm.primaLegare);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{}) << "no dataset failed to open";
    auto version = dm.db.exec("select versiune_major || '.' || versiune_minor from public.scheme_salarii").scalar();
    EXPECT_EQ(version, std::to_string(rr::kVersionMajor) + "." + std::to_string(rr::kVersionMinor));
    rr::shell::PrepareWorkingMonth(*modules);
    ASSERT_TRUE(dm.LocateCurrentParameters()) << "the month gets its parameters row";
    EXPECT_GT(dm.tParametrii.field("zilelucratoare").asInteger(), 0);
    EXPECT_EQ(dm.db.exec("show search_path").scalar(), "salarii0001, public");
    EXPECT_EQ(modules->extra_dm().qCalcul.sql(), "select * from salarii0001.calcul_stat(:idsectie,1,2021,0,:ordonare,1)");
    EXPECT_FALSE(modules->extra_dm().qCalcul.active());
    EXPECT_TRUE(modules->extra_dm().qSelSalarizare.active());
    EXPECT_TRUE(modules->extra_dm().qSelSalarizare.isEmpty());

    for (Dataset* ds : dm.datasets()) {
        auto* t = dynamic_cast<Table*>(ds);
        if (t && t->tag != 2 && !t->tableName.empty()) {
            EXPECT_TRUE(t->active()) << t->name() << " should be open";
        }
        if (t && t->tag == 2) {
            EXPECT_FALSE(t->active()) << t->name();
        }
        auto* q = dynamic_cast<Query*>(ds);
        if (q && ds->kind() == DatasetKind::Query && q->tag == 1 && q->name() != "tMonitor") {
            EXPECT_FALSE(q->active()) << q->name();
        }
    }
    const std::set<std::string> openTables = {"tCap1", "tCap2", "ta11", "ta12", "ta3a", "ta3b", "ta3c",
                                              "tcm1", "tcm2", "top", "tCentreCost", "tModificari2018"};
    for (Dataset* ds : modules->extra_dm().datasets()) {
        if (dynamic_cast<Table*>(ds)) {
            EXPECT_EQ(ds->active(), openTables.count(ds->name()) == 1) << ds->name();
        }
    }

    // The remembered company.
    IniFile ini((folder / "app.ini").string());
    EXPECT_EQ(ini.readString("Configurari", "id_firma", ""), dm.idFirma);

    // A second company, opened in the same run: nothing keeps the first one's schema.
    dialogs.answer({true});
    ASSERT_TRUE(monitor->add());
    ASSERT_TRUE(monitor->open());
    EXPECT_EQ(dm.numeSchema, "salarii0002");
    for (DataModule* module : {static_cast<DataModule*>(&modules->dm()), static_cast<DataModule*>(&modules->extra_dm()),
                               static_cast<DataModule*>(&modules->dmFluturas())})
        for (Dataset* ds : module->datasets())
            EXPECT_EQ(boundText(ds).find("salarii0001"), std::string::npos) << ds->name() << ": " << boundText(ds);

    // Deleting: refused to the payroll clerk; the administrator drops schema and row together.
    dialogs.clear();
    dm.salarizare = true;
    EXPECT_FALSE(monitor->remove());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    dm.salarizare = false;
    ASSERT_TRUE(dm.tMonitor.locate("nume", {"salarii0001"}));
    dialogs.answer({true});
    ASSERT_TRUE(monitor->remove());
    EXPECT_EQ(dm.db.exec("select count(*) from pg_namespace where nspname = 'salarii0001'").scalar(), "0");
    EXPECT_EQ(dm.db.exec("select count(*) from public.scheme_salarii where nume = 'salarii0001'").scalar(), "0");
}

// A new company shows no working month in the monitor until it has one (not the column's
// default month); one whose script gives it months shows, and opens in, the last of them.
TEST_F(CompanyMonitorTest, ANewCompanyShowsItsOwnMonthOrNone)
{
    Tdm& dm = modules->dm();
    monitor->show();
    const std::string shipped = dm.xmlSalarii.text("sql/scheme");
    struct Case {
        std::string extra;      // added to the shipped script
        std::string shown;      // the company row's month, as the monitor lists it
        int luna, anul;         // the month the first opening works in
    } cases[] = {
        {"", "", 1, 2021},
        {"\ninsert into :schema.parametri (luna, anul) values (5, 2025), (6, 2025), (12, 2024);", "6/2025", 6, 2025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        dm.xmlSalarii.ensureNode("sql/scheme").text().set((shipped + c.extra).c_str());
        dialogs.clear();
        dialogs.answer({true});
        ASSERT_TRUE(monitor->add()) << ::testing::PrintToString(dialogs.texts());
        const std::string id = dm.tMonitor.field("id").asString();
        EXPECT_EQ(dm.db.execParams("select coalesce(luna || '/' || anul, '') from public.scheme_salarii where id = $1", {id})
                      .scalar(),
                  c.shown);
        const auto luna = dm.tMonitor.field("luna"), anul = dm.tMonitor.field("anul");
        EXPECT_EQ(luna.isNull() ? std::string() : luna.asString() + "/" + anul.asString(), c.shown);
        ASSERT_TRUE(monitor->open()) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(dm.lunaCurenta, c.luna);
        EXPECT_EQ(dm.anulCurent, c.anul);
        EXPECT_EQ(dm.db.execParams("select luna || '/' || anul from public.scheme_salarii where id = $1", {id}).scalar(),
                  std::to_string(c.luna) + "/" + std::to_string(c.anul));
    }
}

TEST_F(CompanyMonitorTest, AFailingNewCompanyScriptLeavesNoRow)
{
    Tdm& dm = modules->dm();
    monitor->show();
    dm.xmlSalarii.ensureNode("sql/scheme").text().set("CREATE SCHEMA :schema; select * from nu_exista;");
    dialogs.answer({true});
    EXPECT_FALSE(monitor->add());
    EXPECT_EQ(dm.db.exec("select count(*) from public.scheme_salarii").scalar(), "0");
    EXPECT_EQ(dm.db.exec("select count(*) from pg_namespace where nspname like 'salarii%'").scalar(), "0");
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_NE(dialogs.shown()[1].text.find("nu_exista"), std::string::npos);
}

// A new-company script that runs without error but makes no schema of the new name makes no
// company either: refused in the program's words, nothing written.
TEST_F(CompanyMonitorTest, ANewCompanyScriptWithoutTheSchemaIsRefused)
{
    Tdm& dm = modules->dm();
    monitor->show();
    const std::vector<std::string> scripts = {
        "",
        "-- nothing here",
        "CREATE TABLE public.facuta_de_script (id integer);",
        "CREATE SCHEMA salarii9999;",
    };
    for (size_t i = 0; i < scripts.size(); ++i) {
        SCOPED_TRACE(scripts[i]);
        dm.xmlSalarii.ensureNode("sql/scheme").text().set(scripts[i].c_str());
        dialogs.clear();
        dialogs.answer({true});
        EXPECT_FALSE(monitor->add());
        ASSERT_EQ(dialogs.shown().size(), 2u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(dialogs.shown()[1].kind, rr::DialogKind::Error);
        // Each attempt takes the next number of the sequence.
        EXPECT_EQ(dialogs.shown()[1].text, "Scriptul de creare a firmei nu a creat schema salarii000" + std::to_string(i + 1) +
                                               "; firma nu a fost adaugata.");
        EXPECT_EQ(dm.db.exec("select count(*) from public.scheme_salarii").scalar(), "0");
        EXPECT_EQ(dm.db.exec("select count(*) from pg_namespace where nspname like 'salarii%'").scalar(), "0");
        EXPECT_EQ(dm.db.exec("select to_regclass('public.facuta_de_script') is null").scalar(), "t");
        EXPECT_TRUE(dm.tMonitor.isEmpty());
    }
}

TEST_F(CompanyMonitorTest, EveryDatasetOfTheModulesOpensOnANewCompany)
{
    monitor->show();
    dialogs.answer({true});
    ASSERT_TRUE(monitor->add());
    ASSERT_TRUE(monitor->open());
    rr::shell::PrepareWorkingMonth(*modules);

    // Queries over stored functions that the pay schemes, the lists, the attendance and the
    // accounting notes bring with them; until those are built their queries cannot open.
    const std::set<std::string> awaiting = {
        "qStatStimulente", "qCentralizatorStimulente", "qCentralizatorPrime", "qStatPrime", "qStat_Sal13",
        "Validare_sal13", "qCentralizator_sal13", "qCalculStatMedicale", "qCalculTotalSporuri",
        "qCalculTotalRetineri", "qRecapitulatie", "qCondica"};
    // Open every query with its parameters empty; the texts that their users complete first
    // (":order", the head of a condition) get the completion the users give them.
    std::vector<std::string> failed;
    for (DataModule* module : {static_cast<DataModule*>(&modules->dm()), static_cast<DataModule*>(&modules->extra_dm()),
                               static_cast<DataModule*>(&modules->dmFluturas())})
        for (Dataset* ds : module->datasets()) {
            auto* q = dynamic_cast<Query*>(ds);
            if (!q || q->sql().empty() || ds->active() || ds->name() == "log" || ds->name() == "deleteAllData") continue;
            if (awaiting.count(ds->name())) continue;
            std::string sql = q->sql();
            if (sql.find(":order") != std::string::npos) sql.replace(sql.find(":order"), 6, "nume");
            if (ds->name() == "qrAvansCo") sql += ") order by nume";
            q->setSql(sql);
            for (auto& p : q->params()) p.setValue(Value());
            try {
                q->open();
                q->close();
            } catch (const DbError& e) {
                failed.push_back(ds->name() + ": " + e.what());
            }
        }
    EXPECT_EQ(failed, std::vector<std::string>{});
}

TEST_F(CompanyMonitorTest, RememberedHiddenAndLoggedCompanies)
{
    Tdm& dm = modules->dm();
    monitor->show();
    for (int i = 0; i < 2; ++i) {
        dialogs.answer({true});
        ASSERT_TRUE(monitor->add());
    }
    // Opening the second company remembers it; the next show selects it.
    ASSERT_TRUE(dm.tMonitor.locate("nume", {"salarii0002"}));
    ASSERT_TRUE(monitor->open());
    ASSERT_TRUE(dm.tMonitor.locate("nume", {"salarii0001"}));
    monitor->show();
    EXPECT_EQ(dm.tMonitor.field("nume").asString(), "salarii0002");

    // The usage log of the open company: a form's name loses its "f", "fofo" stays whole;
    // a company without the log table gets no row and no error.
    LogUsage(dm, "fLichidare", "SHOW");
    LogUsage(dm, "fofo", "CLOSE");
    LogUsageValue(dm, "cm", "insert", "idpers", "7");
    auto rows = dm.db.exec("select acces || '|' || tip || '|' || myjson from salarii0002.log order by id");
    std::vector<std::string> got;
    for (int i = 0; i < rows.rows(); ++i) got.push_back(rows.text(i, 0));
    EXPECT_EQ(got, (std::vector<std::string>{"monitor|Show|{}", "Lichidare|SHOW|{}", "fofo|CLOSE|{}",
                                             "cm|insert|{\"idpers\":\"7\"}"}));
    dm.db.exec("drop table salarii0002.log");
    LogUsage(dm, "fLichidare", "SHOW");

    // A role named in a company's black list does not see it.
    dm.db.exec("update public.scheme_salarii set black_list = array[session_user]::name[] where nume = 'salarii0001'");
    dm.tMonitor.refresh();
    EXPECT_FALSE(dm.tMonitor.locate("nume", {"salarii0001"}));
    EXPECT_EQ(dm.tMonitor.recordCount(), 1);

    // A second start against the same server creates no group and adds no column.
    auto count = [&](const char* sql) { return dm.db.exec(sql).scalar().value_or("?"); };
    const std::string groups = count("select count(*) from pg_roles where rolname like 'varnelt%'");
    const std::string columns = count("select count(*) from information_schema.columns where table_name = 'scheme_salarii'");
    rr::shell::PrepareServer(dm);
    EXPECT_EQ(count("select count(*) from pg_roles where rolname like 'varnelt%'"), groups);
    EXPECT_EQ(count("select count(*) from information_schema.columns where table_name = 'scheme_salarii'"), columns);
}

TEST_F(CompanyMonitorTest, PeriodPickersAndWorkingMonths)
{
    Tdm& dm = modules->dm();
    monitor->show();
    for (int i = 0; i < 3; ++i) {
        dialogs.answer({true});
        ASSERT_TRUE(monitor->add());
    }
    ASSERT_TRUE(dm.tMonitor.locate("nume", {"salarii0002"}));
    ASSERT_TRUE(monitor->open());
    EXPECT_EQ(dm.lunaCurenta, 1) << "a schema without months works in January 2021";
    // Three periods of one fiscal code: 10/2021, 12/2021 and 1/2022.
    dm.db.exec("update public.scheme_salarii set cui = '14399840', luna = case nume when 'salarii0001' then 10 "
               "when 'salarii0002' then 12 else 1 end, anul = case nume when 'salarii0003' then 2022 else 2021 end");
    dm.tMonitor.refresh();
    ASSERT_TRUE(dm.tMonitor.locate("nume", {"salarii0002"}));
    dm.setWorkingMonth(12, 2021);
    auto names = [&] {
        std::vector<std::string> out;
        for (dm.qManevra2.first(); !dm.qManevra2.eof(); dm.qManevra2.next())
            out.push_back(dm.qManevra2.field("nume").asString());
        return out;
    };
    rr::shell::OpenOtherPeriods(dm, true);
    EXPECT_EQ(names(), std::vector<std::string>{"salarii0003"});
    rr::shell::OpenOtherPeriods(dm, false);
    EXPECT_EQ(names(), std::vector<std::string>{"salarii0001"});

    // The visitor only looks: a month is not deleted for it (an administrator who is also a
    // visitor may).
    dm.guest = true;
    dm.administrare = false;
    EXPECT_EQ(rr::shell::WorkingMonthDeleteRefusal(dm), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    dm.administrare = true;
    EXPECT_EQ(rr::shell::WorkingMonthDeleteRefusal(dm), "");
    dm.guest = false;

    // Deleting the only month leaves June 2007 as the working month.
    rr::shell::PrepareWorkingMonth(*modules);
    rr::shell::OpenWorkingMonths(dm);
    ASSERT_EQ(dm.qManevra.recordCount(), 1);
    auto chosen = rr::shell::DeleteWorkingMonth(dm);
    EXPECT_EQ(chosen, (std::pair<int, int>{6, 2007}));
    EXPECT_EQ(dm.lunaCurenta, 6);
    EXPECT_EQ(dm.anulCurent, 2007);
    EXPECT_EQ(dm.qManevra.recordCount(), 1);
    EXPECT_EQ(dm.qManevra.field("anul").asInteger(), 2007);
}
