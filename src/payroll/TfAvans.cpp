#include "payroll/TfAvans.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "payroll/Advance.h"
#include "payroll/AdvanceRun.h"
#include "payroll/RunSupport.h"
#include "reference/TfSelSectie.h"
#include "shell/ui/ShowForm.h"

namespace rr::payroll {

TfAvans::TfAvans(rr::data::Tdm& dm, AdvanceRun& run, Openers openers, QWidget* parent)
    : MenuForm("Avans", 3, parent), dm_(dm), run_(run), open_(std::move(openers))
{
    setObjectName("fAvans");
    addButton("1", "Introducere avans",
              open_.fSelSectie && open_.actualizareAvans ? std::function<void()>([this] { IntroducereAvans(); }) : nullptr);
    addButton("2", "Stat avans", [this] { run_.StatAvans(); });
    addButton("3", "Fluturasi avans", [this] { run_.FluturasiAvans(); });
    addButton("4", "Centralizator avans", [this] { run_.CentralizatorAvans(); });
    addButton("5", "Stat avans odihna", [this] { run_.StatAvansOdihna(); });
    addButton("6", "Stat avans proiecte",
              open_.projects ? std::function<void()>([this] { run_.StatAvansProiecte(); }) : nullptr);
    onF11 = open_.meniuPersonal;
}

void TfAvans::IntroducereAvans()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    SectionFilter filter(dm_);
    if (!open_.fSelSectie || ShowFormModal(*open_.fSelSectie) != QDialog::Accepted) return;
    filter.set(open_.fSelSectie->chosenId());
    open_.actualizareAvans();
}

void TfAvans::activated()
{
    // From now on the section picker lists only the active sections.
    if (open_.fSelSectie) open_.fSelSectie->ActiveOnly = true;
}

} // namespace rr::payroll
