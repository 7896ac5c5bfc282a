#pragma once
// The secondment periods of one employee ("Actualizare detasare"), rows of detasat through
// the query qdetasat: the list of periods, the navigator, and the panel of the row with its
// kind of secondment; kinds 1 and 2 (inside Romania) show the other employer's fiscal code
// (panelx), kinds 3 to 6 (across borders) the state and contribution data (panely).
//
// A new row starts as kind 1, from the first to the first day of the working month, state
// "RO" of kind 1 with the agreement ticked and the contribution flags copied from the
// employee. The record rules call ShowDetachmentPanel whenever another row becomes current.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class Tfdetasati; }
namespace rr::controls { class FieldDataLink; }

class QDateEdit;

namespace rr::personnel {

class Tfdetasati : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    explicit Tfdetasati(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~Tfdetasati() override;

    // Shows panelx for kinds 1 and 2, panely for any other kind and with no kind.
    void ShowDetachmentPanel();
    // The employee record's "Detasare": the periods of the current employee of tPersonal,
    // with the country list, shown modally; both datasets are closed afterwards.
    void OpenForCurrentEmployee();

    Ui::Tfdetasati* ui() const { return ui_.get(); }

protected:
    void afterEditStart(QAbstractButton*) override;
    void beforePost() override;
    rr::data::Value formMember(const std::string& member, const std::vector<rr::data::Value>& args) override;

private:
    void kindChosen();
    void bindDate(QDateEdit* edit, rr::controls::FieldDataLink& link, const char* field);

    std::unique_ptr<Ui::Tfdetasati> ui_;
    std::unique_ptr<rr::controls::FieldDataLink> delaLink_, panalaLink_;
    bool writingDate_ = false;
};

} // namespace rr::personnel
