#pragma once
// The position printer: prints one page, as one print job, from an XML layout whose items are
// texts placed at whole-millimetre positions from the top left of the printable area.
//
// The layout: the root's attributes numeFont (font family), marimeFont (size in whole points)
// and numeDocument (the print job's name); each child element of the root is an item with the
// attributes nume (the text printed), campdb (the field of the data source's current record
// printed instead of nume when a data source is set), pozitiex and pozitiey (millimetres of
// the text's top-left corner). An item that cannot be printed ends the page with the message
// "Documentul nu este tiparit in intregime"; what was drawn before it still comes out.
//
// Configure opens the row-entry form over the layout, where the user types the positions.

#include "controls/PagePrinter.h"

namespace rr::data {
class DataSource;
}

namespace rr::controls {

class TTiparitoru : public PagePrinter {
public:
    // When set, every item prints the field named by its campdb from the current record of the
    // source's dataset (not owned).
    rr::data::DataSource* DataSource = nullptr;

    // Opens the row-entry form over XMLDataFile, modally; without a file, says so.
    void Configure();

    // Prints the page. Failures are reported through the dialog service. Returns whether a
    // print job was run (false when the layout could not be read, the dialog was cancelled or
    // the printer could not be used).
    bool Print();
};

} // namespace rr::controls
