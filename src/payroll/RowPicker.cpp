#include "payroll/RowPicker.h"

#include "controls/VeskoGrid.h"
#include "data/Dataset.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace rr::payroll {

RowPicker::RowPicker(rr::data::DataSource& source, const QString& caption, QWidget* parent)
    : BaseDialog(parent), source_(source), dbg_(new rr::controls::VeskoGrid(this))
{
    setWindowTitle(caption);
    resize(360, 380);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbg_);
    dbg_->setObjectName("dbg");
    dbg_->setDataSource(&source, {{"denumire", "Denumire", 300}});
    connect(dbg_, &rr::controls::VeskoGrid::OnKeyDown, this, &RowPicker::listKey);
    connect(dbg_, &rr::controls::VeskoGrid::OnDblClick, this, &RowPicker::choose);
}

void RowPicker::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    chosenId_ = 0;
    chosenName_.clear();
    try {
        rr::data::Dataset* ds = dbg_->dataset();
        if (ds->active()) ds->refresh();
        else ds->open();
        ds->first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    dbg_->setFocus(Qt::OtherFocusReason);
}

void RowPicker::listKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: done(QDialog::Rejected); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(); break;
    case Qt::Key_Insert:
        if (!onInsert) return;
        onInsert();
        activateWindow();
        dbg_->setFocus(Qt::OtherFocusReason);
        break;
    default: return;
    }
    event->accept();
}

void RowPicker::choose()
{
    rr::data::Dataset* ds = dbg_->dataset();
    if (!ds || !ds->active() || ds->isEmpty()) {
        done(QDialog::Rejected);
        return;
    }
    chosenId_ = ds->field("id").asLargeInt();
    chosenName_ = ds->field("denumire").asString();
    done(QDialog::Accepted);
}

} // namespace rr::payroll
