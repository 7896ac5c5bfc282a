#include "personnel/TfAlteDrepturi.h"

#include "ui_TfAlteDrepturi.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"

namespace rr::personnel {

TfAlteDrepturi::TfAlteDrepturi(rr::data::Tdm& dm, QWidget* parent)
    : PayLineRightsEditor(dm, "fAlteDrepturi", QStringLiteral("Alte drepturi"), QStringLiteral("Alte drepturi pentru : "),
                          parent),
      ui_(std::make_unique<Ui::TfAlteDrepturi>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sqSalarizare, {{"marca", "Marca", 60}, {"nume", "Nume", 120}, {"prenume", "Prenume", 120}});
    struct Bound {
        rr::controls::DbEdit* edit;
        const char* field;
    };
    for (const Bound& b : {Bound{ui_->DBEdit1, "tichete_cadou_salariati"}, Bound{ui_->DBEdit2, "tichete_vacanta"},
                           Bound{ui_->DBEdit3, "tichete_cadou"}, Bound{ui_->DBEdit4, "tichete_cadou_impo"}}) {
        b.edit->SetDataSource(&dm.sqSalarizare);
        b.edit->SetDataField(b.field);
    }
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "");
}

TfAlteDrepturi::~TfAlteDrepturi() = default;

} // namespace rr::personnel
