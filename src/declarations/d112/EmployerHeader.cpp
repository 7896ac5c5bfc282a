#include "declarations/d112/EmployerHeader.h"
#include "ground/StreetNames.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "preview/ReportTexts.h"

#include <cctype>
#include <cstdlib>

namespace rr::declarations::d112 {

namespace {

// Trimmed as the declaration trims: blanks and control characters off both ends.
std::string trimmed(std::string_view s) { return rr::preview::TrimReportWord(s); }

std::optional<std::string> nonEmpty(const std::string& s)
{
    std::string t = trimmed(s);
    if (t.empty()) return std::nullopt;
    return t;
}

} // namespace

std::string EmployerAddress(const EmployerFacts& f)
{
    std::string a = f.localitate;
    auto add = [&](const char* label, const std::string& value) {
        if (!value.empty()) a += rr::StreetWithPrefix(label, trimmed(value));
    };
    add(", Str. ", f.strada);
    add(", nr. ", f.nr);
    add(", bl. ", f.bloc);
    add(", sc. ", f.scara);
    add(", et. ", f.etaj);
    add(", ap. ", f.apartament);
    if (f.sector < 1 && !f.judet.empty()) a += ", Judet: " + f.judet;
    if (f.sector >= 1) a += ", sector " + std::to_string(f.sector) + " BUCURESTI";
    return trimmed(a);
}

std::string RiskRateText(const rr::Decimal& rate)
{
    // ten-thousandths cut to thousandths, toward zero
    return rr::Decimal::fromRaw(rate.raw() / 10 * 10).toString();
}

bool ConstructionRegime(const Period& period, const EmployerFacts& f) { return period.fromYear(2019) && f.intraOUG144; }

rr::Decimal ConstructionShare(const rr::Decimal& construction, const rr::Decimal& total)
{
    if (total == rr::Decimal()) return {};
    // hundredths of a percent: construction * 100 * 100 / total, exact, halves away from zero
    const __int128 num = static_cast<__int128>(construction.raw()) * 10000;
    const __int128 den = total.raw();
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 absR = r < 0 ? -r : r, absD = den < 0 ? -den : den;
    if (2 * absR >= absD) q += ((num < 0) != (den < 0)) ? -1 : 1;
    return rr::Decimal::fromRaw(static_cast<std::int64_t>(q * 100));
}

std::string DeclaredFiscalCode(std::string_view cui)
{
    std::string t = trimmed(cui);
    if (t.size() >= 2 && (t[0] == 'R' || t[0] == 'r') && (t[1] == 'O' || t[1] == 'o')) t = trimmed(t.substr(2));
    return t;
}

pugi::xml_node WriteEmployerHeader(DeclarationDocument& doc, const Period& period, const EmployerFacts& f)
{
    using D = DeclarationDocument;
    pugi::xml_node e = doc.append(doc.root(), "angajator");
    D::set(e, "cif", DeclaredFiscalCode(f.cui));
    D::set(e, "rgCom", nonEmpty(f.registrucomertului));
    D::set(e, "caen", trimmed(f.caen));
    D::set(e, "den", trimmed(rr::preview::CompanyTitle(f.prefix, f.numefirma, f.sufix)));
    const std::optional<std::string> address = nonEmpty(EmployerAddress(f));
    const std::optional<std::string> phone = nonEmpty(f.telefon), mail = nonEmpty(f.email);
    D::set(e, "adrSoc", address);
    D::set(e, "telSoc", phone);
    D::set(e, "mailSoc", mail);
    D::set(e, "adrFisc", address);
    D::set(e, "telFisc", phone);
    D::set(e, "mailFisc", mail);
    D::set(e, "casaAng", trimmed(f.seatHouse));
    if (period.fromYear(2018)) D::set(e, "datCAM", f.procentcam != rr::Decimal() ? 1 : 0);
    if (period.fromYear(2019)) {
        if (f.intraOUG144) {
            const Turnover& t = f.turnover;
            D::set(e, "cifAf1", t.total);
            D::set(e, "cifAf2", t.construction);
            D::set(e, "pond1", t.share);
            if (period.from(2019, 4)) {
                const std::string sec = trimmed(f.caencSec);
                D::set(e, "caenC", sec.empty() || sec == "0" ? trimmed(f.caen) : sec);
            }
            if (period.from(2019, 7)) {
                D::set(e, "cifAf1_a", t.totalLastYear);
                D::set(e, "cifAf2_a", t.constructionLastYear);
                D::set(e, "pond1_a", t.shareLastYear);
            }
            const rr::Decimal eighty = rr::Decimal::fromInt(80);
            D::set(e, "bifa_CAM", t.share >= eighty || t.shareLastYear >= eighty ? 1 : 0);
        } else {
            D::set(e, "bifa_CAM", 0);
        }
    }
    if (period.beforeYear(2018)) {
        D::set(e, "tRisc", RiskRateText(f.procentfambp));
        D::set(e, "dat", f.procentfambp != rr::Decimal() ? 1 : 0);
    }
    return e;
}

EmployerRead ReadEmployerFacts(rr::data::Tdm& dm, const Period& period)
{
    EmployerRead out;
    EmployerFacts& f = out.facts;
    auto& db = dm.db;
    auto text = [](const rr::data::Result& r, const char* col) {
        const int c = r.columnIndex(col);
        return c < 0 || r.rows() == 0 ? std::string() : r.text(0, c);
    };
    auto whole = [&](const rr::data::Result& r, const char* col) {
        const std::string t = text(r, col);
        return t.empty() ? 0 : int(std::strtol(t.c_str(), nullptr, 10));
    };
    auto exact = [&](const rr::data::Result& r, const char* col) {
        return rr::Decimal::parse(text(r, col)).value_or(rr::Decimal());
    };
    const rr::data::Result c = db.execParams("select * from public.scheme_salarii where id = $1", {dm.idFirma});
    f.cui = text(c, "cui");
    f.registrucomertului = text(c, "registrucomertului");
    f.numefirma = text(c, "numefirma");
    f.prefix = whole(c, "prefix");
    f.sufix = whole(c, "sufix");
    f.localitate = text(c, "localitate");
    f.strada = text(c, "strada");
    f.nr = text(c, "nr");
    f.bloc = text(c, "bloc");
    f.scara = text(c, "scara");
    f.etaj = text(c, "etaj");
    f.apartament = text(c, "apartament");
    f.judet = text(c, "judet");
    f.sector = whole(c, "sector");
    f.telefon = text(c, "telefon");
    f.email = text(c, "email");

    const std::string& p = dm.prefixSchema;
    const rr::data::Result m = db.execParams(
        "select caen, caenc_sec, procentcam, procentfambp, coalesce(intraoug144, false) as intraoug144 from " + p +
            "parametri where luna = $1 and anul = $2",
        {period.month, period.year});
    f.caen = text(m, "caen");
    f.caencSec = text(m, "caenc_sec");
    f.procentcam = exact(m, "procentcam");
    f.procentfambp = exact(m, "procentfambp");
    f.intraOUG144 = rr::data::isBooleanTrueText(text(m, "intraoug144"));

    const rr::data::Result h =
        db.exec("select coalesce(abreviere, '') as abreviere from " + p + "casesanatate where sediu order by id limit 1");
    out.seatFound = h.rows() > 0;
    f.seatHouse = text(h, "abreviere");

    const rr::data::Result t = db.execParams(
        "select cifra_afaceri, cifra_afaceri_constructii, pondere_cifra_afaceri, cifaf1_a, cifaf2_a, pond1_a from " + p +
            "a12 where ln = $1 and an = $2 order by id limit 1",
        {period.month, period.year});
    f.turnover = {exact(t, "cifra_afaceri"), exact(t, "cifra_afaceri_constructii"), exact(t, "pondere_cifra_afaceri"),
                  exact(t, "cifaf1_a"),      exact(t, "cifaf2_a"),                  exact(t, "pond1_a")};
    return out;
}

} // namespace rr::declarations::d112
