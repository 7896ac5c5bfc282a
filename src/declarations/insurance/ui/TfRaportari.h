#pragma once
// The reporting menu "Raportari": nine commands in three rows of three, hot keys 1 to 9; F11
// shows the per-employee window; Esc closes. The menu asks no right of its own: the main
// window refuses it to a personnel clerk, and the server checks what each command writes.
// Commands whose forms come in a later version are shown disabled; "Declaratia 100/102"
// has no form in this system and stays disabled.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::declarations::insurance {

class TfRaportari : public rr::MenuForm {
    Q_OBJECT
public:
    struct Openers {
        std::function<void()> somaj;          // 1 "Somaj (A.J.O.F.M.)"
        std::function<void()> pensii;         // 2
        std::function<void()> sanatate;       // 3
        std::function<void()> itm;            // 4
        std::function<void()> rectificari;    // 5
        std::function<void()> fiseFiscale;    // 6
        std::function<void()> cumul;          // 7
        std::function<void()> declUnica;      // 9 "Declaratie unica 112"
        std::function<void()> meniuPersonal;  // F11
    };

    explicit TfRaportari(Openers openers, QWidget* parent = nullptr);
};

} // namespace rr::declarations::insurance
