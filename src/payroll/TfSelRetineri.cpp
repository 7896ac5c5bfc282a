#include "payroll/TfSelRetineri.h"

#include "data/Tdm.h"

namespace rr::payroll {

TfSelRetineri::TfSelRetineri(rr::data::Tdm& dm, QWidget* parent)
    : RowPicker(dm.dsqRetineri, "Selectati retinerea ...", parent)
{
    setObjectName("fSelRetineri");
}

} // namespace rr::payroll
