#include "controls/PagePrinter.h"

#include "ground/Dialogs.h"

#include <QLocale>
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
    if (printDialog) return printDialog(pr);
    // As the program's other print dialogs: its texts are the program's Romanian ones (installed
    // with the dialog service at the start), its numbers and dates in the Romanian locale.
    QPrintDialog dialog(&pr);
    dialog.setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace rr::controls
