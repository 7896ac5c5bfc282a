#include "reference/TfActualizareSectii.h"

#include "ui_TfActualizareSectii.h"

#include "controls/TODBAutoCompletitionEdit.h"
#include "data/ClosedMonth.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "ground/Dialogs.h"

namespace rr::reference {

using rr::data::DatasetState;
using rr::data::Value;

namespace {

constexpr const char* kKeepPeopleQuestion = "Sectia aceasta are persoane care se vor sterge.\nDoriti pastrarea acestora ?";
constexpr const char* kConstructionOn =
    "La tot personalul din sectie s-a modificat tip asigurat in salariat in domeniul constructiilor conform art.60 "
    "pct.5 din codul fiscal!";
constexpr const char* kConstructionOff =
    "La tot personalul din sectie s-a modificat tip asigurat in salariat, si daca nu au calitatea de salariat "
    "trebuie modificat manual in prelucrarea -> 5.2.!";

} // namespace

const std::vector<std::pair<QString, QString>>& TfActualizareSectii::kinds()
{
    static const std::vector<std::pair<QString, QString>> k = {{"Salariati", "1"},
                                                               {"Indemnizatii (CAR)", "2"},
                                                               {"Cenzori, alte sume fara contract", "3"},
                                                               {"Administratori, manageri", "4"},
                                                               {"Angajati pasivi", "0"}};
    return k;
}

TfActualizareSectii::TfActualizareSectii(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tSectii, "fActualizareSectii", "tSectii", parent),
      ui_(std::make_unique<Ui::TfActualizareSectii>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sSectii, {{"denumire", "Denumire", 600}});
    ui_->DBEdit1->SetDataSource(&dm.sSectii);
    ui_->DBEdit1->SetDataField("denumire");
    auto* point = ui_->ODBAutoCompletitionEdit1;
    point->SetCharCase(rr::controls::TODBAutoCompletitionEdit::ecUpperCase);
    point->SetDataSource(&dm.sSectii);
    point->SetDataField("id_punctlucru");
    point->SetKeyField("id");
    point->SetListSource(&dm.sPuncteLucru);
    point->SetListField("denumire");
    connect(point, &rr::controls::TODBAutoCompletitionEdit::OnNotInListSource, this, [this] { workPointNotInList(); });
    ui_->JvDBComboBox1->SetItems(kinds());
    ui_->JvDBComboBox1->SetDataSource(&dm.sSectii);
    ui_->JvDBComboBox1->SetDataField("tip");
    ui_->cb1->SetDataSource(&dm.sSectii);
    ui_->cb1->SetDataField("impozit10");
    ui_->DBEdit2->SetDataSource(&dm.sSectii);
    ui_->DBEdit2->SetDataField("cod");
    ui_->DBCheckBox1->SetDataSource(&dm.sSectii);
    ui_->DBCheckBox1->SetDataField("intraoug144");
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    duplicateTest = DuplicateTest{"sectii", "denumire", "Sectia introdusa mai exista !!!"};
    refreshOnShow = true;
}

TfActualizareSectii::~TfActualizareSectii() = default;

void TfActualizareSectii::onShow()
{
    if (!dm().tPuncteLucru.active()) {
        try {
            dm().tPuncteLucru.open();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    setTaxVisible();
}

void TfActualizareSectii::setTaxVisible()
{
    auto& ds = dataset();
    ui_->cb1->setVisible(ds.active() && !ds.isEmpty() && ds.field("tip").asInteger() == 2);
}

void TfActualizareSectii::beforeAction(QAbstractButton*) { ui_->cb1->setVisible(true); }

void TfActualizareSectii::afterEditStart(QAbstractButton*)
{
    oug144AtStart_ = dataset().isEditing() && dataset().field("intraoug144").asBoolean();
}

void TfActualizareSectii::beforePost()
{
    posting_ = dataset().isEditing();
    if (!posting_) return;
    if (dataset().field("tip").isNull()) {
        rr::dialogs().warning(kSectionWithoutKind, "ATENTIE!");
        ui_->JvDBComboBox1->setFocus(Qt::OtherFocusReason);
        throw rr::data::Abort();
    }
    oug144Posted_ = dataset().field("intraoug144").asBoolean();
    postedInsert_ = dataset().state() == DatasetState::Insert;
}

void TfActualizareSectii::afterPost()
{
    if (!posting_) return;
    posting_ = false;
    if (postedInsert_ || oug144Posted_ == oug144AtStart_) return;
    const auto id = dataset().field("id").asLargeInt();
    try {
        dm().db.execParams("update " + dm().prefixSchema + "personal set tip_asigurat = $1 where idsectie = $2",
                           {Value(oug144Posted_ ? 25 : 1), Value(id)});
        if (dm().tPersonal.active()) dm().tPersonal.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().information(e.what());
        return;
    }
    rr::dialogs().information(oug144Posted_ ? kConstructionOn : kConstructionOff);
    oug144AtStart_ = oug144Posted_;
}

// People of the section with rows of a closed month cannot be deleted, and whether they are
// kept or not the section then stays: the refusal comes before any question.
std::optional<std::string> TfActualizareSectii::deleteRefusal()
{
    auto& ds = dataset();
    if (!ds.active() || ds.isEmpty()) return std::nullopt;
    const std::string p = dm().prefixSchema;
    if (const auto use = rr::data::FindClosedMonthUse(dm(), rr::data::PersonMonthTables(),
                                                       "idpers in (select id from " + p + "personal where idsectie = $1)",
                                                       {Value(ds.field("id").asLargeInt())}))
        return "Persoanele sectiei \"" + ds.field("denumire").asString() + "\" nu pot fi sterse: au date in lunile inchise, " +
               use->account() + " Sectia si persoanele ei raman.";
    return std::nullopt;
}

bool TfActualizareSectii::confirmDelete()
{
    auto& ds = dataset();
    if (!ds.active() || ds.isEmpty()) return false;
    const long long id = ds.field("id").asLargeInt();
    const std::string key = ds.field(0).name() + "=" + ds.field(0).asString() + "|";
    auto& db = dm().db;
    const std::string p = dm().prefixSchema;
    try {
        const auto people = db.execParams("select count(*) from " + p + "personal where idsectie = $1", {Value(id)});
        const bool withPeople = std::stoll(people.scalar().value_or("0")) > 0;
        if (withPeople && rr::dialogs().askYesNo(kKeepPeopleQuestion, "ATENTIE!"))
            return false;   // the people are kept, and so is their section
        // Rows of a closed month were refused before the questions (deleteRefusal); one
        // written since then is refused by the server and nothing goes.
        // The people with all their rows and the section go together, or nothing goes.
        rr::data::Transaction tx(db);
        dm().DeleteEmployees("idsectie = $1", {Value(id)});
        ds.remove();
        tx.commit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        if (ds.active() && !ds.isEditing()) ds.refresh();
        return false;
    }
    rr::data::LogUsage(dm(), "tSectii", key + "Del");
    if (dm().tPersonal.active()) dm().tPersonal.refresh();
    // The section is gone already: the navigator has nothing more to delete.
    return false;
}

bool TfActualizareSectii::fieldEnter(QWidget* field)
{
    if (field == ui_->JvDBComboBox1) ui_->cb1->setVisible(ui_->JvDBComboBox1->currentValue() == "2");
    return true;
}

Value TfActualizareSectii::formMember(const std::string& member, const std::vector<Value>& args)
{
    if (member == "cb1.Visible" && !args.empty()) {
        const std::string t = args[0].toParamText().value_or("");
        ui_->cb1->setVisible(t == "true" || t == "t" || t == "1");
    }
    return {};
}

void TfActualizareSectii::workPointNotInList()
{
    if (!workPoints_) return;
    AddMissingEntry(*ui_->ODBAutoCompletitionEdit1, *workPoints_, this);
    // Back to the lookup once the work points editor has closed.
    activateWindow();
    ui_->ODBAutoCompletitionEdit1->setFocus(Qt::OtherFocusReason);
}

} // namespace rr::reference
