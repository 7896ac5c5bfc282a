#pragma once
// "Formatii directi": the direct teams whose work enters the K of an indirect team (LinkMode 0,
// links in formatiiformatii) or of a compartment (LinkMode 1, compartimenteformatii). Left the
// company's direct teams (the caller's qManevra), right the teams linked to the owner (the
// caller's qManevra2, with the link's id as idff); the buttons add the team chosen on the left
// ("Formatie deja adaugata!!!" when it is linked already) and remove the link chosen on the right.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfFormatiiDirecti; }

namespace rr::reference {

class TfFormatiiDirecti : public rr::BaseDialog {
    Q_OBJECT
public:
    TfFormatiiDirecti(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfFormatiiDirecti() override;

    int LinkMode = 0;
    long long OwnerId = 0;

    void JvXPButton1Click();   // add
    void JvXPButton2Click();   // remove

    Ui::TfFormatiiDirecti* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfFormatiiDirecti> ui_;
};

} // namespace rr::reference
