#include "admin/TfLiveUpdate.h"

#include "admin/PackageDownload.h"
#include "admin/PrivateFolder.h"
#include "admin/SevenZip.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "preview/ReportRunner.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfPreview.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "shell/ui/ShowForm.h"
#include "ground/Dialogs.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"
#include "ui_TfLiveUpdate.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTextDocumentFragment>
#include <QKeyEvent>
#include <QThread>

#include <filesystem>

#include <stdlib.h>

namespace rr::admin {

using namespace rr::admin::update;

QVariant OfflineBrowser::loadResource(int, const QUrl&) { return {}; }

// ---------------------------------------------------------------- TfLiveUpdate

TfLiveUpdate::TfLiveUpdate(LiveUpdate& owner, QWidget* parent)
    : rr::BaseDialog(parent), owner_(owner), ui(std::make_unique<Ui::TfLiveUpdate>())
{
    ui->setupUi(this);
    setObjectName("fLiveUpdate");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(780, 463);
    QFont bold("MS Sans Serif");
    bold.setBold(true);
    setFont(bold);
    ui->desc->setOpenLinks(false);
    ui->desc->setOpenExternalLinks(false);
    QFont body("Times New Roman");
    ui->desc->document()->setDefaultFont(body);
    ui->desc->document()->setDefaultStyleSheet("pre { font-family: 'Courier New'; }");
    connect(ui->SpeedButton1, &QPushButton::clicked, this, &TfLiveUpdate::SpeedButton1Click);
    connect(ui->SpeedButton2, &QPushButton::clicked, this, &TfLiveUpdate::SpeedButton2Click);
    connect(this, &TfLiveUpdate::progressed, this, [this](qint64 done, qint64 total) {
        // The bar counts in kibibytes so that sizes above 2 GiB fit its range.
        ui->pb->setMaximum(int(std::max<qint64>(1, (total + 1023) / 1024)));
        ui->pb->setValue(int((done + 1023) / 1024));
    });
}

TfLiveUpdate::~TfLiveUpdate() { waitForDownload(); }

void TfLiveUpdate::showEvent(QShowEvent* event)
{
    FormShow();
    rr::BaseDialog::showEvent(event);
}

void TfLiveUpdate::FormShow()
{
    if (ui->panjos->isVisible()) return;   // the strip keeps its state
    QString html = textDescriere;
    html.replace("\n", "<br>");
    ui->desc->setHtml(html);
    if (QWidget* screen = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
}

void TfLiveUpdate::SpeedButton2Click()
{
    if (worker_) return;   // a running download ends first
    reject();
    if (mainWindow) mainWindow->update();
}

void TfLiveUpdate::SpeedButton1Click()
{
    if (worker_) return;
    if (mainWindow) {
        mainWindow->update();
        mainWindow->setFocus();
    }
    // The progress strip at the bottom right corner of the main window.
    ui->pansus->hide();
    ui->panjos->show();
    ui->desclb->setText("Descarcare actualizare");
    ui->pb->setValue(0);
    setFixedSize(width(), 20);
    if (mainWindow) {
        const QPoint corner = mainWindow->mapToGlobal(QPoint(mainWidth ? mainWidth : mainWindow->width(),
                                                             mainHeight ? mainHeight : mainWindow->height()));
        move(corner.x() - width(), corner.y() - height());
    }
    UpdateOptions options = owner_.options();
    std::string folder;
    try {
        folder = owner_.downloadFolder();
    } catch (const std::exception&) {
        folder.clear();   // the download then ends at once and the form closes
    }
    auto result = std::make_shared<DownloadResult>();
    worker_ = QThread::create([this, options, folder, result] {
        *result = RunSetupDownload(options, folder, [this](std::int64_t done, std::int64_t total) {
            emit progressed(done, total);
        });
    });
    connect(worker_, &QThread::finished, this, [this, result] {
        worker_->deleteLater();
        worker_ = nullptr;
        finishDownload(*result);
        emit downloadFinished();
    });
    worker_->start();
}

void TfLiveUpdate::waitForDownload()
{
    if (!worker_) return;
    worker_->wait();
    QCoreApplication::sendPostedEvents(this);
    QCoreApplication::processEvents();
}

void TfLiveUpdate::finishDownload(DownloadResult r)
{
    const auto closeForm = [this] { QDialog::done(QDialog::Rejected); };
    switch (r.outcome) {
    case DownloadOutcome::NoServer:
    case DownloadOutcome::NoConnection:
        // Nothing happened: the form keeps its description layout.
        ui->panjos->hide();
        ui->pansus->show();
        setFixedSize(780, 463);
        FormShow();
        return;
    case DownloadOutcome::Refused:
        return;   // the strip stays
    case DownloadOutcome::Abandoned:
    case DownloadOutcome::DigestMismatch:
        closeForm();
        return;
    case DownloadOutcome::BadData:
        rr::dialogs().warning(kBadData);
        closeForm();
        return;
    case DownloadOutcome::NotVerified:
        rr::dialogs().warning(kNotVerified);
        closeForm();
        return;
    case DownloadOutcome::ConnectionDied:
        rr::dialogs().warning(kConnectionDied);
        closeForm();
        return;
    case DownloadOutcome::Done:
        break;
    }
    ui->pb->setValue(ui->pb->maximum());
    ui->desclb->setText("Descarcare terminata");
    fisierSetup = r.setupPath;
    if (owner_.setRunAfterExit) owner_.setRunAfterExit(MakeSetupCommand(r.setupPath, owner_.dm.installationFolder));
    if (ui->actiune0->isChecked() || owner_.dm.actualizareObligatorie) {
        rr::dialogs().information(kWillStop);
        if (owner_.terminate) owner_.terminate();
    }
}

// ---------------------------------------------------------------- LiveUpdate

LiveUpdate::LiveUpdate(rr::data::Tdm& d, QWidget* main) : dm(d), mainWindow(main)
{
    form_ = new TfLiveUpdate(*this, main);
    form_->mainWindow = main;
    terminate = [] {
        if (rr::program().fMain) rr::program().fMain->close();
        QCoreApplication::exit(0);
    };
    setRunAfterExit = [](const SetupCommand& c) {
        rr::program().programDupaIesire = c.program;
        rr::program().parametriDupaIesire = c.arguments;
    };
}

LiveUpdate::~LiveUpdate()
{
    if (form_) form_->waitForDownload();
    if (form_ && form_->parent() == nullptr) delete form_.data();
    if (packageWorker_) {
        packageWorker_->requestInterruption();
        packageWorker_->wait(QDeadlineTimer(options().timeoutMs * 4 + 2000));
    }
    if (checkWorker_) {
        checkWorker_->requestInterruption();
        // Every step of the exchange is bounded by its time-out.
        checkWorker_->wait(QDeadlineTimer(options().timeoutMs * 4 + 2000));
    }
}

UpdateOptions LiveUpdate::options() const
{
    UpdateOptions o = ReadUpdateOptions(dm.xmlSalarii, dm.versiuneMajor, dm.versiuneMinor, dm.codProdus);
    o.extraCertificates = extraCertificates;
    o.closingPauseMs = closingPauseMs;
    o.setupPauseMs = setupPauseMs;
    return o;
}

std::string LiveUpdate::downloadFolder()
{
    std::string pattern = PrivateDumpRoot(downloadBase) + "/setup-XXXXXX";   // 0700, left for the setup to run
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Nu se poate crea dosarul " + pattern);
    return pattern;
}

void LiveUpdate::start()
{
    startCheck();
    startPackages();
}

void LiveUpdate::startPackages()
{
    if (packageWorker_ || packagesRan_) return;   // once per run
    packagesRan_ = true;
    PackageServer server;
    server.url = dm.xmlSalarii.value(kPackageServerUrl);
    server.user = dm.xmlSalarii.value(kPackageServerUser, "salarii");
    if (server.user.empty()) server.user = "salarii";
    server.password = dm.xmlSalarii.value(kPackageServerPassword);
    server.archivePassword = ArchivePassword(dm.xmlSalarii);
    server.digestUrl = dm.xmlSalarii.value(kUpdateDigestUrl);
    server.programFolder = dm.installationFolder;
    server.sevenZip = sevenZip;
    server.timeoutMs = options().timeoutMs;
    server.extraCertificates = extraCertificates;
    if (server.url.empty() || server.digestUrl.empty()) {
        emit packagesFinished();
        return;   // no address set: no server is asked
    }
    const std::vector<PackageJob> jobs = PackageJobs(dm.xmlSalarii, dm.installationFolder, dm.actualizareObligatorie);
    std::string base = downloadBase;
    packageWorker_ = QThread::create([this, server, jobs, base] {
        const QByteArray list = FetchDigestList(server);
        if (list.isEmpty()) return;
        std::unique_ptr<PrivateRunFolder> work;
        try {
            work = std::make_unique<PrivateRunFolder>(base);
        } catch (const std::exception& e) {
            const std::string text = e.what();
            QMetaObject::invokeMethod(this, [text] { rr::dialogs().error(text); }, Qt::QueuedConnection);
            return;
        }
        for (const PackageJob& job : jobs) {
            if (QThread::currentThread()->isInterruptionRequested()) return;
            const PackageResult r = RunPackage(server, list, job, work->path());
            QMetaObject::invokeMethod(
                this,
                [this, r] {
                    RecordPackage(dm.xmlSalarii, dm.installationFolder, r);
                    if (!r.message.empty()) rr::dialogs().warning(r.message);
                },
                Qt::QueuedConnection);
        }
    });
    connect(packageWorker_, &QThread::finished, this, [this] {
        packageWorker_->deleteLater();
        packageWorker_ = nullptr;
        emit packagesFinished();
    });
    packageWorker_->start();
}

void LiveUpdate::getVersiuniClick()
{
    rr::preview::TfAltaIntrebare* q = question ? question : rr::preview::fAltaIntrebare;
    if (!q) return;
    // 1-2. All the versions, or those holding the word typed.
    q->clearItems();
    q->addItem("Toate versiunile");
    q->addItem("Cauta dupa cuvinte cheie");
    q->setItemIndex(0);
    q->TXT->setText(update::kKeywordPrompt);
    q->TXT->show();
    const int answer = rr::ShowFormModal(*q);
    q->TXT->hide();
    if (answer != rr::preview::TfAltaIntrebare::kOk) return;
    std::optional<std::string> keyword;
    if (q->itemIndex() == 1 && q->valoareTXT != update::kKeywordPrompt)
        keyword = q->valoareTXT.trimmed().toStdString();

    // 3-10. The exchange on a worker under the overlay; the interface stays alive meanwhile.
    if (mainWindow) mainWindow->setFocus();
    HistoryResult result;
    {
        rr::CoveredForm cover(mainWindow);
        const UpdateOptions o = options();
        const int probe = probeMs;
        QEventLoop wait;
        QThread* worker = QThread::create([&result, o, keyword, probe] { result = RunVersionHistory(o, keyword, probe); });
        connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
        worker->start();
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        worker->wait();
        delete worker;
    }
    if (result.outcome == HistoryOutcome::TransmissionError) {
        rr::dialogs().warning(kTransmissionError);
        return;
    }
    if (result.outcome != HistoryOutcome::Done) return;
    if (result.blocks.empty()) {
        rr::dialogs().information(kNoVersions);
        return;
    }
    // 11. The list, one block per row, its HTML printed as its text.
    rr::data::MemoryDataset memData("memData", {{"vers", rr::data::FieldType::Text}});
    memData.open();
    for (const QString& block : result.blocks) {
        memData.append();
        memData.field("vers").setValue(
            rr::data::Value(QTextDocumentFragment::fromHtml(block).toPlainText().trimmed().toStdString()));
        memData.post();
    }
    memData.first();
    rr::data::LogUsage(dm, "IstoricActualizari", "ShowRaport");
    rr::preview::RunReport(runner ? *runner : static_cast<rr::preview::ReportRunner&>(rr::preview::ReportRunnerForm()),
                           "IstoricActualizari.fr3", &memData);
}

void LiveUpdate::startCheck()
{
    if (checkWorker_) return;
    const UpdateOptions o = options();
    auto result = std::make_shared<CheckResult>();
    checkWorker_ = QThread::create([o, result] { *result = RunUpdateCheck(o); });
    connect(checkWorker_, &QThread::finished, this, [this, result] {
        checkWorker_->deleteLater();
        checkWorker_ = nullptr;
        threaduFinishAll(*result);
        emit checkFinished();
    });
    checkWorker_->start();
}

void LiveUpdate::threaduFinishAll(const CheckResult& r)
{
    actualizareDisponibila = r.outcome == CheckOutcome::Available;
    if (r.outcome == CheckOutcome::TransmissionError) rr::dialogs().warning(kTransmissionError);
    form_->mainHeight = mainWindow ? mainWindow->height() : 0;
    form_->mainWidth = mainWindow ? mainWindow->width() : 0;
    form_->mainWindow = mainWindow;
    if (actualizareDisponibila) {
        form_->textDescriere = DecodeWindows1250(r.description);
        form_->show();
        return;
    }
    if (!dm.actualizareObligatorie) return;
    int channel = 0;
    {
            channel = dm.xmlSalarii.intValue(kChannel, 0);
    }
    if (channel == 0 && rr::dialogs().askYesNo(kForcedQuestion)) {
        {
                    dm.xmlSalarii.ensureNode(kChannel);
            dm.xmlSalarii.setValue(kChannel, 2);
        }
        startCheck();
        return;
    }
    rr::dialogs().warning(kForcedStop);
    if (terminate) terminate();
}

} // namespace rr::admin
