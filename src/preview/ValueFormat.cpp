#include "preview/ValueFormat.h"

#include <cstdio>
#include <type_traits>
#include <variant>

namespace rr::preview {

std::string dateText(const rr::data::Date& d)
{
    if (d.year == 0 && d.month == 0 && d.day == 0) return {};
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

namespace {

std::string wrap(const Format& f, std::string s)
{
    if (s.empty()) return s;
    if (f.prefix.empty() && f.suffix.empty()) return s;
    return f.prefix + s + f.suffix;
}

std::string dateTimeText(const rr::data::DateTime& t)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, " %d:%02d", t.hour, t.minute);
    return dateText(t.date) + buf;
}

} // namespace

std::string formatDecimal(const rr::Decimal& value, const Format& format)
{
    if (format.blankWhenZero && value == rr::Decimal()) return {};
    if (format.kind == Format::Kind::Number) return wrap(format, value.toString(format.decimals < 0 ? 0 : format.decimals));
    return wrap(format, value.toString());
}

std::string formatValue(const rr::data::Value& value, const Format& format)
{
    using rr::data::Date;
    using rr::data::DateTime;
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, rr::data::Null>) {
                return {};
            } else if constexpr (std::is_same_v<T, bool>) {
                return wrap(format, v ? "True" : "False");
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                if (format.kind == Format::Kind::Number) return formatDecimal(rr::Decimal::fromInt(v), format);
                if (format.blankWhenZero && v == 0) return {};
                return wrap(format, std::to_string(v));
            } else if constexpr (std::is_same_v<T, double>) {
                if (format.blankWhenZero && v == 0.0) return {};
                if (format.kind == Format::Kind::Text) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%.15g", v);
                    return wrap(format, buf);
                }
                return formatDecimal(rr::Decimal::fromDouble(v), format);
            } else if constexpr (std::is_same_v<T, rr::Decimal>) {
                return formatDecimal(v, format);
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (format.kind == Format::Kind::Number) {
                    if (auto d = rr::Decimal::parse(v)) return formatDecimal(*d, format);
                }
                return wrap(format, v);
            } else if constexpr (std::is_same_v<T, Date>) {
                return wrap(format, dateText(v));
            } else if constexpr (std::is_same_v<T, DateTime>) {
                if (format.kind == Format::Kind::Date) return wrap(format, dateText(v.date));
                return wrap(format, dateTimeText(v));
            } else {
                return {};
            }
        },
        value.storage());
}

} // namespace rr::preview
