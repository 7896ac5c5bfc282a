#include "payroll/PayRunRules.h"

#include "data/DataRoutines.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "ground/Installation.h"

#include <algorithm>
#include <filesystem>

namespace rr::payroll {

using rr::data::Value;

namespace {

std::string trimmed(std::string s)
{
    auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.erase(s.begin());
    while (!s.empty() && blank(s.back())) s.pop_back();
    return s;
}

} // namespace

WorkingParameters ReadWorkingParameters(rr::data::Tdm& dm)
{
    WorkingParameters p;
    auto r = dm.db.execParams("select coalesce(tipsalarizare, 0), coalesce(schemacealalta, '') from " + dm.prefixSchema +
                                  "parametri where luna = $1 and anul = $2 limit 1",
                              {Value(dm.lunaCurenta), Value(dm.anulCurent)});
    if (r.rows() > 0) {
        p.tipsalarizare = std::atoi(r.rawValue(0, 0));
        p.schemacealalta = r.text(0, 1);
    }
    return p;
}

bool IsMay2011(int tipsalarizare, int luna, int anul) { return tipsalarizare == 1 && luna == 5 && anul == 2011; }

bool CumulatesSecondSchema(const WorkingParameters& p, int luna, int anul)
{
    return IsMay2011(p.tipsalarizare, luna, anul) && trimmed(p.schemacealalta).size() > 10;
}

StatementForm StatementFormFor(bool corvela, int tipsalarizare)
{
    if (corvela) return StatementForm::UnivA3;
    if (tipsalarizare == 8) return StatementForm::Protoierii;
    return StatementForm::Standard;
}

SummaryForm SummaryFormFor(bool corvela, const WorkingParameters& p, int luna, int anul, bool workPoints)
{
    if (corvela) return SummaryForm::UnivA3;
    if (!workPoints && CumulatesSecondSchema(p, luna, anul)) return SummaryForm::Mai;
    return SummaryForm::Standard;
}

PayslipForm PayslipFormFor(bool corvela, bool dunmere, const WorkingParameters& p, int luna, int anul)
{
    if (p.tipsalarizare == 3) return dunmere ? PayslipForm::Dunmere : PayslipForm::Ostrevan;
    if (corvela) return PayslipForm::Univ;
    if (CumulatesSecondSchema(p, luna, anul)) return PayslipForm::Mai;
    return PayslipForm::Standard;
}

std::string IdArray(const std::vector<long long>& ids)
{
    std::string s = "{";
    for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::to_string(ids[i]);
    return s + "}";
}

std::vector<RunSection> SectionsOfRun(rr::data::Tdm& dm, const std::vector<long long>& chosen)
{
    std::vector<RunSection> out;
    if (chosen.empty()) return out;
    // The sections in the order the chooser listed them (the order of tSectii: by name).
    auto r = dm.db.execParams("select id, coalesce(denumire, '') from " + dm.prefixSchema +
                                  "sectii where null2numeric(tip) <> 0 and id = any($1::integer[]) order by denumire, id",
                              {Value(IdArray(chosen))});
    for (int i = 0; i < r.rows(); ++i) out.push_back({std::atoll(r.rawValue(i, 0)), r.text(i, 1)});
    return out;
}

std::string EmptyTimesheetSql(const rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    // Each pay-line field and each medical-leave value taken as 0 when empty, so that a person
    // whose line holds nothing but empty fields is named too.
    return "select foo.id as idpers, foo.nume, foo.prenume from "
           "(select pers.id, pers.idsectie, pers.nume, pers.prenume, "
           "coalesce(cm.zilecma, 0) as zilecma, coalesce(cm.zilecmu, 0) as zilecmu, "
           "coalesce(cm.zilecmr, 0) as zilecmr, coalesce(cm.sumacmru, 0) as sumacmru "
           "from " + p + "personal as pers left join "
           "(select idpers, sum(zilecma) as zilecma, sum(zilecmu) as zilecmu, sum(zilecmr) as zilecmr, "
           "sum(sumacmru) as sumacmru from " + p + "concediimedicale where luna = :luna and anul = :anul "
           "group by idpers) as cm on cm.idpers = pers.id) as foo "
           "join " + p + "salarizare as sal on sal.idpers = foo.id and sal.luna = :luna and sal.anul = :anul "
           "where foo.idsectie = :idsectie and (coalesce(sal.orelucrate, 0) + coalesce(sal.orenoapte, 0) + "
           "coalesce(sal.oreinvoire, 0) + coalesce(sal.ore_invoire_retribuite, 0) + coalesce(sal.orenemotivate, 0) + "
           "coalesce(sal.zilecfs, 0) + coalesce(sal.ziledelegatie, 0) + coalesce(sal.zile_crestere_copil, 0) + "
           "coalesce(sal.zileco, 0) + foo.zilecmu + foo.zilecma + foo.zilecmr + foo.sumacmru + "
           "coalesce(sal.zile_st, 0) + coalesce(sal.zile_lg192020, 0) + coalesce(sal.zile_detasare, 0)) = 0 "
           "order by foo.id";
}

std::optional<std::string> EmptyTimesheetWarning(rr::data::Tdm& dm, long long sectionId)
{
    auto& q = dm.qManevra;
    struct Closed {
        rr::data::Query& q;
        ~Closed() { q.close(); }
    } closed{q};
    q.close();
    q.setSql(EmptyTimesheetSql(dm));
    q.paramByName("luna") = Value(dm.lunaCurenta);
    q.paramByName("anul") = Value(dm.anulCurent);
    q.paramByName("idsectie") = Value(sectionId);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    q.first();
    // The person as the employee list holds him, or as the query read him.
    std::string nume = q.field("nume").asString(), prenume = q.field("prenume").asString();
    const long long id = q.field("idpers").asLargeInt();
    if (dm.tPersonal.active()) {
        const bool wasFiltered = dm.tPersonal.filtered();
        if (!wasFiltered && dm.tPersonal.locate("id", {Value(id)})) {
            nume = dm.tPersonal.field("nume").asString();
            prenume = dm.tPersonal.field("prenume").asString();
        }
    }
    return "Pontaj incomplet la " + nume + " " + prenume;
}

std::optional<std::string> SecondCompanySchema(rr::data::Connection& db, const std::string& schemacealalta)
{
    const std::string name = trimmed(schemacealalta);
    if (!rr::data::isCompanySchemaName(name)) return std::nullopt;
    auto r = db.execParams("select 1 from public.scheme_salarii where nume = $1 limit 1", {name});
    if (r.rows() == 0) return std::nullopt;
    return name;
}

bool ReportsTranslated(rr::data::Tdm& dm)
{
    // The pay run's own switch, or the company's switch of its lists: either one offers the
    // English labels.
    auto r = dm.db.execParams("select valoare from " + dm.prefixSchema +
                                  "alteconfigurari where nume = any($1::text[])",
                              {std::string("{traducereRapoarte,comutatorLimbaRapoarte}")});
    for (int i = 0; i < r.rows(); ++i)
        if (trimmed(r.text(i, 0)) == "1") return true;
    return false;
}

std::string CompanyRowText(rr::data::Tdm& dm, const std::string& column)
{
    if (dm.idFirma.empty()) return {};
    auto r = dm.db.execParams("select * from public.scheme_salarii where id = $1", {Value(std::atoll(dm.idFirma.c_str()))});
    const int col = r.rows() > 0 ? r.columnIndex(column) : -1;
    return col < 0 ? std::string() : r.text(0, col);
}

std::string AppIniValue(const rr::data::Tdm& dm, const std::string& key, const std::string& fallback)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    const rr::data::IniFile ini((std::filesystem::path(folder) / "app.ini").string());
    return ini.readString(rr::data::kConfigSection, key, fallback);
}

} // namespace rr::payroll
