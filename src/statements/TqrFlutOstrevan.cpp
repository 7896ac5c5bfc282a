#include "statements/TqrFlutOstrevan.h"

#include "preview/ReportTexts.h"

namespace rr::statements {

namespace {
PayslipLayout::Options university()
{
    PayslipLayout::Options o;
    o.periodLabel = "perioada";
    o.hourlyPosts = true;
    return o;
}
} // namespace

TqrFlutOstrevan::TqrFlutOstrevan(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PayslipLayout("qrFlutOstrevan", dm, rows, university())
{
    ChainBeforePrint(*this, [this] { label("perioada").text = rr::preview::PeriodText(dm_); });
}

std::string TqrFlutOstrevan::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "prepare_fluturasi_ostrevan(:luna,:anul,:idsectie,:ordonare)";
}

} // namespace rr::statements
