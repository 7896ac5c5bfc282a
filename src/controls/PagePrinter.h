#pragma once
// What the printers of one page from an XML layout share: the layout file, the printer (a
// given one, or the component's own on the system's default printer) and the print dialog,
// whose Cancel stops the print.

#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

class QPrinter;

namespace rr::controls {

class PagePrinter {
public:
    PagePrinter();
    virtual ~PagePrinter();
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    bool ShowPrinterDialog = false;
    std::string XMLDataFile;

    // The printer used (not owned); without one, the component's own printer (the system's
    // default printer).
    void setPrinter(QPrinter* printer) { printer_ = printer; }
    QPrinter& printer();

    // Runs the print dialog over the printer and tells whether the user chose to print; the
    // default shows the standard print dialog. Cancel stops the print.
    std::function<bool(QPrinter&)> printDialog;

protected:
    // Reads the layout (a file that cannot be read is reported: "Nu exista fisierul ...") and,
    // when asked for, runs the print dialog. True when the page is to be printed.
    bool startPage(pugi::xml_document& doc);

private:
    std::unique_ptr<QPrinter> own_;
    QPrinter* printer_ = nullptr;
};

} // namespace rr::controls
