#include "declarations/d205/ui/D205Forms.h"

#include "declarations/d205/ui/TfDecl205.h"

#include "shell/ui/FileDialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"

namespace rr::declarations::d205 {

TfDecl205* fDecl205 = nullptr;

void RegisterD205Forms()
{
    // before the tax-card menu, which is given it
    RegisterForm(4665, "TfDecl205", [](QWidget* main) {
        auto* form = new TfDecl205(rr::program().dm(), rr::program().modules->extra_dm(), main);
        form->askFolder = [form](const std::string& start) -> std::optional<std::string> {
            const QString folder = rr::ExistingFolder(form, "Alegeti directorul", QString::fromStdString(start));
            if (folder.isEmpty()) return std::nullopt;
            return folder.toStdString();
        };
        fDecl205 = form;
    });
}

} // namespace rr::declarations::d205
