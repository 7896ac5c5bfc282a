#include "personnel/TfPersonalDrepturiBanesti.h"

#include "ui_TfPersonalDrepturiBanesti.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/DetailRows.h"
#include "personnel/TfContBancar.h"
#include "personnel/TfMinim.h"
#include "reference/TfSelSporuri.h"
#include "ground/Dialogs.h"

#include <QDate>
#include <QKeyEvent>
#include <QPushButton>

namespace rr::personnel {

using rr::data::Value;
using rr::reference::TNav;

namespace {

rr::data::Date today()
{
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

} // namespace

TfPersonalDrepturiBanesti::TfPersonalDrepturiBanesti(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.qSalarizare, "fPersonalDrepturiBanesti", "qSalarizare", parent),
      ui_(std::make_unique<Ui::TfPersonalDrepturiBanesti>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sqSalarizare, {{"marca", "Marca", 60},
                                                {"nume", "Nume", 120},
                                                {"prenume", "Prenume", 120},
                                                {"tarifar", "Salariu de baza", 100, Qt::AlignRight}});
    // The pay line's fields, written by the pay line's update statement.
    struct Bound {
        rr::controls::DbEdit* edit;
        const char* field;
    };
    for (const Bound& b : {Bound{ui_->DBEdit1, "tarifar"}, Bound{ui_->DBEdit2, "vechime_aa"},
                           Bound{ui_->DBEdit3, "vechime_ll"}, Bound{ui_->DBEdit4, "vechime_munca_aa"},
                           Bound{ui_->DBEdit5, "vechime_munca_ll"}, Bound{ui_->DBEdit6, "zilecocuvenite"}}) {
        b.edit->SetDataSource(&dm.sqSalarizare);
        b.edit->SetDataField(b.field);
    }
    ui_->DBCheckBox1->SetDataSource(&dm.sqSalarizare);
    ui_->DBCheckBox1->SetDataField("inacord");
    ui_->DBCheckBox2->SetDataSource(&dm.sqSalarizare);
    ui_->DBCheckBox2->SetDataField("tarifarlamedie");
    ui_->DBCheckBox3->SetDataSource(&dm.sqSalarizare);
    ui_->DBCheckBox3->SetDataField("functieconducere");
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "");
    // The pay lines come with the employees: they are only changed here.
    nav().OnStateChange = [this] {
        nav().Buttons[TNav::Adauga]->setEnabled(false);
        nav().Buttons[TNav::Sterge]->setEnabled(false);
    };

    // Bonuses of the month.
    ui_->dbgSporuri->setDataSource(&dm.sqPersoaneSporuri, {{"denumire", "Spor", 170},
                                                           {"procent", "Procent:", 70, Qt::AlignRight},
                                                           {"suma", "Suma in luna:", 90, Qt::AlignRight},
                                                           {"net", "Net", 60, Qt::AlignRight},
                                                           {"datamodificarii", "Data modificarii", 100}});
    ui_->DBLookupComboBox1->SetDataSource(&dm.sPersoaneSporuri);
    ui_->DBLookupComboBox1->SetDataField("idspor");
    ui_->DBLookupComboBox1->SetListField("denumire");
    ui_->DBLookupComboBox1->SetKeyField("id");
    ui_->DBLookupComboBox1->SetListSource(&dm.sSporuri);
    ui_->DBEdit7->SetDataSource(&dm.sPersoaneSporuri);
    ui_->DBEdit7->SetDataField("procent");
    ui_->DBEdit8->SetDataSource(&dm.sPersoaneSporuri);
    ui_->DBEdit8->SetDataField("suma");
    ui_->DBEdit9->SetDataSource(&dm.sPersoaneSporuri);
    ui_->DBEdit9->SetDataField("net");
    bonuses_ = new DetailRows(dm, dm.tPersoaneSporuri, dm.qPersoaneSporuri, ui_->panelSporuri,
                              {ui_->btnAdaugaSpor, ui_->btnModificaSpor, ui_->btnStergeSpor, ui_->btnSalveazaSpor,
                               ui_->btnRenuntaSpor},
                              ui_->DBEdit7, this);
    bonuses_->havePerson = [this] { return currentPerson() != 0; };
    bonuses_->chooseNew = [this] {
        if (!bonusPicker_) return true;   // the kind is chosen in the panel's list
        return bonusPicker_->exec() == QDialog::Accepted && bonusPicker_->chosenId() != 0;
    };
    bonuses_->fillNew = [this] {
        auto& t = this->dm().tPersoaneSporuri;
        t.field("idpers") = currentPerson();
        t.field("luna") = this->dm().lunaCurenta;
        t.field("anul") = this->dm().anulCurent;
        if (bonusPicker_ && bonusPicker_->chosenId() != 0) t.field("idspor") = bonusPicker_->chosenId();
        for (const char* f : {"procent", "suma", "net", "nrore"}) t.field(f) = 0;
    };
    bonuses_->beforePost = [this] {
        auto& t = this->dm().tPersoaneSporuri;
        if (t.field("idspor").isNull()) {
            rr::dialogs().information("Selectati sporul !");
            ui_->DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
            throw rr::data::Abort();
        }
        t.field("datamodificarii") = today();
    };
    bonuses_->reopenList = [this] {
        auto& q = this->dm().qPersoaneSporuri;
        const long long keep = q.active() && !q.isEmpty() ? q.field("id").asLargeInt() : 0;
        if (q.active()) q.refresh();
        if (keep) q.locate("id", {keep});
    };

    // Bank accounts, the note split, the minimum pay.
    ui_->dbgConturi->setDataSource(&dm.sPersoaneConturi, {{"denumire", "Banca", 170},
                                                          {"simbol", "Simbol cont", 110},
                                                          {"nr_cont", "Nr /ID cont", 200}});
    ui_->dbgNote->setDataSource(&dm.sqPersoaneNote, {{"denumire", "Nota", 200},
                                                     {"procent", "Procent", 70, Qt::AlignRight},
                                                     {"baza", "Baza", 50}});
    connect(ui_->btnConturi, &QPushButton::clicked, this, &TfPersonalDrepturiBanesti::ShowBankAccounts);
    connect(ui_->bn1, &QPushButton::clicked, this, &TfPersonalDrepturiBanesti::bn1Click);
    connect(ui_->bn2, &QPushButton::clicked, this, &TfPersonalDrepturiBanesti::bn2Click);
    connect(ui_->bn3, &QPushButton::clicked, this, &TfPersonalDrepturiBanesti::bn3Click);
    connect(ui_->btnMinim, &QPushButton::clicked, this, &TfPersonalDrepturiBanesti::ShowMinim);
    watch_ = std::make_unique<rr::data::DataSource>("watchSalarizare", &dm.qSalarizare);
    watch_->onDataChange = [this](rr::data::Dataset&) { updateSideButtons(); };
    watchNotes_ = std::make_unique<rr::data::DataSource>("watchNote", &dm.qPersoaneNote);
    watchNotes_->onDataChange = [this](rr::data::Dataset&) { updateSideButtons(); };
}

TfPersonalDrepturiBanesti::~TfPersonalDrepturiBanesti()
{
    watch_.reset();
    watchNotes_.reset();
}

long long TfPersonalDrepturiBanesti::currentPerson() const
{
    auto& q = const_cast<TfPersonalDrepturiBanesti*>(this)->dm().qSalarizare;
    if (!q.active() || q.isEmpty()) return 0;
    return q.field("idpers").asLargeInt();
}

void TfPersonalDrepturiBanesti::showEvent(QShowEvent* event)
{
    ReferenceEditor::showEvent(event);
    auto& d = dm();
    // The classes offered for the base pay.
    ui_->cbClasa->clear();
    try {
        if (d.tClase.active()) d.tClase.refresh();
        else d.tClase.open();
        for (d.tClase.first(); !d.tClase.eof(); d.tClase.next())
            ui_->cbClasa->addItem(QString::fromStdString(d.tClase.field("denumire").asString() + " - " +
                                                         d.tClase.field("salariul").asDecimal().toString()),
                                  QVariant::fromValue(d.tClase.field("id").asLargeInt()));
        if (!d.tSporuri.active()) d.tSporuri.open();
        if (!d.tPersoaneSporuri.active()) d.tPersoaneSporuri.open();
        else d.tPersoaneSporuri.refresh();
        if (!d.tPersoaneNote.active()) d.tPersoaneNote.open();
        // The lists of the current pay line.
        d.qSalarizareAfterScroll(d.qSalarizare);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    if (singlePerson_) {
        ui_->dbg->setEnabled(false);
        if (currentPerson() != 0)
            setWindowTitle(QStringLiteral("Actualizare drepturi banesti pentru : ") +
                           QString::fromStdString(d.qSalarizare.field("nume").asString() + " " +
                                                  d.qSalarizare.field("prenume").asString()));
        if (!d.qSalarizare.isEditing()) nav().PressButton(TNav::Modifica);
    } else {
        setWindowTitle(QStringLiteral("Actualizare drepturi banesti"));
    }
    bonuses_->updateButtons();
    updateSideButtons();
}

void TfPersonalDrepturiBanesti::hideEvent(QHideEvent* event)
{
    if (bonuses_->pending()) bonuses_->cancel();
    ReferenceEditor::hideEvent(event);
}

void TfPersonalDrepturiBanesti::afterAction(QAbstractButton*)
{
    if (singlePerson_) ui_->dbg->setEnabled(false);
}

void TfPersonalDrepturiBanesti::updateSideButtons()
{
    const bool person = currentPerson() != 0;
    const bool notes = ProiectePeIntervale ? bool(openProiecteIntervale) : bool(openRepartizareNote);
    ui_->bn1->setEnabled(person && notes);
    auto& q = dm().qPersoaneNote;
    const bool rows = q.active() && !q.isEmpty();
    ui_->bn2->setEnabled(person && notes && rows);
    ui_->bn3->setEnabled(person && rows);
    ui_->btnConturi->setEnabled(person && contBancar_);
    ui_->btnMinim->setEnabled(minim_ != nullptr);
}

bool TfPersonalDrepturiBanesti::fieldEnter(QWidget* w)
{
    if (w == ui_->cbClasa) ApplyClass();
    return true;
}

void TfPersonalDrepturiBanesti::ApplyClass()
{
    auto& d = dm();
    if (!d.qSalarizare.isEditing() || ui_->cbClasa->currentIndex() < 0) return;
    const long long id = ui_->cbClasa->currentData().toLongLong();
    if (!d.tClase.locate("id", {id})) return;
    const rr::Decimal whole = d.tClase.field("salariul").asDecimal().round(0);
    d.qSalarizare.field("tarifar") = whole.raw() / rr::Decimal::kOne;
}

void TfPersonalDrepturiBanesti::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool esc = event->key() == Qt::Key_Escape;
    if (w && ui_->panelSporuri->isAncestorOf(w) && (enter || esc)) {
        event->accept();
        if (esc) bonuses_->cancel();
        else if (w == ui_->DBEdit9) bonuses_->save();
        else focusNextChild();
        return;
    }
    ReferenceEditor::keyPressEvent(event);
}

void TfPersonalDrepturiBanesti::ShowMinim()
{
    if (minim_) minim_->exec();
}

void TfPersonalDrepturiBanesti::ShowBankAccounts()
{
    const long long who = currentPerson();
    if (!contBancar_ || who == 0) return;
    auto& q = dm().qSalarizare;
    contBancar_->SetPerson(who, QString::fromStdString(q.field("nume").asString() + " " + q.field("prenume").asString()));
    contBancar_->exec();
    auto& accounts = dm().qPersoaneConturi;
    try {
        if (accounts.active()) accounts.refresh();
        else dm().qSalarizareAfterScroll(q);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

rr::Decimal TfPersonalDrepturiBanesti::freePercent(long long idpers, long long exceptRow) const
{
    auto& d = const_cast<TfPersonalDrepturiBanesti*>(this)->dm();
    auto r = d.db.execParams("select coalesce(sum(pn.procent), 0) from " + d.prefixSchema +
                                 "persoane_note as pn where pn.idpers = $1 and pn.id <> $2 and pn.idnota in (select id from " +
                                 d.prefixSchema + "note)",
                             {idpers, exceptRow});
    const rr::Decimal used = rr::Decimal::parse(r.scalar().value_or("0")).value_or(rr::Decimal());
    const rr::Decimal free = rr::Decimal::fromInt(100) - used;
    return free < rr::Decimal() ? rr::Decimal() : free;
}

void TfPersonalDrepturiBanesti::reopenNotes()
{
    auto& q = dm().qPersoaneNote;
    q.close();
    q.paramByName("idpers") = currentPerson();
    q.open();
}

void TfPersonalDrepturiBanesti::postNoteRow(long long idpers)
{
    auto& d = dm();
    auto& t = d.tPersoaneNote;
    // The row and the base flag of the person's other rows change together.
    rr::data::Transaction tx(d.db);
    const bool baza = t.field("baza").asBoolean();
    t.post();
    if (baza)
        d.db.execParams("update " + d.prefixSchema + "persoane_note set baza = 'f' where idpers = $1 and id <> $2",
                        {idpers, t.field("id").asLargeInt()});
    if (ProiectePeIntervale && saveIntervals) saveIntervals(t.field("id").asLargeInt());
    tx.commit();
}

void TfPersonalDrepturiBanesti::bn1Click()
{
    const long long who = currentPerson();
    if (who == 0 || !MayWrite(dm())) return;
    auto& t = dm().tPersoaneNote;
    try {
        const rr::Decimal free = freePercent(who);
        if (free == rr::Decimal()) return;
        if (!t.active()) t.open();
        t.setFiltered(false);
        t.append();
        t.field("idpers") = who;
        t.field("procent") = free;
        t.field("baza") = free == rr::Decimal::fromInt(100);
        bool ok = false;
        if (ProiectePeIntervale) {
            ok = openProiecteIntervale && openProiecteIntervale(free, true);
            if (!ok && t.isEditing()) t.cancel();
        } else {
            ok = openRepartizareNote && openRepartizareNote(free, false);
            if (!ok && t.isEditing()) t.cancel();
        }
        if (ok) postNoteRow(who);
    } catch (const std::exception& e) {
        if (t.isEditing()) t.cancel();
        rr::dialogs().error(e.what());
    }
    reopenNotes();
}

void TfPersonalDrepturiBanesti::bn2Click()
{
    const long long who = currentPerson();
    auto& q = dm().qPersoaneNote;
    if (who == 0 || !q.active() || q.isEmpty() || !MayWrite(dm())) return;
    auto& t = dm().tPersoaneNote;
    try {
        const long long row = q.field("id").asLargeInt();
        if (!t.active()) t.open();
        t.setFiltered(false);
        if (!t.locate("id", {row})) {
            t.refresh();
            if (!t.locate("id", {row})) return;
        }
        t.edit();
        bool ok = false;
        if (ProiectePeIntervale) {
            ok = openProiecteIntervale && openProiecteIntervale(freePercent(who, row), false);
        } else {
            ok = openRepartizareNote && openRepartizareNote(freePercent(who, row), true);
        }
        if (ok && t.isEditing()) postNoteRow(who);
        else if (t.isEditing()) t.cancel();
    } catch (const std::exception& e) {
        if (t.isEditing()) t.cancel();
        rr::dialogs().error(e.what());
    }
    reopenNotes();
}

void TfPersonalDrepturiBanesti::bn3Click()
{
    const long long who = currentPerson();
    auto& q = dm().qPersoaneNote;
    if (who == 0 || !q.active() || q.isEmpty() || !MayWrite(dm())) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) return;
    try {
        auto& t = dm().tPersoaneNote;
        const long long row = q.field("id").asLargeInt();
        if (!t.active()) t.open();
        t.setFiltered(false);
        if (t.locate("id", {row}) || (t.refresh(), t.locate("id", {row}))) t.remove();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    reopenNotes();
}

} // namespace rr::personnel
