#include "reference/TfSelSporuri.h"

#include "ui_TfSelSporuri.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/TNav.h"
#include "reference/TfActualizareSporuri.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::reference {

TfSelSporuri::TfSelSporuri(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSelSporuri>())
{
    setObjectName("fSelSporuri");
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sSporuri, {{"denumire", "Spor", 340}});
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, &TfSelSporuri::listKey);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnDblClick, this, &TfSelSporuri::choose);
}

TfSelSporuri::~TfSelSporuri() = default;

void TfSelSporuri::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    chosen_ = 0;
    try {
        if (!dm_.tSporuri.active()) dm_.tSporuri.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfSelSporuri::choose()
{
    auto& ds = dm_.tSporuri;
    // An empty list offers nothing to choose.
    if (!ds.active() || ds.isEmpty()) return;
    chosen_ = ds.field("id").asLargeInt();
    done(QDialog::Accepted);
}

void TfSelSporuri::addNew()
{
    if (!editor_) return;
    if (dm_.guest && !dm_.administrare) {
        rr::dialogs().information(kNoRightsMessage);
        return;
    }
    editor_->AddNew(QString());
    // The editor leaves the type it stored current; the list shows it.
    activateWindow();
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfSelSporuri::listKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(); break;
    case Qt::Key_Escape:
        chosen_ = 0;
        done(QDialog::Rejected);
        break;
    case Qt::Key_Insert: addNew(); break;
    default: return;
    }
    event->accept();
}

void TfSelSporuri::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    listKey(event);
    if (!event->isAccepted()) BaseDialog::keyPressEvent(event);
}

} // namespace rr::reference
