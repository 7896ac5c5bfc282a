#pragma once
// The health declaration form "Declaratie sanatate": the month's declaration to every
// health-insurance house, computed when the form is shown (the house sums from the pay again)
// and again, keeping the sums the clerk typed, when "Declaratie rectificativa" is ticked and
// before the files are saved. The clerk corrects a house's sums owed and paid (this month and
// earlier) and whether the employees' contribution was paid, keeps the payment orders, types
// the amount to recover from the fund for earlier months (read and checked at every
// computation and stored in the month's parameters when the form closes), and saves the six
// files of the chosen house into a folder.
//
// Three modes: browsing, editing the sums of the current house (`b1`, left by `j2` or Esc) and
// editing a payment order (`j3`/`j4`, left by `j6` or Esc); while one edit panel is open the
// grids, the house list, the corrective box, the amount, the other panel and the lower band of
// buttons are disabled. A visitor sees the computed declaration (nothing written) but cannot
// change sums, payment orders or the amount, nor save. The buttons are disabled while a run
// goes. The annexes print from the last computation: 2a and 2b of the current house, 2c of every
// house (the current house stays), the sick-leave annexes 1 (computed again first, so line K and
// the lines after it come from the amount typed) and 2 for the seat's house, which becomes the
// current house; "Listeaza toate formularele" shows the five one after the other. A visitor
// prints too (the computation behind a print writes nothing for a visitor). The contract with
// the current house and its two annexes print from the templates of the data folder, filled in
// memory; "Salveaza - contract" writes its three files into a folder (refused to a visitor).

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Ui { class TfSanatate; }

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }

namespace rr::declarations::insurance {

struct HealthRun;

class TfSanatate : public rr::BaseDialog {
    Q_OBJECT
public:
    TfSanatate(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSanatate() override;

    // The folder of the save (nothing: cancelled); the data folder holding the templates.
    std::function<std::optional<std::string>()> askFolder;
    std::string templateFolder;
    // The preview of a printed annex (modal: returns when it is closed).
    std::function<void(rr::preview::Report&)> preview;
    // The user's short date format (a QDate format), for the contract date of the annexes.
    std::string shortDateFormat = "dd.MM.yyyy";

    Ui::TfSanatate* ui() const { return ui_.get(); }

    // The form's controls (set from its layout).
    QTableWidget* dbg_case = nullptr;
    QTableWidget* dbg_ordine = nullptr;
    QComboBox* dbl1 = nullptr;
    QCheckBox* cb = nullptr;
    QLineEdit* Edit1 = nullptr;
    QGroupBox* Pcas = nullptr;
    QGroupBox* Pcas1 = nullptr;
    QGroupBox* Pop = nullptr;
    QGroupBox* Pop1 = nullptr;
    QFrame* Pbut = nullptr;
    QLineEdit* DBEdit1 = nullptr;   // nrop
    QLineEdit* DBEdit2 = nullptr;   // dataop
    QLineEdit* DBEdit3 = nullptr;   // valop
    QComboBox* JvDBComboBox1 = nullptr;   // tippl
    QLineEdit* DBEdit4 = nullptr;   // sdta
    QLineEdit* DBEdit5 = nullptr;   // sdla
    QLineEdit* DBEdit6 = nullptr;   // svta
    QLineEdit* DBEdit7 = nullptr;   // svla
    QCheckBox* DBCheckBox1 = nullptr;   // casigvirat
    QPushButton* b1 = nullptr;
    QPushButton *j2 = nullptr, *j3 = nullptr, *j4 = nullptr, *j5 = nullptr, *j6 = nullptr;
    QPushButton *j7 = nullptr, *j8 = nullptr, *j9 = nullptr, *j10 = nullptr, *j11 = nullptr, *j12 = nullptr;
    QPushButton* j13 = nullptr;
    QPushButton *JvXPButton1 = nullptr, *JvXPButton2 = nullptr, *JvXPButton3 = nullptr, *JvXPButton4 = nullptr,
                *JvXPButton5 = nullptr;
    QPushButton* closeButton = nullptr;

    // The amount to recover that the last computation took from Edit1; stored in the month's
    // `CCIAnt` when the form closes.
    long long AmountToRecover = 0;
    // The last computation, which the files are made from.
    const HealthRun* lastRun() const;
    // The house the form works on (the current row of the house grid); 0 when none.
    long long currentHouse() const;

    void b1Click();
    void j2Click();
    void j3Click();
    void j4Click();
    void j5Click();
    void j6Click();
    void j7Click();
    void j8Click();
    void j9Click();
    void j10Click();
    void j11Click();
    void j12Click();
    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();
    void JvXPButton4Click();
    void j13Click();
    void cbClick();
    void Edit1Exit();
    void SetSumsEditMode(bool on);
    void SetPaymentOrderEditMode(bool on);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State;
    void FormShow();
    // Runs the computation; false when it was refused (said).
    bool compute(bool recomputeHouseTotals);
    // Edit1 as a whole number; a text that is not one is said and put back to "0".
    long long amountTyped();
    void loadHouses(long long select);
    void loadOrders(long long select);
    void setBusy(bool busy);
    void cancelSums();
    void cancelOrder();
    // The seat's house made current (the current house stays when none is the seat).
    void selectSeatHouse();
    void show(rr::preview::Report& report);

    std::unique_ptr<Ui::TfSanatate> ui_;
    rr::data::Tdm& dm_;
    std::unique_ptr<State> state_;   // the last run, the houses and the orders shown
    long long editingOrder_ = -1;   // -1: none; 0: a new order; else its id
    bool busy_ = false;
    bool editingSums_ = false;
    bool loading_ = false;
};

} // namespace rr::declarations::insurance
