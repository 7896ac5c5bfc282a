#include "personnel/TfContBancar.h"

#include "ui_TfContBancar.h"

#include "controls/TODBAutoCompletitionEdit.h"
#include "data/Tdm.h"
#include "reference/TfActualizareBanciForm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <QPushButton>

namespace rr::personnel {

std::string TfContBancar::NotAnIbanQuestion(const std::string& simbol)
{
    return "Simbolul contului \"" + simbol + "\" nu este un cont IBAN valid (cifrele de control nu se potrivesc).\n"
           "Fisierele pentru banca poarta simbolul drept contul persoanei.\nSalvati contul asa ?";
}

TfContBancar::TfContBancar(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tConturiLaBanci, "fContBancar", "tConturiLaBanci", parent),
      ui_(std::make_unique<Ui::TfContBancar>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sConturiLaBanci, {{"simbol", "Simbol cont", 160}, {"nr_cont", "Nr /ID cont", 260}});
    auto* bank = ui_->ODBAutoCompletitionEdit1;
    bank->SetDataSource(&dm.sConturiLaBanci);
    bank->SetDataField("idbanca");
    bank->SetListSource(&dm.sqBanci);
    bank->SetListField("denumire");
    bank->SetKeyField("id");
    // The list opens when the bank is typed, not over the account fields on every add.
    bank->SetListOnTyping(true);
    connect(bank, &rr::controls::TODBAutoCompletitionEdit::OnNotInListSource, this, &TfContBancar::bankNotInList);
    ui_->DBEdit1->SetDataSource(&dm.sConturiLaBanci);
    ui_->DBEdit1->SetDataField("simbol");
    ui_->DBEdit2->SetDataSource(&dm.sConturiLaBanci);
    ui_->DBEdit2->SetDataField("nr_cont");
    ui_->DBEdit2->SetUpperCase(true);
    setupPattern(ui_->dbg, ui_->panel, bank, "");
}

TfContBancar::~TfContBancar() = default;

void TfContBancar::SetPerson(long long idpers, const QString& name)
{
    idpers_ = idpers;
    setWindowTitle(name.isEmpty() ? QStringLiteral("Cont bancar personal")
                                  : QStringLiteral("Cont bancar personal - ") + name);
}

void TfContBancar::onShow()
{
    auto& d = dm();
    try {
        if (!d.qBanci.active()) d.qBanci.open();
        else d.qBanci.refresh();
        auto& t = d.tConturiLaBanci;
        if (t.active()) t.refresh();
        else t.open();
        // Only the person's accounts of the working month.
        t.setFilter("idpers = '" + std::to_string(idpers_) + "' and luna = " + std::to_string(d.lunaCurenta) +
                    " and anul = " + std::to_string(d.anulCurent));
        t.setFiltered(true);
        t.first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    nav().UpdateButtons();
}

void TfContBancar::hideEvent(QHideEvent* event)
{
    auto& t = dm().tConturiLaBanci;
    if (t.active() && !t.isEditing()) {
        t.setFiltered(false);
        t.setFilter({});
    }
    ReferenceEditor::hideEvent(event);
}

void TfContBancar::afterEditStart(QAbstractButton* button)
{
    auto& t = dm().tConturiLaBanci;
    if (button == static_cast<QAbstractButton*>(nav().Buttons[rr::reference::TNav::Adauga]) && t.state() == rr::data::DatasetState::Insert) {
        t.field("idpers") = idpers_;
        t.field("luna") = dm().lunaCurenta;
        t.field("anul") = dm().anulCurent;
    }
}

void TfContBancar::beforePost()
{
    auto& t = dm().tConturiLaBanci;
    if (t.field("idbanca").isNull()) {
        rr::dialogs().information("Selectati banca !");
        ui_->ODBAutoCompletitionEdit1->setFocus(Qt::OtherFocusReason);
        throw rr::data::Abort();
    }
    // The bank files carry the symbol as the person's account: it is stored in its electronic
    // form (no blanks, capitals), it is required, and one that is not an IBAN is saved only
    // when the clerk says so.
    const std::string simbol = rr::NormalizeIban(t.field("simbol").asString());
    if (simbol != t.field("simbol").asString()) t.field("simbol") = simbol;
    if (simbol.empty()) {
        rr::dialogs().information(kSymbolRequired);
        ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
        throw rr::data::Abort();
    }
    if (!rr::CheckIban(simbol) && !rr::dialogs().askYesNo(NotAnIbanQuestion(simbol))) {
        ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
        throw rr::data::Abort();
    }
    if (t.field("idpers").isNull()) t.field("idpers") = idpers_;
    if (t.field("luna").isNull()) t.field("luna") = dm().lunaCurenta;
    if (t.field("anul").isNull()) t.field("anul") = dm().anulCurent;
}

void TfContBancar::bankNotInList()
{
    if (!banks_) return;
    rr::reference::AddMissingEntry(*ui_->ODBAutoCompletitionEdit1, *banks_, this);
    // Back in the bank field, where the account goes on.
    activateWindow();
    ui_->ODBAutoCompletitionEdit1->setFocus(Qt::OtherFocusReason);
}

} // namespace rr::personnel
