#pragma once
// The "Personal" menu (fEPersonal) behind the main window's button 3: decisions, contract
// addenda (one employee or several), the personnel file, the Ord.4/2017 statements and the
// certificates, and the 2017-2018 salary conversion. A command whose window is not there yet is shown disabled. F11 opens the
// per-employee window.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::data { class Tdm; }

namespace rr::personnel {

class TfEPersonal : public rr::MenuForm {
    Q_OBJECT
public:
    // dm: the company the commands work on.
    explicit TfEPersonal(rr::data::Tdm& dm, QWidget* parent = nullptr);

    // The per-employee window ("Cauta Salariat"), opened by F11.
    std::function<void()> openMeniuPersonal;

    // What the commands open; an empty one leaves its command disabled.
    struct Openers {
        std::function<void()> decizii;                  // "Decizii" (6)
        std::function<void()> acteAditionale;           // "Acte aditionale" (7)
        std::function<void()> acteAditionaleMultiple;   // "Acte aditionale multiple" (9)
        std::function<void()> fisaPersonal;             // "Fisa personal" (A)
        std::function<void()> declaratii;               // "Declaratii Ord.4/2017" (B)
        std::function<void()> adeverinte;               // "Adeverinte" (C)
        std::function<void()> modificari2018;           // "Modificari salariu 2017-2018" (D)
    } openers;
    // Enables the commands whose openers are set.
    void openersChanged();
};

} // namespace rr::personnel
