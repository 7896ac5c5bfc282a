// The document report: the company header (and a print without it that leaves no state
// behind), the document's characters intact in the PDF, a document going on over pages between
// its lines, page breaks kept.

#include "personnel/TqAdeverinta.h"
#include "controls/Rtf.h"
#include "preview/ReportLayout.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <filesystem>
#include <vector>

using rr::personnel::TqAdeverinta;
using rr::personnel::documents::Row;

namespace {

const Row kFirm(std::map<std::string, std::string>{{"prefix", "1"}, {"sufix", "1"}, {"numefirma", "ALFA"},
                                                  {"localitate", "Arad"}, {"strada", "Unirii"}, {"nr", "5"},
                                                  {"telefon", "123"}, {"registrucomertului", "J02/1/2019"},
                                                  {"cui", "RO123"}});

std::string document(const std::string& body)
{
    return "{\\rtf1\\ansi\\ansicpg1250\\uc1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + body + "}";
}

std::string pdfText(TqAdeverinta& report, const std::string& stem)
{
    const auto pdf = std::filesystem::temp_directory_path() / (stem + std::to_string(::getpid()) + ".pdf");
    report.writePdf(pdf.string());
    const std::string text = rr::test::runCommand("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    std::filesystem::remove(pdf);
    return text;
}

} // namespace

TEST(DocumentReport, HeaderIsAnArgumentOfEachPrint)
{
    TqAdeverinta report;
    const std::string body = document("\\pard\\qc {\\b DECIZIA nr. 5}\\par\\pard Salariatul " +
                                      rr::controls::rtf::Escape("\xc8\x98tefan \xc8\x9a\xc4\x83ranu {x}").rtf() + "\\par");
    report.load(body, kFirm, true);
    std::string text = pdfText(report, "rr_adv_header");
    EXPECT_NE(text.find("S.C. ALFA S.R.L."), std::string::npos) << text;
    EXPECT_NE(text.find("Str.Unirii, Nr. 5, Tel. 123"), std::string::npos) << text;
    EXPECT_NE(text.find("Reg.Com."), std::string::npos) << text;
    EXPECT_NE(text.find("DECIZIA nr. 5"), std::string::npos) << text;
    EXPECT_NE(text.find("Salariatul \xc8\x98tefan \xc8\x9a\xc4\x83ranu {x}"), std::string::npos) << text;

    report.load(body, kFirm, false);
    text = pdfText(report, "rr_adv_bare");
    EXPECT_EQ(text.find("Reg.Com."), std::string::npos) << text;
    EXPECT_NE(text.find("DECIZIA nr. 5"), std::string::npos) << text;

    report.load(body, kFirm, true);
    EXPECT_NE(pdfText(report, "rr_adv_again").find("Reg.Com."), std::string::npos);
}

TEST(DocumentReport, PageBreaksAndLongDocumentsGoOnBetweenLines)
{
    TqAdeverinta report;
    report.load(document("\\pard Pagina unu\\par\\page Pagina doi\\par\\page Pagina trei\\par"), kFirm, true);
    EXPECT_EQ(report.prepare().pageCount(), 3);
    std::string text = pdfText(report, "rr_adv_three");
    const auto pages = std::count(text.begin(), text.end(), '\f');
    EXPECT_EQ(pages, 3) << text;
    std::vector<std::string> page(1);
    for (char c : text) {
        if (c == '\f') page.emplace_back();
        else page.back() += c;
    }
    ASSERT_GE(page.size(), 3u);
    EXPECT_NE(page[0].find("Pagina unu"), std::string::npos) << page[0];
    EXPECT_NE(page[1].find("Pagina doi"), std::string::npos) << page[1];
    EXPECT_NE(page[2].find("Pagina trei"), std::string::npos) << page[2];
    EXPECT_EQ(page[0].find("Pagina doi"), std::string::npos) << page[0];
    EXPECT_NE(page[0].find("S.C. ALFA S.R.L."), std::string::npos) << page[0];
    EXPECT_NE(page[2].find("S.C. ALFA S.R.L."), std::string::npos) << page[2];

    // 150 numbered lines: every one printed once, in order, over more than one page.
    std::string body = "\\pard ";
    for (int i = 1; i <= 150; ++i) body += "Randul " + std::to_string(i) + " al documentului\\par ";
    report.load(document(body), kFirm, false);
    EXPECT_GT(report.prepare().pageCount(), 2);
    text = pdfText(report, "rr_adv_long");
    size_t at = 0;
    for (int i = 1; i <= 150; ++i) {
        const std::string line = "Randul " + std::to_string(i) + " al documentului";
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        EXPECT_EQ(text.find(line, found + line.size()), std::string::npos) << line;   // not twice
        at = found + line.size();
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
