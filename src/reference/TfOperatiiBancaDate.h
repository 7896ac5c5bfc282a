#pragma once
// The database-maintenance menu "Liste Aplicatie" behind the main window's button "Operatii
// banca date": sections, employees, bonus and deduction types, money rights, piece-work
// operations or the salary grid, the calculation bases of bonuses, the contribution history,
// the holiday-pay base, the organisation scheme, the L.285/2010 increase and the work points.
// The commands whose windows come in later versions are shown disabled.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::data { class Tdm; }

namespace rr::reference {

struct ReferenceForms;

class TfOperatiiBancaDate : public rr::MenuForm {
    Q_OBJECT
public:
    TfOperatiiBancaDate(rr::data::Tdm& dm, ReferenceForms& forms, QWidget* parent = nullptr);

    // The rights test of the reference buttons: a payroll clerk (the salarizare right) is
    // refused them with the rights message. True when refused.
    static bool refused(rr::data::Tdm& dm);

    // Buttons 8 "Stagiu de cotizare" and 9 "Baza concedii odihna": the sick-pay and holiday-pay
    // base windows, given by the attendance forms when they register (none: the button stays
    // disabled). Each runs after the section picker, over the section's employees.
    void setBaseWindows(std::function<void()> showBazaCm, std::function<void()> showBazaCo);

protected:
    void activated() override;

private:
    void state();
    void sporuri();
    void retineri();
    void operatiiSauGrila();
    void bazeCalcul();
    void majorare();
    void puncteLucru();
    void schemaOrganizatorica();
    void sectionBound(const std::function<void()>& show);

    rr::data::Tdm& dm_;
    ReferenceForms& forms_;
};

} // namespace rr::reference
