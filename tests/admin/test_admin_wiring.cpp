// The administration as the program registers it: the special-operations menu behind the main
// window's button 7, the password change behind the user label, and the forms created once.

#include "admin/AdminForms.h"
#include "ground/ui/FormRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(AdministrationWiring, TheMenuAndThePasswordChangeStandBehindTheMainWindow)
{
    rr::admin::RegisterAdministrationForms();
    EXPECT_TRUE(bool(rr::MainMenu(7)));
    EXPECT_TRUE(bool(rr::PasswordChange()));
    EXPECT_TRUE(bool(rr::UserAdministration()));
    for (const char* form : {"TfOperatiiSpeciale", "TfInstalareAplicatie", "TfSchimbaParola", "TfParolaBaza", "TfUtilizatori",
                             "TfActualizareUtilizatori", "TfConfigurari", "TfAspectTematici", "TfParametrii"})
        EXPECT_TRUE(rr::IsRegistered(form)) << form;
}

} // namespace
