#include "statements/TqrFlutDunmere.h"

#include "preview/ReportTexts.h"

namespace rr::statements {

namespace {
PayslipLayout::Options client()
{
    PayslipLayout::Options o;
    o.periodLabel = "perioada";
    o.title = "FLUTURAS SALARIU";
    o.hourlyPosts = true;
    return o;
}
} // namespace

TqrFlutDunmere::TqrFlutDunmere(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PayslipLayout("qrFlutDunmere", dm, rows, client())
{
    ChainBeforePrint(*this, [this] { label("perioada").text = rr::preview::PeriodText(dm_); });
}

std::string TqrFlutDunmere::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_stat(:idsectie,:luna,:anul,0,:ordonare,1)";
}

} // namespace rr::statements
