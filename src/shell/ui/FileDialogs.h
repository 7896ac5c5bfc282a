#pragma once
// The program's file dialogs: always Qt's own dialog (never the platform's), so that its labels,
// buttons and columns are the Romanian texts of RomanianTexts.h, and its sizes, kinds and dates
// Romanian, on every platform and desktop language. Every window
// that asks for a file or a folder comes here.

#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QString>

namespace rr {

// Sets a dialog made by the caller up as the program's (Qt's own dialog, the Romanian texts, a
// Romanian locale, and its list's sizes, kinds and dates in Romanian).
void PrepareFileDialog(QFileDialog& dialog);

// The Romanian of Romania, the locale of the program's dialogs.
QLocale RomanianLocale();
// A column of the file dialog's list (1 size, 2 kind, 3 date modified, else the name) for a file
// or folder: "1,43 MiB", "Fisier SAL7Z" or "Director", "27.12.2026 21:35".
QString FileListText(const QFileInfo& info, int column);

// The chosen path, or an empty text when the user gave up.
QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter = {});
QString ExistingFolder(QWidget* parent, const QString& caption, const QString& folder);

} // namespace rr
