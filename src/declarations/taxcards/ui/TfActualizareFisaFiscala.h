#pragma once
// The yearly fiscal sheets of one employee of the working year (TaxCardSheets.h).
//
// TfActualizareFisaFiscala ("FF1", at the base function): a row of seven edits per month
// (DBEdit1 to DBEdit84 along each month's row: gross taxable income, net income, deduction,
// other deductions, calculation base, tax, net pay); leaving an "Alte deduceri" edit recomputes
// every month's base while calcbaza is ticked, leaving a "Baza de calcul" edit every month's tax
// while calcimp is ticked; the hiring and leaving dates below; months after the working month
// disabled.
//
// TfActualizareFisaFiscala2 ("FF2", outside the base function): per month a column of gross
// income (DBEditBrut1 to 12), calculation base (DBEdit1, 3, ... 23) and tax (DBEdit2, 4, ... 24),
// only the months of activity enabled; leaving a gross or base edit recomputes every month's tax
// from its base while calcimp is ticked; the income type as seven choices (stored 1 to 7).
//
// Both open on ShowFor(employee) and write nothing until "&De acord", which writes the sheet in
// one transaction and closes; a refusal (a line changed on another workstation meanwhile, a
// closed month) is shown and the sheet read again. "Re&nunta", Esc and the close box discard.

#include "declarations/taxcards/TaxCardSheets.h"

#include "ground/ui/BaseDialog.h"

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rr::data { class Tdm; }

namespace rr::declarations::taxcards {

class TfActualizareFisaFiscala : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfActualizareFisaFiscala(rr::data::Tdm& dm, QWidget* parent = nullptr);

    // Loads the employee's sheet of the working year and shows it modally.
    int ShowFor(long long idpers);
    // Loads without showing (ShowFor's first step).
    void load(long long idpers);

    QCheckBox* calcbaza = nullptr;
    QCheckBox* calcimp = nullptr;
    QLabel* dataAngajarii = nullptr;
    QLabel* dataPlecarii = nullptr;
    QPushButton* j1 = nullptr;
    QPushButton* j2 = nullptr;
    // month 0..11, column 0..6
    QLineEdit* edit(int month, int column) const { return edits_[std::size_t(month * kSheetColumns + column)]; }
    double percent() const { return percent_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const FiscalSheet& s);
    FiscalSheet edited() const;
    void recomputeBases();
    void recomputeTaxes();
    void accept() override;

    rr::data::Tdm& dm_;
    std::vector<QLineEdit*> edits_;
    FiscalSheet sheet_;
    double percent_ = 0;
};

class TfActualizareFisaFiscala2 : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfActualizareFisaFiscala2(rr::data::Tdm& dm, QWidget* parent = nullptr);

    int ShowFor(long long idpers);
    void load(long long idpers);

    QCheckBox* calcimp = nullptr;
    QPushButton* j1 = nullptr;
    QPushButton* j2 = nullptr;
    QLineEdit* brut(int month) const { return brut_[std::size_t(month)]; }
    QLineEdit* base(int month) const { return base_[std::size_t(month)]; }
    QLineEdit* tax(int month) const { return tax_[std::size_t(month)]; }
    QRadioButton* choice(int k) const { return choices_[std::size_t(k)]; }
    const std::array<bool, 12>& worked() const { return worked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recomputeTaxes();
    void accept() override;

    rr::data::Tdm& dm_;
    std::array<QLineEdit*, 12> brut_{}, base_{}, tax_{};
    std::array<QRadioButton*, 7> choices_{};
    std::array<bool, 12> worked_{};
    FiscalSheet sheet_;
    double percent_ = 0;
};

} // namespace rr::declarations::taxcards
