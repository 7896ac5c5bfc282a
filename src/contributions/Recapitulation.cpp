#include "contributions/Recapitulation.h"

#include "data/Connection.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "preview/SignatureBlock.h"
#include "statements/StatementLayouts.h"

#include <QDateTime>

#include <array>

namespace rr::contributions {

using rr::Decimal;
using rr::preview::Band;
using rr::preview::FontSpec;

namespace {

const FontSpec kFont{"Arial", 7};
constexpr rr::preview::SignatureLabels kRecapSignatureLabels = {"certifica", "QRLabel129", "QRLabel130", "QRLabel131"};

std::string T(Decimal d) { return d.toString(); }

bool SignaturesOn(rr::data::Tdm& dm)
{
    if (dm.installationFolder.empty()) return false;
    const rr::data::IniFile ini(dm.installationFolder + "/app.ini");
    try {
        return std::stoi(ini.readString("Configurari", "semnaturiviramente", "0")) >= 1;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

Decimal RecapRow::operator[](const std::string& column) const
{
    auto it = num.find(column);
    return it == num.end() ? Decimal{} : it->second;
}

std::string RecapRow::name(const std::string& column) const
{
    auto it = text.find(column);
    return it == text.end() ? std::string() : it->second;
}

RecapRow ReadRecapitulation(rr::data::Tdm& dm, const std::vector<long long>& sections, long long workPoint)
{
    std::string ids = "{";
    for (std::size_t i = 0; i < sections.size(); ++i) ids += (i ? "," : "") + std::to_string(sections[i]);
    ids += "}";
    const rr::data::Result r = dm.db.execParams(
        "select * from " + dm.prefixSchema + "calcul_recapitulatie($1, $2, $3, -1, $4::integer[])",
        {dm.lunaCurenta, dm.anulCurent, workPoint, ids});
    RecapRow row;
    if (r.rows() < 1) return row;
    for (int c = 0; c < r.columns(); ++c) {
        const std::string name = r.columnName(c);
        if (name.rfind("den", 0) == 0) row.text[name] = r.text(0, c);
        else row.num[name] = Decimal::parse(r.text(0, c)).value_or(Decimal{});
    }
    return row;
}

namespace {

// Pattern A: the amount in the first three columns, "0" in the sick-pay columns.
RecapLine Earning(const std::string& caption, Decimal x)
{
    return {caption, {T(x), T(x), T(x), "0", "0", "0"}};
}
// Pattern B: the amount split by its two parts.
RecapLine Split(const std::string& caption, Decimal x, Decimal cmu, Decimal cma)
{
    return {caption, {T(x), T(x - cmu - cma), T(x - cma), T(cmu + cma), T(cmu), T(cma)}};
}
RecapLine SplitOf(const RecapRow& r, const std::string& caption, const std::string& x)
{
    return Split(caption, r[x], r[x + "_cmu"], r[x + "_cma"]);
}

} // namespace

std::vector<RecapLine> RecapitulationLines(const RecapRow& r)
{
    std::vector<RecapLine> out;
    out.push_back(Earning("Sal. efectiv", r["seflucrat"]));
    for (int i = 1; i <= 10; ++i) out.push_back(Earning(r.name("dens" + std::to_string(i)), r["sporuri" + std::to_string(i)]));
    const std::pair<const char*, const char*> earnings[] = {
        {"Alte sporuri", "altesporuri"}, {"Suma ore suplimentare", "sumaoresuplim"}, {"Suma ore noapte", "sumanoapte"},
        {"Concediu odihna", "sumaco"},   {"Prime", "primabruta"},                    {"Salariul 13", "salariul13"},
        {"Diferente", "diferente"},      {"Penalizari", "penalizari_suma"},           {"Majorari", "majorari_15"}};
    for (const auto& [caption, column] : earnings) out.push_back(Earning(caption, r[column]));
    Decimal e1 = r["salbrut"] - r["seflucrat"] - r["altesporuri"] - r["sumaoresuplim"] - r["sumanoapte"] - r["primabruta"] -
                 r["salariul13"] - r["sumaco"] - r["suma_cmu"] - r["suma_cmru"] - r["suma_cma"] - r["suma_cml"] - r["suma_cmr"] -
                 r["sumaplora"] - r["sumacumul"] - r["sumamasterat"] + r["penalizari_suma"] + r["diferente"];
    for (int i = 1; i <= 10; ++i) e1 -= r["sporuri" + std::to_string(i)];
    out.push_back(Earning("Alte drepturi", e1));
    const Decimal cmu = r["suma_cmu"] + r["suma_cmru"], cma = r["suma_cma"] + r["suma_cml"] + r["suma_cmr"];
    const Decimal brutSalarii = r["salbrut"] - r["sumaplora"] - r["sumacumul"] - r["sumamasterat"];
    out.push_back({"Brut salarii", {T(brutSalarii), T(brutSalarii - cmu - cma), T(brutSalarii - cma), T(cmu + cma), T(cmu), T(cma)}});
    out.push_back(Earning("Plata cu ora", r["sumaplora"]));
    out.push_back(Earning("Cumul", r["sumacumul"]));
    const Decimal brut = r["salbrut"];
    out.push_back({"Brut", {T(brut), T(brut - cmu - cma), T(brut - cma), T(cmu + cma), T(cmu), T(cma)}});
    out.push_back(SplitOf(r, "Aj. somaj", "somaj"));
    out.push_back(SplitOf(r, "C.a.s. (pensie)", "cas"));
    out.push_back(SplitOf(r, "C.a.s.s. (sanatate)", "cass"));
    out.push_back(SplitOf(r, "Sindicat(ret.deductibile)", "sindicat"));
    // Venit net: the gross less the employee's contributions and the union dues, by part.
    auto part = [&](const char* x, int which) {   // 0 total, 1 cmu, 2 cma
        const std::string c = x;
        return which == 0 ? r[c] : which == 1 ? r[c + "_cmu"] : r[c + "_cma"];
    };
    auto less4 = [&](int which) { return part("somaj", which) + part("cas", which) + part("cass", which) + part("sindicat", which); };
    const Decimal vnTotal = r["venitnet"] - r["sindicat"];
    const Decimal vnCmu = cmu - less4(1), vnCma = cma - less4(2);
    const Decimal vnTl = brut - cmu - cma - (less4(0) - less4(1) - less4(2));
    out.push_back({"Venit net", {T(vnTotal), T(vnTl), T(vnTl + vnCmu), T(vnCmu + vnCma), T(vnCmu), T(vnCma)}});
    out.push_back(SplitOf(r, "Deducere", "deducere"));
    const Decimal dT = part("deducere", 0), dU = part("deducere", 1), dA = part("deducere", 2);
    out.push_back({"Ven. impozabil", {T(r["venitnet"] - dT - r["sindicat"]), T(vnTl - (dT - dU - dA)), T(vnTl + vnCmu - (dT - dA)),
                                      T(vnCmu + vnCma - (dU + dA)), T(vnCmu - dU), T(vnCma - dA)}});
    out.push_back(SplitOf(r, "Impozit", "impozit"));
    const Decimal netCma = cma - r["cas_cma"] - r["impozit_cma"];
    const Decimal netCmu = cmu - r["somaj_cmu"] - r["cas_cmu"] - r["impozit_cmu"];
    const Decimal salnet = r["salnet"];
    out.push_back({"Sal. net", {T(salnet), T(salnet - netCma - netCmu), T(salnet - netCma), T(netCma + netCmu), T(netCmu), T(netCma)}});
    const Decimal avans = r["avansco"] + r["avans"] + r["avanscoluni"];
    out.push_back({"Avans", {T(avans), T(avans), T(avans), "", "", ""}});
    out.push_back({"Avans prime", {T(r["primaneta"]), T(r["primaneta"]), T(r["primaneta"]), "", "", ""}});
    // paid apart from the rest, and the grant paid with it, so that the net less these and the
    // deductions is the rest to pay
    out.push_back({"Sal. 13 platit separat", {T(r["salariul13net"]), T(r["salariul13net"]), T(r["salariul13net"]), "", "", ""}});
    out.push_back({"Ajutor deces", {T(r["ajutordeces"]), T(r["ajutordeces"]), T(r["ajutordeces"]), "", "", ""}});
    for (int i = 1; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        out.push_back(Split(r.name("denr" + n), r["retineri" + n], r["retineri_cmu" + n], r["retineri_cma" + n]));
    }
    out.push_back(SplitOf(r, "Alte retineri", "alteretineri"));
    return out;
}

std::vector<RecapLine> CardRecapitulationLines(const RecapRow& r)
{
    std::vector<RecapLine> out;
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        out.push_back(Split(r.name("denb" + n), r["cardlichidare" + n], r["cardlichidare_cmu" + n], r["cardlichidare_cma" + n]));
    }
    const Decimal u = r["restplata_cmu"], a = r["restplata_cma"];
    out.push_back({"Rest plata", {T(r["restplata"]), "", "", T(u + a), T(u), T(a)}});
    return out;
}

bool OtherRightsBlank(const std::string& schemacealalta, int luna, int anul, int tipsalarizare)
{
    std::size_t a = schemacealalta.find_first_not_of(" \t"), b = schemacealalta.find_last_not_of(" \t");
    const std::size_t length = a == std::string::npos ? 0 : b - a + 1;
    return length > 10 && luna == 5 && anul == 2011 && tipsalarizare == 1;
}

TqrRecapitulatie::TqrRecapitulatie(rr::data::Tdm& dm, const std::string& title, const std::vector<RecapLine>& lines,
                                   const std::string& period, const std::string& sursa, bool signatures)
    : Report(title == "Situatie recapitulativa" ? "qrRecapitulatie" : "qrRecapitulatie2")
{
    showsWithoutRows = true;
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Portrait).setMargins(10, 8, 10, 8);
    const double w = page().usableWidth();
    const bool cards = title != "Situatie recapitulativa";
    Band& t = this->title(20);
    t.label("numefirma", {0, 0, 120, 5}, rr::statements::CompanyTitleOf(dm)).withFont(kFont).size(9).bold();
    t.label("sursa", {w - 70, 0, 70, 5}, sursa).withFont(kFont).size(8).right();
    t.label("QRLabel1", {0, 7, w, 6}, title).withFont(kFont).size(11).bold().underline().center();
    t.label("QRLabel2", {0, 13, w, 5}, period).withFont(kFont).size(9).center();
    const double capW = 52, colW = (w - capW) / 6, lineH = 4.1;
    double y = 20;
    const char* heads[] = {"Total", "Timp lucrat", "TL + CM unitate", "Total med.", "CM unitate", "CM asig."};
    t.hline(0, y, w, 0.3);
    t.label("h0", {0, y + 0.5, capW, lineH}, "Indicator").withFont(kFont).bold();
    for (int c = 0; c < 6; ++c)
        t.label("h" + std::to_string(c + 1), {capW + c * colW, y + 0.5, colW - 1, lineH}, heads[c]).withFont(kFont).bold().right();
    y += lineH + 1;
    t.hline(0, y, w, 0.3);
    y += 0.5;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RecapLine& l = lines[i];
        const std::string n = std::to_string(i + 1);
        t.label("c" + n, {0, y, capW, lineH}, l.caption).withFont(kFont);
        for (int c = 0; c < 6; ++c)
            t.label("v" + n + "_" + std::to_string(c + 1), {capW + c * colW, y, colW - 1, lineH}, l.cells[std::size_t(c)])
                .withFont(kFont)
                .right();
        y += lineH;
    }
    t.hline(0, y + 0.5, w, 0.3);
    y += 2;
    if (cards) {
        t.label("QRLabel3", {w - 70, y, 70, lineH},
                "Listat la: " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString())
            .withFont(kFont)
            .italic()
            .right();
        y += lineH + 1;
        if (signatures) {
            rr::preview::AddSignatureBlock(t, y, w, 8, kRecapSignatureLabels);
            y += rr::preview::SignatureBlockHeight(8);
            rr::preview::FillSignatureBlock(*this, rr::preview::SignatureBlockOf(dm, 90), kRecapSignatureLabels);
        }
    }
    t.height = y + 1;
}

std::optional<std::string> ShowRecapitulation(rr::data::Tdm& dm, const std::vector<long long>& sections, int scope,
                                              long long workPoint, const std::string& workPointName,
                                              const std::function<void(rr::preview::Report&)>& preview)
{
    if (scope != 0 && scope != 3) return std::string(kRecapScope);
    const RecapRow row = ReadRecapitulation(dm, sections, scope == 3 ? workPoint : -1);
    const std::string sursa = scope == 3 ? workPointName : std::string();
    const int luna = dm.lunaCurenta;
    const std::string period =
        (luna >= 1 && luna <= 12 ? dm.numeLuni[static_cast<std::size_t>(luna)] : std::string()) + " - " + std::to_string(dm.anulCurent);
    std::vector<RecapLine> lines = RecapitulationLines(row);
    const rr::data::Result p = dm.db.execParams("select coalesce(schemacealalta, ''), coalesce(tipsalarizare, 0) from " +
                                                    dm.prefixSchema + "parametri where luna = $1 and anul = $2",
                                                {dm.lunaCurenta, dm.anulCurent});
    if (p.rows() > 0 && OtherRightsBlank(p.text(0, 0), dm.lunaCurenta, dm.anulCurent, std::stoi(p.text(0, 1))))
        for (RecapLine& l : lines)
            if (l.caption == "Alte drepturi") l.cells[0] = l.cells[1] = l.cells[2] = "";
    TqrRecapitulatie recap(dm, "Situatie recapitulativa", lines, period, sursa, false);
    preview(recap);
    TqrRecapitulatie cards(dm, "Situatie recapitulativa - viramente CARD", CardRecapitulationLines(row), period, sursa,
                           SignaturesOn(dm));
    preview(cards);
    return std::nullopt;
}

} // namespace rr::contributions
