#pragma once
// The partial pay sheet of the other payrolls of universities (hourly pay, distance learning):
// one group per person (marca) with a line per post held in addition: the post, its salary,
// the hourly rate, the course and seminar hours, the total hours (course hours count twice)
// and the gross amount; a person with two lines or more gets a subtotal with "Total". Labels:
// numefirma, titlu ("STAT PLATA ", set by the choice form), luna (the month line) and
// denumire (the section's name, shown by the caller); Datal ("Listat la ...") and "Pagina N".
// TqrStatPartialCumul is the same sheet for the cumulated posts, with its own title.

#include "preview/Report.h"
#include "ground/Decimal.h"

#include <string>

namespace rr::data { class Tdm; }

namespace rr::statements {

// The hourly rate of a line: the post's salary over its norm of hours (divided by 1.15 more
// when the salary includes the 15% increase), "%6.2f"; the empty text for a norm of 0.
std::string HourlyRateText(const rr::Decimal& incadrare, long long orenorma, bool cu115);

class TqrStatPartial : public rr::preview::Report {
public:
    TqrStatPartial(rr::data::Tdm& dm, rr::data::Dataset* rows);

    // The sheet of one kind of work (:kind 0 hourly pay, 1 cumulated posts, 2 distance
    // learning) of a section: parameters :idsectie, :luna, :anul, :kind; lines with a sum above 0.
    static std::string sql(const std::string& prefixSchema);

protected:
    TqrStatPartial(std::string name, std::string title, rr::data::Tdm& dm, rr::data::Dataset* rows);

private:
    rr::data::Tdm& dm_;
};

class TqrStatPartialCumul : public TqrStatPartial {
public:
    TqrStatPartialCumul(rr::data::Tdm& dm, rr::data::Dataset* rows);
};

} // namespace rr::statements
