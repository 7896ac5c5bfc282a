#pragma once
// "Ordine de plata": the register of the working month's payment orders and cash deposit
// forms (opeuri of the month), reached by the contributions form's button of that name. A row
// is added or changed in TfOpeuri, deleted after "Doriti stergerea inregistrarii curente?" and
// "SIGUR ?", and the month's rows are printed as the payment list after the pay date is chosen
// in TfSelData. The list shows and prints the working month only.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }
namespace rr::controls { class VeskoGrid; }

class QPushButton;

namespace rr::contributions {

class TfOpeuri;
class TfSelData;

class TfOrdinePlata : public rr::BaseDialog {
    Q_OBJECT
public:
    TfOrdinePlata(rr::data::Tdm& dm, TfOpeuri& entry, TfSelData& date, QWidget* parent = nullptr);
    ~TfOrdinePlata() override;

    std::function<void(rr::preview::Report&)> preview;
    rr::controls::VeskoGrid* dbg() const { return dbg_; }
    QPushButton* button(int i) const { return buttons_[i]; }   // 0 add, 1 change, 2 delete, 3 print, 4 close

    void Add();
    void Change();
    void Delete();
    void Print();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    rr::data::Tdm& dm_;
    TfOpeuri& entry_;
    TfSelData& date_;
    rr::controls::VeskoGrid* dbg_;
    QPushButton* buttons_[5]{};
};

} // namespace rr::contributions
