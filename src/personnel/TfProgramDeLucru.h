#pragma once
// The weekly work schedule of the current employee ("Program de lucru"): the days he works
// (luni ... duminica) and up to three daily intervals (i1:mi1 - s1:ms1 ... i3:mi3 - s3:ms3),
// edited in the employee's record buffer of tPersonal. The dialog neither posts nor cancels:
// the employee record's own confirm or cancel saves or drops what was typed, also after Esc.
// It tests no value. While the record is not being edited (and for a visitor) it only shows.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfProgramDeLucru; }

namespace rr::personnel {

class TfProgramDeLucru : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfProgramDeLucru(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfProgramDeLucru() override;

    Ui::TfProgramDeLucru* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfProgramDeLucru> ui_;
};

} // namespace rr::personnel
