#pragma once
// The choice "Selectare concedii de rectificat" of a person's medical leaves of the working
// month (opened from the record TfRectificativa): each leave's series and number, whether it is
// rectified and the kind of change. "De &acord" saves the marks. A visitor sees them and
// changes nothing.

#include "declarations/insurance/Rectifications.h"

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <vector>

class QPushButton;
class QTableWidget;

namespace Ui { class TfConcediiRectificate; }

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

class TfConcediiRectificate : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfConcediiRectificate(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfConcediiRectificate() override;
    // Lists the person's leaves (called before the dialog is shown).
    void load(long long idpers);
    void JvXPButton1Click();   // "De &acord"

    Ui::TfConcediiRectificate* ui() const { return ui_.get(); }

    // The form's controls (set from its layout).
    QTableWidget* JvDBGrid1 = nullptr;
    QPushButton* JvXPButton1 = nullptr;

private:
    std::unique_ptr<Ui::TfConcediiRectificate> ui_;
    rr::data::Tdm& dm_;
    std::vector<LeaveMark> leaves_;
};

} // namespace rr::declarations::insurance
