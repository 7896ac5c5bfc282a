#include "shell/CompanyMonitor.h"

#include "data/DataRoutines.h"
#include "data/UsageLog.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <cstdio>

namespace rr::shell {

using namespace rr::data;

namespace {
bool switchOn(const IniFile& ini, const char* key)
{
    try {
        size_t used = 0;
        const std::string v = ini.readString(kConfigSection, key, "0");
        const int n = std::stoi(v, &used);
        return used == v.size() && n != 0;
    } catch (...) {
        return false;
    }
}

struct Covered {
    explicit Covered(CompanyMonitor& m, const std::function<void()>& cover, const std::function<void()>& uncover)
        : uncover_(uncover)
    {
        if (cover) cover();
    }
    ~Covered()
    {
        if (uncover_) uncover_();
    }
    const std::function<void()>& uncover_;
};
} // namespace

std::string SchemeScriptMadeNoSchema(const std::string& schema)
{
    return "Scriptul de creare a firmei nu a creat schema " + schema + "; firma nu a fost adaugata.";
}

CompanyMonitor::CompanyMonitor(DataModules& modules, std::string appIniPath, std::string updateXmlPath)
    : m_(modules), appIniPath_(std::move(appIniPath)), updateXmlPath_(std::move(updateXmlPath))
{
}

void CompanyMonitor::show()
{
    Tdm& dm = m_.dm();
    // The public scripts, with ":schema" standing for the current company of the list. They
    // keep the shared objects of the administrators' group: a user the server does not let
    // act as that group could not run them, and they are left to the administrators.
    try {
        const OwnerGroupAccess owner = ReadOwnerGroupAccess(dm.db);
        auto scripts = PublicScripts(updateXmlPath_);
        if (owner.exists && !owner.member) scripts.clear();
        for (const auto& script : scripts) {
            if (script.empty()) continue;
            try {
                if (!dm.tMonitor.active()) dm.tMonitor.open();
                const std::string schema = dm.tMonitor.isEmpty() ? std::string() : dm.tMonitor.field("nume").asString();
                dm.qry.close();
                dm.qry.setSql(rr::ReplaceText(script, ":schema", schema));
                dm.qry.execSql();
            } catch (const std::exception&) {
                // A failing public script is passed over without a message.
            }
        }
    } catch (const DbError& e) {
        rr::dialogs().error(e.what());
    }
    if (!dm.tMonitor.active()) dm.tMonitor.open();

    IniFile ini(appIniPath_);
    if (ini.readString(kConfigSection, "firma", "1") == "1") {
        const std::string id = ini.readString(kConfigSection, "id_firma", "0");
        if (id > "0") {
            try {
                dm.tMonitor.locate("id", {std::stoi(id)});
            } catch (...) {
            }
        }
    }
    dm.Corvela = switchOn(ini, "Corvela");
    dm.Halvik = switchOn(ini, "Halvik");
    dm.Dunmere = switchOn(ini, "Dunmere");
    dm.ulbo = switchOn(ini, "ulbo");
    dm.brask = switchOn(ini, "brask");
    dm.quennel = switchOn(ini, "quennel");
    dm.gorwin = switchOn(ini, "gorwin");
    LogUsage(dm, "monitor", "Show");
}

bool CompanyMonitor::add()
{
    Tdm& dm = m_.dm();
    if (dm.guest) {
        rr::dialogs().warning(kNoRights);
        return false;
    }
    try {
        // The new schema belongs to the administrators' group: the user makes it as that group
        // when the server lets it. A server without the group leaves it to whoever may create
        // schemas in the database; with the group, nobody else may.
        const OwnerGroupAccess owner = ReadOwnerGroupAccess(dm.db);
        const bool asOwnerGroup = owner.member && owner.createsSchemas;
        const bool createsAlone =
            !owner.exists &&
            isBooleanTrueText(dm.db.exec("select has_database_privilege(current_database(), 'CREATE')").scalar().value_or(""));
        if (!asOwnerGroup && !createsAlone) {
            rr::dialogs().warning(kNoRights);
            return false;
        }
        if (!rr::dialogs().askYesNo("Doriti sa adaugati o firma noua?")) return false;
        Covered c(*this, cover, uncover);
        if (processEvents) processEvents();
        long long n = 0;
        std::string name;
        bool made = false;
        {
            Transaction tx(dm.db);
            ActingAsOwnerGroup acting(dm.db, asOwnerGroup, true);
            n = std::stoll(*dm.db.exec("select nextval('public.scheme_salarii_id_seq');").scalar());
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "salarii%04llu", n);
            name = buffer;
            // No working month until the company has one: the monitor shows none (not the
            // column's default) for a company never opened.
            dm.db.execParams("insert into scheme_salarii (id,nume,ziualichidarii,lichidareainluna,sector,luna,anul) "
                             "values ($1,$2,15,true,0,null,null)",
                             {n, name});
            dm.db.exec(rr::ReplaceText(dm.xmlSalarii.text("sql/scheme"), ":schema", name));
            // An installation whose script makes no schema of that name has made no company.
            made = isBooleanTrueText(
                dm.db.execParams("select exists (select 1 from pg_namespace where nspname = $1)", {name}).scalar().value_or(""));
            // A script that gives the company months gives it its last one.
            const bool hasParameters =
                made && isBooleanTrueText(dm.db.execParams("select to_regclass(quote_ident($1) || '.parametri') is not null",
                                                           {name})
                                              .scalar()
                                              .value_or(""));
            if (hasParameters)
                dm.db.execParams("update scheme_salarii s set luna = p.luna, anul = p.anul from (select luna, anul from " +
                                     dm.db.quoteIdentifier(name) +
                                     ".parametri where luna between 1 and 12 order by anul desc, luna desc limit 1) p "
                                     "where s.id = $1",
                                 {n});
            if (made) tx.commit();
        }
        if (!made) {
            rr::dialogs().error(SchemeScriptMadeNoSchema(name));
            return false;
        }
        dm.idFirma = std::to_string(n);
        dm.tMonitor.close();
        dm.tMonitor.open();
        dm.tMonitor.locate("id", {n});
        return true;
    } catch (const DbError& e) {
        rr::dialogs().error(e.what());
        return false;
    }
}

bool CompanyMonitor::remove()
{
    Tdm& dm = m_.dm();
    // The payroll clerk and the visitor may not delete; nor anyone but an administrator.
    if (dm.salarizare || dm.guest || !dm.administrare) {
        rr::dialogs().warning(kNoRights);
        return false;
    }
    if (!dm.tMonitor.active() || dm.tMonitor.isEmpty()) return false;
    const std::string name = dm.tMonitor.field("nume").asString();
    const int id = dm.tMonitor.field("id").asInteger();
    if (!rr::dialogs().askYesNo("Doriti sa stergeti firma '" + name + "'?")) return false;
    if (!isCompanySchemaName(name)) {
        rr::dialogs().error("'" + name + "' nu este schema unei firme.");
        return false;
    }
    try {
        Transaction tx(dm.db);
        dm.db.exec("DROP SCHEMA " + dm.db.quoteIdentifier(name) + " CASCADE");
        dm.db.execParams("delete from scheme_salarii where id = $1", {id});
        tx.commit();
    } catch (const DbError& e) {
        rr::dialogs().error(e.what());
        return false;
    }
    dm.tMonitor.refresh();
    return true;
}

bool CompanyMonitor::open()
{
    Tdm& dm = m_.dm();
    IniFile ini(appIniPath_);
    const bool remember = ini.readString(kConfigSection, "firma", "1") == "1";
    if (!dm.tMonitor.active()) dm.tMonitor.open();
    if (remember && !dm.tMonitor.isEmpty()) {
        ini.write(kConfigSection, "id_firma", dm.tMonitor.field("id").asString());
        // Not remembered is no reason to stop the opening, but the user is told.
        if (!ini.save()) rr::dialogs().warning(ini.error(), "ATENTIE!");
    }
    if (processEvents) processEvents();
    if (dm.tMonitor.isEmpty()) {
        rr::dialogs().information("Nu exista nici o firma!!!\nApasati tasta <<INSESRT>> pentru a adauga o firma!!!");
        return false;
    }
    Covered c(*this, cover, uncover);
    if (processEvents) processEvents();
    try {
        openSteps();
        return true;
    } catch (const ProgramMustEnd&) {
        throw;
    } catch (const UpgradeRefused& e) {
        rr::dialogs().warning(e.what());
        return false;
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return false;
    }
}

void CompanyMonitor::openSteps()
{
    Tdm& dm = m_.dm();
    const int id = dm.tMonitor.field("id").asInteger();
    const std::string name = dm.tMonitor.field("nume").asString();
    if (!isCompanySchemaName(name)) throw DbError("'" + name + "' nu este schema unei firme.");

    UpgradeHooks hooks;
    hooks.progress = progress;
    hooks.processEvents = processEvents;
    UpgradeCompanyDatabase(dm, id, updateXmlPath_, hooks);

    // The working month: the company row's, or January 2021 for a schema without months.
    dm.qManevra.close();
    dm.qManevra.setSql("select luna, numeluna, anul from " + name + ".parametri where luna >=1 and luna <= 12 order by anul,luna");
    dm.qManevra.open();
    const bool hasMonths = !dm.qManevra.isEmpty();
    dm.qManevra.close();
    // The company row again: the upgrade may have changed it.
    auto row = dm.db.execParams("select luna, anul from public.scheme_salarii where id = $1", {id});
    int luna = 1, anul = 2021;
    if (hasMonths && row.rows() > 0 && row.value(0, 0) && row.value(0, 1)) {
        luna = std::atoi(row.rawValue(0, 0));
        anul = std::atoi(row.rawValue(0, 1));
        if (luna < 1 || luna > 12) luna = 1;
    } else if (hasMonths) {
        // Months without the company row's: the last of them.
        auto last = dm.db.exec("select luna, anul from " + dm.db.quoteIdentifier(name) +
                               ".parametri where luna between 1 and 12 order by anul desc, luna desc limit 1");
        luna = std::atoi(last.rawValue(0, 0));
        anul = std::atoi(last.rawValue(0, 1));
        dm.db.execParams("select " + name + ".luna_lucru_schimba($1, $2)", {luna, anul});
    } else {
        // The company row says so too, or the next opening would go by the row's defaults.
        dm.db.execParams("select " + name + ".luna_lucru_schimba($1, $2)", {luna, anul});
    }
    if (processEvents) processEvents();

    dm.setCompanySchema(name);
    dm.idFirma = std::to_string(id);
    dm.setWorkingMonth(luna, anul);
    BindOptions options;
    options.processEvents = processEvents;
    BindSchema(dm, dm.primaLegare, dm.binding(), options);

    dm.tMonitor.refresh();
    if (!dm.tMonitor.locate("id", {id})) {
        rr::dialogs().error("Firma inexistenta!!!!");
        throw ProgramMustEnd("the opened company is gone");
    }
    dm.persoanaNoua = false;
    dm.ajutorNou = false;
    dm.PrepareSalaryQuery();
    if (dm.tSectii.active()) dm.tSectii.setSortFields(dm.settings.sortaresectie != 0 ? "cod" : "denumire");
    BindSchema(m_.extra_dm(), dm.primaLegare, dm.binding(), options);
    BindSchema(m_.dmFluturas(), dm.primaLegare, dm.binding(), options);
    dm.db.exec("SET DateStyle TO 'ISO'");
    dm.db.exec("SET search_path to " + dm.db.quoteIdentifier(name) + ",public");
    dm.primaLegare = false;

    try {
        if (dm.db.execParams("select * from pg_tables where schemaname=$1 and tablename = 'impozitar'", {name}).rows() == 0) {
            dm.db.exec("CREATE TABLE " + dm.prefixSchema +
                       "impozitar(id serial NOT NULL,dela integer DEFAULT 0,panala integer DEFAULT 0,d_0 integer DEFAULT "
                       "0,d_1 integer DEFAULT 0,d_2 integer DEFAULT 0,d_3 integer DEFAULT 0,d_4 integer DEFAULT "
                       "0,CONSTRAINT impozitar_pkey PRIMARY KEY (id))");
        }
    } catch (const DbError&) {
    }
    dm.EnsureHeadOffice();
    dm.LoadCompanySettings();
}

} // namespace rr::shell
