#pragma once
// The salary classes (clase): a named base salary that the pay-rights form copies into the
// month's pay line. Opened from the special-operations menu ("Clase salarizare"). Its own
// buttons: Adauga, Modifica, Sterge beside the list, De acord and Renunta under the edits.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfClase; }
namespace rr::data { class Tdm; }

namespace rr::reference {

class TfClase : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfClase(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfClase() override;

    Ui::TfClase* ui() const { return ui_.get(); }

    void SetEditMode(bool editing);
    void jxbf1Click();   // Adauga
    void jxbf2Click();   // Modifica
    void jxbf3Click();   // Sterge
    void jb1Click();     // De acord
    void jb2Click();     // Renunta

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool refused();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfClase> ui_;
};

} // namespace rr::reference
