#pragma once
// The monthly parameters window: the working month's row of parametri (rates of the
// contributions and of the income tax, minimum and average wage, working days, overtime and
// night-work percentages, meal tickets, the switches of the month's calculation) and three
// settings of app.ini. The rates the law fixes are shown in disabled boxes: "Valori implicite"
// fills them for the month's period and stores the row at once. "De acord" stores the row;
// the close button, Esc and the window frame abandon it. "Semnaturi pe state" and
// "Responsabil/cale declaratii" ask for a section and open the signature texts on its employees.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfParametrii; }
namespace rr::data { class Tdm; class Textra_dm; }
namespace rr::reference { class TfSelSectie; }

namespace rr::admin {

class TfTextStat;

class TfParametrii : public rr::BaseDialog {
    Q_OBJECT
public:
    TfParametrii(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfParametrii() override;

    Ui::TfParametrii* ui() const { return ui_.get(); }
    TfTextStat& textStat() const { return *textStat_; }
    rr::reference::TfSelSectie& sectionPicker() const { return *selSectie_; }
    // The program's one section picker, when there is one (else the window keeps its own).
    void setSectionPicker(rr::reference::TfSelSectie* picker);

    void JvXPButton3Click();   // De acord
    void JvXPButton4Click();   // Valori implicite
    void JvXPButton1Click();   // Semnaturi pe state
    void JvXPButton2Click();   // Responsabil/cale declaratii
    void reject() override;    // close button, Esc, the window frame: the row's changes abandoned

    static constexpr const char* kAskDefaults = "Doriti incarcarea valorilor implicite?";
    static constexpr const char* kOddItm = "Procent comision I.T.M. diferit de 0,75 si de 0,25!!!";

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void locateMonthRow();
    void choosePage();
    void readAppIni();
    void caenChosen();
    void signatures(int mode);
    bool refusedToVisitor();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfParametrii> ui_;
    TfTextStat* textStat_ = nullptr;
    rr::reference::TfSelSectie* selSectie_ = nullptr;
};

} // namespace rr::admin
