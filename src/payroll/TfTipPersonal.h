#pragma once
// The staff-type question "Tip" of the deaneries' summary: the option group `rg1` "Tip
// personal " with "Oricare", "Cler" and "Necler" (index 0, 1, 2); "De acord" (j1) closes with
// OK, "Renunta" (j2) with Cancel; Enter on an option is OK, Esc is Cancel. The caller reads
// itemIndex().

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfTipPersonal; }

namespace rr::payroll {

class ChoiceGroup;

class TfTipPersonal : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfTipPersonal(QWidget* parent = nullptr);
    ~TfTipPersonal() override;

    int itemIndex() const;
    ChoiceGroup& rg1() const { return *rg1_; }
    Ui::TfTipPersonal* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfTipPersonal> ui_;
    ChoiceGroup* rg1_;
};

} // namespace rr::payroll
