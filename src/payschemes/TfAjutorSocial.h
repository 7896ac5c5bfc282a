#pragma once
// "AjutorSocial": the beneficiaries of the social aid on the reference editor pattern, with the
// co-insured persons of the beneficiary being edited (Ins adds, Enter changes, Del deletes one;
// a new beneficiary is saved first). The "Banca" list is filled by the menu before it opens.

#include "reference/ReferenceEditor.h"

#include <memory>

class QFrame;
class QPushButton;

namespace rr::data { class Tdm; }
namespace rr::controls {
class VeskoGrid;
class DbEdit;
class DbCheckBox;
class DbComboBox;
class TODBAutoCompletitionEdit;
}
namespace Ui { class TfAjutorSocial; }

namespace rr::payschemes {

class TfCoasigurati_sociali;

class TfAjutorSocial : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    TfAjutorSocial(rr::data::Tdm& dm, TfCoasigurati_sociali* coinsured, rr::reference::ReferenceEditor* houses,
                   QWidget* parent = nullptr);
    ~TfAjutorSocial() override;

    Ui::TfAjutorSocial* ui() const { return ui_.get(); }

    rr::controls::VeskoGrid* dbg = nullptr;         // the beneficiaries
    QFrame* panel = nullptr;
    rr::controls::DbEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr, *DBEdit4 = nullptr,
                         *DBEdit5 = nullptr, *DBEdit6 = nullptr, *DBEditSuma = nullptr, *DBEditData = nullptr,
                         *DBEditCont = nullptr;
    rr::controls::DbCheckBox* DBCheckBox1 = nullptr;      // "plateste sanatate"
    rr::controls::DbComboBox* impozit = nullptr;          // procent_impozit
    rr::controls::DbComboBox* banca = nullptr;            // "Banca", filled by the menu
    rr::controls::TODBAutoCompletitionEdit* ODBAutoCompletitionEdit3 = nullptr;   // "Casa asigurari"
    rr::controls::VeskoGrid* VeskoGrid1 = nullptr;        // the co-insured persons
    QPushButton *JvXPButton1 = nullptr, *JvXPButton2 = nullptr, *JvXPButton3 = nullptr;

    // The banks of the "Banca" list: names and ids, in the banks' order.
    void fillBanks();

    void JvXPButton1Click();   // co-insured: Adauga
    void JvXPButton2Click();   // co-insured: Modifica
    void JvXPButton3Click();   // co-insured: Sterge

protected:
    void onShow() override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadCoinsured();
    bool coinsuredDialog();

    std::unique_ptr<Ui::TfAjutorSocial> ui_;
    TfCoasigurati_sociali* coinsured_;
};

} // namespace rr::payschemes
