#pragma once
// Where the tests of the printed forms put their PDFs and pictures (RIRADUR_SCREENSHOTS, or
// statements-output in the test's folder), and a page of a laid-out report saved as a PNG
// there, four pixels a millimetre.

#include "preview/Report.h"
#include "preview/ReportRenderer.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace rr::test {

inline std::filesystem::path StatementOutputFolder()
{
    const char* shots = std::getenv("RIRADUR_SCREENSHOTS");
    std::filesystem::path dir = shots && *shots ? std::filesystem::path(shots)
                                                : std::filesystem::current_path() / "statements-output";
    std::filesystem::create_directories(dir);
    return dir;
}

// False when the report was not laid out or the file was not written.
inline bool SaveReportPng(const rr::preview::Report& report, const std::string& name, int page = 0)
{
    const auto* prepared = report.prepared();
    if (!prepared) return false;
    const double scale = 4;
    QImage image(int(report.page().width() * scale), int(report.page().height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    rr::preview::renderPage(painter, *prepared, page, scale);
    painter.end();
    return image.save(QString::fromStdString((StatementOutputFolder() / (name + ".png")).string()));
}

} // namespace rr::test
