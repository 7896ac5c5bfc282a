#include "exchange/TfModule.h"

#include "controls/TVeskoButton.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "exchange/AttendanceImport.h"
#include "exchange/CarExchange.h"
#include "exchange/TextExports.h"
#include "exchange/Tfselcampuri.h"
#include "exchange/TfModulPreluari.h"
#include "exchange/TfPreluareDateExterne.h"
#include "exchange/PieceWorkImport.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAsteptati.h"
#include "shell/ui/FileDialogs.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/ReferenceForms.h"
#include "shell/ui/ShowForm.h"
#include "ground/Dialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace rr::exchange {

using rr::reference::WorkingPayRegime;

TfModule::TfModule(rr::data::Tdm& dm, Openers openers, QWidget* parent)
    : MenuForm("Module", 4, parent), dm_(dm), open_(std::move(openers))
{
    setObjectName("fModule");
    addButton("1", "Ajutor social", {});
    addButton("2", "Tichete", open_.tichete);
    addButton("3", "Export baza de date", [this] { exportDatabase(); });
    addButton("4", "Beneficiari sume din impozit", {});
    addButton("5", "Preluari", [this] { rr::ShowFormModal(*preluari_); });
    addButton("6", "Salariul 13", open_.sal13);
    addButton("7", "Carduri", open_.carduri);
    addButton("8", "Nomenclator functii", [this] {
        const int regime = WorkingPayRegime(dm_);
        if (regime == 1 || regime == 2 || regime == 6) {
            if (open_.grila) open_.grila();
        } else if (open_.functii) {
            open_.functii();
        }
    });
    addButton("9", "-", {});
    addButton("A", "Import date", [this] { rr::ShowFormModal(*preluareDate_); });
    addButton("B", "Tipuri personal", {});
    addButton("C", "Localitati", open_.localitati);
    addButton("D", "Export cumulat", [this] { exportCumulated(); });
    addButton("E", "Alti beneficiari de venit", open_.conventii);
    addButton("F", "Sectii conventii", open_.sectiiConventii);
    addButton("G", "Interfata CAR-Export", {});
    addButton("H", "Interfata CAR-Import", {});
    addButton("I", "Centre de cost", open_.centreCost);
    addButton("K", "Export contributii", [this] { exportContributions(); });
    onF11 = open_.meniuPersonal;
    fselcampuri_ = new Tfselcampuri(dm_, this);
    preluari_ = new TfModulPreluari(dm_, this);
    preluareDate_ = new TfPreluareDateExterne(dm_, this);
}

void TfModule::setDeductionPicker(std::function<std::optional<long long>()> pick)
{
    pickDeduction_ = std::move(pick);
    setAction(button("G"), pickDeduction_ ? std::function<void()>([this] { exportCar(); }) : std::function<void()>());
    setAction(button("H"), pickDeduction_ ? std::function<void()>([this] { importCar(); }) : std::function<void()>());
}

void TfModule::setAjutorSocialOpener(std::function<void()> open) { setAction(button("1"), std::move(open)); }

void TfModule::setTicheteOpener(std::function<void()> open)
{
    open_.tichete = open;
    setAction(button("2"), std::move(open));
}

void TfModule::setSal13Opener(std::function<void()> open)
{
    open_.sal13 = open;
    setAction(button("6"), std::move(open));
}

void TfModule::setConventionOpeners(std::function<void()> persons, std::function<void()> sections)
{
    open_.conventii = persons;
    open_.sectiiConventii = sections;
    setAction(button("E"), std::move(persons));
    setAction(button("F"), std::move(sections));
}

void TfModule::setBeneficiariOpener(std::function<void()> open) { setAction(button("4"), std::move(open)); }

void TfModule::setCarduriOpener(std::function<void()> open)
{
    open_.carduri = open;
    setAction(button("7"), std::move(open));
}

void TfModule::activated()
{
    // With the Corvela switch the two attendance buttons carry the imports from the time
    // system; without it button B opens the hierarchy steps.
    rr::TVeskoButton* b9 = button("9");
    rr::TVeskoButton* bB = button("B");
    if (dm_.Corvela) {
        b9->setCaption("Preluare min.dbf");
        setAction(b9, [this] { takePieceWork(); });
        bB->setCaption("Preluare prezenta");
        setAction(bB, [this] { takeAttendance(); });
    } else {
        b9->setCaption("-");
        setAction(b9, {});
        bB->setCaption("Tipuri personal");
        setAction(bB, open_.trepteIerarhice);
    }
    // "Nomenclator functii" opens the grid or the jobs editor, whichever this version has.
    const int regime = WorkingPayRegime(dm_);
    const bool grid = regime == 1 || regime == 2 || regime == 6;
    rr::TVeskoButton* b8 = button("8");
    const bool built = grid ? bool(open_.grila) : bool(open_.functii);
    b8->setEnabled(built);
    b8->setToolTip(built ? QString() : QString(kNotBuilt));
}

namespace {

// Runs an import under the hourglass and tells its outcome (or why nothing was changed).
void RunImport(const std::function<std::string()>& import)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::string message;
    bool failed = false;
    try {
        message = import();
    } catch (const std::exception& e) {
        message = e.what();
        failed = true;
    }
    QGuiApplication::restoreOverrideCursor();
    if (failed)
        rr::dialogs().error(message);
    else
        rr::dialogs().information(message);
}

// Runs an export under the wait window; its refusal or failure is shown, success says nothing.
void RunExport(const std::function<void()>& work)
{
    std::string failure;
    {
        rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
        try {
            work();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) rr::dialogs().error(failure, "Eroare");
}

// Lets the windows repaint after each section.
void Repaint(int, int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

void TfModule::exportDatabase()
{
    if (fselcampuri_->exec() != QDialog::Accepted) return;
    const auto folder = rr::AskFolder(this);
    if (!folder) return;
    RunExport([&] {
        const auto choice = ReadExportChoice(ExportIniPath(dm_.installationFolder));
        WriteExportFile(*folder, kDatabaseExportFile, DatabaseExportLines(dm_, choice, Repaint));
    });
}

void TfModule::exportCumulated()
{
    const auto folder = rr::AskFolder(this);
    if (!folder) return;
    RunExport([&] { WriteExportFile(*folder, kCumulatedExportFile, CumulatedExportLines(dm_, Repaint)); });
}

void TfModule::exportContributions()
{
    const auto folder = rr::AskFolder(this);
    if (!folder) return;
    RunExport([&] { WriteExportFile(*folder, kContributionsExportFile, ContributionsExportLines(dm_, Repaint)); });
}

void TfModule::exportCar()
{
    const auto deduction = pickDeduction_ ? pickDeduction_() : std::nullopt;
    if (!deduction) return;
    std::vector<std::string> lines;
    std::string failure;
    {
        rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
        try {
            lines = CarExportLines(dm_, *deduction);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) {
        rr::dialogs().error(failure, "Eroare");
        return;
    }
    const auto folder = rr::AskFolder(this);
    if (!folder) return;
    try {
        WriteExportFile(*folder, kCarFileName, lines);
    } catch (const std::exception&) {
        rr::dialogs().error(kExportSaveError, "Eroare");
    }
}

void TfModule::importCar()
{
    const auto deduction = pickDeduction_ ? pickDeduction_() : std::nullopt;
    if (!deduction) return;
    const QString file = rr::OpenFileName(this, "Fisierul CAR", QString());
    if (file.isEmpty()) return;
    std::string failure, message;
    {
        rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
        try {
            message = CarImportMessage(CarImport(dm_, *deduction, file.toStdString()));
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) rr::dialogs().error(failure, "Eroare");
    else if (!message.empty()) rr::dialogs().warning(message);
}

void TfModule::takePieceWork()
{
    if (!rr::dialogs().askYesNo("Preluati din min.dbf ?")) return;
    const bool recompute = rr::dialogs().askYesNo("Calculati randament ?");
    RunImport([&] { return PieceWorkSummary(ImportPieceWork(dm_, MinDbfFolder(dm_), recompute)); });
}

void TfModule::takeAttendance()
{
    if (!rr::dialogs().askYesNo("Preluati prezenta?")) return;
    // The CSV file, unless the Halvik switch lets the clerk choose the Access database.
    bool csv = true;
    if (dm_.Halvik) {
        rr::preview::TfAltaIntrebare* q = rr::preview::fAltaIntrebare;
        if (!q) return;
        q->clearItems();
        q->addItem("Preluare Wintime");
        q->addItem("Preluare Nettime");
        const int result = rr::ShowFormModal(*q);
        const int chosen = q->itemIndex();
        q->clearItems();
        if (result != rr::preview::TfAltaIntrebare::kOk) return;
        csv = chosen == 1;
    }
    if (csv)
        RunImport([this] { return ImportSummary(ImportAttendanceCsv(dm_, AttendanceCsvPath(dm_))); });
    else
        RunImport([this] {
            return ImportSummary(ImportAttendanceAccess(dm_, AttendanceAccessPath(dm_)));
        });
}

} // namespace rr::exchange
