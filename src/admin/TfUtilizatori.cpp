#include "admin/TfUtilizatori.h"

#include "admin/UserAdministration.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include "ui_TfUtilizatori.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>

namespace rr::admin {

namespace {
const char* const kCaption = "Insert/Delete pentru a adauga/sterge un utilizator";
}

TfUtilizatori::TfUtilizatori(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfUtilizatori>())
{
    setObjectName("fUtilizatori");
    ui_->setupUi(this);
    setWindowTitle(kCaption);
    // Wide enough for the whole caption beside the window's own buttons.
    resize(std::max(width(), QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(kCaption) + 200),
           height());
    // The passwords are masked with "*".
    for (QLineEdit* e : {ui_->parola, ui_->reparola}) e->setStyleSheet("lineedit-password-character: 42;");
    ui_->dbg->setDataset(&dm_.tUtilizatori, {{"nume", "Nume", 300}});
    ui_->dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->dbg->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui_->nume), static_cast<QWidget*>(ui_->parola),
                       static_cast<QWidget*>(ui_->reparola), static_cast<QWidget*>(ui_->c1),
                       static_cast<QWidget*>(ui_->c2), static_cast<QWidget*>(ui_->c3),
                       static_cast<QWidget*>(ui_->DBCheckBox1)})
        w->installEventFilter(this);
    connect(ui_->c1, &QCheckBox::toggled, this, [this] { c1Click(); });
    connect(ui_->jx1, &QPushButton::clicked, this, &TfUtilizatori::jx1Click);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &TfUtilizatori::JvXPButton1Click);
    ui_->panel->hide();
}

TfUtilizatori::~TfUtilizatori() = default;

void TfUtilizatori::showEvent(QShowEvent* event)
{
    if (!dm_.tUtilizatori.active()) dm_.tUtilizatori.open();
    else dm_.tUtilizatori.refresh();
    endEdit();
    BaseDialog::showEvent(event);
    ui_->dbg->setFocus();
}

std::string TfUtilizatori::currentName()
{
    if (!dm_.tUtilizatori.active() || dm_.tUtilizatori.isEmpty()) return {};
    return dm_.tUtilizatori.field("nume").asString();
}

void TfUtilizatori::endEdit()
{
    mode_ = Mode::Browsing;
    editedName_.clear();
    ui_->panel->hide();
    ui_->nume->setEnabled(true);
    ui_->parola->setEnabled(true);
    ui_->reparola->setEnabled(true);
    setWindowTitle(kCaption);
    ui_->dbg->setEnabled(true);
    ui_->dbg->setFocus();
}

void TfUtilizatori::startAdd()
{
    mode_ = Mode::Adding;
    editedName_.clear();
    ui_->nume->clear();
    ui_->parola->clear();
    ui_->reparola->clear();
    for (QCheckBox* c : {ui_->c1, ui_->c2, ui_->c3, ui_->DBCheckBox1}) c->setChecked(false);
    c1Click();
    ui_->panel->show();
    ui_->nume->setEnabled(true);
    ui_->parola->setEnabled(true);
    ui_->reparola->setEnabled(true);
    setWindowTitle(" ");
    ui_->nume->setFocus();
}

void TfUtilizatori::startModify()
{
    const std::string name = currentName();
    if (name.empty()) return;
    UserAdministration ua(dm_.db, dm_.administrare);
    if (name == ua.sessionUser()) {
        rr::dialogs().information(kUsersNoCurrentChange);
        return;
    }
    mode_ = Mode::Modifying;
    editedName_ = name;
    ui_->nume->setText(QString::fromStdString(name));
    ui_->parola->clear();
    ui_->reparola->clear();
    ui_->c1->setChecked(dm_.tUtilizatori.field("administrare").asBoolean());
    ui_->c2->setChecked(dm_.tUtilizatori.field("salarizare").asBoolean());
    ui_->c3->setChecked(dm_.tUtilizatori.field("personal").asBoolean());
    ui_->DBCheckBox1->setChecked(dm_.tUtilizatori.field("guest").asBoolean());
    c1Click();
    ui_->panel->show();
    ui_->nume->setEnabled(false);
    ui_->parola->setEnabled(false);
    ui_->reparola->setEnabled(false);
    setWindowTitle(" ");
    ui_->c1->setFocus();
}

void TfUtilizatori::deleteCurrent()
{
    const std::string name = currentName();
    if (name.empty()) return;
    UserAdministration ua(dm_.db, dm_.administrare);
    if (name == ua.sessionUser()) {
        rr::dialogs().information(kUsersNoCurrentDelete);
        return;
    }
    if (!rr::dialogs().askYesNo("Doriti stergerea utilizatorului curent?", "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) return;
    try {
        ua.dropUser(name);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    dm_.tUtilizatori.refresh();
}

void TfUtilizatori::c1Click()
{
    const bool admin = ui_->c1->isChecked();
    if (admin) {
        ui_->c2->setChecked(false);
        ui_->c3->setChecked(false);
    }
    ui_->c2->setEnabled(!admin);
    ui_->c3->setEnabled(!admin);
}

void TfUtilizatori::jx1Click()
{
    if (mode_ == Mode::Browsing) return;
    const UserRights rights{ui_->c1->isChecked(), ui_->c2->isChecked(), ui_->c3->isChecked(),
                            ui_->DBCheckBox1->isChecked()};
    const std::string name = ui_->nume->text().toStdString();
    UserAdministration ua(dm_.db, dm_.administrare);
    try {
        if (mode_ == Mode::Adding) {
            if (ui_->parola->text() != ui_->reparola->text()) {
                rr::dialogs().information("Atentie la parola");
                ui_->parola->setFocus();
                return;
            }
            ua.createUser(name, ui_->parola->text().toStdString(), rights);
        } else {
            ua.changeRights(editedName_, rights);
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    const std::string located = mode_ == Mode::Adding ? name : editedName_;
    dm_.tUtilizatori.refresh();
    dm_.tUtilizatori.locate("nume", {rr::data::Value(located)});
    endEdit();
}

void TfUtilizatori::JvXPButton1Click()
{
    endEdit();
}

void TfUtilizatori::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12 && mode_ != Mode::Browsing) {
        jx1Click();
        return;
    }
    if (event->key() == Qt::Key_Escape && mode_ != Mode::Browsing) {
        JvXPButton1Click();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

bool TfUtilizatori::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->dbg && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_Insert: startAdd(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: startModify(); return true;
        case Qt::Key_Delete: deleteCurrent(); return true;
        default: break;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            JvXPButton1Click();
            return true;
        }
    } else if (watched == ui_->reparola && event->type() == QEvent::FocusOut && mode_ == Mode::Adding &&
               ui_->panel->isVisible() && ui_->reparola->text() != ui_->parola->text()) {
        rr::dialogs().information("Atentie la parola");
        ui_->parola->setFocus();
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::admin
