#pragma once
// The bonuses of the month on the current pay line: the gross bonus `primabruta` and its
// gross-to-net (unemployment, pension and health contributions, tax, net), computed from the
// person's payer switches and the month's percents when the gross is entered and again before
// the pay line is saved.

#include "personnel/PayLineRightsEditor.h"

#include "personnel/BonusGrossToNet.h"

#include <memory>

namespace Ui { class TfPrime; }

namespace rr::personnel {

class TfPrime : public PayLineRightsEditor {
    Q_OBJECT
public:
    explicit TfPrime(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfPrime() override;

    Ui::TfPrime* ui() const { return ui_.get(); }

    // The gross-to-net of the pending pay line's gross bonus, written into the pay line.
    void ComputeNet();

protected:
    void beforePost() override;
    bool fieldEnter(QWidget* w) override;

private:
    std::unique_ptr<Ui::TfPrime> ui_;
};

} // namespace rr::personnel
