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

} // namespace rr
