#pragma once
// The summaries of the other payrolls of universities: one line per section of the summary's
// rows (denumire) with the course and seminar hours, the total hours (course hours twice) and
// the gross amount, and the grand total. Labels set by the choice form: titlu and luna; Datal
// is the print date, shown by the caller. TqrCentralizatorPartialCumul is the same summary of
// the cumulated posts.

#include "preview/Report.h"

#include <string>

namespace rr::data { class Tdm; }

namespace rr::statements {

class TqrCentralizatorPartial : public rr::preview::Report {
public:
    TqrCentralizatorPartial(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The summary of one kind of work (:kind) of the month for a work point (:punct, -1 every
    // work point): parameters :luna, :anul, :kind, :punct.
    static std::string sql(const std::string& prefixSchema);

protected:
    TqrCentralizatorPartial(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows);

private:
    rr::data::Tdm& dm_;
};

class TqrCentralizatorPartialCumul : public TqrCentralizatorPartial {
public:
    TqrCentralizatorPartialCumul(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

} // namespace rr::statements
