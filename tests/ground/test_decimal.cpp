// Tests of rr::Decimal, the exact money type.

#include "ground/Decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rr::Decimal;

constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();

Decimal dec(const char* text)
{
    const auto value = Decimal::parse(text);
    if (!value) throw std::logic_error(std::string("test value does not parse: ") + text);
    return *value;
}

TEST(Decimal, ParsesNumericText)
{
    struct Case {
        const char* text;
        std::int64_t raw;
    };
    const std::vector<Case> cases = {
        {"0", 0}, {"-0", 0}, {"12.5", 125000}, {"-3", -30000}, {"+1", 10000}, {".5", 5000}, {"5.", 50000},
        {"00012.0000", 120000}, {"1.23456", 12346}, {"1.23455", 12346}, {"1.23454999", 12345},
        {"-1.23455", -12346}, {"0.00005", 1}, {"-0.00005", -1}, {"0.000049999", 0},
        {"1.5e3", 15000000}, {"1E-2", 100}, {"2.5E+1", 250000}, {"12345e-8", 1},
        {"0e999999999", 0}, {"7e-100000000", 0},
        {"922337203685477.5807", kMaxRaw}, {"-922337203685477.5807", -kMaxRaw},
        {"922337203685477.58074", kMaxRaw},
    };
    for (const auto& c : cases) {
        const auto value = Decimal::parse(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->raw(), c.raw) << c.text;
    }

    const std::vector<const char*> refused = {
        "", "NaN", "nan", "Infinity", "abc", "1.2.3", "--1", "+-1", "1e", "1e+", " 1", "1 ", ".", "-",
        "12a", "1,5", "922337203685477.5808", "922337203685477.58075", "1e20", "-1e20"};
    for (const char* text : refused) EXPECT_FALSE(Decimal::parse(text).has_value()) << "«" << text << "»";
}

TEST(Decimal, FromDoubleUsesTheShortestText)
{
    struct Case {
        double value;
        std::int64_t raw;
    };
    const std::vector<Case> cases = {
        {2.675, 26750}, {0.1, 1000}, {0.12345, 1235}, {-0.12345, -1235}, {1.00005, 10001},
        {1e-5, 0}, {5e-5, 1}, {123456.78, 1234567800}, {-0.0, 0}, {1e14, 1000000000000000000},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::fromDouble(c.value).raw(), c.raw) << c.value;

    for (double bad : {1e15, -1e15, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(Decimal::fromDouble(bad), std::overflow_error) << bad;

    EXPECT_EQ(dec("2.675").toDouble(), 2.675);
    EXPECT_EQ(dec("-3").toDouble(), -3.0);
}

TEST(Decimal, Text)
{
    struct Case {
        Decimal value;
        std::string shortest;
    };
    const std::vector<Case> shortest = {
        {dec("12.5"), "12.5"}, {dec("-3"), "-3"}, {Decimal(), "0"}, {dec("0.0001"), "0.0001"},
        {dec("-0.5"), "-0.5"}, {dec("100"), "100"}, {dec("1.2340"), "1.234"},
        {Decimal::fromRaw(kMaxRaw), "922337203685477.5807"}, {Decimal::fromRaw(-kMaxRaw), "-922337203685477.5807"},
    };
    for (const auto& c : shortest) EXPECT_EQ(c.value.toString(), c.shortest);

    struct FixedCase {
        const char* value;
        int decimals;
        const char* expected;
    };
    const std::vector<FixedCase> fixed = {
        {"2.675", 2, "2.68"}, {"-2.675", 2, "-2.68"}, {"2.5", 0, "3"}, {"-2.5", 0, "-3"},
        {"2.4999", 0, "2"}, {"1.2345", 4, "1.2345"}, {"1.5", 6, "1.500000"}, {"-0.004", 2, "0.00"},
        {"9.995", 2, "10.00"}, {"0", 2, "0.00"}, {"-0.05", 1, "-0.1"}, {"1234567.891", 2, "1234567.89"},
    };
    for (const auto& c : fixed) EXPECT_EQ(dec(c.value).toString(c.decimals), c.expected) << c.value;
    EXPECT_THROW(dec("1").toString(-1), std::invalid_argument);
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    struct Case {
        const char* value;
        int decimals;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"2.675", 2, "2.68"}, {"-2.675", 2, "-2.68"}, {"2.6749", 2, "2.67"}, {"1234.5", 0, "1235"},
        {"-1234.5", 0, "-1235"}, {"0.5", 0, "1"}, {"0.4999", 0, "0"}, {"1250", -2, "1300"},
        {"-1250", -2, "-1300"}, {"1249.9999", -2, "1200"}, {"5.1234", 4, "5.1234"}, {"5.1234", 9, "5.1234"},
        {"922337203685477.5807", -20, "0"}, {"1234.5", -2147483647 - 1, "0"}, {"-99", -16, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dec(c.value).round(c.decimals), dec(c.expected)) << c.value << " at " << c.decimals;

    EXPECT_THROW(Decimal::fromRaw(kMaxRaw).round(0), std::overflow_error);
}

TEST(Decimal, Arithmetic)
{
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"0.1", '+', "0.2", "0.3"}, {"1", '-', "3", "-2"}, {"-1.5", '+', "1.5", "0"},
        {"2.5", '*', "2.5", "6.25"}, {"1.2345", '*', "1.2345", "1.524"},    // 1.52399025
        {"0.0001", '*', "0.5", "0.0001"}, {"-0.0001", '*', "0.5", "-0.0001"},
        {"0.0001", '*', "0.4999", "0"}, {"-3", '*', "-4", "12"},
        {"3500", '*', "0.25", "875"}, {"4500", '*', "0.10", "450"},
        {"1", '/', "3", "0.3333"}, {"2", '/', "3", "0.6667"}, {"-2", '/', "3", "-0.6667"},
        {"2", '/', "-3", "-0.6667"}, {"1", '/', "-8", "-0.125"}, {"0.0001", '/', "2", "0.0001"},
        {"1000000", '*', "1000000", "1000000000000"}, {"461168601842738", '/', "0.5", "922337203685476"},
    };
    for (const auto& c : cases) {
        const Decimal a = dec(c.a), b = dec(c.b);
        Decimal result, compound = a;
        switch (c.op) {
        case '+': result = a + b, compound += b; break;
        case '-': result = a - b, compound -= b; break;
        case '*': result = a * b, compound *= b; break;
        default: result = a / b, compound /= b; break;
        }
        EXPECT_EQ(result, dec(c.expected)) << c.a << " " << c.op << " " << c.b << " gave " << result.toString();
        EXPECT_EQ(compound, result) << c.a << " " << c.op << "= " << c.b;
    }
    EXPECT_EQ(-dec("2.5"), dec("-2.5"));

    Decimal total;
    for (int i = 0; i < 10; ++i) total += dec("0.1");
    EXPECT_EQ(total, Decimal::fromInt(1));
}

TEST(Decimal, OverflowAndDivisionByZero)
{
    const Decimal max = Decimal::fromRaw(kMaxRaw);
    const Decimal tiny = Decimal::fromRaw(1);
    EXPECT_THROW(max + tiny, std::overflow_error);
    EXPECT_THROW(-max - tiny, std::overflow_error);
    EXPECT_THROW(max * dec("1.0001"), std::overflow_error);
    EXPECT_THROW(dec("1000000000000") * dec("1000000000000"), std::overflow_error);
    EXPECT_THROW(dec("1") / Decimal(), std::overflow_error);
    EXPECT_THROW(max / dec("0.5"), std::overflow_error);
    EXPECT_THROW(Decimal::fromInt(922337203685478), std::overflow_error);
    EXPECT_THROW(Decimal::fromRaw(std::numeric_limits<std::int64_t>::min()), std::overflow_error);
    EXPECT_EQ(Decimal::fromInt(922337203685477).raw(), 9223372036854770000);
    EXPECT_EQ(max - tiny + tiny, max);
}

TEST(Decimal, Comparisons)
{
    EXPECT_EQ(dec("1.50"), Decimal::fromInt(1) + dec("0.5"));
    EXPECT_NE(dec("1.5"), dec("1.5001"));
    EXPECT_LT(dec("-2"), dec("-1.9999"));
    EXPECT_GT(dec("0.0001"), Decimal());
    EXPECT_LE(dec("3"), dec("3.0"));
    EXPECT_GE(dec("3"), dec("2.9999"));

    std::vector<Decimal> values = {dec("10"), dec("-0.5"), dec("2.25"), dec("-7"), Decimal()};
    std::sort(values.begin(), values.end());
    std::vector<std::string> texts;
    for (const auto& v : values) texts.push_back(v.toString());
    EXPECT_EQ(texts, (std::vector<std::string>{"-7", "-0.5", "0", "2.25", "10"}));
}

} // namespace
