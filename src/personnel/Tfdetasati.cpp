#include "personnel/Tfdetasati.h"

#include "ui_Tfdetasati.h"

#include "controls/DbControls.h"
#include "controls/FieldDataLink.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QDateEdit>

namespace rr::personnel {

using rr::data::Value;

Tfdetasati::Tfdetasati(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.qdetasat, "fdetasati", "qdetasat", parent),
      ui_(std::make_unique<Ui::Tfdetasati>()),
      delaLink_(std::make_unique<rr::controls::FieldDataLink>()),
      panalaLink_(std::make_unique<rr::controls::FieldDataLink>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sqdetasat, {{"datad1", "de la", 90}, {"datad2", "pana la", 90},
                                           {"cif_detasat", "CIF", 120}, {"detasat", "Tip detasat", 90}});
    ui_->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);

    ui_->cbDetasat->SetItems({
        {"1-Salariat detasat la un alt angajator din Romania si care este platit si declarat de catre angajatorul care l-a detasat", "1"},
        {"2-Salariat detasat la un alt angajator din Romania si care este platit si declarat de catre angajatorul la care este detasat", "2"},
        {"3-Salariat detasat din Romania in state din UE si din afara UE  - cu A1", "3"},
        {"4-Salariat detasat din Romania in state din UE si din afara UE  - fara A1", "4"},
        {"5-Salariat detasat in Romania din state membre UE sau din afara UE  - cu A1", "5"},
        {"6-Salariat detasat in Romania din state membre UE sau din afara UE  - fara A1", "6"},
    });
    ui_->cbDetasat->SetDataSource(&dm.sqdetasat);
    ui_->cbDetasat->SetDataField("detasat");
    // After the list's own handler has written the kind into the row.
    connect(ui_->cbDetasat, &QComboBox::activated, this, &Tfdetasati::kindChosen);

    ui_->cbBifaStat->SetItems({{"1-stat UE,SEE,CE", "1"}, {"2-alte state", "2"}});
    ui_->cbBifaStat->SetDataSource(&dm.sqdetasat);
    ui_->cbBifaStat->SetDataField("bifa_stat");
    ui_->DBEdit1->SetDataSource(&dm.sqdetasat);
    ui_->DBEdit1->SetDataField("cif_detasat");
    ui_->DBEdit1->SetUpperCase(true);
    ui_->dblTari->SetDataSource(&dm.sqdetasat);
    ui_->dblTari->SetDataField("stat_detasat");
    ui_->dblTari->SetListField("denumire");
    ui_->dblTari->SetKeyField("cod");
    ui_->dblTari->SetListSource(&dm.sqTari);
    const std::pair<rr::controls::DbCheckBox*, const char*> flags[] = {
        {ui_->DBCheckBox1, "plata_cas"}, {ui_->DBCheckBox2, "plata_cass"}, {ui_->DBCheckBox3, "plata_cam"},
        {ui_->DBCheckBox4, "acord_stat"}};
    for (const auto& [box, field] : flags) {
        box->SetDataSource(&dm.sqdetasat);
        box->SetDataField(field);
    }
    // The contribution flags keep what was copied from the employee.
    for (auto* box : {ui_->DBCheckBox1, ui_->DBCheckBox2, ui_->DBCheckBox3}) {
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
    }
    bindDate(ui_->dela, *delaLink_, "datad1");
    bindDate(ui_->panala, *panalaLink_, "datad2");

    setupPattern(ui_->dbg, ui_->panel, ui_->cbDetasat, "");
    refreshOnShow = false;
    ShowDetachmentPanel();
}

Tfdetasati::~Tfdetasati()
{
    delaLink_->setDataSource(nullptr);
    panalaLink_->setDataSource(nullptr);
}

void Tfdetasati::bindDate(QDateEdit* edit, rr::controls::FieldDataLink& link, const char* field)
{
    edit->setMinimumDate(QDate(1900, 1, 1));
    edit->setSpecialValueText(" ");
    link.setFieldName(field);
    link.setDataSource(&dm().sqdetasat);
    auto show = [this, edit, &link] {
        if (writingDate_) return;
        auto f = link.field();
        const bool set = f && !f->isNull();
        const auto d = set ? f->asDate() : rr::data::Date{};
        writingDate_ = true;
        edit->setDate(set ? QDate(d.year, d.month, d.day) : edit->minimumDate());
        writingDate_ = false;
    };
    link.onDataChange = show;
    link.onActiveChange = show;
    connect(edit, &QDateEdit::dateChanged, this, [this, edit, &link](const QDate& date) {
        if (writingDate_) return;
        auto f = link.field();
        if (!f || !link.editing()) return;
        writingDate_ = true;
        if (date == edit->minimumDate())
            f->setNull();
        else
            f->setValue(Value(rr::data::Date{date.year(), date.month(), date.day()}));
        writingDate_ = false;
    });
    show();
}

void Tfdetasati::ShowDetachmentPanel()
{
    auto& q = dm().qdetasat;
    int kind = 0;
    if (q.active() && !q.isEmpty() && !q.field("detasat").isNull())
        kind = q.field("detasat").asInteger();
    else
        kind = ui_->cbDetasat->currentValue().toInt();
    const bool inside = kind == 1 || kind == 2;
    ui_->panelx->setVisible(inside);
    ui_->panely->setVisible(!inside);
}

void Tfdetasati::kindChosen()
{
    auto& q = dm().qdetasat;
    if (!q.isEditing()) return;
    const int kind = ui_->cbDetasat->currentValue().toInt();
    if (kind == 1 || kind == 2) {
        q.field("stat_detasat") = "RO";
        q.field("bifa_stat") = 1;
    } else {
        q.field("cif_detasat") = Value();
    }
    ShowDetachmentPanel();
}

void Tfdetasati::afterEditStart(QAbstractButton*)
{
    auto& q = dm().qdetasat;
    if (q.state() != rr::data::DatasetState::Insert) return;
    auto& p = dm().tPersonal;
    const rr::data::Date first{dm().anulCurent, dm().lunaCurenta, 1};
    q.field("detasat") = 1;
    q.field("datad1") = first;
    q.field("datad2") = first;
    q.field("bifa_stat") = 1;
    q.field("stat_detasat") = "RO";
    q.field("acord_stat") = true;
    const bool person = p.active() && !p.isEmpty();
    q.field("plata_cas") = person && p.field("platestecas").asBoolean();
    q.field("plata_cass") = person && p.field("platestecass").asBoolean();
    q.field("plata_cam") = person && p.field("platestesomaj").asBoolean();
    ShowDetachmentPanel();
}

void Tfdetasati::beforePost()
{
    auto& p = dm().tPersonal;
    if (p.active() && !p.isEmpty()) dm().qdetasat.field("idpers") = p.field("id").asLargeInt();
}

rr::data::Value Tfdetasati::formMember(const std::string& member, const std::vector<Value>&)
{
    if (member == "ShowDetachmentPanel") ShowDetachmentPanel();
    return {};
}

void Tfdetasati::OpenForCurrentEmployee()
{
    auto& p = dm().tPersonal;
    if (!p.active() || p.isEmpty()) return;
    auto& q = dm().qdetasat;
    try {
        q.close();
        q.paramByName("idpers") = p.field("id").asLargeInt();
        q.open();
        dm().qTari.close();
        dm().qTari.open();
        ui_->dblTari->reload();
        ui_->numedetasat->setText(
            QString::fromStdString("Detasat: " + p.field("nume").asString() + " " + p.field("prenume").asString()));
        ShowDetachmentPanel();
        rr::ShowFormModal(*this);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    q.close();
    dm().qTari.close();
}

} // namespace rr::personnel
