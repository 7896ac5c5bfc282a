#include "support/RunningProgram.h"

#include "controls/TVeskoButton.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"

#include <QApplication>
#include <QMouseEvent>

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
    rr::TVeskoButton* b = mainButton(button);
    const QPointF at = b->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(b, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(b, &release);
}

} // namespace rr::test
