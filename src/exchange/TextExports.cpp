#include "exchange/TextExports.h"
#include "ground/StreetNames.h"

#include "controls/CodePage.h"
#include "data/ArrayLiteral.h"
#include "data/Connection.h"
#include "data/StagedFile.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"
#include "ground/Define.h"
#include "ground/JsonText.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>

namespace rr::exchange {

namespace fs = std::filesystem;
using rr::data::Result;
using rr::data::Tdm;
using rr::data::Value;

namespace {

constexpr Oid kBoolOid = 16, kDateOid = 1082, kNumericOid = 1700;

std::string Lower(std::string_view s) { return rr::data::lowerAscii(s); }

// 1234.50 -> 1234.5, 100.00 -> 100: the shortest form of a numeric text.
std::string ShortNumber(std::string text)
{
    if (text.find('.') == std::string::npos || text.find_first_of("eE") != std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text.empty() || text == "-") return "0";
    return text;
}

// "2020-01-15" -> "15/1/2020".
std::string ShortDate(const std::string& iso)
{
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return iso;
    try {
        return std::to_string(std::stoi(iso.substr(8, 2))) + "/" + std::to_string(std::stoi(iso.substr(5, 2))) + "/" +
               iso.substr(0, 4);
    } catch (...) {
        return iso;
    }
}

// The display text of a value of the result.
std::string Display(const Result& r, int row, int col)
{
    if (r.isNull(row, col)) return {};
    std::string t = r.text(row, col);
    switch (r.columnType(col)) {
    case kBoolOid: return rr::data::isBooleanTrueText(t) ? "True" : "False";
    case kDateOid: return ShortDate(t);
    case kNumericOid: return ShortNumber(std::move(t));
    default: return ExportField(t);
    }
}

// The column names of a statement, as the server describes it, without running it.
std::vector<std::string> DescribeColumns(rr::data::Connection& db, const std::string& sql, int params)
{
    static std::atomic<int> serial{0};
    const std::string name = "rr_export_describe_" + std::to_string(++serial);
    PGconn* c = db.raw();
    PGresult* prepared = PQprepare(c, name.c_str(), sql.c_str(), params, nullptr);
    const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    std::string why = ok ? std::string() : std::string(PQresultErrorMessage(prepared));
    PQclear(prepared);
    if (!ok) throw ExportError(why);
    PGresult* d = PQdescribePrepared(c, name.c_str());
    std::vector<std::string> out;
    for (int i = 0; i < PQnfields(d); ++i) out.emplace_back(PQfname(d, i));
    PQclear(d);
    PQclear(PQexec(c, ("deallocate " + name).c_str()));
    return out;
}

// The first place of each column name (lower case).
std::map<std::string, int> FirstPlaces(const std::vector<std::string>& names)
{
    std::map<std::string, int> out;
    for (int i = 0; i < int(names.size()); ++i) out.emplace(Lower(names[size_t(i)]), i);
    return out;
}

std::vector<std::string> Names(Tdm& dm, const std::string& sql)
{
    auto r = dm.db.exec(sql);
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
    return out;
}

struct Section {
    long long id;
    std::string name;
    int tip;
};

// The sections in the order of the sections dataset (by name).
std::vector<Section> Sections(Tdm& dm)
{
    auto r = dm.db.exec("select id, denumire, coalesce(tip, 0) from " + dm.prefixSchema + "sectii order by denumire, id");
    std::vector<Section> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back({std::stoll(r.text(i, 0)), r.text(i, 1), std::stoi(r.text(i, 2))});
    return out;
}

// The expressions of one section query's row that the blocks take.
struct RowExprs {
    std::string idpers, orelucrate, orepezi, tarifar, baza2009, sumaacord, salnet, salbaza, salbrut;
};

// The blocks (bonus, deduction, account, dependants, address, locality, cost centre) joined
// laterally after the section query's own columns; each a column named "@..." that no row
// column shares. $2 and $3 are the month and the year, $K the bonus kinds' names (when the
// bonus block is on) and the next one the deduction kinds' (when that block is on).
void AddBlocks(std::string& select, std::string& joins, const ExportChoice& c, const RowExprs& x,
               const std::string& s, int kindsParam)
{
    const std::string spor = "$" + std::to_string(kindsParam),
                      ret = "$" + std::to_string(c.sporuri ? kindsParam + 1 : kindsParam);
    if (c.sporuri) {
        joins += " left join lateral (select array_agg(lower(x.denumire) order by x.ordinality) dn, "
                 "array_agg(x.procent order by x.ordinality) pr, array_agg(x.sumastat order by x.ordinality) su, "
                 "array_agg(x.nrore order by x.ordinality) nr from " + s + "calcul_sporuri(" + x.idpers + ", $2, $3, " +
                 x.orelucrate + ", " + x.orepezi + ", " + x.tarifar + ", " + x.baza2009 + ", " + x.sumaacord +
                 ") with ordinality x) sp on true";
        select += ", (select string_agg(coalesce(trim_scale(sp.pr[i.i])::text, '') || ';' || "
                  "coalesce(trim_scale(sp.su[i.i])::text, '') || ';' || coalesce(trim_scale(sp.nr[i.i])::text, '') || ';', "
                  "'' order by k.o) from unnest(" + spor + "::text[]) with ordinality k(den, o) "
                  "cross join lateral (select array_position(sp.dn, lower(k.den)) as i) i) as \"@sporuri\"";
    }
    if (c.retineri) {
        joins += " left join lateral (select array_agg(lower(x.denumire) order by x.ordinality) dn, "
                 "array_agg(x.procent order by x.ordinality) pr, array_agg(x.sumastat order by x.ordinality) su from " +
                 s + "calcul_retineri(" + x.idpers + ", $2, $3, " + x.salnet + ", " + x.tarifar + ", " + x.salbaza +
                 ", " + x.salbrut + ", " + x.salnet + ", 0, true, false) with ordinality x) rt on true";
        select += ", (select string_agg(coalesce(trim_scale(rt.pr[i.i])::text, '') || ';' || "
                  "coalesce(trim_scale(rt.su[i.i])::text, '') || ';', '' order by k.o) from unnest(" + ret +
                  "::text[]) with ordinality k(den, o) "
                  "cross join lateral (select array_position(rt.dn, lower(k.den)) as i) i) as \"@retineri\"";
    }
    if (c.cont) {
        joins += " left join lateral (select cb.simbol, b.denumire from " + s + "conturilabanci cb join " + s +
                 "banci b on b.id = cb.idbanca where cb.idpers = " + x.idpers +
                 " and cb.luna = $2 and cb.anul = $3 order by cb.id limit 1) cont on true";
        select += ", cont.simbol as \"@cont\", cont.denumire as \"@banca\"";
    }
    select += ", (select count(*) from " + s + "coasigurati co where co.idpers = " + x.idpers + ") as \"@intretinuti\"";
    joins += " left join " + s + "personal pa on pa.id = " + x.idpers + " left join " + s +
             "localitati loc on loc.id = pa.idlocalitate left join " + s + "judete jud on jud.id = loc.idjudet";
    select += ", pa.id as \"@persoana\", pa.strada as \"@strada\", pa.nr as \"@nr\", pa.bloc as \"@bloc\", "
              "pa.scara as \"@scara\", pa.etaj as \"@etaj\", pa.ap as \"@ap\", pa.sector as \"@sector\", "
              "pa.codpostal as \"@codpostal\", loc.nume as \"@localitate\", jud.nume as \"@judet\"";
    if (c.centru) {
        joins += " left join " + s + "centre_cost cc on cc.id = pa.id_centru_cost";
        select += ", cc.denumire as \"@centru\"";
    }
}

// " sector 3" for a sector that is a whole number above 0, else nothing.
bool SectorNumber(const std::string& text)
{
    std::string t = text;
    t.erase(0, t.find_first_not_of(" \t"));
    t.erase(t.find_last_not_of(" \t") + 1);
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
    return std::stol(t) > 0;
}

std::string Address(const Result& r, int row, const std::map<std::string, int>& at)
{
    auto v = [&](const char* name) { return r.text(row, at.at(name)); };
    std::string a = v("@strada").empty() ? std::string("Str. ") : rr::StreetWithPrefix("Str. ", v("@strada"));
    const std::pair<const char*, const char*> parts[] = {
        {" nr. ", "@nr"}, {" bloc ", "@bloc"}, {" scara ", "@scara"}, {" et. ", "@etaj"}, {" ap. ", "@ap"}};
    for (const auto& [label, name] : parts)
        if (!v(name).empty()) a += label + v(name);
    if (SectorNumber(v("@sector"))) a += " sector " + v("@sector");
    if (!v("@codpostal").empty()) a += " cod postal " + v("@codpostal");
    return ExportField(a);
}

// Whole lei, halves away from zero, for the figures of the cumulated and contributions files.
std::string Whole(const std::string& expr) { return "coalesce(round(" + expr + "), 0)::text"; }

// The person's opening fields of the cumulated and contributions lines.
std::string PersonFields(const std::string& section, const Result& r, int row)
{
    return ExportField(section) + ";" + ExportField(r.text(row, 1) + " " + r.text(row, 2)) + ";" +
           ExportField(rr::BlankIfEmpty(r.text(row, 3))) + ";" + ExportField(rr::BlankIfEmpty(r.text(row, 4))) + ";" +
           ExportField(rr::BlankIfEmpty(r.text(row, 5))) + ";";
}

} // namespace

std::string ExportField(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == ';') out += ',';
        else if (ch == '\r') {
            out += ' ';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (ch == '\n') out += ' ';
        else out += ch;
    }
    return out;
}

// ---------------------------------------------------------------- database export

std::vector<std::string> DatabaseExportLines(Tdm& dm, const ExportChoice& c, const ExportProgress& progress)
{
    const std::string& s = dm.prefixSchema;
    const std::vector<std::string> bonusKinds = Names(dm, "select denumire from " + s + "sporuri order by denumire, id");
    const std::vector<std::string> deductionKinds = Names(dm, "select denumire from " + s + "retineri order by id");

    // The two section queries: the pay calculation of a section, the stored pay lines of a
    // section of passive employees.
    std::string activeSelect =
        "select ca.sumaoresuplim as sumaoresuplimentare, ca.pensieocupationala as pensiiocupationale, $2::int as luna, "
        "$3::int as anul, (ca.sporuri1 + ca.sporuri2) as sporuri, ca.*, p.*, ca.sporuri1 as spor1, "
        "ca.sporuri2 as spor2";
    std::string activeJoins;
    AddBlocks(activeSelect, activeJoins, c,
              {"ca.idpers", "(round(coalesce(ca.zlp, 0) * coalesce(ca.orepezi, 0)) + round(coalesce(ca.orelucrate, 0)))",
               "ca.orepezi", "ca.tarifarut", "ca.baza2009", "ca.sumaacord", "ca.salnet", "ca.salbaza",
               "(ca.salbrut - coalesce(ca.suma_cmu, 0) - coalesce(ca.suma_cma, 0) - coalesce(ca.suma_cmr, 0))"},
              s, 5);
    const std::string active = activeSelect + " from (select c.*, row_number() over () as \"@ord\" from " + s +
                               "calcul_stat($1::int, $2::int, $3::int, 0, $4::int, 1) c) ca join " + s +
                               "personal p on ca.idpers = p.id" + activeJoins + " order by ca.\"@ord\"";
    std::string passiveSelect =
        "select (s.spor1 + s.spor2) as sporuri, s.tarifar as tarifarut, p.*, s.*";
    std::string passiveJoins;
    AddBlocks(passiveSelect, passiveJoins, c,
              {"s.idpers", "(round(coalesce(s.zlp, 0) * coalesce(p.orepezi, 0)) + round(coalesce(s.orelucrate, 0)))",
               "p.orepezi", "s.tarifar", "s.baza2009", "s.sumaacord", "s.salnet", "s.salbaza",
               "(s.salbrut - coalesce(s.suma_cmu, 0) - coalesce(s.suma_cma, 0) - coalesce(s.suma_cmr, 0))"},
              s, 4);
    const std::string passive = passiveSelect + " from " + s + "personal p join " + s +
                                "salarizare s on s.idpers = p.id" + passiveJoins +
                                " where s.luna = $2::int and s.anul = $3::int and p.idsectie = $1::int order by p.id, s.id";
    const int blockParams = (c.sporuri ? 1 : 0) + (c.retineri ? 1 : 0);
    const int activeParams = 4 + blockParams, passiveParams = 3 + blockParams;

    // Every name of the choice is a column of one of the two queries, or a key of myjson.
    const auto activeAt = FirstPlaces(DescribeColumns(dm.db, active, activeParams));
    const auto passiveAt = FirstPlaces(DescribeColumns(dm.db, passive, passiveParams));
    for (const ExportEntry& e : c.entries) {
        if (Lower(e.name).rfind("myjson_", 0) == 0) continue;
        if (!activeAt.count(Lower(e.name)) && !passiveAt.count(Lower(e.name)))
            throw ExportError("Campul \"" + e.name + "\" (c" + std::to_string(e.number) +
                              " din export.ini) nu se gaseste in datele exportului.\nExportul nu a fost facut.");
    }

    std::vector<std::string> lines;
    std::string header = "sectia;";
    for (const ExportEntry& e : c.entries) header += ExportField(e.title) + ";";
    if (c.sporuri)
        for (const std::string& k : bonusKinds) header += ExportField(k) + "_pr;" + ExportField(k) + "_suma;" + ExportField(k) + "_ore;";
    if (c.retineri)
        for (const std::string& k : deductionKinds) header += ExportField(k) + "_pr;" + ExportField(k) + "_suma;";
    if (c.cont) header += "contul;banca;";
    header += "nr_intretinuti;adresa;localitate;judet;";
    if (c.centru) header += "centru cost;";
    lines.push_back(header);

    const std::vector<Section> sections = Sections(dm);
    const std::string bonusArray = rr::data::TextArrayLiteral(bonusKinds), deductionArray = rr::data::TextArrayLiteral(deductionKinds);
    int done = 0;
    for (const Section& sec : sections) {
        const bool isPassive = sec.tip == 0;
        if (isPassive && !c.plecati) {
            if (progress) progress(++done, int(sections.size()));
            continue;
        }
        std::vector<Value> params = {sec.id, dm.lunaCurenta, dm.anulCurent};
        if (!isPassive) params.emplace_back(dm.settings.sortareliste);
        if (c.sporuri) params.emplace_back(bonusArray);
        if (c.retineri) params.emplace_back(deductionArray);
        Result r = dm.db.execParams(isPassive ? passive : active, params);
        std::map<std::string, int> at;
        for (int i = r.columns() - 1; i >= 0; --i) at[Lower(r.columnName(i))] = i;
        // The place of each entry in this query (-1: absent, an empty field; -2: myjson).
        std::vector<int> place;
        for (const ExportEntry& e : c.entries) {
            if (Lower(e.name).rfind("myjson_", 0) == 0) place.push_back(-2);
            else {
                auto it = at.find(Lower(e.name));
                place.push_back(it == at.end() ? -1 : it->second);
            }
        }
        const auto json = at.find("myjson");
        for (int row = 0; row < r.rows(); ++row) {
            std::string line = ExportField(sec.name) + ";";
            for (size_t k = 0; k < c.entries.size(); ++k) {
                if (place[k] == -1) {
                    line += ";";
                } else if (place[k] >= 0) {
                    line += Display(r, row, place[k]) + ";";
                } else if (json == at.end()) {
                    line += ";";
                } else {
                    const std::string key = c.entries[k].name.substr(7);
                    const std::string v = rr::JsonGetValue(r.text(row, json->second), key);
                    if (v.empty()) {
                        line += "0;";
                        continue;
                    }
                    auto d = rr::Decimal::parse(v);
                    if (!d) {
                        auto col = [&](const char* n) { auto i = at.find(n); return i == at.end() ? std::string() : r.text(row, i->second); };
                        throw ExportError("Valoarea \"" + v + "\" a cheii " + key + " pentru " + col("nume") + " " +
                                          col("prenume") + " (marca " + col("marca") +
                                          ") nu este un numar.\nExportul nu a fost facut.");
                    }
                    line += d->toString(0) + ";";
                }
            }
            if (c.sporuri) line += r.text(row, at.at("@sporuri"));
            if (c.retineri) line += r.text(row, at.at("@retineri"));
            if (c.cont) line += Display(r, row, at.at("@cont")) + ";" + Display(r, row, at.at("@banca")) + ";";
            line += r.text(row, at.at("@intretinuti")) + ";";
            if (r.isNull(row, at.at("@persoana"))) {
                line += ";;;";
                if (c.centru) line += ";";
            } else {
                line += Address(r, row, at) + ";" + Display(r, row, at.at("@localitate")) + ";" +
                        Display(r, row, at.at("@judet")) + ";";
                if (c.centru) line += Display(r, row, at.at("@centru")) + ";";
            }
            lines.push_back(std::move(line));
        }
        if (progress) progress(++done, int(sections.size()));
    }
    return lines;
}

// ---------------------------------------------------------------- cumulated export

namespace {

// The 21 figures of a month, past (stored pay line) and working (pay calculation).
std::string CumulatedFigures(bool working, const std::string& a)
{
    const std::vector<std::string> cols = {
        "orelucrate", "min_acord", "min_regie", "zileco", "zilecmu", "zilecmbfunass", "zile_cml",
        "(coalesce(" + a + "oresup1, 0) + coalesce(" + a + "oresup2, 0))", "oresd", "zlp", "sumaco", "suma_cmu",
        "suma_cma", "suma_cml", working ? "sumaoresuplim" : "sumaoresuplimentare", "sumaoresd", "suma_zlp",
        "primabruta", "salbrut", "numartichete", "salnet"};
    std::string out;
    for (const std::string& c : cols) {
        if (!out.empty()) out += " || ";
        out += Whole(c.front() == '(' ? c : a + c) + " || ';'";
    }
    return out;
}

const std::string kZeros21 = [] {
    std::string z;
    for (int i = 0; i < 21; ++i) z += "0;";
    return z;
}();

} // namespace

std::vector<std::string> CumulatedExportLines(Tdm& dm, const ExportProgress& progress)
{
    const std::string& s = dm.prefixSchema;
    const int month = dm.lunaCurenta, year = dm.anulCurent;
    std::vector<std::string> lines;
    std::string header = "sectia;nume;cnp;marca;functia;";
    static const char* titles[21] = {
        "ore lucrate_%d;", "minute acord_%d;", "minute regie_%d;", "zile odihna_%d;", "zile medical unitate_%d;",
        "zile medical asig_%d;", "zile sarcina_%d;", "ore suplimentare_%d;", "ore sd_%d;", "zile libere platite_%d;",
        "suma odihna_%d;", "suma medical unitate_%d;", "suma medical asigurari_%d;", "suma sarcina_%d;",
        "suma ore suplimantare_%d;", "suma ore sd_%d;", "suma zlp_%d;", "suma prime_%d;", "suma brut_%d;",
        "numar_tichete_%d;", "net_%d;"};
    for (int m = 1; m <= month; ++m)
        for (const char* t : titles) {
            std::string title = t;
            title.replace(title.find("%d"), 2, std::to_string(m));
            header += title;
        }
    lines.push_back(header);

    // The past months of the year, every person at once: the first pay line of each month.
    std::map<long long, std::vector<std::string>> past;
    if (month > 1) {
        Result r = dm.db.execParams("select distinct on (s.idpers, s.luna) s.idpers, s.luna, " +
                                        CumulatedFigures(false, "s.") + " from " + s +
                                        "salarizare s where s.anul = $1::int and s.luna between 1 and $2::int "
                                        "order by s.idpers, s.luna, s.id",
                                    {year, month - 1});
        for (int i = 0; i < r.rows(); ++i) {
            auto& months = past[std::stoll(r.text(i, 0))];
            if (months.empty()) months.assign(size_t(month - 1), kZeros21);
            const int m = std::stoi(r.text(i, 1));
            if (m >= 1 && m < month) months[size_t(m - 1)] = r.text(i, 2);
        }
    }
    const std::vector<Section> sections = Sections(dm);
    const std::string persons = "select p.id, p.nume, p.prenume, p.cnp, p.marca, p.functia, w.figures from " + s +
                                "personal p left join (select distinct on (c.idpers) c.idpers, " +
                                CumulatedFigures(true, "c.") + " as figures from " + s +
                                "calcul_stat($1::int, $2::int, $3::int, 0, 0, 1) c order by c.idpers) w on w.idpers = p.id "
                                "where p.idsectie = $1::int order by p.id";
    int done = 0;
    for (const Section& sec : sections) {
        Result r = dm.db.execParams(persons, {sec.id, month, year});
        for (int row = 0; row < r.rows(); ++row) {
            std::string line = PersonFields(sec.name, r, row);
            auto it = past.find(std::stoll(r.text(row, 0)));
            for (int m = 1; m < month; ++m) line += it == past.end() ? kZeros21 : it->second[size_t(m - 1)];
            line += r.isNull(row, 6) ? kZeros21 : r.text(row, 6);
            lines.push_back(std::move(line));
        }
        if (progress) progress(++done, int(sections.size()));
    }
    return lines;
}

// ---------------------------------------------------------------- contributions export

namespace {

// The nine figures of a month: month, year, contribution days, the three bases and amounts.
// Worked hours make days at the person's hours a day (none when it has no hours a day).
std::string ContributionFigures(const std::string& a, const std::string& month, const std::string& year)
{
    const std::string hours = "(coalesce(" + a + "orelucrate, 0) + coalesce(" + a + "ore_invoire_retribuite, 0) + coalesce(" +
                              a + "orestopproductie, 0))";
    std::string days = "(case when coalesce(p.orepezi, 0) > 0 then floor(" + hours + " / p.orepezi + 0.5) else 0 end";
    for (const char* c : {"zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zilecmriscu", "zlp", "zile_st",
                          "zile_crestere_copil"})
        days += " + coalesce(round(" + a + c + "), 0)";
    days += ")";
    std::string out = month + "::text || ';' || " + year + "::text || ';' || " + days + "::bigint::text || ';'";
    for (const char* c : {"baza_cas", "cas", "baza_sanatate", "cass", "baza_somaj", "somaj"})
        out += " || " + Whole(a + c) + " || ';'";
    return out;
}

} // namespace

std::vector<std::string> ContributionsExportLines(Tdm& dm, const ExportProgress& progress)
{
    const std::string& s = dm.prefixSchema;
    const int month = dm.lunaCurenta, year = dm.anulCurent;
    std::vector<std::string> lines;
    lines.push_back("sectia;nume;cnp;marca;functia;luna;anul;zile cotizare;baza CAS;contributie CAS;baza CASS;"
                    "contributie CASS;baza Somaj;contribuitie Somaj;");
    // The five months before the working month, the latest first.
    std::vector<std::pair<int, int>> before;
    for (int m = month, y = year, k = 0; k < 5; ++k) {
        if (--m < 1) {
            m = 12;
            --y;
        }
        before.emplace_back(m, y);
    }
    std::string months, years;
    for (const auto& [m, y] : before) {
        months += (months.empty() ? "" : ",") + std::to_string(m);
        years += (years.empty() ? "" : ",") + std::to_string(y);
    }
    std::map<std::pair<long long, int>, std::string> past;   // (person, place in `before`)
    {
        Result r = dm.db.execParams(
            "select distinct on (s.idpers, k.o) s.idpers, k.o, " + ContributionFigures("s.", "s.luna", "s.anul") +
                " from unnest($1::int[], $2::int[]) with ordinality k(luna, anul, o) join " + s +
                "salarizare s on s.luna = k.luna and s.anul = k.anul join " + s +
                "personal p on p.id = s.idpers order by s.idpers, k.o, s.id",
            {"{" + months + "}", "{" + years + "}"});
        for (int i = 0; i < r.rows(); ++i)
            past[{std::stoll(r.text(i, 0)), std::stoi(r.text(i, 1)) - 1}] = r.text(i, 2);
    }
    const std::string zeros = "0;0;0;0;0;0;0;0;0;";
    const std::vector<Section> sections = Sections(dm);
    const std::string persons = "select p.id, p.nume, p.prenume, p.cnp, p.marca, p.functia, w.figures from " + s +
                                "personal p left join (select distinct on (c.idpers) c.idpers, " +
                                ContributionFigures("c.", "$2::int", "$3::int") + " as figures from " + s +
                                "calcul_stat($1::int, $2::int, $3::int, 0, 0, 1) c join " + s +
                                "personal p on p.id = c.idpers order by c.idpers) w on w.idpers = p.id "
                                "where p.idsectie = $1::int order by p.id";
    int done = 0;
    for (const Section& sec : sections) {
        Result r = dm.db.execParams(persons, {sec.id, month, year});
        for (int row = 0; row < r.rows(); ++row) {
            const std::string start = PersonFields(sec.name, r, row);
            const long long id = std::stoll(r.text(row, 0));
            for (int k = 0; k < 5; ++k) {
                auto it = past.find({id, k});
                lines.push_back(start + (it == past.end() ? zeros : it->second));
            }
            lines.push_back(start + (r.isNull(row, 6) ? zeros : r.text(row, 6)));
        }
        if (progress) progress(++done, int(sections.size()));
    }
    return lines;
}

// ---------------------------------------------------------------- the file

std::string WriteExportFile(const std::string& folder, const std::string& name, const std::vector<std::string>& lines)
{
    if (folder.empty()) throw ExportError(kExportSaveError);
    const fs::path target = fs::path(folder) / name;
    rr::CodePageEncoder encode;
    std::string bytes, line;
    for (const std::string& l : lines) {
        encode.encodeInto(l, line);
        bytes += line;
        bytes += "\r\n";
    }
    std::string why;
    if (!rr::data::writeFileAtomically(target.string(), bytes, why)) throw ExportError(kExportSaveError);
    return target.string();
}

} // namespace rr::exchange
