#include "personnel/PersonnelForms.h"

#include "data/Settings.h"
#include "data/Tdm.h"
#include "personnel/TfActeAditionale2.h"
#include "personnel/TfAdeverinte.h"
#include "personnel/TfActe_aditionale.h"
#include "personnel/TfAlteDrepturi.h"
#include "personnel/TfArataPersoana.h"
#include "personnel/TfCV.h"
#include "personnel/TfE4.h"
#include "personnel/TfFisaSalariat.h"
#include "personnel/TfPersoaneDeclaratie.h"
#include "personnel/TfModificari20172018.h"
#include "ground/ModuleMenu.h"
#include "personnel/TfContBancar.h"
#include "personnel/TfEPersonal.h"
#include "personnel/TfFisa.h"
#include "personnel/TfMeniuPersonal.h"
#include "personnel/TfMinim.h"
#include "personnel/TfNomenclator5.h"
#include "personnel/TfOreSporuri.h"
#include "personnel/TfPersoanaRetineri.h"
#include "personnel/TfPersonal.h"
#include "personnel/TfPersonalDecizii.h"
#include "personnel/TfPersonalDrepturiBanesti.h"
#include "personnel/TfPrime.h"
#include "personnel/TfProgramDeLucru.h"
#include "personnel/TfSchimbaSectia.h"
#include "personnel/TfSelPersoane.h"
#include "personnel/TaxShareMenu.h"
#include "personnel/Tfdetasati.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareBanciForm.h"
#include "reference/TfActualizareLocalitati.h"
#include "reference/TfCaseSanatate.h"
#include "reference/TfCataCor.h"
#include "reference/TfFunctii.h"
#include "reference/TfGrila.h"
#include "reference/TfSelSectie.h"
#include "reference/TfSelSporuri.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <filesystem>
#include <memory>

namespace rr::personnel {

PersonnelForms& personnelForms()
{
    static PersonnelForms forms;
    return forms;
}

namespace {

rr::data::Tdm& dm() { return rr::program().dm(); }

// The employees of the section just chosen, for the duration of a form; the filter goes in
// every case.
template <class Show>
void withSectionPeople(rr::data::Tdm& d, Show show)
{
    auto& r = rr::reference::referenceForms();
    struct Unfilter {
        rr::data::Tdm& d;
        ~Unfilter()
        {
            d.tPersonal.setFiltered(false);
            d.tPersonal.setFilter({});
        }
    } unfilter{d};
    if (!r.fSelSectie || ShowFormModal(*r.fSelSectie) != QDialog::Accepted) return;
    d.tPersonal.setFilter("idsectie = '" + std::to_string(r.fSelSectie->chosenId()) + "'");
    d.tPersonal.setFiltered(true);
    show();
}

// A per-person editor opened from the per-employee window: limited to the person while shown.
template <class Form>
void singlePerson(Form* form)
{
    if (!form) return;
    form->setSinglePerson(true);
    ShowFormModal(*form);
    form->setSinglePerson(false);
}
template <class Form>
void singlePersonCapital(Form* form)
{
    if (!form) return;
    form->SetSinglePerson(true);
    ShowFormModal(*form);
    form->SetSinglePerson(false);
}

} // namespace

void OpenEmployeesOfSection()
{
    PersonnelForms& f = personnelForms();
    if (!f.fPersonal) return;
    withSectionPeople(dm(), [&f] {
        f.fPersonal->prepareJobLookup();
        ShowFormModal(*f.fPersonal);
        f.fPersonal->resetJobLookup();
    });
}

void OpenMoneyRightsOfSection()
{
    PersonnelForms& f = personnelForms();
    if (!f.fPersonalDrepturiBanesti) return;
    const rr::data::IniFile appIni((std::filesystem::path(rr::program().installationFolder) / "app.ini").string());
    f.fPersonalDrepturiBanesti->ProiectePeIntervale = appIni.readString("Configurari", "ProiectePeIntervale", "0") == "1";
    withSectionPeople(dm(), [&f] { ShowFormModal(*f.fPersonalDrepturiBanesti); });
}

void OpenDecisionsOfSection(rr::data::Tdm& d)
{
    PersonnelForms& f = personnelForms();
    if (!f.fPersonalDecizii) return;
    withSectionPeople(d, [&f] { ShowFormModal(*f.fPersonalDecizii); });
}

void OpenCertificatesOfSection(rr::data::Tdm& d)
{
    PersonnelForms& f = personnelForms();
    if (!f.fAdeverinte) return;
    withSectionPeople(d, [&f] { ShowFormModal(*f.fAdeverinte); });
}

void OpenEmployeeFileOfSection(rr::data::Tdm& d)
{
    PersonnelForms& f = personnelForms();
    if (!f.fFisaSalariat) return;
    withSectionPeople(d, [&f] { ShowFormModal(*f.fFisaSalariat); });
}

void OpenSalaryConversion()
{
    PersonnelForms& f = personnelForms();
    auto& r = rr::reference::referenceForms();
    if (!f.fModificari20172018 || !r.fSelSectie) return;
    if (ShowFormModal(*r.fSelSectie) != QDialog::Accepted) return;
    auto& s = dm().tSectii;
    const std::string name = s.active() && !s.isEmpty() ? s.field("denumire").asString() : std::string();
    f.fModificari20172018->OpenSection(r.fSelSectie->chosenId(), name);
    ShowFormModal(*f.fModificari20172018);
}

void OpenContractAddenda()
{
    PersonnelForms& f = personnelForms();
    if (f.fActe_aditionale) ShowFormModal(*f.fActe_aditionale);
}

void OpenAddendaGenerator()
{
    PersonnelForms& f = personnelForms();
    auto& r = rr::reference::referenceForms();
    if (!f.fActeAditionale2 || !r.fSelSectie) return;
    if (ShowFormModal(*r.fSelSectie) != QDialog::Accepted) return;
    ShowFormModal(*f.fActeAditionale2);
}

void RegisterPersonnelForms()
{
    PersonnelForms& f = personnelForms();
    auto& r = rr::reference::referenceForms();
    // The dialogs the record and the per-employee window open.
    RegisterForm(4200, "TfProgramDeLucru", [&f](QWidget* main) { f.fProgramDeLucru = new TfProgramDeLucru(dm(), main); });
    RegisterForm(4205, "TfNomenclator5", [&f](QWidget* main) { f.fNomenclator5 = new TfNomenclator5(dm(), main); });
    RegisterForm(4210, "Tfdetasati", [&f](QWidget* main) { f.fdetasati = new Tfdetasati(dm(), main); });
    RegisterForm(4215, "TfMinim", [&f](QWidget* main) { f.fMinim = new TfMinim(dm(), main); });
    RegisterForm(4220, "TfContBancar", [&f, &r](QWidget* main) {
        f.fContBancar = new TfContBancar(dm(), main);
        f.fContBancar->setBanksEditor(r.fActualizareBanciForm);
    });
    RegisterForm(4225, "TfPersonal", [&f, &r](QWidget* main) {
        f.fPersonal = new TfPersonal(dm(), main);
        f.fPersonal->setJobEditors(r.fFunctii, r.fGrila);
        f.fPersonal->setHealthHouseEditor(r.fCaseSanatate);
        f.fPersonal->setCorForm(r.fCataCor);
        f.fPersonal->pickInsuredCategory = [&f]() -> std::optional<int> {
            if (ShowFormModal(*f.fNomenclator5) != QDialog::Accepted) return std::nullopt;
            bool ok = false;
            const int code = f.fNomenclator5->chosenCode().trimmed().toInt(&ok);
            return ok ? std::optional<int>(code) : std::nullopt;
        };
        f.fPersonal->openSchedule = [&f] { ShowFormModal(*f.fProgramDeLucru); };
        f.fPersonal->openSecondment = [&f] { f.fdetasati->OpenForCurrentEmployee(); };
        f.fPersonal->openersChanged();
    });
    RegisterForm(4230, "TfCV", [&f, &r](QWidget* main) {
        f.fCV = new TfCV(dm(), main);
        f.fCV->setLocalitatiEditor(r.fActualizareLocalitati);
    });
    RegisterForm(4235, "TfPersonalDrepturiBanesti", [&f, &r](QWidget* main) {
        f.fPersonalDrepturiBanesti = new TfPersonalDrepturiBanesti(dm(), main);
        f.fPersonalDrepturiBanesti->setBonusPicker(r.fSelSporuri);
        f.fPersonalDrepturiBanesti->setBankAccountForm(f.fContBancar);
        f.fPersonalDrepturiBanesti->setMinimumPayForm(f.fMinim);
    });
    RegisterForm(4240, "TfPrime", [&f](QWidget* main) { f.fPrime = new TfPrime(dm(), main); });
    RegisterForm(4245, "TfAlteDrepturi", [&f](QWidget* main) { f.fAlteDrepturi = new TfAlteDrepturi(dm(), main); });
    RegisterForm(4250, "TfSchimbaSectia", [&f](QWidget* main) { f.fSchimbaSectia = new TfSchimbaSectia(dm(), main); });
    RegisterForm(4255, "TfPersoanaRetineri", [&f](QWidget* main) { f.fPersoanaRetineri = new TfPersoanaRetineri(dm(), main); });
    RegisterForm(4260, "TfOreSporuri", [&f](QWidget* main) { f.fOreSporuri = new TfOreSporuri(dm(), main); });
    RegisterForm(4265, "TfSelPersoane", [&f](QWidget* main) { f.fSelPersoane = new TfSelPersoane(dm(), main); });
    RegisterForm(4270, "TfArataPersoana", [&f](QWidget* main) { f.fArataPersoana = new TfArataPersoana(dm(), main); });
    RegisterForm(4275, "TfMeniuPersonal", [&f](QWidget* main) {
        f.fMeniuPersonal = new TfMeniuPersonal(dm(), main);
        f.fMeniuPersonal->setDetailSheet(f.fArataPersoana);
        TfMeniuPersonal::Openers& o = f.fMeniuPersonal->openers;
        o.datesalarizare = [&f](rr::data::DataSource&, const std::string&) {
            f.fPersonal->setSinglePerson(true);
            f.fPersonal->prepareJobLookup();
            ShowFormModal(*f.fPersonal);
            f.fPersonal->resetJobLookup();
            f.fPersonal->setSinglePerson(false);
        };
        o.cv = [&f](const QImage&) { singlePerson(f.fCV); };
        o.drepturiBanesti = [&f] { singlePersonCapital(f.fPersonalDrepturiBanesti); };
        o.prime = [&f] { singlePersonCapital(f.fPrime); };
        o.alteDrepturi = [&f] { singlePersonCapital(f.fAlteDrepturi); };
        o.schimbaSectia = [&f] { singlePerson(f.fSchimbaSectia); };
        o.retineri = [&f] { ShowFormModal(*f.fPersoanaRetineri); };
        f.fMeniuPersonal->UpdateItems();
    });
    // The personnel documents: the review dialog and the three document windows.
    RegisterForm(4276, "TfFisa", [&f](QWidget* main) { f.fFisa = new TfFisa(main); });
    RegisterForm(4277, "TfPersonalDecizii", [&f](QWidget* main) { f.fPersonalDecizii = new TfPersonalDecizii(dm(), main); });
    RegisterForm(4278, "TfActe_aditionale", [&f](QWidget* main) { f.fActe_aditionale = new TfActe_aditionale(dm(), main); });
    RegisterForm(4279, "TfActeAditionale2", [&f](QWidget* main) { f.fActeAditionale2 = new TfActeAditionale2(dm(), main); });
    RegisterForm(4281, "TfAdeverinte", [&f](QWidget* main) { f.fAdeverinte = new TfAdeverinte(dm(), main); });
    RegisterForm(4282, "TfFisaSalariat", [&f](QWidget* main) { f.fFisaSalariat = new TfFisaSalariat(dm(), main); });
    RegisterForm(4283, "TfPersoaneDeclaratie", [&f](QWidget* main) { f.fPersoaneDeclaratie = new TfPersoaneDeclaratie(dm(), main); });
    RegisterForm(4284, "TfModificari20172018", [&f](QWidget* main) { f.fModificari20172018 = new TfModificari20172018(dm(), main); });
    RegisterForm(4280, "TfEPersonal", [&f](QWidget* main) {
        f.fEPersonal = new TfEPersonal(dm(), main);
        f.fEPersonal->openMeniuPersonal = [&f] { ShowFormModal(*f.fMeniuPersonal); };
        TfEPersonal::Openers& o = f.fEPersonal->openers;
        o.decizii = [] { OpenDecisionsOfSection(dm()); };
        o.acteAditionale = OpenContractAddenda;
        o.acteAditionaleMultiple = OpenAddendaGenerator;
        o.adeverinte = [] { OpenCertificatesOfSection(dm()); };
        o.fisaPersonal = [] { OpenEmployeeFileOfSection(dm()); };
        o.modificari2018 = OpenSalaryConversion;
        o.declaratii = [&f] {
            if (f.fPersoaneDeclaratie) OpenDeclarations(dm(), *f.fPersoaneDeclaratie);
        };
        f.fEPersonal->openersChanged();
    });
    // The beneficiaries of the redirected tax, kept from the modules menu (created before them).
    RegisterForm(4650, "TfE4", [&f](QWidget* main) { f.fE4 = new TfE4(dm(), main); });
    // with the picker the modules menu's "Beneficiari sume din impozit" has all it opens
    RegisterForm(4651, "TfSelE4", [&f, &r](QWidget* main) {
        f.fSelE4 = new TfSelE4(dm(), main);
        if (auto* menu = rr::TheModuleMenu()) {
            auto taxShare = std::make_shared<TaxShareMenu>(
                dm(), TaxShareMenu::Forms{rr::preview::fAltaIntrebare, f.fSelE4, f.fE4, r.fCereSectii, r.fCereSalariat});
            menu->setBeneficiariOpener([taxShare] { taxShare->run(); });
        }
    });
    // What the other menus open of these forms.
    r.openSalariati = OpenEmployeesOfSection;
    r.openDrepturiBanesti = OpenMoneyRightsOfSection;
    r.openMeniuPersonal = [&f] {
        if (f.fMeniuPersonal) ShowFormModal(*f.fMeniuPersonal);
    };
    RegisterMainMenu(3, [&f]() -> QDialog* { return f.fEPersonal; });
    RegisterEmployeeSearch([&f]() -> QDialog* { return f.fMeniuPersonal; });
}

} // namespace rr::personnel
