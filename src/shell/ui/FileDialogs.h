#pragma once
// The program's file dialogs: always Qt's own dialog (never the platform's), so that its labels,
// buttons and columns are the Romanian texts of RomanianTexts.h on every platform. Every window
// that asks for a file or a folder comes here.

#include <QFileDialog>
#include <QString>

namespace rr {

// Sets a dialog made by the caller up as the program's (Qt's own dialog, the Romanian texts).
void PrepareFileDialog(QFileDialog& dialog);

// The chosen path, or an empty text when the user gave up.
QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter = {});
QString ExistingFolder(QWidget* parent, const QString& caption, const QString& folder);

} // namespace rr
