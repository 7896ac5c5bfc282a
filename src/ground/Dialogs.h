#pragma once
// The one message and question service of the program. Windows and routines call
// rr::dialogs(); the window layer installs a service that shows message boxes, the tests
// install a ScriptedDialogs that answers from a script and records every text asked.

#include <deque>
#include <string>
#include <vector>

namespace rr {

// The prompts' two refusals of a typed value.
inline constexpr const char* kNotANumberText = "Introduceti o valoare numerica!";
inline constexpr const char* kBadValueText = "Valoare incorecta!";

enum class DialogKind { Information, Warning, Error, Question };

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual void information(const std::string& text, const std::string& caption = {}) = 0;
    virtual void warning(const std::string& text, const std::string& caption = {}) = 0;
    virtual void error(const std::string& text, const std::string& caption = {}) = 0;
    // A yes/no question; the caption of confirmations is "ATENTIE!".
    virtual bool askYesNo(const std::string& text, const std::string& caption = "ATENTIE!") = 0;
};

// The service in force. Until one is installed, messages go to standard error and
// questions are answered "no" (the safe answer for a program without windows).
DialogService& dialogs();
// Installs a service (not owned); nullptr restores the console default.
void setDialogService(DialogService* service);

// Answers questions from a script and records what was shown, for tests.
class ScriptedDialogs : public DialogService {
public:
    struct Shown {
        DialogKind kind;
        std::string text;
        std::string caption;
    };

    // Queues the answers of the next questions, in order.
    void answer(std::initializer_list<bool> replies);
    void information(const std::string& text, const std::string& caption = {}) override;
    void warning(const std::string& text, const std::string& caption = {}) override;
    void error(const std::string& text, const std::string& caption = {}) override;
    // Takes the next scripted reply; a question with no reply left is recorded and
    // answered "no", and unanswered() tells the test.
    bool askYesNo(const std::string& text, const std::string& caption = "ATENTIE!") override;

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    int unanswered() const { return unanswered_; }
    bool allAnswered() const { return replies_.empty() && unanswered_ == 0; }
    void clear();

private:
    std::deque<bool> replies_;
    std::vector<Shown> shown_;
    int unanswered_ = 0;
};

// Installs a service for the lifetime of the guard and restores the previous one.
class DialogServiceGuard {
public:
    explicit DialogServiceGuard(DialogService* service);
    ~DialogServiceGuard();
    DialogServiceGuard(const DialogServiceGuard&) = delete;
    DialogServiceGuard& operator=(const DialogServiceGuard&) = delete;

private:
    DialogService* previous_;
};

} // namespace rr
