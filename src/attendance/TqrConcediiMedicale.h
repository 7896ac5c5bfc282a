#pragma once
// The summary ("Centralizator") of the medical-leave certificates of the working month, for
// every employee of the open company: an annex with the company's identity, one line per
// certificate (the insured person, his and the child's personal codes, the certificate and its
// initial certificate, the allowance code), the certification sentence and the signature block.
// It prints also when the month holds no certificate.

#include "preview/Report.h"

#include <string>

namespace rr::data {
class Dataset;
class Tdm;
}

namespace rr::attendance {

class TqrConcediiMedicale : public rr::preview::Report {
public:
    // certificates: the month's certificates with their employees (sql()); nullptr or an empty
    // dataset print the page without lines.
    explicit TqrConcediiMedicale(rr::data::Dataset* certificates = nullptr);

    // The certificates of the month (:luna, :anul) joined with the employee and his section,
    // by section and then by name.
    static std::string sql(const std::string& prefixSchema);

    // The company block from the open company's row, the subtitle of the working month and
    // the signature block.
    void fillFrom(rr::data::Tdm& dm);

    // The address line of the company block from the row's street, number, block, staircase,
    // floor, flat and telephone.
    struct Address {
        std::string strada, nr, bloc, scara, etaj, apartament, telefon;
    };
    static std::string AddressText(const Address& a);
    // The subtitle: "privind certificatele de concediu medical aferent lunii " month " - " year.
    static std::string Subtitle(const std::string& monthName, int year);

    static constexpr int kSignatureWidth = 90;
};

} // namespace rr::attendance
