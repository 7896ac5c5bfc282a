#include "declarations/d112/ui/TfDecedati.h"

#include "ui_TfDecedati.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::declarations::d112 {

TfDecedati::TfDecedati(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfDecedati>())
{
    ui_->setupUi(this);
    setObjectName("fDecedati");
    ui_->dbg_decedati->setDataSource(&extra_.sDecedati, {{"nume", "Nume si prenume decedat", 320}});
    const std::pair<rr::controls::DbEdit*, const char*> fields[] = {
        {ui_->DBEdit1, "nume"},       {ui_->DBEdit2, "cnp"},            {ui_->DBEdit3, "certificat"}, {ui_->DBEdit4, "data_deces"},
        {ui_->DBEdit5, "beneficiar"}, {ui_->DBEdit6, "cnp_beneficiar"}, {ui_->DBEdit7, "cuantum"}};
    for (const auto& [edit, field] : fields) {
        edit->SetDataSource(&extra_.sDecedati);
        edit->SetDataField(field);
        edit->installEventFilter(this);
    }
    connect(ui_->jxbf1, &QPushButton::clicked, this, [this] { jxbf1Click(); });
    connect(ui_->jxbf2, &QPushButton::clicked, this, [this] { jxbf2Click(); });
    connect(ui_->jxbf3, &QPushButton::clicked, this, [this] { jxbf3Click(); });
    connect(ui_->jb1, &QPushButton::clicked, this, [this] { jb1Click(); });
    connect(ui_->jb2, &QPushButton::clicked, this, [this] { jb2Click(); });
    connect(ui_->dbg_decedati, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: jxbf2Click(); break;
        case Qt::Key_Insert: jxbf1Click(); break;
        case Qt::Key_Delete: jxbf3Click(); break;
        case Qt::Key_Escape: reject(); break;
        default: return;
        }
        e->accept();
    });
}

TfDecedati::~TfDecedati() = default;

void TfDecedati::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    FormShow();
}

void TfDecedati::FormShow()
{
    auto& t = extra_.tDecedati;
    try {
        if (t.isEditing()) t.cancel();
        t.close();
        t.setFilter("luna = " + std::to_string(dm_.lunaCurenta) + " and anul = " + std::to_string(dm_.anulCurent));
        t.setFiltered(true);
        t.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    SetEditMode(false);
}

void TfDecedati::SetEditMode(bool editing)
{
    editing_ = editing;
    ui_->Panel1->setEnabled(!editing);
    for (QPushButton* b : {ui_->jxbf1, ui_->jxbf2, ui_->jxbf3}) b->setEnabled(!editing);
    ui_->Panel2->setEnabled(editing);
    ui_->jb1->setEnabled(editing);
    ui_->jb2->setEnabled(editing);
    if (editing)
        ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    else
        ui_->dbg_decedati->setFocus(Qt::OtherFocusReason);
}

void TfDecedati::jxbf1Click()
{
    auto& t = extra_.tDecedati;
    if (editing_ || !t.active() || rr::data::RefusedToVisitor(dm_)) return;
    t.append();
    t.field("luna") = dm_.lunaCurenta;
    t.field("anul") = dm_.anulCurent;
    SetEditMode(true);
}

void TfDecedati::jxbf2Click()
{
    auto& t = extra_.tDecedati;
    if (editing_ || !t.active() || t.isEmpty() || rr::data::RefusedToVisitor(dm_)) return;
    t.edit();
    SetEditMode(true);
}

void TfDecedati::jxbf3Click()
{
    auto& t = extra_.tDecedati;
    if (editing_ || !t.active() || t.isEmpty() || rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo(kDeleteQuestion, "ATENTIE!")) return;
    try {
        t.remove();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfDecedati::jb1Click()
{
    auto& t = extra_.tDecedati;
    if (!editing_) return;
    try {
        if (t.isEditing()) t.post();
    } catch (const std::exception& e) {
        // the row stays in edit, with what was typed
        rr::dialogs().error(e.what());
        return;
    }
    SetEditMode(false);
}

void TfDecedati::jb2Click()
{
    auto& t = extra_.tDecedati;
    if (!editing_) return;
    if (t.isEditing()) t.cancel();
    SetEditMode(false);
}

bool TfDecedati::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && editing_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            jb2Click();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfDecedati::FormClose()
{
    auto& t = extra_.tDecedati;
    if (t.isEditing()) t.cancel();
    editing_ = false;
    t.close();
    // no filter is left behind on the shared dataset
    t.setFiltered(false);
    t.setFilter("");
}

void TfDecedati::done(int result)
{
    FormClose();
    BaseDialog::done(result);
}

} // namespace rr::declarations::d112
