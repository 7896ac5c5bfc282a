#pragma once
// The installation folder: where salarii.xml, app.ini, update.xml and the folders data and
// rapoarte stand. By default the folder of the running program; the environment variable
// RIRADUR_HOME (or the programs' --home option, which sets it) names another one, so the
// tests and the local run keep folders of their own.

#include <string>

namespace rr {

std::string installationDir();
void setInstallationDir(const std::string& dir);
// A file of the installation folder.
std::string installationFile(const std::string& name);
// The folder of the running executable.
std::string executableDir();
// The user's own folder for the program's working files and what it writes for this user (the
// first copy of a backup, in its folder "backup"; the cumulation file's working copy), never
// the installation's, which several users may share and which may be read-only:
// RIRADUR_USER_DIR when set, else the platform's per-user data folder: %LOCALAPPDATA%\Riradur on Windows, $XDG_DATA_HOME/riradur
// or ~/.local/share/riradur elsewhere; the system's temporary folder when none of these is
// known. Not created here.
std::string userDataDir();

} // namespace rr
