#pragma once
// The login dialog: the database role and its password. The role is remembered in salarii.xml
// (in memory; written when the program ends), the password never.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class SalariiDocument; }
namespace Ui { class TfLogin; }
class QLineEdit;

namespace rr {

class TfLogin : public BaseDialog {
    Q_OBJECT
public:
    TfLogin(rr::data::SalariiDocument& settings, QWidget* parent = nullptr);
    ~TfLogin() override;

    QLineEdit* nume() const;
    QLineEdit* pass() const;

    void VeskoButton2Click();   // "Intra": the name is kept in the settings
    void VeskoButton1Click();   // "Renunta"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::SalariiDocument& settings_;
    std::unique_ptr<Ui::TfLogin> ui;
};

} // namespace rr
