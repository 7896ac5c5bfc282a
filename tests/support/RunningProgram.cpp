#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"

#include <QApplication>

namespace rr::test {

RunningProgram::RunningProgram(OpenCompany& co, const std::function<void()>& registerForms)
{
    static bool registered = false;
    if (!registered && registerForms) registerForms();
    registered = true;
    rr::program().modules.reset(&co.modules());
    savedFolder_ = rr::program().installationFolder;
    rr::program().installationFolder = co.folder();
    main_ = std::make_unique<rr::TfMain>();
    rr::program().fMain = main_.get();
    rr::CreateAllForms(main_.get(), {});
    main_->afterCompanyOpen();
}

RunningProgram::~RunningProgram()
{
    main_.reset();
    rr::program().fMain = nullptr;
    rr::program().installationFolder = savedFolder_;
    [[maybe_unused]] auto* lent = rr::program().modules.release();
}

rr::TVeskoButton* RunningProgram::mainButton(int button) const { return main_->buttons[std::size_t(button - 1)]; }

void RunningProgram::clickMenuButton(int button)
{
    mouseClick(*mainButton(button));
}

} // namespace rr::test
