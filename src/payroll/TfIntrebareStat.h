#pragma once
// The statement-kind question of "Stat lichidare": the option group `rg1` with the pay
// register, the cash payment list, the project statement and the research statement (the
// first selected when the dialog is made; later shows keep the last choice). "&De acord" (j1)
// closes with OK, "A&nuleaza" (j2) with Cancel; Enter on an option is OK, Esc is Cancel. The
// caller reads itemIndex(). A kind whose statement this version does not print is offered
// disabled (setKindAvailable).

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfIntrebareStat; }

namespace rr::payroll {

class ChoiceGroup;

class TfIntrebareStat : public rr::BaseDialog {
    Q_OBJECT
public:
    enum Kind { StatPlata = 0, ListaLichidare = 1, StatProiect = 2, StatCercetare = 3 };

    explicit TfIntrebareStat(QWidget* parent = nullptr);
    ~TfIntrebareStat() override;

    int itemIndex() const;
    void setKindAvailable(int kind, bool available);
    ChoiceGroup& rg1() const { return *rg1_; }
    Ui::TfIntrebareStat* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfIntrebareStat> ui_;
    ChoiceGroup* rg1_;
};

} // namespace rr::payroll
