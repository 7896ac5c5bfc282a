#include "declarations/insurance/ui/RectificationForms.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "shell/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rr::declarations::insurance {

namespace {
QTableWidget* grid(const QStringList& titles)
{
    auto* g = new QTableWidget(0, int(titles.size()));
    g->setHorizontalHeaderLabels(titles);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setStyleSheet("QTableWidget { background: #ffffe1; }");   // info-tip background
    return g;
}
const char* const kKinds[][2] = {{"M", "M - modificare"}, {"A", "A - adaugare"}, {"S", "S - stergere"},
                                 {"C", "C - modificare CNP (pentru somaj)"}};
} // namespace

QTableWidgetItem* ReadOnlyCell(const std::string& text)
{
    auto* i = new QTableWidgetItem(QString::fromStdString(text));
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

// ---------------------------------------------------------------- TfConcediiRectificate

TfConcediiRectificate::TfConcediiRectificate(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fConcediiRectificate");
    setWindowTitle("Selectare concedii de rectificat");
    setStyleSheet("QDialog { background: #000080; }");
    auto* l = new QVBoxLayout(this);
    JvDBGrid1 = grid({"Serie", "Numar", "Se rectifica", "Tip modificare"});
    const int widths[] = {62, 62, 72, 76};
    for (int c = 0; c < 4; ++c) JvDBGrid1->setColumnWidth(c, widths[c]);
    JvDBGrid1->horizontalHeader()->setStretchLastSection(false);
    l->addWidget(JvDBGrid1);
    JvXPButton1 = new QPushButton("De &acord");
    JvXPButton1->setAutoDefault(false);
    l->addWidget(JvXPButton1);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    resize(297, 448);
}

void TfConcediiRectificate::load(long long idpers)
{
    leaves_ = ReadLeavesToRectify(dm_, idpers);
    const bool visitor = rr::data::IsVisitor(dm_);
    JvDBGrid1->setRowCount(int(leaves_.size()));
    for (int i = 0; i < int(leaves_.size()); ++i) {
        JvDBGrid1->setItem(i, 0, ReadOnlyCell(leaves_[i].serie));
        JvDBGrid1->setItem(i, 1, ReadOnlyCell(leaves_[i].numar));
        auto* tick = new QCheckBox;
        tick->setChecked(leaves_[i].rectificare);
        tick->setEnabled(!visitor);
        JvDBGrid1->setCellWidget(i, 2, tick);
        auto* kind = new QComboBox;
        kind->addItems({"", "M", "A", "S"});
        kind->setCurrentText(QString::fromStdString(leaves_[i].tipm));
        kind->setEnabled(!visitor);
        JvDBGrid1->setCellWidget(i, 3, kind);
    }
    JvXPButton1->setEnabled(!visitor);
}

void TfConcediiRectificate::JvXPButton1Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    for (int i = 0; i < int(leaves_.size()); ++i) {
        leaves_[i].rectificare = static_cast<QCheckBox*>(JvDBGrid1->cellWidget(i, 2))->isChecked();
        leaves_[i].tipm = static_cast<QComboBox*>(JvDBGrid1->cellWidget(i, 3))->currentText().toStdString();
    }
    if (Guard([this] { SaveLeaveMarks(dm_, leaves_); })) accept();
}

// ---------------------------------------------------------------- TfRectificativa

TfRectificativa::TfRectificativa(rr::data::Tdm& dm, TfConcediiRectificate* leaves, QWidget* parent)
    : BaseDialog(parent), dm_(dm), leaves_(leaves)
{
    setObjectName("fRectificativa");
    setWindowTitle("Rectificare");
    auto* g = new QGridLayout(this);
    DBEdit1 = new QLineEdit;
    DBEdit3 = new QLineEdit;
    DBEdit2 = new QLineEdit;
    DBEdit2->setMaxLength(13);
    for (QLineEdit* e : {DBEdit1, DBEdit3})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
    JvDBComboBox1 = new QComboBox;
    for (const auto& k : kKinds) JvDBComboBox1->addItem(k[1], QString(k[0]));
    DBCheckBox1 = new QCheckBox("rectificare declaratie somaj");
    DBCheckBox2 = new QCheckBox("rectificare declaratie pensii");
    DBCheckBox3 = new QCheckBox("rectificare declaratie sanatate");
    DBCheckBox4 = new QCheckBox("rectificare declaratie concedii medicale");
    DBCheckBox5 = new QCheckBox("rectificare fisa fiscala");
    JvXPButton2 = new QPushButton("Alege &concedii");
    JvXPButton1 = new QPushButton("De &acord");
    b1 = new QPushButton("A&nuleaza");
    int r = 0;
    g->addWidget(new QLabel("NumeVechi"), r, 0);
    g->addWidget(DBEdit1, r++, 1);
    g->addWidget(new QLabel("PrenumeVechi"), r, 0);
    g->addWidget(DBEdit3, r++, 1);
    g->addWidget(new QLabel("CNP vechi"), r, 0);
    g->addWidget(DBEdit2, r++, 1);
    g->addWidget(new QLabel("Tip modificare"), r, 0);
    g->addWidget(JvDBComboBox1, r++, 1);
    for (QCheckBox* c : {DBCheckBox1, DBCheckBox2, DBCheckBox3, DBCheckBox4, DBCheckBox5}) g->addWidget(c, r++, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {JvXPButton2, JvXPButton1, b1}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    g->addLayout(buttons, r, 0, 1, 2);
    connect(DBCheckBox4, &QCheckBox::toggled, JvXPButton2, &QPushButton::setEnabled);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(b1, &QPushButton::clicked, this, [this] { reject(); });
}

void TfRectificativa::edit(const Rectification& r)
{
    row_ = r;
    DBEdit1->setText(QString::fromStdString(r.numevechi));
    DBEdit3->setText(QString::fromStdString(r.prenumevechi));
    DBEdit2->setText(QString::fromStdString(r.cnpvechi));
    const int k = JvDBComboBox1->findData(QString::fromStdString(r.tipm));
    JvDBComboBox1->setCurrentIndex(k < 0 ? 0 : k);
    DBCheckBox1->setChecked(r.rectsomaj);
    DBCheckBox2->setChecked(r.rectpensii);
    DBCheckBox3->setChecked(r.rectsanatate);
    DBCheckBox4->setChecked(r.rectconcedii);
    DBCheckBox5->setChecked(r.rectfiscala);
    JvXPButton2->setEnabled(r.rectconcedii);
    JvXPButton1->setEnabled(!rr::data::IsVisitor(dm_));
}

void TfRectificativa::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    JvXPButton2->setEnabled(DBCheckBox4->isChecked());
    DBEdit1->setFocus();
}

void TfRectificativa::takeControls()
{
    row_.numevechi = DBEdit1->text().toUpper().toStdString();
    row_.prenumevechi = DBEdit3->text().toUpper().toStdString();
    row_.cnpvechi = DBEdit2->text().trimmed().toStdString();
    row_.tipm = JvDBComboBox1->currentData().toString().toStdString();
    row_.rectsomaj = DBCheckBox1->isChecked();
    row_.rectpensii = DBCheckBox2->isChecked();
    row_.rectsanatate = DBCheckBox3->isChecked();
    row_.rectconcedii = DBCheckBox4->isChecked();
    row_.rectfiscala = DBCheckBox5->isChecked();
}

void TfRectificativa::JvXPButton1Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    takeControls();
    if (!row_.anyDeclaration()) {
        rr::dialogs().information(kNoDeclarationTicked);
        return;
    }
    if (Guard([this] { SaveRectification(dm_, row_); })) accept();
}

void TfRectificativa::JvXPButton2Click()
{
    if (!leaves_) return;
    if (!Guard([this] { leaves_->load(row_.idpers); })) return;
    ShowFormModal(*leaves_);
}

} // namespace rr::declarations::insurance
