#pragma once
// The record dialog "Rectificare" of one person to rectify: the old name, first name and CNP,
// the kind of change and the declarations it corrects. "Alege &concedii" (enabled while the
// medical leaves are ticked) opens the choice of the person's leaves; "De &acord" saves the row
// (at least one declaration ticked). A visitor sees the row and changes nothing.

#include "declarations/insurance/Rectifications.h"

#include "ground/ui/BaseDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui { class TfRectificativa; }

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

class TfConcediiRectificate;

class TfRectificativa : public rr::BaseDialog {
    Q_OBJECT
public:
    TfRectificativa(rr::data::Tdm& dm, TfConcediiRectificate* leaves, QWidget* parent = nullptr);
    ~TfRectificativa() override;
    // The row edited (its person's current name set by the caller).
    void edit(const Rectification& r);
    const Rectification& row() const { return row_; }
    void JvXPButton1Click();   // "De &acord"
    void JvXPButton2Click();   // "Alege &concedii"

    Ui::TfRectificativa* ui() const { return ui_.get(); }

    // The form's controls (set from its layout).
    QLineEdit *DBEdit1 = nullptr, *DBEdit3 = nullptr, *DBEdit2 = nullptr;
    QComboBox* JvDBComboBox1 = nullptr;
    QCheckBox *DBCheckBox1 = nullptr, *DBCheckBox2 = nullptr, *DBCheckBox3 = nullptr, *DBCheckBox4 = nullptr,
              *DBCheckBox5 = nullptr;
    QPushButton *JvXPButton2 = nullptr, *JvXPButton1 = nullptr, *b1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void takeControls();
    std::unique_ptr<Ui::TfRectificativa> ui_;
    rr::data::Tdm& dm_;
    TfConcediiRectificate* leaves_;
    Rectification row_;
};

} // namespace rr::declarations::insurance
