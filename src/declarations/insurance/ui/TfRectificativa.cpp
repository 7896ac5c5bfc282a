#include "declarations/insurance/ui/TfRectificativa.h"

#include "ui_TfRectificativa.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "declarations/insurance/ui/TfConcediiRectificate.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace rr::declarations::insurance {

namespace {
const char* const kKinds[][2] = {{"M", "M - modificare"}, {"A", "A - adaugare"}, {"S", "S - stergere"},
                                 {"C", "C - modificare CNP (pentru somaj)"}};
} // namespace

TfRectificativa::TfRectificativa(rr::data::Tdm& dm, TfConcediiRectificate* leaves, QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfRectificativa>()), dm_(dm), leaves_(leaves)
{
    ui_->setupUi(this);
    setObjectName("fRectificativa");
    DBEdit1 = ui_->DBEdit1;
    DBEdit3 = ui_->DBEdit3;
    DBEdit2 = ui_->DBEdit2;
    JvDBComboBox1 = ui_->JvDBComboBox1;
    DBCheckBox1 = ui_->DBCheckBox1;
    DBCheckBox2 = ui_->DBCheckBox2;
    DBCheckBox3 = ui_->DBCheckBox3;
    DBCheckBox4 = ui_->DBCheckBox4;
    DBCheckBox5 = ui_->DBCheckBox5;
    JvXPButton2 = ui_->JvXPButton2;
    JvXPButton1 = ui_->JvXPButton1;
    b1 = ui_->b1;
    for (QLineEdit* e : {DBEdit1, DBEdit3})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
    for (const auto& k : kKinds) JvDBComboBox1->addItem(k[1], QString(k[0]));
    connect(DBCheckBox4, &QCheckBox::toggled, JvXPButton2, &QPushButton::setEnabled);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(b1, &QPushButton::clicked, this, [this] { reject(); });
}

TfRectificativa::~TfRectificativa() = default;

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
