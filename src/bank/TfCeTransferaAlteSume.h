#pragma once
// "alte sume": the seven teaching sums of the account row being edited in "Transfer pe card"
// (the current row of tConturiLaBanci): pay by the hour, master, research, psychology module,
// postgraduate courses, cumulated posts and other income. What is typed here is saved or
// dropped with the row by the person-by-person window. A borderless window; Enter moves to the
// next box, Esc and the close button close it.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfCeTransferaAlteSume; }

namespace rr::bank {

class TfCeTransferaAlteSume : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCeTransferaAlteSume(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCeTransferaAlteSume() override;

    Ui::TfCeTransferaAlteSume* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfCeTransferaAlteSume> ui_;
};

} // namespace rr::bank
