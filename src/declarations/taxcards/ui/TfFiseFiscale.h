#pragma once
// The tax-card menu "fFiseFiscale": ten commands at their places on the form (each keeps its
// distance to the edges it is anchored to as the form is maximised), hot keys 1 to 9 and A; Esc
// closes. Built so far: "Listare fisa fiscala" (1), the fiscal sheet of each chosen employee of
// the working year, one preview per card, and "Salvare fise fiscale" (4), the year's cards kept
// in the company table ff and written as the tax authority's file into a chosen folder;
// "Date fiscale" (2), the yearly fiscal sheet of an employee; "Borderou fise fiscale" (3),
// "Verificare fise" (5), "Verificare impozit" (6) and the two corrections of the year's pay lines
// (7, 8; TfFiseFiscaleChecks.cpp); "Generare declaratia 205" (9), the yearly return with its
// validation, and "Listare formular 205" (A), its informative list (TfFiseFiscaleD205.cpp). While a command runs the
// buttons are disabled.

#include "shell/ui/MenuForm.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QProgressBar;

namespace rr::data { class Tdm; class Textra_dm; }
namespace rr::preview { class Report; }
namespace rr::reference { class TfCereSectii; class TfCereSalariat; class TfSelSectie; }
namespace rr::declarations::d205 { class TfDecl205; }
namespace rr::personnel { class TfSelPersoane; }

namespace rr::declarations::taxcards {

class TfPersoanaContact;
class TfActualizareFisaFiscala;
class TfActualizareFisaFiscala2;

class TfFiseFiscale : public rr::MenuForm {
    Q_OBJECT
public:
    struct Choosers {
        rr::reference::TfCereSectii* sections = nullptr;
        rr::reference::TfCereSalariat* people = nullptr;
        rr::reference::TfSelSectie* section = nullptr;   // its KeepPosition is reset at every show
        rr::personnel::TfSelPersoane* persons = nullptr; // "Date fiscale": its browse mode
    };

    TfFiseFiscale(rr::data::Tdm& dm, rr::data::Textra_dm& extra, Choosers choosers, QWidget* parent = nullptr);

    // The folder of the tax-card file (none: the user gave up), and the preview of a sheet.
    std::function<std::optional<std::string>()> askFolder;
    std::function<void(rr::preview::Report&)> preview;

    // "Listare fisa fiscala": the sections, then (one section) the persons, then a sheet each.
    void VeskoButton8Click();
    // "Salvare fise fiscale".
    void VeskoButton3Click();
    // The sheet of one employee (the message when the employee files no tax card).
    void PrintTaxCard(long long idpers);
    // "Date fiscale": a section, then its employees in the person picker's browse mode, where
    // Enter opens the employee's yearly fiscal sheet (FF1 at the base function, else FF2).
    void VeskoButton1Click();
    // "Borderou fise fiscale": the contact person, then the bordereau.
    void VeskoButton2Click();
    // "Verificare fise": the consistency report, then the invalid codes.
    void VeskoButton4Click();
    // "Verificare impozit": the tax by month, by section or with the civil-contract persons.
    void VeskoButton5Click();
    // "Completare venit brut!" and "Eliminare sume in afara intervalului de activitate".
    void VeskoButton6Click();
    void VeskoButton7Click();

    TfPersoanaContact* fPersoanaContact = nullptr;
    TfActualizareFisaFiscala* fActualizareFisaFiscala = nullptr;
    TfActualizareFisaFiscala2* fActualizareFisaFiscala2 = nullptr;

    // "Generare declaratia 205" and "Listare formular 205" (TfFiseFiscaleD205.cpp): the
    // declarant dialog, the validator's error window and the wait window they use.
    void VeskoButton9Click();
    void VeskoButton10Click();
    rr::declarations::d205::TfDecl205* decl205 = nullptr;
    std::function<void(const std::string& caption, const std::vector<std::string>& lines)> showErrors;
    std::function<void(bool shown)> waitWindow;

    QProgressBar* pb = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Esc does not close the form while a command runs (its progress lets keys through).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();
    // Runs a command with the buttons disabled.
    void running(const std::function<void()>& command);

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    Choosers choosers_;
    bool busy_ = false;
};

} // namespace rr::declarations::taxcards
