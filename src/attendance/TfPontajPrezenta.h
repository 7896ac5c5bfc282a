#pragma once
// "Pontaj prezenta": the daily attendance sheet of one section and the working month, over the
// report module's tPrezenta as its opener filtered it. One row per person, the hours and the
// cause code of each of the 31 days, the month's totals. Holidays show blue, weekends red.
// F11 (or its link) opens the options menu, F12 (or its link, or the grid's pop-up item) the
// per-day edit of the day under the current cell; Esc closes. The box "recalculeaza totaluri"
// arms the after-post totals rule of the rows and is kept in app.ini. A day's cause cell offers
// the attendance codes in a drop-down list; Ctrl+Delete deletes the current row after a
// confirmation; the names stay in view while the days scroll.

#include "ground/ui/BaseDialog.h"

#include <QColor>
#include <QStringList>

#include <functional>
#include <memory>

class QMenu;
class QTableView;

class QProgressBar;
namespace Ui { class TfPontajPrezenta; }
namespace rr::data { class Tdm; }

namespace rr::attendance {

class TfPontajPrezenta : public rr::BaseDialog {
    Q_OBJECT
public:
    TfPontajPrezenta(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfPontajPrezenta() override;
    Ui::TfPontajPrezenta* ui() const { return ui_.get(); }
    // The sheet's progress bar, which the listings shown from its menu fill.
    QProgressBar* progressBar() const;

    // The options menu (F11) and the per-day edit of a day (F12); unset: nothing happens.
    std::function<void()> openMenu;
    std::function<void(int day)> dayDetail;

    // The after-post totals rule runs only while this is set; bulk writes clear it.
    bool RecalcAllowed = true;
    // Set only while the per-day edit posts the row.
    bool DayEditPosting = false;

    // The grid column in the numbering of the rules: 0 the row indicator, 1 nume, 2 prenume,
    // 2d + 1 the hours and 2d + 2 the code of day d.
    int CurrentColumn() const;
    // The day of the current cell when it is a day's hours cell, else 0.
    int CurrentDay() const;
    // The colour a day's two columns show (blue holiday, red weekend, else the designed one).
    QColor DayColour(int day) const;
    // Reads the rows again and puts the focus in the grid.
    void RefreshGrid();
    // Runs the per-day edit of the current cell (nothing when it is not a day's hours cell).
    void EditDay();

    // The attendance codes the cause cells offer (causale, as its dataset orders them).
    QStringList AttendanceCodes() const;
    // Ctrl+Delete: the current row deleted after a confirmation (a visitor is refused).
    void DeleteCurrentRow();
    // The first two columns (the names) stay in view while the days scroll.
    bool FrozenColumnsShown() const;

    static constexpr const char* kIniKey = "RecalcurareTotaluri";

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colourDays();
    void setColumnColour(int column, const QColor& colour);
    std::string iniPath() const;
    void freezeNames();
    void placeFrozen();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfPontajPrezenta> ui_;
    std::vector<QColor> designed_;
    std::vector<QColor> colours_;
    QMenu* popup_ = nullptr;
    QTableView* frozen_ = nullptr;
};

} // namespace rr::attendance
