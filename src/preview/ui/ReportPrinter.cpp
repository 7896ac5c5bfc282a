#include "preview/ui/ReportPrinter.h"

#include "preview/Report.h"
#include "preview/ReportRenderer.h"
#include "ground/Dialogs.h"
#include "ground/ui/RomanianTexts.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

#include <algorithm>

namespace rr::preview {

void configurePrinter(QPrinter& printer, Report& report)
{
    const PrintSettings& s = report.printSettings();
    if (!s.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(s.outputFile));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!s.printerName.empty()) printer.setPrinterName(QString::fromStdString(s.printerName));
    }
    printer.setFullPage(true);
    applyPageLayout(printer, report.page());
    if ((s.paperWidth > 0 && s.paperHeight > 0) || s.orientation) {
        const PageSetup& page = report.page();
        const QSizeF paper = s.paperWidth > 0 && s.paperHeight > 0
                                 ? QSizeF(s.paperWidth, s.paperHeight)
                                 : QSizeF(std::min(page.width(), page.height()), std::max(page.width(), page.height()));
        const Orientation o = s.orientation.value_or(page.orientation);
        printer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Millimeter),
                                          o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    }
    printer.setCopyCount(std::max(1, s.copies));
    printer.setCollateCopies(s.collate);
    printer.setDocName(QString::fromStdString(report.name()));
    if (s.fromPage > 0 || s.toPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(std::max(1, s.fromPage), std::max(std::max(1, s.fromPage), s.toPage));
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
}

bool PrintReport(Report& report, QWidget* parent)
{
    const PreparedReport& pages = report.prepared() ? *report.prepared() : report.prepare();
    if (pages.pageCount() == 0) return true;
    const PrintSettings& s = report.printSettings();
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer, report);

    const int from = std::clamp(s.fromPage > 0 ? s.fromPage : 1, 1, pages.pageCount());
    const int to = std::clamp(s.toPage > 0 ? s.toPage : pages.pageCount(), from, pages.pageCount());
    // A printer that makes copies itself gets each page once; otherwise the copies are sent.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, s.copies);
    std::vector<int> order;
    if (s.collate || copies == 1) {
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p) order.push_back(p - 1);
    } else {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c) order.push_back(p - 1);
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        rr::dialogs().error("Imprimanta nu poate fi folosita: " + printer.printerName().toStdString());
        return false;
    }
    QProgressDialog progress(parent);
    progress.setWindowTitle(QStringLiteral("Tiparire"));
    progress.setCancelButton(nullptr);
    progress.setRange(0, int(order.size()));
    progress.setMinimumDuration(800);
    // A page larger than the sheet is made smaller to fit it, never larger.
    const QRectF sheet = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const double fit = std::min({1.0, sheet.width() / pages.page.width(), sheet.height() / pages.page.height()});
    const double scale = printer.logicalDpiX() / 25.4 * fit;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i) printer.newPage();
        renderPage(painter, pages, order[i], scale);
        progress.setLabelText(QStringLiteral("pagina %1 din %2").arg(order[i] + 1).arg(pages.pageCount()));
        progress.setValue(int(i + 1));
    }
    painter.end();
    return true;
}

void keepPrintChoices(const QPrinter& printer, PrintSettings& s)
{
    const QPageLayout sheets = printer.pageLayout();
    const QSizeF paper = sheets.pageSize().size(QPageSize::Millimeter);
    s.paperWidth = std::min(paper.width(), paper.height());
    s.paperHeight = std::max(paper.width(), paper.height());
    s.orientation = sheets.orientation() == QPageLayout::Landscape ? Orientation::Landscape : Orientation::Portrait;
    s.copies = std::max(1, printer.copyCount());
    s.collate = printer.collateCopies();
    if (printer.printRange() == QPrinter::PageRange) {
        s.fromPage = printer.fromPage();
        s.toPage = printer.toPage();
    } else {
        s.fromPage = s.toPage = 0;
    }
}

bool PrinterSetupReport(Report& report, QWidget* parent)
{
    if (!report.prepared()) report.prepare();
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer, report);
    InstallRomanianTexts();
    QPrintDialog dialog(&printer, parent);
    PrepareStandardDialog(dialog);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, std::max(1, report.pageCount()));
    if (dialog.exec() != QDialog::Accepted) return false;
    PrintSettings& s = report.printSettings();
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        s.outputFile = printer.outputFileName().toStdString();
    } else {
        s.outputFile.clear();
        s.printerName = printer.printerName().toStdString();
    }
    keepPrintChoices(printer, s);
    return true;
}

} // namespace rr::preview
