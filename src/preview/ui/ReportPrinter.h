#pragma once
// Printing a report through QPrinter: the system's printer or a PDF file, as the report's
// print settings say, and the print dialog whose choices (printer or file, copies, page range,
// paper and orientation) the settings keep for the report's next print.

class QPrinter;
class QWidget;

namespace rr::preview {

class Report;
struct PrintSettings;

// Sets the printer up from the report's print settings: the sheets of the settings' paper and
// orientation, or else of the report's page.
void configurePrinter(QPrinter& printer, Report& report);

// Prints the pages of the settings' range, the settings' number of copies (collated when asked),
// with a progress window for long prints. A page larger than the sheet is drawn smaller to fit
// it, from the sheet's top left corner. Prepares the report first when it has no pages.
// Returns false (after telling the user) when the printer cannot be used.
bool PrintReport(Report& report, QWidget* parent = nullptr);

// The print dialog (printer or file, copies, page range, and in its properties the paper and
// the orientation); an accepted dialog writes its choices into the report's print settings.
// Returns whether it was accepted.
bool PrinterSetupReport(Report& report, QWidget* parent = nullptr);

// What an accepted print dialog chose, kept in the settings: paper, orientation, copies,
// collation and page range (the printer or the file is the caller's to keep).
void keepPrintChoices(const QPrinter& printer, PrintSettings& settings);

} // namespace rr::preview
