#include "exchange/AttendanceExchangeCommands.h"

#include "attendance/AttendanceSheet.h"
#include "attendance/TfMeniuPrezenta.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "exchange/AttendanceFiles.h"
#include "ground/Dialogs.h"
#include "shell/ui/FileDialogs.h"
#include "shell/ui/Program.h"

#include <QDir>
#include <QGuiApplication>

#include <functional>

namespace rr::exchange {

namespace {

// The folder the dialogs open in.
QString StartFolder()
{
#ifdef _WIN32
    return "c:\\";
#else
    return QDir::homePath();
#endif
}

// Runs a step under the hourglass; its refusal is shown as an error, its outcome as a message.
void Run(const std::function<std::string()>& step)
{
    std::string message;
    bool failed = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        message = step();
    } catch (const std::exception& e) {
        message = e.what();
        failed = true;
    }
    QGuiApplication::restoreOverrideCursor();
    if (failed) rr::dialogs().error(message, "Eroare");
    else if (!message.empty()) rr::dialogs().information(message);
}

} // namespace

void ExportPersons(rr::data::Tdm& dm, TfMeniuPrezenta* menu)
{
    const QString folder = rr::ExistingFolder(menu, "Alegeti directorul", StartFolder());
    if (folder.isEmpty()) return;
    const std::vector<long long> ids = menu ? menu->ShownRowIds() : std::vector<long long>{};
    std::string separator = rr::program().separatorZecimalSistem.toStdString();
    if (separator.empty()) separator = ".";
    Run([&] {
        const auto outcome = ExportAttendanceSheet(dm, folder.toStdString(), ids, separator);
        return "Au fost scrise " + std::to_string(outcome.rows) + " randuri in " + outcome.sheetPath + " si " +
               std::to_string(outcome.holidays) + " zile de sarbatoare in " + outcome.holidaysPath + ".";
    });
}

void ImportHours(rr::data::Tdm& dm, TfMeniuPrezenta* menu)
{
    if (rr::data::IsVisitor(dm)) {
        rr::dialogs().information(rr::attendance::kSheetNoRights);
        return;
    }
    if (!rr::dialogs().askYesNo("Doriti PRELUAREA datelor din fisier?", "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo("Se vor sterge orele introduse in prezent !!!", "ATENTIE!")) return;
    const QString file = rr::OpenFileName(menu, "Alegeti fisierul completat", StartFolder());
    if (file.isEmpty()) return;
    Run([&] { return HoursImportSummary(ImportCompletedSheet(dm, file.toStdString())); });
}

void ExportHoursCount(rr::data::Tdm& dm, TfMeniuPrezenta* menu)
{
    if (!dm.Corvela) return;
    if (!rr::dialogs().askYesNo("Exportati numarul de ore?", "ATENTIE!")) return;
    const QString folder = rr::ExistingFolder(menu, "Alegeti directorul", StartFolder());
    if (folder.isEmpty()) return;
    Run([&] {
        const int n = ExportHoursTable(dm, folder.toStdString(), HoursTableTemplate(dm));
        return "Au fost scrise " + std::to_string(n) + " randuri in " +
               QDir(folder).filePath(kHoursTableName).toStdString() + ".";
    });
}

} // namespace rr::exchange
