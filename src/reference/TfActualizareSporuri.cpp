#include "reference/TfActualizareSporuri.h"

#include "ui_TfActualizareSporuri.h"

#include "data/Tdm.h"
#include "reference/TfBazeCalcul.h"
#include "ground/Dialogs.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

namespace rr::reference {

using rr::data::Value;

TfActualizareSporuri::TfActualizareSporuri(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tSporuri, "fActualizareSporuri", "tSporuri", parent),
      ui_(std::make_unique<Ui::TfActualizareSporuri>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sSporuri, {{"denumire", "Denumire spor", 460}});
    ui_->DBEdit1->SetDataSource(&dm.sSporuri);
    ui_->DBEdit1->SetDataField("denumire");
    const std::pair<rr::controls::DbCheckBox*, const char*> boxes[] = {
        {ui_->DBCheckBox1, "permanent"},     {ui_->DBCheckBox3, "intralaplora"},   {ui_->DBCheckBox4, "intralacumul"},
        {ui_->DBCheckBox2, "intralaco"},     {ui_->DBCheckBox5, "innouabaza"},     {ui_->DBCheckBox6, "labaza2009"},
        {ui_->DBCheckBox7, "la_limita"},     {ui_->DBCheckBox8, "laminimrealizat"}, {ui_->DBCheckBox9, "se_afiseaza"},
        {ui_->DBCheckBox10, "sume_nete"},
    };
    for (const auto& [box, field] : boxes) {
        box->SetDataSource(&dm.sSporuri);
        box->SetDataField(field);
    }
    auto* base = ui_->ODBAutoCompletitionEdit1;
    base->SetDataSource(&dm.sSporuri);
    base->SetDataField("idbazacalcul");
    base->SetListSource(&dm.sBazeSporuri);
    base->SetListField("denumire");
    base->SetKeyField("id");
    connect(base, &rr::controls::TODBAutoCompletitionEdit::OnNotInListSource, this,
            [this](QObject*) { ODBAutoCompletitionEdit1NotInListSource(); });

    // The calculation kind: three options standing for modcalcul 0, 1 and 2.
    rg1_ = new QButtonGroup(this);
    for (int kind = 0; kind < 3; ++kind) rg1_->addButton(kindButton(kind), kind);
    connect(rg1_, &QButtonGroup::idClicked, this, &TfActualizareSporuri::kindChosen);
    kindLink_.setFieldName("modcalcul");
    kindLink_.onDataChange = [this] { showKind(); };
    kindLink_.onActiveChange = [this] { showKind(); };
    kindLink_.setDataSource(&dm.sSporuri);

    ui_->DBCheckBox2->installEventFilter(this);
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    duplicateTest = DuplicateTest{"sporuri", "denumire", "Sporul mai exista !!!"};
    showKind();
}

TfActualizareSporuri::~TfActualizareSporuri() { kindLink_.setDataSource(nullptr); }

QRadioButton* TfActualizareSporuri::kindButton(int kind) const
{
    return kind == 0 ? ui_->rg1_0 : kind == 1 ? ui_->rg1_1 : ui_->rg1_2;
}

void TfActualizareSporuri::showKind()
{
    auto f = kindLink_.field();
    const int kind = f && !f->isNull() ? f->asInteger() : -1;
    if (kind >= 0 && kind < 3) {
        kindButton(kind)->setChecked(true);
    } else {
        rg1_->setExclusive(false);
        for (auto* b : rg1_->buttons()) b->setChecked(false);
        rg1_->setExclusive(true);
    }
    rg1Change();
}

void TfActualizareSporuri::kindChosen(int kind)
{
    auto f = kindLink_.field();
    if (f && kindLink_.editing()) f->setValue(Value(kind));
    showKind();
}

void TfActualizareSporuri::rg1Change()
{
    // The stored base is kept; only the lookup is switched off.
    ui_->ODBAutoCompletitionEdit1->setEnabled(rg1_->checkedId() != 2);
}

void TfActualizareSporuri::ODBAutoCompletitionEdit1NotInListSource()
{
    if (!bases_) return;
    AddMissingEntry(*ui_->ODBAutoCompletitionEdit1, *bases_, this);
}

// A kind given in a closed month is refused before the delete asks anything.
std::optional<std::string> TfActualizareSporuri::deleteRefusal() { return dm().tSporuriDeleteRefusal(); }

void TfActualizareSporuri::onShow()
{
    ui_->DBCheckBox9->setVisible(dm().Corvela);
    auto& p = dm().tParametrii;
    int sector = 0;
    if (p.active() && p.hasField("tipsalarizare")) {
        auto t = p.lookup("luna;anul", {dm().lunaCurenta, dm().anulCurent}, "tipsalarizare");
        if (t && !t->empty()) sector = std::stoi(*t);
    }
    ui_->DBCheckBox3->setVisible(sector == 1 || sector == 3);
    ui_->DBCheckBox4->setVisible(sector == 1 || sector == 3);
    showKind();
}

bool TfActualizareSporuri::fieldEnter(QWidget* w)
{
    // From the calculation kind the focus goes on past the whole group.
    if (rg1_->id(qobject_cast<QAbstractButton*>(w)) >= 0) {
        nextField(ui_->rg1_2);
        return false;
    }
    return true;
}

bool TfActualizareSporuri::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->DBCheckBox2 && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // "intra la calcul CO": on into the calculation kind, at its chosen option.
            QAbstractButton* b = rg1_->checkedButton();
            (b ? b : ui_->rg1_0)->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (k == Qt::Key_Escape) {
            nav().ClickCancel();
            return true;
        }
    }
    return ReferenceEditor::eventFilter(watched, event);
}

} // namespace rr::reference
