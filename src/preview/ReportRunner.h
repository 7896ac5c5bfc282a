#pragma once
// The runner of designed reports: RunReport finds a report definition (ReportDefinition.h) in
// the installation's folder `rapoarte`, binds the caller's datasets and the company list to it
// under fixed names, gives it the report inputs the caller left in the runner as variables,
// sets the display format of its texts by their tag, and shows it (the window TfPreview, whose
// global is fPreview, is the program's one runner). It returns when the window closes.
//
//   fPreview->param1 = "TICHETE CADOU SALARIATI";
//   rr::data::LogUsage("lista_tichete_vouchere", "ShowRaport");
//   RunReport(*fPreview, "lista_tichete_vouchere.fr3", &dm.qManevra);
//
// Callers keep the report names they always had ("x.fr3"): the runner reads rapoarte/x.xml.
// A missing definition, or one that cannot be read, ends the run at once: nothing is shown,
// no message is given (the reason goes to standard error), and the inputs stay as they were.
// After a run that showed its report, every text input except dela and panala is empty again
// and every enable flag is true, and the first bound dataset has its sort order of before.
//
// Datasets: the company list (tMonitor of the central module) as "qryMonitor", the caller's
// as "dqry", "dqry1" ... "dqry10" in the order given (a null argument leaves its link unbound).
// Variables, each a text: "program" ("Riradur v 1.1"), "comisie1".."comisie5", "dela",
// "panala", "param1".."param20", "param100", "sigla", "enable1".."enable13" ("1" or "0").
// Display formats by tag: 0 none, 1 "%2.3f", 2 and 3 "%2.2f", 4 "dd/mm/yyyy" with zeros
// hidden; any other tag keeps the format of the file.

#include "controls/Formula.h"
#include "preview/Report.h"
#include "preview/ReportDefinition.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace rr::data {
class Dataset;
}

namespace rr::preview {

// A named place for a dataset in the designed reports; tag is 1 when the current run bound it.
struct ReportLink {
    std::string name;
    rr::data::Dataset* dataset = nullptr;
    int tag = 0;
};

// The extension of report definitions.
inline constexpr const char* kReportDefinitionExtension = ".xml";

// A value as a text literal of the report expressions ('...', an apostrophe doubled); control
// characters other than line breaks become blanks, the empty text a single blank. Every text
// is quoted, line breaks and all, so no input can become an expression.
std::string QuoteReportText(const std::string& text);

// The report name without its folder and without the extension ".fr3" (or that of the
// definitions): "rapoarte/lista_drepturi_nete.fr3" gives "lista_drepturi_nete".
std::string ReportBaseName(const std::string& fileName);

class ReportRunner {
public:
    ReportRunner();
    virtual ~ReportRunner();
    ReportRunner(const ReportRunner&) = delete;
    ReportRunner& operator=(const ReportRunner&) = delete;

    // The folder of the definitions: the installation's folder `rapoarte` (with a final "/"),
    // as it was when the runner was created.
    std::string caleRapoarte;
    // The program's version (ReadProgramVersion).
    int versiuneMajora = 0, versiuneMinora = 0;
    // The sort order of the first bound dataset when the run began.
    std::string sortareInitiala;

    // Report inputs: texts empty and flags true at start and after every shown run.
    std::string comisie1, comisie2, comisie3, comisie4, comisie5;
    std::string param1, param2, param3, param4, param5, param6, param7, param8, param9, param10;
    std::string param11, param12, param13, param14, param15, param16, param17, param18, param19, param20;
    std::string param100;
    bool enable1 = true, enable2 = true, enable3 = true, enable4 = true, enable5 = true, enable6 = true,
         enable7 = true, enable8 = true, enable9 = true, enable10 = true, enable11 = true, enable12 = true,
         enable13 = true;
    std::string dela, panala;
    std::string sigla;

    // The dataset links: qryMonitor, dqry, dqry1 ... dqry10.
    ReportLink& link(const std::string& name);              // throws std::out_of_range
    ReportLink* findLink(const std::string& name);          // any case; nullptr when none
    const std::array<ReportLink, 12>& links() const { return links_; }
    // The first of dqry ... dqry10 that the run bound (the sort panel, the sort restored at
    // close); nullptr when none.
    rr::data::Dataset* firstBoundDataset() const;
    // The same among dqry ... dqry5 only (the data exports).
    rr::data::Dataset* firstBoundExportDataset() const;

    // The report of the last run that loaded its file (kept until the next one loads), the
    // name its caller gave, and the print choices kept from one run to the next.
    DefinedReport* rp() const { return rp_.get(); }
    const std::string& reportFileName() const { return fileName_; }
    PrintSettings& printOptions() { return printOptions_; }

    // The path of the definition for a report name ("x.fr3", "x" or "x.xml").
    std::string definitionPath(const std::string& fileName) const;

    // Steps of a run before the show: false (inputs untouched) when the definition is missing
    // or cannot be read; otherwise the datasets bound, the variables given (the inputs emptied)
    // and the formats set. RunReport calls it, then ShowReport.
    bool LoadReport(const std::string& fileName, const std::vector<rr::data::Dataset*>& datasets);

    // The value of a field of the dataset of a link in its current row; nothing (the empty
    // text) when the link has no dataset this run or the dataset no field of that name (the
    // case of the name counts).
    rr::controls::TCalcItem GetValueFrom(const std::string& link, const std::string& fieldName) const;

    // Shows the loaded report (modal in the window) and returns when it is closed.
    virtual void ShowReport() = 0;

private:
    std::array<ReportLink, 12> links_;
    std::unique_ptr<DefinedReport> rp_;
    std::string fileName_;
    PrintSettings printOptions_;
};

// Reads the version of the program into the runner (0 and 0 when it has none).
void ReadProgramVersion(ReportRunner& runner);

// Runs a designed report with up to eleven datasets (dqry, dqry1 ... dqry10).
void RunReport(ReportRunner& runner, const std::string& fileName, const std::vector<rr::data::Dataset*>& datasets);
void RunReport(ReportRunner& runner, const std::string& fileName);
void RunReport(ReportRunner& runner, const std::string& fileName, rr::data::Dataset* d1);
void RunReport(ReportRunner& runner, const std::string& fileName, rr::data::Dataset* d1, rr::data::Dataset* d2);
void RunReport(ReportRunner& runner, const std::string& fileName, rr::data::Dataset* d1, rr::data::Dataset* d2,
               rr::data::Dataset* d3);

} // namespace rr::preview
