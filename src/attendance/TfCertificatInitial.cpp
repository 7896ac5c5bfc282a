#include "attendance/TfCertificatInitial.h"

#include "ui_TfCertificatInitial.h"

#include "attendance/SickLeave.h"
#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"

#include <QComboBox>
#include <QKeyEvent>

namespace rr::attendance {

using rr::Decimal;
using rr::data::Value;

namespace {

const char* const kMonthNames[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                   "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};

} // namespace

TfCertificatInitial::TfCertificatInitial(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfCertificatInitial>())
{
    setObjectName("fCertificatInitial");
    ui_->setupUi(this);
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit1, "seriei"}, {ui_->DBEdit2, "numari"},   {ui_->DBEdit42, "data_cmi"},
        {ui_->DBEdit3, "medie"},  {ui_->DBEdit4, "baza_calc"}, {ui_->DBEdit5, "zi_bz_calc"}};
    for (auto [e, column] : edits) {
        e->SetDataSource(&dm_.sConcediiMedicale);
        e->SetDataField(column);
        e->installEventFilter(this);
    }
    for (int i = 1; i <= 12; ++i) {
        const QString n = QString::number(i);
        auto* month = findChild<QComboBox*>("JvDBComboBox" + n);
        month->addItem("", 0);
        for (int m = 0; m < 12; ++m) month->addItem(kMonthNames[m], m + 1);
        connect(month, &QComboBox::activated, this, [this, month, i] {
            auto& t = dm_.tConcediiMedicale;
            if (t.active() && t.isEditing()) t.field("l" + std::to_string(i)) = Value(month->currentData().toInt());
        });
        for (auto [prefix, column] : {std::pair<const char*, const char*>{"DBEditA", "a"}, {"DBEditZ", "zile"}, {"DBEditB", "baza"}}) {
            auto* e = findChild<rr::controls::DbEdit*>(prefix + n);
            e->SetDataSource(&dm_.sConcediiMedicale);
            e->SetDataField(QString(column) + n);
        }
    }
    ui_->DBGrid1->setDataSource(&dm_.sqManevra, {{"numar", "Numar", 110}, {"serie", "Serie", 90}, {"medie", "Medie", 90}});
    ui_->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ui_->DBGrid1, &rr::controls::VeskoGrid::OnDblClick, this, &TfCertificatInitial::CopyInitial);
    connect(ui_->b2, &QPushButton::clicked, this, &TfCertificatInitial::CopyInitial);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { DetermineBase(); });
    connect(ui_->b1, &QPushButton::clicked, this, [this] { done(2); });
}

TfCertificatInitial::~TfCertificatInitial() = default;

void TfCertificatInitial::showMonths()
{
    auto& t = dm_.tConcediiMedicale;
    for (int i = 1; i <= 12; ++i) {
        auto* month = findChild<QComboBox*>("JvDBComboBox" + QString::number(i));
        const int l = t.active() && !t.isEmpty() ? t.field("l" + std::to_string(i)).asInteger() : 0;
        month->setCurrentIndex(l >= 1 && l <= 12 ? l : 0);
    }
}

void TfCertificatInitial::showEvent(QShowEvent* event)
{
    rr::BaseDialog::showEvent(event);
    medieInitial = Decimal();
    auto& q = dm_.qManevra;
    q.close();
    q.setSql("select * from " + dm_.prefixSchema + "concediimedicale where idpers = :idpers and initial = true order by id");
    q.paramByName("idpers") = dm_.tConcediiMedicale.field("idpers").asLargeInt();
    q.open();
    showMonths();
    ui_->DBEdit1->setFocus();
}

void TfCertificatInitial::done(int result)
{
    dm_.qManevra.close();
    rr::BaseDialog::done(result);
}

void TfCertificatInitial::CopyInitial()
{
    auto& q = dm_.qManevra;
    auto& t = dm_.tConcediiMedicale;
    if (!q.active() || q.isEmpty() || !t.active() || !t.isEditing()) return;
    t.field("numari") = Value(q.field("numar").asString());
    t.field("seriei") = Value(q.field("serie").asString());
    t.field("data_cmi") = q.field("dela").value();
    const std::string stored = q.field("medie").asString();
    const bool before2011 = dm_.anulCurent < 2011 || (dm_.anulCurent == 2011 && dm_.lunaCurenta < 3);
    if (before2011) t.field("medie") = Value(stored);
    else t.field("medie") = Value(RoundAverage(dm_, stored));
    t.field("baza_calc") = Value(q.field("baza_calc").asLargeInt());
    const long long needed = q.field("zi_bz_calc").asLargeInt();
    t.field("zi_bz_calc") = Value(needed);
    medieInitial = Decimal::parse(stored).value_or(Decimal());
    std::vector<BaseMonth> source;
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        source.push_back({q.field("l" + n).asInteger(), q.field("a" + n).asInteger(), q.field("zile" + n).asInteger(),
                          q.field("baza" + n).asLargeInt()});
    }
    const BaseMonths filled = FillBaseMonths(source, needed, BaseMonthsLimit(dm_));
    WriteBaseMonths(t, filled);
    showMonths();
}

bool TfCertificatInitial::DetermineBase()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || !t.isEditing()) return false;
    const long long idpers = t.field("idpers").asLargeInt();
    const auto initial = FindInitialCertificate(dm_, idpers, t.field("seriei").asString(), t.field("numari").asString());
    if (!initial) return false;
    // The months before the month the initial certificate was recorded in, read from the
    // rolling base as it stands (the base itself is not changed).
    const auto months = RecordMonthsBefore(dm_, idpers, initial->luna, initial->anul);
    int previousLuna = initial->luna - 1, previousAnul = initial->anul;
    if (previousLuna == 0) {
        previousLuna = 12;
        --previousAnul;
    }
    if (months.empty() || months.front().luna != previousLuna || months.front().anul != previousAnul) return false;
    const BaseMonths filled = FillBaseMonths(months, t.field("zi_bz_calc").asLargeInt(), BaseMonthsLimit(dm_));
    WriteBaseMonths(t, filled);
    // Saved as it stands, found again by its key and put back into edit.
    t.post();
    const long long id = t.field("id").asLargeInt();
    t.refresh();
    t.locate("id", {id});
    t.edit();
    showMonths();
    return true;
}

bool TfCertificatInitial::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return rr::BaseDialog::eventFilter(watched, event);
}

} // namespace rr::attendance
