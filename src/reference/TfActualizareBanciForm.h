#pragma once
// The banks through which salaries are paid on cards (banci): name, collecting IBAN, the
// layout of the bank's payment file, commission, OIS code and order code. Opened from the
// bank-cards menu ("Banci") and, in the add mode, by the bank lookups of the bank-account
// dialog and of the conventions. A bank still named by an account (of an employee in any
// month, of a social-aid beneficiary or of a convention) is not deleted: the message says
// where it is used.

#include "reference/ReferenceEditor.h"

#include <memory>
#include <utility>
#include <vector>

namespace Ui { class TfActualizareBanciForm; }

namespace rr::reference {

class TfActualizareBanciForm : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfActualizareBanciForm(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfActualizareBanciForm() override;

    Ui::TfActualizareBanciForm* ui() const { return ui_.get(); }

    // The payment-file layouts in the combo's order: caption, value of tip_raportare.
    static std::vector<std::pair<QString, QString>> Layouts(const rr::data::Tdm& dm);
    // Where the bank is still named ("" when nowhere): the message of a refused delete.
    static std::string WhereUsed(rr::data::Tdm& dm, long long idBanca);

protected:
    bool confirmDelete() override;
    void afterAction(QAbstractButton*) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::TfActualizareBanciForm> ui_;
};

} // namespace rr::reference
