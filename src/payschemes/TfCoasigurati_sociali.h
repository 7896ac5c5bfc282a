#pragma once
// "Coasigurati ajutor social": one co-insured person of a social-aid beneficiary, opened by the
// beneficiaries' window to add or change a person. Enter in "CNP" checks the code (a wrong one
// only warns) and moves on.

#include "ground/ui/BaseDialog.h"

#include <memory>

class QPushButton;

namespace rr::data { class Tdm; }
namespace rr::controls {
class DbEdit;
class DbComboBox;
}
namespace Ui { class TfCoasigurati_sociali; }

namespace rr::payschemes {

class TfCoasigurati_sociali : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCoasigurati_sociali(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCoasigurati_sociali() override;

    Ui::TfCoasigurati_sociali* ui() const { return ui_.get(); }

    rr::controls::DbEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr, *DBEdit4 = nullptr;
    rr::controls::DbComboBox* JvDBComboBox1 = nullptr;
    QPushButton *bDeAcord = nullptr, *bAnuleaza = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TfCoasigurati_sociali> ui_;
};

} // namespace rr::payschemes
