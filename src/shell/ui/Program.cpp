#include "shell/ui/Program.h"

#include "ground/ui/FormRegistry.h"
#include "shell/ui/MonthPickerForms.h"
#include "shell/ui/TfLogin.h"
#include "shell/ui/TfMonitor.h"
#include "shell/ui/TfRetea.h"

#include <filesystem>

namespace rr {

Program& program()
{
    static Program p;
    return p;
}

void RegisterShellForms()
{
    // The places follow the creation order of the long-lived objects; the other subsystems
    // register theirs between and after these.
    RegisterForm(10, "Textra_dm", [](QWidget*) { program().modules->createExtra(); });
    RegisterForm(20, "TfLogin", [](QWidget* main) { program().fLogin = new TfLogin(program().dm().xmlSalarii, main); });
    RegisterForm(30, "TfMonitor", [](QWidget* main) {
        const std::filesystem::path home(program().installationFolder);
        program().fMonitor =
            new TfMonitor(*program().modules, (home / "app.ini").string(), (home / "update.xml").string(), main);
    });
    RegisterForm(50, "TfRetea", [](QWidget* main) { program().fRetea = new TfRetea(program().dm().xmlSalarii, main); });
    RegisterForm(2000, "Tfselluna", [](QWidget* main) { program().fselluna = new Tfselluna(program().dm(), main); });
    RegisterForm(2010, "TfSelLunaPrecedenta",
                 [](QWidget* main) { program().fSelLunaPrecedenta = new TfSelLunaPrecedenta(program().dm(), main); });
    RegisterForm(2100, "TdmFluturas", [](QWidget*) { program().modules->createFluturas(); });
}

} // namespace rr
