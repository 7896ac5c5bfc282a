// The signature block of printed statements: which source wins, how the signers' columns are
// cut and padded, and the signers read from the company's `responsabili` and `personal`.

#include "PreviewTestSupport.h"
#include "data/Tdm.h"
#include "preview/SignatureBlock.h"
#include "ground/Installation.h"

#include <filesystem>
#include <fstream>

#include <cctype>

using namespace rr::preview;
namespace fs = std::filesystem;

namespace {

struct ComposeCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& o, const ComposeCase& c) { return o << c.name; }
    std::string semnaturiState;
    std::string textStat;
    std::vector<Signer> signers;
    int lineWidth;
    SignatureTexts expected;
};

class Compose : public ::testing::TestWithParam<ComposeCase> {};

const std::vector<Signer> kTwo = {{"Director", "Ion Pop"}, {"Intocmit", "Ana Lungu"}};

} // namespace

TEST_P(Compose, TheBlockComesFromTheFirstSourceThatHasText)
{
    const auto& c = GetParam();
    bool signersRead = false;
    const auto got = ComposeSignatureBlock(c.semnaturiState, c.textStat,
                                           [&] {
                                               signersRead = true;
                                               return c.signers;
                                           },
                                           c.lineWidth);
    EXPECT_EQ(got.certifica, c.expected.certifica);
    EXPECT_EQ(got.roles, c.expected.roles);
    EXPECT_EQ(got.names, c.expected.names);
    EXPECT_EQ(got.dots, c.expected.dots);
    EXPECT_EQ(signersRead, c.expected.certifica == kCertificationSentence) << "signers are read only when they print";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Compose,
    ::testing::Values(
        ComposeCase{"setting", "Vizat\nSef\nIon\n....\nrest", "din fisier", kTwo, 40, {"Vizat", "Sef", "Ion", "...."}},
        ComposeCase{"setting short lines", "Vizat\r\nSef", "", kTwo, 40, {"Vizat", "Sef", "", ""}},
        ComposeCase{"setting of three characters gives way", "abc", "Text\r\nA\r\nB", kTwo, 40, {"Text", "A", "B", ""}},
        ComposeCase{"file of two characters gives way", "", "ab", kTwo, 20,
                    {kCertificationSentence, "Director  Intocmit  ", "Ion Pop   Ana Lungu ", ".......   ......... "}},
        ComposeCase{"names cut at the column", "", "", {{"Contabil sef", "Alexandrina Popescu"}, {"x", "Ion"}}, 16,
                    {kCertificationSentence, "Contabil" "x       ", "Alexandr" "Ion     ", "........" "...     "}},
        ComposeCase{"letters counted, not bytes", "", "", {{"Şef", "Ştefan Ţiriac"}}, 15,
                    {kCertificationSentence, "Şef            ", "Ştefan Ţiriac  ", ".............  "}},
        ComposeCase{"no signers", "", "", {}, 40, {kCertificationSentence, "", "", ""}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Over the company's tables on the server.
class SignersFromTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.db.exec(
            "create schema salarii0001;"
            "create table salarii0001.personal (id serial primary key, marca text, nume text, prenume text,"
            " functia text, idsectie integer);"
            "create table salarii0001.responsabili (id serial primary key, idpers integer, declaratie integer);"
            "insert into salarii0001.personal (nume, prenume, functia) values"
            " ('Pop', 'Ion', 'Director'), ('Lungu', 'Ana', 'Contabil'), ('Dinu', 'Radu', 'Economist');"
            "insert into salarii0001.responsabili (idpers, declaratie) values (1, 0), (3, 1), (2, 0), (99, 0);");
    }
    rr::test::ReportDatabase server;
};

TEST_F(SignersFromTables, PayDocumentSignersInTheirOrderTheLastOneHavingDrawnItUp)
{
    rr::data::Table responsabili(&server.db, "tresponsabili", "salarii0001.responsabili", "id");
    rr::data::Table personal(&server.db, "tPersonal", "salarii0001.personal", "id");
    responsabili.open();
    personal.open();
    personal.setRecNo(3);

    const auto signers = ReadSigners(responsabili, personal);
    ASSERT_EQ(signers.size(), 3u);
    EXPECT_EQ(signers[0].role, "Director");
    EXPECT_EQ(signers[0].name, "Ion Pop");
    EXPECT_EQ(signers[1].role, "Contabil");
    EXPECT_EQ(signers[1].name, "Ana Lungu");
    EXPECT_EQ(signers[2].role, "Intocmit") << "the last signer, even one not found among the employees";
    EXPECT_EQ(signers[2].name, "");

    EXPECT_FALSE(responsabili.filtered());
    EXPECT_EQ(responsabili.filter(), "");
    EXPECT_EQ(responsabili.recordCount(), 4);
    EXPECT_EQ(personal.recNo(), 3) << "the current employee stays current";
}

TEST_F(SignersFromTables, TheOpenCompanysBlockReadsTheInstallationsTextFile)
{
    const fs::path home = fs::temp_directory_path() / ("rr-signature-" + std::to_string(::getpid()));
    fs::create_directories(home);
    rr::setInstallationDir(home.string());
    {
        rr::data::Tdm dm(home.string());
        dm.db.open(server.db.params);
        dm.tresponsabili.tableName = "salarii0001.responsabili";
        dm.tPersonal.tableName = "salarii0001.personal";
        dm.tresponsabili.open();
        dm.tPersonal.open();

        // Without the file the signers print.
        SignatureTexts block = SignatureBlockOf(dm, 30);
        EXPECT_EQ(block.certifica, kCertificationSentence);
        EXPECT_EQ(block.names, "Ion Pop   Ana Lungu           ");

        std::ofstream(home / "text_stat.txt") << "Am verificat,\r\nSef birou\r\nMaria Ionescu\r\n";
        block = SignatureBlockOf(dm, 30);
        EXPECT_EQ(block, (SignatureTexts{"Am verificat,", "Sef birou", "Maria Ionescu", ""}));

        // The company's own setting comes before the file.
        dm.semnaturiState = "Vazut\nDirector";
        EXPECT_EQ(SignatureBlockOf(dm, 30).certifica, "Vazut");
        dm.xmlSalarii.discardChanges();
    }
    rr::setInstallationDir({});
    fs::remove_all(home);
}
