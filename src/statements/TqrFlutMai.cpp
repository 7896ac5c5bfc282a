#include "statements/TqrFlutMai.h"

namespace rr::statements {

namespace {
PayslipLayout::Options may()
{
    PayslipLayout::Options o;
    o.periodLabel = "QRLabel3";
    o.title = "FLUTURAS SALARIU CUMULAT";
    return o;
}
} // namespace

TqrFlutMai::TqrFlutMai(rr::data::Tdm& dm, rr::data::Dataset* rows) : PayslipLayout("qrFlutMai", dm, rows, may()) {}

} // namespace rr::statements
