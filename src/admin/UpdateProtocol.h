#pragma once
// The update protocol with the maker's update server (TCP, port 31038 unless the host names
// another): fixed frames of 260 bytes, a 67-byte hello record, and the bulk data that follows
// some frames. The exchanges run on the caller's thread over a blocking socket; every connect,
// read and write is bounded by a time-out, and a read that times out ends the exchange as a
// closed connection does. No widgets here.
//
// Also the digest list of the maker, fetched over HTTPS (plain http only to a loopback host):
// lines "<sha-256>  <path>", one per setup (path "setup/<stabil|test>/<platform>") and one
// per package (the package's path on the package server). Nothing downloaded is run or
// unpacked unless its SHA-256 equals its line.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class QTcpSocket;

namespace rr::data { class SalariiDocument; }

namespace rr::admin::update {

inline constexpr int kFrameSize = 260;
inline constexpr int kHelloSize = 67;
inline constexpr int kDefaultPort = 31038;
inline constexpr int kDefaultTimeoutMs = 15000;
// Bounds of the lengths a server announces; above them the exchange ends unread.
inline constexpr std::int64_t kDescriptionLimit = 1 << 20;            // 1 MiB
inline constexpr std::int64_t kSetupLimit = std::int64_t(2) << 30;     // 2 GiB

// Keywords of the frames.
inline constexpr std::string_view kGreeting = "cine esti?";
inline constexpr std::string_view kAccepted = "autentificare reusita,continuam.";
inline constexpr std::string_view kAskStable = "vreau modificarile la programe:stabil";
inline constexpr std::string_view kAskTest = "vreau modificarile la programe:test";
inline constexpr std::string_view kDescription = "descriere";
inline constexpr std::string_view kAskSetupStable = "vreau programul stabil";
inline constexpr std::string_view kAskSetupTest = "vreau programul test";
inline constexpr std::string_view kSetupFollows = "vine programu";
inline constexpr std::string_view kMd5 = "md5:";
inline constexpr std::string_view kMd5Ok = "md5 ok";
inline constexpr std::string_view kVersionBlock = "<b>Modificari aduse de versiunea:";
inline constexpr std::string_view kHistoryEnd = "inchid,pa";
inline constexpr std::string_view kEnd = "termina-ma";

// Texts shown to the user.
inline constexpr const char* kTransmissionError = "Eroare la transmisie";
inline constexpr const char* kBadData = "Date incorecte";
inline constexpr const char* kConnectionDied = "Conexiunea a murit";
inline constexpr const char* kNotVerified = "Actualizarea descarcata nu a putut fi verificata.";
inline constexpr const char* kWillStop = "Aplicatia se va opri";
inline constexpr const char* kForcedQuestion =
    "Trebuie sa va actualizati aplicatia!\nDoriti sa activati actualizarea automata?";
inline constexpr const char* kForcedStop = "Trebuie sa va actualizati aplicatia, aplicatia se va opri.";

using Frame = std::array<char, kFrameSize>;
using HelloRecord = std::array<char, kHelloSize>;

// A client frame: the keyword from byte 0, zero bytes up to byte 259.
Frame MakeFrame(std::string_view keyword);
// The frame begins with the keyword (compared over the keyword's length, case-sensitively).
bool FrameIs(const Frame& frame, std::string_view keyword);
// Bytes 256 to 259 as a signed 32-bit integer, least significant byte first.
std::int32_t FrameNumber(const Frame& frame);
// Bytes from 0 up to the first zero byte.
std::string FrameText(const Frame& frame);

// The fields of the hello record; each is cut to its width less one.
struct HelloFields {
    std::string installationId;   // offset 0, width 14
    std::string versionMinor;     // offset 14, width 33
    std::string product;          // offset 47, width 3
    std::string versionMajor;     // offset 50, width 6
    std::string platform;         // offset 56, width 11
};
HelloRecord MakeHello(const HelloFields& fields);

// The platform this program runs on, as the server names its setups.
std::string ThisPlatform();   // "linux-x64", "win64", ...

// host[:port] of a setting; an empty text gives no endpoint.
struct Endpoint {
    QString host;
    quint16 port = kDefaultPort;
};
std::optional<Endpoint> ParseEndpoint(const std::string& text);

// The settings of the updates in salarii.xml (beside the archive password, aplicatie/...).
inline constexpr const char* kUpdateServerHost = "aplicatie/UpdateServerHost";
inline constexpr const char* kUpdateServerHost2 = "aplicatie/UpdateServerHost2";
inline constexpr const char* kUpdateDigestUrl = "aplicatie/UpdateDigestUrl";
inline constexpr const char* kPackageServerUrl = "aplicatie/PackageServerUrl";
inline constexpr const char* kPackageServerUser = "aplicatie/PackageServerUser";
inline constexpr const char* kPackageServerPassword = "aplicatie/PackageServerPassword";
inline constexpr const char* kUpdateTimeout = "aplicatie/UpdateTimeout";      // seconds
inline constexpr const char* kInstallationId = "aplicatie/idInstalare";
inline constexpr const char* kChannel = "aplicatie/descarcActualizarile";

// The installation's id (at most 13 characters of [0-9a-z]); made and stored when missing.
std::string InstallationId(rr::data::SalariiDocument& settings);

// What an exchange needs, copied from the settings under their lock.
struct UpdateOptions {
    int channel = 0;                 // 0 off, 1 stable, anything else test
    std::optional<Endpoint> server;  // UpdateServerHost
    std::optional<Endpoint> server2; // UpdateServerHost2 (the history's second host)
    std::string digestUrl;           // UpdateDigestUrl
    HelloFields hello;
    int timeoutMs = kDefaultTimeoutMs;
    int closingPauseMs = 500;        // the pause after the last frame before closing
    int setupPauseMs = 100;          // the pause before the "vine programu" frame is read
    // Certificates trusted besides the system's (a test's own authority).
    QList<QSslCertificate> extraCertificates;
};
// Reads the options from the settings document (the caller holds its lock).
UpdateOptions ReadUpdateOptions(rr::data::SalariiDocument& settings, int versionMajor, int versionMinor,
                                const std::string& product);

// A blocking TCP connection of the protocol, on the caller's thread.
class UpdateConnection {
public:
    explicit UpdateConnection(int timeoutMs);
    ~UpdateConnection();
    UpdateConnection(const UpdateConnection&) = delete;
    UpdateConnection& operator=(const UpdateConnection&) = delete;

    enum class Status { Ok, Closed, Error };
    bool connectTo(const Endpoint& endpoint);
    // SocketSendAll: every byte written (Error when the connection fails).
    Status sendAll(const char* data, std::int64_t count);
    Status sendFrame(std::string_view keyword);
    // SocketReceiveAll: exactly count bytes (Closed when the peer closed or the time-out ran out).
    Status receiveAll(char* buffer, std::int64_t count);
    Status readFrame(Frame& frame);
    // Sends "termina-ma" when asked, waits the pause, closes.
    void finish(bool sayEnd, int pauseMs);
    void close();

private:
    std::unique_ptr<QTcpSocket> socket_;
    int timeoutMs_;
};

// ---- the update check
enum class CheckOutcome {
    Off,               // channel 0: nothing asked
    NoServer,          // no address set: nothing asked
    NoConnection,      // the connection could not be made
    Refused,           // a wrong frame, a closed connection, a time-out, a bad length
    TransmissionError, // a socket error while sending ("Eroare la transmisie")
    Available          // a description arrived
};
struct CheckResult {
    CheckOutcome outcome = CheckOutcome::Off;
    QByteArray description;   // the bytes up to the first zero byte
};
CheckResult RunUpdateCheck(const UpdateOptions& options);

// The description as text: decoded from Windows-1250.
QString DecodeWindows1250(const QByteArray& bytes);

// ---- the setup download
enum class DownloadOutcome {
    NoServer,
    NoConnection,      // nothing happened; the form keeps its layout
    Refused,           // no greeting or no acceptance: the strip stays
    Abandoned,         // no "vine programu", or a bad size: form closed, no message
    BadData,           // short transfer ("Date incorecte")
    DigestMismatch,    // no "md5:" frame or a different digest: no message
    NotVerified,       // the published SHA-256 absent or different (kNotVerified)
    ConnectionDied,    // a socket error ("Conexiunea a murit")
    Done               // the setup is at setupPath, both digests right, made executable
};
struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::NoServer;
    std::string setupPath;
};
// progress(done, total) on the caller's thread after each piece.
using DownloadProgress = std::function<void(std::int64_t done, std::int64_t total)>;
// The setup of the options' channel into `folder` (a private folder of this run); on any
// failure no file is left.
DownloadResult RunSetupDownload(const UpdateOptions& options, const std::string& folder,
                                const DownloadProgress& progress = {});
// The setup's name in the download folder, and its line's path in the digest list.
std::string SetupFileName(const std::string& product);
std::string SetupDigestPath(int channel, const std::string& platform);

// What the program runs after it ends: the setup and its arguments.
struct SetupCommand {
    std::string program;
    std::vector<std::string> arguments;
};
// On Windows the one parameter text "/DIR=\"<folder>\"  /SILENT"; elsewhere the vector
// {"/DIR=<folder>/", "/SILENT"}. folder: the program's own folder.
SetupCommand MakeSetupCommand(const std::string& setupPath, const std::string& programFolder);

// ---- the version history
inline constexpr int kBlockLimit = 4096;                       // characters of a listed block
inline constexpr std::int64_t kHistoryLimit = 64 << 20;         // bytes of a whole history
inline constexpr const char* kNoVersions = "Nu pot fi gasite versiuni cu textul cautat";
inline constexpr const char* kKeywordPrompt = "cuvant cautat";
// Whether a host accepts a TCP connection within the time (the probe that chooses the host;
// an ICMP echo would need raw-socket rights).
bool ProbeHost(const Endpoint& endpoint, int timeoutMs = 500);
enum class HistoryOutcome {
    NoHost,            // neither host answered (or none is set): no message
    NoConnection,      // the connection could not be made: no message
    NoGreeting,        // no greeting: no message
    TransmissionError, // a socket error, a closed connection or a time-out ("Eroare la transmisie")
    Done               // blocks read up to "inchid,pa"
};
struct HistoryResult {
    HistoryOutcome outcome = HistoryOutcome::NoHost;
    std::vector<QString> blocks;   // the listed blocks, decoded, each cut to kBlockLimit characters
};
// The history exchange with the first host that answers the probe; keyword: listed are only
// the blocks holding it (in their text folded to plain letters); nothing: every block.
HistoryResult RunVersionHistory(const UpdateOptions& options, const std::optional<std::string>& keyword,
                                int probeMs = 500);
// Whether a block is listed (not blank; the keyword a part of the folded text).
bool BlockListed(const QString& block, const std::optional<std::string>& keyword);

// ---- the digest list over HTTPS
struct FetchResult {
    bool ok = false;
    QByteArray body;
    QString error;
};
// GET of url, on the caller's thread (a local event loop); https, or http to a loopback host
// only; a bad certificate fails. Redirects are followed only to https, or to plain http of this
// machine when url is this machine's. user/password go as HTTP authentication (never logged),
// answered only to url's own host and port over TLS, never to a host a redirect led to.
FetchResult FetchUrl(const QString& url, int timeoutMs, const QList<QSslCertificate>& extraCertificates,
                     const QString& user = {}, const QString& password = {}, const QString& saveTo = {});
// The SHA-256 (lower-case hex) of the line for path, or nothing.
std::optional<std::string> DigestFor(const QByteArray& list, const std::string& path);
// SHA-256 of a file in lower-case hex (empty when it cannot be read).
std::string FileSha256(const std::string& path);

} // namespace rr::admin::update
