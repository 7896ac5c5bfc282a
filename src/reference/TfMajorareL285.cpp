#include "reference/TfMajorareL285.h"

#include "data/Tdm.h"
#include "reference/MajorareL285.h"
#include "reference/TNav.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QWidget>

namespace rr::reference {

void RunL285Increase(rr::data::Tdm& dm, TfCereSectii& sections, TfCereSalariat& persons, QWidget* /*parent*/)
{
    if (dm.guest && !dm.administrare) {
        rr::dialogs().warning(kNoRightsMessage);
        return;
    }
    if (!rr::dialogs().askYesNo("Aceasta operatie are ca efect MAJORAREA salariului de baza.\n Noul salariu va fi "
                                "calculat cf. Legii 285/2010.\n Doriti sa continuati?",
                                "ATENTIE!"))
        return;
    sections.AllSections = false;
    if (rr::ShowFormModal(sections) != QDialog::Accepted) return;
    const std::vector<long long> ticked = sections.chosenIds();
    if (ticked.empty()) return;
    try {
        if (ticked.size() < 2) {
            // One section: person by person.
            auto& people = dm.tPersonal;
            struct ClearFilter {
                rr::data::Dataset& ds;
                ~ClearFilter()
                {
                    ds.setFiltered(false);
                    ds.setFilter({});
                }
            } clear{people};
            people.setFilter("idsectie = '" + std::to_string(ticked.front()) + "'");
            people.setFiltered(true);
            persons.DeclarationMode = false;
            if (rr::ShowFormModal(persons) != QDialog::Accepted) return;
            RaiseL285Persons(dm, persons.chosenIds());
        } else {
            RaiseL285Sections(dm, ticked);
        }
    } catch (const L285AlreadyRaised& e) {
        rr::dialogs().warning(e.what(), "ATENTIE!");
        return;
    } catch (const std::exception& e) {
        rr::dialogs().error(std::string(e.what()) + "\nNu s-a modificat nimic.");
        return;
    }
    try {
        if (dm.tSalarizare.active() && !dm.tSalarizare.isEditing()) dm.tSalarizare.refresh();
        if (dm.qSalarizare.active() && !dm.qSalarizare.isEditing()) dm.qSalarizare.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::reference
