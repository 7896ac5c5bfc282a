#pragma once
// "Salariul 13": the thirteenth-salary menu of the modules menu (key 6). In their order:
//   1 "Modificare date"            the bases of a chosen section's employees (TfSal13);
//   2 "Listare Desfasurator"       the breakdown of each ticked section at the prompt's percent
//                                  and year (TfProcentAn);
//   3 "Validare suma bruta"        after two confirmations and the prompt, the premium of every
//                                  employee into the working month's pay lines;
//   4 "Stat salariul 13"           the pay sheet of each ticked section;
//   5 "Fluturasi salariul 13"      the payslips of each ticked section;
//   6 "Centralizator salariul 13"  the summary by section with the employer contributions;
//   7 "Recalculare salarii baza"   the base salaries of the chosen months of the working year
//                                  rebuilt from the stored pay lines.
// Sal13 is read again from app.ini by every command. A visitor may preview, never write.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }
namespace rr::reference { class TfSelSectie; class TfCereSectii; }
namespace rr { class TfCerePerioada; }

namespace rr::payschemes {

class TfSal13;
class TfProcentAn;

class TfModulSal13 : public rr::MenuForm {
    Q_OBJECT
public:
    struct Forms {
        rr::reference::TfSelSectie* fSelSectie = nullptr;
        rr::reference::TfCereSectii* fCereSectii = nullptr;
        rr::TfCerePerioada* fCerePerioada = nullptr;
        TfSal13* fSal13 = nullptr;
        TfProcentAn* fProcentAn = nullptr;
    };
    TfModulSal13(rr::data::Tdm& dm, Forms forms, QWidget* parent = nullptr);

    // Receives each prepared report (the preview by default; the tests keep them).
    std::function<void(rr::preview::Report&)> showReport;

    void ModificareDate();          // 1
    void ListareDesfasurator();     // 2
    void ValidareSumaBruta();       // 3
    void StatSal13();               // 4
    void FluturasiSal13();          // 5
    void CentralizatorSal13();      // 6
    void RecalculareSalariiBaza();  // 7

private:
    bool chooseSections(std::vector<long long>& ids);
    std::string sectionName(long long id);
    void print(rr::preview::Report& report);
    // The statement's rows of one section in qStat_Sal13 (false after telling the error).
    bool openSheet(long long section);

    rr::data::Tdm& dm_;
    Forms forms_;
};

} // namespace rr::payschemes
