#pragma once
// "Configurare note contabile": the note lines one at a time. The list (qNote) shows the plain
// note's lines (id_sectie -1 and those added by hand without a key), or, when the month's notes
// are split, the note types' lines, each named after its obligation and its note type. The
// panel, drawn as a T-account, edits the line: its obligation (choosing one with Enter takes its
// accounts when the pay regime is 0), the note type in the split view, the debit and credit
// accounts and the amount. "Adauga" (Insert), "Modifica" (Enter), "Sterge" (Delete, after two
// confirmations); the writes go through tNote, whose rules read the list again.

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <optional>

namespace rr::data { class Tdm; }
namespace Ui { class TfNote; }

namespace rr::contributions {

class TfNote : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfNote(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfNote() override;

    Ui::TfNote* ui() const { return ui_.get(); }
    // Sets the list's text for the month (split or plain) and opens it, as the menu does.
    void Prepare();
    bool split() const { return split_; }
    bool editing() const { return editing_; }

    void Adauga();
    void Modifica();
    void Sterge();
    void DeAcord();
    void Renunta();
    // Enter in the obligation list.
    void ObligationChosen();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setEditing(bool on);
    void fillChoices();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfNote> ui_;
    bool split_ = false;
    bool editing_ = false;
    std::optional<long long> editedId_;
};

} // namespace rr::contributions
