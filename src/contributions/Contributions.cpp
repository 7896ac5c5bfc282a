#include "contributions/Contributions.h"

#include "data/Connection.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/JsonText.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace rr::contributions {

namespace {

using i128 = __int128;
constexpr std::int64_t kOne = Decimal::kOne;

// num / den rounded to a whole number, halves away from zero, as a Decimal of whole lei.
Decimal RoundRatio(i128 num, i128 den)
{
    if (den == 0) return Decimal{};
    if (den < 0) { num = -num; den = -den; }
    i128 q = num / den;
    const i128 r = num % den;
    const i128 ar = r < 0 ? -r : r;
    if (2 * ar >= den) q += num < 0 ? -1 : 1;
    return Decimal::fromInt(static_cast<std::int64_t>(q));
}

Decimal Round(Decimal d) { return d.round(0); }
Decimal Trunc(Decimal d) { return Decimal::fromRaw(d.raw() - d.raw() % kOne); }
Decimal D(long long v) { return Decimal::fromInt(v); }
bool IsZero(Decimal d) { return d.raw() == 0; }

// Minimum 1: a base that is not 0 at a rate that is not 0 owes at least one leu.
Decimal AtLeastOne(Decimal amount, Decimal base, Decimal rate)
{
    if (!IsZero(base) && !IsZero(rate) && IsZero(amount)) return D(1);
    return amount;
}

// Month tests: from month m of year y; up to year y; the years y1..y2.
struct When {
    int luna, anul;
    bool from(int y, int m = 1) const { return anul > y || (anul == y && luna >= m); }
    bool upTo(int y) const { return anul <= y; }
    bool years(int y1, int y2) const { return anul >= y1 && anul <= y2; }
};

const std::vector<std::string> kNumeric = {
    "idpers", "id_centru_cost", "tip_contract", "tip_asigurat", "grupamunca", "tasca",
    "orepezi", "orenormale", "orelucrate", "oreinvoire", "ore_invoire_retribuite", "orenemotivate",
    "orestopproductie", "ore_reducere", "zileco", "zilecmu", "zilecmbfunass", "zilecmfambp",
    "zilecmriscu", "zilecfs", "zlp", "cibs", "exceptie_4", "scutireog6", "seflucrat", "sporuri1",
    "sporuri2", "sumaco", "diferentediurna", "penalizari_suma", "sumaplora", "sumacumul",
    "sumapsiho", "indprofconsultanti", "primabruta", "prima8", "salariul13", "participarelaprofit",
    "ajutordeces", "ajutorunitate", "suma_st", "suma_cmu", "suma_cma", "suma_cmr", "suma_cmru",
    "suma_cml", "medicale_fara_impozit", "stimulente", "tichete_cadou", "tichete_cadou_salariati",
    "tichete_cadou_impo", "salbrut", "suma_neimpozabila", "baza_cas", "baza_somaj", "plusbazacas",
    "somaj", "cas", "cass", "cas_medicale", "diferenta_cas", "deducere", "impozit", "avans",
    "avansco", "avanscoluni", "primaneta", "cas_angajator", "cass_angajator", "cass1_angajator", "baza_cam", "baza_minima",
    "suma_st_incasata"};
const std::vector<std::string> kFlags = {
    "angajatextern", "efunctionarpublic", "handicapat", "pensionar", "platestesomaj",
    "platestecas", "platestecass", "plateste_cci", "plateste_fambp", "plateste_garantare",
    "profesorconsultant"};
const std::vector<std::string> kTexts = {"motiv_scutire_impozit", "myjson"};


} // namespace

SideInputs ReadSideInputs(rr::data::Tdm& dm, int luna, int anul)
{
    SideInputs out;
    const std::string& px = dm.prefixSchema;
    {
        // every sum of the month, in the function's order (a person's first court decision
        // gives impozitAlteSume)
        const rr::data::Result t = dm.db.execParams(
            "select idpers, tip, suma, somaj_a, pensie_a, sanatate_a, impozit from " + px +
                "stat_alte_sume($1, $2, -1, -1, 0)", {luna, anul});
        auto at = [&](int row, int col) { return Decimal::parse(t.text(row, col)).value_or(Decimal{}); };
        for (int i = 0; i < t.rows(); ++i) {
            const long long idpers = std::stoll(t.text(i, 0));
            const bool court = t.text(i, 1) == "10";
            OtherSums& o = out.otherSums[idpers];
            o.suma += at(i, 2);
            o.somaj += at(i, 3);
            o.pensie += at(i, 4);
            o.sanatate += at(i, 5);
            if (court) out.otherTax.emplace(idpers, at(i, 6));
            else o.impozit += at(i, 6);
        }
    }
    if (When{luna, anul}.from(2020)) {
        const rr::data::Result st = dm.db.execParams(
            "select idpers, coalesce(sum(suma_bruta) filter (where plata_cas), 0), "
            "coalesce(sum(suma_bruta) filter (where plata_cass), 0) "
            "from " + px + "stimulente where luna = $1 and anul = $2 and idpers is not null group by idpers",
            {luna, anul});
        auto at = [&](int row, int col) { return Decimal::parse(st.text(row, col)).value_or(Decimal{}); };
        for (int i = 0; i < st.rows(); ++i) out.incentives[std::stoll(st.text(i, 0))] = {at(i, 1), at(i, 2)};
    }
    return out;
}

namespace {

// An amount scaled by a share in percent, whole lei as the server scales the pay lines.
Decimal Scaled(Decimal v, Decimal percent) { return (v * percent / D(100)).round(0); }

// Adds the pay lines of a calcul_stat result to the bases. tip: the section kind of every row,
// or -1 to take each row's from tipOf (rows of sections of kind 0, or unknown, are left out).
// shares: the person's share in percent that scaled the row; the side inputs are scaled alike.
void AddRows(ContributionBases& b, const rr::data::Result& rows, int tip, long long costCentre, const SideInputs& side,
             const MonthRates& rates, const std::map<long long, Decimal>* shares,
             const std::map<long long, int>* tipOf = nullptr)
{
    const When w{rates.luna, rates.anul};
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v = kNumeric;
        v.insert(v.end(), kFlags.begin(), kFlags.end());
        v.insert(v.end(), kTexts.begin(), kTexts.end());
        return v;
    }();
    std::vector<int> index;
    for (const auto& c : all) {
        const int i = rows.columnIndex(c);
        if (i < 0) throw std::runtime_error("Campul " + c + " lipseste");
        index.push_back(i);
    }
    const int sectionColumn = rows.columnIndex("idsectie");
    for (int r = 0; r < rows.rows(); ++r) {
        int rowTip = tip;
        if (tipOf) {
            const auto it = sectionColumn < 0 || rows.isNull(r, sectionColumn)
                                ? tipOf->end()
                                : tipOf->find(std::stoll(rows.text(r, sectionColumn)));
            if (it == tipOf->end() || it->second == 0) continue;
            rowTip = it->second;
        }
        PayLine line;
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (k < kNumeric.size()) line.set(all[k], Decimal::parse(rows.text(r, index[k])).value_or(Decimal{}));
            else if (k < kNumeric.size() + kFlags.size()) line.setFlag(all[k], rows.text(r, index[k]) == "t");
            else line.setText(all[k], rows.text(r, index[k]));
        }
        if (costCentre > 0 && Trunc(line.num("id_centru_cost")) != D(costCentre)) continue;
        line.sectionTip = rowTip;
        const long long idpers = Trunc(line.num("idpers")).raw() / kOne;
        Decimal share = D(100);
        if (shares) {
            const auto it = shares->find(idpers);
            share = it == shares->end() ? Decimal{} : it->second;
        }
        if (w.from(2020) && line.num("stimulente") > Decimal{}) {
            if (const auto it = side.incentives.find(idpers); it != side.incentives.end()) {
                line.stimulenteCas = shares ? Scaled(it->second.cas, share) : it->second.cas;
                line.stimulenteCass = shares ? Scaled(it->second.cass, share) : it->second.cass;
            }
        }
        const auto t = side.otherTax.find(idpers);
        if (t != side.otherTax.end()) line.impozitAlteSume = shares ? Scaled(t->second, share) : t->second;
        if (const auto o = side.otherSums.find(idpers); o != side.otherSums.end()) {
            OtherSums sums = o->second;
            if (shares)
                for (Decimal* v : {&sums.suma, &sums.somaj, &sums.pensie, &sums.sanatate, &sums.impozit})
                    *v = Scaled(*v, share);
            IncludeOtherSums(line, sums);
        }
        AddPayLine(b, line, rates);
    }
}

} // namespace

const std::vector<std::string>& NumericColumns() { return kNumeric; }
const std::vector<std::string>& FlagColumns() { return kFlags; }

Decimal AmountAt(Decimal base, Decimal rate)
{
    // base.raw x rate.raw is the product at 10^8; x 0.01 makes it 10^10.
    return RoundRatio(static_cast<i128>(base.raw()) * rate.raw(), static_cast<i128>(kOne) * kOne * 100);
}

// ---- the pay line

void IncludeOtherSums(PayLine& line, const OtherSums& sums)
{
    const auto add = [&](const char* column, Decimal v) { line.set(column, line.num(column) + v); };
    add("salbrut", sums.suma);
    add("baza_somaj", sums.suma);
    add("baza_cas", sums.suma);
    const long long tip = Trunc(line.num("tip_asigurat")).raw() / kOne;
    if (tip != 3 && tip != 4 && tip != 20) add("baza_cam", sums.suma);
    add("somaj", sums.somaj);
    add("cas", sums.pensie);
    add("cass", sums.sanatate);
    add("impozit", sums.impozit);
    line.impozitAlteSumeInclus += sums.impozit;
}

PayLine PayLine::blank()
{
    PayLine line;
    for (const auto& c : kNumeric) line.values_[c] = "0";
    for (const auto& c : kFlags) line.values_[c] = "f";
    for (const auto& c : kTexts) line.values_[c] = "";
    line.values_["myjson"] = "{}";
    return line;
}

Decimal PayLine::num(const std::string& column) const
{
    const auto it = values_.find(column);
    if (it == values_.end()) throw std::runtime_error("Campul " + column + " lipseste");
    if (it->second.empty()) return Decimal{};
    const auto d = Decimal::parse(it->second);
    if (!d) throw std::runtime_error("Campul " + column + " nu este un numar: " + it->second);
    return *d;
}

bool PayLine::flag(const std::string& column) const
{
    const auto it = values_.find(column);
    if (it == values_.end()) throw std::runtime_error("Campul " + column + " lipseste");
    return it->second == "t" || it->second == "true" || it->second == "1";
}

std::string PayLine::text(const std::string& column) const
{
    const auto it = values_.find(column);
    if (it == values_.end()) throw std::runtime_error("Campul " + column + " lipseste");
    return it->second;
}

PayLine& PayLine::set(const std::string& column, Decimal value)
{
    values_[column] = value.toString();
    return *this;
}

PayLine& PayLine::setFlag(const std::string& column, bool value)
{
    values_[column] = value ? "t" : "f";
    return *this;
}

PayLine& PayLine::setText(const std::string& column, const std::string& value)
{
    values_[column] = value;
    return *this;
}

// ---- the month's rates

MonthRates DefaultMonthRates(int luna, int anul)
{
    MonthRates r;
    r.luna = luna;
    r.anul = anul;
    r.salminimHandicap = D(anul == 2020 ? 2230 : anul == 2021 ? 2300 : anul == 2022 ? 2550 : 2080);
    return r;
}

bool NeedsHandicapQuestion(const MonthRates& rates)
{
    return rates.found && rates.intraOUG144 && rates.nrMediu >= D(50);
}

MonthRates ReadMonthRates(rr::data::Tdm& dm, int luna, int anul, bool handicapAt3000)
{
    MonthRates r = DefaultMonthRates(luna, anul);
    const rr::data::Result p = dm.db.execParams(
        "select * from " + dm.prefixSchema + "parametri where luna = $1 and anul = $2", {luna, anul});
    if (p.rows() > 0) {
        r.found = true;
        auto num = [&](const char* c) {
            const int i = p.columnIndex(c);
            if (i < 0 || p.isNull(0, i)) return Decimal{};
            return Decimal::parse(p.text(0, i)).value_or(Decimal{});
        };
        auto flag = [&](const char* c) {
            const int i = p.columnIndex(c);
            return i >= 0 && !p.isNull(0, i) && p.text(0, i) == "t";
        };
        r.zileLucratoare = num("zilelucratoare");
        r.procentcam = num("procentcam");
        r.procentsomajangajator = num("procentsomajangajator");
        r.procentcassangajator = num("procentcassangajator");
        r.procentcassangajat = num("procentcassangajat");
        r.procentfambp = num("procentfambp");
        r.procentcci = num("procentcci");
        r.procentgarantare = num("procentgarantare");
        r.procentcomisionitm = num("procentcomisionitm");
        r.procentimpozit = num("procentimpozit");
        r.procentcasangajat = num("procentcasangajat");
        r.procentcasangajator = num("procentcasangajator");
        r.procentcasgrupa2 = num("procentcasgrupa2");
        r.procentcasgrupa1 = num("procentcasgrupa1");
        r.procentcasangajator_separat = num("procentcasangajator_separat");
        r.nrMediu = num("nr_mediu");
        r.salmediuBaza = Trunc(num("salmediu"));
        r.salminimBaza = Trunc(num("salminim"));
        r.salminimHandicap = r.salminimBaza;
        r.debitFambp = num("debit_fambp");
        r.participare = flag("participare");
        r.intraOUG144 = flag("intraoug144");
        r.farahandicapati = flag("farahandicapati");
        r.notedefalcate = flag("notedefalcate");
        r.suspendareNemotivate = flag("suspendare_nemotivate");
        r.suspendareCfs = flag("suspendare_cfs");
        r.casLaCadou = flag("cas_la_cadou");
        r.indemnizatiiFaraFambp = flag("indemnizatiifarafambp");
        r.cciFaraColaboratori = flag("ccifaracolaboratori");
        r.contributiiLaDiurna = flag("contributii_la_diurna");
        r.faraCciCompensatii = flag("fara_cci_compensatii");
        {
            const int i = p.columnIndex("cam_la_cm");
            r.camLaCm = i < 0 || p.isNull(0, i) || p.text(0, i) == "t";
        }
        r.tipsalarizare = static_cast<int>(Trunc(num("tipsalarizare")).raw() / kOne);
        if (handicapAt3000 && NeedsHandicapQuestion(r)) r.salminimHandicap = D(3000);
    }
    if (!dm.installationFolder.empty()) {
        const rr::data::IniFile ini(dm.installationFolder + "/app.ini");
        r.camConstr225 = ini.readString("Configurari", "CamConstr225", "0") == "1";
    }
    const rr::data::Result s = dm.db.execParams(
        "select valoare from " + dm.prefixSchema + "alteconfigurari where nume = $1 limit 1", {"faraPlafonCci"});
    r.faraPlafonCci = s.rows() > 0 && s.text(0, 0) == "1";
    return r;
}

// ---- the bases

void AddPayLine(ContributionBases& b, const PayLine& L, const MonthRates& rates)
{
    const When w{rates.luna, rates.anul};
    const auto n = [&](const char* c) { return L.num(c); };
    const auto f = [&](const char* c) { return L.flag(c); };
    const Decimal zero{};
    const int tipAsigurat = static_cast<int>(Trunc(n("tip_asigurat")).raw() / kOne);
    const bool collaborator = L.sectionTip == 2 || L.sectionTip == 3 || L.sectionTip == 4;
    const Decimal zileL = rates.zileLucratoare;

    // P1: the minimum base, the pay line's own (the minimum wage of the job for the days the
    // contract was active)
    const Decimal bazaMinima = n("baza_minima");

    // P2: the report's sums and the gross the bases start from
    b.casAngajatorStat += n("cas_angajator");
    b.cassAngajatorStat += n("cass_angajator");
    b.cass1AngajatorStat += n("cass1_angajator");
    b.totalIncadrare += n("seflucrat");
    b.totalOdihna += n("sumaco");
    b.totalMedicalUnitate += n("suma_cmu") + n("suma_cmru");
    b.totalMedicalAsigurari += n("suma_cma") + n("suma_cmr") + n("suma_cml");
    b.totalPrime += n("primabruta") + n("salariul13");
    b.totalSporuri += n("sporuri1") + n("sporuri2");
    b.totalPlataOra += n("sumaplora");
    b.totalCumul += n("sumacumul");
    b.totalBrut += n("salbrut");
    b.totalPenalizari += n("penalizari_suma");
    b.ajutorDecesTotal += n("ajutordeces");
    // The gross holds every amount of the pay line, the company's aid among them.
    Decimal brutBaza = n("salbrut") + n("tichete_cadou_impo") - n("suma_cma") - n("suma_cmr") -
                       n("suma_cml") - n("participarelaprofit");
    if (w.years(2008, 2019)) brutBaza += n("stimulente");
    const Decimal stimCas = w.from(2020) ? L.stimulenteCas : zero;
    const Decimal stimCass = w.from(2020) ? L.stimulenteCass : zero;
    if (rates.participare) brutBaza += n("participarelaprofit");
    b.prestatiiCci += n("suma_cma") + n("suma_cml");
    b.sumaCmuTotal += n("suma_cmu");
    b.zileCmFnuass += n("zilecmu") + n("zilecmbfunass");
    const Decimal tichetCadou = rates.casLaCadou && rates.anul < 2016
                                    ? n("tichete_cadou") + n("tichete_cadou_salariati") : zero;
    // The minimum-wage slice stays out of the bases of CAS, CASS and CAM as it stays out of the
    // pay line's own contributions.
    const Decimal slice = n("suma_neimpozabila");

    // P3: CAS
    if (f("platestecas")) {
        if (rates.tipsalarizare == 7 && f("angajatextern")) {
            // baza_cas holds the sick pay; plusbazacas, the health insurance's part of it, is
            // the addition, so the base is the pay line's without any sick pay
            const Decimal sick = n("suma_cmu") + n("suma_cmru") + n("suma_cma") + n("suma_cml") + n("suma_cmr");
            const Decimal own = n("baza_cas") - sick;
            b.bazaCasExterni += own < zero ? zero : own;
            b.plusBazaCasExterni += n("plusbazacas");
        } else {
            // the minimum base is compared with the gross before the slice comes off
            Decimal base = brutBaza + stimCas + tichetCadou - n("suma_cmu") - n("suma_cmru");
            if (w.from(2017, 8) && IsZero(n("exceptie_4")) && n("scutireog6") != base) {
                Decimal t = base;
                if (w.from(2019, 3)) t += n("suma_cmu") + n("suma_cma") + n("suma_cml");
                if (t < bazaMinima) {
                    b.raisedBases.push_back({static_cast<long long>(Trunc(n("idpers")).raw() / kOne), base, bazaMinima});
                    base = bazaMinima;
                }
            }
            base -= n("scutireog6") + slice;
            // the technical-unemployment allowance the state has paid, as the pay line's CAM base
            // leaves it out
            const Decimal stateSums = n("suma_st_incasata");
            base -= stateSums;
            if (base < zero) base = zero;
            const Decimal addition = w.from(2018) ? n("suma_cmu") + n("suma_cma") + n("suma_cml") : n("plusbazacas");
            const int g = static_cast<int>(Trunc(n("grupamunca")).raw() / kOne);
            const int index = g == 1 ? 0 : g == 2 ? 1 : 2;
            b.bazaCas[index] += base;
            b.plusBazaCas[index] += addition;
            b.bazaCas[2] += stateSums;
        }
        b.nrAsigurati += D(1);
        if (w.from(2012)) {
            if (f("plateste_fambp"))
                b.bazaFambp += brutBaza + stimCas + tichetCadou - n("suma_cmu") - n("suma_cmru");
        } else {
            const bool skip = L.sectionTip == 2 && rates.indemnizatiiFaraFambp && w.from(2011, 7);
            if (!skip) {
                b.bazaFambp += brutBaza + tichetCadou - n("suma_cmu") - n("suma_cmru");
                if (w.years(2008, 2010)) b.bazaFambp += n("plusbazacas");
            }
        }
    }

    // P4: CAM on the pay line's own CAM base, the base of the pay summary's CAM too
    if (w.from(2018)) {
        const Decimal cam = n("baza_cam");
        b.bazaCam += cam;
        if (w.from(2019) && L.text("motiv_scutire_impozit") == "7") b.bazaCamConstructii += cam;
    }

    // P5: unemployment
    if (f("platestesomaj")) {
        const Decimal s = n("baza_somaj");
        const bool scutit = Trunc(n("tasca")) == D(2);
        if (!f("efunctionarpublic") && !IsZero(rates.procentgarantare)) {
            b.bazaSomajA += s;
            if (scutit) b.bazaScutitaA += s;
            if (w.upTo(2011) && L.sectionTip != 2) b.bazaGarantare += s;
        } else {
            b.bazaSomajB += s;
            if (scutit) b.bazaScutitaB += s;
        }
    }

    // P6: the guarantee fund
    Decimal gross = n("salbrut") + n("tichete_cadou_impo") + n("stimulente") - n("suma_cml") -
                    n("suma_cma") - n("suma_cmr") - n("prima8") - n("sumapsiho");
    if (!rates.participare) gross -= n("participarelaprofit");
    if (w.upTo(2011)) {
        if (!f("platestesomaj") && f("pensionar") && w.from(2009, 6) && L.sectionTip != 2 && tipAsigurat != 4)
            b.bazaGarantare += gross;
    } else if (f("plateste_garantare")) {
        b.bazaGarantare += gross;
    }

    // P7: health (employer) and CCI
    const bool countsForCci = n("suma_cma") + brutBaza + n("suma_cmr") + n("suma_cml") > zero;
    if (f("platestecass")) {
        Decimal c = brutBaza + stimCass;
        b.bazaSanatateBruta += c - slice;
        if (w.from(2017, 8) && IsZero(n("exceptie_4")) && c < bazaMinima) c = bazaMinima;
        b.bazaSanatate += c - slice;
        if (w.upTo(2011)) {
            const bool skip = (rates.cciFaraColaboratori && L.sectionTip == 3) ||
                              Trunc(n("tip_contract")) == D(5) || tipAsigurat == 4;
            if (!skip) {
                b.bazaCci += brutBaza;
                if (rates.contributiiLaDiurna) b.bazaCci -= n("diferentediurna");
                if (!w.from(2008, 10)) b.bazaCci -= n("stimulente");
                if (countsForCci) ++b.nrPersoaneCci;
            }
        }
    }
    if (w.from(2012) && f("plateste_cci")) {
        b.bazaCci += brutBaza;
        if (countsForCci) ++b.nrPersoaneCci;
        if (rates.faraCciCompensatii) b.bazaCci -= n("sumapsiho");
    }

    // P8: every person
    b.avansTotal += n("avans") + n("avansco");
    b.platiAnticipate += n("avans") + n("avansco") + n("avanscoluni") + n("primaneta");
    b.sumaCmruTotal += n("suma_cmru");
    b.sumaCmrTotal += n("suma_cmr");
    if (collaborator) {
        b.casColaboratori += n("cas");
        b.somajColaboratori += n("somaj");
        b.cassColaboratori += n("cass");
        b.impozitColaboratori += n("impozit") + L.impozitAlteSume;
        ++b.nrColaboratori;
        return;
    }
    b.bazaItm += brutBaza;   // the technical-unemployment allowance is in the gross
    b.somajSalariati += n("somaj");
    b.casSalariati += n("cas");
    b.cibsSalariati += n("cibs");
    b.cassSalariati += n("cass");
    b.impozitSalariati += n("impozit") + L.impozitAlteSume;
    const Decimal zc = n("zilecmbfunass");
    Decimal m;
    if (w.upTo(2010)) {
        m = RoundRatio(static_cast<i128>(zc.raw()) * rates.salminimBaza.raw() * rates.procentcasangajat.raw(),
                       static_cast<i128>(zileL.raw()) * kOne * kOne * 100);
    } else if (w.upTo(2017)) {
        const Decimal first = RoundRatio(static_cast<i128>(zc.raw()) * (rates.salmediuBaza * Decimal::fromRaw(3500)).raw(),
                                         static_cast<i128>(zileL.raw()) * kOne);
        m = AmountAt(first, rates.procentcasangajat);
    } else {
        m = n("cas_medicale");
    }
    // a part of the line's CAS, never more (the note books the rest on the pay)
    if (m > n("cas")) m = n("cas") < zero ? zero : n("cas");
    b.casMedicale += m;
    const Decimal rDays = w.from(2018)
        ? n("zilecmu") + zc + n("zilecmriscu") + n("zilecmfambp") + n("indprofconsultanti")
        : zc + n("zilecmfambp") + n("indprofconsultanti");
    if (!IsZero(rDays) && !IsZero(zileL)) {
        // x = a - deducere x days / zileLucratoare, kept as a fraction over zileLucratoare. From
        // 2018 a is the sick pay of every payer (the days of r are every payer's) less its CAS
        // and less the untaxed indemnities net of their own contributions; maternity is apart
        // from suma_cma and inside medicale_fara_impozit, so it is added as it is taken off.
        const Decimal a = w.from(2018)
            ? n("suma_cmu") + n("suma_cmru") + n("suma_cma") + n("suma_cml") + n("suma_cmr") - m -
                  (n("medicale_fara_impozit") - n("diferenta_cas"))
            : n("suma_cma") - m;
        const i128 x = static_cast<i128>(a.raw()) * zileL.raw() - static_cast<i128>(n("deducere").raw()) * rDays.raw();
        const Decimal ownTax = n("impozit") - L.impozitAlteSumeInclus;
        if (x > 0 && !IsZero(ownTax)) {
            const Decimal t = RoundRatio(x * rates.procentimpozit.raw(), static_cast<i128>(zileL.raw()) * kOne * kOne * 100);
            // a part of the line's own tax, never more
            b.impozitMedicale += t > ownTax ? (ownTax < zero ? zero : ownTax) : t;
        }
    }
    ++b.nrSalariati;
    if (f("handicapat")) ++b.nrHandicapati;
}

// ---- the amounts

ContributionAmounts ComputeAmounts(ContributionBases& b, const MonthRates& r)
{
    const When w{r.luna, r.anul};
    ContributionAmounts a;

    // CAM, from 2018, once on the company's total
    if (w.from(2018)) {
        const Decimal camBase = b.bazaCam - b.bazaCamConstructii;
        a.sumaCam = AtLeastOne(AmountAt(camBase, r.procentcam), camBase, r.procentcam);
        if (w.from(2019) && r.intraOUG144) a.procentCamConstructii = r.camConstr225 ? r.procentcam : Decimal::fromRaw(3375);
        a.sumaCamConstructii = AtLeastOne(AmountAt(b.bazaCamConstructii, a.procentCamConstructii),
                                          b.bazaCamConstructii, a.procentCamConstructii);
    }

    // unemployment
    const Decimal rateB = r.procentsomajangajator + r.procentgarantare;
    a.sumaSomajA = AmountAt(b.bazaSomajA, r.procentsomajangajator);
    a.sumaSomajB = AmountAt(b.bazaSomajB, rateB);
    a.sumaScutitaA = AmountAt(b.bazaScutitaA, r.procentsomajangajator);
    a.sumaScutitaB = AmountAt(b.bazaScutitaB, rateB);
    b.bazaSomajA -= b.bazaScutitaA;
    b.bazaSomajB -= b.bazaScutitaB;
    a.sumaSomajA = AtLeastOne(a.sumaSomajA, b.bazaSomajA, r.procentsomajangajator);
    a.sumaSomajB = AtLeastOne(a.sumaSomajB, b.bazaSomajB, rateB);
    a.sumaSomajA -= a.sumaScutitaA;
    a.sumaSomajB -= a.sumaScutitaB;

    // CAS by work group, unrounded until the total
    const std::array<Decimal, 3> groupRate{r.procentcasgrupa1, r.procentcasgrupa2, r.procentcasangajator};
    i128 exact = 0;   // at 10^10
    for (int g = 0; g < 3; ++g) {
        const i128 p = static_cast<i128>((b.bazaCas[g] + b.plusBazaCas[g]).raw()) * groupRate[g].raw();
        exact += p;
        a.sumaCasGrupa[g] = RoundRatio(p, static_cast<i128>(kOne) * kOne * 100);
    }
    {
        const i128 p = static_cast<i128>((b.bazaCasExterni + b.plusBazaCasExterni).raw()) * r.procentcasangajator_separat.raw();
        exact += p;
        a.sumaCasExterni = RoundRatio(p, static_cast<i128>(kOne) * kOne * 100);
    }
    a.casInaintePlafon = RoundRatio(exact, static_cast<i128>(kOne) * kOne * 100);
    a.totalCas = a.casInaintePlafon;
    a.farePlafonCas = w.from(2017, 2);
    a.plafonCas = a.farePlafonCas ? D(2147483647) : Trunc(b.nrAsigurati * D(5) * r.salmediuBaza);
    Decimal groupBases;
    for (int g = 0; g < 3; ++g) groupBases += b.bazaCas[g] + b.plusBazaCas[g];
    if (!a.farePlafonCas && b.toateSectiile && !w.years(2008, 2010) && groupBases > a.plafonCas) {
        a.totalCas = RoundRatio(static_cast<i128>(a.plafonCas.raw()) * a.casInaintePlafon.raw(),
                                static_cast<i128>(groupBases.raw()) * kOne);
        a.plafonDepasit = true;
    }
    // The death grant: recovered from the CAS owed until December 2017, paid by the pension house
    // from January 2018 (see ContributionAmounts::ajutorDecesRecuperat).
    a.ajutorDecesRecuperat = w.upTo(2017) ? b.ajutorDecesTotal : Decimal{};
    a.totalCas -= a.ajutorDecesRecuperat;

    // employer health
    if (w.from(2008, 8) && w.upTo(2010)) b.bazaSanatate += b.sumaCmruTotal;
    a.sumaSanatate = AmountAt(b.bazaSanatate, r.procentcassangajator);

    // FAMBP
    if (w.from(2011) && !IsZero(r.zileLucratoare))
        a.fambpZileCm = RoundRatio(static_cast<i128>(r.salminimBaza.raw()) * b.zileCmFnuass.raw(),
                                   static_cast<i128>(r.zileLucratoare.raw()) * kOne);
    a.sumaFambp = AtLeastOne(AmountAt(b.bazaFambp + a.fambpZileCm, r.procentfambp), b.bazaFambp, r.procentfambp);
    a.sumaFambp = Trunc(a.sumaFambp + r.debitFambp);
    const Decimal cmrBase = w.from(2008, 8) ? b.sumaCmrTotal : b.sumaCmruTotal + b.sumaCmrTotal;
    a.cassPrestatiiFambp = AtLeastOne(AmountAt(cmrBase, r.procentcassangajat), b.sumaCmrTotal, r.procentcassangajat);
    a.cassCmru = AmountAt(b.sumaCmruTotal, r.procentcassangajat);
    a.cciPrestatiiFambp = AtLeastOne(AmountAt(b.sumaCmrTotal, r.procentcci), b.sumaCmrTotal, r.procentcci);
    a.fambpDeVirat = a.sumaFambp - a.cassPrestatiiFambp - a.cciPrestatiiFambp - b.sumaCmrTotal;

    // CCI with its cap over the whole company
    if (b.toateSectiile) {
        a.plafonCci = r.salminimBaza * D(b.nrPersoaneCci) * D(12);
        const bool noCap = r.anul == 2016 && r.luna == 4 && r.faraPlafonCci;
        if (!noCap && b.bazaCci > a.plafonCci) b.bazaCci = a.plafonCci;
    }
    a.sumaCci = AtLeastOne(AmountAt(b.bazaCci, r.procentcci), b.bazaCci, r.procentcci);

    a.sumaGarantare = AtLeastOne(AmountAt(b.bazaGarantare, r.procentgarantare), b.bazaGarantare, r.procentgarantare);
    a.sumaItm = AtLeastOne(AmountAt(b.bazaItm, r.procentcomisionitm), b.bazaItm, r.procentcomisionitm);

    // the handicap fund, once on the company's staff
    const bool fromDec2008 = w.from(2008, 12);
    a.bazaHandicap = fromDec2008 ? r.nrMediu : D(b.nrSalariati);
    if (a.bazaHandicap >= D(50)) {
        a.necesarHandicapati = fromDec2008 ? (r.nrMediu * Decimal::fromRaw(400)).round(2)
                                           : Round(D(b.nrSalariati) * Decimal::fromRaw(400));
        const Decimal have = D(b.nrHandicapati);
        if (have < a.necesarHandicapati) {
            const Decimal d = a.necesarHandicapati - have;
            a.sumaHandicap = w.from(2017, 9) ? Round(d * r.salminimHandicap)
                                             : Round(d * r.salminimBaza * Decimal::fromRaw(5000));
        }
    }
    return a;
}

Decimal HandicapFundOwed(const ContributionResult& r)
{
    return r.rates.farahandicapati ? Decimal{} : r.amounts.sumaHandicap;
}

std::optional<std::string> StaffWarning(const ContributionBases& b, const MonthRates& r)
{
    if (When{r.luna, r.anul}.from(2008, 12) && b.nrSalariati > 50 && r.nrMediu < D(50))
        return "Atentie aveti peste 50 salariati, iar numarul mediu de salariati este " + r.nrMediu.toString() + " !";
    return std::nullopt;
}

// ---- the run

ContributionResult ComputeTransfers(rr::data::Tdm& dm, const std::vector<long long>& chosen,
                                    long long costCentre, bool handicapAt3000)
{
    ContributionResult out;
    out.costCentre = costCentre;
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    const std::string& px = dm.prefixSchema;
    if (chosen.empty()) {
        out.message = kChooseASection;
        return out;
    }
    out.rates = ReadMonthRates(dm, luna, anul, handicapAt3000);
    if (IsZero(out.rates.zileLucratoare)) return out;
    const std::set<long long> ticked(chosen.begin(), chosen.end());
    ContributionBases& b = out.bases;

    const SideInputs side = ReadSideInputs(dm, luna, anul);

    const rr::data::Result sections = dm.db.execParams(
        "select id, coalesce(tip, 0), coalesce(denumire, '') from " + px + "sectii where coalesce(tip, 0) >= 0 order by denumire", {});
    int tickedCount = 0;
    for (int s = 0; s < sections.rows(); ++s) {
        const long long id = std::stoll(sections.text(s, 0));
        const int tip = std::stoi(sections.text(s, 1));
        if (tip == 0) continue;
        if (!ticked.count(id)) {
            b.toateSectiile = false;
            continue;
        }
        ++tickedCount;
        out.sections.push_back(id);
        b.filtruSectii += (tickedCount == 1 ? " (pers.idsectie=" : " or (pers.idsectie=") + std::to_string(id) + ")";
        b.numeSectie = tickedCount == 1 ? sections.text(s, 2) : std::string();

        const rr::data::Result rows = dm.db.execParams(
            "select * from " + px + "calcul_stat($1, $2, $3, 0, $4)", {id, luna, anul, dm.settings.sortareliste});
        AddRows(b, rows, tip, costCentre, side, out.rates, nullptr);
    }
    if (tickedCount == 0) {
        out.message = kChooseASection;
        return out;
    }
    out.amounts = ComputeAmounts(b, out.rates);
    {
        const rr::data::Result c = dm.db.execParams(
            "select count(idpers), coalesce(sum(somaj), 0), coalesce(sum(cas), 0), coalesce(sum(cass), 0), "
            "coalesce(sum(impozit), 0) from " + px + "calcul_stat_dda($1, $2)", {luna, anul});
        auto at = [&](int col) { return Decimal::parse(c.text(0, col)).value_or(Decimal{}); };
        out.conventions.numar = std::stoi(c.text(0, 0));
        out.conventions.somaj = at(1);
        out.conventions.cas = at(2);
        out.conventions.cass = at(3);
        out.conventions.impozit = at(4);
    }
    out.computed = true;
    return out;
}

ContributionResult ComputeNoteType(rr::data::Tdm& dm, long long idnota, const MonthRates& rates, const SideInputs* given)
{
    ContributionResult out;
    out.rates = rates;
    const int luna = rates.luna, anul = rates.anul;
    const std::string& px = dm.prefixSchema;
    if (IsZero(rates.zileLucratoare)) return out;
    std::map<long long, int> tipOf;
    {
        const rr::data::Result s =
            dm.db.execParams("select id, coalesce(tip, 0) from " + px + "sectii where coalesce(tip, 0) >= 0", {});
        for (int i = 0; i < s.rows(); ++i) {
            tipOf.emplace(std::stoll(s.text(i, 0)), std::stoi(s.text(i, 1)));
            if (std::stoi(s.text(i, 1)) != 0) out.sections.push_back(std::stoll(s.text(i, 0)));
        }
    }
    // The person's share in the note type (the sum of the person's rows, as the server scales).
    std::map<long long, Decimal> shares;
    {
        const rr::data::Result s = dm.db.execParams(
            "select idpers, coalesce(sum(procent), 0) from " + px + "persoane_note where idnota = $1 and idpers is not null"
            " group by idpers", {idnota});
        for (int i = 0; i < s.rows(); ++i)
            shares.emplace(std::stoll(s.text(i, 0)), Decimal::parse(s.text(i, 1)).value_or(Decimal{}));
    }
    const SideInputs side = given ? SideInputs{} : ReadSideInputs(dm, luna, anul);
    const rr::data::Result rows = dm.db.execParams(
        "select * from " + px + "calcul_stat_procent($1, $2, $3)", {idnota, luna, anul});
    AddRows(out.bases, rows, -1, 0, given ? *given : side, out.rates, &shares, &tipOf);
    out.amounts = ComputeAmounts(out.bases, out.rates);
    out.computed = true;
    return out;
}

CardSums ReadCardSums(rr::data::Tdm& dm, const std::vector<long long>& sections)
{
    CardSums out;
    if (sections.empty()) return out;
    std::string ids = "{";
    for (std::size_t i = 0; i < sections.size(); ++i) ids += (i ? "," : "") + std::to_string(sections[i]);
    ids += "}";
    const rr::data::Result r = dm.db.execParams(
        "select coalesce(sum(sumalichidare), 0), coalesce(sum(sumaavans), 0), coalesce(sum(sumaprima), 0), "
        "coalesce(sum(sumasal13), 0), coalesce(sum(sumastimulent), 0) from " + dm.prefixSchema + "conturilabanci as cont, " +
            dm.prefixSchema + "personal as pers where pers.id = cont.idpers and cont.luna = $1 and cont.anul = $2 "
            "and pers.idsectie = any($3::integer[])",
        {dm.lunaCurenta, dm.anulCurent, ids});
    auto at = [&](int col) { return Decimal::parse(r.text(0, col)).value_or(Decimal{}); };
    out.lichidare = at(0);
    out.avans = at(1);
    out.prima = at(2);
    out.sal13 = at(3);
    out.stim = at(4);
    return out;
}

} // namespace rr::contributions
