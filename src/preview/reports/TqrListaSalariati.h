#pragma once
// The list of the open company's employees, section by section: number within the section,
// personnel number, name, first name, personal numeric code and function, with the number of
// employees of each section and of the company, and the signature block.

#include "preview/Report.h"

#include <string>

namespace rr::data {
class Tdm;
}

namespace rr::preview {

class TqrListaSalariati : public Report {
public:
    explicit TqrListaSalariati(rr::data::Dataset* employees = nullptr);

    // The rows the list prints, for the company of the prefix ("salarii0001."): the employees
    // with their section's name, ordered by section and name.
    static std::string sql(const std::string& prefixSchema);

    // Fills the header (company title, period) and the signature block from the open company.
    void fillFrom(rr::data::Tdm& dm);

    // The line width of the signature block, in characters.
    static constexpr int kSignatureWidth = 110;
};

} // namespace rr::preview
