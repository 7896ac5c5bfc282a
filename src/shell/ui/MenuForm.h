#pragma once
// The menu forms: a borderless, maximised form of large buttons over the background picture,
// between a strip along the top and one along the bottom. Each button carries a caption and a
// one-character hot key (pressing it on the form clicks the button); F11 or a click on the
// background runs the form's own command when it has one; Esc closes the form; the caption
// goes to the main window's scrolling text when the form comes to the front and after every key.
//
// A command whose window comes in a later version is shown disabled, with a hint that says so.

#include <QPixmap>
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <vector>

class QLabel;

namespace rr {

class TVeskoButton;

class MenuForm : public BaseDialog {
    Q_OBJECT
public:
    // columns: the buttons per row, laid out in the order they are added.
    MenuForm(const QString& caption, int columns, QWidget* parent = nullptr);

    // Adds a button. An empty action makes it a command not built yet: visibly disabled.
    TVeskoButton* addButton(const QString& hotKey, const QString& caption, std::function<void()> action);
    // Gives a button its action (or takes it away: disabled again).
    void setAction(TVeskoButton* button, std::function<void()> action);
    TVeskoButton* button(const QString& hotKey) const;
    const std::vector<TVeskoButton*>& buttons() const { return buttons_; }

    // F11 and a click on the background (nothing when unset).
    std::function<void()> onF11;
    // The background picture (a file; none: the form's colour), stretched over the form or at
    // its own size. Without one the form takes the working state's picture and stretch switch.
    void setBackground(const QString& file, bool stretch = true);

    static constexpr const char* kNotBuilt = "Functia nu este disponibila in aceasta versiune";

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The form comes to the front: its own steps (captions that follow the company...).
    virtual void activated() {}

private:
    void layoutButtons();
    void tellCaption();

    int columns_;
    std::vector<TVeskoButton*> buttons_;
    std::vector<std::function<void()>> actions_;
    void loadBackground();

    QString background_;
    bool ownBackground_ = false;
    bool stretch_ = true;
    QPixmap picture_;
};

} // namespace rr
