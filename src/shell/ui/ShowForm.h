#pragma once
// Every dialog, menu form and editor is shown modally through ShowFormModal, which writes a
// "SHOW" row into the usage log before the form is shown and a "CLOSE" row after it closes.

class QDialog;

namespace rr {

// Returns the form's modal result. An error of the modal display goes to the caller; the
// "SHOW" row has been written, the "CLOSE" row is not.
int ShowFormModal(QDialog& form);

} // namespace rr
