#pragma once
// The sick-pay calculation base window: each employee's contribution record of the twelve
// months before the working month (month, year, contribution days, working days, base), entered
// by hand or taken over from the saved pay lines, and printed as the contribution-period
// statement. Opened from the maintenance menu for the employees of one section (a grid to pick
// the employee, then Enter to edit), or from the certificates window for one employee straight
// into editing (pentruCertificat), closing when the record is confirmed or cancelled.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "attendance/LeaveReports.h"
#include "shell/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfBazaCm; }

namespace rr::attendance {

class TfBazaCm : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfBazaCm(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfBazaCm() override;

    Ui::TfBazaCm* ui() const { return ui_.get(); }

    // Set by the opener before each showing: true from the certificates window.
    bool pentruCertificat = false;
    // Where the statement goes (the program's preview; tests write a PDF).
    ShowReport showReport;

    bool editing() const { return editing_; }
    // The steps of the window, as its keys and buttons run them.
    void EnterEdit();
    void DeAcord();
    void Renunta();
    void PreluareAutomata();
    void ListeazaStagiu();

    static constexpr const char* kCaption = "Baza calcul concedii medicale";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void leaveEdit();
    void locateBase(bool create);
    long long currentPerson() const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfBazaCm> ui_;
    bool editing_ = false;
};

} // namespace rr::attendance
