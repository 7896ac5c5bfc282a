// The program updates: the update protocol byte for byte against scripted servers on
// 127.0.0.1 (the check, its refusals and bounds, the time-out), the setup download with its
// two digests (the MD5 of the channel and the maker's published SHA-256 over HTTPS with a
// certificate made for the test), the update form and the forced-update steps.

#include "UpdateFakes.h"

#include "admin/PackageDownload.h"
#include "admin/TfConfigurari.h"
#include "admin/TfLiveUpdate.h"
#include "ui_TfConfigurari.h"
#include "admin/UpdateProtocol.h"
#include "data/Settings.h"
#include "admin/SevenZip.h"
#include "data/Tdm.h"
#include "preview/ReportRunner.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"
#include "ui_TfLiveUpdate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace rr::test {

// The update form is the administrator's.
OpenCompany& company()
{
    // Built at the first call and shared by the tests of this process. Settings changed by one
    // test are therefore seen by the next, which is why the window fixture sets its own values in
    // SetUp.
    static OpenCompany c("updates", kDefaultAppIni, UserKind::Administrator);
    return c;
}

namespace {

namespace fs = std::filesystem;
using namespace rr::admin::update;

UpdateOptions Options(const std::string& endpoint, int channel = 1)
{
    UpdateOptions o;
    o.channel = channel;
    // An empty endpoint leaves the server without a value, which the check reports as NoServer.
    o.server = ParseEndpoint(endpoint);
    // These are the values of the golden hello record; changing one here breaks the comparisons
    // with Golden().
    o.hello = {"k3v9q2m7x1z0a", "5", "4", "1", "linux-x64"};
    o.timeoutMs = 30000;   // generous: the time-out's own case sets a short one
    o.closingPauseMs = 0;
    o.setupPauseMs = 0;
    return o;
}

QByteArray Golden()
{
    QFile f(RIRADUR_SOURCE_DIR "/tests/admin/data/hello.golden");
    // If the file cannot be opened the result is an empty array, and the comparisons with it fail.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The server's side of the check up to the request; the request's text is kept.
struct CheckScript {
    QByteArray hello, request;
};

TEST(UpdateProtocol, FramesAndHelloRecord)
{
    const Frame f = MakeFrame("md5 ok");
    EXPECT_EQ(std::string(f.data(), 6), "md5 ok");
    // Everything after the keyword is zero, so a frame never carries leftover memory.
    for (int i = 6; i < kFrameSize; ++i) ASSERT_EQ(f[std::size_t(i)], 0);
    Frame n{};
    std::memcpy(n.data(), "descriereXYZ", 12);
    // The number sits in bytes 256 to 259, lowest byte first: 0x01 + 0x02 * 256 = 0x0201.
    n[256] = char(0x01), n[257] = char(0x02), n[258] = 0, n[259] = 0;
    EXPECT_TRUE(FrameIs(n, kDescription));   // compared over the keyword's length
    EXPECT_FALSE(FrameIs(n, "Descriere"));
    EXPECT_EQ(FrameNumber(n), 0x0201);
    // The highest byte now sets the sign bit, so the number is read as signed. The refusal of
    // negative lengths depends on this.
    n[259] = char(0xFF);
    EXPECT_LT(FrameNumber(n), 0);
    // The golden record: id, minor, product, major, platform at 0/14/47/50/56.
    const HelloRecord h = MakeHello({"k3v9q2m7x1z0a", "5", "4", "1", "linux-x64"});
    EXPECT_EQ(QByteArray(h.data(), kHelloSize), Golden());
    // Fields are cut to their width less one.
    const HelloRecord cut = MakeHello({"0123456789abcdefg", "", "12345", "", "abcdefghijklmno"});
    // The lengths are explicit so that the closing zero is compared too. The first field has 14
    // bytes: 17 characters given, 13 kept, then the zero.
    EXPECT_EQ(std::string(cut.data(), 14), std::string("0123456789abc\0", 14));
    EXPECT_EQ(std::string(cut.data() + 47, 3), std::string("12\0", 3));
    // The platform field has 11 bytes from offset 56, so ten of the fifteen letters stay.
    EXPECT_EQ(std::string(cut.data() + 56, 11), std::string("abcdefghij\0", 11));
}

TEST(UpdateProtocol, EndpointsAndInstallationId)
{
    EXPECT_FALSE(ParseEndpoint("  "));
    EXPECT_EQ(ParseEndpoint("update.example.ro")->port, kDefaultPort);
    EXPECT_EQ(ParseEndpoint("update.example.ro:4000")->port, 4000);
    EXPECT_EQ(ParseEndpoint("update.example.ro:4000")->host, "update.example.ro");
    // A port outside the valid range makes the whole endpoint invalid; it does not fall back to
    // the default port.
    EXPECT_FALSE(ParseEndpoint("host:0"));
    EXPECT_FALSE(ParseEndpoint("host:99999"));
    rr::data::SalariiDocument doc;
    // The process number in the name keeps test runs going on at the same time away from each
    // other's file.
    const std::string path = (fs::temp_directory_path() / ("upd-id-" + std::to_string(::getpid()) + ".xml")).string();
    std::ofstream(path) << "<salarii><aplicatie/></salarii>";
    doc.load(path);
    // The document has no identification yet, so one is made. Its 13 characters fill the first
    // hello field of 14 bytes exactly, with nothing cut.
    const std::string id = InstallationId(doc);
    EXPECT_EQ(id.size(), 13u);
    EXPECT_EQ(InstallationId(doc), id);   // kept
    doc.discardChanges();
}

// The check: the request of each channel, the hello record as sent, the closing frame.
TEST(UpdateCheck, ChannelsAskTheirDescription)
{
    {
        const CheckResult r = RunUpdateCheck(Options("127.0.0.1:1", 0));
        EXPECT_EQ(r.outcome, CheckOutcome::Off);   // nothing asked, not even the closed port
    }
    {
        UpdateOptions o = Options("", 1);
        // A missing address and an address where nobody listens are different outcomes: NoServer
        // here, NoConnection at the end of the next test.
        EXPECT_EQ(RunUpdateCheck(o).outcome, CheckOutcome::NoServer);
    }
    // Only channel 1 asks for "stabil"; the other non-zero channels, the unknown 3 and the
    // negative -1 included, ask for "test". Channel 0 never gets this far.
    const struct {
        int channel;
        std::string request;
    } cases[] = {{1, "vreau modificarile la programe:stabil"},
                 {2, "vreau modificarile la programe:test"},
                 {3, "vreau modificarile la programe:test"},
                 {-1, "vreau modificarile la programe:test"}};
    for (const auto& c : cases) {
        CheckScript seen;
        const QByteArray text = "<b>Versiunea 1.6</b>\nSalariul minim \xE2\xE3\xBA\xFE";   // CP1250: â ă ş ţ
        // The server speaks first and the two sides take turns, so each take must stand between
        // the right sends. The bytes taken are kept for the comparisons after the check.
        ScriptedUpdateServer server([&](ScriptedUpdateServer::Io& io) {
            io.send(ServerFrame(kGreeting));
            seen.hello = io.take(kHelloSize);
            io.send(ServerFrame(kAccepted));
            seen.request = io.take(kFrameSize);
            io.send(ServerFrame(kDescription, int(text.size())));
            // The text follows its frame as raw bytes, without padding; the client knows where it
            // ends only from the number in the frame before.
            io.send(text);
        });
        const CheckResult r = RunUpdateCheck(Options(server.endpoint(), c.channel));
        EXPECT_EQ(r.outcome, CheckOutcome::Available) << c.channel;
        EXPECT_EQ(r.description, text);
        // Windows-1250 has s and t with a cedilla, not with a comma below, so the expected text
        // must use the cedilla letters.
        EXPECT_EQ(DecodeWindows1250(r.description), QString::fromUtf8("<b>Versiunea 1.6</b>\nSalariul minim âăşţ"));
        EXPECT_EQ(seen.hello, Golden());
        ASSERT_EQ(seen.request.size(), kFrameSize);
        // The whole frame is compared, not just the keyword, so stray bytes behind the request
        // would show.
        EXPECT_EQ(seen.request, QByteArray::fromStdString(c.request).leftJustified(kFrameSize, '\0'));
        // What the client sent after the script's last take must be one closing frame and nothing
        // else.
        EXPECT_EQ(FramesOf(server.rest()), std::vector<std::string>{"termina-ma"});
    }
}

// The server's ways of failing, each ending the exchange as the table says.
TEST(UpdateCheck, RefusalsBoundsAndTimeOut)
{
    struct Case {
        const char* name;
        // A std::function, since some scripts capture upToRequest by reference and others capture
        // nothing.
        std::function<void(ScriptedUpdateServer::Io&)> script;
        CheckOutcome outcome;
        QByteArray description;
        // Whether the client is expected to send its closing frame. It is false only where the
        // server itself hangs up.
        bool saysEnd;
    };
    // The good part of the exchange, shared by the cases that go wrong only in the answer to the
    // request.
    const auto upToRequest = [](ScriptedUpdateServer::Io& io) {
        io.send(ServerFrame(kGreeting));
        io.take(kHelloSize);
        io.send(ServerFrame(kAccepted));
        io.take(kFrameSize);
    };
    const Case cases[] = {
        {"wrong greeting", [](auto& io) { io.send(ServerFrame("cine eSti?")); }, CheckOutcome::Refused, {}, true},
        {"not accepted",
         [](auto& io) {
             io.send(ServerFrame(kGreeting));
             io.take(kHelloSize);
             io.send(ServerFrame("autentificare esuata"));
         },
         CheckOutcome::Refused, {}, true},
        {"length 0",
         [&](auto& io) {
             upToRequest(io);
             // A description of length 0 is still an offer: the outcome is Available with an empty
             // text.
             io.send(ServerFrame(kDescription, 0));
         },
         CheckOutcome::Available, {}, true},
        {"zero inside",
         [&](auto& io) {
             upToRequest(io);
             io.send(ServerFrame(kDescription, 7));
             // The explicit length sends the inner zero and the "def" behind it. All 7 announced
             // bytes are delivered, but the description ends at the first zero, as "abc".
             io.send(QByteArray("abc\0def", 7));
         },
         CheckOutcome::Available, "abc", true},
        {"negative length",
         [&](auto& io) {
             upToRequest(io);
             // Five bytes do follow, so the refusal comes from the sign of the number and not from
             // missing data.
             io.send(ServerFrame(kDescription, -5));
             io.send("xxxxx");
         },
         CheckOutcome::Refused, {}, true},
        {"too long",
         [&](auto& io) {
             upToRequest(io);
             // One byte over the limit is the smallest length that must be refused.
             io.send(ServerFrame(kDescription, int(kDescriptionLimit) + 1));
         },
         CheckOutcome::Refused, {}, true},
        {"short",
         [&](auto& io) {
             upToRequest(io);
             // 100 bytes are announced, 9 arrive and the connection closes. A partial text is not
             // shown, so the expected description is empty.
             io.send(ServerFrame(kDescription, 100));
             io.send("only some");
             io.s.disconnectFromHost();
         },
         CheckOutcome::Refused, {}, false},
        {"silent",
         [&](auto& io) {
             upToRequest(io);
             // The connection stays open through the pause, so only the client's own 500 ms limit
             // can end the wait, and it can still send its closing frame.
             QThread::msleep(1200);   // longer than the client's time-out
         },
         CheckOutcome::Refused, {}, true},
    };
    for (const Case& c : cases) {
        ScriptedUpdateServer server(c.script);
        UpdateOptions o = Options(server.endpoint());
        // Replaces the generous 30 seconds of Options; it has to stay well below the 1200 ms pause
        // of the silent server.
        o.timeoutMs = 500;
        const CheckResult r = RunUpdateCheck(o);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.description, c.description) << c.name;
        // Where no closing frame is expected, the server's script is still waited for before the
        // next case begins.
        if (c.saysEnd) EXPECT_EQ(FramesOf(server.rest()), std::vector<std::string>{"termina-ma"}) << c.name;
        else server.join();
    }
    // No server listening: no connection, nothing else.
    EXPECT_EQ(RunUpdateCheck(Options("127.0.0.1:" + std::to_string(ClosedPort()))).outcome, CheckOutcome::NoConnection);
}

// The setup download's server side: the setup and its MD5 (as given).
ScriptedUpdateServer::Script SetupScript(QByteArray setup, QByteArray md5Text, QByteArray* request,
                                         int sendOnly = -1)
{
    // The script holds copies of the setup and the MD5 text, but only a pointer to the request, so
    // the caller's array has to outlive the server.
    return [=](ScriptedUpdateServer::Io& io) {
        io.send(ServerFrame(kGreeting));
        io.take(kHelloSize);
        io.send(ServerFrame(kAccepted));
        *request = io.take(kFrameSize);
        // The full size is announced even when sendOnly cuts the transfer, which is what makes the
        // transfer short in the client's eyes.
        io.send(ServerFrame(kSetupFollows, int(setup.size())));
        if (sendOnly >= 0) {
            io.send(setup.left(sendOnly));
            io.s.disconnectFromHost();
            // A cut transfer ends without the MD5 frame.
            return;
        }
        io.send(setup);
        QByteArray f = ServerFrame(kMd5);
        // The digest text goes to offset 4 of the frame. The smaller of 32 and its length is
        // copied, so a shorter text is not read past its end.
        std::memcpy(f.data() + 4, md5Text.constData(), std::min<qsizetype>(32, md5Text.size()));
        io.send(f);
    };
}

std::string ReadAll(const fs::path& p)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QByteArray Bytes(int n)
{
    QByteArray b(n, '\0');
    // The values run 3, 10, 17 and so on, and after 255 at i = 36 comes 6. As 7 is odd, 256 steps
    // pass through each byte value, zeros and high bytes included, so a transfer that treated the
    // setup as text would damage it.
    for (int i = 0; i < n; ++i) b[i] = char((i * 7 + 3) & 0xFF);
    return b;
}

// Capitals matter here: the client refuses the same digest in lower case, as
// NothingUnverifiedStays shows.
std::string Md5(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex().toUpper().toStdString(); }
std::string Sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex().toStdString(); }

class SetupDownload : public ::testing::Test {
protected:
    // The certificates are made once for the suite, because openssl has to run for them; the
    // download folder is new for each test.
    static void SetUpTestSuite() { certs_ = new TestCertificates; }
    static void TearDownTestSuite() { delete certs_; }
    void SetUp() override
    {
        // Checked here because a fatal failure in SetUp also skips the test's body.
        ASSERT_TRUE(certs_->ok) << "openssl could not make the test certificates";
        folder_ = fs::temp_directory_path() / ("upd-dl-" + std::to_string(::getpid()));
        // A folder left by an earlier run with the same process number would spoil the checks for
        // an empty folder.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    bool folderEmpty() const { return fs::is_empty(folder_); }
    static TestCertificates* certs_;
    fs::path folder_;
};
TestCertificates* SetupDownload::certs_ = nullptr;

TEST_F(SetupDownload, BothDigestsRightLeaveTheVerifiedSetup)
{
    // Sizes around multiples of 1024: nothing at all, one byte short of a block, one block, two
    // blocks, and a last block that is only partly filled.
    for (int size : {0, 1023, 1024, 2048, 5000}) {
        const QByteArray setup = Bytes(size);
        // The list also has a line for the other channel with a different digest, so picking a
        // line by position or by the wrong channel could not go unnoticed in every case.
        HttpsResponder https(*certs_, {{"sha256.txt", QByteArray::fromStdString(Sha(setup) + "  setup/stabil/linux-x64\n" +
                                                                                 std::string(64, 'a') + "  setup/test/linux-x64\n")}});
        QByteArray request;
        ScriptedUpdateServer server(SetupScript(setup, QByteArray::fromStdString(Md5(setup)), &request));
        UpdateOptions o = Options(server.endpoint(), 1);
        o.digestUrl = https.url("sha256.txt").toStdString();
        // The responder's certificate comes from the test's own authority, which the system does
        // not know; without this the digest list could not be fetched.
        o.extraCertificates = {certs_->ca};
        std::vector<std::int64_t> steps;
        const DownloadResult r = RunSetupDownload(o, folder_.string(), [&](std::int64_t d, std::int64_t) { steps.push_back(d); });
        ASSERT_EQ(r.outcome, DownloadOutcome::Done) << size;
        EXPECT_EQ(request, QByteArray("vreau programul stabil").leftJustified(kFrameSize, '\0'));
        // The client confirms the MD5 to the server and then closes the exchange, in this order.
        EXPECT_EQ(FramesOf(server.rest()), (std::vector<std::string>{"md5 ok", "termina-ma"}));
        QFile f(QString::fromStdString(r.setupPath));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), setup) << size;
        struct stat st{};
        ::stat(r.setupPath.c_str(), &st);
        // The file type bits are masked off. The setup must be executable to be started, and only
        // its owner has any rights to it.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // With no progress call at all the value is -1, which equals no size. So even an empty
        // setup must report progress, with a last step of 0.
        EXPECT_EQ(steps.empty() ? -1 : steps.back(), size);
        const SetupCommand c = MakeSetupCommand(r.setupPath, "/opt/riradur");
        EXPECT_EQ(c.program, r.setupPath);
        // The folder is given without a trailing slash and the argument carries one.
        EXPECT_EQ(c.arguments, (std::vector<std::string>{"/DIR=/opt/riradur/", "/SILENT"}));
        fs::remove(r.setupPath);
    }
}

TEST_F(SetupDownload, NothingUnverifiedStays)
{
    const QByteArray setup = Bytes(3000);
    const std::string good = Sha(setup) + "  setup/test/linux-x64\n";
    // Each case spoils a single thing. With the MD5 wrong the outcome is DigestMismatch, with the
    // SHA-256 missing or different it is NotVerified, and with 1500 of 3000 bytes it is BadData.
    const struct {
        const char* name;
        QByteArray md5;
        std::string list;
        int sendOnly;
        DownloadOutcome outcome;
    } cases[] = {
        {"md5 in lower case", QByteArray::fromStdString(Md5(setup)).toLower(), good, -1, DownloadOutcome::DigestMismatch},
        {"sha absent", QByteArray::fromStdString(Md5(setup)), std::string(64, 'b') + "  setup/stabil/linux-x64\n", -1,
         DownloadOutcome::NotVerified},
        {"sha different", QByteArray::fromStdString(Md5(setup)), std::string(64, 'c') + "  setup/test/linux-x64\n", -1,
         DownloadOutcome::NotVerified},
        {"short transfer", QByteArray::fromStdString(Md5(setup)), good, 1500, DownloadOutcome::BadData},
    };
    for (const auto& c : cases) {
        HttpsResponder https(*certs_, {{"sha256.txt", QByteArray::fromStdString(c.list)}});
        QByteArray request;
        ScriptedUpdateServer server(SetupScript(setup, c.md5, &request, c.sendOnly));
        UpdateOptions o = Options(server.endpoint(), 2);
        o.digestUrl = https.url("sha256.txt").toStdString();
        o.extraCertificates = {certs_->ca};
        const DownloadResult r = RunSetupDownload(o, folder_.string());
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_TRUE(r.setupPath.empty());
        // The script writes the request, so it has to be finished before the request is read
        // below.
        server.join();
        // The rule for every failure: neither a partial nor a refused setup remains in the folder.
        EXPECT_TRUE(folderEmpty()) << c.name << ": a file was left";
        EXPECT_EQ(request, QByteArray("vreau programul test").leftJustified(kFrameSize, '\0'));
    }
}

TEST_F(SetupDownload, DigestListOnlyOverTrustedTls)
{
    HttpsResponder https(*certs_, {{"l.txt", "x"}});
    EXPECT_TRUE(FetchUrl(https.url("l.txt"), 3000, {certs_->ca}).ok);
    // The test's authority not trusted: the certificate is bad, the fetch fails.
    EXPECT_FALSE(FetchUrl(https.url("l.txt"), 3000, {}).ok);
    // Plain http only to a loopback host; an account never over plain http.
    EXPECT_FALSE(FetchUrl("http://update.example.ro/l.txt", 3000, {}).ok);
    // The scheme is refused even though the host is this machine.
    EXPECT_FALSE(FetchUrl("ftp://127.0.0.1/l.txt", 3000, {}).ok);
    // Loopback may use plain http, but not once an account goes with the request.
    EXPECT_FALSE(FetchUrl("http://127.0.0.1:1/l.txt", 3000, {}, "salarii", "secret").ok);
    // Redirects: only to https, or to plain http of this machine from this machine; the
    // account never goes to a host a redirect led to.
    HttpsResponder plain(std::map<std::string, QByteArray>{{"l.txt", "din bucla"}});
    const struct {
        const char* name;
        // A reference, so the cases share the two running responders; each case sets its own
        // redirect on one of them.
        HttpsResponder& from;
        QString to;
        QString user;
        bool ok;
    } redirects[] = {
        {"loopback to another host's plain http", plain, "http://192.0.2.7/l.txt", {}, false},
        {"https to plain http of this machine", https, plain.url("l.txt"), {}, false},
        {"loopback to loopback", plain, plain.url("l.txt"), {}, true},
        {"loopback to https", plain, https.url("l.txt"), {}, true},
        {"the account to another host name", https,
         QString(https.url("pachete/p.7z")).replace("127.0.0.1", "localhost"), "salarii", false},
    };
    https.requireAuthorization("Authorization: Basic " + QByteArray("salarii:secret").toBase64().toStdString());
    for (const auto& c : redirects) {
        SCOPED_TRACE(c.name);
        // The same path is pointed at a new target in each pass, replacing the target of the case
        // before.
        c.from.redirect("mutat", c.to);
        const FetchResult r = FetchUrl(c.from.url("mutat"), 3000, {certs_->ca}, c.user, c.user.isEmpty() ? "" : "secret");
        EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
        if (!c.user.isEmpty()) {
            EXPECT_EQ(https.lastAuthorization(), "");
        }
    }
    // Lines of the list.
    const QByteArray list = QByteArray(64, 'A') + "  setup/stabil/linux-x64\n" + QByteArray(63, 'b') + "  x\n";
    // The list has the digest in capitals and the result is in lower case, so a list may use
    // either.
    EXPECT_EQ(DigestFor(list, "setup/stabil/linux-x64"), std::string(64, 'a'));
    // The line for "x" has 63 digits, one too few for a SHA-256, and counts as no entry.
    EXPECT_FALSE(DigestFor(list, "x"));
    EXPECT_FALSE(DigestFor(list, "setup/test/linux-x64"));
}


// ---------------------------------------------------------------- the version history

QByteArray Frames(std::initializer_list<QByteArray> texts)
{
    QByteArray out;
    for (const QByteArray& t : texts) {
        QByteArray f(kFrameSize, '\0');
        // A text longer than a frame is cut to the frame; a shorter one keeps the zeros behind it.
        std::memcpy(f.data(), t.constData(), std::min<qsizetype>(t.size(), kFrameSize));
        out += f;
    }
    return out;
}

ScriptedUpdateServer::Script HistoryScript(QByteArray frames, QByteArray* hello)
{
    // Unlike the check, this exchange has no acceptance frame and no request: after the hello
    // record the server sends its frames straight away, up to its end frame.
    return [=](ScriptedUpdateServer::Io& io) {
        io.send(ServerFrame(kGreeting));
        *hello = io.take(kHelloSize);
        io.send(frames);
    };
}

// The blank at the end matters: frames of one block are joined with nothing between them, so "112
// " and "noua" become "112 noua".
const QByteArray kV1 = "<b>Modificari aduse de versiunea: 1.4</b>\n- Declaratia 112 ";
const QByteArray kV2 = "<b>Modificari aduse de versiunea: 1.5</b>\n- Concediile \xBA"   // ş in CP1250
                       "i pontajul";

TEST(VersionHistory, TheSecondHostWhenTheFirstIsClosed)
{
    QByteArray hello;
    ScriptedUpdateServer server(HistoryScript(Frames({kV1, "noua", kV2, "inchid,pa"}), &hello), 1);
    // The first address has no listener, so the history can only come from server2.
    UpdateOptions o = Options("127.0.0.1:" + std::to_string(ClosedPort()));
    o.server2 = ParseEndpoint(server.endpoint());
    const HistoryResult r = RunVersionHistory(o, std::nullopt);
    ASSERT_EQ(r.outcome, HistoryOutcome::Done);
    ASSERT_EQ(r.blocks.size(), 2u);
    // Four frames make two blocks: a frame with the version heading starts a block, "noua" is
    // added to the one before it, and "inchid,pa" ends the list without being listed.
    EXPECT_EQ(r.blocks[0], QString::fromLatin1(kV1 + "noua"));
    EXPECT_EQ(r.blocks[1], QString::fromUtf8("<b>Modificari aduse de versiunea: 1.5</b>\n- Concediile şi pontajul"));
    // Only the first identification and the product number; no closing frame in this exchange.
    QByteArray expected(kHelloSize, '\0');
    // The record is otherwise zero: the minor, major and platform values set in Options must not
    // be sent here.
    std::memcpy(expected.data(), "k3v9q2m7x1z0a", 13);
    expected[47] = '4';
    EXPECT_EQ(hello, expected);
    EXPECT_TRUE(server.rest().isEmpty());
    // Neither host: nothing asked.
    UpdateOptions none = Options("127.0.0.1:" + std::to_string(ClosedPort()));
    // Without a second server the closed first one is enough for NoHost.
    EXPECT_EQ(RunVersionHistory(none, std::nullopt).outcome, HistoryOutcome::NoHost);
}

TEST(VersionHistory, BlocksAndTheKeyword)
{
    const QByteArray longText = "<b>Modificari aduse de versiunea: 1.0</b>" + QByteArray(5000, 'x');
    QByteArray longFrames;
    // 5041 characters make 21 frames, 20 of 250 and one of 41. Only the first holds the heading,
    // so they all belong to one block, which is then cut to kBlockLimit.
    for (int i = 0; i < longText.size(); i += 250) longFrames += Frames({longText.mid(i, 250)});
    // "Concediile si" finds a text written with ş, so the text is searched without its diacritics.
    // The keyword itself is taken as typed: "şi" finds nothing, and letter case counts. An empty
    // keyword lists everything, and blank blocks are dropped.
    const struct {
        const char* name;
        QByteArray frames;
        std::optional<std::string> keyword;
        std::vector<int> sizes;   // of the blocks listed (-1: any)
    } cases[] = {
        {"all", Frames({kV1, kV2, "inchid,pa"}), std::nullopt, {-1, -1}},
        {"empty word", Frames({kV1, kV2, "inchid,pa"}), std::string(), {-1, -1}},
        {"word in one", Frames({kV1, kV2, "inchid,pa"}), std::string("Concediile si"), {-1}},
        {"other letter case", Frames({kV1, kV2, "inchid,pa"}), std::string("concediile"), {}},
        {"a diacritic", Frames({kV1, kV2, "inchid,pa"}), std::string("şi"), {}},
        {"before the first block", Frames({"inainte", kV1, "inchid,pa"}), std::nullopt, {7, -1}},
        {"blank block", Frames({"   ", kV1, "inchid,pa"}), std::nullopt, {-1}},
        {"over 4096", longFrames + Frames({"inchid,pa"}), std::nullopt, {kBlockLimit}},
        {"at once", Frames({"inchid,pa"}), std::nullopt, {}},
    };
    for (const auto& c : cases) {
        QByteArray hello;
        ScriptedUpdateServer server(HistoryScript(c.frames, &hello), 1);
        const HistoryResult r = RunVersionHistory(Options(server.endpoint()), c.keyword);
        ASSERT_EQ(r.outcome, HistoryOutcome::Done) << c.name;
        // Fatal, because the loop below indexes the blocks by the expected count.
        ASSERT_EQ(r.blocks.size(), c.sizes.size()) << c.name;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            if (c.sizes[i] >= 0) {
                EXPECT_EQ(r.blocks[i].size(), c.sizes[i]) << c.name;
            }
    }
    // The server stops before its end frame: a transmission error, nothing listed.
    QByteArray hello;
    ScriptedUpdateServer server([&](ScriptedUpdateServer::Io& io) {
        io.send(ServerFrame(kGreeting));
        hello = io.take(kHelloSize);
        // A whole block arrives, but without the end frame it is not listed either: the history is
        // complete or empty.
        io.send(Frames({kV1}));
        io.s.disconnectFromHost();
    }, 1);
    const HistoryResult r = RunVersionHistory(Options(server.endpoint()), std::nullopt);
    EXPECT_EQ(r.outcome, HistoryOutcome::TransmissionError);
    EXPECT_TRUE(r.blocks.empty());
}

// ---------------------------------------------------------------- the form and the finish

class LiveUpdateWindow : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        // The base class comes first; the settings and the window below are built on the company
        // it opens.
        CompanyWindowTest::SetUp();
        main_ = std::make_unique<QWidget>();
        main_->resize(1008, 729);
        main_->show();
        live_ = std::make_unique<rr::admin::LiveUpdate>(dm(), main_.get());
        live_->closingPauseMs = 0;
        live_->setupPauseMs = 0;
        // Ending the program is replaced by a counter, since a real termination would end the test
        // run.
        live_->terminate = [this] { ++terminated_; };
        // The setup command is kept for inspection and never run.
        live_->setRunAfterExit = [this](const SetupCommand& c) { after_ = c; };
        live_->downloadBase = (fs::temp_directory_path() / ("upd-win-" + std::to_string(::getpid()))).string();
        // The data module outlives the single test, so the forced flag and the addresses are set
        // back to a known state before each one.
        dm().actualizareObligatorie = false;
        dm().xmlSalarii.setValue(kChannel, 1);
        dm().xmlSalarii.setValue(kUpdateServerHost, "");
        dm().xmlSalarii.setValue(kUpdateDigestUrl, "");
        dm().xmlSalarii.setValue(kUpdateTimeout, 60);   // seconds; generous on a busy machine
    }
    void TearDown() override
    {
        // The updater was given the main window, so it goes before the window does.
        live_.reset();
        main_.reset();
        dm().actualizareObligatorie = false;
        fs::remove_all(fs::temp_directory_path() / ("upd-win-" + std::to_string(::getpid())));
        CompanyWindowTest::TearDown();
    }
    void runCheck()
    {
        // The spy exists before the check starts, so a signal sent at once is counted too. The
        // waits run the event loop, through which a worker's result arrives.
        QSignalSpy done(live_.get(), &rr::admin::LiveUpdate::checkFinished);
        live_->startCheck();
        while (done.count() == 0) done.wait(100);
    }
    std::unique_ptr<QWidget> main_;
    std::unique_ptr<rr::admin::LiveUpdate> live_;
    int terminated_ = 0;
    std::optional<SetupCommand> after_;
};

ScriptedUpdateServer::Script DescriptionScript(QByteArray text)
{
    // The text is captured by value, since the script runs after this function has returned.
    return [text](ScriptedUpdateServer::Io& io) {
        io.send(ServerFrame(kGreeting));
        io.take(kHelloSize);
        io.send(ServerFrame(kAccepted));
        io.take(kFrameSize);
        io.send(ServerFrame(kDescription, int(text.size())));
        io.send(text);
    };
}

TEST_F(LiveUpdateWindow, ADescriptionShowsTheForm)
{
    ScriptedUpdateServer server(DescriptionScript(
        "<b>Modificari aduse de versiunea: 1.6</b>\n- declaratia 112 noua\n- salariul minim \xBA\xFE"
        "<img src=\"http://127.0.0.1:1/x.png\"><a href=\"http://127.0.0.1:1/\">pagina</a>"));
    dm().xmlSalarii.setValue(kUpdateServerHost, server.endpoint());
    runCheck();
    auto* form = live_->fLiveUpdate();
    ASSERT_TRUE(live_->actualizareDisponibila);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Live Update");
    EXPECT_TRUE(form->form()->desc->toPlainText().contains(QString::fromUtf8("salariul minim şţ")));
    EXPECT_TRUE(form->form()->desc->toHtml().contains("<br"));   // line feeds as breaks
    // The first choice is marked when the form opens, so accepting without choosing means
    // installing at once.
    EXPECT_TRUE(form->form()->actiune0->isChecked());
    screenshot(*form, "TfLiveUpdate");
    EXPECT_TRUE(dialogs.shown().empty());
    form->SpeedButton2Click();
}

TEST_F(LiveUpdateWindow, NothingOfferedNothingShown)
{
    dm().xmlSalarii.setValue(kChannel, 0);
    runCheck();
    EXPECT_FALSE(live_->fLiveUpdate()->isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
    // A wrong greeting: silent.
    ScriptedUpdateServer server([](ScriptedUpdateServer::Io& io) { io.send(ServerFrame("termina-ma")); });
    // Channel 1 with a server that greets wrongly: the check is refused, and without the forced
    // flag that stays silent.
    dm().xmlSalarii.setValue(kChannel, 1);
    dm().xmlSalarii.setValue(kUpdateServerHost, server.endpoint());
    runCheck();
    EXPECT_FALSE(live_->fLiveUpdate()->isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(terminated_, 0);
}

TEST_F(LiveUpdateWindow, ForcedUpdateAsksOrStops)
{
    dm().actualizareObligatorie = true;
    // Channel 0, Yes: the test channel (2), a second check, which finds no server: the stop.
    dm().xmlSalarii.setValue(kChannel, 0);
    // One answer is queued because one question is expected. After Yes the channel becomes 2 and
    // the second check, with no server address set, ends in the stop text.
    dialogs.answer({true});
    runCheck();
    while (live_->checking()) runCheck();
    // The default -9 is no channel, so a missing setting cannot pass for the expected value.
    EXPECT_EQ(dm().xmlSalarii.intValue(kChannel, -9), 2);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kForcedQuestion, kForcedStop}));
    EXPECT_EQ(terminated_, 1);
    // Channel 0, No: the stop text.
    dialogs.clear();
    dm().xmlSalarii.setValue(kChannel, 0);
    dialogs.answer({false});
    runCheck();
    // After No the channel stays 0; only a Yes changes the setting.
    EXPECT_EQ(dm().xmlSalarii.intValue(kChannel, -9), 0);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kForcedQuestion, kForcedStop}));
    EXPECT_EQ(terminated_, 2);
    // Channel 1, the server unreachable: the stop at once.
    dialogs.clear();
    dm().xmlSalarii.setValue(kChannel, 1);
    dm().xmlSalarii.setValue(kUpdateServerHost, "127.0.0.1:" + std::to_string(ClosedPort()));
    runCheck();
    // With a channel already chosen there is nothing to ask, so the stop text comes without the
    // question.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kForcedStop}));
    // The counter is not reset between the three parts, so each adds one stop.
    EXPECT_EQ(terminated_, 3);
}

TEST_F(LiveUpdateWindow, DescarcaInstallsAtOnceOrAfterWork)
{
    TestCertificates certs;
    ASSERT_TRUE(certs.ok);
    live_->extraCertificates = {certs.ca};
    const QByteArray setup = Bytes(4100);
    HttpsResponder https(certs, {{"sha256.txt", QByteArray::fromStdString(Sha(setup) + "  setup/stabil/linux-x64\n")}});
    dm().xmlSalarii.setValue(kUpdateDigestUrl, https.url("sha256.txt").toStdString());
    // The program stops when the setup is to be installed at once (item 0) or when the update is
    // forced; item 1 alone leaves it running until the user is done.
    const struct {
        const char* name;
        int item;
        bool forced;
        bool stops;
    } cases[] = {{"item 0", 0, false, true}, {"item 1", 1, false, false}, {"item 1, forced", 1, true, true}};
    for (const auto& c : cases) {
        dialogs.clear();
        terminated_ = 0;
        after_.reset();
        // A new updater for each case, so no form or download state carries over. It starts with
        // its real hooks, so every replacement from SetUp has to be made again, above all
        // terminate.
        live_ = std::make_unique<rr::admin::LiveUpdate>(dm(), main_.get());
        live_->closingPauseMs = 0;
        live_->setupPauseMs = 0;
        live_->terminate = [this] { ++terminated_; };
        live_->setRunAfterExit = [this](const SetupCommand& cmd) { after_ = cmd; };
        live_->extraCertificates = {certs.ca};
        live_->downloadBase = (fs::temp_directory_path() / ("upd-win-" + std::to_string(::getpid()))).string();
        dm().actualizareObligatorie = c.forced;
        ScriptedUpdateServer check(DescriptionScript("noua"));
        dm().xmlSalarii.setValue(kUpdateServerHost, check.endpoint());
        runCheck();
        auto* form = live_->fLiveUpdate();
        ASSERT_TRUE(form->isVisible()) << c.name;
        (c.item == 0 ? form->form()->actiune0 : form->form()->actiune1)->setChecked(true);
        QByteArray request;
        ScriptedUpdateServer server(SetupScript(setup, QByteArray::fromStdString(Md5(setup)), &request));
        // The address changes between the check and the download, as each scripted server plays
        // one exchange. The download must therefore read the setting again and not reuse the
        // check's address.
        dm().xmlSalarii.setValue(kUpdateServerHost, server.endpoint());
        QSignalSpy finished(form, &rr::admin::TfLiveUpdate::downloadFinished);
        form->form()->SpeedButton1->click();
        // The progress strip is there right after the click, before any event loop has run.
        EXPECT_TRUE(form->form()->panjos->isVisible());
        while (finished.count() == 0) finished.wait(100);
        ASSERT_TRUE(after_) << c.name;
        // Joining an empty path adds the trailing separator that the setup's /DIR argument has.
        EXPECT_EQ(after_->arguments, (std::vector<std::string>{"/DIR=" + (fs::path(dm().installationFolder) / "").string(), "/SILENT"}));
        QFile f(QString::fromStdString(after_->program));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), setup);
        EXPECT_EQ(form->form()->desclb->text(), "Descarcare terminata");
        EXPECT_EQ(form->form()->pb->value(), form->form()->pb->maximum());
        if (c.item == 1 && !c.forced) screenshot(*form, "TfLiveUpdate-strip");
        EXPECT_EQ(terminated_, c.stops ? 1 : 0) << c.name;
        // The notice that the program will stop appears exactly in the cases that stop it;
        // otherwise no dialog is shown.
        EXPECT_EQ(dialogs.texts(), c.stops ? std::vector<std::string>{kWillStop} : std::vector<std::string>{}) << c.name;
    }
}

TEST_F(LiveUpdateWindow, AnUnverifiedSetupIsNotSet)
{
    TestCertificates certs;
    ASSERT_TRUE(certs.ok);
    live_->extraCertificates = {certs.ca};
    const QByteArray setup = Bytes(2000);
    // A well-formed digest with the wrong value. The MD5 sent by the server is right, so it is the
    // published SHA-256 alone that turns the setup down.
    HttpsResponder https(certs, {{"sha256.txt", QByteArray(std::string(64, 'd').c_str()) + "  setup/stabil/linux-x64\n"}});
    dm().xmlSalarii.setValue(kUpdateDigestUrl, https.url("sha256.txt").toStdString());
    ScriptedUpdateServer check(DescriptionScript("noua"));
    dm().xmlSalarii.setValue(kUpdateServerHost, check.endpoint());
    runCheck();
    auto* form = live_->fLiveUpdate();
    QByteArray request;
    ScriptedUpdateServer server(SetupScript(setup, QByteArray::fromStdString(Md5(setup)), &request));
    dm().xmlSalarii.setValue(kUpdateServerHost, server.endpoint());
    QSignalSpy finished(form, &rr::admin::TfLiveUpdate::downloadFinished);
    form->SpeedButton1Click();
    while (finished.count() == 0) finished.wait(100);
    // No command is set for after the exit, and the program goes on; the user only gets the
    // message.
    EXPECT_FALSE(after_);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNotVerified});
    EXPECT_EQ(terminated_, 0);
}


// The administrator sets the addresses in "Configurari"; the package password is never shown
// and an empty field keeps it.
TEST_F(LiveUpdateWindow, TheAdministratorSetsTheAddresses)
{
    rr::data::Tdm& d = dm();
    // An edit still open is dropped first, since the row under it is about to be deleted.
    if (d.tParametrii.isEditing()) d.tParametrii.cancel();
    co().exec("delete from :schema.parametri where luna = " + std::to_string(d.lunaCurenta) +
              " and anul = " + std::to_string(d.anulCurent));
    // The current month gets exactly one new parameter row, and closing and opening the table
    // makes it read that row.
    co().exec("insert into :schema.parametri (luna, anul, tipsalarizare) values (" + std::to_string(d.lunaCurenta) +
              ", " + std::to_string(d.anulCurent) + ", 0)");
    d.tParametrii.close();
    d.tParametrii.open();
    // The stored password that has to survive a save with the field left empty.
    d.xmlSalarii.setValue(kPackageServerPassword, "parola-veche-9");
    rr::admin::TfConfigurari f(d);
    const int result = runModal(f, [&] {
        auto& ui = *f.ui();
        EXPECT_TRUE(ui.gbActualizari->isEnabled());
        // A password is stored, yet the field is empty: its presence is not revealed by filled-in
        // characters.
        EXPECT_TRUE(ui.PackageServerPassword->text().isEmpty());
        EXPECT_EQ(ui.PackageServerPassword->echoMode(), QLineEdit::Password);
        // The blanks around the address are on purpose; the saved value below has none.
        ui.UpdateServerHost->setText(" update.varnelt.ro ");
        ui.UpdateServerHost2->setText("update2.varnelt.ro:4000");
        ui.UpdateDigestUrl->setText("https://www.varnelt.ro/riradur/sha256.txt");
        ui.PackageServerUrl->setText("https://pachete.varnelt.ro/");
        ui.PackageServerUser->setText("salarii");
        screenshot(f, "configurari_actualizari");
        ui.JvXPButton1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(d.xmlSalarii.value(kUpdateServerHost), "update.varnelt.ro");
    EXPECT_EQ(d.xmlSalarii.value(kUpdateServerHost2), "update2.varnelt.ro:4000");
    EXPECT_EQ(d.xmlSalarii.value(kUpdateDigestUrl), "https://www.varnelt.ro/riradur/sha256.txt");
    EXPECT_EQ(d.xmlSalarii.value(kPackageServerUrl), "https://pachete.varnelt.ro/");
    // The field was never touched, so the old password stays. An empty field means "no change",
    // not "no password".
    EXPECT_EQ(d.xmlSalarii.value(kPackageServerPassword), "parola-veche-9");
    // These settings are not reset by SetUp, so they are cleared here for the tests that follow.
    d.xmlSalarii.setValue(kPackageServerUrl, "");
    d.xmlSalarii.setValue(kPackageServerPassword, "");
    d.xmlSalarii.setValue(kUpdateServerHost2, "");
}

// Both workers of the timer at once while the main thread saves the settings: the check shows
// its form, the package is installed and recorded, salarii.xml stays a whole document.
TEST_F(LiveUpdateWindow, BothWorkersWhileTheSettingsAreSaved)
{
    TestCertificates certs;
    ASSERT_TRUE(certs.ok);
    const fs::path inst = dm().installationFolder;
    fs::remove_all(inst / "dist");
    fs::create_directories(inst / "dist");
    // A marker from the old package. It must be gone afterwards, which shows that the folder is
    // replaced and not merged with the new files.
    std::ofstream(inst / "dist" / "santinela.txt") << "vechi";
    const fs::path stage = fs::temp_directory_path() / ("upd-pkg-" + std::to_string(::getpid()));
    fs::remove_all(stage);
    fs::create_directories(stage);
    std::ofstream(stage / "CITESTE.txt") << "nou";
    const std::string archivePassword = rr::admin::ArchivePassword(dm().xmlSalarii);
    QProcess zip;
    zip.setWorkingDirectory(QString::fromStdString(stage.string()));
    // With -p and no value 7-Zip asks for the password on its standard input, so it does not
    // appear in the command line; -mhe=on encrypts the file names too.
    zip.start("7zz", {"a", "-p", "-mhe=on", QString::fromStdString((stage / "p.7z").string()), "CITESTE.txt"});
    zip.waitForStarted();
    // The password goes in twice, because 7-Zip asks for it again when it creates an archive.
    zip.write(QByteArray::fromStdString(archivePassword + "\n" + archivePassword + "\n"));
    zip.closeWriteChannel();
    zip.waitForFinished(60000);
    QFile a(QString::fromStdString((stage / "p.7z").string()));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray archive = a.readAll();
    // This one line is both what the list publishes and what the settings must record after the
    // installation.
    const std::string line = Sha(archive) + "  salarii_ftp/dist_sursa.7z";
    HttpsResponder https(certs, {{"pachete/salarii_ftp/dist_sursa.7z", archive}, {"sha256.txt", QByteArray::fromStdString(line + "\n")}});
    ScriptedUpdateServer check(DescriptionScript("noua"));
    dm().xmlSalarii.setValue(kUpdateServerHost, check.endpoint());
    dm().xmlSalarii.setValue(kUpdateDigestUrl, https.url("sha256.txt").toStdString());
    dm().xmlSalarii.setValue(kPackageServerUrl, https.url("pachete").toStdString());
    // A record of an earlier package is removed, so that the package counts as not yet installed.
    if (auto ftp = dm().xmlSalarii.root().child("ftp")) dm().xmlSalarii.root().remove_child(ftp);
    live_->extraCertificates = {certs.ca};
    QSignalSpy checked(live_.get(), &rr::admin::LiveUpdate::checkFinished);
    QSignalSpy packaged(live_.get(), &rr::admin::LiveUpdate::packagesFinished);
    live_->start();
    // Both workers must be running right after the start; otherwise the saves below would not
    // overlap with them.
    EXPECT_TRUE(live_->checking());
    EXPECT_TRUE(live_->downloadingPackages());
    int saves = 0;
    // Saving and event handling alternate until both have finished. The workers report through the
    // event loop, so without processEvents the loop would not end.
    while (checked.count() == 0 || packaged.count() == 0) {
        ASSERT_TRUE(dm().xmlSalarii.save()) << dm().xmlSalarii.error();
        ++saves;
        QApplication::processEvents();
    }
    QApplication::processEvents();
    EXPECT_GT(saves, 0);
    EXPECT_TRUE(live_->fLiveUpdate()->isVisible());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
    EXPECT_EQ(ReadAll(inst / "dist" / "CITESTE.txt"), "nou");
    EXPECT_FALSE(fs::exists(inst / "dist" / "santinela.txt"));
    const std::string xml = (fs::path(dm().xmlSalarii.path())).string();
    // The expected text is just the exit status 0, so any message from xmllint fails the check as
    // well.
    EXPECT_EQ(runCommand("xmllint --noout '" + xml + "' 2>&1; echo $?"), "0\n");
    EXPECT_EQ(QString::fromStdString(runCommand("xmllint --xpath 'string(//ftp/dist/size/@value)' '" + xml + "'")).trimmed().toStdString(), line);
    // The run's second start asks the package server nothing more.
    const int requests = https.requests();
    // The request count was taken after the first installation, so an equal count proves that this
    // start did not contact the package server.
    live_->startPackages();
    EXPECT_FALSE(live_->downloadingPackages());
    EXPECT_EQ(https.requests(), requests);
    live_->fLiveUpdate()->SpeedButton2Click();
    fs::remove_all(stage);
    fs::remove_all(inst / "dist");
    dm().xmlSalarii.setValue(kPackageServerUrl, "");
}

// A runner whose show writes the report as a PDF file.
class PdfRunner : public rr::preview::ReportRunner {
public:
    std::string pdf;
    int shown = 0;
    void ShowReport() override
    {
        // The count lets a test tell a report that was shown from one that was not, even if a PDF
        // file exists.
        ++shown;
        rp()->writePdf(pdf);
    }
};

TEST_F(LiveUpdateWindow, HistoryPrintsTheListOrSaysNone)
{
    rr::preview::TfAltaIntrebare question(main_.get());
    PdfRunner runner;
    runner.caleRapoarte = RIRADUR_SOURCE_DIR "/dist/rapoarte/";
    runner.pdf = (fs::temp_directory_path() / ("upd-hist-" + std::to_string(::getpid()) + ".pdf")).string();
    live_->question = &question;
    live_->runner = &runner;
    // Item 0 ignores the text. With item 1 the untouched prompt counts as no keyword and lists
    // everything, while a typed word is trimmed first: "  Declaratia " finds only version 1.4.
    const struct {
        const char* name;
        int item;
        QString text;
        QByteArray frames;
        bool printed;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"all", 0, "cuvant cautat", Frames({kV1, kV2, "inchid,pa"}), true,
         {"versiunea: 1.4", "versiunea: 1.5", "Declaratia", "Concediile", "pontajul"}, {"<b>"}},
        {"prompt left", 1, "cuvant cautat", Frames({kV1, kV2, "inchid,pa"}), true, {"versiunea: 1.4", "versiunea: 1.5"}, {}},
        {"a word", 1, "  Declaratia ", Frames({kV1, kV2, "inchid,pa"}), true, {"versiunea: 1.4"}, {"versiunea: 1.5"}},
        {"none", 1, "salariu", Frames({kV1, kV2, "inchid,pa"}), false, {}, {}},
        {"at once", 0, "", Frames({"inchid,pa"}), false, {}, {}},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        runner.shown = 0;
        // The PDF of the case before is removed, so its text cannot satisfy this case.
        fs::remove(runner.pdf);
        QByteArray hello;
        ScriptedUpdateServer server(HistoryScript(c.frames, &hello), 1);
        dm().xmlSalarii.setValue(kUpdateServerHost, server.endpoint());
        // Registered before the click, because the click opens the question and waits for its
        // answer; this code fills it in and confirms it meanwhile.
        whenShown<rr::preview::TfAltaIntrebare>([&](rr::preview::TfAltaIntrebare& q) {
            EXPECT_EQ(q.items(), (QStringList{"Toate versiunile", "Cauta dupa cuvinte cheie"}));
            EXPECT_EQ(q.TXT->text(), "cuvant cautat");
            if (std::string(c.name) == "all") screenshot(q, "IstoricActualizari-alegere");
            q.setItemIndex(c.item);
            q.TXT->setText(c.text);
            q.j1Click();
        });
        live_->getVersiuniClick();
        EXPECT_EQ(runner.shown, c.printed ? 1 : 0) << c.name;
        if (c.printed) {
            const std::string text = pdfText(runner.pdf);
            EXPECT_NE(text.find("Istoricul actualizarilor programului"), std::string::npos) << c.name;
            for (const auto& t : c.present) EXPECT_NE(text.find(t), std::string::npos) << c.name << ": " << t;
            // For the full list "<b>" must be absent: the markup takes effect in the report and is
            // not printed as text.
            for (const auto& t : c.absent) EXPECT_EQ(text.find(t), std::string::npos) << c.name << ": " << t;
            if (std::string(c.name) == "all")
                runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + runner.pdf + "' screenshots/IstoricActualizari");
            EXPECT_TRUE(dialogs.texts().empty());
        } else {
            // A word that is not found and an empty history end alike: no report, one message.
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoVersions}) << c.name;
        }
    }
    fs::remove(runner.pdf);
}

} // namespace
} // namespace rr::test
