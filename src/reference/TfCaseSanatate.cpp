#include "reference/TfCaseSanatate.h"

#include "ui_TfCaseSanatate.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"

namespace rr::reference {

TfCaseSanatate::TfCaseSanatate(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tCaseAsigurari, "fCaseSanatate", "tCaseAsigurari", parent),
      ui_(std::make_unique<Ui::TfCaseSanatate>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sCaseAsigurari, {{"denumire", "Denumire", 560}});
    struct Bound {
        rr::controls::DbEdit* edit;
        const char* field;
        bool upper;
    };
    const Bound edits[] = {
        {ui_->DBEdit1, "denumire", false}, {ui_->DBEdit10, "nr_contract", false},
        {ui_->DBEdit11, "data_contract", false}, {ui_->DBEdit3, "oras", true},
        {ui_->DBEdit4, "strada", true}, {ui_->DBEdit5, "nr", false},
        {ui_->DBEdit7, "judet", true}, {ui_->DBEdit2, "abreviere", true},
        {ui_->DBEdit6, "telefon", false}, {ui_->DBEdit8, "fax", false},
        {ui_->DBEdit9, "reprezentant", true}, {ui_->DBEdit12, "executiv", true},
        {ui_->DBEdit13, "juridic", true},
    };
    for (const Bound& b : edits) {
        b.edit->SetDataSource(&dm.sCaseAsigurari);
        b.edit->SetDataField(b.field);
        b.edit->SetUpperCase(b.upper);
    }
    ui_->DBCheckBox1->SetDataSource(&dm.sCaseAsigurari);
    ui_->DBCheckBox1->SetDataField("sediu");
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    duplicateTest = DuplicateTest{"casesanatate", "denumire", "Inregistrarea mai exista !!!"};
    rereadLastInAddMode = true;
}

TfCaseSanatate::~TfCaseSanatate() = default;

void TfCaseSanatate::hideEvent(QHideEvent* event)
{
    ReferenceEditor::hideEvent(event);
    // The house lookups of the other forms see the houses as they now are.
    try {
        if (dm().tCaseAsigurari.active() && !dm().tCaseAsigurari.isEditing()) dm().tCaseAsigurari.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::reference
