#pragma once
// The save dialog of the exports (the previews' `sd`): a filter of file types written as
// "Text|*.txt|Text CSV|*.csv", the type chosen last and the name chosen last, kept between
// exports. It asks nothing about an existing file: the caller asks about the file it will
// really write, whose extension may differ from the chosen one.
//
// The dialog goes through a service, as messages do (shell/Dialogs.h): the program shows the
// platform's file dialog, the tests install a ScriptedSaveFiles that answers from a script and
// records every dialog asked for.

#include <QString>
#include <QStringList>

#include <deque>
#include <string>
#include <optional>
#include <vector>

class QWidget;

namespace rr::preview {

struct SaveFileRequest {
    QString filter;         // "Text|*.txt|Text CSV|*.csv": caption and pattern, in pairs
    int filterIndex = 1;    // the type proposed, from 1
    QString fileName;       // the name proposed (a folder and a name, or a name)
    QString defaultExt;     // appended to a name typed without an extension ("txt")
};

struct SaveFileChoice {
    QString fileName;       // the path chosen, whole
    int filterIndex = 1;    // the type chosen, from 1
};

class SaveFileService {
public:
    virtual ~SaveFileService() = default;
    // The user's choice, nullopt when the dialog was cancelled.
    virtual std::optional<SaveFileChoice> chooseSaveFile(QWidget* parent, const SaveFileRequest& request) = 0;
};

// The service in force: the platform's file dialog until another is installed.
SaveFileService& saveFileDialogs();
// Installs a service (not owned); nullptr restores the file dialog.
void setSaveFileService(SaveFileService* service);

class SaveFileServiceGuard {
public:
    explicit SaveFileServiceGuard(SaveFileService* service);
    ~SaveFileServiceGuard();
    SaveFileServiceGuard(const SaveFileServiceGuard&) = delete;
    SaveFileServiceGuard& operator=(const SaveFileServiceGuard&) = delete;

private:
    SaveFileService* previous_;
};

// Answers from a script, for tests: each queued choice answers one dialog, an empty one
// cancels it; a dialog with nothing queued is cancelled and counted in unanswered().
class ScriptedSaveFiles : public SaveFileService {
public:
    void answer(const QString& fileName, int filterIndex);
    void cancel();
    std::optional<SaveFileChoice> chooseSaveFile(QWidget* parent, const SaveFileRequest& request) override;

    const std::vector<SaveFileRequest>& requests() const { return requests_; }
    int unanswered() const { return unanswered_; }

private:
    struct Answer {
        bool chosen;
        SaveFileChoice choice;
    };
    std::deque<Answer> answers_;
    std::vector<SaveFileRequest> requests_;
    int unanswered_ = 0;
};

// The filter as the file dialog writes it: "Text (*.txt);;Text CSV (*.csv)".
QStringList DialogFilters(const QString& filter);

// A save dialog that keeps the last name and type, as the previews' `sd`.
class SaveDialog {
public:
    QString filter;
    QString defaultExt;
    int filterIndex = 1;
    QString fileName;
    // Shows the dialog with the last name and type; true when the user chose a file (then
    // fileName and filterIndex hold the choice).
    bool execute(QWidget* parent);
};

// The question asked before an export replaces a file (the file that will really be written).
std::string OverwriteQuestion(const std::string& file);

// The working folder of the process, given back on every way out of an export (the program
// opens files by names relative to it).
class CurrentFolderKept {
public:
    CurrentFolderKept();
    ~CurrentFolderKept();
    CurrentFolderKept(const CurrentFolderKept&) = delete;
    CurrentFolderKept& operator=(const CurrentFolderKept&) = delete;

private:
    QString folder_;
};

// The wait cursor while an export writes.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace rr::preview
