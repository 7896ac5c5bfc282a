#pragma once
// The program's users and their rights: the rows of `utilizatori` in a list, Insert adds a user
// (its login role with its password and its groups), Enter changes the four rights of the
// current one, Delete removes it (role and row). Every change is one step of the users'
// administration (admin/UserAdministration.h), after which the list is read again.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfUtilizatori; }
namespace rr::data { class Tdm; }

namespace rr::admin {

class TfUtilizatori : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfUtilizatori(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfUtilizatori() override;

    Ui::TfUtilizatori* ui() const { return ui_.get(); }
    bool adding() const { return mode_ == Mode::Adding; }
    bool modifying() const { return mode_ == Mode::Modifying; }

    void jx1Click();            // De acord
    void JvXPButton1Click();    // Renunta

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { Browsing, Adding, Modifying };
    void startAdd();
    void startModify();
    void deleteCurrent();
    void c1Click();
    void endEdit();
    std::string currentName();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfUtilizatori> ui_;
    Mode mode_ = Mode::Browsing;
    std::string editedName_;
};

} // namespace rr::admin
