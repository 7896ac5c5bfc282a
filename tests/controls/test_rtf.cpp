// The RTF layer: values escaped into a template, first and every occurrence, read back by
// unrtf.
#include "controls/Rtf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rr::controls::rtf;

namespace {

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The document as unrtf reads it (mode "html" or "text").
std::string unrtf(const std::string& rtf, const std::string& mode)
{
    const auto file = std::filesystem::temp_directory_path() / ("rr_rtf_" + std::to_string(::getpid()) + ".rtf");
    std::ofstream(file, std::ios::binary) << rtf;
    const std::string cmd = "unrtf --" + mode + " '" + file.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    std::filesystem::remove(file);
    return out;
}

const std::string kTemplate =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\\f0\\fs24\n"
    "\\pard Nume: v01|\\par\n"
    "Unu: v02| doi: v02|\\par\n"
    "Toate: [V3]| si [V3]|\\par\n"
    "}\n";

} // namespace

TEST(Rtf, EscapesEveryKindOfCharacter)
{
    struct Case {
        const char* value;
        const char* rtf;
        const char* html;   // how unrtf's HTML shows it
    };
    const Case cases[] = {
        {"a\\b", "a\\\\b", "a\\b"},
        {"{x}", "\\{x\\}", "{x}"},
        {"r1\nr2", "r1\\par r2", "r1<br>"},
        {"\xc8\x99\xc8\x9b", "\\u537\\'ba\\u539\\'fe", "&#537;&#539;"},               // ș ț
        {"\xc8\x98\xc8\x9a\xc4\x83", "\\u536\\'aa\\u538\\'de\\u259\\'e3", "&#536;&#538;&#259;"}, // Ș Ț ă
        {"\xe2\x82\xac", "\\u8364\\'80", "&euro;"},                                    // €
        {"\xc3\xb1", "\\u241\\'6e", "&ntilde;"},                                              // ñ folded
        {"\xf0\x9f\x98\x80", "\\u-10179\\'3f\\u-8704\\'3f", ""},                                // beyond 16 bits
        {"v05", "v05", "v05"},
        {"[V3]", "[V3]", "[V3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Escape(c.value).rtf(), c.rtf);
        const std::string filled = Fill(kTemplate, {{"v01", Escape(c.value), false}});
        const std::string html = unrtf(filled, "html");
        EXPECT_NE(html.find(std::string("Nume: ") + c.html), std::string::npos) << html;
        // A value that spells a placeholder is not filled again.
        const std::string text = unrtf(Fill(kTemplate, {{"v01", Escape(c.value), false}, {"v05", Escape("X"), true},
                                                        {"[V3]", Escape("Y"), true}}),
                                       "text");
        EXPECT_NE(text.find("Toate: Y| si Y|"), std::string::npos) << text;
        if (std::string(c.value) == "v05" || std::string(c.value) == "[V3]") {
            EXPECT_NE(text.find(std::string("Nume: ") + c.value + "|"), std::string::npos) << text;
        }
    }
}

TEST(Rtf, FillsFirstOrEveryOccurrenceAgainstTheGoldenFile)
{
    const std::string filled = Fill(kTemplate, {{"v01", Escape("Ion {\\} \xc8\x98tefan\nv02"), false},
                                                {"v02", Escape("D"), false},
                                                {"[V3]", Bold("B") + Tab() + Escape("\xc8\x9b") + LineBreak(), true}});
    const std::string golden = readFile(std::filesystem::path(RIRADUR_SOURCE_DIR) / "tests/controls/data/rtf_fill.golden");
    EXPECT_EQ(filled, golden);
    const std::string text = unrtf(filled, "text");
    EXPECT_NE(text.find("Unu: D| doi: v02|"), std::string::npos) << text;  // the first only
    EXPECT_NE(text.find("Nume: Ion {\\} "), std::string::npos) << text;
    EXPECT_NE(text.find("v02|"), std::string::npos);
}

TEST(Rtf, LongestPlaceholderWinsAndUsedOnesAreLeft)
{
    EXPECT_EQ(Fill("v1 v10 v1", {{"v1", Escape("a"), false}, {"v10", Escape("b"), false}}), "a b v1");
    EXPECT_EQ(Fill("v1v1v1", {{"v1", Escape("v1"), true}}), "v1v1v1");
    EXPECT_EQ(Fill("", {{"v1", Escape("x"), true}}), "");
}

TEST(Rtf, FallbackBytesFollowTheCodePage)
{
    EXPECT_EQ(FallbackByte(0x0219), 0xBA);  // ș as ş
    EXPECT_EQ(FallbackByte(0x0103), 0xE3);  // ă
    EXPECT_EQ(FallbackByte(0x00F1), 'n');   // ñ is not in the code page: folded
    EXPECT_EQ(FallbackByte(0x4E2D), 0);     // nothing near it
}
