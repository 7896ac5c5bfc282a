#include "exchange/TfPreluareDateExterne.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "exchange/ExternalImport.h"
#include "ground/Dialogs.h"
#include "shell/ui/FileDialogs.h"
#include "ui_TfPreluareDateExterne.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

namespace rr::exchange {

namespace {

void Fill(QComboBox* combo, const std::vector<std::string>& items)
{
    combo->clear();
    for (const std::string& s : items) combo->addItem(QString::fromStdString(s));
    combo->setCurrentIndex(-1);
}

void Choose(QComboBox* combo, int position)
{
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
}

std::string Chosen(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString();
}

QComboBox* NewCombo(QWidget* parent, const QString& name, const char* colour = nullptr)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(150);
    if (colour) c->setStyleSheet(QString("QComboBox:enabled { color: %1; }").arg(colour));
    return c;
}

} // namespace

TfPreluareDateExterne::TfPreluareDateExterne(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfPreluareDateExterne>())
{
    ui_->setupUi(this);
    setObjectName("fPreluareDateExterne");
    Fill(ui_->ComboBox4, {"marca", "cnp"});
    Fill(ui_->separator, {",", ";"});
    ui_->separator->setCurrentIndex(0);
    buildRows();
    ui_->pb1->setVisible(false);
    for (QComboBox* c : findChildren<QComboBox*>())
        if (c != ui_->separator) c->installEventFilter(this);
    for (QPushButton* b : {ui_->JvXPButton1, ui_->JvXPButton2, ui_->JvXPButton3, ui_->JvXPButton4}) {
        b->installEventFilter(this);
        b->setAutoDefault(false);
    }
    ui_->separator->installEventFilter(this);
    for (QCheckBox* c : findChildren<QCheckBox*>()) c->installEventFilter(this);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { importDbf(); });
    connect(ui_->JvXPButton3, &QPushButton::clicked, this, [this] { importConventions(); });
    connect(ui_->JvXPButton4, &QPushButton::clicked, this, [this] { importCsv(); });
    connect(ui_->j4, &QPushButton::clicked, this, &QDialog::reject);
}

TfPreluareDateExterne::~TfPreluareDateExterne() = default;

void TfPreluareDateExterne::buildRows()
{
    QWidget* dbf = ui_->TabSheet1;
    ui_->gridDbf->addWidget(new QLabel("Se preia in:", dbf), 0, 1);
    ui_->gridDbf->addWidget(new QLabel("Campul preluat:", dbf), 0, 2);
    for (int i = 0; i < kPayRows; ++i) {
        const QString n = QString::number(i + 1);
        const bool employee = i >= kEmployeeRowsFrom;
        Row r;
        r.target = NewCombo(dbf, "ComboBoxS" + n, employee ? "red" : nullptr);
        r.source = NewCombo(dbf, "ComboBoxI" + n, employee ? "red" : nullptr);
        r.tick = new QCheckBox(dbf);
        r.tick->setObjectName("cb" + n);
        Fill(r.target, employee ? EmployeeTextColumns() : FixedPayColumns());
        ui_->gridDbf->addWidget(new QLabel(n, dbf), i + 1, 0);
        ui_->gridDbf->addWidget(r.target, i + 1, 1);
        ui_->gridDbf->addWidget(r.source, i + 1, 2);
        ui_->gridDbf->addWidget(r.tick, i + 1, 3);
        pay_.push_back(r);
    }
    QWidget* box = ui_->GroupBox1;
    ui_->gridConv->addWidget(new QLabel("Se preia in:", box), 0, 1);
    ui_->gridConv->addWidget(new QLabel("Campul preluat:", box), 0, 2);
    for (int i = 0; i < kConventionRows + kPaymentRows; ++i) {
        const bool payment = i >= kConventionRows;
        const QString n = QString::number(payment ? i - kConventionRows + 1 : i + 1);
        Row r;
        r.target = NewCombo(box, (payment ? "ComboBoxSC" : "ComboBoxC") + n, payment ? "green" : nullptr);
        r.source = NewCombo(box, (payment ? "ComboBoxSD" : "ComboBoxD") + n, payment ? "green" : nullptr);
        r.tick = new QCheckBox(box);
        r.tick->setObjectName((payment ? "cbsc" : "cbc") + n);
        Fill(r.target, payment ? PaymentColumns() : ConventionColumns());
        ui_->gridConv->addWidget(new QLabel(n, box), i + 1, 0);
        ui_->gridConv->addWidget(r.target, i + 1, 1);
        ui_->gridConv->addWidget(r.source, i + 1, 2);
        ui_->gridConv->addWidget(r.tick, i + 1, 3);
        (payment ? sum_ : conv_).push_back(r);
    }
    QWidget* csv = ui_->TabSheet2;
    const int perColumn = (kCsvRows + 1) / 2;
    for (int i = 0; i < kCsvRows; ++i) {
        const QString n = QString::number(i + 1);
        const int row = i % perColumn + 1, col = (i / perColumn) * 3;
        if (row == 1) ui_->gridCsv->addWidget(new QLabel("Se preia in:", csv), 0, col + 1);
        Row r;
        r.target = NewCombo(csv, "ComboCSV" + n);
        r.tick = new QCheckBox(csv);
        r.tick->setObjectName("CheckBox" + n);
        Fill(r.target, FixedPayColumns());
        ui_->gridCsv->addWidget(new QLabel(n, csv), row, col);
        ui_->gridCsv->addWidget(r.target, row, col + 1);
        ui_->gridCsv->addWidget(r.tick, row, col + 2);
        csv_.push_back(r);
    }
    for (auto* rows : {&pay_, &conv_, &sum_})
        for (const Row& r : *rows) {
            enableRow(r);
            connect(r.tick, &QCheckBox::clicked, this, [this, r] { enableRow(r); });
        }
}

void TfPreluareDateExterne::enableRow(const Row& r)
{
    const bool on = r.tick->isChecked();
    r.target->setEnabled(on);
    if (r.source) r.source->setEnabled(on);
}

void TfPreluareDateExterne::showEvent(QShowEvent* event)
{
    const ImportMapping m = ReadImportMapping(ImportIniPath(dm_));
    ui_->Cale->setText(QString::fromStdString(m.cale));
    BaseDialog::showEvent(event);
    Deschide(m.cale);
}

bool TfPreluareDateExterne::Deschide(const std::string& path)
{
    dbfOpen_ = false;
    std::vector<std::string> fields;
    const ImportFileKind kind = ImportFileKindOf(path);
    if (kind == ImportFileKind::Csv) {
        ui_->PageControl1->setCurrentWidget(ui_->TabSheet2);
    } else {
        try {
            fields = DbfFieldNames(path);
        } catch (const std::exception& e) {
            // A damaged file is named with its damage; one that cannot be opened as the path
            // field shows it.
            const std::string text = e.what();
            rr::dialogs().error(text == NotOpenedText(path) ? NotOpenedText(ui_->Cale->text().toStdString()) : text);
            return false;
        }
        dbfOpen_ = true;
    }
    std::vector<std::string> columns;
    try {
        columns = PayLineColumns(dm_);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return false;
    }
    Fill(ui_->ComboBox1, fields);
    for (auto* rows : {&pay_, &conv_, &sum_})
        for (const Row& r : *rows) Fill(r.source, fields);
    for (int i = 0; i < kEmployeeRowsFrom; ++i) Fill(pay_[i].target, columns);
    std::vector<std::string> csvItems = FixedPayColumns();
    csvItems.insert(csvItems.end(), columns.begin(), columns.end());
    for (const Row& r : csv_) Fill(r.target, csvItems);
    restore(ReadImportMapping(ImportIniPath(dm_)));
    return true;
}

void TfPreluareDateExterne::restore(const ImportMapping& m)
{
    Choose(ui_->ComboBox1, m.linkField);
    for (int i = 0; i < kPayRows; ++i) {
        Choose(pay_[i].target, m.payTarget[i]);
        Choose(pay_[i].source, m.paySource[i]);
        pay_[i].tick->setChecked(m.payTicked[i]);
        enableRow(pay_[i]);
    }
    for (int i = 0; i < kConventionRows; ++i) {
        Choose(conv_[i].target, m.convTarget[i]);
        Choose(conv_[i].source, m.convSource[i]);
        conv_[i].tick->setChecked(m.convTicked[i]);
        enableRow(conv_[i]);
    }
    for (int i = 0; i < kPaymentRows; ++i) {
        Choose(sum_[i].target, m.sumTarget[i]);
        Choose(sum_[i].source, m.sumSource[i]);
        sum_[i].tick->setChecked(m.sumTicked[i]);
        enableRow(sum_[i]);
    }
    for (int i = 0; i < kCsvRows; ++i) {
        Choose(csv_[i].target, m.csvTarget[i]);
        csv_[i].tick->setChecked(m.csvTicked[i]);
    }
}

ImportMapping TfPreluareDateExterne::currentMapping() const
{
    ImportMapping m;
    m.cale = ui_->Cale->text().toStdString();
    m.linkField = ui_->ComboBox1->currentIndex();
    for (int i = 0; i < kPayRows; ++i) {
        m.payTarget[i] = pay_[i].target->currentIndex();
        m.paySource[i] = pay_[i].source->currentIndex();
        m.payTicked[i] = pay_[i].tick->isChecked();
    }
    for (int i = 0; i < kConventionRows; ++i) {
        m.convTarget[i] = conv_[i].target->currentIndex();
        m.convSource[i] = conv_[i].source->currentIndex();
        m.convTicked[i] = conv_[i].tick->isChecked();
    }
    for (int i = 0; i < kPaymentRows; ++i) {
        m.sumTarget[i] = sum_[i].target->currentIndex();
        m.sumSource[i] = sum_[i].source->currentIndex();
        m.sumTicked[i] = sum_[i].tick->isChecked();
    }
    for (int i = 0; i < kCsvRows; ++i) {
        m.csvTarget[i] = csv_[i].target->currentIndex();
        m.csvTicked[i] = csv_[i].tick->isChecked();
    }
    return m;
}

void TfPreluareDateExterne::chooseFile()
{
    const QString file = rr::OpenFileName(this, "Preluare date", QString());
    if (file.isEmpty()) return;
    ui_->Cale->setText(file);
    Deschide(file.toStdString());
}

ImportProgress TfPreluareDateExterne::progress()
{
    return [this](int done, int total) {
        ui_->pb1->setMaximum(std::max(1, total));
        ui_->pb1->setValue(done);
        if (done % 50 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void TfPreluareDateExterne::runImport(const std::function<std::string()>& work)
{
    ui_->j4->setVisible(false);
    ui_->pb1->setRange(0, 1);
    ui_->pb1->setValue(0);
    ui_->pb1->setVisible(true);
    // No second action inside a running one.
    setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::string message;
    bool failed = false;
    try {
        message = work();
    } catch (const std::exception& e) {
        message = e.what();
        failed = true;
    }
    QGuiApplication::restoreOverrideCursor();
    setEnabled(true);
    ui_->pb1->setVisible(false);
    ui_->j4->setVisible(true);
    if (failed) rr::dialogs().error(message);
    else rr::dialogs().information(message);
}

namespace {

const char* kMappingNotSaved = "\nAlegerile nu au putut fi salvate in app.ini.";

} // namespace

void TfPreluareDateExterne::importDbf()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo(kImportQuestion)) return;
    DbfImportRequest request;
    request.linkKey = Chosen(ui_->ComboBox4);
    request.linkField = Chosen(ui_->ComboBox1);
    for (int i = 0; i < kPayRows; ++i) {
        if (!pay_[i].tick->isChecked()) continue;
        MappedRow m{i + 1, Chosen(pay_[i].target), Chosen(pay_[i].source)};
        (i < kEmployeeRowsFrom ? request.payLine : request.employee).push_back(std::move(m));
    }
    const std::string path = ui_->Cale->text().toStdString();
    const ImportMapping mapping = currentMapping();
    runImport([&] {
        if (!dbfOpen_) throw ImportError(NotOpenedText(path));
        const ImportOutcome out = ImportDbfPayLines(dm_, path, request, progress());
        return ImportOutcomeText(out) + (SaveDbfMapping(ImportIniPath(dm_), mapping) ? "" : kMappingNotSaved);
    });
}

void TfPreluareDateExterne::importConventions()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo(kConventionQuestion)) return;
    ConventionImportRequest request;
    for (int i = 0; i < kConventionRows; ++i)
        if (conv_[i].tick->isChecked())
            request.person.push_back({i + 1, Chosen(conv_[i].target), Chosen(conv_[i].source)});
    for (int i = 0; i < kPaymentRows; ++i)
        if (sum_[i].tick->isChecked())
            request.payment.push_back({kConventionRows + i + 1, Chosen(sum_[i].target), Chosen(sum_[i].source)});
    const std::string path = ui_->Cale->text().toStdString();
    if (!dbfOpen_) {
        rr::dialogs().error(NotOpenedText(path));
        return;
    }
    try {
        CheckConventionRequest(request);
        if (ConventionPaymentsOfOtherMonths(dm_) && !rr::dialogs().askYesNo(kOtherMonthsQuestion)) return;
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    const ImportMapping mapping = currentMapping();
    runImport([&] {
        const ImportOutcome out = ImportConventions(dm_, path, request, progress());
        return ImportOutcomeText(out) + (SaveConventionMapping(ImportIniPath(dm_), mapping) ? "" : kMappingNotSaved);
    });
}

void TfPreluareDateExterne::importCsv()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo(kImportQuestion)) return;
    CsvImportRequest request;
    request.separator = ui_->separator->currentText() == ";" ? ';' : ',';
    for (int i = 0; i < kCsvRows; ++i)
        if (csv_[i].tick->isChecked()) request.places.push_back({i + 1, Chosen(csv_[i].target), {}});
    const std::string path = ui_->Cale->text().toStdString();
    const ImportMapping mapping = currentMapping();
    runImport([&] {
        const ImportOutcome out = ImportCsvPayLines(dm_, path, request, progress());
        return ImportOutcomeText(out) + (SaveCsvMapping(ImportIniPath(dm_), mapping) ? "" : kMappingNotSaved);
    });
}

bool TfPreluareDateExterne::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Esc closes the form from the lists and the buttons, not from the separator or a tick box.
        if (watched == ui_->separator || qobject_cast<QCheckBox*>(watched)) return true;
        reject();
        return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::exchange
