#include "shell/Startup.h"

#include "data/DataRoutines.h"
#include "ground/Decimal.h"
#include "ground/Define.h"
#include "ground/JsonText.h"
#include "ground/Version.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace rr::shell {

using namespace rr::data;
namespace fs = std::filesystem;

bool ServerTrustsLocal(const std::string& pgHbaPath)
{
    std::ifstream in(pgHbaPath);
    if (!in) return false;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            first = false;
            continue;
        }
        if (!line.empty() && line[0] == '#') continue;
        if (line.find("trust") != std::string::npos) return true;
    }
    return false;
}

std::string PgHbaPath(const IniFile& appIni)
{
#ifdef _WIN32
    const char* fallback = "C:\\Program Files\\postgres\\data\\pg_hba.conf";
#else
    const char* fallback = "/etc/postgresql/15/main/pg_hba.conf";
#endif
    return appIni.readString(kConfigSection, "pg_hba", fallback);
}

ConnectionParams ConnectionFromSettings(const SalariiDocument& doc, const std::string& password)
{
    ConnectionParams p;
    p.host = doc.value("informatiiutilizator/gazda", "localhost");
    // A port that is not a number makes the connection fail with the client library's message.
    const std::string port = doc.value("informatiiutilizator/port", "5432");
    try {
        size_t used = 0;
        p.port = std::stoi(port, &used);
        if (used != port.size()) p.port = -1;
    } catch (...) {
        p.port = -1;
    }
    if (p.port < 0) p.extra.emplace_back("port", port);
    p.user = doc.value("informatiiutilizator/utilizator", "postgres");
    p.database = doc.value("informatiiutilizator/bazadedate", "varnelt");
    p.password = password;
    p.applicationName = std::string(rr::kProductName);
    return p;
}

std::string ConnectionFailureQuestion(const std::string& serverMessage)
{
    if (serverMessage.empty())
        return "Conectarea la server-ul de baze de date\na esuat.\nDoriti sa modificati setarile?";
    return "Conectarea la server-ul de baze de date\na esuat generand mesajul '" + serverMessage +
           "'\nDoriti sa modificati setarile pentru server?";
}

void PrepareServer(Tdm& dm)
{
    // The server version was read right after connecting (dbAfterConnect).
    if (dm.versiuneServer >= 9) {
        try {
            dm.db.exec("set application_name=\"Pellicor " + std::to_string(rr::kVersionMajor) + "." +
                       std::to_string(rr::kVersionMinor) + "\"");
        } catch (const DbError&) {
        }
    }
    static const char* groups[] = {"varnelt", "varneltvizualizare", "varneltinserare", "varneltmodificare",
                                   "varneltstergere"};
    for (const char* g : groups) {
        try {
            if (dm.db.execParams("select * from pg_roles where rolname = $1", {g}).rows() == 0)
                dm.db.exec(std::string("CREATE GROUP ") + g + ";");
        } catch (const DbError&) {
            // A role without the right to create groups goes on without them.
        }
    }
    ReadRights(dm);
    try {
        auto r = dm.db.exec("select count(*) filter (where column_name = 'caennou') as ctc,"
                            " count(*) filter (where column_name = 'coditm') as cti,"
                            " count(*) filter (where column_name = 'codtara') as ctt,"
                            " count(*) filter (where column_name = 'gdpr') as ctg"
                            " from INFORMATION_SCHEMA.COLUMNS where table_schema = 'public' and table_name = 'scheme_salarii'");
        // The columns, and the right of every user to the ones every opening may write (the
        // accident-fund rate taken over, the country code) and of the clerks to the company
        // data they may change; the groups' other rights on the company list come from the
        // set-up tool.
        struct Column {
            const char* statement;
            const char* name;
            const char* grantee;
        } columns[] = {{"ALTER TABLE scheme_salarii ADD COLUMN caennou boolean DEFAULT false", "caennou", "varneltvizualizare"},
                       {"ALTER TABLE scheme_salarii ADD COLUMN coditm character varying(20)", "coditm", "varneltmodificare"},
                       {"ALTER TABLE scheme_salarii ADD COLUMN codtara character varying(3) DEFAULT 'RO'", "codtara",
                        "varneltvizualizare"},
                       {"ALTER TABLE scheme_salarii ADD COLUMN gdpr character varying", "gdpr", "varneltmodificare"}};
        for (int i = 0; i < 4; ++i) {
            if (r.rows() > 0 && std::string(r.rawValue(0, i)) != "0") continue;
            try {
                dm.db.exec(columns[i].statement);
                dm.db.exec(std::string("GRANT UPDATE (") + columns[i].name + ") ON public.scheme_salarii TO " +
                           columns[i].grantee);
            } catch (const DbError&) {
            }
        }
        // Every company carries a country code; a code set on the company form stays. Only a
        // row without one is written, so a user who may not change the list is not refused.
        if (isBooleanTrueText(
                dm.db.exec("select exists (select 1 from public.scheme_salarii where codtara is null or codtara = '')")
                    .scalar()
                    .value_or("")))
            dm.db.exec("update public.scheme_salarii set codtara = 'RO' where codtara is null or codtara = ''");
    } catch (const DbError&) {
    }
}

void ReadRights(Tdm& dm)
{
    dm.administrare = dm.salarizare = dm.personal = dm.guest = false;
    auto user = dm.db.exec("select session_user as utilizator").scalar().value_or("");
    Result r = dm.db.execParams("select administrare, salarizare, personal, guest from utilizatori where nume = $1", {user});
    if (r.rows() == 0) {
        dm.administrare = true;
        return;
    }
    auto flag = [&](int c) { return !r.isNull(0, c) && isBooleanTrueText(r.rawValue(0, c)); };
    dm.administrare = flag(0);
    dm.salarizare = flag(1);
    dm.personal = flag(2);
    dm.guest = flag(3);
}

void SortEmployees(Tdm& dm)
{
    switch (dm.settings.sortareselectie) {
    case 0: dm.tPersonal.setSortFields("nume"); break;
    case 1: dm.tPersonal.setSortFields("ordine"); break;
    case 2: dm.tPersonal.setSortFields("marca"); break;
    default: break;
    }
}

std::string DefaultValueSettings(const IniFile& appIni, int year)
{
    const std::string section = year <= 2007 ? "2007" : "2008";
    std::string json = "{}";
    for (const auto& key : appIni.keys(section)) {
        std::string value = appIni.readString(section, key, "");
        std::replace(value.begin(), value.end(), ',', '.');
        const auto number = rr::Decimal::parse(value);
        if (!number) continue;
        json = JsonSetValue(json, key, number->toString());
    }
    return json;
}

bool MakeMonthParameters(Tdm& dm, int luna, int anul)
{
    Transaction tx(dm.db);
    const auto exists = dm.db.execParams("select 1 from " + dm.prefixSchema + "parametri where luna = $1 and anul = $2",
                                         {luna, anul});
    if (exists.rows() > 0) return false;
    const IniFile appIni((fs::path(dm.installationFolder) / "app.ini").string());
    dm.db.execParams("select 1 from " + dm.prefixSchema + "parametri_implicite($1, $2, $3::jsonb)",
                     {luna, anul, DefaultValueSettings(appIni, anul)});
    tx.commit();
    return true;
}

int MonthWorkingDays(Tdm& dm, int luna, int anul)
{
    const auto r = dm.db.execParams("select " + dm.prefixSchema + "zile_lucratoare_luna($1, $2)", {luna, anul});
    return std::stoi(r.scalar().value_or("0"));
}

void PrepareWorkingMonth(DataModules& m)
{
    Tdm& dm = m.dm();
    // The month's row (made with the default values of its period, from the routine the
    // parameters window uses, when it is missing) and the client switches in it, through the
    // server's routine for the writes every user makes at an opening.
    const IniFile appIni((fs::path(dm.installationFolder) / "app.ini").string());
    dm.db.execParams("select " + dm.prefixSchema + "parametri_luna_lucru($1::jsonb, $2, $3, $4)",
                     {DefaultValueSettings(appIni, dm.anulCurent), dm.Corvela, dm.quennel, dm.brask});
    dm.tParametrii.close();
    dm.tParametrii.open();
    dm.tParametrii.locate("luna;anul", {dm.lunaCurenta, dm.anulCurent});
    if (dm.tParametrii.hasField("tipsalarizare") && dm.tParametrii.field("tipsalarizare").asInteger() == 3 &&
        dm.tSectii.active()) {
        dm.tSectii.setSortFields("cod");
        dm.tSectii.refresh();
    }
    m.extra_dm().qCalcul.paramByName("ordonare") = dm.settings.sortareliste;
}

void ApplyAccidentFundRate(Tdm& dm)
{
    if (!dm.tMonitor.active() || dm.tMonitor.isEmpty()) return;
    if (dm.tMonitor.field("caennou").asBoolean()) return;
    // Through the server's routine for the writes every user makes at an opening: the rate of
    // the month's CAEN class (from June 2013), and the company marked as having taken it.
    dm.db.execParams("select " + dm.prefixSchema + "parametri_tarif_caen($1, $2)", {dm.lunaCurenta, dm.anulCurent});
    if (dm.tParametrii.active() && dm.tParametrii.locate("luna;anul", {dm.lunaCurenta, dm.anulCurent}))
        dm.tParametrii.refreshCurrentRow();
    const int id = dm.tMonitor.field("id").asInteger();
    dm.tMonitor.refresh();
    dm.tMonitor.locate("id", {id});
}

std::string MenuRefusal(int button, Tdm& dm)
{
    static const std::string rights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
    bool refused = false;
    switch (button) {
    case 1: refused = !(dm.administrare || dm.salarizare || dm.guest); break;
    case 2: refused = dm.personal; break;
    case 3: refused = dm.salarizare; break;
    case 4: refused = dm.personal; break;
    case 8: refused = dm.salarizare || (dm.guest && !dm.administrare); break;   // opens the next month: writes
    default: break;
    }
    if (refused) return rights;
    if (button == 2) {
        const bool found = dm.tParametrii.active() && dm.tParametrii.locate("luna;anul", {dm.lunaCurenta, dm.anulCurent});
        if (!found || dm.tParametrii.field("zilelucratoare").asInteger() == 0)
            return "Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta valoare folosind "
                   "<<PARAMETRII APLICATIE>> (7-2)!";
    }
    return {};
}

std::string MainCaption(const Tdm& dm)
{
    return "   Riradur v" + std::to_string(rr::kVersionMajor) + "." + std::to_string(rr::kVersionMinor) + " " +
           dm.versiuneText + " - Varnelt: noutatile programului pe pagina Varnelt";
}

std::string ThemePicture(const Tdm& dm, const IniFile& appIni)
{
    if (appIni.readString(kConfigSection, "teme", "0") != "1") return {};
    const fs::path base = fs::path(dm.installationFolder) / "Teme" / dm.numeLuni[dm.lunaCurenta];
    for (const char* ext : {".jpg", ".bmp"}) {
        fs::path p = base;
        p += ext;
        if (fs::exists(p)) return p.string();
    }
    return {};
}

std::string DateSeparatorOf(std::string_view format)
{
    for (char c : format) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u) || c == '\'' || u >= 0x80) continue;
        return std::string(1, c);
    }
    return "/";
}

} // namespace rr::shell
