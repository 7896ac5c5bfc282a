#include "payschemes/TfAjutorSocial.h"

#include "ui_TfAjutorSocial.h"

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "payschemes/TfCoasigurati_sociali.h"
#include "reference/ReferenceForms.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

namespace rr::payschemes {

using rr::data::DatasetState;
using rr::data::Value;

TfAjutorSocial::TfAjutorSocial(rr::data::Tdm& dm, TfCoasigurati_sociali* coinsured,
                               rr::reference::ReferenceEditor* houses, QWidget* parent)
    : ReferenceEditor(dm, dm.tAjutor, "fAjutorSocial", "tAjutor", parent),
      ui_(std::make_unique<Ui::TfAjutorSocial>()), coinsured_(coinsured)
{
    ui_->setupUi(this);
    dbg = ui_->dbg;
    panel = ui_->panel;
    DBEdit1 = ui_->DBEdit1;
    DBEdit2 = ui_->DBEdit2;
    DBEdit3 = ui_->DBEdit3;
    DBEdit4 = ui_->DBEdit4;
    DBEdit5 = ui_->DBEdit5;
    DBEdit6 = ui_->DBEdit6;
    DBEditSuma = ui_->DBEditSuma;
    DBEditData = ui_->DBEditData;
    DBEditCont = ui_->DBEditCont;
    DBCheckBox1 = ui_->DBCheckBox1;
    impozit = ui_->impozit;
    banca = ui_->banca;
    ODBAutoCompletitionEdit3 = ui_->ODBAutoCompletitionEdit3;
    VeskoGrid1 = ui_->VeskoGrid1;
    JvXPButton1 = ui_->JvXPButton1;
    JvXPButton2 = ui_->JvXPButton2;
    JvXPButton3 = ui_->JvXPButton3;

    dbg->setDataSource(&dm.sAjutor, {{"nume", "Nume", 140}, {"prenume", "Prenume", 140}});
    auto* src = &dm.sAjutor;
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {DBEdit1, "nume"},        {DBEdit2, "prenume"},           {DBEdit3, "cnp"},
        {DBEdit4, "serie"},       {DBEdit5, "numar"},             {DBEdit6, "adresa"},
        {DBEditSuma, "suma"},     {DBEditData, "date_angajarii"}, {DBEditCont, "cont"}};
    for (const auto& [e, f] : edits) {
        e->SetDataSource(src);
        e->SetDataField(f);
    }
    DBEdit1->SetUpperCase(true);
    DBEdit2->SetUpperCase(true);
    DBCheckBox1->SetDataSource(src);
    DBCheckBox1->SetDataField("plateste_sanatate");
    impozit->SetItems({{"Impozit 10%", "10"}, {"Impozit 16%", "16"}, {"Nu plateste impozit", "0"}});
    impozit->SetDataSource(src);
    impozit->SetDataField("procent_impozit");
    ODBAutoCompletitionEdit3->SetDataSource(src);
    ODBAutoCompletitionEdit3->SetDataField("idcasaasigurari");
    ODBAutoCompletitionEdit3->SetListSource(&dm.sCaseAsigurari);
    ODBAutoCompletitionEdit3->SetListField("denumire");
    ODBAutoCompletitionEdit3->SetKeyField("id");
    ODBAutoCompletitionEdit3->SetCharCase(rr::controls::TODBAutoCompletitionEdit::ecUpperCase);
    banca->SetDataSource(src);
    banca->SetDataField("idbanca");
    VeskoGrid1->setDataSource(&dm.sqManevra, {{"nume", "Nume", 110}, {"prenume", "Prenume", 110}});

    connect(JvXPButton1, &QPushButton::clicked, this, &TfAjutorSocial::JvXPButton1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &TfAjutorSocial::JvXPButton2Click);
    connect(JvXPButton3, &QPushButton::clicked, this, &TfAjutorSocial::JvXPButton3Click);
    VeskoGrid1->installEventFilter(this);
    connect(VeskoGrid1, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Escape: nav().ClickCancel(); break;
        case Qt::Key_Insert: JvXPButton1Click(); break;
        case Qt::Key_Delete: JvXPButton3Click(); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: JvXPButton2Click(); break;
        default: return;
        }
        e->accept();
    });
    setupPattern(dbg, panel, DBEdit1, "nume");
    firstOnShow = true;
    rr::reference::OfferAddNew(*ODBAutoCompletitionEdit3, houses, this);
}

TfAjutorSocial::~TfAjutorSocial() = default;

void TfAjutorSocial::fillBanks()
{
    std::vector<std::pair<QString, QString>> items;
    auto& b = dm().tBanci;
    rr::BaseDialog::Guard([&] {
        if (!b.active()) b.open();
        for (b.first(); !b.eof(); b.next())
            items.emplace_back(QString::fromStdString(b.field("denumire").asString()),
                               QString::fromStdString(b.field("id").asString()));
        b.first();
    });
    banca->SetItems(items);
}

void TfAjutorSocial::onShow()
{
    rr::BaseDialog::Guard([&] {
        if (!dm().tCoasigurati_sociali.active()) dm().tCoasigurati_sociali.open();
        if (!dm().tCaseAsigurari.active()) dm().tCaseAsigurari.open();
        reloadCoinsured();
    });
}

void TfAjutorSocial::hideEvent(QHideEvent* event)
{
    ReferenceEditor::hideEvent(event);
    rr::BaseDialog::Guard([&] {
        if (dm().tAjutor.isEditing()) dm().tAjutor.cancel();
        dm().tAjutor.close();
        dm().tAjutor.open();
        dm().qManevra.close();
    });
}

bool TfAjutorSocial::eventFilter(QObject* watched, QEvent* event) { return ReferenceEditor::eventFilter(watched, event); }

void TfAjutorSocial::reloadCoinsured()
{
    auto& q = dm().qManevra;
    q.close();
    q.setSql("select * from " + dm().prefixSchema + "coasigurati_sociali where idpers = :idpers order by nume, prenume");
    const Value id = dm().tAjutor.active() && !dm().tAjutor.isEmpty() ? dm().tAjutor.field("id").value() : Value();
    q.paramByName("idpers") = id.isNull() ? Value(-1) : id;
    q.open();
}

bool TfAjutorSocial::coinsuredDialog()
{
    auto& c = dm().tCoasigurati_sociali;
    const bool ok = coinsured_ && rr::ShowFormModal(*coinsured_) == QDialog::Accepted;
    if (!ok) {
        if (c.isEditing()) c.cancel();
        return false;
    }
    return rr::BaseDialog::Guard([&] {
        try {
            c.post();
        } catch (...) {
            if (c.isEditing()) c.cancel();
            throw;
        }
        reloadCoinsured();
    });
}

void TfAjutorSocial::JvXPButton1Click()
{
    if (rr::data::RefusedToVisitor(dm())) return;
    auto& a = dm().tAjutor;
    if (!a.isEditing()) return;
    if (a.state() == DatasetState::Insert) {
        // The beneficiary is saved first, with his row of the month, and edited on.
        const bool saved = rr::BaseDialog::Guard([&] {
            a.post();
            const Value id = a.field("id").value();
            a.refresh();
            a.locate("id", {id});
            a.edit();
            nav().Inserting = false;
            nav().Editing = true;
            nav().UpdateButtons();
        });
        if (!saved) return;
    }
    const Value id = a.field("id").value();
    if (id.isNull()) return;
    auto& c = dm().tCoasigurati_sociali;
    if (rr::BaseDialog::Guard([&] {
            c.append();
            c.field("idpers") = id;
        }))
        coinsuredDialog();
    DBEditSuma->setFocus(Qt::OtherFocusReason);
}

void TfAjutorSocial::JvXPButton2Click()
{
    if (rr::data::RefusedToVisitor(dm())) return;
    auto& q = dm().qManevra;
    auto& c = dm().tCoasigurati_sociali;
    if (q.active() && !q.isEmpty()) {
        const Value id = q.field("id").value();
        bool found = false;
        rr::BaseDialog::Guard([&] {
            c.refresh();
            found = c.locate("id", {id});
            if (found) c.edit();
        });
        if (found && c.isEditing()) coinsuredDialog();
    }
    DBEditSuma->setFocus(Qt::OtherFocusReason);
}

void TfAjutorSocial::JvXPButton3Click()
{
    if (rr::data::RefusedToVisitor(dm())) return;
    auto& q = dm().qManevra;
    auto& c = dm().tCoasigurati_sociali;
    if (q.active() && !q.isEmpty() && rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!") &&
        rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) {
        const Value id = q.field("id").value();
        rr::BaseDialog::Guard([&] {
            c.refresh();
            if (c.locate("id", {id})) c.remove();
            reloadCoinsured();
        });
    }
    DBEditSuma->setFocus(Qt::OtherFocusReason);
}

} // namespace rr::payschemes
