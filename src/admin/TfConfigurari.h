#pragma once
// The settings window "Configurari": in one window the workstation switches of app.ini
// (section Configurari), the company switches of the working month's row of `parametri`, and
// the automatic download of updates (salarii.xml, aplicatie/descarcActualizarile). "De acord"
// stores all three; "Renunta", Esc and a close by the window frame abandon the month's row as
// it was and store nothing. "Obligatii" rebuilds the obligations nomenclature. "Parola salvari"
// (an administrator's) chooses the password of the company's backups, typed twice, and keeps it
// at once (CompanyBackupPassword.h); the kept one is never shown. "Programele ANAF" shows the
// tax authority's validators of the declarations 112 and 205 and its PDF tool, the app.ini keys
// the validation reads (a missing key shows the default name); "De acord" stores them, an empty
// field as the default, a program chosen inside the installation folder by its relative path.
// The window keeps its own white colour and opens and closes without fading.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QButtonGroup;
class QLineEdit;

namespace Ui { class TfConfigurari; }
namespace rr::data { class Tdm; }

namespace rr::admin {

class TfConfigurari : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfConfigurari(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfConfigurari() override;

    Ui::TfConfigurari* ui() const { return ui_.get(); }
    // The option group of a control name ("rg1", "RadioGroup3"...): the chosen item's index, -1
    // for none; and the choice.
    int choice(const char* group) const;
    void choose(const char* group, int item);
    // "Directoare Cumul" opens the cumulation folders editor of the monthly declaration, which
    // registers it here; the button is enabled once it is set.
    void setOpenCumulationFolders(std::function<void()> open);
    // "Conturi - note": the obligations' accounts (disabled while unset).
    void setOpenObligations(std::function<void()> open);

    // The program chosen for a tool's field ("..."), from the field's current path made
    // absolute; nothing when the choice is cancelled. A file dialog unless a test sets it.
    std::function<std::optional<std::string>(const std::string& current)> askProgram;

    // True while the accounting schemas' list could be read.
    bool schemaListAvailable() const { return schemaList_; }

    void JvXPButton1Click();   // De acord
    void JvXPButton5Click();   // Obligatii
    void ParolaSalvariClick(); // Parola salvari
    void reject() override;    // Renunta, Esc and the window frame
    void done(int result) override;

    // The accounting application's shared list of its schemas (read unqualified, so the search
    // path resolves it).
    static constexpr const char* kSchemaList = "scheme_contabilitate";
    static constexpr const char* kRebuildQuestion = "Doriti sa refaceti nomenclatorul de obligatii?";
    static constexpr const char* kBackupPasswordKept =
        "Parola salvarilor a fost schimbata. Salvarile urmatoare se fac cu ea; pastrati-o: fara ea ele nu se "
        "pot restaura pe alt calculator. Salvarile facute inainte se restaureaza ca si pana acum.";

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    std::string iniPath() const;
    void chooseProgram(QLineEdit* field);
    bool visitor() const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfConfigurari> ui_;
    std::function<void()> openCumulationFolders_;
    std::function<void()> openObligations_;
    bool schemaList_ = false;
    bool rowHeld_ = false;   // the month's row is in edit state for this window
};

} // namespace rr::admin
