#include "payschemes/TfContracteCercetare.h"

#include "ui_TfContracteCercetare.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

namespace rr::payschemes {

using rr::data::DatasetState;

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

TfContracteCercetare::TfContracteCercetare(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfContracteCercetare>())
{
    ui_->setupUi(this);
    setObjectName("fContracteCercetare");
    DBEdit1 = ui_->DBEdit1;
    DBEdit2 = ui_->DBEdit2;
    bAdauga = ui_->bAdauga;
    bRenunta = ui_->bRenunta;
    bContracte = ui_->bContracte;
    p = ui_->p;
    dbg = ui_->dbg;
    DBEdit1->SetDataSource(&dm.sContracteCercetare);
    DBEdit1->SetDataField("numar");
    DBEdit2->SetDataSource(&dm.sContracteCercetare);
    DBEdit2->SetDataField("data");
    dbg->setDataSource(&dm.sContracteCercetare, {{"numar", "Numar", 110}, {"data", "Data", 90}});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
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

TfContracteCercetare::~TfContracteCercetare() = default;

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

} // namespace rr::payschemes
