#pragma once
// The full-screen review of a filled document: the rich-text editor `fisa` over the window,
// where the user corrects the document freely, and the bar at the bottom with "&De acord" (OK)
// and "Re&nunta" (Cancel). Borderless, without title-bar buttons, over the screen's work area.
// The caller fills the editor before showing the dialog and reads it after; the dialog itself
// touches no file.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

class QTextEdit;
class QPushButton;

namespace rr::personnel {

class TfFisa : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfFisa(QWidget* parent = nullptr);

    QTextEdit* fisa() const { return fisa_; }
    QPushButton* deAcord() const { return ok_; }
    QPushButton* renunta() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTextEdit* fisa_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace rr::personnel
