#pragma once
// The lists menu "Liste Aplicatie": 24 commands in four columns and six rows, hot keys 1 to 9
// then A to O in reading order (the keypad digits too); F11 shows the per-employee window; Esc
// closes. The caption of M names the act of the working period's parental-leave allowance and
// is set at every show. The menu asks no right of its own: the server checks what each command
// reads. Commands whose lists come in a later version are shown disabled.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::data { class Tdm; }

namespace rr::lists {

class ListCommands;
class SupportLists;

class TfListe : public rr::MenuForm {
    Q_OBJECT
public:
    struct Openers {
        ListCommands* run = nullptr;              // the print commands
        SupportLists* support = nullptr;          // M, N, O: the support-measure lists
        std::function<void()> numarMediu;         // "Numar efectiv salariati"
        std::function<void()> meniuPersonal;      // F11, "Cauta Salariat"
    };

    TfListe(rr::data::Tdm& dm, Openers openers, QWidget* parent = nullptr);

    // The caption of M for a working period.
    static QString BeneficiariesCaption(int luna, int anul);

protected:
    void showEvent(QShowEvent* event) override;

private:
    rr::data::Tdm& dm_;
    Openers open_;
};

} // namespace rr::lists
