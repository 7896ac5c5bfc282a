#include "personnel/TfSchimbaSectia.h"

#include "ui_TfSchimbaSectia.h"

#include "controls/VeskoGrid.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rr::personnel {

using rr::data::Value;

TfSchimbaSectia::TfSchimbaSectia(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSchimbaSectia>())
{
    ui_->setupUi(this);
    setObjectName("fSchimbaSectia");
    ui_->dbg->setDataSource(&dm.sPersonal, {{"nume", "Nume", 110}, {"prenume", "Prenume", 110}});
    ui_->dbgSectii->setDataSource(&dm.sSectii, {{"denumire", "Sectia", 300}});
    connect(ui_->btnDeAcord, &QPushButton::clicked, this, [this] { DeAcord(); });
    connect(ui_->btnRenunta, &QPushButton::clicked, this, [this] { Renunta(); });
    connect(ui_->dbgSectii, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            DeAcord();
        }
    });
    new rr::ActiveFormLink(this, "fSchimbaSectia");
}

TfSchimbaSectia::~TfSchimbaSectia() = default;

void TfSchimbaSectia::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    try {
        if (!dm_.tSectii.active()) dm_.tSectii.open();
        rr::data::Dataset& p = dm_.tPersonal;
        if (p.active() && !p.isEmpty() && !p.field("idsectie").isNull())
            dm_.tSectii.locate("id", {p.field("idsectie").value()});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setEnabled(!singlePerson_);
    ui_->dbgSectii->setEnabled(true);
    ui_->btnDeAcord->setEnabled(true);
    ui_->btnRenunta->setEnabled(true);
    ui_->dbgSectii->setFocus(Qt::OtherFocusReason);
}

bool TfSchimbaSectia::DeAcord()
{
    if (dm_.guest && !dm_.administrare) {
        rr::dialogs().information(rr::reference::kNoRightsMessage);
        return false;
    }
    rr::data::Dataset& p = dm_.tPersonal;
    rr::data::Dataset& s = dm_.tSectii;
    if (!p.active() || p.isEmpty() || !s.active() || s.isEmpty()) return false;
    const Value section = s.field("id").value();
    const Value person = p.field("id").value();
    try {
        rr::data::Transaction tx(dm_.db);
        if (!p.isEditing()) p.edit();
        p.field("idsectie") = section;
        p.post();
        tx.commit();
    } catch (const std::exception& e) {
        // Nothing of the transfer stays: the server rolled back, the record is as it was.
        if (p.isEditing()) p.cancel();
        rr::dialogs().error(e.what());
        return false;
    }
    // The employee may have left a list filtered on the old section; the sections stay on the new one.
    if (!person.isNull() && p.active()) p.locate("id", {person});
    s.locate("id", {section});
    done(QDialog::Accepted);
    return true;
}

void TfSchimbaSectia::Renunta()
{
    if (dm_.tPersonal.isEditing()) dm_.tPersonal.cancel();
    done(QDialog::Rejected);
}

void TfSchimbaSectia::reject() { Renunta(); }

void TfSchimbaSectia::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Renunta();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::personnel
