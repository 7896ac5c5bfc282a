#include "contributions/TfOpeuri.h"

#include "ui_TfOpeuri.h"
#include "ui_TfSelData.h"

#include "contributions/PaymentOrders.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QDate>
#include <QKeyEvent>

namespace rr::contributions {

TfOpeuri::TfOpeuri(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfOpeuri>())
{
    ui_->setupUi(this);
    setObjectName("fOpeuri");
    struct Bound {
        rr::controls::DbEdit* edit;
        const char* field;
    };
    const Bound edits[] = {{ui_->DBEdit1, "numar"},     {ui_->DBEdit2, "zi"},        {ui_->DBEdit3, "suma"},
                           {ui_->DBEdit4, "beneficiar"}, {ui_->DBEdit5, "iban"},      {ui_->DBEdit6, "bic"},
                           {ui_->DBEdit7, "banca"},      {ui_->DBEdit8, "sucursala"}, {ui_->DBEdit9, "explicatie"}};
    for (const Bound& b : edits) {
        b.edit->SetDataSource(&dm.sopeuri);
        b.edit->SetDataField(b.field);
        b.edit->installEventFilter(this);
    }
    ui_->DBCheckBox1->SetDataSource(&dm.sopeuri);
    ui_->DBCheckBox1->SetDataField("fv");
    ui_->DBCheckBox1->installEventFilter(this);
    for (QPushButton* b : {ui_->JvXPButton1, ui_->JvXPButton2}) b->setAutoDefault(false);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { accept(); });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { reject(); });
}

TfOpeuri::~TfOpeuri() = default;

void TfOpeuri::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
}

bool TfOpeuri::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfOpeuri::accept()
{
    auto& rows = dm_.topeuri;
    if (!rows.isEditing()) {
        BaseDialog::accept();
        return;
    }
    const auto refused = PaymentOrderRefusal(ui_->DBEdit1->text().toStdString(), ui_->DBEdit3->text().toStdString(),
                                             ui_->DBEdit5->text().toStdString());
    if (refused) {
        rr::dialogs().warning(*refused);
        (*refused == kNoNumber ? ui_->DBEdit1 : *refused == kNoAmount ? ui_->DBEdit3 : ui_->DBEdit5)->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        if (rows.state() == rr::data::DatasetState::Insert) {
            rows.field("luna") = rr::data::Value(dm_.lunaCurenta);
            rows.field("anul") = rr::data::Value(dm_.anulCurent);
        }
        rows.post();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;   // the row stays in edit
    }
    BaseDialog::accept();
}

void TfOpeuri::reject()
{
    try {
        if (dm_.topeuri.isEditing()) dm_.topeuri.cancel();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    BaseDialog::reject();
}

TfSelData::TfSelData(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSelData>())
{
    ui_->setupUi(this);
    setObjectName("fSelData");
    ui_->j2->setAutoDefault(false);
    ui_->j1->setDefault(true);   // Enter: "&De acord"
    connect(ui_->j1, &QPushButton::clicked, this, [this] { accept(); });
    connect(ui_->j2, &QPushButton::clicked, this, [this] { reject(); });
}

TfSelData::~TfSelData() = default;

rr::data::Date TfSelData::date() const
{
    const QDate d = ui_->mc1->selectedDate();
    return {d.year(), d.month(), d.day()};
}

void TfSelData::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    int zi = 0;
    bool inLuna = false;
    auto& m = dm_.tMonitor;
    try {
        if (m.active() && !m.isEmpty()) {
            if (m.hasField("ziualichidarii") && !m.field("ziualichidarii").isNull()) zi = int(m.field("ziualichidarii").asLargeInt());
            if (m.hasField("lichidareainluna")) inLuna = m.field("lichidareainluna").asBoolean();
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    const QDate today = QDate::currentDate();
    const rr::data::Date d =
        ProposedPaymentDate(dm_.lunaCurenta, dm_.anulCurent, zi, inLuna, {today.year(), today.month(), today.day()});
    ui_->mc1->setSelectedDate(QDate(d.year, d.month, d.day));
    ui_->j1->setFocus(Qt::OtherFocusReason);
}

} // namespace rr::contributions
