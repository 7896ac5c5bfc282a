#include "contributions/ContributionsList.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "preview/SignatureBlock.h"
#include "statements/StatementLayouts.h"

#include <QDateTime>

namespace rr::contributions {

using namespace rr::preview;
using rr::data::Value;

namespace {

Decimal D(long long v) { return Decimal::fromInt(v); }
Decimal W(Decimal d) { return d.round(0); }
bool IsZero(Decimal d) { return d.raw() == 0; }

// The labels of the handicap fund line.
const char* const kHandicapLabels[] = {"QRLabel10", "q61", "QRLabel22", "q62", "QRLabel67", "QRLabel28", "q63"};

// The list's signature block.
constexpr SignatureLabels kListSignatureLabels = {"certifica", "QRLabel129", "QRLabel130", "QRLabel131"};

} // namespace

std::string PercentText(Decimal rate) { return rate.toString() + "%"; }
std::string WholeText(Decimal amount) { return W(amount).toString(); }

std::map<std::string, std::string> ListLabels(const ContributionResult& r, const std::string& monthName,
                                              std::set<std::string>* disabled)
{
    std::map<std::string, std::string> t;
    std::set<std::string> off;
    const MonthRates& p = r.rates;
    const ContributionBases& b = r.bases;
    const ContributionAmounts& a = r.amounts;
    const ConventionTotals& cv = r.conventions;
    const bool from2018 = p.anul > 2017;
    auto whole = [&](const char* name, Decimal v) { t[name] = WholeText(v); return W(v); };

    // the cap warning
    {
        Decimal six;
        for (int g = 0; g < 3; ++g) six += b.bazaCas[g] + b.plusBazaCas[g];
        t["plafon"] = "Baza CAS depaseste plafonul !!!  (" + WholeText(a.casInaintePlafon) + " x " +
                      a.plafonCas.toString() + " / " + WholeText(six) + " )";
        if (!a.plafonDepasit) off.insert("plafon");
    }
    // the handicap fund
    const Decimal sumaHandicap = HandicapFundOwed(r);
    {
        std::string missing = "0";
        if (a.bazaHandicap >= D(50) && D(b.nrHandicapati) < a.necesarHandicapati)
            missing = (a.necesarHandicapati - D(b.nrHandicapati)).toString();
        t["q61"] = missing;
        t["q62"] = WholeText(from2018 ? p.salminimHandicap : p.salminimBaza);
        if (p.farahandicapati) {
            for (const char* n : kHandicapLabels) off.insert(n);
        } else if (p.anul > 2017 || (p.anul == 2017 && p.luna >= 9)) {
            off.insert("QRLabel67");
        }
        t["q63"] = WholeText(sumaHandicap);
    }
    whole("ajutor_deces", b.ajutorDecesTotal);
    t["QRLabel2"] = monthName + " - " + std::to_string(p.anul);
    t["nrs"] = "Numar salariati:  " + std::to_string(b.nrSalariati);
    t["nrc"] = "Numar colaboratori:  " + std::to_string(b.nrColaboratori);
    t["nrcv"] = "Numar conventii,dda:  " + std::to_string(cv.numar);
    whole("QRLabel123", b.avansTotal);
    const Decimal cas = whole("q225", a.totalCas);

    Decimal q81, s5, c3, cv4;
    if (from2018) {
        if (r.sections.size() == 1 && !b.numeSectie.empty()) t["QRLabel1"] = "Lista viramente - " + b.numeSectie;
        else t["QRLabel1"] = b.toateSectiile ? "Lista viramente" : "Lista viramente - selectie multipla";
        t["q11"] = PercentText(p.procentcam);
        whole("q12", b.bazaCam - b.bazaCamConstructii);
        const Decimal cam = whole("q13", a.sumaCam);
        t["q11c"] = PercentText(a.procentCamConstructii);
        whole("q12c", b.bazaCamConstructii);
        const Decimal camC = whole("q13c", a.sumaCamConstructii);
        const Decimal casStat = whole("difcasog3", b.casAngajatorStat);
        t["q225d"] = WholeText(cas + casStat);
        const Decimal rates[] = {p.procentcasgrupa1, p.procentcasgrupa2};
        const char* const names[][3] = {{"q211", "q221", "q231"}, {"q212", "q222", "q232"}};
        for (int g = 0; g < 2; ++g) {
            t[names[g][0]] = PercentText(rates[g]);
            whole(names[g][1], b.bazaCas[g] + b.plusBazaCas[g]);
            whole(names[g][2], a.sumaCasGrupa[g]);
        }
        t["q214"] = PercentText(p.procentcasangajator_separat);
        whole("q224", b.bazaCasExterni);
        whole("q234", a.sumaCasExterni);
        const Decimal cassStat = whole("difcassog3", b.cassAngajatorStat);
        whole("difcass1og3", b.cass1AngajatorStat);
        q81 = cas + cam + camC + W(a.sumaSanatate) + W(sumaHandicap) + casStat + cassStat;
        s5 = whole("s2", b.casSalariati) + whole("s6", b.cibsSalariati) + whole("s3", b.cassSalariati) +
             whole("s4", b.impozitSalariati);
        c3 = W(b.somajColaboratori) + whole("c4", b.casColaboratori) + whole("c1", b.cassColaboratori) +
             whole("c2", b.impozitColaboratori);
        cv4 = W(cv.somaj) + whole("cv2", cv.cas) + whole("cv3", cv.impozit) + whole("cv5", cv.cass);
    } else {
        t["QRLabel1"] = "Lista viramente";
        t["q11"] = PercentText(p.procentsomajangajator);
        whole("q12", b.bazaSomajA);
        const Decimal somajA = whole("q13", a.sumaSomajA);
        whole("sca1", a.sumaScutitaA);
        whole("sca2", a.sumaScutitaB);
        t["q112"] = PercentText(p.procentsomajangajator + p.procentgarantare);
        whole("QRLabel112", b.bazaSomajB);
        const Decimal somajB = whole("QRLabel71", a.sumaSomajB);
        t["q811"] = PercentText(p.procentgarantare);
        whole("q812", b.bazaGarantare);
        const Decimal garantare = whole("q813", a.sumaGarantare);
        const Decimal rates[] = {p.procentcasgrupa1, p.procentcasgrupa2, p.procentcasangajator};
        const char* const names[][4] = {{"q211", "q221", "q241", "q231"},
                                        {"q212", "q222", "q242", "q232"},
                                        {"q213", "q223", "q243", "q233"}};
        for (int g = 0; g < 3; ++g) {
            t[names[g][0]] = PercentText(rates[g]);
            whole(names[g][1], b.bazaCas[g]);
            t[names[g][2]] = WholeText(b.plusBazaCas[g]) + " )";
            whole(names[g][3], a.sumaCasGrupa[g]);
        }
        t["q214"] = PercentText(p.procentcasangajator_separat);
        whole("q224", b.bazaCasExterni);
        t["q244"] = WholeText(b.plusBazaCasExterni) + " )";
        whole("q234", a.sumaCasExterni);
        t["q31"] = PercentText(p.procentcassangajator);
        whole("q32", b.bazaSanatate);
        const Decimal sanatate = whole("q33", a.sumaSanatate);
        whole("QRLabel121", a.cassPrestatiiFambp + a.cassCmru);
        t["q41"] = PercentText(p.procentfambp);
        t["q42"] = p.anul < 2011 ? WholeText(b.bazaFambp) : WholeText(b.bazaFambp) + "+" + a.fambpZileCm.toString();
        whole("q43", a.sumaFambp);
        whole("QRLabel94", b.sumaCmruTotal + b.sumaCmrTotal);
        whole("QRLabel141", b.sumaCmrTotal);
        whole("QRLabel142", a.cassPrestatiiFambp);
        const Decimal cciFambp = whole("QRLabel143", a.cciPrestatiiFambp);
        whole("QRLabel118", a.cciPrestatiiFambp);
        const Decimal fambp = whole("QRLabel144", a.fambpDeVirat);
        t["q51"] = PercentText(p.procentcci);
        whole("q52", b.bazaCci);
        const Decimal cci = whole("q53", a.sumaCci);
        const Decimal prestatii = whole("q531", b.prestatiiCci);
        if (prestatii < cci + cciFambp) {
            t["q533"] = "C.C.I. de virat";
            t["q532"] = WholeText(cci + cciFambp - prestatii);
        } else {
            t["q533"] = "C.C.I. de recuperat";
            t["q532"] = WholeText(prestatii - cci - cciFambp);
        }
        t["q71"] = PercentText(p.procentcomisionitm);
        whole("q72", b.bazaItm);
        const Decimal itm = whole("q73", a.sumaItm);
        q81 = cas + somajA + somajB + sanatate + fambp + cci + cciFambp + itm + garantare + W(sumaHandicap) - prestatii;
        s5 = whole("s1", b.somajSalariati) + whole("s2", b.casSalariati) + whole("s6", b.cibsSalariati) +
             whole("s3", b.cassSalariati) + whole("s4", b.impozitSalariati);
        c3 = whole("c5", b.somajColaboratori) + whole("c4", b.casColaboratori) + whole("c1", b.cassColaboratori) +
             whole("c2", b.impozitColaboratori);
        cv4 = whole("cv1", cv.somaj) + whole("cv2", cv.cas) + whole("cv3", cv.impozit) + whole("cv5", cv.cass);
    }
    t["q81"] = q81.toString();
    t["s5"] = s5.toString();
    t["c3"] = c3.toString();
    t["cv4"] = cv4.toString();
    t["TGENERAL"] = (q81 + s5 + c3 + cv4).toString();
    if (disabled) *disabled = std::move(off);
    return t;
}

LabelTexts GrossPayLine(const ContributionBases& b, int tipsalarizare)
{
    LabelTexts out;
    auto& t = out.text;
    t["incadrare"] = WholeText(b.totalIncadrare);
    t["prima"] = WholeText(b.totalPrime);
    t["co"] = WholeText(b.totalOdihna);
    t["cm"] = WholeText(b.totalMedicalUnitate);
    t["cma"] = WholeText(b.totalMedicalAsigurari);
    t["spor"] = WholeText(b.totalSporuri);
    t["penalizari"] = WholeText(b.totalPenalizari);
    Decimal plataOra = W(b.totalPlataOra), cumul = W(b.totalCumul);
    if (tipsalarizare == 1) {
        t["pl_ora"] = plataOra.toString();
        t["cumul"] = cumul.toString();
    } else {
        for (const char* n : {"pl_ora1", "pl_ora", "cumul1", "cumul"}) out.disabled.insert(n);
        t["pl_ora"] = t["cumul"] = "0";
        plataOra = cumul = Decimal{};
    }
    Decimal alte = W(b.totalBrut) - W(b.totalPrime) - W(b.totalOdihna) - W(b.totalMedicalUnitate) -
                   W(b.totalMedicalAsigurari) - W(b.totalSporuri) - plataOra - cumul - W(b.totalIncadrare) +
                   W(b.totalPenalizari);
    if (alte < Decimal{}) alte = Decimal{};
    t["alte_dr"] = alte.toString();
    t["brut"] = WholeText(b.totalBrut);
    return out;
}

std::map<std::string, std::string> CardSumsLabels(const CardSums& s)
{
    return {{"lichidare", WholeText(s.lichidare)}, {"avans", WholeText(s.avans)}, {"prime", WholeText(s.prima)},
            {"stim", WholeText(s.stim)}, {"sal13", WholeText(s.sal13)}};
}

std::vector<DeductionLine> ReadListDeductions(rr::data::Tdm& dm, long long costCentre)
{
    const std::string& px = dm.prefixSchema;
    const rr::data::Result r = dm.db.execParams(
        "select v.idretinere, coalesce(v.denumire, ''), coalesce(v.total, 0) from " + px +
            "calcul_total_retinere_viramente($1, $2, $3) with ordinality as v(idretinere, denumire, total, n) join " + px +
            "retineri as r on r.id = v.idretinere where coalesce(r.apare, false) and not coalesce(r.dinavans, false) "
            "order by v.n",
        {dm.lunaCurenta, dm.anulCurent, costCentre});
    std::vector<DeductionLine> out;
    out.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({std::stoll(r.text(i, 0)), r.text(i, 1), Decimal::parse(r.text(i, 2)).value_or(Decimal{})});
    return out;
}

// ---- the layouts

namespace {

// Columns of the contribution lines (mm from the left margin).
constexpr double kCapX = 0, kCapW = 92;
constexpr double kRateX = 92, kRateW = 16;
constexpr double kTimesX = 108.5, kTimesW = 6;
constexpr double kBaseX = 114, kBaseW = 24;
constexpr double kPlusX = 138.5, kPlusW = 3;
constexpr double kPlusBaseX = 141.5, kPlusBaseW = 15;
constexpr double kEqX = 156.5, kEqW = 4;
constexpr double kAmtX = 160, kAmtW = 30;
constexpr double kLine = 4;

const FontSpec kFont{"Arial", 8};

struct Block {
    Band& band;
    double y;
    void heading(const std::string& name, const std::string& caption)
    {
        band.label(name, {kCapX, y + 1, kCapW, kLine + 1}, caption).withFont(kFont).size(9).bold().underline();
        y += kLine + 2;
    }
    Element& caption(const std::string& name, const std::string& text, double x = kCapX + 4, double w = kCapW - 4)
    {
        return band.label(name, {x, y, w, kLine}, text).withFont(kFont);
    }
    Element& amount(const std::string& name, double x = kAmtX, double w = kAmtW)
    {
        return band.label(name, {x, y, w, kLine}, {}).withFont(kFont).right();
    }
    // caption  rate x base = amount
    void line(const std::string& capName, const std::string& text, const std::string& rate, const std::string& base,
              const std::string& amt, const std::string& times = "x")
    {
        caption(capName, text);
        band.label(rate, {kRateX, y, kRateW, kLine}, {}).withFont(kFont).right();
        band.label(capName + "_x", {kTimesX, y, kTimesW, kLine}, times).withFont(kFont).center();
        band.label(base, {kBaseX, y, kBaseW, kLine}, {}).withFont(kFont).right();
        band.label(capName + "_eq", {kEqX, y, kEqW, kLine}, "=").withFont(kFont).center();
        amount(amt);
        y += kLine;
    }
    // caption  = amount
    void total(const std::string& capName, const std::string& text, const std::string& amt, bool bold = false)
    {
        caption(capName, text).bold(bold);
        band.label(capName + "_eq", {kEqX, y, kEqW, kLine}, "=").withFont(kFont).center();
        amount(amt).bold(bold);
        y += kLine;
    }
};

Value PrintDateText(Context&)
{
    return Value("Listat la: " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
}

bool SignatureSwitchOn(rr::data::Tdm& dm)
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

ContributionsListReport::ContributionsListReport(std::string name, rr::data::Tdm& dm, bool from2018)
    : Report(std::move(name)), dm_(dm), from2018_(from2018),
      rows_(std::make_unique<rr::data::MemoryDataset>(
          "qViramenteRetineri", std::vector<rr::data::FieldDef>{{"denumire", rr::data::FieldType::Text},
                                                                {"total", rr::data::FieldType::Numeric}}))
{
    setDataset(rows_.get());
    // The deductions are the list's only rows, written as it is laid out, and a month may have none.
    showsWithoutRows = true;
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    layOut();
}

ContributionsListReport::~ContributionsListReport() = default;

void ContributionsListReport::layOut()
{
    const double w = page().usableWidth();
    Band& t = title(250);
    // header
    t.label("QRDBText2", {0, 0, 120, 5}, {}).withFont(kFont).size(9).bold();
    t.label("QRLabel45", {0, 5, 120, 4}, {}).withFont(kFont).hidden();
    t.label("QRLabel1", {0, 10, w, 7}, from2018_ ? std::string() : "Lista viramente").size(13).bold().underline().center();
    t.label("QRLabel2", {0, 17, w, 5}, {}).size(10).bold().center();

    // the gross-pay line: eleven heads over their values
    struct Head { const char* cap; const char* capName; const char* value; };
    const Head heads[] = {{"Riradur de incadrare", "h_incadrare", "incadrare"}, {"Odihna", "h_co", "co"},
                          {"Med. unit.", "h_cm", "cm"}, {"Med. asig.", "h_cma", "cma"}, {"Prime", "h_prima", "prima"},
                          {"Sporuri", "h_spor", "spor"}, {"Alte dr.", "h_alte_dr", "alte_dr"},
                          {"Diminuari", "h_penalizari", "penalizari"}, {"Pl. ora", "pl_ora1", "pl_ora"},
                          {"Cumul", "cumul1", "cumul"}, {"Total brut", "h_brut", "brut"}};
    const double cw = w / 11;
    for (int i = 0; i < 11; ++i) {
        t.label(heads[i].capName, {i * cw, 24, cw, 7}, heads[i].cap).withFont(kFont).size(7).bold().center().wrapped();
        t.label(heads[i].value, {i * cw, 31.5, cw, kLine}, {}).withFont(kFont).right();
    }
    t.hline(0, 23, w);
    t.hline(0, 36, w);

    Block b{t, 38};
    b.heading("h_unitate", "Viramente unitate");
    if (from2018_) {
        b.line("c_cam", "Contributie asiguratorie", "q11", "q12", "q13");
        b.line("c_camc", "Contributie asiguratorie - constructii - OUG 114/2018", "q11c", "q12c", "q13c");
        b.caption("c_cas", "C.A.S.").bold();
        t.label("h_venit", {kBaseX, b.y, kBaseW, kLine}, "Venit").withFont(kFont).italic().right();
        b.y += kLine;
        b.total("c_difcas", "Diferenta CAS suportata de angajator cf. art2. pct.4 OUG3/2018", "difcasog3");
        b.line("c_g1", "grupa conditii speciale", "q211", "q221", "q231");
        b.line("c_g2", "grupa conditii deosebite", "q212", "q222", "q232");
        b.line("c_ext", "CAS alte entitati", "q214", "q224", "q234");
        b.total("c_deces", "Ajutor deces", "ajutor_deces");
        t.label("plafon", {kCapX, b.y, 110, kLine}, "Baza C.A.S. depaseste plafonul !!!!").withFont(kFont).bold().hidden();
        b.total("c_totcas", "", "q225", true);
        // the groups' and other entities' CAS, then the whole CAS the employer pays: with the
        // difference on the minimum base it bears for its employees, printed above
        t.label("c_totcas_text", {kRateX - 4, b.y - kLine, kEqX - kRateX + 4, kLine}, "TOTAL C.A.S. grupe si alte entitati")
            .withFont(kFont)
            .bold()
            .right();
        b.total("c_totcasang", "TOTAL C.A.S. datorat de angajator, cu diferenta suportata", "q225d", true);
        b.line("QRLabel10", "Fond handicapati", "q61", "q62", "q63");
        t.label("QRLabel67", {kBaseX + kBaseW + 0.8, b.y - kLine, 6, kLine}, "/2").withFont(kFont);
        if (Element* e = t.find("QRLabel10_x")) e->name = "QRLabel22";
        if (Element* e = t.find("QRLabel10_eq")) e->name = "QRLabel28";
        b.total("c_difcass", "Diferenta CASS suportata de angajator cf. art2. pct.4 OUG3/2018", "difcassog3");
        b.total("c_difcass1", "Diferenta CASS dedusa cf. art.1 alin5 OUG3/2018", "difcass1og3");
        b.total("c_total", "TOTAL", "q81", true);
    } else {
        // The two unemployment lines, each with its code and, in brackets, its exempt part.
        auto unemployment = [&](const char* key, const char* caption, const char* rate, const char* base,
                                const char* amount, const std::string& n) {
            b.line(key, caption, rate, base, amount);
            b.y -= kLine;
            t.label("c_cad" + n + "t", {kCapX + 30, b.y, 12, kLine}, "(CAD" + n + ")").withFont(kFont);
            t.label("c_sca" + n + "o", {kCapX + 44, b.y, 3, kLine}, "[").withFont(kFont).italic();
            t.label("sca" + n, {kCapX + 47, b.y, 16, kLine}, {}).withFont(kFont).italic().center();
            t.label("c_sca" + n + "c", {kCapX + 64, b.y, 16, kLine}, "(SCA-" + n + ") ]").withFont(kFont).italic();
            b.y += kLine;
        };
        unemployment("c_somaj", "Somaj", "q11", "q12", "q13", "1");
        unemployment("c_somaj2", "", "q112", "QRLabel112", "QRLabel71", "2");
        b.line("c_garantare", "Fond garantare", "q811", "q812", "q813");
        b.caption("c_cas", "C.A.S.").bold();
        t.label("h_venit", {kBaseX, b.y, kBaseW, kLine}, "Venit").withFont(kFont).italic().right();
        t.label("h_bazacm", {kPlusBaseX - 3, b.y, kPlusBaseW + 5, kLine}, "Baza c.m.").withFont(kFont).italic().right();
        b.y += kLine;
        const char* const groups[][6] = {{"c_g1", "grupa conditii speciale", "q211", "q221", "q241", "q231"},
                                         {"c_g2", "grupa conditii deosebite", "q212", "q222", "q242", "q232"},
                                         {"c_g3", "grupa conditii normale", "q213", "q223", "q243", "q233"},
                                         {"c_ext", "CAS alte entitati", "q214", "q224", "q244", "q234"}};
        for (const auto& g : groups) {
            b.line(g[0], g[1], g[2], g[3], g[5], "x (");
            t.label(std::string(g[0]) + "_plus", {kPlusX, b.y - kLine, kPlusW, kLine}, "+").withFont(kFont).center();
            t.label(g[4], {kPlusBaseX, b.y - kLine, kPlusBaseW, kLine}, {}).withFont(kFont).right();
        }
        b.total("c_deces", "Ajutor deces", "ajutor_deces");
        t.label("plafon", {kCapX, b.y, 110, kLine}, "Baza C.A.S. depaseste plafonul !!!!").withFont(kFont).bold().hidden();
        b.total("c_totcas", "", "q225", true);
        t.label("c_totcas_text", {kRateX, b.y - kLine, kEqX - kRateX, kLine}, "TOTAL C.A.S.").withFont(kFont).bold().right();
        b.line("c_sanatate", "Sanatate", "q31", "q32", "q33");
        b.total("c_sanam", "Sanatate pentru accidente de munca", "QRLabel121");
        b.line("c_fambp", "F.A.M.B.P.", "q41", "q42", "q43");
        b.total("c_totam", "Total accidente de munca", "QRLabel94");
        b.total("c_prestf", "Prestatii din F.A.M.B.P.", "QRLabel141");
        b.total("c_cassf", "CASS pentru prestatii din F.A.M.B.P.", "QRLabel142");
        b.total("c_ccif", "CCI pentru prestatii din F.A.M.B.P.", "QRLabel143");
        b.total("c_fambpv", "F.A.M.B.P. de virat", "QRLabel144");
        b.line("c_cci", "C.C.I.", "q51", "q52", "q53");
        b.total("c_prestc", "Prestatii suportate din C.C.I.", "q531");
        b.total("c_ccif2", "CCI pentru prestatii din F.A.M.B.P.", "QRLabel118");
        b.total("q533", "C.C.I. de virat", "q532");
        b.line("QRLabel10", "Fond handicapati", "q61", "q62", "q63");
        t.label("QRLabel67", {kBaseX + kBaseW + 0.8, b.y - kLine, 6, kLine}, "/2").withFont(kFont);
        if (Element* e = t.find("QRLabel10_x")) e->name = "QRLabel22";
        if (Element* e = t.find("QRLabel10_eq")) e->name = "QRLabel28";
        b.line("c_itm", "I.TM.", "q71", "q72", "q73");
        b.total("c_total", "TOTAL", "q81", true);
    }

    // the employees' block
    b.y += 2;
    b.heading("h_salariati", "Viramente salariati");
    t.label("nrs", {kCapX + 4, b.y, 80, kLine}, {}).withFont(kFont).italic();
    b.y += kLine;
    if (!from2018_) b.total("s_somaj", "Somaj", "s1");
    b.total("s_cas", "C.A.S.", "s2");
    b.total("s_cibs", "CIBS (politisti detasati)", "s6");
    b.total("s_sanatate", "Sanatate", "s3");
    b.total("s_impozit", "Impozit", "s4");
    b.total("s_total", "TOTAL", "s5", true);

    // collaborators and conventions side by side
    b.y += 2;
    const double top = b.y, half = w / 2;
    t.vline(half, top, (from2018_ ? 6 : 7) * kLine + 3);
    auto side = [&](double x0, const std::string& headName, const std::string& head, const std::string& count,
                    const std::vector<std::pair<std::string, std::string>>& rows, const std::string& totalName) {
        double y = top;
        t.label(headName, {x0, y + 1, half - 10, kLine + 1}, head).withFont(kFont).size(9).bold().underline();
        y += kLine + 2;
        t.label(count, {x0 + 4, y, 70, kLine}, {}).withFont(kFont).italic();
        y += kLine;
        auto row = [&](const std::string& cap, const std::string& amt, bool bold) {
            t.label(headName + "_" + amt, {x0 + 4, y, 40, kLine}, cap).withFont(kFont).bold(bold);
            t.label(amt, {x0 + 45, y, 35, kLine}, {}).withFont(kFont).right().bold(bold);
            y += kLine;
        };
        for (const auto& [cap, amt] : rows) row(cap, amt, false);
        row("TOTAL", totalName, true);
        return y;
    };
    std::vector<std::pair<std::string, std::string>> colab, conv;
    if (!from2018_) colab.push_back({"Somaj", "c5"}), conv.push_back({"Somaj", "cv1"});
    colab.insert(colab.end(), {{"CAS", "c4"}, {"Sanatate", "c1"}, {"Impozit", "c2"}});
    conv.insert(conv.end(), {{"C.A.S.", "cv2"}, {"Sanatate", "cv5"}, {"Impozit", "cv3"}});
    const double y1 = side(0, "h_colaboratori", "Viramente colaboratori", "nrc", colab, "c3");
    side(half + 5, "h_conventii", "Viramente conventii, dda", "nrcv", conv, "cv4");
    t.height = y1 + 3;

    // the deduction lines
    Band& d = detail(kLine);
    d.field("denumire", {kCapX, 0, kEqX - kCapX - 1, kLine}, Format::text()).withFont(kFont).size(7).italic().right();
    d.field("total", {kAmtX, 0, kAmtW, kLine}, Format::number(0)).withFont(kFont).size(7).right();

    // the summary
    Band& s = summary(40);
    double y = 1;
    s.hline(0, y, w);
    y += 1;
    s.label("QRLabel80", {kRateX, y, kEqX - kRateX, kLine}, "TOTAL RETINERI").withFont(kFont).bold().right();
    s.label("s_ret_eq", {kEqX, y, kEqW, kLine}, "=").withFont(kFont).center();
    s.label("TRETINERI", {kAmtX, y, kAmtW, kLine}, {}).withFont(kFont).bold().right();
    s.label("QRLabel122", {0, y, 15, kLine}, "Avans").withFont(kFont);
    s.label("QRLabel123", {15, y, 25, kLine}, {}).withFont(kFont).right();
    y += kLine + 1;
    s.label("QRLabel81", {kRateX, y, kEqX - kRateX, kLine + 1}, "TOTAL GENERAL").withFont(kFont).size(9).bold().right();
    s.label("s_gen_eq", {kEqX, y, kEqW, kLine + 1}, "=").withFont(kFont).size(9).center();
    s.label("TGENERAL", {kAmtX, y, kAmtW, kLine + 1}, {}).withFont(kFont).size(9).bold().right();
    y += kLine + 3;
    s.label("QRLabel85", {0, y + kLine, 25, kLine}, "Virat pe card:").withFont(kFont).bold();
    const char* const cardHeads[][3] = {{"QRLabel86", "Lichidare", "lichidare"}, {"QRLabel87", "Avans", "avans"},
                                        {"QRLabel88", "Prime", "prime"}, {"QRLabel89", "Stimulente", "stim"},
                                        {"QRLabel90", "Sal. 13", "sal13"}};
    for (int i = 0; i < 5; ++i) {
        const double x = 30 + i * 30;
        s.label(cardHeads[i][0], {x, y, 28, kLine}, cardHeads[i][1]).withFont(kFont).italic().right();
        s.label(cardHeads[i][2], {x, y + kLine, 28, kLine}, {}).withFont(kFont).right();
    }
    y += 2 * kLine + 1;
    s.expression("Datal", {w - 60, y, 60, kLine}, PrintDateText).withFont(kFont).size(7).italic().right();
    y += kLine + 1;
    AddSignatureBlock(s, y, w, 8, kListSignatureLabels);

    beforePrint = [this, shortHeight = y, fullHeight = y + SignatureBlockHeight(8) + 1](Report&) {
        // the deduction lines, written anew at each preparation; their sum with them
        rows_->close();
        rows_->open();
        totalRetineri_ = Decimal{};
        for (const DeductionLine& l : lines_) {
            rows_->append();
            rows_->field("denumire").setValue(Value(l.denumire));
            rows_->field("total").setValue(Value(l.total));
            rows_->post();
            totalRetineri_ += W(l.total);
        }
        rows_->first();
        label("TRETINERI").text = totalRetineri_.toString();
        label("TGENERAL").text = (totalRetineri_ + totalViramente_).toString();
        if (Element* datal = findElement("Datal")) datal->visible = dm_.settings.DataPeListe;
        // the signature block, by the switch of the installation's settings
        const bool signatures = SignatureSwitchOn(dm_);
        Band* sb = summaryBand();
        sb->height = signatures ? fullHeight : shortHeight;
        for (const char* n : kListSignatureLabels) label(n).visible = signatures;
        if (signatures) FillSignatureBlock(*this, SignatureBlockOf(dm_, kSignatureWidth), kListSignatureLabels);
    };
}

void ContributionsListReport::Fill(const LabelTexts& labels, std::vector<DeductionLine> lines, Decimal totalViramente)
{
    for (const auto& [name, text] : labels.text)
        if (Element* e = findElement(name)) {
            e->text = text;
            e->visible = true;
        }
    for (const auto& name : labels.disabled)
        if (Element* e = findElement(name)) e->visible = false;
    lines_ = std::move(lines);
    totalViramente_ = totalViramente;
}

bool ShowContributionsList(rr::data::Tdm& dm, const ContributionResult& r, const ListScope& scope,
                           const std::function<void(Report&)>& preview)
{
    if (!r.computed || !r.message.empty() || IsZero(r.rates.zileLucratoare)) return false;
    return ShowListOf(dm, r, scope, ReadCardSums(dm, r.sections), ReadListDeductions(dm, r.costCentre), preview);
}

bool ShowListOf(rr::data::Tdm& dm, const ContributionResult& r, const ListScope& scope, const CardSums& cards,
                std::vector<DeductionLine> deductions, const std::function<void(Report&)>& preview)
{
    if (!r.computed || !r.message.empty() || IsZero(r.rates.zileLucratoare)) return false;
    const bool from2018 = r.rates.anul > 2017;
    std::unique_ptr<ContributionsListReport> report;
    if (from2018) report = std::make_unique<TqrViramenteNoi>(dm);
    else report = std::make_unique<TqrViramente>(dm);

    LabelTexts labels;
    const int luna = r.rates.luna;
    labels.text = ListLabels(r, luna >= 1 && luna <= 12 ? dm.numeLuni[static_cast<std::size_t>(luna)] : std::string(),
                             &labels.disabled);
    const LabelTexts gross = GrossPayLine(r.bases, r.rates.tipsalarizare);
    labels.text.insert(gross.text.begin(), gross.text.end());
    labels.disabled.insert(gross.disabled.begin(), gross.disabled.end());
    for (auto& [k, v] : CardSumsLabels(cards)) labels.text[k] = v;
    labels.text["QRDBText2"] = rr::statements::CompanyTitleOf(dm);
    if (scope.scope == 3 || scope.scope == 4) labels.text["QRLabel45"] = scope.scopeName;
    else labels.disabled.insert("QRLabel45");

    const Decimal totalViramente = *Decimal::parse(labels.text.at("TGENERAL"));
    report->Fill(labels, std::move(deductions), totalViramente);
    preview(*report);
    return true;
}

} // namespace rr::contributions
