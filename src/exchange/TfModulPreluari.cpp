#include "exchange/TfModulPreluari.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "exchange/OrbenTakeover.h"
#include "shell/Dialogs.h"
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
    addButton("2", "Preluare SALARII", {});
    addButton("3", "Preluare Orben SCOLI-Vorna", {});
    addButton("4", "Preluare din FF", {});
    addButton("5", "Incarca schema sporuri invatamant", {});
    addButton("6", "Preluare Orben - CAR", {});
    addButton("7", "Incarca schema Orben CAR", {});
    addButton("8", "Preluare Orben buget (Primaria)", {});
    addButton("9", "Incarca schema sporuri buget", {});
    addButton("A", "Preluare Orben - spitale", {});
    addButton("B", "Incarca schema Orben spitale", {});
    addButton("C", "Verifica preluare CM", {});
    addButton("D", "Corectare date", {});
    addButton("E", "Preluare luna precedenta", {});
    addButton("F", "FF &arhiva", {});
    addButton("G", "Venit brut arhiva", {});
    addButton("H", "Validare sporuri 2010", {});
    addButton(QString(), QString(), {})->hide();
    addButton("J", "Validare Salbaza 2009", {});
    addButton(QString(), QString(), {})->hide();

    pb_ = new QProgressBar(this);
    pb_->setObjectName("pb");
    pb_->setTextVisible(false);
    pb_->setRange(0, 100);
    pb_->hide();

    askFolder = [this] { return rr::AskFolder(this).value_or(std::string()); };
    endProgram = [] { QCoreApplication::exit(0); };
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
    const std::string folder = askFolder ? askFolder() : std::string();
    if (folder.empty()) return;

    // Read whole and checked before anything changes.
    OrbenFolder files;
    try {
        files = ReadOrbenFolder(folder, OrbenCodePage(dm_));
    } catch (const OrbenFileError& e) {
        rr::dialogs().warning(e.what(), "ATENTIE!");
        return;
    }
    if (!files.notes.empty()) {
        std::string text = "Nu se preiau asa cum sunt:\n";
        for (const auto& n : files.notes) text += n + "\n";
        text += "\nContinuati preluarea?";
        if (!rr::dialogs().askYesNo(text, "ATENTIE!")) return;
    }

    // The form covered, hot keys too, while the bar advances.
    setEnabled(false);
    pb_->setRange(0, std::max<int>(1, int(files.persons.size())));
    pb_->setValue(0);
    pb_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string failure;
    try {
        TakeOverOrben(dm_, files, [this](int done, int total) {
            pb_->setMaximum(std::max(1, total));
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
        return;
    }
    // Committed: the datasets stay bound to the period that was open, so the program ends.
    rr::dialogs().information(kRestartNeeded, "ATENTIE!");
    if (endProgram) endProgram();
}

} // namespace rr::exchange
