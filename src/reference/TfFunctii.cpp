#include "reference/TfFunctii.h"

#include "ui_TfFunctii.h"

#include "data/Tdm.h"

namespace rr::reference {

using rr::controls::TODBAutoCompletitionEdit;

TfFunctii::TfFunctii(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tFunctii, "fFunctii", "tFunctii", parent), ui_(std::make_unique<Ui::TfFunctii>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sFunctii, {{"denumire", "Denumire", 380}});
    ui_->DBEdit1->SetDataSource(&dm.sFunctii);
    ui_->DBEdit1->SetDataField("denumire");
    ui_->DBEdit1->SetUpperCase(true);
    auto* step = ui_->ODBAutoCompletitionEdit1;
    step->SetDataSource(&dm.sFunctii);
    step->SetDataField("id_treapta");
    step->SetListSource(&dm.sTrepteIerarhice);
    step->SetListField("denumire");
    step->SetKeyField("id");
    step->SetCharCase(TODBAutoCompletitionEdit::ecUpperCase);
    ui_->DBEdit4->SetDataSource(&dm.sFunctii);
    ui_->DBEdit4->SetDataField("sal_ref");
    ui_->DBCheckBox1->SetDataSource(&dm.sFunctii);
    ui_->DBCheckBox1->SetDataField("conducere");
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    duplicateTest = DuplicateTest{"functii", "denumire", "Valoarea introdusa mai exista !!!"};
    refreshOnShow = true;
    firstOnShow = true;
    rereadLastInAddMode = true;
}

TfFunctii::~TfFunctii() = default;

void TfFunctii::setStepsEditor(ReferenceEditor* editor) { OfferAddNew(*ui_->ODBAutoCompletitionEdit1, editor, this); }

void TfFunctii::onShow()
{
    if (!dm().tTrepteIerarhice.active()) dm().tTrepteIerarhice.open();
}

void TfFunctii::beforePost()
{
    // Studies belong to the salary grid's jobs: a job kept here has none.
    dataset().field("studii") = std::string(" ");
    if (dataset().field("id_treapta").isNull()) dataset().field("id_treapta") = 1;
}

} // namespace rr::reference
