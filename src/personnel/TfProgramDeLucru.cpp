#include "personnel/TfProgramDeLucru.h"

#include "ui_TfProgramDeLucru.h"

#include "controls/DbControls.h"
#include "data/Tdm.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"

namespace rr::personnel {

TfProgramDeLucru::TfProgramDeLucru(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfProgramDeLucru>())
{
    ui_->setupUi(this);
    setObjectName("fProgramDeLucru");
    for (auto* c : {ui_->luni, ui_->marti, ui_->miercuri, ui_->joi, ui_->vineri, ui_->sambata, ui_->duminica}) {
        c->SetDataSource(&dm_.sPersonal);
        c->SetDataField(c->objectName());
    }
    for (auto* e : {ui_->i1, ui_->mi1, ui_->s1, ui_->ms1, ui_->i2, ui_->mi2, ui_->s2, ui_->ms2, ui_->i3, ui_->mi3,
                    ui_->s3, ui_->ms3}) {
        e->SetDataSource(&dm_.sPersonal);
        e->SetDataField(e->objectName());
    }
    ui_->btnDeAcord->setAutoDefault(false);
    connect(ui_->btnDeAcord, &QPushButton::clicked, this, &QDialog::accept);
}

TfProgramDeLucru::~TfProgramDeLucru() = default;

void TfProgramDeLucru::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    const bool visitor = dm_.guest && !dm_.administrare;
    const bool editing = dm_.tPersonal.isEditing() && !visitor;
    for (auto* w : std::initializer_list<QWidget*>{ui_->luni, ui_->marti, ui_->miercuri, ui_->joi, ui_->vineri,
                                                   ui_->sambata, ui_->duminica, ui_->i1, ui_->mi1, ui_->s1, ui_->ms1,
                                                   ui_->i2, ui_->mi2, ui_->s2, ui_->ms2, ui_->i3, ui_->mi3, ui_->s3,
                                                   ui_->ms3})
        w->setEnabled(editing);
    if (visitor) rr::dialogs().information(rr::reference::kNoRightsMessage);
    (editing ? static_cast<QWidget*>(ui_->luni) : ui_->btnDeAcord)->setFocus(Qt::OtherFocusReason);
}

} // namespace rr::personnel
