#include "payroll/TfSelProiect.h"

#include "data/Tdm.h"

namespace rr::payroll {

TfSelProiect::TfSelProiect(rr::data::Tdm& dm, QWidget* parent) : RowPicker(dm.sNoteTavrel, "Selecteaza proiect", parent)
{
    setObjectName("fSelProiect");
}

TfSelPunctLucru::TfSelPunctLucru(rr::data::Tdm& dm, QWidget* parent)
    : RowPicker(dm.sPuncteLucru, "Selecteaza punct de lucru", parent)
{
    setObjectName("fSelPunctLucru");
}

} // namespace rr::payroll
