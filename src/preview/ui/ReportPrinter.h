#pragma once
// Printing a report through QPrinter: the system's printer or a PDF file, as the report's
// print settings say, and the print dialog whose choices the settings keep for the next print.

class QPrinter;
class QWidget;

namespace rr::preview {

class Report;

// Sets the printer up from the report's print settings and page (paper, orientation).
void configurePrinter(QPrinter& printer, Report& report);

// Prints the pages of the settings' range, the settings' number of copies (collated when asked),
// with a progress window for long prints. Prepares the report first when it has no pages.
// Returns false (after telling the user) when the printer cannot be used.
bool PrintReport(Report& report, QWidget* parent = nullptr);

// The print dialog (printer or file, copies, page range); an accepted dialog writes its
// choices into the report's print settings. Returns whether it was accepted.
bool PrinterSetupReport(Report& report, QWidget* parent = nullptr);

} // namespace rr::preview
