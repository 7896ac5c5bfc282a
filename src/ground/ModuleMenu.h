#pragma once
// The modules menu "Module" (behind the main window's button 9) as the subsystems see it: each
// gives the menu the opener of the window it brings once that window exists. The menu itself
// (exchange's TfModule) sits above them and registers here, so a subsystem reaches it without
// knowing it.

#include <functional>
#include <optional>

namespace rr {

class ModuleMenu {
public:
    virtual ~ModuleMenu() = default;

    // "Ajutor social", "Tichete", "Salariul 13", "Beneficiari sume din impozit", "Carduri".
    virtual void setAjutorSocialOpener(std::function<void()> open) = 0;
    virtual void setTicheteOpener(std::function<void()> open) = 0;
    virtual void setSal13Opener(std::function<void()> open) = 0;
    virtual void setBeneficiariOpener(std::function<void()> open) = 0;
    virtual void setCarduriOpener(std::function<void()> open) = 0;
    // "Alti beneficiari de venit" and "Sectii conventii".
    virtual void setConventionOpeners(std::function<void()> persons, std::function<void()> sections) = 0;
    // The mutual-aid fund buttons' deduction picker: the chosen deduction's id, nothing when
    // cancelled.
    virtual void setDeductionPicker(std::function<std::optional<long long>()> pick) = 0;
};

// The menu's registration (by the folder that holds it) and the menu as it now stands: nullptr
// before it is created or in a program without it.
void RegisterModuleMenu(std::function<ModuleMenu*()> menu);
ModuleMenu* TheModuleMenu();

} // namespace rr
