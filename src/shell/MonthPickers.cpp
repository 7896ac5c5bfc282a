#include "shell/MonthPickers.h"

namespace rr::shell {

using namespace rr::data;

void OpenOtherPeriods(Tdm& dm, bool later)
{
    const int m = dm.tMonitor.field("luna").asInteger();
    const int y = dm.tMonitor.field("anul").asInteger();
    const std::string cui = dm.tMonitor.field("cui").asString();
    dm.qManevra2.close();
    if (later) {
        dm.qManevra2.setSql("select * from scheme_salarii where coalesce(cui,'')=:cui and ((luna > :m and anul = :y) OR "
                            "(anul > :y)) order by nume");
        dm.qManevra2.paramByName("m") = m;
        dm.qManevra2.paramByName("y") = y;
    } else {
        dm.qManevra2.setSql("select * from scheme_salarii where cast((cast(anul as text)||(case when luna<10 then "
                            "'0'||(cast(luna as text)) else cast(luna as text) end)) as integer) < :p and "
                            "coalesce(cui,'')=:cui order by nume");
        dm.qManevra2.paramByName("p") = dm.anulCurent * 100 + dm.lunaCurenta;
    }
    dm.qManevra2.paramByName("cui") = cui;
    dm.qManevra2.open();
}

void OpenWorkingMonths(Tdm& dm)
{
    dm.qManevra.close();
    dm.qManevra.setSql("select luna, numeluna, anul from " + dm.prefixSchema +
                       "parametri where luna >=1 and luna <= 12 order by anul,luna");
    dm.qManevra.open();
    dm.qManevra.last();
}

std::string WorkingMonthDeleteRefusal(const Tdm& dm)
{
    if (dm.guest && !dm.administrare) return "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
    return {};
}

std::pair<int, int> DeleteWorkingMonth(Tdm& dm)
{
    std::pair<int, int> chosen{dm.qManevra.field("luna").asInteger(), dm.qManevra.field("anul").asInteger()};
    dm.qManevra.close();
    Transaction tx(dm.db);
    dm.db.execParams("delete from " + dm.prefixSchema + "parametri where luna = $1 and anul = $2",
                     {chosen.first, chosen.second});
    const bool empty = dm.db.exec("select count(*) from " + dm.prefixSchema + "parametri where luna >=1 and luna <= 12")
                           .scalar() == "0";
    if (empty) {
        dm.db.exec("insert into " + dm.prefixSchema + "parametri (luna,anul) values (6,2007)");
        chosen = {6, 2007};
        dm.setWorkingMonth(6, 2007);
    }
    tx.commit();
    OpenWorkingMonths(dm);
    return chosen;
}

} // namespace rr::shell
