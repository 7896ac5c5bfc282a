#include "data/Textra_dm.h"

#include "data/Tdm.h"

namespace rr::data {

namespace {
#include "data/ExtraDmTexts.inc"
}

// The members initialised in the constructor's list keep their design order: references are
// bound here in declaration order, before the members that follow them.
Textra_dm::Textra_dm(Tdm& dm)
    : DataModule("extra_dm", &dm.db),
      qrAvans(query("qrAvans", k_qrAvansSql, 1)),
      qrCentralizatorAvans(query("qrCentralizatorAvans", k_qrCentralizatorAvansSql, 1)),
      qrAvansCo(query("qrAvansCo", k_qrAvansCoSql, 1)),
      qSalarizare(query("qSalarizare", k_qSalarizareSql, 1)),
      qPrezenta(query("qPrezenta", k_qPrezentaSql, 1)),
      qCondica(query("qCondica", k_qCondicaSql, 1)),
      dm_(dm)
{
    tConcedii.afterInsert = [this](Dataset& ds) { tConcediiAfterInsert(ds); };
    hookRecordRules();
}

void Textra_dm::tConcediiAfterInsert(Dataset& ds)
{
    static const char* kinds[] = {"zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs"};
    for (int m = 1; m <= 12; ++m)
        for (const char* k : kinds) {
            std::string name = k + std::to_string(m);
            if (ds.hasField(name)) ds.field(name) = 0;
        }
}

} // namespace rr::data
