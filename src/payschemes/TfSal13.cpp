#include "payschemes/TfSal13.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "payschemes/Sal13.h"
#include "shell/Dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rr::payschemes {

namespace {

bool isEnter(int k) { return k == Qt::Key_Return || k == Qt::Key_Enter; }

const char* const kMonthNames[12] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                     "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};

// The text of a base as the edit shows it: the whole number.
QString baseText(rr::data::Field f)
{
    if (f.isNull()) return "0";
    return QString::fromStdString(f.asDecimal().round(0).toString(0));
}

} // namespace

// ---------------------------------------------------------------- TfSal13

TfSal13::TfSal13(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), tSal13(&dm.db, "tSal13", kSal13BasesSql), dm_(dm)
{
    setObjectName("fSal13");
    setWindowTitle("Date salariul al 13-lea");
    resize(760, 520);
    auto* top = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel("Anul  pentru  care se calculeaza:", this));
    an_ = new QLineEdit(this);
    an_->setObjectName("an");
    an_->setMaximumWidth(80);
    yearRow->addWidget(an_);
    yearRow->addStretch();
    left->addLayout(yearRow);
    dbg_ = new rr::controls::VeskoGrid(this);
    dbg_->setObjectName("dbg");
    dbg_->setDataset(&tSal13, {{"nume", "Nume", 170}, {"prenume", "Prenume", 170}});
    dbg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_->setSelectionBehavior(QAbstractItemView::SelectRows);
    left->addWidget(dbg_, 1);
    top->addLayout(left, 3);

    panel_ = new QWidget(this);
    panel_->setObjectName("panel");
    auto* right = new QVBoxLayout(panel_);
    group_ = new QGroupBox("Date...", panel_);
    group_->setObjectName("group");
    auto* months = new QGridLayout(group_);
    for (int j = 0; j < 12; ++j) {
        auto* edit = new QLineEdit(group_);
        edit->setObjectName(QString("luna_%1").arg(j + 1));
        edit->setAlignment(Qt::AlignRight);
        edit->installEventFilter(this);
        months->addWidget(new QLabel(kMonthNames[j], group_), j, 0);
        months->addWidget(edit, j, 1);
        luna_[size_t(j)] = edit;
    }
    right->addWidget(group_);
    auto* buttons = new QHBoxLayout;
    j1_ = new QPushButton("&De acord", panel_);
    j1_->setObjectName("j1");
    j2_ = new QPushButton("Re&nunta", panel_);
    j2_->setObjectName("j2");
    for (QPushButton* b : {j1_, j2_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    right->addStretch();
    top->addWidget(panel_, 2);

    an_->installEventFilter(this);
    connect(dbg_, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* event) {
        if (event->key() == Qt::Key_Escape) done(QDialog::Rejected);
        else if (isEnter(event->key())) StartEdit();
        else return;
        event->accept();
    });
    connect(j1_, &QPushButton::clicked, this, &TfSal13::Save);
    connect(j2_, &QPushButton::clicked, this, &TfSal13::CancelEdit);
}

void TfSal13::browsing()
{
    dbg_->setEnabled(true);
    panel_->setEnabled(false);
    group_->setVisible(false);
    for (QLineEdit* e : luna_) e->setEnabled(true);
    editing_ = 0;
    dbg_->setFocus(Qt::OtherFocusReason);
}

void TfSal13::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    dbg_->setEnabled(false);
    panel_->setEnabled(false);
    group_->setVisible(false);
    editing_ = 0;
    an_->setText(QString::number(dm_.anulCurent));
    an_->setFocus(Qt::OtherFocusReason);
}

void TfSal13::reread()
{
    Guard([this] {
        const auto year = WholeNumber(an_->text().toStdString());
        if (!year) throw ConversionError(an_->text().toStdString());
        tSal13.close();
        tSal13.paramByName("anul") = int(*year);
        tSal13.open();
        dbg_->setDataset(&tSal13, {{"nume", "Nume", 170}, {"prenume", "Prenume", 170}});
    });
}

void TfSal13::yearLeft()
{
    if (an_->text().trimmed().isEmpty()) return;
    dbg_->setEnabled(true);
    reread();
}

void TfSal13::StartEdit()
{
    if (!tSal13.active() || tSal13.isEmpty()) return;
    editing_ = tSal13.field("idpers").asLargeInt();
    const auto year = WholeNumber(an_->text().toStdString());
    const rr::data::Date hired = tSal13.field("dataangajarii").isNull() ? rr::data::Date{} : tSal13.field("dataangajarii").asDate();
    const bool hireYear = year && hired.year == *year && hired.month >= 1 && hired.month <= 12;
    for (int j = 1; j <= 12; ++j) {
        luna(j)->setEnabled(!hireYear || j >= hired.month);
        luna(j)->setText(baseText(tSal13.field("luna_" + std::to_string(j))));
    }
    dbg_->setEnabled(false);
    group_->setVisible(true);
    panel_->setEnabled(true);
    QLineEdit* first = luna(hireYear ? hired.month : 1);
    first->setFocus(Qt::OtherFocusReason);
    first->selectAll();
}

void TfSal13::Save()
{
    if (!editing_) return;
    if (!MayWriteSal13(dm_)) {
        rr::dialogs().warning(kSal13NoRights);
        return;
    }
    // Every month a whole number before anything is written.
    std::array<long long, 12> bases{};
    for (int j = 1; j <= 12; ++j) {
        const auto v = WholeNumber(luna(j)->text().toStdString());
        if (!v) {
            rr::dialogs().error(ConversionError(luna(j)->text().toStdString()).what());
            luna(j)->setEnabled(true);
            luna(j)->setFocus(Qt::OtherFocusReason);
            luna(j)->selectAll();
            return;
        }
        bases[size_t(j - 1)] = *v;
    }
    const auto year = WholeNumber(an_->text().toStdString());
    if (!year) {
        rr::dialogs().error(ConversionError(an_->text().toStdString()).what());
        return;
    }
    const long long person = editing_;
    const bool saved = Guard([&] { SaveSal13Bases(dm_, person, int(*year), ReadSal13(dm_), bases); });
    if (!saved) return;
    browsing();
    reread();
    tSal13.locate("idpers", {person});
}

void TfSal13::CancelEdit() { browsing(); }

bool TfSal13::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == an_) {
            if (k->key() == Qt::Key_Escape) {
                done(QDialog::Rejected);
                return true;
            }
            if (isEnter(k->key())) {
                if (!an_->text().trimmed().isEmpty()) {
                    yearLeft();
                    tSal13.first();
                    dbg_->setFocus(Qt::OtherFocusReason);
                }
                return true;
            }
        }
        for (QLineEdit* e : luna_) {
            if (watched != e) continue;
            if (k->key() == Qt::Key_Escape) {
                CancelEdit();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == an_) {
        // Leaving the edit for another control of the window (not the window losing focus).
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if ((why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason) && isVisible()) yearLeft();
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::payschemes
