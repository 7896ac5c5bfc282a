#pragma once
// The running program's long-lived objects: the data modules and the forms of the shell, each
// created once by the start-up (CreateAllForms) and reached through these globals.

#include "data/DataModules.h"

#include <QString>

#include <functional>

#include <memory>
#include <string>

class QWidget;

namespace rr {

class TfLogin;
class TfRetea;
class TfMonitor;
class TfMain;
class TfSelLunaPrecedenta;
class Tfselluna;

struct Program {
    std::unique_ptr<rr::data::DataModules> modules;
    TfMain* fMain = nullptr;
    TfLogin* fLogin = nullptr;
    TfRetea* fRetea = nullptr;
    TfMonitor* fMonitor = nullptr;
    TfSelLunaPrecedenta* fSelLunaPrecedenta = nullptr;
    Tfselluna* fselluna = nullptr;

    // The program to start after the main loop (set by the live update) and its arguments.
    std::string programDupaIesire;
    std::vector<std::string> parametriDupaIesire;
    // The user's locale formats from before the program fixed its own.
    QString separatorZecimalSistem, separatorDataSistem, formatDataScurtSistem;
    std::string installationFolder;
    // Covers a form with the busy overlay while long work runs, and gives it back (set by the
    // program to the report subsystem's overlay; without it the form is only disabled).
    std::function<void(QWidget*)> coverForm, uncoverForm;

    rr::data::Tdm& dm() { return modules->dm(); }
};

Program& program();

// The busy overlay over a form for the length of a scope: it goes whatever happens.
class CoveredForm {
public:
    explicit CoveredForm(QWidget* form) : form_(form)
    {
        if (program().coverForm) program().coverForm(form_);
    }
    ~CoveredForm()
    {
        if (program().uncoverForm) program().uncoverForm(form_);
    }
    CoveredForm(const CoveredForm&) = delete;
    CoveredForm& operator=(const CoveredForm&) = delete;

private:
    QWidget* form_;
};

// Registers the shell's long-lived objects (the data modules after the central one, the login,
// the connection settings, the company monitor and the month pickers) with CreateAllForms.
void RegisterShellForms();

} // namespace rr
