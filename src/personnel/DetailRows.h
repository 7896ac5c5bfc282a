#pragma once
// The rows of a person that a money-rights window lists through a joined query (the bonus or
// deduction names beside the amounts) and changes through the table behind it: "Adauga"
// appends a row to the table, "Modifica" puts the listed row into edit, "Sterge" deletes it
// after the two questions, "Salveaza" posts, "Renunta" gives up; the list is read again after
// every change. The fields panel is enabled only while a row is pending. A visitor is refused.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QObject>

#include "data/Dataset.h"

#include <functional>

class QPushButton;
class QWidget;

namespace rr::data { class Tdm; }

namespace rr::personnel {

class DetailRows : public QObject, private rr::data::DatasetObserver {
public:
    struct Buttons {
        QPushButton *add = nullptr, *change = nullptr, *remove = nullptr, *save = nullptr, *cancel = nullptr;
    };
    DetailRows(rr::data::Tdm& dm, rr::data::Table& table, rr::data::Query& list, QWidget* panel, Buttons buttons,
               QWidget* firstField, QObject* parent);
    ~DetailRows() override;

    // Before a new row: false stops the add (a kind not chosen). Then the new row's columns.
    std::function<bool()> chooseNew;
    std::function<void()> fillNew;
    // Before every post (defaults, the date of the change).
    std::function<void()> beforePost;
    // Reads the list again for the current person.
    std::function<void()> reopenList;
    // Whether there is a person to work on.
    std::function<bool()> havePerson;

    void add();
    void change();
    void remove();
    void save();
    void cancel();
    void updateButtons();
    bool pending() const;

private:
    void datasetChanged(rr::data::Dataset&) override { updateButtons(); }
    void scrolled(rr::data::Dataset&) override { updateButtons(); }
    void stateChanged(rr::data::Dataset&) override { updateButtons(); }
    bool allowed();
    bool locateListed();
    void finish();

    rr::data::Tdm& dm_;
    rr::data::Table& table_;
    rr::data::Query& list_;
    QWidget* panel_;
    Buttons b_;
    QWidget* first_;
};

// Refuses a visitor with the rights message; true when the user may write.
bool MayWrite(const rr::data::Tdm& dm);

} // namespace rr::personnel
