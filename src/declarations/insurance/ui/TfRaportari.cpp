#include "declarations/insurance/ui/TfRaportari.h"

namespace rr::declarations::insurance {

TfRaportari::TfRaportari(Openers o, QWidget* parent) : MenuForm("Raportari", 3, parent)
{
    setObjectName("fRaportari");
    addButton("1", "Somaj (A.J.O.F.M.)", o.somaj);
    addButton("2", "Pensii(C.N.P.A.S.)", o.pensii);
    addButton("3", "Sanatate (C.A.S.S.)", o.sanatate);
    addButton("4", "I.T.M.", o.itm);
    addButton("5", "Rectificari", o.rectificari);
    addButton("6", "Fise fiscale / Declaratia 205", o.fiseFiscale);
    addButton("7", "Cumul", o.cumul);
    addButton("8", "Declaratia 100/102", {});   // no such form in this system
    addButton("9", "Declaratie unica 112", o.declUnica);
    onF11 = o.meniuPersonal;
}

} // namespace rr::declarations::insurance
