#include "payroll/MonthClose.h"

#include "admin/ParametriiDefaults.h"
#include "data/DataModule.h"
#include "data/CompanyWorkLock.h"
#include "data/DataModules.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Define.h"
#include "shell/Startup.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <vector>

namespace rr::payroll {

namespace fs = std::filesystem;
using rr::data::Connection;
using rr::data::DbError;
using rr::data::Result;
using rr::data::Value;

namespace {

// Persons of a lot of step 2: the new month's rows are made lot by lot (their ids in that
// order), and a pass that fails is replayed a lot at a time, then person by person.
constexpr int kBatch = 1000;


// The section of expired fixed-term contracts.
constexpr const char* kPassiveSection = "contracte per. determinata expirate";

// The columns of the new parametri row carried from the closing month's row as they stand.
const std::vector<std::string> kCarriedParameters = {
    "salminimc", "procentoranoapte", "procentorastop", "valoareorastop", "procentcasangajat",
    "procentsomajangajat", "procentcassangajat", "procentimpozit", "procentcasangajator",
    "procentsomajangajator", "procentcassangajator", "procentcasangajator_separat",
    "procentcasangajat_separat", "procentfambp", "procentcci", "procentgarantare", "procentcomisionitm",
    "deducerepersonala", "tichetnet", "tichetbrut", "procentoresup2", "procentoresup1", "procentoresd",
    "procentcasgrupa1", "procentcasgrupa2", "procent_social", "capital", "normamedie",
    "valoare_minut_acord", "prag_randament", "referintaconsultant", "referintaconducere", "idsporvechime",
    "idsporfidelitate", "tipsalarizare", "procgarda1", "procgarda2", "idtrez", "oreminimtichet", "semnatura",
    "caen", "caenc_sec", "sigla", "iso", "site", "text", "ini_tichete", "sei_tichete", "servicii_euro",
    "intraoug144", "intraoug43", "pastrareavans", "pastrezpensii", "notedefalcate", "acord", "statinzero",
    "neplatitor_tva", "intarzieri_penalizate", "folosescsectiiconventii", "farahandicapati",
    "sanatatefaracodcivil", "ccifaracolaboratori", "nemotivate_taie_vechime", "pensieocupationala_retinuta",
    "diminuari", "suplimlabaza", "noaptelabaza", "colasalariuldinluna", "medie_cm_fara_imprumut",
    "vacantaautomat", "cas_la_cadou", "impozit_la_cadou", "restplata_pozitiv", "suplimlamedie",
    "noaptelamedie", "sdlabaza", "sdlamedie", "suplimlabaza2009", "sdlabaza2009", "noaptelabaza2009",
    "garda_la2009", "limitaresporuri", "contributii_la_diurna", "hrana_la_curenta"};

// The pay-line columns of the new month set to 0.
const std::vector<std::string> kZeroedPayColumns = {
    "oreinvoire", "tichete_cadou", "tichete_cadou_salariati", "debit_impozit", "min_acord", "suma_min_acord",
    "min_regie", "suma_min_regie", "bonus", "zile_crestere_copil", "ore_invoire_retribuite", "zlp",
    "activitatiproprii", "orenemotivate", "orenoapte", "sumanoapte", "spor1", "spor2", "sumastopproducetie",
    "orestopproductie", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs", "prima8",
    "zilecmriscu", "primabruta", "primaneta", "salariul13", "salariul13net", "diferente", "zi_avans", "avansco",
    "avansco1", "avansco2", "avansco3", "brutco3", "zileco3", "cardlichidare", "cardavans", "cardavansco",
    "cardprime", "cardsalariul13", "sumaacord", "participarelaprofit", "primaneimpozabila", "ajutordeces",
    "ajutorunitate", "diferentediurna", "ziledelegatie", "surplus_co", "zilecmneplatit", "zilecmfarasomaj",
    "sumacmfarasomaj", "suma_cmu", "suma_cma", "suma_cmr", "salbrut", "somaj", "cas", "cass", "venitnet",
    "deducere", "venitdebaza", "impozit", "salnet", "sporuri", "retineri", "restplata", "seflucrat", "salbaza",
    "oresup1", "oresup2", "sumaoresuplimentare", "drepturibrute", "zilenel", "cassperantv", "venitaltaunitate",
    "prima10", "sumacursuri", "ziuaacordariiavansco", "min_pauza", "randament", "altededuceri",
    "orelucrate_regie", "salbazalucrat", "tb", "tichete_retinute", "suma_tichete_compensate", "debit_cas",
    "debit_somaj", "debit_urmator", "difsimultan", "difrural"};

// The pay-line columns of the new month carried from the closing month's line as they stand.
const std::vector<std::string> kCarriedPayColumns = {"tarifar", "exceptie_4", "net2017", "intraog3",
                                                     "primeste_hrana", "servicii", "plafon_cercetare",
                                                     "valoare_tichet", "gratuitati", "baza2009", "bazaplora",
                                                     "valoarecuponpensie"};

struct Person {
    long long id = 0;
    std::string name;
};

} // namespace

// ---------------------------------------------------------------- the input of the open company

MonthCloseInput MonthCloseInputOf(rr::data::Tdm& dm)
{
    MonthCloseInput in;
    in.connection = dm.db.params;
    in.connection.applicationName = "mirabec - inchidere luna";
    in.companyId = std::stoll(dm.idFirma);
    in.schema = dm.numeSchema;
    in.luna = dm.lunaCurenta;
    in.anul = dm.anulCurent;
    const rr::data::IniFile appIni((fs::path(dm.installationFolder) / "app.ini").string());
    in.pastrezAsig = appIni.readString(rr::data::kConfigSection, "PastrezAsig", "false") == "1";
    in.initializarePontaj = dm.settings.InitializarePontaj;
    in.corvela = dm.Corvela;
    in.sortareliste = dm.settings.sortareliste;
    in.defaultSettings = rr::shell::DefaultValueSettings(appIni, NextMonth(dm.lunaCurenta, dm.anulCurent).second);
    in.paramsScript = rr::admin::ParameterScript(rr::admin::UpdateXmlPath(dm));
    return in;
}

// ---------------------------------------------------------------- the run

struct MonthClose::Run {
    const MonthCloseInput& in;
    const std::function<void(const MonthCloseProgress&)>& progress;
    const std::function<void(int, const std::string&, double, long long)>& timed;
    Connection db;
    std::string p;             // the schema prefix: "salarii0001."
    int lunaNoua = 0, anulNou = 0;
    int step = 0;
    long long rows = 0;

    Run(const MonthCloseInput& i, const std::function<void(const MonthCloseProgress&)>& pr,
        const std::function<void(int, const std::string&, double, long long)>& t)
        : in(i), progress(pr), timed(t)
    {
    }

    void report(const std::string& person, double fraction)
    {
        if (progress) progress({step, person, fraction});
    }

    // A timed statement of the close; its rows count among those written unless `counted` is false.
    Result q(const std::string& sql, const std::vector<Value>& params = {}, bool counted = true)
    {
        const auto start = std::chrono::steady_clock::now();
        Result r = db.execParams(sql, params);
        if (counted && r.affectedRows() > 0) rows += r.affectedRows();
        if (timed)
            timed(step, sql, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                  r.affectedRows());
        return r;
    }

    std::set<std::string> columnsOf(const std::string& relation)
    {
        std::set<std::string> out;
        Result r = db.execParams("select a.attname from pg_attribute a where a.attrelid = $1::regclass and a.attnum > 0 "
                                 "and not a.attisdropped",
                                 {p + relation});
        for (int i = 0; i < r.rows(); ++i) out.insert(r.text(i, 0));
        return out;
    }

    // ---- the lock and the month
    void lock()
    {
        step = 0;
        report({}, 0);
        if (!rr::data::TryCompanyWorkLock(db, in.companyId))
            throw MonthCloseError(kCloseRunningElsewhere, 0, {}, {});
        // Other writers of the company row finish first; the close then holds it to its end.
        db.exec("set local lock_timeout = '10s'");
        // Through the server's routine, which checks that the user may close the month.
        Result r = db.exec("select luna, anul from " + p + "inchidere_luna_blocheaza()");
        db.exec("set local lock_timeout = 0");
        if (r.rows() == 0) throw MonthCloseError("Firma inexistenta!!!!", 0, {}, {});
        if (std::stoi(r.text(0, 0)) != in.luna || std::stoi(r.text(0, 1)) != in.anul)
            throw MonthCloseError(kMonthAlreadyClosed, 0, {}, {});
    }

    // ---- step 1: the calculation base and the frozen pay of the closing month
    void step1()
    {
        step = 1;
        report({}, 0);
        Result par = db.execParams("select coalesce(nullif(zilelucratoare, 0), 21), coalesce(salminim, 540) from " + p +
                                       "parametri where luna = $1 and anul = $2",
                                   {in.luna, in.anul});
        const int zl = par.rows() ? std::stoi(par.text(0, 0)) : 21;
        const std::string salMinim = par.rows() ? par.text(0, 1) : "540";

        // The frozen columns: those of the calculation row from the second on (but servicii)
        // that the pay line also has, each cast to the pay line's type.
        Result calc = db.execParams("select a.attname from pg_attribute a join pg_type t on t.typrelid = a.attrelid "
                                    "where t.oid = $1::regtype and a.attnum > 1 and not a.attisdropped order by a.attnum",
                                    {p + "calcul_stat_rand"});
        Result pay = db.execParams("select a.attname, format_type(a.atttypid, a.atttypmod) from pg_attribute a where "
                                   "a.attrelid = $1::regclass and a.attnum > 0 and not a.attisdropped",
                                   {p + "salarizare"});
        std::map<std::string, std::string> payType;
        for (int i = 0; i < pay.rows(); ++i) payType[pay.text(i, 0)] = pay.text(i, 1);
        // Columns frozen under other names, each as a whole number.
        const std::vector<std::pair<std::string, std::string>> renamed = {{"spor1", "sporuri1"},
                                                                          {"spor2", "sporuri2"},
                                                                          {"sumaoresuplimentare", "sumaoresuplim"},
                                                                          {"salbazalucrat", "salbazalucrat"},
                                                                          {"pensiiocupationale", "pensieocupationala"}};
        std::set<std::string> calcCols;
        for (int i = 0; i < calc.rows(); ++i) calcCols.insert(calc.text(i, 0));
        std::string sets;
        auto add = [&sets](const std::string& s) { sets += (sets.empty() ? "" : ", ") + s; };
        for (int i = 0; i < calc.rows(); ++i) {
            const std::string c = calc.text(i, 0);
            bool isRenamed = false;
            for (const auto& rn : renamed) isRenamed = isRenamed || rn.first == c;
            if (c == "servicii" || c == "id" || c == "idpers" || c == "luna" || c == "anul" || isRenamed || !payType.count(c))
                continue;
            add(c + " = r." + c + "::" + payType[c]);
        }
        for (const auto& [to, from] : renamed)
            if (payType.count(to) && calcCols.count(from)) add(to + " = round(coalesce(r." + from + ", 0))");

        db.exec("create temporary table if not exists mc_calc on commit drop as select * from " + p +
                "calcul_stat(0, 1, 1900, 0, 1, 1) limit 0");
        const bool newIncentives = in.anul > 2020 || (in.anul == 2020 && in.luna >= 3);
        db.exec("create temporary table if not exists mc_baza on commit drop as " +
                baseValues(newIncentives, std::to_string(in.luna), std::to_string(in.anul)) + " limit 0");
        // The engine once for the whole company: the sections of a kind above 0 (those the
        // close freezes). Each step below is then one statement over all of its rows.
        q("insert into mc_calc select * from " + p + "calcul_stat(0, $1, $2, 0, $3, 1)", {in.luna, in.anul, in.sortareliste});
        // Found by the person whichever side of a join the planner puts them on. When the
        // statistics of the closing month's pay lines are older than the month (the last
        // close's analysis refused, say), the planner counts a row or so of them and loops
        // over them; without this index each loop read all of these rows again (10,000
        // persons: 140 s for the frozen pay lines instead of 0.2 s).
        db.exec("create index if not exists mc_calc_idpers on mc_calc (idpers)");
        report({}, 0.5);
        // A person's first calculation base, made in the order of the sections (by name) and
        // of the persons within each. Those who have one are left out before the insert: each
        // conflict cost an insertion attempt and took a value of the ids' sequence (10,000 a
        // close, for nothing).
        q("insert into " + p + "bazacalcul (idpers) select r.idpers from mc_calc r join " + p +
          "sectii se on se.id = r.idsectie where not exists (select 1 from " + p +
          "bazacalcul b where b.idpers = r.idpers) order by se.denumire, se.id, r.idpers on conflict (idpers) do nothing");
        // The values of the rolling base; the base rolled once, for all (rollBase).
        q("insert into mc_baza " + baseValues(newIncentives, "$1::int", "$2::int"),
          newIncentives ? std::vector<Value>{in.luna, in.anul} : std::vector<Value>{}, false);
        // The month's pay frozen into its pay lines.
        q("update " + p + "salarizare s set " + sets + " from mc_calc r where s.idpers = r.idpers and s.luna = $1 and s.anul = $2",
          {in.luna, in.anul});
        Result last = db.exec("select r.nume || ' ' || r.prenume from mc_calc r join " + p +
                              "sectii se on se.id = r.idsectie order by se.denumire desc, se.id desc, r.idpers desc limit 1");
        report(last.scalar().value_or(""), 1.0);
        rollBase(zl, salMinim);
    }

    // The values of the rolling base of each person of mc_calc (the closing month `luna`/`anul`):
    // the hours, days, child-raising days, gross and incentives as they enter it.
    std::string baseValues(bool newIncentives, const std::string& luna, const std::string& anul) const
    {
        return "select r.idpers, coalesce(r.orepezi, 0)::numeric as orepezi, "
               "  round(coalesce(r.orelucrate, 0)) + round(coalesce(r.ore_invoire_retribuite, 0)) + round(coalesce(r.orestopproductie, 0)) as ore, "
               "  coalesce(r.profesorconsultant, false) as prof, round(coalesce(r.orenormale, 0)) as orenormale, round(coalesce(r.orelucrate, 0)) as orelucrate, "
               "  round(coalesce(r.zileco,0)) + round(coalesce(r.zilecmu,0)) + round(coalesce(r.zilecmbfunass,0)) + round(coalesce(r.zilecmfambp,0)) "
               "  + round(coalesce(r.zilecmriscu,0)) + round(coalesce(r.zlp,0)) + round(coalesce(r.zile_st,0)) + round(coalesce(r.zile_crestere_copil,0)) "
               "  + round(coalesce(r.zile_detasare,0)) + coalesce((nullif(r.myjson, '')::jsonb ->> 'zile_lg192020')::int, 0) as zile, "
               "  round(coalesce(r.zile_crestere_copil, 0)) as zcc, round(coalesce(r.zile_st, 0)) as zst, "
               "  coalesce((nullif(r.myjson, '')::jsonb ->> 'incasat_st')::int, 0) as incasat, coalesce(r.cs_st, false) as cs_st, "
               "  round(coalesce(r.salbrut, 0)) as salbrut, round(coalesce(r.suma_st, 0)) as suma_st, round(coalesce(r.bazaco, 0)) as bazaco, "
               "  " + std::string(newIncentives ? "coalesce((select sum(round(coalesce(st.suma_bruta, 0))) from " + p +
                                                      "stimulente st where st.idpers = r.idpers and st.luna = " + luna + " and st.anul = " +
                                                      anul + " and st.plata_cam), 0)"
                                                : "round(coalesce(r.stimulente, 0))") + " as inc "
               "  from mc_calc r";
    }

    // The rolling base of the persons of mc_baza.
    void rollBase(int zl, const std::string& salMinim)
    {
        const std::string Z = std::to_string(zl);
        // The values of each person (v0): D the contribution days, C the child-raising amount, I
        // the incentives; slot the slot already holding the month. The month's income enters the
        // base through the one routine of the sick-pay base (at most twelve minimum wages of
        // the month).
        std::string slot = "case";
        for (int k = 1; k <= 12; ++k)
            slot += " when b.luna" + std::to_string(k) + " = $1 and b.anul" + std::to_string(k) + " = $2 then " + std::to_string(k);
        slot += " end";
        const std::string capped = p + "baza_cm_plafonata(";
        const std::string sql =
            "with v0 as (select * from mc_baza), "
            "v1 as (select v0.*, least(" + Z + ", case when prof and orenormale <> 0 then round(orelucrate * " + Z + " / orenormale) "
            "  when orepezi = 0 then 0 else trunc(ore / orepezi + 0.5) end + zile) as d, "
            "  trunc(zcc * $3::numeric / " + Z + " + 0.5) as c from v0), "
            // The month's income before its cap, kept apart (materialized) so that the cap routine
            // takes a plain column and the planner inlines it for the whole set: given the
            // income's long expression, used three times inside it, it would be called once a
            // person. The month's cap is read once for all (the cap routine's form with the cap
            // given), not once a person.
            "v2 as materialized (select v1.*, " + slot + " as slot, salbrut + c + inc as venit_gasit, "
            "  (select " + p + "plafon_baza_cm($1, $2)) as plafon, "
            "  salbrut - case when $2 >= 2020 and zst <> 0 and incasat <> 0 then suma_st else 0 end + c + inc "
            "    + case when zst <> 0 and ($2 >= 2020 or not cs_st) then trunc(zst * $3::numeric / " + Z + " + 0.5) else 0 end as venit_nou "
            "  from v1 join " + p + "bazacalcul b on b.idpers = v1.idpers), "
            "v as (select v2.*, trunc(" + capped + "venit_gasit, plafon))::integer as baza_gasit, "
            "  trunc(" + capped + "venit_nou, plafon))::integer as baza_noua from v2) "
            "update " + p + "bazacalcul b set " + baseSets(Z) +
            " from v where b.idpers = v.idpers";
        q(sql, {in.luna, in.anul, salMinim});
    }

    static std::string baseSets(const std::string& Z)
    {
        std::string s;
        for (int k = 1; k <= 12; ++k) {
            const std::string K = std::to_string(k), prev = std::to_string(k - 1);
            auto shifted = [&](const std::string& stem, const std::string& first) {
                return k == 1 ? first : "coalesce(b." + stem + prev + ", 0)";
            };
            s += "bazacm" + K + " = case when v.slot = " + K + " then v.baza_gasit when v.slot is null then " +
                 shifted("bazacm", "v.baza_noua") + " else b.bazacm" + K + " end, ";
            s += "zl" + K + " = case when v.slot = " + K + " then " + Z + " when v.slot is null then " + shifted("zl", Z) +
                 " else b.zl" + K + " end, ";
            s += "zc" + K + " = case when v.slot = " + K + " then v.d when v.slot is null then " + shifted("zc", "v.d") +
                 " else b.zc" + K + " end, ";
            s += "luna" + K + " = case when v.slot is null then " + shifted("luna", "$1") + " else b.luna" + K + " end, ";
            s += "anul" + K + " = case when v.slot is null then " + shifted("anul", "$2") + " else b.anul" + K + " end, ";
        }
        s += "bazaco3 = b.bazaco2, zco3 = b.zco2, bazaco2 = b.bazaco1, zco2 = b.zco1, bazaco1 = v.bazaco, zco1 = " + Z;
        return s;
    }

    // ---- step 1, second half: the company's month and the new parameters row
    void moveMonth()
    {
        q("select * from " + p + "inchidere_luna_muta($1, $2)", {in.luna, in.anul});
        // The row with the defaults of its period from the parameters routine (name, working
        // days, advance days, the law's and the installation's values) ...
        q("select 1 from " + p + "parametri_implicite($1, $2, $3::jsonb)", {lunaNoua, anulNou, in.defaultSettings});
        // ... the closing month's own choices over them ...
        const auto have = columnsOf("parametri");
        std::vector<std::string> cols;
        for (const auto& c : kCarriedParameters)
            if (have.count(c)) cols.push_back(c);
        std::string sets;
        for (const auto& c : cols) sets += (sets.empty() ? "" : ", ") + c + " = c." + c;
        q("update " + p + "parametri n set " + sets + " from " + p +
              "parametri c where c.luna = $1 and c.anul = $2 and n.luna = $3 and n.anul = $4",
          {in.luna, in.anul, lunaNoua, anulNou});
        // ... and the law of the new period over those.
        q("select " + p + "parametri_lege($1, $2)", {lunaNoua, anulNou});
        q("update " + p + "parametri set procentoranoapte = case when $2 >= 2019 and coalesce(procentoranoapte, 0) < 25 "
              "then 25 else procentoranoapte end, cas_la_cadou = case when $2 >= 2016 then false else cas_la_cadou end "
              "where luna = $1 and anul = $2",
          {lunaNoua, anulNou});
    }

    // ---- step 2: the persons
    std::vector<Person> persons()
    {
        Result r = db.exec("select id, coalesce(nume, '') || ' ' || coalesce(prenume, '') from " + p + "personal order by nume, id");
        std::vector<Person> out;
        out.reserve(r.rows());
        for (int i = 0; i < r.rows(); ++i) out.push_back({std::stoll(r.text(i, 0)), r.text(i, 1)});
        return out;
    }

    // The statements of step 2 for the persons of $1 (an array of ids, in the order of the
    // persons' list); $2/$3 the closing month, $4/$5 the new one. The rows of the new month are
    // made lot by lot, kBatch persons of the array a lot, each lot's rows in the order of its
    // statement (so their ids are the same whether the persons come all at once or a lot at a
    // time, as they came before).
    std::vector<std::string> carryStatements()
    {
        const auto payCols = columnsOf("salarizare");
        Result par = db.execParams("select coalesce(nullif(n.zilelucratoare, 0), 21), coalesce(c.pastrareavans, false), "
                                   "coalesce(c.ini_tichete, false), coalesce(c.tipsalarizare, 0), coalesce(c.pastrezpensii, false), "
                                   "coalesce(c.idsporvechime, 0), coalesce(c.idsporfidelitate, 0) from " + p +
                                       "parametri n left join " + p +
                                       "parametri c on c.luna = $1 and c.anul = $2 where n.luna = $3 and n.anul = $4",
                                   {in.luna, in.anul, lunaNoua, anulNou});
        if (par.rows() == 0) throw DbError("Nu exista parametrii lunii " + std::to_string(lunaNoua) + "/" + std::to_string(anulNou));
        const std::string Z = par.text(0, 0);
        const bool pastrareAvans = rr::data::isBooleanTrueText(par.text(0, 1));
        const bool iniTichete = rr::data::isBooleanTrueText(par.text(0, 2));
        const int tipSalarizare = std::stoi(par.text(0, 3));
        const bool pastrezPensii = rr::data::isBooleanTrueText(par.text(0, 4));
        const std::string idVechime = par.text(0, 5), idFidelitate = par.text(0, 6);

        // who: the person, whether the section is active, the lot
        const std::string who =
            "select pe.id, pe.orepezi, pe.idcasaasigurari, pe.vechime_aa, pe.vechima_invatamant_aa, pe.tipcadru, "
            " coalesce(se.tip, 0) >= 1 as activ, (o.n - 1) / " + std::to_string(kBatch) + " as lot from unnest($1::int[]) "
            "with ordinality o (id, n) join " + p + "personal pe on pe.id = o.id left join " + p + "sectii se on se.id = pe.idsectie";
        std::vector<std::string> out;

        // Seniority: once per close, for the active persons employed in the closing month.
        auto adv = [](const std::string& ll, const std::string& aa) {
            return ll + " = case when coalesce(" + ll + ", 0) + 1 >= 12 then 0 else coalesce(" + ll + ", 0) + 1 end, " + aa +
                   " = coalesce(" + aa + ", 0) + case when coalesce(" + ll + ", 0) + 1 >= 12 then 1 else 0 end";
        };
        out.push_back("update " + p + "personal pe set " + adv("vechime_ll", "vechime_aa") + ", " +
                      adv("vechime_invatamant_ll", "vechima_invatamant_aa") + ", " + adv("vechime_munca_ll", "vechime_munca_aa") +
                      " from (select $2::int as l, $3::int as a) m where pe.id = any($1::int[]) "
                      "and exists (select 1 from " + p + "sectii se where se.id = pe.idsectie and coalesce(se.tip, 0) >= 1) "
                      "and (pe.dataangajarii is null or pe.dataangajarii < make_date(m.a, m.l, 1) + interval '1 month') "
                      "and (pe.dataplecarii is null or pe.dataplecarii >= make_date(m.a, m.l, 1))");

        // The new month's pay line.
        std::vector<std::pair<std::string, std::string>> cols;
        for (const auto& c : kCarriedPayColumns) cols.push_back({c, "coalesce(c." + c + (c == "intraog3" || c == "primeste_hrana" ? ", false)" : ", 0)")});
        if (in.pastrezAsig) cols.push_back({"sumacercetareacordata", "coalesce(c.sumacercetareacordata, 0)"});
        if (tipSalarizare == 7) cols.push_back({"sumacumul", "coalesce(c.sumacumul, 0)"});
        cols.push_back({"pensiiocupationale", pastrezPensii ? "coalesce(c.pensiiocupationale, 0)" : "0"});
        cols.push_back({"numartichete", iniTichete ? "0" : "coalesce(c.numartichete, 0)"});
        cols.push_back({"nrtichete_avans", iniTichete ? "0" : "coalesce(c.nrtichete_avans, 0)"});
        cols.push_back({"avans", pastrareAvans ? "case when w.activ then coalesce(c.avans, 0) else 0 end" : "0"});
        cols.push_back({"cassperantd", "case when coalesce(w.casigvirat, false) then 0 else coalesce(c.cassperantd, 0) + coalesce(c.cass, 0) end"});
        cols.push_back({"debit_anterior", "coalesce(c.debit_urmator, 0)"});
        cols.push_back({"zileco", "coalesce(c.zileco1, 0)"});
        cols.push_back({"zileco1", "coalesce(c.zileco2, 0)"});
        cols.push_back({"zileco2", "coalesce(c.zileco3, 0)"});
        cols.push_back({"sumaco", "coalesce(c.brutco1, 0)"});
        cols.push_back({"brutco1", "coalesce(c.brutco2, 0)"});
        cols.push_back({"brutco2", "coalesce(c.brutco3, 0)"});
        cols.push_back({"avanscoluni", "coalesce(nullif(c.avansco1, 0), c.avanscoluni1, 0)"});
        cols.push_back({"avanscoluni1", "coalesce(nullif(c.avansco2, 0), c.avanscoluni2, 0)"});
        cols.push_back({"avanscoluni2", "coalesce(c.avansco3, 0)"});
        // the hours of the month; a person without hours a day gets none
        cols.push_back({"orelucrate", "case when not w.activ then 0 when coalesce(c.zileco1, 0) > 0 then trunc((" + Z +
                                          " - c.zileco1) * coalesce(w.orepezi, 0) + 0.5) " +
                                          (in.initializarePontaj ? "else trunc(coalesce(w.orepezi, 0) * " + Z + " + 0.5) end"
                                                                 : "else 0 end")});
        for (const char* c : {"cususpendare", "imp_st", "cs_st"}) cols.push_back({c, "false"});
        for (const auto& c : kZeroedPayColumns) cols.push_back({c, "0"});
        std::string names, values, updates;
        for (const auto& [name, value] : cols) {
            if (!payCols.count(name)) continue;
            names += ", " + name;
            values += ", " + value;
            updates += (updates.empty() ? "" : ", ") + name + " = excluded." + name;
        }
        // The lines of a lot in the order the closing month's lines are stored in. The persons
        // are put in that order on narrow rows, each with the place of its closing line, and the
        // wide line is read at that place, row by row after the sort, which keeps the order:
        // sorting the wide rows themselves cost more than reading them (a join by the place
        // left to the planner hashed every line of the table instead).
        out.push_back("insert into " + p + "salarizare (idpers, luna, anul" + names + ") select w.id, $4, $5" + values +
                      " from (select w.*, c.ctid as linie, h.casigvirat from (" + who + ") w left join " + p +
                      "salarizare c on c.idpers = w.id and c.luna = $2 and c.anul = $3 "
                      "left join " + p + "casesanatate h on h.id = w.idcasaasigurari "
                      "order by w.lot, c.ctid, w.id) w left join lateral (select * from " + p +
                      "salarizare c where c.ctid = w.linie offset 0) c on true "
                      "order by w.lot, w.linie, w.id "
                      "on conflict (idpers, luna, anul) do update set " + updates);

        // Bonuses: every bonus of the closing month, the seniority one at the percent of the
        // person's new years; the seniority and fidelity bonuses added when due.
        const std::string percent = SeniorityPercentSql(p, "w.vechime_aa");
        const std::string hours = in.initializarePontaj || in.corvela
                                      ? "case when w.activ then trunc(coalesce(w.orepezi, 0) * " + Z + " + 0.5) else 0 end"
                                      : "0";
        const std::string whoPct = "select w.*, " + percent + " as pv from (" + who + ") w";
        out.push_back("delete from " + p + "persoanesporuri where idpers = any($1::int[]) and luna = $4 and anul = $5");
        // The three kinds of a lot one after the other, as the lot's three statements made them
        // (the added ones with the columns' defaults).
        out.push_back("insert into " + p + "persoanesporuri (idpers, luna, anul, idspor, procent, suma, net, nrore) "
                      "select id, $4, $5, idspor, procent, suma, net, nrore from ("
                      " select w.lot, 1 as kind, s.id as k, w.id, s.idspor, case when s.idspor = " + idVechime +
                      "  and w.pv <> 0 then w.pv else s.procent end as procent, s.suma, s.net, " + hours + " as nrore from (" + whoPct +
                      ") w join " + p + "persoanesporuri s on s.idpers = w.id and s.luna = $2 and s.anul = $3"
                      " union all"
                      " select w.lot, 2, w.id, w.id, " + idVechime + ", w.pv, 0, 0, 0 from (" + whoPct + ") w where w.pv <> 0 and " +
                      idVechime + " >= 1 and not exists (select 1 from " + p + "persoanesporuri s where s.idpers = w.id and "
                      "s.luna = $2 and s.anul = $3 and s.idspor = " + idVechime + ")"
                      " union all"
                      " select w.lot, 3, w.id, w.id, " + idFidelitate + ", 15, 0, 0, 0 from (" + who + ") w where "
                      "coalesce(w.vechima_invatamant_aa, 0) >= 10 and " + idFidelitate + " >= 1 and w.tipcadru = 2 and not exists "
                      "(select 1 from " + p + "persoanesporuri s where s.idpers = w.id and s.luna = $2 and s.anul = $3 and s.idspor = " +
                      idFidelitate + ")) x order by lot, kind, k");

        // Kept deductions, an instalment further on, with their monthly instalment.
        out.push_back("delete from " + p + "persoaneretineri where idpers = any($1::int[]) and luna = $4 and anul = $5");
        out.push_back("insert into " + p + "persoaneretineri (idpers, luna, anul, idretinere, procent, suma, sumaramasa, sumaesalonataluna) "
                      "select idpers, $4, $5, idretinere, procent, suma, sumaramasa, sumaesalonataluna from ("
                      " select w.lot, r.id as rid, r.idpers, r.idretinere, r.procent, r.sumaesalonataluna, "
                      "  case when k.esalonat then case when coalesce(r.sumaramasa, 0) > coalesce(r.sumaesalonataluna, 0) "
                      "   then coalesce(r.sumaesalonataluna, 0) else coalesce(r.sumaramasa, 0) end else r.suma end as suma, "
                      "  case when k.esalonat then case when coalesce(r.sumaramasa, 0) > coalesce(r.sumaesalonataluna, 0) "
                      "   then r.sumaramasa - coalesce(r.sumaesalonataluna, 0) else 0 end else r.sumaramasa end as sumaramasa "
                      " from (" + who + ") w join " + p + "persoaneretineri r on r.idpers = w.id join " + p +
                      "retineri k on k.id = r.idretinere and k.sepastreaza where r.luna = $2 and r.anul = $3) x "
                      "where coalesce(procent, 0) > 0 or coalesce(suma, 0) <> 0 order by lot, rid");
        return out;
    }

    // The array of the persons' ids, in their order.
    template <class It> static std::string idsOf(It first, It last)
    {
        std::string a = "{";
        for (auto it = first; it != last; ++it) a += (a.size() > 1 ? "," : "") + std::to_string(it->id);
        return a + "}";
    }

    // Runs the statements for the persons of `ids` under a savepoint; false, with the savepoint
    // rolled back, when one fails.
    bool tryRun(const std::vector<std::string>& statements, const std::string& ids)
    {
        const long long rowsBefore = rows;
        db.begin();
        try {
            for (const auto& s : statements) q(s, {ids, in.luna, in.anul, lunaNoua, anulNou});
            db.commit();
            return true;
        } catch (const DbError&) {
            db.rollback();
            rows = rowsBefore;
            return false;
        }
    }

    // Runs the statements for a batch of persons; when one fails, finds the person it failed on.
    void runBatch(const std::vector<std::string>& statements, const std::vector<Person>& batch)
    {
        auto runAll = [&](const std::string& ids) {
            for (const auto& s : statements) q(s, {ids, in.luna, in.anul, lunaNoua, anulNou});
        };
        db.begin();
        try {
            runAll(idsOf(batch.begin(), batch.end()));
            db.commit();
            return;
        } catch (const DbError& e) {
            db.rollback();
            const std::string batchError = e.what();
            for (size_t i = 0; i < batch.size(); ++i) {
                db.begin();
                try {
                    runAll(idsOf(batch.begin() + i, batch.begin() + i + 1));
                    db.commit();
                } catch (const DbError& one) {
                    db.rollback();
                    throw PersonError(batch[i], one.what());
                }
            }
            throw;
        }
    }

    struct PersonError {
        Person person;
        std::string message;
    };

    void step2()
    {
        step = 2;
        report({}, 0);
        const auto statements = carryStatements();
        const auto all = persons();
        // Everyone in one pass: each statement reads the closing month's rows once, not once a
        // lot. When it fails, lot by lot and then person by person, to find the person. The
        // rows of a pass are sorted into their lots in memory, at least 64 MB for it (at 4 MB the
        // pay lines' and bonuses' sorts went to disk, a third of their time at 10,000 persons).
        const std::string workMem = db.exec("select current_setting('work_mem')").scalar().value_or("4MB");
        db.exec("select set_config('work_mem', case when pg_size_bytes(current_setting('work_mem')) < 64 * 1024 * 1024 "
                "then '64MB' else current_setting('work_mem') end, true)");
        if (!all.empty() && !tryRun(statements, idsOf(all.begin(), all.end()))) {
            for (size_t at = 0; at < all.size(); at += kBatch) {
                const size_t end = std::min(all.size(), at + kBatch);
                std::vector<Person> batch(all.begin() + at, all.begin() + end);
                runBatch(statements, batch);
                report(batch.back().name, double(end) / all.size());
            }
        }
        db.execParams("select set_config('work_mem', $1, true)", {workMem});
        if (!all.empty()) report(all.back().name, 1.0);
        // Every social-aid beneficiary has a row of the new month.
        q("insert into " + p + "stat_social (idpers, luna, anul) select a.id, $1, $2 from " + p +
              "ajutor_social a where not exists (select 1 from " + p +
              "stat_social s where s.idpers = a.id and s.luna = $1 and s.anul = $2) order by a.id",
          {lunaNoua, anulNou});
        report({}, 1);
    }

    // ---- step 3: the month tables
    void step3()
    {
        step = 3;
        report({}, 0);
        // Accounts: one per (person, bank) of the closing month, as the latest of them holds it.
        const std::string latest = "select distinct on (c.idpers, c.idbanca) c.idpers, c.idbanca, c.simbol, c.nr_cont from " + p +
                                   "conturilabanci c join " + p +
                                   "personal pe on pe.id = c.idpers where c.luna = $1 and c.anul = $2 order by c.idpers, c.idbanca, c.id desc";
        q("update " + p + "conturilabanci n set simbol = l.simbol, nr_cont = l.nr_cont, sumaavans = 0, sumaprima = 0, "
              "sumasal13 = 0, sumalichidare = 0, sumastimulent = 0 from (" + latest + ") l where n.idpers = l.idpers and "
              "n.idbanca is not distinct from l.idbanca and n.luna = $3 and n.anul = $4",
          {in.luna, in.anul, lunaNoua, anulNou});
        // The new month's accounts already there are read once, before any is added: looked
        // up in the table itself, each lookup also met the rows this statement had just added
        // (not visible to it, but in the index), which a plan made on statistics older than the
        // month read by the month alone (7,500 accounts: 1.9 s instead of 30 ms).
        q("with n as materialized (select n.idpers, n.idbanca from " + p + "conturilabanci n where n.luna = $3 and n.anul = $4) "
              "insert into " + p + "conturilabanci (idpers, luna, anul, idbanca, simbol, nr_cont, sumaavans, sumaprima, sumasal13, "
              "sumalichidare, sumastimulent) select l.idpers, $3, $4, l.idbanca, l.simbol, l.nr_cont, 0, 0, 0, 0, 0 from (" + latest +
              ") l where not exists (select 1 from n where n.idpers = l.idpers and n.idbanca is not distinct from l.idbanca) "
              "order by l.idpers, l.idbanca",
          {in.luna, in.anul, lunaNoua, anulNou});
        report({}, 0.3);
        for (const char* t : {"d100", "d102"})
            q("update " + p + t + " set suma_datorata = 0, suma_deductibila = 0, suma_plata = 0, suma_recuperat = 0");
        for (const char* t : {"justificari", "asigurata", "asiguratb", "asiguratc", "asiguratd"}) q("delete from " + p + t);
        q("delete from " + p + "sdda where luna = $1 and anul = $2", {lunaNoua, anulNou});
        q("insert into " + p + "sdda (idpers, luna, anul, zile, venit, sumadeducere, somaj, cas, cass, impozit, salnet, restplata, "
              "luna_venit) select d.id, $1, $2, 1, 0, 0, 0, 0, 0, 0, 0, 0, case when d.tip = 16 then $3::int end from " + p +
              "dda d order by d.nume, d.prenume, d.id",
          {lunaNoua, anulNou, lunaNoua == 1 ? 12 : lunaNoua - 1});
        report({}, 0.6);
        // The passive section of expired fixed-term contracts, made once (the company's row is
        // locked, so no other close makes it meanwhile).
        std::string section = db.execParams("select id from " + p + "sectii where denumire = $1 order by id limit 1", {kPassiveSection})
                                  .scalar()
                                  .value_or("");
        if (section.empty())
            section = q("insert into " + p + "sectii (denumire, tip) values ($1, 0) returning id", {kPassiveSection}).scalar().value_or("");
        q("update " + p + "personal set idsectie = $1 where angajatperioadadeterminata and dataexpirarii < make_date($3, $2, 1) "
              "and idsectie is distinct from $1::int",
          {std::stoll(section), lunaNoua, anulNou});
        q("update " + p + "persoane_note set sumalichidare = 0, sumaprima = 0, sumasal13 = 0, sumaavans = 0");
        report({}, 0.8);
    }

    // After the commit: the statistics of the month tables the close filled (see
    // inchidere_luna_analizeaza). The month is closed whatever comes of it; without them the
    // plans wait for autovacuum.
    void analyze()
    {
        const std::string sql = "select " + p + "inchidere_luna_analizeaza()";
        const auto start = std::chrono::steady_clock::now();
        try {
            db.exec(sql);
        } catch (const DbError&) {
            // the close stands; autovacuum analyzes the tables later
        }
        if (timed) timed(step, sql, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), 0);
    }

    void paramsScript()
    {
        if (in.paramsScript.empty()) return;
        db.exec(rr::ReplaceText(in.paramsScript, ":schema", in.schema, false));
        report({}, 1);
    }
};

MonthClose::MonthClose(MonthCloseInput input) : in_(std::move(input)) {}

MonthCloseResult MonthClose::run()
{
    static const std::regex schemaName("salarii[0-9]{4,}");
    if (!std::regex_match(in_.schema, schemaName)) throw MonthCloseError("'" + in_.schema + "' nu este schema unei firme.", 0, {}, {});
    Run r(in_, progress, statementTimed);
    r.p = r.db.quoteIdentifier(in_.schema) + ".";
    std::tie(r.lunaNoua, r.anulNou) = NextMonth(in_.luna, in_.anul);
    try {
        r.db.open(in_.connection);
        r.db.exec("SET DateStyle TO 'ISO'");
        r.db.exec("SET search_path to " + r.db.quoteIdentifier(in_.schema) + ",public");
    } catch (const DbError& e) {
        throw MonthCloseError(std::string("Luna nu a fost inchisa: nu se poate deschide conexiunea.\n") + e.what(), 0, {}, e.what());
    }
    auto failed = [&](const std::string& person, const std::string& server) {
        try {
            while (r.db.transactionDepth() > 0) r.db.rollback();
        } catch (const std::exception&) {
            // the connection is gone: the server has dropped the transaction with it
        }
        std::string text = "Luna nu a fost inchisa: eroare la pasul " + std::to_string(r.step) + " din 3";
        if (!person.empty()) text += ", la salariatul " + person;
        text += ".\n" + server;
        return MonthCloseError(text, r.step, person, server);
    };
    try {
        rr::data::Transaction tx(r.db);
        r.lock();
        r.step1();
        r.moveMonth();
        r.step2();
        r.step3();
        r.paramsScript();
        tx.commit();
    } catch (const MonthCloseError&) {
        throw;
    } catch (const Run::PersonError& e) {
        throw failed(e.person.name + " (id " + std::to_string(e.person.id) + ")", e.message);
    } catch (const std::exception& e) {
        throw failed({}, e.what());
    }
    r.analyze();
    return {r.lunaNoua, r.anulNou, r.rows};
}

// ---------------------------------------------------------------- after the close

void RebindToCompanyMonth(rr::data::DataModules& modules)
{
    rr::data::Tdm& dm = modules.dm();
    Result row = dm.db.execParams("select luna, anul from public.scheme_salarii where id = $1", {dm.idFirma});
    if (row.rows() == 0) return;
    dm.setWorkingMonth(std::stoi(row.text(0, 0)), std::stoi(row.text(0, 1)));
    dm.db.exec("SET search_path to " + dm.db.quoteIdentifier(dm.numeSchema) + ",public");
    rr::data::BindSchema(dm, false, dm.binding());
    dm.tMonitor.refresh();
    dm.tMonitor.locate("id", {std::stoll(dm.idFirma)});
    dm.PrepareSalaryQuery();
    rr::data::BindSchema(modules.extra_dm(), false, dm.binding());
    rr::shell::PrepareWorkingMonth(modules);
}

} // namespace rr::payroll
