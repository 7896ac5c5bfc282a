#include "controls/PagePrinter.h"

#include "shell/Dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace rr::controls {

PagePrinter::PagePrinter() = default;
PagePrinter::~PagePrinter() = default;

QPrinter& PagePrinter::printer()
{
    if (printer_) return *printer_;
    if (!own_) own_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *own_;
}

bool PagePrinter::startPage(pugi::xml_document& doc)
{
    if (XMLDataFile.empty() || !doc.load_file(XMLDataFile.c_str())) {
        dialogs().error("Nu exista fisierul " + XMLDataFile);
        return false;
    }
    if (!ShowPrinterDialog) return true;
    QPrinter& pr = printer();
    return printDialog ? printDialog(pr) : QPrintDialog(&pr).exec() == QDialog::Accepted;
}

} // namespace rr::controls
