#pragma once
// Fakes of the maker's servers on 127.0.0.1 at free ports: a scripted update server (one
// connection, the script run on its own thread over a blocking socket, every byte the client
// sent recorded) and an HTTPS responder with a certificate made at test time by openssl.

#include "admin/UpdateProtocol.h"

#include <QByteArray>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace rr::test {

namespace up = rr::admin::update;

// How long a fake server waits for the program's next bytes, its handshake or its reading of
// what was written: generous, so that a machine with every core busy is slow, not failing; a
// program that has gone away ends the wait at once.
inline constexpr int kPatienceMs = 30000;

inline QByteArray ServerFrame(std::string_view keyword, std::int32_t number = 0)
{
    QByteArray f(up::kFrameSize, '\0');
    std::memcpy(f.data(), keyword.data(), keyword.size());
    const auto n = static_cast<std::uint32_t>(number);
    for (int i = 0; i < 4; ++i) f[256 + i] = char((n >> (8 * i)) & 0xFF);
    return f;
}

class ScriptedUpdateServer {
public:
    struct Io {
        QTcpSocket& s;
        void send(const QByteArray& bytes)
        {
            s.write(bytes);
            while (s.bytesToWrite() > 0 && s.waitForBytesWritten(kPatienceMs)) {}
        }
        QByteArray take(int n)   // exactly n bytes, or what came before the client closed
        {
            QByteArray got;
            while (got.size() < n) {
                if (s.bytesAvailable() == 0 && !s.waitForReadyRead(kPatienceMs)) break;
                got += s.read(n - got.size());
            }
            return got;
        }
    };
    using Script = std::function<void(Io&)>;

    // probes: connections taken and dropped before the scripted one (the history's host probe).
    explicit ScriptedUpdateServer(Script script, int probes = 0) : script_(std::move(script))
    {
        std::promise<quint16> port;
        auto ready = port.get_future();
        thread_ = std::thread([this, &port, probes] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            port.set_value(server.serverPort());
            for (int i = 0; i < probes; ++i) {
                if (!server.hasPendingConnections() && !server.waitForNewConnection(15000)) return;
                std::unique_ptr<QTcpSocket> probe(server.nextPendingConnection());
                ++connections_;
                probe->abort();
            }
            if (!server.hasPendingConnections() && !server.waitForNewConnection(15000)) return;
            ++connections_;
            std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
            Io io{*s};
            script_(io);
            // Everything else the client says, up to its close.
            rest_ += s->readAll();   // what came with the script's last bytes is already read
            while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(3000)) rest_ += s->readAll();
            rest_ += s->readAll();
            s->close();
        });
        port_ = ready.get();
    }
    ~ScriptedUpdateServer() { join(); }
    void join()
    {
        if (thread_.joinable()) thread_.join();
    }
    quint16 port() const { return port_; }
    std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }
    int connections() const { return connections_; }
    // What the client sent after the script (joined first).
    QByteArray rest()
    {
        join();
        return rest_;
    }

private:
    Script script_;
    std::thread thread_;
    quint16 port_ = 0;
    std::atomic<int> connections_{0};
    QByteArray rest_;
};

// The client's frames after the script, as texts.
inline std::vector<std::string> FramesOf(const QByteArray& bytes)
{
    std::vector<std::string> out;
    for (int i = 0; i + up::kFrameSize <= bytes.size(); i += up::kFrameSize) {
        up::Frame f{};
        std::memcpy(f.data(), bytes.constData() + i, up::kFrameSize);
        out.push_back(up::FrameText(f));
    }
    return out;
}

// A free port nobody listens on.
inline quint16 ClosedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// A test certificate authority and a server certificate for 127.0.0.1, made by openssl.
struct TestCertificates {
    QTemporaryDir dir;
    QSslCertificate ca, server;
    QSslKey key;
    bool ok = false;
    TestCertificates()
    {
        const QString d = dir.path();
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.setWorkingDirectory(d);
            p.start("openssl", args);
            return p.waitForFinished(60000) && p.exitCode() == 0;
        };
        QFile ext(d + "/ext.cnf");
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
        ext.close();
        ok = run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
                  "-subj", "/CN=Test CA"}) &&
             run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr", "-subj",
                  "/CN=127.0.0.1"}) &&
             run({"x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                  "srv.pem", "-days", "2", "-extfile", "ext.cnf"});
        if (!ok) return;
        ca = QSslCertificate::fromPath(d + "/ca.pem").value(0);
        server = QSslCertificate::fromPath(d + "/srv.pem").value(0);
        QFile k(d + "/srv.key");
        k.open(QIODevice::ReadOnly);
        key = QSslKey(k.readAll(), QSsl::Rsa);
        ok = !ca.isNull() && !server.isNull() && !key.isNull();
    }
};

// Answers GET requests with the bodies of its paths (404 otherwise), over TLS, until destroyed;
// a path given to redirect() is answered "302 Found" to its address. Made without
// certificates, it answers plain http.
class HttpsResponder {
public:
    HttpsResponder(const TestCertificates& certs, std::map<std::string, QByteArray> bodies)
        : certs_(&certs), bodies_(std::move(bodies))
    {
        start();
    }
    explicit HttpsResponder(std::map<std::string, QByteArray> bodies) : bodies_(std::move(bodies)) { start(); }
    void redirect(const std::string& path, const QString& to)
    {
        std::lock_guard<std::mutex> g(m_);
        redirects_[path] = to.toUtf8();
    }

private:
    void start()
    {
        std::promise<quint16> port;
        auto ready = port.get_future();
        thread_ = std::thread([this, &port] {
            DescriptorServer server;
            server.listen(QHostAddress::LocalHost, 0);
            port.set_value(server.serverPort());
            while (!stop_) {
                server.waitForNewConnection(100);
                while (!server.fds.empty()) {
                    const qintptr fd = server.fds.front();
                    server.fds.erase(server.fds.begin());
                    serve(fd);
                }
            }
        });
        port_ = ready.get();
    }
public:
    ~HttpsResponder()
    {
        stop_ = true;
        thread_.join();
    }
public:
    QString url(const std::string& path) const
    {
        return QString("%1://127.0.0.1:%2/%3").arg(certs_ ? "https" : "http").arg(port_).arg(QString::fromStdString(path));
    }
    int requests() const { return requests_; }
    // Asks for an account (HTTP basic) before it answers a path under "pachete/".
    void requireAuthorization(std::string expected) { expectedAuth_ = std::move(expected); }
    std::string lastAuthorization()
    {
        std::lock_guard<std::mutex> l(m_);
        return lastAuth_;
    }

private:
    struct DescriptorServer : QTcpServer {
        std::vector<qintptr> fds;
        void incomingConnection(qintptr fd) override { fds.push_back(fd); }
    };
    void serve(qintptr fd)
    {
        QSslSocket s;
        s.setSocketDescriptor(fd);
        if (certs_) {
            s.setLocalCertificate(certs_->server);
            s.setPrivateKey(certs_->key);
            s.startServerEncryption();
            if (!s.waitForEncrypted(kPatienceMs)) return;
        }
        // What came with the handshake first: a client may send its request in the same packet
        // as the handshake's end, and that is already read, so no further wait would see it.
        QByteArray request = s.readAll();
        while (!request.contains("\r\n\r\n") && s.waitForReadyRead(kPatienceMs)) request += s.readAll();
        ++requests_;
        const QList<QByteArray> lines = request.split('\n');
        const QList<QByteArray> first = lines.value(0).split(' ');
        std::string path = first.value(1).toStdString();
        if (!path.empty() && path[0] == '/') path.erase(0, 1);
        for (const QByteArray& l : lines)
            if (l.toLower().startsWith("authorization:")) {
                std::lock_guard<std::mutex> g(m_);
                auth_ = l.trimmed().toStdString();
                lastAuth_ = auth_;
            }
        const auto it = bodies_.find(path);
        QByteArray response;
        std::string seen;
        QByteArray redirectTo;
        {
            std::lock_guard<std::mutex> g(m_);
            seen = auth_;
            auth_.clear();
            if (const auto r = redirects_.find(path); r != redirects_.end()) redirectTo = r->second;
        }
        if (!redirectTo.isEmpty())
            response = "HTTP/1.1 302 Found\r\nLocation: " + redirectTo + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        else if (!expectedAuth_.empty() && path.rfind("pachete/", 0) == 0 && seen != expectedAuth_)
            response = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"pachete\"\r\nContent-Length: 0\r\n"
                       "Connection: close\r\n\r\n";
        else if (it == bodies_.end())
            response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        else
            response = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(it->second.size()) +
                       "\r\nConnection: close\r\n\r\n" + it->second;
        s.write(response);
        while (s.bytesToWrite() > 0 && s.waitForBytesWritten(kPatienceMs)) {}
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState) s.waitForDisconnected(2000);
    }

    const TestCertificates* certs_ = nullptr;
    std::map<std::string, QByteArray> bodies_;
    std::map<std::string, QByteArray> redirects_;
    std::thread thread_;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex m_;
    std::string auth_;
    std::string expectedAuth_;
    std::string lastAuth_;
};

} // namespace rr::test
