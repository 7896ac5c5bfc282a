#include "contributions/TfProiecteIntervale.h"

#include "ui_TfProiecteIntervale.h"

#include "controls/VeskoGrid.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QDate>
#include <QKeyEvent>

#include <algorithm>

namespace rr::contributions {

using rr::Decimal;

namespace {
constexpr qint64 kEpoch = 2440588;   // the julian day of 1/1/1970
QDate ToDate(int day) { return QDate::fromJulianDay(day + kEpoch); }
int FromDate(const QDate& d) { return static_cast<int>(d.toJulianDay() - kEpoch); }
std::string Iso(int day) { return ToDate(day).toString("yyyy-MM-dd").toStdString(); }
} // namespace

TfProiecteIntervale::TfProiecteIntervale(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfProiecteIntervale>()),
      list_(std::make_unique<rr::data::MemoryDataset>(
          "qProiecteIntervale", std::vector<rr::data::FieldDef>{{"nr", rr::data::FieldType::Integer},
                                                                {"dela", rr::data::FieldType::Text},
                                                                {"panala", rr::data::FieldType::Text},
                                                                {"procent", rr::data::FieldType::Text}}))
{
    ui_->setupUi(this);
    setObjectName("fProiecteIntervale");
    list_->open();
    ui_->dbg1->setDataset(list_.get(), {{"dela", "De la", 110, Qt::AlignCenter, Qt::AlignCenter},
                                        {"panala", "Pana la", 110, Qt::AlignCenter, Qt::AlignCenter},
                                        {"procent", "Procent", 90, Qt::AlignCenter, Qt::AlignCenter}});
    ui_->dbg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->dbg1->installEventFilter(this);
    connect(ui_->jxp1, &QPushButton::clicked, this, [this] { jxp1Click(); });
    connect(ui_->jxp2, &QPushButton::clicked, this, [this] { jxp2Click(); });
    connect(ui_->jxp3, &QPushButton::clicked, this, [this] { jxp3Click(); });
    connect(ui_->jxp4, &QPushButton::clicked, this, [this] { jxp4Click(); });
    connect(ui_->jxp5, &QPushButton::clicked, this, [this] { jxp5Click(); });
    connect(ui_->jx1, &QPushButton::clicked, this, [this] { jx1Click(); });
}

TfProiecteIntervale::~TfProiecteIntervale() = default;

bool TfProiecteIntervale::Edit(Decimal bound, bool adding)
{
    adaugare = adding;
    bound_ = bound;
    auto& t = dm_.tPersoaneNote;
    ui_->DBLookupComboBox1->clear();
    const rr::data::Result types =
        dm_.db.execParams("select id, coalesce(denumire, '') from " + dm_.prefixSchema + "note order by denumire, id", {});
    for (int i = 0; i < types.rows(); ++i)
        ui_->DBLookupComboBox1->addItem(QString::fromStdString(types.text(i, 1)), QVariant(std::stoll(types.text(i, 0))));
    const int at = ui_->DBLookupComboBox1->findData(QVariant(t.field("idnota").asLargeInt()));
    ui_->DBLookupComboBox1->setCurrentIndex(at >= 0 ? at : (ui_->DBLookupComboBox1->count() ? 0 : -1));
    ui_->DBLookupComboBox1->setEnabled(adding);
    ui_->DBCheckBox1->setChecked(t.field("baza").asBoolean());
    intervals_.clear();
    if (!adding) {
        const rr::data::Result r = dm_.db.execParams(
            "select dela - date '1970-01-01', panala - date '1970-01-01', coalesce(procent, 0) from " + dm_.prefixSchema +
                "proiecte_intervale where id_persoane_note = $1 and dela is not null and panala is not null order by dela desc",
            {t.field("id").asLargeInt()});
        for (int i = 0; i < r.rows(); ++i)
            intervals_.push_back({std::stoi(r.text(i, 0)), std::stoi(r.text(i, 1)), Decimal::parse(r.text(i, 2)).value_or(Decimal{})});
    }
    showIntervals();
    setIntervalEditing(false);
    if (rr::ShowFormModal(*this) != QDialog::Accepted) return false;
    return true;
}

void TfProiecteIntervale::showIntervals()
{
    list_->close();
    list_->open();
    int n = 0;
    for (const ShareInterval& i : intervals_) {
        list_->append();
        list_->field("nr").setValue(rr::data::Value(static_cast<long long>(n++)));
        list_->field("dela").setValue(rr::data::Value(ToDate(i.deLa).toString("d/M/yyyy").toStdString()));
        list_->field("panala").setValue(rr::data::Value(ToDate(i.panaLa).toString("d/M/yyyy").toStdString()));
        list_->field("procent").setValue(rr::data::Value(i.procent.toString()));
        list_->post();
    }
    list_->first();
}

int TfProiecteIntervale::currentInterval() const
{
    if (list_->isEmpty()) return -1;
    return static_cast<int>(list_->field("nr").asLargeInt());
}

void TfProiecteIntervale::setIntervalEditing(bool on)
{
    if (!on) editing_ = -2;
    ui_->Panel1->setEnabled(!on);
    ui_->Panel2->setVisible(on);
    if (on) ui_->dela->setFocus(Qt::OtherFocusReason);
    else ui_->dbg1->setFocus(Qt::OtherFocusReason);
}

void TfProiecteIntervale::jxp1Click()
{
    editing_ = -1;
    const QDate first(dm_.anulCurent, dm_.lunaCurenta, 1);
    ui_->dela->setDate(first);
    ui_->panala->setDate(first.addMonths(1).addDays(-1));
    ui_->procent->setValue(0);
    setIntervalEditing(true);
}

void TfProiecteIntervale::jxp2Click()
{
    const int i = currentInterval();
    if (i < 0) return;
    editing_ = i;
    ui_->dela->setDate(ToDate(intervals_[std::size_t(i)].deLa));
    ui_->panala->setDate(ToDate(intervals_[std::size_t(i)].panaLa));
    ui_->procent->setValue(intervals_[std::size_t(i)].procent.toDouble());
    setIntervalEditing(true);
}

void TfProiecteIntervale::jxp3Click()
{
    const int i = currentInterval();
    if (i < 0) return;
    if (!rr::dialogs().askYesNo("Doriti sa stergeti inregistrarea curenta ?")) return;
    intervals_.erase(intervals_.begin() + i);
    showIntervals();
}

void TfProiecteIntervale::jxp4Click()
{
    if (editing_ == -2) return;
    const ShareInterval i{FromDate(ui_->dela->date()), FromDate(ui_->panala->date()),
                          Decimal::parse(QString::number(ui_->procent->value(), 'f', 2).toStdString()).value_or(Decimal{})};
    std::vector<ShareInterval> next = intervals_;
    if (editing_ >= 0) next[std::size_t(editing_)] = i;
    else next.push_back(i);
    if (const auto fault = IntervalsFault(next)) {
        rr::dialogs().information(*fault);
        return;   // the interval stays to be mended
    }
    std::sort(next.begin(), next.end(), [](const ShareInterval& a, const ShareInterval& b) { return a.deLa > b.deLa; });
    intervals_ = std::move(next);
    showIntervals();
    ui_->DBLookupComboBox1->setEnabled(false);
    setIntervalEditing(false);
}

void TfProiecteIntervale::jxp5Click() { setIntervalEditing(false); }

void TfProiecteIntervale::jx1Click()
{
    if (ui_->DBLookupComboBox1->currentIndex() < 0) return;
    if (const auto fault = IntervalsFault(intervals_)) {
        rr::dialogs().information(*fault);
        return;
    }
    auto& t = dm_.tPersoaneNote;
    t.field("idnota") = ui_->DBLookupComboBox1->currentData().toLongLong();
    t.field("baza") = ui_->DBCheckBox1->isChecked();
    t.field("procent") = ShareFromIntervals(intervals_, dm_.lunaCurenta, dm_.anulCurent, bound_);
    accept();
}

void TfProiecteIntervale::SaveIntervals(long long id)
{
    const std::string& px = dm_.prefixSchema;
    dm_.db.execParams("delete from " + px + "proiecte_intervale where id_persoane_note = $1", {id});
    for (const ShareInterval& i : intervals_)
        dm_.db.execParams("insert into " + px + "proiecte_intervale (id_persoane_note, dela, panala, procent) values "
                          "($1, $2::date, $3::date, $4)",
                          {id, Iso(i.deLa), Iso(i.panaLa), i.procent.toString()});
}

bool TfProiecteIntervale::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->dbg1 && event->type() == QEvent::KeyPress && editing_ == -2) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: jxp2Click(); return true;
        case Qt::Key_Insert: jxp1Click(); return true;
        case Qt::Key_Delete: jxp3Click(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfProiecteIntervale::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* w = focusWidget();
    if (editing_ != -2 && w) {
        const bool inPercent = w == ui_->procent || ui_->procent->isAncestorOf(w);
        if (event->key() == Qt::Key_Escape) {
            jxp5Click();
            return;
        }
        if (enter) {
            if (inPercent) jxp4Click();
            else focusNextChild();
            return;
        }
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::contributions
