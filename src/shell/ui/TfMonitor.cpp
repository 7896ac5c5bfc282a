#include "shell/ui/TfMonitor.h"

#include "ground/Version.h"
#include "shell/ui/Program.h"
#include "controls/VeskoGrid.h"
#include "ui_TfMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace rr {

namespace {
std::vector<rr::controls::DatasetColumn> monitorColumns()
{
    return {{"numefirma", "Denumire firma", 319, Qt::AlignLeft, Qt::AlignLeft},
            {"nume", "Schema lucru", 101, Qt::AlignHCenter, Qt::AlignHCenter},
            {"versiune", "Versiune", 70, Qt::AlignLeft, Qt::AlignHCenter},
            {"cui", "cui", 92, Qt::AlignHCenter, Qt::AlignHCenter},
            {"luna", "luna", 42, Qt::AlignHCenter, Qt::AlignHCenter},
            {"anul", "anul", 45, Qt::AlignHCenter, Qt::AlignHCenter}};
}
} // namespace

TfMonitor::TfMonitor(rr::data::DataModules& modules, std::string appIniPath, std::string updateXmlPath, QWidget* parent)
    : BaseDialog(parent), monitor_(modules, std::move(appIniPath), std::move(updateXmlPath)),
      ui(std::make_unique<Ui::TfMonitor>())
{
    ui->setupUi(this);
    setObjectName("fMonitor");
    ui->JvLabel1->setText(rr::kProductName);
    ui->dbg->setDataset(&modules.dm().tMonitor, monitorColumns())->setReadOnly(true);
    ui->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ui->j1, &QPushButton::clicked, this, &TfMonitor::j1Click);
    connect(ui->j2, &QPushButton::clicked, this, &TfMonitor::j2Click);
    connect(ui->j3, &QPushButton::clicked, this, &TfMonitor::j3Click);
    connect(ui->j4, &QPushButton::clicked, this, &TfMonitor::j4Click);
    connect(ui->dbg, &QAbstractItemView::doubleClicked, this, [this] { j2Click(); });
    ui->dbg->installEventFilter(this);
    ui->JvLabel1->installEventFilter(this);
    for (QWidget* b : {ui->j1, ui->j2, ui->j3}) b->installEventFilter(this);

    monitor_.cover = [this] { cover(); };
    monitor_.uncover = [this] { uncover(); };
    monitor_.processEvents = [] { QApplication::processEvents(); };
    monitor_.progress = [this](const std::string& text) { ui->JvLabel1->setText(QString::fromStdString(text)); };
}

TfMonitor::~TfMonitor() = default;

rr::controls::VeskoGrid* TfMonitor::dbg() const { return ui->dbg; }

void TfMonitor::cover()
{
    if (program().coverForm) {
        program().coverForm(this);
        return;
    }
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfMonitor::uncover()
{
    if (program().uncoverForm) {
        program().uncoverForm(this);
        return;
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
}

void TfMonitor::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    monitor_.show();
    ui->dbg->setFocus();
}

bool TfMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ui->dbg) {
            switch (key->key()) {
            case Qt::Key_Escape: j4Click(); return true;
            case Qt::Key_Insert: j1Click(); return true;
            case Qt::Key_Delete: j3Click(); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: j2Click(); return true;
            default: break;
            }
        } else if (key->key() == Qt::Key_Escape) {
            j4Click();
            return true;
        }
    }
    if (watched == ui->JvLabel1 && event->type() == QEvent::MouseButtonRelease) {
        j2Click();
        return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfMonitor::j1Click()
{
    monitor_.add();
    ui->dbg->setFocus();
}

void TfMonitor::j3Click()
{
    monitor_.remove();
    ui->dbg->setFocus();
}

void TfMonitor::j2Click()
{
    try {
        if (monitor_.open()) {
            ui->JvLabel1->setText(rr::kProductName);
            accept();
            return;
        }
    } catch (const rr::data::ProgramMustEnd&) {
        // The message has been shown; the program ends.
        QApplication::exit(1);
        reject();
        return;
    }
    ui->JvLabel1->setText(rr::kProductName);
    ui->dbg->setFocus();
}

void TfMonitor::j4Click() { reject(); }

} // namespace rr
