#pragma once
// "Se transfera pe card": the fill of the card amounts of the chosen sections from the month's
// pay statement ("Transfer(F12)", then the dialog closes) and the cancel of the ticked kinds for
// the chosen sections ("Anulare sume", after a question; the dialog stays open). "salariul 13"
// is shown disabled: its amounts come with the thirteenth salary. The boxes but "avansco" are
// cleared at every show.

#include "bank/CardFill.h"
#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rr::data { class Tdm; }
namespace Ui { class TfCeTransfera; }

namespace rr::bank {

class TfCeTransfera : public rr::BaseDialog {
    Q_OBJECT
public:
    TfCeTransfera(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCeTransfera() override;

    // The sections ticked in the multi-section chooser; nothing after its cancel.
    std::function<std::optional<std::vector<long long>>()> chooseSections;

    Ui::TfCeTransfera* ui() const { return ui_.get(); }
    CardSums ticked() const;

    static constexpr const char* kCancelQuestion = "Sumele selectate ale sectiilor alese vor fi anulate. Continuati?";

protected:
    void showEvent(QShowEvent* event) override;

private:
    void transfer();
    void cancelSums();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfCeTransfera> ui_;
    bool busy_ = false;
};

} // namespace rr::bank
