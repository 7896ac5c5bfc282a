#pragma once
// The password change of the connected user: the old password (as the connection logged in
// with it), the new one twice; the login role's password is altered on the server and the
// connection keeps the new one for its later uses (the dump program of the backup). The
// password reaches the server only as the digest the server stores, never in clear.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfSchimbaParola; }
namespace rr::data { class Connection; }

namespace rr::admin {

class TfSchimbaParola : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSchimbaParola(rr::data::Connection& db, QWidget* parent = nullptr);
    ~TfSchimbaParola() override;

    Ui::TfSchimbaParola* ui() const { return ui_.get(); }

    void JvXPButton1Click();   // Accepta

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::Connection& db_;
    std::unique_ptr<Ui::TfSchimbaParola> ui_;
};

// The statement that sets `user`'s password to `password`: the role as a quoted identifier, the
// password as the digest the server would store for it (the server's password_encryption), so
// the text in clear never stands in a statement; an empty password is sent as it is (the
// server clears the role's password). Throws DbError when the digest can't be made.
std::string AlterRolePasswordSql(rr::data::Connection& db, const std::string& user, const std::string& password);

} // namespace rr::admin
