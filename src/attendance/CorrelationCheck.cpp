#include "attendance/CorrelationCheck.h"

#include "data/Connection.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

namespace rr::attendance {

using rr::Decimal;

InvalidWholeNumber::InvalidWholeNumber(std::string field, const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value"), field_(std::move(field))
{
}

long long WholeNumberField(const std::string& field, const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return 0;
    const char* first = text.data() + b;
    if (*first == '+') ++first;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(first, text.data() + e, v);
    if (ec != std::errc() || ptr != text.data() + e) throw InvalidWholeNumber(field, text);
    return v;
}

InvalidNumber::InvalidNumber(std::string field, const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid number"), field_(std::move(field))
{
}

Decimal NumberField(const std::string& field, const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return Decimal();
    const std::string_view t(text.data() + b, e - b);
    // digits with at most one point: no exponents, signs only in front
    const bool plain = std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+'; });
    auto v = plain ? Decimal::parse(t) : std::nullopt;
    if (!v) throw InvalidNumber(field, text);
    return *v;
}

namespace {

const char* const kHourKinds[] = {"orelucrate", "oreinvoire", "ore_reducere", "ore_invoire_retribuite",
                                  "orenemotivate", "orestopproductie", "orel329"};
const char* const kDayKinds[] = {"zilecfs", "zlp", "zileco", "zilenel", "zile_crestere_copil",
                                 "zile_st", "zile_detasare", "zile_lg192020"};

Decimal fieldValue(const CorrelationInputs& in, const std::string& name)
{
    auto it = in.fields.find(name);
    return it == in.fields.end() ? Decimal() : NumberField(name, it->second);
}

// The nearest whole number, halves away from zero (the program's one rounding).
long long roundHalfAway(Decimal x) { return x.round(0).raw() / Decimal::kOne; }

Decimal hoursSum(const CorrelationInputs& in)
{
    Decimal s;
    for (const char* f : kHourKinds) s += fieldValue(in, f);
    return s;
}

Decimal daysSum(const CorrelationInputs& in, bool withUnpaidMedical)
{
    Decimal d = Decimal::fromInt(in.medicalDaysTotal);
    for (const char* f : kDayKinds) d += fieldValue(in, f);
    if (withUnpaidMedical)
        d += in.certificateUnpaidDays ? Decimal::fromInt(*in.certificateUnpaidDays) : fieldValue(in, "zilecmneplatit");
    return d;
}

// The leaving day when it falls in the working month.
std::optional<int> leavingDay(const CorrelationInputs& in)
{
    if (!in.dataplecarii || in.dataplecarii->size() < 10) return std::nullopt;
    const std::string& t = *in.dataplecarii;
    int y = 0, m = 0, d = 0;
    if (std::from_chars(t.data(), t.data() + 4, y).ec != std::errc() ||
        std::from_chars(t.data() + 5, t.data() + 7, m).ec != std::errc() ||
        std::from_chars(t.data() + 8, t.data() + 10, d).ec != std::errc())
        return std::nullopt;
    if (y != in.anul || m != in.luna) return std::nullopt;
    return d;
}

int weekendDays(int anul, int luna, int z)
{
    using namespace std::chrono;
    int w = 0;
    for (int d = 1; d <= z; ++d) {
        const weekday wd{sys_days{year{anul} / month{unsigned(luna)} / day{unsigned(d)}}};
        if (wd == Saturday || wd == Sunday) ++w;
    }
    return w;
}

} // namespace

int CorelatWithHolidays(const CorrelationInputs& in, int weekdayHolidaysToLeaving)
{
    const long long orepezi = roundHalfAway(in.orepezi);
    Decimal K = Decimal::fromInt(roundHalfAway(in.zilelucratoare) * orepezi);
    if (in.normaLunii) K = NumberField("normalunii", *in.normaLunii);
    // Hours as typed: a half hour counts as one.
    const Decimal S = hoursSum(in) + daysSum(in, true) * Decimal::fromInt(orepezi);
    int result = S != K ? 1 : 0;

    // The leaving part: any failure in it leaves the result above.
    try {
        long long L = roundHalfAway(in.zilelucratoare);
        if (auto z = leavingDay(in)) L = *z - weekendDays(in.anul, in.luna, *z) - weekdayHolidaysToLeaving;
        if (Decimal::fromInt(orepezi * L) < S && fieldValue(in, "zilenel") == Decimal()) result = 2;
    } catch (const std::exception&) {
    }
    return result;
}

int WeekdayHolidays(rr::data::Tdm& dm, int anul, int luna, int z)
{
    auto r = dm.db.execParams("select count(*) from public.zile_sarbatori where data >= make_date($1, $2, 1) "
                              "and data <= make_date($1, $2, $3) and extract(isodow from data) < 6",
                              {anul, luna, z});
    return std::stoi(r.scalar().value_or("0"));
}

int Corelat(rr::data::Tdm& dm, const CorrelationInputs& in)
{
    int h = 0;
    if (auto z = leavingDay(in)) {
        try {
            h = WeekdayHolidays(dm, in.anul, in.luna, *z);
        } catch (const std::exception&) {
            h = 0;
        }
    }
    if (in.certificateUnpaidDays) return CorelatWithHolidays(in, h);
    CorrelationInputs withCertificates = in;
    if (auto it = in.fields.find("idpers"); it != in.fields.end() && !it->second.empty()) {
        try {
            withCertificates.certificateUnpaidDays =
                CertificateUnpaidDaysOfMonth(dm, WholeNumberField("idpers", it->second), in.luna, in.anul);
        } catch (const InvalidWholeNumber&) {
        }
    }
    return CorelatWithHolidays(withCertificates, h);
}

std::optional<long long> CertificateUnpaidDaysOfMonth(rr::data::Tdm& dm, long long idpers, int luna, int anul)
{
    auto r = dm.db.execParams("select count(*), coalesce(sum(coalesce(zilecmneplatit, 0)), 0) from " + dm.prefixSchema +
                                  "concediimedicale where idpers = $1 and luna = $2 and anul = $3",
                              {idpers, luna, anul});
    if (r.rows() == 0 || std::stoll(r.text(0, 0)) == 0) return std::nullopt;
    return std::stoll(r.text(0, 1));
}

long long MedicalDaysOfMonth(rr::data::Tdm& dm, long long idpers, int luna, int anul)
{
    auto r = dm.db.execParams("select coalesce(sum(coalesce(zilecmu, 0) + coalesce(zilecma, 0) + coalesce(zilecmr, 0) + "
                              "coalesce(zilecmru, 0)), 0) from " + dm.prefixSchema +
                                  "concediimedicale where idpers = $1 and luna = $2 and anul = $3",
                              {idpers, luna, anul});
    return std::stoll(r.scalar().value_or("0"));
}

int QuickCorrelation(const CorrelationInputs& in)
{
    const Decimal product = in.zilelucratoare * in.orepezi;
    Decimal K = Decimal::fromInt(product.raw() / Decimal::kOne);
    if (in.normaLunii) K = NumberField("normalunii", *in.normaLunii);
    const Decimal S = hoursSum(in) + daysSum(in, false) * in.orepezi;
    return S != K ? 1 : 0;
}

void ApplyCorrelation(CorrelationPanels& p, int result, bool atentionare)
{
    if (atentionare && result != 0 && !p.first) {
        p.first = true;
        p.second = result == 2;
    } else if (result == 0 && p.first) {
        p.first = false;
        p.second = false;
    }
}

void ApplyQuickCorrelation(CorrelationPanels& p, int result, bool atentionare)
{
    if (atentionare && result == 1 && !p.first) p.first = true;
}

} // namespace rr::attendance
