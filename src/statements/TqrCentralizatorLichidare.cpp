#include "statements/TqrCentralizatorLichidare.h"

#include "statements/SummaryColumns.h"

#include <set>

namespace rr::statements {

using namespace rr::preview;

TqrCentralizatorLichidare::TqrCentralizatorLichidare(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PaySummary("qrCentralizatorLichidare", dm, rows, Options{})
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 150, 6}, {}).size(10).bold();
    addPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 9, w, 7}, "CENTRALIZATOR STATE DE PLATA").size(13).bold().center();
    t.label("QRLabel2", {0, 17, w, 5}, {}).size(10).bold().center();
}

std::string TqrCentralizatorLichidare::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_centralizator(:luna,:anul,:functie,0)";
}

std::string TqrCentralizatorLichidare::sqlSections(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_centralizator(:luna,:anul,:functie,0) where idsectie = any(:sectii)";
}

std::string TqrCentralizatorLichidare::sqlWorkPoints(const std::string& prefixSchema)
{
    std::string sql = "select ";
    for (const char* column : WorkPointSumColumns()) {
        const std::string name = std::string(column) == "avansco" ? "avans_co" : column;
        // indcs is a code of the person, not an amount: the summary rows do not carry it
        if (name == "indcs")
            sql += "0::numeric as indcs,";
        else
            sql += "sum(centr." + std::string(column) + ")::numeric as " + name + ",";
    }
    // and every other column the summary prints, under its own name, and the persons
    std::set<std::string> named(WorkPointSumColumns().begin(), WorkPointSumColumns().end());
    named.erase("avansco");   // given above as avans_co only
    for (const PayColumn& col : SummaryPayColumns())
        for (const PayCell* cell : {&col.top, &col.bottom})
            for (const std::string& column : SplitColumns(cell->columns))
                if (named.insert(column).second) sql += "sum(centr." + column + ")::numeric as " + column + ",";
    sql += "sum(centr.nrpersoane)::integer as nrpersoane,";
    sql += "p.denumire as nume from " + prefixSchema + "calcul_centralizator(:luna,:anul, false,0) as centr," +
           prefixSchema + "punctelucru as p," + prefixSchema +
           "sectii as s where s.id=centr.idsectie and s.id_punctlucru=p.id group by p.id,p.denumire order by p.denumire";
    return sql;
}

} // namespace rr::statements
