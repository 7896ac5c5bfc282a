#pragma once
// "Optiuni stat sume cercetare": the research statement per contract or per day, and which one;
// Ins in its contract list opens the register on a new contract. "Stat plata sume cercetare"
// asks it first and prints the choice in its heading.

#include "ground/ui/BaseDialog.h"

#include <QDate>

#include <memory>
#include <optional>
#include <string>

class QCalendarWidget;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace rr::data { class Tdm; }
namespace Ui { class TfCereZiua; }

namespace rr::payschemes {

class TfContracteCercetare;

class TfCereZiua : public rr::BaseDialog {
    Q_OBJECT
public:
    TfCereZiua(rr::data::Tdm& dm, TfContracteCercetare* contracts, QWidget* parent = nullptr);
    ~TfCereZiua() override;

    Ui::TfCereZiua* ui() const { return ui_.get(); }

    QCalendarWidget* calendar = nullptr;
    QRadioButton *zi = nullptr, *contr = nullptr;
    QComboBox* combo = nullptr;
    QPushButton *bDeAcord = nullptr, *bAnuleaza = nullptr;

    bool perDay() const;
    QDate day() const;
    std::optional<long long> contractId() const;
    // The heading of the statement for the choice: "Contract nr " + numar + " din " + date, or
    // "Ziua " + the day.
    std::string heading() const;
    // Reads the contracts into the list again.
    void fillContracts();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void modeChanged();
    rr::data::Tdm& dm_;
    TfContracteCercetare* contracts_;
    std::unique_ptr<Ui::TfCereZiua> ui_;
};

} // namespace rr::payschemes
