#include "shell/ui/MonthPickerForms.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/MonthPickers.h"
#include "controls/VeskoGrid.h"
#include "ui_TfSelLunaPrecedenta.h"
#include "ui_Tfselluna.h"

#include <QKeyEvent>

namespace rr {

TfSelLunaPrecedenta::TfSelLunaPrecedenta(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui(std::make_unique<Ui::TfSelLunaPrecedenta>())
{
    ui->setupUi(this);
    setObjectName("fSelLunaPrecedenta");
    std::vector<rr::controls::DatasetColumn> columns = {{"numefirma", "Denumire firma", 319, Qt::AlignLeft, Qt::AlignLeft},
                                       {"nume", "Schema lucru", 101, Qt::AlignHCenter, Qt::AlignHCenter},
                                       {"cui", "cui", 92, Qt::AlignHCenter, Qt::AlignHCenter},
                                       {"luna", "luna", 42, Qt::AlignHCenter, Qt::AlignHCenter},
                                       {"anul", "anul", 45, Qt::AlignHCenter, Qt::AlignHCenter}};
    ui->dbg->setDataset(&dm.qManevra2, columns)->setReadOnly(true);
    ui->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->dbg->installEventFilter(this);
}

TfSelLunaPrecedenta::~TfSelLunaPrecedenta() = default;
rr::controls::VeskoGrid* TfSelLunaPrecedenta::dbg() const { return ui->dbg; }

void TfSelLunaPrecedenta::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    rr::shell::OpenOtherPeriods(dm_, perioadeUlterioare);
    ui->dbg->setFocus();
}

bool TfSelLunaPrecedenta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->dbg && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (dm_.qManevra2.isEmpty()) reject();
            else accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

Tfselluna::Tfselluna(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui(std::make_unique<Ui::Tfselluna>())
{
    ui->setupUi(this);
    setObjectName("fselluna");
    ui->DBGrid1->setDataset(&dm.qManevra, {{"numeluna", "Luna", 100}, {"anul", "Anul", 60}})->setReadOnly(true);
    ui->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ui->DBGrid1->installEventFilter(this);
}

Tfselluna::~Tfselluna() = default;
rr::controls::VeskoGrid* Tfselluna::DBGrid1() const { return ui->DBGrid1; }

void Tfselluna::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (dm_.qManevra.active()) dm_.qManevra.last();
}

void Tfselluna::done(int result)
{
    if (dm_.qManevra.active() && !dm_.qManevra.isEmpty()) {
        lunaAleasa = dm_.qManevra.field("luna").asInteger();
        anulAles = dm_.qManevra.field("anul").asInteger();
    }
    BaseDialog::done(result);
}

bool Tfselluna::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->DBGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (const std::string refusal = rr::shell::WorkingMonthDeleteRefusal(dm_); !refusal.empty()) {
            rr::dialogs().warning(refusal, "ATENTIE!");
            return true;
        }
        if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?")) return true;
        if (!rr::dialogs().askYesNo("SIGUR ?")) return true;
        auto chosen = rr::shell::DeleteWorkingMonth(dm_);
        lunaAleasa = chosen.first;
        anulAles = chosen.second;
        return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr
