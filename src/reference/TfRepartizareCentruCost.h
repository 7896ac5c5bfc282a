#pragma once
// One employee's periods booked to cost centres (repartizare_centre), shown for the working
// month as a day grid: one row per period overlapping the month (clipped to it), one column per
// day, the days covered marked "X" and each column coloured by the weekend (red), a public
// holiday (blue) or the centre of the last period marking it (white when none). The grid is
// built in memory each time the periods change. Opened from the attendance sheet's menu
// ("&Setare centre de cost") on the person of the sheet's current row.
//
// "&Adauga", "&Modifica" open the edit panel on a new or the current period; "&De acord"
// stores it when its start is not after its end and it names a centre; "&Sterge" deletes after
// the two questions. The two copy buttons replace the periods of the other persons of the
// person's section, or of the person's team, by copies of the person's periods, after two
// questions and in one transaction; the team's is disabled for a person without a team.

#include "ground/ui/BaseDialog.h"

#include "reference/CostCentres.h"

#include <memory>
#include <string>

namespace Ui { class TfRepartizareCentruCost; }
namespace rr::data { class Tdm; class Textra_dm; }

namespace rr::reference {

class ReferenceEditor;

class TfRepartizareCentruCost : public rr::BaseDialog {
    Q_OBJECT
public:
    TfRepartizareCentruCost(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfRepartizareCentruCost() override;

    // The person the window shows; set before it is shown.
    void setPerson(long long idpers) { idpers_ = idpers; }
    long long person() const { return idpers_; }
    // The cost-centres editor Ins in the centre list opens (none: Ins does nothing).
    void setCentresEditor(ReferenceEditor* editor) { centres_ = editor; }

    Ui::TfRepartizareCentruCost* ui() const { return ui_.get(); }
    const DayGrid& grid() const { return grid_; }
    bool editing() const { return editing_; }

    // The buttons' commands.
    void Add();
    void Change();
    void Delete();
    void Save();
    void CopyToSection() { copy(CopyScope::Section); }
    void CopyToTeam() { copy(CopyScope::Team); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetEditMode(bool editing, bool reload);
    void LoadDayGrid();
    void loadCentres(long long select);
    void copy(CopyScope scope);
    long long currentPeriod() const;

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    std::unique_ptr<Ui::TfRepartizareCentruCost> ui_;
    ReferenceEditor* centres_ = nullptr;
    long long idpers_ = 0;
    std::string nume_, prenume_;
    long long idsectie_ = 0, idformatie_ = 0;
    DayGrid grid_;
    bool editing_ = false;
    long long editedId_ = 0;   // 0: a new period
};

} // namespace rr::reference
