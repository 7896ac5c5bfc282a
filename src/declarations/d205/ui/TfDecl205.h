#pragma once
// "Declaratia 205": the declarant of the yearly return (surname, first name, function, each in
// upper case), the corrective flag and the output folder, asked before anything is written.
// Nothing typed here is stored: the edits are refilled at every showing from the company's
// declarant setting, or from the signatory of declarations when it is unset; the flag and the
// last folder stay until the program ends. "Salveaza" creates the default folder when it is
// missing, asks for the folder and closes with OK only when one is chosen; "Inchide" and Esc
// close with Cancel. Enter moves to the next control.

#include <QString>

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace rr::data { class Tdm; class Textra_dm; }

namespace rr::declarations::d205 {

class TfDecl205 : public rr::BaseDialog {
    Q_OBJECT
public:
    TfDecl205(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);

    // The folder dialog (bffd1): the folder chosen from the start folder, none when given up.
    std::function<std::optional<std::string>(const std::string& start)> askFolder;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QCheckBox* cb;
    QPushButton* b1;
    QPushButton* b2;

    // The chosen output folder (after OK).
    const std::string& folder() const { return folder_; }

    void b1Click();
    void b2Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Enter on "Salveaza" moves on, as in the edits.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    std::string folder_;
};

} // namespace rr::declarations::d205
