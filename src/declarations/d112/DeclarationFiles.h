#pragma once
// The files of a declaration's save, and what a killed save leaves of them.
//
// Each file is written whole under a hidden temporary name beside its target,
// ".<target>.<pid>-XXXXXX.tmp" (the process that writes it, six random characters), made
// owner-only (0600), since it holds every person's code and pay; the target is not touched.
// Only name() gives the temporaries their names, once the work they belong to is committed;
// the named file keeps the old file's permissions, a new one is readable by all and written by
// its owner. Before the first temporary is made, a note in the work folder
// (".d112-<pid>.dosare", 0600) names every folder the save writes in; the note goes with the
// last temporary. Whatever is not named when the object goes is removed.
//
// A save that was killed leaves its temporaries and its note: RemoveAbandonedDeclarationTemporaries,
// at the program's start, removes them from the work folder and from every folder such a note
// names, and only files of that pattern, of this user, of a process that no longer runs and
// older than the running program.

#include <string>
#include <vector>

namespace rr::declarations::d112 {

// The user's own work folder of the declarations: "lucru" of rr::userDataDir().
std::string DeclarationWorkFolder();

class DeclarationFiles {
public:
    // The note of the folders goes in workFolder.
    explicit DeclarationFiles(std::string workFolder = DeclarationWorkFolder());
    ~DeclarationFiles() { discard(); }
    DeclarationFiles(const DeclarationFiles&) = delete;
    DeclarationFiles& operator=(const DeclarationFiles&) = delete;

    // Writes content under a temporary name beside path (flushed to the disk). False when it
    // could not (error says why); nothing of this file is left then.
    bool stage(const std::string& path, const std::string& content, std::string& error);
    // Renames every staged temporary over its target, in the order staged. False when one
    // could not take its name: the targets that could not are named in `failed` (with why),
    // their temporaries removed and their old files left as they were.
    bool name(std::vector<std::string>& failed);
    // Removes every temporary not yet named, and the note.
    void discard();

    // The temporary of a staged target ("" when none).
    std::string temporaryOf(const std::string& path) const;

private:
    bool noteFolder(const std::string& folder, std::string& error);
    void removeNote();

    struct Staged {
        std::string path, temporary;
    };
    std::string workFolder_, note_;
    std::vector<std::string> folders_;
    std::vector<Staged> staged_;
};

// True when name is one of a declaration temporary (".<d112_... .xml or DecUnica.xml>.<pid>-XXXXXX.tmp");
// pid is the process that wrote it.
bool IsDeclarationTemporaryName(const std::string& name, long& pid);

// The sweep of the program's start: removes the temporaries of killed saves from workFolder and
// from the folders their notes name (the notes too); returns how many temporaries went.
int RemoveAbandonedDeclarationTemporaries(const std::string& workFolder = DeclarationWorkFolder());

} // namespace rr::declarations::d112
