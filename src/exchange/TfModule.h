#pragma once
// The modules menu "Module" behind the main window's button 9: the extra modules (social aid,
// meal tickets, the thirteenth salary, bank cards), the jobs nomenclature, localities, cost
// centres, hierarchy steps, the takeovers, imports and exports. The commands whose windows come
// in later versions are shown disabled.

#include "ground/ModuleMenu.h"
#include "shell/ui/MenuForm.h"

#include <functional>
#include <optional>

namespace rr::data { class Tdm; }

namespace rr::exchange {

class Tfselcampuri;
class TfModulPreluari;
class TfPreluareDateExterne;

class TfModule : public rr::MenuForm, public rr::ModuleMenu {
    Q_OBJECT
public:
    // The forms the menu opens, given by the subsystems that bring them (none: disabled).
    struct Openers {
        std::function<void()> functii;            // the jobs editor
        std::function<void()> grila;              // the salary grid of the public-sector regimes
        std::function<void()> localitati;
        std::function<void()> trepteIerarhice;    // "Tipuri personal"
        std::function<void()> centreCost;         // the cost-centres editor
        std::function<void()> tichete;            // the meal-ticket menu
        std::function<void()> carduri;            // the bank-cards menu
        std::function<void()> sal13;              // the thirteenth-salary menu
        std::function<void()> conventii;          // the persons paid outside the payroll
        std::function<void()> sectiiConventii;    // their sections
        std::function<void()> meniuPersonal;      // F11: the per-employee window
    };

    TfModule(rr::data::Tdm& dm, Openers openers, QWidget* parent = nullptr);

    // Gives "Ajutor social" its opener once the social-aid menu exists (created after this menu).
    void setAjutorSocialOpener(std::function<void()> open) override;
    // Gives "Tichete" its opener once the meal-ticket menu exists (created after this menu).
    void setTicheteOpener(std::function<void()> open) override;
    // Gives "Salariul 13" its opener once the thirteenth-salary menu exists (created after this menu).
    void setSal13Opener(std::function<void()> open) override;
    // Gives "Alti beneficiari de venit" and "Sectii conventii" their openers once the convention
    // windows exist (created after this menu).
    void setConventionOpeners(std::function<void()> persons, std::function<void()> sections) override;
    // Gives "Beneficiari sume din impozit" its opener once the beneficiaries editor exists.
    void setBeneficiariOpener(std::function<void()> open) override;
    // Gives "Carduri" its opener once the cards menu exists (created after this menu).
    void setCarduriOpener(std::function<void()> open) override;
    // Gives the mutual-aid fund buttons the deduction picker ("Selectati retinerea ..."): the
    // chosen deduction's id, nothing when cancelled. Without it G and H stay disabled.
    void setDeductionPicker(std::function<std::optional<long long>()> pick) override;

    // The column chooser of the database export (created with the menu).
    Tfselcampuri* fselcampuri() const { return fselcampuri_; }
    // The takeovers menu behind "Preluari" (created with the menu).
    TfModulPreluari* fModulPreluari() const { return preluari_; }
    TfPreluareDateExterne* fPreluareDateExterne() const { return preluareDate_; }

protected:
    void activated() override;

private:
    // "Preluare prezenta" under the Corvela switch: the month's attendance from the time system.
    void takeAttendance();
    // "Preluare min.dbf" under the Corvela switch: the month's piece-work minutes and bonus.
    void takePieceWork();
    // 3, D, K: the text exports into a folder of the clerk's choosing; G, H: the fund's file.
    void exportDatabase();
    void exportCumulated();
    void exportContributions();
    void exportCar();
    void importCar();

    rr::data::Tdm& dm_;
    Openers open_;
    Tfselcampuri* fselcampuri_ = nullptr;
    TfModulPreluari* preluari_ = nullptr;
    TfPreluareDateExterne* preluareDate_ = nullptr;
    std::function<std::optional<long long>()> pickDeduction_;
};

} // namespace rr::exchange
