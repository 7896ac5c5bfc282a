#pragma once
// "Arhiva": the company's archive of submitted monthly declarations, one row per month and year
// with the number and date of the declaration (table `declaratii`, newest year and month
// first). "Adauga" proposes the working month and year, "Modifica" changes the current row,
// "Sterge" asks "Sigur doriti sa stergeti?" first; "De acord" refuses a month and year that
// another row already holds ("Luna si anul mai exista !!!", the change dropped), for a new row
// and a changed one alike; "Renunta" drops the change. In the list Enter changes, Insert adds,
// Delete deletes and Esc closes; in the fields Enter moves on and Esc gives up.
//
// For working years before 2019 "Calcul!" recomputes the unemployment base and the employer's
// unemployment contribution of every pay line of the current row's month (one transaction; a
// failure, a closed month included, is told with the server's message and changes nothing). A
// visitor sees the archive and is refused every change.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfArhiva; }

namespace rr::declarations::d112 {

class TfArhiva : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfArhiva(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfArhiva() override;

    Ui::TfArhiva* ui() const { return ui_.get(); }

    // The wait window around "Calcul!" (the program's; tests answer here).
    std::function<void(bool shown)> waitWindow;

    void SetEditMode(bool editing);
    bool editing() const { return editing_; }
    bool adding() const { return FAdding; }

    void JvXPButton1Click();   // Adauga
    void JvXPButton2Click();   // Modifica
    void JvXPButton3Click();   // Sterge
    void JvXPButton4Click();   // De acord
    void JvXPButton5Click();   // Renunta
    void JvXPButton6Click();   // Calcul!

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void done(int result) override;

private:
    void FormShow();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfArhiva> ui_;
    bool FAdding = false;
    bool editing_ = false;
};

} // namespace rr::declarations::d112
