#include "contributions/NoteLines.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "shell/Dialogs.h"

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

// The amount of a standard obligation, or nothing when its line keeps what it has.
std::optional<Decimal> StandardAmount(int identificator, const ContributionResult& r)
{
    const ContributionBases& b = r.bases;
    const ContributionAmounts& a = r.amounts;
    switch (identificator) {
    case 1: return b.bazaSanatateBruta - b.sumaCmuTotal;
    case 2: return b.casSalariati + b.casColaboratori + b.cibsSalariati - b.casMedicale;
    case 3: return b.cassSalariati + b.cassColaboratori;
    case 4: return b.impozitSalariati + b.impozitColaboratori - b.impozitMedicale;
    case 7: return b.sumaCmuTotal;
    case 8: return b.prestatiiCci;
    case 9: return b.casMedicale;
    case 10: return b.impozitMedicale;
    case 11: return a.totalCas + b.casAngajatorStat;
    case 12: return b.cassAngajatorStat;
    case 13: return a.sumaCam + a.sumaCamConstructii;
    case 14: return HandicapFundOwed(r);
    case 19: return b.avansTotal;
    default: return std::nullopt;
    }
}

} // namespace

int WriteNoteLines(rr::data::Tdm& dm, const ContributionResult& r)
{
    if (rr::data::RefusedToVisitor(dm)) return 0;
    if (!r.computed || r.rates.notedefalcate) return 0;
    const std::string& prefix = dm.prefixSchema;
    const int luna = r.rates.luna, anul = r.rates.anul;

    // The month's total of each deduction kind, over the whole company.
    std::map<long long, Decimal> deductions;
    {
        const rr::data::Result rows = dm.db.execParams(
            "select idspor, sumastat from " + prefix + "calcul_total_retineri($1, $2, -2, 0)", {luna, anul});
        for (int i = 0; i < rows.rows(); ++i)
            if (!rows.isNull(i, 0)) deductions.emplace(std::stoll(rows.text(i, 0)), Num(rows, i, 1));
    }

    int written = 0;
    rr::data::Transaction tx(dm.db);
    const rr::data::Result obligations = dm.db.execParams(
        "select o.id, o.id_retinere, o.identificator,"
        " (select n.id from " + prefix + "note_cont as n where n.id_oblig = o.id and n.id_sectie = -1"
        " order by n.id limit 1)"
        " from " + prefix + "obligatii as o order by o.id", {});
    for (int i = 0; i < obligations.rows(); ++i) {
        if (obligations.isNull(i, 3)) continue;   // no note line for this obligation
        const long long idRetinere = obligations.isNull(i, 1) ? -1 : std::stoll(obligations.text(i, 1));
        std::optional<Decimal> amount;
        if (idRetinere == -1) {
            if (!obligations.isNull(i, 2)) amount = StandardAmount(std::stoi(obligations.text(i, 2)), r);
        } else if (const auto it = deductions.find(idRetinere); it != deductions.end()) {
            amount = it->second;
        }
        if (!amount) continue;
        dm.db.execParams("update " + prefix + "note_cont set suma = $1 where id = $2",
                         {WholeLei(*amount), std::stoll(obligations.text(i, 3))});
        ++written;
    }
    tx.commit();
    if (dm.tNote.active()) dm.tNote.refresh();
    return written;
}

} // namespace rr::contributions
