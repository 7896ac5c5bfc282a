#include "shell/ui/ShowForm.h"

#include "data/UsageLog.h"

#include <QDialog>
#include "shell/ui/FileDialogs.h"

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

std::optional<std::string> AskFolder(QWidget* parent)
{
    static QString last;
    const QString folder = ExistingFolder(parent, "Alegeti directorul", last);
    if (folder.isEmpty()) return std::nullopt;
    last = folder;
    return folder.toStdString();
}

} // namespace rr
