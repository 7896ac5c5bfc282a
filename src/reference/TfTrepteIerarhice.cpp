#include "reference/TfTrepteIerarhice.h"

#include "ui_TfTrepteIerarhice.h"

#include "data/Tdm.h"

namespace rr::reference {

TfTrepteIerarhice::TfTrepteIerarhice(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tTrepteIerarhice, "fTrepteIerarhice", "tTrepteIerarhice", parent),
      ui_(std::make_unique<Ui::TfTrepteIerarhice>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sTrepteIerarhice, {{"denumire", "Treapta ierarhica", 380}});
    ui_->DBEdit1->SetDataSource(&dm.sTrepteIerarhice);
    ui_->DBEdit1->SetDataField("denumire");
    ui_->DBEdit1->SetUpperCase(true);
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    rereadLastInAddMode = true;
}

TfTrepteIerarhice::~TfTrepteIerarhice() = default;

} // namespace rr::reference
