#include "payroll/TfLichidare.h"

#include "controls/TVeskoButton.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "payroll/OtherStatements.h"
#include "payroll/PayRun.h"
#include "payroll/PayRunRules.h"
#include "payroll/RunSupport.h"
#include "reference/TfSelSectie.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

namespace rr::payroll {

TfLichidare::TfLichidare(rr::data::Tdm& dm, PayRun& run, Openers openers, QWidget* parent)
    : MenuForm("Lichidare", 4, parent), dm_(dm), run_(run), open_(std::move(openers))
{
    setObjectName("fLichidare");
    auto forSection = [this](const std::function<void()>& window) -> std::function<void()> {
        if (!window || !open_.fSelSectie) return {};
        return [this, window] {
            if (!rr::data::RefusedToVisitor(dm_)) OpenForSection(window);
        };
    };
    addButton("1", "Pontaj lichidare", forSection(open_.pontajSalarizare));
    addButton("2", "Retineri / Drepturi nete", forSection(open_.persoanaRetineri));
    addButton("3", "Stat lichidare", [this] { StatLichidare(); });
    addButton("4", "Fluturasi lichidare", [this] { run_.FluturasiLichidare(); });
    addButton("5", "Centralizator state", [this] { run_.CentralizatorState(); });
    acord_ = forSection(open_.acord);
    addButton("6", "Operatii acord", acord_);
    addButton("7", "Centralizator sporuri", open_.other ? std::function<void()>([this] { open_.other->CentralizatorSporuri(); }) : nullptr);
    addButton("8", "Lista viramente", {});
    addButton("9", "Borderou-centralizat retineri", open_.other ? std::function<void()>([this] { open_.other->BorderouRetineri(); }) : nullptr);
    addButton("0", "Initializare pontaj", {});
    addButton("A", "Prime in luna", open_.prime && open_.fSelSectie ? std::function<void()>([this] {
        if (rr::data::RefusedToVisitor(dm_)) return;
        if (ShowFormModal(*open_.fSelSectie) == QDialog::Accepted) open_.prime();
    }) : nullptr);
    addButton("B", "Calcul prime", {});
    addButton("C", "Stimulente", open_.other ? std::function<void()>([this] { open_.other->Stimulente(); }) : nullptr);
    addButton("D", "Alte drepturi", open_.other ? std::function<void()>([this] { open_.other->AlteDrepturi(); }) : nullptr);
    addButton("E", "Sume alte perioade", open_.alteSume && open_.fSelSectie ? std::function<void()>([this] {
        if (ShowFormModal(*open_.fSelSectie) == QDialog::Accepted) open_.alteSume(open_.fSelSectie->chosenId());
    }) : nullptr);
    addButton("F", "Pontaj prezenta", {});
    addButton("G", "Stat alte sume", open_.other ? std::function<void()>([this] { open_.other->StatAlteSume(); }) : nullptr);
    addButton("I", "Initializare penalizari/diminuari", {});
    addButton("J", "Acord / sectie", {});
    onF11 = open_.meniuPersonal;
}

void TfLichidare::OpenForSection(const std::function<void()>& window)
{
    SectionFilter filter(dm_);
    if (!open_.fSelSectie || ShowFormModal(*open_.fSelSectie) != QDialog::Accepted) return;
    filter.set(open_.fSelSectie->chosenId());
    window();
}

void TfLichidare::StatLichidare()
{
    if (!open_.other) {
        run_.StatLichidare();
        return;
    }
    const auto ask = run_.prompts.statementKind;
    if (!ask) return;
    const std::optional<int> kind = ask();
    if (!kind) return;
    if (*kind != 0) {
        open_.other->Statement(*kind);
        return;
    }
    // The pay register: the run asks its own questions after the kind, which is answered.
    struct Restore {
        PayRun& run;
        std::function<std::optional<int>()> ask;
        ~Restore() { run.prompts.statementKind = ask; }
    } restore{run_, ask};
    run_.prompts.statementKind = [] { return std::optional<int>(0); };
    run_.StatLichidare();
}

void TfLichidare::activated()
{
    const int tip = ReadWorkingParameters(dm_).tipsalarizare;
    rr::TVeskoButton* b6 = button("6");
    rr::TVeskoButton* bC = button("C");
    if (tip == 3) {
        // The hourly pay and cumulated posts, and their statements, come in a later version.
        b6->setCaption("Plata cu ora/Cumul");
        bC->setCaption("Stat plata cu ora/Cumul");
        setAction(b6, {});
    } else if (IsMay2011(tip, dm_.lunaCurenta, dm_.anulCurent)) {
        b6->setCaption("Stat luna mai");
        bC->setCaption("Stimulente");
        setAction(b6, [this] { run_.StatLunaMai(); });
    } else {
        b6->setCaption("Operatii acord");
        bC->setCaption("Stimulente");
        setAction(b6, acord_);
    }
    // From now on the section picker lists only the active sections.
    if (open_.fSelSectie) open_.fSelSectie->ActiveOnly = true;
}

void TfLichidare::showEvent(QShowEvent* event)
{
    MenuForm::showEvent(event);
    placeLastRow();
}

void TfLichidare::resizeEvent(QResizeEvent* event)
{
    MenuForm::resizeEvent(event);
    placeLastRow();
}

void TfLichidare::placeLastRow()
{
    const auto& b = buttons();
    if (b.size() != 19) return;
    // Buttons 17 and 18 (I and J) go under buttons 15 and 16 (E and F).
    b[17]->move(b[14]->x(), b[16]->y());
    b[18]->move(b[15]->x(), b[16]->y());
}

} // namespace rr::payroll
