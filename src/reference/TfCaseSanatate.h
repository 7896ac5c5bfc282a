#pragma once
// The health-insurance houses (casesanatate) to which the employees are insured: name, the
// base-house switch, the contract, the address, the abbreviation of the declarations and the
// representatives. Opened from the special-operations menu ("Case de sanatate") and, in the
// add mode, by the house lookups of the employee record, the social-aid beneficiaries and the
// conventions.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfCaseSanatate; }

namespace rr::reference {

class TfCaseSanatate : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfCaseSanatate(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCaseSanatate() override;

    Ui::TfCaseSanatate* ui() const { return ui_.get(); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::TfCaseSanatate> ui_;
};

} // namespace rr::reference
