#pragma once
// The localities of the employees' addresses (localitati), each in its county. Opened from the
// modules menu ("Localitati") and, in the add mode, by the locality lookup of the personal data.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfActualizareLocalitati; }

namespace rr::reference {

class TfActualizareLocalitati : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfActualizareLocalitati(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfActualizareLocalitati() override;

    Ui::TfActualizareLocalitati* ui() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::TfActualizareLocalitati> ui_;
};

} // namespace rr::reference
