// The tests' schema of the monthly declaration, on its own: every saved golden declaration of
// every period passes it, and declarations a tester spoils by hand, one fault each, are refused
// by xmllint for that fault.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kDir = std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The namespace of a declaration's root, as the template gave it.
std::string rootNamespace(const std::string& text)
{
    const std::string key = "xmlns=\"";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size();
    return text.substr(from, text.find('"', from) - from);
}

struct Verdict {
    bool valid = false;
    std::string said;
};

// xmllint's verdict on a declaration's text, against the schema with the text's namespace.
Verdict lint(const std::string& text, const std::string& label)
{
    std::string xsd = readFile(kDir + "d112.xsd");
    const std::string ns = rootNamespace(text);
    for (std::size_t at; (at = xsd.find("@NAMESPACE@")) != std::string::npos;) xsd.replace(at, 11, ns);
    const fs::path folder = fs::path(::testing::TempDir()) / ("d112-schema-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path schema = folder / "d112.xsd", file = folder / (label + ".xml");
    std::ofstream(schema, std::ios::binary) << xsd;
    std::ofstream(file, std::ios::binary) << text;
    const std::string command = "xmllint --noout --schema '" + schema.string() + "' '" + file.string() + "' 2>&1";
    Verdict v;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        v.said = "xmllint could not run";
        return v;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) v.said += buffer;
    v.valid = ::pclose(p) == 0;
    return v;
}

// Replaces the first occurrence of what in text; the case fails when it is not there.
void replaceFirst(std::string& text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.find(what);
    ASSERT_NE(at, std::string::npos) << what;
    text.replace(at, what.size(), with);
}

// The whole line of text that begins (after its blanks) with start, with its line end.
std::string takeLine(std::string& text, const std::string& start)
{
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return {};
    const std::size_t from = text.rfind('\n', at) + 1, to = text.find('\n', at) + 1;
    std::string line = text.substr(from, to - from);
    text.erase(from, to - from);
    return line;
}

TEST(D112Schema, EverySavedGoldenDeclarationPasses)
{
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kDir + "golden")) {
        if (entry.path().extension() != ".xml") continue;
        const std::string text = readFile(entry.path());
        const Verdict v = lint(text, entry.path().stem().string());
        EXPECT_TRUE(v.valid) << entry.path().filename() << "\n" << v.said;
        ++checked;
    }
    // the templates v2 to v6 among them (2017 to 2026)
    EXPECT_GE(checked, 16);
}

// The declarations spoilt by hand from a saved one of March 2021 (six persons, two work
// points, a medical leave certificate): each is refused, and xmllint names the fault.
TEST(D112Schema, EachHandSpoiltDeclarationIsRefusedForItsFault)
{
    const std::string base = readFile(kDir + "golden/d112_persons_2021_03.xml");
    ASSERT_TRUE(lint(base, "base").valid) << lint(base, "base").said;

    struct Case {
        const char* fault;
        std::function<void(std::string&)> spoil;
        const char* named; // what xmllint's message must name
    };
    const Case cases[] = {
        {"wrong order: the employer's section B after C1",
         [](std::string& t) {
             const std::string b = takeLine(t, "<angajatorB ");
             ASSERT_FALSE(b.empty());
             const std::size_t c1 = t.find("<angajatorC1 ");
             t.insert(t.find('\n', c1) + 1, b);
         },
         "angajatorC1"},
        {"wrong order: a person's section E1 before its section A",
         [](std::string& t) {
             const std::size_t person = t.find("idAsig=\"3\"");
             const std::size_t a = t.find("<asiguratA ", person);
             const std::size_t lineA = t.rfind('\n', a) + 1, endA = t.find('\n', a) + 1;
             const std::string lineOfA = t.substr(lineA, endA - lineA);
             t.erase(lineA, endA - lineA);
             const std::size_t e1 = t.find("<asiguratE1 ", person);
             t.insert(t.find('\n', e1) + 1, lineOfA);
         },
         "asiguratA"},
        {"an unknown element", [](std::string& t) { replaceFirst(t, "<asiguratE1 ", "<asiguratZ Z_1=\"1\" />\n    <asiguratE1 "); },
         "asiguratZ"},
        {"a missing attribute", [](std::string& t) { replaceFirst(t, " casaSn=\"CASCJ\"", ""); }, "casaSn"},
        {"a CNP of twelve digits", [](std::string& t) { replaceFirst(t, "cnpAsig=\"1800101000003\"", "cnpAsig=\"180010100003\""); },
         "cnpAsig"},
        {"a CNP with a letter", [](std::string& t) { replaceFirst(t, "cnpAsig=\"1800101000003\"", "cnpAsig=\"18001010000O3\""); },
         "cnpAsig"},
        {"month 13", [](std::string& t) { replaceFirst(t, "luna_r=\"3\"", "luna_r=\"13\""); }, "luna_r"},
        {"a decimal comma", [](std::string& t) { replaceFirst(t, "D_19=\"123.46\"", "D_19=\"123,46\""); }, "D_19"},
        {"an ISO date", [](std::string& t) { replaceFirst(t, "D_5=\"01.03.2021\"", "D_5=\"2021-03-01\""); }, "D_5"},
        {"a hire date of month 13", [](std::string& t) { replaceFirst(t, "dataAng=\"01.02.2018\"", "dataAng=\"01.13.2018\""); }, "dataAng"},
        {"obligation code 999", [](std::string& t) { replaceFirst(t, "A_codOblig=\"602\"", "A_codOblig=\"999\""); }, "A_codOblig"},
        {"one person twice", [](std::string& t) { replaceFirst(t, "cnpAsig=\"1800101000002\"", "cnpAsig=\"1800101000001\""); },
         "OnePersonOnce"},
        {"an attribute the program never writes", [](std::string& t) { replaceFirst(t, " A_14=\"913\"", " A_14=\"913\" A_15=\"0\""); },
         "A_15"},
        {"an amount with a fraction where a whole number goes",
         [](std::string& t) { replaceFirst(t, "E1_1=\"3652\"", "E1_1=\"3652.5\""); }, "E1_1"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        std::string text = base;
        c.spoil(text);
        ASSERT_NE(text, base);
        const Verdict v = lint(text, "spoilt-" + std::to_string(++index));
        EXPECT_FALSE(v.valid) << v.said;
        EXPECT_NE(v.said.find(c.named), std::string::npos) << v.said;
    }
}

} // namespace
