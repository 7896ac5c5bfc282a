#include "payschemes/Sal13.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"

#include <cctype>
#include <charconv>
#include <filesystem>

namespace rr::payschemes {

using rr::data::Value;

std::optional<long long> WholeNumber(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return std::nullopt;
    if (text[b] == '+') ++b;
    long long v = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return v;
}

long long ToWholeNumber(const std::string& text)
{
    if (auto v = WholeNumber(text)) return *v;
    throw ConversionError(text);
}

int ReadSal13(const rr::data::Tdm& dm)
{
    const rr::data::IniFile ini((std::filesystem::path(dm.installationFolder) / "app.ini").string());
    const long long v = ToWholeNumber(ini.readString("Configurari", "Sal13", "0"));
    if (v < 0 || v > 3)
        throw std::runtime_error("Sal13 = " + std::to_string(v) +
                                 " nu numeste o coloana a bazei (0 salbaza, 1 tarifar, 2 salbrut, 3 salbazalucrat).");
    return int(v);
}

bool MayWriteSal13(const rr::data::Tdm& dm) { return !rr::data::IsVisitor(dm); }

namespace {

void refuseVisitor(const rr::data::Tdm& dm)
{
    if (!MayWriteSal13(dm)) throw std::runtime_error(kSal13NoRights);
}

} // namespace

void BindSal13Bases(rr::data::Tdm& dm, rr::data::Query& query, int anul, int index, long long sectia)
{
    query.close();
    query.setSql(rr::data::BindText(kSal13BasesSql, {dm.prefixSchema, dm.lunaCurenta, dm.anulCurent}));
    query.paramByName("anul") = anul;
    query.paramByName("index") = index;
    query.paramByName("sectia") = sectia;
}

long long Sal13Premium(long long sum, long long procent)
{
    const long long x = sum * procent;
    return x >= 0 ? (x + 600) / 1200 : -((-x + 600) / 1200);
}

void SaveSal13Bases(rr::data::Tdm& dm, long long idpers, int anul, int index, const std::array<long long, 12>& bases)
{
    refuseVisitor(dm);
    if (index < 0 || index > 3) throw std::invalid_argument("Sal13 index " + std::to_string(index));
    const std::string column = kSal13Columns[size_t(index)];
    const std::string sql = "insert into " + dm.prefixSchema + "baze_sal13 as b (idpers, anul, luna, " + column +
                            ") values ($1, $2, $3, $4) on conflict (idpers, anul, luna) do update set " + column +
                            " = excluded." + column;
    rr::data::Transaction tx(dm.db);
    for (int j = 0; j < 12; ++j) dm.db.execParams(sql, {idpers, anul, j + 1, bases[size_t(j)]});
    tx.commit();
}

int ValidateSal13(rr::data::Tdm& dm, int anul, int procent, int index)
{
    refuseVisitor(dm);
    if (!dm.extra_dm) throw std::logic_error("the report data module is not open");
    rr::data::Query& q = dm.extra_dm->Validare_sal13;
    q.close();
    q.paramByName("anul") = anul;
    q.paramByName("procent") = procent;
    q.paramByName("ind") = index;
    q.open();
    const int paid = q.isEmpty() ? 0 : q.field("persoane").asInteger();
    q.close();
    return paid;
}

Sal13Totals ReadSal13Totals(rr::data::Tdm& dm)
{
    Sal13Totals t;
    const std::string from = " from " + dm.prefixSchema + "calcul_centralizator_sal13(" + std::to_string(dm.lunaCurenta) +
                             "," + std::to_string(dm.anulCurent) + ");";
    struct Target {
        const char* column;
        long long* value;
    };
    const Target targets[] = {{"brut_contracte", &t.contracte}, {"brut_functionari", &t.functionari},
                              {"brut_grupa1", &t.grupa1}, {"brut_grupa2", &t.grupa2}, {"brut_grupa3", &t.grupa3}};
    for (const Target& x : targets) {
        const auto r = dm.db.exec("select round(sum(" + std::string(x.column) + "))::bigint as ss" + from);
        *x.value = (r.empty() || r.isNull(0, 0)) ? 0 : std::stoll(r.text(0, 0));
    }
    const std::string& s = dm.prefixSchema;
    const auto r = dm.db.execParams(
        "select round(coalesce(sum(r.suma_bruta) filter (where not k.constructii), 0))::bigint, "
        "round(coalesce(sum(r.suma_bruta) filter (where k.constructii), 0))::bigint from " + s +
            "calcul_stat_sal13(0, $1, $2) as r join " + s + "personal as pe on pe.id = r.idpers left join " + s +
            "parametri as p on p.luna = $1 and p.anul = $2 cross join lateral (select $2 >= 2019 and "
            "coalesce(p.intraoug144, false) and coalesce(pe.motiv_scutire_impozit, '') = '7' as constructii) as k "
            "where coalesce(pe.tip_asigurat, 0) not in (3, 4, 20)",
        {rr::data::Value(dm.lunaCurenta), rr::data::Value(dm.anulCurent)});
    if (!r.empty()) {
        t.cam = std::stoll(r.text(0, 0));
        t.camConstructii = std::stoll(r.text(0, 1));
    }
    return t;
}

std::vector<std::string> RebuildBaseSalaries(rr::data::Tdm& dm, int fromMonth, int toMonth)
{
    refuseVisitor(dm);
    rr::data::Transaction tx(dm.db);
    const auto r = dm.db.execParams("select nume, prenume from " + dm.prefixSchema + "refacere_salarii_baza($1, $2, $3)",
                                    {fromMonth, toMonth, dm.anulCurent});
    tx.commit();
    std::vector<std::string> passed;
    for (int i = 0; i < r.rows(); ++i) passed.push_back(r.text(i, 0) + " " + r.text(i, 1));
    return passed;
}

} // namespace rr::payschemes
