#include "reference/TfRepartizareCentruCost.h"

#include "ui_TfRepartizareCentruCost.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "reference/ReferenceEditor.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>

namespace rr::reference {

namespace {

constexpr const char* kDatesOutOfOrder = "Data start trebuie sa fie mai inaintea celei de sfarsit!";
constexpr const char* kNoCentre = "Alegeti centrul de cost!";

QColor toQColor(std::uint32_t bgr) { return QColor(ColourRed(bgr), ColourGreen(bgr), ColourBlue(bgr)); }

QDate toQDate(const std::string& iso) { return QDate::fromString(QString::fromStdString(iso), Qt::ISODate); }

rr::data::Date fromQDate(const QDate& d) { return {d.year(), d.month(), d.day()}; }

} // namespace

TfRepartizareCentruCost::TfRepartizareCentruCost(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfRepartizareCentruCost>())
{
    ui_->setupUi(this);
    setObjectName("fRepartizare_CentruCost");
    auto& g = *ui_->dbg;
    g.setColumnCount(32);
    QStringList heads{"Centru de cost"};
    for (int d = 1; d <= 31; ++d) heads << QString::number(d);
    g.setHorizontalHeaderLabels(heads);
    QFont bold = g.horizontalHeader()->font();
    bold.setBold(true);
    g.horizontalHeaderItem(0)->setFont(bold);
    g.setColumnWidth(0, 170);
    for (int d = 1; d <= 31; ++d) g.setColumnWidth(d, 26);
    g.verticalHeader()->setVisible(false);
    g.installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui_->data_start), static_cast<QWidget*>(ui_->data_sfarsit),
                       static_cast<QWidget*>(ui_->DBLookupComboBox1), static_cast<QWidget*>(ui_->JvXPButton1),
                       static_cast<QWidget*>(ui_->b1), static_cast<QWidget*>(ui_->b2), static_cast<QWidget*>(ui_->b3),
                       static_cast<QWidget*>(ui_->JvXPButton2), static_cast<QWidget*>(ui_->JvXPButton3)})
        w->installEventFilter(this);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    connect(ui_->b1, &QPushButton::clicked, this, [this] { Add(); });
    connect(ui_->b2, &QPushButton::clicked, this, [this] { Change(); });
    connect(ui_->b3, &QPushButton::clicked, this, [this] { Delete(); });
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { Save(); });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { CopyToSection(); });
    connect(ui_->JvXPButton3, &QPushButton::clicked, this, [this] { CopyToTeam(); });
    connect(ui_->j4, &QPushButton::clicked, this, [this] { reject(); });
}

TfRepartizareCentruCost::~TfRepartizareCentruCost() = default;

void TfRepartizareCentruCost::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    nume_.clear();
    prenume_.clear();
    idsectie_ = idformatie_ = 0;
    try {
        const rr::data::Result r = dm_.db.execParams(
            "select coalesce(nume, ''), coalesce(prenume, ''), coalesce(idsectie, 0), coalesce(idformatie, 0) from " +
                dm_.prefixSchema + "personal where id = $1",
            {idpers_});
        if (r.rows() == 1) {
            nume_ = r.text(0, 0);
            prenume_ = r.text(0, 1);
            idsectie_ = std::stoll(r.text(0, 2));
            idformatie_ = std::stoll(r.text(0, 3));
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    setWindowTitle(QString::fromStdString("Repartizare pentru " + nume_ + " " + prenume_));
    // A person without a team has no team to copy to.
    ui_->JvXPButton3->setEnabled(idformatie_ > 0);
    ui_->JvXPButton3->setToolTip(idformatie_ > 0 ? QString() : QString("Salariatul nu face parte dintr-o formatie"));
    SetEditMode(false, true);
}

void TfRepartizareCentruCost::SetEditMode(bool editing, bool reload)
{
    editing_ = editing;
    if (!editing && reload) LoadDayGrid();
    ui_->dbg->setEnabled(!editing);
    ui_->Panel2->setEnabled(!editing);
    ui_->Panel1->setEnabled(editing);
    ui_->JvXPButton2->setEnabled(!editing);
    ui_->JvXPButton3->setEnabled(!editing && idformatie_ > 0);
    QPalette p = ui_->Panel1->palette();
    p.setColor(QPalette::Window, editing ? QColor(255, 255, 206) : palette().color(QPalette::Button));
    ui_->Panel1->setAutoFillBackground(true);
    ui_->Panel1->setPalette(p);
    if (editing) {
        ui_->Panel1->setVisible(true);
        ui_->data_start->setFocus(Qt::OtherFocusReason);
    } else {
        if (reload) ui_->Panel1->setVisible(!grid_.rows.empty());
        ui_->dbg->setFocus(Qt::OtherFocusReason);
    }
}

void TfRepartizareCentruCost::LoadDayGrid()
{
    const long long keep = currentPeriod();
    try {
        grid_ = BuildDayGrid(dm_.lunaCurenta, dm_.anulCurent,
                             ReadPeriods(dm_.db, dm_.prefixSchema, idpers_, dm_.lunaCurenta, dm_.anulCurent),
                             ReadHolidays(dm_.db, dm_.lunaCurenta, dm_.anulCurent));
    } catch (const std::exception& e) {
        grid_ = DayGrid{};
        rr::dialogs().error(e.what());
    }
    auto& g = *ui_->dbg;
    g.setRowCount(int(grid_.rows.size()));
    int current = grid_.rows.empty() ? -1 : 0;
    for (int r = 0; r < int(grid_.rows.size()); ++r) {
        const DayGrid::Row& row = grid_.rows[std::size_t(r)];
        auto* name = new QTableWidgetItem(QString::fromStdString(row.denumire));
        name->setData(Qt::UserRole, QVariant::fromValue(row.id));
        name->setBackground(Qt::white);
        QFont f = name->font();
        f.setBold(true);
        name->setFont(f);
        g.setItem(r, 0, name);
        if (row.id == keep) current = r;
        for (int d = 1; d <= 31; ++d) {
            auto* cell = new QTableWidgetItem(row.marked[std::size_t(d - 1)] ? "X" : "");
            cell->setTextAlignment(Qt::AlignCenter);
            const DayColour& c = grid_.columns[std::size_t(d - 1)];
            cell->setBackground(d > grid_.days || c.kind == DayColour::White ? QColor(Qt::white) : toQColor(c.bgr));
            g.setItem(r, d, cell);
        }
    }
    if (current >= 0) g.setCurrentCell(current, 0);
    g.viewport()->update();
}

long long TfRepartizareCentruCost::currentPeriod() const
{
    const int r = ui_->dbg->currentRow();
    if (r < 0 || r >= int(grid_.rows.size())) return 0;
    return grid_.rows[std::size_t(r)].id;
}

void TfRepartizareCentruCost::loadCentres(long long select)
{
    auto& combo = *ui_->DBLookupComboBox1;
    combo.clear();
    combo.addItem(QString(), QVariant::fromValue(0LL));
    try {
        const rr::data::Result r =
            dm_.db.exec("select id, coalesce(denumire, '') from " + dm_.prefixSchema + "centre_cost order by denumire, id");
        for (int i = 0; i < r.rows(); ++i) combo.addItem(QString::fromStdString(r.text(i, 1)), QVariant::fromValue(std::stoll(r.text(i, 0))));
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    const int at = combo.findData(QVariant::fromValue(select));
    combo.setCurrentIndex(at < 0 ? 0 : at);
}

void TfRepartizareCentruCost::Add()
{
    if (editing_ || idpers_ <= 0) return;
    editedId_ = 0;
    const QDate first(dm_.anulCurent, dm_.lunaCurenta, 1);
    ui_->data_start->setDate(first);
    ui_->data_sfarsit->setDate(first.addMonths(1).addDays(-1));
    loadCentres(0);
    SetEditMode(true, false);
}

void TfRepartizareCentruCost::Change()
{
    if (editing_) return;
    const long long id = currentPeriod();
    if (id <= 0) return;
    try {
        const rr::data::Result r = dm_.db.execParams("select data_start, data_sfarsit, coalesce(idcentru, 0) from " +
                                                         dm_.prefixSchema + "repartizare_centre where id = $1",
                                                     {id});
        if (r.rows() != 1) return;
        editedId_ = id;
        ui_->data_start->setDate(toQDate(r.text(0, 0)));
        ui_->data_sfarsit->setDate(toQDate(r.text(0, 1)));
        loadCentres(std::stoll(r.text(0, 2)));
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    SetEditMode(true, false);
}

void TfRepartizareCentruCost::Save()
{
    if (!editing_) return;
    const QDate start = ui_->data_start->date(), end = ui_->data_sfarsit->date();
    if (start > end) {
        rr::dialogs().warning(kDatesOutOfOrder);
        ui_->data_start->setFocus(Qt::OtherFocusReason);
        return;
    }
    const long long centre = ui_->DBLookupComboBox1->currentData().toLongLong();
    if (centre <= 0) {
        rr::dialogs().warning(kNoCentre);
        ui_->DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        if (editedId_ == 0)
            dm_.db.execParams("insert into " + dm_.prefixSchema +
                                  "repartizare_centre (idpers, data_start, data_sfarsit, idcentru) values ($1, $2, $3, $4)",
                              {idpers_, fromQDate(start), fromQDate(end), centre});
        else
            dm_.db.execParams("update " + dm_.prefixSchema +
                                  "repartizare_centre set data_start = $2, data_sfarsit = $3, idcentru = $4 where id = $1",
                              {editedId_, fromQDate(start), fromQDate(end), centre});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;   // the panel keeps what was typed
    }
    SetEditMode(false, true);
}

void TfRepartizareCentruCost::Delete()
{
    if (editing_) return;
    const long long id = currentPeriod();
    if (id <= 0) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?") || !rr::dialogs().askYesNo("SIGUR ?")) return;
    try {
        dm_.db.execParams("delete from " + dm_.prefixSchema + "repartizare_centre where id = $1", {id});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    SetEditMode(false, true);
}

void TfRepartizareCentruCost::copy(CopyScope scope)
{
    if (editing_ || idpers_ <= 0) return;
    if (scope == CopyScope::Team && idformatie_ <= 0) return;
    std::string where;
    try {
        const rr::data::Result r =
            scope == CopyScope::Section
                ? dm_.db.execParams("select coalesce(denumire, '') from " + dm_.prefixSchema + "sectii where id = $1", {idsectie_})
                : dm_.db.execParams("select coalesce(denumire, '') from " + dm_.prefixSchema + "formatii where id = $1", {idformatie_});
        if (r.rows() == 1) where = r.text(0, 0);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    const std::string question = "Doriti repartizarea lui " + nume_ + " " + prenume_ + " pentru toti salatiatii din " +
                                 (scope == CopyScope::Section ? "sectia " : "formatia ") + where + " ?";
    if (!rr::dialogs().askYesNo(question) || !rr::dialogs().askYesNo("SIGUR ?")) return;
    try {
        CopyPeriods(dm_.db, dm_.prefixSchema, idpers_, scope);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    try {
        if (extra_.tRepartizare_centre.active()) extra_.tRepartizare_centre.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

bool TfRepartizareCentruCost::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == ui_->dbg) {
        if (enter) {
            grid_.rows.empty() ? Add() : Change();
        } else if (k->key() == Qt::Key_Insert) {
            Add();
        } else if (k->key() == Qt::Key_Delete) {
            Delete();
        } else if (k->key() == Qt::Key_Escape) {
            reject();
        } else {
            return false;
        }
        return true;
    }
    const bool inPanel = watched == ui_->data_start || watched == ui_->data_sfarsit || watched == ui_->DBLookupComboBox1 ||
                         watched == ui_->JvXPButton1;
    if (inPanel) {
        if (k->key() == Qt::Key_Escape) {
            SetEditMode(false, false);   // the pending period is given up
            return true;
        }
        if (enter && watched != ui_->JvXPButton1) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Insert && watched == ui_->DBLookupComboBox1) {
            if (centres_) {
                const long long chosen = ui_->DBLookupComboBox1->currentData().toLongLong();
                rr::ShowFormModal(*centres_);
                loadCentres(chosen);
                activateWindow();
                ui_->DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        return false;
    }
    if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace rr::reference
