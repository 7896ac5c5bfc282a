#include "ground/ui/FormRegistry.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace rr {

namespace {
std::vector<FormEntry>& entries()
{
    static std::vector<FormEntry> e;
    return e;
}
} // namespace

void RegisterForm(int order, std::string className, std::function<void(QWidget*)> create)
{
    if (IsRegistered(className)) throw std::logic_error(className + " is registered twice");
    auto& e = entries();
    e.push_back({order, std::move(className), std::move(create)});
    std::stable_sort(e.begin(), e.end(), [](const FormEntry& a, const FormEntry& b) { return a.order < b.order; });
}

const std::vector<FormEntry>& RegisteredForms() { return entries(); }

bool IsRegistered(const std::string& className)
{
    const auto& e = entries();
    return std::any_of(e.begin(), e.end(), [&](const FormEntry& f) { return f.className == className; });
}

namespace {
std::map<int, std::function<QDialog*()>>& menus()
{
    static std::map<int, std::function<QDialog*()>> m;
    return m;
}
} // namespace

void RegisterMainMenu(int button, std::function<QDialog*()> form) { menus()[button] = std::move(form); }

namespace {
std::function<QDialog*()>& employeeSearch()
{
    static std::function<QDialog*()> form;
    return form;
}
} // namespace

void RegisterEmployeeSearch(std::function<QDialog*()> form) { employeeSearch() = std::move(form); }
std::function<QDialog*()> EmployeeSearch() { return employeeSearch(); }

namespace {
std::function<QDialog*()>& passwordChange()
{
    static std::function<QDialog*()> form;
    return form;
}
} // namespace

void RegisterPasswordChange(std::function<QDialog*()> form) { passwordChange() = std::move(form); }
std::function<QDialog*()> PasswordChange() { return passwordChange(); }

namespace {
std::function<QDialog*()>& userAdministration()
{
    static std::function<QDialog*()> form;
    return form;
}
} // namespace

void RegisterUserAdministration(std::function<QDialog*()> form) { userAdministration() = std::move(form); }
std::function<QDialog*()> UserAdministration() { return userAdministration(); }

namespace {
std::function<void()>& liveUpdate()
{
    static std::function<void()> f;
    return f;
}
std::function<void()>& versionHistory()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void RegisterLiveUpdate(std::function<void()> start) { liveUpdate() = std::move(start); }
std::function<void()> LiveUpdate() { return liveUpdate(); }
void RegisterVersionHistory(std::function<void()> show) { versionHistory() = std::move(show); }
std::function<void()> VersionHistory() { return versionHistory(); }

std::function<QDialog*()> MainMenu(int button)
{
    auto it = menus().find(button);
    return it == menus().end() ? nullptr : it->second;
}

void CreateAllForms(QWidget* mainWindow, const std::function<void(int, int)>& step)
{
    const auto& e = entries();
    const int total = int(e.size());
    int done = 0;
    for (const auto& f : e) {
        f.create(mainWindow);
        ++done;
        if (step) step(done, total);
    }
}

} // namespace rr
