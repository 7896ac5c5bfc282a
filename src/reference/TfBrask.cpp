#include "reference/TfBrask.h"

#include "ui_TfBrask.h"

#include "controls/VeskoGrid.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "data/rules/ActiveForms.h"
#include "preview/ui/PreviewForms.h"
#include "reference/Organizare.h"
#include "reference/TfCompartimente.h"
#include "reference/TfFormatii.h"
#include "reference/TfFormatiiDirecti.h"
#include "reference/TfSelPersoane2.h"
#include "reference/TqrK.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"
#include "shell/ui/FileDialogs.h"

#include <QKeyEvent>

namespace rr::reference {

using rr::data::Dataset;
using rr::data::Result;
using rr::data::Value;

namespace {
std::string S(const QString& q) { return q.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString textOf(const Value& v)
{
    const auto* t = std::get_if<std::string>(&v.storage());
    return t ? Q(*t) : QString();
}
std::optional<long long> currentId(Dataset& ds)
{
    if (!ds.active() || ds.isEmpty() || ds.field("id").isNull()) return std::nullopt;
    return ds.field("id").asLargeInt();
}
} // namespace

TfBrask::TfBrask(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfBrask>())
{
    ui_->setupUi(this);
    setObjectName("fBrask");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    chooseImportFile = [this] { return rr::OpenFileName(this, QStringLiteral("Importa valori"), QString()); };
    previewReport = [](rr::preview::Report& r) { rr::preview::PreviewReport(r); };

    ui_->DBGrid1->setDataSource(&dm.sSectii, {{"denumire", "Sectie", 180}});
    ui_->DBGrid2->setDataSource(&extra.sqCompartimente, {{"denumire", "Compartiment", 200}, {"k", "K", 70, Qt::AlignRight}});
    ui_->DBGrid3->setDataSource(&extra.sqFormati, {{"denumire", "Formatie", 110},
                                                    {"compartiment", "Compartiment", 100},
                                                    {"tips", "Tip", 60},
                                                    {"maistru", "Maistru", 110},
                                                    {"k", "K", 60, Qt::AlignRight}});
    const std::vector<rr::controls::DatasetColumn> people = {{"denumire", "Nume", 170}, {"marca", "Marca", 60}, {"sectie", "Sectia", 120}};
    ui_->DBGrid4->setDataSource(&extra.sqPersoaneCompartimente, people);
    ui_->DBGrid5->setDataSource(&extra.sqPersoaneFormatii, people);
    for (auto* g : {ui_->DBGrid1, ui_->DBGrid2, ui_->DBGrid3, ui_->DBGrid4, ui_->DBGrid5})
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->PageControl1->setCurrentIndex(1);   // "Persoane" first
    ui_->PageControl2->setCurrentIndex(0);   // "Date" first

    // what the data modules' scroll rules set on this form
    new rr::ActiveFormLink(this, "fBrask", [this](const std::string& member, const std::vector<Value>& args) -> Value {
        const Value v = args.empty() ? Value() : args.front();
        if (member == "Label5.Caption") ui_->Label5->setText(textOf(v));
        else if (member == "Label6.Caption") ui_->Label6->setText(textOf(v));
        else if (member == "Edit1.Text") ui_->Edit1->setText(textOf(v));
        else if (member == "jxfc.Enabled") ui_->jxfc->setEnabled(rr::data::valueIsTrue(v));
        else if (member == "jxff.Enabled") ui_->jxff->setEnabled(rr::data::valueIsTrue(v));
        else if (member == "jxfm.Enabled") ui_->jxfm->setEnabled(rr::data::valueIsTrue(v));
        return {};
    });

    const std::pair<QPushButton*, void (TfBrask::*)()> buttons[] = {
        {ui_->JvXPButton4, &TfBrask::JvXPButton4Click},   {ui_->JvXPButton5, &TfBrask::JvXPButton5Click},
        {ui_->JvXPButton6, &TfBrask::JvXPButton6Click},   {ui_->JvXPButton1, &TfBrask::JvXPButton1Click},
        {ui_->JvXPButton2, &TfBrask::JvXPButton2Click},   {ui_->JvXPButton3, &TfBrask::JvXPButton3Click},
        {ui_->JvXPButton7, &TfBrask::JvXPButton7Click},   {ui_->JvXPButton8, &TfBrask::JvXPButton8Click},
        {ui_->JvXPButton9, &TfBrask::JvXPButton9Click},   {ui_->JvXPButton10, &TfBrask::JvXPButton10Click},
        {ui_->jxfm, &TfBrask::jxfmClick},                 {ui_->JvXPButton13, &TfBrask::JvXPButton13Click},
        {ui_->JvXPButton12, &TfBrask::JvXPButton12Click}, {ui_->jxff, &TfBrask::jxffClick},
        {ui_->jxfc, &TfBrask::jxfcClick},                 {ui_->JvXPButton14, &TfBrask::JvXPButton14Click},
        {ui_->b3, &TfBrask::b3Click},                     {ui_->JvXPButton15, &TfBrask::JvXPButton15Click},
        {ui_->JvXPButton16, &TfBrask::JvXPButton16Click}, {ui_->JvXPButton11, &TfBrask::JvXPButton11Click},
    };
    for (const auto& [b, handler] : buttons) connect(b, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
    ui_->DBEdit2->installEventFilter(this);
}

TfBrask::~TfBrask() = default;

void TfBrask::setDialogs(TfCompartimente* compartments, TfFormatii* teams, TfFormatiiDirecti* links, TfSelPersoane2* persons)
{
    compartments_ = compartments;
    teams_ = teams;
    links_ = links;
    persons_ = persons;
    if (teams_) teams_->setPersonPicker(persons_);
}

void TfBrask::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (auto* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    // the lists of the section the form opens on
    BaseDialog::Guard([this] {
        if (!dm_.tSectii.active()) dm_.tSectii.open();
        refreshSection();
    });
    ui_->DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TfBrask::command(const std::function<void()>& work)
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    try {
        work();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

// ---------------------------------------------------------------------------------------------

void TfBrask::refreshSection()
{
    auto& sections = dm_.tSectii;
    if (sections.active() && !sections.isEmpty() && sections.afterScroll) sections.afterScroll(sections);
    // an empty list leaves nobody to show below it
    if (!extra_.qCompartimente.active() || extra_.qCompartimente.isEmpty()) {
        extra_.qPersoaneCompartimente.close();
        ui_->Label5->clear();
    }
    if (!extra_.qFormatii.active() || extra_.qFormatii.isEmpty()) {
        extra_.qPersoaneFormatii.close();
        ui_->Label6->clear();
        ui_->Edit1->clear();
    }
    endLabourValueEdit(false);
}

void TfBrask::refreshCompartment()
{
    auto& q = extra_.qCompartimente;
    if (q.active() && !q.isEmpty() && q.afterScroll) q.afterScroll(q);
}

void TfBrask::refreshTeam()
{
    auto& q = extra_.qFormatii;
    if (q.active() && !q.isEmpty() && q.afterScroll) q.afterScroll(q);
}

// ---------------------------------------------------------------------------------------------

void TfBrask::JvXPButton4Click()
{
    const auto section = currentId(dm_.tSectii);
    if (!section || !compartments_ || rr::data::RefusedToVisitor(dm_)) return;
    compartments_->setName({});
    if (compartments_->exec() != QDialog::Accepted) return;
    command([&] {
        AddOrgRow(OrgScope::of(dm_), OrgLevel::Compartment, *section, S(compartments_->name()), "", "", 0);
        refreshSection();
    });
}

void TfBrask::JvXPButton5Click()
{
    auto& q = extra_.qCompartimente;
    const auto id = currentId(q);
    if (!id || !compartments_ || rr::data::RefusedToVisitor(dm_)) return;
    OrgRow was;
    was.denumire = q.field("denumire").asString();
    compartments_->setName(Q(was.denumire));
    if (compartments_->exec() != QDialog::Accepted) return;
    command([&] {
        try {
            SetCompartmentName(OrgScope::of(dm_), *id, S(compartments_->name()), &was);
        } catch (const rr::data::RowChangedError& e) {
            rr::dialogs().information(e.what());
        }
        refreshSection();
    });
}

void TfBrask::JvXPButton6Click()
{
    const auto id = currentId(extra_.qCompartimente);
    if (!id || rr::data::RefusedToVisitor(dm_)) return;
    std::string question = "Stergeti?";
    BaseDialog::Guard([&] {
        const std::string extent = DeleteExtentText(DeleteExtent(OrgScope::of(dm_), OrgLevel::Compartment, *id));
        if (!extent.empty()) question += "\n" + extent;
    });
    if (!rr::dialogs().askYesNo(question, "ATENTIE!")) return;
    command([&] {
        DeleteOrgRow(OrgScope::of(dm_), OrgLevel::Compartment, *id);
        refreshSection();
    });
}

void TfBrask::JvXPButton1Click()
{
    if (!teams_ || rr::data::RefusedToVisitor(dm_)) return;
    std::vector<std::pair<long long, std::string>> compartments;
    auto& q = extra_.qCompartimente;
    const auto current = currentId(q);
    if (q.active())
        for (int i = 0; i < q.recordCount(); ++i)
            compartments.emplace_back(std::stoll(q.rowText(i, q.fieldIndex("id"))), q.rowText(i, q.fieldIndex("denumire")));
    if (compartments.empty()) {
        // a team needs a compartment: one without would be shown nowhere
        rr::dialogs().information("Adaugati mai intai un compartiment!!!");
        return;
    }
    teams_->fill(compartments, current.value_or(0), {}, {}, 0, std::nullopt, {});
    if (teams_->exec() != QDialog::Accepted) return;
    command([&] {
        const OrgScope s = OrgScope::of(dm_);
        rr::data::Transaction tx(dm_.db);
        const long long id = AddOrgRow(s, OrgLevel::Team, teams_->idcompartiment(), S(teams_->name()), S(teams_->cod()), "", teams_->tip());
        UpdateTeam(s, id, S(teams_->name()), S(teams_->cod()), teams_->idcompartiment(), teams_->tip(), teams_->idsef());
        tx.commit();
        refreshSection();
    });
}

void TfBrask::JvXPButton2Click()
{
    auto& t = extra_.qFormatii;
    const auto id = currentId(t);
    if (!id || !teams_ || rr::data::RefusedToVisitor(dm_)) return;
    std::vector<std::pair<long long, std::string>> compartments;
    auto& q = extra_.qCompartimente;
    for (int i = 0; q.active() && i < q.recordCount(); ++i)
        compartments.emplace_back(std::stoll(q.rowText(i, q.fieldIndex("id"))), q.rowText(i, q.fieldIndex("denumire")));
    std::optional<long long> sef;
    if (!t.field("idsef").isNull() && t.field("idsef").asLargeInt() > 0) sef = t.field("idsef").asLargeInt();
    OrgRow was;
    was.denumire = t.field("denumire").asString();
    was.cod = t.field("cod").asString();
    was.parent = t.field("idcompartiment").asLargeInt();
    if (!t.field("tip").isNull()) was.tip = t.field("tip").asLargeInt();
    if (!t.field("idsef").isNull()) was.idsef = t.field("idsef").asLargeInt();
    teams_->fill(compartments, was.parent, Q(was.denumire), Q(was.cod), int(was.tip.value_or(0)), sef, Q(t.field("maistru").asString()));
    if (teams_->exec() != QDialog::Accepted) return;
    command([&] {
        try {
            UpdateTeam(OrgScope::of(dm_), *id, S(teams_->name()), S(teams_->cod()), teams_->idcompartiment(), teams_->tip(),
                       teams_->idsef().value_or(-1), &was);
        } catch (const rr::data::RowChangedError& e) {
            rr::dialogs().information(e.what());
        }
        refreshSection();
    });
}

void TfBrask::JvXPButton3Click()
{
    const auto id = currentId(extra_.qFormatii);
    if (!id || rr::data::RefusedToVisitor(dm_)) return;
    std::string question = "Stergeti?";
    BaseDialog::Guard([&] {
        const std::string extent = DeleteExtentText(DeleteExtent(OrgScope::of(dm_), OrgLevel::Team, *id));
        if (!extent.empty()) question += "\n" + extent;
    });
    if (!rr::dialogs().askYesNo(question, "ATENTIE!")) return;
    command([&] {
        DeleteOrgRow(OrgScope::of(dm_), OrgLevel::Team, *id);
        refreshSection();
    });
}

// ---------------------------------------------------------------------------------------------

void TfBrask::placePerson(bool inTeam)
{
    const auto owner = currentId(inTeam ? static_cast<Dataset&>(extra_.qFormatii) : extra_.qCompartimente);
    if (!owner || !persons_ || rr::data::RefusedToVisitor(dm_) || !dm_.qPersonal.active()) return;
    if (persons_->exec() != QDialog::Accepted) return;
    const auto person = currentId(dm_.qPersonal);
    command([&] {
        if (person) PlacePerson(OrgScope::of(dm_), inTeam ? OrgLevel::Team : OrgLevel::Compartment, *person, *owner);
        if (dm_.tPersonal.active()) dm_.tPersonal.refresh();
        inTeam ? refreshTeam() : refreshCompartment();
    });
}

void TfBrask::JvXPButton7Click() { placePerson(false); }
void TfBrask::JvXPButton9Click() { placePerson(true); }

void TfBrask::JvXPButton8Click()
{
    const auto person = currentId(extra_.qPersoaneCompartimente);
    if (!person) return;
    command([&] {
        TakeOutPerson(OrgScope::of(dm_), OrgLevel::Compartment, *person);
        refreshCompartment();
        if (dm_.tPersonal.active()) dm_.tPersonal.refresh();
    });
}

void TfBrask::JvXPButton10Click()
{
    const auto person = currentId(extra_.qPersoaneFormatii);
    if (!person) return;
    command([&] {
        TakeOutPerson(OrgScope::of(dm_), OrgLevel::Team, *person);
        if (dm_.tPersonal.active()) dm_.tPersonal.refresh();
        refreshTeam();
    });
}

void TfBrask::reopenTeamsKeepingRow()
{
    auto& q = extra_.qFormatii;
    const int row = q.recNo();
    q.close();
    q.open();
    if (row > 1) q.moveBy(row - 1);
}

void TfBrask::jxfmClick()
{
    const auto team = currentId(extra_.qFormatii);
    if (!team || !persons_ || rr::data::RefusedToVisitor(dm_) || !dm_.qPersonal.active()) return;
    if (persons_->exec() != QDialog::Accepted) return;
    const auto person = currentId(dm_.qPersonal);
    if (!person) return;
    command([&] {
        SetTeamChief(OrgScope::of(dm_), *team, *person);
        reopenTeamsKeepingRow();
    });
}

void TfBrask::JvXPButton13Click()
{
    const auto team = currentId(extra_.qFormatii);
    if (!team) return;
    command([&] {
        SetTeamChief(OrgScope::of(dm_), *team, -1);
        reopenTeamsKeepingRow();
    });
}

void TfBrask::JvXPButton12Click()
{
    const auto team = currentId(extra_.qFormatii);
    if (!team || rr::data::RefusedToVisitor(dm_)) return;
    editedTeam_ = *team;
    ui_->DBEdit2->setText(Q(extra_.qFormatii.field("valoare_manopera").asString()));
    ui_->DBEdit2->setEnabled(true);
    ui_->DBEdit2->setFocus(Qt::OtherFocusReason);
    ui_->DBEdit2->selectAll();
}

void TfBrask::endLabourValueEdit(bool save)
{
    if (save && editedTeam_) {
        const QString text = ui_->DBEdit2->text().trimmed();
        std::optional<rr::Decimal> v;
        if (!text.isEmpty()) {
            v = rr::Decimal::parse(S(text));
            if (!v) {
                rr::dialogs().information("Valoarea manoperei nu este un numar: " + S(text));
                return;
            }
        }
        const long long team = editedTeam_;
        editedTeam_ = 0;
        command([&] {
            SetLabourValue(OrgScope::of(dm_), team, v);
            refreshSection();
        });
    }
    editedTeam_ = 0;
    ui_->DBEdit2->setEnabled(false);
    auto& q = extra_.qFormatii;
    ui_->DBEdit2->setText(q.active() && !q.isEmpty() ? Q(q.field("valoare_manopera").asString()) : QString());
}

bool TfBrask::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->DBEdit2) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
                endLabourValueEdit(k->key() != Qt::Key_Escape);
                ui_->DBGrid3->setFocus(Qt::OtherFocusReason);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && editedTeam_) {
            // leaving the edit otherwise keeps nothing of what was typed
            endLabourValueEdit(false);
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfBrask::links(bool ofTeam)
{
    const auto owner = currentId(ofTeam ? static_cast<Dataset&>(extra_.qFormatii) : extra_.qCompartimente);
    if (!owner || !links_ || rr::data::RefusedToVisitor(dm_)) return;
    const std::string& p = dm_.prefixSchema;
    BaseDialog::Guard([&] {
        dm_.qManevra.close();
        dm_.qManevra.setSql("select * from " + p + "formatii where tip = 0 order by denumire");
        dm_.qManevra.open();
        dm_.qManevra2.close();
        dm_.qManevra2.setSql(ofTeam ? "select f.*, ff.id as idff from " + p + "formatii as f," + p +
                                          "formatiiformatii as ff where f.id = ff.iddirecti and ff.idindirecti = :id order by denumire"
                                    : "select f.*, cf.id as idff from " + p + "formatii as f," + p +
                                          "compartimenteformatii as cf where f.id = cf.iddirecti and cf.idcompartiment = :id order by denumire");
        dm_.qManevra2.paramByName("id") = *owner;
        dm_.qManevra2.open();
        links_->LinkMode = ofTeam ? 0 : 1;
        links_->OwnerId = *owner;
        links_->exec();
        dm_.qManevra.close();
        dm_.qManevra2.close();
        ofTeam ? refreshTeam() : refreshCompartment();
    });
}

void TfBrask::jxffClick() { links(true); }
void TfBrask::jxfcClick() { links(false); }

// ---------------------------------------------------------------------------------------------

void TfBrask::JvXPButton14Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    const QString file = chooseImportFile ? chooseImportFile() : QString();
    if (file.isEmpty()) return;
    std::vector<ImportRecord> records;
    try {
        records = ReadLabourValueFile(S(file));
    } catch (const std::exception& e) {
        rr::dialogs().information(S(file) + " nu se poate deschide! " + e.what());
        return;
    }
    command([&] {
        const ImportResult r = ImportLabourValues(OrgScope::of(dm_), records);
        reopenTeamsKeepingRow();
        rr::dialogs().information(ImportSummary(r));
    });
}

void TfBrask::b3Click()
{
    if (rr::data::RefusedToVisitor(dm_) || !rr::dialogs().askYesNo("Doriti sa calculati K?", "ATENTIE!")) return;
    command([&] {
        ComputeDirectK(OrgScope::of(dm_), KVariant::Brask);
        reopenTeamsKeepingRow();
    });
}

void TfBrask::JvXPButton15Click()
{
    if (rr::data::RefusedToVisitor(dm_) ||
        !rr::dialogs().askYesNo("Doriti sa calculati K pentru compartimentele si formatiile de indirecti?", "ATENTIE!"))
        return;
    command([&] {
        ComputeIndirectKBrask(OrgScope::of(dm_));
        refreshSection();
    });
}

void TfBrask::JvXPButton16Click()
{
    std::unique_ptr<TqrK> report;
    if (!BaseDialog::Guard([&] { report = MakeKCheckReport(dm_, KVariant::Brask); })) return;
    if (previewReport) previewReport(*report);
}

void TfBrask::JvXPButton11Click()
{
    command([&] { TransferK(OrgScope::of(dm_), KVariant::Brask); });
}

} // namespace rr::reference
