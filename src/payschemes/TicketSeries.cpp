#include "payschemes/TicketSeries.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <cctype>
#include <stdexcept>

namespace rr::payschemes {

using rr::data::Value;

namespace {

std::string trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}


} // namespace

bool RefuseVisitor(rr::data::Tdm& dm)
{
    if (dm.guest && !dm.administrare) {
        rr::dialogs().warning(kTicketsNoRights);
        return true;
    }
    return false;
}

std::optional<long long> SeriesNumber(const std::string& serie)
{
    const std::string tail = serie.size() > 6 ? serie.substr(serie.size() - 6) : serie;
    size_t b = tail.size();
    while (b > 0 && std::isdigit(static_cast<unsigned char>(tail[b - 1]))) --b;
    if (b == tail.size()) return std::nullopt;
    return std::stoll(tail.substr(b));
}

std::string SeriesRuns(const std::vector<std::string>& series)
{
    std::string out;
    size_t i = 0;
    while (i < series.size()) {
        size_t j = i;
        auto prev = SeriesNumber(series[i]);
        while (prev && j + 1 < series.size()) {
            const auto next = SeriesNumber(series[j + 1]);
            if (!next || *next != *prev + 1) break;
            prev = next;
            ++j;
        }
        if (!out.empty()) out += ", ";
        out += series[i];
        if (j > i) out += "-" + series[j];
        i = j + 1;
    }
    return out;
}

std::vector<std::string> ReadSeries(rr::data::Tdm& dm, long long payLineId, bool deAvans)
{
    auto r = dm.db.execParams("select serie from " + dm.prefixSchema +
                                  "tichete where idsalarizare = $1 and de_avans = $2 order by id",
                              {payLineId, deAvans});
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
    return out;
}

std::string NotANumberMessage(const std::string& text)
{
    return "'" + text + "' nu este un numar intreg valid";
}

int GenerateFromStart(rr::data::Tdm& dm, long long payLineId, long long numartichete, long long nrticheteAvans,
                      const std::string& start)
{
    const std::string text = trimmed(start);
    long long first = 0;
    bool ok = !text.empty() && text.size() <= 18;
    for (char c : text) ok = ok && std::isdigit(static_cast<unsigned char>(c));
    if (!ok) throw std::invalid_argument(NotANumberMessage(text));
    first = std::stoll(text);

    const bool deAvans = numartichete == 0;
    const long long count = std::max(0LL, deAvans ? nrticheteAvans : numartichete);

    rr::data::Transaction tx(dm.db);
    dm.db.execParams("delete from " + dm.prefixSchema + "tichete where idsalarizare = $1 and de_avans = $2",
                     {payLineId, deAvans});
    if (count > 0)
        dm.db.execParams("insert into " + dm.prefixSchema +
                             "tichete (idsalarizare, serie, de_avans) select $1, n::text, $2 "
                             "from generate_series($3::bigint, $3::bigint + $4::bigint - 1) as n order by n",
                         {payLineId, deAvans, first, count});
    tx.commit();
    return int(count);
}

std::string IdArray(const std::vector<long long>& ids)
{
    std::string s = "{";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) s += ",";
        s += std::to_string(ids[i]);
    }
    return s + "}";
}

std::string TicketOrder(rr::data::Tdm& dm)
{
    return dm.settings.sortareliste == 1 ? "ordine" : "nume";
}

bool GenerateSeriesRange(rr::data::Tdm& dm, const std::string& dela, const std::string& panala, bool deAvans,
                         const TicketTargets& targets, bool further)
{
    auto r = dm.db.execParams("select " + dm.prefixSchema +
                                  "generare_serii_tichete($1, $2, $3, $4, $5, $6::integer[], $7::integer[], $8, $9) as final",
                              {dela, panala, dm.lunaCurenta, dm.anulCurent, deAvans, IdArray(targets.sections),
                               IdArray(targets.persons), TicketOrder(dm), further});
    const auto v = r.rows() ? r.value(0, 0) : std::nullopt;
    return v && (*v == "t" || *v == "true");
}

long long CancelSeries(rr::data::Tdm& dm, bool deAvans, const TicketTargets& targets)
{
    if (targets.empty()) return 0;
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    auto r = dm.db.execParams(
        "delete from " + p + "tichete as t using " + p + "salarizare as s, " + p +
            "personal as pe where t.idsalarizare = s.id and pe.id = s.idpers and s.luna = $1 and s.anul = $2 "
            "and t.de_avans = $3 and (s.idpers = any($4::integer[]) or pe.idsectie = any($5::integer[]))",
        {dm.lunaCurenta, dm.anulCurent, deAvans, IdArray(targets.persons), IdArray(targets.sections)});
    tx.commit();
    return r.affectedRows();
}

long long FillTicketCounts(rr::data::Tdm& dm, long long sectionId)
{
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    auto r = dm.db.execParams(
        "update " + p + "salarizare as s set numartichete = case when trunc(coalesce(pe.orepezi, 0)) = 0 then 0 "
            "else greatest(0, div(trunc(coalesce(s.orelucrate, 0)), trunc(pe.orepezi)) - trunc(coalesce(s.ziledelegatie, 0))) end "
            "from " + p + "personal as pe where pe.id = s.idpers and pe.idsectie = $1 and s.luna = $2 and s.anul = $3",
        {sectionId, dm.lunaCurenta, dm.anulCurent});
    tx.commit();
    return r.affectedRows();
}

long long TicketsInLei(long long count, const rr::Decimal& tichetbrut)
{
    const rr::Decimal v = (rr::Decimal::fromInt(count) * tichetbrut).round(0);
    return v.raw() / rr::Decimal::kOne;
}

rr::Decimal TicketValue(rr::data::Tdm& dm)
{
    auto r = dm.db.execParams("select tichetbrut from " + dm.prefixSchema + "parametri where luna = $1 and anul = $2",
                              {dm.lunaCurenta, dm.anulCurent});
    if (r.rows() == 0) return {};
    const auto d = rr::Decimal::parse(r.text(0, 0));
    return d ? *d : rr::Decimal{};
}

} // namespace rr::payschemes
