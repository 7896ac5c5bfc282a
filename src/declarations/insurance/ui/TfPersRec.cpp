#include "declarations/insurance/ui/TfPersRec.h"

#include "ui_TfPersRec.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "declarations/insurance/ui/RectificationForms.h"
#include "declarations/insurance/ui/TfRectificativa.h"
#include "shell/ui/ShowForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

namespace rr::declarations::insurance {

TfPersRec::TfPersRec(rr::data::Tdm& dm, TfRectificativa* record, QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfPersRec>()), dm_(dm), record_(record)
{
    ui_->setupUi(this);
    setObjectName("fPersRec");
    DBLookupListBox1 = ui_->DBLookupListBox1;
    DBLookupListBox2 = ui_->DBLookupListBox2;
    b1 = ui_->b1;
    JvXPButton1 = ui_->JvXPButton1;
    j4 = ui_->j4;
    DBLookupListBox1->installEventFilter(this);
    DBLookupListBox2->installEventFilter(this);
    connect(b1, &QPushButton::clicked, this, [this] { b1Click(); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(j4, &QPushButton::clicked, this, [this] { reject(); });
}

TfPersRec::~TfPersRec() = default;

void TfPersRec::reload()
{
    employees_.clear();
    rr::data::Dataset& p = dm_.tPersonal;
    if (p.active()) {
        const int keep = p.recNo();
        for (p.first(); !p.eof(); p.next())
            employees_.push_back({p.field("id").asLargeInt(), p.field("nume").asString() + " " + p.field("prenume").asString()});
        if (keep > 0 && keep <= p.recordCount()) p.setRecNo(keep);
    }
    DBLookupListBox1->setRowCount(int(employees_.size()));
    int i = 0;
    if (p.active())
        for (p.first(); !p.eof(); p.next(), ++i) {
            DBLookupListBox1->setItem(i, 0, ReadOnlyCell(p.field("nume").asString()));
            DBLookupListBox1->setItem(i, 1, ReadOnlyCell(p.field("prenume").asString()));
        }
    rows_ = ReadRectifications(dm_);
    DBLookupListBox2->setRowCount(int(rows_.size()));
    for (int k = 0; k < int(rows_.size()); ++k) DBLookupListBox2->setItem(k, 0, ReadOnlyCell(rows_[k].nume));
    if (DBLookupListBox1->rowCount() && DBLookupListBox1->currentRow() < 0) DBLookupListBox1->selectRow(0);
    if (DBLookupListBox2->rowCount() && DBLookupListBox2->currentRow() < 0) DBLookupListBox2->selectRow(0);
    const bool visitor = rr::data::IsVisitor(dm_);
    b1->setEnabled(!visitor || !rows_.empty());
    JvXPButton1->setEnabled(!visitor);
}

void TfPersRec::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] { reload(); });
    DBLookupListBox1->setFocus();
}

void TfPersRec::b1Click()
{
    const int at = DBLookupListBox1->currentRow();
    if (at < 0 || at >= int(employees_.size()) || !record_) return;
    const auto& [id, name] = employees_[std::size_t(at)];
    Rectification r;
    Guard([&] {
        if (auto found = FindRectification(dm_, id)) r = *found;
    });
    r.idpers = id;
    r.nume = name;
    record_->edit(r);
    ShowFormModal(*record_);
    Guard([this] { reload(); });
}

void TfPersRec::JvXPButton1Click()
{
    if (rows_.empty()) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    const int at = DBLookupListBox2->currentRow();
    if (at < 0 || at >= int(rows_.size())) return;
    const long long id = rows_[std::size_t(at)].idpers;
    Guard([&] { RemoveRectification(dm_, id); });
    Guard([this] { reload(); });
}

bool TfPersRec::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == DBLookupListBox1) b1Click();
            else if (watched == DBLookupListBox2) JvXPButton1Click();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::declarations::insurance
