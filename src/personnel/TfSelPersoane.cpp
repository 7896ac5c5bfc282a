#include "personnel/TfSelPersoane.h"

#include "ui_TfSelPersoane.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>

namespace rr::personnel {

TfSelPersoane::TfSelPersoane(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSelPersoane>())
{
    ui_->setupUi(this);
    setObjectName("fSelPersoane");
    setFixedSize(size());
    ui_->VeskoGrid1->setDataSource(&dm_.sPersonal, {{"nume", "Nume", 180}, {"prenume", "Prenume", 160}, {"marca", "Marca", 80}});
    ui_->VeskoGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->VeskoGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(ui_->VeskoGrid1, &rr::controls::VeskoGrid::OnKeyDown, this, &TfSelPersoane::gridKey);
}

TfSelPersoane::~TfSelPersoane() = default;

void TfSelPersoane::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    chosenId_ = 0;
    chosenIds_.clear();
    auto& p = dm_.tPersonal;
    if (p.active()) p.first();
    if (auto* sel = ui_->VeskoGrid1->selectionModel()) sel->clearSelection();
    if (p.active() && !p.isEmpty()) ui_->VeskoGrid1->selectRow(p.recNo() - 1);
    auto& s = dm_.tSectii;
    setWindowTitle("Selectie pesoane sectia " +
                   QString::fromStdString(s.active() && !s.isEmpty() ? s.field("denumire").asString() : std::string()));
    ui_->VeskoGrid1->setFocus(Qt::OtherFocusReason);
}

void TfSelPersoane::gridKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (PickMode == 1) {
            done(QDialog::Accepted);
        } else if (PickMode == 0) {
            auto& p = dm_.tPersonal;
            if (!p.active() || p.isEmpty()) return;
            const auto& open = p.field("arefunctiedebaza").asBoolean() ? openFisaFiscala : openFisaFiscala2;
            try {
                if (open) open();
            } catch (const std::exception& e) {
                rr::dialogs().error(e.what());
            }
            activateWindow();
            ui_->VeskoGrid1->setFocus(Qt::OtherFocusReason);
        }
        break;
    case Qt::Key_Escape:
        event->accept();
        done(QDialog::Rejected);
        break;
    default: break;
    }
}

void TfSelPersoane::done(int result)
{
    chosenId_ = 0;
    chosenIds_.clear();
    auto& p = dm_.tPersonal;
    if (result == QDialog::Accepted && p.active() && !p.isEmpty() && !p.field("id").isNull()) {
        chosenId_ = p.field("id").asLargeInt();
        std::vector<int> rows;
        if (auto* sel = ui_->VeskoGrid1->selectionModel())
            for (const QModelIndex& i : sel->selectedRows()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        const int idCol = p.fieldIndex("id");
        for (int r : rows)
            if (r < p.recordCount()) {
                const std::string t = p.rowText(r, idCol);
                if (!t.empty()) chosenIds_.push_back(std::stoll(t));
            }
        // A single marked row other than the current one is a leftover: the current row is the choice.
        if (chosenIds_.size() <= 1) chosenIds_ = {chosenId_};
    }
    BaseDialog::done(result);
}

} // namespace rr::personnel
