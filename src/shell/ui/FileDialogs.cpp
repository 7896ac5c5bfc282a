#include "shell/ui/FileDialogs.h"

#include "ground/ui/RomanianTexts.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace rr {

QLocale RomanianLocale() { return QLocale(QLocale::Romanian, QLocale::Romania); }

namespace {

// The dialog's list as Qt's own dialog shows it, with the size, the kind and the date of each
// file written in Romanian (Qt writes them in the system's language and the MIME database's).
class RomanianFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        return FileListText(info, index.column());
    }
};

} // namespace

QString FileListText(const QFileInfo& info, int column)
{
    const QLocale ro = RomanianLocale();
    switch (column) {
    case 1: return info.isDir() ? QString() : ro.formattedDataSize(info.size());
    case 2:
        if (info.isDir()) return QStringLiteral("Director");
        return info.suffix().isEmpty() ? QStringLiteral("Fisier") : QStringLiteral("Fisier ") + info.suffix().toUpper();
    case 3: return ro.toString(info.lastModified(), QLocale::ShortFormat);
    default: return info.fileName();
    }
}

void PrepareFileDialog(QFileDialog& dialog)
{
    InstallRomanianTexts();
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Numbers and dates in Romanian whatever the desktop's language.
    dialog.setLocale(RomanianLocale());
    if (!dynamic_cast<RomanianFileList*>(dialog.proxyModel())) dialog.setProxyModel(new RomanianFileList(&dialog));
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
