#pragma once
// "Selectati persoana activa": the company's active persons of the working month (`nume`,
// `prenume`, `cnp` of qPersonalActiv, first row current). "De acord" or Enter accepts the current
// row (accepted only when the list holds a row; Enter accepts even an empty list, which then
// gives no person), "Renunta" or Esc gives up. The chosen person is the query's current row.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace rr::controls { class VeskoGrid; }
class QPushButton;

namespace rr::declarations::d112 {

class TfCerePersoaneActive : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCerePersoaneActive(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCerePersoaneActive() override;

    rr::controls::VeskoGrid* dbg() const { return dbg_; }
    QPushButton* jb1() const { return jb1_; }   // De acord
    QPushButton* jb2() const { return jb2_; }   // Renunta

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void jb1Click();

    rr::data::Tdm& dm_;
    rr::controls::VeskoGrid* dbg_ = nullptr;
    QPushButton* jb1_ = nullptr;
    QPushButton* jb2_ = nullptr;
};

} // namespace rr::declarations::d112
