#include "reference/TfActualizareRetineriForm.h"

#include "ui_TfActualizareRetineriForm.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QEvent>

namespace rr::reference {

using rr::data::Value;

TfActualizareRetineriForm::TfActualizareRetineriForm(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tRetineri, "fActualizareRetineriForm", "tRetineri", parent),
      ui_(std::make_unique<Ui::TfActualizareRetineriForm>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sRetineri, {{"denumire", "Denumire", 460}});
    ui_->DBEdit1->SetDataSource(&dm.sRetineri);
    ui_->DBEdit1->SetDataField("denumire");
    ui_->DBEdit2->SetDataSource(&dm.sRetineri);
    ui_->DBEdit2->SetDataField("prioritate");
    const std::pair<rr::controls::DbCheckBox*, const char*> boxes[] = {
        {ui_->edesindicat, "edesindicat"}, {ui_->einprocent, "einprocent"},   {ui_->dinavans, "dinavans"},
        {ui_->DBCheckBox1, "dreptnet"},    {ui_->DBCheckBox2, "sepastreaza"}, {ui_->DBCheckBox5, "esalonat"},
        {ui_->DBCheckBox3, "apare"},
    };
    for (const auto& [box, field] : boxes) {
        box->SetDataSource(&dm.sRetineri);
        box->SetDataField(field);
    }
    ui_->JvDBComboBox1->SetDataSource(&dm.sRetineri);
    ui_->JvDBComboBox1->SetDataField("seaplicala");
    ui_->JvDBComboBox1->SetItems({{"Sal.Incadrare", "0"}, {"Sal.baza", "1"}, {"Sal.brut", "2"}, {"Sal.net", "3"}});
    ui_->DBCheckBox5->installEventFilter(this);
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    duplicateTest = DuplicateTest{"retineri", "denumire", "Inregistrarea introdusa mai exista !!!"};
}

TfActualizareRetineriForm::~TfActualizareRetineriForm() = default;

void TfActualizareRetineriForm::DBCheckBox5Exit()
{
    auto& ds = dataset();
    if (ds.isEditing() && ds.field("esalonat").asBoolean()) ds.field("sepastreaza") = Value(true);
}

bool TfActualizareRetineriForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->DBCheckBox5 && event->type() == QEvent::FocusOut) DBCheckBox5Exit();
    return ReferenceEditor::eventFilter(watched, event);
}

// A kind used in a closed month is refused before the delete asks anything.
std::optional<std::string> TfActualizareRetineriForm::deleteRefusal() { return dm().tRetineriDeleteRefusal(); }

void TfActualizareRetineriForm::hideEvent(QHideEvent* event)
{
    ReferenceEditor::hideEvent(event);
    try {
        if (dataset().active() && !dataset().isEditing()) dataset().refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::reference
