#pragma once
// The leave anomalies of the attendance sheet: the persons of a section (or research contract)
// whose sick-leave and maternity days on the sheet of the working month differ from the days of
// their medical certificates of the month.

#include "preview/Report.h"

#include <string>

namespace rr::data {
class Dataset;
class Tdm;
}

namespace rr::attendance {

class TqrAnomaliiConcedii : public rr::preview::Report {
public:
    explicit TqrAnomaliiConcedii(rr::data::Dataset* rows);

    // The persons whose two counts differ, by name: nume (name and first name), cnp, marca,
    // zile ((bo + lehuzie) by whole-number division by the hours a day; 0 for a person without
    // hours a day) and zile_pontaj (the month's certificate days). Parameters :id (the unit),
    // :luna, :anul.
    static std::string sql(const std::string& prefixSchema);

    void fillFrom(rr::data::Tdm& dm, const std::string& unitName);
};

} // namespace rr::attendance
