#pragma once
// "Sume alte perioade": the other sums of the persons of one section in the working month. The
// persons (qPersonal, `denumire`) on the left; the chosen person's sums of the month
// (qAlteSume: start, end and kind) on the right, each added, changed and deleted through
// tAlteSume in the panel Panel3: the kind, the sum, the period it belongs to, the four
// contributions of a court decision (DBEdit3..6 with Label8..11, shown only for kind 10) and
// "e prima de vacanta" (DBCheckBox1, shown only for kind 40). "Modifica" and "Sterge" are enabled
// only when the person has sums. A visitor may look, not write.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfAlteSume; }

namespace rr::payroll {

class TfAlteSume : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfAlteSume(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfAlteSume() override;

    // The persons of the section ordered by nume, prenume, each with `denumire` (nume, a blank,
    // prenume): qPersonal's text for the section.
    static std::string PersonsSql(const std::string& prefixSchema, long long sectionId);
    // Opens qPersonal on the section and tAlteSume, shows the window modally, closes both.
    int ShowForSection(long long sectionId);

    // The buttons' actions (also for the tests): add, change, delete, save, cancel.
    void Adauga();
    void Modifica();
    void Sterge();
    void DeAcord();
    void Renunta();

    Ui::TfAlteSume* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readSums();
    void personChanged();
    void sumChanged();
    void applyToggles();
    void setEditing(bool on);
    long long personId() const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfAlteSume> ui_;
    bool editing_ = false;
};

} // namespace rr::payroll
