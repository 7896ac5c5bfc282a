#include "declarations/insurance/UnemploymentDeclaration.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "declarations/d112/DeclarationMonthRows.h"
#include "declarations/insurance/DeclarationFiles.h"
#include "declarations/insurance/ReadingHelpers.h"
#include "preview/ReportTexts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace rr::declarations::insurance {

namespace fs = std::filesystem;
using rr::Decimal;
using rr::data::DbError;
using rr::data::Value;

namespace {

const char* const kWorkingDaysMessage =
    "Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta valoare folosind "
    "<<PARAMETRII APLICATIE>> (7-2)!";

// The nine pairs that enter SSRR and RI (the pair of Law 72/2007 enters neither).
const char* const kDeducted[9] = {"sub80rec", "sc80144rec", "sub85rec", "sc85144rec", "sub58rec",
                                  "sub116rec", "red9394rec", "sub17arec", "sub17brec"};
const char* const kRefunded[9] = {"sub80res", "sc80144res", "sub85res", "sc85144res", "sub58res",
                                  "sub116res", "red9394res", "sub17ares", "sub17bres"};

using detail::allDigits;
using detail::trim;


// A counted employee row: the person's code and whether of group 2.
struct Counted {
    std::string cnp;
    bool group2 = false;
};

} // namespace

std::string ContractTypeCode(Decimal orepezi, Decimal orenorma)
{
    const Decimal six = Decimal::fromInt(6), seven = Decimal::fromInt(7), eight = Decimal::fromInt(8);
    if (orepezi == orenorma) {
        if (orenorma == eight) return "1";
        if (orenorma == seven) return "10";
        if (orenorma == six) return "11";
        return {};
    }
    if (orenorma == eight && orepezi < eight) return "2";
    if (orenorma == seven && orepezi < seven) return "3";
    if (orenorma == six && orepezi < six) return "4";
    return {};
}

UnemploymentFigures ComputeUnemployment(const UnemploymentInputs& in)
{
    if (in.zilelucratoare == 0) throw DbError(kWorkingDaysMessage);
    UnemploymentFigures out;
    long long fs1 = 0, fs2 = 0, s1 = 0, s2 = 0, ntasca = 0, records = 0, tcid = 0, tcidacc = 0;
    std::vector<Counted> counted;                 // the rectifying run's counted rows
    std::map<std::string, std::size_t> byCnp;     // first row of a code (one record per code)

    for (const auto& section : in.sections) {
        for (const UnemploymentPayRow& r : section) {
            if (!r.platestesomaj || (in.sumeNule && r.somaj == 0)) continue;
            const bool group1 = !r.efunctionarpublic && in.procentgarantare != Decimal();
            (group1 ? fs1 : fs2) += r.baza_somaj;
            if (r.tasca == 2) {
                (group1 ? s1 : s2) += r.baza_somaj;
                ++ntasca;
            }
            ++records;
            tcid += r.somaj;
            const std::string cnp = trim(r.cnp);
            std::string tipm;
            if (in.rectifying) {
                counted.push_back({cnp, !group1});
                const auto rec = in.rectifications.find(r.idpers);
                if (rec == in.rectifications.end() || !rec->second.rectsomaj) continue;
                tipm = rec->second.tipm;
                if (tipm == "S") {
                    counted.pop_back();
                    --records;
                }
            }
            // the insured hours of the pay run (hours worked and the paid hours the law counts)
            const Decimal hours = r.norma_somaj - (in.halvik ? r.oreinvoire : Decimal());
            if (in.asiguratUnic && !cnp.empty()) {
                const auto seen = byCnp.find(cnp);
                if (seen != byCnp.end()) {
                    Row& row = out.cap1[seen->second];
                    const Decimal nol = std::get<Decimal>(row["nol"].storage());
                    Decimal noel = std::get<Decimal>(row["noel"].storage()) + hours;
                    if (noel > nol) noel = nol;
                    const long long bc = std::get<std::int64_t>(row["bc"].storage()) + r.baza_somaj;
                    row["noel"] = noel;
                    row["nos"] = std::max(Decimal(), nol - noel);
                    row["bc"] = bc;
                    row["cid"] = PercentOf(bc, in.procentsomajangajat);
                    continue;
                }
            }
            if (in.progress) in.progress(r.nume + " " + r.prenume);
            Row row;
            row["ln"] = in.luna;
            row["ad"] = in.anul;
            row["nume"] = r.nume + " " + r.prenume;
            if (!cnp.empty()) row["cnp"] = cnp;
            const std::string tc = ContractTypeCode(r.orepezi, r.orenorma);
            if (!tc.empty()) row["tc"] = tc;
            const Decimal nol = r.orepezi * Decimal::fromInt(in.zilelucratoare);
            row["nol"] = nol;
            row["noel"] = hours;
            row["nos"] = std::max(Decimal(), nol - hours);
            row["bc"] = (long long)r.baza_somaj;
            row["cid"] = (long long)r.somaj;
            row["nosst"] = r.zile_st * r.orepezi;
            row["nzsst"] = r.zile_st;
            row["sb"] = RoundedQuotient(r.zile_st * Decimal::fromInt(in.salminim), Decimal::fromInt(in.zilelucratoare));
            row["tasca"] = r.tasca;
            row["ta"] = group1 ? 1 : 2;
            if (in.rectifying) {
                row["rec"] = tipm;
                if (tipm == "S" || (tipm == "C" && r.somaj != 0)) {
                    for (const char* c : {"nos", "nol", "noel", "nosst", "nzsst"}) row[c] = Decimal();
                    for (const char* c : {"bc", "cid", "sb"}) row[c] = 0LL;
                }
            }
            if (!cnp.empty()) byCnp.emplace(cnp, out.cap1.size());
            out.cap1.push_back(std::move(row));
        }
    }
    // The counts over the employee rows (the civil-contract rows come after them).
    long long na = 0, nta = 0;
    {
        std::set<std::string> all, group2;
        if (in.rectifying) {
            for (const Counted& c : counted) {
                all.insert(c.cnp);
                if (c.group2) group2.insert(c.cnp);
            }
        } else {
            for (Row& row : out.cap1) {
                const std::string cnp = row.count("cnp") ? std::get<std::string>(row["cnp"].storage()) : std::string();
                all.insert(cnp);
                if (std::get<std::int64_t>(row["ta"].storage()) == 2) group2.insert(cnp);
            }
        }
        na = (long long)all.size();
        nta = (long long)group2.size();
    }
    for (const UnemploymentConventionRow& c : in.conventions) {
        tcidacc += c.somaj;
        ++records;
        if (in.rectifying) continue;
        Row row;
        row["ln"] = in.luna;
        row["ad"] = in.anul;
        row["nume"] = c.nume + " " + c.prenume;
        const std::string cnp = trim(c.cnp);
        if (!cnp.empty()) row["cnp"] = cnp;
        row["tc"] = std::string(c.tip == 1 ? "99" : "98");
        row["nol"] = Decimal::fromInt(c.zile);
        row["noel"] = Decimal::fromInt(c.zile);
        row["nos"] = Decimal();
        row["bc"] = c.baza;
        row["cid"] = c.somaj;
        row["nosst"] = Decimal();
        row["nzsst"] = Decimal();
        row["sb"] = 0LL;
        row["tasca"] = 1;
        row["ta"] = 2;
        out.cap1.push_back(std::move(row));
    }

    Row& e = out.cap2;
    const long long sca = PercentOf(s1, in.procentsomajangajator) + PercentOf(s2, in.procentsomajangajator);
    UnemploymentEmployerContributions(fs1, fs2, sca, in.subsidies, in.procentsomajangajator, in.procentgarantare, e);
    e["tcid"] = tcid;
    e["ni"] = records;
    e["na"] = na;
    e["nta"] = nta;
    e["rec"] = std::string(in.rectifying ? "M" : " ");
    e["ntasca"] = ntasca;
    e["tcidacc"] = tcidacc;
    return out;
}

void UnemploymentEmployerContributions(long long fs1, long long fs2, long long sca,
                                       const std::map<std::string, long long>& subsidies, Decimal procentsomajangajator,
                                       Decimal procentgarantare, Row& e)
{
    const auto subsidy = [&](const char* name) {
        const auto it = subsidies.find(name);
        return it == subsidies.end() ? 0LL : it->second;
    };
    long long cad1 = PercentOf(fs1, procentsomajangajator);
    if (fs1 != 0 && cad1 == 0) cad1 = 1;
    long long cad2 = PercentOf(fs2, procentsomajangajator + procentgarantare);
    if (fs2 != 0 && cad2 == 0) cad2 = 1;
    long long ssrr = 0, refunds = 0;
    for (const char* c : kDeducted) ssrr += subsidy(c);
    for (const char* c : kRefunded) refunds += subsidy(c);
    const long long x = cad1 + cad2 - sca - ssrr;
    e["fs1"] = fs1;
    e["fs2"] = fs2;
    e["cad1"] = cad1;
    e["cad2"] = cad2;
    e["tcad"] = cad1 + cad2;
    e["ssrr"] = ssrr;
    e["sca"] = sca;
    e["rp"] = x > 0 ? x : 0;
    e["ri"] = x > 0 ? 0 : refunds;
}

std::optional<long long> TelephoneNumber(const std::string& telefon, std::size_t maxDigits)
{
    std::string digits;
    for (unsigned char c : telefon)
        if (std::isdigit(c)) digits += char(c);
    while (digits.size() > 1 && digits.front() == '0') digits.erase(digits.begin());
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    return std::stoll(digits);
}

// ---------------------------------------------------------------- the run on the server

namespace {

using detail::boolean;
using detail::text;
// The column as an exact number (empty: 0); a text that is no number is refused, naming it.
Decimal number(const rr::data::Result& r, int row, const char* column)
{
    const std::string t = text(r, row, column);
    if (t.empty()) return {};
    const std::optional<Decimal> d = Decimal::parse(t);
    if (!d) throw DbError(std::string("Valoare nenumerica in coloana ") + column + ": '" + t + "'");
    return *d;
}
long long whole(const rr::data::Result& r, int row, const char* column) { return WholeLei(number(r, row, column)); }

// The columns of cap1 in the order they are written.
const char* const kCap1Columns[] = {"ln", "ad", "cf", "cnpa", "nume", "cnp", "cnpant", "tc", "nol", "noel", "nos",
                                    "bc", "cid", "ta", "rec", "nosst", "nzsst", "sb", "tasca"};

} // namespace

UnemploymentRun FillUnemploymentAnnexes(rr::data::Tdm& dm, bool rectifying,
                                        const std::function<void(const std::string&)>& progress)
{
    const std::string& p = dm.prefixSchema;
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    const bool visitor = rr::data::IsVisitor(dm);
    UnemploymentRun run;
    UnemploymentInputs in;
    in.luna = luna;
    in.anul = anul;
    in.rectifying = rectifying;
    in.asiguratUnic = dm.settings.AsiguratUnicLaSomaj;
    in.sumeNule = dm.settings.DeclaratieSomajSumeNule;
    in.halvik = dm.Halvik;
    in.progress = progress;

    // The month's row is made first (its own guarded transaction), by the visitor's run too
    // only when some other user made it: a visitor writes nothing.
    if (!visitor) rr::declarations::d112::EnsureDeclarationMonthRows(dm, luna, anul);

    rr::data::Transaction tx(dm.db);
    dm.db.execParams("select pg_advisory_xact_lock(hashtext($1))", {p + "declaratiesomaj"});

    const rr::data::Result par = dm.db.execParams(
        "select zilelucratoare, salminim, procentsomajangajator, procentgarantare, procentsomajangajat, caen from " + p +
            "parametri where luna = $1 and anul = $2",
        {luna, anul});
    if (par.empty())
        throw DbError("Nu exista parametrii lunii " + std::to_string(luna) + "/" + std::to_string(anul));
    in.zilelucratoare = int(whole(par, 0, "zilelucratoare"));
    if (in.zilelucratoare == 0) throw DbError(kWorkingDaysMessage);
    in.salminim = whole(par, 0, "salminim");
    in.procentsomajangajator = number(par, 0, "procentsomajangajator");
    in.procentgarantare = number(par, 0, "procentgarantare");
    in.procentsomajangajat = number(par, 0, "procentsomajangajat");
    const std::string caen = text(par, 0, "caen");

    const rr::data::Result co = dm.db.execParams("select * from public.scheme_salarii where id = $1", {dm.idFirma});
    if (co.empty()) throw DbError("Firma nu a fost gasita");
    std::string cui = trim(text(co, 0, "cui"));
    if (cui.size() >= 2 && (cui[0] == 'R' || cui[0] == 'r') && (cui[1] == 'O' || cui[1] == 'o')) cui = trim(cui.substr(2));
    if (!allDigits(cui)) throw DbError("Codul fiscal al firmei nu este un numar: '" + text(co, 0, "cui") + "'");
    run.cui = cui;

    // The sections in the order of the sections list (by name), kinds above 0.
    const rr::data::Result sections =
        dm.db.exec("select id from " + p + "sectii where coalesce(tip, 0) > 0 order by denumire, id");
    for (int s = 0; s < sections.rows(); ++s) {
        const rr::data::Result r = dm.db.execParams(
            "select idpers, cnp, nume, prenume, platestesomaj, somaj, efunctionarpublic, tasca, baza_somaj, norma_somaj, "
            "oreinvoire, orepezi, orenorma, zile_st from " + p + "calcul_stat($1, $2, $3, 0, $4, 0)",
            {std::stoll(sections.text(s, 0)), luna, anul, dm.settings.sortareliste});
        std::vector<UnemploymentPayRow> rows;
        rows.reserve(std::size_t(r.rows()));
        for (int i = 0; i < r.rows(); ++i) {
            UnemploymentPayRow x;
            x.idpers = whole(r, i, "idpers");
            x.cnp = text(r, i, "cnp");
            x.nume = text(r, i, "nume");
            x.prenume = text(r, i, "prenume");
            x.platestesomaj = boolean(r, i, "platestesomaj");
            x.somaj = whole(r, i, "somaj");
            x.efunctionarpublic = boolean(r, i, "efunctionarpublic");
            x.tasca = int(whole(r, i, "tasca"));
            x.baza_somaj = whole(r, i, "baza_somaj");
            x.norma_somaj = number(r, i, "norma_somaj");
            x.oreinvoire = number(r, i, "oreinvoire");
            x.orepezi = number(r, i, "orepezi");
            x.orenorma = number(r, i, "orenorma");
            x.zile_st = number(r, i, "zile_st");
            const std::string code = trim(x.cnp);
            if (x.platestesomaj && !code.empty() && !allDigits(code))
                throw DbError("Codul numeric personal al salariatului " + x.nume + " " + x.prenume + " nu este un numar: '" +
                              code + "'");
            rows.push_back(std::move(x));
        }
        in.sections.push_back(std::move(rows));
    }
    {
        const rr::data::Result r = dm.db.execParams(
            "select nume, prenume, cnp, tip, zile, baza, somaj from " + p + "calcul_stat_dda($1, $2) where cas > 0",
            {luna, anul});
        for (int i = 0; i < r.rows(); ++i) {
            UnemploymentConventionRow c;
            c.nume = text(r, i, "nume");
            c.prenume = text(r, i, "prenume");
            c.cnp = text(r, i, "cnp");
            c.tip = int(whole(r, i, "tip"));
            c.zile = whole(r, i, "zile");
            c.baza = whole(r, i, "baza");
            c.somaj = whole(r, i, "somaj");
            const std::string code = trim(c.cnp);
            if (!code.empty() && !allDigits(code))
                throw DbError("Codul numeric personal al persoanei " + c.nume + " " + c.prenume + " nu este un numar: '" +
                              code + "'");
            in.conventions.push_back(std::move(c));
        }
    }
    if (rectifying) {
        const rr::data::Result r = dm.db.exec("select idpers, rectsomaj, tipm from " + p + "rectificari where idpers is not null");
        for (int i = 0; i < r.rows(); ++i)
            in.rectifications[whole(r, i, "idpers")] = {boolean(r, i, "rectsomaj"), trim(text(r, i, "tipm"))};
    }
    const rr::data::Result month = dm.db.execParams(
        "select * from " + p + "cap2 where ld = $1 and ad = $2 order by id limit 1" + (visitor ? "" : " for update"),
        {luna, anul});
    Row cap2;
    if (!month.empty()) {
        for (int c = 0; c < month.columns(); ++c) {
            const std::string name = rr::data::lowerAscii(month.columnName(c));
            if (month.isNull(0, c)) continue;
            cap2[name] = month.text(0, c);
        }
        for (const char* const* list : {kDeducted, kRefunded})
            for (int k = 0; k < 9; ++k) in.subsidies[list[k]] = whole(month, 0, list[k]);
    }

    UnemploymentFigures f = ComputeUnemployment(in);

    // cap1: the company's code in every row.
    for (Row& row : f.cap1) row["cf"] = cui;
    // cap2: the employer's identity, then the totals.
    const int prefixCode = int(whole(co, 0, "prefix")), sufixCode = int(whole(co, 0, "sufix"));
    f.cap2["den"] = rr::preview::CompanyTitle(prefixCode, text(co, 0, "numefirma"), sufixCode);
    if (cui.size() < 13) {
        f.cap2["cf"] = cui;
        f.cap2["cnpa"] = std::string("0");
    } else {
        f.cap2["cf"] = std::string("0");
        f.cap2["cnpa"] = cui;
    }
    f.cap2["caen"] = caen;
    const std::pair<const char*, const char*> address[] = {{"tara", "codtara"}, {"loc", "localitate"}, {"str", "strada"},
                                                           {"nra", "nr"},       {"bl", "bloc"},        {"sc", "scara"},
                                                           {"et", "etaj"},      {"ap", "apartament"},  {"jud", "judet"},
                                                           {"mail", "email"},   {"cpost", "codpostal"}, {"iban", "c1"},
                                                           {"banca", "b1"}};
    for (const auto& [to, from] : address) f.cap2[to] = text(co, 0, from);
    f.cap2["sect"] = std::to_string(whole(co, 0, "sector"));
    const std::string tel = trim(text(co, 0, "telefon"));
    if (!tel.empty()) f.cap2["tel"] = tel;
    const rr::data::Result who = dm.db.exec("select p.nume, p.prenume, p.functia from " + p + "responsabili r join " + p +
                                            "personal p on p.id = r.idpers where r.declaratie = 1 order by r.id limit 1");
    if (!who.empty()) {
        f.cap2["numea"] = who.text(0, 0);
        f.cap2["prea"] = who.text(0, 1);
        f.cap2["functa"] = who.text(0, 2);
    }

    if (!visitor) {
        dm.db.exec("delete from " + p + "cap1");
        // the name, the type and the record kind read as texts, the rest as numbers
        std::vector<TypedColumn> columns;
        for (const char* c : kCap1Columns) {
            const std::string_view name(c);
            columns.push_back({c, name == "nume" || name == "tc" || name == "rec" ? "text" : "numeric"});
        }
        InsertRowsAsJson(dm.db, p + "cap1", columns, f.cap1);
        std::string set;
        std::vector<Value> params;
        params.reserve(f.cap2.size() + 2);
        params.emplace_back(luna);
        params.emplace_back(anul);
        for (const auto& [name, value] : f.cap2) {
            params.push_back(value);
            set += (set.empty() ? "" : ", ") + name + " = $" + std::to_string(params.size());
        }
        dm.db.execParams("update " + p + "cap2 set " + set + " where ld = $1 and ad = $2", params);
        tx.commit();
    }
    for (auto& [name, value] : f.cap2) cap2[name] = value;
    run.cap1 = std::move(f.cap1);
    run.cap2 = std::move(cap2);
    return run;
}

// ---------------------------------------------------------------- the files

void SaveUnemploymentFiles(const UnemploymentRun& run, const std::string& templateFolder, const std::string& folder)
{
    const bool personal = run.cui.size() >= 13;
    DeclarationFile one{(fs::path(templateFolder) / "cap1.dbf").string(), "cap1.dbf", run.cap1, [&](Row& r) {
                            if (personal) {
                                r["cf"] = std::string("0");
                                r["cnpa"] = run.cui;
                            } else {
                                r["cnpa"] = std::string("0");
                            }
                        }, {}};
    DeclarationFile two{(fs::path(templateFolder) / "cap2.dbf").string(), "cap2.dbf", {run.cap2}, [](Row& r) {
                            const auto tel = r.find("tel");
                            if (tel != r.end()) {
                                const std::optional<long long> n = TelephoneNumber(DeclarationValueText(tel->second));
                                if (n) tel->second = *n;
                                else r.erase(tel);
                            }
                        }, {}};
    WriteDeclarationFiles({one, two}, folder);
}

} // namespace rr::declarations::insurance
