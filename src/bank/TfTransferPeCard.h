#pragma once
// "Transfer pe card": the card amounts person by person. The upper grid lists the persons of
// tPersonal (as the cards menu filtered it to one section); the lower panel the account rows
// of the chosen person in the working month (qPersoaneConturi, kept on the person by the record
// rules while this window is active) and the seven amounts of the account row being edited
// (the row of tConturiLaBanci with the grid row's id, located by the same rules).
//
// Person mode (on show, and Esc on the accounts grid): the person grid only. Enter on it gives
// account mode: the accounts grid, the amounts shown but disabled, the caption naming the
// person. Enter on the accounts grid puts the account row into edit (refused to a visitor) and
// enables the amounts and the buttons; "De acord" (F12) saves the row (with what "alte sume"
// took) in one transaction, "Anuleaza" (Esc in any box) drops every change since the edit
// began. Amounts are exact decimals: digits with at most four decimals, "." or ",". Esc on the
// person grid closes the window; closing drops an unsaved edit. The pay lines are never
// touched here.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
namespace rr::data { class Tdm; }
namespace rr { class ActiveFormLink; }
namespace Ui { class TfTransferPeCard; }

namespace rr::bank {

class TfCeTransferaAlteSume;

// Amount boxes take digits with at most four decimals ("." or ",").
void SetAmountInput(QLineEdit& edit);

class TfTransferPeCard : public rr::BaseDialog {
    Q_OBJECT
public:
    TfTransferPeCard(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfTransferPeCard() override;

    // The window of "alte sume" (none: the button does nothing).
    TfCeTransferaAlteSume* fAlteSume = nullptr;

    bool AccountMode() const { return accountMode_; }
    bool Editing() const;
    Ui::TfTransferPeCard* ui() const { return ui_.get(); }

    void done(int result) override;

    static constexpr const char* kCaption = "Transfer pe card";
    static constexpr const char* kAccountCaption = "Transfer pe card pentru pentru : ";

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void personMode();
    void accountMode();
    void startEdit();
    void save();
    void cancelEdit();
    void setEditing(bool on);
    void refreshAccounts();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfTransferPeCard> ui_;
    rr::ActiveFormLink* link_ = nullptr;
    bool accountMode_ = false;
};

// The cards menu's "Modificare sume card": the section picker (its chosen id; nothing after a
// cancel), then the window over the persons of that section. tPersonal ends unfiltered,
// whatever happened.
void ModifyCardAmounts(rr::data::Tdm& dm, const std::function<std::optional<long long>()>& pickSection,
                       const std::function<void()>& showWindow);

} // namespace rr::bank
