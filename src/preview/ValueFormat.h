#pragma once
// How the printed reports write values: numbers with "." as the decimal point and no
// grouping, dates as d/m/yyyy, null as the empty text. These are the program's fixed formats,
// whatever the user's locale says.

#include "data/Value.h"

#include <string>

namespace rr::preview {

struct Format {
    enum class Kind {
        Auto,      // by the value's type: decimals as stored ("12.5"), dates d/m/yyyy
        Text,      // the value's text as it is
        Number,    // fixed decimals, rounded half-up
        Date,      // d/m/yyyy (a date with time prints its date)
        DateTime,  // d/m/yyyy h:mm
    };
    Kind kind = Kind::Auto;
    int decimals = 2;
    bool blankWhenZero = false;   // numbers: a zero prints as the empty text
    std::string prefix, suffix;   // written around a value that is not empty

    static Format number(int decimals = 2)
    {
        Format f;
        f.kind = Kind::Number;
        f.decimals = decimals;
        return f;
    }
    static Format integer() { return number(0); }
    static Format date()
    {
        Format f;
        f.kind = Kind::Date;
        return f;
    }
    static Format text()
    {
        Format f;
        f.kind = Kind::Text;
        return f;
    }
    Format& zeroBlank(bool on = true)
    {
        blankWhenZero = on;
        return *this;
    }
    Format& around(std::string before, std::string after = {})
    {
        prefix = std::move(before);
        suffix = std::move(after);
        return *this;
    }
};

// d/m/yyyy: 1/3/2024 (no leading zeros); the empty text for the zero date.
std::string dateText(const rr::data::Date& d);
std::string formatValue(const rr::data::Value& value, const Format& format);
std::string formatDecimal(const rr::Decimal& value, const Format& format);

} // namespace rr::preview
