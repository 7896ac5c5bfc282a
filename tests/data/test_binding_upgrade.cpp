// Binding designed datasets to a company, and bringing a company's schema up to date.

#include "data/CompanyUpgrade.h"
#include "data/DataModule.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace rr::data;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<rr::test::TempDatabase> database;

class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        database = std::make_unique<rr::test::TempDatabase>("bind");
        Connection db;
        db.open(database->params());
        db.exec("create table public.scheme_salarii (id serial primary key, nume varchar(50) not null,"
                " versiune_major int2 default 0, versiune_minor int2 default 0, versiune_text varchar(25));"
                "create table public.upgrade_log (id serial primary key, what text);");
        for (int i = 1; i <= 2; ++i) {
            std::string s = "salarii000" + std::to_string(i);
            db.exec("create schema " + s + "; create table " + s +
                    ".personal (id serial primary key, nume text, luna int, anul int);"
                    "insert into " + s + ".personal (nume, luna, anul) values ('din " + s + "', 12, 2022);");
        }
    }
    void TearDown() override { database.reset(); }
};
const auto* env = ::testing::AddGlobalTestEnvironment(new Environment);

class TestModule : public DataModule {
public:
    explicit TestModule(Connection* db) : DataModule("test", db) {}
    Table& tPersonal = table("tPersonal", ":schema.personal", "nume");
    Table& tClosed = table("tClosed", ":schema.personal", "", 2);
    Table& tNamedLater = table("tNamedLater", "");
    Query& qLuna = query("qLuna", "select * from :schema.personal where anul = :anul_curent and luna = :luna_curenta "
                                  "and (cast(:id as integer) is null or id = :id) and :anul_curent > 0");
    Query& qCalcul = query("qCalcul", "select :luna_curenta as luna, :anul_curent as anul, :idsectie as s", 1);
    ReadOnlyQuery& rDefine = readOnlyQuery("rDefine", "select * from :schema.personal");
    Query& qMissing = query("qMissing", "select * from :schema.nu_exista");
    UpdateSql& uPersonal = updateSql("uPersonal", "update :schema.personal set luna = :luna_curenta where id = :OLD_id",
                                     "insert into :schema.personal (nume) values (:nume)",
                                     "delete from :schema.personal where id = :OLD_id", &qLuna);
    Query& tMonitor = query("tMonitor", "select 1 as x /* :schema. stays */");
};

} // namespace

TEST(BindSchema, BindsOpensByTagAndRebindsFromTheDesignedTexts)
{
    Connection db;
    db.open(database->params());
    TestModule m(&db);
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);

    BindSchema(m, true, {"salarii0001.", 12, 2022});
    EXPECT_EQ(m.tPersonal.tableName, "salarii0001.personal");
    EXPECT_TRUE(m.tPersonal.active());
    EXPECT_EQ(m.tPersonal.field("nume").asString(), "din salarii0001");
    EXPECT_FALSE(m.tClosed.active()) << "Tag 2 stays closed";
    EXPECT_EQ(m.tClosed.tableName, "salarii0001.personal");
    EXPECT_FALSE(m.tNamedLater.active());
    EXPECT_TRUE(m.qLuna.active());
    EXPECT_EQ(m.qLuna.recordCount(), 1);
    EXPECT_EQ(m.qLuna.sql().find(":anul_curent"), std::string::npos) << "both occurrences replaced";
    ASSERT_EQ(m.qLuna.params().size(), 1u) << "only :id is left a parameter";
    EXPECT_FALSE(m.qCalcul.active()) << "Tag 1 stays closed";
    EXPECT_EQ(m.qCalcul.sql(), "select 12 as luna, 2022 as anul, :idsectie as s");
    EXPECT_FALSE(m.rDefine.active()) << "a read-only query with Tag 0 is bound, not opened";
    EXPECT_EQ(m.uPersonal.modifySql, "update salarii0001.personal set luna = 12 where id = :OLD_id");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Eroare la query: qMissing"});
    EXPECT_EQ(m.tMonitor.sql(), "select 1 as x /* :schema. stays */");

    // A user names the table at run time; the next binding empties it again.
    m.tNamedLater.tableName = "salarii0001.personal";
    // Another company, month and year in the same run: nothing keeps the first one's texts.
    dialogs.clear();
    BindSchema(m, false, {"salarii0002.", 1, 2023});
    for (Dataset* ds : m.datasets()) {
        if (ds->name() == "tMonitor") continue;
        std::string text = dynamic_cast<Table*>(ds) ? dynamic_cast<Table*>(ds)->tableName : dynamic_cast<Query*>(ds)->sql();
        EXPECT_EQ(text.find("salarii0001"), std::string::npos) << ds->name() << ": " << text;
        EXPECT_EQ(text.find("2022"), std::string::npos) << ds->name();
    }
    EXPECT_EQ(m.tPersonal.field("nume").asString(), "din salarii0002");
    EXPECT_EQ(m.qCalcul.sql(), "select 1 as luna, 2023 as anul, :idsectie as s");
    EXPECT_EQ(m.tNamedLater.tableName, "");
    EXPECT_EQ(m.uPersonal.deleteSql, "delete from salarii0002.personal where id = :OLD_id");
    EXPECT_TRUE(m.qLuna.isEmpty()) << "December 2022 rows are not in January 2023";

    // A repeated first pass keeps the designed text, not the bound one.
    BindSchema(m, true, {"salarii0001.", 12, 2022});
    EXPECT_EQ(m.tPersonal.tableName, "salarii0001.personal");

    // Only a company schema goes into the texts.
    for (const char* bad : {"public.", "salarii01.", "salarii0001", "x; drop table y; --."})
        EXPECT_THROW(BindSchema(m, false, {bad, 1, 2023}), DbError) << bad;
}

TEST(BindSchema, AScratchUseBeforeTheFirstCompanyDoesNotReplaceTheDesignedText)
{
    Connection db;
    db.open(database->params());
    TestModule m(&db);
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    // Start-up code borrows a query before any company is open.
    m.qCalcul.setSql("select version()");
    m.tNamedLater.tableName = "pg_class";
    BindSchema(m, true, {"salarii0001.", 3, 2024});
    EXPECT_EQ(m.qCalcul.sql(), "select 3 as luna, 2024 as anul, :idsectie as s");
    EXPECT_EQ(m.tNamedLater.tableName, "");
}

// ---------------------------------------------------------------- upgrade

namespace {

struct Entry {
    Entry(std::string major, std::string minor, std::string script = {}, std::string text = {},
          std::string critic = {}, std::string mesaj = {})
        : major(std::move(major)), minor(std::move(minor)), script(std::move(script)), text(std::move(text)),
          critic(std::move(critic)), mesaj(std::move(mesaj))
    {
    }
    std::string major, minor, script, text, critic, mesaj;
};

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("rr-upgrade-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        dm = std::make_unique<Tdm>(folder.string());
        dm->db.open(database->params());
        dm->versiuneMajor = 24;
        dm->versiuneMinor = 0;
        dm->db.exec("delete from public.upgrade_log; delete from public.scheme_salarii;");
        company = std::stoi(*dm->db.exec("insert into public.scheme_salarii (nume, versiune_major, versiune_minor)"
                                          " values ('salarii0001', 22, 5) returning id")
                                 .scalar());
    }
    void TearDown() override
    {
        dm.reset();
        fs::remove_all(folder);
    }

    std::string writeUpdate(const std::vector<Entry>& entries, const std::string& params = {})
    {
        pugi::xml_document doc;
        auto pg = doc.append_child("actualizari").append_child("sql").append_child("postgresql");
        auto ins = pg.append_child("inscheme");
        for (const auto& e : entries) {
            auto n = ins.append_child("versiune");
            if (!e.major.empty()) n.append_attribute("major") = e.major.c_str();
            if (!e.minor.empty()) n.append_attribute("minor") = e.minor.c_str();
            if (!e.text.empty()) n.append_attribute("text") = e.text.c_str();
            if (!e.critic.empty()) n.append_attribute("critic") = e.critic.c_str();
            if (!e.mesaj.empty()) n.append_attribute("mesaj") = e.mesaj.c_str();
            n.text() = e.script.c_str();
        }
        if (!params.empty()) pg.append_child("params").text() = params.c_str();
        std::string path = (folder / "update.xml").string();
        doc.save_file(path.c_str());
        return path;
    }

    static std::string log(const std::string& what)
    {
        return "insert into public.upgrade_log (what) values ('" + what + "');";
    }
    std::vector<std::string> applied()
    {
        std::vector<std::string> out;
        auto r = dm->db.exec("select what from public.upgrade_log order by id");
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    }
    std::string stamp()
    {
        return dm->db
            .execParams("select versiune_major || '.' || versiune_minor || '|' || coalesce(versiune_text, '') "
                        "from public.scheme_salarii where id = $1",
                        {company})
            .scalar()
            .value_or("?");
    }

    fs::path folder;
    std::unique_ptr<Tdm> dm;
    int company = 0;
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
};

} // namespace

TEST_F(UpgradeTest, AppliesNewerEntriesInDocumentOrder)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::vector<std::string> applied;
        std::string stamp;
    } cases[] = {
        {"ascending",
         {{"22", "4", log("22.4")}, {"22", "5", log("22.5")}, {"22", "6", log("22.6"), "a sasea"},
          {"23", "0", log("23.0"), "versiunea 23"}},
         {"22.6", "23.0"},
         "23.0|versiunea 23"},
        {"a newer entry first hides an older one after it",
         {{"23", "0", log("23.0")}, {"22", "6", log("22.6")}},
         {"23.0"},
         "23.0|"},
        {"parts compare as numbers", {{"22", "9", log("22.9")}, {"22", "10", log("22.10")}}, {"22.9", "22.10"}, "22.10|"},
        {"entries without a version are skipped", {{"", "7", log("x")}, {"22", "", log("y")}}, {}, "22.5|"},
        {"an empty entry still stamps; labels are cut and may hold an apostrophe",
         {{"22", "6", "", "eticheta cu 'apostrof' mult prea lunga pentru rand"}},
         {},
         "22.6|eticheta cu 'apostrof' mu"},
        {"a failing entry with critic 0 lets the next one run",
         {{"22", "6", "select * from nu_exista;", "rea", "0"}, {"22", "7", log("22.7"), "buna"}},
         {"22.7"},
         "22.7|buna"},
    };
    for (const auto& c : cases) {
        SetUp();
        UpgradeCompanyDatabase(*dm, company, writeUpdate(c.entries));
        EXPECT_EQ(applied(), c.applied) << c.name;
        EXPECT_EQ(stamp(), c.stamp) << c.name;
        EXPECT_EQ(dm->versiuneMajor, 24) << "the program's version is back";
        EXPECT_EQ(dm->versiuneMinor, 0);
        EXPECT_FALSE(dm->actualizareObligatorie);
        TearDown();
    }
}

TEST_F(UpgradeTest, FailuresAndMessages)
{
    dm->versiuneMajor = 22;
    dm->versiuneMinor = 68;
    // A failing critical entry stops the opening; the row keeps the last good stamp.
    try {
        UpgradeCompanyDatabase(*dm, company,
                               writeUpdate({{"22", "6", log("22.6"), "sase"},
                                            {"22", "7", log("22.7 partial") + "select * from nu_exista;", "sapte"},
                                            {"22", "8", log("22.8")}}));
        FAIL() << "the critical failure must reach the caller";
    } catch (const DbError& e) {
        EXPECT_EQ(std::string(e.what()), "A intervenit o eroare in versiunea 22.7.sapte");
    }
    EXPECT_EQ(applied(), std::vector<std::string>{"22.6"}) << "the failed script left nothing behind";
    EXPECT_EQ(stamp(), "22.6|sase");
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, "A intervenit o eroare in versiunea 22.7.sapte");
    EXPECT_NE(dialogs.shown()[1].text.find("nu_exista"), std::string::npos);
    EXPECT_EQ(dm->versiuneMajor, 22);
    EXPECT_EQ(dm->versiuneMinor, 68);

    // An entry newer than the program: the warning, then the program must end; 22.68 applies.
    dialogs.clear();
    EXPECT_THROW(UpgradeCompanyDatabase(*dm, company,
                                        writeUpdate({{"22", "68", log("22.68"), "", "", "Se actualizeaza."},
                                                     {"22", "69", log("22.69")}})),
                 ProgramMustEnd);
    EXPECT_EQ(applied(), (std::vector<std::string>{"22.6", "22.68"}));
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Se actualizeaza.",
                                        "Atentie!!! \n\rAplicatia nu poate fi folosita corect\n\rVersiunea de update este "
                                        "mai mare decat versiunea executabilului (22.69 > 22.68) \n\rLuati legatura cu "
                                        "Varnelt pentru a face actualizarea programului."}));

    // The parameter script runs at every opening; its failure is a message only.
    dialogs.clear();
    UpgradeCompanyDatabase(*dm, company, writeUpdate({}, log("params :schema")));
    EXPECT_EQ(applied().back(), "params salarii0001");
    UpgradeCompanyDatabase(*dm, company, writeUpdate({}, "select * from nu_exista"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"A intervenit o eroare in modificarea procentelor de calcul!"});

    // A company stamped by a newer program: nothing applies and the update becomes mandatory.
    dm->db.execParams("update public.scheme_salarii set versiune_major = 23, versiune_minor = 1 where id = $1", {company});
    UpgradeCompanyDatabase(*dm, company, writeUpdate({{"23", "0", log("23.0")}}));
    EXPECT_TRUE(dm->actualizareObligatorie);
    EXPECT_EQ(dm->versiuneMajor, 22);

    // A version that is not a number, and a missing file, reach the caller.
    EXPECT_THROW(UpgradeCompanyDatabase(*dm, company, writeUpdate({{"23", "x", ""}})), DbError);
    EXPECT_THROW(UpgradeCompanyDatabase(*dm, company, (folder / "nu-exista.xml").string()), DbError);
}

// What an entry reports as a warning (data it found and left for the user to mend) is shown
// after that entry, with its version; notices below a warning are not the user's business.
TEST_F(UpgradeTest, AnEntrysWarningsAreShown)
{
    UpgradeCompanyDatabase(
        *dm, company,
        writeUpdate({{"22", "6", "do $$ begin raise notice 'doar o nota'; raise warning 'Marci date mai multor salariati: 7'; end $$;"},
                     {"22", "7", log("22.7")}}));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Versiunea 22.6: Marci date mai multor salariati: 7"});
    EXPECT_EQ(applied(), std::vector<std::string>{"22.7"});
}

TEST_F(UpgradeTest, TwoWorkstationsApplyEachEntryOnce)
{
    const std::string path =
        writeUpdate({{"22", "6", log("22.6") + "select pg_sleep(0.3);"}, {"22", "7", log("22.7")}});
    std::vector<std::unique_ptr<Tdm>> stations;
    for (int i = 0; i < 2; ++i) {
        auto t = std::make_unique<Tdm>(folder.string());
        t->db.open(database->params());
        t->versiuneMajor = 24;
        t->versiuneMinor = 0;
        stations.push_back(std::move(t));
    }
    std::vector<std::string> errors(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            try {
                UpgradeCompanyDatabase(*stations[i], company, path);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(applied(), (std::vector<std::string>{"22.6", "22.7"}));
    EXPECT_EQ(stamp(), "22.7|");
}
