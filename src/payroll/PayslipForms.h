#pragma once
// Payslips printed on pre-printed forms: the payslip command of the pay run, when the
// company's setting FluturasImprimat is on, prints one page per employee of each chosen
// section through the template printer `fluturas` with the installation's layout
// fluturas.xml, over the queries of the payslip data module (the company, the section and the
// section's pay calculation with the period label and the advance and ticket totals).

#include "controls/TFacturieru.h"

#include <functional>
#include <vector>

namespace rr::data {
class Tdm;
class TdmFluturas;
}

namespace rr::payroll {

class PayslipForms {
public:
    PayslipForms(rr::data::Tdm& dm, rr::data::TdmFluturas& module);

    // The printer; its layout is fluturas.xml in the installation folder.
    rr::controls::TFacturieru fluturas;

    enum class Outcome {
        NotOnForms,   // the company prints payslips as a report: nothing done here
        Declined,     // the user said the printer is not ready
        Printed,
    };

    // The payslip command: when the company prints on forms and the user confirms that the
    // printer is ready, prints the sections (all their employees, or only the chosen ones).
    Outcome Print(const std::vector<long long>& sections, const std::vector<long long>& employees = {});

    // The payslips of one section of the company with this id, in the working month; returns
    // the pages printed. A page that fails is reported and the next one follows.
    int PrintSection(long long companyId, long long sectionId, const std::vector<long long>& employees = {});

    // Called after each page (tests collect the pages here).
    std::function<void(int page)> afterPage;

private:
    rr::data::Tdm& dm_;
    rr::data::TdmFluturas& module_;
};

} // namespace rr::payroll
