#pragma once
// "Valori implicite" of the monthly parameters, without the window: the working month's row of
// parametri filled with the default values of its period by the one routine
// parametri_implicite (the law's values by period, the installation's settings of app.ini
// section "2007"/"2008" for the rows that take a setting, the working days and the advance
// days), stored at once, and the parameter script of update.xml run after it. The parameters
// window, the start-up and the data takeover all come here.
//
// Before the call tParametrii is open on the working month's row, or on a new row of the
// working month in insert state; pending typed values of the row are stored with it, the
// defaults over them. Afterwards tParametrii has been read again and stands on the month's row,
// in edit state when leaveInEdit. A failure of the parameter script is shown and swallowed (the
// row keeps the stored defaults); any other failure propagates with nothing stored. With
// scriptMustSucceed (a takeover that stores all or nothing) a failing script throws too.

#include <string>

namespace rr::data { class Tdm; }

namespace rr::admin {

inline constexpr const char* kParameterScriptError = "A intervenit o eroare in modificarea procentelor de calcul!";

void ApplyDefaultValues(rr::data::Tdm& dm, bool leaveInEdit = true, bool scriptMustSucceed = false);

// The text of the parameter script of an update.xml (sql / postgresql / params; empty when an
// element of that path is missing). A file that cannot be read throws.
std::string ParameterScript(const std::string& updateXmlPath);

// Runs a parameter script against the open company (":schema" stands for its schema) as one
// step. An empty script runs nothing; false after an error of the script, which is shown as
// kParameterScriptError and leaves the data as it was.
bool RunParameterScript(rr::data::Tdm& dm, const std::string& script);

// The update.xml of the installation folder.
std::string UpdateXmlPath(const rr::data::Tdm& dm);

} // namespace rr::admin
