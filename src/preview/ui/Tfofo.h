#pragma once
// The busy overlay: a small round animation that stays on top of every window while a long
// job runs on the main thread. ShowOverForm puts it up over a form and disables that form and
// suspends its action lists, so that neither a click nor a hot key can start a second job;
// HideOverForm gives the form back.
//
// What the overlay changed is marked with 100 added to the `Tag` of the form and of every
// action list it suspended (the program's forms and action lists are designed with a Tag
// below 100). The Tag is the dynamic property "Tag" of the QObject; an action list is a
// QActionGroup among the form's descendants, suspended when disabled.

#include <QPointer>
#include <QWidget>

class QActionGroup;

namespace rr::preview {

class BusyAnimation;

// The Tag of a form or an action list (0 when never set).
int FormTag(const QObject* o);
void SetFormTag(QObject* o, int tag);

class Tfofo : public QWidget {
    Q_OBJECT
public:
    explicit Tfofo(QWidget* parent = nullptr);

    // The form covered now (none when the overlay covers no form).
    QWidget* formaAcoperita() const { return formaAcoperita_; }

    BusyAnimation* JvGIFAnimator1;

    // Whether the overlay stepped aside for a message or a question now on screen.
    bool steppedAside() const { return !dialogs_.isEmpty(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A modal window (a message, a question, a dialog the job opens) that comes up while the
    // overlay is up would be drawn under it and could not be read: the overlay steps aside
    // while it is on screen and comes back when the last one goes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void ShowOverForm(Tfofo& fofo, QObject* form);
    friend void HideOverForm(Tfofo& fofo, QObject* form);

    QPointer<QWidget> formaAcoperita_;
    bool wanted_ = false;                  // up between ShowOverForm and HideOverForm
    QList<QPointer<QWidget>> dialogs_;     // the modal windows it stepped aside for
};

// Puts the overlay up over the form (a QObject that is not a widget counts as none).
void ShowOverForm(Tfofo& fofo, QObject* form);
// Takes the overlay down and gives the form back (pass the form given to ShowOverForm).
void HideOverForm(Tfofo& fofo, QObject* form);

// ShowOverForm for the lifetime of the guard, HideOverForm on every way out.
class OverForm {
public:
    OverForm(Tfofo& fofo, QWidget* form) : fofo_(fofo), form_(form) { ShowOverForm(fofo_, form_); }
    ~OverForm() { HideOverForm(fofo_, form_); }
    OverForm(const OverForm&) = delete;
    OverForm& operator=(const OverForm&) = delete;

private:
    Tfofo& fofo_;
    QPointer<QWidget> form_;
};

} // namespace rr::preview
