#pragma once
// Draws prepared pages with QPainter: on the preview's page widget, on a printer, into a PDF.

#include "preview/ReportLayout.h"

#include <QFont>
#include <QPointF>
#include <QString>

#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace rr::preview {

// The Qt font of a font spec at the given point size (the family's kind as a fallback hint).
QFont qtFont(const FontSpec& spec, double pointSize);

// The paper size and orientation of a prepared report for a paged device (QPdfWriter, QPrinter).
void applyPageLayout(QPagedPaintDevice& device, const PageSetup& page);

// Draws page pageIndex (0-based) with the paper's top left corner at origin; scale is device
// pixels per millimetre.
void renderPage(QPainter& painter, const PreparedReport& report, int pageIndex, double scale, QPointF origin = {});

// Draws the given pages (0-based) one per sheet on a paged device that the painter is open on.
void renderPages(QPainter& painter, QPagedPaintDevice& device, const PreparedReport& report,
                 const std::vector<int>& pages);

// Writes every page into a PDF file; throws std::runtime_error when the file cannot be written.
void writePdfFile(const PreparedReport& report, const QString& path, const QString& title = {});

} // namespace rr::preview
