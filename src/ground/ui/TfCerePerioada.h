#pragma once
// The period prompt "Calcul prime": the combos `luna1` ("De la luna") and `luna2` ("Pana la
// luna"), both listing the months from January to the working month and both set to the working
// month when shown, and the edit `procent` ("Procent", designed "2", followed by "%"). The
// switch HidePercent hides the percent, its label and its sign while it is true. "&De acord"
// gives OK only for a period whose last month is not before the first (else the focus goes to
// "De la luna") and, with the percent shown, a percent that is a decimal number (else
// "Introduceti o valoare numerica!" and the focus on it); "Re&nunta" and Esc give Cancel;
// Enter moves to the next control. fromMonth() and toMonth() give the months (1 to 12).

#include "ground/WorkingMonth.h"
#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfCerePerioada; }

namespace rr {

class TfCerePerioada : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCerePerioada(WorkingMonth month, QWidget* parent = nullptr);
    ~TfCerePerioada() override;

    bool HidePercent = false;

    int fromMonth() const;
    int toMonth() const;
    QString percent() const;
    Ui::TfCerePerioada* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void confirm();

    WorkingMonth month_;
    std::unique_ptr<Ui::TfCerePerioada> ui_;
};

} // namespace rr
