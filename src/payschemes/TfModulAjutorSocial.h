#pragma once
// The social-aid menu of the modules menu (key 1): 1 the beneficiaries, 2 the month's amounts,
// 3 the statement. Its buttons come from its table, like the other menus.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }

namespace rr::payschemes {

class TfAjutorSocial;
class TfStatSocial;

class TfModulAjutorSocial : public rr::MenuForm {
    Q_OBJECT
public:
    struct Forms {
        TfAjutorSocial* fAjutorSocial = nullptr;
        TfStatSocial* fStatSocial = nullptr;
    };
    TfModulAjutorSocial(rr::data::Tdm& dm, Forms forms, QWidget* parent = nullptr);

    // Receives the prepared statement (the preview by default; the tests keep it).
    std::function<void(rr::preview::Report&)> showReport;

    void VeskoButton8Click();   // 1 "Beneficiari ajutor social"
    void VeskoButton1Click();   // 2 "Sume ajutor social"
    void VeskoButton2Click();   // 3 "Borderou ajutor social"

private:
    rr::data::Tdm& dm_;
    Forms forms_;
};

} // namespace rr::payschemes
