#pragma once
// The cards menu "Carduri": 1 the banks editor, 2 the fill and cancel of the card amounts, 3 the
// card amounts person by person, 4 the bank report window.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::bank {

class TfCarduri : public rr::MenuForm {
    Q_OBJECT
public:
    struct Openers {
        std::function<void()> banci, transfer, modificare, raportari;
    };
    explicit TfCarduri(Openers openers, QWidget* parent = nullptr);
    // "Modificare sume card", given once its window exists (created after the menu).
    void setModificareOpener(std::function<void()> opener);
};

} // namespace rr::bank
