// RTF to and from a QTextDocument: each shipped template read, written and read again
// unchanged (and unrtf reading the same words), formatting kept, unknown groups never shown.
#include "controls/RtfDocument.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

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

std::string unrtfWords(const std::string& rtf)
{
    const auto file = std::filesystem::temp_directory_path() / ("rr_rtfdoc_" + std::to_string(::getpid()) + ".rtf");
    std::ofstream(file, std::ios::binary) << rtf;
    std::string out;
    if (FILE* p = ::popen(("unrtf --text '" + file.string() + "' 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    std::filesystem::remove(file);
    std::string words;
    std::istringstream in(out);
    for (std::string w; in >> w;)
        if (w.find("###") == std::string::npos) words += w + ' ';
    return words.substr(words.find("-----------------") + 18);
}

} // namespace

TEST(RtfDocument, EveryTemplateReadWrittenAndReadAgainUnchanged)
{
    for (const char* name : {"decizie.rtf", "deciziecorvela.rtf", "decizieoug132.rtf", "act_aditional.rtf", "act_aditional2019.rtf"}) {
        SCOPED_TRACE(name);
        const std::string original = readFile(std::filesystem::path(RIRADUR_SOURCE_DIR) / "dist/data" / name);
        QTextDocument first;
        ReadInto(original, first);
        const std::string written = Write(first);
        QTextDocument second;
        ReadInto(written, second);
        EXPECT_EQ(second.toPlainText(), first.toPlainText());
        EXPECT_EQ(Write(second), written);
        EXPECT_EQ(unrtfWords(written), unrtfWords(original));
        EXPECT_TRUE(first.toPlainText().startsWith(first.toPlainText().contains("ACT") ? "ACT ADITIONAL" : "DECIZIA nr. v01"));
        // The title is centred and bold.
        const QTextBlock title = first.begin();
        EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_GE(title.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        EXPECT_DOUBLE_EQ(title.begin().fragment().charFormat().fontPointSize(), 14.0);
    }
}

TEST(RtfDocument, CharactersFormatsAndSkippedGroups)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\uc1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\*\\generator Ceva;}{\\info{\\title Titlu}}\\pard\\qr\\li720\\sb120\\tx1440 "
        "\\'ba \\u537\\'ba{\\i italic}{\\ul sub}{\\cf1 rosu}\\tab x\\foobar7 y\\par"
        "\\pard\\page {\\b doi}\\par}";
    QTextDocument doc;
    ReadInto(rtf, doc);
    const QTextBlock b = doc.begin();
    EXPECT_EQ(b.text(), QString::fromUtf8("\xc5\x9f \xc8\x99italicsubrosu\txy"));
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin(), 36.0);
    EXPECT_DOUBLE_EQ(b.blockFormat().topMargin(), 6.0);
    ASSERT_EQ(b.blockFormat().tabPositions().size(), 1);
    EXPECT_FALSE(doc.toPlainText().contains("Ceva"));
    EXPECT_FALSE(doc.toPlainText().contains("Titlu"));
    // The page break starts the next block on a new page.
    QTextBlock next = b.next();
    while (next.isValid() && next.text() != "doi") next = next.next();
    ASSERT_TRUE(next.isValid());
    EXPECT_TRUE(next.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    const std::string written = Write(doc);
    EXPECT_NE(written.find("\\u537\\'ba"), std::string::npos);
    EXPECT_NE(written.find("\\page"), std::string::npos);
    EXPECT_NE(written.find("\\red255\\green0\\blue0;"), std::string::npos);
    EXPECT_NE(written.find("{\\fs24\\i italic}"), std::string::npos) << written;
    QTextDocument again;
    ReadInto(written, again);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
