#include "payroll/TfDescluna.h"

#include "ui_TfDescluna.h"

#include "admin/BackupWindow.h"
#include "data/DataModules.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

#include <exception>
#include <optional>
#include <thread>

namespace rr::payroll {

TfDescluna::TfDescluna(rr::data::DataModules& modules, QWidget* parent)
    : BaseDialog(parent), modules_(modules), ui_(std::make_unique<Ui::TfDescluna>())
{
    setObjectName("fDescluna");
    ui_->setupUi(this);
    setFixedSize(330, 143);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    connect(ui_->j1, &QPushButton::clicked, this, &TfDescluna::j1Click);
    connect(ui_->j2, &QPushButton::clicked, this, &TfDescluna::j2Click);
}

TfDescluna::~TfDescluna() = default;

void TfDescluna::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    FormShow();
}

void TfDescluna::FormShow()
{
    rr::data::Tdm& dm = modules_.dm();
    ui_->label_salvare->hide();
    ui_->Label1->show();
    ui_->Label2->show();
    ui_->Label1->setText(QString::fromStdString("Se inchide luna " + dm.numeLuni[dm.lunaCurenta] + " " + std::to_string(dm.anulCurent)));
    std::tie(lunaNoua_, anulNou_) = NextMonth(dm.lunaCurenta, dm.anulCurent);
    ui_->Label2->setText(QString::fromStdString("Se deschide luna " + dm.numeLuni[lunaNoua_] + " " + std::to_string(anulNou_)));
    ui_->Label3->clear();
    ui_->Label4->clear();
    ui_->pb->setValue(0);
    // A close that failed left nothing written: the form can close again.
    ui_->j1->setEnabled(!running_);
    closeRequested_ = false;
}

void TfDescluna::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (ui_->j1->isEnabled()) j1Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        j2Click();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void TfDescluna::j2Click()
{
    // During the close the request waits for its end; it does not interrupt it.
    if (running_) {
        closeRequested_ = true;
        return;
    }
    BaseDialog::reject();
}

void TfDescluna::reject() { j2Click(); }

void TfDescluna::closeEvent(QCloseEvent* event)
{
    if (running_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    BaseDialog::closeEvent(event);
}

void TfDescluna::showProgress(const MonthCloseProgress& p)
{
    if (p.step >= 1) ui_->Label3->setText(QString("Pasul %1 din 3").arg(p.step));
    ui_->Label4->setText(QString::fromStdString(p.person));
    ui_->pb->setValue(int(p.fraction * ui_->pb->maximum() + 0.5));
    if (onProgress) onProgress(p);
}

void TfDescluna::j1Click()
{
    if (running_) return;
    rr::data::Tdm& dm = modules_.dm();
    running_ = true;
    ui_->j1->setEnabled(false);
    struct Done {
        TfDescluna* f;
        ~Done() { f->running_ = false; }
    } done{this};

    // The backup comes first, outside the close's transaction.
    ui_->label_salvare->show();
    ui_->Label1->hide();
    ui_->Label2->hide();
    const rr::admin::BackupOutcome saved = backup ? backup() : rr::admin::SaveBackup(dm, this, true);
    ui_->label_salvare->hide();
    ui_->Label1->show();
    ui_->Label2->show();
    if (saved != rr::admin::BackupOutcome::Made && !rr::dialogs().askYesNo(kCloseWithoutBackup, "ATENTIE!")) {
        ui_->j1->setEnabled(true);
        return;
    }

    const int closedLuna = dm.lunaCurenta, closedAnul = dm.anulCurent;
    std::optional<MonthClose> close;
    try {
        close.emplace(MonthCloseInputOf(dm));
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        ui_->j1->setEnabled(true);
        return;
    }

    // The close on its own thread; its reports come back through the event loop.
    QPointer<TfDescluna> self(this);
    close->progress = [self](const MonthCloseProgress& p) {
        QMetaObject::invokeMethod(
            self, [self, p] { if (self) self->showProgress(p); }, Qt::QueuedConnection);
    };
    ui_->Label3->setText("Pasul 1 din 3");
    QEventLoop loop;
    std::optional<MonthCloseResult> result;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            result = close->run();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    QCoreApplication::sendPostedEvents(this);

    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const MonthCloseError& e) {
            ui_->Label3->clear();
            ui_->Label4->clear();
            ui_->pb->setValue(0);
            if (e.step() == 0 && std::string(e.what()) == kMonthAlreadyClosed) {
                rr::dialogs().information(e.what());
                if (rr::dialogs().askYesNo(kRereadMonth, "ATENTIE!")) {
                    RebindToCompanyMonth(modules_);
                    if (afterMonthChanged) afterMonthChanged();
                    BaseDialog::accept();
                    return;
                }
            } else if (e.step() == 0) {
                rr::dialogs().information(e.what());
            } else {
                rr::dialogs().error(e.what());
            }
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
        ui_->j1->setEnabled(true);
        if (closeRequested_) BaseDialog::reject();
        return;
    }

    // Committed: the program moves to the new month.
    try {
        RebindToCompanyMonth(modules_);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    if (afterMonthChanged) afterMonthChanged();
    ui_->j1->setEnabled(true);
    if (result) rr::dialogs().information(MonthClosedMessage(dm, closedLuna, closedAnul, *result));
    BaseDialog::accept();
}

std::string TfDescluna::MonthClosedMessage(const rr::data::Tdm& dm, int luna, int anul, const MonthCloseResult& r)
{
    auto month = [&dm](int l, int a) {
        const std::string name = l >= 1 && l <= 12 ? dm.numeLuni[size_t(l)] : std::string();
        return (name.empty() ? std::to_string(l) : name) + " " + std::to_string(a);
    };
    return "Inchiderea lunii s-a incheiat: luna " + month(luna, anul) + " este inchisa, iar luna de lucru este acum " +
           month(r.luna, r.anul) + " (" + std::to_string(r.rowsWritten) + " randuri scrise).";
}

} // namespace rr::payroll
