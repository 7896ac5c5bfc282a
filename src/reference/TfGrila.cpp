#include "reference/TfGrila.h"
#include "reference/ReferenceForms.h"

#include "ui_TfGrila.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"

namespace rr::reference {

using rr::controls::TODBAutoCompletitionEdit;

TfGrila::TfGrila(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tFunctii, "fGrila", "tFunctii", parent), ui_(std::make_unique<Ui::TfGrila>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sFunctii, {{"denumire", "Denumire", 380}});
    auto* step = ui_->ODBAutoCompletitionEdit1;
    step->SetDataSource(&dm.sFunctii);
    step->SetDataField("id_treapta");
    step->SetListSource(&dm.sTrepteIerarhice);
    step->SetListField("denumire");
    step->SetKeyField("id");
    step->SetCharCase(TODBAutoCompletitionEdit::ecUpperCase);
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit1, "denumire"}, {ui_->DBEdit9, "studii"},   {ui_->DBEdit2, "orenorma"},
        {ui_->DBEdit8, "coef_min"}, {ui_->DBEdit5, "coef_max"}, {ui_->DBEdit3, "sum_min"},
        {ui_->DBEdit6, "sum_max"},  {ui_->DBEdit4, "sal_ref"},  {ui_->DBEdit7, "ordine"},
    };
    for (const auto& [edit, field] : edits) {
        edit->SetDataSource(&dm.sFunctii);
        edit->SetDataField(field);
        edit->SetUpperCase(true);
    }
    ui_->DBCheckBox1->SetDataSource(&dm.sFunctii);
    ui_->DBCheckBox1->SetDataField("conducere");
    ui_->jdbc2->SetDataSource(&dm.sFunctii);
    ui_->jdbc2->SetDataField("tip");
    ui_->jdbc2->SetItems({{"Personal didactic", "1"},
                          {"Personal didactic-auxiliar", "2"},
                          {"Personal executie (nedidactic)", "3"}});
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    duplicateTest = DuplicateTest{"functii", "denumire", "Valoarea introdusa mai exista !!!"};
    refreshOnShow = true;
    firstOnShow = true;
    rereadLastInAddMode = true;
}

TfGrila::~TfGrila() = default;

void TfGrila::setStepsEditor(ReferenceEditor* editor) { OfferAddNew(*ui_->ODBAutoCompletitionEdit1, editor, this); }

void TfGrila::onShow()
{
    if (!dm().tTrepteIerarhice.active()) dm().tTrepteIerarhice.open();
    // Regime 2 grades its jobs; the others place them by seniority bracket.
    const int regime = WorkingPayRegime(dm());
    ui_->LabelTreapta->setText(regime == 2 ? "Grad" : "Transa vechime");
}

void TfGrila::beforePost()
{
    auto studii = dataset().field("studii");
    if (studii.asString().empty()) studii = std::string(" ");
    auto step = dataset().field("id_treapta");
    if (step.isNull() || step.asInteger() <= 0) step = 1;
}

} // namespace rr::reference
