#pragma once
// "Raportare banca": one kind of sum out of fourteen, one bank of the grid, whether the company
// bears the bank's commission, the payment date and the payment order number; "Borderou" prints
// the bank borderou of the transfer, "Salvare" writes the bank's payment file in its layout.
// Both build the transfer query anew from the window's choice at that moment. The kinds whose
// data come with later schemes (conventions, the thirteenth salary, social aid) are disabled.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QRadioButton;

namespace rr::data {
class Tdm;
class Textra_dm;
}
namespace rr::preview { class Report; }
namespace Ui { class TfCareLaBanca; }

namespace rr::bank {

class TqrTransferLaBanca;
struct BankFileInput;

class TfCareLaBanca : public rr::BaseDialog {
    Q_OBJECT
public:
    TfCareLaBanca(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfCareLaBanca() override;

    // The explanation of the payment of the last build, and the borderou's busy flag.
    std::string PaymentDetails;
    bool Busy = false;

    // Shows the prepared borderou (the program's preview; a test looks at the report).
    std::function<int(rr::preview::Report&)> preview;
    // The file name, offered the default one (nothing: cancelled), and the folder.
    std::function<std::optional<std::string>(const std::string& defaultName)> askName;
    std::function<std::optional<std::string>()> askFolder;
    // The choice some layouts ask for (the caption, the items; nothing: cancelled).
    std::function<std::optional<int>(const std::string& caption, const std::vector<std::string>& items)> choose;
    // Opens the banks editor ("Banci") on the chosen bank, when the bank's row does not let its
    // file be written; the save goes on when the row then does.
    std::function<void()> openBanks;
    // The installation's data folder with the dBASE templates.
    std::string templatesFolder;
    // The user's short date (a QDate format), as the layouts that carry one write it.
    std::string shortDateFormat = "d/M/yyyy";

    Ui::TfCareLaBanca* ui() const { return ui_.get(); }
    int kind() const;
    void setKind(int kind);
    TqrTransferLaBanca& borderou() { return *report_; }

    void BuildBankTransferQuery();
    void butClick();   // "Borderou"
    void b2Click();    // "Salvare"

protected:
    void showEvent(QShowEvent* event) override;

private:
    BankFileInput fileInput();
    std::string bankRowProblem(const BankFileInput& in);
    // The bank's empty "Iban colector" filled, on the clerk's Yes, with the company's account
    // at that bank ("Date Societate"); true when it was.
    bool collectorFromCompany(const BankFileInput& in);

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    std::unique_ptr<Ui::TfCareLaBanca> ui_;
    std::vector<QRadioButton*> kinds_;
    std::unique_ptr<TqrTransferLaBanca> report_;
};

} // namespace rr::bank
