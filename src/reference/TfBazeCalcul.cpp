#include "reference/TfBazeCalcul.h"

#include "ui_TfBazeCalcul.h"

#include "data/Tdm.h"
#include "reference/BonusBases.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

#include <map>

namespace rr::reference {

using rr::data::DatasetState;
using rr::data::Value;

namespace {

Value currentId(rr::data::Dataset& ds)
{
    if (!ds.active() || ds.isEmpty() || !ds.hasField("id")) return {};
    return ds.field("id").value();
}

} // namespace

TfBazeCalcul::TfBazeCalcul(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tBazeSporuri, "fBazeCalcul", "tBazeSporuri", parent),
      ui_(std::make_unique<Ui::TfBazeCalcul>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sBazeSporuri, {{"denumire", "Denumire", 400}});
    ui_->DBEdit1->SetDataSource(&dm.sBazeSporuri);
    ui_->DBEdit1->SetDataField("denumire");
    ui_->DBLookupListBox1->SetListSource(&dm.sqSporuri);
    ui_->DBLookupListBox1->SetListField("denumire");
    ui_->DBLookupListBox1->SetKeyField("id");
    ui_->DBLookupListBox2->SetListSource(&dm.sBazeLaSporuri);
    ui_->DBLookupListBox2->SetListField("denumire");
    ui_->DBLookupListBox2->SetKeyField("denumire");
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
    duplicateTest = DuplicateTest{"bazesporuri", "denumire", "Inregistrarea introdusa mai exista !!!"};
    connect(ui_->Button1, &QPushButton::clicked, this, &TfBazeCalcul::Button1Click);
    connect(ui_->sb1, &QPushButton::clicked, this, &TfBazeCalcul::sb1Click);
    connect(ui_->sb2, &QPushButton::clicked, this, &TfBazeCalcul::sb2Click);
    connect(ui_->sb3, &QPushButton::clicked, this, &TfBazeCalcul::sb3Click);
    ui_->DBLookupListBox1->installEventFilter(this);
    ui_->DBLookupListBox2->installEventFilter(this);
    showComponents(false);
}

TfBazeCalcul::~TfBazeCalcul() = default;

void TfBazeCalcul::showComponents(bool on)
{
    components_ = on;
    ui_->Panel1->setVisible(on);
    ui_->panel->setFixedHeight(on ? 199 : 35);
    resize(width(), on ? 452 : 320);
}

bool TfBazeCalcul::refused()
{
    if (dm().guest && !dm().administrare) {
        rr::dialogs().information(kNoRightsMessage);
        return true;
    }
    return false;
}

void TfBazeCalcul::onShow()
{
    showComponents(false);
    try {
        if (!dm().tBazeLaSporuri.active()) dm().tBazeLaSporuri.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfBazeCalcul::showEvent(QShowEvent* event)
{
    ReferenceEditor::showEvent(event);
    try {
        RefreshComponents();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfBazeCalcul::hideEvent(QHideEvent* event)
{
    ReferenceEditor::hideEvent(event);
    // The other users of the components see them all again.
    dm().tBazeLaSporuri.setFiltered(false);
    dm().tBazeLaSporuri.setFilter("");
}

void TfBazeCalcul::afterAction(QAbstractButton*)
{
    try {
        if (dataset().active()) {
            dataset().refresh();
            dataset().last();
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    showComponents(false);
}

void TfBazeCalcul::RefreshComponents()
{
    auto& d = dm();
    const Value base = currentId(d.tBazeSporuri);
    d.qSporuri.close();
    d.qSporuri.paramByName("idbaza") = base;
    d.qSporuri.paramByName("idspor") = currentId(d.tSporuri);
    d.qSporuri.open();
    d.tBazeLaSporuri.setFilter("idBaza = '" + base.toParamText().value_or("") + "'");
    d.tBazeLaSporuri.setFiltered(true);
}

void TfBazeCalcul::Button1Click()
{
    if (!ui_->panel->isEnabled() || refused()) return;
    auto& d = dm();
    components_ = !components_;
    try {
        if (d.tBazeSporuri.state() == DatasetState::Insert) {
            // The components need the base's id, and the candidates the bonus type's: both are
            // stored first, and a bonus type still being added stays in edit.
            d.tBazeSporuri.post();
            const Value base = currentId(d.tBazeSporuri);
            d.tBazeSporuri.refresh();
            if (!base.isNull()) d.tBazeSporuri.locate("id", {base});
            if (d.tSporuri.state() == DatasetState::Insert) {
                d.tSporuri.post();
                const Value bonus = currentId(d.tSporuri);
                d.tSporuri.refresh();
                if (!bonus.isNull()) d.tSporuri.locate("id", {bonus});
                d.tSporuri.edit();
            }
        }
        RefreshComponents();
    } catch (const std::exception& e) {
        components_ = !components_;
        rr::dialogs().error(e.what());
        return;
    }
    if (components_) {
        showComponents(true);
        ui_->DBLookupListBox1->setFocus(Qt::OtherFocusReason);
    } else {
        showComponents(false);
        nav().ClickCancel();
    }
}

void TfBazeCalcul::sb1Click()
{
    if (!components_ || refused()) return;
    auto& d = dm();
    const Value base = currentId(d.tBazeSporuri);
    // Nothing to add: the press is ignored.
    if (base.isNull() || !d.qSporuri.active() || d.qSporuri.isEmpty()) return;
    auto& parts = d.tBazeLaSporuri;
    try {
        if (!parts.active()) parts.open();
        const Value bonus = d.qSporuri.field("id").value();
        const Value name = d.qSporuri.field("denumire").value();
        parts.append();
        parts.field("idspor") = bonus;
        parts.field("idbaza") = base;
        parts.field("denumire") = name;
        parts.post();
        RefreshComponents();
    } catch (const std::exception& e) {
        if (parts.isEditing()) parts.cancel();
        rr::dialogs().error(e.what());
    }
}

void TfBazeCalcul::sb2Click()
{
    if (!components_ || refused()) return;
    auto& parts = dm().tBazeLaSporuri;
    if (!parts.active() || parts.isEmpty()) return;
    try {
        parts.remove();
        RefreshComponents();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

std::string CircularLinksMessage(const std::vector<std::string>& bonusTypes)
{
    std::string text = std::string(kCircularLinksMessage) + "\nSporurile care formeaza cercul: ";
    for (size_t i = 0; i < bonusTypes.size(); ++i) text += (i ? " -> " : "") + bonusTypes[i];
    return text;
}

bool TfBazeCalcul::CheckCircularLinks()
{
    auto& d = dm();
    std::optional<std::vector<long long>> circle;
    try {
        // The bases as stored; the bonus type in question with the base its row shows now
        // (the bonus types editor may be changing it).
        BonusBaseGraph graph = ReadBonusBases(d.db, d.prefixSchema);
        std::optional<long long> start;
        const Value bonus = currentId(d.tSporuri);
        if (!bonus.isNull()) {
            start = d.tSporuri.field("id").asLargeInt();
            if (d.tSporuri.field("idbazacalcul").isNull()) graph.baseOf.erase(*start);
            else graph.baseOf[*start] = d.tSporuri.field("idbazacalcul").asLargeInt();
        }
        circle = FindCircularLink(graph, start);
        if (circle) {
            // The bonus types of the circle by name, in the order the bases lead from one to the next.
            std::string ids = "{";
            for (size_t i = 0; i < circle->size(); ++i) ids += (i ? "," : "") + std::to_string((*circle)[i]);
            const auto r = d.db.execParams("select id, coalesce(denumire, '') from " + d.prefixSchema +
                                               "sporuri where id = any($1::integer[])",
                                           {Value(ids + "}")});
            std::map<long long, std::string> names;
            for (int i = 0; i < r.rows(); ++i) names[std::stoll(r.text(i, 0))] = r.text(i, 1);
            std::vector<std::string> along;
            for (long long id : *circle) along.push_back(names.count(id) ? names[id] : std::to_string(id));
            rr::dialogs().information(CircularLinksMessage(along), "Atentie");
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return false;
    }
    return circle.has_value();
}

void TfBazeCalcul::sb3Click() { CheckCircularLinks(); }

bool TfBazeCalcul::fieldEnter(QWidget* w)
{
    if (w == ui_->Button1) {
        Button1Click();
        return false;
    }
    return true;
}

bool TfBazeCalcul::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return ReferenceEditor::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent*>(event)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (watched == ui_->DBLookupListBox1) {
        if (k == Qt::Key_Space || enter) sb1Click();
        else if (k == Qt::Key_Escape) Button1Click();
        else return false;
        return true;
    }
    if (watched == ui_->DBLookupListBox2) {
        if (k == Qt::Key_Delete || enter) sb2Click();
        else if (k == Qt::Key_Escape) Button1Click();
        else return false;
        return true;
    }
    return ReferenceEditor::eventFilter(watched, event);
}

} // namespace rr::reference
