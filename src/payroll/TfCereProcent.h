#pragma once
// The percent prompt "Valoare procent": one edit `Edit1`, set to "0" each time the prompt is
// shown. Enter is OK, Esc is Cancel. A text that is not a decimal number ("12.5") is refused
// with "Introduceti o valoare numerica!" both when the edit is left and on Enter, the focus
// staying on the edit, so a caller never gets a percent it cannot read. percent() gives the
// text after OK.

#include "ground/ui/BaseDialog.h"

#include <QString>

#include <memory>

namespace Ui { class TfCereProcent; }

namespace rr::payroll {

class TfCereProcent : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCereProcent(QWidget* parent = nullptr);
    ~TfCereProcent() override;

    QString percent() const;
    Ui::TfCereProcent* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accept() override;
    bool checked();

    std::unique_ptr<Ui::TfCereProcent> ui_;
    bool checking_ = false;
};

} // namespace rr::payroll
