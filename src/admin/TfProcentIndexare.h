#pragma once
// The percent prompt of the salary indexation: "Procent indexare salariu:" and one edit
// `Edit1`, set to "0" each time it is shown. Esc is Cancel. Enter reads the percent (a decimal
// number with ".", from 1 to 100): a valid one closes with OK, anything else says "Valoare
// erontata !" and closes with Cancel (there is no second try). percent() gives the text.

#include "ground/ui/BaseDialog.h"

#include <QString>

#include <memory>

namespace Ui { class TfProcentIndexare; }

namespace rr::admin {

class TfProcentIndexare : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfProcentIndexare(QWidget* parent = nullptr);
    ~TfProcentIndexare() override;

    QString percent() const;
    Ui::TfProcentIndexare* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void accept() override;
    std::unique_ptr<Ui::TfProcentIndexare> ui_;
};

} // namespace rr::admin
