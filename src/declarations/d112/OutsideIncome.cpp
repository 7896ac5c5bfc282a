/*
 * Puts the people paid outside the payroll into the D112 document and adds their amounts to the
 * run totals. ReadOutsideIncome turns the month's statement into rows of whole amounts, and
 * WriteOutsideIncome takes them in the order read, finding or creating each person through
 * run.byCode, so the employees must be in that map before it starts. The two message builders
 * leave the document alone: one queries the rows that the read's filter excludes, the other checks
 * the rows already read. They stay in step with the rest because declaredKinds serves both
 * queries, and keptBy serves both the totals and the check of what is carried.
 */
#include "declarations/d112/OutsideIncome.h"

#include "declarations/d112/Obligations.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "preview/ReportTexts.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace rr::declarations::d112 {

namespace {

using D = DeclarationDocument;
using rr::data::Result;

std::string trimmed(std::string_view s) { return rr::preview::TrimReportWord(s); }

void setWhole(pugi::xml_node n, std::string_view name, std::int64_t value) { D::set(n, name, std::optional<std::int64_t>(value)); }

// An attribute read as a whole number: 0 when absent or not a number (a fraction is cut).
std::int64_t number(pugi::xml_node node, std::string_view name)
{
    const auto v = D::get(node, name);
    if (!v) return 0;
    const auto d = rr::Decimal::parse(*v);
    return d ? Cut(*d) : 0;
}

// A missing column, a null and a text that is no number all give 0. Unlike number(), which cuts,
// this one rounds, so the amounts of a row are whole before any sum is made from them.
std::int64_t wholeOf(const Result& r, int row, int col)
{
    if (col < 0 || r.isNull(row, col)) return 0;
    return Rounded(rr::Decimal::parse(r.text(row, col)).value_or(rr::Decimal()));
}

// Expects year-month-day text and ignores whatever follows the day: "2021-03-05 00:00:00" gives
// day 5, month 3, year 2021. Fewer than three numbers give no date.
std::optional<DeclarationDate> dateOf(const Result& r, int row, int col)
{
    if (col < 0 || r.isNull(row, col)) return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (std::sscanf(r.text(row, col).c_str(), "%d-%d-%d", &y, &m, &d) != 3) return std::nullopt;
    return DeclarationDate{d, m, y};
}

// The node type is tested first, so text and comment nodes among the children never match.
bool named(pugi::xml_node n, std::string_view name) { return n.type() == pugi::node_element && D::localName(n) == name; }

// Which of CAS, CASS and the income tax a kind keeps for the obligations.
struct KeptSums {
    bool cas, cass, tax;
};
// WriteOutsideIncome adds only the kept sums to the per-kind totals, and UncarriedAmountsMessage
// reports what is not kept, so a change here moves both. A kind 6 row with CAS 100 and CASS 40
// adds just the 40. Kind 14 falls to the default because its amounts go to totals of their own.
KeptSums keptBy(std::int64_t kind)
{
    switch (kind) {
    case 1: case 2: case 3: case 15: case 16: return {true, true, true};
    case 4: case 5: case 8: return {false, true, true};
    case 6: return {false, true, false};
    default: return {false, false, false};
    }
}

// The E sections a row rebuilds (from 2014).
void rebuildIncomeSections(InsuredRun& run, pugi::xml_node insured, const OutsideIncomeRow& row, bool repeat,
                           const std::string& code, OutsideIncomeWritten& written, const OutsideIncomeFacts& facts)
{
    const Period& p = run.period;
    const DeclarationDocument& doc = run.document;
    // E1: read back and written again at the end; the row adds nothing to it
    if (const pugi::xml_node e1 = doc.child(insured, "asiguratE1")) {
        // Eight slots let the index equal the number in the attribute name; slot 0 stays unused.
        std::array<std::int64_t, 8> v{};
        for (int k = 1; k <= 7; ++k) v[static_cast<std::size_t>(k)] = number(e1, "E1_" + std::to_string(k));
        // The values must be read before this removal. Appending afresh then places the section
        // behind the ones the row has just added to the person.
        doc.removeChild(insured, "asiguratE1");
        pugi::xml_node e = doc.append(insured, "asiguratE1");
        for (int k = 1; k <= 7; ++k) setWhole(e, "E1_" + std::to_string(k), v[static_cast<std::size_t>(k)]);
    }
    // E2: the old sums and the row's
    std::array<std::int64_t, 5> e2{};
    if (const pugi::xml_node old = doc.child(insured, "asiguratE2")) {
        // With no earlier section the array stays at zero and the new E2 holds this row alone.
        // With E2_1 at 1000 and a row whose venit is 500, the new E2_1 is 1500.
        for (int k = 1; k <= 4; ++k) e2[static_cast<std::size_t>(k)] = number(old, "E2_" + std::to_string(k));
        doc.removeChild(insured, "asiguratE2");
    }
    pugi::xml_node f = doc.append(insured, "asiguratE2");
    setWhole(f, "E2_1", row.venit + e2[1]);
    // One attribute collects all three contributions: somaj 5, cas 25 and cass 10 add 40 to the
    // earlier value.
    setWhole(f, "E2_2", row.somaj + row.cas + row.cass + e2[2]);
    setWhole(f, "E2_3", row.baza_impozit + e2[3]);
    setWhole(f, "E2_4", row.impozit + e2[4]);
    // the first E3 already there moves to the end
    if (const pugi::xml_node old = doc.child(insured, "asiguratE3")) {
        std::array<std::optional<std::string>, 50> v;
        // Kept as text and not read through number(), because some of these attributes hold
        // letters or a month such as "02-2021", which would turn into 0.
        for (int k = 1; k <= 49; ++k) v[static_cast<std::size_t>(k)] = D::get(old, "E3_" + std::to_string(k));
        doc.removeChild(insured, "asiguratE3");
        pugi::xml_node e = doc.append(insured, "asiguratE3");
        for (int k = 1; k <= 49; ++k) {
            const auto& t = v[static_cast<std::size_t>(k)];
            if (!t || t->empty()) continue;
            // When a day labourer is already declared, the section moved here is marked "B" as
            // well, so that it agrees with the one the row adds below. All other values are
            // carried over unchanged.
            D::set(e, "E3_" + std::to_string(k), k == 1 && row.tip == 14 && repeat ? std::string("B") : *t);
        }
    }
    // the row's own E3
    pugi::xml_node e = doc.append(insured, "asiguratE3");
    // Kind 14 gives "A" for a person first met in this row and "B" for one already declared; every
    // other kind gives "C", repeated or not.
    D::set(e, "E3_1", row.tip != 14 ? "C" : repeat ? "B" : "A");
    if (!code.empty()) D::set(e, "E3_2", code);
    D::set(e, "E3_3", "2");
    D::set(e, "E3_4", row.tip == 16 ? "A" : "P");
    setWhole(e, "E3_8", row.venit);
    setWhole(e, "E3_9", row.somaj + row.cas + row.cass);
    setWhole(e, "E3_14", row.baza_impozit);
    setWhole(e, "E3_15", row.impozit);
    // A running sum on the person, not on the section: the earlier value is read back, 0 when
    // absent, and this row's tax is added. Rows with tax 30 and 20 leave 50.
    if (p.from(2019, 4)) setWhole(insured, "Timp_E3", number(insured, "Timp_E3") + row.impozit);
    setWhole(e, "E3_16", row.salnet);
    // Written only from October to December 2017. Code "17" means kind 2 here, since these
    // sections are built from 2014, when no other kind gets that code.
    if (p.from(2017, 10) && code == "17" && p.beforeYear(2018)) setWhole(e, "E3_17", row.tip_plata);
    if (p.fromYear(2018) && p.beforeYear(2021)) D::set(e, "E3_18", "0");
    if (p.fromYear(2019) && p.beforeYear(2021)) {
        D::set(e, "E3_19", "0");
        D::set(e, "E3_21", "0");
    }
    if (p.from(2019, 4) && p.beforeYear(2021)) D::set(e, "E3_23", "0");
    if (row.tip == 16) {
        // An income month later than the reporting month must lie in the previous year. Reporting
        // January 2022 with luna_venit 12 gives "12-2021", while reporting March 2022 with
        // luna_venit 2 gives "02-2022".
        const int year = p.month < row.luna_venit ? p.year - 1 : p.year;
        char month[32];
        std::snprintf(month, sizeof month, "%02d-%4d", int(row.luna_venit), year);
        D::set(e, "E3_45", month);
        setWhole(e, "E3_46", row.venit);
        setWhole(e, "E3_47", row.cas);
        setWhole(e, "E3_48", row.venit);
        setWhole(e, "E3_49", row.cass);
        // Without a work point the tax is not gathered here; it still reaches the run totals in
        // WriteOutsideIncome.
        if (facts.workPointId >= 1) written.workPointTax += row.impozit;
    }
}

} // namespace

namespace {

// The kinds of the statement's rows the period's declaration takes.
std::string declaredKinds(const Period& period)
{
    std::string filter;
    if (period.fromYear(2018)) filter = period.before(2018, 3) ? " and tip <> 1 and tip <> 2 and tip <> 8" : " and tip <> 1";
    // The outer parentheses are needed because UndeclaredContributionsMessage puts "not" in front
    // of this text; without them the negation would cover only the first group and the period's
    // exclusions would be applied the wrong way round.
    return "((tip <= 6 or tip = 8 or tip = 14 or tip = 15 or tip = 16)" + filter + ")";
}

} // namespace

std::vector<OutsideIncomeRow> ReadOutsideIncome(rr::data::Connection& db, const std::string& prefix, const Period& period)
{
    // The kind order matters to the writer: a person with rows of kinds 16 and 14 is created by
    // the first and met as a repeat by the second. The filter tests the amounts before rounding,
    // so a row can pass it and still read as 0.
    const Result r = db.execParams("select * from " + prefix + "calcul_stat_dda($1, $2) where (cas > 0 or cass > 0 or impozit > 0) and " +
                                       declaredKinds(period) + " order by tip desc, idpers",
                                   {period.month, period.year});
    // Columns are found by name once, before the loop. The helpers below take a negative index as
    // an absent column and give an empty text, false, zero or no date.
    auto col = [&](const char* name) { return r.columnIndex(name); };
    const int cnp = col("cnp"), nume = col("nume"), prenume = col("prenume"), hired = col("dataangajarii"), left = col("dataplecarii"),
              tip = col("tip"), house = col("idcasaasigurari"), paysSomaj = col("platestesomaj"), paysCass = col("platestesanatate"),
              paysCas = col("platestepensie"), somaj = col("somaj"), cas = col("cas"), cass = col("cass"), impozit = col("impozit"),
              baza = col("baza"), bazaSanatate = col("baza_sanatate"), plafon = col("plafon_pensie"),
              sumaPlafon = col("suma_plafon_pensie"), zile = col("zile"), venit = col("venit"), bazaImpozit = col("baza_impozit"),
              salnet = col("salnet"), tipPlata = col("tip_plata"), lunaVenit = col("luna_venit");
    auto text = [&](int row, int c) { return c < 0 || r.isNull(row, c) ? std::string() : r.text(row, c); };
    auto flag = [&](int row, int c) { return c >= 0 && rr::data::isBooleanTrueText(r.text(row, c)); };
    std::vector<OutsideIncomeRow> out;
    out.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        OutsideIncomeRow o;
        o.cnp = text(i, cnp);
        o.nume = text(i, nume);
        o.prenume = text(i, prenume);
        o.dataangajarii = dateOf(r, i, hired);
        o.dataplecarii = dateOf(r, i, left);
        o.tip = wholeOf(r, i, tip);
        o.idcasaasigurari = wholeOf(r, i, house);
        o.platestesomaj = flag(i, paysSomaj);
        o.platestesanatate = flag(i, paysCass);
        o.platestepensie = flag(i, paysCas);
        o.somaj = wholeOf(r, i, somaj);
        o.cas = wholeOf(r, i, cas);
        o.cass = wholeOf(r, i, cass);
        o.impozit = wholeOf(r, i, impozit);
        o.baza = wholeOf(r, i, baza);
        o.baza_sanatate = wholeOf(r, i, bazaSanatate);
        o.plafon_pensie = wholeOf(r, i, plafon);
        o.suma_plafon_pensie = wholeOf(r, i, sumaPlafon);
        // wholeOf gives 0 both for a null and for a real zero; this flag keeps them apart for
        // OutsidePensionBase.
        o.suma_plafon_pensie_set = sumaPlafon >= 0 && !r.isNull(i, sumaPlafon);
        o.zile = wholeOf(r, i, zile);
        o.venit = wholeOf(r, i, venit);
        o.baza_impozit = wholeOf(r, i, bazaImpozit);
        o.salnet = wholeOf(r, i, salnet);
        o.tip_plata = wholeOf(r, i, tipPlata);
        o.luna_venit = wholeOf(r, i, lunaVenit);
        out.push_back(std::move(o));
    }
    return out;
}

std::optional<std::string> UndeclaredContributionsMessage(rr::data::Connection& db, const std::string& prefix, const Period& period)
{
    // The coalesce calls keep a person whose first or last name is null, since in SQL joining text
    // with a null gives null. The amounts are rounded in the query because the message prints them
    // as they come.
    const Result r = db.execParams("select trim(coalesce(nume, '') || ' ' || coalesce(prenume, '')), tip, round(cas)::bigint, "
                                   "round(cass)::bigint from " + prefix +
                                       "calcul_stat_dda($1, $2) where (cas > 0 or cass > 0) and not " + declaredKinds(period) +
                                       " order by tip, idpers",
                                   {period.month, period.year});
    if (r.rows() == 0) return std::nullopt;
    std::string text = "Atentie! Contributiile retinute la urmatoarele persoane din afara statului de plata nu se declara "
                       "in Declaratia 112 pentru aceasta luna (tipul de venit nu se declara in perioada):";
    for (int i = 0; i < r.rows(); ++i)
        text += "\n  " + r.text(i, 0) + " (tip " + r.text(i, 1) + "): CAS " + r.text(i, 2) + ", CASS " + r.text(i, 3);
    text += "\nVerificati optiunile de retinere ale acestor persoane.";
    return text;
}

std::optional<std::string> UncarriedAmountsMessage(const std::vector<OutsideIncomeRow>& rows, const Period& period)
{
    if (period.beforeYear(2018)) return std::nullopt;
    // what of a kind's amounts the period's obligation rows carry: CAS, CASS, tax. The day
    // labourers' tax is in the salary tax's row, their CAS in the individual CAS's from May 2019
    // (WriteOutsideIncome); kind 16 is in the salary rows; every other kind through the sums
    // it keeps and the rows of its own.
    auto carried = [&](std::int64_t kind) -> std::array<bool, 3> {
        if (kind == 14) return {period.from(2019, 5), false, true};
        if (kind == 16) return {true, true, true};
        const KeptSums kept = keptBy(kind);
        // An amount counts as carried only when both hold: WriteOutsideIncome adds it to the
        // kind's total, and the period's list has a row that shows that total.
        return {kept.cas && OtherIncomeRowFrom2018(period, kind, OtherIncomePart::Cas),
                kept.cass && OtherIncomeRowFrom2018(period, kind, OtherIncomePart::Cass),
                kept.tax && OtherIncomeRowFrom2018(period, kind, OtherIncomePart::Tax)};
    };
    std::string lines;
    for (const OutsideIncomeRow& row : rows) {
        const std::array<bool, 3> c = carried(row.tip);
        std::string parts;
        // Names an amount only when it is above 0 and not carried. For kind 4 with cas 100, keptBy
        // drops the CAS, so "CAS 100" is listed; a zero amount is never mentioned.
        auto add = [&parts](const char* name, std::int64_t amount, bool kept) {
            if (amount > 0 && !kept) parts += (parts.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(amount);
        };
        add("CAS", row.cas, c[0]);
        add("CASS", row.cass, c[1]);
        add("impozit", row.impozit, c[2]);
        if (!parts.empty()) lines += "\n  " + trimmed(row.nume + " " + row.prenume) + " (tip " + std::to_string(row.tip) + "): " + parts;
    }
    if (lines.empty()) return std::nullopt;
    return "Atentie! Sumele retinute la urmatoarele persoane din afara statului de plata apar la persoana in Declaratia 112, "
           "dar niciun rand de obligatii de plata din aceasta perioada nu le cuprinde:" + lines +
           "\nVerificati optiunile de retinere ale acestor persoane si declaratia in care se platesc aceste sume.";
}

// With baza 5000 and a minimum wage of 2000, ceiling 1 gives 2000, ceiling 2 gives 5000 because
// 24000 is higher, and ceiling 3 with a sum of 3000 gives 3000.
std::int64_t OutsidePensionBase(const OutsideIncomeRow& row, std::int64_t minimumWage)
{
    switch (row.plafon_pensie) {
    case 1: return std::min(row.baza, minimumWage);
    case 2: return std::min(row.baza, 12 * minimumWage);
    // An unset sum leaves the whole base, while a sum that is set to 0 brings the base down to 0.
    case 3: return row.suma_plafon_pensie_set ? std::min(row.baza, row.suma_plafon_pensie) : row.baza;
    default: return row.baza;
    }
}

std::string DayLabourerAlsoEmployeeMessage()
{
    return "                           Atentie !\n"
           "  Aveti persoane care in aceeasi perioada de raportare sunt incadarati \n"
           " atat ca SALARIATI cat si ca ZILIERI iar Declaratia 112 NU SE POATE DEPUNE \n"
           "  CONFORM CERINTELOR ANAF deoarece prin softul de validare DukIntegrator \n"
           "                se restrictioneaza aceasta situatie.";
}

// Before July 2012 only kinds 1 and 14 have codes of their own: kind 5 gives "17" in June 2012 and
// "27" from July. An empty result makes the callers leave the attribute out.
std::string OutsideIncomeTypeCode(std::int64_t kind, const Period& period)
{
    if (kind == 14) return "3";
    if (period.before(2012, 7)) return kind == 1 ? "18" : "17";
    switch (kind) {
    case 1: return "18";
    case 2: return "17";
    case 3: return "20";
    case 4: case 8: return "26";
    case 5: return "27";
    case 6: return "29";
    case 15: return "30";
    case 16: return "33";
    default: return "";
    }
}

// Works through the rows one by one, changing the document, run.byCode, run.nextIdAsig and the
// totals as it goes. Later rows rely on what earlier ones left, and calling it twice on one run
// would count the amounts twice.
OutsideIncomeWritten WriteOutsideIncome(InsuredRun& run, const std::vector<OutsideIncomeRow>& rows, const OutsideIncomeFacts& facts)
{
    OutsideIncomeWritten written;
    const Period& p = run.period;
    const DeclarationDocument& doc = run.document;
    RunTotals& t = run.totals;
    const std::int64_t minimumWage = run.month.salminim;
    for (const OutsideIncomeRow& row : rows) {
        // 1. the person: the element of the code, or a new one
        const std::string code = trimmed(row.cnp);
        pugi::xml_node insured;
        bool repeat = false;
        if (const auto found = run.byCode.find(code); found != run.byCode.end()) {
            insured = found->second;
            repeat = true;
        } else {
            insured = doc.append(doc.root(), "asigurat");
            // Registered at once, so that a later row with the same code merges into this element.
            // The map holds a node handle, which stays valid because only children of the person
            // are ever removed here.
            run.byCode.emplace(code, insured);
            D::set(insured, "cnpAsig", code);
            D::set(insured, "idAsig", run.nextIdAsig++);
            D::set(insured, "numeAsig", trimmed(row.nume));
            D::set(insured, "prenAsig", trimmed(row.prenume));
            D::set(insured, "dataAng", row.dataangajarii);
            D::set(insured, "dataSf", row.dataplecarii);
            D::set(insured, "asigCI", "2");
            // Needs both the flag and an amount other than 0. It is decided by the row that
            // creates the person; later rows do not touch it.
            D::set(insured, "asigSO", row.platestesomaj && row.somaj != 0 ? "1" : "2");
        }
        // a house not found writes nothing: the employee's house stays, a new person has none
        // and the validation names him
        std::optional<std::string> house;
        if (facts.houses)
            if (const auto h = facts.houses->find(row.idcasaasigurari); h != facts.houses->end()) house = trimmed(h->second);
        // 2. the insured-type code of the row
        std::string typeCode;
        if (row.tip != 14) {
            // 3. section C
            std::int64_t saved8 = 0, saved9 = 0, saved25 = 0, saved26 = 0;
            if (repeat)
                for (pugi::xml_node s = insured.first_child(); s; s = s.next_sibling()) {
                    // 33 is the code OutsideIncomeTypeCode gives to kind 16, so this finds the
                    // section left by an earlier row of that kind.
                    if (!named(s, "asiguratC") || number(s, "C_1") != 33) continue;
                    saved8 = number(s, "C_8");
                    saved9 = number(s, "C_9");
                    saved25 = number(s, "C_25");
                    saved26 = number(s, "C_26");
                    insured.remove_child(s);
                    // The loop must stop here: the node was just destroyed, and asking it for its
                    // next sibling would be invalid.
                    break;
                }
            pugi::xml_node c = doc.append(insured, "asiguratC");
            typeCode = OutsideIncomeTypeCode(row.tip, p);
            if (p.from(2012, 7)) {
                if (house) D::set(insured, "casaSn", *house);
                if (!typeCode.empty()) D::set(c, "C_1", typeCode);
                if (row.tip == 15 || row.tip == 16) D::set(c, "C_2", "0");
                // The kind itself is the index into the three per-kind totals, so this range keeps
                // the access within them and must follow their size.
                if (row.tip >= 1 && row.tip <= 16) {
                    const KeptSums kept = keptBy(row.tip);
                    const auto k = static_cast<std::size_t>(row.tip);
                    if (kept.cas) t.otherIncomeCas[k] += row.cas;
                    if (kept.cass) t.otherIncomeCass[k] += row.cass;
                    if (kept.tax) t.otherIncomeTax[k] += row.impozit;
                }
                // Kind 16 also enters the totals of the payroll, which is why
                // UncarriedAmountsMessage takes all three of its amounts as carried.
                if (row.tip == 16) {
                    t.individualCasTotal += row.cas;
                    t.individualCassTotal += row.cass;
                    t.wageTaxTotal += row.impozit;
                }
                // Counts rows with at least 1 leu of CAS. Kind 2 counts only when the row creates
                // the person, whereas kinds 5 and 15 count for repeated persons too.
                if (p.from(2018, 3) && row.cas >= 1 && ((row.tip == 2 && !repeat) || row.tip == 5 || row.tip == 15))
                    ++t.contractorCasCount;
            } else {
                // Before July 2012 the tax is split in just two totals, kind 1 and the rest, and
                // neither the house nor the per-kind sums are written.
                D::set(c, "C_1", typeCode);
                (row.tip == 1 ? t.otherIncomeTaxKind1Before2012 : t.otherIncomeTaxOtherBefore2012) += row.impozit;
            }
            if (row.platestesomaj && p.beforeYear(2018)) {
                setWhole(c, "C_6", row.baza);
                setWhole(c, "C_7", row.somaj);
                t.otherIncomeUnemploymentTotal += row.somaj;
                ++t.contractorUnemploymentCount;
            }
            if (row.platestesanatate) {
                // The saved values are 0 unless an earlier section was removed above. With C_8 at
                // 1000 and C_9 at 100 saved, a row of 500 and 50 writes 1500 and 150.
                setWhole(c, "C_8", row.baza_sanatate + saved8);
                setWhole(c, "C_9", row.cass + saved9);
            }
            const bool sportsCeiling = row.plafon_pensie == 3 && p.from(2019, 5);
            // With ceiling 3 from May 2019 a sports contract uses the person's own sum, say 8000;
            // in all other cases it uses the minimum wage, whatever the row's baza is.
            const std::int64_t sportsBase = sportsCeiling ? row.suma_plafon_pensie : minimumWage;
            // the base the statement took the CAS on: the contribution base under the person's
            // pension ceiling, as calcul_dda has it
            const std::int64_t pensionBase = OutsidePensionBase(row, minimumWage);
            // Kind 16 is left out because its base and CAS go to C_25 and C_26 further down.
            if (row.platestepensie && row.tip != 16) {
                std::int64_t base = pensionBase;
                if (row.tip == 15 && p.fromYear(2018)) base = sportsBase;
                setWhole(c, "C_10", base);
                setWhole(c, "C_11", row.cas);
                t.otherIncomeCasTotal += row.cas;
                t.otherIncomePensionBaseTotal += row.tip == 15 ? sportsBase : pensionBase;
            }
            // Starts as the base the CAS was taken on, or 0 for a row without CAS and for kind 16.
            // From 2018 kind 15 replaces it below, and with the sports ceiling it does so even
            // when platestepensie is false.
            std::int64_t c19 = row.platestepensie && row.tip != 16 ? pensionBase : 0;
            if (row.tip == 15 && p.fromYear(2018)) {
                if (sportsCeiling)
                    c19 = row.suma_plafon_pensie;
                else if (row.platestepensie)
                    c19 = minimumWage;
            }
            setWhole(c, "C_19", c19);
            if (row.platestepensie && row.tip == 16) {
                // Takes the full baza, without the pension ceiling, plus what an earlier section
                // of this kind held.
                setWhole(c, "C_25", row.baza + saved25);
                setWhole(c, "C_26", row.cas + saved26);
            }
        } else {
            // 4. a day labourer
            typeCode = "3";
            if (repeat) {
                run.warn(DayLabourerAlsoEmployeeMessage());
                ++written.repeatedDayLabourers;
                // The one section A is split so that the employment and the day labour each get a
                // B1, with their joint sums in B2 and B4.
                if (const pugi::xml_node a = doc.child(insured, "asiguratA")) {
                    std::int64_t a8 = number(a, "A_8"), a13 = number(a, "A_13"), a14 = number(a, "A_14");
                    const std::int64_t a9 = number(a, "A_9");
                    // Before May 2019 the labourer's days, base and CAS are not declared, so the
                    // employee's figures pass on unchanged and the totals are left alone.
                    if (p.from(2019, 5)) {
                        a8 += row.zile;
                        a13 += row.baza;
                        a14 += row.cas;
                        t.individualCasTotal += row.cas;
                        t.payBaseByGroup[2] += row.baza;
                    }
                    // Copies the attribute as it stands in section A, which must therefore stay in
                    // the document until the last copy is done.
                    auto copy = [&](pugi::xml_node to, const std::string& name, const char* from) { D::set(to, name, D::get(a, from)); };
                    pugi::xml_node b1 = doc.append(insured, "asiguratB1");
                    for (int k = 1; k <= 7; ++k) copy(b1, "B1_" + std::to_string(k), ("A_" + std::to_string(k)).c_str());
                    D::set(b1, "B1_8", "0");
                    D::set(b1, "B1_9", "0");
                    setWhole(b1, "B1_10", a9);
                    // Takes the employee's own days, not the raised a8. With 21 days in A_8 and 3
                    // days of day labour from May 2019, this B1 gets 21, the second gets 3, and
                    // B2_2 and B4_1 get 24.
                    copy(b1, "B1_15", "A_8");
                    pugi::xml_node second = doc.append(insured, "asiguratB1");
                    D::set(second, "B1_1", "3");
                    D::set(second, "B1_2", "0");
                    D::set(second, "B1_3", "N");
                    D::set(second, "B1_4", "8");
                    // Days are turned into hours at the 8 a day written in B1_4: 3 days give 24.
                    setWhole(second, "B1_6", p.from(2019, 5) ? row.zile * 8 : 0);
                    for (const char* n : {"B1_7", "B1_8", "B1_9", "B1_10"}) D::set(second, n, "0");
                    setWhole(second, "B1_15", p.from(2019, 5) ? row.zile : 0);
                    pugi::xml_node b2 = doc.append(insured, "asiguratB2");
                    setWhole(b2, "B2_2", a8);
                    setWhole(b2, "B2_5", a13);
                    pugi::xml_node b4 = doc.append(insured, "asiguratB4");
                    setWhole(b4, "B4_1", a8);
                    setWhole(b4, "B4_3", a9);
                    copy(b4, "B4_4", "A_10");
                    copy(b4, "B4_5", "A_11");
                    copy(b4, "B4_6", "A_12");
                    setWhole(b4, "B4_7", a13);
                    setWhole(b4, "B4_8", a14);
                    copy(b4, "B4_14", "A_5");
                    doc.removeChild(insured, "asiguratA");
                }
            } else {
                if (house) D::set(insured, "casaSn", *house);
                D::set(insured, "asigCI", "2");
                pugi::xml_node a = doc.append(insured, "asiguratA");
                for (const auto& [n, v] : {std::pair{"A_1", "3"}, {"A_2", "0"}, {"A_3", "N"}, {"A_4", "8"}, {"A_5", "0"}, {"A_6", "0"},
                                           {"A_7", "0"}, {"A_9", "0"}})
                    D::set(a, n, v);
                if (p.beforeYear(2018)) D::set(a, "A_10", "0");
                D::set(a, "A_11", "0");
                D::set(a, "A_12", "0");
                // The same date decides for a new labourer as for a repeated one: from May 2019
                // days, base and CAS are written and added to the totals, before it they are zeros
                // and the totals stay as they were.
                if (p.from(2019, 5)) {
                    setWhole(a, "A_8", row.zile);
                    setWhole(a, "A_13", row.baza);
                    setWhole(a, "A_14", row.cas);
                    t.payBaseByGroup[2] += row.baza;
                    t.individualCasTotal += row.cas;
                } else {
                    D::set(a, "A_8", "0");
                    D::set(a, "A_13", "0");
                    D::set(a, "A_14", "0");
                }
                if (p.before(2017, 10)) D::set(a, "A_20", "0");
            }
            // Stands outside both branches, so the tax is counted once for each day labourer row,
            // whether the person is new or repeated and whatever the period.
            t.dayLabourerTaxTotal += row.impozit;
        }
        // 5. the income sections
        if (p.fromYear(2014)) rebuildIncomeSections(run, insured, row, repeat, typeCode, written, facts);
    }
    return written;
}

} // namespace rr::declarations::d112
