#include "admin/UpdateProtocol.h"

#include "admin/PrivateFolder.h"
#include "data/Settings.h"
#include "ground/Define.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QAuthenticator>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSysInfo>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace rr::admin::update {

namespace fs = std::filesystem;

Frame MakeFrame(std::string_view keyword)
{
    Frame f{};
    std::memcpy(f.data(), keyword.data(), std::min<std::size_t>(keyword.size(), kFrameSize));
    return f;
}

bool FrameIs(const Frame& frame, std::string_view keyword)
{
    return keyword.size() <= std::size_t(kFrameSize) && std::memcmp(frame.data(), keyword.data(), keyword.size()) == 0;
}

std::int32_t FrameNumber(const Frame& frame)
{
    const auto b = [&](int i) { return std::uint32_t(static_cast<unsigned char>(frame[std::size_t(i)])); };
    return static_cast<std::int32_t>(b(256) | (b(257) << 8) | (b(258) << 16) | (b(259) << 24));
}

std::string FrameText(const Frame& frame)
{
    const char* end = static_cast<const char*>(std::memchr(frame.data(), 0, kFrameSize));
    return std::string(frame.data(), end ? std::size_t(end - frame.data()) : std::size_t(kFrameSize));
}

HelloRecord MakeHello(const HelloFields& fields)
{
    HelloRecord h{};
    const auto put = [&](int offset, int width, const std::string& text) {
        std::memcpy(h.data() + offset, text.data(), std::min<std::size_t>(text.size(), std::size_t(width - 1)));
    };
    put(0, 14, fields.installationId);
    put(14, 33, fields.versionMinor);
    put(47, 3, fields.product);
    put(50, 6, fields.versionMajor);
    put(56, 11, fields.platform);
    return h;
}

std::string ThisPlatform()
{
#if defined(_WIN32)
    return "win64";
#else
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == "x86_64") return "linux-x64";
    return ("linux-" + arch).toStdString();
#endif
}

std::optional<Endpoint> ParseEndpoint(const std::string& text)
{
    QString t = QString::fromStdString(text).trimmed();
    if (t.isEmpty()) return std::nullopt;
    Endpoint e;
    const int colon = t.lastIndexOf(':');
    if (colon > 0 && !t.contains(']') && t.count(':') == 1) {
        bool ok = false;
        const uint port = t.mid(colon + 1).toUInt(&ok);
        if (!ok || port == 0 || port > 65535) return std::nullopt;
        e.port = quint16(port);
        t = t.left(colon);
    }
    e.host = t;
    return e;
}

std::string InstallationId(rr::data::SalariiDocument& settings)
{
    std::string id = settings.value(kInstallationId);
    if (!id.empty() && id.size() <= 13) return id;
    static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    id.clear();
    for (int i = 0; i < 13; ++i) id += kLetters[QRandomGenerator::system()->bounded(36)];
    settings.setValue(kInstallationId, id);
    return id;
}

UpdateOptions ReadUpdateOptions(rr::data::SalariiDocument& settings, int versionMajor, int versionMinor,
                                const std::string& product)
{
    UpdateOptions o;
    o.channel = settings.intValue(kChannel, 0);
    o.server = ParseEndpoint(settings.value(kUpdateServerHost));
    o.server2 = ParseEndpoint(settings.value(kUpdateServerHost2));
    o.digestUrl = settings.value(kUpdateDigestUrl);
    const int seconds = settings.intValue(kUpdateTimeout, kDefaultTimeoutMs / 1000);
    o.timeoutMs = (seconds > 0 ? seconds : kDefaultTimeoutMs / 1000) * 1000;
    o.hello.installationId = InstallationId(settings);
    o.hello.versionMinor = std::to_string(versionMinor);
    o.hello.versionMajor = std::to_string(versionMajor);
    o.hello.product = product;
    o.hello.platform = ThisPlatform();
    return o;
}

// ---------------------------------------------------------------- UpdateConnection

UpdateConnection::UpdateConnection(int timeoutMs) : socket_(std::make_unique<QTcpSocket>()), timeoutMs_(timeoutMs) {}

UpdateConnection::~UpdateConnection() { close(); }

bool UpdateConnection::connectTo(const Endpoint& endpoint)
{
    socket_->connectToHost(endpoint.host, endpoint.port);
    if (socket_->waitForConnected(timeoutMs_)) return true;
    socket_->abort();
    return false;
}

UpdateConnection::Status UpdateConnection::sendAll(const char* data, std::int64_t count)
{
    if (socket_->state() != QAbstractSocket::ConnectedState) return Status::Error;
    std::int64_t sent = 0;
    while (sent < count) {
        const qint64 n = socket_->write(data + sent, count - sent);
        if (n < 0) return Status::Error;
        sent += n;
    }
    while (socket_->bytesToWrite() > 0)
        if (!socket_->waitForBytesWritten(timeoutMs_)) return Status::Error;
    return Status::Ok;
}

UpdateConnection::Status UpdateConnection::sendFrame(std::string_view keyword)
{
    const Frame f = MakeFrame(keyword);
    return sendAll(f.data(), kFrameSize);
}

UpdateConnection::Status UpdateConnection::receiveAll(char* buffer, std::int64_t count)
{
    std::int64_t got = 0;
    QElapsedTimer clock;
    clock.start();
    while (got < count) {
        const qint64 n = socket_->read(buffer + got, count - got);
        if (n < 0) return Status::Error;
        got += n;
        if (got == count) break;
        if (socket_->state() != QAbstractSocket::ConnectedState) return Status::Closed;
        const qint64 left = timeoutMs_ - clock.elapsed();
        if (left <= 0) return Status::Closed;
        if (!socket_->waitForReadyRead(int(left))) {
            if (socket_->bytesAvailable() > 0) continue;
            const auto e = socket_->error();
            if (e == QAbstractSocket::RemoteHostClosedError || e == QAbstractSocket::SocketTimeoutError ||
                socket_->state() != QAbstractSocket::ConnectedState)
                return Status::Closed;
            return Status::Error;
        }
        clock.restart();   // the time-out bounds each wait for more data
    }
    return Status::Ok;
}

UpdateConnection::Status UpdateConnection::readFrame(Frame& frame)
{
    frame.fill(0);
    return receiveAll(frame.data(), kFrameSize);
}

void UpdateConnection::finish(bool sayEnd, int pauseMs)
{
    if (sayEnd && socket_->state() == QAbstractSocket::ConnectedState) (void)sendFrame(kEnd);
    if (pauseMs > 0) QThread::msleep(static_cast<unsigned long>(pauseMs));
    close();
}

void UpdateConnection::close()
{
    if (!socket_) return;
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        socket_->disconnectFromHost();
        if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->waitForDisconnected(200);
        socket_->abort();
    }
}

// ---------------------------------------------------------------- the check

namespace {

using Status = UpdateConnection::Status;

// The greeting, the hello record and the acceptance, common to the check and the download.
Status Introduce(UpdateConnection& c, const UpdateOptions& o, bool& wrongFrame)
{
    Frame f{};
    wrongFrame = false;
    Status s = c.readFrame(f);
    if (s != Status::Ok) return s;
    if (!FrameIs(f, kGreeting)) {
        wrongFrame = true;
        return Status::Closed;
    }
    const HelloRecord h = MakeHello(o.hello);
    if ((s = c.sendAll(h.data(), kHelloSize)) != Status::Ok) return s;
    if ((s = c.readFrame(f)) != Status::Ok) return s;
    if (!FrameIs(f, kAccepted)) {
        wrongFrame = true;
        return Status::Closed;
    }
    return Status::Ok;
}

} // namespace

CheckResult RunUpdateCheck(const UpdateOptions& o)
{
    CheckResult r;
    if (o.channel == 0) return r;
    if (!o.server) {
        r.outcome = CheckOutcome::NoServer;
        return r;
    }
    UpdateConnection c(o.timeoutMs);
    if (!c.connectTo(*o.server)) {
        r.outcome = CheckOutcome::NoConnection;
        return r;
    }
    const auto fail = [&](Status s) {
        if (s == Status::Error) {
            r.outcome = CheckOutcome::TransmissionError;
            c.finish(false, o.closingPauseMs);
        } else {
            r.outcome = CheckOutcome::Refused;
            c.finish(true, o.closingPauseMs);
        }
        return r;
    };
    bool wrong = false;
    Status s = Introduce(c, o, wrong);
    if (s != Status::Ok) return fail(s);
    if ((s = c.sendFrame(o.channel == 1 ? kAskStable : kAskTest)) != Status::Ok) return fail(s);
    Frame f{};
    if ((s = c.readFrame(f)) != Status::Ok) return fail(s);
    if (!FrameIs(f, kDescription)) return fail(Status::Closed);
    const std::int32_t length = FrameNumber(f);
    if (length < 0 || length > kDescriptionLimit) return fail(Status::Closed);
    QByteArray bytes(length, '\0');
    if (length > 0 && (s = c.receiveAll(bytes.data(), length)) != Status::Ok) return fail(s);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    r.description = bytes;
    r.outcome = CheckOutcome::Available;
    c.finish(true, o.closingPauseMs);
    return r;
}

QString DecodeWindows1250(const QByteArray& bytes)
{
    static constexpr char16_t kHigh[128] = {
        0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
        0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
        0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
        0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
        0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
        0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
        0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
        0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
        0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
        0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
        0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
        0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
        0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
        0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
    };
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += b < 0x80 ? QChar(b) : QChar(kHigh[b - 0x80]);
    }
    return out;
}

// ---------------------------------------------------------------- the version history

bool ProbeHost(const Endpoint& endpoint, int timeoutMs)
{
    QTcpSocket s;
    s.connectToHost(endpoint.host, endpoint.port);
    const bool ok = s.waitForConnected(timeoutMs);
    s.abort();
    return ok;
}

bool BlockListed(const QString& block, const std::optional<std::string>& keyword)
{
    if (block.trimmed().isEmpty()) return false;
    if (!keyword) return true;
    return rr::FoldDiacritics(block.toStdString()).find(*keyword) != std::string::npos;
}

HistoryResult RunVersionHistory(const UpdateOptions& o, const std::optional<std::string>& keyword, int probeMs)
{
    HistoryResult r;
    std::optional<Endpoint> host;
    for (const auto& candidate : {o.server, o.server2})
        if (candidate && ProbeHost(*candidate, probeMs)) {
            host = candidate;
            break;
        }
    if (!host) return r;
    UpdateConnection c(o.timeoutMs);
    if (!c.connectTo(*host)) {
        r.outcome = HistoryOutcome::NoConnection;
        return r;
    }
    Frame f{};
    Status s = c.readFrame(f);
    if (s == Status::Error) {
        c.finish(false, o.closingPauseMs);
        r.outcome = HistoryOutcome::TransmissionError;
        return r;
    }
    if (s != Status::Ok || !FrameIs(f, kGreeting)) {
        c.close();
        r.outcome = HistoryOutcome::NoGreeting;
        return r;
    }
    HelloFields hello;
    hello.installationId = o.hello.installationId;
    hello.product = o.hello.product;
    const HelloRecord h = MakeHello(hello);
    if (c.sendAll(h.data(), kHelloSize) != Status::Ok) {
        c.finish(false, o.closingPauseMs);
        r.outcome = HistoryOutcome::TransmissionError;
        return r;
    }
    QByteArray block;
    std::int64_t total = 0;
    const auto list = [&] {
        const QString text = DecodeWindows1250(block);
        if (BlockListed(text, keyword)) r.blocks.push_back(text.left(kBlockLimit));
    };
    while (true) {
        if ((s = c.readFrame(f)) != Status::Ok || (total += kFrameSize) > kHistoryLimit) {
            c.finish(false, o.closingPauseMs);
            r.blocks.clear();
            r.outcome = HistoryOutcome::TransmissionError;
            return r;
        }
        const std::string text = FrameText(f);
        const bool end = FrameIs(f, kHistoryEnd);
        if (end || FrameIs(f, kVersionBlock)) {
            list();
            block = QByteArray::fromStdString(text);
        } else {
            block += QByteArray::fromStdString(text);
        }
        if (end) break;
    }
    c.finish(false, o.closingPauseMs);
    r.outcome = HistoryOutcome::Done;
    return r;
}

// ---------------------------------------------------------------- the digest list

namespace {

bool IsLoopback(const QString& host)
{
    if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

} // namespace

FetchResult FetchUrl(const QString& url, int timeoutMs, const QList<QSslCertificate>& extraCertificates,
                     const QString& user, const QString& password, const QString& saveTo)
{
    FetchResult r;
    const QUrl u(url);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || !(scheme == "https" || (scheme == "http" && IsLoopback(u.host())))) {
        r.error = "adresa refuzata";
        return r;
    }
    if (!user.isEmpty() && scheme != "https" ) {
        r.error = "contul se trimite doar prin TLS";
        return r;
    }
    QNetworkAccessManager manager;
    // Every redirect is judged here: to https, or to plain http of this machine when the first
    // address was plain http of this machine; anything else ends the fetch.
    manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    const bool fromLoopback = scheme == "http" && IsLoopback(u.host());
    QNetworkRequest request(u);
    request.setTransferTimeout(timeoutMs);
    {
        // Also for an https address a redirect leads to.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        if (!extraCertificates.isEmpty()) ssl.addCaCertificates(extraCertificates);
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(ssl);
    }
    int authTries = 0;
    QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired, &manager,
                     [&](QNetworkReply* asking, QAuthenticator* auth) {
                         if (user.isEmpty() || ++authTries > 1) return;   // a refused account is not retried
                         // The account goes to the first address's host alone, over TLS.
                         const QUrl at = asking->url();
                         if (at.scheme().toLower() != "https" || at.host().compare(u.host(), Qt::CaseInsensitive) != 0
                             || at.port(443) != u.port(443))
                             return;
                         auth->setUser(user);
                         auth->setPassword(password);
                     });
    QNetworkReply* reply = manager.get(request);
    bool redirectRefused = false;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl& to) {
        const QString toScheme = to.scheme().toLower();
        const bool allowed = to.isValid() && !to.host().isEmpty()
                             && (toScheme == "https" || (toScheme == "http" && fromLoopback && IsLoopback(to.host())));
        if (allowed) {
            emit reply->redirectAllowed();
        } else {
            redirectRefused = true;
            reply->abort();
        }
    });
    std::unique_ptr<QFile> file;
    bool writeFailed = false;
    if (!saveTo.isEmpty()) {
        file = std::make_unique<QFile>(saveTo);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            reply->abort();
            reply->deleteLater();
            r.error = "fisierul nu poate fi scris";
            return r;
        }
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            const QByteArray piece = reply->readAll();
            if (file->write(piece) != piece.size()) {
                writeFailed = true;
                reply->abort();
            }
        });
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (redirectRefused) {
        r.error = "redirectionare refuzata (doar https, sau http catre acest calculator)";
    } else if (reply->error() != QNetworkReply::NoError || writeFailed) {
        r.error = writeFailed ? QString("fisierul nu poate fi scris") : reply->errorString();
    } else if (file) {
        const QByteArray rest = reply->readAll();
        r.ok = file->write(rest) == rest.size() && file->flush();
    } else {
        r.body = reply->readAll();
        r.ok = true;
    }
    reply->deleteLater();
    if (file) {
        file->close();
        if (!r.ok) file->remove();
    }
    return r;
}

std::optional<std::string> DigestFor(const QByteArray& list, const std::string& path)
{
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        const int space = line.indexOf(' ');
        if (space != 64) continue;
        QByteArray name = line.mid(space).trimmed();
        if (name.startsWith('*')) name.remove(0, 1);   // the binary mark of sha256sum
        if (name.toStdString() != path) continue;
        const QByteArray digest = line.left(64).toLower();
        bool hex = true;
        for (char ch : digest) hex = hex && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
        if (hex) return digest.toStdString();
    }
    return std::nullopt;
}

std::string FileSha256(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return h.result().toHex().toStdString();
}

// ---------------------------------------------------------------- the setup download

std::string SetupFileName(const std::string& product)
{
#if defined(_WIN32)
    return product + "VarneltSetup.exe";
#else
    return product + "VarneltSetup";
#endif
}

std::string SetupDigestPath(int channel, const std::string& platform)
{
    return std::string("setup/") + (channel == 1 ? "stabil" : "test") + "/" + platform;
}

SetupCommand MakeSetupCommand(const std::string& setupPath, const std::string& programFolder)
{
    SetupCommand c;
    c.program = setupPath;
    std::string folder = programFolder;
#if defined(_WIN32)
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    c.arguments = {"/DIR=\"" + folder + "\"  /SILENT"};
#else
    if (folder.empty() || folder.back() != '/') folder += '/';
    c.arguments = {"/DIR=" + folder, "/SILENT"};
#endif
    return c;
}

DownloadResult RunSetupDownload(const UpdateOptions& o, const std::string& folder, const DownloadProgress& progress)
{
    DownloadResult r;
    if (!o.server) return r;
    UpdateConnection c(o.timeoutMs);
    if (!c.connectTo(*o.server)) {
        r.outcome = DownloadOutcome::NoConnection;
        return r;
    }
    bool wrong = false;
    Status s = Introduce(c, o, wrong);
    if (s == Status::Error) {
        c.close();
        r.outcome = DownloadOutcome::ConnectionDied;
        return r;
    }
    if (s != Status::Ok) {
        c.finish(true, o.closingPauseMs);
        r.outcome = DownloadOutcome::Refused;
        return r;
    }
    const auto died = [&] {
        c.close();
        r.outcome = DownloadOutcome::ConnectionDied;
        return r;
    };
    const auto abandon = [&](DownloadOutcome outcome) {
        c.finish(true, 0);
        r.outcome = outcome;
        return r;
    };
    if (c.sendFrame(o.channel == 1 ? kAskSetupStable : kAskSetupTest) != Status::Ok) return died();
    if (folder.empty() || !fs::is_directory(folder)) return abandon(DownloadOutcome::Abandoned);
    const std::string path = (fs::path(folder) / SetupFileName(o.hello.product)).string();
    std::error_code ec;
    fs::remove(path, ec);
    if (o.setupPauseMs > 0) QThread::msleep(static_cast<unsigned long>(o.setupPauseMs));
    Frame f{};
    s = c.readFrame(f);
    if (s == Status::Error) return died();
    if (s != Status::Ok || !FrameIs(f, kSetupFollows)) return abandon(DownloadOutcome::Abandoned);
    const std::int64_t size = FrameNumber(f);
    if (size < 0 || size > kSetupLimit) return abandon(DownloadOutcome::Abandoned);

    // The transfer: pieces of 1024 bytes through one buffer, each into both digests and the file.
    std::FILE* out = OpenOwnerOnly(path);
    const auto removeFile = [&] {
        if (out) std::fclose(out);
        out = nullptr;
        fs::remove(path, ec);
    };
    if (!out) return abandon(DownloadOutcome::BadData);
    QCryptographicHash md5(QCryptographicHash::Md5), sha(QCryptographicHash::Sha256);
    std::array<char, 1024> buffer{};
    std::int64_t done = 0;
    if (progress) progress(0, size);
    while (true) {
        const std::int64_t piece = std::min<std::int64_t>(1024, size - done);
        s = piece > 0 ? c.receiveAll(buffer.data(), piece) : Status::Ok;
        if (s != Status::Ok || std::fwrite(buffer.data(), 1, std::size_t(piece), out) != std::size_t(piece)) {
            removeFile();
            return abandon(DownloadOutcome::BadData);
        }
        md5.addData(QByteArrayView(buffer.data(), piece));
        sha.addData(QByteArrayView(buffer.data(), piece));
        done += piece;
        if (progress && piece > 0) progress(done, size);
        if (piece < 1024) break;   // the last piece (S mod 1024, possibly 0) has gone
    }
    if (std::fflush(out) != 0 || std::fclose(out) != 0) {
        out = nullptr;
        removeFile();
        return abandon(DownloadOutcome::BadData);
    }
    out = nullptr;
    const QByteArray md5Text = md5.result().toHex().toUpper();
    s = c.readFrame(f);
    if (s != Status::Ok || !FrameIs(f, kMd5) || std::memcmp(f.data() + 4, md5Text.constData(), 32) != 0) {
        removeFile();
        if (s == Status::Error) return died();
        return abandon(DownloadOutcome::DigestMismatch);
    }
    if (c.sendFrame(kMd5Ok) != Status::Ok) {
        removeFile();
        return died();
    }
    c.finish(true, 0);

    // The maker's published digest of the same bytes decides; the MD5 came on the same channel.
    const std::string sha256 = sha.result().toHex().toStdString();
    bool verified = false;
    if (!o.digestUrl.empty()) {
        const FetchResult list = FetchUrl(QString::fromStdString(o.digestUrl), o.timeoutMs, o.extraCertificates);
        const auto published = list.ok ? DigestFor(list.body, SetupDigestPath(o.channel, o.hello.platform)) : std::nullopt;
        verified = published && *published == sha256;
    }
    if (!verified) {
        removeFile();
        r.outcome = DownloadOutcome::NotVerified;
        return r;
    }
    ::chmod(path.c_str(), 0700);
    r.outcome = DownloadOutcome::Done;
    r.setupPath = path;
    return r;
}

} // namespace rr::admin::update
