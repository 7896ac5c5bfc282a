#include "payschemes/TfSal13.h"

#include "ui_TfSal13.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "payschemes/Sal13.h"
#include "ground/Dialogs.h"

#include <QGroupBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace rr::payschemes {

namespace {

bool isEnter(int k) { return k == Qt::Key_Return || k == Qt::Key_Enter; }

// The text of a base as the edit shows it: the whole number.
QString baseText(rr::data::Field f)
{
    if (f.isNull()) return "0";
    return QString::fromStdString(f.asDecimal().round(0).toString(0));
}

} // namespace

// ---------------------------------------------------------------- TfSal13

TfSal13::TfSal13(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), tSal13(&dm.db, "tSal13", kSal13BasesSql), dm_(dm), ui_(std::make_unique<Ui::TfSal13>())
{
    ui_->setupUi(this);
    setObjectName("fSal13");
    an_ = ui_->an;
    dbg_ = ui_->dbg;
    panel_ = ui_->panel;
    group_ = ui_->group;
    j1_ = ui_->j1;
    j2_ = ui_->j2;
    luna_ = {ui_->luna_1, ui_->luna_2, ui_->luna_3, ui_->luna_4,  ui_->luna_5,  ui_->luna_6,
             ui_->luna_7, ui_->luna_8, ui_->luna_9, ui_->luna_10, ui_->luna_11, ui_->luna_12};
    for (QLineEdit* edit : luna_) edit->installEventFilter(this);
    dbg_->setDataset(&tSal13, {{"nume", "Nume", 170}, {"prenume", "Prenume", 170}});
    dbg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_->setSelectionBehavior(QAbstractItemView::SelectRows);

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

TfSal13::~TfSal13() = default;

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
