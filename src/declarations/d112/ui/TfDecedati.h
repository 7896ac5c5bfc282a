#pragma once
// "Decedati": the deceased persons of the working month whose death aid the declaration
// reports (table `decedati`, opened by "Defalcare ajutor deces" of the declaration form). The
// list of the month's rows with "Adauga", "Modifica" and "Sterge" (Insert, Enter and Delete in
// the list; Esc there closes the form), the panel of the row's seven fields with "De acord"
// and "Renunta" (Enter in a field moves on, Esc gives the row up). A new row takes the working
// month and year; nothing is stored before "De acord". "Sterge" asks "Stergeti ?" first. A
// visitor sees the rows and is refused every change. The month's filter goes when the form
// closes.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; class Textra_dm; }
namespace Ui { class TfDecedati; }

namespace rr::declarations::d112 {

class TfDecedati : public rr::BaseDialog {
    Q_OBJECT
public:
    TfDecedati(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfDecedati() override;

    Ui::TfDecedati* ui() const { return ui_.get(); }

    void SetEditMode(bool editing);
    bool editing() const { return editing_; }

    void jxbf1Click();   // Adauga
    void jxbf2Click();   // Modifica
    void jxbf3Click();   // Sterge
    void jb1Click();     // De acord
    void jb2Click();     // Renunta

    static constexpr const char* kDeleteQuestion = "Stergeti ?";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void done(int result) override;

private:
    void FormShow();
    void FormClose();

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    std::unique_ptr<Ui::TfDecedati> ui_;
    bool editing_ = false;
};

} // namespace rr::declarations::d112
