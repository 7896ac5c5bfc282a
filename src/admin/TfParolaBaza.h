#pragma once
// The prompt for the password that protects a company's backups: the restore shows it and
// checks the answer against the archive's stamp or tries it on the archive; the backup and the
// settings show it twice, with captions of their own, when the backups' password is chosen.
// The field is emptied at every show (a kept password is never shown); the dialog checks nothing. Accepted with "A&ccepta" or Enter, rejected with "R&enunta" or Esc.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfParolaBaza; }

namespace rr::admin {

class TfParolaBaza : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfParolaBaza(QWidget* parent = nullptr);
    ~TfParolaBaza() override;

    Ui::TfParolaBaza* ui() const { return ui_.get(); }
    // The typed password (the caller reads it after an accepted show).
    QString password() const;
    // The text above the field and the window's title (both "Introduceti parola bazei de date"
    // unless set).
    void setCaption(const QString& caption);
    QString caption() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfParolaBaza> ui_;
};

} // namespace rr::admin
