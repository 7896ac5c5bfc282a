#include "statements/TqrFluturasLichidateUniv.h"

namespace rr::statements {

namespace {
PayslipLayout::Options client()
{
    PayslipLayout::Options o;
    o.periodLabel = "QRLabel3";
    o.title = "FLUTURAS SALARIU";
    return o;
}
} // namespace

TqrFluturasLichidateUniv::TqrFluturasLichidateUniv(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PayslipLayout("qrFluturasLichidateUniv", dm, rows, client())
{
}

} // namespace rr::statements
