#include "statements/TqrFluturasLichidare.h"

namespace rr::statements {

namespace {
PayslipLayout::Options standard()
{
    PayslipLayout::Options o;
    o.periodLabel = "QRLabel3";
    o.yearLabel = "QRLabel34";
    o.parentLabel = "parinte";
    return o;
}
} // namespace

TqrFluturasLichidare::TqrFluturasLichidare(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PayslipLayout("qrFluturasLichidare", dm, rows, standard())
{
}

std::string TqrFluturasLichidare::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_stat(:idsectie,:luna,:anul,0,:ordonare,1)";
}

std::string TqrFluturasLichidare::sqlPersons(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_stat(:idsectie,:luna,:anul,0,0,1) where idpers = any(:persoane)";
}

} // namespace rr::statements
