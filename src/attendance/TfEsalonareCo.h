#pragma once
// The holiday-pay spread window: the holiday leave of the current pay line spread over the
// working month and up to three following months, with the gross pay and the advance of each
// part. Opened modally by the timesheet over qSalarizare in edit mode; it leaves its results in
// that row and never saves it (the timesheet confirms or cancels the line afterwards).

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/Decimal.h"
#include "ground/ui/BaseDialog.h"

#include <memory>

class QLineEdit;
namespace rr::data { class Tdm; }
namespace Ui { class TfEsalonareCo; }

namespace rr::attendance {

class TfEsalonareCo : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfEsalonareCo(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfEsalonareCo() override;

    Ui::TfEsalonareCo* ui() const { return ui_.get(); }

    // Holiday pay of one day (kept from the last total entered) and the kept deductions of the
    // working month (recomputed at every showing).
    rr::Decimal medieZilnicaCo;
    long long retineriPastrate = 0;

    // What leaving the total and leaving the days of row k (0 to 3) do; the window calls them
    // when the focus leaves those fields. False when the value was refused (the focus goes back).
    bool TotalLeft();
    bool DaysLeft(int k);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* daysEdit(int k) const;
    void ensureEditing();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfEsalonareCo> ui_;
    bool inHandler_ = false;
};

} // namespace rr::attendance
