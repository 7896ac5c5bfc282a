#pragma once
// The summary-kind question: the kinds of summary in the option group `rg1`, rebuilt at every
// show with the first kind selected; "&De acord" (j1) closes with OK, "A&nuleaza" (j2) with
// Cancel; Enter on an option is OK and Esc is Cancel. With BasicChoicesOnly (set by each
// caller before the show) only the first three kinds are offered. The caller reads itemIndex().

#include "ground/ui/BaseDialog.h"

#include <QStringList>

#include <memory>

namespace Ui { class TfIntrebare; }

namespace rr::payroll {

class ChoiceGroup;

class TfIntrebare : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfIntrebare(QWidget* parent = nullptr);
    ~TfIntrebare() override;

    bool BasicChoicesOnly = false;

    // The kinds, by index.
    static QStringList Choices(bool basicChoicesOnly);
    int itemIndex() const;
    ChoiceGroup& rg1() const { return *rg1_; }
    Ui::TfIntrebare* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfIntrebare> ui_;
    ChoiceGroup* rg1_;
};

} // namespace rr::payroll
