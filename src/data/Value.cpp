#include "data/Value.h"

#include <charconv>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace rr::data {

namespace {
std::string shortestDouble(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool readInt(std::string_view s, size_t& pos, size_t digits, int& out)
{
    if (pos + digits > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += digits;
    out = v;
    return true;
}
} // namespace

std::optional<std::string> Value::toParamText() const
{
    struct Visitor {
        std::optional<std::string> operator()(Null) const { return std::nullopt; }
        std::optional<std::string> operator()(bool b) const { return std::string(b ? "true" : "false"); }
        std::optional<std::string> operator()(std::int64_t i) const { return std::to_string(i); }
        std::optional<std::string> operator()(double d) const { return shortestDouble(d); }
        std::optional<std::string> operator()(const rr::Decimal& d) const { return d.toString(); }
        std::optional<std::string> operator()(const std::string& s) const { return s; }
        std::optional<std::string> operator()(const Date& d) const { return formatDate(d); }
        std::optional<std::string> operator()(const DateTime& d) const { return formatDateTime(d); }
    };
    return std::visit(Visitor{}, v_);
}

unsigned int Value::typeOid() const
{
    struct Visitor {
        unsigned operator()(Null) const { return 0; }
        unsigned operator()(bool) const { return 16; }
        unsigned operator()(std::int64_t i) const { return i >= INT32_MIN && i <= INT32_MAX ? 23 : 20; }
        unsigned operator()(double) const { return 1700; }
        unsigned operator()(const rr::Decimal&) const { return 1700; }
        unsigned operator()(const std::string&) const { return 0; }
        unsigned operator()(const Date&) const { return 1082; }
        unsigned operator()(const DateTime&) const { return 1114; }
    };
    return std::visit(Visitor{}, v_);
}

std::string formatDate(const Date& d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string formatDateTime(const DateTime& d)
{
    char buf[64];
    if (d.millisecond)
        std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d.%03d", formatDate(d.date).c_str(), d.hour, d.minute,
                      d.second, d.millisecond);
    else
        std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", formatDate(d.date).c_str(), d.hour, d.minute, d.second);
    return buf;
}

std::optional<Date> parseDate(std::string_view s)
{
    // The server's ISO form: YYYY-MM-DD (DateStyle ISO).
    Date d;
    size_t pos = 0;
    if (!readInt(s, pos, 4, d.year) || pos >= s.size() || s[pos++] != '-') return std::nullopt;
    if (!readInt(s, pos, 2, d.month) || pos >= s.size() || s[pos++] != '-') return std::nullopt;
    if (!readInt(s, pos, 2, d.day)) return std::nullopt;
    if (pos != s.size() && s[pos] != ' ' && s[pos] != 'T') return std::nullopt;
    return d;
}

std::optional<DateTime> parseDateTime(std::string_view s)
{
    DateTime t;
    auto d = parseDate(s.substr(0, std::min<size_t>(10, s.size())));
    if (!d) return std::nullopt;
    t.date = *d;
    if (s.size() <= 10) return t;
    size_t pos = 11;
    if (!readInt(s, pos, 2, t.hour) || pos >= s.size() || s[pos++] != ':') return std::nullopt;
    if (!readInt(s, pos, 2, t.minute) || pos >= s.size() || s[pos++] != ':') return std::nullopt;
    if (!readInt(s, pos, 2, t.second)) return std::nullopt;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        int ms = 0, n = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            if (n < 3) { ms = ms * 10 + (s[pos] - '0'); ++n; }
            ++pos;
        }
        while (n < 3) { ms *= 10; ++n; }
        t.millisecond = ms;
    }
    return t;
}

} // namespace rr::data
