#include "declarations/d112/ui/TfArhiva.h"

#include "ui_TfArhiva.h"

#include "declarations/d112annexes/Archive.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::declarations::d112 {

namespace {
const char* const kMonths[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                               "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
} // namespace

TfArhiva::TfArhiva(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfArhiva>())
{
    ui_->setupUi(this);
    setObjectName("fArhiva");
    ui_->dbg_arhiva->setDataSource(&dm_.sArhiva, {{"luna", "Luna", 71}, {"anul", "Anul", 62}, {"declaratia", "Declaratie", 166}});
    std::vector<std::pair<QString, QString>> months;
    for (int m = 1; m <= 12; ++m) months.emplace_back(kMonths[m - 1], QString::number(m));
    ui_->JvDBComboBox1->SetItems(months);
    ui_->JvDBComboBox1->SetDataSource(&dm_.sArhiva);
    ui_->JvDBComboBox1->SetDataField("luna");
    ui_->JvDBSpinEdit1->SetDataSource(&dm_.sArhiva);
    ui_->JvDBSpinEdit1->SetDataField("anul");
    ui_->DBEdit1->SetDataSource(&dm_.sArhiva);
    ui_->DBEdit1->SetDataField("declaratia");
    for (QWidget* w : {static_cast<QWidget*>(ui_->JvDBComboBox1), static_cast<QWidget*>(ui_->JvDBSpinEdit1), static_cast<QWidget*>(ui_->DBEdit1)})
        w->installEventFilter(this);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(ui_->JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(ui_->JvXPButton4, &QPushButton::clicked, this, [this] { JvXPButton4Click(); });
    connect(ui_->JvXPButton5, &QPushButton::clicked, this, [this] { JvXPButton5Click(); });
    connect(ui_->JvXPButton6, &QPushButton::clicked, this, [this] { JvXPButton6Click(); });
    connect(ui_->dbg_arhiva, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: JvXPButton2Click(); break;
        case Qt::Key_Insert: JvXPButton1Click(); break;
        case Qt::Key_Delete: JvXPButton3Click(); break;
        case Qt::Key_Escape: reject(); break;
        default: return;
        }
        e->accept();
    });
}

TfArhiva::~TfArhiva() = default;

void TfArhiva::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    FormShow();
}

void TfArhiva::FormShow()
{
    auto& t = dm_.tArhiva;
    try {
        if (!t.active())
            t.open();
        else
            t.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    SetEditMode(false);
    FAdding = false;
    ui_->JvXPButton6->setVisible(dm_.anulCurent < 2019);
}

void TfArhiva::SetEditMode(bool editing)
{
    editing_ = editing;
    ui_->Panel1->setEnabled(!editing);
    ui_->Panel2->setEnabled(editing);
    ui_->JvXPButton4->setEnabled(editing);
    ui_->JvXPButton5->setEnabled(editing);
    if (editing)
        ui_->JvDBComboBox1->setFocus(Qt::OtherFocusReason);
    else
        ui_->dbg_arhiva->setFocus(Qt::OtherFocusReason);
}

void TfArhiva::JvXPButton1Click()
{
    auto& t = dm_.tArhiva;
    if (editing_ || !t.active() || rr::data::RefusedToVisitor(dm_)) return;
    t.append();
    t.field("luna") = dm_.lunaCurenta;
    t.field("anul") = dm_.anulCurent;
    SetEditMode(true);
    FAdding = true;
}

void TfArhiva::JvXPButton2Click()
{
    auto& t = dm_.tArhiva;
    FAdding = false;
    if (editing_ || !t.active() || t.isEmpty() || rr::data::RefusedToVisitor(dm_)) return;
    t.edit();
    SetEditMode(true);
}

void TfArhiva::JvXPButton3Click()
{
    auto& t = dm_.tArhiva;
    FAdding = false;
    if (editing_ || !t.active() || t.isEmpty() || rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo(d112annexes::kDeleteArchiveQuestion, "ATENTIE!")) return;
    try {
        t.remove();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfArhiva::JvXPButton4Click()
{
    auto& t = dm_.tArhiva;
    if (!editing_) return;
    try {
        // One row per month and year, for a changed row as for a new one.
        std::optional<long long> self;
        if (!FAdding && !t.field("id").isNull()) self = t.field("id").asLargeInt();
        if (d112annexes::ArchiveMonthTaken(dm_.db, dm_.prefixSchema, t.field("luna").asInteger(), t.field("anul").asInteger(), self)) {
            rr::dialogs().warning(d112annexes::kMonthTaken);
            t.cancel();
        } else {
            t.post();
        }
    } catch (const std::exception& e) {
        // the row stays in edit, with what was typed
        rr::dialogs().error(e.what());
        return;
    }
    SetEditMode(false);
    FAdding = false;
    try {
        t.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfArhiva::JvXPButton5Click()
{
    auto& t = dm_.tArhiva;
    if (t.isEditing()) t.cancel();
    SetEditMode(false);
    FAdding = false;
}

void TfArhiva::JvXPButton6Click()
{
    auto& t = dm_.tArhiva;
    if (editing_ || !t.active() || t.isEmpty() || dm_.anulCurent >= 2019 || rr::data::RefusedToVisitor(dm_)) return;
    const int luna = t.field("luna").asInteger(), anul = t.field("anul").asInteger();
    if (waitWindow) waitWindow(true);
    try {
        d112annexes::RecomputeUnemploymentBase(dm_.db, dm_.prefixSchema, luna, anul);
    } catch (const std::exception& e) {
        if (waitWindow) waitWindow(false);
        rr::dialogs().error(e.what());
        return;
    }
    if (waitWindow) waitWindow(false);
}

bool TfArhiva::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && editing_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            JvXPButton5Click();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfArhiva::done(int result)
{
    if (dm_.tArhiva.isEditing()) dm_.tArhiva.cancel();
    editing_ = false;
    FAdding = false;
    BaseDialog::done(result);
}

} // namespace rr::declarations::d112
