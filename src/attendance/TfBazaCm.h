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
#include "attendance/BaseRowWindow.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfBazaCm; }

namespace rr::attendance {

class TfBazaCm : public BaseRowWindow {
    Q_OBJECT
public:
    explicit TfBazaCm(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfBazaCm() override;

    Ui::TfBazaCm* ui() const { return ui_.get(); }

    // Set by the opener before each showing: true from the certificates window.
    bool pentruCertificat = false;
    // Where the statement goes (the program's preview; tests write a PDF).
    ShowReport showReport;

    // The steps of the window beside editing, as its buttons run them.
    void PreluareAutomata();
    void ListeazaStagiu();
    // The six months before the working month written into the first positions of the record
    // being edited, when it holds no month at all; false when it holds some.
    bool ProposeBaseMonths();

    static constexpr const char* kCaption = "Baza calcul concedii medicale";

protected:
    void showEvent(QShowEvent* event) override;
    QWidget* lastField() const override;
    std::string editCaption() const override { return "Baza medicale pentru : "; }
    void editStarted() override;
    void editRefused() override;
    void editEnded() override;

private:
    std::unique_ptr<Ui::TfBazaCm> ui_;
};

} // namespace rr::attendance
