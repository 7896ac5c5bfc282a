#include "preview/ui/SaveFileDialog.h"

#include <QDir>
#include <QGuiApplication>

#include "shell/ui/FileDialogs.h"

#include <QFileDialog>

namespace rr::preview {

namespace {

class PlatformSaveFiles : public SaveFileService {
public:
    std::optional<SaveFileChoice> chooseSaveFile(QWidget* parent, const SaveFileRequest& request) override
    {
        const QStringList filters = DialogFilters(request.filter);
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // the caller asks about the file it will write
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
        if (!request.defaultExt.isEmpty()) dialog.setDefaultSuffix(request.defaultExt);
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
        rr::PrepareFileDialog(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const int index = int(filters.indexOf(dialog.selectedNameFilter()));
        return SaveFileChoice{dialog.selectedFiles().front(), index < 0 ? request.filterIndex : index + 1};
    }
};

PlatformSaveFiles& platform()
{
    static PlatformSaveFiles instance;
    return instance;
}

SaveFileService* current = nullptr;

} // namespace

SaveFileService& saveFileDialogs() { return current ? *current : platform(); }
void setSaveFileService(SaveFileService* service) { current = service; }

SaveFileServiceGuard::SaveFileServiceGuard(SaveFileService* service) : previous_(current) { current = service; }
SaveFileServiceGuard::~SaveFileServiceGuard() { current = previous_; }

void ScriptedSaveFiles::answer(const QString& fileName, int filterIndex)
{
    answers_.push_back({true, SaveFileChoice{fileName, filterIndex}});
}

void ScriptedSaveFiles::cancel() { answers_.push_back({false, {}}); }

std::optional<SaveFileChoice> ScriptedSaveFiles::chooseSaveFile(QWidget*, const SaveFileRequest& request)
{
    requests_.push_back(request);
    if (answers_.empty()) {
        ++unanswered_;
        return std::nullopt;
    }
    const Answer a = answers_.front();
    answers_.pop_front();
    if (!a.chosen) return std::nullopt;
    return a.choice;
}

QStringList DialogFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out;
}

bool SaveDialog::execute(QWidget* parent)
{
    auto choice = saveFileDialogs().chooseSaveFile(parent, {filter, filterIndex, fileName, defaultExt});
    if (!choice) return false;
    fileName = choice->fileName;
    filterIndex = choice->filterIndex;
    return true;
}

std::string OverwriteQuestion(const std::string& file) { return "Fisierul " + file + " exista!\nDoriti sa-l suprascrieti?"; }

CurrentFolderKept::CurrentFolderKept() : folder_(QDir::currentPath()) {}
CurrentFolderKept::~CurrentFolderKept() { QDir::setCurrent(folder_); }

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

} // namespace rr::preview
