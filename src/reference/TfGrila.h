#pragma once
// The salary grid of the jobs (functii) for the public-sector pay regimes: each job with its
// step, kind of staff, studies, norm hours, the grid's lowest and highest coefficient and
// amount, reference salary and order in the staffing statements. The same table as the jobs
// editor, with all its grid columns. Opened from the modules menu ("Nomenclator functii") and,
// in the add mode, by the job lookup of the employee record. A step typed in the step lookup
// that is not in the list is offered to the hierarchy-steps editor.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfGrila; }

namespace rr::reference {

class TfGrila : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfGrila(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfGrila() override;

    // The hierarchy-steps editor that takes a step typed in the step lookup and missing from
    // its list; without one the lookup only completes from the list.
    void setStepsEditor(ReferenceEditor* editor);

    Ui::TfGrila* ui() const { return ui_.get(); }

protected:
    void beforePost() override;
    void onShow() override;

private:
    std::unique_ptr<Ui::TfGrila> ui_;
};

} // namespace rr::reference
