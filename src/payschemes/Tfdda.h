#pragma once
// "Conventii Cod Civil si Drepturi de Autor": the persons paid outside the payroll (list panel,
// person panel) and the working month's payment (payment panel), with the statement, payslips,
// invalid codes, import, export, year data, recalculation and delete-all commands. The work
// itself is in Conventions.h (no window code); a visitor is refused every change.

#include "ground/ui/BaseDialog.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rr::data { class Tdm; }
namespace rr::controls {
class VeskoGrid;
class DbEdit;
class DbCheckBox;
class DbComboBox;
class TODBAutoCompletitionEdit;
}
namespace rr::preview { class Report; }
namespace rr::reference { class ReferenceEditor; }
namespace Ui { class Tfdda; }

namespace rr::payschemes {

class TfDateAn;
class TqrStat_dda;
class TqrFlut_dda;
class TqrCnp_eronat;

class Tfdda : public rr::BaseDialog {
    Q_OBJECT
public:
    struct Forms {
        TfDateAn* fDateAn = nullptr;
        rr::reference::ReferenceEditor* banks = nullptr;    // TfActualizareBanciForm
        rr::reference::ReferenceEditor* houses = nullptr;   // TfCaseSanatate
    };
    Tfdda(rr::data::Tdm& dm, Forms forms, QWidget* parent = nullptr);
    ~Tfdda() override;

    Ui::Tfdda* ui() const { return ui_.get(); }

    // The convention section chosen in the modules menu, while sections are used.
    void setSection(std::optional<long long> id, const std::string& name);

    // Receives each prepared report (the preview by default; the tests keep them).
    std::function<void(rr::preview::Report&)> showReport;
    // The import's file and the export's folder (file dialogs by default).
    std::function<std::optional<std::string>()> askFile;
    std::function<std::optional<std::string>(const std::string& start)> askFolder;

    // The controls the tests reach by name.
    QFrame *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr;   // list, person, payment
    QPushButton *b1 = nullptr, *b2 = nullptr, *b3 = nullptr, *b4 = nullptr;
    QPushButton *JvXPButton1 = nullptr, *JvXPButton2 = nullptr, *JvXPButton3 = nullptr, *JvXPButton4 = nullptr,
                *JvXPButton5 = nullptr, *JvXPButton6 = nullptr, *JvXPButton7 = nullptr, *JvXPButton8 = nullptr,
                *JvXPButton9 = nullptr;
    QPushButton *c1 = nullptr, *c2 = nullptr, *s1 = nullptr, *s2 = nullptr;
    QLabel* status = nullptr;
    rr::controls::VeskoGrid* dbg = nullptr;
    rr::controls::DbEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr, *DBEditCont = nullptr,
                         *DBEditAng = nullptr, *DBEditPlec = nullptr, *DBEditPlafonPensie = nullptr,
                         *DBEditPlafonSanatate = nullptr;
    QComboBox* sectia = nullptr;
    rr::controls::DbComboBox *JvDBComboBox3 = nullptr, *plafonPensie = nullptr, *plafonSanatate = nullptr,
                             *deducere = nullptr, *impozit = nullptr, *tipPlata = nullptr;
    rr::controls::DbCheckBox *somaj = nullptr, *pensie = nullptr, *sanatate = nullptr;
    rr::controls::TODBAutoCompletitionEdit *ODBAutoCompletitionEdit1 = nullptr, *ODBAutoCompletitionEdit3 = nullptr;
    QLabel *lZile = nullptr, *lSuma = nullptr, *lSumaNeta = nullptr, *lLunaVenit = nullptr;
    rr::controls::DbEdit *DBEdit4 = nullptr, *DBEdit5 = nullptr, *DBEdit6 = nullptr, *DBEdit7 = nullptr,
                         *DBEdit8 = nullptr;
    QLineEdit* Edit1 = nullptr;   // "Suma neta"

    bool adding() const { return adding_; }
    bool netEntry() const { return netEntry_; }

    // The handlers, by the buttons they serve.
    void b1Click();          // Adauga persoana
    void b2Click();          // Modifica persoana
    void b3Click();          // Sterge persoana
    void b4Click();          // Modifica zile si sume
    void c1Click();          // person: De acord
    void c2Click();          // person: Anuleaza
    void s1Click();          // payment: De acord
    void s2Click();          // payment: Anuleaza
    void netEntered();       // Enter in "Suma neta"
    void cnpEntered();       // Enter in "CNP"
    void typeChosen();       // the type list changed
    void JvXPButton1Click(); // Listeaza stat
    void JvXPButton3Click(); // Listeaza fluturas
    void JvXPButton4Click(); // Modifica sume pe an
    void JvXPButton5Click(); // Recalcul valori
    void JvXPButton6Click(); // Import
    void JvXPButton7Click(); // Export
    void JvXPButton8Click(); // CNP-uri eronate
    void JvXPButton9Click(); // Sterge tot
    void ApplyIncomeType();

    // Esc: the person's or the payment's edit is given up first; the form closes from the list.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void browse();
    bool refused();
    void finishTyping();
    void reopen();
    void locatePayment();
    void fillSections();
    void report(rr::preview::Report& r);

    rr::data::Tdm& dm_;
    Forms forms_;
    std::optional<long long> section_;
    std::string sectionName_;
    bool adding_ = false;
    bool netEntry_ = false;
    bool printing_ = false;
    std::unique_ptr<TqrStat_dda> qrStat_dda_;
    std::unique_ptr<TqrFlut_dda> qrFlut_dda_;
    std::unique_ptr<TqrCnp_eronat> qrCnp_eronat_;
    std::unique_ptr<Ui::Tfdda> ui_;
};

} // namespace rr::payschemes
