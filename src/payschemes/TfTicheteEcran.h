#pragma once
// "Tichete de masa": the meal-ticket menu of the working month. Key 1 opens the tickets of
// each employee of a chosen section; keys 2 and 3 print the advance and liquidation lists of
// the ticked sections; keys 4 and 5 hand out the liquidation and advance series in bulk, range
// after range, to the chosen people or sections; keys 6 and 7 cancel them; keys 8, 9 and 0
// print the compensated-amounts and ticket-count borderous and the summary by section.
//
// The bulk commands choose their people through the multi-section chooser: one section ticked
// asks which of its people, several sections take all their people. A visitor is refused
// every write.

#include "shell/ui/MenuForm.h"

#include "payschemes/TicketSeries.h"

#include <functional>

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }
namespace rr::reference { class TfSelSectie; class TfCereSectii; class TfCereSalariat; }

namespace rr::payschemes {

class TfTichete;
class TfSerii;

class TfTicheteEcran : public rr::MenuForm {
    Q_OBJECT
public:
    struct Forms {
        rr::reference::TfSelSectie* fSelSectie = nullptr;
        rr::reference::TfCereSectii* fCereSectii = nullptr;
        rr::reference::TfCereSalariat* fCereSalariat = nullptr;
        TfTichete* fTichete = nullptr;
        TfSerii* fSerii = nullptr;
    };
    TfTicheteEcran(rr::data::Tdm& dm, Forms forms, QWidget* parent = nullptr);

    // Receives each prepared report (the preview by default; the tests keep them).
    std::function<void(rr::preview::Report&)> showReport;

    // The last choice of the bulk commands.
    const TicketTargets& targets() const { return targets_; }

    // The commands, by key.
    void SeriiTichete();                          // 1
    void ListaTichete(bool deAvans);              // 2 (advance), 3 (liquidation)
    void GenerareSerii(bool deAvans);             // 5 (advance), 4 (liquidation)
    void AnulareSerii(bool deAvans);              // 7 (advance), 6 (liquidation)
    void BorderouCompensate();                    // 8
    void BorderouNumar();                         // 9
    void Centralizator();                         // 0

    // Fills targets() from the choosers: false when nothing was chosen.
    bool SelectTicketTargets();

private:
    bool chooseSections(std::vector<long long>& ids);
    void print(rr::preview::Report& report);

    rr::data::Tdm& dm_;
    Forms forms_;
    TicketTargets targets_;
};

} // namespace rr::payschemes
