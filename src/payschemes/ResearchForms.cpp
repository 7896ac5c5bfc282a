#include "payschemes/ResearchForms.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "shell/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rr::payschemes {

using rr::data::DatasetState;
using rr::data::Value;

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

std::string dateText(const std::string& iso)
{
    const QDate d = QDate::fromString(QString::fromStdString(iso.substr(0, 10)), Qt::ISODate);
    return d.isValid() ? d.toString("d/M/yyyy").toStdString() : iso;
}

} // namespace

// ---------------------------------------------------------------- TfContracteCercetare

TfContracteCercetare::TfContracteCercetare(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fContracteCercetare");
    setWindowTitle("Contracte cercetare");
    auto* box = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* g = new QGridLayout;
    DBEdit1 = new rr::controls::DbEdit(this);
    DBEdit1->setObjectName("DBEdit1");
    DBEdit1->SetDataSource(&dm.sContracteCercetare);
    DBEdit1->SetDataField("numar");
    DBEdit2 = new rr::controls::DbEdit(this);
    DBEdit2->setObjectName("DBEdit2");
    DBEdit2->SetDataSource(&dm.sContracteCercetare);
    DBEdit2->SetDataField("data");
    g->addWidget(new QLabel("Numar", this), 0, 0);
    g->addWidget(DBEdit1, 0, 1);
    g->addWidget(new QLabel("Data", this), 1, 0);
    g->addWidget(DBEdit2, 1, 1);
    left->addLayout(g);
    bAdauga = new QPushButton("&Adauga", this);
    bRenunta = new QPushButton("Re&nunta", this);
    bContracte = new QPushButton("Contracte...", this);
    for (auto* b : {bAdauga, bRenunta, bContracte}) left->addWidget(b);
    left->addStretch();
    box->addLayout(left);
    p = new QFrame(this);
    p->setObjectName("p");
    auto* pl = new QVBoxLayout(p);
    pl->setContentsMargins(0, 0, 0, 0);
    dbg = new rr::controls::VeskoGrid(p);
    dbg->setObjectName("dbg");
    dbg->setDataSource(&dm.sContracteCercetare, {{"numar", "Numar", 110}, {"data", "Data", 90}});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    pl->addWidget(dbg);
    box->addWidget(p, 1);
    connect(bAdauga, &QPushButton::clicked, this, &TfContracteCercetare::AdaugaClick);
    connect(bRenunta, &QPushButton::clicked, this, &TfContracteCercetare::RenuntaClick);
    connect(bContracte, &QPushButton::clicked, this, &TfContracteCercetare::ContracteClick);
    connect(dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Delete) deleteContract();
        else if (e->key() == Qt::Key_Escape) done(QDialog::Rejected);
        else return;
        e->accept();
    });
}

void TfContracteCercetare::listMode()
{
    p->setEnabled(true);
    p->setVisible(true);
    resize(415, height());
}

void TfContracteCercetare::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([&] {
        if (!dm_.tContrateCercetare.active()) dm_.tContrateCercetare.open();
    });
    if (ShowList) {
        listMode();
        bContracte->setEnabled(false);
        bAdauga->setEnabled(dm_.tContrateCercetare.state() == DatasetState::Insert);
        bRenunta->setEnabled(true);
        dbg->setFocus(Qt::OtherFocusReason);
    } else {
        p->setEnabled(false);
        p->setVisible(false);
        resize(190, height());
        for (auto* b : {bAdauga, bRenunta, bContracte}) b->setEnabled(true);
        DBEdit1->setFocus(Qt::OtherFocusReason);
    }
    repaint();
}

void TfContracteCercetare::AdaugaClick()
{
    auto& t = dm_.tContrateCercetare;
    if (t.state() != DatasetState::Insert) return;
    if (dm_.Corvela) {
        rr::dialogs().information(kCorvelaContractsText);
        return;
    }
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!Guard([&] {
            t.post();
            t.close();
            t.open();
        }))
        return;
    done(QDialog::Accepted);
}

void TfContracteCercetare::RenuntaClick()
{
    auto& t = dm_.tContrateCercetare;
    Guard([&] {
        if (t.state() == DatasetState::Insert) {
            t.cancel();
            t.refresh();
        }
    });
    done(QDialog::Rejected);
}

void TfContracteCercetare::ContracteClick()
{
    listMode();
    bAdauga->setEnabled(false);
    bRenunta->setEnabled(false);
    auto& t = dm_.tContrateCercetare;
    Guard([&] {
        if (t.state() == DatasetState::Insert) t.cancel();
    });
    dbg->setFocus(Qt::OtherFocusReason);
}

void TfContracteCercetare::deleteContract()
{
    auto& t = dm_.tContrateCercetare;
    if (!t.active() || t.isEmpty()) return;
    if (dm_.Corvela) {
        rr::dialogs().information(kCorvelaContractsText);
        return;
    }
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!")) return;
    Guard([&] {
        t.remove();
        t.refresh();
    });
}

void TfContracteCercetare::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && focusWidget() != dbg) {
        event->accept();
        RenuntaClick();
        return;
    }
    if (isEnter(event) && qobject_cast<QPushButton*>(focusWidget())) {
        event->accept();
        focusNextChild();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void TfContracteCercetare::reject() { RenuntaClick(); }

// ---------------------------------------------------------------- TfCereZiua

TfCereZiua::TfCereZiua(rr::data::Tdm& dm, TfContracteCercetare* contracts, QWidget* parent)
    : BaseDialog(parent), dm_(dm), contracts_(contracts)
{
    setObjectName("fCereZiua");
    setWindowTitle("Optiuni stat sume cercetare");
    auto* box = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout;
    zi = new QRadioButton("pe zile", this);
    contr = new QRadioButton("pe contracte", this);
    modes->addWidget(zi);
    modes->addWidget(contr);
    box->addLayout(modes);
    box->addWidget(new QLabel("Selectati contractul", this));
    combo = new QComboBox(this);
    combo->setObjectName("combo");
    box->addWidget(combo);
    calendar = new QCalendarWidget(this);
    calendar->setObjectName("calendar");
    box->addWidget(calendar);
    auto* buttons = new QHBoxLayout;
    bDeAcord = new QPushButton("&De acord (F12)", this);
    bAnuleaza = new QPushButton("A&nuleaza (Esc)", this);
    buttons->addWidget(bDeAcord);
    buttons->addWidget(bAnuleaza);
    box->addLayout(buttons);
    connect(zi, &QRadioButton::toggled, this, [this](bool) { modeChanged(); });
    connect(contr, &QRadioButton::toggled, this, [this](bool) { modeChanged(); });
    connect(bDeAcord, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(bAnuleaza, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TfCereZiua::fillContracts()
{
    const QVariant keep = combo->currentData();
    combo->clear();
    Guard([&] {
        const auto r = dm_.db.exec("select id, coalesce(numar, ''), coalesce(data::text, '') from " + dm_.prefixSchema +
                                   "contracte_cercetare order by numar, id");
        for (int i = 0; i < r.rows(); ++i)
            combo->addItem(QString::fromStdString(r.text(i, 1) + "  " + dateText(r.text(i, 2))),
                           QVariant(QString::fromStdString(r.text(i, 0)).toLongLong()));
    });
    const int at = combo->findData(keep);
    combo->setCurrentIndex(at >= 0 ? at : (combo->count() > 0 ? combo->count() - 1 : -1));
}

void TfCereZiua::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    const int m = dm_.lunaCurenta >= 1 && dm_.lunaCurenta <= 12 ? dm_.lunaCurenta : 1;
    const QDate first(dm_.anulCurent, m, 1);
    calendar->setDateRange(first, QDate(dm_.anulCurent, m, first.daysInMonth()));
    calendar->setSelectedDate(first);
    contr->setChecked(true);
    modeChanged();
    fillContracts();
    combo->setFocus(Qt::OtherFocusReason);
}

void TfCereZiua::modeChanged()
{
    const bool day = zi->isChecked();
    combo->setEnabled(!day);
    calendar->setEnabled(day);
}

bool TfCereZiua::perDay() const { return zi->isChecked(); }
QDate TfCereZiua::day() const { return calendar->selectedDate(); }

std::optional<long long> TfCereZiua::contractId() const
{
    if (combo->currentIndex() < 0) return std::nullopt;
    return combo->currentData().toLongLong();
}

std::string TfCereZiua::heading() const
{
    if (perDay()) return "Ziua " + day().toString("d/M/yyyy").toStdString();
    const auto id = contractId();
    if (!id) return {};
    std::string out;
    Guard([&] {
        const auto r = dm_.db.execParams("select coalesce(numar, ''), coalesce(data::text, '') from " + dm_.prefixSchema +
                                             "contracte_cercetare where id = $1",
                                         {Value(*id)});
        if (r.rows() > 0) out = "Contract nr " + r.text(0, 0) + " din " + dateText(r.text(0, 1));
    });
    return out;
}

void TfCereZiua::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12) {
        event->accept();
        done(QDialog::Accepted);
        return;
    }
    if (event->key() == Qt::Key_Insert && focusWidget() == combo && contracts_) {
        event->accept();
        // A new contract: the register opens on the row the prompt starts.
        if (rr::data::RefusedToVisitor(dm_)) return;
        if (dm_.Corvela) {
            rr::dialogs().information(kCorvelaContractsText);
            return;
        }
        auto& t = dm_.tContrateCercetare;
        if (!Guard([&] {
                if (!t.active()) t.open();
                t.append();
            }))
            return;
        contracts_->ShowList = false;
        const int result = rr::ShowFormModal(*contracts_);
        contracts_->ShowList = true;
        fillContracts();
        // The contract just added is the one chosen.
        if (result == QDialog::Accepted)
            Guard([&] {
                const auto r = dm_.db.exec("select max(id) from " + dm_.prefixSchema + "contracte_cercetare");
                const int at = r.rows() > 0 ? combo->findData(QVariant(QString::fromStdString(r.text(0, 0)).toLongLong())) : -1;
                if (at >= 0) combo->setCurrentIndex(at);
            });
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::payschemes
