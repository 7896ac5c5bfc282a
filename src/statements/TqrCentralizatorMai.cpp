#include "statements/TqrCentralizatorMai.h"

#include "data/DataRoutines.h"
#include "data/DbError.h"

namespace rr::statements {

using namespace rr::preview;

const std::array<const char*, 8>& TqrCentralizatorMai::totalColumns()
{
    static const std::array<const char*, 8> columns = {"salbrut", "cas",      "cass",      "impozit",
                                                       "salnet",  "retineri", "restplata", "restplata_cu_card"};
    return columns;
}

namespace {
PaySummary::Options may()
{
    PaySummary::Options o;
    o.extraTotalRows = 2;
    return o;
}
} // namespace

TqrCentralizatorMai::TqrCentralizatorMai(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PaySummary("qrCentralizatorMai", dm, rows, may())
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 150, 6}, {}).size(10).bold();
    addPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 9, w, 7}, "CENTRALIZATOR STATE DE PLATA").size(13).bold().center();
    t.label("QRLabel119", {0, 17, w, 5}, {}).size(10).bold().center();

    auto other = std::make_shared<std::vector<rr::Decimal>>();
    const auto cells = cellColumns();
    addTotalRow(0, "TOTAL SCHEMA CUMULATA", [other](size_t i) { return i < other->size() ? (*other)[i] : rr::Decimal(); });
    addTotalRow(1, "TOTAL CUMULAT", [this, other](size_t i) {
        // the grand total of the cell, read back from the summary's own totals
        const Aggregate* a = findAggregate("t_c" + std::to_string(i));
        return (a ? a->total : rr::Decimal()) + (i < other->size() ? (*other)[i] : rr::Decimal());
    });

    ChainBeforePrint(*this, [this, other, cells] {
        other->assign(cells.size(), rr::Decimal());
        totaluri.fill(0);   // summed once at each layout
        if (!OtherRows || !OtherRows->active()) return;
        for (OtherRows->first(); !OtherRows->eof(); OtherRows->next()) {
            for (size_t i = 0; i < cells.size(); ++i)
                for (const auto& col : cells[i])
                    if (OtherRows->hasField(col)) (*other)[i] += OtherRows->field(col).asDecimal();
            for (size_t k = 0; k < totaluri.size(); ++k)
                if (OtherRows->hasField(totalColumns()[k]))
                    totaluri[k] += std::stoll(OtherRows->field(totalColumns()[k]).asDecimal().toString(0));
        }
        OtherRows->first();
    });
}

std::string TqrCentralizatorMai::sqlOther(const std::string& schemaName)
{
    if (!rr::data::isCompanySchemaName(schemaName))
        throw rr::data::DbError("'" + schemaName + "' nu este schema unei firme");
    return "select * from \"" + schemaName + "\".calcul_centralizator(:luna,:anul,false,1)";
}

} // namespace rr::statements
