#include "personnel/TfActeAditionale2.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "personnel/DocumentFlow.h"
#include "ground/Decimal.h"
#include "ground/Dialogs.h"
#include "shell/ui/Program.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rr::personnel {

namespace d = documents;

TfActeAditionale2::TfActeAditionale2(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fActeAditionale2");
    setWindowTitle("Acte aditionale majorare salarii");
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* root = new QHBoxLayout(this);
    persoane_ = new QListWidget(this);
    persoane_->setObjectName("persoane");
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    persoane_->setFont(mono);
    persoane_->setMinimumWidth(560);
    persoane_->installEventFilter(this);
    root->addWidget(persoane_, 1);

    auto* right = new QVBoxLayout;
    root->addLayout(right);
    auto* form = new QFormLayout;
    auto date = [this](const char* name) {
        auto* e = new QDateEdit(this);
        e->setObjectName(name);
        e->setDisplayFormat("d/M/yyyy");
        e->setCalendarPopup(true);
        return e;
    };
    jvdata1_ = date("jvdata1");
    form->addRow("Act aditional din data", jvdata1_);
    sn_ = new QLineEdit(this);
    sn_->setObjectName("sn");
    form->addRow("salariul nou", sn_);
    jvdata2_ = date("jvdata2");
    form->addRow("incepand cu", jvdata2_);
    edit1_ = new QLineEdit("H.G. 937/2018", this);
    edit1_->setObjectName("Edit1");
    form->addRow("temei legal", edit1_);
    right->addLayout(form);
    cb2_ = new QCheckBox("operez modificarea si in salarizare", this);
    cb2_->setObjectName("cb2");
    cb2_->setChecked(true);
    right->addWidget(cb2_);
    auto* select = new QHBoxLayout;
    auto* selectButton = new QPushButton("Selectie persoane", this);
    selectButton->setObjectName("JvXPButton1");
    select->addWidget(selectButton);
    select->addWidget(new QLabel("cu salariul vechi", this));
    sv_ = new QLineEdit("1900", this);
    sv_->setObjectName("sv");
    sv_->setMaximumWidth(90);
    select->addWidget(sv_);
    right->addLayout(select);
    auto* generate = new QPushButton("Genereaza acte!!!", this);
    generate->setObjectName("jx1");
    right->addWidget(generate);
    progres_ = new QProgressBar(this);
    progres_->setObjectName("progres");
    progres_->setVisible(false);
    right->addWidget(progres_);
    auto* print = new QPushButton("Listeaza act aditional", this);
    print->setObjectName("JvXPButton3");
    right->addWidget(print);
    right->addStretch(1);
    auto* close = new QPushButton("I&nchide", this);
    close->setObjectName("jc3");
    right->addWidget(close);
    for (auto* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    connect(selectButton, &QPushButton::clicked, this, &TfActeAditionale2::SelectiePersoane);
    connect(generate, &QPushButton::clicked, this, &TfActeAditionale2::GenereazaActe);
    connect(print, &QPushButton::clicked, this, &TfActeAditionale2::ListeazaAct);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {sn_, edit1_, sv_}) connect(e, &QLineEdit::editingFinished, this, &TfActeAditionale2::checkNewSalary);
    setMinimumSize(980, 520);
}

QPushButton* TfActeAditionale2::button(const char* name) const { return findChild<QPushButton*>(name); }

long long TfActeAditionale2::section() const
{
    auto& s = dm_.tSectii;
    if (!s.active() || s.isEmpty() || s.field("id").isNull()) return 0;
    return s.field("id").asLargeInt();
}

void TfActeAditionale2::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    const QDate first(dm_.anulCurent, 1, 1);
    jvdata1_->setDate(first);
    jvdata2_->setDate(first);
    std::string minimum = "0";
    try {
        if (auto p = d::MonthParameters(dm_.db, dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent))
            if (auto v = rr::Decimal::parse((*p)["salminim"])) minimum = v->round(0).toString();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    sn_->setText(QString::fromStdString(minimum));
    rebuild();
    persoane_->setFocus();
}

void TfActeAditionale2::rebuild()
{
    persoane_->clear();
    rows_.clear();
    try {
        if (const long long id = section())
            rows_ = d::SectionPayLines(dm_.db, dm_.prefixSchema, id, dm_.lunaCurenta, dm_.anulCurent);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    for (const d::Row& r : rows_) {
        auto* item = new QListWidgetItem(QString::fromStdString(d::GeneratorLine(r)), persoane_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (persoane_->count()) persoane_->setCurrentRow(0);
}

void TfActeAditionale2::checkNewSalary()
{
    if (d::ValidNewSalary(sn_->text().toStdString())) return;
    rr::dialogs().warning("Introduceti o valoare numerica!!!");
    sn_->setText("0");
}

void TfActeAditionale2::SelectiePersoane()
{
    const std::string typed = sv_->text().trimmed().toStdString();
    bool whole = false;
    sv_->text().trimmed().toLongLong(&whole);
    if (!whole) {
        rr::dialogs().warning("Introduceti o valoare numerica!!!");
        return;
    }
    for (int i = 0; i < persoane_->count() && i < int(rows_.size()); ++i)
        persoane_->item(i)->setCheckState(d::PaidTheOldSalary(rows_[size_t(i)]["tarifar"], typed) ? Qt::Checked
                                                                                                 : Qt::Unchecked);
}

void TfActeAditionale2::GenereazaActe()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo("Doriti generarea automata a actelor aditionale?", "ATENTIE!")) return;
    std::vector<long long> ids;
    for (int i = 0; i < persoane_->count() && i < int(rows_.size()); ++i)
        if (persoane_->item(i)->checkState() == Qt::Checked) ids.push_back(std::stoll(rows_[size_t(i)]["id"]));
    d::GenerationInput input;
    input.data = jvdata1_->date().toString("yyyy-MM-dd").toStdString();
    input.dela = jvdata2_->date().toString("yyyy-MM-dd").toStdString();
    input.salariuNou = sn_->text().toStdString();
    input.conformcu = edit1_->text().toStdString();
    input.changePay = cb2_->isChecked();
    progres_->setRange(0, std::max<int>(1, int(ids.size())));
    progres_->setValue(0);
    progres_->setVisible(true);
    try {
        d::GenerateAddenda(dm_.db, dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent, ids, input,
                           [this](int done, int total) {
                               progres_->setRange(0, std::max(1, total));
                               progres_->setValue(done);
                               QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                           });
    } catch (const std::exception& e) {
        progres_->setVisible(false);
        rr::dialogs().error(e.what());
        return;
    }
    progres_->setVisible(false);
    // The windows that show the pay lines and the addenda read them again.
    try {
        if (input.changePay && dm_.qSalarizare.active()) {
            dm_.qSalarizare.close();
            dm_.qSalarizare.open();
        }
        if (dm_.tActe_aditionale.active()) {
            dm_.tActe_aditionale.close();
            dm_.tActe_aditionale.open();
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    rebuild();
}

void TfActeAditionale2::ListeazaAct()
{
    if (rows_.empty()) return;
    const int line = std::max(0, persoane_->currentRow());
    const d::Row& employee = rows_.at(size_t(std::min<int>(line, int(rows_.size()) - 1)));
    try {
        const auto addendum = d::GeneratedAddendum(dm_.db, dm_.prefixSchema, std::stoll(employee["id"]), dm_.lunaCurenta,
                                                   dm_.anulCurent);
        if (!addendum) {
            rr::dialogs().information("Nu ati generat un act aditional!");
            return;
        }
        const d::Row firm = d::Row::current(dm_.tMonitor);
        const std::string address = d::EmployeeAddressLine(dm_.db, dm_.prefixSchema, employee);
        const std::string text = d::FillTemplate(std::filesystem::path(rr::program().installationFolder) / "data",
                                                 d::GeneratedAddendumFill(*addendum, employee, firm, address));
        PrintDocument(text, kWorkingFile, firm, false);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

bool TfActeAditionale2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == persoane_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() & Qt::KeypadModifier) {
            if (k->key() == Qt::Key_Asterisk || k->key() == Qt::Key_Minus) {
                const Qt::CheckState state = k->key() == Qt::Key_Asterisk ? Qt::Checked : Qt::Unchecked;
                for (int i = 0; i < persoane_->count(); ++i) persoane_->item(i)->setCheckState(state);
                return true;
            }
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::personnel
