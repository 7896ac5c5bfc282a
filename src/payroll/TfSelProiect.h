#pragma once
// Two pickers of one row that the pay run's lists ask: TfSelProiect "Selecteaza proiect" (the
// company's projects, sNoteTavrel, by `denumire`) and TfSelPunctLucru (the work points,
// sPuncteLucru); and the cost-centre picker TfSelCentreCost.

#include "payroll/RowPicker.h"

namespace rr::data { class Tdm; class Textra_dm; }

namespace rr::payroll {

class TfSelProiect : public RowPicker {
    Q_OBJECT
public:
    explicit TfSelProiect(rr::data::Tdm& dm, QWidget* parent = nullptr);
};

// "Selectare centru de cost": one cost centre (extra_dm.sCentreCost). Insert opens the
// cost-centres editor when the caller gives it (onInsert). No menu opens it yet.
class TfSelCentreCost : public RowPicker {
    Q_OBJECT
public:
    TfSelCentreCost(rr::data::Textra_dm& extra, QWidget* parent = nullptr);
};

class TfSelPunctLucru : public RowPicker {
    Q_OBJECT
public:
    explicit TfSelPunctLucru(rr::data::Tdm& dm, QWidget* parent = nullptr);
};

} // namespace rr::payroll
