#include "reference/TfSelSectie.h"

#include "ui_TfSelSectie.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/ReferenceEditor.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::reference {

TfSelSectie::TfSelSectie(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSelSectie>())
{
    ui_->setupUi(this);
    setObjectName("fSelSectie");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui_->dbg->setDataSource(&dm.sSectii, {{"denumire", "Denumire", 200}});
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, &TfSelSectie::listKey);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnDblClick, this, &TfSelSectie::choose);
}

TfSelSectie::~TfSelSectie() = default;

void TfSelSectie::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    chosenId_ = 0;
    auto& sections = dm_.tSectii;
    try {
        if (!KeepPosition && sections.active()) sections.first();
        sections.paramByName("tip") = ActiveOnly ? 1 : 0;
        if (sections.active())
            sections.refresh();
        else {
            sections.open();
            sections.paramByName("tip") = ActiveOnly ? 1 : 0;   // the open starts from every section
            sections.refresh();
        }
        // The refresh keeps the section that was current; without KeepPosition the list starts
        // on its first section, also when the one current before is no longer listed.
        if (!KeepPosition) sections.first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfSelSectie::listKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: reject(); break;
    case Qt::Key_Insert:
        if (sections_) {
            sections_->AddNew(QString());
            activateWindow();
        }
        ui_->dbg->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(); break;
    default: return;
    }
    event->accept();
}

void TfSelSectie::choose()
{
    auto& sections = dm_.tSectii;
    if (!sections.active() || sections.isEmpty()) {
        done(QDialog::Rejected);
        return;
    }
    const long long id = sections.field("id").asLargeInt();
    auto& pay = dm_.qSalarizare;
    // The section's pay lines are read now; a failure is told and the picker stays.
    if (!Guard([&] {
            pay.paramByName("idsectie") = id;
            if (pay.active())
                pay.refresh();
            else
                pay.open();
        }))
        return;
    chosenId_ = id;
    done(QDialog::Accepted);
}

void TfSelSectie::done(int result)
{
    if (result != QDialog::Accepted) chosenId_ = 0;
    KeepPosition = false;
    auto& sections = dm_.tSectii;
    sections.paramByName("tip") = 0;
    try {
        if (sections.active() && !sections.isEditing()) sections.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    BaseDialog::done(result);
}

} // namespace rr::reference
