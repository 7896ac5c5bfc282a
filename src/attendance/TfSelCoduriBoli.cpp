#include "attendance/TfSelCoduriBoli.h"

#include "ui_TfSelCoduriBoli.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"

#include <QKeyEvent>

namespace rr::attendance {

TfSelCoduriBoli::TfSelCoduriBoli(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSelCoduriBoli>())
{
    setObjectName("fSelCoduriBoli");
    ui_->setupUi(this);
    ui_->DBGrid1->setDataSource(&dm_.sCoduriBoli, {{"cod", "Cod", 60}, {"denumire", "Denumire", 520}});
    ui_->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->DBGrid1->installEventFilter(this);
}

TfSelCoduriBoli::~TfSelCoduriBoli() = default;

void TfSelCoduriBoli::LoadCodes()
{
    auto& q = dm_.qCoduriBoli;
    q.close();
    // For every code of the family the newest version not after the working month; a code
    // whose version is named "yyy" is gone from that version on.
    q.setSql("select * from public.coduriboli as cb where cb.tipnou = :tip and cb.id = "
             "(select cb1.id from public.coduriboli as cb1 where cb1.cod = cb.cod and cb1.tipnou = cb.tipnou "
             "and cb.denumire <> 'yyy' and cb1.vers <= :vers order by cb1.vers desc limit 1) order by cb.cod");
    q.paramByName("tip") = tipCoduri;
    q.paramByName("vers") = dm_.anulCurent * 100 + dm_.lunaCurenta;
    q.open();
    if (!q.isEmpty()) q.first();
}

std::string TfSelCoduriBoli::SelectedCode() const
{
    auto& q = dm_.qCoduriBoli;
    if (!q.active() || q.isEmpty()) return {};
    return q.field("cod").asString();
}

void TfSelCoduriBoli::showEvent(QShowEvent* event)
{
    rr::BaseDialog::showEvent(event);
    LoadCodes();
    ui_->DBGrid1->setFocus();
}

bool TfSelCoduriBoli::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            done(1);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            done(2);
            return true;
        }
    }
    return rr::BaseDialog::eventFilter(watched, event);
}

} // namespace rr::attendance
