#include "contributions/TfNote.h"

#include "ui_TfNote.h"

#include "controls/VeskoGrid.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::contributions {

TfNote::TfNote(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfNote>())
{
    ui_->setupUi(this);
    setObjectName("fNote");
    ui_->dbg->setDataSource(&dm_.sqNote, {{"den_nota", "Nota", 300}, {"contd", "ContD", 80}, {"contc", "ContC", 80},
                                          {"suma", "Suma", 80, Qt::AlignRight, Qt::AlignRight}});
    ui_->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->dbg->installEventFilter(this);
    ui_->cb->installEventFilter(this);
    connect(ui_->btnAdauga, &QPushButton::clicked, this, [this] { Adauga(); });
    connect(ui_->btnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(ui_->btnSterge, &QPushButton::clicked, this, [this] { Sterge(); });
    connect(ui_->btnDeAcord, &QPushButton::clicked, this, [this] { DeAcord(); });
    connect(ui_->btnRenunta, &QPushButton::clicked, this, [this] { Renunta(); });
    connect(ui_->btnInapoi, &QPushButton::clicked, this, [this] { reject(); });
}

TfNote::~TfNote() = default;

void TfNote::Prepare()
{
    const std::string& px = dm_.prefixSchema;
    const rr::data::Result p = dm_.db.execParams(
        "select coalesce(notedefalcate, false) from " + px + "parametri where luna = $1 and anul = $2",
        {dm_.lunaCurenta, dm_.anulCurent});
    split_ = p.rows() > 0 && rr::data::isBooleanTrueText(p.text(0, 0));
    auto& q = dm_.qNote;
    q.close();
    q.setSql(split_ ? "select c.id, c.id_oblig, c.id_sectie, c.contd, c.contc, c.suma, o.nume || ' ' || r.denumire as den_nota"
                      " from " + px + "note_cont as c, " + px + "obligatii as o, " + px + "note as r"
                      " where c.id_oblig = o.id and c.id_sectie = r.id order by r.id, o.id, c.id"
                    : "select c.id, c.id_oblig, c.id_sectie, c.contd, c.contc, c.suma, o.nume as den_nota"
                      " from " + px + "note_cont as c, " + px + "obligatii as o"
                      " where c.id_oblig = o.id and (c.id_sectie = -1 or c.id_sectie is null) order by o.id, c.id");
    q.open();
    if (!dm_.tNote.active()) dm_.tNote.open();
}

void TfNote::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] {
        if (!dm_.qNote.active()) Prepare();
        fillChoices();
        dm_.qNote.first();
    });
    ui_->Label5->setVisible(split_);
    ui_->cbTip->setVisible(split_);
    setEditing(false);
}

void TfNote::fillChoices()
{
    auto fill = [this](QComboBox& box, const std::string& sql) {
        box.clear();
        const rr::data::Result r = dm_.db.execParams(sql, {});
        for (int i = 0; i < r.rows(); ++i) box.addItem(QString::fromStdString(r.text(i, 1)), QVariant(std::stoll(r.text(i, 0))));
    };
    fill(*ui_->cb, "select id, coalesce(nume, '') from " + dm_.prefixSchema + "obligatii order by nume, id");
    fill(*ui_->cbTip, "select id, coalesce(denumire, '') || ' - ' || coalesce(cod, '') from " + dm_.prefixSchema +
                          "note order by id");
}

void TfNote::setEditing(bool on)
{
    editing_ = on;
    ui_->panel->setEnabled(on);
    ui_->dbg->setEnabled(!on);
    for (QPushButton* b : {ui_->btnAdauga, ui_->btnModifica, ui_->btnSterge, ui_->btnInapoi}) b->setEnabled(!on);
    if (on) ui_->cb->setFocus(Qt::OtherFocusReason);
    else ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfNote::Adauga()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    editedId_.reset();
    ui_->cb->setCurrentIndex(ui_->cb->count() ? 0 : -1);
    ui_->cbTip->setCurrentIndex(ui_->cbTip->count() ? 0 : -1);
    ui_->DBEdit1->clear();
    ui_->DBEdit2->clear();
    ui_->DBEdit3->setText("0");
    ObligationChosen();
    setEditing(true);
}

void TfNote::Modifica()
{
    auto& q = dm_.qNote;
    if (!q.active() || q.isEmpty() || rr::data::RefusedToVisitor(dm_)) return;
    editedId_ = q.field("id").asLargeInt();
    ui_->cb->setCurrentIndex(ui_->cb->findData(QVariant(q.field("id_oblig").asLargeInt())));
    ui_->cbTip->setCurrentIndex(ui_->cbTip->findData(QVariant(q.field("id_sectie").asLargeInt())));
    ui_->DBEdit1->setText(QString::fromStdString(q.field("contd").asString()));
    ui_->DBEdit2->setText(QString::fromStdString(q.field("contc").asString()));
    ui_->DBEdit3->setText(QString::fromStdString(q.field("suma").asDecimal().toString()));
    setEditing(true);
}

void TfNote::Sterge()
{
    auto& q = dm_.qNote;
    if (!q.active() || q.isEmpty() || rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) return;
    const long long id = q.field("id").asLargeInt();
    Guard([&] {
        auto& t = dm_.tNote;
        t.setFiltered(false);
        if (t.locate("id", {id}) || (t.refresh(), t.locate("id", {id}))) t.remove();
        q.refresh();
    });
}

void TfNote::ObligationChosen()
{
    if (ui_->cb->currentIndex() < 0) return;
    const rr::data::Result p = dm_.db.execParams(
        "select coalesce(tipsalarizare, 0) from " + dm_.prefixSchema + "parametri where luna = $1 and anul = $2",
        {dm_.lunaCurenta, dm_.anulCurent});
    if (p.rows() && p.text(0, 0) != "0") return;   // the accounts typed on the line stay
    const rr::data::Result o = dm_.db.execParams(
        "select coalesce(contd, ''), coalesce(contc, '') from " + dm_.prefixSchema + "obligatii where id = $1",
        {ui_->cb->currentData().toLongLong()});
    if (!o.rows()) return;
    ui_->DBEdit1->setText(QString::fromStdString(o.text(0, 0)));
    ui_->DBEdit2->setText(QString::fromStdString(o.text(0, 1)));
}

void TfNote::DeAcord()
{
    if (!editing_ || ui_->cb->currentIndex() < 0) return;
    if (split_ && ui_->cbTip->currentIndex() < 0) return;
    const std::optional<rr::Decimal> suma = rr::Decimal::parse(ui_->DBEdit3->text().trimmed().replace(',', '.').toStdString());
    if (!suma) {
        rr::dialogs().information("Introduceti o valoare numerica!!!");
        return;
    }
    auto& t = dm_.tNote;
    const bool saved = Guard([&] {
        t.setFiltered(false);
        if (editedId_) {
            if (!t.locate("id", {*editedId_})) {
                t.refresh();
                if (!t.locate("id", {*editedId_})) return;
            }
            t.edit();
        } else {
            t.append();
        }
        t.field("id_oblig") = ui_->cb->currentData().toLongLong();
        t.field("id_sectie") = split_ ? ui_->cbTip->currentData().toLongLong() : -1LL;
        t.field("contd") = ui_->DBEdit1->text().toStdString();
        t.field("contc") = ui_->DBEdit2->text().toStdString();
        t.field("suma") = *suma;
        t.post();
        dm_.qNote.refresh();
    });
    if (!saved) {
        if (t.isEditing()) t.cancel();
        return;   // the line stays in the panel to be mended
    }
    setEditing(false);
}

void TfNote::Renunta() { setEditing(false); }

bool TfNote::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (watched == ui_->dbg && !editing_) {
            if (enter) { Modifica(); return true; }
            if (k == Qt::Key_Insert) { Adauga(); return true; }
            if (k == Qt::Key_Delete) { Sterge(); return true; }
            if (k == Qt::Key_Escape) { reject(); return true; }
        }
        if (watched == ui_->cb && editing_ && enter) {
            ObligationChosen();
            focusNextChild();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfNote::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (editing_) {
        if (event->key() == Qt::Key_Escape) {
            Renunta();
            return;
        }
        if (enter) {
            focusNextChild();
            return;
        }
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::contributions
