// The command line of tesvand: arguments read by position, the two options, the help
// switches, what is announced on standard output, and the arguments refused.

#include "dbsetup/CommandLine.h"
#include "dbsetup/Setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rr::dbsetup::parseCommandLine;

struct Case {
    std::vector<std::string> args;
    bool help;
    std::string user, password, host;
    int port;
    std::string database, encoding;
    bool named;
    std::string announcement;
    bool warned;
};

TEST(TesvandCommandLine, ArgumentsAreTakenByPosition)
{
    const std::vector<Case> cases = {
        // No arguments: the default mode on the local server.
        {{}, false, "postgres", "", "127.0.0.1", 5432, "varnelt", "UTF8", false, "", false},
        {{"10.0.0.5", "5433"}, false, "postgres", "", "10.0.0.5", 5433, "varnelt", "UTF8", false, "", false},
        // A database name: named mode, announced without a line break.
        {{"127.0.0.1", "5432", "varnelt1"}, false, "postgres", "", "127.0.0.1", 5432, "varnelt1", "UTF8", true,
         "Baza noua varnelt1", false},
        {{"h", "5433", "firma", "LATIN2"}, false, "postgres", "", "h", 5433, "firma", "LATIN2", true,
         "Baza noua firmaEncoding LATIN2", false},
        // The name varnelt selects the named mode on varnelt; an encoding behind it is not taken.
        {{"h", "5433", "varnelt", "LATIN2"}, false, "postgres", "", "h", 5433, "varnelt", "UTF8", true, "", true},
        {{"h", "5433", "", "LATIN2"}, false, "postgres", "", "h", 5433, "varnelt", "UTF8", false, "", true},
        // -P first and -U second count as options; the positions move past them.
        {{"-Psecret", "-Ubob", "h", "5433", "firma"}, false, "bob", "secret", "h", 5433, "firma", "UTF8", true,
         "Baza noua firma", false},
        {{"-Psecret", "h", "5433"}, false, "postgres", "secret", "h", 5433, "varnelt", "UTF8", false, "", false},
        {{"-P", "-Ubob", "h", "5433"}, false, "bob", "", "h", 5433, "varnelt", "UTF8", false, "", false},
        // -U in the first position is a host; the host becomes the port (not a number: 5432)
        // and the port text a database name.
        {{"-Ubob", "h", "5433"}, false, "postgres", "", "-Ubob", 5432, "5433", "UTF8", true, "Baza noua 5433", true},
        // -U in the second position counts, and the host is read from that very position.
        {{"h", "-Ubob", "5433"}, false, "bob", "", "-Ubob", 5433, "varnelt", "UTF8", false, "", false},
        // Help only when host and port are not both given.
        {{"/?"}, true, "postgres", "", "127.0.0.1", 5432, "varnelt", "UTF8", false, "", false},
        {{"-h"}, true, "postgres", "", "127.0.0.1", 5432, "varnelt", "UTF8", false, "", false},
        {{"--help"}, true, "postgres", "", "127.0.0.1", 5432, "varnelt", "UTF8", false, "", false},
        {{"/?", "5432"}, false, "postgres", "", "/?", 5432, "varnelt", "UTF8", false, "", false},
        // An option tesvand does not know is a positional argument like any other.
        {{"-X", "5433"}, false, "postgres", "", "-X", 5433, "varnelt", "UTF8", false, "", false},
        {{"/help"}, false, "postgres", "", "127.0.0.1", 5432, "varnelt", "UTF8", false, "", true},
        // A host without a port is not taken; a port that is not a whole number is 5432.
        {{"10.0.0.5"}, false, "postgres", "", "127.0.0.1", 5432, "varnelt", "UTF8", false, "", true},
        {{"10.0.0.5", "54x"}, false, "postgres", "", "10.0.0.5", 5432, "varnelt", "UTF8", false, "", true},
        {{"10.0.0.5", "99999999999"}, false, "postgres", "", "10.0.0.5", 5432, "varnelt", "UTF8", false, "", true},
        {{"10.0.0.5", "-X"}, false, "postgres", "", "10.0.0.5", 5432, "varnelt", "UTF8", false, "", true},
        // The operator's password option stands anywhere and does not move the positions.
        {{"h", "--gestiune-password=pw", "5433"}, false, "postgres", "", "h", 5433, "varnelt", "UTF8", false, "",
         false},
    };
    for (const auto& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += "[" + a + "]";
        SCOPED_TRACE(label);
        const auto cl = parseCommandLine(c.args);
        EXPECT_EQ(cl.help, c.help);
        if (c.help) continue;
        EXPECT_EQ(cl.settings.user, c.user);
        EXPECT_EQ(cl.settings.password, c.password);
        EXPECT_EQ(cl.settings.host, c.host);
        EXPECT_EQ(cl.settings.port, c.port);
        EXPECT_EQ(cl.settings.database, c.database);
        EXPECT_EQ(cl.settings.encoding, c.encoding);
        EXPECT_EQ(cl.settings.namedMode, c.named);
        EXPECT_EQ(cl.announcement, c.announcement);
        EXPECT_EQ(!cl.warnings.empty(), c.warned);
    }
}

TEST(TesvandCommandLine, OperatorPasswordOptionIsTakenOut)
{
    const auto cl = parseCommandLine({"--gestiune-password=a=b c", "-Psecret", "h", "5433"});
    EXPECT_EQ(cl.settings.gestiunePassword, "a=b c");
    EXPECT_EQ(cl.settings.password, "secret");
    EXPECT_EQ(cl.settings.host, "h");
    EXPECT_EQ(cl.settings.port, 5433);
}

// The server's template databases and ports outside 1..65535 are refused: the tool says why
// and ends with exit code 2 before it connects to anything.
TEST(TesvandCommandLine, TemplateDatabasesAndPortsOutOfRangeAreRefused)
{
    struct Refused {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string templateText = " este un sablon al serverului si nu poate fi pregatita; dati numele altei baze "
                                     "de date";
    const std::string portText = " nu este valid: un port este un numar intre 1 si 65535";
    const std::vector<Refused> refused = {
        {{"127.0.0.1", "5432", "template0"}, "baza de date template0" + templateText},
        {{"127.0.0.1", "5432", "template1", "LATIN2"}, "baza de date template1" + templateText},
        {{"-Psecret", "-Ubob", "h", "5433", "template1"}, "baza de date template1" + templateText},
        {{"127.0.0.1", "0"}, "portul 0" + portText},
        {{"127.0.0.1", "-5432"}, "portul -5432" + portText},
        {{"127.0.0.1", "65536", "firma"}, "portul 65536" + portText},
    };
    class Console : public rr::dbsetup::Console {
    public:
        std::string output;
        std::vector<std::string> errors;
        void out(const std::string& text) override { output += text; }
        void error(const std::string& message) override { errors.push_back(message); }
        bool interactive() const override { return false; }
        std::optional<std::string> askPassword(const std::string&) override { return std::nullopt; }
    };
    for (const auto& c : refused) {
        std::string label;
        for (const auto& a : c.args) label += "[" + a + "]";
        SCOPED_TRACE(label);
        EXPECT_EQ(parseCommandLine(c.args).refusal, c.message);
        Console console;
        EXPECT_EQ(rr::dbsetup::runTesvand(c.args, {}, console), 2);
        EXPECT_EQ(console.errors, std::vector<std::string>{"tesvand: " + c.message});
        EXPECT_EQ(console.output, "") << "nothing is announced";
    }

    // The ends of the range and names that only resemble a template's are taken; a port text
    // too long for a whole number stays a warning and port 5432, as any text that is no number.
    struct Taken {
        std::vector<std::string> args;
        int port;
        std::string database;
    };
    const std::vector<Taken> taken = {
        {{"h", "1"}, 1, "varnelt"},
        {{"h", "65535"}, 65535, "varnelt"},
        {{"h", "5433", "Template1"}, 5433, "Template1"},
        {{"h", "5433", "template10"}, 5433, "template10"},
        {{"h", "99999999999"}, 5432, "varnelt"},
        // Without a port the database name is not read at all.
        {{"template1"}, 5432, "varnelt"},
    };
    for (const auto& c : taken) {
        std::string label;
        for (const auto& a : c.args) label += "[" + a + "]";
        SCOPED_TRACE(label);
        const auto cl = parseCommandLine(c.args);
        EXPECT_EQ(cl.refusal, "");
        EXPECT_EQ(cl.settings.port, c.port);
        EXPECT_EQ(cl.settings.database, c.database);
    }
}

} // namespace
