#pragma once
// The server's login roles: name, password, whether the role administers ("Administrator?",
// the create-role attribute) and whether it sees the open company. Driven by the record
// navigator; each save or removal is carried out by the users' administration
// (admin/UserAdministration.h) and the list is then read again, never stored back itself. A
// new role ticked "Este administrator?" gets the administrator's rights row and groups, else
// the visitor's. postgres, gestiune and the connected role keep their names and are never
// removed; their password can still be changed.

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <string>

namespace Ui { class TfActualizareUtilizatori; }
namespace rr::data { class Tdm; class MemoryDataset; }
namespace rr::reference { class TNav; }
class QAbstractButton;

namespace rr::admin {

class TfActualizareUtilizatori : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfActualizareUtilizatori(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfActualizareUtilizatori() override;

    Ui::TfActualizareUtilizatori* ui() const { return ui_.get(); }
    rr::reference::TNav& nav() { return *nav_; }
    rr::data::MemoryDataset& qTemp() { return *qTemp_; }

    // The role list read again (one row per login role, by name).
    void readRoles();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NavBeforeAction(QAbstractButton* b);
    void NavAfterEditStart(QAbstractButton* b);
    void NavAfterAction(QAbstractButton* b);
    void NavBeforePost();
    bool NavConfirmDelete();
    void updatePostButton();
    bool isProtected(const std::string& name) const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfActualizareUtilizatori> ui_;
    std::unique_ptr<rr::data::MemoryDataset> qTemp_;
    rr::reference::TNav* nav_ = nullptr;
    std::string numeInitial, parolaInitiala;
};

} // namespace rr::admin
