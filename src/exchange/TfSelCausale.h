#pragma once
// "Sel. causale": the causes of the time system (code and description), one to choose. "De
// Acord" (or Enter in the list) closes with OK on the current cause, "Renunta" (or Esc) with
// Cancel.

#include "exchange/CauseListing.h"
#include "ground/ui/BaseDialog.h"

#include <memory>
#include <optional>
#include <vector>

namespace Ui { class TfSelCausale; }

namespace rr::exchange {

class TfSelCausale : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelCausale(QWidget* parent = nullptr);
    ~TfSelCausale() override;
    Ui::TfSelCausale* ui() const { return ui_.get(); }

    // Lists the causes (the first current) before the show.
    void SetCauses(const std::vector<OutsideCause>& causes);
    // The cause of the current row after OK.
    std::optional<OutsideCause> Chosen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfSelCausale> ui_;
    std::vector<OutsideCause> causes_;
};

} // namespace rr::exchange
