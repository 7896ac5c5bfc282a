#include "reference/TfActualizareOperatii.h"

#include "ui_TfActualizareOperatii.h"

#include "data/Tdm.h"

namespace rr::reference {

TfActualizareOperatii::TfActualizareOperatii(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tOperatii, "fActualizareOperatii", "tOperatii", parent),
      ui_(std::make_unique<Ui::TfActualizareOperatii>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sOperatii, {{"denumire", "Denumire operatie", 380}});
    ui_->DBEdit1->SetDataSource(&dm.sOperatii);
    ui_->DBEdit1->SetDataField("denumire");
    ui_->DBEdit2->SetDataSource(&dm.sOperatii);
    ui_->DBEdit2->SetDataField("valoare");
    ui_->DBLookupComboBox1->SetDataSource(&dm.sOperatii);
    ui_->DBLookupComboBox1->SetDataField("idsectie");
    ui_->DBLookupComboBox1->SetListField("denumire");
    ui_->DBLookupComboBox1->SetKeyField("id");
    ui_->DBLookupComboBox1->SetListSource(&dm.sSectii);
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    duplicateTest = DuplicateTest{"operatii", "denumire", "Inregistrarea introdusa mai exista !!!"};
}

TfActualizareOperatii::~TfActualizareOperatii() = default;

void TfActualizareOperatii::onShow()
{
    if (!dm().tSectii.active()) dm().tSectii.open();
}

} // namespace rr::reference
