#include "shell/ui/FileDialogs.h"

#include "shell/ui/RomanianTexts.h"

namespace rr {

void PrepareFileDialog(QFileDialog& dialog)
{
    InstallRomanianTexts();
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The texts of the dialog's own labels, set again after the translator came in.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Cauta in:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Fisiere de tipul:"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Anuleaza"));
    if (dialog.fileMode() == QFileDialog::Directory) {
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Director:"));
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Alege"));
    } else {
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("&Nume fisier:"));
        dialog.setLabelText(QFileDialog::Accept, dialog.acceptMode() == QFileDialog::AcceptSave
                                                     ? QStringLiteral("&Salveaza")
                                                     : QStringLiteral("&Deschide"));
    }
}

QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    PrepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString ExistingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    QFileDialog dialog(parent, caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    PrepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace rr
