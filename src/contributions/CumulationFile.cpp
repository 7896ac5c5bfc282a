#include "contributions/CumulationFile.h"

#include "data/Textra_dm.h"
#include "ground/Dialogs.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace rr::contributions {

namespace fs = std::filesystem;

void WriteCumulationRecord(rr::data::Textra_dm& x, const ContributionResult& r, const CardSums& cards)
{
    const ContributionBases& b = r.bases;
    const rr::Decimal handicap = HandicapFundOwed(r);
    const std::vector<std::pair<const char*, rr::Decimal>> values = {
        {"SAL_INCADR", b.totalIncadrare},
        {"ODIHNA", b.totalOdihna},
        {"CMU", b.totalMedicalUnitate},
        {"CMA", b.totalMedicalAsigurari},
        {"PRIME", b.totalPrime},
        {"SPORURI", b.totalSporuri},
        {"ALTE_DR", b.totalBrut - b.totalPrime - b.totalOdihna - b.totalMedicalUnitate - b.totalMedicalAsigurari -
                        b.totalSporuri - b.totalPlataOra - b.totalCumul - b.totalIncadrare},
        {"PLO", b.totalPlataOra},
        {"CUMUL", b.totalCumul},
        {"BAZASOMAJ1", b.bazaSomajA},   // the computation leaves them net of their exempt parts
        {"BAZASOMAJ2", b.bazaSomajB},
        {"BAZAGAR", b.bazaGarantare},
        {"BAZACAS1", b.bazaCas[0]},
        {"BAZACAS2", b.bazaCas[1]},
        {"BAZACAS3", b.bazaCas[2]},
        {"PLUSBAZA1", b.plusBazaCas[0]},
        {"PLUSBAZA2", b.plusBazaCas[1]},
        {"PLUSBAZA3", b.plusBazaCas[2]},
        {"BAZASANATA", b.bazaSanatate},
        {"BAZAFAMBP", b.bazaFambp},
        {"SUMACMR", b.sumaCmrTotal},
        {"SUMACMRU", b.sumaCmruTotal},
        {"BAZACCI", b.bazaCci},         // after its cap
        {"PRESTATII", b.prestatiiCci},
        {"BAZAHANDIC", handicap},
        {"BAZAITM", b.bazaItm},
        {"SOM_ANG", b.somajSalariati + b.somajColaboratori},
        {"CAS_ANG", b.casSalariati + b.cibsSalariati},
        {"SAN_ANG", b.cassSalariati},
        {"IMP_ANG", b.impozitSalariati},
        {"CAS_COL", b.casColaboratori},
        {"SAN_COL", b.cassColaboratori},
        {"IMP_COL", b.impozitColaboratori},
        {"CARD_LICH", cards.lichidare},
        {"CARD_PRIMA", cards.prima},
        {"CARD_AVANS", cards.avans},
        {"CARD_S13", cards.sal13},
    };
    rr::data::DbfTable& t = x.tViramente;
    t.close();
    t.emptyTable();
    t.open();
    try {
        t.append();
        for (const auto& [name, value] : values) t.field(name) = WholeLei(value);
        t.post();
    } catch (...) {
        if (t.active()) t.cancel();
        t.close();
        throw;
    }
    t.close();
}

bool SaveCumulationFile(rr::data::Textra_dm& x, const std::string& folder)
{
    const fs::path target(folder);
    std::error_code ec;
    for (const char* name : {"viramente.dbf", "ret_v.dbf"}) {
        const fs::path file = target / name;
        if (fs::exists(file, ec) && !fs::remove(file, ec)) ec = std::make_error_code(std::errc::permission_denied);
        if (ec) {
            rr::dialogs().error("Eroare la salvarea viramentelor !!!", "Eroare");
            return false;
        }
    }
    fs::copy_file(x.tViramente.path(), target / x.tViramente.tableName, fs::copy_options::overwrite_existing);
    rr::dialogs().information("Salvare incheiata cu succes!");
    return true;
}

} // namespace rr::contributions
