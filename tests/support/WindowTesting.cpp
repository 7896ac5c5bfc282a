#include "support/WindowTesting.h"

namespace rr::test {

namespace {
OpenCompany* theCompany = nullptr;

class CompanyEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete theCompany;
        theCompany = nullptr;
    }
};
[[maybe_unused]] const auto* environment = ::testing::AddGlobalTestEnvironment(new CompanyEnvironment);
} // namespace

UserKind& companyUserKind()
{
    static UserKind kind = UserKind::Superuser;
    return kind;
}

OpenCompany& company()
{
    if (!theCompany) theCompany = new OpenCompany("windows", kDefaultAppIni, companyUserKind());
    return *theCompany;
}

} // namespace rr::test
