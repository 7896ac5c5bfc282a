#include "shell/ui/MessageBoxDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace rr {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
QString captionOr(const std::string& caption)
{
    return caption.empty() ? QApplication::applicationName() : q(caption);
}
} // namespace

void MessageBoxDialogs::information(const std::string& text, const std::string& caption)
{
    QMessageBox::information(parent_, captionOr(caption), q(text));
}

void MessageBoxDialogs::warning(const std::string& text, const std::string& caption)
{
    QMessageBox::warning(parent_, captionOr(caption), q(text));
}

void MessageBoxDialogs::error(const std::string& text, const std::string& caption)
{
    QMessageBox::critical(parent_, captionOr(caption), q(text));
}

bool MessageBoxDialogs::askYesNo(const std::string& text, const std::string& caption)
{
    return QMessageBox::question(parent_, captionOr(caption), q(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

} // namespace rr
