#pragma once
// The long-lived windows of the administration that the special-operations menu and the main
// window reach: the company data and its logos, the password change, the database-password
// prompt (the logos window lives inside the company data window). The start-up creates them
// once and fills this struct.

namespace rr::admin {

class TfInstalareAplicatie;
class TfSchimbaParola;
class TfParolaBaza;
class TfUtilizatori;
class TfActualizareUtilizatori;
class TfConfigurari;
class TfAspectTematici;
class TfParametrii;
class TfNoteTavrel;
class TfObligatii;
class TfProcentIndexare;
class TfIntegritate;

struct AdministrationForms {
    TfInstalareAplicatie* fInstalareAplicatie = nullptr;
    TfSchimbaParola* fSchimbaParola = nullptr;
    TfParolaBaza* fParolaBaza = nullptr;
    TfUtilizatori* fUtilizatori = nullptr;
    TfActualizareUtilizatori* fActualizareUtilizatori = nullptr;
    TfConfigurari* fConfigurari = nullptr;
    TfAspectTematici* fAspectTematici = nullptr;
    TfParametrii* fParametrii = nullptr;
    TfNoteTavrel* fNoteTavrel = nullptr;
    TfObligatii* fObligatii = nullptr;
    TfProcentIndexare* fProcentIndexare = nullptr;   // the salary indexation's percent
    TfIntegritate* fIntegritate = nullptr;           // the repair form of the takeover menu
};

} // namespace rr::admin
