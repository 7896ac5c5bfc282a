#pragma once
// Printed pages read back: a printer that writes an A4 PDF (without margins unless given, so
// the printable area begins at the page corner), and what pdftotext and pdfinfo find in the
// file.

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace rr::test {

// A word that pdftotext found, its box in millimetres from the top left of the page.
struct PdfWord {
    std::string text;
    double x = 0, y = 0, right = 0, bottom = 0;
};

inline std::string runCommand(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

// The words of the file, or of its page `page` (from 1) only.
inline std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf, int page = 0)
{
    const std::string pages = page > 0 ? "-f " + std::to_string(page) + " -l " + std::to_string(page) + " " : "";
    const std::string html = runCommand("pdftotext -bbox " + pages + "'" + pdf.string() + "' - 2>/dev/null");
    static const std::regex re(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> out;
    const double mm = 25.4 / 72.0;
    for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it) {
        std::string t = (*it)[5];
        for (auto [from, to] : {std::pair<std::string, std::string>{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"},
                                {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}})
            for (std::size_t p; (p = t.find(from)) != std::string::npos;) t.replace(p, from.size(), to);
        out.push_back({t, std::stod((*it)[1]) * mm, std::stod((*it)[2]) * mm, std::stod((*it)[3]) * mm,
                       std::stod((*it)[4]) * mm});
    }
    return out;
}

// The words with this text, in the order pdftotext gives them.
inline std::vector<PdfWord> findWords(const std::vector<PdfWord>& all, const std::string& text)
{
    std::vector<PdfWord> out;
    for (const auto& w : all)
        if (w.text == text) out.push_back(w);
    return out;
}

inline std::string pdfText(const std::filesystem::path& pdf)
{
    return runCommand("pdftotext -layout '" + pdf.string() + "' -");
}


// A line of pdfinfo ("Pages", "Title"), or "<absent>".
inline std::string pdfInfo(const std::filesystem::path& pdf, const std::string& key)
{
    const std::string all = runCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    std::smatch m;
    return std::regex_search(all, m, std::regex("(^|\n)" + key + ":[ \t]*([^\n]*)")) ? std::string(m[2])
                                                                                       : "<absent>";
}

inline int pdfPageCount(const std::filesystem::path& pdf)
{
    const std::string pages = pdfInfo(pdf, "Pages");
    return pages == "<absent>" ? 0 : std::stoi(pages);
}

// The margins (millimetres) are where the printable area begins.
struct PdfPrinter {
    explicit PdfPrinter(const std::filesystem::path& file, QMarginsF margins = {}) : printer(QPrinter::HighResolution)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(margins, QPageLayout::Millimeter);
    }
    QPrinter printer;
};

} // namespace rr::test
