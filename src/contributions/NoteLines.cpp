#include "contributions/NoteLines.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <map>
#include <optional>
#include <string>

namespace rr::contributions {

using rr::Decimal;

namespace {

Decimal Num(const rr::data::Result& res, int row, int col)
{
    return Decimal::parse(res.text(row, col)).value_or(Decimal{});
}

} // namespace

std::optional<Decimal> StandardNoteAmount(int identificator, const ContributionResult& r)
{
    const ContributionBases& b = r.bases;
    const ContributionAmounts& a = r.amounts;
    switch (identificator) {
    // the gross less the sick pay, which 7 and 8 hold: each lei of the gross on one line
    case 1: return b.totalBrut - b.totalMedicalUnitate - b.totalMedicalAsigurari;
    case 2: return b.casSalariati + b.casColaboratori + b.cibsSalariati - b.casMedicale;
    case 3: return b.cassSalariati + b.cassColaboratori;
    case 4: return b.impozitSalariati + b.impozitColaboratori - b.impozitMedicale;
    // the employer's days: illness (suma_cmu) and work accident (suma_cmru)
    case 7: return b.totalMedicalUnitate;
    // the insurance funds': health (suma_cma), maternity (suma_cml), work accident (suma_cmr)
    case 8: return b.totalMedicalAsigurari;
    case 9: return b.casMedicale;
    case 10: return b.impozitMedicale;
    // the employer's CAS owed, before the death grant it recovers (line 20)
    case 11: return a.totalCas + a.ajutorDecesRecuperat + b.casAngajatorStat;
    case 12: return b.cassAngajatorStat;
    case 13: return a.sumaCam + a.sumaCamConstructii;
    case 14: return HandicapFundOwed(r);
    case 19: return b.platiAnticipate;
    // the death grant paid with the pay and taken off the CAS owed, until December 2017; from
    // January 2018 the pension house pays it and the employer books none (0)
    case kDeathGrantIdentificator: return a.ajutorDecesRecuperat;
    // the death grant still paid with the pay from January 2018: the employer's own expense
    case kOwnDeathGrantIdentificator: return b.ajutorDecesTotal - a.ajutorDecesRecuperat;
    default: return std::nullopt;
    }
}

namespace {

// The lines of one key (id_sectie) by obligation: the amount each gets from the run, written
// within the caller's transaction. handicap: the handicap fund's amount of these lines.
int WriteLines(rr::data::Tdm& dm, const ContributionResult& r, long long key, const std::map<long long, Decimal>& deductions,
               Decimal handicap)
{
    const std::string& prefix = dm.prefixSchema;
    int written = 0;
    const rr::data::Result obligations = dm.db.execParams(
        "select o.id, o.id_retinere, o.identificator,"
        " (select n.id from " + prefix + "note_cont as n where n.id_oblig = o.id and n.id_sectie = $1"
        " order by n.id limit 1)"
        " from " + prefix + "obligatii as o order by o.id", {key});
    for (int i = 0; i < obligations.rows(); ++i) {
        if (obligations.isNull(i, 3)) continue;   // no note line for this obligation
        const long long idRetinere = obligations.isNull(i, 1) ? -1 : std::stoll(obligations.text(i, 1));
        std::optional<Decimal> amount;
        if (idRetinere == -1) {
            if (!obligations.isNull(i, 2)) {
                const int identificator = std::stoi(obligations.text(i, 2));
                amount = identificator == 14 ? std::optional<Decimal>(handicap) : StandardNoteAmount(identificator, r);
            }
        } else {
            const auto it = deductions.find(idRetinere);
            amount = it != deductions.end() ? it->second : Decimal{};   // nobody owes it this month
        }
        if (!amount) continue;
        dm.db.execParams("update " + prefix + "note_cont set suma = $1 where id = $2",
                         {WholeLei(*amount), std::stoll(obligations.text(i, 3))});
        ++written;
    }
    return written;
}

std::map<long long, Decimal> DeductionTotals(const rr::data::Result& rows)
{
    std::map<long long, Decimal> out;
    for (int i = 0; i < rows.rows(); ++i)
        if (!rows.isNull(i, 0)) out.emplace(std::stoll(rows.text(i, 0)), Num(rows, i, 1));
    return out;
}

} // namespace

int WriteNoteLines(rr::data::Tdm& dm, const ContributionResult& r)
{
    if (rr::data::RefusedToVisitor(dm)) return 0;
    if (!r.computed || r.rates.notedefalcate) return 0;
    const std::string& prefix = dm.prefixSchema;
    const int luna = r.rates.luna, anul = r.rates.anul;

    // The month's total of each deduction kind, over the whole company.
    rr::data::Transaction tx(dm.db);
    const std::map<long long, Decimal> deductions = DeductionTotals(dm.db.execParams(
        "select idspor, sumastat from " + prefix + "calcul_total_retineri($1, $2, -2, 0)", {luna, anul}));
    const int written = WriteLines(dm, r, -1, deductions, HandicapFundOwed(r));
    tx.commit();
    if (dm.tNote.active()) dm.tNote.refresh();
    return written;
}

namespace {
std::vector<long long> CompanySections(rr::data::Tdm& dm)
{
    std::vector<long long> all;
    const rr::data::Result s =
        dm.db.execParams("select id from " + dm.prefixSchema + "sectii where coalesce(tip, 0) > 0 order by id", {});
    for (int i = 0; i < s.rows(); ++i) all.push_back(std::stoll(s.text(i, 0)));
    return all;
}
} // namespace

int ComputePlainNote(rr::data::Tdm& dm, bool handicapAt3000)
{
    if (rr::data::RefusedToVisitor(dm)) return 0;
    rr::data::Transaction tx(dm.db);
    const std::vector<long long> all = CompanySections(dm);
    if (all.empty()) return 0;
    const int written = WriteNoteLines(dm, ComputeTransfers(dm, all, 0, handicapAt3000));
    tx.commit();
    return written;
}

bool ComputeNote(rr::data::Tdm& dm, bool handicapAt3000)
{
    const bool split = ReadMonthRates(dm, dm.lunaCurenta, dm.anulCurent).notedefalcate;
    if (split) ComputeByNotes(dm, handicapAt3000);
    else ComputePlainNote(dm, handicapAt3000);
    return split;
}

NoteByTypesResult ComputeByNotes(rr::data::Tdm& dm, bool handicapAt3000)
{
    NoteByTypesResult out;
    if (rr::data::RefusedToVisitor(dm)) return out;
    const std::string& prefix = dm.prefixSchema;
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    rr::data::Transaction tx(dm.db);
    const MonthRates rates = ReadMonthRates(dm, luna, anul, handicapAt3000);
    if (rates.zileLucratoare.raw() == 0) return out;
    // The handicap fund of the company, from the computation of every section.
    const std::vector<long long> all = CompanySections(dm);
    Decimal handicap;
    if (!all.empty()) {
        const ContributionResult company = ComputeTransfers(dm, all, 0, handicapAt3000);
        if (company.computed) handicap = HandicapFundOwed(company);
    }
    const SideInputs side = ReadSideInputs(dm, luna, anul);
    const rr::data::Result types = dm.db.execParams("select id from " + prefix + "note order by id", {});
    for (int t = 0; t < types.rows(); ++t) {
        const long long idnota = std::stoll(types.text(t, 0));
        const ContributionResult r = ComputeNoteType(dm, idnota, rates, &side);
        const std::map<long long, Decimal> deductions = DeductionTotals(dm.db.execParams(
            "select idspor, sumastat from " + prefix + "calcul_total_retineri_nota($1, $2, $3)", {luna, anul, idnota}));
        out.written += WriteLines(dm, r, idnota, deductions, t == 0 ? handicap : Decimal{});
        ++out.noteTypes;
    }
    tx.commit();
    out.computed = true;
    if (dm.tNote.active()) dm.tNote.refresh();
    return out;
}

} // namespace rr::contributions
