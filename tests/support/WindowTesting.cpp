#include "support/WindowTesting.h"

namespace rr::test {

namespace {
OpenCompany* theCompany = nullptr;
UserKind theKind = UserKind::Superuser;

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

OpenCompany& company()
{
    if (!theCompany) theCompany = new OpenCompany("windows", kDefaultAppIni, theKind);
    return *theCompany;
}

bool UseCompanyAs(UserKind kind)
{
    theKind = kind;
    return true;
}

} // namespace rr::test
