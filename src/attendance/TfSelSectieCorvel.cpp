#include "attendance/TfSelSectieCorvel.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace rr::attendance {

TfSelSectieCorvel::TfSelSectieCorvel(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), grid_(new rr::controls::VeskoGrid(this))
{
    setObjectName("fSelSectieCorvel");
    setWindowTitle("Selectare sectie");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(239, 542);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->setObjectName("dbg");
    grid_->setDataSource(&dm.sContracteCercetare, {{"numar", "Sectie", 200}});
    connect(grid_, &rr::controls::VeskoGrid::OnKeyDown, this, &TfSelSectieCorvel::listKey);
    connect(grid_, &rr::controls::VeskoGrid::OnDblClick, this, &TfSelSectieCorvel::choose);
}

void TfSelSectieCorvel::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    chosenId_ = 0;
    try {
        // Read anew: the imports rewrite the sites.
        auto& sites = dm_.tContrateCercetare;
        if (sites.active())
            sites.refresh();
        else
            sites.open();
        sites.first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    grid_->setFocus(Qt::OtherFocusReason);
}

void TfSelSectieCorvel::listKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: reject(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(); break;
    default: return;
    }
    event->accept();
}

void TfSelSectieCorvel::choose()
{
    auto& sites = dm_.tContrateCercetare;
    if (!sites.active() || sites.isEmpty()) {
        reject();
        return;
    }
    chosenId_ = sites.field("id").asLargeInt();
    accept();
}

} // namespace rr::attendance
