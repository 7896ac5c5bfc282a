#include "declarations/taxcards/ui/TfActualizareFisaFiscala.h"

#include "declarations/taxcards/TaxCards.h"

#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <functional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rr::declarations::taxcards {

namespace {

const char* const kMonths[12] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                 "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};

QLabel* header(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f("Arial");
    f.setPointSize(24);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet("QLabel { color: white; padding: 2px 12px; "
                     "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #363636, stop:1 #c0c0c0); }");
    return l;
}

QLineEdit* amountEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new QIntValidator(-999999999, 999999999, e));
    e->setMinimumWidth(60);
    return e;
}

long long number(const QLineEdit* e) { return e->text().trimmed().isEmpty() ? 0 : e->text().toLongLong(); }
void put(QLineEdit* e, long long v) { e->setText(QString::number(v)); }

std::string shortDate(const Date& d)
{
    return QLocale().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat).toStdString();
}

// Writes the sheet; a refusal is told and the sheet read again. True when written.
bool write(const std::function<void()>& save, const std::function<void()>& reload)
{
    try {
        save();
        return true;
    } catch (const rr::data::RowChangedError&) {
        rr::dialogs().warning(rr::data::kRowChangedMessage);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    try {
        reload();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    return false;
}

// The two buttons at the bottom right.
void addButtons(QVBoxLayout* main, QDialog* form, QPushButton*& j1, QPushButton*& j2)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    j1 = new QPushButton("&De acord", form);
    j1->setObjectName("j1");
    j2 = new QPushButton("Re&nunta", form);
    j2->setObjectName("j2");
    j1->setAutoDefault(false);
    j2->setAutoDefault(false);
    row->addWidget(j1);
    row->addWidget(j2);
    main->addLayout(row);
    QObject::connect(j1, &QPushButton::clicked, form, &QDialog::accept);
    QObject::connect(j2, &QPushButton::clicked, form, &QDialog::reject);
}

} // namespace

// ---------------------------------------------------------------- FF1

TfActualizareFisaFiscala::TfActualizareFisaFiscala(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fActualizareFisaFiscala");
    setWindowTitle("Date fisa fiscala");
    resize(713, 368);
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(header("FF1", this));
    top->addStretch(1);
    auto* boxes = new QVBoxLayout;
    calcbaza = new QCheckBox("determina automat baza de calcul", this);
    calcbaza->setObjectName("calcbaza");
    calcbaza->setChecked(true);
    calcimp = new QCheckBox("calculeaza automat impozitul", this);
    calcimp->setObjectName("calcimp");
    calcimp->setChecked(true);
    boxes->addWidget(calcbaza);
    boxes->addWidget(calcimp);
    top->addLayout(boxes);
    main->addLayout(top);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    const char* heads[kSheetColumns] = {"Venit brut impozabil", "Venit net",      "Deducere",     "Alte deduceri",
                                        "Baza de calcul",       "Impozit",        "Salariul net"};
    for (int k = 0; k < kSheetColumns; ++k) {
        auto* h = new QLabel(heads[k], this);
        h->setAlignment(Qt::AlignCenter);
        grid->addWidget(h, 0, k + 1);
    }
    for (int m = 0; m < 12; ++m) {
        grid->addWidget(new QLabel(kMonths[m], this), m + 1, 0);
        for (int k = 0; k < kSheetColumns; ++k) {
            QLineEdit* e = amountEdit("DBEdit" + QString::number(m * kSheetColumns + k + 1), this);
            e->installEventFilter(this);
            grid->addWidget(e, m + 1, k + 1);
            edits_.push_back(e);
        }
    }
    main->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    auto* dates = new QVBoxLayout;
    dataAngajarii = new QLabel(this);
    dataAngajarii->setObjectName("Label15");
    dataPlecarii = new QLabel(this);
    dataPlecarii->setObjectName("Label16");
    dates->addWidget(dataAngajarii);
    dates->addWidget(dataPlecarii);
    bottom->addLayout(dates);
    main->addLayout(bottom);
    addButtons(main, this, j1, j2);
    // the tab order along each month's row, then to the next month
    for (std::size_t i = 1; i < edits_.size(); ++i) setTabOrder(edits_[i - 1], edits_[i]);
    setTabOrder(edits_.back(), j1);
    setTabOrder(j1, j2);
}

void TfActualizareFisaFiscala::load(long long idpers)
{
    rr::data::Connection& db = dm_.db;
    const std::optional<TaxCardPerson> person = LoadTaxCardPerson(db, dm_.prefixSchema, idpers);
    if (!person) throw rr::data::DbError("Salariatul nu a fost gasit");
    sheet_ = LoadFiscalSheet(db, dm_.prefixSchema, idpers, dm_.anulCurent);
    percent_ = TaxPercent(db, dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent);
    setWindowTitle(QString::fromStdString("Date fisa fiscala pentru " + person->nume + " " + person->prenume));
    dataAngajarii->setText(QString::fromStdString(
        "Data angajarii: " + (person->dataangajarii ? shortDate(*person->dataangajarii) : std::string())));
    dataPlecarii->setText(QString::fromStdString(
        "Data placarii: " +
        (person->dataplecarii && person->dataplecarii->year > 1900 ? shortDate(*person->dataplecarii) : std::string())));
    show(sheet_);
}

void TfActualizareFisaFiscala::show(const FiscalSheet& s)
{
    for (int m = 0; m < 12; ++m) {
        const bool open = s.year < dm_.anulCurent || m + 1 <= dm_.lunaCurenta;
        for (int k = 0; k < kSheetColumns; ++k) {
            put(edit(m, k), s.months[std::size_t(m)].v[std::size_t(k)]);
            edit(m, k)->setEnabled(open);
        }
    }
}

int TfActualizareFisaFiscala::ShowFor(long long idpers)
{
    load(idpers);
    edit(0, VenitNet)->setFocus();
    return exec();
}

FiscalSheet TfActualizareFisaFiscala::edited() const
{
    FiscalSheet s = sheet_;
    for (int m = 0; m < 12; ++m)
        for (int k = 0; k < kSheetColumns; ++k) s.months[std::size_t(m)].v[std::size_t(k)] = number(edit(m, k));
    return s;
}

void TfActualizareFisaFiscala::recomputeBases()
{
    for (int m = 0; m < 12; ++m)
        put(edit(m, VenitDeBaza), AutoBase(number(edit(m, VenitNet)), number(edit(m, Deducere)), number(edit(m, Sindicat))));
}

void TfActualizareFisaFiscala::recomputeTaxes()
{
    for (int m = 0; m < 12; ++m) put(edit(m, Impozit), AutoTax(number(edit(m, VenitDeBaza)), percent_));
}

bool TfActualizareFisaFiscala::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int m = 0; m < 12; ++m) {
            if (watched == edit(m, Sindicat) && calcbaza->isChecked()) recomputeBases();
            if (watched == edit(m, VenitDeBaza) && calcimp->isChecked()) recomputeTaxes();
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfActualizareFisaFiscala::accept()
{
    const FiscalSheet s = edited();
    std::array<bool, 12> all;
    all.fill(true);
    if (write([&] { SaveFiscalSheet(dm_, s, SheetKind::BaseFunction, all); }, [&] { load(s.idpers); }))
        BaseDialog::accept();
}

// ---------------------------------------------------------------- FF2

TfActualizareFisaFiscala2::TfActualizareFisaFiscala2(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fActualizareFisaFiscala2");
    setWindowTitle("Date fisa fiscala");
    resize(794, 434);
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(header("FF2", this));
    top->addStretch(1);
    calcimp = new QCheckBox("culaculeaza automat impozitul", this);
    calcimp->setObjectName("calcimp");
    calcimp->setChecked(true);
    top->addWidget(calcimp);
    main->addLayout(top);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->addWidget(new QLabel("Venit brut", this), 1, 0);
    grid->addWidget(new QLabel("Venit de baza", this), 2, 0);
    grid->addWidget(new QLabel("Impozit", this), 3, 0);
    for (int m = 0; m < 12; ++m) {
        auto* h = new QLabel(kMonths[m], this);
        h->setAlignment(Qt::AlignCenter);
        grid->addWidget(h, 0, m + 1);
        brut_[std::size_t(m)] = amountEdit("DBEditBrut" + QString::number(m + 1), this);
        base_[std::size_t(m)] = amountEdit("DBEdit" + QString::number(2 * m + 1), this);
        tax_[std::size_t(m)] = amountEdit("DBEdit" + QString::number(2 * m + 2), this);
        for (QLineEdit* e : {brut_[std::size_t(m)], base_[std::size_t(m)], tax_[std::size_t(m)]}) {
            e->setMinimumWidth(48);
            e->installEventFilter(this);
        }
        grid->addWidget(brut_[std::size_t(m)], 1, m + 1);
        grid->addWidget(base_[std::size_t(m)], 2, m + 1);
        grid->addWidget(tax_[std::size_t(m)], 3, m + 1);
    }
    main->addLayout(grid);
    auto* group = new QGroupBox(" Tip venit ", this);
    group->setObjectName("tipvenit");
    auto* choices = new QVBoxLayout(group);
    const char* const texts[7] = {
        "venituri din salarii realizate in baza unui contract individual de munca sau a unui statut special prevazut de "
        "lege, in afara functiei de baza",
        "indem. lunara bruta, suma din prof. net si alte dr. cuvenite admin. la companii/societati nationale, soc. "
        "comerciale, regii autonome, in baza contr. de administrare",
        "sume primite de membrii fondatori ai societatilor comerciale constituite prin subscriptie publica",
        "sume primite de reprezentantii in organisme tripartite, potrivit legii",
        "sume platite reprezentantilor in adunarea generala a actionarilor, in consiliul de administratie, in comitetul de "
        "directie si in comisia de cenzori",
        "indemnizatia lunara a asociatului unic",
        "alte drepturi de natura salariala"};
    auto* buttons = new QButtonGroup(this);
    for (int k = 0; k < 7; ++k) {
        choices_[std::size_t(k)] = new QRadioButton(texts[k], group);
        choices_[std::size_t(k)]->setObjectName("tipvenit" + QString::number(k));
        buttons->addButton(choices_[std::size_t(k)], k);
        choices->addWidget(choices_[std::size_t(k)]);
    }
    main->addWidget(group);
    addButtons(main, this, j1, j2);
    // down each month's column, then to the next month
    QWidget* previous = nullptr;
    for (int m = 0; m < 12; ++m)
        for (QWidget* w : {static_cast<QWidget*>(brut_[std::size_t(m)]), static_cast<QWidget*>(base_[std::size_t(m)]),
                           static_cast<QWidget*>(tax_[std::size_t(m)])}) {
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
}

void TfActualizareFisaFiscala2::load(long long idpers)
{
    rr::data::Connection& db = dm_.db;
    const std::optional<TaxCardPerson> person = LoadTaxCardPerson(db, dm_.prefixSchema, idpers);
    if (!person) throw rr::data::DbError("Salariatul nu a fost gasit");
    sheet_ = LoadFiscalSheet(db, dm_.prefixSchema, idpers, dm_.anulCurent);
    percent_ = TaxPercent(db, dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent);
    setWindowTitle(QString::fromStdString("Date fisa fiscala pentru " + person->nume + " " + person->prenume));
    const MonthRange active = MonthsOfActivity(dm_.anulCurent, person->dataangajarii, person->dataplecarii);
    for (int m = 0; m < 12; ++m) {
        const bool on = m + 1 >= active.first && m + 1 <= active.last;
        worked_[std::size_t(m)] = on;
        SheetMonth& month = sheet_.months[std::size_t(m)];
        // the one income row is the line's calculation base
        month.v[VenitNet] = month.v[VenitDeBaza];
        month.shown = month.v;
        for (QLineEdit* e : {brut_[std::size_t(m)], base_[std::size_t(m)], tax_[std::size_t(m)]}) {
            e->setEnabled(on);
            e->setStyleSheet(on ? "QLineEdit { background: white; }" : "QLineEdit { background: palette(button); }");
            e->clear();
        }
        if (!on) continue;
        put(brut_[std::size_t(m)], month.v[Tb]);
        put(base_[std::size_t(m)], month.v[VenitNet]);
        put(tax_[std::size_t(m)], month.v[Impozit]);
    }
    // the stored 1 to 7 on its choice; none otherwise
    QButtonGroup* group = choices_[0]->group();
    group->setExclusive(false);
    for (QRadioButton* b : choices_) b->setChecked(false);
    group->setExclusive(true);
    if (person->tipvenitff2 && *person->tipvenitff2 >= 1 && *person->tipvenitff2 <= 7)
        choices_[std::size_t(*person->tipvenitff2 - 1)]->setChecked(true);
}

int TfActualizareFisaFiscala2::ShowFor(long long idpers)
{
    load(idpers);
    for (int m = 0; m < 12; ++m)
        if (worked_[std::size_t(m)]) {
            brut_[std::size_t(m)]->setFocus();
            break;
        }
    return exec();
}

void TfActualizareFisaFiscala2::recomputeTaxes()
{
    for (int m = 0; m < 12; ++m)
        if (worked_[std::size_t(m)]) put(tax_[std::size_t(m)], AutoTax(number(base_[std::size_t(m)]), percent_));
}

bool TfActualizareFisaFiscala2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && calcimp->isChecked())
        for (int m = 0; m < 12; ++m)
            if (watched == brut_[std::size_t(m)] || watched == base_[std::size_t(m)]) {
                recomputeTaxes();
                break;
            }
    return BaseDialog::eventFilter(watched, event);
}

void TfActualizareFisaFiscala2::accept()
{
    FiscalSheet s = sheet_;
    for (int m = 0; m < 12; ++m) {
        if (!worked_[std::size_t(m)]) continue;
        SheetMonth& month = s.months[std::size_t(m)];
        month.v[Tb] = number(brut_[std::size_t(m)]);
        month.v[VenitNet] = number(base_[std::size_t(m)]);
        month.v[Impozit] = number(tax_[std::size_t(m)]);
    }
    std::optional<int> type;
    for (int k = 0; k < 7; ++k)
        if (choices_[std::size_t(k)]->isChecked()) type = k + 1;
    if (write([&] { SaveFiscalSheet(dm_, s, SheetKind::OutsideBaseFunction, worked_, type); }, [&] { load(s.idpers); }))
        BaseDialog::accept();
}

} // namespace rr::declarations::taxcards
