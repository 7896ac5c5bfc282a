#include "personnel/TfPrime.h"

#include "ui_TfPrime.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"

namespace rr::personnel {

TfPrime::TfPrime(rr::data::Tdm& dm, QWidget* parent)
    : PayLineRightsEditor(dm, "fPrime", QStringLiteral("Prime"), QStringLiteral("Prime pentru : "), parent),
      ui_(std::make_unique<Ui::TfPrime>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sqSalarizare, {{"marca", "Marca", 60},
                                                {"nume", "Nume", 120},
                                                {"prenume", "Prenume", 120},
                                                {"primabruta", "Prima bruta", 80, Qt::AlignRight},
                                                {"primaneta", "Prima neta", 80, Qt::AlignRight}});
    struct Bound {
        rr::controls::DbEdit* edit;
        const char* field;
    };
    for (const Bound& b : {Bound{ui_->DBEdit1, "primabruta"}, Bound{ui_->DBEdit2, "prima_somaj"},
                           Bound{ui_->DBEdit3, "prima_cas"}, Bound{ui_->DBEdit4, "prima_sanatate"},
                           Bound{ui_->DBEdit5, "prima_impozit"}, Bound{ui_->DBEdit6, "primaneta"}}) {
        b.edit->SetDataSource(&dm.sqSalarizare);
        b.edit->SetDataField(b.field);
        if (b.edit != ui_->DBEdit1) {
            // Computed: shown, not typed.
            b.edit->setReadOnly(true);
            b.edit->setFocusPolicy(Qt::NoFocus);
        }
    }
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "");
}

TfPrime::~TfPrime() = default;

void TfPrime::ComputeNet()
{
    auto& d = dm();
    auto& q = d.qSalarizare;
    if (!q.isEditing()) return;
    BonusSwitches who;
    who.platestesomaj = q.field("platestesomaj").asBoolean();
    who.platestecas = q.field("platestecas").asBoolean();
    who.platestecass = q.field("platestecass").asBoolean();
    who.platesteimpozit = q.field("platesteimpozit").asBoolean();
    BonusPercents rates;
    if (d.LocateCurrentParameters()) {
        auto& p = d.tParametrii;
        rates.somaj = p.field("procentsomajangajat").asDecimal();
        rates.cas = p.field("procentcasangajat").asDecimal();
        rates.cass = p.field("procentcassangajat").asDecimal();
        rates.impozit = p.field("procentimpozit").asDecimal();
    }
    const BonusNet net = ComputeBonusNet(q.field("primabruta").asDecimal(), who, rates);
    q.field("primabruta") = net.primabruta;
    q.field("prima_somaj") = net.prima_somaj;
    q.field("prima_cas") = net.prima_cas;
    q.field("prima_sanatate") = net.prima_sanatate;
    q.field("prima_impozit") = net.prima_impozit;
    q.field("primaneta") = net.primaneta;
}

bool TfPrime::fieldEnter(QWidget* w)
{
    if (w == ui_->DBEdit1) ComputeNet();
    return true;
}

void TfPrime::beforePost() { ComputeNet(); }

} // namespace rr::personnel
