#pragma once
// The research contracts and the options of the research statement:
//   TfContracteCercetare  "Contracte cercetare": enters a new contract (the opener starts the
//                         row) or lists the contracts, deleting one on Del; under the Corvela
//                         switch the table holds the time system's sites, which the attendance
//                         imports replace, so it only lists them;
//   TfCereZiua            "Optiuni stat sume cercetare": per contract or per day, and which one;
//                         Ins in its contract list opens the register on a new contract.
// "Stat plata sume cercetare" asks TfCereZiua first and prints the choice in its heading.

#include "payschemes/TfContracteCercetare.h"
#include "shell/ui/BaseDialog.h"

#include <QDate>

#include <optional>
#include <string>

class QCalendarWidget;
class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;

namespace rr::data { class Tdm; }
namespace rr::controls { class DbEdit; class VeskoGrid; }

namespace rr::payschemes {

class TfCereZiua : public rr::BaseDialog {
    Q_OBJECT
public:
    TfCereZiua(rr::data::Tdm& dm, TfContracteCercetare* contracts, QWidget* parent = nullptr);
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
};

} // namespace rr::payschemes
