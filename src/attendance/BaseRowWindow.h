#pragma once
// What the two calculation-base windows share (the sick-pay base and the holiday-pay base): a
// grid of the section's employees (tPersonal) beside a panel over the employee's row of
// bazacalcul (tBazaCm), disabled while browsing. Enter on the grid edits the employee's row
// (made when missing, never another employee's; a visitor is refused), Enter through the panel
// moves on and posts from its last field, Esc cancels; the post writes its usage-log row.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <string>

namespace rr::data { class Tdm; }
namespace rr::controls { class VeskoGrid; }

namespace rr::attendance {

class BaseRowWindow : public rr::BaseDialog {
public:
    bool editing() const { return editing_; }
    // The steps of the window, as its keys and buttons run them.
    void EnterEdit();
    void DeAcord();
    void Renunta();

protected:
    BaseRowWindow(rr::data::Tdm& dm, const char* caption, QWidget* parent);
    // The grid and the panel of the form's layout (after its setup); the grid's Enter edits and
    // its Esc closes the window.
    void setParts(rr::controls::VeskoGrid* grid, QWidget* panel);
    // Every field of the panel sends its keys here; Enter on lastField() posts.
    void watchField(QWidget* field) { field->installEventFilter(this); }

    // The employee current in tPersonal, 0 when none.
    long long currentPerson() const;
    // Puts tBazaCm on the current employee's row, making it first when `create` (never for a
    // visitor).
    void locateBase(bool create);

    virtual QWidget* lastField() const = 0;
    // The caption while editing, before the employee's name ("Baza medicale pentru : ").
    virtual std::string editCaption() const = 0;
    virtual void editStarted() {}   // the panel is enabled: focus its first field
    virtual void editRefused() {}   // the edit could not start
    virtual void editEnded() {}     // back to browsing (after a post or a cancel)

    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

    rr::data::Tdm& dm_;
    bool editing_ = false;

private:
    void leaveEdit();

    const char* caption_;
    rr::controls::VeskoGrid* grid_ = nullptr;
    QWidget* panel_ = nullptr;
};

} // namespace rr::attendance
