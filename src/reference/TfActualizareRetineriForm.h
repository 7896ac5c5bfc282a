#pragma once
// The deduction types and net rights of the company (retineri) with their switches. Opened
// from the maintenance menu ("Definire retineri / Drepturi nete"). The obligation that every
// type not taken from the advance has is kept in step by the deductions' record rules.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfActualizareRetineriForm; }

namespace rr::reference {

class TfActualizareRetineriForm : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfActualizareRetineriForm(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfActualizareRetineriForm() override;

    Ui::TfActualizareRetineriForm* ui() const { return ui_.get(); }

    // Leaving "suma esalonata pe luni" ticked ticks "se pastreaza luna urmatoare".
    void DBCheckBox5Exit();

protected:
    void hideEvent(QHideEvent* event) override;
    std::optional<std::string> deleteRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfActualizareRetineriForm> ui_;
};

} // namespace rr::reference
