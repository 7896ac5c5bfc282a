#pragma once
// "Lista personal" of one cause of the time system (A4 landscape): each person's time with the
// cause on each day of the working month, in hours (rows of prezenta_pe_causale(): nume,
// marca, zl1 .. zl31), under the cause's code and description and the site.

#include "preview/Report.h"

#include <string>

namespace rr::data {
class Dataset;
class Tdm;
} // namespace rr::data

namespace rr::attendance {

class TqrListaCausala : public rr::preview::Report {
public:
    explicit TqrListaCausala(rr::data::Dataset* rows);
    // The company, the cause ("codice - descrizione") and the site's numar.
    void fillFrom(rr::data::Tdm& dm, const std::string& cause, const std::string& site);
};

} // namespace rr::attendance
