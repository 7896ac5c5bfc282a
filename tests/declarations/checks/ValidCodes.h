#pragma once
// The personal codes of a test company's people made valid: each code of 13 digits not beginning
// with 9 keeps its first seven digits and its last five, then takes the check digit they call for (weights
// 2 7 9 1 4 6 3 5 8 2 7 9, the remainder by 11, 10 giving 1), so the checks before a declaration
// is written accept the generated people. Run as the superuser of the setting up.

#include "support/CompanyFixture.h"

#include <string>

namespace rr::test {

// The SQL of the valid code of a 13-digit text column.
inline std::string ValidCodeSql(const std::string& column)
{
    // the sex and birth date (7 digits) and the last 5 digits of the code, so that codes that
    // differ only in their last digit stay different, then the check digit
    const std::string prefix = "(left(" + column + ", 7) || right(" + column + ", 5))";
    return prefix + " || (select case when s % 11 = 10 then 1 else s % 11 end from (select sum(substr(" + prefix +
           ", i, 1)::int * (array[2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9])[i]) as s from generate_series(1, 12) as i) as q)::text";
}

// Every employee's and outside person's code of the company.
inline void MakeCodesValid(OpenCompany& company)
{
    for (const char* table : {"personal", "dda"})
        company.exec(std::string("update :schema.") + table + " set cnp = " + ValidCodeSql("cnp") +
                     " where cnp ~ '^[0-8][0-9]{12}$';");
}

} // namespace rr::test
