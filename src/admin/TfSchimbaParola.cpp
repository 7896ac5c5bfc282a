#include "admin/TfSchimbaParola.h"

#include "ui_TfSchimbaParola.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

#include <libpq-fe.h>

namespace rr::admin {

namespace {

std::string trimmedText(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

std::string AlterRolePasswordSql(rr::data::Connection& db, const std::string& user, const std::string& password)
{
    std::string value;
    if (!password.empty()) {
        if (!db.raw()) throw rr::data::DbError("not connected to the database server", "08003");
        // The digest the server stores (SCRAM or md5, as its password_encryption says).
        char* digest = PQencryptPasswordConn(db.raw(), password.c_str(), user.c_str(), nullptr);
        if (!digest) throw rr::data::DbError(PQerrorMessage(db.raw()));
        value = digest;
        PQfreemem(digest);
    }
    return "ALTER ROLE " + db.quoteIdentifier(user) + " PASSWORD " + db.quoteLiteral(value);
}

TfSchimbaParola::TfSchimbaParola(rr::data::Connection& db, QWidget* parent)
    : BaseDialog(parent), db_(db), ui_(std::make_unique<Ui::TfSchimbaParola>())
{
    setObjectName("fSchimbaParola");
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui_->setupUi(this);
    for (QWidget* w : {static_cast<QWidget*>(ui_->pass), static_cast<QWidget*>(ui_->MaskEdit1),
                       static_cast<QWidget*>(ui_->MaskEdit2), static_cast<QWidget*>(ui_->JvXPButton2)})
        w->installEventFilter(this);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &TfSchimbaParola::JvXPButton1Click);
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, &QDialog::reject);
}

TfSchimbaParola::~TfSchimbaParola() = default;

void TfSchimbaParola::showEvent(QShowEvent* event)
{
    const QString title =
        "Schimbare parola pentru <" + QString::fromStdString(trimmedText(db_.params.user)) + ">";
    setWindowTitle(title);
    ui_->Label1->setText(title);
    ui_->pass->clear();
    ui_->MaskEdit1->clear();
    ui_->MaskEdit2->clear();
    BaseDialog::showEvent(event);
    ui_->pass->setFocus();
}

bool TfSchimbaParola::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent*>(event)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (watched == ui_->JvXPButton2) {
        if (k != Qt::Key_Escape) return false;
        reject();
        return true;
    }
    if (enter) {
        if (watched == ui_->MaskEdit2) JvXPButton1Click();
        else focusNextChild();
        return true;
    }
    if (k == Qt::Key_Escape) {
        if (watched == ui_->pass) reject();
        else focusPreviousChild();
        return true;
    }
    return false;
}

void TfSchimbaParola::JvXPButton1Click()
{
    if (ui_->pass->text().toStdString() != db_.params.password) {
        rr::dialogs().information("Parola veche nu este corecta!!!");
        reject();
        return;
    }
    if (ui_->MaskEdit1->text() != ui_->MaskEdit2->text()) {
        rr::dialogs().information("Parola noua nu este corecta!!");
        reject();
        return;
    }
    const std::string password = ui_->MaskEdit1->text().toStdString();
    try {
        db_.exec(AlterRolePasswordSql(db_, trimmedText(db_.params.user), password));
    } catch (const std::exception& e) {
        rr::dialogs().error(std::string("Eroare actualizare parola ...\n") + e.what());
        return;
    }
    db_.params.password = password;
    rr::dialogs().information("Parola actualizata cu succes!");
    accept();
}

} // namespace rr::admin
