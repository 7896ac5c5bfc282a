// The backup-password stamp: making the salted form, verifying both forms.
#include "admin/BackupStamp.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <charconv>
#include <cstdint>
#include <vector>

namespace rr::admin {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// A stamp read from an archive is not trusted: its iteration count is bounded so that a crafted
// stamp cannot make the verification run for hours.
constexpr long kMaxIterations = 1000000;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// PBKDF2 (RFC 8018) with HMAC-SHA256.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray out;
    for (std::uint32_t block = 1; out.size() < length; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = char((block >> 24) & 0xff);
        counter[1] = char((block >> 16) & 0xff);
        counter[2] = char((block >> 8) & 0xff);
        counter[3] = char(block & 0xff);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k) t[k] = char(t[k] ^ u[k]);
        }
        out += t;
    }
    out.truncate(length);
    return out;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::vector<std::string> splitOn(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<QByteArray> strictBase64(const std::string& text)
{
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return decoded.decoded;
}

bool verifySalted(const std::string& stamp, const std::string& password)
{
    // "$pbkdf2-sha256$<iterations>$<salt>$<digest>"
    const auto parts = splitOn(stamp, '$');
    if (parts.size() != 5 || !parts[0].empty() || parts[1] != kScheme) return false;
    long iterations = 0;
    const auto& it = parts[2];
    const auto res = std::from_chars(it.data(), it.data() + it.size(), iterations);
    if (res.ec != std::errc() || res.ptr != it.data() + it.size()) return false;
    if (iterations < 1 || iterations > kMaxIterations) return false;
    const auto salt = strictBase64(parts[3]);
    const auto digest = strictBase64(parts[4]);
    if (!salt || !digest || salt->isEmpty() || digest->isEmpty() || digest->size() > 64) return false;
    const QByteArray computed =
        pbkdf2Sha256(QByteArray::fromStdString(password), *salt, int(iterations), int(digest->size()));
    return equalInConstantTime(computed, *digest);
}

// The server's bytea input of a text: the "\x" hex format, or the escape format (\\ and \ooo).
std::optional<QByteArray> byteaInput(const std::string& text)
{
    QByteArray out;
    if (text.size() >= 2 && text[0] == '\\' && text[1] == 'x') {
        std::size_t i = 2;
        while (i < text.size()) {
            const char c = text[i];
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (!isHexDigit(c) || i + 1 >= text.size() || !isHexDigit(text[i + 1])) return std::nullopt;
            out.append(char(hexValue(c) * 16 + hexValue(text[i + 1])));
            i += 2;
        }
        return out;
    }
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c != '\\') {
            out.append(c);
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' && text[i + 2] >= '0' &&
                   text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
            out.append(char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
            i += 4;
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out.append('\\');
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// The server's encode(..., 'base64'): a line break after every 76 characters of output.
QByteArray serverBase64(const QByteArray& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    qsizetype lineLength = 0;
    qsizetype i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
        out.append(alphabet[(v >> 18) & 0x3f]);
        out.append(alphabet[(v >> 12) & 0x3f]);
        out.append(alphabet[(v >> 6) & 0x3f]);
        out.append(alphabet[v & 0x3f]);
        lineLength += 4;
        if (lineLength >= 76) {
            out.append('\n');
            lineLength = 0;
        }
    }
    const qsizetype rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out.append(alphabet[(v >> 18) & 0x3f]);
        out.append(alphabet[(v >> 12) & 0x3f]);
        out.append(rest == 2 ? alphabet[(v >> 6) & 0x3f] : '=');
        out.append('=');
    }
    return out;
}

} // namespace

std::string makeBackupStamp(const std::string& password)
{
    if (password.empty()) return {};
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator* random = QRandomGenerator::system();
    for (qsizetype i = 0; i < salt.size(); ++i) salt[i] = char(random->bounded(256));
    const QByteArray digest = pbkdf2Sha256(QByteArray::fromStdString(password), salt, kIterations, kDigestBytes);
    return std::string("$") + kScheme + "$" + std::to_string(kIterations) + "$" + salt.toBase64().toStdString() +
           "$" + digest.toBase64().toStdString();
}

bool backupStampIsEmpty(const std::string& stamp) { return trimmed(stamp).empty(); }

bool isOldFormBackupStamp(const std::string& stamp)
{
    const std::string t = trimmed(stamp);
    if (t.empty()) return false;
    for (char c : t)
        if (!isHexDigit(c)) return false;
    return true;
}

bool backupStampTextIsSafe(const std::string& stamp)
{
    if (stamp.empty()) return true;
    if (isBlank(stamp.front()) || isBlank(stamp.back())) return false;
    for (char c : stamp) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\'' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::optional<std::string> oldFormBackupStamp(const std::string& password)
{
    const auto bytes = byteaInput(password);
    if (!bytes) return std::nullopt;
    return serverBase64(*bytes).toHex().toStdString();
}

bool verifyBackupStamp(const std::string& stamp, const std::string& password)
{
    const std::string t = trimmed(stamp);
    if (t.empty()) return true;
    if (t[0] == '$') return verifySalted(t, password);
    if (!isOldFormBackupStamp(t)) return false;
    const auto old = oldFormBackupStamp(password);
    if (!old) return false;
    std::string lower = t;
    for (char& c : lower)
        if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
    return *old == lower;
}

} // namespace rr::admin
