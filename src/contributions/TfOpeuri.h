#pragma once
// "Ordin de plata / Foaie de varsamant": the entry dialog of one row of the payment-order
// register, on the current row of dm.topeuri that the caller put into insert or edit. Enter
// moves to the next field; "&De acord" stores the row (an empty number or amount, or a payee
// IBAN failing its check digits, is refused and the row stays in edit); "Re&nunta" gives it up.
// A new row is of the working month.
//
// TfSelData "Selectare data ...": the pay date of the payment list, proposing the company's
// pay day of the working month or of the month after (ProposedPaymentDate).

#include "ground/ui/BaseDialog.h"

#include "data/Value.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfOpeuri; class TfSelData; }

namespace rr::contributions {

class TfOpeuri : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfOpeuri(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfOpeuri() override;
    Ui::TfOpeuri* ui() const { return ui_.get(); }

    void accept() override;   // "&De acord"
    void reject() override;   // "Re&nunta", Esc

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfOpeuri> ui_;
};

class TfSelData : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelData(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelData() override;
    Ui::TfSelData* ui() const { return ui_.get(); }
    rr::data::Date date() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSelData> ui_;
};

} // namespace rr::contributions
