#pragma once
// The long-lived forms of the lists menu, created once at start-up, and their registration:
// the menu "Liste Aplicatie" behind the main window's button 6, the head-count window, and the
// commands behind the menu's print buttons, whose questions the reference choosers answer.

namespace rr::lists {

class ListCommands;
class TfListe;
class TfNumarMediu;
class TfCereSporuri;
class TfSelDefalcareStat;

struct ListsForms {
    TfListe* fListe = nullptr;
    TfNumarMediu* fNumarMediu = nullptr;
    TfCereSporuri* fCereSporuri = nullptr;   // the bonus-type chooser of the staffing lists
    TfSelDefalcareStat* fSelDefalcareStat = nullptr;   // the options of the split statement
    ListCommands* run = nullptr;
};

ListsForms& listsForms();

// Registers the forms (creation order 4700 on, after the choosers and the employee window) and
// the menu with the main window's button 6.
void RegisterListsForms();

} // namespace rr::lists
