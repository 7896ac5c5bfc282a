#include "payschemes/TfSelSectiiConventii.h"

#include "ui_TfSelSectiiConventii.h"

#include "controls/VeskoGrid.h"
#include "data/Dataset.h"
#include "data/Tdm.h"

#include <QKeyEvent>

namespace rr::payschemes {

TfSelSectiiConventii::TfSelSectiiConventii(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSelSectiiConventii>())
{
    ui_->setupUi(this);
    setObjectName("fSelSectiiConventii");
    DBGrid1 = ui_->DBGrid1;
    DBGrid1->setDataSource(&dm.sSectiiConventii, {{"denumire", "Denumire", 300}});
    connect(DBGrid1, &rr::controls::VeskoGrid::OnDblClick, this, [this] { accept(); });
    connect(DBGrid1, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            accept();
        } else if (e->key() == Qt::Key_Escape) {
            e->accept();
            reject();
        }
    });
}

TfSelSectiiConventii::~TfSelSectiiConventii() = default;

void TfSelSectiiConventii::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] {
        if (dm_.tSectiiConventii.active()) dm_.tSectiiConventii.refresh();
        else dm_.tSectiiConventii.open();
    });
    DBGrid1->setFocus();
}

} // namespace rr::payschemes
