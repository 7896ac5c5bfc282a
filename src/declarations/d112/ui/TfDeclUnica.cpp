#include "declarations/d112/ui/TfDeclUnica.h"

#include "ui_TfDeclUnica.h"

#include "admin/EmployerSetup.h"

#include "declarations/DeclarationChecks.h"
#include "declarations/d112/DeclarationMonthRows.h"
#include "declarations/d112/EmployerHeader.h"
#include "declarations/d112/Obligations.h"
#include "declarations/d112/ui/TfAnexa12.h"
#include "declarations/d112/ui/TfArhiva.h"
#include "declarations/d112/ui/TfCerePersoaneActive.h"
#include "declarations/d112/ui/TfDecedati.h"
#include "declarations/d112/ui/TfErori.h"
#include "declarations/d112annexes/EmployerAttributes.h"
#include "declarations/d112annexes/EmployerPageFill.h"
#include "declarations/d112annexes/EmployerPages.h"
#include "declarations/d112annexes/InsuredAttributes.h"
#include "declarations/d112annexes/OldLayoutInsured.h"
#include "declarations/d112annexes/SavedDeclaration.h"
#include "declarations/d112annexes/SectionFPages.h"
#include "controls/UserSettings.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"
#include "data/UsageLog.h"
#include "preview/ReportRunner.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfPreview.h"
#include "preview/ui/Tfofo.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QAbstractButton>

namespace rr::declarations::d112 {

namespace {

// The table read again (opened when it was not), at its first row.
void ReadFromStart(rr::data::Dataset& t)
{
    if (t.active())
        t.refresh();
    else
        t.open();
    t.first();
}

// The figure edits of the subsidies, leave and turnover panels and their fields.
struct Bound {
    std::string edit, field;
    bool a12;   // a field of the month's a12 row, else of its cap2 row
};

const std::vector<Bound>& boundEdits()
{
    static const std::vector<Bound> all = [] {
        std::vector<Bound> out;
        for (const char* stem : {"sub80", "sub85", "sub58", "sub116", "red9394", "sub17a", "sub17b", "sub172", "sub335", "sc80144", "sc85144"})
            for (const char* end : {"rec", "res"}) out.push_back({std::string("e_") + stem + end, std::string(stem) + end, false});
        for (const char* kind : {"it", "tt", "rt", "cc"})
            for (const char* col : {"nrcaz", "nrpp", "suma", "tsuma"})
                out.push_back({std::string("e_") + col + kind, std::string(col) + kind, true});
        for (const char* f : {"impozitzilieri", "ajutordeces", "deducere_impozit_sportivi"}) out.push_back({std::string("e_") + f, f, true});
        const char* const turnover[][2] = {{"DBEdit44", "cifra_afaceri"}, {"DBEdit45", "cifra_afaceri_constructii"},
                                           {"DBEdit46", "pondere_cifra_afaceri"}, {"DBEdit47", "cifaf1_a"},
                                           {"DBEdit48", "cifaf2_a"}, {"DBEdit49", "pond1_a"}};
        for (const auto& t : turnover) out.push_back({t[0], t[1], true});
        return out;
    }();
    return all;
}

} // namespace

TfDeclUnica::TfDeclUnica(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfDeclUnica>()),
      qPagina1_(std::make_unique<d112annexes::TqPagina1>()), qPagina1_2017_(std::make_unique<d112annexes::TqPagina1_2017>()),
      qPagina2_(std::make_unique<d112annexes::TqPagina2>()), qPagina2_2017_(std::make_unique<d112annexes::TqPagina2_2017>()),
      qPagina3_(std::make_unique<d112annexes::TqPagina3>(&dm.tPuncteLucru)),
      qPagina3_2017_(std::make_unique<d112annexes::TqPagina3_2017>(&dm.tPuncteLucru)),
      qPagina3_2019_(std::make_unique<d112annexes::TqPagina3_2019>(&dm.angajatorF2_2019))
{
    ui_->setupUi(this);
    setObjectName("fDeclUnica");
    for (const Bound& b : boundEdits()) {
        auto* e = findChild<rr::controls::DbEdit*>(QString::fromStdString(b.edit));
        e->SetDataSource(b.a12 ? &extra_.sa12 : &extra_.sCap2);
        e->SetDataField(QString::fromStdString(b.field));
    }
    ui_->DBCheckBox4->SetDataSource(&dm_.sd100);
    ui_->DBCheckBox4->SetDataField("val_nul");
    ui_->DBEdit37->SetDataSource(&dm_.sd100);
    ui_->DBEdit37->SetDataField("suma_datorata");
    ui_->DBEdit38->SetDataSource(&dm_.sd100);
    ui_->DBEdit38->SetDataField("suma_deductibila");
    ui_->dbg2->setDataSource(&dm_.sd100, {{"rand", "rand", 50}, {"denumire", "denumire", 260}});

    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(ui_->JvXPButton6, &QPushButton::clicked, this, [this] { JvXPButton6Click(); });
    connect(ui_->cb, &QCheckBox::clicked, this, [this] { cbClick(); });
    connect(ui_->cd, &QPushButton::clicked, this, [this] { cdClick(); });
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(ui_->JvXPButton4, &QPushButton::clicked, this, [this] { JvXPButton4Click(); });
    connect(ui_->JvXPButton5, &QPushButton::clicked, this, [this] { JvXPButton5Click(); });
    connect(ui_->JvXPButton7, &QPushButton::clicked, this, [this] { JvXPButton7Click(); });
    connect(ui_->j4, &QPushButton::clicked, this, [this] { reject(); });
    for (QObject* o : {static_cast<QObject*>(ui_->dbg2), static_cast<QObject*>(ui_->DBCheckBox4), static_cast<QObject*>(ui_->DBEdit37), static_cast<QObject*>(ui_->DBEdit38),
                       static_cast<QObject*>(ui_->DBEdit45), static_cast<QObject*>(ui_->DBEdit48)})
        o->installEventFilter(this);
    connect(ui_->JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    ui_->e_impozitzilieri->setEnabled(false);
    setTabOrder(ui_->DBCheckBox4, ui_->DBEdit37);
    setTabOrder(ui_->DBEdit37, ui_->DBEdit38);
    setTabOrder(ui_->DBEdit38, ui_->JvXPButton6);
}

TfDeclUnica::~TfDeclUnica() = default;

void TfDeclUnica::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    FormShow();
}

void TfDeclUnica::FormShow()
{
    // 1. The output folder.
    folder_ = rr::data::Tdm::UsableD112Folder(dm_.d112Dir, dm_.installationFolder);
    // 3. and 4. The annex buttons and captions of the period: pages 1 and 2 of the employer's
    // annex until 2021.
    ui_->JvXPButton5->setText(dm_.anulCurent >= 2022 ? "Anexa 10 \n\rla norme" : "Listeaza Anexa 1.1               E-F");
    ui_->JvXPButton2->setEnabled(dm_.anulCurent < 2022);
    ui_->JvXPButton4->setEnabled(dm_.anulCurent < 2022);
    ui_->JvXPButton7->setEnabled(dm_.anulCurent >= 2019);
    ui_->JvXPButton3->setEnabled(true);
    // 5.
    ui_->ComboBox1->setVisible(ui_->cb->isChecked());
    // 6. and 7. The month's rows.
    try {
        holdMonthRows();
        ReadFromStart(dm_.td100);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    const bool visitor = rr::data::IsVisitor(dm_);
    for (const Bound& b : boundEdits()) findChild<rr::controls::DbEdit*>(QString::fromStdString(b.edit))->setReadOnly(visitor);
    // 8. to 10.
    ui_->cd->setEnabled(false);
    pdf_.clear();
    SetObligationEditMode(false);
    ui_->JvXPButton1->setFocus(Qt::OtherFocusReason);
}

void TfDeclUnica::holdMonthRows()
{
    const int m = dm_.lunaCurenta, y = dm_.anulCurent;
    if (!rr::data::IsVisitor(dm_)) EnsureDeclarationMonthRows(dm_, m, y);
    auto hold = [&](rr::data::Dataset& t, const char* keys) {
        if (t.isEditing()) t.cancel();
        if (t.active())
            t.refresh();
        else
            t.open();
        if (t.locate(keys, {m, y}) && !rr::data::IsVisitor(dm_)) t.edit();
    };
    hold(extra_.ta12, "ln;an");
    hold(extra_.tCap2, "ld;ad");
}

void TfDeclUnica::cbClick() { ui_->ComboBox1->setVisible(ui_->cb->isChecked()); }

void TfDeclUnica::SetObligationEditMode(bool editing)
{
    editingRow_ = editing;
    ui_->Panel2->setEnabled(!editing);
    ui_->gbCifra->setEnabled(!editing);
    ui_->JvXPButton1->setEnabled(!editing);
    ui_->panel->setEnabled(editing);
    ui_->dbg2->setEnabled(!editing);
    if (editing) {
        ui_->DBCheckBox4->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Every way out of the edit keeps what was typed: the row is stored, then read again.
    try {
        if (dm_.td100.active() && dm_.td100.isEditing()) dm_.td100.post();
        if (dm_.td100.active()) dm_.td100.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfDeclUnica::Button2Click()
{
    if (running_ || editingRow_ || rr::data::RefusedToVisitor(dm_)) return;
    try {
        if (dm_.td100.active() && dm_.td100.isEditing()) dm_.td100.cancel();
        InitialiseObligations(dm_.db, dm_.prefixSchema, {dm_.lunaCurenta, dm_.anulCurent});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    try {
        ReadFromStart(dm_.td100);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

bool TfDeclUnica::obligationRowsReady()
{
    const Period period{dm_.lunaCurenta, dm_.anulCurent};
    const std::vector<std::string> missing = MissingObligationRows(dm_.db, dm_.prefixSchema, period);
    if (missing.empty()) return true;
    // A table without rows (a new company's first declaration) is initialised at once; rows
    // of another period are replaced only when the clerk agrees, as their typed amounts go.
    const bool replaced = !ReadObligationRows(dm_.db, dm_.prefixSchema).empty();
    if (replaced && !rr::dialogs().askYesNo(ReplaceObligationsQuestion(period, missing))) {
        rr::dialogs().information(MissingObligationsMessage(missing));
        return false;
    }
    if (dm_.td100.active() && dm_.td100.isEditing()) dm_.td100.cancel();
    InitialiseObligations(dm_.db, dm_.prefixSchema, period);
    ReadFromStart(dm_.td100);
    rr::dialogs().information(ObligationsMadeMessage(period, ObligationList(period).size(), replaced));
    return true;
}

void TfDeclUnica::Button3Click()
{
    if (running_ || editingRow_) return;
    TfDecedati* w = deceasedWindow;
    if (!w) {
        if (!ownDeceased_) ownDeceased_ = new TfDecedati(dm_, extra_, this);
        w = ownDeceased_;
    }
    ShowFormModal(*w);
}

void TfDeclUnica::Button1Click()
{
    if (running_ || editingRow_) return;
    TfArhiva* w = archiveWindow;
    if (!w) {
        if (!ownArchive_) ownArchive_ = new TfArhiva(dm_, this);
        w = ownArchive_;
    }
    try {
        dm_.tArhiva.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    ShowFormModal(*w);
    dm_.tArhiva.close();
}

void TfDeclUnica::JvXPButton2Click() { listEmployerPage(true); }

void TfDeclUnica::JvXPButton4Click() { listEmployerPage(false); }

bool TfDeclUnica::loadSavedDeclaration(d112::DeclarationDocument& doc, const char* missing)
{
    std::string cui;
    try {
        cui = dm_.tMonitor.field("cui").asString();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return false;
    }
    const d112annexes::ReadBackResult read =
        d112annexes::LoadSavedDeclaration(d112annexes::SavedDeclarationPath(folder_, cui, {dm_.lunaCurenta, dm_.anulCurent}), doc);
    if (read.outcome == d112annexes::ReadBack::Loaded) return true;
    if (read.outcome == d112annexes::ReadBack::NotXml)
        rr::dialogs().error(read.message);
    else if (read.outcome == d112annexes::ReadBack::Missing && missing)
        rr::dialogs().information(missing);
    else
        rr::dialogs().information(read.message);
    return false;
}

void TfDeclUnica::showPage(rr::preview::Report& page)
{
    if (preview)
        preview(page);
    else
        rr::preview::PreviewReport(page);
}

void TfDeclUnica::listEmployerPage(bool first)
{
    if (running_ || editingRow_) return;
    // The pressed button repaints before the work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    d112::DeclarationDocument doc;
    if (!loadSavedDeclaration(doc)) return;
    const bool layout2018 = d112annexes::Layout2018(dm_.anulCurent);
    rr::preview::Report* page = nullptr;
    if (first) {
        page = layout2018 ? static_cast<rr::preview::Report*>(qPagina1_.get()) : qPagina1_2017_.get();
        d112annexes::FillEmployerPage1(*page, doc.employer(), layout2018);
    } else {
        page = layout2018 ? static_cast<rr::preview::Report*>(qPagina2_.get()) : qPagina2_2017_.get();
        d112annexes::FillEmployerPage2(*page, doc.employer(), layout2018);
    }
    showPage(*page);
}

void TfDeclUnica::JvXPButton5Click()
{
    if (running_ || editingRow_ || listingF_) return;
    listingF_ = true;
    if (dm_.anulCurent >= 2022) {
        struct Release {
            bool& flag;
            ~Release() { flag = false; }
        } release{listingF_};
        annex10();
        return;
    }
    rr::data::Dataset& points = dm_.tPuncteLucru;
    const bool pointsOpen = points.active();
    struct Done {
        TfDeclUnica& f;
        rr::data::Dataset& points;
        bool wasOpen;
        ~Done()
        {
            // the work points unfiltered again, as they were
            try {
                points.setFiltered(false);
                points.setFilter("");
                if (!wasOpen && points.active()) points.close();
                if (f.dm_.angajatorF2_2019.active()) f.dm_.angajatorF2_2019.close();
            } catch (...) {
            }
            f.listingF_ = false;
        }
    } done{*this, points, pointsOpen};
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    d112::DeclarationDocument doc;
    if (!loadSavedDeclaration(doc)) return;
    try {
        const d112annexes::SectionFLayout layout = d112annexes::SectionFLayoutOf({dm_.lunaCurenta, dm_.anulCurent});
        if (layout == d112annexes::SectionFLayout::Layout2019) {
            d112annexes::FillSectionF2019(*qPagina3_2019_, doc.employer(), dm_.angajatorF2_2019);
            showPage(*qPagina3_2019_);
            return;
        }
        const bool older = layout == d112annexes::SectionFLayout::Older;
        rr::preview::Report& page = older ? static_cast<rr::preview::Report&>(*qPagina3_2017_) : *qPagina3_;
        d112annexes::FillSectionFWorkPoints(page, doc.employer(), older);
        if (points.active()) points.close();
        QString cui = QString::fromStdString(dm_.tMonitor.field("cui").asString()).trimmed();
        points.setFilter(d112annexes::OtherWorkPointsFilter(cui.toStdString()));
        points.setFiltered(true);
        points.open();
        points.first();
        showPage(page);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfDeclUnica::run(const std::string& file, const std::vector<rr::data::Dataset*>& datasets,
                      const std::map<std::string, std::string>& inputs)
{
    if (runReport) {
        runReport(file, datasets, inputs);
        return;
    }
    rr::preview::TfPreview& runner = rr::preview::ReportRunnerForm();
    for (const auto& [name, value] : inputs) {
        if (name == "param1") runner.param1 = value;
        if (name == "param2") runner.param2 = value;
        if (name == "param10") runner.param10 = value;
        if (name == "param100") runner.param100 = value;
    }
    rr::preview::RunReport(static_cast<rr::preview::ReportRunner&>(runner), file, datasets);
}

void TfDeclUnica::annex10()
{
    d112::DeclarationDocument doc;
    if (!loadSavedDeclaration(doc, "Generati mai intai fisierul XML D112!!!")) return;
    rr::dialogs().information("Pentru a genera Anexa 10 este necesar\n\rsa parcurgeti urmatorii pasi mai intai:\n\rpas 1 - generare Declaratia "
                              "112 \n\rpas 2 - generare ANEXA 1.1\n\rDaca survin modificari trebuie refacuti pasii de mai sus\n\rin aceeasi "
                              "ordine pentru a actualiza datele!");
    const std::optional<std::string> kept = askDocumentNumber ? askDocumentNumber() : std::nullopt;
    if (!kept) return;
    const std::string number = *kept != "Nr.document" ? QString::fromStdString(*kept).trimmed().toStdString() : std::string("...........");
    rr::data::Query& summary = dm_.qManevra;
    struct Closed {
        rr::data::Query& q;
        ~Closed()
        {
            if (q.active()) q.close();
        }
    } closed{summary};
    try {
        const rr::data::Result house =
            dm_.db.execParams("select denumire from " + dm_.prefixSchema + "casesanatate where sediu order by id limit 1", {});
        if (house.rows() == 0) {
            rr::dialogs().information("Nu a fost gasita casa de sanatate pe sediu!");
            return;
        }
        std::string certificates = "0", caen;
        bool hasRows = false;
        {
            rr::preview::OverForm busy(rr::preview::Overlay(), this);
            const rr::data::Result count = dm_.db.execParams(
                "select count(id) from " + dm_.prefixSchema + "concediimedicale where anul = $1 and luna = $2", {dm_.anulCurent, dm_.lunaCurenta});
            if (count.rows() > 0 && !count.text(0, 0).empty()) certificates = count.text(0, 0);
            const rr::data::Result p = dm_.db.execParams(
                "select coalesce(caen, '') from " + dm_.prefixSchema + "parametri where luna = $1 and anul = $2 limit 1", {dm_.lunaCurenta, dm_.anulCurent});
            if (p.rows() > 0) caen = p.text(0, 0);
            // The month's own file, never the rows another month or workstation left.
            rr::data::Transaction t(dm_.db);
            d112annexes::WriteEmployerAttributeRows(dm_.db, dm_.prefixSchema, doc.root());
            const rr::data::Result c23 = dm_.db.execParams(
                "select count(*) from " + dm_.prefixSchema + "dec112angajator where tipang in ('angajatorC2', 'angajatorC3')", {});
            hasRows = c23.rows() > 0 && c23.text(0, 0) != "0";
            if (hasRows) {
                const d112annexes::BoundSql b = d112annexes::FlattenAttributeRows(dm_.db, dm_.prefixSchema, {"angajatorC2", "angajatorC3"});
                if (summary.active()) summary.close();
                summary.setSql(b.sql);
                for (std::size_t i = 0; i < b.values.size(); ++i) summary.paramByName("p" + std::to_string(i + 1)) = b.values[i];
                summary.open();
            }
            t.commit();
        }
        if (!hasRows) {
            rr::dialogs().information("Trebuie generata Anexa 1.1!!!");
            return;
        }
        rr::data::LogUsage(dm_, "anexa10norme_v202203", "ShowRaport");
        run("anexa10norme_v202203.fr3", {&summary},
            {{"param1", number}, {"param2", house.text(0, 0)}, {"param10", certificates}, {"param100", caen}});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfDeclUnica::JvXPButton7Click()
{
    if (running_ || editingRow_) return;
    const int period = dm_.anulCurent * 100 + dm_.lunaCurenta;
    if (period < 201901) return;
    d112::DeclarationDocument doc;
    if (!loadSavedDeclaration(doc)) return;
    rr::data::Dataset& rows = dm_.qd112angajator;
    rr::data::Query& summary = dm_.qManevra;
    rr::data::Query& points = dm_.qManevra2;
    struct Closed {
        std::initializer_list<rr::data::Dataset*> all;
        ~Closed()
        {
            for (rr::data::Dataset* d : all)
                if (d->active()) d->close();
        }
    } closed{{&rows, &summary, &points}};
    char text[16];
    std::snprintf(text, sizeof text, "%06d", period);
    try {
        // The rows written and read back under the table's lock: another workstation's view
        // waits, and each prints its own file.
        {
            rr::preview::OverForm busy(rr::preview::Overlay(), this);
            rr::data::Transaction t(dm_.db);
            d112annexes::WriteEmployerAttributeRows(dm_.db, dm_.prefixSchema, doc.root());
            if (rows.active()) rows.close();
            dm_.qd112angajator.paramByName("versiune") = std::string(text);
            rows.open();
            auto openBound = [](rr::data::Query& q, const d112annexes::BoundSql& b) {
                if (q.active()) q.close();
                q.setSql(b.sql);
                for (std::size_t i = 0; i < b.values.size(); ++i) q.paramByName("p" + std::to_string(i + 1)) = b.values[i];
                q.open();
            };
            openBound(summary, d112annexes::FlattenAttributeRows(dm_.db, dm_.prefixSchema,
                                                                 {"angajatorC1", "angajatorC2", "angajatorC3", "angajatorC4", "angajatorC5", "angajatorF1"}));
            openBound(points, d112annexes::WorkPointRows(dm_.db, dm_.prefixSchema));
            t.commit();
        }
        if (rows.isEmpty()) return;
        const std::optional<int> variant = chooseOption ? chooseOption({"varianta standardizata", "varianta simplificata"}) : std::nullopt;
        if (!variant) return;
        std::string file;
        std::vector<rr::data::Dataset*> datasets;
        if (*variant == 0) {
            file = period < 202010 ? "112Angajator201907_standardizata.fr3" : "112Angajator202010_standardizata.fr3";
            datasets = {&rows, &summary, &points};
        } else {
            file = "112Angajator201907.fr3";
            datasets = {&rows};
        }
        run(file, datasets, {});
        rr::data::LogUsage(dm_, "112Angajator", "ShowRaport");
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfDeclUnica::oldLayoutAnnex12(const d112::DeclarationDocument& doc)
{
    TfAnexa12* w = annex12Window;
    if (!w) {
        if (!ownAnnex12_) ownAnnex12_ = new TfAnexa12(dm_, extra_, this);
        w = ownAnnex12_;
    }
    struct Closed {
        std::initializer_list<rr::data::Dataset*> all;
        ~Closed()
        {
            for (rr::data::Dataset* d : all) {
                try {
                    if (d->active()) d->close();
                } catch (...) {
                }
            }
        }
    } closed{{&extra_.tAsigurata, &extra_.tAsiguratb, &extra_.tAsiguratc, &extra_.tAsiguratd}};
    try {
        const d112annexes::OldLayoutInsured rows = d112annexes::ReadOldLayoutInsured(doc.root());
        // The tables refilled and read into the datasets under their lock, then committed: the
        // listing prints from the datasets the rows of this file, whatever another
        // workstation's view writes into the tables while the listing is open.
        rr::preview::OverForm busy(rr::preview::Overlay(), this);
        rr::data::Transaction t(dm_.db);
        d112annexes::WriteOldLayoutInsured(dm_.db, dm_.prefixSchema, rows);
        for (rr::data::Dataset* d : closed.all) {
            if (d->active()) d->close();
            d->open();
        }
        t.commit();
    } catch (const std::exception& e) {
        for (rr::data::Dataset* d : closed.all)
            if (d->active()) d->close();
        rr::dialogs().error(e.what());
        return;
    }
    try {
        ShowFormModal(*w);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfDeclUnica::JvXPButton3Click()
{
    if (running_ || editingRow_) return;
    const int period = dm_.anulCurent * 100 + dm_.lunaCurenta;
    d112::DeclarationDocument doc;
    if (!loadSavedDeclaration(doc, "Generati mai intai fisierul XML!!!")) return;
    if (period < 201901) {
        rr::dialogs().information("Pana in 2019 Anexa 1.2. Asigurat este in format vechi.");
        oldLayoutAnnex12(doc);
        return;
    }
    rr::data::Query& rows = dm_.qd112asigurat;
    std::optional<std::string> chosen;
    d112annexes::LeaveFilter filter = d112annexes::LeaveFilter::All;
    if (!rr::dialogs().askYesNo("Doriti sa afisati toti angajatii raportati ?", "Optiuni de vizualizare")) {
        TfCerePersoaneActive* w = personWindow;
        if (!w) {
            if (!ownPersons_) ownPersons_ = new TfCerePersoaneActive(dm_, this);
            w = ownPersons_;
        }
        if (w->exec() != QDialog::Accepted) return;
        try {
            auto& q = dm_.qPersonalActiv;
            chosen = q.active() && !q.isEmpty() ? q.field("cnp").asString() : std::string();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
            return;
        }
    } else {
        std::optional<int> answer;
        if (askLeaveFilter) {
            answer = askLeaveFilter();
        } else {
            QMessageBox box(QMessageBox::Question, windowTitle(),
                            "Filtrare dupa concedii medicale:\n\r                \n\r                Doriti sa filtrati pe cei care au doar "
                            "concedii medicale ?\n\r                \n\r                All = toate persoanele\n\r                No to All= persoane "
                            "fara concedii medicale\n\r                Yes to All = persoane doar cu concedii medicale\n\r",
                            QMessageBox::NoButton, this);
            QAbstractButton* all = box.addButton("All", QMessageBox::AcceptRole);
            QAbstractButton* none = box.addButton(QMessageBox::NoToAll);
            QAbstractButton* only = box.addButton(QMessageBox::YesToAll);
            box.exec();
            if (box.clickedButton() == all) answer = 0;
            else if (box.clickedButton() == none) answer = 1;
            else if (box.clickedButton() == only) answer = 2;
        }
        if (!answer) return;
        filter = *answer == 1 ? d112annexes::LeaveFilter::WithoutMedicalLeave
               : *answer == 2 ? d112annexes::LeaveFilter::OnlyMedicalLeave
                              : d112annexes::LeaveFilter::All;
    }
    struct Closed {
        rr::data::Query& q;
        ~Closed()
        {
            if (q.active()) q.close();
        }
    } closed{rows};
    try {
        bool hasRows = false;
        bool found = false;
        {
            // The rows written and read back under the table's lock: another workstation's view
            // waits, and each prints its own file.
            rr::preview::OverForm busy(rr::preview::Overlay(), this);
            rr::data::Transaction t(dm_.db);
            // the old layout's section tables are left empty from 2019
            d112annexes::EmptyOldLayoutTables(dm_.db, dm_.prefixSchema);
            found = d112annexes::WriteInsuredAttributeRows(dm_.db, dm_.prefixSchema, doc.root(), chosen).chosenFound;
            if (!chosen || found) {
                const d112annexes::BoundSql b = d112annexes::InsuredViewQuery(dm_.prefixSchema, filter, period);
                if (rows.active()) rows.close();
                rows.setSql(b.sql);
                for (std::size_t i = 0; i < b.values.size(); ++i) rows.paramByName("p" + std::to_string(i + 1)) = b.values[i];
                rows.open();
                hasRows = !rows.isEmpty();
            }
            t.commit();
        }
        if (chosen) {
            if (!found) {
                rr::dialogs().information("Persoana selectata nu a fost gasita in declaratie.");
                return;
            }
            if (hasRows) run("112Angajat201907.fr3", {&rows}, {});
            if (dm_.qPersonalActiv.active()) dm_.qPersonalActiv.close();
            return;
        }
        if (!hasRows) {
            rr::dialogs().information("Nu s-au gasit salariati cu optiunea dorita.");
            return;
        }
        rr::data::LogUsage(dm_, "112Angajat201907", "ShowRaport");
        run("112Angajat201907.fr3", {&rows}, {});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfDeclUnica::JvXPButton6Click()
{
    try {
        if (dm_.td100.isEditing()) dm_.td100.post();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    SetObligationEditMode(false);
    ui_->dbg2->setFocus(Qt::OtherFocusReason);
}

void TfDeclUnica::recomputeShare(const char* construction, const char* total, const char* share)
{
    auto& t = extra_.ta12;
    if (!t.active() || !t.isEditing()) return;
    t.field(share) = ConstructionShare(t.field(construction).asDecimal(), t.field(total).asDecimal());
}

bool TfDeclUnica::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == ui_->DBEdit45) recomputeShare("cifra_afaceri_constructii", "cifra_afaceri", "pondere_cifra_afaceri");
        if (watched == ui_->DBEdit48) recomputeShare("cifaf2_a", "cifaf1_a", "pond1_a");
        return false;
    }
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter, esc = key == Qt::Key_Escape;
    if (watched == ui_->dbg2 && enter) {
        if (rr::data::RefusedToVisitor(dm_) || dm_.td100.isEmpty()) return true;
        dm_.td100.edit();
        SetObligationEditMode(true);
        return true;
    }
    if (watched == ui_->DBCheckBox4 && enter) {
        ui_->DBEdit37->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == ui_->DBEdit37 && esc) {
        SetObligationEditMode(false);
        ui_->dbg2->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (watched == ui_->DBEdit38 && (enter || esc)) {
        if (enter)
            JvXPButton6Click();
        else {
            SetObligationEditMode(false);
            ui_->dbg2->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfDeclUnica::setRunning(bool running)
{
    running_ = running;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->JvXPButton1, ui_->cb, ui_->ComboBox1, ui_->dbg2, ui_->Panel2, ui_->gbCifra,
                                                      ui_->panel, ui_->j4})
        w->setEnabled(!running);
    if (!running) {
        SetObligationEditMode(false);
        ui_->JvXPButton1->setFocus(Qt::OtherFocusReason);
    }
}

void TfDeclUnica::JvXPButton1Click()
{
    if (running_) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    // The turnover warnings never stop the run.
    try {
        const rr::data::Result p = dm_.db.execParams("select coalesce(intraoug144, false) from " + dm_.prefixSchema +
                                                         "parametri where luna = $1 and anul = $2",
                                                     {dm_.lunaCurenta, dm_.anulCurent});
        const bool construction = p.rows() > 0 && rr::data::isBooleanTrueText(p.text(0, 0));
        const Period period{dm_.lunaCurenta, dm_.anulCurent};
        auto& t = extra_.ta12;
        const bool row = t.active() && !t.isEmpty();
        if (row && construction && period.fromYear(2019) && t.field("cifra_afaceri").asDecimal() == rr::Decimal())
            rr::dialogs().warning(kTurnoverWarning);
        if (row && construction && period.from(2019, 7) && t.field("cifaf1_a").asDecimal() == rr::Decimal())
            rr::dialogs().warning(kLastYearWarning);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    // What a new company lacks and the declaration needs (the seat's house, the month's CAEN
    // code) is asked for here, after the turnover warnings and before the run.
    try {
        if (!rr::admin::EmployerReadyForDeclaration(dm_)) return;
        if (!obligationRowsReady()) return;
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    setRunning(true);
    struct Done {
        TfDeclUnica& f;
        ~Done() { f.setRunning(false); }
    } done{*this};
    RunOptions options;
    options.corrective = ui_->cb->isChecked();
    options.correctiveType = ui_->ComboBox1->currentText().toStdString();
    options.outputFolder = folder_;
    Declaration112Run run(dm_, extra_, *this);
    run.review = [](rr::declarations::CheckList& list) { return rr::declarations::ReviewChecks(list); };
    last_ = run.run(options);
    // The saved file goes to the tax authority's validator, the controls still off.
    if (last_->outcome == RunResult::Outcome::Saved) {
        try {
            validation_ = ValidateDeclaration(dm_, ReadToolSettings(dm_.installationFolder), last_->file, *this);
        } catch (const std::exception& e) {
            validation_ = ValidationOutcome{};
            rr::dialogs().error(std::string("Validarea declaratiei s-a oprit: ") + e.what());
        }
        // A PDF tool that made no PDF leaves nothing to burn; without the PDF tool (no
        // verdict, or No after the errors) the CD stays as it was.
        if (validation_->pdfToolRan) {
            pdf_ = validation_->pdfMade ? validation_->pdf : std::string();
            ui_->cd->setEnabled(validation_->pdfMade);
        }
    }
    // The month's rows stay in edit while the form is open; the grid shows the obligations as
    // the run left them.
    try {
        holdMonthRows();
        if (dm_.td100.active()) dm_.td100.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfDeclUnica::begin()
{
    if (waitWindow) waitWindow(true);
}

void TfDeclUnica::progress(const std::string& stage)
{
    if (waitStage) waitStage(stage);
}

void TfDeclUnica::end()
{
    if (waitWindow) waitWindow(false);
}

std::optional<int> TfDeclUnica::choose(const std::vector<std::string>& options)
{
    return chooseOption ? chooseOption(options) : std::nullopt;
}

std::optional<std::string> TfDeclUnica::chooseFolder(const std::string& initial)
{
    const std::optional<std::string> chosen = askFolder ? askFolder(initial) : std::nullopt;
    if (chosen) folder_ = *chosen;
    return chosen;
}

void TfDeclUnica::pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50); }

void TfDeclUnica::showErrors(const std::string& caption, const std::vector<std::string>& lines)
{
    TfErori* w = errorWindow;
    if (!w) {
        if (!ownErrors_) ownErrors_ = new TfErori(this);
        w = ownErrors_;
    }
    w->fill(caption, lines);
    ShowFormModal(*w);
}

void TfDeclUnica::cdClick()
{
    if (running_ || pdf_.empty()) return;
    std::string folder;
    if (burnerFolder) {
        folder = burnerFolder();
    } else {
        const auto settings = rr::controls::userSettingsForKey(kBurnerKey);
        folder = settings->value(kBurnerValue).toString().toStdString();
    }
    setRunning(true);
    struct Done {
        TfDeclUnica& f;
        ~Done() { f.setRunning(false); }
    } done{*this};
    ui_->cd->setEnabled(false);
    BurnPdfToCd(folder, pdf_, [this] { pump(); });
    ui_->cd->setEnabled(true);
}

void TfDeclUnica::FormClose()
{
    try {
        if (extra_.ta12.active() && extra_.ta12.isEditing()) extra_.ta12.post();
        if (extra_.tCap2.active() && extra_.tCap2.isEditing()) extra_.tCap2.post();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    SetObligationEditMode(false);
}

void TfDeclUnica::done(int result)
{
    if (running_) return;
    FormClose();
    BaseDialog::done(result);
}

} // namespace rr::declarations::d112
