#pragma once
// "Declaratia 112": the month's single declaration. The obligation rows to check and correct
// (Enter in the grid edits one row in the panel, "Salveaza" or Enter in "Deductibil" stores
// it), the subsidies, reductions and leave figures and the turnover of this year and the last
// (leaving a construction turnover recomputes its share), the corrective choice, and
// "Genereaza Declaratie 112", which runs the generation (Declaration112Run) after the turnover
// warnings. The month's turnover and subsidies rows are made when missing and kept in edit
// while the form is open; a run posts them first.
//
// While a run goes the form's controls are off, so one run at a time. A visitor sees the
// figures and is refused the run and every edit. A saved declaration goes to the tax
// authority's validator (ValidateDeclaration): a valid one to its PDF tool, an invalid one to the
// error window "Erori declaratia 112" and, when the clerk asks, to the PDF tool all the same; the
// tools run with the window drawn and its controls off. "Inscriptioneaza CD" is enabled only
// once the PDF tool has made the PDF in this showing of the form, and burns it with the per-user
// burner. "&Initializare" replaces the obligation rows with the period's (one transaction).
// "Defalcare ajutor deces" opens the month's deceased persons (TfDecedati). "Listeaza Anexa 1.1"
// "A-B" and "C-D" print pages 1 and 2 of the employer's annex from the file saved for the
// working month (never recomputed), "E-F" page 3 (section F) before 2022, "Anexa 1.1" (from
// 2019) the employer's attributes of the file in the standardised or the simplified report;
// from 2022 "Anexa 10 la norme" prints annex 10 from sections C2 and C3 of the month's own file. "Arhiva" opens the archive of submitted declarations
// (TfArhiva). "Anexa 1.2" prints the insured persons of the file: from 2019 all of them by
// medical-leave filter or one active person chosen in TfCerePersoaneActive; before 2019 it reads
// them into the old layout's section tables and opens their listing (TfAnexa12).

#include "ground/ui/BaseDialog.h"

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/ValidationTool.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; class Textra_dm; class Dataset; }
namespace rr::preview { class Report; }
namespace rr::declarations::d112annexes {
class TqPagina1; class TqPagina1_2017; class TqPagina2; class TqPagina2_2017; class TqPagina3; class TqPagina3_2017; class TqPagina3_2019;
}
namespace Ui { class TfDeclUnica; }

namespace rr::declarations::d112 {

class TfErori;
class TfDecedati;
class TfArhiva;
class TfCerePersoaneActive;
class TfAnexa12;

class TfDeclUnica : public rr::BaseDialog, private RunHost, private ValidationHost {
    Q_OBJECT
public:
    TfDeclUnica(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfDeclUnica() override;

    Ui::TfDeclUnica* ui() const { return ui_.get(); }

    // The choice of the look-back months (the program's choice dialog; tests answer here).
    std::function<std::optional<int>(const std::vector<std::string>&)> chooseOption;
    // The output folder from the folder dialog, starting at the given one.
    std::function<std::optional<std::string>(const std::string&)> askFolder;
    // The wait window around a run, and the stage it is at.
    std::function<void(bool shown)> waitWindow;
    std::function<void(const std::string& stage)> waitStage;

    // The error window (the program's long-lived one; a window of the form's own when unset).
    TfErori* errorWindow = nullptr;
    // The deceased persons' form of "Defalcare ajutor deces" (a form of the form's own when unset).
    TfDecedati* deceasedWindow = nullptr;
    // The archive of "Arhiva" (a form of the form's own when unset).
    TfArhiva* archiveWindow = nullptr;
    // The active persons' picker of the insured persons' annex (the program's, registered after
    // the form; a form of the form's own when unset).
    TfCerePersoaneActive* personWindow = nullptr;
    // The listing of the old layout's annex 1.2 (the program's; a form of the form's own when unset).
    TfAnexa12* annex12Window = nullptr;
    // The medical-leave filter of the insured persons' annex for all persons: 0 "All", 1 "No to
    // All" (persons without medical leave), 2 "Yes to All" (only those with); nothing when the
    // question is closed without a button (a message box of the form's own when unset).
    std::function<std::optional<int>()> askLeaveFilter;
    // The preview of the printed pages (the program's one preview; tests answer here).
    std::function<void(rr::preview::Report&)> preview;
    // The report runner of the designed reports (the program's; tests answer here).
    // Its inputs ("param1" ... "param100") go with the call.
    std::function<void(const std::string& file, const std::vector<rr::data::Dataset*>& datasets,
                       const std::map<std::string, std::string>& inputs)>
        runReport;
    // The document number of annex 10: the kept text of the choice dialog's input (which starts
    // as "Nr.document") after OK, nothing after a cancel.
    std::function<std::optional<std::string>()> askDocumentNumber;
    // The folder of the CD burner (the per-user "AppPath" of CDBurnerXP; tests answer here).
    std::function<std::string()> burnerFolder;

    // The output folder of the form's showing (d112Dir, then what the clerk chose).
    const std::string& outputFolder() const { return folder_; }
    // The last run's result (empty before the first).
    const std::optional<RunResult>& lastRun() const { return last_; }
    // The last validation's outcome (empty before the first).
    const std::optional<ValidationOutcome>& lastValidation() const { return validation_; }

    void JvXPButton1Click();             // "Genereaza Declaratie 112"
    void JvXPButton6Click();             // "Salveaza"
    void Button2Click();                 // "&Initializare": the period's obligation rows, amounts 0
    void SetObligationEditMode(bool editing);
    void cbClick();
    void cdClick();                      // "Inscriptioneaza CD"
    void Button3Click();                 // "Defalcare ajutor deces"
    void Button1Click();                 // "Arhiva"
    void JvXPButton2Click();             // "Listeaza Anexa 1.1" "A-B": page 1 of the saved file
    void JvXPButton4Click();             // "Listeaza Anexa 1.1" "C-D": page 2 of the saved file
    void JvXPButton5Click();             // "Listeaza Anexa 1.1" "E-F": page 3 of the saved file; from 2022 annex 10
    void JvXPButton3Click();             // "Anexa 1.2": the insured persons of the saved file
    void JvXPButton7Click();             // "Anexa 1.1": the employer's view of the saved file (from 2019)

    // The employer's pages, made with the form and kept while it lives.
    d112annexes::TqPagina1& qPagina1() { return *qPagina1_; }
    d112annexes::TqPagina1_2017& qPagina1_2017() { return *qPagina1_2017_; }
    d112annexes::TqPagina2& qPagina2() { return *qPagina2_; }
    d112annexes::TqPagina2_2017& qPagina2_2017() { return *qPagina2_2017_; }
    d112annexes::TqPagina3& qPagina3() { return *qPagina3_; }
    d112annexes::TqPagina3_2017& qPagina3_2017() { return *qPagina3_2017_; }
    d112annexes::TqPagina3_2019& qPagina3_2019() { return *qPagina3_2019_; }

    static constexpr const char* kTurnoverWarning = "Atentie la cifra de afaceri!";
    static constexpr const char* kLastYearWarning = "Atentie la cifra de afaceri a anului trecut!";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void recomputeShare(const char* construction, const char* total, const char* share);
    void setRunning(bool running);
    void holdMonthRows();
    // The period's obligation rows before a run: made when the table has none, replaced on a
    // Yes when they are another period's; false when the run cannot go on.
    bool obligationRowsReady();
    // Reads the saved file back into page 1 (first) or page 2 of the period and previews it.
    void listEmployerPage(bool first);
    // The saved file of the working month into doc; false, told, when it is missing or no declaration.
    bool loadSavedDeclaration(d112::DeclarationDocument& doc, const char* missing = nullptr);
    void annex10();
    // "Anexa 1.2" before 2019: the file's persons into the section tables, then their listing.
    void oldLayoutAnnex12(const d112::DeclarationDocument& doc);
    void run(const std::string& file, const std::vector<rr::data::Dataset*>& datasets, const std::map<std::string, std::string>& inputs);
    void showPage(rr::preview::Report& page);
    // RunHost
    void begin() override;
    void end() override;
    void progress(const std::string& stage) override;
    std::optional<int> choose(const std::vector<std::string>& options) override;
    std::optional<std::string> chooseFolder(const std::string& initial) override;
    // ValidationHost
    void pump() override;
    void showErrors(const std::string& caption, const std::vector<std::string>& lines) override;

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    std::unique_ptr<Ui::TfDeclUnica> ui_;
    std::string folder_;
    std::optional<RunResult> last_;
    std::optional<ValidationOutcome> validation_;
    std::string pdf_;   // the PDF the CD burns
    TfErori* ownErrors_ = nullptr;
    TfDecedati* ownDeceased_ = nullptr;
    TfArhiva* ownArchive_ = nullptr;
    TfCerePersoaneActive* ownPersons_ = nullptr;
    TfAnexa12* ownAnnex12_ = nullptr;
    bool running_ = false;
    bool editingRow_ = false;
    std::unique_ptr<d112annexes::TqPagina1> qPagina1_;
    std::unique_ptr<d112annexes::TqPagina1_2017> qPagina1_2017_;
    std::unique_ptr<d112annexes::TqPagina2> qPagina2_;
    std::unique_ptr<d112annexes::TqPagina2_2017> qPagina2_2017_;
    std::unique_ptr<d112annexes::TqPagina3> qPagina3_;
    std::unique_ptr<d112annexes::TqPagina3_2017> qPagina3_2017_;
    std::unique_ptr<d112annexes::TqPagina3_2019> qPagina3_2019_;
    bool listingF_ = false;   // the click guard of "E-F"
};

} // namespace rr::declarations::d112
