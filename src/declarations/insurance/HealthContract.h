#pragma once
// The insurance contract of the employer with a health-insurance house: the contract itself
// and its two annexes (the employees insured at the house; their co-insured persons and
// children) printed from the RTF templates of the data folder, and the three dBASE files of
// the contract (ca1, ca2, contr).
//
// The templates are read, never written: their placeholders ("v01" ...) are filled in memory
// in one pass over the template's own text through the RTF layer (a value is escaped and never
// searched again, so a name holding "{", "\" or "v05" neither breaks the document nor is
// filled twice), and the filled text goes straight into the report's rich-text element. The
// annex lists are the run's contract lists of the house. The three files replace the folder's
// old ones only when all three are whole.

#include "declarations/insurance/HealthDeclaration.h"
#include "preview/Report.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QTextDocument;

namespace rr::data { class MemoryDataset; }

namespace rr::declarations::insurance {

// The company row and the house, as the contract reads them.
struct ContractParties {
    // the company (`scheme_salarii`)
    std::string numefirma, localitate, strada, nr, bloc, scara, etaj, apartament, telefon, judet, sector, email,
        directorgeneral, cui, registrucomertului;
    // the house (`casesanatate`)
    long long house = 0;
    std::string denumire, oras, casaStrada, casaNr, casaTelefon, fax, reprezentant, executiv, juridic, nr_contract;
    std::optional<rr::data::Date> data_contract;
};

// Throws DbError when the house does not exist.
ContractParties ReadContractParties(rr::data::Tdm& dm, long long house);

// "v09": the contract number, 14 blanks when there is none.
std::string ContractNumberText(const std::string& nrContract);
// "v10": the contract date in the short date format (a QDate format, "dd.MM.yyyy"), 10 blanks
// when there is none or it is before 1990.
std::string ContractDateText(const std::optional<rr::data::Date>& date, const std::string& shortDateFormat);

// The contract filled (v01..v06, v11..v19, every occurrence).
std::string FillContract(std::string_view templateRtf, const ContractParties& p);
// An annex's heading filled (v09, v11, v10, v01, v07, v08, every occurrence).
std::string FillContractAnnex(std::string_view templateRtf, const ContractParties& p, const std::string& shortDateFormat);

// A template of the data folder (the name matched without regard to case); throws DbError
// when it cannot be read.
std::string ReadContractTemplate(const std::string& dataFolder, const std::string& name);

// The contract: one title band holding the filled document, starting a new page.
class TqContractSanatate : public rr::preview::Report {
public:
    TqContractSanatate();
    ~TqContractSanatate() override;
    void load(const std::string& rtf);
    QTextDocument& rich() { return *rich_; }

private:
    std::shared_ptr<QTextDocument> rich_;
};

// Annex 1: the employees insured at the house.
class TqrAnexa1 : public rr::preview::Report {
public:
    TqrAnexa1(const HealthRun& run, long long house, const std::string& headingRtf);
    ~TqrAnexa1() override;

private:
    std::shared_ptr<QTextDocument> rich_;
    std::unique_ptr<rr::data::MemoryDataset> tabela_;
};

// Annex 2: their co-insured persons and children.
class TqrAnexa2 : public rr::preview::Report {
public:
    TqrAnexa2(const HealthRun& run, long long house, const std::string& headingRtf);
    ~TqrAnexa2() override;

private:
    std::shared_ptr<QTextDocument> rich_;
    std::unique_ptr<rr::data::MemoryDataset> tabela_;
};

// "ca1_<cui>.dbf", "ca2_<cui>.dbf", "contr_<cui>.dbf" (the code trimmed). Throws DbError for a
// fiscal code that cannot name a file.
std::vector<std::string> ContractFileNames(const std::string& cui);

// Writes the three files of the house into the folder from the templates ca1, ca2, contr of
// the data folder; throws DbError when one cannot be made, leaving the folder's old files.
void SaveContractFiles(const HealthRun& run, const ContractParties& p, const std::string& templateFolder,
                       const std::string& folder);

} // namespace rr::declarations::insurance
