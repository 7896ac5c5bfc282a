#pragma once
// The working days of each month ("Zile normate"), one row per month and year in the shared
// table zilelucratoare of every company; the month parameters take their default from it.
// Opened from the special-operations menu ("Zile lucratoare"). Its own buttons: Adauga,
// Modifica, Sterge above the list, De acord and Renunta beside the entry fields. A month that
// already has its row is not added a second time: the user is sent to "Modifica".

#include "data/Dataset.h"
#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfZile; }
namespace rr::data { class Tdm; }

namespace rr::reference {

class TfZile : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfZile(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfZile() override;

    Ui::TfZile* ui() const { return ui_.get(); }
    rr::data::Query& qry() { return qry_; }

    void SetEditMode(bool editing, bool modifying = false, bool afterConfirm = false);
    bool editing() const { return editing_; }

    void j1Click();   // Adauga
    void j2Click();   // Sterge
    void j3Click();   // De acord
    void j4Click();   // close
    void j5Click();   // Renunta
    void j6Click();   // Modifica

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void qryAfterScroll();
    bool refused();
    bool locateCurrent();
    void reopen();

    rr::data::Tdm& dm_;
    rr::data::Query qry_;
    rr::data::DataSource sqry_;
    std::unique_ptr<Ui::TfZile> ui_;
    bool editing_ = false;
};

} // namespace rr::reference
