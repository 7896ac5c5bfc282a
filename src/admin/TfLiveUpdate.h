#pragma once
// The program updates seen by the user: the update form "Live Update" that shows the changes
// of the new version and, on "Descarca", turns into a progress strip while the setup is
// fetched and verified on a worker; and the controller that runs the update check on a
// worker once per run, 1000 ms after the first company opened, and acts on its result on the
// main thread (the form, or the forced-update question and stop).

#include "admin/UpdateProtocol.h"
#include "ground/ui/BaseDialog.h"

#include <QPointer>
#include <QTextBrowser>

#include <functional>
#include <memory>

class QThread;

namespace Ui {
class TfLiveUpdate;
}

namespace rr::data {
class Tdm;
}
namespace rr::preview {
class ReportRunner;
class TfAltaIntrebare;
}

namespace rr::admin {

// A text view that loads nothing: no image, no style sheet, no link is fetched or followed.
class OfflineBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class LiveUpdate;

class TfLiveUpdate : public rr::BaseDialog {
    Q_OBJECT
public:
    TfLiveUpdate(LiveUpdate& owner, QWidget* parent = nullptr);
    ~TfLiveUpdate() override;

    QString textDescriere;      // the change description, set before the form is shown
    int mainHeight = 0, mainWidth = 0;
    QWidget* mainWindow = nullptr;
    std::string fisierSetup;    // the verified setup, once downloaded

    // Shows the description (line feeds as "<br>").
    void FormShow();
    // "Descarca": the download on a worker; the strip's bar follows it.
    void SpeedButton1Click();
    // "Renunta" and Esc: the form closes.
    void SpeedButton2Click();
    bool downloading() const { return worker_ != nullptr; }
    // Waits for a running download (tests, the end of the run).
    void waitForDownload();

    Ui::TfLiveUpdate* form() { return ui.get(); }

signals:
    void progressed(qint64 done, qint64 total);
    void downloadFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void finishDownload(update::DownloadResult result);

    LiveUpdate& owner_;
    std::unique_ptr<Ui::TfLiveUpdate> ui;
    QThread* worker_ = nullptr;
};

class LiveUpdate : public QObject {
    Q_OBJECT
public:
    LiveUpdate(rr::data::Tdm& dm, QWidget* mainWindow);
    // Asks the workers to end and waits for them, bounded by the exchanges' time-outs.
    ~LiveUpdate() override;

    // The timer's event: the update check and the package download, each on its worker.
    void start();
    // The packages beside the program on a worker; each installed one is recorded on the
    // main thread (the settings document is only used there).
    void startPackages();
    bool downloadingPackages() const { return packageWorker_ != nullptr; }
    // One check on a worker; its finish runs on the main thread.
    void startCheck();
    bool checking() const { return checkWorker_ != nullptr; }

    // The small button at the bottom left: all the versions' changes, or those holding a word,
    // from the update server, printed as the report IstoricActualizari. The exchange runs on a
    // worker while the main window is covered by the busy overlay.
    void getVersiuniClick();
    // What tests change: the choice dialog and the report runner (the program's own when unset).
    rr::preview::TfAltaIntrebare* question = nullptr;
    rr::preview::ReportRunner* runner = nullptr;
    int probeMs = 500;

    // The options of an exchange, read on the main thread.
    update::UpdateOptions options() const;
    // The folder where the setup is downloaded: a new owner-only folder of this run.
    std::string downloadFolder();

    TfLiveUpdate* fLiveUpdate() { return form_.data(); }
    bool actualizareDisponibila = false;
    rr::data::Tdm& dm;
    QWidget* mainWindow;
    // Ends the program (the forced-update stop, "Aplicatia se va opri"); tests replace it.
    std::function<void()> terminate;
    // Sets what runs after the program ends; tests replace it.
    std::function<void(const update::SetupCommand&)> setRunAfterExit;
    // What tests change: certificates trusted besides the system's, the pauses.
    QList<QSslCertificate> extraCertificates;
    int closingPauseMs = 500;
    int setupPauseMs = 100;
    // The folder the setup folders are made in (the system's temporary folder when empty).
    std::string downloadBase;

    // The 7zz program of the package download.
    std::string sevenZip = "7zz";

signals:
    void checkFinished();
    void packagesFinished();

private:
    void threaduFinishAll(const update::CheckResult& result);

    QPointer<TfLiveUpdate> form_;
    QThread* checkWorker_ = nullptr;
    QThread* packageWorker_ = nullptr;
    bool packagesRan_ = false;
};

} // namespace rr::admin
