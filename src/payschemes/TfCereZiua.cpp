#include "payschemes/TfCereZiua.h"

#include "ui_TfCereZiua.h"

#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "payschemes/TfContracteCercetare.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace rr::payschemes {

using rr::data::Value;

namespace {

std::string dateText(const std::string& iso)
{
    const QDate d = QDate::fromString(QString::fromStdString(iso.substr(0, 10)), Qt::ISODate);
    return d.isValid() ? d.toString("d/M/yyyy").toStdString() : iso;
}

} // namespace

TfCereZiua::TfCereZiua(rr::data::Tdm& dm, TfContracteCercetare* contracts, QWidget* parent)
    : BaseDialog(parent), dm_(dm), contracts_(contracts), ui_(std::make_unique<Ui::TfCereZiua>())
{
    ui_->setupUi(this);
    setObjectName("fCereZiua");
    calendar = ui_->calendar;
    zi = ui_->zi;
    contr = ui_->contr;
    combo = ui_->combo;
    bDeAcord = ui_->bDeAcord;
    bAnuleaza = ui_->bAnuleaza;
    connect(zi, &QRadioButton::toggled, this, [this](bool) { modeChanged(); });
    connect(contr, &QRadioButton::toggled, this, [this](bool) { modeChanged(); });
    connect(bDeAcord, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(bAnuleaza, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfCereZiua::~TfCereZiua() = default;

void TfCereZiua::fillContracts()
{
    const QVariant keep = combo->currentData();
    combo->clear();
    Guard([&] {
        const auto r = dm_.db.exec("select id, coalesce(numar, ''), coalesce(data::text, '') from " + dm_.prefixSchema +
                                   "contracte_cercetare order by numar, id");
        for (int i = 0; i < r.rows(); ++i)
            combo->addItem(QString::fromStdString(r.text(i, 1) + "  " + dateText(r.text(i, 2))),
                           QVariant(QString::fromStdString(r.text(i, 0)).toLongLong()));
    });
    const int at = combo->findData(keep);
    combo->setCurrentIndex(at >= 0 ? at : (combo->count() > 0 ? combo->count() - 1 : -1));
}

void TfCereZiua::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    const int m = dm_.lunaCurenta >= 1 && dm_.lunaCurenta <= 12 ? dm_.lunaCurenta : 1;
    const QDate first(dm_.anulCurent, m, 1);
    calendar->setDateRange(first, QDate(dm_.anulCurent, m, first.daysInMonth()));
    calendar->setSelectedDate(first);
    contr->setChecked(true);
    modeChanged();
    fillContracts();
    combo->setFocus(Qt::OtherFocusReason);
}

void TfCereZiua::modeChanged()
{
    const bool day = zi->isChecked();
    combo->setEnabled(!day);
    calendar->setEnabled(day);
}

bool TfCereZiua::perDay() const { return zi->isChecked(); }
QDate TfCereZiua::day() const { return calendar->selectedDate(); }

std::optional<long long> TfCereZiua::contractId() const
{
    if (combo->currentIndex() < 0) return std::nullopt;
    return combo->currentData().toLongLong();
}

std::string TfCereZiua::heading() const
{
    if (perDay()) return "Ziua " + day().toString("d/M/yyyy").toStdString();
    const auto id = contractId();
    if (!id) return {};
    std::string out;
    Guard([&] {
        const auto r = dm_.db.execParams("select coalesce(numar, ''), coalesce(data::text, '') from " + dm_.prefixSchema +
                                             "contracte_cercetare where id = $1",
                                         {Value(*id)});
        if (r.rows() > 0) out = "Contract nr " + r.text(0, 0) + " din " + dateText(r.text(0, 1));
    });
    return out;
}

void TfCereZiua::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12) {
        event->accept();
        done(QDialog::Accepted);
        return;
    }
    if (event->key() == Qt::Key_Insert && focusWidget() == combo && contracts_) {
        event->accept();
        // A new contract: the register opens on the row the prompt starts.
        if (rr::data::RefusedToVisitor(dm_)) return;
        if (dm_.Corvela) {
            rr::dialogs().information(kCorvelaContractsText);
            return;
        }
        auto& t = dm_.tContrateCercetare;
        if (!Guard([&] {
                if (!t.active()) t.open();
                t.append();
            }))
            return;
        contracts_->ShowList = false;
        const int result = rr::ShowFormModal(*contracts_);
        contracts_->ShowList = true;
        fillContracts();
        // The contract just added is the one chosen.
        if (result == QDialog::Accepted)
            Guard([&] {
                const auto r = dm_.db.exec("select max(id) from " + dm_.prefixSchema + "contracte_cercetare");
                const int at = r.rows() > 0 ? combo->findData(QVariant(QString::fromStdString(r.text(0, 0)).toLongLong())) : -1;
                if (at >= 0) combo->setCurrentIndex(at);
            });
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::payschemes
