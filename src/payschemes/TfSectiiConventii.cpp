#include "payschemes/TfSectiiConventii.h"

#include "ui_TfSectiiConventii.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "payschemes/Conventions.h"
#include "ground/Dialogs.h"

namespace rr::payschemes {

TfSectiiConventii::TfSectiiConventii(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tSectiiConventii, "fSectiiConventii", "tSectiiConventii", parent),
      ui_(std::make_unique<Ui::TfSectiiConventii>())
{
    ui_->setupUi(this);
    dbg_sectii_conventii = ui_->dbg_sectii_conventii;
    DBEdit1 = ui_->DBEdit1;
    dbg_sectii_conventii->setDataSource(&dm.sSectiiConventii, {{"denumire", "Denumire", 380}});
    DBEdit1->SetDataSource(&dm.sSectiiConventii);
    DBEdit1->SetDataField("denumire");
    DBEdit1->SetUpperCase(true);
    setupPattern(dbg_sectii_conventii, ui_->panel, DBEdit1, "denumire");
    refreshOnShow = true;
}

TfSectiiConventii::~TfSectiiConventii() = default;

void TfSectiiConventii::AdoptOrphanPersons()
{
    Guard([this] {
        if (rr::payschemes::AdoptOrphanPersons(dm()) > 0) dm().tSectiiConventii.refresh();
        for (auto* ds : {&dm().tdda, &dm().tsdda})
            if (ds->active()) ds->refresh();
    });
}

void TfSectiiConventii::onShow() { AdoptOrphanPersons(); }

void TfSectiiConventii::afterPost() { AdoptOrphanPersons(); }

bool TfSectiiConventii::confirmDelete()
{
    const long long id = dm().tSectiiConventii.field("id").asLargeInt();
    if (PersonsOfSection(dm(), id) > 0) {
        if (rr::dialogs().askYesNo("Sectia aceasta are persoane care se vor sterge.\nDoriti pastrarea acestora ?", "ATENTIE!"))
            return false;
    }
    // The section goes with its persons and their payments, all at once.
    Guard([&] {
        DeleteSection(dm(), id);
        dm().tSectiiConventii.refresh();
        for (auto* ds : {&dm().tdda, &dm().tsdda})
            if (ds->active()) ds->refresh();
    });
    return false;
}

} // namespace rr::payschemes
