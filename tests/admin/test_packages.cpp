// The packages beside the program: fetched over HTTPS (the account as HTTP authentication)
// from a responder with a certificate made for the test, checked against the maker's digest
// list, listed by 7zz with the archive password and swapped in; unsafe archives ("../x",
// absolute names, links), wrong digests and wrong passwords leave the old folder and the
// recorded stamp as they were; the password on no command line or environment.

#include "UpdateFakes.h"

#include "admin/PackageDownload.h"
#include "admin/SevenZip.h"
#include "data/Settings.h"
#include "support/PdfReadBack.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

namespace rr::test {
namespace {

namespace fs = std::filesystem;
using namespace rr::admin;

const char* const kPassword = "pachet-Parola-77";

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file under /proc of a process that may end while it is read: the read then fails (ESRCH),
// which the stream library reports by throwing; such a process has nothing left to show.
std::string ReadProcFile(const fs::path& p)
{
    const int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) return {};
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// A 7z archive of the files under `stage` (names as given, relative to it), the password
// given to 7zz through its standard input.
QByteArray MakeArchive(const fs::path& stage, const QStringList& names, const std::string& password,
                       bool fullPaths = false)
{
    const fs::path out = stage.parent_path() / (stage.filename().string() + ".7z");
    fs::remove(out);
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(stage.string()));
    QStringList args{"a", "-p", "-mhe=on", "-snl"};
    if (fullPaths) args << "-spf";
    args << QString::fromStdString(out.string());
    args << names;
    p.start("7zz", args);
    p.waitForStarted();
    p.write(QByteArray::fromStdString(password + "\n" + password + "\n"));
    p.closeWriteChannel();
    p.waitForFinished(60000);
    QFile f(QString::fromStdString(out.string()));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

std::string Sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex().toStdString(); }

class Packages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certs_ = new TestCertificates; }
    static void TearDownTestSuite() { delete certs_; }
    void SetUp() override
    {
        ASSERT_TRUE(certs_->ok);
        root_ = fs::temp_directory_path() / ("rr-packages-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        inst_ = root_ / "program";
        fs::create_directories(inst_ / "dist");
        std::ofstream(inst_ / "dist" / "santinela.txt") << "vechi";
        std::ofstream(inst_ / "salarii.xml") << "<salarii><aplicatie/></salarii>";
        doc_.load((inst_ / "salarii.xml").string());
        // The good archive: a file and a folder.
        const fs::path stage = root_ / "bun";
        fs::create_directories(stage / "bin");
        std::ofstream(stage / "CITESTE.txt") << "validator nou";
        std::ofstream(stage / "bin" / "dec.sh") << "#!/bin/sh\n";
        good_ = MakeArchive(stage, {"CITESTE.txt", "bin"}, kPassword);
        ASSERT_FALSE(good_.isEmpty());
    }
    void TearDown() override
    {
        doc_.discardChanges();
        fs::remove_all(root_);
    }
    PackageServer server(const HttpsResponder& https)
    {
        PackageServer s;
        s.url = https.url("pachete").toStdString();
        s.user = "salarii";
        s.password = "cont-secret-42";
        s.archivePassword = kPassword;
        s.digestUrl = https.url("sha256.txt").toStdString();
        s.programFolder = inst_.string();
        s.timeoutMs = 30000;   // generous: these cases are not about the time-out
        s.extraCertificates = {certs_->ca};
        return s;
    }
    PackageJob distJob()
    {
        const auto jobs = PackageJobs(doc_, inst_.string(), false);
        return jobs.at(0);
    }
    bool oldFolderWhole() { return ReadFile(inst_ / "dist" / "santinela.txt") == "vechi" && !fs::exists(inst_ / "dist" / "CITESTE.txt"); }
    std::string recordedSize()
    {
        rr::data::SalariiDocument again((inst_ / "salarii.xml").string());
        const std::string v = again.root().child("ftp").child("dist").child("size").attribute("value").as_string();
        again.discardChanges();
        return v;
    }

    static TestCertificates* certs_;
    fs::path root_, inst_;
    rr::data::SalariiDocument doc_;
    QByteArray good_;
};
TestCertificates* Packages::certs_ = nullptr;

TEST_F(Packages, EntriesWithTheirDefaultsSavedAtOnce)
{
    const auto jobs = PackageJobs(doc_, inst_.string(), false);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].name, "dist");
    EXPECT_EQ(jobs[0].caleUser, (inst_ / "dist").string());
    EXPECT_EQ(jobs[0].caleFtp, "salarii_ftp/dist_sursa.7z");
    EXPECT_EQ(jobs[1].caleFtp, "salarii_ftp/jre6_sursa.7z");
    EXPECT_EQ(jobs[2].caleFtp, "salarii_ftp/jre1.8.0_201.7z");
    EXPECT_EQ(jobs[2].size, "");
    // Saved before any transfer; read back by xmllint.
    const std::string listed = runCommand("xmllint --xpath 'string(/salarii/ftp/jre8/cale_ftp/@value)' '" +
                                          (inst_ / "salarii.xml").string() + "'");
    EXPECT_EQ(QString::fromStdString(listed).trimmed(), "salarii_ftp/jre1.8.0_201.7z");
    // Under a forced update dist is left out.
    const auto forced = PackageJobs(doc_, inst_.string(), true);
    ASSERT_EQ(forced.size(), 2u);
    EXPECT_EQ(forced[0].name, "jre6");
}

TEST_F(Packages, AChangedLineInstallsTheVerifiedArchive)
{
    const std::string line = Sha(good_) + "  salarii_ftp/dist_sursa.7z";
    HttpsResponder https(*certs_, {{"pachete/salarii_ftp/dist_sursa.7z", good_},
                                   {"sha256.txt", QByteArray::fromStdString(line + "\n")}});
    https.requireAuthorization("Authorization: Basic " + QByteArray("salarii:cont-secret-42").toBase64().toStdString());
    const PackageServer s = server(https);
    const QByteArray list = FetchDigestList(s);
    ASSERT_FALSE(list.isEmpty());
    PackageJob job = distJob();

    // The recorded line equal: nothing fetched.
    job.size = line;
    const int before = https.requests();
    PackageResult r = RunPackage(s, list, job, root_.string());
    EXPECT_EQ(r.outcome, PackageOutcome::Unchanged);
    EXPECT_EQ(https.requests(), before);
    EXPECT_TRUE(oldFolderWhole());

    // Changed: fetched with the account, verified, unpacked over the old folder, recorded.
    job.size = "";
    std::atomic<bool> done{false}, seen{false};
    std::thread watch([&] {
        // The passwords never stand on a command line or in an environment.
        while (!done) {
            for (const auto& p : fs::directory_iterator("/proc")) {
                for (const char* file : {"cmdline", "environ"}) {
                    const std::string text = ReadProcFile(p.path() / file);
                    if (text.find(kPassword) != std::string::npos || text.find("cont-secret-42") != std::string::npos)
                        seen = true;
                }
            }
        }
    });
    r = RunPackage(s, list, job, root_.string());
    done = true;
    watch.join();
    EXPECT_FALSE(seen);
    ASSERT_EQ(r.outcome, PackageOutcome::Installed) << r.message;
    EXPECT_EQ(r.stamp, line);
    EXPECT_EQ(https.lastAuthorization(), "Authorization: Basic " + QByteArray("salarii:cont-secret-42").toBase64().toStdString());
    EXPECT_EQ(ReadFile(inst_ / "dist" / "CITESTE.txt"), "validator nou");
    EXPECT_TRUE(fs::exists(inst_ / "dist" / "bin" / "dec.sh"));
    EXPECT_FALSE(fs::exists(inst_ / "dist" / "santinela.txt"));
    EXPECT_FALSE(fs::exists(root_ / "dist_sursa.7z"));
    RecordPackage(doc_, inst_.string(), r);
    EXPECT_EQ(recordedSize(), line);
    // Nothing left beside the folder.
    for (const auto& e : fs::directory_iterator(inst_))
        EXPECT_TRUE(e.path().filename() == "dist" || e.path().filename() == "salarii.xml") << e.path();
}

TEST_F(Packages, NothingUnsafeOrUnverifiedIsUnpacked)
{
    // "../x" and an absolute name, made with full paths.
    const fs::path stage = root_ / "rau" / "sub";
    fs::create_directories(stage);
    std::ofstream(root_ / "rau" / "x") << "afara";
    const QByteArray up = MakeArchive(stage, {"../x"}, kPassword, true);
    const fs::path absStage = root_ / "abs";
    fs::create_directories(absStage);
    std::ofstream(absStage / "y") << "absolut";
    const QByteArray absolute = MakeArchive(absStage, {QString::fromStdString((absStage / "y").string())}, kPassword, true);
    const fs::path linkStage = root_ / "leg";
    fs::create_directories(linkStage);
    fs::create_symlink("/etc/passwd", linkStage / "parole");
    const QByteArray link = MakeArchive(linkStage, {"parole"}, kPassword);
    const fs::path otherStage = root_ / "alta";
    fs::create_directories(otherStage);
    std::ofstream(otherStage / "CITESTE.txt") << "alt";
    const QByteArray otherPassword = MakeArchive(otherStage, {"CITESTE.txt"}, "alta parola");

    const struct {
        const char* name;
        QByteArray archive;
        std::string digest;   // empty: the archive's own
        PackageOutcome outcome;
    } cases[] = {
        {"wrong digest", good_, std::string(64, 'e'), PackageOutcome::NotVerified},
        {"wrong password", otherPassword, {}, PackageOutcome::ArchiveFailed},
        {"../x", up, {}, PackageOutcome::Refused},
        {"absolute", absolute, {}, PackageOutcome::Refused},
        {"link", link, {}, PackageOutcome::Refused},
    };
    for (const auto& c : cases) {
        const std::string line = (c.digest.empty() ? Sha(c.archive) : c.digest) + "  salarii_ftp/dist_sursa.7z";
        HttpsResponder https(*certs_, {{"pachete/salarii_ftp/dist_sursa.7z", c.archive},
                                       {"sha256.txt", QByteArray::fromStdString(line + "\n")}});
        const PackageServer s = server(https);
        const PackageResult r = RunPackage(s, FetchDigestList(s), distJob(), root_.string());
        EXPECT_EQ(r.outcome, c.outcome) << c.name << " " << r.message;
        EXPECT_EQ(r.message.find(kPassword), std::string::npos);
        RecordPackage(doc_, inst_.string(), r);
        EXPECT_TRUE(oldFolderWhole()) << c.name;
        EXPECT_EQ(recordedSize(), "") << c.name;
        EXPECT_FALSE(fs::exists(root_ / "x")) << c.name;
        EXPECT_FALSE(fs::exists(inst_ / "x")) << c.name;
        for (const auto& e : fs::directory_iterator(inst_))
            EXPECT_TRUE(e.path().filename() == "dist" || e.path().filename() == "salarii.xml") << c.name << e.path();
    }
    // The new folder cannot be made beside the package's folder (its parent is gone): the
    // swap fails, nothing is recorded, nothing is left.
    {
        const std::string line = Sha(good_) + "  salarii_ftp/dist_sursa.7z";
        HttpsResponder https(*certs_, {{"pachete/salarii_ftp/dist_sursa.7z", good_},
                                       {"sha256.txt", QByteArray::fromStdString(line + "\n")}});
        const PackageServer s = server(https);
        PackageJob job = distJob();
        job.caleUser = (inst_ / "lipsa" / "dist").string();
        const PackageResult r = RunPackage(s, FetchDigestList(s), job, root_.string());
        EXPECT_EQ(r.outcome, PackageOutcome::SwapFailed) << r.message;
        RecordPackage(doc_, inst_.string(), r);
        EXPECT_EQ(recordedSize(), "");
        EXPECT_FALSE(fs::exists(inst_ / "lipsa"));
        EXPECT_FALSE(fs::exists(root_ / "dist.7z"));
        EXPECT_TRUE(oldFolderWhole());
    }
    // A folder outside the installation is refused before anything is fetched.
    HttpsResponder https(*certs_, {{"sha256.txt", QByteArray::fromStdString(Sha(good_) + "  salarii_ftp/dist_sursa.7z\n")}});
    PackageJob outside = distJob();
    outside.caleUser = (root_ / "alt_loc").string();
    const PackageServer s = server(https);
    const QByteArray list = FetchDigestList(s);
    const int before = https.requests();
    EXPECT_EQ(RunPackage(s, list, outside, root_.string()).outcome, PackageOutcome::Refused);
    EXPECT_EQ(https.requests(), before);
    EXPECT_FALSE(fs::exists(root_ / "alt_loc"));
}

} // namespace
} // namespace rr::test
