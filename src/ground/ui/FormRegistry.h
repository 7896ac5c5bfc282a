#pragma once
// The long-lived forms and data modules of the program: each subsystem registers the objects
// it brings, with their place in the creation order, and the main window's first show creates
// every one of them once, behind the splash, which advances one step per object.

#include <functional>
#include <string>
#include <vector>

class QWidget;
class QDialog;

namespace rr {

struct FormEntry {
    int order = 0;                      // place in the creation order
    std::string className;              // "TfLogin", "Textra_dm"
    std::function<void(QWidget* mainWindow)> create;   // creates the object and sets its global
};

// Registers one object; a class registered twice is refused (each is created once).
void RegisterForm(int order, std::string className, std::function<void(QWidget* mainWindow)> create);
const std::vector<FormEntry>& RegisteredForms();
bool IsRegistered(const std::string& className);

// The menu form behind a button of the main window (1..9): a subsystem that brings its menu
// registers it here; a button without a menu stays disabled.
void RegisterMainMenu(int button, std::function<QDialog*()> form);
std::function<QDialog*()> MainMenu(int button);

// The per-employee window "Cauta Salariat" that the main window's F11 shows (the personnel
// records register it); without it F11 does nothing.
void RegisterEmployeeSearch(std::function<QDialog*()> form);
std::function<QDialog*()> EmployeeSearch();

// The password change the main window opens on a double-click of its user label, for a role
// that may not create roles (the administration registers it).
void RegisterPasswordChange(std::function<QDialog*()> form);
std::function<QDialog*()> PasswordChange();
// The user administration the same double-click opens for a role that may create roles.
void RegisterUserAdministration(std::function<QDialog*()> form);
std::function<QDialog*()> UserAdministration();

// The update check the main window starts once per run, 1000 ms after the first company
// opened (the administration registers it); without it nothing is asked.
void RegisterLiveUpdate(std::function<void()> start);
std::function<void()> LiveUpdate();
// The version history behind the main window's small button at the bottom left; without it
// the button stays disabled.
void RegisterVersionHistory(std::function<void()> show);
std::function<void()> VersionHistory();

// Creates every registered object in its order, calling step(done, total) after each.
void CreateAllForms(QWidget* mainWindow, const std::function<void(int done, int total)>& step);

} // namespace rr
