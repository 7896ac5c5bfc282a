#include "reference/TfActualizareLocalitati.h"

#include "ui_TfActualizareLocalitati.h"

#include "data/Tdm.h"

namespace rr::reference {

TfActualizareLocalitati::TfActualizareLocalitati(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tLocalitati, "fActualizareLocalitati", "tLocalitati", parent),
      ui_(std::make_unique<Ui::TfActualizareLocalitati>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sLocalitati, {{"nume", "Localitate", 380}});
    ui_->DBEdit1->SetDataSource(&dm.sLocalitati);
    ui_->DBEdit1->SetDataField("nume");
    ui_->DBEdit1->SetUpperCase(true);
    ui_->DBLookupComboBox1->SetDataSource(&dm.sLocalitati);
    ui_->DBLookupComboBox1->SetDataField("idjudet");
    ui_->DBLookupComboBox1->SetListField("nume");
    ui_->DBLookupComboBox1->SetKeyField("id");
    ui_->DBLookupComboBox1->SetListSource(&dm.sJudete);
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "nume");
    duplicateTest = DuplicateTest{"localitati", "nume", "Localitatea introdusa mai exista !!!"};
    rereadLastInAddMode = true;
}

TfActualizareLocalitati::~TfActualizareLocalitati() = default;

} // namespace rr::reference
