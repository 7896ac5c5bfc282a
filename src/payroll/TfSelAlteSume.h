#pragma once
// "Selectare sume", the question of the statement of other sums: the kind of income "Tip venit"
// (ComboBox1, a drop-down list whose first item is chosen at creation and whose choice is kept
// for the next use), "Afiseaza doar sectia" (CheckBox1), which enables the list of sections
// ComboBox2 (filled by the caller) only while it is ticked, "De acord" (OK) and "Renunta".

#include "payroll/OtherStatements.h"
#include "ground/ui/BaseDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui { class TfSelAlteSume; }

namespace rr::payroll {

class TfSelAlteSume : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelAlteSume(QWidget* parent = nullptr);
    ~TfSelAlteSume() override;

    // Empties the section list and fills it with these names, nothing chosen.
    void setSections(const std::vector<std::string>& names);
    // What the user chose.
    OtherSumsAnswer answer() const;
    Ui::TfSelAlteSume* ui() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::TfSelAlteSume> ui_;
};

} // namespace rr::payroll
