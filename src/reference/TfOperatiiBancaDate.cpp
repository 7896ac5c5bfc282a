#include "reference/TfOperatiiBancaDate.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareOperatii.h"
#include "reference/TfActualizarePuncteLucru.h"
#include "reference/TfActualizareRetineriForm.h"
#include "reference/TfActualizareSectii.h"
#include "reference/TfActualizareSporuri.h"
#include "reference/TfBazeCalcul.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfGrila.h"
#include "reference/TfMajorareL285.h"
#include "reference/TfOrganizare.h"
#include "reference/TfBrask.h"
#include "reference/TfSelSectie.h"
#include "reference/TfSelSporuri.h"
#include "ground/Dialogs.h"
#include "ground/ui/BaseDialog.h"
#include "shell/ui/ShowForm.h"

namespace rr::reference {

TfOperatiiBancaDate::TfOperatiiBancaDate(rr::data::Tdm& dm, ReferenceForms& forms, QWidget* parent)
    : MenuForm("Liste Aplicatie", 4, parent), dm_(dm), forms_(forms)
{
    setObjectName("fOperatiiBancaDate");
    addButton("1", "State", forms_.fActualizareSectii ? std::function<void()>([this] { state(); }) : nullptr);
    addButton("2", "Salariati", forms_.openSalariati ? std::function<void()>([this] {
        if (!refused(dm_)) forms_.openSalariati();
    }) : nullptr);
    addButton("3", "Sporuri", forms_.fActualizareSporuri ? std::function<void()>([this] { sporuri(); }) : nullptr);
    addButton("4", "Definire retineri / Drepturi nete",
              forms_.fActualizareRetineriForm ? std::function<void()>([this] { retineri(); }) : nullptr);
    addButton("5", "Personal drepturi banesti", forms_.openDrepturiBanesti ? std::function<void()>([this] {
        if (!refused(dm_)) forms_.openDrepturiBanesti();
    }) : nullptr);
    addButton("6", "Operatii acord", [this] { operatiiSauGrila(); });
    addButton("7", "Baze calcul sporuri",
              forms_.fSelSporuri && forms_.fBazeCalcul ? std::function<void()>([this] { bazeCalcul(); }) : nullptr);
    addButton("8", "Stagiu de cotizare", {});
    addButton("9", "Baza concedii odihna", {});
    addButton("A", "Schema organizatorica", [this] { schemaOrganizatorica(); });
    addButton("B", "Majorare L.285/2010",
              forms_.fCereSectii && forms_.fCereSalariat ? std::function<void()>([this] { majorare(); }) : nullptr);
    addButton("C", "Puncte de lucru",
              forms_.fActualizarePuncteLucru ? std::function<void()>([this] { puncteLucru(); }) : nullptr);
    onF11 = forms_.openMeniuPersonal;
}

bool TfOperatiiBancaDate::refused(rr::data::Tdm& dm)
{
    if (!dm.salarizare) return false;
    rr::dialogs().information(kNoRightsMessage);
    return true;
}

void TfOperatiiBancaDate::setBaseWindows(std::function<void()> showBazaCm, std::function<void()> showBazaCo)
{
    auto bound = [this](std::function<void()> show) {
        return show ? std::function<void()>([this, show] { sectionBound(show); }) : std::function<void()>();
    };
    setAction(button("8"), bound(std::move(showBazaCm)));
    setAction(button("9"), bound(std::move(showBazaCo)));
}

void TfOperatiiBancaDate::sectionBound(const std::function<void()>& show)
{
    // open to every role; the filter goes whatever the picker answered
    struct Unfilter {
        rr::data::Tdm& d;
        ~Unfilter()
        {
            d.tPersonal.setFiltered(false);
            d.tPersonal.setFilter({});
        }
    } unfilter{dm_};
    if (!forms_.fSelSectie || ShowFormModal(*forms_.fSelSectie) != QDialog::Accepted) return;
    dm_.tPersonal.setFilter("idsectie = '" + std::to_string(forms_.fSelSectie->chosenId()) + "'");
    dm_.tPersonal.setFiltered(true);
    show();
}

void TfOperatiiBancaDate::activated()
{
    // Every section is offered by the pickers of this menu.
    if (forms_.fSelSectie) forms_.fSelSectie->ActiveOnly = false;
    // Button 6 follows the pay regime: the salary grid for regime 3, the piece-work operations
    // otherwise; the organisation scheme has no place in regime 3.
    const bool grid = WorkingPayRegime(dm_) == 3;
    rr::TVeskoButton* b6 = button("6");
    b6->setCaption(grid ? "Grila salarizare" : "Operatii acord");
    const bool built6 = grid ? forms_.fGrila != nullptr : forms_.fActualizareOperatii != nullptr;
    b6->setEnabled(built6);
    b6->setToolTip(built6 ? QString() : QString(kNotBuilt));
    rr::TVeskoButton* bA = button("A");
    bA->setCaption(grid ? "-" : "Schema organizatorica");
    // the organisation tree, or with the brask switch the teams form
    const bool builtA = dm_.brask ? forms_.fBrask != nullptr : forms_.fOrganizare != nullptr;
    bA->setEnabled(!grid && builtA);
    bA->setToolTip(grid || builtA ? QString() : QString(kNotBuilt));
}

void TfOperatiiBancaDate::state()
{
    if (refused(dm_)) return;
    ShowFormModal(*forms_.fActualizareSectii);
}

void TfOperatiiBancaDate::sporuri()
{
    if (refused(dm_)) return;
    ShowFormModal(*forms_.fActualizareSporuri);
    dm_.tSporuri.close();
    dm_.tSporuri.open();
}

void TfOperatiiBancaDate::retineri()
{
    if (refused(dm_)) return;
    ShowFormModal(*forms_.fActualizareRetineriForm);
}

void TfOperatiiBancaDate::operatiiSauGrila()
{
    if (WorkingPayRegime(dm_) == 3) {
        if (forms_.fGrila) ShowFormModal(*forms_.fGrila);
    } else if (forms_.fActualizareOperatii) {
        ShowFormModal(*forms_.fActualizareOperatii);
    }
}

void TfOperatiiBancaDate::bazeCalcul()
{
    if (refused(dm_)) return;
    if (ShowFormModal(*forms_.fSelSporuri) != QDialog::Accepted) return;
    ShowFormModal(*forms_.fBazeCalcul);
}

void TfOperatiiBancaDate::majorare() { RunL285Increase(dm_, *forms_.fCereSectii, *forms_.fCereSalariat, this); }

void TfOperatiiBancaDate::schemaOrganizatorica()
{
    if (WorkingPayRegime(dm_) == 3) return;
    if (!dm_.brask) {
        if (forms_.fOrganizare) ShowFormModal(*forms_.fOrganizare);
        return;
    }
    if (!forms_.fBrask) return;
    // the person list of the teams form's picker: every person with the name of their job
    auto& q = dm_.qPersonal;
    if (!BaseDialog::Guard([&] {
            q.close();
            q.setSql("select cast(p.nume || ' ' ||p.prenume as character varying) as denumire, p.*, f.denumire as functie from " +
                     dm_.prefixSchema + "personal as p, " + dm_.prefixSchema + "functii as f where p.id_functie = f.id order by nume, prenume");
            q.open();
        }))
        return;
    ShowFormModal(*forms_.fBrask);
    q.close();
}

void TfOperatiiBancaDate::puncteLucru()
{
    if (dm_.tPuncteLucru.active()) dm_.tPuncteLucru.refresh();
    ShowFormModal(*forms_.fActualizarePuncteLucru);
}

} // namespace rr::reference
