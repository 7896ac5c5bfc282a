#pragma once
// "Deschidere luna": closes the working month and opens the next. The company is backed up
// first (automatically, into the backup folder); when the backup was not made the user says
// whether to close without it. The close itself (MonthClose) runs on a thread of its own with
// its own connection, so the window repaints and shows each step ("Pasul 1 din 3"...), the
// person reached and the step's progress. After the commit the program moves to the new month
// and every data module is bound to it; after a failure nothing was written, the program stays
// on the closing month and the form can close again.

#include "admin/CompanyBackup.h"
#include "payroll/MonthClose.h"
#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <string>

namespace Ui { class TfDescluna; }
namespace rr::data {
class DataModules;
class Tdm;
}

namespace rr::payroll {

inline constexpr const char* kCloseWithoutBackup =
    "Salvarea automata a datelor nu a fost facuta!\nDoriti inchiderea lunii fara salvare?";
inline constexpr const char* kRereadMonth = "Doriti recitirea lunii de lucru a firmei?";

class TfDescluna : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfDescluna(rr::data::DataModules& modules, QWidget* parent = nullptr);
    ~TfDescluna() override;

    Ui::TfDescluna* ui() const { return ui_.get(); }

    void FormShow();
    void j1Click();   // De acord: the close
    void j2Click();   // Renunta

    // The message the close ends with: the month closed and the new working month.
    static std::string MonthClosedMessage(const rr::data::Tdm& dm, int luna, int anul, const MonthCloseResult& r);

    bool running() const { return running_; }
    int lunaNoua() const { return lunaNoua_; }
    int anulNou() const { return anulNou_; }

    // The automatic backup (default: SaveBackup in its automatic mode); tests replace it.
    std::function<rr::admin::BackupOutcome()> backup;
    // After the program moved to the new month (the main window's title panels).
    std::function<void()> afterMonthChanged;
    // Called on the window's thread with each progress report shown (tests watch it).
    std::function<void(const MonthCloseProgress&)> onProgress;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void showProgress(const MonthCloseProgress& p);

    rr::data::DataModules& modules_;
    std::unique_ptr<Ui::TfDescluna> ui_;
    int lunaNoua_ = 0, anulNou_ = 0;
    bool running_ = false;
    bool closeRequested_ = false;
};

} // namespace rr::payroll
