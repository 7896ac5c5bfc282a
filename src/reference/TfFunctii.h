#pragma once
// The jobs of the company (functii) for the pay regimes without a salary grid: name,
// hierarchy step, reference salary and whether the job is a management position. Opened from
// the modules menu ("Nomenclator functii") and, in the add mode, by the job lookup of the
// employee record. A step typed in the step lookup that is not in the list is offered to the
// hierarchy-steps editor.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfFunctii; }

namespace rr::reference {

class TfFunctii : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfFunctii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfFunctii() override;

    // The hierarchy-steps editor that takes a step typed in the step lookup and missing from
    // its list; without one the lookup only completes from the list.
    void setStepsEditor(ReferenceEditor* editor);

    Ui::TfFunctii* ui() const { return ui_.get(); }

protected:
    void beforePost() override;
    void onShow() override;

private:
    std::unique_ptr<Ui::TfFunctii> ui_;
};

} // namespace rr::reference
