#pragma once
// The deduction picker "Selectati retinerea ...": the company's deductions that are not net
// rights (qRetineri), read again and on the first row at every show; Enter or a double click
// answers OK with the chosen deduction the current row, Esc Cancel. A caller may change the
// caption for one use and put it back.

#include "payroll/RowPicker.h"

namespace rr::data { class Tdm; }

namespace rr::payroll {

class TfSelRetineri : public RowPicker {
    Q_OBJECT
public:
    explicit TfSelRetineri(rr::data::Tdm& dm, QWidget* parent = nullptr);
};

} // namespace rr::payroll
