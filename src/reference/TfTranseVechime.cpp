#include "reference/TfTranseVechime.h"

#include "ui_TfTranseVechime.h"

#include "data/DbError.h"
#include "data/Tdm.h"
#include "reference/SeniorityBrackets.h"
#include "ground/Dialogs.h"

#include <QPushButton>

namespace rr::reference {

namespace {

const char* const kIntervals = "Atentie la intervale";
const char* const kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

bool wholeNumber(const QString& text, int& out)
{
    bool ok = false;
    out = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

TfTranseVechime::TfTranseVechime(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tVechime, "fTranseVechime", "tVechime", parent),
      ui_(std::make_unique<Ui::TfTranseVechime>())
{
    ui_->setupUi(this);
    setFades(false);   // this editor shows and closes at once
    ui_->dbg->setDataSource(&dm.sVechime, {{"dela", "De la", 80},
                                           {"panala", "pana la", 80},
                                           {"procvech", "procent vechime", 110},
                                           {"zileco", "zile concediu odihna", 140}});
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit1, "dela"}, {ui_->DBEdit3, "panala"}, {ui_->DBEdit4, "procvech"}, {ui_->DBEdit2, "zileco"}};
    for (const auto& [edit, field] : edits) {
        edit->SetDataSource(&dm.sVechime);
        edit->SetDataField(field);
    }
    for (auto* combo : {ui_->DBLookupComboBox1, ui_->dblf}) {
        combo->SetDataSource(&dm.sParametrii);
        combo->SetListField("denumire");
        combo->SetKeyField("id");
        combo->SetListSource(&dm.sSporuri);
    }
    ui_->DBLookupComboBox1->SetDataField("idsporvechime");
    ui_->dblf->SetDataField("idsporfidelitate");
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &TfTranseVechime::JvXPButton1Click);
    connect(ui_->SpeedButton1, &QPushButton::clicked, this, &TfTranseVechime::SpeedButton1Click);
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, {});
}

TfTranseVechime::~TfTranseVechime() = default;

void TfTranseVechime::beforeAction(QAbstractButton*) { ui_->carespor->setEnabled(false); }

void TfTranseVechime::afterAction(QAbstractButton*) { ui_->carespor->setEnabled(true); }

bool TfTranseVechime::typedBounds(int& dela, int& panala, std::string& error) const
{
    for (auto [edit, out] : {std::pair{ui_->DBEdit1, &dela}, std::pair{ui_->DBEdit3, &panala}}) {
        if (!wholeNumber(edit->text(), *out)) {
            error = "\"" + edit->text().toStdString() + "\" nu este un numar intreg";
            return false;
        }
    }
    return true;
}

bool TfTranseVechime::CheckBracket()
{
    auto& ds = dm().tVechime;
    if (!ds.isEditing()) return true;
    int dela = 0, panala = 0;
    std::string error;
    if (!typedBounds(dela, panala, error)) {
        rr::dialogs().error(error);
        ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    std::optional<long long> edited;
    if (ds.state() == rr::data::DatasetState::Edit && !ds.field("id").isNull()) edited = ds.field("id").asLargeInt();
    bool fits = false;
    try {
        fits = BracketFits(ReadBrackets(dm().db, dm().prefixSchema), edited, dela, panala);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return false;
    }
    if (!fits) {
        rr::dialogs().warning(kIntervals);
        ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    }
    return fits;
}

bool TfTranseVechime::fieldEnter(QWidget* w)
{
    if (w != ui_->DBEdit2) return true;
    return CheckBracket();
}

void TfTranseVechime::beforePost()
{
    // A confirmation with the mouse is held to the same bounds as Enter in the last field.
    auto& ds = dm().tVechime;
    if (!ds.isEditing()) return;
    int dela = 0, panala = 0;
    std::string error;
    if (!typedBounds(dela, panala, error)) throw rr::data::DbError(error);
    std::optional<long long> edited;
    if (ds.state() == rr::data::DatasetState::Edit && !ds.field("id").isNull()) edited = ds.field("id").asLargeInt();
    if (!BracketFits(ReadBrackets(dm().db, dm().prefixSchema), edited, dela, panala)) throw rr::data::DbError(kIntervals);
}

void TfTranseVechime::onShow()
{
    auto& p = dm().tParametrii;
    try {
        if (dm().LocateCurrentParameters() && !(dm().guest && !dm().administrare) && !p.isEditing()) p.edit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    const int tip = p.active() && !p.isEmpty() && p.hasField("tipsalarizare") ? p.field("tipsalarizare").asInteger() : 0;
    const bool stability = tip == 1 || tip == 3;
    ui_->lf->setVisible(stability);
    ui_->dblf->setVisible(stability);
    ui_->SpeedButton1->setVisible(stability);
    // A visitor sees the bonus types of the month but does not change them.
    const bool visitor = dm().guest && !dm().administrare;
    ui_->DBLookupComboBox1->setEnabled(!visitor);
    ui_->dblf->setEnabled(!visitor);
    ui_->SpeedButton1->setEnabled(!visitor);
}

void TfTranseVechime::SpeedButton1Click()
{
    if (dm().guest && !dm().administrare) {
        rr::dialogs().warning(kNoRights);
        return;
    }
    auto& p = dm().tParametrii;
    if (!p.isEditing()) return;
    p.field("idsporfidelitate") = 0;
}

void TfTranseVechime::JvXPButton1Click()
{
    auto& p = dm().tParametrii;
    const bool noBonus = p.active() && !p.isEmpty() && p.field("idsporvechime").isNull();
    if (noBonus && !dm().tVechime.isEmpty()) {
        rr::dialogs().warning("Trebuie sa selectati sporul de vechime!!!");
        ui_->DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (dm().tVechime.isEditing()) nav().ClickCancel();
    done(QDialog::Rejected);
}

void TfTranseVechime::hideEvent(QHideEvent* event)
{
    ReferenceEditor::hideEvent(event);
    auto& p = dm().tParametrii;
    try {
        if (p.isEditing()) p.post();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        if (p.isEditing()) p.cancel();
    }
    try {
        p.close();
        p.open();
        dm().LocateCurrentParameters();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::reference
