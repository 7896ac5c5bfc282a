#include "declarations/insurance/ui/TfSanatate.h"

#include "ui_TfSanatate.h"

#include "declarations/insurance/HealthAnnexes.h"
#include "declarations/insurance/HealthContract.h"
#include "declarations/insurance/HealthDeclaration.h"
#include "declarations/insurance/ui/RectificationForms.h"

#include "declarations/DeclarationChecks.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace rr::declarations::insurance {

namespace {

const char* const kDeclarationName = "Declaratia de sanatate";

const char* const kWholeNumbers = "Introduceti doar valori intregi !!!";
const char* const kHeading = "Raportare casa de sanatate";

// The kinds of payment order: shown text and stored code; the last item has no code.
const std::pair<const char*, const char*> kOrderKinds[] = {{"Contributie sanatate angajator", "CU"},
                                                            {"Contributie sanatate angajati", "CA"},
                                                            {"Contributie concedii si indemnizatii", "CIM"},
                                                            {"", ""}};

std::optional<long long> WholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::string ShownDate(const std::string& iso)
{
    const std::optional<rr::data::Date> d = rr::data::parseDate(iso);
    if (!d) return iso;
    return QDate(d->year, d->month, d->day).toString("dd.MM.yyyy").toStdString();
}

// A typed date: "zz.ll.aaaa" or ISO; nothing when it is none.
std::optional<rr::data::Date> TypedDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return rr::data::Date{d.year(), d.month(), d.day()};
    }
    return std::nullopt;
}

} // namespace

struct TfSanatate::State {
    struct Order {
        long long id = 0;
        std::string nrop, dataop, valop, tippl;
    };
    std::optional<HealthRun> run;
    std::vector<HealthHouse> houses;
    std::vector<Order> orders;
};

TfSanatate::TfSanatate(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfSanatate>()), dm_(dm), state_(std::make_unique<State>())
{
    ui_->setupUi(this);
    setObjectName("fSanatate");
    dbg_case = ui_->dbg_case;
    dbg_ordine = ui_->dbg_ordine;
    dbl1 = ui_->dbl1;
    cb = ui_->cb;
    Edit1 = ui_->Edit1;
    Pcas = ui_->Pcas;
    Pcas1 = ui_->Pcas1;
    Pop = ui_->Pop;
    Pop1 = ui_->Pop1;
    Pbut = ui_->Pbut;
    DBEdit1 = ui_->DBEdit1;
    DBEdit2 = ui_->DBEdit2;
    DBEdit3 = ui_->DBEdit3;
    JvDBComboBox1 = ui_->JvDBComboBox1;
    DBEdit4 = ui_->DBEdit4;
    DBEdit5 = ui_->DBEdit5;
    DBEdit6 = ui_->DBEdit6;
    DBEdit7 = ui_->DBEdit7;
    DBCheckBox1 = ui_->DBCheckBox1;
    b1 = ui_->b1;
    j2 = ui_->j2;
    j3 = ui_->j3;
    j4 = ui_->j4;
    j5 = ui_->j5;
    j6 = ui_->j6;
    j7 = ui_->j7;
    j8 = ui_->j8;
    j9 = ui_->j9;
    j10 = ui_->j10;
    j11 = ui_->j11;
    j12 = ui_->j12;
    j13 = ui_->j13;
    JvXPButton1 = ui_->JvXPButton1;
    JvXPButton2 = ui_->JvXPButton2;
    JvXPButton3 = ui_->JvXPButton3;
    JvXPButton4 = ui_->JvXPButton4;
    JvXPButton5 = ui_->JvXPButton5;
    closeButton = ui_->close;

    for (const auto& [shown, code] : kOrderKinds) JvDBComboBox1->addItem(QString::fromUtf8(shown), QString::fromUtf8(code));
    dbg_case->setColumnCount(2);
    dbg_case->setHorizontalHeaderLabels({"Denumire", "Abreviere"});
    dbg_case->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    dbg_case->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    dbg_case->setWordWrap(false);
    dbg_case->verticalHeader()->hide();
    dbg_ordine->setColumnCount(3);
    dbg_ordine->setHorizontalHeaderLabels({"Numar", "Data", "Valoare"});
    dbg_ordine->horizontalHeader()->setStretchLastSection(true);
    dbg_ordine->verticalHeader()->hide();

    connect(b1, &QPushButton::clicked, this, [this] { b1Click(); });
    connect(j2, &QPushButton::clicked, this, [this] { j2Click(); });
    connect(j3, &QPushButton::clicked, this, [this] { j3Click(); });
    connect(j4, &QPushButton::clicked, this, [this] { j4Click(); });
    connect(j5, &QPushButton::clicked, this, [this] { j5Click(); });
    connect(j6, &QPushButton::clicked, this, [this] { j6Click(); });
    connect(j7, &QPushButton::clicked, this, [this] { j7Click(); });
    connect(j8, &QPushButton::clicked, this, [this] { j8Click(); });
    connect(j9, &QPushButton::clicked, this, [this] { j9Click(); });
    connect(j10, &QPushButton::clicked, this, [this] { j10Click(); });
    connect(j11, &QPushButton::clicked, this, [this] { j11Click(); });
    connect(j12, &QPushButton::clicked, this, [this] { j12Click(); });
    connect(j13, &QPushButton::clicked, this, [this] { j13Click(); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(JvXPButton4, &QPushButton::clicked, this, [this] { JvXPButton4Click(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(cb, &QCheckBox::clicked, this, [this] { cbClick(); });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { Edit1Exit(); });
    connect(dbg_case, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (loading_ || row < 0) return;
        loading_ = true;
        dbl1->setCurrentIndex(row);
        loading_ = false;
    });
    connect(dbl1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (loading_ || index < 0) return;
        loading_ = true;
        dbg_case->selectRow(index);
        loading_ = false;
    });
    for (QWidget* w : std::initializer_list<QWidget*>{dbg_case, dbg_ordine, dbl1, DBEdit1, DBEdit2, DBEdit3, JvDBComboBox1,
                                                      cb, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBCheckBox1})
        w->installEventFilter(this);
}

TfSanatate::~TfSanatate() = default;

const HealthRun* TfSanatate::lastRun() const
{
    return state_->run ? &*state_->run : nullptr;
}

long long TfSanatate::currentHouse() const
{
    const int row = dbg_case->currentRow();
    return row >= 0 && row < int(state_->houses.size()) ? state_->houses[std::size_t(row)].id : 0;
}

void TfSanatate::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] { FormShow(); });
}

void TfSanatate::FormShow()
{
    const bool visitor = rr::data::IsVisitor(dm_);
    const rr::data::Result r = dm_.db.execParams(
        "select coalesce(cciant, 0) from " + dm_.prefixSchema + "parametri where luna = $1 and anul = $2 order by id limit 1",
        {dm_.lunaCurenta, dm_.anulCurent});
    Edit1->setText(r.empty() ? QString("0") : QString::fromStdString(r.text(0, 0)));
    Edit1->setReadOnly(visitor);
    editingSums_ = false;
    editingOrder_ = -1;
    SetSumsEditMode(false);
    SetPaymentOrderEditMode(false);
    compute(true);
    loadHouses(0);
    loadOrders(0);
    dbg_case->setFocus();
}

long long TfSanatate::amountTyped()
{
    const std::optional<long long> v = WholeNumber(Edit1->text());
    if (v) return *v;
    rr::dialogs().error(kWholeNumbers);
    Edit1->setText("0");
    return 0;
}

void TfSanatate::Edit1Exit()
{
    if (!WholeNumber(Edit1->text())) {
        rr::dialogs().error(kWholeNumbers);
        Edit1->setText("0");
    }
}

bool TfSanatate::compute(bool recomputeHouseTotals)
{
    if (busy_) return false;
    const long long amount = amountTyped();
    setBusy(true);
    const bool ok = Guard([&] {
        state_->run = FillHealthAnnexes(dm_, cb->isChecked(), recomputeHouseTotals, amount, [this](const std::string& name) {
            // painted at once: no other event is handled while the run goes
            ui_->jvt->setText(QString::fromStdString(name));
            ui_->jvt->repaint();
        });
        AmountToRecover = amount;
    });
    ui_->jvt->setText(kHeading);
    setBusy(false);
    return ok;
}

void TfSanatate::setBusy(bool busy)
{
    busy_ = busy;
    const bool visitor = rr::data::IsVisitor(dm_);
    for (QPushButton* b : {b1, j3, j4, j5, j13, JvXPButton4}) b->setEnabled(!busy && !visitor);
    for (QPushButton* b : {j2, j6, closeButton, j7, j8, j9, j10, j11, j12, JvXPButton1, JvXPButton2, JvXPButton3})
        b->setEnabled(!busy);
    cb->setEnabled(!busy && !editingSums_ && editingOrder_ < 0);
}

void TfSanatate::loadHouses(long long select)
{
    const rr::data::Result r = dm_.db.exec("select id, denumire, abreviere, sdta, sdla, svta, svla, casigvirat, sediu from " +
                                           dm_.prefixSchema + "casesanatate order by denumire, id");
    loading_ = true;
    state_->houses.clear();
        dbg_case->setRowCount(r.rows());
    dbl1->clear();
    int at = r.rows() > 0 ? 0 : -1;
    const auto whole = [&](int i, int c) { return r.isNull(i, c) ? 0LL : std::stoll(r.text(i, c)); };
    for (int i = 0; i < r.rows(); ++i) {
        HealthHouse h;
        h.id = whole(i, 0);
        h.abreviere = r.text(i, 2);
        h.sdta = whole(i, 3);
        h.sdla = whole(i, 4);
        h.svta = whole(i, 5);
        h.svla = whole(i, 6);
        h.casigvirat = rr::data::isBooleanTrueText(r.text(i, 7));
        h.sediu = rr::data::isBooleanTrueText(r.text(i, 8));
        if (h.id == select) at = i;
        dbg_case->setItem(i, 0, ReadOnlyCell(r.text(i, 1)));
        dbg_case->setItem(i, 1, ReadOnlyCell(h.abreviere));
        dbl1->addItem(QString::fromStdString(r.text(i, 1)), QVariant::fromValue(h.id));
        state_->houses.push_back(std::move(h));
    }
    if (at >= 0) {
        dbg_case->selectRow(at);
        dbg_case->setCurrentCell(at, 0);
        dbl1->setCurrentIndex(at);
    }
    loading_ = false;
}

void TfSanatate::loadOrders(long long select)
{
    const rr::data::Result r = dm_.db.exec("select id, nrop, dataop, valop, tippl from " + dm_.prefixSchema +
                                           "opsanatate order by id");
    state_->orders.clear();
    dbg_ordine->setRowCount(r.rows());
    int at = r.rows() > 0 ? 0 : -1;
    for (int i = 0; i < r.rows(); ++i) {
        State::Order o{std::stoll(r.text(i, 0)), r.text(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4)};
        if (o.id == select) at = i;
        dbg_ordine->setItem(i, 0, ReadOnlyCell(o.nrop));
        dbg_ordine->setItem(i, 1, ReadOnlyCell(ShownDate(o.dataop)));
        dbg_ordine->setItem(i, 2, ReadOnlyCell(o.valop));
        dbg_ordine->item(i, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbg_ordine->item(i, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        state_->orders.push_back(std::move(o));
    }
    if (at >= 0) {
        dbg_ordine->selectRow(at);
        dbg_ordine->setCurrentCell(at, 0);
    }
}

// ---------------------------------------------------------------- the modes

void TfSanatate::SetSumsEditMode(bool on)
{
    editingSums_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{dbg_case, dbl1, cb, Edit1, b1, Pop, Pbut}) w->setEnabled(!on);
    if (rr::data::IsVisitor(dm_)) b1->setEnabled(false);
    Pcas1->setEnabled(on);
    if (on) DBEdit5->setFocus();
    else dbg_case->setFocus();
}

void TfSanatate::SetPaymentOrderEditMode(bool on)
{
    if (!on) editingOrder_ = -1;
    for (QWidget* w : std::initializer_list<QWidget*>{dbg_ordine, dbl1, cb, Edit1, j3, j4, j5, Pcas, Pbut}) w->setEnabled(!on);
    if (rr::data::IsVisitor(dm_))
        for (QPushButton* b : {j3, j4, j5}) b->setEnabled(false);
    Pop1->setEnabled(on);
    if (on) DBEdit1->setFocus();
    else dbg_ordine->setFocus();
}

void TfSanatate::b1Click()
{
    if (busy_ || rr::data::RefusedToVisitor(dm_)) return;
    const int row = dbg_case->currentRow();
    if (row < 0 || row >= int(state_->houses.size())) return;
    const HealthHouse& h = state_->houses[std::size_t(row)];
    DBEdit4->setText(QString::number(h.sdta));
    DBEdit5->setText(QString::number(h.sdla));
    DBEdit6->setText(QString::number(h.svta));
    DBEdit7->setText(QString::number(h.svla));
    DBCheckBox1->setChecked(h.casigvirat);
    SetSumsEditMode(true);
}

void TfSanatate::cancelSums()
{
    if (editingSums_) SetSumsEditMode(false);
}

void TfSanatate::j2Click()
{
    if (!editingSums_ || rr::data::RefusedToVisitor(dm_)) return;
    const int row = dbg_case->currentRow();
    if (row < 0 || row >= int(state_->houses.size())) return;
    long long v[4];
    QLineEdit* const edits[4] = {DBEdit4, DBEdit5, DBEdit6, DBEdit7};   // sdta, sdla, svta, svla
    for (int i = 0; i < 4; ++i) {
        const std::optional<long long> n = WholeNumber(edits[i]->text());
        if (!n) {
            rr::dialogs().error(kWholeNumbers);
            edits[i]->setFocus();
            return;
        }
        v[i] = *n;
    }
    const HealthHouse h = state_->houses[std::size_t(row)];
    const bool casigvirat = DBCheckBox1->isChecked();
    const std::string& p = dm_.prefixSchema;
    const bool saved = Guard([&] {
        rr::data::Transaction tx(dm_.db);
        dm_.db.execParams("update " + p + "casesanatate set sdta = $2, sdla = $3, svta = $4, svla = $5, casigvirat = $6 "
                          "where id = $1",
                          {h.id, v[0], v[1], v[2], v[3], casigvirat});
        // the house's row of annex 3c, when there is one, takes the sums
        dm_.db.execParams("update " + p + "a3c set sdla = $2, svta = $3, svt_asig = case when $4 then svt_asig else 0 end "
                          "where id = (select id from " + p + "a3c where cas_asig = $1 order by id limit 1)",
                          {h.abreviere, v[1] + v[0], v[3] + v[2], casigvirat});
        tx.commit();
    });
    if (!saved) return;   // the row stays in editing
    if (state_->run) {
        for (Row& r : state_->run->figures.a3c) {
            const auto it = r.find("cas_asig");
            if (it == r.end() || DeclarationValueText(it->second) != h.abreviere) continue;
            r["sdla"] = v[1] + v[0];
            r["svta"] = v[3] + v[2];
            if (!casigvirat) r["svt_asig"] = 0LL;
            break;
        }
    }
    Guard([this] { loadHouses(0); });
    SetSumsEditMode(false);
}

void TfSanatate::j3Click()
{
    if (busy_ || rr::data::RefusedToVisitor(dm_)) return;
    editingOrder_ = 0;
    DBEdit1->clear();
    DBEdit2->clear();
    DBEdit3->clear();
    JvDBComboBox1->setCurrentIndex(3);
    SetPaymentOrderEditMode(true);
}

void TfSanatate::j4Click()
{
    if (busy_ || rr::data::RefusedToVisitor(dm_)) return;
    const int row = dbg_ordine->currentRow();
    if (row < 0 || row >= int(state_->orders.size())) return;
    const State::Order& o = state_->orders[std::size_t(row)];
    editingOrder_ = o.id;
    DBEdit1->setText(QString::fromStdString(o.nrop));
    DBEdit2->setText(QString::fromStdString(ShownDate(o.dataop)));
    DBEdit3->setText(QString::fromStdString(o.valop));
    int kind = 3;
    for (int i = 0; i < 3; ++i)
        if (o.tippl == kOrderKinds[i].second) kind = i;
    JvDBComboBox1->setCurrentIndex(kind);
    SetPaymentOrderEditMode(true);
}

void TfSanatate::j5Click()
{
    if (busy_ || rr::data::RefusedToVisitor(dm_)) return;
    const int row = dbg_ordine->currentRow();
    if (row < 0 || row >= int(state_->orders.size())) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) return;
    const long long id = state_->orders[std::size_t(row)].id;
    Guard([&] {
        dm_.db.execParams("delete from " + dm_.prefixSchema + "opsanatate where id = $1", {id});
        loadOrders(0);
    });
}

void TfSanatate::cancelOrder()
{
    SetPaymentOrderEditMode(false);
}

void TfSanatate::j6Click()
{
    if (editingOrder_ < 0 || rr::data::RefusedToVisitor(dm_)) return;
    rr::data::Value date, value;
    if (!DBEdit2->text().trimmed().isEmpty()) {
        const std::optional<rr::data::Date> d = TypedDate(DBEdit2->text());
        if (!d) {
            rr::dialogs().error("Data OP nu este o data: " + DBEdit2->text().toStdString());
            DBEdit2->setFocus();
            return;
        }
        date = *d;
    }
    if (!DBEdit3->text().trimmed().isEmpty()) {
        const std::optional<rr::Decimal> v = rr::Decimal::parse(DBEdit3->text().trimmed().replace(',', '.').toStdString());
        if (!v) {
            rr::dialogs().error("Valoarea OP nu este un numar: " + DBEdit3->text().toStdString());
            DBEdit3->setFocus();
            return;
        }
        value = *v;
    }
    const QString code = JvDBComboBox1->currentData().toString();
    const rr::data::Value kind = code.isEmpty() ? rr::data::Value() : rr::data::Value(code.toStdString());
    const rr::data::Value number = DBEdit1->text().trimmed().isEmpty() ? rr::data::Value()
                                                                         : rr::data::Value(DBEdit1->text().trimmed().toStdString());
    long long id = editingOrder_;
    const bool saved = Guard([&] {
        const std::string& p = dm_.prefixSchema;
        if (id == 0)
            id = std::stoll(dm_.db.execParams("insert into " + p + "opsanatate (nrop, dataop, valop, tippl) values ($1, $2, "
                                              "$3, $4) returning id",
                                              {number, date, value, kind})
                                .text(0, 0));
        else
            dm_.db.execParams("update " + p + "opsanatate set nrop = $2, dataop = $3, valop = $4, tippl = $5 where id = $1",
                              {id, number, date, value, kind});
    });
    if (!saved) return;   // the order stays in editing
    SetPaymentOrderEditMode(false);
    Guard([&] { loadOrders(id); });
}

// ---------------------------------------------------------------- the computations and the files

void TfSanatate::cbClick()
{
    compute(false);
}

void TfSanatate::j13Click()
{
    if (busy_ || rr::data::RefusedToVisitor(dm_)) return;
    bool checked = false;
    Guard([&] { checked = ReviewMonthChecks(dm_, kDeclarationName); });
    if (!checked) return;
    const long long house = currentHouse();
    if (!compute(false) || !state_->run) return;
    Guard([&] { loadHouses(house); });
    const std::optional<std::string> folder = askFolder ? askFolder() : std::nullopt;
    if (!folder) return;
    try {
        SaveHealthFiles(*state_->run, house, templateFolder, *folder);
    } catch (const rr::data::DbError& e) {
        const std::string what = e.what();
        if (what.rfind("campul", 0) == 0 || what.rfind("Codul fiscal", 0) == 0) rr::dialogs().error(what, "Eroare");
        else rr::dialogs().error("Eroare la salvarea declaratiei !!!", "Eroare");
        return;
    } catch (const std::exception&) {
        rr::dialogs().error("Eroare la salvarea declaratiei !!!", "Eroare");
        return;
    }
    rr::dialogs().information("Salvare incheiata cu succes!");
}

// ---------------------------------------------------------------- the annexes

void TfSanatate::show(rr::preview::Report& report)
{
    if (preview) preview(report);
}

void TfSanatate::selectSeatHouse()
{
    for (std::size_t i = 0; i < state_->houses.size(); ++i)
        if (state_->houses[i].sediu) {
            dbg_case->selectRow(int(i));
            dbg_case->setCurrentCell(int(i), 0);
            return;
        }
}

void TfSanatate::j8Click()
{
    if (busy_ || !state_->run) return;
    Guard([this] {
        Tqa3a report(*state_->run, currentHouse(), ReadHealthPrintHead(dm_, *state_->run));
        show(report);
    });
}

void TfSanatate::j9Click()
{
    if (busy_ || !state_->run) return;
    Guard([this] {
        Tqa3b report(*state_->run, currentHouse(), ReadHealthPrintHead(dm_, *state_->run));
        show(report);
    });
}

void TfSanatate::j10Click()
{
    if (busy_ || !state_->run) return;
    const long long house = currentHouse();
    Guard([this] {
        Tqa3c report(*state_->run, ReadHealthPrintHead(dm_, *state_->run));
        show(report);
    });
    for (std::size_t i = 0; i < state_->houses.size(); ++i)
        if (state_->houses[i].id == house) dbg_case->setCurrentCell(int(i), 0);
}

void TfSanatate::j11Click()
{
    if (busy_) return;
    // computed again before every print, so line K and the lines after it agree
    if (!compute(false) || !state_->run) return;
    selectSeatHouse();
    Guard([this] {
        Tqcma1 report(*state_->run, ReadHealthPrintHead(dm_, *state_->run), AmountToRecover);
        show(report);
    });
}

void TfSanatate::j12Click()
{
    if (busy_ || !state_->run) return;
    selectSeatHouse();
    Guard([this] {
        Tqcma2 report(*state_->run, ReadHealthPrintHead(dm_, *state_->run));
        show(report);
    });
}

void TfSanatate::j7Click()
{
    if (busy_) return;
    j8Click();
    j9Click();
    j10Click();
    j11Click();
    j12Click();
}

// ---------------------------------------------------------------- the contract

void TfSanatate::JvXPButton1Click()
{
    if (busy_) return;
    const long long house = currentHouse();
    if (house == 0) return;
    Guard([&] {
        const ContractParties parties = ReadContractParties(dm_, house);
        TqContractSanatate report;
        report.load(FillContract(ReadContractTemplate(templateFolder, "CONTRACT_DE_ASIGURARI.rtf"), parties));
        show(report);
    });
}

void TfSanatate::JvXPButton2Click()
{
    if (busy_ || !state_->run) return;
    const long long house = currentHouse();
    if (house == 0) return;
    Guard([&] {
        const ContractParties parties = ReadContractParties(dm_, house);
        TqrAnexa1 report(*state_->run, house,
                         FillContractAnnex(ReadContractTemplate(templateFolder, "Anexa1.rtf"), parties, shortDateFormat));
        show(report);
    });
}

void TfSanatate::JvXPButton3Click()
{
    if (busy_ || !state_->run) return;
    const long long house = currentHouse();
    if (house == 0) return;
    Guard([&] {
        const ContractParties parties = ReadContractParties(dm_, house);
        TqrAnexa2 report(*state_->run, house,
                         FillContractAnnex(ReadContractTemplate(templateFolder, "Anexa2.rtf"), parties, shortDateFormat));
        show(report);
    });
}

void TfSanatate::JvXPButton4Click()
{
    if (busy_ || rr::data::RefusedToVisitor(dm_) || !state_->run) return;
    const long long house = currentHouse();
    if (house == 0) return;
    std::optional<ContractParties> parties;
    if (!Guard([&] { parties = ReadContractParties(dm_, house); })) return;
    const std::optional<std::string> folder = askFolder ? askFolder() : std::nullopt;
    if (!folder) return;   // nothing written, the templates untouched
    try {
        SaveContractFiles(*state_->run, *parties, templateFolder, *folder);
    } catch (const rr::data::DbError& e) {
        const std::string what = e.what();
        if (what.rfind("Codul fiscal", 0) == 0) rr::dialogs().error(what, "Eroare");
        else rr::dialogs().error("Eroare la salvarea declaratiei !!!", "Eroare");
        return;
    } catch (const std::exception&) {
        rr::dialogs().error("Eroare la salvarea declaratiei !!!", "Eroare");
        return;
    }
    for (std::size_t i = 0; i < state_->houses.size(); ++i)
        if (state_->houses[i].id == house) dbg_case->setCurrentCell(int(i), 0);
    rr::dialogs().information("Salvare incheiata cu succes!");
}

// ---------------------------------------------------------------- keys and closing

bool TfSanatate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg_case && enter) {
        b1Click();
        return true;
    }
    if (watched == dbg_ordine) {
        if (key == Qt::Key_Insert) j3Click();
        else if (enter) j4Click();
        else if (key == Qt::Key_Delete) j5Click();
        else return BaseDialog::eventFilter(watched, event);
        return true;
    }
    if (watched == dbl1 && enter) {
        j7->setFocus();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (watched == DBEdit4 || watched == DBEdit5 || watched == DBEdit6 || watched == DBEdit7 || watched == DBCheckBox1) {
            cancelSums();
            return true;
        }
        if (watched == DBEdit1 || watched == DBEdit2 || watched == DBEdit3 || watched == JvDBComboBox1 || watched == cb) {
            cancelOrder();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfSanatate::done(int result)
{
    if (busy_) return;   // a run goes: the form stays
    Guard([this] {
        if (!rr::data::IsVisitor(dm_)) {
            AmountToRecover = amountTyped();
            dm_.db.execParams("update " + dm_.prefixSchema + "parametri set cciant = $3 where luna = $1 and anul = $2",
                              {dm_.lunaCurenta, dm_.anulCurent, AmountToRecover});
        }
        for (const char* t : {"tabela_an1", "tabela_an2"})
            if (dm_.db.exec(std::string("select to_regclass('pg_temp.") + t + "') is not null").text(0, 0) == "t")
                dm_.db.exec(std::string("drop table ") + t);
    });
    BaseDialog::done(result);
}

} // namespace rr::declarations::insurance
