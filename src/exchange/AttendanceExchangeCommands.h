#pragma once
// The attendance-sheet menu's exchange files, the window layer: "Export persoane" (the folder,
// then the sheet file and Sarbatori.txt of the shown rows), "Import ore" (the two questions,
// the completed file, then its rows; the sheet shows them) and, under the Corvela switch,
// "Export numar ore" (the question, the folder, then ore.dbf of the month's rows). The files
// themselves are AttendanceFiles.h; each command shows its outcome or its refusal.

class QWidget;

namespace rr::data { class Tdm; }
namespace rr::attendance { class TfMeniuPrezenta; }

namespace rr::exchange {

using rr::attendance::TfMeniuPrezenta;

void ExportPersons(rr::data::Tdm& dm, TfMeniuPrezenta* menu);
void ImportHours(rr::data::Tdm& dm, TfMeniuPrezenta* menu);
void ExportHoursCount(rr::data::Tdm& dm, TfMeniuPrezenta* menu);

} // namespace rr::exchange
