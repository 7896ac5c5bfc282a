#pragma once
// The long-lived forms of the reference data, each created once at start-up behind the splash
// and reached through these globals; and the database-maintenance menu behind the main
// window's button "Operatii banca date".

#include <functional>

namespace rr::data { class Tdm; }

namespace rr::reference {

class TfActualizareSectii;
class TfSelPersoane2;
class TfSelSectie;
class TfCereSectii;
class TfCereSalariat;
class TfFunctii;
class TfGrila;
class TfTrepteIerarhice;
class TfActualizareLocalitati;
class TfActualizarePuncteLucru;
class TfActualizareOperatii;
class TfActualizareSporuri;
class TfActualizareRetineriForm;
class TfBazeCalcul;
class TfSelSporuri;
class TfCaseSanatate;
class TfActualizareBanciForm;
class TfCataCor;
class TfZile;
class TfTranseVechime;
class TfClase;
class TfOperatiiBancaDate;
class TfCereDenumire;
class TfOrganizare;
class TfBrask;
class TfCompartimente;
class TfFormatii;
class TfFormatiiDirecti;
class TfActualizareCentreCost;
class TfRepartizareCentruCost;

struct ReferenceForms {
    TfActualizareSectii* fActualizareSectii = nullptr;
    TfSelSectie* fSelSectie = nullptr;
    TfSelPersoane2* fSelPersoane2 = nullptr;
    TfCereSectii* fCereSectii = nullptr;
    TfCereSalariat* fCereSalariat = nullptr;
    TfFunctii* fFunctii = nullptr;
    TfGrila* fGrila = nullptr;
    TfTrepteIerarhice* fTrepteIerarhice = nullptr;
    TfActualizareLocalitati* fActualizareLocalitati = nullptr;
    TfActualizarePuncteLucru* fActualizarePuncteLucru = nullptr;
    TfActualizareOperatii* fActualizareOperatii = nullptr;
    TfActualizareSporuri* fActualizareSporuri = nullptr;
    TfActualizareRetineriForm* fActualizareRetineriForm = nullptr;
    TfBazeCalcul* fBazeCalcul = nullptr;
    TfSelSporuri* fSelSporuri = nullptr;
    TfCaseSanatate* fCaseSanatate = nullptr;
    TfActualizareBanciForm* fActualizareBanciForm = nullptr;
    TfCataCor* fCataCor = nullptr;
    TfZile* fZile = nullptr;
    TfTranseVechime* fTranseVechime = nullptr;
    TfClase* fClase = nullptr;
    TfCereDenumire* fCereDenumire = nullptr;
    TfOrganizare* fOrganizare = nullptr;
    TfCompartimente* fCompartimente = nullptr;
    TfFormatii* fFormatii = nullptr;
    TfFormatiiDirecti* fFormatiiDirecti = nullptr;
    TfBrask* fBrask = nullptr;
    TfActualizareCentreCost* fActualizareCentreCost = nullptr;
    TfRepartizareCentruCost* fRepartizareCentruCost = nullptr;
    TfOperatiiBancaDate* fOperatiiBancaDate = nullptr;

    // What the menus open of the personnel records (set when those register; none: the
    // commands are shown disabled): "Salariati" and "Personal drepturi banesti" of the
    // maintenance menu, and F11, the per-employee window.
    std::function<void()> openSalariati, openDrepturiBanesti, openMeniuPersonal;
};

ReferenceForms& referenceForms();

// Registers the forms with the start-up's creation list, and the maintenance menu with the
// main window's button 5.
void RegisterReferenceForms();

// The pay regime of the working month (tipsalarizare of its parameters row; 0 when none).
int WorkingPayRegime(rr::data::Tdm& dm);

} // namespace rr::reference
