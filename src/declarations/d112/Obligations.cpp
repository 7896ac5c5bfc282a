/*
 * Chooses the budget obligation rows of a declaration month, computes the employer's contributions
 * from the run's totals and turns both into amounts for table d100. Control normally starts with
 * InitialiseObligations, which stores the month's row set; a run then reads the rows, computes the
 * contributions, sets the new cells in memory with FillObligationRows and stores them with
 * ApplyObligationRows. The row lists are shared by the writing and the checking side: a stored row
 * is accepted only when both its rand and its cod are those of the month. The computing functions
 * work on their arguments alone, and only three functions here touch the database.
 */
#include "declarations/d112/Obligations.h"

#include "declarations/d112/PayLine.h"

#include "data/Connection.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace rr::declarations::d112 {

namespace {

// One list entry with both of its possible codes. Lists whose codes do not change within their
// period simply repeat the same code in both columns, so that rowOf can serve every list.
struct ObligationTemplate {
    const char* rand;
    const char* cod;        // the code of the list's first months
    const char* codLater;   // list C: the code from July 2018 on
    // Goes unchanged into the val_nul column. Filling the amounts does not consult it.
    bool valNul;
    const char* denumire;
};

// The obligation rows of each period, as the declaration of that period lists them.
// Generated once from the rows of the declaration's budget obligations; every name is kept
// with its own spacing.

const ObligationTemplate kListA[] = {
    {"01", "20470101XX-602", "20470101XX-602", true, "Impozit pe venitul din salarii"},
    {"02", "5502XXXXXX-412", "5502XXXXXX-412", true, "Contributia individuala de asigurari sociale retinuta de la asigurati"},
    {"03", "5502XXXXXX-413", "5502XXXXXX-413", false, "Contributia de asigurari sociale datorata pentru persoanele pentru care plata drepturilor se suporta din bugetul asigurarilor pentru somaj"},
    {"04", "5502XXXXXX-418", "5502XXXXXX-418", false, "Contributia de asigurare pentru accidente de munca si boli profesionale pentru someri"},
    {"05", "5502XXXXXX-411", "5502XXXXXX-411", true, "Contributia de asigurari sociale datorata de angajator"},
    {"06", "5502XXXXXX-416", "5502XXXXXX-416", true, "Contributia de asigurare pentru accidente de munca si boli profesionale datorata de angajator"},
    {"07", "5502XXXXXX-432", "5502XXXXXX-432", true, "Contributia pentru asigurari sociale de sanatate retinuta de la asigurati"},
    {"08", "5502XXXXXX-433", "5502XXXXXX-433", false, "Contributia pentru asigurari sociale de sanatate datorata pentru persoanele pentru care plata drepturilor se suporta din bugetul asigurarilor pentru somaj"},
    {"09", "5502XXXXXX-438", "5502XXXXXX-438", false, "Contributia de asigurari sociale de sanatate, datorata pentru persoanele care se afla in concediu medical pentru incapacitate de munca din cauza de accident  de munca sau boala profesionala suportata de angajator , conform Legii nr.95/2006, cu modificarile si completarile ulterioare"},
    {"10", "5502XXXXXX-441", "5502XXXXXX-441", false, "Contributia pentru  asigurari sociale de sanatate datorata pentru persoanele care executa o pedeapsa privativa de libertate sau se afla in arest preventiv"},
    {"11", "5502XXXXXX-435", "5502XXXXXX-435", false, "Contributia pentru  asigurari sociale de sanatate datorata pentru persoanele care executa o pedeapsa privativa de libertate sau se afla in arest preventiv"},
    {"12", "5502XXXXXX-437", "5502XXXXXX-437", false, "Contributia individuala pentru asigurari sociale de sanatate pentru persoanele aflate in concediu pentru cresterea copilului pana la implinirea varstei de 2 ani si in cazul copilului cu handicap pana la implinirea de catre copil a varstei de 3 ani"},
    {"13", "5502XXXXXX-431", "5502XXXXXX-431", true, "Contributia pentru asigurari sociale de sanatate datorata de angajator"},
    {"14", "5502XXXXXX-440", "5502XXXXXX-440", false, "Contributia pentru concedii si indemnizatii datorata de persoanele aflate in somaj"},
    {"15", "5502XXXXXX-439", "5502XXXXXX-439", true, "Contributia pentru concedii si indemnizatii de la persoanele juridice sau fizice care au calitatea de angajator"},
    {"16", "5502XXXXXX-422", "5502XXXXXX-422", true, "Contributia individuala de asigurari pentru somaj retinuta de la asigurati"},
    {"17", "5502XXXXXX-421", "5502XXXXXX-421", true, "Contributia de asigurari pentru somaj datorata de angajator"},
    {"18", "5502XXXXXX-423", "5502XXXXXX-423", true, "Contributia angajatorilor la Fondul de garantare pentru plata creantelor salariale"},
    {"19", "5502XXXXXX-444", "5502XXXXXX-444", false, "Contributia pentru asigurari sociale de sanatate datorata pentru persoanele care fac parte dintr-o familie care are dreptul la ajutor social, potrivit Legii nr.416/ 2001 privind venitul minim garantat"},
    {"20", "5502XXXXXX-445", "5502XXXXXX-445", false, "Contributia individuala de sanatate datorata pentru persoanele care sunt returnate sau expulzate ori sunt victime ale traficului de persoane si se afla in timpul procedurilor necesare stabilirii identitatii"},
    {"21", "5502XXXXXX-446", "5502XXXXXX-446", false, "Contributia individuala de sanatate datorata pentru persoanele care se afla in executarea masurilor prevazute la art. 105, 113, 114 din Codul penal;"},
    {"22", "5502XXXXXX-447", "5502XXXXXX-447", false, "Contributia individuala de sanatate datorata pentru personalul monahal al cultelor recunoscute"},
    {"23", "5502XXXXXX-449", "5502XXXXXX-449", false, "Contributia individuala de sanatate datorata pentru persoanele, cetateni romani, care sunt victime ale traficului de persoane, pentru o perioada de cel mult 12 luni"},
    {"24", "5502XXXXXX-448", "5502XXXXXX-448", false, "Contributia de asigurari sociale de sanatate datorata de angajator pentru persoanele care se afla in concediu medical pentru incapacitate de munca, urmare unui accident de munca sau boala profesionala"},
    {"27", "20470101XX-607", "20470101XX-607", false, "Impozit pe veniturile din pensii"},
    {"28", "20470101XX-611", "20470101XX-611", false, "Impozit pe veniturile din drepturi de proprietate intelectuala"},
    {"29", "20470101XX-616", "20470101XX-616", false, "Impozit pe veniturile din activitati desfasurate in baza contractelor/conventiilor incheiate potrivit Codului civil precum si a contractelor de agent"},
    {"30", "5502XXXXXX-451", "5502XXXXXX-451", false, "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din dr. de proprietate intelectuala"},
    {"31", "5502XXXXXX-461", "5502XXXXXX-461", false, "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri din dr. de proprietate intelectuala"},
    {"32", "5502XXXXXX-462", "5502XXXXXX-462", false, "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri din activitati desfasurate in baza contractelor/conventiilor incheiate potrivit Codului civil precum si a contractelor de agent"},
    {"33", "5502XXXXXX-452", "5502XXXXXX-452", false, "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din activitati desfasurate in baza contractelor/conventiilor incheiate potrivit Codului civil precum si a contractelor de agent"},
    {"34", "5502XXXXXX-453", "5502XXXXXX-453", false, "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din activitatea de expertiza contabila si tehnica, judiciara si extrajudiciara"},
    {"35", "5502XXXXXX-463", "5502XXXXXX-463", false, "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri din activitatea de expertiza contabila si tehnica, judiciara si extrajudiciara"},
    {"36", "5502XXXXXX-464", "5502XXXXXX-464", false, "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venitul obtinut dintr-o asociere cu o persoana juridica contribuabil"},
    {"37", "5502XXXXXX-465", "5502XXXXXX-465", false, "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri, in regim de retinere la sursa a imp. pe ven., din asocieri fara pers. juridica"},
    {"38", "5502XXXXXX-466", "5502XXXXXX-466", false, "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri, in regim de retinere la sursa a imp. pe ven., din activitati agricole"},
    {"39", "20470101XX-615", "20470101XX-615", false, "Impozit pe veniturile din activitatea de expertiza contabila si tehnica, judiciara si extrajudiciara"},
    {"40", "20470101XX-122", "20470101XX-122", false, "Impozit pe venitul obtinut dintr-o asociere cu o persoana juridica contribuabil"},
    {"41", "20470101XX-613", "20470101XX-613", false, "Impozit aferent veniturilor din activitati agricole"},
    {"42", "5502XXXXXX-469", "5502XXXXXX-469", false, "Contributia individuala de asigurari de sanatate datorata de pers. care realizareaza venituri din arendare"},
    {"43", "20470101XX-619", "20470101XX-619", false, "Impozit pe veniturile din arendarea bunurilor agricole"},
};

// The rows that follow 24 before July 2012. Rows 28 and 29 keep the codes they have in list A but
// carry other names, and rows 25 and 26 exist only here, so this tail cannot be replaced by a
// slice of list A.
const ObligationTemplate kListBTail[] = {
    {"25", "5502XXXXXX-419", "5502XXXXXX-419", false, "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri de natura profesionala, altele decat cele de natura salariala"},
    {"26", "5502XXXXXX-424", "5502XXXXXX-424", false, "Contributia individuala de asigurari pentru somaj datorata de persoanele care realizeaza venituri de natura profesionala, altele decat cele de natura salariala"},
    {"27", "20470101XX-607", "20470101XX-607", false, "Impozit pe veniturile din pensii"},
    {"28", "20470101XX-611", "20470101XX-611", false, "Impozit pe veniturile din drepturi de autor si drepturi conexe, definite potrivit art.7 alin.(1) pct.13^1 din Legea nr.571/2003 privind Codul fiscal, cu modificarile si completarile ulterioare"},
    {"29", "20470101XX-616", "20470101XX-616", false, "Impozit pe veniturile rezultate din activitati profesionale desfasurate in baza contractelor/conventiilor incheiate potrivit Codului civil"},
};

// A rand here does not mean what it means in list A: "03" is code 413 there and 432 here, "05" is
// 411 there and 481 here. This is why stored rows are matched on rand and cod together. Row 04 is
// the one whose code stays the same across July 2018.
const ObligationTemplate kListC[] = {
    {"04", "20470300XX-480", "20470300XX-480", true, "Contributia asiguratorie pentru munca"},
    {"01", "20470101XX-602", "5503XXXXXX-602", true, "Impozit pe venitul din salarii"},
    {"02", "5502XXXXXX-412", "5503XXXXXX-412", true, "Contributia individuala de asigurari sociale retinuta de la asigurati"},
    {"03", "5502XXXXXX-432", "5503XXXXXX-432", true, "Contributia pentru asigurari sociale de sanatate retinuta de la asigurati"},
    {"05", "5502XXXXXX-481", "5503XXXXXX-481", false, "Contributia de asigurari sociale datorata de angajator pt conditii deosebite de munca"},
    {"06", "5502XXXXXX-482", "5503XXXXXX-482", false, "Contributia de asigurari sociale datorata de angajator pt conditii speciale de munca"},
    {"28", "20470101XX-611", "5503XXXXXX-611", false, "Impozit pe veniturile din drepturi de proprietate intelectuala"},
    {"30", "5502XXXXXX-451", "5503XXXXXX-451", false, "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din dr. de proprietate intelectuala"},
    {"31", "5502XXXXXX-461", "5503XXXXXX-461", false, "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri din dr. de proprietate intelectuala"},
    {"36", "5502XXXXXX-464", "5503XXXXXX-464", false, "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venitul obtinut dintr-o asociere cu o persoana juridica contribuabil"},
    {"42", "5502XXXXXX-469", "5503XXXXXX-469", false, "Contributia individuala de asigurari de sanatate datorata de pers. care realizareaza venituri din arendare"},
    {"43", "20470101XX-619", "5503XXXXXX-619", false, "Impozit pe veniturile din arendarea bunurilor agricole"},
    {"60", "5502XXXXXX-473", "5503XXXXXX-473", false, "Contributia de asigurari sociale datorata de persoanele fizice care realizeaza venituri in baza contractelor de activitate sportiva"},
    {"61", "5502XXXXXX-474", "5503XXXXXX-474", false, "Contributia de asigurari sociale de sanatate datorata de persoanele fizice care realizeaza venituri in baza contractelor de activitate sportiva"},
    {"62", "20470101XX-625", "5503XXXXXX-625", false, "Impozit pe veniturile realizate de persoanele fizice din activitatii independente realizate in baza contractelor de activitate sportiva."},
};

// Added after list C from 2019 on, not in place of it.
const ObligationTemplate kListD[] = {
    {"54", "5503XXXXXX-483", "5503XXXXXX-483", false, "CAS datorata de pers.care lucreaza in domeniul constructiilor si benef.de facilit. cf.art.2 alin(2) si art.138^1 alin.(1) din L227/2015."},
    {"55", "20A470600X-484", "20A470600X-484", false, "CAM datorata de angajatorii din sectorul constructiilor cf.art.2 alin(2), art.220^1 si art.220^3 alin.(2) din L227/2015"},
};

// The rows of income outside the payroll from March 2018, in the order they are filled.
struct OtherIncomeObligation {
    // Must be a rand of list C: a value the list lacks could not be found by FillObligationRows,
    // and the run would report the row as missing.
    const char* rand;
    // Also the index into the run's per-kind sums, so those sums must reach at least to index 15.
    std::int64_t kind;
    OtherIncomePart part;
};
// Read both by OtherIncomeRowFrom2018 and by FillObligationRows, so the answer about which incomes
// have a row and the filling of those rows change together when an entry is added.
const OtherIncomeObligation kOtherIncomeFromMarch2018[] = {
    {"28", 2, OtherIncomePart::Tax},   {"30", 2, OtherIncomePart::Cas},   {"31", 2, OtherIncomePart::Cass},
    {"36", 5, OtherIncomePart::Cass},  {"42", 8, OtherIncomePart::Cass},  {"43", 8, OtherIncomePart::Tax},
    {"60", 15, OtherIncomePart::Cas},  {"61", 15, OtherIncomePart::Cass}, {"62", 15, OtherIncomePart::Tax},
};

// Builds a row that is not yet stored: its id and amounts stay 0 and its new cells stay unset. The
// flag later picks the second code column, so row 01 gets 20470101XX-602 without it and
// 5503XXXXXX-602 with it.
ObligationRow rowOf(const ObligationTemplate& t, bool later)
{
    ObligationRow r;
    r.rand = t.rand;
    r.cod = later ? t.codLater : t.cod;
    r.denumire = t.denumire;
    r.valNul = t.valNul;
    return r;
}

// base × rate × 0.01 as an exact decimal (the base whole lei, the rate of at most four decimals).
rr::Decimal percent(std::int64_t base, const rr::Decimal& rate)
{
    // Dividing the raw value by 100 applies the percent and leaves the decimal's scale as it was,
    // so the fraction survives for later sums. A base of 1003 at 15.8 gives 15847.4, then 158.474.
    return rr::Decimal::fromRaw(RoundedQuotient((rr::Decimal::fromInt(base) * rate).raw(), 100));
}
// The same, in whole lei: one rounding of the exact product.
std::int64_t wholePercent(std::int64_t base, const rr::Decimal& rate)
{
    // The percent and the decimal's scale are divided out together. Rounding the result of
    // percent() instead would round twice, and could lift a value just under a half to the next
    // leu. A base of 1003 at 25 gives 250.75, hence 251.
    return RoundedQuotient((rr::Decimal::fromInt(base) * rate).raw(), 100 * rr::Decimal::kOne);
}
// Raised to 1 when the rounding gave 0 on a base that is not 0.
std::int64_t raised(std::int64_t amount, bool applies) { return amount == 0 && applies ? 1 : amount; }

} // namespace

// Tells whether one part of one kind of income has its own row. Kind 5 has a row for Cass but none
// for Tax, and kind 1 has none at all, so both of those answers are false.
bool OtherIncomeRowFrom2018(const Period& period, std::int64_t kind, OtherIncomePart part)
{
    // January and February 2018 already use list C, but these rows are not filled yet in those two
    // months.
    if (!period.from(2018, 3)) return false;
    return std::any_of(std::begin(kOtherIncomeFromMarch2018), std::end(kOtherIncomeFromMarch2018),
                       [&](const OtherIncomeObligation& o) { return o.kind == kind && o.part == part; });
}

// Picks the lists by testing the newest period first. The order of the tests matters, because a
// month of 2018 or later would also pass the July 2012 test and get list A.
std::vector<ObligationRow> ObligationList(const Period& p)
{
    std::vector<ObligationRow> out;
    if (p.fromYear(2018)) {
        // Changes the codes and not the set of rows: June and July 2018 have the same rand values.
        // A table initialised for June therefore does not fit July and has to be initialised
        // again.
        const bool later = p.from(2018, 7);
        for (const ObligationTemplate& t : kListC) out.push_back(rowOf(t, later));
        // The construction rows have one code in both columns, so the flag passed for them makes
        // no difference.
        if (p.fromYear(2019))
            for (const ObligationTemplate& t : kListD) out.push_back(rowOf(t, false));
    } else if (p.from(2012, 7)) {
        for (const ObligationTemplate& t : kListA) out.push_back(rowOf(t, false));
    } else {
        for (const ObligationTemplate& t : kListA) {
            // Compares text, which works because every rand has two digits, and stops at the first
            // larger one, which needs list A to stay sorted by rand. The loop ends at "27", after
            // the 24 rows 01 to 24.
            if (std::string_view(t.rand) > "24") break;
            ObligationRow r = rowOf(t, false);
            // Before July 2012 row 15 carries the flag as false, while list A holds it as true for
            // the later months.
            if (r.rand == "15") r.valNul = false;
            out.push_back(r);
        }
        for (const ObligationTemplate& t : kListBTail) out.push_back(rowOf(t, false));
    }
    return out;
}

// Replaces the whole content of the table, so amounts typed into any row are lost. Only the prefix
// is joined into the SQL text, since a table name cannot be a bound parameter; the row values are
// bound.
void InitialiseObligations(rr::data::Connection& db, const std::string& prefix, const Period& period)
{
    // Opened before the delete so that the delete and all the inserts stand or fall together. An
    // exception on the way leaves the function before the commit is reached.
    rr::data::Transaction tx(db);
    db.exec("delete from " + prefix + "d100");
    for (const ObligationRow& r : ObligationList(period))
        db.execParams("insert into " + prefix +
                          "d100 (rand, cod, denumire, val_nul, perioada, suma_datorata, suma_deductibila, suma_plata, "
                          "suma_recuperat) values ($1, $2, $3, $4, '0', 0, 0, 0, 0)",
                      {r.rand, r.cod, r.denumire, r.valNul});
    tx.commit();
}

// Loads the rows with their ids, which ApplyObligationRows later needs for its updates. Nulls are
// replaced in the query, because std::stoll would throw on an empty text. The sort by id within a
// rand settles which of two equal rows gets filled: the first one found, that with the lower id.
std::vector<ObligationRow> ReadObligationRows(rr::data::Connection& db, const std::string& prefix)
{
    const rr::data::Result r = db.exec("select id, coalesce(rand, ''), coalesce(cod, ''), coalesce(denumire, ''), "
                                       "coalesce(val_nul, false), coalesce(suma_datorata, 0), coalesce(suma_deductibila, 0) from " +
                                       prefix + "d100 order by rand, id");
    std::vector<ObligationRow> out;
    out.reserve(std::size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        ObligationRow o;
        // The columns are read by position, so the indexes here and below must follow the order of
        // the select list.
        o.id = std::stoll(r.text(i, 0));
        o.rand = r.text(i, 1);
        o.cod = r.text(i, 2);
        o.denumire = r.text(i, 3);
        o.valNul = rr::data::isBooleanTrueText(r.text(i, 4));
        // Reads whole lei: std::stoll stops at the first character that is not a digit, so a text
        // such as 12.50 would give 12.
        o.sumaDatorata = std::stoll(r.text(i, 5));
        o.sumaDeductibila = std::stoll(r.text(i, 6));
        out.push_back(std::move(o));
    }
    return out;
}

const std::array<SubsidyPair, 11>& SubsidyPairs()
{
    // The position in this array is the link to the slots of the form's subsidies, so entries must
    // not be reordered or inserted in the middle. The code cannot stand in for the position: the
    // tenth entry has code 0 and the eleventh has 11. The array is static, so the returned
    // reference stays valid.
    static const std::array<SubsidyPair, 11> pairs = {{{"sub80rec", "sub80res", 1},
                                                       {"sc80144rec", "sc80144res", 2},
                                                       {"sub85rec", "sub85res", 3},
                                                       {"sc85144rec", "sc85144res", 4},
                                                       {"sub58rec", "sub58res", 5},
                                                       {"sub116rec", "sub116res", 6},
                                                       {"red9394rec", "red9394res", 7},
                                                       {"sub17arec", "sub17ares", 8},
                                                       {"sub17brec", "sub17bres", 9},
                                                       {"sub172rec", "sub172res", 0},
                                                       {"sub335rec", "sub335res", 11}}};
    return pairs;
}

// Works through the steps in an order that matters: the pension total must exist before it is
// capped, the medical-leave contributions before they are split against the leave paid. Amounts
// that a period or setting switches off keep their initial 0.
EmployerContributions ComputeEmployerContributions(const Period& period, const RunTotals& t, const FinalCounts& counts,
                                                   const ContributionParameters& m, const EmployerFormFields& form)
{
    EmployerContributions c;
    constexpr std::int64_t kNoCap = std::numeric_limits<std::int64_t>::max();
    // 1. The pension cap.
    const bool uncapped = period.from(2017, 2) || m.uncappedApril2016;
    // Five average wages for each person insured for pension: 10 people at 1270 give 63500.
    // Without a cap the largest 64-bit value stands in, which no sum of bases can exceed, so the
    // comparison further down needs no separate case.
    const std::int64_t casCap = uncapped ? kNoCap : counts.pensionInsuredCount * m.salmediu * 5;
    // 2. The employer's pension contribution by work group.
    const std::array<rr::Decimal, 3> rates = {m.procentcasgrupa1, m.procentcasgrupa2, m.procentcasangajator};
    rr::Decimal sum;
    for (int g = 0; g < 3; ++g) {
        // The two branches differ in base and in rounding. Before 2019 the exempt base is taken
        // out and fractions are kept until the total; from 2019 it is not taken out and each group
        // is rounded alone. Two groups of 100.40 each therefore total 201 before 2019 and 200
        // after.
        if (period.beforeYear(2019))
            c.groupCas[g] = percent(t.casBaseFlooredByGroup[g] + t.leaveBaseByGroup[g] - t.exemptBaseByGroup[g], rates[g]);
        else
            c.groupCas[g] = rr::Decimal::fromInt(wholePercent(t.casBaseFlooredByGroup[g] + t.leaveBaseByGroup[g], rates[g]));
        sum += c.groupCas[g];
    }
    c.employerCasTotal = Rounded(sum);
    // 3.
    c.contractorEmployerCas = wholePercent(t.contractorCasBaseTotal, m.procentcasangajator);
    // 4. The cap, scaled on the whole bases.
    std::int64_t s = 0;
    // The bases are added in full, without taking out the exempt part that the contribution itself
    // leaves out before 2019.
    for (int g = 0; g < 3; ++g) s += t.casBaseFlooredByGroup[g] + t.leaveBaseByGroup[g];
    // The contribution is reduced in the proportion of cap to bases. As the cap is not negative,
    // passing this test also means that s is above 0 and can be divided by.
    if (period.fromYear(2011) && casCap < s) {
        // Widened to 128 bits because the product of two amounts in lei can outgrow 64 bits.
        const __int128 n = __int128(casCap) * c.employerCasTotal;
        // Adding s before dividing by 2s rounds to the nearest leu in integers, for amounts that
        // are not negative. With a cap of 63500, bases of 100000 and a contribution of 15801 the
        // quotient is 10033.635, stored as 10034.
        c.employerCasTotal = std::int64_t((2 * n + s) / (2 * __int128(s)));
    }
    // 5. The accident insurance.
    c.fambpMinWageBase = RoundedQuotient(m.salminim * t.fundLeaveDaysTotal, m.zilelucratoare);
    // Starts with the parts that are not split by work group; the loop below then adds each
    // group's pay without its exempt base.
    std::int64_t f = c.fambpMinWageBase + t.contractorFambpBaseTotal + t.exemptFambpBaseTotal - t.noFambpBaseTotal;
    for (int g = 0; g < 3; ++g) f += t.payBaseByGroup[g] - t.exemptBaseByGroup[g];
    // The contractors' base counts in the amount but not in the decision to raise it: when only
    // contractors make up the base, a result of 0 stays 0. Otherwise a base of 100 at a rate of
    // 0.15 gives 0.15, rounds to 0 and becomes 1.
    c.fambpDue = raised(wholePercent(f, m.procentfambp), f - t.contractorFambpBaseTotal >= 1 && m.procentfambp != rr::Decimal());
    // The debit is added after the raising, so it can neither trigger nor prevent the minimum of
    // 1.
    c.fambpDue = Cut(rr::Decimal::fromInt(c.fambpDue) + m.debit_fambp);
    // 6. The medical-leave base and its cap.
    c.grossPayTotal = counts.grossPayTotal + t.holidayBonusTotal;
    // Copied so that the reductions below change the base only and the gross total stays as it
    // was.
    c.cciBase = c.grossPayTotal;
    if (m.contributiiLaDiurna && period.beforeYear(2012)) c.cciBase -= t.diurnaDifferenceTotal;
    // The cap is twelve minimum wages for each person insured for health: 10 people at 390 give
    // 46800. It comes after the per-diem difference is taken off, so that it limits the final
    // base. Unlike the pension cap, it is not lifted from February 2017.
    if (!m.uncappedApril2016) c.cciBase = std::min(c.cciBase, m.salminim * counts.healthInsuredCount * 12);
    // 7.
    const bool cciRate = m.procentcci != rr::Decimal();
    c.cciDue = raised(wholePercent(c.cciBase, m.procentcci), c.cciBase != 0 && cciRate);
    // Computed and raised apart from the main amount, since row 06 deducts it on its own before
    // 2018. Adding the two bases first could give another figure.
    c.cciOnCmr = raised(wholePercent(t.cmrLeaveTotal, m.procentcci), t.cmrLeaveTotal != 0 && cciRate);
    // Half a leu is already included, so this is 0.5 even with no contractors. It stays a decimal
    // until row 15 adds it to the whole amounts and passes the sum through Cut; do not use it
    // elsewhere as the plain contribution.
    c.contractorCci = percent(t.contractorCciBaseTotal, m.procentcci) + rr::Decimal::parse("0.5").value();
    // 8.
    const std::int64_t cassBase = t.cassEmployerBaseTotal - t.exemptCassBaseTotal;
    // A single exempt amount in the month is enough to prevent raising 0 to 1 here, even when the
    // remaining base is positive.
    c.cassEmployerDue = raised(wholePercent(cassBase, m.procentcassangajator),
                               cassBase >= 1 && m.procentcassangajator != rr::Decimal() && t.exemptCassTotal == 0);
    // 9.
    c.cassOnCmr = wholePercent(t.cmrLeaveTotal, m.procentcassangajat);
    c.cassOnCmru = wholePercent(t.cmruLeaveTotal, m.procentcassangajat);
    // 10.
    c.unemploymentEmployerDue = raised(wholePercent(t.unemploymentBaseTotal, m.procentsomajangajator),
                                       t.unemploymentBaseTotal != 0 && m.procentsomajangajator != rr::Decimal());
    // This amount and the exempt one are kept apart and not raised; row 17 adds the first to the
    // employer's amount and subtracts the second.
    c.contractorUnemploymentDue = wholePercent(t.contractorUnemploymentBaseTotal, m.procentsomajangajator);
    c.exemptUnemploymentDue = wholePercent(t.exemptUnemploymentBaseTotal, m.procentsomajangajator);
    // 11.
    c.guaranteeBaseTotal = std::max<std::int64_t>(0, t.guaranteeBaseTotal);
    c.guaranteeDue = raised(wholePercent(c.guaranteeBaseTotal, m.procentgarantare),
                            c.guaranteeBaseTotal != 0 && m.procentgarantare != rr::Decimal());
    // 12. The work-insurance contribution, raised whatever the rate.
    if (period.fromYear(2018)) c.camDue = raised(wholePercent(t.camBaseTotal, m.procentcam), t.camBaseTotal != 0);
    // 13. Its construction part.
    if (m.constructionRegime) {
        // Without the setting the rate is fixed here and does not follow procentcam. A base of
        // 10000 gives 33.75, hence 34; a base of 100 gives 0.34, rounds to 0 and is raised to 1.
        const rr::Decimal rate = m.camConstr225 ? m.procentcam : rr::Decimal::parse("0.3375").value();
        c.camConstructionDue = raised(wholePercent(t.camConstructionBaseTotal, rate), t.camConstructionBaseTotal != 0);
    }
    // 14. The medical-leave split.
    for (int k : {Leave1, Leave2, Leave3, Leave4, Leave5}) c.leaveFundTotal += t.leaveCertificateTotals[std::size_t(k)].sumacma;
    // The contractors' part is left out: only these two amounts are set against the leave paid.
    const std::int64_t cci = c.cciDue + c.cciOnCmr;
    // Splits the leave so that leaveReclaimed plus leaveToReclaim is the fund total, and at most
    // one of leaveToReclaim and cciRemaining is above 0. Contributions of 500 against leave of 800
    // give 500 reclaimed, 300 to reclaim and 0 remaining; 800 against 500 give 500, 0 and 300.
    c.leaveReclaimed = c.leaveFundTotal;
    if (cci < c.leaveFundTotal) {
        c.leaveReclaimed = cci;
        c.leaveToReclaim = c.leaveFundTotal - cci;
    }
    c.cciRemaining = std::max<std::int64_t>(0, cci - c.leaveFundTotal);
    // 15.
    for (const auto& pair : form.subsidies) c.subsidiesReclaimedTotal += pair[0];
    // The form's figures.
    c.dayLabourerTaxTotal = t.dayLabourerTaxTotal == 0 ? form.impozitzilieri : t.dayLabourerTaxTotal;
    // The typed aid is added to the run's, so 500 from the run and 200 typed give 700. The day
    // labourers' tax above works otherwise: there the typed figure counts only when the run has 0.
    c.deathAidTotal = t.deathAidTotal + form.ajutordeces;
    // A typed amount counts as one case, however large it is.
    c.deathCount = t.deathCount + (form.ajutordeces >= 1 ? 1 : 0);
    return c;
}

// Works in three passes: it collects the cells the month needs, finds a stored row for each, and
// writes only when all were found. List rows that get no cell, such as 27, keep their stored
// amounts.
std::vector<std::string> FillObligationRows(std::vector<ObligationRow>& rows, const Period& p, const RunTotals& t,
                                            const EmployerContributions& c, const EmployerFormFields& form)
{
    struct Cell {
        const char* rand;
        std::int64_t datorata;
        // Empty leaves the row's deductible amount as stored, while a 0 overwrites it. The two
        // must not be exchanged.
        std::optional<std::int64_t> deductibila;
    };
    std::vector<Cell> cells;
    // Stays empty before March 2018, so the deductible amount of row 01 is not touched in those
    // months.
    std::optional<std::int64_t> deductible01;
    if (p.from(2018, 3)) deductible01 = form.deducere_impozit_sportivi + t.redirectedShareTotal;
    cells.push_back({"01", t.wageTaxTotal + c.dayLabourerTaxTotal, deductible01});
    cells.push_back({"02", t.individualCasTotal, std::nullopt});
    const auto& cas = t.otherIncomeCas;
    const auto& cass = t.otherIncomeCass;
    const auto& tax = t.otherIncomeTax;
    // The order in which cells are added is also the order in which missing rows are named to the
    // clerk, so row 24 comes before row 13.
    if (p.beforeYear(2018)) {
        cells.push_back({"05", c.employerCasTotal + c.contractorEmployerCas, c.deathAidTotal});
        // The work-accident leave is deducted together with the two contributions computed on it,
        // which are also due through rows 24 and 15.
        cells.push_back({"06", c.fambpDue, t.cmrLeaveTotal + c.cassOnCmr + c.cciOnCmr});
        cells.push_back({"07", t.individualCassTotal, std::nullopt});
        cells.push_back({"09", c.cassOnCmru, std::nullopt});
        cells.push_back({"24", c.cassOnCmr, std::nullopt});
        cells.push_back({"13", c.cassEmployerDue, std::nullopt});
        cells.push_back({"15", Cut(rr::Decimal::fromInt(c.cciDue + c.cciOnCmr) + c.contractorCci), c.leaveReclaimed});
        cells.push_back({"16", t.individualUnemploymentTotal, std::nullopt});
        // The exempt part can be larger than the two others: 10 + 5 - 20 is written as 0, not as
        // -5.
        cells.push_back({"17", std::max<std::int64_t>(0, c.unemploymentEmployerDue + c.contractorUnemploymentDue - c.exemptUnemploymentDue),
                         c.subsidiesReclaimedTotal});
        cells.push_back({"18", c.guaranteeDue, std::nullopt});
        if (p.from(2012, 7)) {
            // The indexes are income kinds, the same numbering that kOtherIncomeFromMarch2018
            // uses. One kind spreads over several rows: kind 1 fills 29, 32 and 33, kind 2 fills
            // 28, 30 and 31.
            const std::pair<const char*, std::int64_t> later[] = {
                {"28", tax[2]}, {"29", tax[1]}, {"30", cas[2]}, {"31", cass[2]}, {"32", cass[1]}, {"33", cas[1]},
                {"34", cas[3]}, {"35", cass[3]}, {"36", cass[5]}, {"37", cass[6]}, {"38", cass[4]}, {"39", tax[3]},
                {"40", tax[5]}, {"41", tax[4]}};
            for (const auto& [rand, amount] : later) cells.push_back({rand, amount, std::nullopt});
            // Both rows are in the list from July 2012, but the run fills them only from 2014; in
            // between they keep what the table holds.
            if (p.fromYear(2014)) {
                cells.push_back({"42", cass[8], std::nullopt});
                cells.push_back({"43", tax[8], std::nullopt});
            }
        } else {
            // Before July 2012 there are no rows for each kind of contribution, so these cells
            // take totals over the kinds.
            cells.push_back({"25", t.otherIncomeCasTotal, std::nullopt});
            cells.push_back({"26", t.otherIncomeUnemploymentTotal, std::nullopt});
            cells.push_back({"28", t.otherIncomeTaxOtherBefore2012, std::nullopt});
            cells.push_back({"29", t.otherIncomeTaxKind1Before2012, std::nullopt});
        }
    } else {
        // The part paid by the employer is in both cells, so the difference is what was withheld
        // from the insured: 900 withheld and 100 paid by the employer give 1000 due and 100
        // deductible.
        cells.push_back({"03", t.individualCassTotal + t.employerPaidCassTotal, t.employerPaidCassTotal});
        cells.push_back({"04", c.camDue, std::nullopt});
        // The indexes run against the row numbers: row 05 takes group 2 and row 06 group 1. The
        // normal group has no row here. In 2018 the group amounts still hold fractions, hence Cut.
        // The explicit 0 clears any deductible amount stored earlier.
        cells.push_back({"05", Cut(c.groupCas[1]), 0});
        cells.push_back({"06", Cut(c.groupCas[0]), 0});
        if (p.from(2018, 3))
            for (const OtherIncomeObligation& o : kOtherIncomeFromMarch2018) {
                // The part selects the array and the kind the element in it; anything that is
                // neither Cas nor Cass is Tax.
                const auto& sums = o.part == OtherIncomePart::Cas ? cas : o.part == OtherIncomePart::Cass ? cass : tax;
                cells.push_back({o.rand, sums[std::size_t(o.kind)], std::nullopt});
            }
        if (p.fromYear(2019)) {
            cells.push_back({"54", t.constructionCasTotal, std::nullopt});
            cells.push_back({"55", c.camConstructionDue, std::nullopt});
        }
    }
    // Every row needed must be there with the period's code.
    const std::vector<ObligationRow> list = ObligationList(p);
    // Takes the code from the month's list and not from the table, so rows left from another
    // period show up as a mismatch.
    auto codeOf = [&](const std::string& rand) {
        for (const ObligationRow& r : list)
            if (r.rand == rand) return r.cod;
        return std::string();
    };
    std::vector<std::string> missing;
    // Runs parallel to cells, with a null pointer for a missing row so that the indexes keep
    // matching. The pointers lead into rows, which must not grow or shrink until the last loop is
    // done.
    std::vector<ObligationRow*> found;
    for (const Cell& cell : cells) {
        const std::string code = codeOf(cell.rand);
        // A table initialised for June 2018 has row 01 with 20470101XX-602. For August the code
        // looked for is 5503XXXXXX-602, so the row counts as missing although its rand is there.
        auto at = std::find_if(rows.begin(), rows.end(), [&](const ObligationRow& r) { return r.rand == cell.rand && r.cod == code; });
        if (at == rows.end()) {
            if (std::find(missing.begin(), missing.end(), cell.rand) == missing.end()) missing.push_back(cell.rand);
            found.push_back(nullptr);
        } else {
            found.push_back(&*at);
        }
    }
    // Leaves before the first write, so the caller's rows are either all filled or unchanged. Past
    // this point no pointer in found is null.
    if (!missing.empty()) return missing;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Set for every cell, also when the amount is 0, so a figure left from an earlier run or
        // typed by hand is replaced.
        found[i]->newDatorata = cells[i].datorata;
        if (cells[i].deductibila) found[i]->newDeductibila = *cells[i].deductibila;
    }
    return {};
}

// Expects at least one name; rows 05 and 06 appear as "05, 06".
std::string MissingObligationsMessage(const std::vector<std::string>& missing)
{
    std::string list;
    for (const std::string& r : missing) list += (list.empty() ? "" : ", ") + r;
    return "Obligatiile nu sunt initializate pentru perioada lunii (lipsesc randurile: " + list + "). Apasati Initializare!";
}

std::vector<std::string> MissingObligationRows(rr::data::Connection& db, const std::string& prefix, const Period& period)
{
    // The rows the run fills are the same whatever its figures: the check of the run on zeros.
    std::vector<ObligationRow> rows = ReadObligationRows(db, prefix);
    // The cells are set only on the local copy, which is dropped here, so the table is not
    // changed. This works as long as the choice of cells depends on the period alone; a cell added
    // only for certain amounts would escape this check.
    return FillObligationRows(rows, period, RunTotals{}, EmployerContributions{}, EmployerFormFields{});
}

namespace {
// The month is written without a leading zero, as in 7/2018.
std::string PeriodText(const Period& p) { return std::to_string(p.month) + "/" + std::to_string(p.year); }
} // namespace

// The flag changes only the opening words: initialised again, or initialised because the rows were
// not there yet. The count is the caller's and is not checked against the table.
std::string ObligationsMadeMessage(const Period& period, std::size_t rows, bool replaced)
{
    return std::string(replaced ? "Obligatiile bugetare au fost initializate din nou"
                                : "Obligatiile bugetare nu erau initializate: programul le-a initializat") +
           " pentru luna " + PeriodText(period) + " (" + std::to_string(rows) +
           " randuri, cu sumele 0; sumele le completeaza declaratia).";
}

std::string ReplaceObligationsQuestion(const Period& period, const std::vector<std::string>& missing)
{
    std::string list;
    for (const std::string& r : missing) list += (list.empty() ? "" : ", ") + r;
    return "Obligatiile bugetare sunt ale altei perioade (lipsesc randurile: " + list + ").\nLe initializati acum pentru luna " +
           PeriodText(period) + "? Sumele scrise de mana in randurile lor se pierd.";
}

// Expects rows that came from ReadObligationRows, because the update goes by id and rows built by
// ObligationList have id 0. Initialising the table between the reading and this call would remove
// the rows the ids belong to.
void ApplyObligationRows(rr::data::Connection& db, const std::string& prefix, const std::vector<ObligationRow>& rows)
{
    for (const ObligationRow& r : rows) {
        // Rows the run did not fill cause no statement at all.
        if (!r.newDatorata && !r.newDeductibila) continue;
        // A row may have only its due amount set; coalesce then keeps the stored deductible amount
        // instead of overwriting it with null.
        db.execParams("update " + prefix + "d100 set suma_datorata = coalesce($1, suma_datorata), "
                                           "suma_deductibila = coalesce($2, suma_deductibila) where id = $3",
                      {r.newDatorata, r.newDeductibila, r.id});
    }
}

} // namespace rr::declarations::d112
