#include "reference/TfActualizarePuncteLucru.h"

#include "ui_TfActualizarePuncteLucru.h"

#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <QFocusEvent>

namespace rr::reference {

TfActualizarePuncteLucru::TfActualizarePuncteLucru(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tPuncteLucru, "fActualizarePuncteLucru", "tPuncteLucru", parent),
      ui_(std::make_unique<Ui::TfActualizarePuncteLucru>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sPuncteLucru, {{"denumire", "Denumire", 380}});
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit1, "denumire"},
        {ui_->DBEdit2, "codfiscal"},
        {ui_->DBEdit3, "impozitzilieri"},
        {ui_->DBEdit4, "deducere_impozit_sportivi"},
        {ui_->DBEdit5, "scutire_impozit_constructii"},
        {ui_->DBEdit6, "scutire_impozit_div"},
        {ui_->DBEdit7, "deducere_impozit_e4"},
    };
    for (const auto& [edit, field] : edits) {
        edit->SetDataSource(&dm.sPuncteLucru);
        edit->SetDataField(field);
        edit->SetUpperCase(true);
    }
    ui_->DBEdit2->installEventFilter(this);
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    rereadLastInAddMode = true;
}

TfActualizarePuncteLucru::~TfActualizarePuncteLucru() = default;

bool TfActualizarePuncteLucru::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->DBEdit2 && event->type() == QEvent::FocusOut) {
        // Only the focus moving on inside the form leaves the field: a message or another
        // window in front does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) fiscalCodeLeft();
    }
    return ReferenceEditor::eventFilter(watched, event);
}

void TfActualizarePuncteLucru::fiscalCodeLeft()
{
    // A row given up or confirmed is no longer checked.
    if (!dataset().isEditing()) return;
    if (!rr::CheckFiscalCode(ui_->DBEdit2->text().toStdString())) rr::dialogs().information("C.U.I. incorect!!");
}

} // namespace rr::reference
