#pragma once
// The attendance sheet's commands that reach the time system and the exchange files: the
// checks after the anomaly filter (TfIntrebareCorvela), the cause picker of the listing by cause
// (TfSelCausale), and the menu's "Export persoane", "Import ore", "Export numar ore" and "Listare
// prezenta /causal". The sheet's options menu lives below, in attendance, and is given these
// commands here when the forms are created (its buttons enable only once they are given).

namespace rr::exchange {

class TfIntrebareCorvela;
class TfSelCausale;

struct AttendanceSheetExchangeForms {
    TfIntrebareCorvela* fIntrebareCorvela = nullptr; // the checks after the anomaly filter (Corvela)
    TfSelCausale* fSelCausale = nullptr;             // the cause picker of the listing by cause
};

AttendanceSheetExchangeForms& attendanceSheetExchangeForms();

// Registers the two forms (creation orders 4298, 4299, after the sheet's own) and gives the
// sheet's options menu its exchange commands.
void RegisterAttendanceSheetExchangeForms();

} // namespace rr::exchange
