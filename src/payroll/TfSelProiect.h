#pragma once
// Two pickers of one row that the pay run's lists ask: TfSelProiect "Selecteaza proiect" (the
// company's projects, sNoteTavrel, by `denumire`) and TfSelPunctLucru (the work points,
// sPuncteLucru).

#include "payroll/RowPicker.h"

namespace rr::data { class Tdm; }

namespace rr::payroll {

class TfSelProiect : public RowPicker {
    Q_OBJECT
public:
    explicit TfSelProiect(rr::data::Tdm& dm, QWidget* parent = nullptr);
};

class TfSelPunctLucru : public RowPicker {
    Q_OBJECT
public:
    explicit TfSelPunctLucru(rr::data::Tdm& dm, QWidget* parent = nullptr);
};

} // namespace rr::payroll
