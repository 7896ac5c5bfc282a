#include "personnel/TfPersonalDecizii.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/DocumentFlow.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace rr::personnel {

namespace d = documents;

namespace {

QWidget* periodRow(QWidget* parent, TfPersonalDecizii::Period& p, const QString& lead)
{
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(lead, w));
    p.dela = new DateBox(w);
    p.dela->setObjectName("dela");
    l->addWidget(p.dela);
    l->addWidget(new QLabel("-", w));
    p.panala = new DateBox(w);
    p.panala->setObjectName("panala");
    l->addWidget(p.panala);
    l->addWidget(new QLabel("pentru", w));
    p.nrZile = new QLineEdit(w);
    p.nrZile->setObjectName("nr_zile");
    p.nrZile->setMaximumWidth(60);
    l->addWidget(p.nrZile);
    l->addWidget(new QLabel("zile.", w));
    l->addStretch(1);
    return w;
}

} // namespace

TfPersonalDecizii::TfPersonalDecizii(rr::data::Tdm& dm, QWidget* parent)
    : DocumentListWindow(dm, dm.qDecizii, dm.sqDecizii, "fPersonalDecizii", "Listare decizii", parent)
{
    documents()->setDataSource(&dm.sqDecizii, {{"nr", "Numar", 70}, {"data", "Data", 90}, {"tip", "Tip", 130}});
    documents()->horizontalHeader()->setVisible(false);   // no title row

    auto* head = new QFormLayout;
    nr_ = new QLineEdit(panel());
    nr_->setObjectName("nr");
    head->addRow("Numar", nr_);
    data_ = new DateBox(panel());
    data_->setObjectName("data");
    head->addRow("Din data", data_);
    combo_ = new QComboBox(panel());
    combo_->setObjectName("combo");
    combo_->setEditable(false);   // the kinds are a contract with the pay and the declarations
    for (const std::string& k : d::DecisionKinds()) combo_->addItem(QString::fromStdString(k));
    head->addRow("Tip", combo_);
    panelLayout()->addLayout(head);
    connect(combo_, &QComboBox::currentIndexChanged, this, &TfPersonalDecizii::schimbaPanel);

    pg_ = new QStackedWidget(panel());
    pg_->setObjectName("pg");
    // "Susp somaj tehnic"
    auto* sst = new QWidget(pg_);
    sst->setObjectName("sst");
    auto* sstLayout = new QFormLayout(sst);
    sstLayout->addRow(new QLabel("Susp somaj tehnic", sst));
    nrDc_ = new QLineEdit(sst);
    nrDc_->setObjectName("nr_dc");
    sstLayout->addRow("Decizia numarul", nrDc_);
    dataDc_ = new DateBox(sst);
    dataDc_->setObjectName("data_dc");
    sstLayout->addRow("din data", dataDc_);
    activitate_ = new QLineEdit(sst);
    activitate_->setObjectName("activitate_suspendata");
    sstLayout->addRow("privind intreruperea temporara a activitatii", activitate_);
    sstLayout->addRow(periodRow(sst, periods_[kSst], "Suspendare in perioada"));
    pg_->addWidget(sst);
    // "Suspendare"
    auto* susp = new QWidget(pg_);
    susp->setObjectName("suspendare");
    auto* suspLayout = new QVBoxLayout(susp);
    suspLayout->addWidget(new QLabel("Suspendare", susp));
    suspLayout->addWidget(periodRow(susp, periods_[kSuspendare], "In perioada"));
    suspLayout->addStretch(1);
    pg_->addWidget(susp);
    // "Incetare"
    auto* inc = new QWidget(pg_);
    inc->setObjectName("incetare");
    auto* incLayout = new QFormLayout(inc);
    incLayout->addRow(new QLabel("Incetare", inc));
    incetareDela_ = new DateBox(inc);
    incetareDela_->setObjectName("dela");
    incLayout->addRow("Incepand cu data de", incetareDela_);
    pg_->addWidget(inc);
    // "OUG 132"
    auto* oug = new QWidget(pg_);
    oug->setObjectName("oug132");
    auto* ougLayout = new QFormLayout(oug);
    ougLayout->addRow(new QLabel("OUG 132", oug));
    ougLayout->addRow(periodRow(oug, periods_[kOug132], "In perioada"));
    norma_ = new QComboBox(oug);
    norma_->setObjectName("norma");
    norma_->addItem("");
    for (int h = 1; h <= 7; ++h) norma_->addItem(QString::number(h));
    ougLayout->addRow("Norma redusa: P", norma_);
    brutRedus_ = new QLineEdit(oug);
    brutRedus_->setObjectName("brut_redus");
    ougLayout->addRow("Brut redus", brutRedus_);
    pg_->addWidget(oug);
    panelLayout()->addWidget(pg_);

    for (QWidget* w : panel()->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w)) watchField(w);
    for (const Period& p : periods_)
        if (p.nrZile) p.nrZile->installEventFilter(this);
    setMinimumSize(980, 560);
}

QWidget* TfPersonalDecizii::firstField() const { return nr_; }

void TfPersonalDecizii::opened()
{
    remembered_ = {};
    // Always from the first employee of the list.
    auto& p = dm().tPersonal;
    if (p.active() && !p.isEmpty()) p.first();
}

void TfPersonalDecizii::schimbaPanel()
{
    const QString kind = combo_->currentIndex() < 0 ? QString() : combo_->currentText();
    if (kind == d::kSuspendare) pg_->setCurrentIndex(kSuspendare);
    else if (kind == d::kIncetare) pg_->setCurrentIndex(kIncetare);
    else if (kind == d::kSomajTehnic) pg_->setCurrentIndex(kSst);
    else pg_->setCurrentIndex(kOug132);
}

void TfPersonalDecizii::fill(const d::Row& r)
{
    nr_->setText(QString::fromStdString(r["nr"]));
    data_->setIso(r["data"]);
    const int kind = combo_->findText(QString::fromStdString(r["tip"]));
    combo_->setCurrentIndex(kind);   // -1 for a text that is none of the four
    schimbaPanel();
    nrDc_->setText(QString::fromStdString(r["nr_dc"]));
    dataDc_->setIso(r["data_dc"]);
    activitate_->setText(QString::fromStdString(r["activitate_suspendata"]));
    for (const Period& p : periods_) {
        if (!p.dela) continue;
        p.dela->setIso(r["dela"]);
        p.panala->setIso(r["panala"]);
        p.nrZile->setText(QString::fromStdString(r["nr_zile"]));
    }
    incetareDela_->setIso(r["dela"]);
    norma_->setCurrentIndex(std::max(0, norma_->findText(QString::fromStdString(d::AmountText(r["norma"])))));
    brutRedus_->setText(QString::fromStdString(d::AmountText(r["brut_redus"])));
}

void TfPersonalDecizii::startNew()
{
    editedId_.clear();
    d::Row r;
    if (!remembered_.nrDc.empty()) {
        r.set("nr_dc", remembered_.nrDc);
        r.set("data_dc", remembered_.dataDc);
        r.set("activitate_suspendata", remembered_.activitate);
    }
    fill(r);
    combo_->setCurrentIndex(-1);   // the kind is chosen, never assumed
    schimbaPanel();
}

void TfPersonalDecizii::startEdit(const d::Row& stored)
{
    editedId_ = stored["id"];
    fill(stored);
}

d::Row TfPersonalDecizii::row(long long idpers) const
{
    d::Row r;
    r.set("id", editedId_);
    r.set("idpers", std::to_string(idpers));
    r.set("nr", nr_->text().toStdString());
    r.set("data", data_->iso());
    r.set("tip", combo_->currentIndex() < 0 ? std::string() : combo_->currentText().toStdString());
    r.set("nr_dc", nrDc_->text().toStdString());
    r.set("data_dc", dataDc_->iso());
    r.set("activitate_suspendata", activitate_->text().toStdString());
    const int page = pg_->currentIndex();
    if (page == kIncetare) {
        r.set("dela", incetareDela_->iso());
    } else {
        const Period& p = periods_[size_t(page)];
        r.set("dela", p.dela->iso());
        r.set("panala", p.panala->iso());
        r.set("nr_zile", p.nrZile->text().trimmed().toStdString());
    }
    if (page == kOug132) {
        r.set("norma", norma_->currentText().toStdString());
        r.set("brut_redus", brutRedus_->text().trimmed().toStdString());
    }
    return r;
}

long long TfPersonalDecizii::save(long long idpers)
{
    d::Row r = row(idpers);
    const long long id = d::SaveDecision(dm().db, dm().prefixSchema, r, dm().lunaCurenta, dm().anulCurent);
    // What was stored: the header of another kind is cleared by the save.
    d::PrepareDecision(r, dm().lunaCurenta, dm().anulCurent);
    remembered_ = {r["nr_dc"], r["data_dc"], r["activitate_suspendata"]};
    return id;
}

void TfPersonalDecizii::remove(long long id) { d::DeleteDecision(dm().db, dm().prefixSchema, id); }

void TfPersonalDecizii::print(const d::Row& decision, const d::Row& employee)
{
    const auto occupation = d::FindOccupation(dm().db, employee["cor"]);
    const d::Row firm = company();
    const std::string text = d::FillTemplate(dataFolder(), d::DecisionFill(decision, employee, firm, occupation));
    PrintDocument(text, kWorkingFile, firm, true);
}

bool TfPersonalDecizii::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (const Period& p : periods_)
            if (p.nrZile && watched == p.nrZile)
                p.nrZile->setText(QString::fromStdString(
                    d::DaysOnEntering(p.nrZile->text().toStdString(), p.dela->iso(), p.panala->iso())));
    }
    return DocumentListWindow::eventFilter(watched, event);
}

} // namespace rr::personnel
