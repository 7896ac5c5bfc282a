#include "contributions/TfOrdinePlata.h"

#include "contributions/PaymentOrders.h"
#include "contributions/TfOpeuri.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace rr::contributions {

TfOrdinePlata::TfOrdinePlata(rr::data::Tdm& dm, TfOpeuri& entry, TfSelData& date, QWidget* parent)
    : BaseDialog(parent), dm_(dm), entry_(entry), date_(date), dbg_(new rr::controls::VeskoGrid(this))
{
    setObjectName("fOrdinePlata");
    setWindowTitle("Ordine de plata");
    resize(900, 460);
    auto* layout = new QVBoxLayout(this);
    dbg_->setObjectName("dbg");
    dbg_->setDataSource(&dm.sopeuri, {{"numar", "Numar", 70},
                                      {"zi", "Ziua", 40},
                                      {"suma", "Suma", 90},
                                      {"beneficiar", "Beneficiar", 200},
                                      {"iban", "IBAN beneficiar", 210},
                                      {"explicatie", "Explicatie", 180},
                                      {"fv", "FV", 30}});
    layout->addWidget(dbg_);
    auto* row = new QHBoxLayout;
    const char* captions[] = {"&Adauga", "&Modifica", "&Sterge", "&Tipareste borderou", "&Iesire"};
    for (int i = 0; i < 5; ++i) {
        buttons_[i] = new QPushButton(captions[i], this);
        buttons_[i]->setAutoDefault(false);
        row->addWidget(buttons_[i]);
    }
    layout->addLayout(row);
    connect(buttons_[0], &QPushButton::clicked, this, [this] { Add(); });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { Change(); });
    connect(buttons_[2], &QPushButton::clicked, this, [this] { Delete(); });
    connect(buttons_[3], &QPushButton::clicked, this, [this] { Print(); });
    connect(buttons_[4], &QPushButton::clicked, this, [this] { reject(); });
    connect(dbg_, &rr::controls::VeskoGrid::OnDblClick, this, [this] { Change(); });
}

TfOrdinePlata::~TfOrdinePlata() = default;

void TfOrdinePlata::refresh()
{
    auto& rows = dm_.topeuri;
    rows.setFilter("luna = " + std::to_string(dm_.lunaCurenta) + " and anul = " + std::to_string(dm_.anulCurent));
    rows.setFiltered(true);
    if (rows.active()) rows.refresh();
    else rows.open();
}

void TfOrdinePlata::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    setWindowTitle(QString::fromStdString("Ordine de plata - " + std::to_string(dm_.lunaCurenta) + "/" + std::to_string(dm_.anulCurent)));
    Guard([this] { refresh(); });
    dbg_->setFocus(Qt::OtherFocusReason);
}

void TfOrdinePlata::hideEvent(QHideEvent* event)
{
    BaseDialog::hideEvent(event);
    dm_.topeuri.setFiltered(false);
    dm_.topeuri.setFilter({});
}

void TfOrdinePlata::Add()
{
    if (!Guard([this] { dm_.topeuri.append(); })) return;
    ShowFormModal(entry_);
    Guard([this] { refresh(); });
}

void TfOrdinePlata::Change()
{
    auto& rows = dm_.topeuri;
    if (!rows.active() || rows.isEmpty()) return;
    if (!Guard([&] { rows.edit(); })) return;
    ShowFormModal(entry_);
    Guard([this] { refresh(); });
}

void TfOrdinePlata::Delete()
{
    auto& rows = dm_.topeuri;
    if (!rows.active() || rows.isEmpty()) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?") || !rr::dialogs().askYesNo("SIGUR ?")) return;
    Guard([&] {
        const long long id = rows.field("id").asLargeInt();
        dm_.db.execParams("delete from " + dm_.prefixSchema + "opeuri where id = $1", {id});
        refresh();
    });
}

void TfOrdinePlata::Print()
{
    if (ShowFormModal(date_) != QDialog::Accepted) return;
    Guard([this] {
        const std::vector<PaymentOrder> orders = ReadMonthOrders(dm_, dm_.lunaCurenta, dm_.anulCurent);
        TqrBorderouOPFV report(PayerOf(dm_), orders, date_.date());
        if (preview) preview(report);
    });
}

} // namespace rr::contributions
