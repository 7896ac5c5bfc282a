#pragma once
// The corrections of filed declarations: the record dialog "Rectificare" of one person (opened
// from the picker TfPersRec), and the choice "Selectare concedii de rectificat" of the person's
// medical leaves of the working month. A visitor sees them and changes nothing.

#include "declarations/insurance/Rectifications.h"

#include "shell/ui/BaseDialog.h"

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

// A grid cell showing text the user cannot edit.
QTableWidgetItem* ReadOnlyCell(const std::string& text);

class TfConcediiRectificate : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfConcediiRectificate(rr::data::Tdm& dm, QWidget* parent = nullptr);
    // Lists the person's leaves (called before the dialog is shown).
    void load(long long idpers);
    void JvXPButton1Click();   // "De &acord"

    QTableWidget* JvDBGrid1 = nullptr;
    QPushButton* JvXPButton1 = nullptr;

private:
    rr::data::Tdm& dm_;
    std::vector<LeaveMark> leaves_;
};

class TfRectificativa : public rr::BaseDialog {
    Q_OBJECT
public:
    TfRectificativa(rr::data::Tdm& dm, TfConcediiRectificate* leaves, QWidget* parent = nullptr);
    // The row edited (its person's current name set by the caller).
    void edit(const Rectification& r);
    const Rectification& row() const { return row_; }
    void JvXPButton1Click();   // "De &acord"
    void JvXPButton2Click();   // "Alege &concedii"

    QLineEdit *DBEdit1 = nullptr, *DBEdit3 = nullptr, *DBEdit2 = nullptr;
    QComboBox* JvDBComboBox1 = nullptr;
    QCheckBox *DBCheckBox1 = nullptr, *DBCheckBox2 = nullptr, *DBCheckBox3 = nullptr, *DBCheckBox4 = nullptr,
              *DBCheckBox5 = nullptr;
    QPushButton *JvXPButton2 = nullptr, *JvXPButton1 = nullptr, *b1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void takeControls();
    rr::data::Tdm& dm_;
    TfConcediiRectificate* leaves_;
    Rectification row_;
};

} // namespace rr::declarations::insurance
