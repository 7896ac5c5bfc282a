#pragma once
// The attendance book: the collective attendance sheet of a section for the working month with,
// under each worked day's hours, the time intervals of that day (the stored function
// interval_prezenta); the month's totals per person, the section's sums and the signature block.
// Shaded afresh before every print: silver for the month's Saturdays and Sundays, red for the
// days past its last day.

#include "attendance/TqrFisaPrezenta.h"

namespace rr::attendance {

class TqrCondica : public rr::preview::Report {
public:
    // rows: qCondica of the report module.
    explicit TqrCondica(rr::data::Dataset* rows);

    // The month (caption and shading), the section's name and the signature block.
    void fillFrom(rr::data::Tdm& dm, const std::string& sectionName);

    std::string overtimeExpression = "suplim1+oresd+suplim2";
    const std::array<DayShade, 32>& shades() const { return shading_.shades(); }
    int year = 2000, month = 1;

private:
    DayShading shading_;
};

} // namespace rr::attendance
