#include "payschemes/Tfdda.h"

#include "ui_Tfdda.h"

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "payschemes/ConventionReports.h"
#include "payschemes/Conventions.h"
#include "payschemes/TfDateAn.h"
#include "preview/SignatureBlock.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareBanciForm.h"
#include "reference/TfCaseSanatate.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"
#include "shell/ui/ActiveFormLink.h"
#include "shell/ui/ShowForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace rr::payschemes {

using rr::data::Value;

namespace {

void bind(rr::controls::DbEdit* e, rr::data::DataSource* source, const char* field, bool upper = false)
{
    e->SetDataSource(source);
    e->SetDataField(field);
    e->SetUpperCase(upper);
}

std::vector<std::pair<QString, QString>> items(std::initializer_list<std::pair<const char*, int>> list)
{
    std::vector<std::pair<QString, QString>> out;
    for (auto [caption, value] : list) out.emplace_back(caption, QString::number(value));
    return out;
}

std::string iniValue(rr::data::Tdm& dm, const char* key, const char* fallback)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    const rr::data::IniFile ini((std::filesystem::path(folder) / "app.ini").string());
    return ini.readString(rr::data::kConfigSection, key, fallback);
}

} // namespace

Tfdda::Tfdda(rr::data::Tdm& dm, Forms forms, QWidget* parent)
    : BaseDialog(parent), dm_(dm), forms_(forms), ui_(std::make_unique<Ui::Tfdda>())
{
    ui_->setupUi(this);
    setObjectName("fdda");
    Panel1 = ui_->Panel1;
    Panel2 = ui_->Panel2;
    Panel3 = ui_->Panel3;
    b1 = ui_->b1;
    b2 = ui_->b2;
    b3 = ui_->b3;
    b4 = ui_->b4;
    JvXPButton1 = ui_->JvXPButton1;
    JvXPButton2 = ui_->JvXPButton2;
    JvXPButton3 = ui_->JvXPButton3;
    JvXPButton4 = ui_->JvXPButton4;
    JvXPButton5 = ui_->JvXPButton5;
    JvXPButton6 = ui_->JvXPButton6;
    JvXPButton7 = ui_->JvXPButton7;
    JvXPButton8 = ui_->JvXPButton8;
    JvXPButton9 = ui_->JvXPButton9;
    c1 = ui_->c1;
    c2 = ui_->c2;
    s1 = ui_->s1;
    s2 = ui_->s2;
    status = ui_->status;
    dbg = ui_->dbg;
    DBEdit1 = ui_->e_nume;
    DBEdit2 = ui_->e_prenume;
    DBEdit3 = ui_->e_cnp;
    DBEditCont = ui_->e_cont;
    DBEditAng = ui_->e_dataangajarii;
    DBEditPlec = ui_->e_dataplecarii;
    DBEditPlafonPensie = ui_->e_suma_plafon_pensie;
    DBEditPlafonSanatate = ui_->e_suma_plafon_sanatate;
    sectia = ui_->sectia;
    JvDBComboBox3 = ui_->JvDBComboBox3;
    plafonPensie = ui_->plafonPensie;
    plafonSanatate = ui_->plafonSanatate;
    deducere = ui_->deducere;
    impozit = ui_->impozit;
    tipPlata = ui_->tipPlata;
    somaj = ui_->somaj;
    pensie = ui_->pensie;
    sanatate = ui_->sanatate;
    ODBAutoCompletitionEdit1 = ui_->ODBAutoCompletitionEdit1;
    ODBAutoCompletitionEdit3 = ui_->ODBAutoCompletitionEdit3;
    lZile = ui_->lZile;
    lSuma = ui_->lSuma;
    lSumaNeta = ui_->lSumaNeta;
    lLunaVenit = ui_->lLunaVenit;
    DBEdit4 = ui_->e_zile;
    DBEdit5 = ui_->e_venit;
    DBEdit6 = ui_->e_suma_card;
    DBEdit7 = ui_->e_debit_impozit;
    DBEdit8 = ui_->e_luna_venit;
    Edit1 = ui_->Edit1;

    status->hide();
    dbg->setDataSource(&dm.sdda, {{"nume", "Nume", 220}, {"prenume", "Prenume", 220}, {"cnp", "CNP", 140}});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The person panel.
    bind(DBEdit1, &dm.sdda, "nume", true);
    bind(DBEdit2, &dm.sdda, "prenume", true);
    bind(DBEdit3, &dm.sdda, "cnp");
    {
        std::vector<std::pair<QString, QString>> types;
        for (size_t t = 0; t < IncomeTypeCaptions().size(); ++t)
            types.emplace_back(QString::fromStdString(IncomeTypeCaptions()[t]), QString::number(t + 1));
        JvDBComboBox3->SetItems(types);
    }
    JvDBComboBox3->SetDataSource(&dm.sdda);
    JvDBComboBox3->SetDataField("tip");
    bind(DBEditAng, &dm.sdda, "dataangajarii");
    bind(DBEditPlec, &dm.sdda, "dataplecarii");
    somaj->SetDataSource(&dm.sdda);
    somaj->SetDataField("platestesomaj");
    bind(DBEditCont, &dm.sdda, "cont", true);
    ODBAutoCompletitionEdit1->SetDataSource(&dm.sdda);
    ODBAutoCompletitionEdit1->SetDataField("idbanca");
    // The banks editor works on tBanci; the lookup follows a list of its own.
    ODBAutoCompletitionEdit1->SetListSource(&dm.sqBanci);
    ODBAutoCompletitionEdit1->SetListField("denumire");
    ODBAutoCompletitionEdit1->SetKeyField("id");
    ODBAutoCompletitionEdit3->SetDataSource(&dm.sdda);
    ODBAutoCompletitionEdit3->SetDataField("idcasaasigurari");
    ODBAutoCompletitionEdit3->SetListSource(&dm.sCaseAsigurari);
    ODBAutoCompletitionEdit3->SetListField("denumire");
    ODBAutoCompletitionEdit3->SetKeyField("id");
    pensie->SetDataSource(&dm.sdda);
    pensie->SetDataField("platestepensie");
    plafonPensie->SetItems(items({{"neplafonata", 0}, {"salariul minim", 1}, {"12 salarii minime", 2}, {"o alta suma", 3}}));
    plafonPensie->SetDataSource(&dm.sdda);
    plafonPensie->SetDataField("plafon_pensie");
    bind(DBEditPlafonPensie, &dm.sdda, "suma_plafon_pensie");
    sanatate->SetDataSource(&dm.sdda);
    sanatate->SetDataField("platestesanatate");
    plafonSanatate->SetItems(items({{"neplafonata", 0}, {"salariul minim", 1}, {"1/3 din minim", 2},
                                    {"12 salarii minime", 3}, {"o alta suma", 4}}));
    plafonSanatate->SetDataSource(&dm.sdda);
    plafonSanatate->SetDataField("plafon_sanatate");
    bind(DBEditPlafonSanatate, &dm.sdda, "suma_plafon_sanatate");
    deducere->SetItems(items({{"fara deducere", 0}, {"deducere 20%", 20}, {"deducere 25%", 25}, {"deducere 40%", 40}}));
    deducere->SetDataSource(&dm.sdda);
    deducere->SetDataField("deducere");
    impozit->SetItems(items({{"fara imp.", 0}, {"2%", 2}, {"3%", 3}, {"5%", 5}, {"10%", 10}, {"16%", 16}}));
    impozit->SetDataSource(&dm.sdda);
    impozit->SetDataField("procentimpozit");
    tipPlata->SetItems(items({{"Plata anticipata", 1}, {"Impozit final", 2}}));
    tipPlata->SetDataSource(&dm.sdda);
    tipPlata->SetDataField("tip_plata");

    // The payment panel.
    bind(DBEdit4, &dm.ssdda, "zile");
    bind(DBEdit5, &dm.ssdda, "venit");
    bind(DBEdit6, &dm.ssdda, "suma_card");
    bind(DBEdit7, &dm.ssdda, "debit_impozit");
    bind(DBEdit8, &dm.ssdda, "luna_venit");

    connect(b1, &QPushButton::clicked, this, &Tfdda::b1Click);
    connect(b2, &QPushButton::clicked, this, &Tfdda::b2Click);
    connect(b3, &QPushButton::clicked, this, &Tfdda::b3Click);
    connect(b4, &QPushButton::clicked, this, &Tfdda::b4Click);
    connect(c1, &QPushButton::clicked, this, &Tfdda::c1Click);
    connect(c2, &QPushButton::clicked, this, &Tfdda::c2Click);
    connect(s1, &QPushButton::clicked, this, &Tfdda::s1Click);
    connect(s2, &QPushButton::clicked, this, &Tfdda::s2Click);
    connect(JvXPButton1, &QPushButton::clicked, this, &Tfdda::JvXPButton1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { reject(); });
    connect(JvXPButton3, &QPushButton::clicked, this, &Tfdda::JvXPButton3Click);
    connect(JvXPButton4, &QPushButton::clicked, this, &Tfdda::JvXPButton4Click);
    connect(JvXPButton5, &QPushButton::clicked, this, &Tfdda::JvXPButton5Click);
    connect(JvXPButton6, &QPushButton::clicked, this, &Tfdda::JvXPButton6Click);
    connect(JvXPButton7, &QPushButton::clicked, this, &Tfdda::JvXPButton7Click);
    connect(JvXPButton8, &QPushButton::clicked, this, &Tfdda::JvXPButton8Click);
    connect(JvXPButton9, &QPushButton::clicked, this, &Tfdda::JvXPButton9Click);
    connect(JvDBComboBox3, &QComboBox::activated, this, [this](int) { typeChosen(); });
    connect(dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Insert: b1Click(); break;
        case Qt::Key_Delete: b3Click(); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: b4Click(); break;
        case Qt::Key_Escape: reject(); break;
        default: return;
        }
        e->accept();
    });
    connect(dbg, &rr::controls::VeskoGrid::OnDblClick, this, &Tfdda::b4Click);
    Edit1->installEventFilter(this);
    DBEdit3->installEventFilter(this);

    // A bank or a house typed that is not in the list is added through its editor; the typing
    // goes on in the lookup.
    for (auto [edit, editor] : {std::pair{ODBAutoCompletitionEdit1, forms_.banks}, std::pair{ODBAutoCompletitionEdit3, forms_.houses}}) {
        if (!editor) continue;
        connect(edit, &rr::controls::TODBAutoCompletitionEdit::OnNotInListSource, this, [this, edit, editor] {
            rr::reference::AddMissingEntry(*edit, *editor, this);
            activateWindow();
            edit->setFocus(Qt::OtherFocusReason);
        });
    }

    qrStat_dda_ = std::make_unique<TqrStat_dda>(dm, &dm.qManevra);
    qrFlut_dda_ = std::make_unique<TqrFlut_dda>(dm, &dm.qManevra);
    qrCnp_eronat_ = std::make_unique<TqrCnp_eronat>(dm, &dm.qManevra);
    showReport = [](rr::preview::Report& r) { rr::preview::PreviewReport(r); };
    askFile = [this]() -> std::optional<std::string> {
        const QString f = QFileDialog::getOpenFileName(this, "Import", {}, "*.txt");
        if (f.isEmpty()) return std::nullopt;
        return f.toStdString();
    };
    askFolder = [this](const std::string& start) -> std::optional<std::string> {
        const QString f = QFileDialog::getExistingDirectory(this, "Export", QString::fromStdString(start));
        if (f.isEmpty()) return std::nullopt;
        return f.toStdString();
    };

    new rr::ActiveFormLink(this, "fdda", [this](const std::string& member, const std::vector<Value>& args) -> Value {
        if (member == "Panel2.Enabled") return Panel1->isEnabled();   // the list panel: browsing
        if (member == "Panel3.Visible") {
            if (!args.empty()) Panel3->setVisible(rr::data::valueIsTrue(args.front()));
            return Panel3->isVisible();
        }
        if (member == "ApplyIncomeType") ApplyIncomeType();
        return {};
    });
}

Tfdda::~Tfdda() = default;

void Tfdda::setSection(std::optional<long long> id, const std::string& name)
{
    section_ = id;
    sectionName_ = name;
}

bool Tfdda::refused() { return rr::data::RefusedToVisitor(dm_); }

void Tfdda::finishTyping()
{
    // "De acord" by its hot key leaves the focus where it was: the edit being typed in (a lookup
    // writes its key when it is left) is left first.
    if (QWidget* w = QApplication::focusWidget(); w && isAncestorOf(w)) w->clearFocus();
}

void Tfdda::browse()
{
    Panel1->setEnabled(true);
    Panel2->setEnabled(false);
    Panel3->setEnabled(false);
    dbg->setFocus();
}

void Tfdda::reopen()
{
    Guard([this] {
        dm_.tsdda.refresh();
        dm_.tdda.refresh();
    });
}

void Tfdda::locatePayment()
{
    const bool found = !dm_.tdda.isEmpty() && dm_.tsdda.active() &&
                       dm_.tsdda.locate("luna;anul;idpers", {dm_.lunaCurenta, dm_.anulCurent, dm_.tdda.field("id").value()});
    Panel3->setVisible(found);
}

void Tfdda::fillSections()
{
    sectia->clear();
    sectia->addItem(QString(), QVariant());
    auto& s = dm_.tSectiiConventii;
    if (!s.active()) return;
    for (s.first(); !s.eof(); s.next())
        sectia->addItem(QString::fromStdString(s.field("denumire").asString()), QVariant(qlonglong(s.field("id").asLargeInt())));
}

void Tfdda::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] {
        PurgeOrphanPayments(dm_);
        if (dm_.tsdda.active()) dm_.tsdda.refresh();
        else dm_.tsdda.open();
        if (!dm_.tdda.active()) dm_.tdda.open();
        if (dm_.tSectiiConventii.active()) dm_.tSectiiConventii.refresh();
        else dm_.tSectiiConventii.open();
        if (dm_.qBanci.active()) dm_.qBanci.refresh();
        else dm_.qBanci.open();
    });
    netEntry_ = iniValue(dm_, "culegSumeNete", "0") == "1";
    browse();
    DBEdit5->setEnabled(!netEntry_);
    lSuma->setEnabled(!netEntry_);
    lSumaNeta->setVisible(netEntry_);
    Edit1->setVisible(netEntry_);
    Edit1->setText("0");
    fillSections();
    if (!dm_.tdda.isEmpty()) dm_.tdda.first();
    locatePayment();
    ApplyIncomeType();
    dbg->setFocus();
}

void Tfdda::reject()
{
    if (dm_.tdda.isEditing()) {
        c2Click();
        return;
    }
    if (dm_.tsdda.isEditing()) {
        s2Click();
        return;
    }
    BaseDialog::reject();
}

void Tfdda::hideEvent(QHideEvent* event)
{
    // A form closed while a row is in edit leaves nothing half-entered.
    if (dm_.tdda.isEditing()) dm_.tdda.cancel();
    if (dm_.tsdda.isEditing()) dm_.tsdda.cancel();
    adding_ = false;
    BaseDialog::hideEvent(event);
}

void Tfdda::ApplyIncomeType()
{
    const int tip = dm_.tdda.isEmpty() ? 0 : dm_.tdda.field("tip").asInteger();
    const auto shown = PensionAmountShown(tip, dm_.lunaCurenta, dm_.anulCurent);
    if (shown) DBEditPlafonPensie->setVisible(*shown);
    lZile->setText(tip == 16 ? "Ore" : "Zile");
    lLunaVenit->setVisible(tip == 16);
    DBEdit8->setVisible(tip == 16);
    // The person's section, by its name in the list.
    if (!dm_.tdda.isEditing()) {
        sectia->setCurrentIndex(0);
        const long long current = dm_.tdda.isEmpty() ? 0 : dm_.tdda.field("idsectie").asLargeInt();
        for (int i = 1; i < sectia->count(); ++i)
            if (sectia->itemData(i).toLongLong() == current) sectia->setCurrentIndex(i);
    }
}

void Tfdda::b1Click()
{
    if (refused()) return;
    if (!Guard([this] {
            Panel3->hide();
            Panel1->setEnabled(false);
            Panel2->setEnabled(true);
            dm_.tdda.append();
            ResetIncomeDefaults(dm_.tdda, 1);
            dm_.tdda.field("plafon_pensie") = 0;
            dm_.tdda.field("plafon_sanatate") = 0;
            if (section_) dm_.tdda.field("idsectie") = *section_;
        })) {
        browse();
        return;
    }
    sectia->setCurrentIndex(0);
    if (section_)
        for (int i = 0; i < sectia->count(); ++i)
            if (sectia->itemData(i).toLongLong() == *section_) sectia->setCurrentIndex(i);
    adding_ = true;
    ApplyIncomeType();
    DBEdit1->setFocus();
}

void Tfdda::b2Click()
{
    if (refused() || dm_.tdda.isEmpty()) return;
    if (!Guard([this] { dm_.tdda.edit(); })) return;
    Panel1->setEnabled(false);
    Panel2->setEnabled(true);
    sectia->setCurrentIndex(0);
    const long long current = dm_.tdda.field("idsectie").asLargeInt();
    for (int i = 1; i < sectia->count(); ++i)
        if (sectia->itemData(i).toLongLong() == current) sectia->setCurrentIndex(i);
    adding_ = false;
    DBEdit1->setFocus();
}

void Tfdda::c1Click()
{
    auto& d = dm_.tdda;
    if (!d.isEditing()) return;
    finishTyping();
    const bool wasAdding = adding_;
    const bool ok = Guard([&] {
        if (sectia->currentIndex() > 0) d.field("idsectie") = Value(qlonglong(sectia->currentData().toLongLong()));
        // The person and the first payment of a new one are written together.
        rr::data::Transaction tx(dm_.db);
        d.post();
        const long long id = d.field("id").asLargeInt();
        if (wasAdding) AddFirstPayment(dm_, id);
        tx.commit();
        d.refresh();
        dm_.tsdda.refresh();
        d.locate("id", {id});
    });
    if (!ok) return;
    adding_ = false;
    locatePayment();
    ApplyIncomeType();
    browse();
}

void Tfdda::c2Click()
{
    if (dm_.tdda.isEditing()) dm_.tdda.cancel();
    adding_ = false;
    locatePayment();
    browse();
}

void Tfdda::b3Click()
{
    if (refused() || dm_.tdda.isEmpty()) return;
    if (rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!") &&
        rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) {
        const long long id = dm_.tdda.field("id").asLargeInt();
        Guard([&] { DeletePerson(dm_, id); });
        reopen();
        locatePayment();
    }
    dbg->setFocus();
}

void Tfdda::b4Click()
{
    if (refused() || dm_.tdda.isEmpty()) return;
    locatePayment();
    if (!Panel3->isVisible()) {
        rr::dialogs().information("Eroare localizare venituri pt aceasta persoana din luna curenta");
        return;
    }
    if (!Guard([this] { dm_.tsdda.edit(); })) return;
    Panel1->setEnabled(false);
    Panel2->setEnabled(false);
    Panel3->setEnabled(true);
    Edit1->setText("0");
    DBEdit4->setFocus();
}

void Tfdda::s1Click()
{
    finishTyping();
    if (dm_.tsdda.isEditing() && !Guard([this] { dm_.tsdda.post(); })) return;
    browse();
}

void Tfdda::s2Click()
{
    if (dm_.tsdda.isEditing()) dm_.tsdda.cancel();
    browse();
}

void Tfdda::netEntered()
{
    const std::string text = Edit1->text().trimmed().toStdString();
    long long net = 0;
    try {
        size_t used = 0;
        net = std::stoll(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
    } catch (...) {
        rr::dialogs().error("Introduceti o valoare numerica!!!");
        return;
    }
    std::optional<long long> gross;
    if (!Guard([&] { gross = GrossFromNet(dm_, dm_.tdda.field("id").asLargeInt(), net); })) return;
    if (gross) {
        Guard([&] {
            if (!dm_.tsdda.isEditing()) dm_.tsdda.edit();
            dm_.tsdda.field("venit") = *gross;
        });
    } else {
        rr::dialogs().warning("Nicio suma bruta nu da exact suma neta " + std::to_string(net) +
                              "; suma bruta a ramas neschimbata.");
    }
    DBEdit6->setFocus();
}

void Tfdda::cnpEntered()
{
    const std::string cnp = DBEdit3->text().trimmed().toStdString();
    if (!rr::CheckFiscalCode(cnp)) rr::dialogs().warning("CNP eronat !!!");
    const long long self = dm_.tdda.state() == rr::data::DatasetState::Edit ? dm_.tdda.field("id").asLargeInt() : 0;
    std::optional<std::string> other;
    Guard([&] { other = CnpUsedElsewhere(dm_, cnp, self); });
    if (other) rr::dialogs().information(*other);
    sectia->setFocus();
}

void Tfdda::typeChosen()
{
    if (!dm_.tdda.isEditing()) return;
    const int tip = JvDBComboBox3->currentValue().toInt();
    std::optional<bool> shown;
    Guard([&] { shown = ApplyTypeChoice(dm_.tdda, tip, dm_.lunaCurenta, dm_.anulCurent); });
    if (shown) DBEditPlafonPensie->setVisible(*shown);
    lZile->setText(tip == 16 ? "Ore" : "Zile");
}

bool Tfdda::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && watched == Edit1) {
            netEntered();
            return true;
        }
        if (enter && watched == DBEdit3) {
            cnpEntered();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void Tfdda::report(rr::preview::Report& r)
{
    if (showReport) showReport(r);
}

void Tfdda::JvXPButton1Click()
{
    if (printing_) return;
    printing_ = true;
    Guard([this] {
        const auto days = dm_.db.execParams("select coalesce(zilelucratoare, 0) <> 0 and coalesce(normamedie, 0) <> 0 from " +
                                                dm_.prefixSchema + "parametri where luna = $1 and anul = $2",
                                            {dm_.lunaCurenta, dm_.anulCurent})
                              .scalar();
        if (!days || !rr::data::isBooleanTrueText(*days)) {
            rr::dialogs().error("Zile lucratoare sau normamedie de la 7.2. Parametrii aplicatiei, nu au valori corecte !!!");
            return;
        }
        const bool sections = UseConventionSections(dm_) && section_;
        auto& q = dm_.qManevra;
        q.close();
        q.setSql(ConventionStatementSql(dm_, sections ? section_ : std::nullopt));
        q.open();
        qrStat_dda_->label("QRLabel2").setText(dm_.numeLuni[size_t(dm_.lunaCurenta)] + " - " + std::to_string(dm_.anulCurent));
        qrStat_dda_->label("numefirma").setText(rr::statements::CompanyNameOf(dm_));
        qrStat_dda_->label("QRLabel18").setText(sections ? "Sectia: " + sectionName_ : std::string());
        qrStat_dda_->label("QRLabel18").visible = sections;
        report(*qrStat_dda_);
        q.close();
    });
    printing_ = false;
}

void Tfdda::JvXPButton3Click()
{
    Guard([this] {
        const bool sections = UseConventionSections(dm_) && section_;
        auto& q = dm_.qManevra;
        q.close();
        q.setSql(ConventionStatementSql(dm_, sections ? section_ : std::nullopt));
        q.open();
        qrFlut_dda_->label("QRLabel2").setText(dm_.numeLuni[size_t(dm_.lunaCurenta)] + " - " + std::to_string(dm_.anulCurent));
        qrFlut_dda_->label("numefirma").setText(rr::statements::CompanyNameOf(dm_));
        report(*qrFlut_dda_);
        q.close();
    });
}

void Tfdda::JvXPButton8Click()
{
    Guard([this] {
        auto& q = dm_.qManevra;
        q.close();
        q.setSql(InvalidCnpSql(dm_));
        q.open();
        if (q.isEmpty()) {
            q.close();
            rr::dialogs().information("Nu exista CNP-uri eronate!");
            return;
        }
        qrCnp_eronat_->label("QRLabel10").visible = false;
        if (auto* e = qrCnp_eronat_->findElement("QRDBText1")) e->visible = false;
        report(*qrCnp_eronat_);
        qrCnp_eronat_->label("QRLabel10").visible = true;
        if (auto* e = qrCnp_eronat_->findElement("QRDBText1")) e->visible = true;
        q.close();
    });
}

void Tfdda::JvXPButton4Click()
{
    if (refused() || dm_.tdda.isEmpty() || !forms_.fDateAn) return;
    const long long id = dm_.tdda.field("id").asLargeInt();
    YearTaxData data;
    if (!Guard([&] { data = ReadYearTaxData(dm_, id); })) return;
    TfDateAn& f = *forms_.fDateAn;
    for (int m = 0; m < 12; ++m) {
        const auto& month = m < int(data.months.size()) ? data.months[size_t(m)] : std::nullopt;
        f.v[size_t(m)]->setText(month ? QString::number(month->first) : QString());
        f.i[size_t(m)]->setText(month ? QString::number(month->second) : QString());
    }
    f.showMonths(dm_.lunaCurenta);
    if (!Guard([this] { dm_.tdda.edit(); })) return;
    if (f.exec() != QDialog::Accepted) {
        dm_.tdda.cancel();
        return;
    }
    std::vector<std::pair<long long, long long>> months;
    for (int m = 0; m < dm_.lunaCurenta; ++m)
        months.emplace_back(rr::StrToIntOrZero(f.v[size_t(m)]->text().trimmed().toStdString()),
                            rr::StrToIntOrZero(f.i[size_t(m)]->text().trimmed().toStdString()));
    const rr::Decimal dd = dm_.tdda.field("divid_d").asDecimal(), dp = dm_.tdda.field("divid_p").asDecimal();
    dm_.tdda.cancel();
    Guard([&] { SaveYearTaxData(dm_, id, months, dd, dp); });
    reopen();
    dm_.tdda.locate("id", {id});
}

void Tfdda::JvXPButton5Click()
{
    if (refused()) return;
    if (!rr::dialogs().askYesNo("Doriti sa recalculati datele referitoare la impozit?")) return;
    status->show();
    Guard([this] {
        RecalculateYear(dm_, [this](int m) {
            status->setText(QString::fromStdString("Se calculeaza " + dm_.numeLuni[size_t(m)] + " " +
                                                   std::to_string(dm_.anulCurent)));
            QApplication::processEvents();
        });
    });
    status->hide();
    reopen();
}

void Tfdda::JvXPButton6Click()
{
    if (refused()) return;
    if (!rr::dialogs().askYesNo(ImportQuestion())) return;
    const auto file = askFile ? askFile() : std::nullopt;
    if (!file || file->empty()) return;
    std::optional<ImportResult> result;
    Guard([&] { result = ImportPayments(dm_, *file); });
    reopen();
    if (result)
        rr::dialogs().information("S-au importat " + std::to_string(result->lines) + " linii: " +
                                  std::to_string(result->newPersons) + " persoane noi, " +
                                  std::to_string(result->newPayments) + " plati noi, " +
                                  std::to_string(result->updatedPayments) + " plati actualizate.");
}

void Tfdda::JvXPButton7Click()
{
    if (!rr::dialogs().askYesNo("Doriti sa exportati datele?")) return;
    const auto folder = askFolder ? askFolder(DefaultExportFolder(dm_)) : std::nullopt;
    if (!folder) return;
    Guard([&] { ExportPayments(dm_, *folder); });
}

void Tfdda::JvXPButton9Click()
{
    if (refused()) return;
    const bool sections = UseConventionSections(dm_) && section_;
    if (!rr::dialogs().askYesNo(std::string("Sunteti sigur/a ca doriti sa stergeti toate pesoanele") +
                                (sections ? "\n\rdin aceata sectie" : "") + "?"))
        return;
    if (rr::dialogs().askYesNo("Apasati NO pentru a continua!!!")) return;
    if (!rr::dialogs().askYesNo("Sunteti sigur/a ca doriti sa continuati ?")) return;
    Guard([&] { DeleteAllPersons(dm_, sections ? section_ : std::nullopt); });
    reopen();
    locatePayment();
}

} // namespace rr::payschemes
