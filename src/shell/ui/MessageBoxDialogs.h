#pragma once
// The dialog service of the windowed program: Qt message boxes, captioned as the program's
// own ("ATENTIE!" for confirmations), Yes/No buttons for questions.

#include "shell/Dialogs.h"

class QWidget;

namespace rr {

class MessageBoxDialogs : public DialogService {
public:
    explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void information(const std::string& text, const std::string& caption = {}) override;
    void warning(const std::string& text, const std::string& caption = {}) override;
    void error(const std::string& text, const std::string& caption = {}) override;
    bool askYesNo(const std::string& text, const std::string& caption = "ATENTIE!") override;

private:
    QWidget* parent_;
};

} // namespace rr
