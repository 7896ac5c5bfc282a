#pragma once
// Qt's own texts in Romanian: the buttons of message boxes and button boxes, the labels,
// buttons, columns and menus of the file dialog, the print dialog (with its printer properties
// and page setup), the colour dialog, the edit menus. Debian's Qt ships no Romanian
// translation and other platforms may not either, so the program carries its own and installs
// it once on the application; texts it does not know stay as Qt has them.

#include <QTranslator>

class QWidget;

namespace rr {

class RomanianQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

// Installs the texts on the running application; later calls do nothing.
void InstallRomanianTexts();

// A standard dialog of Qt (print, colour) as the program shows it: the Romanian locale for its
// numbers and dates. Its texts are taken when it is made, so InstallRomanianTexts comes first
// (the program's dialog service installs them at the start).
void PrepareStandardDialog(QWidget& dialog);

} // namespace rr
