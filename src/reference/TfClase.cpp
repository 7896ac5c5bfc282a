#include "reference/TfClase.h"

#include "ui_TfClase.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::reference {

TfClase::TfClase(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfClase>())
{
    setObjectName("fClase");
    ui_->setupUi(this);
    ui_->jdb_clase->setDataSource(&dm.sClase, {{"denumire", "Clasa", 220}, {"salariul", "Salariul de incadrare", 150}});
    ui_->DBEdit1->SetDataSource(&dm.sClase);
    ui_->DBEdit1->SetDataField("denumire");
    ui_->DBEdit2->SetDataSource(&dm.sClase);
    ui_->DBEdit2->SetDataField("salariul");
    connect(ui_->jxbf1, &QPushButton::clicked, this, &TfClase::jxbf1Click);
    connect(ui_->jxbf2, &QPushButton::clicked, this, &TfClase::jxbf2Click);
    connect(ui_->jxbf3, &QPushButton::clicked, this, &TfClase::jxbf3Click);
    connect(ui_->jb1, &QPushButton::clicked, this, &TfClase::jb1Click);
    connect(ui_->jb2, &QPushButton::clicked, this, &TfClase::jb2Click);
    connect(ui_->jdb_clase, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Escape: BaseDialog::done(QDialog::Rejected); break;
        case Qt::Key_Insert: jxbf1Click(); break;
        case Qt::Key_Delete: jxbf3Click(); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: jxbf2Click(); break;
        default: return;
        }
        e->accept();
    });
}

TfClase::~TfClase() = default;

bool TfClase::refused()
{
    if (!(dm_.guest && !dm_.administrare)) return false;
    rr::dialogs().warning("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    return true;
}

void TfClase::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    try {
        if (!dm_.tClase.active()) dm_.tClase.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    SetEditMode(false);
}

void TfClase::SetEditMode(bool editing)
{
    ui_->Panel1->setEnabled(!editing);
    ui_->Panel2->setEnabled(editing);
    ui_->jb1->setEnabled(editing);
    ui_->jb2->setEnabled(editing);
    if (editing) ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    else ui_->jdb_clase->setFocus(Qt::OtherFocusReason);
}

void TfClase::jxbf1Click()
{
    if (refused()) return;
    dm_.tClase.append();
    SetEditMode(true);
}

void TfClase::jxbf2Click()
{
    if (dm_.tClase.isEmpty() || refused()) return;
    dm_.tClase.edit();
    SetEditMode(true);
}

void TfClase::jxbf3Click()
{
    if (dm_.tClase.isEmpty() || refused()) return;
    if (!rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) return;
    try {
        dm_.tClase.remove();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfClase::jb1Click()
{
    try {
        if (dm_.tClase.isEditing()) dm_.tClase.post();
    } catch (const std::exception& e) {
        // The user corrects the value or gives the row up.
        rr::dialogs().error(e.what());
        return;
    }
    SetEditMode(false);
}

void TfClase::jb2Click()
{
    if (dm_.tClase.isEditing()) dm_.tClase.cancel();
    SetEditMode(false);
}

void TfClase::reject()
{
    if (dm_.tClase.isEditing()) {
        jb2Click();
        return;
    }
    BaseDialog::done(QDialog::Rejected);
}

void TfClase::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((w == ui_->DBEdit1 || w == ui_->DBEdit2) && event->key() == Qt::Key_Escape) {
        event->accept();
        jb2Click();
        return;
    }
    if (enter) {
        event->accept();
        if (w == ui_->DBEdit1) ui_->DBEdit2->setFocus(Qt::TabFocusReason);
        else if (w == ui_->DBEdit2) jb1Click();
        else if (auto* b = qobject_cast<QPushButton*>(w); b && b->isEnabled()) b->click();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::reference
