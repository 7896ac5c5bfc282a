#include "reference/TfActualizareBanciForm.h"

#include "ui_TfActualizareBanciForm.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QHeaderView>

namespace rr::reference {

TfActualizareBanciForm::TfActualizareBanciForm(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tBanci, "fActualizareBanciForm", "tBanci", parent),
      ui_(std::make_unique<Ui::TfActualizareBanciForm>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sBanci, {{"denumire", "Banca", 380}});
    ui_->dbg->horizontalHeader()->setVisible(false);
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit1, "denumire"}, {ui_->DBEdit2, "cont_banca"}, {ui_->DBEdit3, "comision"},
        {ui_->DBEdit4, "codois"},   {ui_->DBEdit5, "ordine"},
    };
    for (const auto& [edit, field] : edits) {
        edit->SetDataSource(&dm.sBanci);
        edit->SetDataField(field);
    }
    ui_->JvDBComboBox1->SetItems(Layouts(dm));
    ui_->JvDBComboBox1->SetDataSource(&dm.sBanci);
    ui_->JvDBComboBox1->SetDataField("tip_raportare");
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    duplicateTest = DuplicateTest{"banci", "denumire", "Banca introdusa mai exista !!!"};
}

TfActualizareBanciForm::~TfActualizareBanciForm() = default;

std::vector<std::pair<QString, QString>> TfActualizareBanciForm::Layouts(const rr::data::Tdm& dm)
{
    // The four branch layouts show the bank followed by the branch's town, a setting of the
    // installation (salarii.xml, banci/sucursala_a ... _c and banci/alpha_sucursala_b).
    const auto town = [&](const char* key, const char* fallback) {
        return QString::fromStdString(dm.xmlSalarii.value(std::string("banci/") + key, fallback));
    };
    return {
        {"ING", "1"},
        {"CEC", "2"},
        {"BRD", "3"},
        {"BCR", "4"},
        {"Tiriac", "5"},
        {"Transilvania", "6"},
        {"BancPost", "7"},
        {"Unicredit", "8"},
        {"Romexterra", "9"},
        {"Raiffeisen", "10"},
        {"BRD in dbf", "11"},
        {"BancPost " + town("sucursala_a", "sucursala A"), "12"},
        {"Alphabank", "13"},
        {"Alphabank " + town("alpha_sucursala_b", "sucursala B"), "17"},
        {"BancPost " + town("sucursala_b", "sucursala B"), "14"},
        {"Volksbank", "15"},
        {"BancPost " + town("sucursala_c", "sucursala C"), "16"},
        {"BCR - csv", "18"},
        {"Raiffeisen - csv", "19"},
        {"Veneto Banca", "20"},
        {"BCR - offline", "21"},
        {"BCR - Multicash", "22"},
        {"Transilvania Halvik", "23"},
        {"BCR_v202010", "24"},
        {"BCR_v202204", "25"},
    };
}

std::string TfActualizareBanciForm::WhereUsed(rr::data::Tdm& dm, long long idBanca)
{
    struct Use {
        const char* table;
        const char* what;
    };
    const Use uses[] = {
        {"conturilabanci", "conturile salariatilor"},
        {"ajutor_social", "conturile beneficiarilor de ajutor social"},
        {"dda", "conturile persoanelor cu conventii"},
    };
    std::string where;
    for (const Use& u : uses) {
        auto r = dm.db.execParams("select count(*) from " + dm.prefixSchema + u.table + " where idbanca = $1", {idBanca});
        const long long n = std::stoll(r.text(0, 0));
        if (n == 0) continue;
        where += (where.empty() ? "" : ", ") + std::string(u.what) + " (" + std::to_string(n) + ")";
    }
    if (where.empty()) return {};
    return "Banca nu poate fi stearsa: este folosita in " + where + " !";
}

bool TfActualizareBanciForm::confirmDelete()
{
    if (dm().tBanci.isEmpty() || dm().tBanci.field("id").isNull()) return true;
    const std::string where = WhereUsed(dm(), dm().tBanci.field("id").asLargeInt());
    if (where.empty()) return true;
    rr::dialogs().warning(where);
    return false;
}

void TfActualizareBanciForm::afterAction(QAbstractButton*)
{
    // After any confirmed, given up or deleted row the list stands on the last bank.
    if (!dm().tBanci.active() || dm().tBanci.isEditing()) return;
    dm().tBanci.refresh();
    dm().tBanci.last();
}

void TfActualizareBanciForm::hideEvent(QHideEvent* event)
{
    ReferenceEditor::hideEvent(event);
    // Every list over the banks sees the changes.
    try {
        if (!dm().tBanci.isEditing()) {
            dm().tBanci.close();
            dm().tBanci.open();
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::reference
