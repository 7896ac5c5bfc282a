#pragma once
// "Operatii acord": the piece-work of the persons of one section in the working month. The
// persons grid (tPersonal, filtered to the section by the opener) on the left; the current
// person's rows of the month (qAcord, reloaded by the person rule of tPersonal while this
// window is active) with "Adauga" and "Sterge"; the entry panel of a new row (day, operation,
// pieces) with "Ok" and "Anuleaza". The window records quantities only.
//
// "Ok" refuses, staying in entry mode, a row without an operation, a day outside the working
// month and pieces that are not a whole number of at least 0, and then writes the row by one
// insert of bound values. "Sterge" deletes, after a question, only a row of the current person
// and working month, by its id. A visitor is refused every write.

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <optional>
#include <string>

namespace rr::data { class Tdm; }
namespace rr::controls { class FieldDataLink; }
namespace Ui { class TfAcord; }

namespace rr::attendance {

inline constexpr const char* kAcordNoOperations = "Atentie definiti operatii acord in nomenclator!";
inline constexpr const char* kAcordDeleteQuestion = "Doriti stergerea operatiei?";
inline constexpr const char* kAcordNoOperation = "Alegeti operatia!";
inline constexpr const char* kAcordBadPieces = "Cantitatea trebuie sa fie un numar intreg de cel putin 0!";
// "Ziua trebuie sa fie intre 1 si " + the month's last day + "!"
std::string AcordBadDayMessage(int lastDay);

// What the entry panel holds, checked before anything is written: the day and the pieces as
// typed, the operation's id (nullopt when none is chosen). An empty text when the row is good,
// else the message that refuses it.
std::string AcordEntryFault(const std::string& day, std::optional<long long> operation, const std::string& pieces,
                            int lastDay);

class TfAcord : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfAcord(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfAcord() override;
    Ui::TfAcord* ui() const { return ui_.get(); }

    void SetEditMode(bool entry);
    bool entryMode() const { return entry_; }

    void Adauga();
    void Ok();
    void Anuleaza();
    void Sterge();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reloadList();
    // The browse state of the person shown: the entry panel, "Sterge" and the caption.
    void showBrowseState();
    void fillOperations();
    long long currentPerson() const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfAcord> ui_;
    std::unique_ptr<rr::controls::FieldDataLink> listLink_;
    bool entry_ = false;
};

} // namespace rr::attendance
