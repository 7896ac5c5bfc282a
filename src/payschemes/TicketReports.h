#pragma once
// The printed meal-ticket lists of the working month:
//   TqrListaTichete          the distribution list of one section (advance or liquidation
//                            tickets) with each person's series as runs, for signing;
//   TqrNumarTichete          the ticket-count borderou, by section;
//   TqrTicheteCompensate     the persons whose tickets were withheld and paid in lei, by section;
//   TqrCentralizatorTichete  the tickets of the month per section.
// Each has the text of its rows (a query with named parameters) and fills its header from the
// open company.

#include "preview/Report.h"
#include "ground/Decimal.h"

#include <string>
#include <vector>

namespace rr::data { class Tdm; class Dataset; }

namespace rr::payschemes {

using rr::preview::Report;

class TqrListaTichete : public Report {
public:
    TqrListaTichete(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The advance list (tickets given with the advance) instead of the liquidation list.
    bool deAvans = false;

    // The rows of one section (parameter :idsectie): its people whose pay line of the working
    // month has tickets of the kind, ordered by list order (sortareliste 1) and name.
    static std::string sql(const std::string& prefixSchema, bool deAvans, bool byListOrder);

    // Company title, period, section name, print date switch and signature block.
    void fillFrom(rr::data::Tdm& dm, const std::string& sectionName);

    static constexpr int kSignatureWidth = 90;

private:
    rr::data::Tdm& dm_;
};

// The section condition of the borderous: parameter :sectii, an id array ("{3,7}").
class TqrNumarTichete : public Report {
public:
    explicit TqrNumarTichete(rr::data::Dataset* rows);
    static std::string sql(const std::string& prefixSchema);
    void fillFrom(rr::data::Tdm& dm);
};

class TqrTicheteCompensate : public Report {
public:
    explicit TqrTicheteCompensate(rr::data::Dataset* rows);
    static std::string sql(const std::string& prefixSchema);
    // Also the ticket value of the working month, by which the withheld tickets are valued.
    void fillFrom(rr::data::Tdm& dm);
    rr::Decimal tichetbrut;
};

class TqrCentralizatorTichete : public Report {
public:
    explicit TqrCentralizatorTichete(rr::data::Dataset* rows);
    static std::string sql(const std::string& prefixSchema);
    void fillFrom(rr::data::Tdm& dm);
    static constexpr int kSignatureWidth = 90;
};

// The company title of the open company's row in the company list.
std::string TicketCompanyTitle(rr::data::Tdm& dm);

} // namespace rr::payschemes
