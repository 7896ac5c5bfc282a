#include "payroll/TfAlteSume.h"

#include "ui_TfAlteSume.h"

#include "controls/DatasetTableModel.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "payroll/OtherStatements.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

namespace rr::payroll {

using rr::data::Value;

namespace {
std::string sumsSql(const std::string& p)
{
    std::string kinds = "case a.tip";
    for (const OtherSumKind& k : OtherSumKinds()) kinds += " when " + std::to_string(k.code) + " then '" + k.caption + "'";
    kinds += " else '' end";
    return "select a.id, a.tip, a.suma, concat_ws('/', a.luna_start, a.an_start) as start, "
           "concat_ws('/', a.luna_sfarsit, a.an_sfarsit) as sfarsit, " + kinds + " as tip_suma from " + p +
           "alte_sume as a where a.idpers = :idpers and a.luna = :luna and a.anul = :anul order by a.id";
}
} // namespace

TfAlteSume::TfAlteSume(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfAlteSume>())
{
    ui_->setupUi(this);
    setObjectName("fAlteSume");
    auto* persons = ui_->dbgPersonal->setDataSource(&dm.sqPersonal, {{"denumire", "Nume si prenume", 240}});
    ui_->dbg->setDataSource(&dm.sqAlteSume, {{"start", "Start", 80}, {"sfarsit", "Sfarsit", 80}, {"tip_suma", "Tip suma", 300}});
    std::vector<std::pair<QString, QString>> kinds;
    for (const OtherSumKind& k : OtherSumKinds()) kinds.push_back({QString::fromUtf8(k.caption), QString::number(k.code)});
    ui_->DBComboBox1->SetItems(kinds);
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit1, "suma"}, {ui_->DBEdit7, "luna_start"}, {ui_->DBEdit8, "an_start"}, {ui_->DBEdit9, "luna_sfarsit"},
        {ui_->DBEdit10, "an_sfarsit"}, {ui_->DBEdit3, "impozit"}, {ui_->DBEdit4, "somaj"}, {ui_->DBEdit5, "pensie"},
        {ui_->DBEdit6, "sanatate"}};
    for (auto [e, f] : edits) {
        e->SetDataSource(&dm.sAlteSume);
        e->SetDataField(f);
    }
    ui_->DBComboBox1->SetDataSource(&dm.sAlteSume);
    ui_->DBComboBox1->SetDataField("tip");
    ui_->DBCheckBox1->SetDataSource(&dm.sAlteSume);
    ui_->DBCheckBox1->SetDataField("edevacanta");
    connect(persons, &rr::controls::DatasetTableModel::currentRowChanged, this, [this] {
        if (!editing_) personChanged();
    });
    connect(ui_->dbg->datasetModel(), &rr::controls::DatasetTableModel::currentRowChanged, this, [this] {
        if (!editing_) sumChanged();
    });
    connect(ui_->DBComboBox1, &QComboBox::currentIndexChanged, this, [this] { applyToggles(); });
    connect(ui_->jxbf1, &QPushButton::clicked, this, &TfAlteSume::Adauga);
    connect(ui_->jxbf2, &QPushButton::clicked, this, &TfAlteSume::Modifica);
    connect(ui_->jxbf3, &QPushButton::clicked, this, &TfAlteSume::Sterge);
    connect(ui_->b2, &QPushButton::clicked, this, &TfAlteSume::DeAcord);
    connect(ui_->b3, &QPushButton::clicked, this, &TfAlteSume::Renunta);
    setEditing(false);
}

TfAlteSume::~TfAlteSume() = default;

std::string TfAlteSume::PersonsSql(const std::string& prefixSchema, long long sectionId)
{
    return "select p.nume || ' ' ||p.prenume as denumire, p.* from " + prefixSchema + "personal as p where idsectie = " +
           std::to_string(sectionId) + " order by nume, prenume";
}

int TfAlteSume::ShowForSection(long long sectionId)
{
    struct Closed {
        rr::data::Tdm& dm;
        ~Closed()
        {
            dm.tAlteSume.close();
            dm.qAlteSume.close();
            dm.qPersonal.close();
        }
    } closed{dm_};
    dm_.qPersonal.close();
    dm_.qPersonal.setSql(PersonsSql(dm_.prefixSchema, sectionId));
    dm_.qPersonal.open();
    dm_.tAlteSume.open();
    return ShowFormModal(*this);
}

void TfAlteSume::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (dm_.qPersonal.active()) dm_.qPersonal.first();
    setEditing(false);
    personChanged();
    ui_->dbgPersonal->setFocus(Qt::OtherFocusReason);
}

long long TfAlteSume::personId() const
{
    if (!dm_.qPersonal.active() || dm_.qPersonal.isEmpty()) return 0;
    return dm_.qPersonal.field("id").asLargeInt();
}

void TfAlteSume::personChanged()
{
    readSums();
    sumChanged();
}

void TfAlteSume::readSums()
{
    auto& q = dm_.qAlteSume;
    q.close();
    q.setSql(sumsSql(dm_.prefixSchema));
    q.paramByName("idpers") = Value(personId());
    q.paramByName("luna") = Value(dm_.lunaCurenta);
    q.paramByName("anul") = Value(dm_.anulCurent);
    q.open();
}

void TfAlteSume::sumChanged()
{
    auto& q = dm_.qAlteSume;
    const bool rows = q.active() && !q.isEmpty();
    if (rows && !editing_ && dm_.tAlteSume.active()) dm_.tAlteSume.locate("id", {q.field("id").value()});
    ui_->jxbf2->setEnabled(rows && !editing_);
    ui_->jxbf3->setEnabled(rows && !editing_);
    ui_->Panel3->setVisible(rows || editing_);
    applyToggles();
}

void TfAlteSume::applyToggles()
{
    int tip = 0;
    if (editing_) tip = ui_->DBComboBox1->currentValue().toInt();
    else if (dm_.qAlteSume.active() && !dm_.qAlteSume.isEmpty()) tip = int(dm_.qAlteSume.field("tip").asInteger());
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->DBEdit3, ui_->DBEdit4, ui_->DBEdit5, ui_->DBEdit6, ui_->Label8,
                                                     ui_->Label9, ui_->Label10, ui_->Label11})
        w->setVisible(tip == 10);
    ui_->DBCheckBox1->setVisible(tip == 40);
}

void TfAlteSume::setEditing(bool on)
{
    editing_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->DBComboBox1, ui_->DBEdit1, ui_->DBEdit7, ui_->DBEdit8, ui_->DBEdit9,
                                                     ui_->DBEdit10, ui_->DBEdit3, ui_->DBEdit4, ui_->DBEdit5, ui_->DBEdit6,
                                                     ui_->DBCheckBox1, ui_->b2, ui_->b3})
        w->setEnabled(on);
    ui_->dbg->setEnabled(!on);
    ui_->dbgPersonal->setEnabled(!on);
    ui_->jxbf1->setEnabled(!on);
    sumChanged();
}

void TfAlteSume::Adauga()
{
    if (rr::data::RefusedToVisitor(dm_) || personId() == 0) return;
    auto& t = dm_.tAlteSume;
    t.append();
    t.field("idpers") = Value(personId());
    t.field("luna") = Value(dm_.lunaCurenta);
    t.field("anul") = Value(dm_.anulCurent);
    t.field("tip") = Value(OtherSumKinds().front().code);
    t.field("suma") = Value(0);
    setEditing(true);
    ui_->DBComboBox1->setFocus(Qt::OtherFocusReason);
}

void TfAlteSume::Modifica()
{
    if (rr::data::RefusedToVisitor(dm_) || !dm_.qAlteSume.active() || dm_.qAlteSume.isEmpty()) return;
    if (!dm_.tAlteSume.locate("id", {dm_.qAlteSume.field("id").value()})) return;
    dm_.tAlteSume.edit();
    setEditing(true);
    ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TfAlteSume::Sterge()
{
    if (rr::data::RefusedToVisitor(dm_) || !dm_.qAlteSume.active() || dm_.qAlteSume.isEmpty()) return;
    if (!dm_.tAlteSume.locate("id", {dm_.qAlteSume.field("id").value()})) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?")) return;
    try {
        dm_.tAlteSume.remove();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    readSums();
    sumChanged();
}

void TfAlteSume::DeAcord()
{
    auto& t = dm_.tAlteSume;
    if (!t.isEditing()) return;
    try {
        t.post();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    const Value id = t.field("id").value();
    editing_ = false;
    readSums();
    dm_.qAlteSume.locate("id", {id});
    setEditing(false);
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfAlteSume::Renunta()
{
    if (dm_.tAlteSume.isEditing()) dm_.tAlteSume.cancel();
    setEditing(false);
}

} // namespace rr::payroll
