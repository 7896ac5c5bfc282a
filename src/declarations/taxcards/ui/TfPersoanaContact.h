#pragma once
// "PersoanaContact": the contact person of the tax cards' bordereau, kept as the key persoana of
// section Configurari of app.ini. Shown, it starts from the stored name; Enter and Esc both
// store the text typed and close with OK; the close box cancels without storing.

#include "ground/ui/BaseDialog.h"

#include <string>

class QLineEdit;

namespace rr::declarations::taxcards {

class TfPersoanaContact : public rr::BaseDialog {
    Q_OBJECT
public:
    // iniPath: app.ini beside the program.
    explicit TfPersoanaContact(std::string iniPath, QWidget* parent = nullptr);

    QLineEdit* pers = nullptr;
    // The stored name (empty when there is none).
    std::string storedName() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void store();
    std::string iniPath_;
};

} // namespace rr::declarations::taxcards
