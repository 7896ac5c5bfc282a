#pragma once
// The program running on a test company as its start-up leaves it: the company's data modules
// are the program's, the long-lived forms are created behind a main window, the menus are
// registered; a click on a main-window button opens its menu modally.

#include "support/CompanyFixture.h"

#include <functional>
#include <memory>
#include <string>

namespace rr {
class TfMain;
class TVeskoButton;
} // namespace rr

namespace rr::test {

class RunningProgram {
public:
    // registerForms registers the subsystems' forms the test needs; it runs once in a test
    // program, before its first running program.
    RunningProgram(OpenCompany& co, const std::function<void()>& registerForms);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    rr::TVeskoButton* mainButton(int button) const;
    // A click on the main window's menu button (1..9); returns once its menu has closed.
    void clickMenuButton(int button);

private:
    std::unique_ptr<rr::TfMain> main_;
    std::string savedFolder_;
};

} // namespace rr::test
