#pragma once
// The thirteenth salary's bases window:
//
// TfSal13      "Date salariul al 13-lea": the employees of a section (the query tSal13 over
//              calcul_date_sal13, bound by the opener) with their twelve monthly bases of the
//              year in the edit `an`. Enter in the grid edits the current employee: the grid
//              disabled, the group "Date..." shown with the twelve months (those before the
//              month of hire disabled in the year of hire, the focus on the month of hire, else
//              on "Ianuarie"). "&De acord" saves the twelve months in one transaction (every
//              text must be a whole number: otherwise the conversion error, the group stays open
//              and the focus goes to that month, nothing written); "Re&nunta" and Esc in a
//              month leave the edit. A visitor may look, not save. Esc in the year or the grid
//              closes the window; leaving the year (not empty) lists that year's bases.

#include "data/Dataset.h"
#include "ground/ui/BaseDialog.h"

#include <array>
#include <memory>

class QLineEdit;
class QPushButton;
class QGroupBox;
class QWidget;

namespace rr::data { class Tdm; }
namespace rr::controls { class VeskoGrid; }
namespace Ui { class TfSal13; }

namespace rr::payschemes {

class TfSal13 : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSal13(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSal13() override;

    Ui::TfSal13* ui() const { return ui_.get(); }

    // The bases of the section, bound and opened by the opener.
    rr::data::Query tSal13;

    rr::controls::VeskoGrid* dbg() const { return dbg_; }
    QLineEdit* an() const { return an_; }
    QLineEdit* luna(int j) const { return luna_[size_t(j - 1)]; }   // 1 to 12
    QGroupBox* group() const { return group_; }
    QWidget* panel() const { return panel_; }
    QPushButton* j1() const { return j1_; }
    QPushButton* j2() const { return j2_; }

    // The commands of the window.
    void StartEdit();   // Enter in the grid
    void Save();        // "&De acord"
    void CancelEdit();  // "Re&nunta"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void browsing();
    void yearLeft();
    void reread();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSal13> ui_;
    rr::controls::VeskoGrid* dbg_ = nullptr;
    QLineEdit* an_ = nullptr;
    std::array<QLineEdit*, 12> luna_{};
    QGroupBox* group_ = nullptr;
    QWidget* panel_ = nullptr;
    QPushButton* j1_ = nullptr;
    QPushButton* j2_ = nullptr;
    long long editing_ = 0;
};

} // namespace rr::payschemes
