#pragma once
// A month of the open company closed the way the program closes it: the company put on the
// month (as an administrator moves it), the program's month close run over it, and the program
// moved to the next month. Tests that use it link the payroll library.

#include "payroll/MonthClose.h"
#include "support/CompanyFixture.h"

#include "data/Tdm.h"

namespace rr::test {

inline void CloseMonthOf(OpenCompany& co, int luna, int anul)
{
    co.setupDb().execParams("update public.scheme_salarii set luna = $2, anul = $3 where id = $1",
                            {co.dm().idFirma, luna, anul});
    rr::payroll::RebindToCompanyMonth(co.modules());
    rr::payroll::MonthClose(rr::payroll::MonthCloseInputOf(co.dm())).run();
    rr::payroll::RebindToCompanyMonth(co.modules());
}

} // namespace rr::test
