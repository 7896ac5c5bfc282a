#include "personnel/TfFisaSalariat.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/ui/PreviewForms.h"
#include "ground/Dialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace rr::personnel {

using rr::data::Value;

namespace {

void fillMonths(QComboBox* box, const std::vector<int>& months)
{
    box->clear();
    for (int m : months) box->addItem(QString::fromStdString(FileMonthNames()[m]));
}

void fillYears(QComboBox* box, const std::vector<int>& years)
{
    box->clear();
    for (int y : years) box->addItem(QString::number(y));
}

} // namespace

TfFisaSalariat::TfFisaSalariat(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), income_(std::make_unique<TqrFisaSalariat>(dm))
{
    setObjectName("fFisaSalariat");
    setWindowFlag(Qt::FramelessWindowHint, true);
    setWindowTitle("Fisa salariat");
    resize(640, 520);
    preview = [](rr::preview::Report& r) { rr::preview::PreviewReport(r); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dbg = new rr::controls::VeskoGrid(this);
    dbg->setObjectName("dbg");
    dbg->setDataSource(&dm_.sPersonal, {{"nume", "Nume", 200}, {"prenume", "Prenume", 200}, {"cnp", "CNP", 140}});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(dbg, 1);
    panel = new QFrame(this);
    panel->setObjectName("panel");
    auto* g = new QGridLayout(panel);
    g->addWidget(new QLabel("De la", panel), 0, 0);
    c1an = new QComboBox(panel);
    c1luna = new QComboBox(panel);
    g->addWidget(c1an, 0, 1);
    g->addWidget(c1luna, 0, 2);
    g->addWidget(new QLabel("Pana la", panel), 1, 0);
    c2an = new QComboBox(panel);
    c2luna = new QComboBox(panel);
    g->addWidget(c2an, 1, 1);
    g->addWidget(c2luna, 1, 2);
    cb = new QCheckBox("Cu defalcare", panel);
    g->addWidget(cb, 0, 3);
    b1 = new QPushButton("&Afiseaza", panel);
    b1->setAutoDefault(false);
    g->addWidget(b1, 1, 3);
    r_venit = new QRadioButton("fisa venituri", panel);
    r_evidenta = new QRadioButton("fisa  evidenta", panel);
    g->addWidget(r_venit, 0, 4);
    g->addWidget(r_evidenta, 1, 4);
    layout->addWidget(panel);
    QWidget* order[] = {c1an, c1luna, c2an, c2luna, cb, b1, r_venit, r_evidenta};
    for (int i = 0; i + 1 < 8; ++i) setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order) w->installEventFilter(this);
    const char* names[] = {"c1an", "c1luna", "c2an", "c2luna", "cb", "b1", "r_venit", "r_evidenta"};
    for (int i = 0; i < 8; ++i) order[i]->setObjectName(names[i]);
    connect(b1, &QPushButton::clicked, this, &TfFisaSalariat::Show);
    connect(dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            choosePerson();
        } else if (e->key() == Qt::Key_Escape) {
            e->accept();
            reject();
        }
    });
    card_ = std::make_unique<TqrFisaEvidenta>(dm_, dm_.qManevra, dm_.qManevra2);
    SetPeriodMode(false);
}

TfFisaSalariat::~TfFisaSalariat() = default;

void TfFisaSalariat::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    SetPeriodMode(false);
    r_venit->setChecked(true);
}

void TfFisaSalariat::SetPeriodMode(bool on)
{
    periodMode_ = on;
    panel->setEnabled(on);
    dbg->setEnabled(!on);
    b1->setEnabled(true);
    auto& p = dm_.tPersonal;
    if (on && p.active() && !p.isEmpty()) {
        setWindowTitle(QString::fromStdString("Fisa salariat pentru : " + p.field("nume").asString() + " " +
                                              p.field("prenume").asString()));
        c1an->setFocus(Qt::OtherFocusReason);
    } else {
        setWindowTitle("Fisa salariat");
        dbg->setFocus(Qt::OtherFocusReason);
    }
}

void TfFisaSalariat::choosePerson()
{
    auto& p = dm_.tPersonal;
    if (!p.active() || p.isEmpty()) return;
    const auto hired = p.field("dataangajarii");
    if (hired.isNull()) {
        rr::dialogs().warning(kBadPeriod);
        return;
    }
    hire_ = {hired.asDate().year, hired.asDate().month};
    working_ = {dm_.anulCurent, dm_.lunaCurenta};
    YearMonth leave{};
    if (!p.field("dataplecarii").isNull()) leave = {p.field("dataplecarii").asDate().year, p.field("dataplecarii").asDate().month};
    const PeriodLists l = PeriodListsFor(hire_, leave, working_);
    fillYears(c1an, l.c1an);
    fillMonths(c1luna, l.c1luna);
    fillYears(c2an, l.c2an);
    fillMonths(c2luna, l.c2luna);
    c1an->setCurrentIndex(0);
    c1luna->setCurrentIndex(0);
    c2an->setCurrentIndex(c2an->count() - 1);
    c2luna->setCurrentIndex(c2luna->count() - 1);
    SetPeriodMode(true);
}

void TfFisaSalariat::startYearLeft()
{
    if (c1an->currentIndex() < 0) return;
    fillMonths(c1luna, StartMonthsFor(c1an->currentText().toInt(), hire_, working_));
    c1luna->setCurrentIndex(c1luna->count() > 0 ? 0 : -1);
}

void TfFisaSalariat::endYearLeft()
{
    if (c2an->currentIndex() < 0) return;
    fillMonths(c2luna, EndMonthsFor(c2an->currentText().toInt(), working_));
    c2luna->setCurrentIndex(-1);
}

bool TfFisaSalariat::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == c1an) startYearLeft();
        if (watched == c2an) endYearLeft();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            income_->WithBreakdown = cb->isChecked();
            if (watched == b1) {
                Show();
            } else if (auto* w = qobject_cast<QWidget*>(watched)) {
                w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            SetPeriodMode(false);
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfFisaSalariat::Show()
{
    if (r_evidenta->isChecked())
        showRecordCard();
    else
        showIncome();
}

void TfFisaSalariat::showIncome()
{
    const int m1 = FileMonthNumber(c1luna->currentText().toStdString());
    const int m2 = FileMonthNumber(c2luna->currentText().toStdString());
    const int y1 = c1an->currentText().toInt(), y2 = c2an->currentText().toInt();
    // A period with a month or a year not chosen cannot be shown.
    if (m1 == 0 || m2 == 0 || y1 == 0 || y2 == 0 || std::make_pair(y1, m1) > std::make_pair(y2, m2)) {
        rr::dialogs().warning(kBadPeriod);
        return;
    }
    auto& p = dm_.tPersonal;
    if (!p.active() || p.isEmpty() || !dm_.extra_dm) return;
    auto& q = dm_.extra_dm->qSalarizare;
    BaseDialog::Guard([&] {
        q.close();
        q.paramByName("idpers") = Value(p.field("id").asLargeInt());
        q.paramByName("d1") = Value(rr::data::Date{y1, m1, 12});
        q.paramByName("d2") = Value(rr::data::Date{y2, m2, 12});
        q.open();
        struct Closer {
            rr::data::Query& q;
            ~Closer() { q.close(); }
        } closer{q};
        if (q.isEmpty()) {
            rr::dialogs().information(kNoHistory);
            return;
        }
        income_->WithBreakdown = cb->isChecked();
        income_->setBreakdown(income_->WithBreakdown ? ReadMonthBreakdown(dm_, q) : MonthBreakdown{});
        income_->personName = p.field("nume").asString() + " " + p.field("prenume").asString() + "  CNP " +
                              p.field("cnp").asString() + "   " + FileMonthNames()[m1] + " " + std::to_string(y1) +
                              " - " + FileMonthNames()[m2] + " " + std::to_string(y2);
        income_->setDataset(&q);
        q.first();
        preview(*income_);
    });
    dbg->setFocus(Qt::OtherFocusReason);
}

void TfFisaSalariat::showRecordCard()
{
    auto& p = dm_.tPersonal;
    if (!p.active() || p.isEmpty()) return;
    const long long id = p.field("id").asLargeInt();
    BaseDialog::Guard([&] {
        auto& a = dm_.qManevra;
        auto& b = dm_.qManevra2;
        a.close();
        a.setSql(RecordCardSql(dm_.prefixSchema));
        a.paramByName("idpers") = Value(id);
        a.open();
        b.close();
        b.setSql(RecordCardLinesSql(dm_.prefixSchema));
        b.paramByName("idpers") = Value(id);
        b.open();
        preview(*card_);
    });
}

} // namespace rr::personnel
