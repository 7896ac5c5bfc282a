#pragma once
// The percent and year prompt of the thirteenth salary: `procent` ("Procent calcul ", "100" at
// every show) and `an` ("Anul", the working year at every show), focus on the percent. Enter in
// the percent goes on when it is a whole number, Enter in the year closes with OK when it is
// one; "&De acord" checks both the same way; otherwise "Valoare erontata !" and the focus on the
// text. "Re&nunta" and Esc cancel.

#include "ground/ui/BaseDialog.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace rr::data { class Tdm; }
namespace Ui { class TfProcentAn; }

namespace rr::payschemes {

class TfProcentAn : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfProcentAn(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfProcentAn() override;

    Ui::TfProcentAn* ui() const { return ui_.get(); }

    QLineEdit* procent() const { return procent_; }
    QLineEdit* an() const { return an_; }
    QPushButton* deAcord() const { return deAcord_; }
    // The texts as whole numbers (after OK they are).
    int procentValue() const;
    int anValue() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool check(QLineEdit* edit);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfProcentAn> ui_;
    QLineEdit* procent_ = nullptr;
    QLineEdit* an_ = nullptr;
    QPushButton* deAcord_ = nullptr;
    QPushButton* renunta_ = nullptr;
};

} // namespace rr::payschemes
