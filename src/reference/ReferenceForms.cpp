#include "reference/ReferenceForms.h"

#include "data/Tdm.h"
#include "reference/TfActualizareBanciForm.h"
#include "reference/TfActualizareCentreCost.h"
#include "reference/TfRepartizareCentruCost.h"
#include "reference/TfActualizareLocalitati.h"
#include "reference/TfActualizareOperatii.h"
#include "reference/TfActualizarePuncteLucru.h"
#include "reference/TfActualizareRetineriForm.h"
#include "reference/TfActualizareSectii.h"
#include "reference/TfActualizareSporuri.h"
#include "reference/TfBazeCalcul.h"
#include "reference/TfCaseSanatate.h"
#include "reference/TfCataCor.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfClase.h"
#include "reference/TfFunctii.h"
#include "reference/TfGrila.h"
#include "reference/TfCereDenumire.h"
#include "reference/TfOperatiiBancaDate.h"
#include "reference/TfOrganizare.h"
#include "reference/TfBrask.h"
#include "reference/TfCompartimente.h"
#include "reference/TfFormatii.h"
#include "reference/TfFormatiiDirecti.h"
#include "reference/TfSelPersoane2.h"
#include "reference/TfSelSectie.h"
#include "reference/TfSelSporuri.h"
#include "reference/TfTranseVechime.h"
#include "reference/TfTrepteIerarhice.h"
#include "reference/TfZile.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"

namespace rr::reference {

ReferenceForms& referenceForms()
{
    static ReferenceForms forms;
    return forms;
}

int WorkingPayRegime(rr::data::Tdm& dm)
{
    if (!dm.tParametrii.active() || !dm.tParametrii.hasField("tipsalarizare")) return 0;
    auto v = dm.tParametrii.lookup("luna;anul", {dm.lunaCurenta, dm.anulCurent}, "tipsalarizare");
    if (!v || v->empty()) return 0;
    try {
        return std::stoi(*v);
    } catch (...) {
        return 0;
    }
}

void RegisterReferenceForms()
{
    // The editors first, then the pickers that open them, then the menu that opens them all.
    auto dm = [] () -> rr::data::Tdm& { return rr::program().dm(); };
    ReferenceForms& f = referenceForms();
    RegisterForm(4000, "TfTrepteIerarhice", [&f, dm](QWidget* main) { f.fTrepteIerarhice = new TfTrepteIerarhice(dm(), main); });
    RegisterForm(4010, "TfActualizareLocalitati",
                 [&f, dm](QWidget* main) { f.fActualizareLocalitati = new TfActualizareLocalitati(dm(), main); });
    RegisterForm(4020, "TfActualizarePuncteLucru",
                 [&f, dm](QWidget* main) { f.fActualizarePuncteLucru = new TfActualizarePuncteLucru(dm(), main); });
    RegisterForm(4030, "TfFunctii", [&f, dm](QWidget* main) {
        f.fFunctii = new TfFunctii(dm(), main);
        f.fFunctii->setStepsEditor(f.fTrepteIerarhice);
    });
    RegisterForm(4040, "TfGrila", [&f, dm](QWidget* main) {
        f.fGrila = new TfGrila(dm(), main);
        f.fGrila->setStepsEditor(f.fTrepteIerarhice);
    });
    RegisterForm(4050, "TfActualizareOperatii",
                 [&f, dm](QWidget* main) { f.fActualizareOperatii = new TfActualizareOperatii(dm(), main); });
    RegisterForm(4060, "TfActualizareSectii", [&f, dm](QWidget* main) {
        f.fActualizareSectii = new TfActualizareSectii(dm(), main);
        f.fActualizareSectii->setWorkPointsEditor(f.fActualizarePuncteLucru);
    });
    RegisterForm(4070, "TfSelSectie", [&f, dm](QWidget* main) {
        f.fSelSectie = new TfSelSectie(dm(), main);
        f.fSelSectie->setSectionsEditor(f.fActualizareSectii);
    });
    RegisterForm(4075, "TfSelPersoane2", [&f, dm](QWidget* main) { f.fSelPersoane2 = new TfSelPersoane2(dm(), main); });
    RegisterForm(4080, "TfCereSectii", [&f, dm](QWidget* main) { f.fCereSectii = new TfCereSectii(dm(), main); });
    RegisterForm(4090, "TfCereSalariat", [&f, dm](QWidget* main) {
        f.fCereSalariat = new TfCereSalariat(dm(), &rr::program().modules->extra_dm(), main);
    });
    RegisterForm(4100, "TfBazeCalcul", [&f, dm](QWidget* main) { f.fBazeCalcul = new TfBazeCalcul(dm(), main); });
    RegisterForm(4110, "TfActualizareSporuri", [&f, dm](QWidget* main) {
        f.fActualizareSporuri = new TfActualizareSporuri(dm(), main);
        f.fActualizareSporuri->setBasesEditor(f.fBazeCalcul);
    });
    RegisterForm(4120, "TfSelSporuri", [&f, dm](QWidget* main) {
        f.fSelSporuri = new TfSelSporuri(dm(), main);
        f.fSelSporuri->setBonusTypesEditor(f.fActualizareSporuri);
    });
    RegisterForm(4130, "TfActualizareRetineriForm",
                 [&f, dm](QWidget* main) { f.fActualizareRetineriForm = new TfActualizareRetineriForm(dm(), main); });
    RegisterForm(4140, "TfCaseSanatate", [&f, dm](QWidget* main) { f.fCaseSanatate = new TfCaseSanatate(dm(), main); });
    RegisterForm(4150, "TfActualizareBanciForm",
                 [&f, dm](QWidget* main) { f.fActualizareBanciForm = new TfActualizareBanciForm(dm(), main); });
    RegisterForm(4160, "TfCataCor", [&f, dm](QWidget* main) { f.fCataCor = new TfCataCor(dm(), main); });
    RegisterForm(4170, "TfZile", [&f, dm](QWidget* main) { f.fZile = new TfZile(dm(), main); });
    RegisterForm(4180, "TfTranseVechime", [&f, dm](QWidget* main) { f.fTranseVechime = new TfTranseVechime(dm(), main); });
    RegisterForm(4190, "TfClase", [&f, dm](QWidget* main) { f.fClase = new TfClase(dm(), main); });
    RegisterForm(4200, "TfCereDenumire", [&f](QWidget* main) { f.fCereDenumire = new TfCereDenumire(main); });
    RegisterForm(4210, "TfOrganizare", [&f, dm](QWidget* main) {
        f.fOrganizare = new TfOrganizare(dm(), main);
        f.fOrganizare->setDialogs(f.fCereDenumire, f.fSelSectie, f.fSelPersoane2);
    });
    RegisterForm(4220, "TfCompartimente", [&f](QWidget* main) { f.fCompartimente = new TfCompartimente(main); });
    RegisterForm(4230, "TfFormatii", [&f, dm](QWidget* main) { f.fFormatii = new TfFormatii(dm(), main); });
    RegisterForm(4240, "TfFormatiiDirecti", [&f, dm](QWidget* main) { f.fFormatiiDirecti = new TfFormatiiDirecti(dm(), main); });
    RegisterForm(4250, "TfBrask", [&f, dm](QWidget* main) {
        f.fBrask = new TfBrask(dm(), rr::program().modules->extra_dm(), main);
        f.fBrask->setDialogs(f.fCompartimente, f.fFormatii, f.fFormatiiDirecti, f.fSelPersoane2);
    });
    RegisterForm(4255, "TfActualizare_CentreCost", [&f, dm](QWidget* main) {
        f.fActualizareCentreCost = new TfActualizareCentreCost(dm(), rr::program().modules->extra_dm(), main);
    });
    RegisterForm(4256, "TfRepartizare_CentruCost", [&f, dm](QWidget* main) {
        f.fRepartizareCentruCost = new TfRepartizareCentruCost(dm(), rr::program().modules->extra_dm(), main);
        f.fRepartizareCentruCost->setCentresEditor(f.fActualizareCentreCost);
    });
    RegisterForm(4500, "TfOperatiiBancaDate",
                 [&f, dm](QWidget* main) { f.fOperatiiBancaDate = new TfOperatiiBancaDate(dm(), f, main); });
    RegisterMainMenu(5, [&f]() -> QDialog* { return f.fOperatiiBancaDate; });
}

} // namespace rr::reference
