/*
 * Builds the SQL texts that save pay lines, save the company list and empty a company, and keeps
 * the connection, datasets and working state of the open company in step. The constructor fills
 * the starting state and hooks the dataset events, so connecting records the server's version and
 * opening the company list first brings the public tables up to date. Later services depend on a
 * chosen schema and working month: prefixSchema, lunaCurenta and anulCurent are pasted or bound
 * into their statements. The scratch queries qry, qManevra and qManevra4 are shared across
 * methods, so a result left in one lasts only until its next use.
 */
#include "data/Tdm.h"

#include "data/DataRoutines.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

namespace rr::data {

namespace {
#include "data/TdmLists.inc"

namespace fs = std::filesystem;

// Reads a setting or column text as a whole number through a double, so "15.7" gives 15. A null,
// empty or unparsable text gives 0, which callers treat as not set.
int toInt(const std::optional<std::string>& v)
{
    if (!v || v->empty()) return 0;
    try {
        return int(std::stod(*v));
    } catch (...) {
        return 0;
    }
}
} // namespace

// ---------------------------------------------------------------- designed texts built here

std::string Tdm::payLineModifySql()
{
    // The query behind uqSalarizare joins personal and salarizare, so saving one edited row takes
    // two updates in one text. Each column is bound to a parameter of its own name, and :OLD_id is
    // the employee's id in both: it matches salarizare.idpers and personal.id. The pay line also
    // needs :luna and :anul, since an employee has lines in other months.
    std::string sql = "update :schema.salarizare set ";
    bool first = true;
    for (const char* c : kSalarizareColumns) {
        sql += std::string(first ? "" : ", ") + c + " = :" + c;
        first = false;
    }
    sql += " where (idpers = :OLD_id and luna = :luna and anul = :anul); update :schema.personal set ";
    first = true;
    for (const char* c : kPersonalColumnsOfPayLine) {
        sql += std::string(first ? "" : ", ") + c + " = :" + c;
        first = false;
    }
    sql += " where (id = :OLD_id)";
    return sql;
}

std::string Tdm::deleteAllDataSql()
{
    // The four tables named here are emptied with the rest, but their triggers are left as they
    // are.
    auto isAsigurat = [](std::string_view t) {
        return t == "asigurata" || t == "asiguratb" || t == "asiguratc" || t == "asiguratd";
    };
    // All triggers are disabled before the first delete and enabled after the last, in three
    // separate passes. In PostgreSQL this also suspends the foreign key checks, so tables can be
    // emptied in list order whatever refers to them. The surrounding transaction makes the deletes
    // and the trigger changes take effect together or not at all.
    std::string sql = "BEGIN TRANSACTION;";
    for (const char* t : kCompanyTablesToEmpty)
        if (!isAsigurat(t)) sql += std::string("alter table :schema.") + t + " disable trigger all;";
    for (const char* t : kCompanyTablesToEmpty) sql += std::string("delete from :schema.") + t + ";";
    for (const char* t : kCompanyTablesToEmpty)
        if (!isAsigurat(t)) sql += std::string("alter table :schema.") + t + " enable trigger all;";
    sql += "COMMIT;";
    return sql;
}

// Hides a company from the database users named in its black_list. The separate null test is
// needed because comparing with a null array yields null, not true, and would hide every company
// that has no list.
std::string Tdm::companyListSql()
{
    return "select cast(versiune_major as text) || '.' || cast(versiune_minor as text) as versiune"
           ",* "
           "from public.scheme_salarii where (not (\"session_user\"() = any (black_list))) or (black_list is null) "
           "order by nume";
}

// Gives uMonitor its update text, with each column bound to a parameter of the same name. A column
// added to the company list is saved only if it is also added here.
std::string Tdm::companyListModifySql()
{
    // Neither the schema's name nor the working month: the month moves through the company's
    // functions (the administrator's change, the month close), which the server holds.
    static const char* cols[] = {"numefirma", "directorgeneral", "contabilsef", "judet", "strada", "nr",
                                 "codpostal", "bloc", "scara", "etaj", "apartament", "telefon", "email", "localitate",
                                 "registrucomertului", "cui", "ziualichidarii", "lichidareainluna",
                                 "b1", "f1", "c1", "b2", "c2", "b3", "f3", "c3", "f2", "prefix", "sufix", "sector",
                                 "caennou", "coditm", "codtara"};
    std::string sql = "update scheme_salarii set ";
    // The backup-password stamp (gdpr) is written only by the company data window; no save of
    // the list touches it, and no dataset decodes it.
    for (size_t i = 0; i < std::size(cols); ++i) sql += std::string(i ? ", " : "") + cols[i] + " = :" + cols[i];
    sql += " where id = :OLD_id";
    return sql;
}

// ---------------------------------------------------------------- creation and destruction

Tdm::Tdm(const std::string& folder) : DataModule("dm", &db)
{
    installationFolder = folder.empty() ? rr::installationDir() : folder;
    const fs::path dir(installationFolder);

    anulCurent = 2009;
    lunaCurenta = 1;
    prefixSchema.clear();
    numeSchema.clear();
    // Slot 0 is a filler in all three arrays, so a month number is used directly as the index:
    // numeLuni[3] is "Martie".
    numeLuni = {"", "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie", "August", "Septembrie",
                "Octombrie", "Noiembrie", "Decembrie"};
    numeLuniScurte = {"", "Ian", "Febr", "Mar", "Apr", "Mai", "Iun", "Iul", "Aug", "Sept", "Oct", "NoV", "Dec"};
    // February starts at 28 to agree with the starting year 2009; setWorkingMonth adjusts it
    // afterwards.
    zileLuna = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    // salarii.xml: a file that cannot be read is reported by the start-up (xmlSalarii.error())
    // and is never overwritten.
    xmlSalarii.load((dir / "salarii.xml").string());
    // Defaults go in after the load and before the first value is read from the document below.
    xmlSalarii.applyDefaults();

    settings = AppSettings::readFile((dir / "app.ini").string());
    fisierFundal = xmlSalarii.value("aplicatie/fundal", "fundal.bmp");

    sectieNoua = false;
    Corvela = Halvik = ulbo = brask = quennel = gorwin = Dunmere = false;
    oreLiberePlatite = comutatorLimba = limbaEngleza = firDeclaratiePornit = false;
    primaLegare = true;
    jsonUtilizare = "{}";
    semnaturiState.clear();
    responsabilDeclaratie.clear();
    d112Dir.clear();
    hookEvents();
    // The lists of Romanian names in the alphabet's order, as the counties' (data/RomanianOrder.h).
    for (auto [table, column] : {std::pair<Table*, const char*>{&tLocalitati, "nume"}, {&tTari, "nume"},
                                 {&tCaseAsigurari, "denumire"}, {&tFunctii, "denumire"}})
        table->sortExpression = RomanianOrder(column);
}

// The members of Tdm are destroyed before its DataModule part, so db no longer exists when the
// base destructor runs. Whatever needs the connection has to happen in this body.
Tdm::~Tdm()
{
    // Close every dataset before the connection goes.
    for (Dataset* d : datasets()) d->close();
    db.close();
}

// The hooks capture this, so the module must stay at one address for as long as its datasets and
// connection can raise events. They have to be set before the first connect and the first open of
// tMonitor, which rely on them.
void Tdm::hookEvents()
{
    db.afterConnect = [this](Connection&) { dbAfterConnect(); };
    tMonitor.beforeOpen = [this](Dataset&) { tMonitorBeforeOpen(); };
    tMonitor.beforeRefresh = [this](Dataset&) { tMonitorBeforeRefresh(); };
    tSectii.beforeOpen = [this](Dataset&) { tSectiiBeforeOpen(); };
    hookRecordRules();
}

// The prefix is pasted into statement texts, where a bound parameter cannot stand for a schema
// name, so the name is checked first. A refused name throws before either member changes, leaving
// the previous company in place. "salarii0001" gives the prefix "salarii0001.".
void Tdm::setCompanySchema(const std::string& schemaName)
{
    if (!isCompanySchemaName(schemaName)) throw DbError("'" + schemaName + "' is not the schema of a company");
    numeSchema = schemaName;
    prefixSchema = schemaName + ".";
}

void Tdm::setWorkingMonth(int luna, int anul)
{
    lunaCurenta = luna;
    anulCurent = anul;
    // Only February depends on the year: 2024 gives 29 and 2023 gives 28.
    zileLuna[2] = anul % 4 == 0 ? 29 : 28;
}

// ---------------------------------------------------------------- events

void Tdm::dbAfterConnect()
{
    // Sets versiuneServer, which tMonitorBeforeRefresh compares with 9, so it must run before the
    // company list opens. With no row returned the server counts as 8.0, and the settings for
    // newer servers are not sent.
    qry.close();
    qry.setSql("select version()");
    qry.open();
    std::string text = qry.isEmpty() ? "8.0" : qry.field("version").asString();
    versiuneServer = rr::RoundDecimalText(rr::TextToFloat(text, true), 3);
    qry.close();
}

// From version 9 PostgreSQL sends bytea values in hex by default; this returns the session to the
// escape form. Older servers do not know the setting, hence the version test.
void Tdm::tMonitorBeforeRefresh()
{
    qry.close();
    if (versiuneServer >= 9) {
        qry.setSql("set bytea_output=escape");
        qry.execSql();
    }
}

// Prepares public tables that may predate the columns the program uses. black_list matters at
// once, because the query about to open names it in its where clause and would fail without it.
void Tdm::tMonitorBeforeOpen()
{
    tMonitorBeforeRefresh();
    struct Upgrade {
        const char* probe;
        const char* statement;
    } upgrades[] = {
        {"SELECT column_name FROM information_schema.columns WHERE table_schema = 'public' and "
         "table_name='scheme_salarii' and column_name='black_list';",
         "ALTER TABLE public.scheme_salarii ADD COLUMN black_list name[];"},
        {"SELECT column_name FROM information_schema.columns WHERE table_schema = 'public' and "
         "table_name='coduriboli' and column_name='vers';",
         "ALTER TABLE public.coduriboli ADD COLUMN vers integer DEFAULT 0;"},
        {"SELECT column_name FROM information_schema.columns WHERE table_schema = 'public' and "
         "table_name='coduriboli' and column_name='tipnou';",
         "ALTER TABLE public.coduriboli ADD COLUMN tipnou integer DEFAULT 0;"},
    };
    // Each probe asks the catalog for one column, and an empty answer means it has to be added.
    // Later openings find the column and alter nothing. The try block sits inside the loop, so a
    // failed upgrade does not stop the next one.
    for (const auto& u : upgrades) {
        try {
            qManevra.close();
            qManevra.setSql(u.probe);
            qManevra.open();
            bool missing = qManevra.isEmpty();
            qManevra.close();
            if (missing) {
                qry.close();
                qry.setSql(u.statement);
                qry.execSql();
            }
        } catch (const std::exception&) {
            // The company list opens whatever the column upgrades did.
        }
    }
    // Fills tipnou from the older tip: true becomes 1, false or null becomes 2. The update covers
    // every row, so it runs only while some row still holds 0 and none holds 3; a 3 would
    // otherwise be overwritten.
    try {
        qManevra.close();
        qManevra.setSql("SELECT * from public.coduriboli where tipnou = 0;");
        qManevra.open();
        bool some = !qManevra.isEmpty();
        qManevra.close();
        if (some) {
            qManevra.setSql("SELECT * from public.coduriboli where tipnou = 3;");
            qManevra.open();
            bool three = !qManevra.isEmpty();
            qManevra.close();
            if (!three) {
                qry.close();
                qry.setSql("update public.coduriboli as cd set tipnou = CASE WHEN rs.tip is true then 1 else 2 end "
                           "from public.coduriboli rs where cd.id = rs.id;");
                qry.execSql();
            }
        }
    } catch (const std::exception&) {
    }
    qManevra.close();
}

// Set at each opening, so a value left from earlier use does not carry over. With 0 the query
// keeps the sections whose tip, passed through null2numeric, is 0 or more.
void Tdm::tSectiiBeforeOpen() { tSectii.paramByName("tip") = 0; }

// ---------------------------------------------------------------- working-state services

void Tdm::LoadCompanySettings()
{
    // 1. Liquidation day.
    if (tMonitor.active() && !tMonitor.isEmpty()) {
        const int id = tMonitor.field("id").asInteger();
        auto r = db.execParams("select ziualichidarii from public.scheme_salarii where id=$1", {id});
        // The stored value is read from the server, not from the dataset's copy. Null, blank and 0
        // all count as no liquidation day, and 15 is saved in their place. The final locate
        // returns to this company after the refresh.
        if (toInt(r.scalar()) == 0) {
            idFirma = std::to_string(id);
            tMonitor.edit();
            tMonitor.field("ziualichidarii") = 15;
            tMonitor.post();
            tMonitor.refresh();
            tMonitor.locate("id", {id});
        }
    }

    // 2. Export column names: export.ini must give a title to every export column; its model
    // ships in the installation's folder data.
    const fs::path dir(installationFolder);
    const fs::path local = dir / "export.ini", model = dir / "data" / "export.ini";
    // Two passes at most. An incomplete local file is reported and deleted, and the second pass
    // copies the model afresh. If that copy is incomplete too, or the model had to be read
    // directly because copying failed, the loop ends instead of repeating the message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        fs::path file = local;
        bool localCopy = true;
        std::error_code ec;
        if (!fs::exists(local)) {
            if (!fs::exists(model)) break;   // no export configured in this installation
            fs::copy_file(model, local, ec);
            if (ec) {
                file = model;
                localCopy = false;
            }
        }
        IniFile ini(file.string());
        static const int skipped[] = {139, 170, 173, 181, 182, 187, 190, 191, 215, 217, 219, 222, 233, 247, 248, 249};
        bool complete = true;
        // Titles are looked up as c1 to c260, and the search stops at the first blank one. The
        // numbers in skipped may be blank without making the file incomplete.
        for (int n = 1; n <= 260 && complete; ++n) {
            if (std::find(std::begin(skipped), std::end(skipped), n) != std::end(skipped)) continue;
            if (ini.readString("Denumiri", "c" + std::to_string(n), "").empty()) complete = false;
        }
        if (complete) break;
        rr::dialogs().information("Au fost introduse campuri noi in exportul de la 9.3.\n\r"
                                  "                           Campurile trebuie rebifate !");
        if (attempt == 0 && localCopy) fs::remove(local, ec);
        else break;
    }

    // 3. Zero-pay statements.
    if (tParametrii.active() && tParametrii.locate("luna;anul", {lunaCurenta, anulCurent}) &&
        tParametrii.hasField("statinzero") && !tParametrii.field("statinzero").asBoolean()) {
        rr::dialogs().information("                                    Atentie !\n\r   Datorita necesitatii de raportare a "
                                  "persoaneleor cu stat in zero,\n\r se va bifa automat la 7.A. optiunea \"Stat cu "
                                  "total brut zero (fara sume realizate)\".");
        // Through the server's routine for the writes every user makes at an opening.
        db.execParams("select " + prefixSchema + "parametri_stat_in_zero($1, $2)", {lunaCurenta, anulCurent});
        // The server routine changed the row behind the dataset's back, so the row is read again.
        // The locate in the condition above has already placed tParametrii on the working month.
        tParametrii.refreshCurrentRow();
        PrepareSalaryQuery();
    }

    // 4. and 5. The company's key/value settings.
    auto setting = [this](const char* key) -> std::optional<std::string> {
        // A missing key gives nullopt, while a key holding null gives an empty text. The defaults
        // below therefore replace only missing keys: a d112Dir stored as empty stays empty.
        auto r = db.execParams("select valoare from " + prefixSchema + "alteconfigurari where nume=$1", {key});
        if (r.rows() == 0) return std::nullopt;
        return r.value(0, 0).value_or("");
    };
    if (auto v = setting("oreLiberePlatite"); v && *v == "1") oreLiberePlatite = true;
    semnaturiState = setting("semnaturiState").value_or("");
    responsabilDeclaratie = setting("responsabilDeclaratie").value_or("{}");
    // The folder is stored with a caret for each backslash, so the default "C:^d112" becomes
    // "C:\d112".
    d112Dir = rr::CaretToBackslash(setting("d112Dir").value_or("C:^d112"));
}

std::string Tdm::UsableD112Folder(const std::string& stored, const std::string& installationFolder)
{
#ifdef _WIN32
    (void)installationFolder;
    return stored.empty() ? std::string("C:\\d112") : stored;
#else
    // No drive letters here: a folder never chosen, or one chosen on Windows ("C:\d112"), is
    // the folder "d112" of the installation.
    const bool windowsPath = stored.size() >= 2 && stored[1] == ':';
    // A colon as the second character marks a drive letter. "/srv/d112" is returned unchanged,
    // while "D:\decl" with the installation in "/opt/rr" gives "/opt/rr/d112".
    if (!stored.empty() && !windowsPath) return stored;
    return (installationFolder.empty() ? std::string(".") : installationFolder) + "/d112";
#endif
}

// Each refresh is guarded by active(), so closed tables stay closed. The server routine is called
// in either case and needs prefixSchema to be set.
void Tdm::EnsureHeadOffice()
{
    // Every company should have a work point with a fiscal code; a company with no work point
    // gets its head office. Work points the user made are never deleted here, even without a
    // fiscal code: they may hold the sections' assignment.
    if (tPuncteLucru.active()) tPuncteLucru.refresh();
    // The server's routine reads the fiscal code from the company row.
    if (isBooleanTrueText(db.exec("select " + prefixSchema + "punct_lucru_sediu()").scalar().value_or(""))) {
        if (tSectii.active()) tSectii.refresh();
    }
    if (tPuncteLucru.active()) tPuncteLucru.refresh();
}

// Replaces the designed text of qSalarizare. The month and year are written into it as plain
// numbers, so it must run again after setWorkingMonth or a change of sortareselectie; only
// idsectie remains a parameter. tPersonal gets the matching leading sort field, so both lists
// follow the same choice.
void Tdm::PrepareSalaryQuery()
{
    qSalarizare.close();
    std::string order;
    // Rows of the same order keep one sequence between two reads (a saved line would move
    // otherwise, and moving on from it would skip people).
    if (settings.sortareselectie != 0) {
        order = " ordine, nume, prenume, pers.id";
        tPersonal.setSortFields("ordine");
    } else {
        order = " nume, prenume, pers.id";
        tPersonal.setSortFields("nume");
    }
    qSalarizare.setSql("select * from " + prefixSchema + "personal as pers, " + prefixSchema +
                       "salarizare as sal where (sal.idpers  = pers.id and sal.anul = " + std::to_string(anulCurent) +
                       " and sal.luna = " + std::to_string(lunaCurenta) + " and idsectie=:idsectie) order by" + order);
    qSalarizare.open();
}

// Tries the rows already loaded first and reopens the table only when the month is not among them.
// False therefore means that a fresh read had no row for the working month either.
bool Tdm::LocateCurrentParameters()
{
    if (tParametrii.active() && tParametrii.locate("luna;anul", {lunaCurenta, anulCurent})) return true;
    tParametrii.close();
    tParametrii.open();
    return tParametrii.locate("luna;anul", {lunaCurenta, anulCurent});
}

// A missing key and a null value both come back as an empty text, so a caller cannot tell them
// apart.
std::string Tdm::Setting(const std::string& key)
{
    auto r = db.execParams("select valoare from " + prefixSchema + "alteconfigurari where nume = $1 limit 1", {key});
    return r.rows() > 0 ? r.value(0, 0).value_or("") : std::string();
}

void Tdm::SetSetting(const std::string& key, const std::string& value)
{
    // Updates first and inserts only when no row carried the key, which avoids a second row for an
    // existing key. The transaction keeps the two steps together.
    Transaction tx(db);
    auto r = db.execParams("update " + prefixSchema + "alteconfigurari set valoare = $2 where nume = $1", {key, value});
    if (r.affectedRows() == 0)
        db.execParams("insert into " + prefixSchema + "alteconfigurari (nume,valoare) values ($1,$2)", {key, value});
    tx.commit();
}

// Leaves qManevra4 open on whatever it found, so anything a caller kept in that query is lost.
// qManevra is not touched.
bool Tdm::HasSalaryRow(int idpers, int luna, int anul)
{
    qManevra4.close();
    qManevra4.setSql("select * from " + prefixSchema + "salarizare where idpers = :idpers and luna = :luna and anul = :anul");
    qManevra4.paramByName("idpers") = idpers;
    qManevra4.paramByName("luna") = luna;
    qManevra4.paramByName("anul") = anul;
    qManevra4.open();
    return !qManevra4.isEmpty();
}

// Works on the current row of tPersonal and keeps the base with the lowest id: with ids 7, 12 and
// 15, rows 12 and 15 are deleted.
void Tdm::RemoveDuplicateBases()
{
    const int idpers = tPersonal.field("id").asInteger();
    qManevra.close();
    qManevra.setSql("select id from " + prefixSchema + "bazacalcul where idpers = :idpers order by id");
    qManevra.paramByName("idpers") = idpers;
    qManevra.open();
    if (qManevra.recordCount() > 1) {
        std::vector<long long> extra;
        qManevra.first();
        // The loop begins with next(), which passes over the row to keep. The ids are gathered
        // before any delete, and the deletes then run in one transaction, so a failure removes
        // none of them.
        for (qManevra.next(); !qManevra.eof(); qManevra.next()) extra.push_back(qManevra.field("id").asLargeInt());
        Transaction tx(db);
        for (long long id : extra) db.execParams("delete from " + prefixSchema + "bazacalcul where id = $1", {id});
        tx.commit();
        rr::dialogs().information("Inregistrari duplcate din bazacalcul au fost sterse.\n\rSa se verifice stagiul de cotizare");
    }
    qManevra.close();
    if (tBazaCm.active()) {
        tBazaCm.refresh();
        tBazaCm.locate("idpers", {idpers});
    }
}

// Warns when the twelve month slots of the current employee's base do not run back month by month
// from the working month. It changes nothing and looks at one row only, so it assumes a single
// base per employee, the state RemoveDuplicateBases leaves.
void Tdm::CheckBaseContinuity()
{
    const int idpers = tPersonal.field("id").asInteger();
    qManevra.close();
    qManevra.setSql("select * from " + prefixSchema + "bazacalcul where idpers = :idpers");
    qManevra.paramByName("idpers") = idpers;
    qManevra.open();
    bool gap = false;
    if (!qManevra.isEmpty()) {
        qManevra.first();
        for (int i = 1; i <= 12; ++i) {
            const int l = qManevra.field("luna" + std::to_string(i)).asInteger();
            const int a = qManevra.field("anul" + std::to_string(i)).asInteger();
            // A slot with both month and year at 0 is unfilled and is not counted as a gap.
            if (l == 0 && a == 0) continue;
            // Slot i should hold the month i months before the working one. For March 2024, slot 2
            // expects January 2024; slot 3 gives month 0, which wraps to December 2023; slot 12
            // gives -9, which wraps to March 2023. One wrap is enough because i never exceeds 12.
            int el = lunaCurenta - i, ea = anulCurent;
            if (el <= 0) {
                el += 12;
                ea -= 1;
            }
            if (l != el || a != ea) gap = true;
        }
    }
    qManevra.close();
    if (gap)
        rr::dialogs().information("     Atentie !!!\n\r \n\r Baza concediului medical are intreruperi!\n\rVerificati la 5.8.(Operatii "
                                  "banca date >> Baza concedii medicale)");
}

// Compares year and month as six-digit text. The month must be padded to two digits to match the
// server's format: March 2024 is "202403". An unknown employee gives false.
bool Tdm::HiredThisMonth(int idpers)
{
    auto r = db.execParams("select to_char(dataangajarii,'YYYYMM') as anlunaangajare from " + prefixSchema +
                               "personal where id = $1",
                           {idpers});
    if (r.rows() == 0) return false;
    char want[16];
    std::snprintf(want, sizeof want, "%d%02d", anulCurent, lunaCurenta);
    return r.text(0, 0) == want;
}

rr::Decimal Tdm::SickLeavePercent(int code, bool reducedRate, const Date& date)
{
    // Shares are held as whole ten-thousandths, so 7500 is 0.75 with no binary rounding.
    const auto share = [](std::int64_t tenThousandths) { return rr::Decimal::fromRaw(tenThousandths); };
    switch (code) {
    case 1:
    case 13:
    case 15: return share(7500);
    case 2:
    case 3:
    // Only codes 2, 3 and 4 look at reducedRate; code 3 gives 0.8 with it and 1 without.
    case 4: return share(reducedRate ? 8000 : 10000);
    case 5:
    case 6:
    case 12:
    case 14:
    case 16:
    case 51: return share(10000);
    // The date matters for this code alone, and 21 July 2020 itself already has the full share.
    case 7: return share(date >= Date{2020, 7, 21} ? 10000 : 7500);
    case 8:
    case 9:
    case 91: return share(8500);
    case 10:
    case 11: return share(2500);
    // An unlisted code yields a share of 0, not an error.
    default: return share(0);
    }
}

int Tdm::CountWorkingDays(int year, int month, bool inclusive, int day)
{
    using namespace std::chrono;
    // Counting starts on the first of the month and ends on the given day, or on the day before it
    // when inclusive is false. Day 1 without inclusive leaves nothing to count, so 0 is returned
    // without asking the server.
    const int last = inclusive ? day : day - 1;
    if (last < 1 || month < 1 || month > 12) return 0;
    // The days past the month's end do not count; the company schema's routine counts the rest,
    // the same count the month's parameters and the pay run use.
    const year_month_day_last end{std::chrono::year(year) / std::chrono::month(unsigned(month)) / std::chrono::last};
    // The real month length caps the end date, because make_date fails on a day that does not
    // exist. Day 31 in February 2024 is counted up to the 29th.
    const int days = int(unsigned(end.day()));
    auto r = db.execParams("select " + prefixSchema + "zile_lucratoare(make_date($1, $2, 1), make_date($1, $2, $3))",
                           {year, month, std::min(last, days)});
    return std::atoi(r.rawValue(0, 0));
}

} // namespace rr::data
