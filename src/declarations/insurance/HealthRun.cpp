// The health declaration on the server: what the run reads, the one transaction that writes
// it, and the six files of a house.

#include "declarations/insurance/HealthDeclaration.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "declarations/insurance/ReadingHelpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace rr::declarations::insurance {

namespace fs = std::filesystem;
using rr::data::DbError;
using rr::data::Value;

namespace {

using detail::boolean;
using detail::text;

bool isNull(const rr::data::Result& r, int row, const char* column)
{
    const int c = r.columnIndex(column);
    return c < 0 || r.isNull(row, c);
}
long long whole(const rr::data::Result& r, int row, const char* column)
{
    const std::string t = text(r, row, column);
    if (t.empty()) return 0;
    const std::optional<rr::Decimal> d = rr::Decimal::parse(t);
    return d ? d->round(0).raw() / rr::Decimal::kOne : 0;
}
rr::Decimal exact(const rr::data::Result& r, int row, const char* column)
{
    return rr::Decimal::parse(text(r, row, column)).value_or(rr::Decimal());
}
std::optional<rr::data::Date> date(const rr::data::Result& r, int row, const char* column)
{
    if (isNull(r, row, column)) return std::nullopt;
    return rr::data::parseDate(text(r, row, column));
}

// The columns of each table, with the types their values are read as.
using Column = TypedColumn;

const std::vector<Column> kHead = {{"ln", "integer"}, {"an", "integer"}, {"cf", "text"},
                                   {"rj", "text"},    {"rn", "text"},    {"ra", "text"}};
std::vector<Column> WithHead(std::vector<Column> rest)
{
    std::vector<Column> all = kHead;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}
const std::vector<Column> kA3a = WithHead({{"nume", "text"}, {"prenume", "text"}, {"cnp", "bigint"}, {"cat", "text"},
                                           {"ang", "date"}, {"pl", "date"}, {"sdl", "integer"}, {"svl", "integer"},
                                           {"nrep", "text"}, {"prep", "text"}, {"idcasaasigurari", "integer"}});
const std::vector<Column> kA3b = WithHead({{"cnp", "numeric"}, {"cnpc", "numeric"}, {"numec", "text"}, {"prenumec", "text"},
                                           {"tipc", "text"}, {"nrep", "text"}, {"prep", "text"},
                                           {"idcasaasigurari", "integer"}});
const std::vector<Column> kA3c = WithHead({{"cas_asig", "text"}, {"sdla", "integer"}, {"svta", "integer"},
                                           {"sdl_asig", "integer"}, {"svt_asig", "integer"}, {"nrep", "text"},
                                           {"prep", "text"}});
const std::vector<Column> kCm2 = {
    {"tipd", "integer"},      {"ln", "integer"},       {"an", "integer"},        {"den_ang", "text"},
    {"cui", "text"},          {"nr_crt", "integer"},   {"tip_rectif", "text"},   {"nume_asig", "text"},
    {"cnp", "text"},          {"cas_asig", "text"},    {"zi_lucrat", "integer"}, {"tot_zi_luc", "integer"},
    {"serie_ccm", "text"},    {"numar_ccm", "text"},   {"zi_pre_ang", "integer"}, {"zi_pre", "integer"},
    {"zi_fn", "integer"},     {"cod_indemn", "text"},  {"serie_ccm_", "text"},   {"numar_ccm_", "text"},
    {"fn", "integer"},        {"cod_urg", "text"},     {"cod_contag", "text"},   {"loc_pres", "text"},
    {"data_acord", "date"},   {"data_inc", "date"},    {"data_sf", "date"},      {"sum_ang", "integer"},
    {"cnp_copil", "text"},    {"baza_calc", "integer"}, {"zi_bz_calc", "integer"}, {"mzbci", "numeric"},
    {"me_nr", "text"}};
std::vector<Column> Cm1Columns()
{
    std::vector<Column> c = {{"cas_ang", "text"},   {"tipd", "integer"},      {"ln", "integer"},
                             {"an", "integer"},     {"den_ang", "text"},      {"cui", "text"},
                             {"reg_com", "text"},   {"nr_angaj", "integer"},  {"faambp", "integer"},
                             {"c_faambp", "integer"}, {"tot_sal_br", "integer"}, {"tot_contri", "integer"},
                             {"fond_contr", "integer"}};
    static const char* const kGroups[] = {"caz_g1",    "caz_g2",    "caz_g3",    "caz_g4",    "caz_g5",
                                          "zi_pre_g1", "zi_pre_g2", "zi_pre_g3", "zi_pre_g4", "zi_pre_g5",
                                          "zi_fn_g1",  "zi_fn_g2",  "zi_fn_g3",  "zi_fn_g4",  "zi_fn_g5",
                                          "fn_g1",     "fn_g2",     "fn_g3",     "fn_g4",     "fn_g5"};
    for (const char* g : kGroups) c.push_back({g, "integer"});
    for (const char* n : {"tot_zi_pre", "tot_sum", "tot_anter", "tot_cuant_", "compensat", "tot_virat", "tot_recup",
                          "adr_sect"})
        c.push_back({n, "integer"});
    for (const char* n : {"adr_loc", "adr_str", "adr_nr", "adr_bl", "adr_sc", "adr_et", "adr_ap", "adr_tel", "adr_jud",
                          "e_mail", "b1", "f1", "c1", "b2", "f2", "c2"})
        c.push_back({n, "text"});
    c.push_back({"data_lichi", "date"});
    return c;
}
// The contract lists, their texts cut to the widths of the temporary tables.
const std::vector<Column> kAn1 = {{"nume", "varchar(30)"}, {"prenume", "varchar(30)"}, {"cnp", "varchar(13)"},
                                  {"ang", "date"},         {"idcas", "int2"},          {"nrep", "varchar(30)"},
                                  {"prep", "varchar(30)"}, {"tip", "varchar(3)"}};
const std::vector<Column> kAn2 = {{"numec", "varchar(30)"}, {"prenumec", "varchar(30)"}, {"cnp", "varchar(13)"},
                                  {"cnpc", "varchar(30)"},  {"tipc", "varchar(3)"},     {"tip", "varchar(1)"},
                                  {"idcas", "int2"},        {"nrep", "varchar(30)"},    {"prep", "varchar(30)"}};

const char* const kCreateAn1 = "create temporary table tabela_an1( nume varchar(30),prenume varchar(30),cnp varchar(13),"
                               "ang date,idcas int2,nrep varchar(30),prep varchar(30),tip varchar(3))";
const char* const kCreateAn2 = "create temporary table tabela_an2( numec varchar(30),prenumec varchar(30),cnp varchar(13),"
                               "cnpc varchar(30),tipc varchar(3), tip varchar(1),idcas int2,nrep varchar(30),prep varchar(30))";

} // namespace

HealthRun FillHealthAnnexes(rr::data::Tdm& dm, bool corrective, bool recomputeHouseTotals, long long totAnter,
                            const std::function<void(const std::string&)>& progress)
{
    const std::string& p = dm.prefixSchema;
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    const bool visitor = rr::data::IsVisitor(dm);
    HealthInputs in;
    in.luna = luna;
    in.anul = anul;
    in.corrective = corrective;
    in.recomputeHouseTotals = recomputeHouseTotals;
    in.totAnter = totAnter;
    in.punePlecatiInZero = dm.settings.PunePlecatiInZero;
    in.progress = progress;

    rr::data::Transaction tx(dm.db);
    dm.db.execParams("select pg_advisory_xact_lock(hashtext($1))", {p + "declaratiesanatate"});

    const rr::data::Result par = dm.db.execParams(
        "select zilelucratoare, procentcci, procentcassangajat, procentcassangajator, salminim, sanatate_profit, "
        "tipsalarizare, ccifaracolaboratori, sanatatefaracodcivil from " + p + "parametri where luna = $1 and anul = $2 "
        "order by id limit 1",
        {luna, anul});
    if (!par.empty()) {
        in.zilelucratoare = int(whole(par, 0, "zilelucratoare"));
        in.procentcci = exact(par, 0, "procentcci");
        in.procentcassangajat = exact(par, 0, "procentcassangajat");
        in.procentcassangajator = exact(par, 0, "procentcassangajator");
        in.salminim = whole(par, 0, "salminim");
        in.sanatate_profit = boolean(par, 0, "sanatate_profit");
        in.tipsalarizare = int(whole(par, 0, "tipsalarizare"));
        in.ccifaracolaboratori = boolean(par, 0, "ccifaracolaboratori");
        in.sanatatefaracodcivil = boolean(par, 0, "sanatatefaracodcivil");
    }

    const rr::data::Result co = dm.db.execParams("select * from public.scheme_salarii where id = $1", {dm.idFirma});
    if (co.empty()) throw DbError("Firma nu a fost gasita");
    HealthCompany& c = in.company;
    c.numefirma = text(co, 0, "numefirma");
    c.cui = text(co, 0, "cui");
    c.registrucomertului = text(co, 0, "registrucomertului");
    c.localitate = text(co, 0, "localitate");
    c.strada = text(co, 0, "strada");
    c.nr = text(co, 0, "nr");
    c.bloc = text(co, 0, "bloc");
    c.scara = text(co, 0, "scara");
    c.etaj = text(co, 0, "etaj");
    c.apartament = text(co, 0, "apartament");
    c.telefon = text(co, 0, "telefon");
    c.email = text(co, 0, "email");
    c.b1 = text(co, 0, "b1");
    c.f1 = text(co, 0, "f1");
    c.c1 = text(co, 0, "c1");
    c.b2 = text(co, 0, "b2");
    c.f2 = text(co, 0, "f2");
    c.c2 = text(co, 0, "c2");
    c.sector = whole(co, 0, "sector");
    c.ziualichidarii = int(whole(co, 0, "ziualichidarii"));
    c.lichidareainluna = boolean(co, 0, "lichidareainluna");

    const rr::data::Result who = dm.db.exec("select p.nume, p.prenume from " + p + "responsabili r join " + p +
                                            "personal p on p.id = r.idpers where r.declaratie = 1 order by r.id limit 1");
    if (!who.empty()) in.signatory = std::make_pair(who.text(0, 0), who.text(0, 1));
    in.staffCount = std::stoll(dm.db.exec("select count(*) from " + p + "personal as p inner join " + p +
                                          "sectii as s on p.idsectie = s.id where (s.tip > 0)")
                                   .text(0, 0));

    const rr::data::Result houses = dm.db.exec(
        "select id, abreviere, sediu, casigvirat, sdla, svla, sdta, svta, sdl_asig, svt_asig from " + p +
        "casesanatate order by denumire, id" + (visitor ? "" : " for update"));
    for (int i = 0; i < houses.rows(); ++i) {
        HealthHouse h;
        h.id = whole(houses, i, "id");
        h.abreviere = text(houses, i, "abreviere");
        h.sediu = boolean(houses, i, "sediu");
        h.casigvirat = boolean(houses, i, "casigvirat");
        h.sdla = whole(houses, i, "sdla");
        h.svla = whole(houses, i, "svla");
        h.sdta = whole(houses, i, "sdta");
        h.svta = whole(houses, i, "svta");
        h.sdl_asig = whole(houses, i, "sdl_asig");
        h.svt_asig = whole(houses, i, "svt_asig");
        in.houses.push_back(std::move(h));
    }

    const rr::data::Result sections =
        dm.db.exec("select id, tip from " + p + "sectii where coalesce(tip, 0) > 0 order by denumire, id");
    for (int s = 0; s < sections.rows(); ++s) {
        HealthSection section;
        section.tip = int(whole(sections, s, "tip"));
        const rr::data::Result r = dm.db.execParams(
            "select idpers, cnp, nume, prenume, platestecass, salbrut, suma_cma, suma_cmr, suma_cml, suma_cmu, suma_cmru, "
            "participarelaprofit, stimulente, cass, cassperantv, tip_contract, tipcadru, zilecmfambp, zilecmriscu, zilecmu, "
            "zilecmbfunass, zile_st, zilenel, idcasaasigurari, dataangajarii, dataplecarii from " + p +
                "calcul_stat($1, $2, $3, 0, $4, 0)",
            {std::stoll(sections.text(s, 0)), luna, anul, dm.settings.sortareliste});
        section.rows.reserve(std::size_t(r.rows()));
        for (int i = 0; i < r.rows(); ++i) {
            HealthPayRow x;
            x.idpers = whole(r, i, "idpers");
            x.cnp = text(r, i, "cnp");
            x.nume = text(r, i, "nume");
            x.prenume = text(r, i, "prenume");
            x.platestecass = boolean(r, i, "platestecass");
            x.salbrut = whole(r, i, "salbrut");
            x.suma_cma = whole(r, i, "suma_cma");
            x.suma_cmr = whole(r, i, "suma_cmr");
            x.suma_cml = whole(r, i, "suma_cml");
            x.suma_cmu = whole(r, i, "suma_cmu");
            x.suma_cmru = whole(r, i, "suma_cmru");
            x.participarelaprofit = whole(r, i, "participarelaprofit");
            x.stimulente = whole(r, i, "stimulente");
            x.cass = whole(r, i, "cass");
            x.cassperantv = whole(r, i, "cassperantv");
            x.tip_contract = int(whole(r, i, "tip_contract"));
            x.tipcadru = int(whole(r, i, "tipcadru"));
            x.zilecmfambp = whole(r, i, "zilecmfambp");
            x.zilecmriscu = whole(r, i, "zilecmriscu");
            x.zilecmu = whole(r, i, "zilecmu");
            x.zilecmbfunass = whole(r, i, "zilecmbfunass");
            x.zile_st = whole(r, i, "zile_st");
            x.zilenel = whole(r, i, "zilenel");
            x.idcasaasigurari = whole(r, i, "idcasaasigurari");
            x.dataangajarii = date(r, i, "dataangajarii");
            x.dataplecarii = date(r, i, "dataplecarii");
            section.rows.push_back(std::move(x));
        }
        in.sections.push_back(std::move(section));
    }
    {
        const rr::data::Result r = dm.db.exec("select idpers, tip, seraporteazalacass, cnp, nume, prenume from " + p +
                                              "coasigurati order by idpers, nume, id");
        for (int i = 0; i < r.rows(); ++i)
            in.coInsured[whole(r, i, "idpers")].push_back(
                {int(whole(r, i, "tip")), boolean(r, i, "seraporteazalacass"), text(r, i, "cnp"), text(r, i, "nume"),
                 text(r, i, "prenume")});
    }
    {
        const rr::data::Result r = dm.db.execParams(
            "select * from " + p + "concediimedicale where luna = $1 and anul = $2 and not coalesce(dinaltaluna, false) order by id",
            {luna, anul});
        for (int i = 0; i < r.rows(); ++i) {
            HealthCertificate x;
            x.cod = text(r, i, "cod");
            x.rectificare = boolean(r, i, "rectificare");
            x.tipm = text(r, i, "tipm");
            x.serie = text(r, i, "serie");
            x.numar = text(r, i, "numar");
            x.seriei = text(r, i, "seriei");
            x.numari = text(r, i, "numari");
            x.codurgent = text(r, i, "codurgent");
            x.codcontag = text(r, i, "codcontag");
            x.loc_pres = text(r, i, "loc_pres");
            x.cnp_copil = text(r, i, "cnp_copil");
            x.nr_aviz = text(r, i, "nr_aviz");
            x.zilecmu = whole(r, i, "zilecmu");
            x.nrzile = whole(r, i, "nrzile");
            x.zilecma = whole(r, i, "zilecma");
            x.sumacma = whole(r, i, "sumacma");
            x.sumacmu = whole(r, i, "sumacmu");
            x.baza_calc = whole(r, i, "baza_calc");
            x.zi_bz_calc = whole(r, i, "zi_bz_calc");
            x.medie = exact(r, i, "medie");
            x.data_acord = date(r, i, "data_acord");
            x.dela = date(r, i, "dela");
            x.panala = date(r, i, "panala");
            in.certificates[whole(r, i, "idpers")].push_back(std::move(x));
        }
    }
    if (corrective) {
        const rr::data::Result r =
            dm.db.exec("select idpers, rectconcedii from " + p + "rectificari where idpers is not null");
        for (int i = 0; i < r.rows(); ++i) in.rectconcedii[whole(r, i, "idpers")] = boolean(r, i, "rectconcedii");
    }
    {
        const rr::data::Result r = dm.db.execParams(
            "select id, idcasaasigurari, sanatate, nume, prenume, cnp, date_angajarii from " + p +
                "calcul_stat_ajutor_social($1, $2) where sanatate > 0",
            {luna, anul});
        for (int i = 0; i < r.rows(); ++i)
            in.socialAid.push_back({whole(r, i, "id"), whole(r, i, "idcasaasigurari"), whole(r, i, "sanatate"),
                                    text(r, i, "nume"), text(r, i, "prenume"), text(r, i, "cnp"),
                                    date(r, i, "date_angajarii")});
        if (!in.socialAid.empty()) {
            const rr::data::Result d =
                dm.db.exec("select idpers, tip, cnp, nume, prenume from " + p + "coasigurati_sociali order by id");
            for (int i = 0; i < d.rows(); ++i)
                in.socialCoInsured[whole(d, i, "idpers")].push_back(
                    {int(whole(d, i, "tip")), false, text(d, i, "cnp"), text(d, i, "nume"), text(d, i, "prenume")});
        }
    }

    HealthRun run;
    run.luna = luna;
    run.anul = anul;
    {
        std::string cui = c.cui;
        while (!cui.empty() && std::isspace((unsigned char)cui.back())) cui.pop_back();
        std::size_t i = 0;
        while (i < cui.size() && std::isspace((unsigned char)cui[i])) ++i;
        run.cui = cui.substr(i);
    }
    run.figures = ComputeHealth(in);
    const HealthFigures& f = run.figures;

    if (!visitor) {
        for (const char* t : {"a3a", "a3b", "a3c", "cm1", "cm2"}) dm.db.exec("delete from " + p + t);
        InsertRowsAsJson(dm.db, p + "a3a", kA3a, f.a3a);
        InsertRowsAsJson(dm.db, p + "a3b", kA3b, f.a3b);
        InsertRowsAsJson(dm.db, p + "a3c", kA3c, f.a3c);
        InsertRowsAsJson(dm.db, p + "cm1", Cm1Columns(), {f.cm1});
        InsertRowsAsJson(dm.db, p + "cm2", kCm2, f.cm2);
        if (dm.db.exec("select to_regclass('pg_temp.tabela_an1') is null").text(0, 0) == "t") dm.db.exec(kCreateAn1);
        else dm.db.exec("delete  from tabela_an1");
        if (dm.db.exec("select to_regclass('pg_temp.tabela_an2') is null").text(0, 0) == "t") dm.db.exec(kCreateAn2);
        else dm.db.exec("delete from tabela_an2");
        std::vector<Row> an1 = f.an1, an2 = f.an2;
        for (auto* list : {&an1, &an2})
            for (Row& r : *list)
                for (auto& [name, v] : r)
                    if (const auto* s = std::get_if<std::string>(&v.storage())) {
                        const std::size_t width = name == "cnp" ? 13 : name == "tip" ? 1 : name == "tipc" ? 3 : 30;
                        if (s->size() > width) v = std::string(*s).substr(0, width);
                    }
        InsertRowsAsJson(dm.db, "tabela_an1", kAn1, an1);
        InsertRowsAsJson(dm.db, "tabela_an2", kAn2, an2);
        if (recomputeHouseTotals)
            for (const HealthHouse& h : f.houses)
                dm.db.execParams("update " + p +
                                     "casesanatate set sdla = $2, svla = $3, sdl_asig = $4, svt_asig = $5 where id = $1",
                                 {h.id, h.sdla, h.svla, h.sdl_asig, h.svt_asig});
    }
    const rr::data::Result ops = dm.db.exec("select * from " + p + "opsanatate order by id");
    for (int i = 0; i < ops.rows(); ++i) {
        Row o;
        for (const char* col : {"nrop", "tippl"})
            if (!isNull(ops, i, col)) o[col] = text(ops, i, col);
        if (const auto d = date(ops, i, "dataop")) o["dataop"] = *d;
        if (!isNull(ops, i, "valop")) o["valop"] = exact(ops, i, "valop");
        run.orders.push_back(std::move(o));
    }
    if (!visitor) {
        tx.commit();
        // the houses' dataset shows the sums just written
        if (recomputeHouseTotals && dm.tCaseAsigurari.state() == rr::data::DatasetState::Browse) dm.tCaseAsigurari.refresh();
    }
    return run;
}

// ---------------------------------------------------------------- the files

std::vector<std::string> HealthFileNames(int luna, int anul, const std::string& cui)
{
    if (cui.empty() || cui.find('/') != std::string::npos || cui.find('\\') != std::string::npos ||
        cui.find("..") != std::string::npos)
        throw DbError("Codul fiscal al firmei nu poate numi un fisier: '" + cui + "'");
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%02d%02d_", luna % 100, ((anul % 100) + 100) % 100);
    std::vector<std::string> out;
    for (const char* prefix : {"1a", "1b", "1c", "a1", "a2", "pl"}) out.push_back(prefix + std::string(suffix) + cui + ".dbf");
    return out;
}

namespace {

// The template of the name in the folder, the name matched without regard to case.
std::string TemplateOf(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string file = e.path().filename().string();
        if (rr::data::iequals(file, name + ".dbf")) return e.path().string();
    }
    return (fs::path(folder) / (name + ".dbf")).string();   // missing: the save says so
}

std::vector<Row> OfHouse(const std::vector<Row>& rows, long long house)
{
    std::vector<Row> out;
    for (const Row& r : rows) {
        const auto it = r.find("idcasaasigurari");
        if (it != r.end() && !it->second.isNull() && std::get<std::int64_t>(it->second.storage()) == house) out.push_back(r);
    }
    return out;
}

} // namespace

void SaveHealthFiles(const HealthRun& run, long long house, const std::string& templateFolder, const std::string& folder)
{
    const std::vector<std::string> names = HealthFileNames(run.luna, run.anul, run.cui);
    const HealthFigures& f = run.figures;
    std::vector<DeclarationFile> files(6);
    const char* const templates[6] = {"3A", "3B", "3C", "a1", "a2", "pl"};
    for (int i = 0; i < 6; ++i) {
        files[std::size_t(i)].templatePath = TemplateOf(templateFolder, templates[i]);
        files[std::size_t(i)].target = names[std::size_t(i)];
    }
    files[0].rows = OfHouse(f.a3a, house);
    files[1].rows = OfHouse(f.a3b, house);
    files[2].rows = f.a3c;
    files[3].rows = {f.cm1};
    files[4].rows = f.cm2;
    files[4].refusal = [](const Row& r, const std::string& field) {
        const auto it = r.find("nume_asig");
        return "campul" + field + " la " + (it == r.end() ? std::string() : DeclarationValueText(it->second));
    };
    files[5].rows = run.orders;
    files[5].adjust = [&run](Row& r) {
        r["an"] = run.anul;
        r["ln"] = run.luna;
        r["cui"] = run.cui;
    };
    WriteDeclarationFiles(files, folder);
}

} // namespace rr::declarations::insurance
