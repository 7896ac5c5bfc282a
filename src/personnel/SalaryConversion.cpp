#include "personnel/SalaryConversion.h"

#include "controls/Rtf.h"
#include "data/Connection.h"

#include <algorithm>
#include <cmath>

namespace rr::personnel::conversion {

using rr::data::Value;

long long R(long long x, long long percent)
{
    // x * p / 100 + 0.5 truncated toward zero, in whole numbers: (x * p + 50) / 100 with the
    // language's division, which truncates toward zero as well.
    return (x * percent + 50) / 100;
}

std::vector<DeductionBracket> Deductions2018(rr::data::Connection& db, const std::string& p)
{
    rr::data::Result r = db.execParams(
        "select dela, panala, d_0, d_1, d_2, d_3, d_4 from " + p + "impozitar where valabil_dela = (select max(valabil_dela) from " +
            p + "impozitar where valabil_dela <= date '2018-01-01') order by dela, id",
        {});
    std::vector<DeductionBracket> out;
    for (int i = 0; i < r.rows(); ++i) {
        DeductionBracket b;
        b.dela = std::llround(std::stod(r.value(i, 0).value_or("0")));
        b.panala = std::llround(std::stod(r.value(i, 1).value_or("0")));
        for (int k = 0; k < 5; ++k) b.d[k] = std::llround(std::stod(r.value(i, 2 + k).value_or("0")));
        out.push_back(b);
    }
    return out;
}

namespace {

struct Step {
    long long cas, cass, v;
};
Step contributions(const Employee& e, long long g)
{
    const long long cas = e.cas ? R(g, 25) : 0;
    const long long cass = e.cass ? R(g, 10) : 0;
    return {cas, cass, g - cas - cass};
}

long long tableDeduction(const Employee& e, long long g, const std::vector<DeductionBracket>& table)
{
    if (!e.mainJob || g > 3600) return 0;
    for (const DeductionBracket& b : table)
        if (b.dela <= g && b.panala >= g) return b.d[std::clamp(e.dependants, 0, 4)];
    return 0;
}

long long taxOf(const Employee& e, long long v, long long d)
{
    // A deduction above the amount leaves no tax, never a negative one.
    return e.tax ? std::max(0LL, R(v - d, 10)) : 0;
}

} // namespace

Result Compute(const Employee& e, const std::vector<DeductionBracket>& table)
{
    Result res;
    const long long n = e.net2017;
    long long g = 2 * n, s = 1000;
    int d = 0, prev = 0;
    bool found = false;
    for (int i = 0; i < 1000; ++i) {
        const Step c = contributions(e, g);
        const long long ded = tableDeduction(e, g, table);
        const long long net = c.v - taxOf(e, c.v, ded);
        if (n < net) {
            g -= s;
            d = 1;
        } else if (net < n) {
            g += s;
            d = 0;
        } else {
            found = true;
            break;
        }
        if (d != prev) {
            s /= 10;
            if (s == 0) s = 1;
        }
        prev = d;
    }
    if (!found) return res;
    if (e.orenormale <= 0) {
        res.outcome = Outcome::NoMinimum;
        return res;
    }
    const long long minimum = static_cast<long long>(std::trunc(1900.0L * e.orepezi / e.orenormale + 0.5L));
    Step c = contributions(e, g);
    long long ded = tableDeduction(e, g, table);
    if (g < minimum) {
        g = minimum;
        c = contributions(e, g);
        static const long long fixed[5] = {510, 670, 830, 990, 1310};
        ded = e.mainJob && g <= 3600 ? fixed[std::clamp(e.dependants, 0, 4)] : 0;
    }
    const long long t = taxOf(e, c.v, ded);
    res.outcome = Outcome::Found;
    res.figures = {g, c.cas, c.cass, ded, t, c.v - t};
    return res;
}

std::vector<Employee> ConversionRows(rr::data::Connection& db, const std::string& p, long long idsectie,
                                     std::optional<long long> idpers)
{
    rr::data::Result r = db.execParams(
        "select m.idpers, pe.nume || ' ' || pe.prenume, coalesce(m.net2017, 0), coalesce(pe.platestecas, false), "
        "coalesce(pe.platestecass, false), coalesce(pe.platesteimpozit, false), coalesce(pe.arefunctiedebaza, false), "
        "coalesce(pe.orepezi, 0), coalesce(pe.orenormale, 0), "
        "(select count(co.id) from " + p + "coasigurati co where co.idpers = m.idpers and co.esteinintretinere = true) "
        "from " + p + "modificari20172018 m join " + p + "personal pe on pe.id = m.idpers "
        "where ($1::bigint < 0 or pe.idsectie = $1::bigint) and ($2::bigint is null or m.idpers = $2::bigint) "
        "order by pe.nume, pe.prenume, m.idpers",
        {Value(idsectie), idpers ? Value(*idpers) : Value()});
    std::vector<Employee> out;
    out.reserve(size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        Employee e;
        e.idpers = std::stoll(r.text(i, 0));
        e.name = r.text(i, 1);
        e.net2017 = std::llround(std::stod(r.text(i, 2)));
        e.cas = r.text(i, 3) == "t";
        e.cass = r.text(i, 4) == "t";
        e.tax = r.text(i, 5) == "t";
        e.mainJob = r.text(i, 6) == "t";
        e.orepezi = std::stod(r.text(i, 7));
        e.orenormale = std::stod(r.text(i, 8));
        e.dependants = std::stoi(r.text(i, 9));
        out.push_back(std::move(e));
    }
    return out;
}

RunOutcome ComputeAndWrite(rr::data::Connection& db, const std::string& p, const std::vector<Employee>& rows,
                           const std::function<void(int, int)>& progress,
                           const std::function<void(int written)>& afterEachWrite)
{
    const std::vector<DeductionBracket> table = Deductions2018(db, p);
    RunOutcome out;
    struct Done {
        long long idpers;
        Figures f;
    };
    std::vector<Done> done;
    done.reserve(rows.size());
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        const Result r = Compute(rows[size_t(i)], table);
        if (r.outcome == Outcome::Found)
            done.push_back({rows[size_t(i)].idpers, r.figures});
        else
            out.notReached.push_back(rows[size_t(i)].name);
        if (progress && (i % 200 == 0 || i + 1 == total)) progress(i + 1, total);
    }
    rr::data::Transaction tx(db);
    const std::string sql = "update " + p + "modificari20172018 m set sb2018 = x.g, pensie2018 = x.cas, sanatate2018 = x.cass, "
                            "deducere2018 = x.d, impozit2018 = x.t, net2018 = x.n from unnest($1::bigint[], $2::int[], "
                            "$3::int[], $4::int[], $5::int[], $6::int[], $7::int[]) as x(idpers, g, cas, cass, d, t, n) "
                            "where m.idpers = x.idpers";
    constexpr size_t kBatch = 2000;
    for (size_t start = 0; start < done.size(); start += kBatch) {
        std::string a[7];
        for (size_t i = start; i < std::min(done.size(), start + kBatch); ++i) {
            const Done& x = done[i];
            const long long v[7] = {x.idpers, x.f.sb2018, x.f.pensie2018, x.f.sanatate2018, x.f.deducere2018, x.f.impozit2018,
                                    x.f.net2018};
            for (int k = 0; k < 7; ++k) a[k] += (a[k].empty() ? "{" : ",") + std::to_string(v[k]);
        }
        std::vector<Value> params;
        for (auto& s : a) params.emplace_back(s + "}");
        db.execParams(sql, params);
        out.written = int(std::min(done.size(), start + kBatch));
        if (afterEachWrite) afterEachWrite(out.written);
    }
    tx.commit();
    return out;
}

int MissingRows(rr::data::Connection& db, const std::string& p, long long idsectie)
{
    rr::data::Result r = db.execParams(
        "select count(*) from " + p + "personal pe join " + p + "salarizare s on s.idpers = pe.id and s.luna = 12 and s.anul = 2017 "
        "where pe.idsectie = $1::bigint and not exists (select 1 from " + p + "modificari20172018 m where m.idpers = pe.id)",
        {Value(idsectie)});
    return std::stoi(r.text(0, 0));
}

int FillFromDecember2017(rr::data::Connection& db, const std::string& p, long long idsectie)
{
    rr::data::Transaction tx(db);
    rr::data::Result r = db.execParams(
        "insert into " + p + "modificari20172018 (idpers, sb2017, somaj, pensie, sanatate, deducere, impozit, net2017) "
        "select pe.id, round(coalesce(s.salbrut, 0)), round(coalesce(s.somaj, 0)), round(coalesce(s.cas, 0)), "
        "round(coalesce(s.cass, 0)), round(coalesce(s.deducere, 0)), round(coalesce(s.impozit, 0)), round(coalesce(s.salnet, 0)) "
        "from " + p + "personal pe join " + p + "salarizare s on s.idpers = pe.id and s.luna = 12 and s.anul = 2017 "
        "where pe.idsectie = $1::bigint and not exists (select 1 from " + p + "modificari20172018 m where m.idpers = pe.id) "
        "order by pe.nume, pe.prenume returning idpers",
        {Value(idsectie)});
    tx.commit();
    return r.rows();
}

std::string ListSql(const std::string& p)
{
    return "select m.*, pe.nume || ' ' || pe.prenume as nnume, pe.cnp, pe.functia, pe.platestecas, pe.platestecass, "
           "pe.platesteimpozit, pe.arefunctiedebaza, pe.orepezi, pe.orenormale, pe.nume, pe.prenume, pe.idlocalitate, "
           "pe.strada, pe.nr, pe.bloc, pe.scara, pe.etaj, pe.ap, pe.seriabi, pe.numarulbi, pe.nr_contract, pe.serie_contract "
           "from " + p + "modificari20172018 m join " + p + "personal pe on pe.id = m.idpers "
           "where pe.idsectie = :idsectie order by pe.nume, pe.prenume, m.idpers";
}

documents::DocumentFill AddendumFill(const documents::Row& company, const documents::Row& row, const std::string& address)
{
    using rr::controls::rtf::Escape;
    using rr::controls::rtf::Placeholder;
    documents::DocumentFill fill;
    fill.templateName = kAddendumTemplate;
    auto every = [](const char* n, const std::string& v) { return Placeholder{n, Escape(v), true}; };
    auto first = [](const char* n, const std::string& v) { return Placeholder{n, Escape(v), false}; };
    auto& f = fill.placeholders;
    f.push_back(every("[V1]", documents::CompanyDisplayName(company)));
    f.push_back(every("[V2]", documents::CompanyAddressLine(company)));
    f.push_back(every("[V3]", company["cui"]));
    f.push_back(every("[V4]", row["nr_contract"].empty() ? std::string("_________ din __________")
                                                        : row["nr_contract"] + " din " + row["serie_contract"]));
    f.push_back(every("[V5]", row["nume"] + " " + row["prenume"]));
    f.push_back(every("[V6]", address));
    f.push_back(first("[V7]", row["seriabi"]));
    f.push_back(first("[V8]", row["numarulbi"]));
    f.push_back(first("[V9]", row["cnp"]));
    f.push_back(first("[V10]", row["sb2017"]));
    f.push_back(first("[V11]", row["sb2018"]));
    f.push_back(first("[V12]", company["directorgeneral"]));
    return fill;
}

} // namespace rr::personnel::conversion
