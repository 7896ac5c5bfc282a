#pragma once
// The piece-work operations (operatii), each with its value per unit of work and the section
// it belongs to; the piece-work entry of the timesheets picks its operations from them.
// Opened from the maintenance menu ("Operatii acord").

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfActualizareOperatii; }

namespace rr::reference {

class TfActualizareOperatii : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfActualizareOperatii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfActualizareOperatii() override;

    Ui::TfActualizareOperatii* ui() const { return ui_.get(); }

protected:
    void onShow() override;

private:
    std::unique_ptr<Ui::TfActualizareOperatii> ui_;
};

} // namespace rr::reference
