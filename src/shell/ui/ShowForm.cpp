#include "shell/ui/ShowForm.h"

#include "data/UsageLog.h"

#include <QDialog>

namespace rr {

int ShowFormModal(QDialog& form)
{
    const std::string name = form.objectName().toStdString();
    rr::data::LogUsage(name, "SHOW");
    // A form that is already visible cannot be shown modally.
    form.setVisible(false);
    const int result = form.exec();
    rr::data::LogUsage(name, "CLOSE");
    return result;
}

} // namespace rr
