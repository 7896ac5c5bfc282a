#pragma once
// The takeovers menu "Preluari" of the modules menu: the one-off movements of data into the open
// company, one hot-key button each, in a grid of four columns and five rows: the whole-company
// takeovers from the DOS programs' record files (1, 2, 3), the schools edition's archives into
// the staff (F), the earlier period (E), the ready-made bonus schemes (5, 7, 9, B) and the repairs
// of pay data (C, H, J); the movements whose work comes in later versions, and the buttons that
// have none, are shown disabled.
//
// While a takeover writes, the form is covered (its buttons and hot keys do nothing) and the thin
// bar along its top advances.

#include "exchange/OrbenTakeover.h"
#include "shell/ui/MenuForm.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QProgressBar;

namespace rr::data { class Tdm; }

namespace rr::exchange {

class TfModulPreluari : public rr::MenuForm {
    Q_OBJECT
public:
    explicit TfModulPreluari(rr::data::Tdm& dm, QWidget* parent = nullptr);

    // The folder of the DOS record files, given the folder the dialog proposes first (the folder
    // dialog unless a test gives its own).
    std::function<std::string(const std::string& start)> askFolder;
    // The tax-card file (the open-file dialog unless a test gives its own); empty: given up.
    std::function<std::string()> askFile;
    // The earlier period of the same company (the period picker unless a test gives its own):
    // the chosen company's schema, month and year; nothing when the user gave up.
    struct Period {
        std::string schema;
        int luna = 0, anul = 0;
    };
    std::function<std::optional<Period>()> pickEarlierPeriod;
    // The month up to which the archives are taken (the one-number prompt in its month mode);
    // nothing when the user gave up.
    std::function<std::optional<int>()> askMonth;
    // What happens after a committed whole-company takeover, once the restart was told: the
    // program's end (a test watches it instead).
    std::function<void()> endProgram;

    QProgressBar* progressBar() const { return pb_; }

    static constexpr const char* kFolderStart = "c:\\fir\\fir01";

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeOverOrben();
    void takeOverTimpra();
    // The frame of a whole-company takeover once its files were read: the notes asked about, the
    // form covered while the writer runs, the failure shown, or the restart told.
    void runWholeCompany(const std::vector<std::string>& notes, int persons,
                         const std::function<void(const std::function<void(int, int)>&)>& write);
    void takePreviousMonth();
    void takeOverTaxCards();
    // Runs a whole-company takeover with the form covered and the bar advancing; after a
    // commit tells the restart and ends the program. False when it did not happen (told).
    bool runTakeover(int total, const std::function<void(const TakeoverProgress&)>& work);
    void takeOverSchools();
    void takeOverSchoolsArchives();
    void loadBonusScheme(int scheme);
    // A repair under the wait window, its failure shown.
    void repair(const char* question, const std::function<void()>& work);

    rr::data::Tdm& dm_;
    QProgressBar* pb_ = nullptr;
};

} // namespace rr::exchange
