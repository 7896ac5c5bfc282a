#include "exchange/TfModulPreluari.h"

#include "controls/TVeskoButton.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "exchange/BonusSchemes.h"
#include "exchange/OrbenTakeover.h"
#include "exchange/PayRepairs.h"
#include "exchange/SchoolsTakeover.h"
#include "exchange/PreviousMonthTakeover.h"
#include "exchange/TaxCardTakeover.h"
#include "exchange/TimpraTakeover.h"
#include "payroll/PayRunRules.h"
#include "payroll/PayrunOperations.h"
#include "payroll/PayrunOperationsForms.h"
#include "ground/ui/TfCereValoare.h"
#include "preview/ui/TfAsteptati.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/Tfofo.h"
#include "shell/ui/MonthPickerForms.h"
#include "shell/ui/Program.h"
#include "controls/VeskoGrid.h"
#include "ground/Dialogs.h"
#include "shell/ui/FileDialogs.h"
#include "shell/ui/ShowForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressBar>
#include <QResizeEvent>

namespace rr::exchange {

namespace {
constexpr int kTopStrip = 24;
} // namespace

TfModulPreluari::TfModulPreluari(rr::data::Tdm& dm, QWidget* parent) : MenuForm("Preluari", 4, parent), dm_(dm)
{
    setObjectName("fModulPreluari");
    // Row by row, as the hot keys run; the fifth row has no button in its second and fourth
    // places.
    addButton("1", "Preluare Orben ", [this] { takeOverOrben(); });
    addButton("2", "Preluare SALARII", [this] { takeOverTimpra(); });
    addButton("3", "Preluare Orben SCOLI-Vorna", [this] { takeOverSchools(); });
    addButton("4", "Preluare din FF", [this] { takeOverTaxCards(); });
    addButton("5", "Incarca schema sporuri invatamant", [this] { loadBonusScheme(int(BonusScheme::Education)); });
    addButton("6", "Preluare Orben - CAR", {});
    addButton("7", "Incarca schema Orben CAR", [this] { loadBonusScheme(int(BonusScheme::MutualAidFund)); });
    addButton("8", "Preluare Orben buget (Primaria)", {});
    addButton("9", "Incarca schema sporuri buget", [this] { loadBonusScheme(int(BonusScheme::Budget)); });
    addButton("A", "Preluare Orben - spitale", {});
    addButton("B", "Incarca schema Orben spitale", [this] { loadBonusScheme(int(BonusScheme::Hospital)); });
    addButton("C", "Verifica preluare CM", [this] { repair(kCheckSickPayQuestion, [this] { CheckSickPayBases(dm_); }); });
    addButton("D", "Corectare date", {});
    addButton("E", "Preluare luna precedenta", [this] { takePreviousMonth(); });
    addButton("F", "FF &arhiva", [this] { takeOverSchoolsArchives(); });
    addButton("G", "Venit brut arhiva", {});
    addButton("H", "Validare sporuri 2010", [this] {
        // Another working year: nothing, not even the question.
        if (!BonusValidationApplies(dm_)) return;
        repair(kValidateBonusesQuestion, [this] { ValidateBonuses2010(dm_); });
    });
    addButton(QString(), QString(), {})->hide();
    addButton("J", "Validare Salbaza 2009", [this] { repair(kCopyBase2009Question, [this] { CopyBaseSalary2009(dm_); }); });
    addButton(QString(), QString(), {})->hide();

    pb_ = new QProgressBar(this);
    pb_->setObjectName("pb");
    pb_->setTextVisible(false);
    pb_->setRange(0, 100);
    pb_->hide();

    askFolder = [this](const std::string&) { return rr::AskFolder(this).value_or(std::string()); };
    askFile = [this] { return rr::OpenFileName(this, "Preluare din FF", "c:\\").toStdString(); };
    endProgram = [] { QCoreApplication::exit(0); };
    askMonth = [this]() -> std::optional<int> {
        rr::TfCereValoare*& prompt = rr::payroll::payrunOperationForms().fCereValoare;
        // Created at start-up; made here (for the program's lifetime) where it was not.
        if (!prompt) prompt = new rr::TfCereValoare(rr::payroll::WorkingMonthOf(dm_), nullptr);
        prompt->LeaveDaysMode = 0;
        prompt->WorkedDaysMode = false;
        prompt->MonthMode = 1;
        const bool ok = rr::ShowFormModal(*prompt) == QDialog::Accepted;
        prompt->MonthMode = 0;
        if (!ok) return std::nullopt;
        return prompt->value();
    };
    pickEarlierPeriod = [this]() -> std::optional<Period> {
        rr::TfSelLunaPrecedenta* picker = rr::program().fSelLunaPrecedenta;
        if (!picker) return std::nullopt;
        picker->perioadeUlterioare = false;
        const bool ok = rr::ShowFormModal(*picker) == QDialog::Accepted && dm_.qManevra2.active() && !dm_.qManevra2.isEmpty();
        std::optional<Period> chosen;
        if (ok)
            chosen = Period{dm_.qManevra2.field("nume").asString(), dm_.qManevra2.field("luna").asInteger(),
                            dm_.qManevra2.field("anul").asInteger()};
        dm_.qManevra2.close();
        return chosen;
    };
}

void TfModulPreluari::resizeEvent(QResizeEvent* event)
{
    MenuForm::resizeEvent(event);
    pb_->setGeometry(0, kTopStrip, width(), 5);
}

void TfModulPreluari::takeOverOrben()
{
    if (!rr::dialogs().askYesNo(kOrbenFirstQuestion, "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo(kOrbenSecondQuestion, "ATENTIE!")) return;
    const std::string folder = askFolder ? askFolder(kFolderStart) : std::string();
    if (folder.empty()) return;

    // Read whole and checked before anything changes.
    OrbenFolder files;
    try {
        files = ReadOrbenFolder(folder, OrbenCodePage(dm_));
    } catch (const OrbenFileError& e) {
        rr::dialogs().warning(e.what(), "ATENTIE!");
        return;
    }
    runWholeCompany(files.notes, int(files.persons.size()),
                    [&](const std::function<void(int, int)>& progress) { TakeOverOrben(dm_, files, progress); });
}

void TfModulPreluari::takeOverTimpra()
{
    if (!rr::dialogs().askYesNo(kTimpraFirstQuestion, "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo(kOrbenSecondQuestion, "ATENTIE!")) return;
    const std::string folder = askFolder ? askFolder(kTimpraFolderStart) : std::string();
    if (folder.empty()) return;
    // Both answers go on: OK takes the bonuses too.
    const bool bonuses = rr::dialogs().askYesNo(kTimpraBonusQuestion, "ATENTIE!");

    TimpraFolder files;
    try {
        files = ReadTimpraFolder(folder, bonuses, OrbenCodePage(dm_));
    } catch (const OrbenFileError& e) {
        rr::dialogs().warning(e.what(), "ATENTIE!");
        return;
    }
    runWholeCompany(files.notes, int(files.persons.size()),
                    [&](const std::function<void(int, int)>& progress) { TakeOverTimpra(dm_, files, progress); });
}

void TfModulPreluari::takeOverSchools()
{
    if (!rr::dialogs().askYesNo(kSchoolsFirstQuestion, "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo(kOrbenSecondQuestion, "ATENTIE!")) return;
    const std::string folder = askFolder ? askFolder(kSchoolsFolderStart) : std::string();
    if (folder.empty()) return;

    SchoolsFolder files;
    try {
        files = ReadSchoolsFolder(folder, OrbenCodePage(dm_));
    } catch (const OrbenFileError& e) {
        rr::dialogs().warning(e.what(), "ATENTIE!");
        return;
    }
    runWholeCompany(files.notes, int(files.persons.size()),
                    [&](const std::function<void(int, int)>& progress) { TakeOverSchools(dm_, files, progress); });
}

void TfModulPreluari::takeOverSchoolsArchives()
{
    if (!rr::dialogs().askYesNo(kArchivesFirstQuestion, "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo(kArchivesSecondQuestion, "ATENTIE!")) return;
    const std::string folder = askFolder ? askFolder(kSchoolsFolderStart) : std::string();
    if (folder.empty()) return;
    const std::optional<int> upTo = askMonth ? askMonth() : std::nullopt;
    if (!upTo) return;

    SchoolsArchiveFolder files;
    try {
        files = ReadSchoolsArchives(folder, *upTo, OrbenCodePage(dm_));
    } catch (const OrbenFileError& e) {
        rr::dialogs().warning(e.what(), "ATENTIE!");
        return;
    }
    SchoolsArchivesResult result;
    runWholeCompany(files.notes, int(files.persons.size()), [&](const std::function<void(int, int)>& progress) {
        result = TakeOverSchoolsArchives(dm_, files, progress);
        if (!result.notes.empty()) {
            std::string text;
            for (const auto& n : result.notes) text += n + "\n";
            rr::dialogs().information(text);
        }
    });
}

void TfModulPreluari::loadBonusScheme(int which)
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    const auto scheme = BonusScheme(which);
    if (!rr::dialogs().askYesNo(BonusSchemeOf(scheme).question, "ATENTIE!")) return;
    try {
        if (auto refusal = BonusSchemeRefusal(dm_, scheme)) {
            rr::dialogs().information(*refusal);
            return;
        }
        LoadBonusScheme(dm_, scheme);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what(), "ATENTIE!");
    }
}

void TfModulPreluari::repair(const char* question, const std::function<void()>& work)
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo(question, "ATENTIE!")) return;
    std::string failure;
    {
        // The wait window comes down on every way out.
        rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
        try {
            work();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) rr::dialogs().error("Corectarea nu s-a facut; datele au ramas neschimbate.\n" + failure, "ATENTIE!");
}

void TfModulPreluari::runWholeCompany(const std::vector<std::string>& notes, int persons,
                                      const std::function<void(const std::function<void(int, int)>&)>& write)
{
    if (!notes.empty()) {
        std::string text = "Nu se preiau asa cum sunt:\n";
        for (const auto& n : notes) text += n + "\n";
        text += "\nContinuati preluarea?";
        if (!rr::dialogs().askYesNo(text, "ATENTIE!")) return;
    }
    runTakeover(persons, write);
}

bool TfModulPreluari::runTakeover(int total, const std::function<void(const TakeoverProgress&)>& work)
{
    // The form covered, hot keys too, while the bar advances.
    setEnabled(false);
    pb_->setRange(0, std::max(1, total));
    pb_->setValue(0);
    pb_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string failure;
    try {
        work([this](int done, int all) {
            pb_->setMaximum(std::max(1, all));
            pb_->setValue(done);
            if (done % 50 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        failure = e.what();
    }
    QApplication::restoreOverrideCursor();
    pb_->hide();
    setEnabled(true);
    if (!failure.empty()) {
        rr::dialogs().error(failure, "ATENTIE!");
        return false;
    }
    // Committed: the datasets stay bound to the period that was open, so the program ends.
    rr::dialogs().information(kRestartNeeded, "ATENTIE!");
    if (endProgram) endProgram();
    return true;
}

void TfModulPreluari::takeOverTaxCards()
{
    if (!rr::dialogs().askYesNo(kTaxCardFirstQuestion, "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo(kTaxCardSecondQuestion, "ATENTIE!")) return;
    const std::string file = askFile ? askFile() : std::string();
    if (file.empty()) return;
    // Read whole and checked before anything changes.
    std::vector<TaxCard> cards;
    try {
        cards = ReadTaxCardFile(file);
    } catch (const std::exception& e) {
        rr::dialogs().warning(e.what(), "ATENTIE!");
        return;
    }
    runTakeover(int(cards.size()), [&](const TakeoverProgress& progress) { TakeOverTaxCards(dm_, cards, progress); });
}

void TfModulPreluari::takePreviousMonth()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    const auto period = pickEarlierPeriod ? pickEarlierPeriod() : std::nullopt;
    if (!period) return;
    const std::string month = period->luna >= 1 && period->luna <= 12 ? dm_.numeLuni[size_t(period->luna)] : std::string();
    if (!rr::dialogs().askYesNo("Doriti preluarea datelor din " + month + " " + std::to_string(period->anul) + " ?",
                                "ATENTIE!"))
        return;
    if (!rr::payroll::SecondCompanySchema(dm_.db, period->schema)) {
        rr::dialogs().error(kPreviousMonthSourceRefused, "ATENTIE!");
        return;
    }
    std::string failure;
    PreviousMonthResult result;
    {
        // The form covered by the busy overlay, the bar advancing, until every way out.
        rr::preview::OverForm overlay(rr::preview::Overlay(), this);
        pb_->setValue(0);
        pb_->show();
        try {
            result = TakePreviousMonth(dm_, period->schema, [this](int done, int total) {
                pb_->setMaximum(std::max(1, total));
                pb_->setValue(done);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        } catch (const std::exception& e) {
            failure = e.what();
        }
        pb_->hide();
    }
    for (rr::data::Dataset* ds : {static_cast<rr::data::Dataset*>(&dm_.tSalarizare), static_cast<rr::data::Dataset*>(&dm_.tBazaCm)})
        try {
            if (ds->active()) ds->refresh();
        } catch (const std::exception&) {
        }
    if (!failure.empty()) {
        rr::dialogs().error("Preluarea nu s-a facut; datele au ramas neschimbate.\n" + failure, "ATENTIE!");
        return;
    }
    if (!result.notes.empty()) {
        std::string text;
        for (const auto& n : result.notes) text += n + "\n";
        rr::dialogs().information(text);
    }
}

} // namespace rr::exchange
