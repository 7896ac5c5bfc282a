#include "admin/TfNoteTavrel.h"

#include "ui_TfNoteTavrel.h"

#include "admin/NoteSetup.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::admin {

TfNoteTavrel::TfNoteTavrel(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfNoteTavrel>())
{
    ui_->setupUi(this);
    setObjectName("fNoteTavrel");
    ui_->dbg_note->setDataSource(&dm_.sNoteTavrel, {{"cod", "Cod", 90}, {"denumire", "Denumire", 300}});
    ui_->dbg_note->setAlternateRowColor(QColor(0xE1, 0xE1, 0xE1));
    ui_->dbg_note->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->dbg_note->installEventFilter(this);
    connect(ui_->jx1, &QPushButton::clicked, this, [this] { jx1Click(); });
    connect(ui_->jx2, &QPushButton::clicked, this, [this] { jx2Click(); });
    connect(ui_->jx3, &QPushButton::clicked, this, [this] { jx3Click(); });
    connect(ui_->j1, &QPushButton::clicked, this, [this] { j1Click(); });
    connect(ui_->j2, &QPushButton::clicked, this, [this] { j2Click(); });
    connect(ui_->j4, &QPushButton::clicked, this, [this] { reject(); });
}

TfNoteTavrel::~TfNoteTavrel() = default;

void TfNoteTavrel::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] { reread(std::nullopt); });
    setEditing(false);
}

void TfNoteTavrel::reread(std::optional<long long> locateId)
{
    auto& t = dm_.tNoteTavrel;
    if (t.active()) t.refresh();
    else t.open();
    if (locateId) t.locate("id", {*locateId});
}

void TfNoteTavrel::setEditing(bool on)
{
    editing_ = on;
    ui_->Panel1->setEnabled(!on);
    ui_->Panel2->setEnabled(on);
    if (on) ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    else ui_->dbg_note->setFocus(Qt::OtherFocusReason);
}

void TfNoteTavrel::jx1Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    editedId_.reset();
    ui_->DBEdit1->clear();
    ui_->DBEdit2->clear();
    setEditing(true);
}

void TfNoteTavrel::jx2Click()
{
    auto& t = dm_.tNoteTavrel;
    if (!t.active() || t.isEmpty()) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    editedId_ = t.field("id").asLargeInt();
    ui_->DBEdit1->setText(QString::fromStdString(t.field("cod").asString()));
    ui_->DBEdit2->setText(QString::fromStdString(t.field("denumire").asString()));
    setEditing(true);
}

void TfNoteTavrel::jx3Click()
{
    auto& t = dm_.tNoteTavrel;
    if (!t.active() || t.isEmpty()) return;
    if (!rr::dialogs().askYesNo("Stergeti ?", "ATENTIE!")) return;
    const long long id = t.field("id").asLargeInt();
    Guard([&] {
        if (DeleteNoteType(dm_, id)) reread(std::nullopt);
        if (dm_.tNote.active()) dm_.tNote.refresh();
    });
}

void TfNoteTavrel::j1Click()
{
    if (!editing_) return;
    std::optional<long long> saved;
    const bool ran = Guard([&] {
        saved = SaveNoteType(dm_, editedId_, ui_->DBEdit1->text().toStdString(), ui_->DBEdit2->text().toStdString());
    });
    if (!ran) return;   // the server's message was shown; the change stays to be mended
    if (!saved) {
        setEditing(false);
        return;
    }
    Guard([&] {
        reread(saved);
        if (dm_.tNote.active()) dm_.tNote.refresh();
    });
    setEditing(false);
}

void TfNoteTavrel::j2Click()
{
    setEditing(false);
}

bool TfNoteTavrel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->dbg_note && event->type() == QEvent::KeyPress && !editing_) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: jx2Click(); return true;
        case Qt::Key_Insert: jx1Click(); return true;
        case Qt::Key_Delete: jx3Click(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfNoteTavrel::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* w = focusWidget();
    if (editing_ && (w == ui_->DBEdit1 || w == ui_->DBEdit2)) {
        if (event->key() == Qt::Key_Escape) {
            j2Click();
            return;
        }
        if (enter) {
            if (w == ui_->DBEdit1) ui_->DBEdit2->setFocus(Qt::OtherFocusReason);
            else j1Click();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape && editing_) {
        j2Click();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::admin
