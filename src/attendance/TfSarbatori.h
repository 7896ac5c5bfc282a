#pragma once
// The public-holiday calendar: one month as weeks of Monday to Sunday, holidays painted red,
// Saturdays and Sundays sky blue and other days green; a double-click on a day makes it a
// holiday or an ordinary day again, after a question. The list (public.zile_sarbatori) is
// shared by every company of the installation and written at once.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfSarbatori; }

namespace rr::attendance {

class TfSarbatori : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSarbatori(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSarbatori() override;

    Ui::TfSarbatori* ui() const { return ui_.get(); }

    int month = 1, year = 2000;   // the month on display

    void FillMonth(int m, int y);
    void ToggleHoliday(int day);
    void Button1Click();   // ">"
    void Button2Click();   // "<"
    void sg1DblClick();

    static const QColor kHoliday, kWeekend, kOrdinary, kPanel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSarbatori> ui_;
};

} // namespace rr::attendance
