#include "ground/Base64.h"

#include <limits>
#include <stdexcept>

namespace rr {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of an alphabet character, -1 for "=", -2 for anything else.
int sextet(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return -1;
    return -2;
}

constexpr const char* kInvalidParameter = "Invalid parameter";
constexpr const char* kBadSize = "Invalid source, size is not a multiple of 4";
constexpr const char* kBadCharacter = "Invalid source, bad character";
constexpr const char* kBadPadding = "Invalid source, bad padding";

std::uint32_t checkedLength(std::size_t size)
{
    if (size > std::numeric_limits<std::uint32_t>::max()) throw std::runtime_error(kInvalidParameter);
    return static_cast<std::uint32_t>(size);
}

} // namespace

std::size_t Base64EncodedSize(std::uint32_t n)
{
    return 4 * ((static_cast<std::size_t>(n) + 2) / 3);
}

std::size_t Base64Encode(char* destination, const void* source, std::uint32_t n)
{
    if (destination == nullptr || source == nullptr) throw std::runtime_error(kInvalidParameter);
    const auto* in = static_cast<const unsigned char*>(source);
    char* out = destination;
    std::uint32_t i = 0;
    for (; n - i >= 3; i += 3) {
        const std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    if (n - i == 1) {
        const std::uint32_t v = in[i] << 16;
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    } else if (n - i == 2) {
        const std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = '=';
    }
    return static_cast<std::size_t>(out - destination);
}

std::size_t Base64DecodedSize(std::uint32_t n)
{
    if (n % 4 != 0) throw std::runtime_error(kBadSize);
    return 3 * (static_cast<std::size_t>(n) / 4);
}

std::size_t Base64Decode(void* destination, const char* source, std::uint32_t n)
{
    if (destination == nullptr || source == nullptr) throw std::runtime_error(kInvalidParameter);
    if (n % 4 != 0) throw std::runtime_error(kBadSize);

    // The whole source is checked before a byte is written.
    for (std::uint32_t g = 0; g < n; g += 4) {
        int v[4];
        for (int k = 0; k < 4; ++k) {
            v[k] = sextet(static_cast<unsigned char>(source[g + k]));
            if (v[k] == -2) throw std::runtime_error(kBadCharacter);
        }
        const bool last = g + 4 == n;
        const bool padded = v[2] == -1 || v[3] == -1;
        if (v[0] == -1 || v[1] == -1 || (v[2] == -1 && v[3] != -1) || (padded && !last))
            throw std::runtime_error(kBadPadding);
    }

    auto* out = static_cast<unsigned char*>(destination);
    std::size_t count = 0;
    for (std::uint32_t g = 0; g < n; g += 4) {
        std::uint32_t v = 0;
        int pads = 0;
        for (int k = 0; k < 4; ++k) {
            const int s = sextet(static_cast<unsigned char>(source[g + k]));
            if (s < 0) ++pads;
            v = (v << 6) | static_cast<std::uint32_t>(s < 0 ? 0 : s);
        }
        *out++ = static_cast<unsigned char>(v >> 16);
        *out++ = static_cast<unsigned char>(v >> 8);
        *out++ = static_cast<unsigned char>(v);
        count += 3 - pads;
    }
    return count;
}

std::string Base64EncodeText(std::string_view bytes)
{
    const std::uint32_t n = checkedLength(bytes.size());
    if (n == 0) return {};
    std::string text(Base64EncodedSize(n), '\0');
    text.resize(Base64Encode(text.data(), bytes.data(), n));
    return text;
}

std::string Base64DecodeText(std::string_view text)
{
    const std::uint32_t n = checkedLength(text.size());
    std::string bytes(Base64DecodedSize(n), '\0');
    if (n == 0) return bytes;
    bytes.resize(Base64Decode(bytes.data(), text.data(), n));
    return bytes;
}

} // namespace rr
