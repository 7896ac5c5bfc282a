#pragma once
// Answers the password prompts (TfParolaBaza) of a window under test one after another, as a
// user types them: each prompt's caption is noted, its field is looked at (it must be empty:
// nothing kept is ever shown), the text is typed and "A&ccepta" pressed, or "R&enunta" for an
// answer of nullopt. A prompt beyond the answers is cancelled and counted.

#include "admin/TfParolaBaza.h"
#include "support/WindowTesting.h"
#include "ui_TfParolaBaza.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::test {

class PasswordPrompts {
public:
    // screenshotName: the first prompt is kept as a screenshot of that name (none when empty).
    explicit PasswordPrompts(std::vector<std::optional<std::string>> answers, std::string screenshotName = {})
        : answers_(std::move(answers)), shot_(std::move(screenshotName))
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    // The captions of the prompts shown, in their order.
    const std::vector<std::string>& captions() const { return captions_; }
    // True while every prompt showed an empty field.
    bool fieldsWereEmpty() const { return empty_; }
    // Prompts shown after the answers ran out.
    int extra() const { return extra_; }

private:
    void poll()
    {
        auto* prompt = qobject_cast<rr::admin::TfParolaBaza*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isVisible() || prompt == last_) return;
        last_ = prompt;
        settle();
        captions_.push_back(prompt->caption().toStdString());
        EXPECT_EQ(prompt->windowTitle(), prompt->caption());
        if (!prompt->ui()->pass->text().isEmpty()) empty_ = false;
        if (!shot_.empty() && captions_.size() == 1) screenshot(*prompt, shot_);
        const std::size_t i = captions_.size() - 1;
        if (i >= answers_.size()) {
            ++extra_;
            prompt->ui()->JvXPButton1->click();
            return;
        }
        if (!answers_[i]) {
            prompt->ui()->JvXPButton1->click();
            return;
        }
        prompt->ui()->pass->setFocus();
        prompt->ui()->pass->setText(QString::fromStdString(*answers_[i]));
        prompt->ui()->JvXPButton2->click();
    }

    std::vector<std::optional<std::string>> answers_;
    std::string shot_;
    QTimer timer_;
    QPointer<rr::admin::TfParolaBaza> last_;
    std::vector<std::string> captions_;
    bool empty_ = true;
    int extra_ = 0;
};

} // namespace rr::test
