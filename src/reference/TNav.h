#pragma once
// TNav, the record navigator of the data-editing forms: a bar of six buttons bound to one
// dataset ("Adauga", "Sterge", "Modifica", "De acord", "Renunta", "Inapoi [ESC]"), enabled by
// the dataset's state, carrying out append, delete, edit, post, cancel and leaving the form,
// with a usage-log row per action and the form's hooks before and after each. The form says
// only what is particular to its table.
//
// Departures from the older navigator, on purpose: "De acord" posts when it is clicked (or
// through ClickPost, which an editor calls on Enter in its last field), never merely because
// the focus landed on it; and a visitor (the guest right) is refused "Adauga", "Sterge" and
// "Modifica" with the rights message.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QWidget>

#include "data/DataRoutines.h"
#include "data/Dataset.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rr::data { class Tdm; }

class QDialog;
class QPushButton;
class QAbstractButton;

namespace rr::reference {

class TNav : public QWidget {
    Q_OBJECT
public:
    enum Button { Adauga = 0, Sterge = 1, Modifica = 2, DeAcord = 3, Renunta = 4, Inapoi = 5 };

    // The bar goes on top of the owner form's layout (or into the container given), height
    // pixels high. logName is the dataset's name as the usage log records it ("tSectii"); the
    // rows go to the company open in dm, whose rights the navigator also reads.
    TNav(rr::data::Tdm& dm, QDialog* owner, int height, rr::data::Dataset& dataset, std::string logName,
         QWidget* container = nullptr);
    ~TNav() override;

    rr::data::Dataset* DataSet;
    std::array<QPushButton*, 6> Buttons{};
    int LastButton = 0;
    bool Inserting = false;
    bool Editing = false;

    // Hooks; each runs only when set.
    std::function<void(QAbstractButton*)> OnBeforeAction;    // before Adauga, Sterge, Modifica; on a failed post
    std::function<void(QAbstractButton*)> OnAfterEditStart;  // after Adauga or Modifica
    std::function<void(TNav&)> OnBeforePost;                 // an error (or rr::data::Abort) stops the post
    // Before the delete's questions: a reason the row cannot go, shown instead, nothing asked.
    std::function<std::optional<std::string>(TNav&)> OnDeleteRefused;
    std::function<bool(TNav&)> OnConfirmDelete;              // after both confirmations; false keeps the row
    std::function<bool(TNav&)> OnConfirmCancel;              // before "Renunta" gives the change up; false keeps it
    std::function<void(TNav&)> OnAfterPost;
    std::function<void(QAbstractButton*)> OnAfterAction;     // after Sterge, De acord, Renunta
    std::function<void(TNav&)> OnClose;                      // instead of closing the form
    std::function<void()> OnStateChange;                     // at the end of UpdateButtons
    // Whether the user may change rows; the default refuses a visitor (the guest right).
    std::function<bool()> WriteAllowed;

    void UpdateButtons();
    void ButtonClick(int index);
    // Runs the button's action only when it is enabled.
    void PressButton(int index);
    // "Renunta" and "De acord" whatever their state.
    void ClickCancel();
    void ClickPost();
    void CloseOwner();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutButtons();
    void log(const std::string& key, const char* word);

    class Observer;
    rr::data::Tdm& dm_;
    QDialog* owner_;
    std::string logName_;
    std::unique_ptr<Observer> observer_;
};

// What the navigator and the editors say to a visitor who tries to change rows.
inline constexpr const char* kNoRightsMessage = rr::data::kNoRightsMessage;

} // namespace rr::reference
