#include "admin/TfActualizareUtilizatori.h"

#include "admin/UserAdministration.h"
#include "shell/ui/Program.h"
#include "controls/VeskoGrid.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"

#include "ui_TfActualizareUtilizatori.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rr::admin {

using rr::data::FieldType;
using rr::data::Value;
using rr::reference::TNav;

TfActualizareUtilizatori::TfActualizareUtilizatori(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfActualizareUtilizatori>()),
      qTemp_(std::make_unique<rr::data::MemoryDataset>(
          "qTemp", std::vector<rr::data::FieldDef>{{"nume", FieldType::Text},
                                                   {"este_administrator", FieldType::Boolean},
                                                   {"parola", FieldType::Text},
                                                   {"acces", FieldType::Boolean}}))
{
    setObjectName("fActualizareUtilizatori");
    ui_->setupUi(this);
    for (QLineEdit* e : {ui_->psw1, ui_->psw2}) e->setStyleSheet("lineedit-password-character: 42;");
    nav_ = new TNav(dm_, this, 50, *qTemp_, "qTemp", ui_->Panel1);
    nav_->OnBeforeAction = [this](QAbstractButton* b) { NavBeforeAction(b); };
    nav_->OnAfterEditStart = [this](QAbstractButton* b) { NavAfterEditStart(b); };
    nav_->OnAfterAction = [this](QAbstractButton* b) { NavAfterAction(b); };
    nav_->OnBeforePost = [this](TNav&) { NavBeforePost(); };
    nav_->OnConfirmDelete = [this](TNav&) { return NavConfirmDelete(); };
    ui_->dbg1->setDataset(qTemp_.get(), {{"nume", "Nume utilizator", 280, Qt::AlignLeft, Qt::AlignLeft, true},
                                         {"este_administrator", "Administrator?", 110, Qt::AlignLeft, Qt::AlignLeft, true}});
    ui_->dbg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->dbg1->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui_->DBEdit1), static_cast<QWidget*>(ui_->psw1),
                       static_cast<QWidget*>(ui_->psw2), static_cast<QWidget*>(ui_->access),
                       static_cast<QWidget*>(ui_->administrator)})
        w->installEventFilter(this);
    connect(ui_->DBEdit1, &QLineEdit::textChanged, this, [this] { updatePostButton(); });
    connect(ui_->psw1, &QLineEdit::textChanged, this, [this] { updatePostButton(); });
    connect(ui_->psw2, &QLineEdit::textChanged, this, [this] { updatePostButton(); });
    ui_->panel->setEnabled(false);
}

TfActualizareUtilizatori::~TfActualizareUtilizatori() = default;

bool TfActualizareUtilizatori::isProtected(const std::string& name) const
{
    return name == "postgres" || name == "gestiune" || name == dm_.db.params.user ||
           name == UserAdministration(dm_.db, dm_.administrare).sessionUser();
}

void TfActualizareUtilizatori::readRoles()
{
    // The server shows a fixed mask for the password, never the password itself.
    auto r = dm_.db.execParams(
        "select r.rolname::text, r.rolsuper or coalesce((select pg_has_role(r.oid, g.oid, 'MEMBER') from "
        "pg_catalog.pg_roles g where g.rolname = 'varnelt'), false), u.passwd::character varying, "
        "not coalesce(r.rolname = any (s.black_list), false) "
        "from pg_catalog.pg_roles r join pg_catalog.pg_user u on u.usename = r.rolname "
        "left join public.scheme_salarii s on s.nume = $1 order by 1",
        {Value(dm_.numeSchema)});
    if (qTemp_->isEditing()) qTemp_->cancel();
    qTemp_->close();
    qTemp_->open();
    for (int i = 0; i < r.rows(); ++i) {
        qTemp_->append();
        qTemp_->field("nume").setValue(Value(r.text(i, 0)));
        qTemp_->field("este_administrator").setValue(Value(rr::data::isBooleanTrueText(r.text(i, 1))));
        qTemp_->field("parola").setValue(Value(r.text(i, 2)));
        qTemp_->field("acces").setValue(Value(rr::data::isBooleanTrueText(r.text(i, 3))));
        qTemp_->post();
    }
    qTemp_->first();
    nav_->UpdateButtons();
}

void TfActualizareUtilizatori::showEvent(QShowEvent* event)
{
    readRoles();
    ui_->panel->setEnabled(false);
    ui_->dbg1->setEnabled(true);
    BaseDialog::showEvent(event);
    ui_->dbg1->setFocus();
}

void TfActualizareUtilizatori::NavBeforeAction(QAbstractButton* b)
{
    const bool adding = b == nav_->Buttons[TNav::Adauga];
    const bool modifying = b == nav_->Buttons[TNav::Modifica];
    const bool failedPost = b == nav_->Buttons[TNav::DeAcord];
    if (!adding && !modifying && !failedPost) return;
    ui_->panel->setEnabled(true);
    ui_->dbg1->setEnabled(false);
    if (failedPost) return;
    if (modifying && isProtected(qTemp_->field("nume").asString())) {
        ui_->DBEdit1->setEnabled(false);
        ui_->psw1->setFocus();
    } else {
        ui_->DBEdit1->setEnabled(true);
        ui_->DBEdit1->setFocus();
    }
}

void TfActualizareUtilizatori::NavAfterEditStart(QAbstractButton* b)
{
    if (b == nav_->Buttons[TNav::Modifica]) {
        numeInitial = qTemp_->field("nume").asString();
        parolaInitiala = qTemp_->field("parola").asString();
        ui_->DBEdit1->setText(QString::fromStdString(numeInitial));
        ui_->psw1->setText(QString::fromStdString(parolaInitiala));
        ui_->access->setChecked(qTemp_->field("acces").asBoolean());
        ui_->administrator->setChecked(qTemp_->field("este_administrator").asBoolean());
    } else {
        numeInitial.clear();
        parolaInitiala.clear();
        ui_->DBEdit1->clear();
        ui_->psw1->clear();
        ui_->access->setChecked(true);
        ui_->administrator->setChecked(true);
    }
    ui_->psw2->clear();
    updatePostButton();
}

void TfActualizareUtilizatori::NavAfterAction(QAbstractButton*)
{
    ui_->panel->setEnabled(false);
    ui_->DBEdit1->setEnabled(true);
    ui_->dbg1->setEnabled(true);
    ui_->dbg1->setFocus();
}

void TfActualizareUtilizatori::updatePostButton()
{
    if (!qTemp_->isEditing()) return;
    const QString password = ui_->psw1->text();
    const bool unchanged = !parolaInitiala.empty() && password.toStdString() == parolaInitiala;
    const bool ok = !ui_->DBEdit1->text().isEmpty() && !password.isEmpty() && (unchanged || ui_->psw2->text() == password);
    nav_->Buttons[TNav::DeAcord]->setEnabled(ok);
}

void TfActualizareUtilizatori::NavBeforePost()
{
    const std::string name = ui_->DBEdit1->text().toStdString();
    const std::string password = ui_->psw1->text().toStdString();
    if (name.empty()) throw UserAdminError(kUsersEmptyName);
    if (password.empty()) {
        ui_->psw1->setFocus();
        throw UserAdminError(kUsersEmptyPassword);
    }
    UserAdministration ua(dm_.db, dm_.administrare);
    const bool administrator = ui_->administrator->isChecked();
    if (qTemp_->state() == rr::data::DatasetState::Insert) {
        if (ui_->psw2->text().toStdString() != password) throw UserAdminError("Nu ati introdus parola corect!!!");
        // A new role gets the administrator's rights row when ticked, else the visitor's.
        {
            // The busy overlay covers the form while the role is made, and goes whatever happens.
            rr::CoveredForm cover(this);
            ua.createUser(name, password, administrator ? UserRights{true, false, false, false}
                                                        : UserRights{false, false, false, true});
        }
        if (!ui_->access->isChecked()) ua.setCompanyAccess(name, dm_.numeSchema, false);
    } else {
        std::string current = numeInitial;
        if (!isProtected(numeInitial) && name != numeInitial) {
            ua.renameUser(numeInitial, name);
            // A later step that fails leaves the row in edit under the new name.
            current = numeInitial = name;
        }
        if (password != parolaInitiala) {
            if (ui_->psw2->text().toStdString() != password) throw UserAdminError("Nu ati introdus parola corect!!!");
            ua.setPassword(current, password);
        }
        if (!isProtected(current)) {
            UserRights rights;
            const bool hadRow = ua.readRights(current, rights);
            if (administrator != rights.administrare || !hadRow)
                ua.changeRights(current, administrator ? UserRights{true, false, false, false}
                                                       : (hadRow && !rights.administrare ? rights
                                                                                         : UserRights{false, false, false, true}));
        }
        if (current != dm_.db.params.user && current != ua.sessionUser())
            ua.setCompanyAccess(current, dm_.numeSchema, ui_->access->isChecked());
        numeInitial = current;
    }
    // The list is never stored back: the pending row is dropped and the list read again.
    const std::string locateName = name;
    nav_->ClickCancel();
    readRoles();
    qTemp_->locate("nume", {Value(locateName)});
}

bool TfActualizareUtilizatori::NavConfirmDelete()
{
    const std::string name = qTemp_->field("nume").asString();
    if (isProtected(name)) return false;
    UserAdministration(dm_.db, dm_.administrare).dropUser(name);
    readRoles();
    return false;
}

bool TfActualizareUtilizatori::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == ui_->dbg1) ui_->psw2->clear();
    if (event->type() == QEvent::FocusOut && qTemp_->isEditing() && ui_->panel->isEnabled()) {
        if (watched == ui_->DBEdit1 && ui_->DBEdit1->isEnabled()) {
            // Leaving the name: it must be given, and a new one must be free.
            const std::string name = ui_->DBEdit1->text().toStdString();
            const char* problem = nullptr;
            if (name.empty()) problem = "Introduceti un nume pentru utilizator!";
            else if (qTemp_->state() == rr::data::DatasetState::Insert &&
                     UserAdministration(dm_.db, dm_.administrare).roleExists(name))
                problem = kUsersExists;
            if (problem) {
                ui_->DBEdit1->setFocus();
                rr::dialogs().information(problem);
            }
        } else if (watched == ui_->psw2) {
            const QString password = ui_->psw1->text();
            if (password.toStdString() != parolaInitiala && password != ui_->psw2->text()) {
                ui_->psw1->setFocus();
                rr::dialogs().information("Parola nu corspunde!");
                nav_->Buttons[TNav::DeAcord]->setEnabled(false);
            }
        }
    }
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == ui_->dbg1) {
        switch (k->key()) {
        case Qt::Key_Escape: nav_->PressButton(TNav::Inapoi); return true;
        case Qt::Key_Insert:
            nav_->PressButton(TNav::Adauga);
            nav_->Buttons[TNav::DeAcord]->setEnabled(false);
            return true;
        case Qt::Key_Delete:
            if (!isProtected(qTemp_->field("nume").asString())) nav_->PressButton(TNav::Sterge);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            nav_->PressButton(qTemp_->isEmpty() ? TNav::Adauga : TNav::Modifica);
            nav_->Buttons[TNav::DeAcord]->setEnabled(false);
            return true;
        default: break;
        }
        return BaseDialog::eventFilter(watched, event);
    }
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: focusNextChild(); return true;
    case Qt::Key_Up: focusPreviousChild(); return true;
    case Qt::Key_Escape: nav_->PressButton(TNav::Renunta); return true;
    default: break;
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::admin
