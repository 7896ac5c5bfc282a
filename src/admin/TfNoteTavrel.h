#pragma once
// "Introducere defalcare note": the note types of the accounting note (activities or projects,
// table note), each with its code and name. Browsing: the list and its buttons; editing: the
// code and the name. "De acord" saves the type, with one note line per obligation it lacks
// when the month's notes are split, all at once (a failing line refuses the save with the
// server's message and the form stays in editing). "Sterge" asks "Stergeti ?" and deletes
// the type with the persons' shares in it, their intervals and its note lines.
// Keys: in the list Enter modifies, Insert adds, Delete deletes, Esc closes; in "Cod" Enter
// moves to "Denumire", in "Denumire" Enter saves; Esc in either drops the change.

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <optional>

namespace rr::data { class Tdm; }
namespace Ui { class TfNoteTavrel; }

namespace rr::admin {

class TfNoteTavrel : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfNoteTavrel(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfNoteTavrel() override;

    Ui::TfNoteTavrel* ui() const { return ui_.get(); }
    bool editing() const { return editing_; }

    void jx1Click();   // "Adauga"
    void jx2Click();   // "Modifica"
    void jx3Click();   // "Sterge"
    void j1Click();    // "De acord"
    void j2Click();    // "Renunta"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setEditing(bool on);
    void reread(std::optional<long long> locateId);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfNoteTavrel> ui_;
    bool editing_ = false;
    std::optional<long long> editedId_;   // empty: a new type
};

} // namespace rr::admin
