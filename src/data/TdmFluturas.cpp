#include "data/TdmFluturas.h"

#include "data/Tdm.h"
#include "ground/Define.h"

namespace rr::data {

TdmFluturas::TdmFluturas(Tdm& dm) : DataModule("dmFluturas", &dm.db) {}

std::string TdmFluturas::printText(const std::string& prefixSchema, const std::string& monthName, int year,
                                   const std::string& personCondition)
{
    return "select (avans+avansco+avanscoluni+primaneta+stimulente_nete+primavacantaacordata+salariul13net) as "
           "avans_total,(tichete_cadou+tichete_cadou_salariati) as tichete_total,'" +
           rr::SqlQuote(monthName + " - " + std::to_string(year)) + "' as lunaanul, * from " + prefixSchema +
           "calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0,1)" + personCondition;
}

std::string TdmFluturas::restText(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0,1)";
}

} // namespace rr::data
