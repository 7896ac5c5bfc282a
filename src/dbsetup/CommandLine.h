#pragma once
// The command line of tesvand:
//   tesvand [-Ppassword [-Uuser]] [host port [database [encoding]]]
//   tesvand /? | -h | --help
// The arguments are read by position, the way the tool has always read them; an argument
// in an unexpected place is taken for what its position says. Our own options of the form
// --name=value may stand anywhere and are taken out before the positions are counted.

#include <string>
#include <vector>

namespace rr::dbsetup {

// The database of the default mode; naming it on the command line selects the named mode
// on it, without role groups and without the operator role.
inline constexpr const char* kDefaultDatabase = "varnelt";

// The option that gives the password of the operator role `gestiune`.
inline constexpr const char* kGestiunePasswordOption = "--gestiune-password=";

struct RunSettings {
    std::string user = "postgres";
    // -P; empty: libpq takes PGPASSWORD or the password file, and a terminal is asked.
    std::string password;
    std::string host = "127.0.0.1";
    int port = 5432;
    std::string database = kDefaultDatabase;
    std::string encoding = "UTF8";
    // A database name was given: no role groups, no operator role.
    bool namedMode = false;
    // Empty: `gestiune` is created only when a terminal can be asked for its password.
    std::string gestiunePassword;
};

struct CommandLine {
    RunSettings settings;
    bool help = false;
    // "Baza noua <name>" and "Encoding <encoding>", written to standard output as they are,
    // without a line break.
    std::string announcement;
    // Arguments that were given but not taken (a port that is not a number, a host without a
    // port, an encoding behind no database name); told on standard error.
    std::vector<std::string> warnings;
    // Not empty: the command line is refused (a template database of the server as the
    // database, a port outside 1..65535) and nothing may be done; told on standard error.
    std::string refusal;
};

CommandLine parseCommandLine(std::vector<std::string> args);

// The seven lines of the usage text.
const std::string& helpText();

} // namespace rr::dbsetup
