#pragma once
// The one lock of the works that move a whole company (the month close, a whole-company data
// takeover): held by the writing transaction until it ends, so two of them never run together
// on the same company, from this workstation or another.

#include "data/Connection.h"

namespace rr::data {

// The lock's class key; the second key is the company's id (public.scheme_salarii.id).
inline constexpr int kCompanyWorkLockClass = 0x52523237;

// Takes the lock for the transaction in course; false when another transaction holds it.
inline bool TryCompanyWorkLock(Connection& db, long long companyId)
{
    return db.execParams("select pg_try_advisory_xact_lock($1, $2::int)", {Value(kCompanyWorkLockClass), Value(companyId)})
        .scalar()
        .value_or("f")
        .starts_with("t");
}

} // namespace rr::data
