#pragma once
// The per-day detail of one person's day of the attendance sheet: hours within the norm, the two
// kinds of overtime, unexcused, night, paid leave of absence, stop-production and late hours and
// up to three time intervals, all bound to the current row of tJustificari. The dialog writes
// nothing itself: its caller posts or cancels the row by the modal result.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfJustificare; }

namespace rr::attendance {

class TfJustificare : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfJustificare(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfJustificare() override;

    Ui::TfJustificare* ui() const { return ui_.get(); }

    // Set by the caller before showing: the caption (name and first name) and the day.
    QString titlu;
    int zi = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfJustificare> ui_;
};

} // namespace rr::attendance
