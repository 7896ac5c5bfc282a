#pragma once
// "Viramente": what the company owes the budgets for the working month. On the left the
// sections of an active kind, ticked; on the right the scope (all, employees, collaborators,
// a work point or funding source, a cost centre), the month's average staff number and FAMBP
// debit (stored in the month's parameters when the edit is left) and the outputs: the list of
// contributions, the persons whose base was raised to the minimum, the reductions report, the
// average staff number, the cumulation file and the accounting note of the month (computed
// anew at each click: its preview, notecar.txt and the export note.csv). The list of one note type
// (through the note-type picker); the recapitulation of the ticked sections (all of them or one work point's); "Declaratie unica 112" opens the
// monthly declaration's form when the program gave it.
//
// Every output computes the month anew from the ticks of the moment; nothing is kept in the
// database between two runs, so two clerks computing different sections never meet. The list
// of raised bases shows the persons of the last computation of this window.
//
// Keys of the section list and the scope: Enter prints the list, Esc closes, the keypad's *
// ticks every section and its - clears them.

#include "ground/ui/BaseDialog.h"

#include "contributions/AverageStaff.h"
#include "contributions/Contributions.h"
#include "contributions/NoteFiles.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace rr::data { class Tdm; class Textra_dm; }
namespace rr::preview { class Report; }
namespace Ui { class TfViramente; }

namespace rr::contributions {

class TfViramente : public rr::BaseDialog {
    Q_OBJECT
public:
    TfViramente(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfViramente() override;

    Ui::TfViramente* ui() const { return ui_.get(); }

    // Hands a report to the preview (the program's banded preview; tests keep the report).
    std::function<void(rr::preview::Report&)> preview;
    // "Fond handicap calculat la 3000" or at the minimum wage: true for 3000. Asked only when
    // the month falls under the ordinance and the average staff is 50 or more.
    std::function<bool(const std::string& minimumWageText)> chooseHandicapAt3000;
    // The folder the cumulation file goes to; nothing: the save stops.
    std::function<std::optional<std::string>()> askFolder;
    // Opens the monthly declaration's form ("Declaratie unica 112"); the button is enabled
    // only when it is set.
    std::function<void()> openDeclaration;
    // The company code and the document date of note.csv ("Export note contabile"); nothing:
    // the export stops.
    struct NoteExport {
        std::string companyCode;
        int day = 1, month = 1, year = 2000;
    };
    std::function<std::optional<NoteExport>(const std::string& defaultCode)> askNoteExport;
    // The note-type picker of "Afiseaza viramente pe proiecte/note": the chosen note type's id
    // and name, nothing when cancelled. The button is enabled only when it is set.
    struct NoteType {
        long long id = 0;
        std::string denumire;
    };
    std::function<std::optional<NoteType>()> pickNoteType;
    // "Ordine de plata": the register of the month's payment orders; enabled only when set.
    std::function<void()> openPaymentOrders;

    // The ids of the ticked sections, in the order of the list.
    std::vector<long long> tickedSections() const;
    // The scope chosen (0 all, 1 employees, 2 collaborators, 3 work point, 4 cost centre).
    int scope() const;
    // The last computation (empty before the first).
    const std::optional<ContributionResult>& lastResult() const { return last_; }

    // The buttons' commands.
    void ShowList();                 // "Afiseaza lista viramente"
    void ShowNoteTypeList();         // "Afiseaza viramente pe proiecte/note"
    void ShowRecapitulation();       // "Afiseaza situatie recapitulativa"
    void ShowRaisedBases();          // "Persoane sub incidenta OG3/2018"
    void ShowReductions();           // "Afiseaza viramente diminuari (Ordin 1933/2010)"
    void ComputeAverageStaff();      // "Calculeaza!"
    void SaveForCumulation();        // "Salveaza pentru cumulare"
    void SelectWorkPointSections();  // "Selecteaza sectiile !"
    void ScopeClicked(int item);
    void ShowNote();                 // "&Afiseaza nota contabila"
    void ExportNote();               // "Export nota contabila"
    TqrNoteContabile& noteReport() { return noteReport_; }

    static constexpr const char* kNotNumeric = "Introduceti o valoare numerica!!!";
    static constexpr const char* kAverageQuestion = kAverageStaffQuestion;
    static constexpr const char* kNoWorkingDays = "Luna de lucru nu are zile lucratoare: nu este nimic de calculat.";
    static constexpr const char* kNoteWithoutLines =
        "Nota contabila a firmei nu are inca nicio linie (obligatie si conturi).\n"
        "Doriti initializarea notelor contabile acum?";
    static constexpr const char* kNoteWithoutLinesHelp =
        "Nota contabila nu are linii: rulati \"Initializare note contabile\" din \"Operatii speciale\", "
        "apoi afisati din nou nota.";
    static constexpr const char* kNoteCarFailed = "Eroare la salvarea fisierului notecar.txt !!!";
    static constexpr const char* kNoRaisedBase = "In ultimul calcul nicio persoana nu are baza majorata.";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Section {
        long long id = 0;
        int tip = 0;
        long long workPoint = 0;
    };
    // A computation of the ticked sections for the scope; nothing (after a message) when it
    // cannot be made.
    std::optional<ContributionResult> compute();
    // The month value of an edit stored in the month's parameters column when it changed.
    void storeMonthValue(const char* column, QLineEdit& edit, std::string& stored);
    void fillChoices();
    // Runs one command at a time; a click during a run is ignored.
    void once(const std::function<void()>& command);
    // The note of the month computed anew (a visitor gets it as last computed); whether it is
    // split by note types.
    bool computeNote();

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    std::unique_ptr<Ui::TfViramente> ui_;
    std::vector<Section> sections_;
    std::optional<ContributionResult> last_;
    std::string storedNrMediu_, storedDebit_;
    bool busy_ = false;
    TqrNoteContabile noteReport_;
};

// The number typed in an edit, with a comma or a point as the decimal separator; nothing for a
// text that is not a number.
std::optional<rr::Decimal> ParseTypedNumber(const std::string& text);

} // namespace rr::contributions
