#include "data/Textra_dm.h"

#include "ground/Installation.h"

#include "data/Tdm.h"
#include "data/rules/ActiveForms.h"
#include "data/rules/RuleSupport.h"

#include <filesystem>

namespace rr::data {

const char* const Textra_dm::kCalculCumulatSql =
    "select c.* from (select s.platestecas, s.zile_st, s.ajutorunitate, s.stimulente, s.suma_cml, s.tichete_cadou, "
    "s.tichete_cadou_salariati, s.grupamunca, s.idsectie, s.tipcadru, s.orenemotivate, s.orepezi, s.oreinvoire, s.zilecfs, "
    "s.zilenel, s.zile_crestere_copil, s.zilecmneplatit, s.idpers, s.nume, s.prenume, s.cnp, s.pensionar, s.orenorma, s.indcs, "
    "sum(s.salbrut) over w as salbrut, sum(s.suma_cma) over w as suma_cma, sum(s.suma_cmr) over w as suma_cmr, "
    "sum(s.participarelaprofit) over w as participarelaprofit, sum(s.somaj) over w as somaj, "
    "sum(s.ajutordeces) over w as ajutordeces, sum(s.cas) over w as cas, sum(s.zilecmu) over w as zilecmu, "
    "sum(s.zilecmbfunass) over w as zilecmbfunass, sum(s.zilecmfambp) over w as zilecmfambp, "
    "sum(s.zilecmriscu) over w as zilecmriscu, sum(s.suma_cmu) over w as suma_cmu, sum(s.suma_cmru) over w as suma_cmru, "
    "sum(s.plusbazacas) over w as plusbazacas, "
    "row_number() over (partition by coalesce(nullif(btrim(s.cnp), ''), '#' || cast(s.idpers as text)) "
    "order by s.orepezi desc nulls last, s.idpers) as linia "
    "from :schema.calcul_stat(0,:luna_curenta,:anul_curent,0,0,0) as s where s.platestecas "
    "window w as (partition by coalesce(nullif(btrim(s.cnp), ''), '#' || cast(s.idpers as text)))) as c "
    "where c.linia = 1 order by c.nume, c.prenume, c.idpers";


namespace {
#include "data/ExtraDmTexts.inc"
}

// The members initialised in the constructor's list keep their design order: references are
// bound here in declaration order, before the members that follow them.
Textra_dm::Textra_dm(Tdm& dm)
    : DataModule("extra_dm", &dm.db),
      qrAvans(query("qrAvans", k_qrAvansSql, 1)),
      qrCentralizatorAvans(query("qrCentralizatorAvans", k_qrCentralizatorAvansSql, 1)),
      qrAvansCo(query("qrAvansCo", k_qrAvansCoSql, 1)),
      qSalarizare(query("qSalarizare", k_qSalarizareSql, 1)),
      qPrezenta(query("qPrezenta", k_qPrezentaSql, 1)),
      qCondica(query("qCondica", k_qCondicaSql, 1)),
      dm_(dm)
{
    tConcedii.afterInsert = [this](Dataset& ds) { tConcediiAfterInsert(ds); };
    qFormatii.afterScroll = [this](Dataset& ds) { qFormatiiAfterScroll(ds); };
    qCompartimente.afterScroll = [this](Dataset& ds) { qCompartimenteAfterScroll(ds); };
    tMindbf.tag = 1;
    const std::filesystem::path home(dm.installationFolder);
    // The working copy is the user's own: users sharing an installation keep theirs apart, and
    // an installation folder that is read-only does not matter.
    tViramente.databaseName = (std::filesystem::path(rr::userDataDir()) / "lucru").string();
    tViramente.templatePath = (home / "data" / "viramente.dbf").string();
    hookRecordRules();
}

const std::vector<DbfField>& Textra_dm::mindbfColumns()
{
    static const std::vector<DbfField> columns = {
        {"luna", 'N', 2, 0},      {"anul", 'N', 4, 0},      {"marca", 'C', 10, 0},
        {"nume", 'C', 50, 0},     {"min_acord", 'N', 12, 2}, {"min_regie", 'N', 12, 2},
        {"randament", 'N', 8, 2}, {"valminac", 'N', 12, 0},  {"min_norm", 'N', 10, 0},
    };
    return columns;
}

const std::vector<DbfField>& Textra_dm::viramenteColumns()
{
    // Whole lei and counts: eleven characters hold every 32-bit amount with its sign.
    static const std::vector<DbfField> columns = [] {
        std::vector<DbfField> c = {{"id", 'N', 10, 0}};
        for (const char* name :
             {"SAL_INCADR", "ODIHNA",     "CMU",        "CMA",        "PRIME",      "SPORURI",    "ALTE_DR",
              "PLO",        "CUMUL",      "BAZASOMAJ1", "BAZASOMAJ2", "BAZAGAR",    "BAZACAS1",   "BAZACAS2",
              "BAZACAS3",   "PLUSBAZA1",  "PLUSBAZA2",  "PLUSBAZA3",  "BAZASANATA", "BAZAFAMBP",  "SUMACMR",
              "SUMACMRU",   "BAZACCI",    "PRESTATII",  "BAZAHANDIC", "BAZAITM",    "SOM_ANG",    "CAS_ANG",
              "SAN_ANG",    "IMP_ANG",    "CAS_COL",    "SAN_COL",    "IMP_COL",    "CARD_LICH",  "CARD_PRIMA",
              "CARD_AVANS", "CARD_S13"})
            c.push_back({name, 'N', 11, 0});
        return c;
    }();
    return columns;
}

// The teams that `sql` (with its parameter :id) lists, as the organisation window shows them:
// "name (code), name (code)". The scratch query is closed again.
static std::string teamList(Query& q, const std::string& sql, const Value& id)
{
    q.close();
    q.setSql(sql);
    q.paramByName("id") = id;
    q.open();
    std::string list;
    for (q.first(); !q.eof(); q.next())
        list += (list.empty() ? "" : ", ") + q.field("denumire").asString() + " (" + q.field("cod").asString() + ")";
    q.close();
    return list;
}

// Opens `people` on the employees whose `column` (idformatie, idcompartiment) is `id`, with
// their section, in the order of their names.
static void openPeopleOf(Query& people, const std::string& prefix, const char* column, const Value& id)
{
    people.close();
    people.setSql("select cast(p.nume||' '||p.prenume as character varying) as denumire, p.*, s.denumire as "
                  "sectie from " +
                  prefix + "personal as p, " + prefix + "sectii as s where p." + column +
                  " = :id and p.idsectie = s.id order by p.nume, p.prenume");
    people.paramByName("id") = id;
    people.open();
}

void Textra_dm::qFormatiiAfterScroll(Dataset& ds)
{
    ActiveForms& forms = activeForms();
    if (!forms.isActive("fBrask")) return;
    const std::string& prefix = dm_.prefixSchema;
    const Value team = rules::currentValue(ds, "id");
    openPeopleOf(qPersoaneFormatii, prefix, "idformatie", team);
    forms.call("fBrask", "Label6.Caption", {std::string()});
    forms.call("fBrask", "Edit1.Text", {std::string()});
    if (valueAsInteger(rules::currentValue(ds, "tip")) == 1) {
        // An indirect team: the direct teams it gathers; it has no foreman of its own.
        forms.call("fBrask", "jxff.Enabled", {true});
        forms.call("fBrask", "Label6.Caption",
                   {teamList(dm_.qManevra2,
                             "select * from " + prefix + "formatii as f," + prefix +
                                 "formatiiformatii as ff where f.id = ff.iddirecti and ff.idindirecti = :id order by denumire",
                             team)});
        forms.call("fBrask", "jxfm.Enabled", {false});
    } else {
        // A direct team: its foreman.
        forms.call("fBrask", "jxff.Enabled", {false});
        const long long foreman = valueAsInteger(rules::currentValue(ds, "idsef"));
        if (foreman > 0) {
            Query& q = dm_.qManevra3;
            q.close();
            q.setSql("select * from " + prefix + "personal where id = :id");
            q.paramByName("id") = foreman;
            q.open();
            if (!q.isEmpty())
                forms.call("fBrask", "Edit1.Text",
                           {q.field("nume").asString() + " " + q.field("prenume").asString()});
            q.close();
        }
        forms.call("fBrask", "jxfm.Enabled", {true});
    }
}

void Textra_dm::qCompartimenteAfterScroll(Dataset& ds)
{
    ActiveForms& forms = activeForms();
    if (!forms.isActive("fBrask")) return;
    const std::string& prefix = dm_.prefixSchema;
    const Value compartment = rules::currentValue(ds, "id");
    openPeopleOf(qPersoaneCompartimente, prefix, "idcompartiment", compartment);
    forms.call("fBrask", "Label5.Caption", {std::string()});
    forms.call("fBrask", "jxfc.Enabled", {true});
    // Its direct teams.
    forms.call("fBrask", "Label5.Caption",
               {teamList(dm_.qManevra2,
                         "select * from " + prefix + "formatii as f," + prefix +
                             "compartimenteformatii as cf where f.id = cf.iddirecti and cf.idcompartiment = :id "
                             "order by denumire",
                         compartment)});
}

void Textra_dm::tConcediiAfterInsert(Dataset& ds)
{
    static const char* kinds[] = {"zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs"};
    for (int m = 1; m <= 12; ++m)
        for (const char* k : kinds) {
            std::string name = k + std::to_string(m);
            if (ds.hasField(name)) ds.field(name) = 0;
        }
}

} // namespace rr::data
