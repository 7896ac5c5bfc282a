#pragma once
// "StatSocial": the month's percentage of the social aid, the recompute, one beneficiary's
// amounts of the month and the transfer to card. The work of several rows is in SocialAid.h; a
// visitor only looks through the list.

#include "ground/ui/BaseDialog.h"

#include <memory>

class QFrame;
class QProgressBar;
class QPushButton;

namespace rr::data { class Tdm; }
namespace rr::controls {
class VeskoGrid;
class DbEdit;
}
namespace Ui { class TfStatSocial; }

namespace rr::payschemes {

class TfStatSocial : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfStatSocial(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfStatSocial() override;

    Ui::TfStatSocial* ui() const { return ui_.get(); }

    rr::controls::DbEdit* procent = nullptr;               // "Procent de plata"
    QPushButton *rec = nullptr, *JvXPButton1 = nullptr, *j4 = nullptr, *j1 = nullptr, *j2 = nullptr;
    rr::controls::VeskoGrid* dbg = nullptr;
    QProgressBar* pb = nullptr;
    QFrame* panel = nullptr;
    rr::controls::DbEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr, *DBEdit4 = nullptr;

    void recClick();            // "&Recalculeaza"
    void JvXPButton1Click();    // "Transfer pe card"
    void j1Click();             // "&De acord"
    void j2Click();             // "Re&nunta"
    void listEscape();          // Esc in the list: back to the percentage
    void listEnter();           // Enter in the list: the beneficiary's row of the month
    void percentEnter();        // Enter in "Procent de plata"
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toList();
    void reopenRows();
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfStatSocial> ui_;
};

} // namespace rr::payschemes
