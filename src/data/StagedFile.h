#pragma once
// A file written in two steps: the whole content first goes to a temporary file of a unique
// name in the target's folder, flushed to the disk; only commit() renames it over the target.
// Until then (and after a failed write or a discard) the target stays exactly as it was, so a
// caller can write several files, do the work they belong to, and make them all appear at once
// or not at all. A staged file that is neither committed nor discarded is removed when the
// object goes.

#include <string>

namespace rr::data {

class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile() { discard(); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;

    // Writes the content under a temporary name beside path, readable by its owner alone until
    // the commit (a file of the company's data must not be open to others while it waits).
    // False when it could not (error says why); nothing is left behind then.
    bool write(const std::string& path, const std::string& content, std::string& error);
    // Renames the temporary over the target (the old target's permissions kept; a new file is
    // readable by all and written by its owner). False when it
    // could not: the target is unchanged and the temporary removed.
    bool commit(std::string& error);
    // Removes the temporary, if any.
    void discard();

    bool staged() const { return !temporary_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_, temporary_;
    unsigned mode_ = 0644;   // the target's permissions, given at the commit
};

// write and commit at once: a reader sees the old file or the new one, never a part.
bool writeFileAtomically(const std::string& path, const std::string& content, std::string& error);

} // namespace rr::data
