#pragma once
// "Date impozit": a person's monthly tax base and tax of the year (the months up to the working
// one), and the dividends. "Salveaza" closes it once every month holds a whole number.

#include "ground/ui/BaseDialog.h"

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rr::data { class Tdm; }
namespace rr::controls { class DbEdit; }
namespace Ui { class TfDateAn; }

namespace rr::payschemes {

class TfDateAn : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfDateAn(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfDateAn() override;

    Ui::TfDateAn* ui() const { return ui_.get(); }

    std::array<QLineEdit*, 12> v{}, i{};
    std::array<QLabel*, 12> l{};
    QPushButton* JvXPButton1 = nullptr;   // "Salveaza"
    rr::controls::DbEdit* dividD = nullptr;
    rr::controls::DbEdit* dividP = nullptr;
    // Months 1 to n shown.
    void showMonths(int n);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfDateAn> ui_;
};

} // namespace rr::payschemes
