#include "bank/TfCeTransferaAlteSume.h"

#include "ui_TfCeTransferaAlteSume.h"

#include "bank/TfTransferPeCard.h"
#include "data/Tdm.h"

namespace rr::bank {

TfCeTransferaAlteSume::TfCeTransferaAlteSume(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfCeTransferaAlteSume>())
{
    ui_->setupUi(this);
    setObjectName("fCeTransferaAlteSume");
    setWindowFlag(Qt::FramelessWindowHint, true);
    const char* fields[] = {"suma_pl", "suma_master", "suma_cercetare", "suma_modul", "suma_cursuri", "suma_cumul",
                            "suma_venituri"};
    rr::controls::DbEdit* edits[] = {ui_->DBEdit1, ui_->DBEdit2, ui_->DBEdit3, ui_->DBEdit4,
                                     ui_->DBEdit5, ui_->DBEdit6, ui_->DBEdit7};
    for (int i = 0; i < 7; ++i) {
        edits[i]->SetDataSource(&dm.sConturiLaBanci);
        edits[i]->SetDataField(fields[i]);
        SetAmountInput(*edits[i]);
    }
    ui_->j4->setAutoRaise(true);
    connect(ui_->j4, &QToolButton::clicked, this, &QDialog::reject);
}

TfCeTransferaAlteSume::~TfCeTransferaAlteSume() = default;

void TfCeTransferaAlteSume::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    ui_->DBEdit1->selectAll();
}

} // namespace rr::bank
