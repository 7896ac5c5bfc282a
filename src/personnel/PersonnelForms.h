#pragma once
// The long-lived forms of the personnel records, each created once at start-up and reached
// through these globals, and their registration: the "Personal" menu behind the main window's
// button 3, the per-employee window behind F11 (of the main window and of the menus), and the
// employee record and money rights behind the maintenance menu.

namespace rr::data { class Tdm; }

namespace rr::personnel {

class TfPersonal;
class TfCV;
class TfPersonalDrepturiBanesti;
class TfContBancar;
class TfPrime;
class TfAlteDrepturi;
class TfSchimbaSectia;
class TfPersoanaRetineri;
class TfOreSporuri;
class TfMinim;
class TfEPersonal;
class TfMeniuPersonal;
class TfArataPersoana;
class TfSelPersoane;
class TfProgramDeLucru;
class TfNomenclator5;
class Tfdetasati;
class TfFisa;
class TfPersonalDecizii;
class TfActe_aditionale;
class TfActeAditionale2;
class TfAdeverinte;
class TfE4;
class TfFisaSalariat;
class TfPersoaneDeclaratie;
class TfModificari20172018;
class TfSelE4;

struct PersonnelForms {
    TfPersonal* fPersonal = nullptr;
    TfCV* fCV = nullptr;
    TfPersonalDrepturiBanesti* fPersonalDrepturiBanesti = nullptr;
    TfContBancar* fContBancar = nullptr;
    TfPrime* fPrime = nullptr;
    TfAlteDrepturi* fAlteDrepturi = nullptr;
    TfSchimbaSectia* fSchimbaSectia = nullptr;
    TfPersoanaRetineri* fPersoanaRetineri = nullptr;
    TfOreSporuri* fOreSporuri = nullptr;
    TfMinim* fMinim = nullptr;
    TfEPersonal* fEPersonal = nullptr;
    TfMeniuPersonal* fMeniuPersonal = nullptr;
    TfArataPersoana* fArataPersoana = nullptr;
    TfSelPersoane* fSelPersoane = nullptr;
    TfProgramDeLucru* fProgramDeLucru = nullptr;
    TfNomenclator5* fNomenclator5 = nullptr;
    Tfdetasati* fdetasati = nullptr;
    TfFisa* fFisa = nullptr;
    TfPersonalDecizii* fPersonalDecizii = nullptr;
    TfActe_aditionale* fActe_aditionale = nullptr;
    TfActeAditionale2* fActeAditionale2 = nullptr;
    TfAdeverinte* fAdeverinte = nullptr;
    TfE4* fE4 = nullptr;
    TfFisaSalariat* fFisaSalariat = nullptr;
    TfPersoaneDeclaratie* fPersoaneDeclaratie = nullptr;
    TfModificari20172018* fModificari20172018 = nullptr;
    TfSelE4* fSelE4 = nullptr;
};

PersonnelForms& personnelForms();

// Registers the forms (after the reference forms they use) and what the menus open of them.
void RegisterPersonnelForms();

// "Salariati" of the maintenance menu: the section picker, then the employee record in list
// mode over that section's people (the employee filter is taken off afterwards in every case).
void OpenEmployeesOfSection();
// "Personal drepturi banesti": the projects switch of app.ini, the section picker, the money
// rights of that section's pay lines.
void OpenMoneyRightsOfSection();
// The "Personal" menu's documents: "Decizii" (the section picker, then the decisions of that
// section's people, the filter taken off afterwards in every case), "Acte aditionale" (the
// addenda of the employee list as it stands), "Acte aditionale multiple" (the section picker,
// then the new-salary addenda of that section).
void OpenDecisionsOfSection(rr::data::Tdm& dm);
void OpenContractAddenda();
void OpenAddendaGenerator();
// "Adeverinte": the section picker, then the certificates of that section's people (the
// employee filter taken off afterwards in every case).
void OpenCertificatesOfSection(rr::data::Tdm& dm);
// "Fisa personal": the section picker, then the employee file of that section's people (the
// employee filter taken off afterwards in every case).
void OpenEmployeeFileOfSection(rr::data::Tdm& dm);
// "Modificari salariu 2017-2018": the section picker, then that section's salary conversion.
void OpenSalaryConversion();

} // namespace rr::personnel
