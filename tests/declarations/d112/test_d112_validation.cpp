// The tax authority's tool around a saved declaration, without a window: the verdict of the
// result file, the error lines named by person, the properties file's declaration kind (byte
// for byte, CR LF), the tools started from an argument vector in the installation folder, the
// clean-up of the old runtime folder once, and the CD burner's arguments and exit codes, with
// small shell scripts in place of the outside programs.

#include "declarations/d112/ValidationTool.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace rr::declarations::d112;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A folder of its own for each test, gone after it.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("rr-d112-valid-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        guard = std::make_unique<rr::DialogServiceGuard>(&dialogs);
    }
    void TearDown() override
    {
        guard.reset();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // A shell script that writes each argument on a line of args.txt and its folder into cwd.txt
    // of the record folder, then runs the given body.
    fs::path fake(const std::string& name, const std::string& body)
    {
        const fs::path p = dir / name;
        writeFile(p, "#!/bin/sh\nrec='" + (dir / "rec").string() + "'\nmkdir -p \"$rec\"\n: > \"$rec/" + name +
                         ".args\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$rec/" + name + ".args\"; done\npwd > \"$rec/" +
                         name + ".cwd\"\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    std::string recorded(const std::string& name, const char* what) { return readFile(dir / "rec" / (name + "." + what)); }

    fs::path dir;
    rr::ScriptedDialogs dialogs;
    std::unique_ptr<rr::DialogServiceGuard> guard;
};

} // namespace

TEST_F(Scratch, TheVerdictIsAFirstLineOfExactlyOk)
{
    struct Case {
        const char* name;
        std::optional<std::string> content;   // nothing: no file
        Verdict verdict;
    };
    const std::vector<Case> cases = {
        {"ok", "ok\n", Verdict::Valid},
        {"ok without a line end", "ok", Verdict::Valid},
        {"ok with CR LF", "ok\r\n", Verdict::Valid},
        {"OK", "OK\n", Verdict::Errors},
        {"ok and a blank", "ok \n", Verdict::Errors},
        {"ok then messages", "ok\nAtentionare: ceva\n", Verdict::Valid},
        {"messages only", "Eroare 1\nEroare 2\n", Verdict::Errors},
        {"an empty file", "", Verdict::NoVerdict},
        {"blank lines only", "\n  \n", Verdict::NoVerdict},
        {"no file", std::nullopt, Verdict::NoVerdict},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir / kResultFile;
        fs::remove(p);
        if (c.content) writeFile(p, *c.content);
        EXPECT_EQ(ProcessValidationResult(ReadTextLines(p.string())), c.verdict);
    }
    writeFile(dir / "x.txt", "a\r\nb\rc\nd");
    EXPECT_EQ(*ReadTextLines((dir / "x.txt").string()), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(Scratch, AnErrorLineOfAPersonNamesThePerson)
{
    const fs::path file = dir / "d112_123_2021_03.xml";
    writeFile(file, "<?xml version=\"1.0\"?>\n<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\">"
                    "<angajator cif=\"123\"/>"
                    "<asigurat idAsig=\"1\" numeAsig=\"POPESCU\" prenAsig=\"ION\"/>"
                    "<asigurat idAsig=\"2\" numeAsig=\"IONESCU\" prenAsig=\"MARIA ANA\"/>"
                    "<asigurat idAsig=\"2\" numeAsig=\"DOI\" prenAsig=\"AL DOILEA\"/>"
                    "</declaratieUnica>");
    struct Case {
        std::string line, listed;
    };
    const std::vector<Case> cases = {
        {"E: [idAsig =2] CNP invalid", "Eroare la IONESCU MARIA ANA  [idAsig =2] CNP invalid"},
        {"  [idAsig = 2 ] suma", "Eroare la IONESCU MARIA ANA [idAsig = 2 ] suma"},
        {"X [idAsig =1]", "Eroare la POPESCU ION [idAsig =1]"},
        {"Er[idAsig =1]: lipsa", "Eroare la POPESCU ION [idAsig =1]: lipsa"},
        {"E: [idAsig =7] nimeni", "E: [idAsig =7] nimeni"},
        {"] inainte [idAsig =1]", "] inainte [idAsig =1]"},
        {"fara inchidere [idAsig =1", "fara inchidere [idAsig =1"},
        {"gol [idAsig =  ]", "gol [idAsig =  ]"},
        {"Eroare generala", "Eroare generala"},
        {"", ""},
    };
    std::vector<std::string> in, expected;
    for (const Case& c : cases) {
        in.push_back(c.line);
        expected.push_back(c.listed);
    }
    EXPECT_EQ(ListValidationErrors(in, file.string()), expected);

    // A declaration that cannot be read: the lines unchanged after a line that says so.
    writeFile(file, "<declaratieUnica><asigurat");
    const std::vector<std::string> listed = ListValidationErrors(in, file.string());
    ASSERT_EQ(listed.size(), in.size() + 1);
    EXPECT_EQ(listed.front().rfind(std::string(kNamesUnreadable) + file.string() + ": ", 0), 0u) << listed.front();
    EXPECT_EQ(std::vector<std::string>(listed.begin() + 1, listed.end()), in);
    EXPECT_EQ(ListValidationErrors(in, (dir / "none.xml").string()).size(), in.size() + 1);
}

TEST_F(Scratch, TheDeclarationKindMovesToTheEndOfThePropertiesFile)
{
    struct Case {
        const char* name;
        std::string before, after;
    };
    const std::vector<Case> cases = {
        {"in the middle", "a=1\ntipDeclaratie=D205\nb=2\n", "a=1\r\nb=2\r\ntipDeclaratie=D112\r\n"},
        {"CR LF kept", "a=1\r\ntipDeclaratie=D205\r\nb=2\r\n", "a=1\r\nb=2\r\ntipDeclaratie=D112\r\n"},
        {"two type lines", "tipDeclaratie=D205\nx=1\ntipDeclaratie=D300\n", "x=1\r\ntipDeclaratie=D300\r\ntipDeclaratie=D112\r\n"},
        {"none", "a=1\r\nb=2\r\n", "a=1\r\nb=2\r\n"},
        {"a blank before", "a=1\n tipDeclaratie=D205\n", "a=1\r\n tipDeclaratie=D205\r\n"},
        {"the last line without its end", "tipDeclaratie=D205\nz=3", "z=3\r\ntipDeclaratie=D112\r\n"},
    };
    const fs::path config = dir / "dist" / "config";
    fs::create_directories(config);
    ASSERT_EQ(ToolPropertiesPath(dir.string()), (config / "config.properties").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = config / "config.properties";
        writeFile(p, c.before);
        std::string why;
        ASSERT_TRUE(SetToolDeclarationType(p.string(), "D112", why)) << why;
        EXPECT_EQ(readFile(p), c.after);
    }
    // Nothing left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 1);

    // A read-only file is refused and left whole; so is a missing one.
    const fs::path p = config / "config.properties";
    writeFile(p, "tipDeclaratie=D205\nb=2\n");
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string why;
    EXPECT_FALSE(SetToolDeclarationType(p.string(), "D112", why));
    EXPECT_EQ(why, "fisierul nu poate fi scris");
    EXPECT_EQ(readFile(p), "tipDeclaratie=D205\nb=2\n");
    EXPECT_FALSE(SetToolDeclarationType((config / "none.properties").string(), "D112", why));
    EXPECT_FALSE(fs::exists(config / "none.properties"));
}

TEST_F(Scratch, AToolGetsEveryArgumentWholeInTheInstallationFolder)
{
    const fs::path tool = fake("ver_du.sh", "exit 4");
    const fs::path install = dir / "instalare cu blanc";
    fs::create_directories(install);
    const std::string odd = (dir / "d112 a&b;c'd\"e $HOME").string();
    const fs::path before = fs::current_path();
    int pumps = 0;
    const ToolRun run = RunTool(tool.string(), {odd, "d112_123_2021_03.xml", "1.8"}, install.string(), [&] { ++pumps; });
    ASSERT_TRUE(run.started) << run.message;
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(recorded("ver_du.sh", "args"), odd + "\nd112_123_2021_03.xml\n1.8\n");
    EXPECT_EQ(recorded("ver_du.sh", "cwd"), install.string() + "\n");
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_GE(pumps, 0);

    // A path that names no program is not started.
    for (const std::string& missing : {(dir / "nu-exista.sh").string(), dir.string(), std::string()}) {
        const ToolRun r = RunTool(missing, {}, install.string(), {});
        EXPECT_FALSE(r.started) << missing;
        EXPECT_NE(r.message.find(missing), std::string::npos);
    }
    writeFile(dir / "nu-e-program.sh", "#!/bin/sh\n");
    fs::permissions(dir / "nu-e-program.sh", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(RunTool((dir / "nu-e-program.sh").string(), {}, install.string(), {}).started);
}

TEST_F(Scratch, TheOldRuntimeFolderIsRemovedOncePerProgramRun)
{
    rr::data::Tdm dm(dir.string());
    ASSERT_FALSE(dm.firDeclaratiePornit) << "not started when the program starts";
    const fs::path jre = dir / "data" / "odc" / "jre1.8.0_201";
    ASSERT_EQ(ToolCleanupFolder(dir.string()), jre.string());
    fs::create_directories(jre / "bin");
    writeFile(jre / "bin" / "java", "x");
    CleanToolFolderOnce(dm, dir.string(), {});
    EXPECT_FALSE(fs::exists(jre)) << "gone when the call returns";
    EXPECT_TRUE(fs::exists(dir / "data" / "odc"));
    EXPECT_TRUE(dm.firDeclaratiePornit);
    fs::create_directories(jre);
    CleanToolFolderOnce(dm, dir.string(), {});
    EXPECT_TRUE(fs::exists(jre)) << "once per program run";

    // A missing folder: nothing told.
    rr::data::Tdm other(dir.string());
    fs::remove_all(dir / "data");
    CleanToolFolderOnce(other, dir.string(), {});
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(Scratch, TheBurnerGetsThePdfAsItsThirdArgumentAndTellsItsExitCode)
{
    // The example: March 2021, fiscal code 123, in this platform's path.
    const fs::path out = dir / "d112";
    fs::create_directories(out);
    const std::string pdf = PdfPathFor((out / "d112_123_2021_03.xml").string());
    EXPECT_EQ(pdf, (out / "d112_123_2021_03.pdf").string());
    EXPECT_EQ(BurnerArguments(pdf),
              (std::vector<std::string>{"--burn-data", "-device:0", "-file[\\]:" + (out / "d112_123_2021_03.pdf").string(), "-close",
                                        "-eject"}));

    const fs::path burner = dir / "CDBurnerXP cu blanc";
    fs::create_directories(burner);
    struct Case {
        int code;
        bool ok;
        const char* told;
    };
    for (const Case& c : {Case{0, true, kBurnOk}, Case{1, false, kBurnFailed}}) {
        SCOPED_TRACE(c.code);
        dialogs.clear();
        const fs::path program = fake("cdbxpcmd", "exit " + std::to_string(c.code));
        fs::rename(program, burner / kBurnerProgram);
        EXPECT_EQ(BurnPdfToCd(burner.string(), pdf, {}), c.ok);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.told});
        EXPECT_EQ(lines(recorded("cdbxpcmd", "args")), BurnerArguments(pdf));
    }
    // Not set: not installed. No program in the folder: not saved.
    dialogs.clear();
    EXPECT_FALSE(BurnPdfToCd("", pdf, {}));
    EXPECT_FALSE(BurnPdfToCd((dir / "nicaieri").string(), pdf, {}));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kBurnerMissing, kBurnFailed}));
}

TEST_F(Scratch, TheToolCommandsComeFromAppIniBesideTheInstallation)
{
    writeFile(dir / "app.ini", "[Configurari]\nVersiune Java=1.8\n");
    ToolSettings t = ReadToolSettings(dir.string());
    EXPECT_EQ(t.validator, (dir / kValidatorDefault).string());
    EXPECT_EQ(t.pdfTool, (dir / kPdfToolDefault).string());
    EXPECT_EQ(t.runtimeVersion, "1.8");
    EXPECT_EQ(t.installationFolder, dir.string());
    writeFile(dir / "app.ini", std::string("[Configurari]\n") + kValidatorKey + "=/opt/duk/ver du.sh\n" + kPdfToolKey + "=unelte/gen.sh\n");
    t = ReadToolSettings(dir.string());
    EXPECT_EQ(t.validator, "/opt/duk/ver du.sh");
    EXPECT_EQ(t.pdfTool, (dir / "unelte" / "gen.sh").string());
    EXPECT_EQ(t.runtimeVersion, "1.6");
}
