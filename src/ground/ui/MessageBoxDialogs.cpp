#include "ground/ui/MessageBoxDialogs.h"

#include "ground/ui/RomanianTexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace rr {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
QString captionOr(const std::string& caption)
{
    return caption.empty() ? QApplication::applicationName() : q(caption);
}

// A message with the single button "OK".
void tell(QWidget* parent, QMessageBox::Icon icon, const std::string& text, const std::string& caption)
{
    QMessageBox box(icon, captionOr(caption), q(text), QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}
} // namespace

MessageBoxDialogs::MessageBoxDialogs(QWidget* parent) : parent_(parent) { InstallRomanianTexts(); }

void MessageBoxDialogs::information(const std::string& text, const std::string& caption)
{
    tell(parent_, QMessageBox::Information, text, caption);
}

void MessageBoxDialogs::warning(const std::string& text, const std::string& caption)
{
    tell(parent_, QMessageBox::Warning, text, caption);
}

void MessageBoxDialogs::error(const std::string& text, const std::string& caption)
{
    tell(parent_, QMessageBox::Critical, text, caption);
}

bool MessageBoxDialogs::askYesNo(const std::string& text, const std::string& caption)
{
    // Qt's own Yes and No buttons (their roles and keys), with the Romanian texts.
    QMessageBox box(QMessageBox::Question, captionOr(caption), q(text), QMessageBox::Yes | QMessageBox::No, parent_);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Da"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nu"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace rr
