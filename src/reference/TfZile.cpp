#include "reference/TfZile.h"

#include "ui_TfZile.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QIntValidator>
#include <QKeyEvent>

namespace rr::reference {

namespace {

const char* const kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

} // namespace

TfZile::TfZile(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm),
      qry_(&dm.db, "qry", "select * from zilelucratoare order by anul desc, luna desc"),
      sqry_("sqry", &qry_), ui_(std::make_unique<Ui::TfZile>())
{
    setObjectName("fZile");
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&sqry_, {{"anul", "Anul", 70}, {"luna", "Luna", 60}, {"zilelucratoare", "Zile normate", 100}});
    ui_->ve1->setValidator(new QIntValidator(2000, 2050, ui_->ve1));
    ui_->ve2->setValidator(new QIntValidator(1, 12, ui_->ve2));
    ui_->ve3->setValidator(new QIntValidator(1, 25, ui_->ve3));
    connect(ui_->j1, &QPushButton::clicked, this, &TfZile::j1Click);
    connect(ui_->j2, &QPushButton::clicked, this, &TfZile::j2Click);
    connect(ui_->j3, &QPushButton::clicked, this, &TfZile::j3Click);
    connect(ui_->j4, &QPushButton::clicked, this, &TfZile::j4Click);
    connect(ui_->j5, &QPushButton::clicked, this, &TfZile::j5Click);
    connect(ui_->j6, &QPushButton::clicked, this, &TfZile::j6Click);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Escape: j4Click(); break;
        case Qt::Key_Insert: j1Click(); break;
        case Qt::Key_Delete: j2Click(); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: j6Click(); break;
        default: return;
        }
        e->accept();
    });
    sqry_.onDataChange = [this](rr::data::Dataset&) { qryAfterScroll(); };
}

TfZile::~TfZile() = default;

bool TfZile::refused()
{
    if (!(dm_.guest && !dm_.administrare)) return false;
    rr::dialogs().warning(kNoRights);
    return true;
}

void TfZile::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    try {
        reopen();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    SetEditMode(false);
}

void TfZile::reopen()
{
    qry_.close();
    qry_.open();
}

void TfZile::qryAfterScroll()
{
    if (editing_) return;
    const bool row = qry_.active() && !qry_.isEmpty();
    ui_->ve1->setText(row ? QString::number(qry_.field("anul").asInteger()) : QString());
    ui_->ve2->setText(row ? QString::number(qry_.field("luna").asInteger()) : QString());
    ui_->ve3->setText(row ? QString::number(qry_.field("zilelucratoare").asInteger()) : QString());
}

bool TfZile::locateCurrent()
{
    auto& t = dm_.tzilelucratoare;
    if (!t.active()) t.open();
    if (!qry_.active() || qry_.isEmpty()) return false;
    const long long id = qry_.field("id").asLargeInt();
    if (t.locate("id", {id})) return true;
    // Another workstation added the row since the table was read.
    t.refresh();
    return t.locate("id", {id});
}

void TfZile::SetEditMode(bool editing, bool modifying, bool afterConfirm)
{
    auto& t = dm_.tzilelucratoare;
    if (editing) {
        editing_ = true;
        ui_->panel->setEnabled(true);
        ui_->dbg->setEnabled(false);
        for (auto* b : {ui_->j1, ui_->j2, ui_->j6}) b->setEnabled(false);
        for (auto* b : {ui_->j3, ui_->j5}) b->setEnabled(true);
        if (modifying) {
            ui_->ve1->setEnabled(false);
            ui_->ve2->setEnabled(false);
            t.edit();
            ui_->ve3->setFocus(Qt::OtherFocusReason);
        } else {
            for (auto* e : {ui_->ve1, ui_->ve2, ui_->ve3}) e->clear();
            ui_->ve1->setEnabled(true);
            ui_->ve2->setEnabled(true);
            if (!t.active()) t.open();
            t.append();
            ui_->ve1->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    editing_ = false;
    ui_->panel->setEnabled(false);
    ui_->dbg->setEnabled(true);
    for (auto* b : {ui_->j1, ui_->j2, ui_->j6}) b->setEnabled(true);
    for (auto* b : {ui_->j3, ui_->j5}) b->setEnabled(false);
    if (afterConfirm && qry_.active()) {
        const int row = qry_.recNo();
        qry_.refresh();
        if (row > 0 && row <= qry_.recordCount()) qry_.setRecNo(row);
    }
    qryAfterScroll();
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfZile::j1Click()
{
    if (editing_ || refused()) return;
    SetEditMode(true, false);
}

void TfZile::j6Click()
{
    if (editing_ || refused()) return;
    if (!qry_.active() || qry_.isEmpty()) return;
    try {
        if (!locateCurrent()) {
            rr::dialogs().warning("Luna aleasa nu mai exista !");
            reopen();
            return;
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    SetEditMode(true, true);
}

void TfZile::j3Click()
{
    if (!editing_) return;
    auto& t = dm_.tzilelucratoare;
    int values[3] = {};
    QLineEdit* edits[3] = {ui_->ve1, ui_->ve2, ui_->ve3};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = edits[i]->text().trimmed().toInt(&ok);
        if (!ok) {
            rr::dialogs().error("\"" + edits[i]->text().toStdString() + "\" nu este un numar intreg");
            edits[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The ranges of the fields: year 2000 to 2050, month 1 to 12, 1 to 25 days.
    struct Range {
        int min, max;
        const char* caption;
    } ranges[3] = {{2000, 2050, "Anul"}, {1, 12, "Luna"}, {1, 25, "Zile normate"}};
    for (int i = 0; i < 3; ++i)
        if (values[i] < ranges[i].min || values[i] > ranges[i].max) {
            rr::dialogs().error(std::string("\"") + ranges[i].caption + "\" trebuie sa fie intre " +
                                std::to_string(ranges[i].min) + " si " + std::to_string(ranges[i].max) + " !");
            edits[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    const int anul = values[0], luna = values[1], zile = values[2];
    try {
        if (t.state() == rr::data::DatasetState::Insert) {
            // The month parameters read one row per month: a second one would never be used.
            auto r = dm_.db.execParams("select zilelucratoare from zilelucratoare where luna = $1 and anul = $2 limit 1",
                                       {luna, anul});
            if (r.rows() > 0) {
                rr::dialogs().warning("Luna " + std::to_string(luna) + "/" + std::to_string(anul) +
                                      " are deja zilele lucratoare introduse (" + r.text(0, 0) +
                                      "). Pentru a schimba numarul de zile alegeti luna in lista si folositi "
                                      "\"Modifica\".");
                t.cancel();
                SetEditMode(false);
                qry_.locate("anul;luna", {anul, luna});
                return;
            }
        }
        t.field("anul") = anul;
        t.field("luna") = luna;
        t.field("zilelucratoare") = zile;
        t.post();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    SetEditMode(false, false, true);
}

void TfZile::j5Click()
{
    if (dm_.tzilelucratoare.isEditing()) dm_.tzilelucratoare.cancel();
    SetEditMode(false);
}

void TfZile::j2Click()
{
    if (editing_ || refused()) return;
    if (!qry_.active() || qry_.isEmpty()) return;
    try {
        const bool found = locateCurrent();
        if (rr::dialogs().askYesNo("Doriti stergere?", "ATENTIE!") && found) dm_.tzilelucratoare.remove();
        dm_.tzilelucratoare.refresh();
        reopen();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    qryAfterScroll();
}

void TfZile::j4Click()
{
    // A pending entry is given up with the form.
    if (dm_.tzilelucratoare.isEditing()) j5Click();
    BaseDialog::done(QDialog::Rejected);
}

void TfZile::reject()
{
    if (editing_) {
        j5Click();
        return;
    }
    BaseDialog::done(QDialog::Rejected);
}

void TfZile::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool inField = w == ui_->ve1 || w == ui_->ve2 || w == ui_->ve3;
    if (inField && event->key() == Qt::Key_Escape) {
        event->accept();
        j5Click();
        return;
    }
    if (enter) {
        event->accept();
        if (inField) {
            focusNextChild();
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->isEnabled()) b->click();
        }
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::reference
