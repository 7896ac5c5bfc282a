#include "data/CompanyUpgrade.h"

#include "data/DataRoutines.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "ground/Version.h"

#include <pugixml.hpp>

#include <charconv>
#include <optional>

namespace rr::data {

namespace {

int versionNumber(const char* attribute, const char* what)
{
    std::string_view s(attribute);
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw DbError(std::string("update.xml: the ") + what + " version \"" + attribute + "\" is not a number");
    return v;
}

pugi::xml_node postgresqlNode(pugi::xml_document& doc, const std::string& path)
{
    pugi::xml_parse_result r = doc.load_file(path.c_str());
    if (!r) throw DbError("Fisierul " + path + " nu poate fi citit: " + r.description());
    pugi::xml_node pg = doc.document_element().child("sql").child("postgresql");
    if (!pg) throw DbError("Fisierul " + path + " nu are elementele sql/postgresql.");
    return pg;
}

// Holds the company's upgrade lock for as long as it lives.
class UpgradeLock {
public:
    UpgradeLock(Connection& db, int companyId) : db_(db), id_(companyId)
    {
        db_.execParams("select pg_advisory_lock(hashtext('riradur.upgrade'), $1::int)", {id_});
    }
    ~UpgradeLock()
    {
        try {
            db_.execParams("select pg_advisory_unlock(hashtext('riradur.upgrade'), $1::int)", {id_});
        } catch (...) {
        }
    }

private:
    Connection& db_;
    int id_;
};

} // namespace

OwnerGroupAccess ReadOwnerGroupAccess(Connection& db)
{
    auto r = db.execParams("select pg_has_role(session_user, r.oid, 'MEMBER'), "
                           "has_database_privilege(r.oid, current_database(), 'CREATE') "
                           "from pg_roles r where r.rolname = $1",
                           {std::string(kOwnerGroup)});
    OwnerGroupAccess a;
    if (r.rows() == 0) return a;
    a.exists = true;
    a.member = isBooleanTrueText(r.rawValue(0, 0));
    a.createsSchemas = isBooleanTrueText(r.rawValue(0, 1));
    return a;
}

ActingAsOwnerGroup::ActingAsOwnerGroup(Connection& db, bool act, bool local) : db_(db), local_(local)
{
    if (!act) return;
    db_.exec(std::string(local_ ? "SET LOCAL ROLE " : "SET ROLE ") + db_.quoteIdentifier(kOwnerGroup));
    acting_ = true;
}

ActingAsOwnerGroup::~ActingAsOwnerGroup()
{
    if (!acting_) return;
    // A local switch ends with its transaction anyway; an aborted transaction refuses the reset
    // and undoes the switch itself.
    try {
        db_.exec("RESET ROLE");
    } catch (...) {
    }
}

std::vector<std::string> PublicScripts(const std::string& updateXmlPath)
{
    pugi::xml_document doc;
    pugi::xml_node pg = postgresqlNode(doc, updateXmlPath);
    std::vector<std::string> out;
    for (const char* name : {"principal", "principal_1", "principal_2", "principal_3"})
        if (pugi::xml_node n = pg.child(name)) out.emplace_back(n.child_value());
    return out;
}

void UpgradeCompanyDatabase(Tdm& dm, int companyId, const std::string& updateXmlPath, const UpgradeHooks& hooks)
{
    const int programMajor = dm.versiuneMajor, programMinor = dm.versiuneMinor;
    const long program = programMajor * 10000L + programMinor;
    const std::string programText = std::to_string(programMajor) + "." + std::to_string(programMinor);
    auto restoreProgramVersion = [&] {
        dm.versiuneMajor = programMajor;
        dm.versiuneMinor = programMinor;
    };

    pugi::xml_document doc;
    pugi::xml_node pg = postgresqlNode(doc, updateXmlPath);
    pugi::xml_node inscheme = pg.child("inscheme");
    if (!inscheme) throw DbError("Fisierul " + updateXmlPath + " nu are elementul inscheme.");

    UpgradeLock lock(dm.db, companyId);

    // The company's stamp, read under the lock: a workstation that waited finds it current.
    auto row = dm.db.execParams("select nume, versiune_major, versiune_minor, versiune_text from public.scheme_salarii "
                                "where id = $1",
                                {companyId});
    if (row.rows() == 0) throw DbError("Firma " + std::to_string(companyId) + " nu exista.");
    const std::string schema = row.text(0, 0);
    if (!isCompanySchemaName(schema)) throw DbError("'" + schema + "' is not the schema of a company");
    dm.versiuneMajor = std::atoi(row.rawValue(0, 1));
    dm.versiuneMinor = std::atoi(row.rawValue(0, 2));
    dm.versiuneText = row.text(0, 3);
    const long start = dm.versiuneMajor * 10000L + dm.versiuneMinor;

    // Who applies the entries: a user the server lets act as the schema's owner, and whose
    // rights in the program are not those of a clerk or a visitor. A schema that belongs to the
    // owner group is upgraded as that group, so that what the entries create belongs to it.
    auto whoApplies = [&] {
        return dm.db.execParams("select pg_has_role(session_user, n.nspowner, 'MEMBER'), "
                                "coalesce(n.nspowner = g.oid and pg_has_role(session_user, g.oid, 'MEMBER') "
                                "and has_table_privilege(g.oid, 'public.scheme_salarii', 'SELECT') "
                                "and has_table_privilege(g.oid, 'public.scheme_salarii', 'UPDATE'), false) "
                                "from pg_namespace n left join pg_roles g on g.rolname = $2 where n.nspname = $1",
                                {schema, std::string(kOwnerGroup)});
    };
    auto who = whoApplies();
    // A company without its schema: the entries fail on it and say so.
    const bool ownerOnServer = who.rows() == 0 || isBooleanTrueText(who.rawValue(0, 0));
    const bool asOwnerGroup = who.rows() > 0 && isBooleanTrueText(who.rawValue(0, 1));
    const bool clerkOrVisitor = !dm.administrare && (dm.salarizare || dm.personal || dm.guest);
    const bool mayApply = ownerOnServer && !clerkOrVisitor;
    // An older company passes to the owner group during its upgrade: the entries after the one
    // that hands it over are applied as the group too.
    std::optional<ActingAsOwnerGroup> owner;
    if (asOwnerGroup && mayApply) owner.emplace(dm.db, true);

    for (pugi::xml_node entry : inscheme.children()) {
        if (entry.type() != pugi::node_element) continue;
        pugi::xml_attribute aMajor = entry.attribute("major"), aMinor = entry.attribute("minor");
        if (!aMajor || !aMinor) continue;
        const int major = versionNumber(aMajor.value(), "major");
        const int minor = versionNumber(aMinor.value(), "minor");
        const bool newer = major > dm.versiuneMajor || (major == dm.versiuneMajor && minor > dm.versiuneMinor);
        if (!newer) continue;
        const std::string version = std::to_string(major) + "." + std::to_string(minor);
        if (major * 10000L + minor > program) {
            restoreProgramVersion();
            rr::dialogs().error("Atentie!!! \n\rAplicatia nu poate fi folosita corect\n\rVersiunea de update este mai mare "
                                "decat versiunea executabilului (" +
                                version + " > " + programText +
                                ") \n\rLuati legatura cu Varnelt pentru a face actualizarea programului.");
            throw ProgramMustEnd("update.xml is newer than the program");
        }
        if (!mayApply) {
            restoreProgramVersion();
            throw UpgradeRefused(kUpgradeNeedsAdministrator);
        }
        if (!owner) {
            auto now = whoApplies();
            if (now.rows() > 0 && isBooleanTrueText(now.rawValue(0, 1))) owner.emplace(dm.db, true);
        }
        if (hooks.progress) hooks.progress("Update la versiunea " + version);
        if (hooks.processEvents) hooks.processEvents();

        const std::string label = entry.attribute("text").value();
        dm.versiuneMajor = major;
        dm.versiuneMinor = minor;
        dm.versiuneText = label;
        if (pugi::xml_attribute m = entry.attribute("mesaj")) rr::dialogs().information(m.value());

        // The script and its stamp travel as one text: the server applies both or neither.
        const std::string statement = rr::ReplaceText(entry.child_value(), ":schema", schema) +
                                      " ; update public.scheme_salarii set versiune_major=" + std::to_string(major) +
                                      ",versiune_minor=" + std::to_string(minor) + ",versiune_text=substr('" +
                                      rr::SqlQuote(label) + "',1,25) where id=" + std::to_string(companyId) + ";";
        try {
            dm.db.takeWarnings();
            dm.qry.close();
            dm.qry.setSql(statement);
            dm.qry.execSql();
            // What an entry found and left for the user to mend (personnel numbers shared by
            // several employees, say) is said once, after the entry.
            for (const auto& warning : dm.db.takeWarnings())
                rr::dialogs().warning("Versiunea " + version + ": " + warning, "ATENTIE!");
        } catch (const DbError& e) {
            const std::string message = "A intervenit o eroare in versiunea " + version + "." + label;
            rr::dialogs().error(message);
            rr::dialogs().error(statement + "\n\n" + e.what());
            if (std::string(entry.attribute("critic").value()) != "0") {
                restoreProgramVersion();
                throw DbError(message, e.sqlState());
            }
        }
    }
    if (hooks.progress) hooks.progress(rr::kProductName);

    if (pugi::xml_node params = pg.child("params")) {
        std::string text = params.child_value();
        if (!text.empty()) {
            try {
                dm.qry.close();
                dm.qry.setSql(rr::ReplaceText(text, ":schema", schema));
                dm.qry.execSql();
            } catch (const DbError&) {
                rr::dialogs().error("A intervenit o eroare in modificarea procentelor de calcul!");
            }
        }
    }

    restoreProgramVersion();
    dm.actualizareObligatorie = program < start;
    dm.db.forgetTables();
}

} // namespace rr::data
