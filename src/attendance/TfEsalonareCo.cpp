#include "attendance/TfEsalonareCo.h"

#include "ui_TfEsalonareCo.h"

#include "attendance/HolidaySpread.h"
#include "attendance/NetToGross.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace rr::attendance {

using rr::Decimal;
using rr::data::Value;

namespace {

// A whole number of days from a field's text: nullopt for anything else ("" counts 0).
std::optional<long long> wholeDays(const std::string& text)
{
    if (text.find_first_not_of(" ") == std::string::npos) return 0;
    if (auto v = ParseNetGoal(text)) return v;
    // the server writes whole numerics of the pay line as "5" or "5.0000"
    if (auto d = Decimal::parse(text); d && d->raw() % Decimal::kOne == 0) return d->raw() / Decimal::kOne;
    return std::nullopt;
}

} // namespace

TfEsalonareCo::TfEsalonareCo(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfEsalonareCo>())
{
    setObjectName("fEsalonareCo");
    ui_->setupUi(this);
    // a small tool window without a title, dark grey, with light bold labels
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    setPalette(p);
    QFont bold = font();
    bold.setBold(true);
    for (QLabel* l : findChildren<QLabel*>()) l->setFont(bold);

    for (rr::controls::DbEdit* e : findChildren<rr::controls::DbEdit*>()) {
        e->SetDataSource(&dm_.sqSalarizare);
        e->SetDataField(e->objectName().mid(2));   // "DBzileco" shows zileco
    }
    ui_->Edit1->installEventFilter(this);
    for (int k = 0; k < 4; ++k) daysEdit(k)->installEventFilter(this);
    connect(ui_->JX1, &QPushButton::clicked, this, [this] { accept(); });
}

TfEsalonareCo::~TfEsalonareCo() = default;

QLineEdit* TfEsalonareCo::daysEdit(int k) const
{
    QLineEdit* edits[] = {ui_->DBzileco, ui_->DBzileco1, ui_->DBzileco2, ui_->DBzileco3};
    return edits[k];
}

void TfEsalonareCo::ensureEditing()
{
    auto& q = dm_.qSalarizare;
    if (q.active() && !q.isEmpty() && !q.isEditing()) q.edit();
}

void TfEsalonareCo::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    auto& q = dm_.qSalarizare;
    // the days written below need the line in edit state; the timesheet keeps it there
    ensureEditing();
    const QLabel* labels[] = {ui_->luna, ui_->luna1, ui_->luna2, ui_->luna3};
    for (int k = 0; k < 4; ++k)
        const_cast<QLabel*>(labels[k])->setText(
            QString::fromStdString(SpreadRowLabel(dm_, dm_.lunaCurenta, dm_.anulCurent, k)));
    long long total = 0;
    for (const SpreadColumns& c : kSpreadColumns) total += wholeDays(q.field(c.zile).asString()).value_or(0);
    ui_->Edit1->setText(QString::number(total));
    try {
        retineriPastrate = q.isEmpty() ? 0
                                       : KeptDeductions(dm_, q.field("idpers").asLargeInt(), dm_.lunaCurenta,
                                                        dm_.anulCurent, q.field("tarifar").asDecimal());
    } catch (const std::exception& e) {
        retineriPastrate = 0;
        rr::dialogs().error(e.what());
    }
    ui_->Edit1->setFocus();
}

bool TfEsalonareCo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !inHandler_) {
        try {
            if (watched == ui_->Edit1) {
                if (!TotalLeft()) QTimer::singleShot(0, ui_->Edit1, [this] { ui_->Edit1->setFocus(); });
            } else {
                for (int k = 0; k < 4; ++k)
                    if (watched == daysEdit(k)) {
                        QLineEdit* e = daysEdit(k);
                        if (!DaysLeft(k)) QTimer::singleShot(0, e, [e] { e->setFocus(); });
                    }
            }
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

bool TfEsalonareCo::TotalLeft()
{
    struct Guard { bool& b; Guard(bool& x) : b(x) { b = true; } ~Guard() { b = false; } } guard(inHandler_);
    const auto T = ParseNetGoal(ui_->Edit1->text().toStdString());
    if (!T || *T < 0) {
        rr::dialogs().warning(kSpreadNotWhole);
        return false;
    }
    if (*T == 0) return true;
    auto& q = dm_.qSalarizare;
    ensureEditing();
    if (!q.isEditing()) return true;
    long long zileco = wholeDays(q.field("zileco").asString()).value_or(0);
    if (zileco == 0) q.field("zileco").setValue(Value(*T));
    q.field("sumaco").setValue(Value(0LL));
    // the pay is computed on the line as typed, in a trial that saves nothing: Cancel in the
    // timesheet still leaves the stored line as it was
    try {
        if (auto id = CurrentPayLineId(dm_, q)) {
            auto daily = DailyHolidayPay(dm_, *id, *T, PendingPayLineValues(dm_, q), zileco);
            if (daily) medieZilnicaCo = *daily;
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    return true;
}

bool TfEsalonareCo::DaysLeft(int k)
{
    struct Guard { bool& b; Guard(bool& x) : b(x) { b = true; } ~Guard() { b = false; } } guard(inHandler_);
    auto& q = dm_.qSalarizare;
    ensureEditing();
    if (!q.isEditing()) return true;
    const SpreadColumns& c = kSpreadColumns[std::size_t(k)];
    const auto days = wholeDays(q.field(c.zile).asString());
    if (!days) {
        rr::dialogs().warning(kSpreadNotWhole);
        return false;
    }
    const SpreadMonth m = SpreadRowMonth(dm_.lunaCurenta, dm_.anulCurent, k);
    const int W = rr::shell::MonthWorkingDays(dm_, m.luna, m.anul);
    const auto a = SpreadRow(*days, medieZilnicaCo, retineriPastrate, W, dm_.anulCurent);
    if (!a) {
        rr::dialogs().warning(kSpreadNoWorkingDays);
        return true;
    }
    q.field(c.brut).setValue(Value(a->brut));
    q.field(c.avans).setValue(Value(a->avans));
    if (k >= 2) {
        long long sum = 0;
        for (const SpreadColumns& r : kSpreadColumns) sum += wholeDays(q.field(r.zile).asString()).value_or(0);
        if (sum != ParseNetGoal(ui_->Edit1->text().toStdString()).value_or(0)) rr::dialogs().warning(kSpreadTotalDiffers);
    }
    return true;
}

} // namespace rr::attendance
