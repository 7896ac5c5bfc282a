/*
 * Brings a PostgreSQL server to the state the program needs, as a chain of small steps that can be
 * repeated. run() logs in, makes and opens the target database, then creates roles, languages and
 * tables and settles the rights on them. The work is mostly handed to step() as two lambdas, one
 * that looks whether the object exists and one that makes it. All parts share the one connection
 * in dm, which openDatabase() moves from the database postgres to the target, so what follows it
 * acts there. Outcomes gather in reports_, and the exit code is derived from them.
 */
#include "dbsetup/Setup.h"

#include "dbsetup/CsvFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace rr::dbsetup {

using rr::data::DbError;
using rr::data::Value;

namespace {

// Rows per INSERT statement of a seed (four columns: 2,000 bound values).
constexpr size_t kRowsPerStatement = 500;

// The oldest server with every catalog function the steps use (pg_sequence_last_value).
constexpr int kOldestServer = 100000;

// Catalog queries hand back booleans as text; a null, or a query without a value, counts as false
// here, so an unknown answer reads as "not there".
bool isTrue(const std::optional<std::string>& v) { return v && rr::data::isBooleanTrueText(*v); }

// A language name as it stands when it is a plain lower-case word, else quoted.
std::string sqlName(rr::data::Connection& db, const std::string& name)
{
    // An empty name fails the test and is quoted. "plpgsql" passes and stays bare, while a capital
    // letter or a hyphen sends the name to quoteIdentifier().
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    return plain ? name : db.quoteIdentifier(name);
}

// The separator goes before each part except the first: {"id", "nume"} with ", " gives "id, nume",
// and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

} // namespace

// The order is part of the contract: groupsOfRights() picks groups by position, with varnelt at
// index 0 and the reading group at index 1. createGroups() puts the names into SQL unquoted, so
// they must stay plain lower-case words.
const std::vector<std::string>& roleGroups()
{
    static const std::vector<std::string> groups{"varnelt", "varneltvizualizare", "varneltinserare",
                                                 "varneltmodificare", "varneltstergere"};
    return groups;
}

// The strongest right decides, tested from the top down. administrare gives all five groups, even
// when the other flags are false; salarizare or personal gives the four after varnelt; otherwise
// only varneltvizualizare is left. The guest flag is unnamed because it cannot change the result.
std::vector<std::string> groupsOfRights(bool administrare, bool salarizare, bool personal, bool /*guest*/)
{
    const auto& all = roleGroups();
    if (administrare) return all;
    if (salarizare || personal) return {all.begin() + 1, all.end()};
    // A visitor, and a user without rights, reads.
    return {all[1]};
}

// grantTableRights() joins these names with commas into an array literal, so a name with a comma,
// brace or quote would break it. A name the table does not have is harmless there, since the names
// are matched against the catalog.
const std::vector<std::string>& companyDataColumns()
{
    static const std::vector<std::string> columns{
        "numefirma", "prefix", "sufix", "cui", "coditm", "registrucomertului", "judet", "codtara", "localitate",
        "codpostal", "strada", "nr", "bloc", "scara", "etaj", "apartament", "sector", "telefon", "email",
        "directorgeneral", "contabilsef", "b1", "f1", "c1", "b2", "f2", "c2", "b3", "f3", "c3", "ziualichidarii",
        "lichidareainluna", "gdpr"};
    return columns;
}

// createLanguage() uses each name both as the language's name and as that of the extension that
// brings it, so an entry must be valid as both.
const std::vector<std::string>& languages()
{
    static const std::vector<std::string> names{"plpgsql", "plperl", "plperlu"};
    return names;
}

// Only stores the settings and fills in the login; nothing is connected before logIn(). The
// console is kept as a reference and must outlive this object.
Setup::Setup(RunSettings settings, std::filesystem::path dataDir, Console& console)
    : settings_(std::move(settings)), dataDir_(std::move(dataDir)), console_(console)
{
    // Reads settings_ and not the parameter, which has been moved from by now.
    dm.login.host = settings_.host;
    dm.login.port = settings_.port;
    dm.login.user = settings_.user;
    dm.login.password = settings_.password;
    dm.login.applicationName = "tesvand";
}

// Skipped steps do not count, so a run on a server without PL/Perl can still end with exit code 0.
bool Setup::anyFailed() const
{
    return std::any_of(reports_.begin(), reports_.end(), [](const StepReport& r) { return r.outcome == Outcome::Failed; });
}

// Done and InPlace are kept in the reports without a word on the console; Failed and Skipped are
// also told there at once, with their message.
void Setup::record(const std::string& name, Outcome outcome, const std::string& message)
{
    reports_.push_back({name, outcome, message});
    if (outcome == Outcome::Failed)
        console_.error("tesvand: pasul \"" + name + "\" a esuat: " + message);
    else if (outcome == Outcome::Skipped)
        console_.error("tesvand: pasul \"" + name + "\" a fost sarit: " + message);
}

// Turns whatever the two lambdas throw, as long as it derives from std::exception, into a recorded
// outcome, so the caller can go on with the next step. inPlace() may run twice, before the action
// and again after a failure, so it should only look and not change anything.
Outcome Setup::step(const std::string& name, const std::function<bool()>& inPlace,
                    const std::function<void()>& action, bool transactional)
{
    // If the look itself fails, the action is not tried: without knowing the state, the step ends
    // as Failed.
    try {
        if (inPlace()) {
            record(name, Outcome::InPlace);
            return Outcome::InPlace;
        }
    } catch (const std::exception& e) {
        record(name, Outcome::Failed, e.what());
        return Outcome::Failed;
    }
    // StepSkipped and StepFoundInPlace derive from std::runtime_error, so their handlers must
    // stand before the one for std::exception, which would otherwise record both as failures.
    try {
        if (transactional) {
            // An exception from action() leaves this block before commit(), and tx is destroyed
            // before a handler runs. The second look below therefore does not query inside the
            // aborted transaction.
            rr::data::Transaction tx(dm.db);
            action();
            tx.commit();
        } else {
            action();
        }
        record(name, Outcome::Done);
        return Outcome::Done;
    } catch (const StepSkipped& e) {
        record(name, Outcome::Skipped, e.what());
        return Outcome::Skipped;
    } catch (const StepFoundInPlace&) {
        record(name, Outcome::InPlace);
        return Outcome::InPlace;
    } catch (const std::exception& e) {
        // Another session may have made the same object in the meantime.
        try {
            // Say two runs create the group varnelt at the same time: the slower one gets an error
            // from CREATE GROUP, finds the group here and records InPlace. If this look fails too,
            // the error of the action is the one reported.
            if (inPlace()) {
                record(name, Outcome::InPlace);
                return Outcome::InPlace;
            }
        } catch (const std::exception&) {
        }
        record(name, Outcome::Failed, e.what());
        return Outcome::Failed;
    }
}

// The order matters. The groups come before the operator role, which joins varnelt, and before the
// grants that name them; the tables come before their rights and before the memberships, which are
// read from utilizatori. When the database cannot be made or opened, the rest is left out and the
// recorded failure gives exit code 1.
int Setup::run()
{
    if (!logIn()) return kExitNoConnection;
    if (createDatabase() && openDatabase()) {
        createGroups();
        if (!settings_.namedMode) createOperatorRole();
        createLanguages();
        createSharedTables();
        grantDatabaseRights();
        for (const auto& table : sharedTables()) grantTableRights(table);
        grantMemberships();
        createUserFunctions();
        dropAdministratorsRoleRights();
    }
    dm.db.close();
    return exitCode();
}

// Tries the given login first and asks for a password at most once. Problems here go to the
// console but not into the reports; run() answers a false result with its own exit code.
bool Setup::logIn()
{
    const std::string where = "serverul " + settings_.host + ":" + std::to_string(settings_.port) +
                              " (utilizatorul " + settings_.user + ")";
    std::string error;
    try {
        dm.connect("postgres");
    } catch (const DbError& e) {
        error = e.what();
        // The user is asked only when no password was given, someone sits at the terminal and the
        // server wants one. A wrong password that was given, or a server that is down, goes
        // straight to the error message.
        if (dm.login.password.empty() && console_.interactive() && dm.serverWantsPassword("postgres")) {
            auto typed = console_.askPassword("Parola utilizatorului " + settings_.user + ": ");
            if (typed && !typed->empty()) {
                // Kept in dm.login, so that openDatabase() connects with it later without asking
                // again.
                dm.login.password = *typed;
                try {
                    dm.connect("postgres");
                    // An empty error is the sign of success for the test below; an empty answer at
                    // the prompt leaves the first error standing.
                    error.clear();
                } catch (const DbError& again) {
                    error = again.what();
                }
            }
        }
    }
    if (!error.empty()) {
        console_.error("tesvand: conectarea la " + where + " a esuat: " + error);
        return false;
    }
    try {
        dm.db.exec("select version()");
    } catch (const DbError& e) {
        console_.error("tesvand: " + where + " nu raspunde: " + e.what());
        return false;
    }
    // The number holds the major version times 10000 from version 10 on: 10.4 reports 100004 and
    // passes, 9.6.24 reports 90624 and is refused.
    if (dm.db.serverVersionNumber() < kOldestServer) {
        console_.error("tesvand: " + where + " are versiunea " + dm.db.serverParameter("server_version") +
                       "; este nevoie de PostgreSQL 10 sau mai nou");
        return false;
    }
    return true;
}

// A database that exists already is accepted whatever its encoding; a difference is only told on
// the console. The result is false only when the step failed, that is, when there is nothing to
// open.
bool Setup::createDatabase()
{
    const std::string& name = settings_.database;
    const std::string& encoding = settings_.encoding;
    auto& db = dm.db;
    // Encodings are compared by the server's number for them and not by name, so different
    // spellings of one encoding count as equal.
    auto exists = [&] {
        auto r = db.execParams("SELECT pg_catalog.pg_encoding_to_char(encoding), "
                               "encoding = pg_catalog.pg_char_to_encoding($2) "
                               "FROM pg_catalog.pg_database WHERE datname = $1",
                               {name, encoding});
        if (r.rows() == 0) return false;
        if (!isTrue(r.value(0, 1)))
            console_.error("tesvand: baza de date " + name + " exista deja, cu codarea " + r.text(0, 0) +
                           " (nu " + encoding + "); se foloseste asa cum este");
        return true;
    };
    auto create = [&] {
        // A database in another encoding than the template's is made from template0 with
        // the C locale, which suits every encoding.
        const bool asTemplate =
            isTrue(db.execParams("SELECT pg_catalog.pg_char_to_encoding($1) = encoding "
                                 "FROM pg_catalog.pg_database WHERE datname = 'template1'",
                                 {encoding})
                       .scalar());
        const std::string ident = name == kDefaultDatabase ? name : db.quoteIdentifier(name);
        db.exec("CREATE DATABASE " + ident + " WITH ENCODING=" + db.quoteLiteral(encoding) +
                (asTemplate ? "" : " TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'") + ";");
    };
    // The last argument turns the transaction off, because PostgreSQL refuses CREATE DATABASE
    // inside a transaction block.
    return step("creare baza de date " + name, exists, create, false) != Outcome::Failed;
}

// Not run through step(), since there is nothing to look for beforehand: the connection is made
// anew in each run and recorded as Done or Failed.
bool Setup::openDatabase()
{
    const std::string name = "conectare la baza de date " + settings_.database;
    try {
        // The third argument of set_config is false, so the path lasts for the session and not
        // just for one transaction. insertRows() relies on it, as it names its table without a
        // schema.
        dm.connect(settings_.database);
        // The shared tables are named without a schema: they belong in public.
        dm.db.exec("SELECT pg_catalog.set_config('search_path', 'public', false)");
        // The fitter is built on the connection, so one made earlier is dropped and the next use
        // builds it for the database now open.
        fitter_.reset();
    } catch (const DbError& e) {
        record(name, Outcome::Failed, e.what());
        return false;
    }
    record(name, Outcome::Done);
    return true;
}

bool Setup::roleExists(const std::string& role)
{
    return isTrue(
        dm.db.execParams("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = $1)", {role}).scalar());
}

// Each group is a step of its own: one that cannot be created does not keep the others from being
// tried.
void Setup::createGroups()
{
    for (const auto& group : roleGroups())
        step("creare grup " + group, [&] { return roleExists(group); },
             [&] { dm.db.exec("CREATE GROUP " + group + ";"); });
}

// The password comes from the settings, else from the terminal, where it is typed twice. With no
// password, or two that differ, the step is skipped and not failed, so the exit code is not
// affected.
void Setup::createOperatorRole()
{
    step("creare rol gestiune", [&] { return roleExists("gestiune"); }, [&] {
        std::string password = settings_.gestiunePassword;
        if (password.empty() && console_.interactive()) {
            auto typed = console_.askPassword("Parola rolului gestiune (Enter: rolul nu se creeaza): ");
            if (typed && !typed->empty()) {
                auto again = console_.askPassword("Repetati parola rolului gestiune: ");
                // The prompt may also return nothing the second time; that counts as a mismatch,
                // and the test for it must come first because *again may not be read then.
                if (!again || *again != *typed)
                    throw StepSkipped("cele doua parole nu coincid; rolul gestiune nu a fost creat");
                password = *typed;
            }
        }
        if (password.empty())
            throw StepSkipped(std::string("nu s-a dat o parola pentru rolul gestiune (optiunea ") +
                              kGestiunePasswordOption + "..., variabila " + kGestiunePasswordVariable +
                              " sau de la terminal); rolul nu a fost creat");
        // The operator administers through the group varnelt; no role of the system is a
        // server superuser.
        const std::string hashed = dm.encryptPassword(password, "gestiune");
        // The statement carries the result of encryptPassword() in place of the typed password.
        // Both commands run in the step's transaction, so gestiune is not left behind without its
        // membership in varnelt if the second one fails.
        dm.db.exec("CREATE ROLE gestiune LOGIN NOSUPERUSER CREATEDB CREATEROLE PASSWORD " + dm.db.quoteLiteral(hashed) +
                   ";\nALTER GROUP varnelt ADD USER gestiune;");
    });
}

void Setup::createLanguages()
{
    for (const auto& name : languages()) createLanguage(name);
}

// Looks for the language itself, not for the extension, and makes it by creating the extension of
// the same name.
void Setup::createLanguage(const std::string& name)
{
    auto& db = dm.db;
    step("creare limbaj " + name,
         [&] {
             return isTrue(
                 db.execParams("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_language WHERE lanname = $1)", {name})
                     .scalar());
         },
         [&] {
             // Asking first whether the server offers the extension separates a package that is
             // not installed, which is a skip, from an error of CREATE EXTENSION, which is a
             // failure.
             const bool available = isTrue(
                 db.execParams("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_available_extensions WHERE name = $1)",
                               {name})
                     .scalar());
             if (!available) {
                 // The prefix test holds for both plperl and plperlu, so both messages name
                 // PL/Perl; another language is named as it is.
                 const std::string package = name.rfind("plperl", 0) == 0 ? "PL/Perl" : name;
                 throw StepSkipped("serverul nu are limbajul " + name + " (pachetul " + package +
                                   " al serverului nu este instalat); limbajul nu a fost creat, celelalte "
                                   "etape continua");
             }
             db.exec("CREATE EXTENSION " + sqlName(db, name) + ";");
         });
}

// Up to three steps per table, in this order: create it, seed it, advance its sequence. Each is
// judged by itself, so a table made in an earlier run whose seed failed then is seeded now if it
// is still empty.
void Setup::createSharedTables()
{
    auto& db = dm.db;
    for (const auto& table : sharedTables()) {
        const std::string qualified = "public." + table.name;
        step("creare tabela " + table.name,
             [&] { return isTrue(db.execParams("SELECT pg_catalog.to_regclass($1) IS NOT NULL", {qualified}).scalar()); },
             [&] { db.exec(table.createSql); });
        // Leaves out the sequence step as well: without a seed, no rows with fixed ids are put in
        // here.
        if (table.seed == SeedKind::None) continue;

        // The seed belongs to an empty table only: rows there already are the data of this
        // installation (or an earlier seed) and are left as they are. A table whose rows come
        // with each version of the program gets those it lacks, beside the ones it holds.
        if (table.seed == SeedKind::MissingRows)
            step("date initiale " + table.name, [] { return false; }, [&] { addMissingRows(table); });
        else
            step("date initiale " + table.name,
                 [&] { return isTrue(db.exec("SELECT EXISTS (SELECT 1 FROM " + qualified + ")").scalar()); },
                 [&] { seedTable(table); });

        // Every seed row carries its id; the sequence behind id goes past the highest one,
        // so that a row added later without an id does not collide with the seed.
        const std::string sequence = "FROM (SELECT pg_catalog.pg_get_serial_sequence($1, 'id')::regclass AS seq, "
                                     "(SELECT max(id) FROM " + qualified + ") AS top) s";
        // With a highest id of 40 and a sequence never used, the last value is null and counts as
        // 0; 40 <= 0 is false, so setval moves it to 40 and the next id is 41. A table without
        // rows, or an id without a sequence, counts as in place. The sequence is never moved back.
        step("avansare secventa " + table.name,
             [&] {
                 return isTrue(db.execParams("SELECT s.seq IS NULL OR s.top IS NULL OR "
                                             "s.top <= coalesce(pg_catalog.pg_sequence_last_value(s.seq), 0) " +
                                                 sequence,
                                             {qualified})
                                   .scalar());
             },
             [&] { db.execParams("SELECT pg_catalog.setval(s.seq, s.top) " + sequence, {qualified}); });
    }
}

// missing() is both the test and the source of the work. It is asked again inside the transaction,
// so what runs is what is lacking at that moment, and an empty list means the step is in place.
void Setup::grantStep(const std::string& name, const std::function<std::vector<std::string>()>& missing)
{
    step(name, [&] { return missing().empty(); }, [&] {
        for (const auto& statement : missing()) dm.db.exec(statement);
    });
}

void Setup::grantDatabaseRights()
{
    // varnelt creates the company schemas and the shared objects of public; every group reaches
    // public (the servers before 15 let everyone create there; the rights given stay the same).
    grantStep("drepturi baza de date " + settings_.database, [&] {
        // The query writes the GRANT statements itself, one row for each right not yet held. The
        // has_..._privilege functions also count what a role holds through PUBLIC or through
        // membership, so such a right yields no statement.
        std::vector<std::string> out;
        auto r = dm.db.exec(
            "SELECT pg_catalog.format('GRANT CREATE ON DATABASE %I TO varnelt', pg_catalog.current_database()) "
            "WHERE NOT pg_catalog.has_database_privilege('varnelt', pg_catalog.current_database(), 'CREATE') "
            "UNION ALL "
            "SELECT pg_catalog.format('GRANT %s ON SCHEMA public TO %I', g.drept, g.grup) "
            "FROM (VALUES ('varnelt', 'USAGE'), ('varnelt', 'CREATE'), ('varneltvizualizare', 'USAGE'), "
            "('varneltinserare', 'USAGE'), ('varneltmodificare', 'USAGE'), ('varneltstergere', 'USAGE')) AS g (grup, drept) "
            "WHERE NOT pg_catalog.has_schema_privilege(g.grup, 'public', g.drept)");
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    });
}

// Builds one query of four parts: table rights, rights on the sequence of id, column rights to
// give and column rights to take back. The table must have a column id, since
// pg_get_serial_sequence raises an error for a column that does not exist; it gives null when no
// sequence belongs to the column, and the second part is then empty.
void Setup::grantTableRights(const SharedTable& table)
{
    // Every group reads the shared tables and the administrators write them. Every user writes
    // the seeds of the company row that the opening takes over, and the clerks the company
    // data: those columns of the company list, the ones that exist, are open to
    // varneltvizualizare and varneltmodificare. The working month and year are not: they
    // move through the company's functions, and a grant of them from an earlier version goes.
    const std::string qualified = "public." + table.name;
    const bool companyList = table.name == "scheme_salarii";
    // These are array literals for the parameters $2 to $4. For tables other than scheme_salarii
    // they are "{}", which matches no column, so the two column parts return nothing.
    const std::string everyoneWrites = companyList ? "{caennou,codtara}" : "{}";
    std::string clerksWrite = "{";
    if (companyList)
        for (size_t i = 0; i < companyDataColumns().size(); ++i) clerksWrite += (i ? "," : "") + companyDataColumns()[i];
    clerksWrite += "}";
    const std::string period = companyList ? "{luna,anul}" : "{}";
    grantStep("drepturi " + table.name, [&] {
        std::vector<std::string> out;
        auto r = dm.db.execParams(
            "WITH t AS (SELECT $1::text::regclass AS rel, pg_catalog.pg_get_serial_sequence($1::text, 'id') AS seq) "
            "SELECT pg_catalog.format('GRANT %s ON TABLE %s TO %I', g.drept, t.rel, g.grup) "
            "FROM t, (VALUES ('varneltvizualizare', 'SELECT'), ('varnelt', 'SELECT'), ('varnelt', 'INSERT'), "
            "('varnelt', 'UPDATE'), ('varnelt', 'DELETE')) AS g (grup, drept) "
            "WHERE NOT pg_catalog.has_table_privilege(g.grup, t.rel, g.drept) "
            "UNION ALL "
            "SELECT pg_catalog.format('GRANT %s ON SEQUENCE %s TO varnelt', g.drept, t.seq) "
            "FROM t, (VALUES ('USAGE'), ('SELECT'), ('UPDATE')) AS g (drept) "
            "WHERE t.seq IS NOT NULL AND NOT pg_catalog.has_sequence_privilege('varnelt', t.seq, g.drept) "
            "UNION ALL "
            "SELECT pg_catalog.format('GRANT UPDATE (%I) ON TABLE %s TO %I', a.attname, t.rel, c.grup) "
            "FROM t JOIN pg_catalog.pg_attribute a ON a.attrelid = t.rel "
            "JOIN (SELECT 'varneltvizualizare' AS grup, $2::text[] AS coloane UNION ALL "
            "      SELECT 'varneltmodificare', $3::text[]) c ON a.attname = ANY (c.coloane) "
            "WHERE a.attnum > 0 AND NOT a.attisdropped "
            "AND NOT pg_catalog.has_column_privilege(c.grup, t.rel, a.attnum, 'UPDATE') "
            "UNION ALL "
            "SELECT pg_catalog.format('REVOKE UPDATE (%I) ON TABLE %s FROM %I', a.attname, t.rel, g.grup) "
            "FROM t JOIN pg_catalog.pg_attribute a ON a.attrelid = t.rel "
            "CROSS JOIN (VALUES ('varneltvizualizare'), ('varneltinserare'), ('varneltmodificare'), "
            "('varneltstergere')) AS g (grup) "
            "WHERE a.attname = ANY ($4::text[]) AND a.attnum > 0 AND NOT a.attisdropped "
            "AND pg_catalog.has_column_privilege(g.grup, t.rel, a.attnum, 'UPDATE')",
            {qualified, everyoneWrites, clerksWrite, period});
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    });
}

// The join with pg_roles passes over users listed in the table who have no role on the server, for
// whom a GRANT would fail and undo the whole step.
void Setup::grantMemberships()
{
    grantStep("membri grupuri", [&] {
        std::vector<std::string> out;
        auto users = dm.db.exec("SELECT u.nume, coalesce(u.administrare, false), coalesce(u.salarizare, false), "
                                "coalesce(u.personal, false), coalesce(u.guest, false) "
                                "FROM public.utilizatori u JOIN pg_catalog.pg_roles r ON r.rolname = u.nume ORDER BY u.id");
        for (int i = 0; i < users.rows(); ++i) {
            const std::string user = users.text(i, 0);
            // A user with only personal set and no memberships yet yields four statements, from
            // varneltvizualizare to varneltstergere. Groups held beyond those rights are not
            // looked at.
            for (const auto& group : groupsOfRights(isTrue(users.value(i, 1)), isTrue(users.value(i, 2)),
                                                    isTrue(users.value(i, 3)), isTrue(users.value(i, 4)))) {
                // A superuser counts as a member of every group already.
                if (!isTrue(dm.db.execParams("SELECT pg_catalog.pg_has_role($1, $2, 'MEMBER')", {user, group}).scalar()))
                    out.push_back("GRANT " + dm.db.quoteIdentifier(group) + " TO " + dm.db.quoteIdentifier(user));
            }
        }
        return out;
    });
}

namespace {
// A stable mark of a text (FNV-1a, 64 bits), to tell whether the server holds this version of it.
std::string textMark(const std::string& text)
{
    std::uint64_t h = 1469598103934665603ULL;
    // The loop variable is unsigned so that bytes above 127 enter the mark as the same value on
    // each platform, whether its char is signed or not.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    // Sixteen hexadecimal digits and the closing zero; the padding in the format keeps the mark at
    // the same length for small values.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}
} // namespace

// The mark of the SQL text is stored as the comment of one of the functions. When the text
// changes, its mark no longer equals the stored one, and the next run executes the SQL again and
// replaces the comment.
void Setup::createUserFunctions()
{
    // They act with the rights of the user who runs this tool, which must be able to create
    // and drop the roles of the program: the server's superuser.
    const std::string mark = "riradur utilizatori " + textMark(userFunctionsSql());
    step("functii utilizatori",
         [&] {
             // If the function does not exist, to_regprocedure gives null, and so does the
             // comparison; value_or turns that into "not in place". The same happens for a
             // function without a comment.
             return dm.db.execParams("SELECT pg_catalog.obj_description(p, 'pg_proc') = $1 FROM "
                                     "pg_catalog.to_regprocedure('public.utilizator_creeaza(text, text, boolean, "
                                     "boolean, boolean, boolean)') AS p",
                                     {mark})
                        .scalar()
                        .value_or("") == "t";
         },
         [&] {
             if (!isTrue(dm.db.exec("SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user").scalar()))
                 throw StepSkipped("functiile de administrare a utilizatorilor se creeaza de superuser-ul serverului; "
                                   "rulati din nou tesvand ca superuser");
             dm.db.exec(userFunctionsSql());
             // Comes after the SQL and in the same transaction, so the mark is stored only if the
             // functions were made. The signature must stay the same as in the look above, or the
             // mark would not be found again.
             dm.db.exec("COMMENT ON FUNCTION public.utilizator_creeaza(text, text, boolean, boolean, boolean, boolean) IS " +
                        dm.db.quoteLiteral(mark));
         });
}

// Touches only roles listed in utilizatori, never a superuser or gestiune. REVOKE ADMIN OPTION FOR
// takes away the right to pass the membership on and leaves the membership itself.
void Setup::dropAdministratorsRoleRights()
{
    // The program's administrators administer users through the functions above: the
    // create-role attribute, and the ADMIN OPTION on the groups that PostgreSQL 16 asked for,
    // an earlier version gave them go. gestiune, the server administrator's own, keeps its.
    grantStep("fara createrole administratori", [&] {
        std::vector<std::string> out;
        auto r = dm.db.exec(
            "SELECT pg_catalog.format('ALTER ROLE %I NOCREATEROLE', u.rolname) FROM pg_catalog.pg_roles u "
            "WHERE u.rolcreaterole AND NOT u.rolsuper AND u.rolname <> 'gestiune' "
            "AND u.rolname IN (SELECT nume FROM public.utilizatori) "
            "AND EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid "
            "            WHERE m.member = u.oid AND g.rolname = 'varnelt') "
            "UNION ALL "
            "SELECT pg_catalog.format('REVOKE ADMIN OPTION FOR %I FROM %I', g.rolname, u.rolname) "
            "FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid "
            "JOIN pg_catalog.pg_roles u ON u.oid = m.member "
            "WHERE m.admin_option AND NOT u.rolsuper AND u.rolname <> 'gestiune' "
            "AND g.rolname IN ('varnelt', 'varneltvizualizare', 'varneltinserare', 'varneltmodificare', 'varneltstergere') "
            "AND u.rolname IN (SELECT nume FROM public.utilizatori)");
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    });
}

// Adds the rows by the table's kind of seed, inside the transaction of the calling step; an
// exception leaves the table as it was.
void Setup::seedTable(const SharedTable& table)
{
    switch (table.seed) {
    case SeedKind::None:
        return;
    case SeedKind::Statements:
    case SeedKind::MissingRows:
        dm.db.exec(table.seedSql);
        return;
    case SeedKind::WorkingDays:
        insertRows(table, workingDaysRows());
        return;
    case SeedKind::File: {
        const std::filesystem::path path = dataDir_ / table.seedFile;
        if (!std::filesystem::exists(path))
            throw std::runtime_error("lipseste fisierul " + path.string() +
                                     " (dosarul data al instalarii; vezi variabila RIRADUR_HOME)");
        CsvTable csv = readCsvFile(path);
        std::vector<std::string> expected;
        for (const auto& c : table.columns) expected.push_back(c.name);
        // Names and order must both match, because insertRows() pairs fields with columns by
        // position: a file headed "nume,id" for the columns id, nume is refused before a row is
        // sent.
        if (csv.header != expected)
            throw CsvError(path.string() + ": coloanele sunt " + joined(csv.header, ",") + " in loc de " +
                           joined(expected, ","));
        insertRows(table, csv.rows);
        return;
    }
    }
}

// Runs on each set-up, since its step has no look beforehand; whether there was something to do
// shows only afterwards, in the row count.
void Setup::addMissingRows(const SharedTable& table)
{
    // The statements add nothing for a user who may not add rows; that is a failure here. The
    // rows are counted under the lock the statements take, so the count tells what they added.
    auto& db = dm.db;
    const std::string qualified = "public." + table.name;
    if (!isTrue(db.execParams("SELECT pg_catalog.has_table_privilege($1, 'INSERT')", {qualified}).scalar()))
        throw std::runtime_error("utilizatorul " + settings_.user + " nu poate adauga randuri in tabela " + qualified);
    // The lock keeps other sessions from writing until the step ends, so a changed count comes
    // from the seed alone. LOCK TABLE needs a transaction block, which step() opens.
    db.exec("LOCK TABLE " + qualified + " IN SHARE ROW EXCLUSIVE MODE");
    auto count = [&] { return db.exec("SELECT count(*) FROM " + qualified).scalar().value_or("0"); };
    const std::string before = count();
    seedTable(table);
    // With 12 rows before and 12 after, the step is undone and counts as in place; with 15 after,
    // it is Done. The seed may therefore only add rows: a mere change to existing ones would not
    // move the count and would be rolled back.
    if (count() == before) throw StepFoundInPlace("");
}

// Sends the rows in blocks: 1,200 rows become statements of 500, 500 and 200, and an empty list
// sends none. Each row needs at least as many fields as the table has columns.
void Setup::insertRows(const SharedTable& table, const std::vector<std::vector<std::optional<std::string>>>& rows)
{
    std::vector<std::string> names;
    for (const auto& c : table.columns) names.push_back(c.name);
    const std::string head = "INSERT INTO " + table.name + " (" + joined(names, ", ") + ") VALUES ";

    for (size_t first = 0; first < rows.size(); first += kRowsPerStatement) {
        const size_t last = std::min(rows.size(), first + kRowsPerStatement);
        std::string sql = head;
        std::vector<Value> values;
        values.reserve((last - first) * table.columns.size());
        for (size_t r = first; r < last; ++r) {
            sql += r == first ? "(" : ", (";
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const SeedColumn& column = table.columns[c];
                const auto& field = rows[r][c];
                // A missing field is bound as a null, while an empty text remains a text. Only
                // columns marked as text pass through the fitter.
                if (!field)
                    values.emplace_back();
                else
                    values.emplace_back(column.text ? fitter().fit(*field) : *field);
                // The value has just been added, so the size of the list is its 1-based parameter
                // number: with two columns, the second row gets $3 and $4. The cast tells the
                // server the type of a value bound as text.
                sql += (c ? ", $" : "$") + std::to_string(values.size()) + "::" + column.type;
            }
            sql += ")";
        }
        dm.db.execParams(sql, values);
    }
}

// Built on first use, so a run that seeds no text columns does not make one.
TextFitter& Setup::fitter()
{
    if (!fitter_) fitter_ = std::make_unique<TextFitter>(dm.db);
    return *fitter_;
}

// Help is answered before a refusal is looked at, and both return before a connection is tried.
int runTesvand(const std::vector<std::string>& args, const RunEnvironment& env, Console& console)
{
    CommandLine cl = parseCommandLine(args);
    if (cl.help) {
        console.out(helpText());
        return kExitSuccess;
    }
    if (!cl.refusal.empty()) {
        console.error("tesvand: " + cl.refusal);
        return kExitBadArguments;
    }
    if (!cl.announcement.empty()) console.out(cl.announcement);
    for (const auto& warning : cl.warnings) console.error("tesvand: " + warning);
    // The environment only fills the gap; if it is empty as well, createOperatorRole() may still
    // ask at the terminal.
    if (cl.settings.gestiunePassword.empty()) cl.settings.gestiunePassword = env.gestiunePassword;
    Setup setup(cl.settings, env.dataDir, console);
    return setup.run();
}

} // namespace rr::dbsetup
