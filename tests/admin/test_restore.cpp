// The company restore on a real server: dumps made by pg_dump in the backup's format (and by
// hand) put back into the open company exactly, and every damaged, foreign or failing dump
// refused with the company left as it was.
#include "admin/BackupStamp.h"
#include "admin/CompanyBackup.h"
#include "admin/CompanyBackupPassword.h"
#include "admin/CompanyRestore.h"
#include "admin/DumpReader.h"
#include "admin/SchemaDump.h"
#include "admin/SevenZip.h"
#include "controls/Bzip2Stream.h"
#include "data/Connection.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "support/CompanyFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

using rr::admin::RestoreOutcome;
using rr::admin::RestoreResult;

namespace {

rr::test::OpenCompany* company = nullptr;
rr::test::OpenCompany& co() { return *company; }
rr::data::Connection& db() { return co().dm().db; }

const std::string kTarget = "salarii0001";
const std::string kOther = "salarii0002";

std::string runTool(const std::string& program, const QStringList& args, const std::string& input = {})
{
    const auto& p = db().params;
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!p.password.empty()) env.insert("PGPASSWORD", QString::fromStdString(p.password));
    proc.setProcessEnvironment(env);
    QStringList all = {"--host", QString::fromStdString(p.host), "--port", QString::number(p.port), "--username",
                       QString::fromStdString(p.user)};
    all += args;
    proc.start(QString::fromStdString(program), all);
    if (!proc.waitForStarted()) throw std::runtime_error(program + " did not start");
    if (!input.empty()) proc.write(input.data(), static_cast<qint64>(input.size()));
    proc.closeWriteChannel();
    proc.waitForFinished(120000);
    if (proc.exitCode() != 0)
        throw std::runtime_error(program + " failed: " + proc.readAllStandardError().toStdString());
    return proc.readAllStandardOutput().toStdString();
}

// The body as the backup's pg_dump call writes it.
std::string pgDumpBody(const std::string& schema)
{
    return runTool("pg_dump", {"--schema", QString::fromStdString(schema), "--disable-triggers", "--no-owner",
                               "--inserts", "--column-inserts", "--data-only",
                               QString::fromStdString(db().params.database)});
}

std::string sqlQuote(const std::string& s)
{
    std::string r;
    for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r;
}

// The backup's header lines for the company row `id` of `schema`.
std::string header(const std::string& schema, long long id, long long version, const std::string& stamp)
{
    static const char* cols[] = {"numefirma", "directorgeneral", "contabilsef", "judet", "strada", "nr", "codpostal",
                                 "bloc", "scara", "etaj", "apartament", "telefon", "email", "localitate",
                                 "registrucomertului", "cui", "luna", "anul", "sector", "ziualichidarii",
                                 "lichidareainluna", "codtara", "b1", "f1", "c1", "b2", "c2", "b3", "f3", "c3", "f2",
                                 "prefix", "sufix", "gdpr"};
    rr::data::Result row = db().execParams("select * from public.scheme_salarii where id = $1", {id});
    std::string line = "update scheme_salarii set ";
    bool first = true;
    for (const char* c : cols) {
        std::string v;
        const int k = row.columnIndex(c);
        if (k >= 0 && !row.isNull(0, k)) v = row.text(0, k);
        if (std::string(c) == "lichidareainluna") v = v == "t" ? "True" : "False";
        if (std::string(c) == "gdpr") v = stamp;
        line += (first ? std::string(c) + " ='" : std::string("', ") + c + " = '") + sqlQuote(v);
        first = false;
    }
    line += "' where id = ";
    return "--" + schema + "\r\n" + line + "\r\n--\r\n--versiune=" + std::to_string(version) + "\r\n--gdpr=" + stamp +
           "\r\n";
}

long long programVersion() { return co().dm().versiuneMajor * 10000LL + co().dm().versiuneMinor; }

std::string fullDump(const std::string& schema, long long id, const std::string& stamp = "")
{
    return header(schema, id, programVersion(), stamp) + pgDumpBody(schema);
}

// Every table's rows (a checksum each), every sequence's state, and the company rows.
std::map<std::string, std::string> snapshot(const std::string& schema)
{
    std::map<std::string, std::string> s;
    rr::data::Result t = db().execParams("select tablename from pg_tables where schemaname = $1", {schema});
    for (int i = 0; i < t.rows(); ++i) {
        const std::string q = db().quoteIdentifier(schema) + "." + db().quoteIdentifier(t.text(i, 0));
        s["t:" + t.text(i, 0)] =
            db().exec("select count(*) || ':' || coalesce(md5(string_agg(x::text, '|' order by x::text)), '') from " + q + " x")
                .scalar()
                .value_or("");
    }
    rr::data::Result q = db().execParams("select sequencename from pg_sequences where schemaname = $1", {schema});
    for (int i = 0; i < q.rows(); ++i)
        s["s:" + q.text(i, 0)] = db().exec("select last_value || '/' || is_called from " + db().quoteIdentifier(schema) +
                                           "." + db().quoteIdentifier(q.text(i, 0)))
                                     .scalar()
                                     .value_or("");
    return s;
}

std::string companyRows()
{
    return db().exec("select string_agg(x::text, '|' order by id) from public.scheme_salarii x").scalar().value_or("");
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> out;
    for (const QString& f : QDir(QString::fromStdString(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
        out.push_back(f.toStdString());
    return out;
}

std::string bigText()
{
    std::string s;
    for (int i = 0; i < 20000; ++i) s += "iVBORw0KGgo" + std::to_string(i);
    return s;
}

// An old ".sal" backup: the dump text as one bzip2 stream.
void writeSal(const std::string& file, const std::string& text)
{
    QByteArray raw(text.data(), static_cast<qsizetype>(text.size()));
    QBuffer src(&raw);
    src.open(QIODevice::ReadOnly);
    QFile out(QString::fromStdString(file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write " + file);
    rr::controls::bzip2Compress(src, out);
}

class RestoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The restore is a program administrator's (made through the users' administration).
        company = new rr::test::OpenCompany("admin_restore", rr::test::kDefaultAppIni, rr::test::UserKind::Administrator);
        ASSERT_EQ(co().dm().numeSchema, kTarget);
        const long long sectie = co().addSection("SECTIA 'A' ?");
        const std::vector<long long> ids = co().addEmployees(sectie, 12);
        // Every kind of value: quotes, backslashes, diacritics, question marks, NULLs, line
        // ends and comment marks inside a value, a large text (the photo).
        const std::vector<rr::data::Value> names = {
            "O'Brien \\ back\\slash", "Ștefan Țăran ăîâ ȘȚ", "ce?? ? $1 :luna", rr::data::Value(),
            "linia1\r\nlinia2\n-- nu e comentariu\n\n  ;x;y", "E'x' \\x41 \\\\", "where id = "};
        for (std::size_t i = 0; i < names.size(); ++i)
            db().execParams("update salarii0001.personal set nume = $1, prenume = null where id = $2", {names[i], ids[i]});
        db().execParams("update salarii0001.personal set poza = $1 where id = $2", {bigText(), ids[7]});
        db().exec("update public.scheme_salarii set numefirma = 'ALFA ''SRL'' ?', luna = 5, anul = 2024 where id = 1");
        db().exec("select setval('salarii0001.personal_id_seq', 500)");
        // A second company of the same structure, with data of its own.
        std::string schemaSql = runTool("pg_dump", {"--schema-only", "--no-owner", "--no-privileges", "--schema", "salarii0001",
                                                     QString::fromStdString(db().params.database)});
        for (std::size_t at; (at = schemaSql.find(kTarget)) != std::string::npos;) schemaSql.replace(at, kTarget.size(), kOther);
        std::string filtered;
        std::istringstream in(schemaSql);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("\\restrict", 0) != 0 && l.rfind("\\unrestrict", 0) != 0) filtered += l + "\n";
        runTool("psql", {"-v", "ON_ERROR_STOP=1", "-q", "-d", QString::fromStdString(db().params.database)}, filtered);
        db().exec("insert into public.scheme_salarii (id, nume, numefirma, ziualichidarii, lichidareainluna, sector, luna, anul) "
                  "values (2, 'salarii0002', 'BETA SRL', 10, false, 0, 2, 2023)");
        db().exec("insert into salarii0002.sectii select * from salarii0001.sectii");
        db().exec("insert into salarii0002.personal select * from salarii0001.personal where id % 2 = 0");
        db().exec("update salarii0002.personal set nume = nume || ' DOI'");
        db().exec("select setval('salarii0002.personal_id_seq', 900)");
        db().exec("select setval('salarii0002.sectii_id_seq', 77, false)");
    }
    static void TearDownTestSuite()
    {
        delete company;
        company = nullptr;
    }
    void SetUp() override
    {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
    }
    std::string path(const std::string& name) const { return folder->filePath(QString::fromStdString(name)).toStdString(); }

    RestoreResult apply(const std::string& dumpText)
    {
        writeFile(path("dump.sql"), dumpText);
        return rr::admin::applyDump(db(), {kTarget, 1}, path("dump.sql"));
    }

    std::unique_ptr<QTemporaryDir> folder;
};

// Wipes the target a little so a restore has something to put back.
void disturb()
{
    db().exec("delete from salarii0001.personal where id in (select id from salarii0001.personal order by id limit 3)");
    db().exec("insert into salarii0001.sectii (denumire) values ('STRAINA')");
    db().exec("update public.scheme_salarii set numefirma = 'ALTA' where id = 1");
}

TEST_F(RestoreTest, APgDumpOfTheCompanyRestoresEveryTableAndSequenceExactly)
{
    const auto before = snapshot(kTarget);
    const std::string dump = fullDump(kTarget, 1);
    ASSERT_NE(dump.find("DISABLE TRIGGER ALL"), std::string::npos);
    disturb();
    ASSERT_NE(snapshot(kTarget), before);
    // Through the whole restore of an old ".sal" file, the datasets bound again after it.
    writeSal(path("copie.sal"), dump);
    rr::admin::RestoreOptions o;
    o.archivePath = path("copie.sal");
    o.tempFolder = path("");
    const RestoreResult r = rr::admin::restoreCompany(co().modules(), o);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(snapshot(kTarget), before);
    EXPECT_EQ(filesIn(path("")), std::vector<std::string>{"copie.sal"});
    EXPECT_EQ(co().dm().lunaCurenta, 5);
    EXPECT_EQ(co().dm().anulCurent, 2024);
    EXPECT_EQ(co().dm().tMonitor.field("numefirma").asString(), "ALFA 'SRL' ?");
    EXPECT_EQ(co().scalar("select nume from :schema.personal where nume like 'ce%'"), "ce?? ? $1 :luna");
    EXPECT_EQ(co().scalar("select numefirma from public.scheme_salarii where id = 1"), "ALFA 'SRL' ?");
}

TEST_F(RestoreTest, TheArchiveOfAnotherCompanyWritesOnlyIntoTheOpenOne)
{
    const auto other = snapshot(kOther);
    const std::string dump = fullDump(kOther, 2);
    ASSERT_NE(dump.find("salarii0002.personal"), std::string::npos);
    const std::string row2 = co().scalar("select x::text from public.scheme_salarii x where id = 2");
    const auto target = snapshot(kTarget);
    const RestoreResult r = apply(dump);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(snapshot(kOther), other);                       // the other company untouched
    EXPECT_EQ(snapshot(kTarget), other);                      // the open one holds its data
    EXPECT_EQ(co().scalar("select x::text from public.scheme_salarii x where id = 2"), row2);
    EXPECT_EQ(co().scalar("select numefirma || '/' || luna || '/' || anul from public.scheme_salarii where id = 1"),
              "BETA SRL/2/2023");
    EXPECT_EQ(co().scalar("select nume from public.scheme_salarii where id = 1"), kTarget);
    // Back to the company's own data for the other tests.
    db().exec("update public.scheme_salarii set numefirma = 'ALFA ''SRL'' ?', luna = 5, anul = 2024 where id = 1");
    (void)target;
}

// A valid dump with one line put in before its end marker.
std::string withLine(const std::string& dump, const std::string& line, std::uint64_t* lineNo)
{
    const std::size_t at = dump.find("--\n-- PostgreSQL database dump complete");
    std::string out = dump.substr(0, at) + line + "\n" + dump.substr(at);
    if (lineNo) *lineNo = static_cast<std::uint64_t>(std::count(out.begin(), out.begin() + static_cast<long>(at), '\n')) + 1;
    return out;
}

TEST_F(RestoreTest, ForeignStatementsAreRefusedWithTheirLineAndChangeNothing)
{
    const std::string dump = fullDump(kTarget, 1);
    db().exec("delete from salarii0001.personal where id in (select max(id) from salarii0001.personal)");
    const auto before = snapshot(kTarget);
    const auto other = snapshot(kOther);
    const std::string rows = companyRows();
    const char* foreign[] = {
        "DROP TABLE salarii0001.personal;",
        "INSERT INTO public.tari (id, cod) VALUES (999, 'XX');",
        "INSERT INTO salarii0002.sectii (id, denumire) VALUES (555, 'X');",
        "INSERT INTO salarii0001.sectii (id, denumire) VALUES (556, (select current_user));",
        "INSERT INTO salarii0001.sectii (id, denumire) VALUES (557, 'a' || 'b');",
        "INSERT INTO salarii0001.sectii (id, denumire) VALUES (558, 'x'::text);",
        "COPY salarii0001.sectii (id, denumire) FROM PROGRAM 'id';",
        "COPY salarii0001.sectii FROM '/etc/passwd';",
        "SELECT pg_catalog.setval('public.tari_id_seq', 5, true);",
        "SELECT pg_sleep(0);",
        "SET role = postgres;",
        "SET session_replication_role = replica;",
        "SELECT pg_catalog.set_config('role', 'postgres', false);",
        "ALTER TABLE salarii0001.personal DROP COLUMN nume;",
        "ALTER TABLE public.tari DISABLE TRIGGER ALL;",
        "UPDATE salarii0001.personal SET nume = 'x';",
        "update scheme_salarii set nume = 'salarii0002' where id = ",
        "INSERT INTO pg_catalog.pg_class (oid) VALUES (1);",
        "INSERT INTO salarii0001.nu_exista (id) VALUES (1);",
        "DO $$ BEGIN PERFORM 1; END $$;",
        "INSERT INTO salarii0001.sectii (id) VALUES (990); DELETE FROM salarii0001.personal;",
        "/* x */ SELECT 1;",
    };
    for (const char* line : foreign) {
        SCOPED_TRACE(line);
        std::uint64_t lineNo = 0;
        const RestoreResult r = apply(withLine(dump, line, &lineNo));
        EXPECT_EQ(r.outcome, RestoreOutcome::Refused) << r.message;
        EXPECT_EQ(r.line, lineNo) << r.message;
        EXPECT_NE(r.message.find("Linia " + std::to_string(lineNo) + ": "), std::string::npos) << r.message;
        EXPECT_EQ(snapshot(kTarget), before);
        EXPECT_EQ(snapshot(kOther), other);
        EXPECT_EQ(companyRows(), rows);
    }
}

TEST_F(RestoreTest, TruncatedOrNewerDumpsAreRefusedBeforeAnythingChanges)
{
    const std::string dump = fullDump(kTarget, 1);
    const std::size_t marker = dump.find(rr::admin::kDumpEndMarker);
    const std::size_t middle = dump.find("INSERT INTO salarii0001.personal") + 40;
    const auto before = snapshot(kTarget);
    struct Case {
        std::string name, text;
        long long program;
        RestoreOutcome outcome;
        std::string message;
    };
    const long long v = programVersion();
    const std::vector<Case> cases = {
        {"cut in a row", dump.substr(0, middle), v, RestoreOutcome::Incomplete, rr::admin::kRestoreIncomplete},
        {"cut before the marker", dump.substr(0, marker - 3), v, RestoreOutcome::Incomplete, rr::admin::kRestoreIncomplete},
        {"marker cut short", dump.substr(0, marker + 20), v, RestoreOutcome::Incomplete, rr::admin::kRestoreIncomplete},
        {"a few bytes", dump.substr(0, 5), v, RestoreOutcome::Incomplete, rr::admin::kRestoreIncomplete},
        {"empty", "", v, RestoreOutcome::Incomplete, rr::admin::kRestoreIncomplete},
        {"short header only, marker in a comment of a row",
         header(kTarget, 1, v, "") + "INSERT INTO salarii0001.sectii (id, denumire) VALUES (9, '\n-- PostgreSQL database dump complete\n');\n",
         v, RestoreOutcome::Incomplete, rr::admin::kRestoreIncomplete},
        {"newer", dump, 220067, RestoreOutcome::NewerVersion, ""},
        {"newer and cut", dump.substr(0, middle), 220067, RestoreOutcome::NewerVersion, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        if (c.program == 220067) {
            const std::size_t at = text.find("--versiune=");
            text.replace(at, text.find("\r\n", at) - at, "--versiune=220068");
        }
        // Through the whole restore of an old ".sal" file (bzip2).
        writeSal(path("copie.sal"), text);
        rr::admin::RestoreOptions o;
        o.archivePath = path("copie.sal");
        o.programVersion = c.program;
        o.tempFolder = path("");
        o.rebind = false;
        const RestoreResult r = rr::admin::restoreCompany(co().modules(), o);
        EXPECT_EQ(r.outcome, c.outcome) << r.message;
        const std::string expected =
            c.outcome == RestoreOutcome::NewerVersion
                ? "Baza de date a fost salvata de pe un program cu versiunea 22.68 !\nNu se pot restaura datele !"
                : c.message;
        EXPECT_EQ(r.message, expected);
        EXPECT_EQ(snapshot(kTarget), before);
        EXPECT_EQ(filesIn(path("")), std::vector<std::string>{"copie.sal"});
    }
    // The same version as the program is restored.
    EXPECT_TRUE(apply(dump).ok());
}

TEST_F(RestoreTest, AFailureHalfWayLeavesTheCompanyAsItWasAndNamesTheLine)
{
    const std::string dump = fullDump(kTarget, 1);
    const auto before = snapshot(kTarget);
    const std::string rows = companyRows();
    const std::string bad = co().scalar("select id from :schema.personal order by id offset 2 limit 1");
    ASSERT_FALSE(bad.empty());
    // The line of that employee's row in the dump.
    const std::size_t at = dump.find("INSERT INTO salarii0001.personal (id, ");
    std::size_t rowAt = std::string::npos;
    for (std::size_t p = at; p != std::string::npos; p = dump.find("INSERT INTO salarii0001.personal (id, ", p + 1)) {
        const std::size_t values = dump.find("VALUES (", p);
        if (dump.compare(values + 8, bad.size() + 1, bad + ",") == 0) { rowAt = p; break; }
    }
    ASSERT_NE(rowAt, std::string::npos);
    const std::uint64_t line = static_cast<std::uint64_t>(std::count(dump.begin(), dump.begin() + static_cast<long>(rowAt), '\n')) + 1;
    struct Case {
        const char* name;
        std::string setUp, tearDown, dumpText;
    };
    // Triggers are off while the dump loads, so the trigger case loads a dump without the
    // trigger switches; the constraint case the dump as it is.
    std::string noSwitches;
    {
        std::istringstream in(dump);
        for (std::string l; std::getline(in, l);)
            noSwitches += l.find("salarii0001.personal DISABLE TRIGGER ALL;") != std::string::npos ||
                                  l.find("salarii0001.personal ENABLE TRIGGER ALL;") != std::string::npos
                              ? "-- (switch left out)\n"
                              : l + "\n";
    }
    const std::vector<Case> cases = {
        {"constraint", "alter table salarii0001.personal add constraint rau check (id <> " + bad + ") not valid",
         "alter table salarii0001.personal drop constraint rau", dump},
        {"trigger",
         "create function salarii0001.rau() returns trigger language plpgsql as $$ begin if new.id = " + bad +
             " then raise exception 'rand refuzat'; end if; return new; end $$; "
             "create trigger rau before insert on salarii0001.personal for each row execute function salarii0001.rau()",
         "drop trigger rau on salarii0001.personal; drop function salarii0001.rau()", noSwitches},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(c.setUp);
        const auto withRule = snapshot(kTarget);
        const RestoreResult r = apply(c.dumpText);
        EXPECT_EQ(r.outcome, RestoreOutcome::Failed) << r.message;
        EXPECT_EQ(r.line, line) << r.message;
        EXPECT_EQ(r.message.rfind("Eroare la restaurare, linia " + std::to_string(line) + ":\n", 0), 0u) << r.message;
        EXPECT_EQ(snapshot(kTarget), withRule);
        EXPECT_EQ(companyRows(), rows);
        db().exec(c.tearDown);
    }
    EXPECT_EQ(snapshot(kTarget), before);
}

TEST_F(RestoreTest, AHandWrittenDumpInTheOlderFormsRestoresItsValuesUnchanged)
{
    const auto v = programVersion();
    // The in-program dump's preamble, unqualified names, COPY data, E'' strings, a value over
    // several lines, a statement split over lines, two statements on one line, pg_dump's notes.
    const std::string body =
        "Password: \n"
        "SET search_path = salarii0002, pg_catalog;\r\n"
        "SET SESSION AUTHORIZATION DEFAULT;\r\n"
        "--\r\n"
        "SET statement_timeout = 0;\r\n"
        "SET transaction_timeout = 0;\r\n"
        "SET client_encoding = 'UTF8';\r\n"
        "SET escape_string_warning = off;\r\n"
        "SET default_with_oids = false;\r\n"
        "SELECT pg_catalog.set_config('search_path', '', false);\r\n"
        "ALTER TABLE sectii DISABLE TRIGGER ALL;\r\n"
        "INSERT INTO sectii (id, denumire, cod) VALUES (1, 'UNU ?', NULL);\r\n"
        "INSERT INTO sectii (id, denumire, cod) VALUES (2, E'doi\\\\ \\'x\\' \\n?', '-- nu');\r\n"
        "INSERT INTO sectii (id, denumire, cod)\r\n VALUES (3, 'trei\r\n\r\n-- tot valoare;\r\n', '');"
        " INSERT INTO salarii0002.sectii (id, denumire) VALUES (4, 'patru');\r\n"
        "ALTER TABLE sectii ENABLE TRIGGER ALL;\r\n"
        "COPY salarii0002.personal (id, nume, prenume, idsectie) FROM stdin;\n"
        "10\tTAB\\tSI\\\\BACK\\nLINIE\t\\N\t1\n"
        "11\tce?\t\\\\N\t2\n"
        "\\.\n"
        "SELECT pg_catalog.setval('personal_id_seq', 40, true);\r\n"
        "SELECT pg_catalog.setval('salarii0002.sectii_id_seq', 4, false);\r\n"
        "pg_dump: warning: nothing\r\n"
        "--\r\n-- PostgreSQL database dump complete\r\n--\r\n";
    const RestoreResult r = apply(header(kOther, 2, v, "") + body);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(co().count("sectii"), 4);
    EXPECT_EQ(co().scalar("select string_agg(id || '=' || denumire || '/' || coalesce(cod, '<null>'), '|' order by id) from :schema.sectii"),
              "1=UNU ?/<null>|2=doi\\ 'x' \n?/-- nu|3=trei\r\n\r\n-- tot valoare;\r\n/|4=patru/<null>");
    EXPECT_EQ(co().scalar("select string_agg(id || '=' || nume || '/' || coalesce(prenume, '<null>'), '|' order by id) from :schema.personal"),
              "10=TAB\tSI\\BACK\nLINIE/<null>|11=ce?/\\N");
    EXPECT_EQ(co().scalar("select last_value || '/' || is_called from :schema.personal_id_seq"), "40/true");
    // reset_only_seq moves a sequence past the keys stored (4 is used) and never back.
    EXPECT_EQ(co().scalar("select last_value || '/' || is_called from :schema.sectii_id_seq"), "4/true");
    EXPECT_EQ(co().scalar("select nextval('salarii0001.sectii_id_seq')"), "5");
    EXPECT_EQ(co().scalar("select count(*) from salarii0002.sectii where id > 100"), "0");
}

TEST_F(RestoreTest, AnOlderCopysRowsOfTheListingByCauseRestoreWithTheirIds)
{
    // Copies saved before arhiva lost its key carry the id of its rows and set its sequence.
    const std::string body =
        "COPY salarii0002.arhiva (id, marca, data, minute) FROM stdin;\n"
        "7\t001000001\t2024-06-03\t90\n"
        "8\t001000001\t2024-06-03\t45.5\n"
        "\\.\n"
        "SELECT pg_catalog.setval('salarii0002.arhiva_id_seq', 8, true);\n";
    const RestoreResult r = apply(header(kOther, 2, programVersion(), "") + body);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(co().scalar("select string_agg(id || '=' || marca || '/' || data || '/' || minute, '|' order by id) "
                          "from :schema.arhiva"),
              "7=001000001/2024-06-03/90|8=001000001/2024-06-03/45.5");
    EXPECT_EQ(co().scalar("select last_value || '/' || is_called from :schema.arhiva_id_seq"), "8/true");
    // The rows the listing writes itself carry no id.
    co().exec("insert into :schema.arhiva (marca, data, minute) values ('001000002', '2024-06-04', 60)");
    EXPECT_EQ(co().scalar("select count(*) from :schema.arhiva where id is null"), "1");
}

TEST_F(RestoreTest, AnOldLatin2DumpKeepsItsDiacriticsAndNoTriggerStaysOff)
{
    // An old backup: Latin-2 text (0xBA is s-cedilla, 0xFE t-cedilla, 0xE3 a-breve), a table whose
    // triggers are switched off and never on again.
    const std::string body =
        "SET client_encoding = 'LATIN2';\r\n"
        "SET standard_conforming_strings = off;\r\n"
        "ALTER TABLE salarii0002.parametri DISABLE TRIGGER ALL;\r\n"
        "INSERT INTO salarii0002.sectii (id, denumire) VALUES (1, E'\xba\xfe\xe3 \\\\ ?');\r\n"
        "INSERT INTO salarii0002.sectii (id, denumire) VALUES (2, '\xaa\xde ?');\r\n"
        "--\r\n-- PostgreSQL database dump complete\r\n--\r\n";
    writeSal(path("veche.sal"), header(kOther, 2, 10000, "") + body);
    rr::admin::RestoreOptions o;
    o.archivePath = path("veche.sal");
    o.tempFolder = path("");
    o.rebind = false;
    const RestoreResult r = rr::admin::restoreCompany(co().modules(), o);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(co().scalar("select string_agg(denumire, '|' order by id) from :schema.sectii"),
              "\u015F\u0163\u0103 \\ ?|\u015E\u0162 ?");
    EXPECT_EQ(co().scalar("select string_agg(distinct tgenabled::text, '') from pg_trigger where tgrelid = 'salarii0001.parametri'::regclass"),
              "O");
    EXPECT_EQ(co().scalar("show client_encoding"), "UTF8");
    EXPECT_EQ(co().scalar("show standard_conforming_strings"), "on");
}

TEST_F(RestoreTest, ArchivesCheckTheirPasswordsAndLeaveNoFileBehind)
{
    db().exec("update public.scheme_salarii set luna = 5, anul = 2024 where id = 1");
    // The older form of the stamp: the company list reads the column through its hexadecimal
    // decoding.
    const std::string stamp = rr::admin::oldFormBackupStamp("parola buna").value();
    const std::string dump = fullDump(kTarget, 1, stamp);
    const auto before = snapshot(kTarget);
    writeFile(path("dump.txt"), dump);
    rr::admin::SevenZip sz;
    const std::string archive = path("copie.sal7z");
    const auto made = sz.create(archive, {path("dump.txt")}, "pelt_kamrod");
    ASSERT_TRUE(made.ok()) << made.message;
    QFile::remove(QString::fromStdString(path("dump.txt")));
    QTemporaryDir work;
    struct Case {
        const char* name;
        std::string archivePassword;
        std::optional<std::string> typed;   // nullopt: the prompt cancelled
        std::string master;
        RestoreOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"other archive password", "alta", std::string("parola buna"), "", RestoreOutcome::Corrupt},
        {"prompt cancelled", "pelt_kamrod", std::nullopt, "", RestoreOutcome::WrongPassword},
        {"wrong backup password", "pelt_kamrod", std::string("parola rea"), "", RestoreOutcome::WrongPassword},
        {"master password", "pelt_kamrod", std::string("stapan"), "stapan", RestoreOutcome::Restored},
        {"right backup password", "pelt_kamrod", std::string("parola buna"), "", RestoreOutcome::Restored},
        {"own stamp: no question", "pelt_kamrod", std::nullopt, "", RestoreOutcome::Restored},
    };
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool own = std::string(c.name) == "own stamp: no question";
        if (!own) db().exec("update public.scheme_salarii set gdpr = null where id = 1");
        disturb();
        const auto disturbed = snapshot(kTarget);
        rr::admin::RestoreOptions o;
        o.archivePath = archive;
        o.archivePassword = c.archivePassword;
        o.masterPassword = c.master;
        o.tempFolder = work.path().toStdString();
        o.askBackupPassword = [&](std::string& typed) {
            ++asked;
            if (!c.typed) return false;
            typed = *c.typed;
            return true;
        };
        asked = 0;
        const RestoreResult r = rr::admin::restoreCompany(co().modules(), o);
        EXPECT_EQ(r.outcome, c.outcome) << r.message;
        if (c.outcome == RestoreOutcome::Restored) {
            EXPECT_EQ(snapshot(kTarget), before);
            EXPECT_EQ(co().dm().lunaCurenta, 5);
            EXPECT_EQ(co().dm().anulCurent, 2024);
        } else {
            EXPECT_EQ(snapshot(kTarget), disturbed);
        }
        if (c.outcome == RestoreOutcome::WrongPassword) {
            EXPECT_EQ(r.message, rr::admin::kRestoreWrongPassword);
        }
        if (c.outcome == RestoreOutcome::Corrupt) {
            // 7zz cannot tell a wrong archive password from a damaged header: both are named.
            EXPECT_EQ(r.message, rr::admin::kRestoreWrongPasswordOrCorrupt);
        }
        EXPECT_EQ(asked, own || c.outcome == RestoreOutcome::Corrupt ? 0 : 1);
        EXPECT_TRUE(filesIn(work.path().toStdString()).empty());
    }
    // The company now carries the archive's stamp.
    EXPECT_EQ(co().scalar("select gdpr from public.scheme_salarii where id = 1"), stamp);
    db().exec("update public.scheme_salarii set gdpr = null where id = 1");
}

TEST_F(RestoreTest, TheBackupsOwnArchivesRestoreExactlyWhicheverProducerWroteThem)
{
    rr::ScriptedDialogs quiet;
    rr::DialogServiceGuard guard(&quiet);
    db().exec("update public.scheme_salarii set gdpr = null where id = 1");
    for (const auto producer : {rr::admin::DumpProducer::PgDump, rr::admin::DumpProducer::InProgram}) {
        SCOPED_TRACE(producer == rr::admin::DumpProducer::PgDump ? "pg_dump" : "in-program");
        const auto before = snapshot(kTarget);
        const std::string name = co().scalar("select numefirma from public.scheme_salarii where id = 1");
        QTemporaryDir backupFolder, clear, work;
        rr::admin::CompanyBackup backup(co().dm());
        backup.archivePassword = "pelt_kamrod";
        backup.workingFolder = backupFolder.path().toStdString();
        backup.temporaryFolder = clear.path().toStdString();
        backup.producer = producer;
        backup.pgDumpProgram = QStandardPaths::findExecutable("pg_dump").toStdString();
        ASSERT_EQ(backup.SaveBackup(true), rr::admin::BackupOutcome::Made);
        EXPECT_EQ(backup.usedProducer(), producer);
        disturb();
        rr::admin::RestoreOptions o;
        o.archivePath = backup.archivePath();
        o.archivePassword = "pelt_kamrod";
        o.tempFolder = work.path().toStdString();
        const RestoreResult r = rr::admin::restoreCompany(co().modules(), o);
        ASSERT_TRUE(r.ok()) << r.message;
        EXPECT_EQ(snapshot(kTarget), before);
        EXPECT_EQ(co().scalar("select numefirma from public.scheme_salarii where id = 1"), name);
        EXPECT_TRUE(filesIn(work.path().toStdString()).empty());
    }
}

TEST_F(RestoreTest, RestoreNeedsTheAdministrationRight)
{
    auto& dm = co().dm();
    dm.administrare = false;
    rr::admin::RestoreOptions o;
    o.archivePath = path("nimic.sal");
    const RestoreResult r = rr::admin::restoreCompany(co().modules(), o);
    dm.administrare = true;
    EXPECT_EQ(r.outcome, RestoreOutcome::NoRights);
    EXPECT_EQ(r.message, "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
}

TEST_F(RestoreTest, ANotBzip2SalFileIsCorrupt)
{
    writeFile(path("x.sal"), "nu este bzip2");
    writeFile(path("y.SAL7Z"), "nu este 7z");
    for (const char* f : {"x.sal", "y.SAL7Z"}) {
        rr::admin::RestoreOptions o;
        o.archivePath = path(f);
        o.tempFolder = path("");
        o.rebind = false;
        const RestoreResult r = rr::admin::restoreCompany(co().modules(), o);
        EXPECT_EQ(r.outcome, RestoreOutcome::Corrupt) << f;
    }
    EXPECT_EQ(filesIn(path("")).size(), 2u);
}

} // namespace

namespace {

// A value of each type for a column of that type (udt_name), with what needs escaping in both
// the dumps' literals and COPY's text form.
std::optional<std::string> literalOf(const std::string& udt)
{
    static const std::map<std::string, std::string> values = {
        {"text", "E'O''Brien \\\\ back\\tTAB\\nlinia\\r\\nCR ș ț Ș Ț ăîâ \\\\N -- ; ?'"},
        {"varchar", "E'v''\\\\\\tș\\nț'"},
        {"bpchar", "'ș'"},
        {"numeric", "12345.67"},
        {"int2", "-7"},
        {"int4", "424242"},
        {"int8", "9007199254740993"},
        {"float4", "1.5"},
        {"float8", "-2.25e-5"},
        {"bool", "true"},
        {"date", "date '2024-02-29'"},
        {"time", "time '13:45:12.25'"},
        {"timestamp", "timestamp '2024-02-29 13:45:12.5'"},
        {"timestamptz", "timestamptz '2024-02-29 13:45:12.5+02'"},
        {"interval", "interval '1 day 02:03:04'"},
        {"bytea", "'\\x00ff5c090a'::bytea"},
        {"json", "'{\"a\": \"ș\\\\t\\\\\\\\\", \"b\": [1, null]}'"},
        {"jsonb", "'{\"a\": \"ț\\\\n\", \"b\": [1, null]}'"},
        {"xml", "'<a b=\"ș\">x&amp;y</a>'"},
        {"money", "'12.34'"},
    };
    auto it = values.find(udt);
    if (it != values.end()) return it->second;
    return std::nullopt;
}

} // namespace

TEST_F(RestoreTest, EveryColumnTypeOfTheSchemaComesBackEqualTableByTable)
{
    // Every column type the company's tables have gets a value with the hard characters in one
    // of its columns (a column of each type, in a table that has rows; a row in sectii added
    // where needed), NULLs stay in the others.
    rr::data::Result types = db().execParams(
        "select c.udt_name, c.table_name, c.column_name, c.data_type from information_schema.columns c "
        "join pg_tables t on t.schemaname = c.table_schema and t.tablename = c.table_name "
        "where c.table_schema = $1 order by c.udt_name, c.table_name, c.ordinal_position",
        {kTarget});
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> byType;
    for (int i = 0; i < types.rows(); ++i) {
        std::string udt = types.text(i, 0);
        if (types.text(i, 3) == "ARRAY") udt = "array";
        byType[udt].emplace_back(types.text(i, 1), types.text(i, 2));
    }
    ASSERT_GE(byType.size(), 5u);
    std::vector<std::string> covered, uncovered;
    for (const auto& [udt, columns] : byType) {
        bool done = false;
        for (const auto& [table, column] : columns) {
            const std::string q = "salarii0001." + db().quoteIdentifier(table);
            if (co().scalar("select count(*) from " + q) == "0") continue;
            std::string literal;
            if (udt == "array") {
                // An array of the column's element type: one element and a NULL.
                const std::string elem = co().scalar(
                    "select e.typname from pg_attribute a join pg_type t on t.oid = a.atttypid join pg_type e on e.oid = t.typelem "
                    "where a.attrelid = '" + q + "'::regclass and a.attname = '" + column + "'");
                const auto one = literalOf(elem);
                if (!one) continue;
                literal = "array[" + *one + ", null]";
            } else {
                const auto one = literalOf(udt);
                if (!one) continue;
                literal = *one;
            }
            rr::data::Transaction sp(db());
            try {
                db().exec("update " + q + " set " + db().quoteIdentifier(column) + " = " + literal +
                          " where ctid = (select min(ctid) from " + q + ")");
                sp.commit();
                done = true;
                break;
            } catch (const rr::data::DbError&) {
                // a constraint of that column: the next one
            }
        }
        // Only in tables without rows: a row of its own there, the rest of it by default.
        for (std::size_t k = 0; !done && k < columns.size(); ++k) {
            const auto& [table, column] = columns[k];
            const auto one = literalOf(udt);
            if (!one) break;
            rr::data::Transaction sp(db());
            try {
                db().exec("insert into salarii0001." + db().quoteIdentifier(table) + " (" + db().quoteIdentifier(column) +
                          ") values (" + *one + ")");
                sp.commit();
                done = true;
            } catch (const rr::data::DbError&) {
            }
        }
        (done ? covered : uncovered).push_back(udt);
    }
    EXPECT_TRUE(uncovered.empty()) << "types without a value: " << testing::PrintToString(uncovered);
    for (const char* udt : {"text", "numeric", "int4", "bool", "date"})
        EXPECT_NE(std::find(covered.begin(), covered.end(), udt), covered.end()) << udt;

    // The restore moves every sequence past the keys it stores: so does the state compared.
    db().execParams("select * from public.reset_only_seq($1)", {kTarget});
    const auto before = snapshot(kTarget);
    const std::string company = "select numefirma || '/' || luna || '/' || anul from public.scheme_salarii where id = 1";
    const std::string name = co().scalar(company);
    // Through the backup's in-program dump and through pg_dump in the backup's format.
    for (const bool inProgram : {true, false}) {
        SCOPED_TRACE(inProgram ? "in-program dump" : "pg_dump");
        std::string dump;
        if (inProgram) {
            ASSERT_TRUE(rr::admin::DumpCompanySchema(db(), path("body.sql"), kTarget, header(kTarget, 1, programVersion(), "")));
            std::ifstream in(path("body.sql"), std::ios::binary);
            dump.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            dump = fullDump(kTarget, 1);
        }
        disturb();
        db().exec("update salarii0001.personal set nume = 'ALTUL' where id in (select id from salarii0001.personal limit 2)");
        ASSERT_NE(snapshot(kTarget), before);
        std::vector<std::uint64_t> seen;
        writeFile(path("dump.sql"), dump);
        rr::admin::ApplyProgress progress;
        progress.progress = [&](std::uint64_t done, std::uint64_t total) {
            EXPECT_LE(done, total);
            if (!seen.empty()) {
                EXPECT_GE(done, seen.back());
            }
            seen.push_back(done);
        };
        const RestoreResult r = rr::admin::applyDump(db(), {kTarget, 1}, path("dump.sql"), progress);
        ASSERT_TRUE(r.ok()) << r.message;
        // Table by table: the count and the md5 of the ordered rows.
        const auto after = snapshot(kTarget);
        for (const auto& [name, sum] : before) EXPECT_EQ(after.at(name), sum) << name;
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(co().scalar(company), name);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), static_cast<std::uint64_t>(std::count(dump.begin(), dump.end(), '\n')));
    }
}

TEST_F(RestoreTest, AConnectionDroppedDuringTheLoadLeavesTheCompanyWhole)
{
    const auto before = snapshot(kTarget);
    const std::string rows = companyRows();
    // A dump of many rows, so the load is still sending when its connection goes.
    std::string dump = fullDump(kTarget, 1);
    std::string more;
    for (int i = 0; i < 20000; ++i)
        more += "INSERT INTO salarii0001.sectii (id, denumire) VALUES (" + std::to_string(100000 + i) + ", '" +
                std::string(120, 'x') + "');\n";
    const std::size_t at = dump.find("--\n-- PostgreSQL database dump complete");
    dump.insert(at, more);
    writeFile(path("dump.sql"), dump);

    rr::data::Connection loader;
    loader.open(co().userParams());
    const std::string pid = loader.exec("select pg_backend_pid()").scalar().value_or("");
    bool killed = false;
    rr::admin::ApplyProgress progress;
    progress.progress = [&](std::uint64_t done, std::uint64_t) {
        if (killed || done < 1000) return;
        killed = true;
        co().setupDb().exec("select pg_terminate_backend(" + pid + ")");
    };
    const RestoreResult r = rr::admin::applyDump(loader, {kTarget, 1}, path("dump.sql"), progress);
    EXPECT_TRUE(killed);
    EXPECT_EQ(r.outcome, RestoreOutcome::Failed) << r.message;
    EXPECT_NE(r.message.find("Datele firmei au ramas neschimbate."), std::string::npos) << r.message;
    EXPECT_EQ(snapshot(kTarget), before);
    EXPECT_EQ(companyRows(), rows);
    EXPECT_EQ(co().scalar("select count(*) from salarii0001.sectii where id >= 100000"), "0");
}

namespace {

unsigned modeOf(const std::string& file)
{
    struct stat st{};
    return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 0777) : 07777;
}

} // namespace

TEST_F(RestoreTest, ABackupIsPackedOwnerOnlyWithTheAdministratorsOwnPassword)
{
    rr::ScriptedDialogs quiet;
    rr::DialogServiceGuard guard(&quiet);
    db().exec("update public.scheme_salarii set gdpr = null where id = 1");
    QTemporaryDir backupFolder, clear, chosen, settings;
    const std::string passwordFile = settings.filePath("parola-salvare").toStdString();
    const std::string own = "Parola Mea #92";
    int asked = 0;
    std::vector<unsigned> partialModes;
    auto backupOf = [&](const std::string& target) {
        auto b = std::make_unique<rr::admin::CompanyBackup>(co().dm());
        b->workingFolder = backupFolder.path().toStdString();
        b->temporaryFolder = clear.path().toStdString();
        b->producer = rr::admin::DumpProducer::InProgram;
        b->passwordFile = passwordFile;
        b->choosePassword = [&]() -> std::optional<std::string> { ++asked; return own; };
        b->chooseTarget = [target](const std::string&) -> std::optional<std::string> { return target; };
        b->onProgress = [&](rr::admin::BackupPhase phase, std::uint64_t) {
            if (phase == rr::admin::BackupPhase::Pack)
                for (const auto& f : std::filesystem::directory_iterator(backupFolder.path().toStdString() + "/backup"))
                    if (f.path().string().ends_with(".partial")) partialModes.push_back(modeOf(f.path().string()));
            return true;
        };
        return b;
    };
    rr::admin::SevenZip sz;
    std::vector<rr::admin::ArchiveEntry> entries;

    // Before any password is chosen, the month close packs with the shipped one, owner-only.
    auto automatic = backupOf("");
    ASSERT_EQ(automatic->SaveBackup(true), rr::admin::BackupOutcome::Made) << ::testing::PrintToString(quiet.texts());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(automatic->packedWithShippedPassword());
    EXPECT_EQ(modeOf(automatic->archivePath()), 0600u);
    EXPECT_TRUE(sz.list(automatic->archivePath(), rr::admin::kDefaultArchivePassword, entries).ok());
    std::filesystem::remove(automatic->archivePath());

    // The first manual backup asks the administrator, keeps the password 0600, packs with it.
    const std::string target = chosen.filePath("copie.sal7z").toStdString();
    auto manual = backupOf(target);
    ASSERT_EQ(manual->SaveBackup(false), rr::admin::BackupOutcome::Made) << ::testing::PrintToString(quiet.texts());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(manual->packedWithShippedPassword());
    EXPECT_EQ(modeOf(passwordFile), 0600u);
    EXPECT_EQ(rr::admin::ReadBackupPassword(passwordFile), own);
    for (const std::string& a : {manual->archivePath(), target}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(modeOf(a), 0600u);
        EXPECT_EQ(sz.list(a, rr::admin::kDefaultArchivePassword, entries).error, rr::admin::ArchiveError::WrongPassword);
        EXPECT_TRUE(sz.test(a, own).ok());
    }
    for (const unsigned m : partialModes) EXPECT_EQ(m, 0600u);

    // Later backups (the month close too) take the kept password without a question.
    std::filesystem::remove(manual->archivePath());
    auto later = backupOf("");
    ASSERT_EQ(later->SaveBackup(true), rr::admin::BackupOutcome::Made);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(sz.list(later->archivePath(), rr::admin::kDefaultArchivePassword, entries).error,
              rr::admin::ArchiveError::WrongPassword);
    EXPECT_TRUE(sz.test(later->archivePath(), own).ok());
    // The password is never shown.
    for (const std::string& t : quiet.texts()) EXPECT_EQ(t.find(own), std::string::npos) << t;

    // A kept file that others may read is not trusted.
    ::chmod(passwordFile.c_str(), 0644);
    EXPECT_EQ(rr::admin::ReadBackupPassword(passwordFile), "");
}

TEST_F(RestoreTest, AnArchiveOpensWithTheBackupsPasswordTheShippedOneOrTheOneTyped)
{
    db().exec("update public.scheme_salarii set gdpr = null, luna = 5, anul = 2024 where id = 1");
    const auto before = snapshot(kTarget);
    writeFile(path("dump.txt"), fullDump(kTarget, 1));
    rr::admin::SevenZip sz;
    const std::string own = "proprie 1", theirs = "a lor 2";
    struct Case {
        const char* name;
        std::string packedWith;
        std::vector<std::optional<std::string>> typed;   // the prompt's answers; nullopt: cancelled
        RestoreOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"made before the password was chosen", rr::admin::kDefaultArchivePassword, {}, RestoreOutcome::Restored},
        {"made with the backup's own password", own, {}, RestoreOutcome::Restored},
        {"another installation's, typed", theirs, {theirs}, RestoreOutcome::Restored},
        {"another installation's, typed at the second try", theirs, {std::string("gresita"), theirs},
         RestoreOutcome::Restored},
        {"a wrong password three times", theirs, {std::string("x"), std::string("y"), std::string("z")},
         RestoreOutcome::Corrupt},
        {"the prompt cancelled", theirs, {std::nullopt}, RestoreOutcome::Corrupt},
    };
    QTemporaryDir work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = path("copie.sal7z");
        QFile::remove(QString::fromStdString(archive));
        ASSERT_TRUE(sz.create(archive, {path("dump.txt")}, c.packedWith).ok());
        disturb();
        const auto disturbed = snapshot(kTarget);
        rr::admin::RestoreOptions o;
        o.archivePath = archive;
        o.backupPassword = own;
        o.archivePassword = rr::admin::kDefaultArchivePassword;
        o.tempFolder = work.path().toStdString();
        std::size_t asked = 0;
        o.askArchivePassword = [&](std::string& typed) {
            const std::optional<std::string> answer = asked < c.typed.size() ? c.typed[asked] : std::nullopt;
            ++asked;
            if (!answer) return false;
            typed = *answer;
            return true;
        };
        const RestoreResult r = rr::admin::restoreCompany(co().modules(), o);
        EXPECT_EQ(r.outcome, c.outcome) << r.message;
        EXPECT_EQ(asked, c.typed.size());
        if (c.outcome == RestoreOutcome::Restored) {
            EXPECT_EQ(snapshot(kTarget), before);
        } else {
            EXPECT_EQ(r.message, rr::admin::kRestoreWrongPasswordOrCorrupt);
            EXPECT_EQ(snapshot(kTarget), disturbed);
        }
        EXPECT_TRUE(filesIn(work.path().toStdString()).empty());
    }
}

// Last of the file: it ends the connection of the data modules (opened again at its end).
TEST_F(RestoreTest, AServerGoneAfterTheCommitGivesOneMessage)
{
    db().exec("update public.scheme_salarii set gdpr = null, luna = 5, anul = 2024 where id = 1");
    const auto before = snapshot(kTarget);
    writeFile(path("dump.txt"), fullDump(kTarget, 1));
    const std::string archive = path("copie.sal7z");
    ASSERT_TRUE(rr::admin::SevenZip().create(archive, {path("dump.txt")}, rr::admin::kDefaultArchivePassword).ok());
    QTemporaryDir work;
    const std::string pid = db().exec("select pg_backend_pid()").text(0, 0);
    disturb();
    rr::ScriptedDialogs shown;
    rr::DialogServiceGuard guard(&shown);
    rr::admin::RestoreOptions o;
    o.archivePath = archive;
    o.archivePassword = rr::admin::kDefaultArchivePassword;
    o.tempFolder = work.path().toStdString();
    bool killed = false;
    o.status = [&](const std::string& text) {
        // The data are committed: the server goes away before they are read again.
        if (text != "Recitesc datele firmei...") return;
        co().setupDb().exec("select pg_terminate_backend(" + pid + ")");
        killed = true;
    };
    const RestoreResult r = rr::admin::restoreCompany(co().modules(), o);
    EXPECT_TRUE(killed);
    EXPECT_EQ(r.outcome, RestoreOutcome::Restored);
    EXPECT_EQ(r.message, rr::admin::kRestoreServerGone);
    EXPECT_TRUE(shown.texts().empty()) << ::testing::PrintToString(shown.texts());
    EXPECT_FALSE(db().isOpen());

    // The data were committed; a new connection reads them and restores again as usual.
    db().open(co().userParams());
    rr::shell::PrepareServer(co().dm());
    EXPECT_EQ(snapshot(kTarget), before);
    disturb();
    o.status = {};
    const RestoreResult again = rr::admin::restoreCompany(co().modules(), o);
    EXPECT_TRUE(again.ok()) << again.message;
    EXPECT_TRUE(again.message.empty()) << again.message;
    EXPECT_TRUE(shown.texts().empty()) << ::testing::PrintToString(shown.texts());
    EXPECT_EQ(snapshot(kTarget), before);
}
