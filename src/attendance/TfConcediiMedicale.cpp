#include "attendance/TfConcediiMedicale.h"

#include "ui_TfConcediiMedicale.h"

#include "attendance/SickLeave.h"
#include "attendance/TfCertificatInitial.h"
#include "attendance/TfSelCoduriBoli.h"
#include "controls/DbControls.h"
#include "data/Tdm.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <charconv>

namespace rr::attendance {

using rr::Decimal;
using rr::data::Value;

namespace {

const char* const kCodes[] = {"01", "02", "03", "04", "05", "51", "06", "07", "08",
                              "09", "91", "10", "11", "12", "13", "14", "15", "16"};

constexpr const char* kInfectiousCodeNeeded = "Atentie !!! Trebuie introdus cod boala infecto-contagioasa";
constexpr const char* kCodeNotANumber = "Codul de indemnizatie trebuie sa fie un numar!";
constexpr const char* kNotTheWorkingMonth =
    "Eroare!\n\rLuna sau anul de inceput al certificatului nu corespund cu luana de lucru!";
constexpr const char* kAverageNotANumber = "Eroare!!!\n\rMedia zilnica nu pot fi convertita in numar";
constexpr const char* kDaysNotANumber = "Eroare!!!\n\rZilele cotizate nu pot fi convertite in numar";
constexpr const char* kSplitDoesNotAddUp = "Zilele pe platitori nu insumeaza numarul de zile al certificatului!";
constexpr const char* kPeriodIncomplete = "Sagiul de cotizare incomplet!!!";
constexpr const char* kNoBaseMonths =
    "Fara luni in baza de calcul: introduceti cele 6 luni de cotizare (butonul \"Stagiu de cotizare...\")";
constexpr const char* kTypeTheBaseMonths =
    "Certificatul nu are baza de calcul: lunile de cotizare dinaintea concediului nu sunt introduse si "
    "indemnizatia ar fi 0 lei.\n\nIntroduceti cele 6 luni ale bazei de calcul (zilele si venitul fiecarei luni, "
    "si cele de la angajatorul anterior)?\n\nDa deschide fereastra \"Baza calcul concedii medicale\".";
constexpr const char* kStillNoBase =
    "Baza de calcul nu are luni de cotizare: indemnizatia nu a fost calculata.\n"
    "Introduceti lunile cu \"Stagiu de cotizare...\" sau media zilnica a lunii.";

// StrToIntOrZero: an empty text gives 0; nullopt for a text that is not a whole number.
std::optional<int> wholeOrZero(const std::string& text)
{
    std::string t = text;
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    if (t.empty()) return 0;
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

bool isOneOf(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

const QDate kNoDate(1900, 1, 1);

DaySplit daysOf(rr::data::Dataset& t);

// The separators a clerk types between the parts of a date: "16/2/2026", "16.02.2026",
// "16-02-2026" all mean the same.
bool isDateSeparator(const QString& typed) { return typed == "/" || typed == "." || typed == "-" || typed == ","; }

// A separator typed ("16/2/2026") right after the date edit moved on to the next part by itself
// (a day of two digits, a month that cannot take a second digit) would skip that part: it is
// swallowed, so the date comes out as typed.
bool separatorAfterAdvance(QDateEdit& date, const QKeyEvent& key)
{
    if (!isDateSeparator(key.text())) return false;
    auto* line = date.findChild<QLineEdit*>();
    if (!line) return false;
    const int at = line->cursorPosition();
    const QString text = line->text();
    return at > 0 && at <= text.size() && text.at(at - 1) == '/';
}

// A digit typed into the day of a date edit that the month on show cannot hold (a "3" or a "31"
// over a February date) would be cut short and run on into the month ("31/1" would give 3/1):
// the month on show moves first to the nearest one of its year that holds the day, the day's
// text and the cursor left as they were, so the day typed waits for the month typed after it.
// The edit's own date change is not the clerk's, so `quiet` keeps it from the row.
void makeRoomForTypedDay(QDateEdit& date, const QKeyEvent& key, bool& quiet)
{
    const QString typed = key.text();
    if (typed.size() != 1 || !typed.at(0).isDigit() || date.currentSection() != QDateTimeEdit::DaySection) return;
    auto* line = date.findChild<QLineEdit*>();
    if (!line) return;
    const QString text = line->text();
    const int dayEnd = text.indexOf('/');
    if (dayEnd <= 0) return;
    const int at = line->cursorPosition();
    const bool replacing = line->hasSelectedText() && line->selectionStart() == 0;
    // the day as it stands after the key, and the least days its month must hold
    const int digit = typed.at(0).digitValue();
    int needed = 0;
    if (replacing || at == 0) needed = digit * 10 <= 31 ? digit * 10 : digit;   // a first digit waits for a second
    else if (at == 1 && at < dayEnd + 1) needed = text.left(1).toInt() * 10 + digit;
    else return;
    const QDate shown = date.date();
    if (!shown.isValid() || needed <= shown.daysInMonth() || needed > 31) return;
    for (int step = 1; step < 12; ++step)
        for (int month : {shown.month() + step, shown.month() - step}) {
            if (month < 1 || month > 12) continue;
            const QDate room(shown.year(), month, shown.day());
            if (!room.isValid() || room.daysInMonth() < needed) continue;
            const int start = line->selectionStart(), length = line->selectedText().size();
            quiet = true;
            date.setDate(room);
            quiet = false;
            if (length > 0) line->setSelection(start, length);
            else line->setCursorPosition(at);
            return;
        }
}

} // namespace

TfConcediiMedicale::TfConcediiMedicale(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfConcediiMedicale>())
{
    setObjectName("fConcediiMedicale");
    ui_->setupUi(this);
    for (const char* c : kCodes) ui_->cb1->addItem(c);
    for (QDateEdit* d : {ui_->data1, ui_->JvDBDateTimePicker1, ui_->JvDBDateTimePicker2}) {
        d->setMinimumDate(kNoDate);
        d->setSpecialValueText(" ");
    }
    ui_->dbcb1->setEnabled(false);
    ui_->DBEdit5->setEnabled(false);
    ui_->Label15->setStyleSheet("color: red; font-weight: bold;");
    ui_->Label15->setVisible(false);
    ui_->bStagiu->setVisible(false);
    ui_->bStagiu->setToolTip("Baza calcul concedii medicale: lunile de cotizare (si cele de la angajatorul anterior)");
    ui_->splitWarning->setStyleSheet("color: red;");
    for (QLabel* l : {ui_->Label13, ui_->mzl}) {
        l->setStyleSheet("color: blue; text-decoration: underline;");
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    ui_->mzl->setVisible(false);
    for (QLineEdit* e : {ui_->DBEdit9, ui_->DBEdit10, ui_->DBEdit13, ui_->DBEdit11}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(0xEB, 0xEB, 0xEB));   // 15461355
        e->setPalette(p);
    }
    ui_->DBEdit4->setToolTip("Primele 5 zile suportate de unitate; Pentru accidente de munca primele 3 zile suportate de unitate ");
    ui_->DBEdit17->setToolTip("Prima zi a certificatului, neplatita (certificatele de la 1 februarie 2026)");
    ui_->cbSpitalizare->setToolTip("Certificatul arata spitalizare continua sau de zi, ori un bolnav inclus intr-un "
                                   "program national de sanatate: prima zi nu se diminueaza");
    bindControls();

    connect(ui_->j1, &QPushButton::clicked, this, [this] {
        // without a split yet (days typed by hand, say) the proposal first
        if (daysOf(dm_.tConcediiMedicale).total() == 0) proposeSplit();
        // never 0 lei without a word: without a base the months are asked for first
        if (!BaseForAmounts()) return;
        ComputeAmounts();
    });
    connect(ui_->Button1, &QPushButton::clicked, this, &TfConcediiMedicale::Confirm);
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { done(2); });
    connect(ui_->jx1, &QPushButton::clicked, this, [this] { PickDiseaseCode(true); });
    connect(ui_->jx2, &QPushButton::clicked, this, [this] { PickDiseaseCode(false); });
    connect(ui_->jb, &QPushButton::clicked, this, &TfConcediiMedicale::ShowInitialCertificate);
    connect(ui_->icb, &QCheckBox::clicked, this, [this] {
        updateInitialButton();
        // the checkbox writes its column after its own click handler: the period is read next
        QTimer::singleShot(0, this, [this] { periodChanged(); });
    });
    // hospital or a national health programme: the first day paid, so another split
    connect(ui_->cbSpitalizare, &QCheckBox::clicked, this, [this] { QTimer::singleShot(0, this, [this] { periodChanged(); }); });
    connect(ui_->bStagiu, &QPushButton::clicked, this, &TfConcediiMedicale::ShowSickPayBase);
    // The clerk's own split stays once typed; the days typed by hand are split as the dates'.
    for (QLineEdit* e : {ui_->DBEdit3, ui_->DBEdit7, ui_->DBEdit17, ui_->DBEdit12, ui_->DBEdit8})
        connect(e, &QLineEdit::textEdited, this, [this] {
            splitEdited_ = true;
            QTimer::singleShot(0, this, [this] { updateSplitWarning(); });
        });
    connect(ui_->DBEdit4, &QLineEdit::textEdited, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!splitEdited_) proposeSplit();
            updateSplitWarning();
        });
    });
    connect(ui_->dbcb1, &QCheckBox::clicked, this, [this] { updateInitialButton(); });
    connect(ui_->cb1, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        auto& t = dm_.tConcediiMedicale;
        if (loading_ || !t.active() || !t.isEditing()) return;
        t.field("cod") = Value(text.trimmed().toStdString());
        periodChanged();
    });
    for (QDateEdit* d : {ui_->data1, ui_->JvDBDateTimePicker1, ui_->JvDBDateTimePicker2}) {
        const char* column = d == ui_->data1 ? "dela" : d == ui_->JvDBDateTimePicker1 ? "data_acord" : "panala";
        connect(d, &QDateEdit::dateChanged, this, [this, column](const QDate& v) {
            auto& t = dm_.tConcediiMedicale;
            if (loading_ || !t.active() || !t.isEditing()) return;
            if (v == kNoDate) t.field(column) = Value();
            else t.field(column) = Value(rr::data::Date{v.year(), v.month(), v.day()});
            if (std::string(column) != "data_acord") periodChanged();
        });
    }
}

TfConcediiMedicale::~TfConcediiMedicale() = default;

void TfConcediiMedicale::bindControls()
{
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit2, "serie"},        {ui_->DBEdit1, "numar"},      {ui_->DBEdit16, "cod_diagnostic"},
        {ui_->DBEdit14, "codurgent"},   {ui_->DBEdit15, "codcontag"}, {ui_->DBEdit5, "cnp_copil"},
        {ui_->DBEdit4, "nrzile"},       {ui_->DBEdit6, "nr_aviz"},    {ui_->emc, "medie"},
        {ui_->DBEdit3, "zilecmu"},      {ui_->DBEdit9, "sumacmu"},    {ui_->DBEdit7, "zilecma"},
        {ui_->DBEdit10, "sumacma"},     {ui_->DBEdit17, "zilecmneplatit"}, {ui_->DBEdit12, "zilecmru"},
        {ui_->DBEdit13, "sumacmru"},    {ui_->DBEdit8, "zilecmr"},    {ui_->DBEdit11, "sumacmr"}};
    for (auto [e, column] : edits) {
        e->SetDataSource(&dm_.sConcediiMedicale);
        e->SetDataField(column);
        e->installEventFilter(this);
    }
    const std::pair<rr::controls::DbCheckBox*, const char*> checks[] = {
        {ui_->dbcb1, "cu80"}, {ui_->icb, "initial"}, {ui_->DBCheckBox1, "cas_vontar"}, {ui_->dal, "dinaltaluna"},
        {ui_->cbSpitalizare, "spitalizare_pns"}};
    for (auto [c, column] : checks) {
        c->SetDataSource(&dm_.sConcediiMedicale);
        c->SetDataField(column);
        c->installEventFilter(this);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->cb1, ui_->data1, ui_->JvDBDateTimePicker1,
                                                      ui_->JvDBDateTimePicker2, ui_->jb, ui_->jx1, ui_->jx2})
        w->installEventFilter(this);
    // the clicks into a date's text
    for (QDateEdit* d : {ui_->data1, ui_->JvDBDateTimePicker1, ui_->JvDBDateTimePicker2})
        if (auto* line = d->findChild<QLineEdit*>()) line->installEventFilter(this);
}

void TfConcediiMedicale::loadDates()
{
    auto& t = dm_.tConcediiMedicale;
    loading_ = true;
    for (QDateEdit* d : {ui_->data1, ui_->JvDBDateTimePicker1, ui_->JvDBDateTimePicker2}) {
        const char* column = d == ui_->data1 ? "dela" : d == ui_->JvDBDateTimePicker1 ? "data_acord" : "panala";
        const auto f = t.field(column);
        if (f.isNull()) {
            d->setDate(kNoDate);
        } else {
            const auto v = f.asDate();
            d->setDate(QDate(v.year, v.month, v.day));
        }
    }
    ui_->cb1->setEditText(QString::fromStdString(t.field("cod").asString()));
    loading_ = false;
}

std::string TfConcediiMedicale::codeText() const { return ui_->cb1->currentText().trimmed().toStdString(); }

int TfConcediiMedicale::codeNumber(bool* ok) const
{
    const auto v = wholeOrZero(codeText());
    if (ok) *ok = v.has_value();
    return v.value_or(1);
}

namespace {

CertificateFacts factsOf(rr::data::Dataset& t, const std::string& cod)
{
    CertificateFacts c;
    c.id = t.field("id").asLargeInt();
    c.idpers = t.field("idpers").asLargeInt();
    c.cod = cod;
    c.cu80 = t.field("cu80").asBoolean();
    c.initial = t.field("initial").asBoolean();
    c.seriei = t.field("seriei").asString();
    c.numari = t.field("numari").asString();
    c.dela = t.field("dela").asDate();
    c.panala = t.field("panala").asDate();
    c.spitalizare = t.field("spitalizare_pns").asBoolean();
    try {
        c.nrzile = t.field("nrzile").asInteger();
    } catch (const std::exception&) {
        c.nrzile = 0;
    }
    return c;
}

int dayField(rr::data::Dataset& t, const char* column)
{
    try {
        return t.field(column).asInteger();
    } catch (const std::exception&) {
        return 0;
    }
}

DaySplit daysOf(rr::data::Dataset& t)
{
    return {dayField(t, "zilecmneplatit"), dayField(t, "zilecmu"), dayField(t, "zilecma"), dayField(t, "zilecmru"),
            dayField(t, "zilecmr")};
}

} // namespace

void TfConcediiMedicale::showEvent(QShowEvent* event)
{
    rr::BaseDialog::showEvent(event);
    auto& t = dm_.tConcediiMedicale;
    if (initialWindow) initialWindow->medieInitial = Decimal();
    esteAfisat = 1;
    ui_->DBCheckBox1->setEnabled(dm_.anulCurent < 2020);
    const long long idpers = t.field("idpers").asLargeInt();
    if (dm_.tPersonal.active()) dm_.tPersonal.locate("id", {idpers});
    dm_.RemoveDuplicateBases();
    dm_.CheckBaseContinuity();

    ui_->panel->setEnabled(true);
    // The average of the months before the month the leave starts in, read from the rolling
    // base as it is.
    refreshBase(true);
    // A stored split other than the proposal for the stored period is the clerk's own.
    const DaySplit stored = daysOf(t);
    splitEdited_ = stored.total() != 0 && IsCalendarDate(t.field("dela").asDate()) &&
                   stored != ProposeSplit(dm_, factsOf(t, t.field("cod").asString()));
    loadDates();
    updateAverageLabels();
    updateSplitWarning();
    ShowMonthAverageLink();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->DBEdit14, ui_->DBEdit15, ui_->jx1, ui_->jx2}) w->setEnabled(false);
    const bool otherMonth = t.field("dinaltaluna").asBoolean();
    ui_->mc->setVisible(otherMonth);
    ui_->emc->setVisible(otherMonth);
    QRadioButton* places[] = {ui_->loc0, ui_->loc1, ui_->loc2, ui_->loc3};
    const int place = std::clamp(t.field("loc_pres").asInteger(), 1, 4);
    places[place - 1]->setChecked(true);
    updateInitialButton();
    ui_->DBEdit1->setFocus();
    QTimer::singleShot(0, this, [this] { ui_->DBEdit2->setFocus(); });
}

void TfConcediiMedicale::done(int result)
{
    esteAfisat = 0;
    rr::BaseDialog::done(result);
}

void TfConcediiMedicale::updateAverageLabels()
{
    auto& t = dm_.tConcediiMedicale;
    ui_->DBText1->setText(QString::fromStdString(t.field("baza_calc").asString()));
    ui_->DBText2->setText(QString::fromStdString(t.field("zi_bz_calc").asString()));
    ui_->DBText3->setText(QString::fromStdString(t.field("medie").asString()));
    bool missing = medieCalcul == Decimal();
    if (!missing && NeedsContributionPeriod(codeText())) {
        auto dela = t.field("dela").asDate();
        if (IsCalendarDate(dela)) missing = !ContributionPeriodComplete(dm_, t.field("idpers").asLargeInt(), dela.month, dela.year);
    }
    if (medieCalcul != Decimal()) {
        ui_->Label13->setText("Media zilnica curenta este: " + QString::fromStdString(medieCalcul.toString()));
        ui_->Label13->setVisible(true);
    } else {
        ui_->Label13->setVisible(false);
    }
    // Without any base month (a new installation, a new hire) the clerk is told to type them.
    ui_->Label15->setText(medieCalcul == Decimal() ? kNoBaseMonths : kPeriodIncomplete);
    ui_->Label15->setVisible(missing);
    // without base months (a new hire, say) the base window is offered, where the months of
    // the previous employer go
    ui_->bStagiu->setVisible(missing);
}

void TfConcediiMedicale::updateInitialButton() { ui_->jb->setEnabled(!ui_->icb->isChecked()); }

void TfConcediiMedicale::ShowMonthAverageLink()
{
    // For the codes paid without the contribution period, a person hired this month whose
    // base held nothing when the window opened.
    auto& t = dm_.tConcediiMedicale;
    const bool shown = t.active() && isOneOf(codeNumber(), {5, 6, 12, 14, 15, 16, 51}) && bazaLaDeschidere == 0 &&
                       dm_.HiredThisMonth(int(t.field("idpers").asLargeInt()));
    ui_->mzl->setVisible(shown);
}

void TfConcediiMedicale::MonthAverageDialog()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || !t.isEditing()) return;
    rr::preview::TfAltaIntrebare* question = questionDialog ? questionDialog : rr::preview::fAltaIntrebare;
    if (!question) return;
    const bool inWorkingMonth = !t.field("dela").isNull() && t.field("dela").asDate().month == dm_.lunaCurenta &&
                                t.field("dela").asDate().year == dm_.anulCurent;
    if (!inWorkingMonth) {
        rr::dialogs().error(kNotTheWorkingMonth);
        return;
    }
    // the daily rate of the pay line over the working days before the certificate
    auto& line = dm_.qSalarizare;
    long long tarifar = 0;
    if (line.active() && !line.isEmpty() && line.field("idpers").asLargeInt() == t.field("idpers").asLargeInt() &&
        !line.field("tarifar").isNull())
        tarifar = line.field("tarifar").asDecimal().raw() / Decimal::kOne;
    // the proposal's base stays with the question: the window's state changes only with answers
    // that were read
    const MonthAverageProposal proposal = ProposeMonthAverage(dm_, tarifar, t.field("dela").asDate().day);

    question->clearItems();
    question->setWindowTitle("Introducere zile si sume");
    question->def->setText("Introduceti media zilnica si \n\rzilele efectiv lucrate inainte de concediu medical");
    question->def->show();
    question->TXTLabel->setText("Medie zilnica");
    question->TXTLabel->show();
    question->TXT->setText(QString::fromStdString(proposal.medie.toString()));
    question->TXT->show();
    question->TXT2Label->setText("Zile cotizate");
    question->TXT2Label->show();
    question->TXT2->setText(QString::number(proposal.days));
    question->TXT2->show();
    if (rr::ShowFormModal(*question) != rr::preview::TfAltaIntrebare::kOk) return;

    const auto average = AverageAnswer(question->valoareTXT.toStdString());
    if (!average) {
        rr::dialogs().error(kAverageNotANumber);
        return;
    }
    const auto days = DaysAnswer(question->valoareTXT2.toStdString());
    if (!days) {
        rr::dialogs().error(kDaysNotANumber);
        return;
    }
    if (!t.isEditing()) return;
    bazaCalcul = BaseOfDays(*days, *average);
    t.field("baza_calc") = Value(bazaCalcul);
    t.field("zi_bz_calc") = Value(*days);
    t.field("medie") = Value(*average);
    medieCalcul = *average;
    zileBaza = *days;
    updateAverageLabels();
}

void TfConcediiMedicale::SetRateByCode()
{
    procentIndemnizatie = Decimal();
    auto& t = dm_.tConcediiMedicale;
    bool ok = false;
    codeNumber(&ok);
    if (!ok) throw std::runtime_error(kCodeNotANumber);
    CertificateFacts c = factsOf(t, codeText());
    if (!IsCalendarDate(c.dela)) return;
    if (!IsCalendarDate(c.panala)) c.panala = c.dela;
    const CertificateRules rules = RulesOf(dm_, c);
    procentIndemnizatie = Decimal::fromRaw(rules.percent.raw() / 100);
}

bool TfConcediiMedicale::ComputeAmounts()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || !t.isEditing()) return false;
    const DaySplit days = daysOf(t);
    if (!PayerDaysWithin(days, dayField(t, "nrzile"))) return false;
    try {
        SetRateByCode();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return false;
    }
    const Decimal average = averageForAmounts();
    const Amounts a = AmountsOf(dm_, days, average, Decimal::fromRaw(procentIndemnizatie.raw() * 100));
    t.field("sumacmu") = Value(a.employer);
    t.field("sumacma") = Value(a.fund);
    t.field("sumacmru") = Value(a.accidentEmployer);
    t.field("sumacmr") = Value(a.accidentFund);
    return true;
}

void TfConcediiMedicale::CodeLeft()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->dbcb1, ui_->DBEdit14, ui_->jx1, ui_->DBEdit15, ui_->jx2, ui_->DBEdit5})
        w->setEnabled(false);
    const int code = codeNumber();
    if (isOneOf(code, {5, 7, 12, 14, 51})) {
        ui_->DBEdit15->setEnabled(true);
        ui_->jx2->setEnabled(true);
        ui_->DBEdit16->setFocus();
    } else if (isOneOf(code, {2, 3, 4})) {
        ui_->dbcb1->setEnabled(true);
        ui_->dbcb1->setFocus();
    } else if (code == 6) {
        ui_->DBEdit14->setEnabled(true);
        ui_->jx1->setEnabled(true);
        ui_->DBEdit16->setFocus();
    } else if (isOneOf(code, {9, 91})) {
        ui_->DBEdit5->setEnabled(true);
        ui_->DBEdit16->setFocus();
    }
    ShowMonthAverageLink();
    updateAverageLabels();
}

void TfConcediiMedicale::proposeSplit()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || !t.isEditing()) return;
    const CertificateFacts c = factsOf(t, codeText());
    if (!IsCalendarDate(c.dela)) return;
    const DaySplit d = ProposeSplit(dm_, c);
    t.field("zilecmneplatit") = Value(d.unpaid);
    t.field("zilecmu") = Value(d.employer);
    t.field("zilecma") = Value(d.fund);
    t.field("zilecmru") = Value(d.accidentEmployer);
    t.field("zilecmr") = Value(d.accidentFund);
}

void TfConcediiMedicale::updateSplitWarning()
{
    auto& t = dm_.tConcediiMedicale;
    const bool wrong = t.active() && splitEdited_ && !PayerDaysAddUp(daysOf(t), dayField(t, "nrzile"));
    ui_->splitWarning->setText(wrong ? kSplitDoesNotAddUp : "");
}

void TfConcediiMedicale::refreshBase(bool atShow)
{
    auto& t = dm_.tConcediiMedicale;
    const long long idpers = t.field("idpers").asLargeInt();
    auto dela = t.field("dela").asDate();
    if (!IsCalendarDate(dela)) dela = {dm_.anulCurent, dm_.lunaCurenta, 1};
    const AverageBase base = AverageBefore(dm_, idpers, dela.month, dela.year);
    medieCalcul = base.medie;
    bazaCalcul = base.baza;
    zileBaza = base.zile;
    if (atShow) bazaLaDeschidere = bazaCalcul;
    if (!t.field("initial").asBoolean()) return;
    const int code = codeNumber();
    if (isOneOf(code, {5, 6, 12, 14, 15, 16, 51}) && dm_.HiredThisMonth(int(idpers)) && bazaCalcul == 0) {
        // the month average the clerk gave for a person hired this month
        bazaCalcul = t.field("baza_calc").asLargeInt();
        zileBaza = t.field("zi_bz_calc").asLargeInt();
        medieCalcul = RoundAverage(dm_, t.field("medie").asString());
    }
    if (t.isEditing()) {
        t.field("baza_calc") = Value(bazaCalcul);
        t.field("zi_bz_calc") = Value(zileBaza);
        t.field("medie") = Value(medieCalcul);
    }
}

void TfConcediiMedicale::periodChanged()
{
    auto& t = dm_.tConcediiMedicale;
    if (loading_ || !isVisible() || !t.active() || !t.isEditing()) return;
    const auto d1 = t.field("dela").isNull() ? std::nullopt : std::optional(t.field("dela").asDate());
    const auto d2 = t.field("panala").isNull() ? std::nullopt : std::optional(t.field("panala").asDate());
    // Counted whenever the period may be entered; told only when the end date is left or the
    // certificate confirmed, so a start typed before the end raises nothing.
    if (!CheckCertificatePeriod(d1, d2)) {
        t.field("nrzile") = Value(CertificateWorkingDays(dm_, *d1, *d2));
        const bool otherMonth = d2->month != dm_.lunaCurenta || d2->year != dm_.anulCurent;
        t.field("dinaltaluna") = Value(otherMonth);
        ui_->mc->setVisible(otherMonth);
        ui_->emc->setVisible(otherMonth);
    }
    // The base of the month the leave starts in, whatever month it is entered in.
    refreshBase(false);
    if (!splitEdited_) proposeSplit();
    updateAverageLabels();
    updateSplitWarning();
}

bool TfConcediiMedicale::EndDateLeft()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || !t.isEditing()) return true;
    const auto d1 = t.field("dela").isNull() ? std::nullopt : std::optional(t.field("dela").asDate());
    const auto d2 = t.field("panala").isNull() ? std::nullopt : std::optional(t.field("panala").asDate());
    if (auto refused = CheckCertificatePeriod(d1, d2)) {
        rr::dialogs().error(*refused);
        return false;
    }
    periodChanged();
    return true;
}

void TfConcediiMedicale::GrantDateLeft()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || !t.isEditing()) return;
    t.field("cas_vontar") = Value(false);
    if (t.field("data_acord").isNull()) return;
    const auto g = t.field("data_acord").asDate();
    const int code = codeNumber();
    const rr::data::Date from{2017, 12, 31};
    if (isOneOf(code, {1, 5, 6, 7, 12, 13, 14})) t.field("cas_vontar") = Value(g > from && g <= rr::data::Date{2018, 6, 30});
    else if (isOneOf(code, {8, 9, 16})) t.field("cas_vontar") = Value(g > from && g <= rr::data::Date{2018, 9, 30});
}

void TfConcediiMedicale::fillBaseMonths()
{
    auto& t = dm_.tConcediiMedicale;
    auto dela = t.field("dela").asDate();
    if (!IsCalendarDate(dela)) return;
    const auto months = RecordMonthsBefore(dm_, t.field("idpers").asLargeInt(), dela.month, dela.year);
    if (months.empty()) return;
    const BaseMonths filled = FillBaseMonths(months, zileBaza, BaseMonthsLimit(dm_));
    WriteBaseMonths(t, filled);
}

void TfConcediiMedicale::Confirm()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || !t.isEditing()) return;
    bool ok = false;
    const int code = codeNumber(&ok);
    const int contag = wholeOrZero(t.field("codcontag").asString()).value_or(0);
    if (code == 5 && contag == 0) {
        rr::dialogs().information(kInfectiousCodeNeeded);
        ui_->DBEdit15->setFocus();
        return;
    }
    const auto d1 = t.field("dela").isNull() ? std::nullopt : std::optional(t.field("dela").asDate());
    const auto d2 = t.field("panala").isNull() ? std::nullopt : std::optional(t.field("panala").asDate());
    if (auto refused = CheckCertificatePeriod(d1, d2)) {
        rr::dialogs().error(*refused);
        ui_->data1->setFocus();
        return;
    }
    if (!PayerDaysAddUp(daysOf(t), dayField(t, "nrzile"))) {
        ui_->DBEdit3->setFocus();
        return;
    }
    if (!ok) {
        rr::dialogs().error(kCodeNotANumber);
        ui_->cb1->setFocus();
        return;
    }
    // Paid days without a base would be paid 0 lei: the base months are asked for, then the
    // amounts computed again for the clerk to see before confirming.
    if (averageForAmounts() == Decimal()) {
        const DaySplit days = daysOf(t);
        const bool paidDays = days.employer + days.fund + days.accidentEmployer + days.accidentFund > 0;
        if (paidDays && rr::dialogs().askYesNo(kTypeTheBaseMonths, "Atentie!")) {
            ShowSickPayBase();
            if (averageForAmounts() == Decimal()) rr::dialogs().warning(kStillNoBase);
            else ComputeAmounts();
            return;
        }
    }
    if (ui_->icb->isChecked()) {
        t.field("medie") = Value(medieCalcul);
        t.field("baza_calc") = Value(bazaCalcul);
        t.field("zi_bz_calc") = Value(zileBaza);
        fillBaseMonths();
    }
    if (codeText() == "08") t.field("sumacml") = t.field("sumacma").value();
    if (code != 6) t.field("codurgent") = Value(std::string());
    if (!isOneOf(code, {5, 51, 7, 12, 14})) t.field("codcontag") = Value(std::string());
    QRadioButton* places[] = {ui_->loc0, ui_->loc1, ui_->loc2, ui_->loc3};
    int place = 1;
    for (int i = 0; i < 4; ++i)
        if (places[i]->isChecked()) place = i + 1;
    t.field("loc_pres") = Value(place);
    done(1);
}

void TfConcediiMedicale::PickDiseaseCode(bool emergency)
{
    if (!codePicker) return;
    auto& t = dm_.tConcediiMedicale;
    codePicker->tipCoduri = emergency ? TfSelCoduriBoli::kEmergency
                                      : codeNumber() == 51 ? TfSelCoduriBoli::kInfectiousIsolation : TfSelCoduriBoli::kInfectious;
    if (rr::ShowFormModal(*codePicker) == 1 && t.isEditing()) {
        const std::string picked = codePicker->SelectedCode();
        if (!picked.empty()) t.field(emergency ? "codurgent" : "codcontag") = Value(picked);
    }
    ui_->icb->setFocus();
}

Decimal TfConcediiMedicale::averageForAmounts() const
{
    auto& t = dm_.tConcediiMedicale;
    if (ui_->dal->isChecked()) return t.field("medie").asDecimal();
    if (!ui_->icb->isChecked())
        return initialWindow && initialWindow->medieInitial != Decimal() ? initialWindow->medieInitial
                                                                         : t.field("medie").asDecimal();
    return medieCalcul;
}

bool TfConcediiMedicale::BaseForAmounts()
{
    auto& t = dm_.tConcediiMedicale;
    if (!t.active() || !t.isEditing() || averageForAmounts() != Decimal()) return true;
    // Paid days only: a certificate of unpaid days alone needs no base.
    const DaySplit days = daysOf(t);
    if (days.employer + days.fund + days.accidentEmployer + days.accidentFund == 0) return true;
    if (!rr::dialogs().askYesNo(kTypeTheBaseMonths, "Atentie!")) return false;
    ShowSickPayBase();
    if (averageForAmounts() != Decimal()) return true;
    rr::dialogs().warning(kStillNoBase);
    return false;
}

void TfConcediiMedicale::ShowSickPayBase()
{
    auto& t = dm_.tConcediiMedicale;
    if (!showSickPayBase || !t.active()) return;
    if (dm_.tPersonal.active()) dm_.tPersonal.locate("id", {t.field("idpers").asLargeInt()});
    showSickPayBase();
    // the months entered there make the base of the certificate
    if (t.isEditing()) refreshBase(false);
    else {
        auto dela = t.field("dela").asDate();
        if (!IsCalendarDate(dela)) dela = {dm_.anulCurent, dm_.lunaCurenta, 1};
        medieCalcul = AverageBefore(dm_, t.field("idpers").asLargeInt(), dela.month, dela.year).medie;
    }
    updateAverageLabels();
    ShowMonthAverageLink();
}

void TfConcediiMedicale::ShowInitialCertificate()
{
    if (!initialWindow) return;
    auto& t = dm_.tConcediiMedicale;
    if (dm_.tPersonal.active()) dm_.tPersonal.locate("id", {t.field("idpers").asLargeInt()});
    rr::ShowFormModal(*initialWindow);
    loadDates();
    // another initial certificate: another episode, so another split
    periodChanged();
    ui_->data1->setFocus();
}

bool TfConcediiMedicale::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonRelease && watched == ui_->mzl) {
        MonthAverageDialog();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == ui_->Label13)) {
        ShowSickPayBase();
        return true;
    }
    if (auto* date = qobject_cast<QDateEdit*>(w); date && event->type() == QEvent::FocusIn) {
        // Reached from the keyboard (Tab, Shift+Tab, Enter in the field before, the window's
        // own focus), the date is typed from its day: Shift+Tab would leave the year selected,
        // and the day, month and year typed would run into it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        dayFirst_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason
                        ? date
                        : nullptr;
    }
    // A click puts the cursor where the clerk wants it.
    if (event->type() == QEvent::MouseButtonPress && w && qobject_cast<QDateEdit*>(w->parentWidget()))
        dayFirst_ = nullptr;
    if (event->type() == QEvent::FocusOut && w) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()) {
            if (w == ui_->cb1) CodeLeft();
            else if (w == ui_->JvDBDateTimePicker2) EndDateLeft();
            else if (w == ui_->JvDBDateTimePicker1) GrantDateLeft();
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress && w) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (auto* date = qobject_cast<QDateEdit*>(w)) {
            const QString typed = k->text();
            if (dayFirst_ == date) {
                dayFirst_ = nullptr;
                if (typed.size() == 1 && typed.at(0).isDigit() && date->currentSection() != QDateTimeEdit::DaySection)
                    date->setSelectedSection(QDateTimeEdit::DaySection);
            }
            if (separatorAfterAdvance(*date, *k)) return true;
            // "16.02.2026" and "16-02-2026" as "16/02/2026": every separator moves to the next part
            if (isDateSeparator(typed) && typed != "/") {
                QKeyEvent slash(QEvent::KeyPress, Qt::Key_Slash, k->modifiers(), "/");
                QApplication::sendEvent(date, &slash);
                return true;
            }
            makeRoomForTypedDay(*date, *k, loading_);
        }
        if (k->key() == Qt::Key_Escape) {
            done(2);
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(w)) {
            if (w == ui_->JvDBDateTimePicker2 && !EndDateLeft()) return true;
            focusNextChild();
            return true;
        }
    }
    return rr::BaseDialog::eventFilter(watched, event);
}

} // namespace rr::attendance
