#include "ground/Dialogs.h"

#include <iostream>

namespace rr {
namespace {

class ConsoleDialogs : public DialogService {
public:
    void information(const std::string& text, const std::string& caption) override { print("", text, caption); }
    void warning(const std::string& text, const std::string& caption) override { print("Atentie: ", text, caption); }
    void error(const std::string& text, const std::string& caption) override { print("Eroare: ", text, caption); }
    bool askYesNo(const std::string& text, const std::string& caption) override
    {
        print("", text + " (nu)", caption);
        return false;
    }

private:
    static void print(const char* lead, const std::string& text, const std::string& caption)
    {
        std::cerr << lead;
        if (!caption.empty()) std::cerr << caption << ": ";
        std::cerr << text << '\n';
    }
};

ConsoleDialogs& consoleDialogs()
{
    static ConsoleDialogs instance;
    return instance;
}

DialogService* current = nullptr;

} // namespace

DialogService& dialogs() { return current ? *current : consoleDialogs(); }

void setDialogService(DialogService* service) { current = service; }

void ScriptedDialogs::answer(std::initializer_list<bool> replies)
{
    for (bool r : replies) replies_.push_back(r);
}

void ScriptedDialogs::information(const std::string& text, const std::string& caption)
{
    shown_.push_back({DialogKind::Information, text, caption});
}

void ScriptedDialogs::warning(const std::string& text, const std::string& caption)
{
    shown_.push_back({DialogKind::Warning, text, caption});
}

void ScriptedDialogs::error(const std::string& text, const std::string& caption)
{
    shown_.push_back({DialogKind::Error, text, caption});
}

bool ScriptedDialogs::askYesNo(const std::string& text, const std::string& caption)
{
    shown_.push_back({DialogKind::Question, text, caption});
    if (replies_.empty()) {
        ++unanswered_;
        return false;
    }
    bool r = replies_.front();
    replies_.pop_front();
    return r;
}

std::vector<std::string> ScriptedDialogs::texts() const
{
    std::vector<std::string> out;
    for (const auto& s : shown_) out.push_back(s.text);
    return out;
}

void ScriptedDialogs::clear()
{
    replies_.clear();
    shown_.clear();
    unanswered_ = 0;
}

DialogServiceGuard::DialogServiceGuard(DialogService* service) : previous_(&dialogs())
{
    setDialogService(service);
}

DialogServiceGuard::~DialogServiceGuard()
{
    setDialogService(previous_);
}

} // namespace rr
