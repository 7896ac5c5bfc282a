// tesvand: prepares a PostgreSQL server for the payroll program (database, role groups,
// operator role, procedural languages, shared tables with their seed rows).
//
// The seed files are read from the folder "data" of the installation folder: the folder of
// this program, or the folder named by the environment variable RIRADUR_HOME.
// The password of the operator role may also come from TESVAND_GESTIUNE_PASSWORD.

#include "ground/Installation.h"
#include "dbsetup/Setup.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#include <windows.h>
#define isatty _isatty
#define STDIN_FILENO 0
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

class StandardConsole : public rr::dbsetup::Console {
public:
    void out(const std::string& text) override { std::cout << text << std::flush; }
    void error(const std::string& message) override { std::cerr << message << std::endl; }
    bool interactive() const override { return isatty(STDIN_FILENO); }

    std::optional<std::string> askPassword(const std::string& prompt) override
    {
        std::cerr << prompt << std::flush;
        std::string line;
#ifdef _WIN32
        for (int c = _getch(); c != '\r' && c != '\n' && c != EOF; c = _getch()) {
            if (c == '\b') {
                if (!line.empty()) line.pop_back();
            } else {
                line += char(c);
            }
        }
        std::cerr << '\n';
        return line;
#else
        termios saved{};
        const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
        if (terminal) {
            termios silent = saved;
            silent.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
        }
        const bool read = static_cast<bool>(std::getline(std::cin, line));
        if (terminal) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
        if (!read) return std::nullopt;
        return line;
#endif
    }
};

std::string environment(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

    rr::dbsetup::RunEnvironment env;
    env.dataDir = fs::path(rr::installationDir()) / "data";
    env.gestiunePassword = environment(rr::dbsetup::kGestiunePasswordVariable);

    StandardConsole console;
    try {
        return rr::dbsetup::runTesvand(args, env, console);
    } catch (const std::exception& e) {
        console.error(std::string("tesvand: ") + e.what());
        return rr::dbsetup::kExitStepFailed;
    }
}
