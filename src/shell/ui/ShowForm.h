#pragma once
// Every dialog, menu form and editor is shown modally through ShowFormModal, which writes a
// "SHOW" row into the usage log before the form is shown and a "CLOSE" row after it closes.

#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace rr {

// Returns the form's modal result. An error of the modal display goes to the caller; the
// "SHOW" row has been written, the "CLOSE" row is not.
int ShowFormModal(QDialog& form);

// "Alegeti directorul": a folder chosen by the user, starting where the previous choice of the
// program run was; nothing after Cancel.
std::optional<std::string> AskFolder(QWidget* parent);

} // namespace rr
