// Tests of the Base64 routines and of the flat JSON object texts.

#include "ground/Base64.h"
#include "ground/JsonText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace rr;

// Runs f and returns the message of the std::runtime_error it throws ("" when none).
template <typename F>
std::string runtimeErrorOf(F f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST(Base64, KnownEncodings)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xFB\xEF\xBE", "++++"}, {"\xFF\xFF\xFF", "////"}, {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64EncodeText(c.bytes), c.text) << c.text;
        EXPECT_EQ(Base64DecodeText(c.text), c.bytes) << c.text;
        EXPECT_EQ(Base64EncodedSize(static_cast<std::uint32_t>(c.bytes.size())), c.text.size());
    }
}

TEST(Base64, RawDecoderWritesWholeGroupsAndCountsTheBytes)
{
    struct Case {
        const char* text;
        std::size_t decoded;
    };
    const std::vector<Case> cases = {{"Zg==", 1}, {"Zm8=", 2}, {"Zm9v", 3}, {"Zm9vYg==", 4}, {"", 0}};
    for (const auto& c : cases) {
        const auto n = static_cast<std::uint32_t>(std::strlen(c.text));
        const std::size_t room = Base64DecodedSize(n);
        EXPECT_EQ(room, 3 * (n / 4));
        std::vector<unsigned char> buffer(room + 1, 0xEE);
        EXPECT_EQ(Base64Decode(buffer.data(), c.text, n), c.decoded) << c.text;
        // Every group writes three bytes; the byte past the room is never touched.
        EXPECT_EQ(buffer[room], 0xEE) << c.text;
        if (room > 0) {
            EXPECT_NE(buffer[room - 1], 0xEE) << c.text;
        }
    }

    char text[4];
    const unsigned char one = 'f';
    EXPECT_EQ(Base64Encode(text, &one, 1), 4u);
    EXPECT_EQ(std::string(text, 4), "Zg==");
    EXPECT_EQ(Base64EncodedSize(0), 0u);
    EXPECT_EQ(Base64EncodedSize(4294967295u), 5726623060u); // no 32-bit wrap-around
}

TEST(Base64, RoundTripsEveryByteAndLength)
{
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (std::size_t length = 0; length <= all.size(); ++length) {
        const std::string bytes = all.substr(all.size() - length); // ends on 0xFF
        const std::string text = Base64EncodeText(bytes);
        ASSERT_EQ(text.size() % 4, 0u);
        ASSERT_EQ(Base64DecodeText(text), bytes) << "length " << length;
    }
}

TEST(Base64, RefusesBadInput)
{
    const std::string size = "Invalid source, size is not a multiple of 4";
    const std::string character = "Invalid source, bad character";
    const std::string padding = "Invalid source, bad padding";
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Zm9vY", size}, {"Zm9", size}, {"Zm9vYmFyA", size},
        {"Zm9*", character}, {"Zm 9", character}, {"Zm9\n", character}, {"Zm9\x80", character},
        {"Zm9\xC3", character}, {std::string("Zm9\0", 4), character}, {"Zm-_", character},
        {"=m9v", padding}, {"Z=9v", padding}, {"====", padding}, {"Zm=v", padding},
        {"Zg==Zm9v", padding}, {"Zm8=Zm9v", padding},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runtimeErrorOf([&] { Base64DecodeText(c.text); }), c.message) << "«" << c.text << "»";
    }
    EXPECT_EQ(runtimeErrorOf([] { Base64DecodedSize(5); }), size);

    unsigned char out[8];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(runtimeErrorOf([&] { Base64Decode(out, "Zm9vZ=9v", 8); }), padding);
    EXPECT_EQ(out[0], 0xEE) << "nothing is written from a refused source";

    const std::string parameter = "Invalid parameter";
    char text[8];
    EXPECT_EQ(runtimeErrorOf([&] { Base64Encode(nullptr, "abc", 3); }), parameter);
    EXPECT_EQ(runtimeErrorOf([&] { Base64Encode(text, nullptr, 3); }), parameter);
    EXPECT_EQ(runtimeErrorOf([&] { Base64Decode(nullptr, "Zm9v", 4); }), parameter);
    EXPECT_EQ(runtimeErrorOf([&] { Base64Decode(out, nullptr, 4); }), parameter);
}

TEST(JsonText, CleanText)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a,b:{c}", "a.b^^c^"},
        {"\"quoted\"", "^quoted^"},
        {"Școală, nr. 1", "Scoala. nr. 1"},
        {"select a,b from t where x='1'", "select a.b from t where x='1'"},
        {"line\nbreak", "line?break"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonCleanText(c.text), c.expected) << "«" << c.text << "»";
}

TEST(JsonText, AddAndGet)
{
    struct AddCase {
        const char* object;
        const char* key;
        const char* value;
        const char* expected;
    };
    const std::vector<AddCase> adds = {
        {"{}", "k", "v", R"({"k":"v"})"},
        {R"({"k":"v"})", "x", "y", R"({"k":"v","x":"y"})"},
        {"", "k", "v", R"({"k":"v"})"},
        {"{}", "a:b", "ț,x", R"({"a^b":"t.x"})"},       // key and value are cleaned
        {"{}", "k", "", R"({"k":""})"},
    };
    for (const auto& c : adds) EXPECT_EQ(JsonAddPair(c.object, c.key, c.value), c.expected) << c.object;

    struct GetCase {
        const char* object;
        const char* key;
        const char* expected;
    };
    const std::vector<GetCase> gets = {
        {R"({"a":"k","k":"v"})", "k", "v"},             // a value equal to the key is not the key
        {R"({"k":"k"})", "k", "k"},
        {R"({"a":"1"})", "k", ""},
        {R"({"k":""})", "k", ""},
        {R"({"k":"1","k":"2"})", "k", "1"},             // the first pair wins
        {R"({"kk":"1","k":"2"})", "k", "2"},
        {R"({"nume_declar":"X","functie_declar":"Y"})", "functie_declar", "Y"},
        {R"({"t":"1"})", "ț", "1"},                     // the key is cleaned before the search
        {"{}", "k", ""},
        {"", "k", ""},
    };
    for (const auto& c : gets)
        EXPECT_EQ(JsonGetValue(c.object, c.key), c.expected) << c.key << " in " << c.object;
}

TEST(JsonText, ReplaceAndSet)
{
    EXPECT_EQ(JsonReplaceValue(R"({"a":"1","k":"2","b":"3"})", "k", "w"), R"({"a":"1","k":"w","b":"3"})");
    EXPECT_EQ(JsonReplaceValue(R"({"k":"old"})", "k", "x:y"), R"({"k":"x^y"})");
    EXPECT_THROW(JsonReplaceValue(R"({"a":"k"})", "k", "w"), std::invalid_argument);

    struct Case {
        const char* object;
        const char* key;
        const char* value;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {R"({"k":""})", "k", "w", R"({"k":"w"})"},
        {R"({"a":"1"})", "k", "w", R"({"a":"1","k":"w"})"},
        {"{}", "k", "w", R"({"k":"w"})"},
        {R"({"a":"k"})", "k", "w", R"({"a":"k","k":"w"})"},
        {R"({"k":"1","x":"2"})", "x", "", R"({"k":"1","x":""})"},
        {R"({"suma_st":"10"})", "suma_st", "1.234,5 lei", R"({"suma_st":"1.234.5 lei"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonSetValue(c.object, c.key, c.value), c.expected) << c.key << " on " << c.object;

    // A value with diacritics and a comma is stored folded and reads back in that form.
    const std::string object = JsonSetValue("{}", "functie_declar", "Director, Școală");
    EXPECT_EQ(JsonGetValue(object, "functie_declar"), "Director. Scoala");
}

} // namespace
