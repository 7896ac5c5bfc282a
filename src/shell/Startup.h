#pragma once
// The program's start-up between the login and the company monitor, and the preparation of
// the working month: no window code, so the windows and the tests share it.

#include "data/DataModules.h"

#include <string>
#include <string_view>

namespace rr::shell {

// Whether the local server's pg_hba.conf trusts connections: a line after the first whose
// first character is not "#" contains "trust". A missing or unreadable file: no trust.
bool ServerTrustsLocal(const std::string& pgHbaPath);
// Where the local server's pg_hba.conf is looked for: the setting `pg_hba` of app.ini
// (section Configurari), else the platform's usual place.
std::string PgHbaPath(const rr::data::IniFile& appIni);

// The connection from salarii.xml (gazda, port, utilizator, bazadedate) and the password.
rr::data::ConnectionParams ConnectionFromSettings(const rr::data::SalariiDocument& doc, const std::string& password);

// The messages of a failed connection, as the start-up asks them.
std::string ConnectionFailureQuestion(const std::string& serverMessage);
// The message of a connection the server refused for its password; the login comes again.
inline constexpr const char* kPasswordRefused =
    "Numele de utilizator sau parola nu sunt corecte.\nIntroduceti-le din nou.";

// After connecting: the application name, the five role groups, the connected role's rights,
// the company-list columns (each step's failure passed over, as the server may refuse them).
void PrepareServer(rr::data::Tdm& dm);
void ReadRights(rr::data::Tdm& dm);

// The working month's parameters row: the client switches on an existing row, the default
// values of its period on a new one (with the default-value settings of app.ini in the
// installation folder); the order of the sections and of the pay calculation.
void PrepareWorkingMonth(rr::data::DataModules& m);

// Makes a month's parameters row when the company has none, and is the one way every window
// makes it (the opening, the month change of the company data, the parameters window): the
// defaults routine of the company schema fills it with the month name, the working days of the
// holiday calendar (zile_lucratoare_luna), the advance days and the values of its period, with
// the default-value settings of app.ini in the installation folder. The month close calls the
// same routine in its own transaction. True when the row was made here.
bool MakeMonthParameters(rr::data::Tdm& dm, int luna, int anul);

// The working days of a month as the company's calendar counts them (zile_lucratoare_luna).
int MonthWorkingDays(rr::data::Tdm& dm, int luna, int anul);

// The default-value settings of app.ini for a working year, as the JSON object the company
// schema's defaults routine takes: every key of the section "2007" (years up to 2007) or
// "2008" (2008 and later) whose value is a number (a decimal comma read as a point). Keys
// whose value is not a number are left out, so the routine's own value stands for them.
std::string DefaultValueSettings(const rr::data::IniFile& appIni, int year);

// Step after the opening: the accident-fund rate of the company's activity code, once per
// company (from June 2013 on).
void ApplyAccidentFundRate(rr::data::Tdm& dm);

// The employees' order from the setting sortareselectie.
void SortEmployees(rr::data::Tdm& dm);

// Why a menu button of the main window (1..9) is refused to the connected role, or "" when
// it opens: the rights of each button, the visitor kept from the menus that only write, and
// "Lichidare" refused while the working month has no working days.
std::string MenuRefusal(int button, rr::data::Tdm& dm);

// The caption of the main window with a company open.
std::string MainCaption(const rr::data::Tdm& dm);

// The date separator of a short date format as the locale writes it ("dd.MM.yyyy" gives ".",
// "M/d/yy" gives "/"): the first character that is neither a letter of the format nor a
// quote; "/" for a format without one.
std::string DateSeparatorOf(std::string_view shortDateFormat);

// The theme picture of the working month (Teme/<month>.jpg, else .bmp), when `teme` is "1";
// empty when none applies.
std::string ThemePicture(const rr::data::Tdm& dm, const rr::data::IniFile& appIni);

} // namespace rr::shell
