#pragma once
// The dialog service of the windowed program: Qt message boxes, captioned as the program's
// own ("ATENTIE!" for confirmations), with Romanian buttons: "Da" and "Nu" for questions ("Nu"
// the default and the Esc answer), "OK" for messages. Making one installs Qt's own texts in
// Romanian (RomanianTexts.h) for the rest of the program's windows.

#include "ground/Dialogs.h"

class QWidget;

namespace rr {

class MessageBoxDialogs : public DialogService {
public:
    explicit MessageBoxDialogs(QWidget* parent = nullptr);
    void setParent(QWidget* parent) { parent_ = parent; }

    void information(const std::string& text, const std::string& caption = {}) override;
    void warning(const std::string& text, const std::string& caption = {}) override;
    void error(const std::string& text, const std::string& caption = {}) override;
    bool askYesNo(const std::string& text, const std::string& caption = "ATENTIE!") override;

private:
    QWidget* parent_;
};

} // namespace rr
