#include "dbsetup/CommandLine.h"

#include "ground/Define.h"

#include <stdexcept>

namespace rr::dbsetup {

namespace {

bool startsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

const std::string& helpText()
{
    static const std::string text = "Parametrii:\n"
                                    "HostName - 127.0.0.1\n"
                                    "Port - 5432\n"
                                    "DataBase - varnelt (optional)\n"
                                    "Encoding - UTF (optional)\n"
                                    "Exemplu: tesvand.exe 127.0.0.1 5432\n"
                                    "Exemplu1: tesvand.exe 127.0.0.1 5432 varnelt1\n";
    return text;
}

CommandLine parseCommandLine(std::vector<std::string> args)
{
    CommandLine cl;
    RunSettings& s = cl.settings;

    for (auto it = args.begin(); it != args.end();) {
        if (startsWith(*it, kGestiunePasswordOption)) {
            s.gestiunePassword = it->substr(std::string_view(kGestiunePasswordOption).size());
            it = args.erase(it);
        } else {
            ++it;
        }
    }

    // Position i counted from 1; a position past the last argument is an empty argument.
    auto arg = [&](size_t i) { return i >= 1 && i <= args.size() ? args[i - 1] : std::string(); };

    size_t options = 0;
    if (startsWith(arg(1), "-P")) {
        s.password = arg(1).substr(2);
        ++options;
    }
    if (startsWith(arg(2), "-U")) {
        s.user = arg(2).substr(2);
        ++options;
    }
    const std::string host = arg(options + 1);
    const std::string port = arg(options + 2);
    const std::string database = arg(options + 3);
    const std::string encoding = arg(options + 4);

    if (!host.empty() && !port.empty()) {
        // The server's template databases are copied into every database created later: the
        // shared tables and the rights of the payroll program do not belong there.
        if (database == "template0" || database == "template1")
            cl.refusal = "baza de date " + database + " este un sablon al serverului si nu poate fi pregatita; "
                         "dati numele altei baze de date";
        if (!database.empty() && database != kDefaultDatabase) {
            s.database = database;
            cl.announcement += "Baza noua " + database;
            if (!encoding.empty()) {
                s.encoding = encoding;
                cl.announcement += "Encoding " + encoding;
            }
        } else if (!encoding.empty()) {
            cl.warnings.push_back("codarea \"" + encoding + "\" nu se ia in seama fara numele unei baze de date noi; "
                                  "baza de date " + std::string(kDefaultDatabase) + " se creeaza cu codarea UTF8");
        }
        s.host = host;
        try {
            const int number = rr::StrToIntOrZero(port);
            if (number >= 1 && number <= 65535)
                s.port = number;
            else if (cl.refusal.empty())
                cl.refusal = "portul " + port + " nu este valid: un port este un numar intre 1 si 65535";
        } catch (const std::invalid_argument&) {
            cl.warnings.push_back("portul \"" + port + "\" nu este un numar intreg; se foloseste portul 5432");
        }
    } else {
        const std::string first = arg(1);
        if (first == "/?" || first == "-h" || first == "--help") {
            cl.help = true;
            return cl;
        }
        if (!host.empty())
            cl.warnings.push_back("gazda \"" + host + "\" nu se ia in seama fara port; se foloseste 127.0.0.1:5432");
    }
    s.namedMode = !database.empty();
    return cl;
}

} // namespace rr::dbsetup
