#pragma once
// The other gross rights of the month on the current pay line: the gift vouchers of the
// employees, the holiday vouchers, the gift vouchers and the taxable gift vouchers.

#include "personnel/PayLineRightsEditor.h"

#include <memory>

namespace Ui { class TfAlteDrepturi; }

namespace rr::personnel {

class TfAlteDrepturi : public PayLineRightsEditor {
    Q_OBJECT
public:
    explicit TfAlteDrepturi(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfAlteDrepturi() override;

    Ui::TfAlteDrepturi* ui() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::TfAlteDrepturi> ui_;
};

} // namespace rr::personnel
