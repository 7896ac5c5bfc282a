#include "payroll/TfSelProiect.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"

namespace rr::payroll {

TfSelProiect::TfSelProiect(rr::data::Tdm& dm, QWidget* parent) : RowPicker(dm.sNoteTavrel, "Selecteaza proiect", parent)
{
    setObjectName("fSelProiect");
}

TfSelCentreCost::TfSelCentreCost(rr::data::Textra_dm& extra, QWidget* parent)
    : RowPicker(extra.sCentreCost, "Selectare centru de cost", parent)
{
    setObjectName("fSelCentreCost");
}

TfSelPunctLucru::TfSelPunctLucru(rr::data::Tdm& dm, QWidget* parent)
    : RowPicker(dm.sPuncteLucru, "Selecteaza punct de lucru", parent)
{
    setObjectName("fSelPunctLucru");
}

} // namespace rr::payroll
