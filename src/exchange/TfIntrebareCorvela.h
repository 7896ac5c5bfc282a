#pragma once
// The checks of the outside time system's attendance (under the Corvela switch): four buttons,
// each previewing one list of CorvelaChecks.h; the dialog stays open after a check. Esc closes
// it while one of the first three buttons has the focus; other keys keep their usual effect.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfIntrebareCorvela; }

namespace rr::exchange {

class TfIntrebareCorvela : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfIntrebareCorvela(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfIntrebareCorvela() override;
    Ui::TfIntrebareCorvela* ui() const { return ui_.get(); }

    // Runs check 1..4; an error is shown and the dialog stays open.
    void Check(int check);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfIntrebareCorvela> ui_;
};

} // namespace rr::exchange
