#pragma once
// The template printer: prints one page, as one print job, from an XML layout that places
// literal texts, values of dataset fields and results of formulas at millimetre positions.
// The datasets a layout may name are the read-only queries of the data module given.
//
// The layout: the root's first child whose attribute "implicit" is true is printed; its
// children are groups, and their children are items with the attributes tip ("static" or
// "repetitiv"), pozx, pozy, lungime, latime (millimetres from the top left of the printable
// area), font, marimefont (points), db and campdb (a dataset and its field), text, formula,
// aliniereorizontala ("stanga", "centru", otherwise right) and aliniereverticala ("sus",
// otherwise bottom). A "repetitiv" item prints the field once per record, latime apart.
//
// Formulas (see Formula.h) see the fields through `dataset.field` (current record) and
// ~dataset.field~ (all records) as values, and keep their "$" variables from one item to the
// next on the same page. A formula that is not one prints " Formula << F >> este grestita !!";
// one whose computation fails prints nothing, and the message names it; the rest of the page
// goes on.

#include "controls/PagePrinter.h"

#include <string>

namespace rr::data {
class DataModule;
class Dataset;
}

namespace rr::controls {

class TFacturieru : public PagePrinter {
public:
    // The module whose read-only queries the layout names (not owned).
    rr::data::DataModule* DataModule = nullptr;

    // Prints one page. Failures are reported through the dialog service. Returns whether a
    // print job was run (false when the template could not be read or the dialog was
    // cancelled).
    bool Print();

    // The font height, in tenths of a millimetre, that a marimefont in points gives (the
    // character height, without the internal leading).
    static int fontHeight(double points);
};

} // namespace rr::controls
