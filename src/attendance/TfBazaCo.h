#pragma once
// The holiday-pay calculation base window: each employee's working days and income of the
// three months before the working month, kept in his bazacalcul row beside the sick-pay record,
// entered by hand or taken over from the saved pay lines. Opened from the maintenance menu for
// the employees of one section: the grid picks the employee, Enter edits his three months.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "attendance/BaseRowWindow.h"

#include <array>
#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfBazaCo; }

namespace rr::attendance {

class TfBazaCo : public BaseRowWindow {
    Q_OBJECT
public:
    explicit TfBazaCo(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfBazaCo() override;

    Ui::TfBazaCo* ui() const { return ui_.get(); }

    void PreluareAutomata();

    // The month labels of the three rows for a working month: the month before it, the one
    // before that and the third one back.
    static std::array<int, 3> SlotMonths(int lunaCurenta);

    static constexpr const char* kCaption = "Baza calcul concedii de odihna";

protected:
    void showEvent(QShowEvent* event) override;
    QWidget* lastField() const override;
    std::string editCaption() const override { return "Baza concediu de odihna pentru : "; }
    void editStarted() override;

private:
    std::unique_ptr<Ui::TfBazaCo> ui_;
};

} // namespace rr::attendance
