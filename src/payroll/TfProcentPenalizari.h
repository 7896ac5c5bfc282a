#pragma once
// The penalties prompt: `Edit1` "Procent diminuare (L118)" (designed "25"), `Edit2` "Numar
// zile pentru penalizare" ("0"), `CheckBox1` "calculat la brut" (its text left of the box),
// `JvXPButton1` "&De acord" and `Edit3` "Procent majorare (L285)" ("15"), in that tab order.
// Enter moves to the next control, Esc is Cancel, the button is OK. Leaving a percent with a
// text that is not a decimal number, or the days with one that is not a whole number, shows
// "Introduceti o valoare numerica!", sets that field to "0" and puts the focus back on it; OK
// checks the three again, so the caller always gets numbers. Created once, it keeps what was
// typed from one use to the next.

#include "ground/ui/BaseDialog.h"

#include <memory>

class QLineEdit;

namespace Ui { class TfProcentPenalizari; }

namespace rr::payroll {

class TfProcentPenalizari : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfProcentPenalizari(QWidget* parent = nullptr);
    ~TfProcentPenalizari() override;

    QString reductionPercent() const;
    QString days() const;
    bool onGross() const;
    QString increasePercent() const;
    Ui::TfProcentPenalizari* ui() const { return ui_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The check of a field when it is left; false after refusing it.
    bool check(QLineEdit* edit);
    void confirm();

    std::unique_ptr<Ui::TfProcentPenalizari> ui_;
    bool checking_ = false;
};

} // namespace rr::payroll
