// mirabec, the payroll program: the process entry. It fixes the program's number and date
// formats, creates the main window (whose first show runs the start-up), runs the main loop
// and, after it, starts the program that the live update left behind.

#include "apps/mirabec/EveryForm.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"
#include "shell/Startup.h"
#include "shell/ui/GuardedApplication.h"
#include "ground/ui/MessageBoxDialogs.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/Tfofo.h"
#include "admin/PrivateFolder.h"
#include "declarations/d112/DeclarationFiles.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>

#include <cstring>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    // --home FOLDER: the installation folder (salarii.xml, app.ini, update.xml, data, rapoarte).
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--home") == 0) rr::setInstallationDir(argv[i + 1]);

    rr::GuardedApplication app(argc, argv);
    rr::Program& prg = rr::program();
    const QLocale system = QLocale::system();
    prg.separatorZecimalSistem = system.decimalPoint();
    prg.formatDataScurtSistem = system.dateFormat(QLocale::ShortFormat);
    prg.separatorDataSistem = QString::fromStdString(rr::shell::DateSeparatorOf(prg.formatDataScurtSistem.toStdString()));
    // The program's own formats: "." for decimals, d/m/yyyy for dates.
    QLocale::setDefault(QLocale::c());
    // The program's name (the task bar's and the captions of messages that have none); no
    // display name, which the windowing system would append to every window's title.
    QApplication::setApplicationName("Pellicor Home");
    prg.installationFolder = rr::installationDir();

    // The clear copies of a company that a killed backup or restore left behind go first.
    rr::admin::RemoveAbandonedRuns();
    // And the half-written archives of a killed backup in the user's backup folder.
    rr::admin::RemoveAbandonedArchives((std::filesystem::path(rr::userDataDir()) / "backup").string());
    // And the declaration files a killed save left under their temporary names.
    rr::declarations::d112::RemoveAbandonedDeclarationTemporaries();

    rr::MessageBoxDialogs messages;
    rr::setDialogService(&messages);
    rr::apps::RegisterEveryForm();
    prg.coverForm = [](QWidget* form) { rr::preview::ShowOverForm(rr::preview::Overlay(), form); };
    prg.uncoverForm = [](QWidget* form) { rr::preview::HideOverForm(rr::preview::Overlay(), form); };

    int status = 0;
    {
        rr::TfMain main;
        prg.fMain = &main;
        messages.setParent(&main);
        main.showMaximized();
        status = app.exec();
        prg.fMain = nullptr;
    }
    prg.modules.reset();

    // The program the live update left to run after the end, with its arguments (no shell).
    std::string after = prg.programDupaIesire;
    while (!after.empty() && after.back() == ' ') after.pop_back();
    while (!after.empty() && after.front() == ' ') after.erase(after.begin());
    if (!after.empty()) {
        QStringList args;
        for (const auto& a : prg.parametriDupaIesire) args << QString::fromStdString(a);
        QProcess::startDetached(QString::fromStdString(after), args);
    }
    (void)status;
    return 0;
}
