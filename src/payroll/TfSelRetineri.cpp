#include "payroll/TfSelRetineri.h"

#include "ui_TfSelRetineri.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "shell/Dialogs.h"

#include <QKeyEvent>

namespace rr::payroll {

TfSelRetineri::TfSelRetineri(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSelRetineri>())
{
    ui_->setupUi(this);
    setObjectName("fSelRetineri");
    ui_->dbg->setDataSource(&dm.dsqRetineri, {{"denumire", "Denumire", 300}});
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, &TfSelRetineri::listKey);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnDblClick, this, &TfSelRetineri::choose);
}

TfSelRetineri::~TfSelRetineri() = default;

void TfSelRetineri::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    chosenId_ = 0;
    try {
        if (dm_.qRetineri.active()) dm_.qRetineri.refresh();
        else dm_.qRetineri.open();
        dm_.qRetineri.first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfSelRetineri::listKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: done(QDialog::Rejected); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(); break;
    default: return;
    }
    event->accept();
}

void TfSelRetineri::choose()
{
    if (!dm_.qRetineri.active() || dm_.qRetineri.isEmpty()) {
        done(QDialog::Rejected);
        return;
    }
    chosenId_ = dm_.qRetineri.field("id").asLargeInt();
    done(QDialog::Accepted);
}

} // namespace rr::payroll
