#pragma once
// The company data window "Instalare Aplicatie": the open company's row of the company list
// (names, legal form, codes, address, bank accounts, managers, pay day, the working month and
// year, the backup password) and the company-wide values of the working month's row (web page,
// share capital, pay regime, the CAEN code of the main activity that the monthly declaration
// carries, VAT status, the logos through "Sigla"). A change of the working
// month or year needs the administration right and restarts the program on the new period.
// The backup password is stored only as its stamp, and only when the field was edited.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <string>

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
    static constexpr const char* kBadCaen = "Codul CAEN are 4 cifre (de ex. 6201).\nCorectati \"Cod CAEN\" sau lasati-l gol.";
    // The text for a code of four digits that the CAEN Rev. 2 list does not have.
    static std::string unknownCaen(const std::string& code)
    {
        return "Codul CAEN " + code + " nu este in lista codurilor CAEN Rev. 2.\nCorectati \"Cod CAEN\" sau lasati-l gol.";
    }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the working month's row of the parameters table current, appending it when missing.
    void locateMonthRow();
    bool rightsInForce() const;
    // The CAEN code typed: empty, or four digits of the CAEN list when the server has the list
    // (stored without blanks); else the clerk is told and false. A code left as it was stored
    // is not checked again.
    bool caenAccepted();
    // The name of the typed code's class beside the field ("" for no class).
    void showCaenClass();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfInstalareAplicatie> ui_;
    TfSigla* sigla_ = nullptr;
    bool parolaEdited_ = false;
};

} // namespace rr::admin
