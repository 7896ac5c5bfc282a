/*
 * Builds the insured persons of the declaration from the pay lines of the open company and of the
 * schemas cumulated with it. ReadPersons first loads every schema's lines and facts, refuses the
 * run if a line has no code, and only then walks the lines in order, writing sections to the
 * document and adding to the totals in the run state. readFacts turns one schema's tables into
 * maps, most of them keyed by idpers, and the walk looks each line's facts up there. Index 0 is
 * the open company throughout, and several steps treat it apart from the listed schemas.
 */
#include "declarations/d112/PersonLoop.h"

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/InsuredPerson.h"
#include "declarations/d112/LineValues.h"
#include "declarations/d112/PayLine.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "preview/ReportTexts.h"
#include "ground/Dialogs.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace rr::declarations::d112 {

namespace {

using rr::data::Result;

std::string trimmed(std::string_view s) { return rr::preview::TrimReportWord(s); }

// A null id reads as 0, which then serves as a key like any other; text that does not begin with a
// number makes std::stoll throw.
long long idOf(const Result& r, int row, int col) { return r.isNull(row, col) ? 0 : std::stoll(r.text(row, col)); }

// Null and text that does not parse both give 0, unlike the column readings of PayLine, which
// throw on such text. Halves go away from zero: 12.5 gives 13.
std::int64_t wholeOf(const Result& r, int row, int col)
{
    if (r.isNull(row, col)) return 0;
    return Rounded(rr::Decimal::parse(r.text(row, col)).value_or(rr::Decimal()));
}

// Keeps a null apart from an empty text, which the former code and names of a rectification need.
std::optional<std::string> textOrNothing(const Result& r, int row, int col)
{
    if (r.isNull(row, col)) return std::nullopt;
    return r.text(row, col);
}

// Takes the parts from fixed places of a year-month-day text: "2024-03-15" gives 2024, 3 and 15,
// and anything after the tenth character is ignored. A shorter text is not read at all.
DeclarationDate dateOf(const std::string& t)
{
    DeclarationDate d;
    if (t.size() >= 10) {
        d.year = std::stoi(t.substr(0, 4));
        d.month = std::stoi(t.substr(5, 2));
        d.day = std::stoi(t.substr(8, 2));
    }
    return d;
}

// What one schema says of its persons, read once.
struct SchemaFacts {
    struct Section {
        std::int64_t tip = 0, workPoint = 0;
    };
    // Keyed by the section's own id; ReadPersons reaches it through the line's idsectie, not
    // through idpers.
    std::unordered_map<long long, Section> sections;
    std::unordered_map<long long, std::pair<std::int64_t, std::int64_t>> debits;   // debit_b3_7, debit_sanatate
    std::unordered_map<long long, std::int64_t> courtSumTax;
    std::unordered_map<std::string, std::vector<long long>> contracts;   // trimmed code: the ids outside sections of kind 0
    std::unordered_set<long long> medicalLeave;
    std::unordered_map<long long, std::vector<LeaveCertificate>> certificates;
    std::unordered_map<long long, std::vector<Secondment>> secondments;
    std::unordered_map<long long, std::vector<CoInsured>> coInsured;
    struct Rectification {
        std::optional<std::string> cnp, nume, prenume;
    };
    std::unordered_map<long long, Rectification> rectifications;
    // Keyed by the id in casesanatate, with the abbreviation as value; the line's idcasaasigurari
    // leads here.
    std::unordered_map<long long, std::string> houses;
    // the technical unemployment of the reported earlier months by person, each month's first
    // row; the `norma` of the first decision covering the month
    std::unordered_map<long long, std::array<std::optional<std::pair<std::int64_t, std::int64_t>>, 3>> earlierUnemployment;
    std::unordered_map<long long, std::string> decisionNorms;
    std::unordered_map<long long, OtherIncome> otherIncome;
    std::unordered_map<long long, std::int64_t> dependants;
    // the month's bonuses by trimmed code: the last of kind 43, the last of kind 69
    std::unordered_map<std::string, std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> bonuses;
    std::shared_ptr<const std::vector<DeductionBracket>> brackets;
    std::chrono::nanoseconds incomeReadTime{};
    // the month's beneficiaries of the redirected tax share by the employee's code as stored
    std::unordered_map<std::string, std::vector<TaxShareBeneficiary>> beneficiaries;
    std::chrono::nanoseconds taxShareReadTime{};
    // a cumulated company's work points by id with the fiscal code their tax is declared under
    // (the point's own, trimmed, else the company's); read for the listed companies only
    std::unordered_map<long long, std::string> workPointCodes;
};

// The fiscal codes of a listed company's work points: the point's own code, else the company's.
void readWorkPointCodes(rr::data::Connection& db, const std::string& q, SchemaFacts& f)
{
    // The prefix is made for putting before table names, so it may carry quotes and a final dot,
    // while scheme_salarii is searched by the bare name. The dot goes first, because the closing
    // quote is at the end only after that.
    std::string schema = q;
    if (!schema.empty() && schema.back() == '.') schema.pop_back();
    if (schema.size() >= 2 && schema.front() == '"' && schema.back() == '"') schema = schema.substr(1, schema.size() - 2);
    const Result company = db.execParams("select coalesce(cui, '') from public.scheme_salarii where nume = $1 order by id limit 1",
                                         {schema});
    // With no row for the schema the company code is empty, and a work point without its own code
    // is then filed under the empty code.
    const std::string companyCode = company.rows() ? trimmed(company.text(0, 0)) : std::string();
    const Result r = db.exec("select id, coalesce(codfiscal, '') from " + q + "punctelucru order by id");
    for (int i = 0; i < r.rows(); ++i) {
        const std::string own = trimmed(r.text(i, 1));
        f.workPointCodes.emplace(idOf(r, i, 0), own.empty() ? companyCode : own);
    }
}

// Where a query gives several rows for one key, emplace keeps the first and plain assignment the
// last, while the vectors keep them all in query order. The order by clauses therefore decide
// which row counts, and changing one can change the declaration.
SchemaFacts readFacts(rr::data::Connection& db, const std::string& q, const Period& period, bool corrective,
                      const std::vector<std::pair<int, Period>>& earlierMonths)
{
    SchemaFacts f;
    for (const auto& [slot, m] : earlierMonths) {
        const Result r = db.execParams("select sal.idpers, sal.suma_st, sal.zile_st from " + q + "salarizare as sal, " + q +
                                           "personal as pers, " + q +
                                           "sectii as sect where sal.luna = $1 and sal.anul = $2 and sal.suma_st > 0 "
                                           "and sal.idpers = pers.id and pers.idsectie = sect.id and sect.tip = 1 order by sal.id",
                                       {m.month, m.year});
        for (int i = 0; i < r.rows(); ++i) {
            auto& months = f.earlierUnemployment[idOf(r, i, 0)];
            // slot indexes an array of three, so the slots given by EarlierUnemploymentMonths must
            // lie between 0 and 2. Testing the optional first lets the row with the lowest sal.id
            // win for a person and month.
            if (!months[static_cast<std::size_t>(slot)]) months[static_cast<std::size_t>(slot)] = std::make_pair(wholeOf(r, i, 1), wholeOf(r, i, 2));
        }
    }
    if (period.from(2020, 10)) {
        // A decision covers the month when it starts no later than the month's last day and ends
        // no earlier than its first: for March 2021, dela up to 31 March and panala from 1 March.
        const Result r = db.execParams("select idpers, norma from " + q +
                                           "personal_decizii where dela <= (make_date($2, $1, 1) + interval '1 month' - "
                                           "interval '1 day') and panala >= make_date($2, $1, 1) order by id",
                                       {period.month, period.year});
        // A null norma is stored as empty text instead of being skipped, so the person still
        // counts as having a decision when ReadPersons asks for one.
        for (int i = 0; i < r.rows(); ++i) f.decisionNorms.emplace(idOf(r, i, 0), r.isNull(i, 1) ? std::string() : r.text(i, 1));
    }
    const std::vector<rr::data::Value> month = {period.month, period.year};
    {
        const Result r = db.exec("select id, tip, id_punctlucru from " + q + "sectii");
        for (int i = 0; i < r.rows(); ++i) f.sections[idOf(r, i, 0)] = {wholeOf(r, i, 1), wholeOf(r, i, 2)};
    }
    {
        const Result r = db.execParams("select idpers, null2numeric(debit_b3_7), null2numeric(debit_sanatate) from " + q +
                                           "salarizare where luna = $1 and anul = $2 order by id",
                                       month);
        for (int i = 0; i < r.rows(); ++i) f.debits.emplace(idOf(r, i, 0), std::make_pair(wholeOf(r, i, 1), wholeOf(r, i, 2)));
    }
    {
        // This tax goes to the line's otherSumsTax; the totals over the rows of the same kind are
        // built separately below, in otherIncome.
        const Result r = db.execParams("select idpers, impozit from " + q + "stat_alte_sume($1, $2, -1, -1, 0) where tip = 10", month);
        for (int i = 0; i < r.rows(); ++i) f.courtSumTax.emplace(idOf(r, i, 0), wholeOf(r, i, 1));
    }
    // What the income sections read: every other sum (each line's month holds them; E1 and E2
    // take the court decisions' totals), the dependants, the month's bonuses by code, the
    // deduction brackets in force for the month.
    const auto incomeStart = std::chrono::steady_clock::now();
    {
        // The fields below are filled by position, so the select list and the column numbers must
        // change together.
        const Result r = db.execParams("select idpers, tip, suma, contributii, impozit, venitbazacalcul, somaj_a, pensie_a, "
                                       "sanatate_a, restplata, luna_start, an_start, luna_sfarsit, an_sfarsit from " + q +
                                           "stat_alte_sume($1, $2, -1, -1, 0)",
                                       month);
        for (int i = 0; i < r.rows(); ++i) {
            const long long id = idOf(r, i, 0);
            OtherIncome& o = f.otherIncome[id];
            // A row of tip 10 goes into the court totals and also, like every other row, into
            // rows. Two of them with suma 300 and 200 give a courtGross of 500 and two entries.
            if (wholeOf(r, i, 1) == 10) {
                o.courtGross += wholeOf(r, i, 2);
                o.courtContrib += wholeOf(r, i, 3);
                o.courtTax += wholeOf(r, i, 4);
                o.courtTaxBase += wholeOf(r, i, 5);
            }
            OtherIncomeRow row;
            row.tip = wholeOf(r, i, 1);
            row.suma = wholeOf(r, i, 2);
            row.impozit = wholeOf(r, i, 4);
            row.venitbazacalcul = wholeOf(r, i, 5);
            row.somaj = wholeOf(r, i, 6);
            row.pensie = wholeOf(r, i, 7);
            row.sanatate = wholeOf(r, i, 8);
            row.restplata = wholeOf(r, i, 9);
            row.lunaStart = int(wholeOf(r, i, 10));
            row.anStart = int(wholeOf(r, i, 11));
            row.lunaSfarsit = int(wholeOf(r, i, 12));
            row.anSfarsit = int(wholeOf(r, i, 13));
            o.rows.push_back(row);
        }
    }
    if (period.fromYear(2014)) {
        const Result r = db.exec("select idpers, count(id) from " + q + "coasigurati where esteinintretinere = true group by idpers");
        for (int i = 0; i < r.rows(); ++i) f.dependants.emplace(idOf(r, i, 0), wholeOf(r, i, 1));
    }
    if (period.from(2020, 3)) {
        // The code is trimmed in the query because ReadPersons searches this map by the trimmed
        // code.
        const Result r = db.execParams("select trim(pers.cnp), stim.tip, stim.suma_bruta from " + q + "stimulente as stim join " + q +
                                           "personal as pers on stim.idpers = pers.id where stim.luna = $1 and stim.anul = $2 "
                                           "and stim.tip in (43, 69) order by stim.id",
                                       month);
        for (int i = 0; i < r.rows(); ++i) {
            auto& bonuses = f.bonuses[r.text(i, 0)];
            (wholeOf(r, i, 1) == 43 ? bonuses.first : bonuses.second) = wholeOf(r, i, 2);
        }
    }
    {
        // One list is shared by pointer among all the lines of the schema. When the period test
        // below fails, the pointer is still set and the list is empty.
        auto brackets = std::make_shared<std::vector<DeductionBracket>>();
        if (period.fromYear(2019)) {
            // The set in force is the one with the latest valabil_dela not after the first day of
            // the month. With sets from 1 January and 1 July, May takes the January set.
            const Result r = db.execParams("select dela, panala, d_0, d_1, d_2, d_3, d_4 from " + q +
                                               "impozitar where valabil_dela = (select max(valabil_dela) from " + q +
                                               "impozitar where valabil_dela <= make_date($2, $1, 1)) order by dela, id",
                                           month);
            for (int i = 0; i < r.rows(); ++i) {
                DeductionBracket b;
                b.dela = wholeOf(r, i, 0);
                b.panala = wholeOf(r, i, 1);
                // The five deductions d_0 to d_4 stand in columns 2 to 6, right after the bounds.
                for (int k = 0; k < 5; ++k) b.deduction[static_cast<std::size_t>(k)] = wholeOf(r, i, 2 + k);
                brackets->push_back(b);
            }
        }
        f.brackets = std::move(brackets);
    }
    // Covers the reads since incomeStart; the tax share allocations are timed on their own, so the
    // two times do not overlap.
    f.incomeReadTime = std::chrono::steady_clock::now() - incomeStart;
    const auto taxShareStart = std::chrono::steady_clock::now();
    f.beneficiaries = ReadTaxShareAllocations(db, q, period);
    f.taxShareReadTime = std::chrono::steady_clock::now() - taxShareStart;
    {
        // One code can gather several ids, one for each contract. ReadPersons uses these lists to
        // see whether a person has another contract, and contracts in sections of kind 0 do not
        // count for that.
        const Result r = db.exec("select id, cnp from " + q + "personal where idsectie not in (select id from " + q +
                                 "sectii where tip = 0)");
        for (int i = 0; i < r.rows(); ++i) f.contracts[trimmed(r.text(i, 1))].push_back(idOf(r, i, 0));
    }
    {
        // A null dinaltaluna is taken as false, so only the rows marked true are left out; the
        // certificates query below applies the same rule.
        const Result r = db.execParams("select distinct idpers from " + q +
                                           "concediimedicale where luna = $1 and anul = $2 and not coalesce(dinaltaluna, false)",
                                       month);
        for (int i = 0; i < r.rows(); ++i) f.medicalLeave.insert(idOf(r, i, 0));
    }
    {
        // the month's certificates, each with the first day of the initial certificate a
        // continuation names (the same person's, series and number trimmed; the first by id)
        const Result r = db.execParams(
            "select cm.id, cm.idpers, cm.cod, cm.serie, cm.numar, cm.seriei, cm.numari, cm.cnp_copil, cm.loc_pres, cm.codurgent, "
            "cm.codcontag, cm.nr_aviz, cm.cod_diagnostic, cm.data_cmi, cm.data_acord, cm.dela, cm.panala, cm.nrzile, cm.zilecma, "
            "cm.sumacma, cm.zilecmu, cm.sumacmu, cm.baza_calc, cm.zi_bz_calc, cm.medie, "
            "(select i.dela from " + q + "concediimedicale i where i.idpers = cm.idpers and trim(cm.seriei) <> '' "
            "and trim(i.serie) = trim(cm.seriei) and trim(i.numar) = trim(cm.numari) order by i.id limit 1) "
            "from " + q + "concediimedicale cm where cm.luna = $1 and cm.anul = $2 and not coalesce(cm.dinaltaluna, false) "
            "order by cm.idpers, cm.id",
            month);
        auto text = [&](int i, int col) { return r.isNull(i, col) ? std::string() : r.text(i, col); };
        // A null date stays absent rather than becoming a date with no meaning, so a reader can
        // tell that none was given.
        auto date = [&](int i, int col) -> std::optional<DeclarationDate> {
            if (r.isNull(i, col)) return std::nullopt;
            return dateOf(r.text(i, col));
        };
        for (int i = 0; i < r.rows(); ++i) {
            LeaveCertificate c;
            // Positions follow the select list: column 1, the person, becomes the map key at the
            // end, and column 25 is the subquery's date.
            c.id = idOf(r, i, 0);
            c.cod = text(i, 2);
            c.serie = text(i, 3);
            c.numar = text(i, 4);
            c.seriei = text(i, 5);
            c.numari = text(i, 6);
            c.cnp_copil = text(i, 7);
            c.loc_pres = text(i, 8);
            c.codurgent = text(i, 9);
            c.codcontag = text(i, 10);
            c.nr_aviz = text(i, 11);
            c.cod_diagnostic = text(i, 12);
            c.data_cmi = date(i, 13);
            c.data_acord = date(i, 14);
            c.dela = date(i, 15);
            c.panala = date(i, 16);
            c.nrzile = wholeOf(r, i, 17);
            c.zilecma = wholeOf(r, i, 18);
            c.sumacma = wholeOf(r, i, 19);
            c.zilecmu = wholeOf(r, i, 20);
            c.sumacmu = wholeOf(r, i, 21);
            c.baza_calc = wholeOf(r, i, 22);
            c.zi_bz_calc = wholeOf(r, i, 23);
            // The average keeps its decimals, while the other amounts of the certificate are
            // rounded to whole numbers. Null or unreadable text gives the default decimal.
            c.medie = r.isNull(i, 24) ? rr::Decimal() : rr::Decimal::parse(r.text(i, 24)).value_or(rr::Decimal());
            // Absent when the certificate names no earlier series, or when no certificate of the
            // same person matches the series and number.
            c.initialStart = date(i, 25);
            f.certificates[idOf(r, i, 1)].push_back(std::move(c));
        }
    }
    if (period.from(2019, 10)) {
        const Result r = db.execParams(
            "select idpers, detasat, cif_detasat, datad1, datad2, bifa_stat, stat_detasat, acord_stat, plata_cas, plata_cass, "
            "plata_cam from " + q + "detasat where datad1 <= (make_date($2, $1, 1) + interval '1 month' - interval '1 day') "
            "and datad2 >= make_date($2, $1, 1) order by idpers, datad1, id",
            month);
        for (int i = 0; i < r.rows(); ++i) {
            Secondment s;
            s.kind = wholeOf(r, i, 1);
            s.fiscalCode = r.isNull(i, 2) ? std::string() : trimmed(r.text(i, 2));
            // Both dates are read without a null test: the query compares each of them with the
            // month, and a null fails the comparison, so such rows do not arrive.
            s.from = dateOf(r.text(i, 3));
            s.to = dateOf(r.text(i, 4));
            s.stateKind = wholeOf(r, i, 5);
            s.state = r.text(i, 6);
            s.agreement = rr::data::isBooleanTrueText(r.text(i, 7));
            s.paysCas = rr::data::isBooleanTrueText(r.text(i, 8));
            s.paysCass = rr::data::isBooleanTrueText(r.text(i, 9));
            s.paysCam = rr::data::isBooleanTrueText(r.text(i, 10));
            f.secondments[idOf(r, i, 0)].push_back(std::move(s));
        }
    }
    {
        // A person's co-insured are kept in the order of their names, then of their ids, and are
        // handed on in that order.
        const Result r = db.exec("select idpers, tip, cnp, nume, prenume, seraporteazalacass from " + q +
                                 "coasigurati order by idpers, nume, id");
        for (int i = 0; i < r.rows(); ++i)
            f.coInsured[idOf(r, i, 0)].push_back(
                {wholeOf(r, i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4), rr::data::isBooleanTrueText(r.text(i, 5))});
    }
    // Only a corrective run reads the former code and names. Otherwise the map stays empty and the
    // walk leaves those fields of PersonFacts unset.
    if (corrective) {
        const Result r = db.exec("select idpers, cnpvechi, numevechi, prenumevechi from " + q + "rectificari order by id");
        for (int i = 0; i < r.rows(); ++i)
            f.rectifications.emplace(idOf(r, i, 0), SchemaFacts::Rectification{textOrNothing(r, i, 1), textOrNothing(r, i, 2),
                                                                              textOrNothing(r, i, 3)});
    }
    {
        const Result r = db.exec("select id, abreviere from " + q + "casesanatate");
        // A house without an abbreviation gets no entry, so the lines that point to it keep the
        // house PersonFacts starts with.
        for (int i = 0; i < r.rows(); ++i)
            if (!r.isNull(i, 1)) f.houses.emplace(idOf(r, i, 0), r.text(i, 1));
    }
    return f;
}

// The open company's pay of the previous month by code: net pay summed.
std::unordered_map<std::string, std::int64_t> lastMonthNet(rr::data::Connection& db, const std::string& p, const Period& previous)
{
    std::unordered_map<std::string, std::int64_t> out;
    // Grouping by trimmed code joins the contracts of one person: 2000 and 1500 give 3500. Where
    // every salnet is null the sum is 0 but the entry exists, and the person still counts as paid
    // last month.
    const Result r = db.execParams("select trim(pe.cnp), coalesce(sum(sa.salnet), 0) from " + p + "salarizare sa join " + p +
                                       "personal pe on pe.id = sa.idpers where sa.luna = $1 and sa.anul = $2 group by trim(pe.cnp)",
                                   {previous.month, previous.year});
    for (int i = 0; i < r.rows(); ++i) out[r.text(i, 0)] = wholeOf(r, i, 1);
    return out;
}

} // namespace

// Returns an empty text for a name that can be used, else the first problem found. The checks that
// need no query come first: the form of the name, the open company's own schema, a repeat in
// others, and last its presence in the database.
std::string CumulationSchemaProblem(rr::data::Connection& db, const std::string& name, const std::string& openSchema,
                                    const std::vector<std::string>& others)
{
    const std::string n = trimmed(name);
    if (!rr::data::isCompanySchemaName(n))
        return "\"" + n + "\" nu este numele schemei unei firme (salarii urmat de cel putin patru cifre).";
    std::string own = openSchema;
    // openSchema comes as a prefix with a final dot, which must go before it can equal a plain
    // schema name.
    if (!own.empty() && own.back() == '.') own.pop_back();
    if (n == own) return "Schema " + n + " este a firmei deschise: salariatii ei intra deja in declaratie.";
    if (std::find(others.begin(), others.end(), n) != others.end()) return "Schema " + n + " este deja in lista.";
    const Result r = db.execParams("select exists (select 1 from pg_namespace where nspname = $1)", {n});
    if (!rr::data::isBooleanTrueText(r.text(0, 0))) return "Schema " + n + " nu exista in baza de date.";
    return {};
}

std::vector<std::string> CumulationSchemas(rr::data::Connection& db, const std::string& openSchema)
{
    // The limit applies before blanks and repeats are dropped: a blank among the first five rows
    // is not made up for by a sixth.
    const Result rows = db.exec("select denumire1 from " + openSchema + "directoare order by id limit 5");
    std::vector<std::string> out;
    std::string own = openSchema;
    if (!own.empty() && own.back() == '.') own.pop_back();
    for (int i = 0; i < rows.rows(); ++i) {
        const std::string n = trimmed(rows.text(i, 0));
        // Blank, own and repeated names are passed over quietly here, so of the problems tested
        // below only a malformed or unknown schema name can stop the run.
        if (n.empty() || n == own || std::find(out.begin(), out.end(), n) != out.end()) continue;
        if (const std::string problem = CumulationSchemaProblem(db, n, openSchema, out); !problem.empty())
            throw RunRefused("Directoarele de cumul: " + problem + " Corectati lista din \"Directoare Cumul\".");
        // Asked only after the schema is known to exist, because has_schema_privilege raises an
        // error for an unknown schema instead of answering false.
        const Result may = db.execParams(
            "select has_schema_privilege($1, 'USAGE') and has_table_privilege($1 || '.salarizare', 'SELECT') "
            "and has_table_privilege($1 || '.personal', 'SELECT')",
            {n});
        if (!rr::data::isBooleanTrueText(may.text(0, 0)))
            throw RunRefused("Nu aveti drept de citire a schemei " + n +
                             " din directoarele de cumul: declaratia nu se poate genera. Nu s-a modificat nimic.");
        out.push_back(n);
    }
    return out;
}

rr::data::Result ReadPersonsPayLines(rr::data::Connection& db, const std::string& prefix, int month, int year)
{
    // Sorting by cnp brings a person's lines in one schema together, with the highest
    // arefunctiedebaza first. ReadPersons writes the lines in this order, so the sort also fixes
    // which line of a person is handled first.
    return db.execParams("select * from " + prefix +
                             "calcul_stat(0, $1, $2, 0, 0, 0) order by cnp, arefunctiedebaza desc, "
                             "platestesomaj desc, plateste_cci desc",
                         {month, year});
}

void ReadPersons(rr::data::Connection& db, RunState& s, bool corrective)
{
    // The front prefix is the open company's, and it is put back at the front below, so the list
    // stored in the state keeps that meaning.
    const std::string open = s.schemaPrefixes.empty() ? std::string() : s.schemaPrefixes.front();
    std::vector<std::string> prefixes = {open};
    // The names come back bare, so each is quoted and given its dot to serve as a prefix in the
    // queries.
    for (const std::string& n : CumulationSchemas(db, open)) prefixes.push_back(db.quoteIdentifier(n) + ".");
    s.schemaPrefixes = prefixes;

    // Every schema's lines and facts first: a line without a code stops the run before anything.
    std::vector<Result> lines;
    // lines, facts and prefixes run in parallel: index k means the same schema in all three.
    std::vector<SchemaFacts> facts;
    std::vector<std::string> withoutCode;
    const std::vector<std::pair<int, Period>> earlierMonths =
        EarlierUnemploymentMonths(s.period, s.prevStMonths, s.prevStSecondOnly);
    for (const std::string& q : prefixes) {
        lines.push_back(ReadPersonsPayLines(db, q, s.period.month, s.period.year));
        const Result& r = lines.back();
        const int cnp = r.columnIndex("cnp"), nume = r.columnIndex("nume"), prenume = r.columnIndex("prenume");
        for (int i = 0; i < r.rows(); ++i)
            if (trimmed(r.text(i, cnp)).empty())
                withoutCode.push_back(trimmed(r.text(i, nume)) + " " + trimmed(r.text(i, prenume)));
        facts.push_back(readFacts(db, q, s.period, corrective, earlierMonths));
        // Only listed companies need the codes; the open company's work points are found by id in
        // the state's own table.
        if (q != open) readWorkPointCodes(db, q, facts.back());
    }
    // The names are gathered over all the schemas before stopping, so one message shows every line
    // to complete.
    if (!withoutCode.empty()) {
        std::string m = "Persoanele urmatoare au linii de plata fara CNP; completati CNP-ul si reveniti:";
        for (const std::string& n : withoutCode) m += "\n - " + n;
        throw RunRefused(m);
    }
    const std::unordered_map<std::string, std::int64_t> previous = lastMonthNet(db, open, s.previousPeriod);

    // The values are matched to the fields of InsuredRun by position, so their order must follow
    // its declaration.
    InsuredRun run{s.document,     s.period,  s.pay,   corrective, s.constructionRegime, s.nextIdAsig, s.totals,
                   s.unemploymentCodes, s.insuredByCode, [](const std::string& m) { rr::dialogs().warning(m); },
                   s.omitCasBaseInB4_3, s.prevStMonths, s.prevStSecondOnly, &s.incomeSectionsTime};
    for (const SchemaFacts& f : facts) {
        s.incomeSectionsTime += f.incomeReadTime;
        s.taxShareTime += f.taxShareReadTime;
    }
    // One set of amounts for each schema, emptied here so that nothing from an earlier run over
    // the same state remains.
    s.taxShareAmounts.assign(prefixes.size(), {});
    for (std::size_t k = 0; k < prefixes.size(); ++k) {
        // Each PayLine points into this result. The vector is complete before the walk starts and
        // does not grow during it, so the references stay valid.
        const Result& r = lines[k];
        const SchemaFacts& f = facts[k];
        const auto columns = PayLine::columnsOf(r);
        for (int i = 0; i < r.rows(); ++i) {
            PayLine line(r, i, columns);
            // Set before the readings that can throw, so that after a failure the state still
            // names the person being handled.
            s.currentPerson = line.personName();
            const long long id = line.whole("idpers");
            const std::string code = trimmed(line.cnp());
            // the month as the declaration reports it: the line with the person's other sums
            const auto otherIncome = f.otherIncome.find(id);
            // Must come before the regimes and working values are computed, since number and whole
            // show the added sums only to later reads.
            if (otherIncome != f.otherIncome.end()) IncludeOtherSums(line, otherIncome->second);

            LineContext c;
            // A section that is not found leaves the context's defaults, and the line then has the
            // default work point too.
            if (const auto at = f.sections.find(line.whole("idsectie")); at != f.sections.end()) {
                c.sectionType = at->second.tip;
                c.workPointId = at->second.workPoint;
            }
            if (const auto at = f.debits.find(id); at != f.debits.end()) {
                c.debitB37 = at->second.first;
                c.debitSanatate = at->second.second;
            }
            if (const auto at = f.courtSumTax.find(id); at != f.courtSumTax.end()) c.otherSumsTax = at->second;
            RegimeLookups found;
            if (const auto at = f.earlierUnemployment.find(id); at != f.earlierUnemployment.end())
                found.earlierUnemployment = at->second;
            if (const auto at = f.decisionNorms.find(id); at != f.decisionNorms.end()) found.decisionNorm = at->second;
            const SpecialRegimes special = ReadSpecialRegimes(line, s.period, found);
            // Collects the names of persons under this regime for whom no decision covering the
            // month was found; an empty norma is not reported here.
            if (special.hasOug132 && !found.decisionNorm) s.personsWithoutDecision += line.personName() + "\n\r";
            if (s.period.from(2020, 4) && line.jsonWhole("incasat_st") != 0) s.stCollectedInMonth = true;
            const WorkingValues v = ComputeLineValues(line, s.pay, s.period, c, special, s.totals);
            // The first follows the last line of any schema, the second the last line of the open
            // company only. After lines at points 3 and 5 of the open company and 8 of a listed
            // one, they hold 8 and 5.
            s.lastWorkPointId = c.workPointId;
            if (k == 0) s.lastOpenWorkPointId = c.workPointId;
            // the open company's work points; a listed company's table is its own, its work
            // points' sums go to section F by their fiscal code
            WorkPointSums* point = nullptr;
            if (k == 0 && c.workPointId >= 1) {
                if (const auto wp = s.workPoints.find(c.workPointId); wp != s.workPoints.end()) point = &wp->second;
            } else if (k > 0 && c.workPointId >= 1) {
                if (const auto code = f.workPointCodes.find(c.workPointId); code != f.workPointCodes.end())
                    point = &s.cumulatedTaxByCode[code->second];
            }
            // a line without a work point counts with the seat
            if (!point) point = &s.seatWithoutWorkPoint;
            // point is set by now in every case: an id below 1 or a work point that was not found
            // has fallen back to the seat.
            point->impozit += v.workPointTax;

            PersonFacts pf;
            // Looks only from the current schema onward. For a person with one contract in schema
            // 0 and one in schema 1, the line in schema 0 sees another contract and the line in
            // schema 1 does not.
            for (std::size_t later = k; later < prefixes.size() && !pf.otherContract; ++later) {
                const auto at = facts[later].contracts.find(code);
                if (at == facts[later].contracts.end()) continue;
                // Ids are compared only within the same schema, where the line must not count
                // itself. In another schema the same number belongs to a different table, so any
                // contract under the code counts.
                for (long long other : at->second)
                    if (later != k || other != id) pf.otherContract = true;
            }
            pf.monthMedicalLeave = f.medicalLeave.count(id) > 0;
            if (const auto at = f.certificates.find(id); at != f.certificates.end()) pf.certificates = at->second;
            if (const auto h = f.houses.find(line.whole("idcasaasigurari")); h != f.houses.end()) pf.house = h->second;
            if (const auto at = f.rectifications.find(id); at != f.rectifications.end()) {
                pf.cnpvechi = at->second.cnp;
                pf.numevechi = at->second.nume;
                pf.prenumevechi = at->second.prenume;
            }
            // These sums come from the open company alone, also for the lines of listed schemas.
            if (const auto at = previous.find(code); at != previous.end()) {
                pf.paidLastMonth = true;
                pf.lastMonthNet = at->second;
            }
            if (const auto at = f.secondments.find(id); at != f.secondments.end()) pf.secondments = at->second;
            if (const auto at = f.coInsured.find(id); at != f.coInsured.end()) pf.coInsured = at->second;
            if (otherIncome != f.otherIncome.end()) pf.otherIncome = otherIncome->second;
            if (const auto at = f.dependants.find(id); at != f.dependants.end()) pf.dependants = at->second;
            if (const auto at = f.bonuses.find(code); at != f.bonuses.end()) {
                pf.bonus43 = at->second.first;
                pf.bonus69 = at->second.second;
            }
            pf.brackets = f.brackets;
            // the beneficiaries of the redirected tax share allocated to the line's code
            if (const auto at = f.beneficiaries.find(line.cnp()); at != f.beneficiaries.end()) {
                // Found by the code as stored, not the trimmed one, because the allocations are
                // keyed that way.
                pf.beneficiaries = at->second;
                // Going over the limit only shows a warning; the beneficiaries are used unchanged.
                if (ShareTotal(pf.beneficiaries) > kMaxTaxShareTotal) rr::dialogs().warning(ShareTotalMessage(line.personName()));
            }
            const LineSections written = WriteInsuredLine(run, line, v, special, pf);
            // the sections E4, last: the amounts from the tax reported so far
            if (!pf.beneficiaries.empty()) {
                const auto e4Start = std::chrono::steady_clock::now();
                // Needs the insured person returned by WriteInsuredLine, so it cannot come before
                // that call.
                const TaxShareWritten e4 = WriteSectionsE4(s.document, written.insured, pf.beneficiaries);
                s.totals.redirectedShareTotal += e4.change;
                // The amounts are assigned while the change is added: a later line with the same
                // code replaces the amount kept for a beneficiary, and the totals go on
                // accumulating.
                for (const auto& [beneficiary, amount] : e4.amounts) s.taxShareAmounts[k][{line.cnp(), beneficiary}] = amount;
                if (point) point->deducereImpozitE4 += e4.change;
                s.taxShareTime += std::chrono::steady_clock::now() - e4Start;
            }
            // the tax exempted goes to the line's work point as its tax does
            if (point) {
                point->scutireImpozitConstructii += written.exemptTaxConstruction;
                point->scutireImpozitDiv += written.exemptTaxOther;
            }
            ++s.payLines;
        }
    }
    // An empty name after the loop shows that no person was being handled when the walk ended.
    s.currentPerson.clear();
}

} // namespace rr::declarations::d112
