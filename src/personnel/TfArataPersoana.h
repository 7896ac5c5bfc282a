#pragma once
// The detail sheet of the current employee of tPersonal ("Detalii salariat"), read-only:
// identity, contract, norm and pay rate, the bonuses and bank accounts of the working month,
// the co-insured persons, the medical-leave certificates of the last twelve months with
// their day totals and the annual leave taken in the working year. "<" and ">" step to the
// previous and the next person and fill the sheet again. Nothing stored is changed.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfArataPersoana; }

namespace rr::personnel {

class TfArataPersoana : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfArataPersoana(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfArataPersoana() override;

    // Fills the sheet for the current row of tPersonal.
    void FillSheet();
    void PriorPerson();   // "Prima"
    void NextPerson();    // "Ultima"

    void done(int result) override;
    Ui::TfArataPersoana* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeQueries();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfArataPersoana> ui_;
};

} // namespace rr::personnel
