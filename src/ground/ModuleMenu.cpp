#include "ground/ModuleMenu.h"

namespace rr {

namespace {
std::function<ModuleMenu*()>& registered()
{
    static std::function<ModuleMenu*()> menu;
    return menu;
}
} // namespace

void RegisterModuleMenu(std::function<ModuleMenu*()> menu) { registered() = std::move(menu); }

ModuleMenu* TheModuleMenu() { return registered() ? registered()() : nullptr; }

} // namespace rr
