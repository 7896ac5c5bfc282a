#include "lists/SupportLists.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/StagedFile.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "declarations/d112/DeclarationDocument.h"
#include "ground/Decimal.h"
#include "ground/Define.h"
#include "ground/JsonText.h"

#include <cstdio>
#include <filesystem>

namespace rr::lists {

using rr::data::FieldDef;
using rr::data::FieldType;
using rr::data::Query;
using rr::data::Value;
using rr::declarations::d112::DeclarationDocument;

namespace {

constexpr int kConvention = 27;   // tip_asigurat of a person paid under a convention

std::string personFilter(int filter)
{
    switch (filter) {
    case 0: return " and pers.tip_asigurat is distinct from 27";
    case 1: return " and pers.tip_asigurat = 27";
    default: return " ";
    }
}

// personal.urban is a text: "t", "true" or "1" is urban.
std::string urbanSql() { return "(lower(btrim(coalesce(pers.urban, ''))) in ('t', 'true', '1'))"; }

struct Closed {
    Query& q;
    ~Closed() { q.close(); }
};

void bindMonth(Query& q, const rr::data::Tdm& dm)
{
    q.paramByName("luna") = Value(dm.lunaCurenta);
    q.paramByName("anul") = Value(dm.anulCurent);
}

// Whole-number texts of the documents: a server number rounded half up, without decimals.
std::string whole(const rr::data::Field& f)
{
    const rr::Decimal d = f.asDecimal();
    return d.toString(0);
}

long long wholeValue(const rr::data::Field& f)
{
    const std::string t = whole(f);
    return t.empty() ? 0 : std::stoll(t);
}

pugi::xml_node element(pugi::xml_node parent, const char* name, const std::string& text)
{
    pugi::xml_node n = parent.append_child(name);
    if (!text.empty()) n.text().set(text.c_str());
    return n;
}

pugi::xml_node group(pugi::xml_node parent, const char* name) { return parent.append_child(name); }

// An XFA header element: no content, the namespace of XFA data and the data-group mark.
void header(pugi::xml_node parent, const char* name)
{
    pugi::xml_node n = parent.append_child(name);
    DeclarationDocument::set(n, "xmlns:xfa", kXfaNamespace);
    DeclarationDocument::set(n, "xfa:dataNode", "dataGroup");
}

std::string two(int n)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n % 100);
    return b;
}

// Leading and trailing blanks (and control characters) removed.
std::string trimmed(const std::string& t)
{
    std::size_t a = 0, b = t.size();
    while (a < b && static_cast<unsigned char>(t[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(t[b - 1]) <= ' ') --b;
    return t.substr(a, b - a);
}

bool startsFrom(const rr::data::Tdm& dm, int luna, int anul)
{
    return dm.anulCurent > anul || (dm.anulCurent == anul && dm.lunaCurenta >= luna);
}

} // namespace

long long JsonWholeNumber(const std::string& json, const std::string& key, const std::string& who)
{
    const std::string v = rr::JsonGetValue(json, key);
    if (v.empty()) return 0;
    std::size_t i = v[0] == '-' ? 1 : 0;
    bool ok = i < v.size() && v.size() - i <= 15;
    for (std::size_t k = i; ok && k < v.size(); ++k) ok = v[k] >= '0' && v[k] <= '9';
    if (!ok) throw NotWholeNumber{"Valoarea \"" + v + "\" a campului " + key + " la " + who + " nu este un numar intreg"};
    return std::stoll(v);
}

long long Order457Amount(long long oreEfectiv, long long oreLucratoare, long long base)
{
    if (oreLucratoare <= 0 || oreEfectiv <= 0 || base <= 0) return 0;
    const long long ef = oreEfectiv < oreLucratoare ? oreEfectiv : oreLucratoare;
    // floor(ef / L x base x 0.415 + 0.5) = floor((2 x ef x base x 415 + 1000 L) / (2000 L))
    return (2 * ef * base * 415 + 1000 * oreLucratoare) / (2000 * oreLucratoare);
}

SupportLists::SupportLists(rr::data::Tdm& dm)
    : dm_(dm),
      memST_(std::make_unique<rr::data::MemoryDataset>(
          "memDataAngajatST",
          std::vector<FieldDef>{{"nume", FieldType::Text}, {"cnp", FieldType::Text}, {"zile_st", FieldType::LargeInt},
                                {"suma_st", FieldType::LargeInt}, {"cas_st", FieldType::LargeInt},
                                {"cass_st", FieldType::LargeInt}, {"imp_st", FieldType::LargeInt},
                                {"net_st", FieldType::LargeInt}})),
      memL19_(std::make_unique<rr::data::MemoryDataset>(
          "memDataAngajat",
          std::vector<FieldDef>{{"nume", FieldType::Text}, {"cnp", FieldType::Text}, {"numep", FieldType::Text},
                                {"cnpp", FieldType::Text}, {"numec", FieldType::Text}, {"cnpc", FieldType::Text},
                                {"salbrut", FieldType::LargeInt}, {"perioada", FieldType::Text},
                                {"zile_lg192020", FieldType::LargeInt}, {"suma_lg192020", FieldType::LargeInt},
                                {"cas_lg192020", FieldType::LargeInt}, {"cass_lg192020", FieldType::LargeInt},
                                {"dedeq_lg192020", FieldType::LargeInt}, {"imp_lg192020", FieldType::LargeInt},
                                {"net_lg192020", FieldType::LargeInt}}))
{
}

SupportLists::~SupportLists() = default;

void SupportLists::say(const std::string& text)
{
    if (prompts.message) prompts.message(text);
}

void SupportLists::overlaid(const std::function<void()>& step)
{
    if (underOverlay) underOverlay(step);
    else step();
}

void SupportLists::report(const std::string& name, rr::data::Dataset* rows, const ReportParams& params)
{
    rr::data::LogUsage(dm_, name, "ShowRaport");
    if (runReport) runReport(name + ".fr3", rows, params);
}

std::string SupportLists::ProposedName(const char* pattern) const
{
    std::tm t{};
    if (now) t = now();
    else {
        const std::time_t s = std::time(nullptr);
        localtime_r(&s, &t);
    }
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
    const std::string company = rr::SafeIdentifier(dm_.tMonitor.field("numefirma").asString());
    const std::string time = rr::SafeIdentifier(clock);
    std::vector<char> out(company.size() + time.size() + std::string(pattern).size() + 64);
    std::snprintf(out.data(), out.size(), pattern, company.c_str(), dm_.anulCurent % 10000, dm_.lunaCurenta % 100,
                  t.tm_mday % 100, (t.tm_mon + 1) % 100, (t.tm_year + 1900) % 10000, time.c_str());
    return out.data();
}

void SupportLists::exportXml(const char* pattern, bool overlay, const char* emptyMessage,
                             const std::function<int(pugi::xml_node form1)>& build)
{
    if (!prompts.saveFile) return;
    const auto path = prompts.saveFile(ProposedName(pattern));
    if (!path || path->empty()) return;
    std::error_code ec;
    if (std::filesystem::exists(*path, ec)) {
        const std::string question = "SALVARE DATE\nFisierul " + *path + " exista!\nDoriti sa-l suprascrieti?";
        if (!prompts.yesNo || !prompts.yesNo(question)) return;
    }
    bool saved = false;
    int rows = 0;
    std::string failure;
    auto write = [&] {
        DeclarationDocument doc;
        pugi::xml_node decl = doc.document().append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        pugi::xml_node root = doc.document().append_child("form1");
        rows = build(root);
        saved = rr::data::writeFileAtomically(*path, doc.text(), failure);
    };
    if (overlay) overlaid(write);
    else write();
    if (!saved) {
        if (prompts.error) prompts.error("Eroare export\n" + failure);
        return;
    }
    say(rows == 0 && emptyMessage ? emptyMessage : kExportDone);
}

// ---------------------------------------------------------------- N: technical unemployment

std::string SupportLists::BeneficiariesSql(const std::string& p, int filter)
{
    const std::string u = urbanSql();
    // One decision a person: the one whose period covers the month, else the latest before it.
    return "with luna as (select make_date(:anul, :luna, 1) as d1, (make_date(:anul, :luna, 1) + interval '1 month' - interval '1 day')::date as d2)"
           " select s.nume || ' ' || s.prenume as numetot, s.tarifar as sbb,"
           " coalesce(nullif(pers.nr_contract, ''), '...') || case when coalesce(pers.serie_contract, '') = '' then '-.. / .. / ....'"
           " else '-' || pers.serie_contract end as da,"
           " (case when pd.dela is null then '.. / .. / ....' else to_char(pd.dela,'DD/MM/YYYY') end) as ds,"
           " case when pd.dela is null then (:anul)::text || '-' || (:luna)::text || '-01' else to_char(pd.dela, 'YYYY-MM-DD') end as ds_exp,"
           " substring(pers.isced from 7 for 2) as educatie,"
           " case when " + u + " then 'urban' else 'rural' end as resedinta,"
           " case when " + u + " then 1 else 2 end as resedinta_cod,"
           " pers.nr_contract, pers.serie_contract, pers.isced, pers.urban, pers.idsectie,"
           " pd.id as iddecizie, pd.nr as nr_decizie, pd.data as data_decizie, pd.dela, pd.panala, s.*"
           " from " + p + "calcul_stat(0, :luna, :anul, 0, 0, 1) as s join " + p + "personal as pers on pers.id = s.idpers"
           " cross join luna"
           " join lateral (select d.* from " + p + "personal_decizii as d where d.idpers = pers.id and d.tip = 'Somaj tehnic'"
           " order by (d.dela <= luna.d2 and coalesce(d.panala, luna.d2) >= luna.d1) desc, (d.dela <= luna.d2) desc nulls last,"
           " d.dela desc nulls last, d.id desc limit 1) as pd on true"
           " where s.zile_st > 0" + personFilter(filter) + " order by s.nume, s.prenume, s.idpers";
}

std::string SupportLists::UncollectedSql(const std::string& p, int filter)
{
    return "select pers.nume|| ' ' ||pers.prenume as numetot, pers.cnp, s.myjson from " + p + "personal as pers, " + p +
           "calcul_stat(0, :luna, :anul, 0, 0, 1) as s, " + p +
           "salarizare as sal where s.idpers = pers.id and sal.idpers = pers.id and sal.zile_st > 0"
           " and sal.incasat_st is not true and sal.luna = :luna and sal.anul = :anul" + personFilter(filter) +
           " order by pers.nume, pers.prenume, pers.id";
}

std::string SupportLists::TransfersSql(const std::string& p)
{
    return "select pers.tip_asigurat, pers.nume|| ' ' ||pers.prenume as numetot, pers.cnp, s.myjson from " + p +
           "personal as pers, " + p + "calcul_stat(0, :luna, :anul, 0, 0, 1) as s, " + p +
           "salarizare as sal where s.idpers = pers.id and sal.idpers = pers.id and sal.zile_st > 0"
           " and sal.luna = :luna and sal.anul = :anul order by pers.nume, pers.prenume, pers.id";
}

std::string SupportLists::Order457Sql(const std::string& p)
{
    // The suspension days of the months from March 2020 to the month before, in the same
    // statement; the rows by name.
    return "select pers.id as idpers, pers.nume || ' ' || pers.prenume as numeprenume, pers.cnp,"
           " substring(pers.isced from 7 for 2) as educatie,"
           " case when " + urbanSql() + " then 1 else 2 end as resedinta, pers.orepezi, sal.tarifar as salariubaza,"
           " cast(:w * coalesce(pers.orepezi, 0) as integer) as orelucratoare,"
           " CAST((coalesce(sal.orelucrate, 0) + (coalesce(sal.zileco, 0) + coalesce(sal.zilecmu, 0) + coalesce(sal.zilecmriscu, 0))"
           " * coalesce(pers.orepezi, 0)) as integer) as oreefectiv, z.zilesuspendare"
           " from " + p + "personal as pers join " + p + "sectii as sec on sec.id = pers.idsectie join " + p +
           "salarizare as sal on sal.idpers = pers.id and sal.anul = :anul and sal.luna = :luna"
           " left join lateral (select sum(x.zile_st) as zilesuspendare from " + p + "salarizare as x"
           " where x.idpers = pers.id and x.zile_st > 0 and x.anul * 100 + x.luna >= 202003"
           " and x.anul * 100 + x.luna < :anul * 100 + :luna having count(*) > 0) as z on true"
           " where sec.tip >= 1 order by pers.nume, pers.prenume, pers.id";
}

void SupportLists::Oug30()
{
    if (!startsFrom(dm_, 3, 2020)) {
        say(kFromMarch2020);
        return;
    }
    if (!prompts.choose) return;
    const auto action = prompts.choose({"Lista beneficiarilor", "Stat somaj tehnic sume neincasate", "Lista viramente somaj tehnic",
                                        "Repunere ca neincasat a somajului tehnic la toti salariatii",
                                        "Export xml OUG 92/2020 - 41.5%"},
                                       nullptr);
    if (!action) return;
    try {
        switch (*action) {
        case 0: beneficiaries(); break;
        case 1: {
            const auto who = prompts.choose({"Salariati", "Conventii", "Impreuna"}, nullptr);
            if (who) uncollected(*who);
            break;
        }
        case 2: transfers(); break;
        case 3: reset(); break;
        case 4: order457(); break;
        default: break;
        }
    } catch (const NotWholeNumber& e) {
        dm_.qManevra.close();
        if (prompts.error) prompts.error(e.text);
    }
}

void SupportLists::beneficiaries()
{
    std::string date = kListDate;
    const auto who = prompts.choose({"Salariati", "Conventii"}, &date);
    if (!who) return;
    const std::string listDate = date != kListDate ? date : std::string();
    int kind = 0;
    if (*who == 0) {
        const auto k = prompts.choose({"Lista tip 1", "Lista tip 2", "Export xml"}, nullptr);
        if (!k) return;
        kind = *k;
    }
    Query& q = dm_.qManevra;
    q.close();
    Closed closed{q};
    overlaid([&] {
        q.setSql(BeneficiariesSql(dm_.prefixSchema, *who));
        bindMonth(q, dm_);
        q.open();
    });
    if (q.isEmpty()) {
        say(kNoTechnicalUnemployment);
        return;
    }
    const ReportParams params{{"param1", listDate}, {"param100", dm_.tParametrii.field("caen").asString()}};
    if (*who == 1) report(kAnnexConvReport, &q, params);
    else if (kind == 0) report(kAnnex1Report, &q, params);
    else if (kind == 1) report(kAnnex2Report, &q, params);
    else WriteOug30ListXml();
}

void SupportLists::WriteOug30ListXml()
{
    Query& q = dm_.qManevra;
    rr::data::Dataset& m = dm_.tMonitor;
    exportXml(kOug30Pattern, false, nullptr, [&](pugi::xml_node form1) {
        pugi::xml_node lista = group(form1, "lista");
        element(lista, "formValid", "FORMULAR NEVALID");
        element(lista, "angajator", m.field("numefirma").asString());
        element(lista, "cui", trimmed(m.field("cui").asString()));
        pugi::xml_node table = group(lista, "Table1");
        header(table, "headerRow");
        int n = 0;
        // the columns found once: a field reads the current row
        const rr::data::Field numetot = q.field("numetot"), cnp = q.field("cnp"), educatie = q.field("educatie"),
                              resedinta = q.field("resedinta_cod"), sbb = q.field("sbb"), data = q.field("ds_exp"),
                              zile = q.field("zile_st"), suma = q.field("suma_st");
        for (q.first(); !q.eof(); q.next()) {
            pugi::xml_node row = group(table, "Row1");
            element(row, "itemNr", std::to_string(++n));
            element(row, "description", numetot.asString());
            element(row, "CNP", cnp.asString());
            element(row, "educatie", educatie.asString());
            element(row, "resedinta", resedinta.asString());
            element(row, "salariu", whole(sbb));
            element(row, "data", data.asString());
            element(row, "zile", whole(zile));
            element(row, "amount", whole(suma));
        }
        return n;
    });
}

void SupportLists::uncollected(int filter)
{
    Query& q = dm_.qManevra;
    q.close();
    Closed closed{q};
    overlaid([&] {
        q.setSql(UncollectedSql(dm_.prefixSchema, filter));
        bindMonth(q, dm_);
        q.open();
    });
    if (q.isEmpty()) {
        say(kNoUncollected);
        return;
    }
    rr::data::Dataset& mem = *memST_;
    mem.close();
    mem.open();
    for (q.first(); !q.eof(); q.next()) {
        const std::string who = q.field("numetot").asString();
        const std::string json = q.field("myjson").asString();
        mem.append();
        mem.field("nume") = Value(who);
        mem.field("cnp") = Value(q.field("cnp").asString());
        for (const char* key : {"zile_st", "suma_st", "cas_st", "cass_st", "imp_st", "net_st"})
            mem.field(key) = Value(JsonWholeNumber(json, key, who));
        mem.post();
    }
    q.close();
    mem.first();
    report(kUncollectedReport, &mem, {});
}

void SupportLists::transfers()
{
    Query& q = dm_.qManevra;
    q.close();
    Closed closed{q};
    overlaid([&] {
        q.setSql(TransfersSql(dm_.prefixSchema));
        bindMonth(q, dm_);
        q.open();
    });
    if (q.isEmpty()) {
        say(kNoTransfers);
        return;
    }
    long long t[6] = {0, 0, 0, 0, 0, 0};
    for (q.first(); !q.eof(); q.next()) {
        const std::string who = q.field("numetot").asString();
        const std::string json = q.field("myjson").asString();
        const int base = !q.field("tip_asigurat").isNull() && q.field("tip_asigurat").asInteger() == kConvention ? 3 : 0;
        t[base] += JsonWholeNumber(json, "cas_st", who);
        t[base + 1] += JsonWholeNumber(json, "cass_st", who);
        t[base + 2] += JsonWholeNumber(json, "imp_st", who);
    }
    const long long employees = t[0] + t[1] + t[2], conventions = t[3] + t[4] + t[5];
    ReportParams params{{"param1", std::to_string(t[0])},         {"param2", std::to_string(t[1])},
                        {"param3", std::to_string(t[2])},         {"param4", std::to_string(employees)},
                        {"param5", std::to_string(t[3])},         {"param6", std::to_string(t[4])},
                        {"param7", std::to_string(t[5])},         {"param8", std::to_string(conventions)},
                        {"param9", std::to_string(employees + conventions)}};
    q.close();
    report(kTransfersReport, nullptr, params);
}

void SupportLists::reset()
{
    if (rr::data::IsVisitor(dm_)) {
        say(kResetRefused);
        return;
    }
    if (!prompts.yesNo || !prompts.yesNo(kResetQuestion)) return;
    {
        rr::data::Transaction tx(dm_.db);
        dm_.db.execParams("update " + dm_.prefixSchema + "salarizare set incasat_st = 'f' where anul = $1 and luna = $2",
                          {Value(dm_.anulCurent), Value(dm_.lunaCurenta)});
        tx.commit();
    }
    say(kResetDone);
}

void SupportLists::order457()
{
    Query& q = dm_.qManevra;
    q.close();
    Closed closed{q};
    overlaid([&] {
        q.setSql(Order457Sql(dm_.prefixSchema));
        bindMonth(q, dm_);
        q.paramByName("w") = Value(dm_.tParametrii.field("zilelucratoare").isNull() ? 0 : wholeValue(dm_.tParametrii.field("zilelucratoare")));
        q.open();
    });
    if (q.isEmpty()) {
        say(kNoOrder457);
        return;
    }
    WriteOrder457Xml();
}

void SupportLists::WriteOrder457Xml()
{
    Query& q = dm_.qManevra;
    rr::data::Dataset& m = dm_.tMonitor;
    exportXml(kOrder457Pattern, true, kExportEmpty, [&](pugi::xml_node form1) {
        // the county's code, by its name bound
        std::string county;
        bool countyFound = false;
        {
            const auto r = dm_.db.execParams("select substring(cod from 1 for 2) as cod from " + dm_.prefixSchema +
                                                 "judete where nume = $1 order by id limit 1",
                                             {Value(m.field("judet").asString())});
            if (!r.empty()) {
                countyFound = true;
                county = r.text(0, 0);
            }
        }
        const long long salmediu = wholeValue(dm_.tParametrii.field("salmediu"));
        const std::string name = m.field("numefirma").asString(), cui = trimmed(m.field("cui").asString());
        const std::string director = m.field("directorgeneral").asString();
        auto address = [&](pugi::xml_node parent) {
            pugi::xml_node a = group(parent, "adresaAngajator");
            element(a, "localitate", m.field("localitate").asString());
            element(a, "str", m.field("strada").asString());
            element(a, "nr", m.field("nr").asString());
            if (countyFound) element(a, "judet", county);
        };
        auto signature = [&](pugi::xml_node parent) { element(group(parent, "semnatura"), "semnName", director); };

        pugi::xml_node decl = group(form1, "declaratie");
        element(decl, "declarantName", director);
        element(decl, "angajatorName", name);
        element(decl, "cuiAngajator", cui);
        address(decl);
        pugi::xml_node contact = group(decl, "contactAngajator");
        element(contact, "telefon", m.field("telefon").asString());
        element(contact, "email", m.field("email").asString());
        element(decl, "a", "1");
        signature(decl);

        pugi::xml_node cerere = group(form1, "cerere");
        element(cerere, "denAngajator", name);
        element(cerere, "cuiAngajator", cui);
        element(cerere, "iban", m.field("c1").asString());
        element(cerere, "banca", m.field("b1").asString());
        element(cerere, "telefon", m.field("telefon").asString());
        element(cerere, "email", m.field("email").asString());
        if (countyFound) element(cerere, "judet", county);
        element(cerere, "rprName", director);
        element(cerere, "angajatorName", name);
        address(cerere);
        element(cerere, "selectDepunere", "1");
        signature(cerere);

        pugi::xml_node lista = group(form1, "lista");
        element(lista, "denAngajator", name);
        element(lista, "cuiAngajator", cui);
        pugi::xml_node page = group(lista, "page");
        header(page, "headerSF");
        element(page, "an_r", std::to_string(dm_.anulCurent));
        signature(page);
        pugi::xml_node luna = group(page, "lunaTabel");
        element(group(luna, "listaLuna"), "luna", std::to_string(dm_.lunaCurenta));
        pugi::xml_node table = group(luna, "Table1");
        header(table, "HeaderRow");

        int n = 0;
        long long total = 0;
        for (q.first(); !q.eof(); q.next()) {
            if (q.field("zilesuspendare").isNull()) continue;
            const long long salariu = wholeValue(q.field("salariubaza"));
            const long long base = salmediu < salariu ? salmediu : salariu;
            const long long L = wholeValue(q.field("orelucratoare")), ef = wholeValue(q.field("oreefectiv"));
            const long long amount = Order457Amount(ef, L, base);
            pugi::xml_node row = group(table, "Row1");
            element(row, "itemNr", std::to_string(++n));
            element(row, "numePrenume", q.field("numeprenume").asString());
            element(row, "CNP", q.field("cnp").asString());
            element(row, "educatie", q.field("educatie").asString());
            element(row, "resedinta", q.field("resedinta").asString());
            element(row, "salariuBaza", std::to_string(salariu));
            element(row, "oreLucratoare", std::to_string(L));
            element(row, "zileSuspendare", whole(q.field("zilesuspendare")));
            element(row, "oreEfectiv", std::to_string(ef));
            element(row, "sumaSolicitata", std::to_string(amount));
            total += amount;
        }
        element(cerere, "sumaDecont", std::to_string(total));
        pugi::xml_node lunar = group(cerere, "lunar");
        element(lunar, "luna1", std::to_string(dm_.lunaCurenta));
        element(lunar, "nrAngajati", std::to_string(n));
        element(group(cerere, "anexaLuna"), "TextField1", std::to_string(dm_.lunaCurenta));
        return n;
    });
}

// ---------------------------------------------------------------- O: OUG 132/2020

std::string SupportLists::Oug132Sql(const std::string& p, bool conventions)
{
    // The decision whose period overlaps the month (the latest when several do); the shares
    // of the normal hours are 0 when the month has none.
    const std::string from =
        " from " + p + "calcul_stat(0, :luna, :anul, 0, 0, 1) as s join " + p + "personal as pers on pers.id = s.idpers"
        " left join lateral (select d.* from " + p + "personal_decizii as d where d.idpers = pers.id and d.tip = 'OUG 132/2020'"
        " and d.dela <= (make_date(:anul, :luna, 1) + interval '1 month' - interval '1 day')::date"
        " and d.panala >= make_date(:anul, :luna, 1) order by d.dela desc, d.id desc limit 1) as pd on true"
        " where s.orestopproductie > 0" + personFilter(conventions ? 1 : 0) + " order by s.nume, s.prenume, s.idpers";
    const std::string contractDate =
        "(case when pers.serie_contract is null then '.. / .. / ....' when pers.serie_contract = '' then '  /  /    '"
        " else pers.serie_contract end)";
    const std::string contractNr = "coalesce(nullif(pers.nr_contract, ''), '...')";
    if (conventions)
        return "select s.nume || ' ' || s.prenume as nume_prenume, cast(nullif(regexp_replace(pers.cnp, '[^0-9]', '', 'g'), '') as numeric) as cnp,"
               " " + contractNr + " || ' - ' || " + contractDate + " as nr_data_contract,"
               " :luna_nume || ' - ' || (:anul)::text as luna_solicitare, s.sumastopproducetie as cuantum_brut_indemnizatie" + from;
    const std::string leave = "(s.zilenel + s.zilecmbfunass) * coalesce(pers.orepezi, 0)";
    return "select * from (select s.prenume || ' ' || s.nume as q_numetot, pers.cnp as q_cnp, " + contractNr + " as q_nr_contract,"
           " " + contractDate + " as q_data_contract, coalesce(pd.nr, '...') as q_nr_dec,"
           " coalesce(to_char(pd.data, 'DD.MM.YYYY'), '  .  .    ') as q_data_dec, coalesce(pd.nr_zile, 0) as q_nr_zile,"
           " s.orestopproductie as q_orestopproductie, s.orepezi as q_orepezi,"
           " (s.orenormale - " + leave + " - s.orestopproductie) as q_ore_luc,"
           " (cast(s.orenormale as integer) - cast(" + leave + " as integer) - cast(s.orestopproductie as integer) = s.orelucrate) as q_verificare,"
           " s.tarifar as q_sbb_old,"
           " s.tarifar - coalesce(cast(s.tarifar * " + leave + " / nullif(s.orenormale, 0) as integer), 0) as q_sbb,"
           " coalesce(cast(s.tarifar * (s.orenormale - " + leave + " - s.orestopproductie) / nullif(s.orenormale, 0) as integer), 0) as q_sbb_luc,"
           " s.sumastopproducetie as q_sumastopproducetie, public.myjson_getval(s.myjson, 'iforesp_oug132') as iforesp_oug132" +
           from + ") as foo where iforesp_oug132 = '1'";
}

void SupportLists::Oug132()
{
    if (!startsFrom(dm_, 9, 2020)) {
        say(kFromSeptember2020);
        return;
    }
    if (!prompts.choose) return;
    const auto who = prompts.choose({"Salariati", "Conventii"}, nullptr);
    if (!who) return;
    std::string date = kListDate132;
    std::vector<std::string> items{"Lista beneficiarilor"};
    if (*who == 0) items.push_back("Export xml OUG 132/2020 - 75% pt pdf vers v2");
    const auto what = prompts.choose(items, &date);
    if (!what) return;
    Query& q = dm_.qManevra;
    q.close();
    Closed closed{q};
    overlaid([&] {
        q.setSql(Oug132Sql(dm_.prefixSchema, *who == 1));
        bindMonth(q, dm_);
        if (*who == 1) q.paramByName("luna_nume") = Value(dm_.numeLuni[std::size_t(dm_.lunaCurenta)]);
        q.open();
    });
    if (q.isEmpty()) {
        say(kNoOug132);
        return;
    }
    const std::string listDate = date != kListDate132 ? trimmed(date) : std::string();
    const ReportParams params{{"param10", listDate}, {"param100", dm_.tParametrii.field("caen").asString()}};
    if (*who == 1) {
        report(kOug132ConvReport, &q, params);
        return;
    }
    if (*what == 1) {
        WriteOug132ListXml(listDate);
        return;
    }
    std::string names;
    for (q.first(); !q.eof(); q.next())
        if (!q.field("q_verificare").asBoolean()) names += q.field("q_numetot").asString() + "\n\r";
    if (!names.empty())
        say("Atentie!\n\rLa persoanele din lista pot aparea diferente pe coloana 4 la rubrica \n\r\"Salariul de baza brut aferent "
            "orelor de munca efectiv prestate ca urmare a reducerii timpului de munca**)\":\n\r" + names);
    q.first();
    report(kOug132Report, &q, params);
}

void SupportLists::WriteOug132ListXml(const std::string& listDate)
{
    Query& q = dm_.qManevra;
    rr::data::Dataset& m = dm_.tMonitor;
    exportXml(kOug132Pattern, true, kExportEmpty, [&](pugi::xml_node form1) {
        pugi::xml_node lista = group(form1, "lista");
        element(lista, "formValid", "FORMULAR NEVALIDAT");
        element(lista, "angajator", m.field("numefirma").asString());
        element(lista, "cui", trimmed(m.field("cui").asString()));
        element(lista, "an", std::to_string(dm_.anulCurent));
        element(group(lista, "option"), "selectDepunere", "1");
        pugi::xml_node sem = group(lista, "semnatura");
        element(sem, "semnName", m.field("directorgeneral").asString());
        element(sem, "semnData", listDate);
        element(group(lista, "lunar"), "luna", std::to_string(dm_.lunaCurenta) + " - " + dm_.numeLuni[std::size_t(dm_.lunaCurenta)]);
        pugi::xml_node table = group(group(lista, "lunaTabel"), "Table1");
        header(table, "HeaderRow");
        int n = 0;
        long long total = 0;
        for (q.first(); !q.eof(); q.next()) {
            pugi::xml_node row = group(table, "Row1");
            pugi::xml_node a = group(row, "angajat");
            element(a, "nrCrt", std::to_string(++n));
            element(a, "name", q.field("q_numetot").asString());
            element(a, "cnp", q.field("q_cnp").asString());
            pugi::xml_node t = group(row, "taxe");
            element(t, "name", q.field("q_nr_contract").asString());
            element(t, "dataInceput", q.field("q_data_contract").asString());
            element(t, "durata", whole(q.field("q_orepezi")));
            pugi::xml_node i = group(row, "idemnizatie");
            element(i, "name", q.field("q_nr_dec").asString());
            element(i, "dataDecizie", q.field("q_data_dec").asString());
            element(i, "zile", q.field("q_nr_zile").asString());
            element(i, "ore", whole(q.field("q_orestopproductie")));
            element(i, "oreEfectiv", whole(q.field("q_ore_luc")));
            pugi::xml_node o = group(row, "altParinte");
            element(o, "salariu", whole(q.field("q_sbb")));
            element(o, "salariuEfectiv", whole(q.field("q_sbb_luc")));
            const long long amount = wholeValue(q.field("q_sumastopproducetie"));
            element(row, "sumaSolicitata", std::to_string(amount));
            total += amount;
        }
        element(group(table, "FooterRow"), "totalSolicitat", std::to_string(total));
        return n;
    });
}

// ---------------------------------------------------------------- M: L19/2020

std::string SupportLists::L19Sql(const std::string& p)
{
    // The beneficiaries with their latest spouse and child recorded (highest id) and their
    // attendance row of the month, in the one statement: the co-insured persons and the
    // attendance are each read once for all beneficiaries.
    std::string days;
    for (int d = 1; d <= 31; ++d) days += ", pr.causal_" + std::to_string(d);
    return "select s.idpers, p.nume|| ' ' ||p.prenume as nume, p.cnp, s.tarifar, s.myjson,"
           " sp.nume || ' ' || sp.prenume as numep, sp.cnp as cnpp, ch.nume || ' ' || ch.prenume as numec, ch.cnp as cnpc,"
           " pr.id as idprezenta" + days +
           " from " + p + "personal as p join " + p + "calcul_stat(0, :luna, :anul, 0, 0, 1) as s on s.idpers = p.id"
           " join " + p + "salarizare as sal on sal.idpers = p.id and sal.luna = :luna and sal.anul = :anul"
           " and (sal.zile_lg192020 > 0 or sal.suma_lg192020 > 0)"
           " left join (select distinct on (c.idpers) c.idpers, c.nume, c.prenume, c.cnp from " + p + "coasigurati as c where c.tip = 1"
           " order by c.idpers, c.id desc) as sp on sp.idpers = p.id"
           " left join (select distinct on (c.idpers) c.idpers, c.nume, c.prenume, c.cnp from " + p + "coasigurati as c where c.tip = 2"
           " order by c.idpers, c.id desc) as ch on ch.idpers = p.id"
           " left join (select distinct on (x.idpers) x.* from " + p + "prezenta as x where x.luna = :luna and x.anul = :anul"
           " order by x.idpers, x.id) as pr on pr.idpers = p.id"
           " order by p.nume, p.prenume, p.id";
}

void SupportLists::L19()
{
    Query& q = dm_.qManevra;
    q.close();
    Closed closed{q};
    q.setSql(L19Sql(dm_.prefixSchema));
    bindMonth(q, dm_);
    q.open();
    if (q.isEmpty()) {
        say(kNoL19);
        return;
    }
    rr::data::Dataset& mem = *memL19_;
    const std::string suffix = "/" + two(dm_.lunaCurenta) + "/" + std::to_string(dm_.anulCurent);
    try {
        overlaid([&] {
            mem.close();
            mem.open();
            for (q.first(); !q.eof(); q.next()) {
                const std::string who = q.field("nume").asString();
                const std::string json = q.field("myjson").asString();
                int first = 0, last = 0;
                if (!q.field("idprezenta").isNull())
                    for (int d = 1; d <= 31; ++d)
                        if (q.field("causal_" + std::to_string(d)).asString() == "L19") {
                            if (first == 0) first = d;
                            last = d;
                        }
                long long amounts[7];
                const char* keys[7] = {"zile_lg192020", "suma_lg192020", "cas_lg192020", "cass_lg192020",
                                       "dedeq_lg192020", "imp_lg192020", "net_lg192020"};
                for (int k = 0; k < 7; ++k) amounts[k] = JsonWholeNumber(json, keys[k], who);
                mem.append();
                mem.field("nume") = Value(who);
                mem.field("cnp") = Value(q.field("cnp").asString());
                mem.field("numep") = Value(q.field("numep").asString());
                mem.field("cnpp") = Value(q.field("cnpp").asString());
                mem.field("numec") = Value(q.field("numec").asString());
                mem.field("cnpc") = Value(q.field("cnpc").asString());
                mem.field("salbrut") = Value(wholeValue(q.field("tarifar")));
                mem.field("perioada") = Value(first == 0 ? std::string("  ") : two(first) + suffix + " - " + two(last) + suffix);
                for (int k = 0; k < 7; ++k) mem.field(keys[k]) = Value(amounts[k]);
                mem.post();
            }
            mem.first();
        });
    } catch (const NotWholeNumber& e) {
        mem.close();
        mem.open();
        if (prompts.error) prompts.error(e.text);
        return;
    }
    q.close();
    std::string date = kListDate;
    if (!prompts.choose || !prompts.choose({}, &date)) return;
    report(kL19Report, &mem, {{"param1", date != kListDate ? date : std::string()}});
}

} // namespace rr::lists
