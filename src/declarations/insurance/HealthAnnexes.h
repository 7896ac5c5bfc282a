#pragma once
// The printed annexes of the health declaration, from one run of the declaration (its rows,
// never read again from the tables): 2a, the nominal list of the insured persons of a house
// (A4 landscape); 2b, their co-insured persons (portrait); 2c, the employer's obligations over
// every house (landscape); and the two sick-leave annexes filed at the seat's house: annex 1,
// the employer's obligations towards the fund for leave and indemnities on one sheet
// (landscape), and annex 2, one block per certificate (portrait). Each prints its headings and
// totals even without a row. The employer name line is the company's legal-form words around
// its name (CompanyTitle: a code 0 or beyond the lists gives no word); the representative line
// is the surname, two blanks and the first name.

#include "declarations/insurance/HealthDeclaration.h"
#include "declarations/insurance/PensionAnnexes.h"
#include "preview/Report.h"

#include <memory>
#include <optional>
#include <string>

namespace rr::data { class MemoryDataset; }

namespace rr::declarations::insurance {

// What the annexes print beside the run's rows.
struct HealthPrintHead {
    std::string employer;   // the employer name line
    std::string cui;        // the company's fiscal code as written
    int luna = 1, anul = 2009;
    std::string houseName;  // the seat's house (the sick-leave annexes)
    std::optional<Signatory> signatory;   // declaration 1
};

// The head of the open company for the run; the house named is the run's seat house.
HealthPrintHead ReadHealthPrintHead(rr::data::Tdm& dm, const HealthRun& run);

// The representative line: surname, two blanks, first name.
std::string RepresentativeLine(const std::string& nume, const std::string& prenume);

class HealthListReport : public rr::preview::Report {
public:
    HealthListReport(std::string name, std::string dataset, std::vector<rr::data::FieldDef> defs);
    ~HealthListReport() override;

protected:
    void fill(const std::vector<Row>& rows, long long house);
    std::unique_ptr<rr::data::MemoryDataset> rows_;
};

// Annex 2a of one house.
class Tqa3a : public HealthListReport {
public:
    Tqa3a(const HealthRun& run, long long house, const HealthPrintHead& head);
};

// Annex 2b of one house.
class Tqa3b : public HealthListReport {
public:
    Tqa3b(const HealthRun& run, long long house, const HealthPrintHead& head);
};

// Annex 2c: every house of the run.
class Tqa3c : public HealthListReport {
public:
    Tqa3c(const HealthRun& run, const HealthPrintHead& head);
};

// Sick-leave annex 1: the run's `cm1` row; line K is the amount to recover for earlier
// months; "rectificativa" marked when the run was corrective.
class Tqcma1 : public rr::preview::Report {
public:
    Tqcma1(const HealthRun& run, const HealthPrintHead& head, long long amountToRecover);
};

// Sick-leave annex 2: one block per certificate of the run; "rectificativa" marked when the
// run was corrective; the place of prescription's "X" in its box (1 to 4, none otherwise).
class Tqcma2 : public HealthListReport {
public:
    Tqcma2(const HealthRun& run, const HealthPrintHead& head);
};

// Whether the run was a corrective declaration.
bool IsCorrectiveRun(const HealthRun& run);

} // namespace rr::declarations::insurance
