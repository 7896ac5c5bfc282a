#pragma once
// "Actualizare Stimulente": the incentive rows of one employee and month, opened by
// "Defalcare Stimulente" of the incentives window. The amounts of a row follow its gross and
// its flags; the kinds of the emergency ordinances fix their gross and pay no contributions.

#include "ground/ui/BaseDialog.h"

#include <memory>

class QFrame;
class QLabel;

namespace rr::data { class Tdm; }
namespace rr::controls {
class VeskoGrid;
class DbEdit;
class DbCheckBox;
class DbComboBox;
}
namespace rr::reference { class TNav; }
namespace Ui { class Tfdefalcarestimulente; }

namespace rr::payschemes {

class Tfdefalcarestimulente : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit Tfdefalcarestimulente(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~Tfdefalcarestimulente() override;

    Ui::Tfdefalcarestimulente* ui() const { return ui_.get(); }

    rr::reference::TNav* nav = nullptr;
    rr::controls::VeskoGrid* dbg = nullptr;
    QFrame* panel = nullptr;
    QLabel* numepersoana = nullptr;
    rr::controls::DbComboBox* tipStimulent = nullptr;
    rr::controls::DbEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr, *DBEdit4 = nullptr,
                         *DBEdit5 = nullptr;
    rr::controls::DbCheckBox *pcas = nullptr, *pcass = nullptr, *pimp = nullptr, *DBCheckBox1 = nullptr;

    // The amounts of the current row from its gross and flags; false (after the message) when
    // the gross is not a whole number.
    bool calculeaza();
    // The kind chosen in the list.
    void kindChosen();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::Tfdefalcarestimulente> ui_;
};

} // namespace rr::payschemes
