#pragma once
// The company data window "Instalare Aplicatie": the open company's row of the company list
// (names, legal form, codes, address, bank accounts, managers, pay day, the working month and
// year, the backup password) and the company-wide values of the working month's row (web page,
// share capital, pay regime, VAT status, the logos through "Sigla"). A change of the working
// month or year needs the administration right and restarts the program on the new period.
// The backup password is stored only as its stamp, and only when the field was edited.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>

namespace Ui { class TfInstalareAplicatie; }
namespace rr::data { class Tdm; }

namespace rr::admin {

class TfSigla;

class TfInstalareAplicatie : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfInstalareAplicatie(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfInstalareAplicatie() override;

    Ui::TfInstalareAplicatie* ui() const { return ui_.get(); }
    // The logos window opened by "Sigla" (owned by this window).
    TfSigla& sigla() const { return *sigla_; }

    // After a save: the main window shows the company's name and the working period again
    // (the lead wires the main window's panels here).
    std::function<void()> showInMainWindow;
    // The working period changed: the program ends and starts again. Set by default to that;
    // tests put their own.
    std::function<void()> restartProgram;

    void jvx3Click();     // De acord
    void SiglaClick();    // Sigla
    void reject() override;   // cancel: both rows' pending changes discarded

    static constexpr const char* kBadDate = "Pentru a continua,\ntrebuie sa introduceti o data corecta!";
    static constexpr const char* kBadCui = "C.U.I. incorect!!";
    static constexpr const char* kRestart = "Aplicatia se va reporni automat.";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the working month's row of the parameters table current, appending it when missing.
    void locateMonthRow();
    bool rightsInForce() const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfInstalareAplicatie> ui_;
    TfSigla* sigla_ = nullptr;
    bool parolaEdited_ = false;
};

} // namespace rr::admin
