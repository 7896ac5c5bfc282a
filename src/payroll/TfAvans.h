#pragma once
// The advance menu "Avans": six commands of the working month's salary advance, each with its
// digit as hot key: "Introducere avans" (the section picker, then the advance entry over the
// section's employees; refused to a visitor), "Stat avans", "Fluturasi avans", "Centralizator
// avans", "Stat avans odihna" and "Stat avans proiecte" (printed through AdvanceRun). F11 shows
// the per-employee window; Esc closes. From its first show the section picker lists only the
// active sections.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::data { class Tdm; }
namespace rr::reference { class TfSelSectie; }

namespace rr::payroll {

class AdvanceRun;

class TfAvans : public rr::MenuForm {
    Q_OBJECT
public:
    struct Openers {
        rr::reference::TfSelSectie* fSelSectie = nullptr;
        // The advance entry over the section just chosen, with tPersonal filtered to it.
        std::function<void()> actualizareAvans;
        std::function<void()> meniuPersonal;   // F11
        bool projects = false;                 // the project picker is there
    };

    TfAvans(rr::data::Tdm& dm, AdvanceRun& run, Openers openers, QWidget* parent = nullptr);

    // "Introducere avans".
    void IntroducereAvans();

protected:
    void activated() override;

private:
    rr::data::Tdm& dm_;
    AdvanceRun& run_;
    Openers open_;
};

} // namespace rr::payroll
