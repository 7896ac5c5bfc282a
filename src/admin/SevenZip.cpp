#include "admin/SevenZip.h"

#include "controls/TKelmarRedirect.h"
#include "data/Settings.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace rr::admin {

namespace fs = std::filesystem;

namespace {

// True when the program can be started: an executable file in PATH (a bare name) or at the
// path given. Checked before the runner is asked, so that a missing 7zz is reported as such.
bool programAvailable(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view rest(path);
    while (true) {
        const auto colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + program;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)
            && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos)
            return false;
        rest.remove_prefix(colon + 1);
    }
}

bool contains(const std::string& text, std::string_view what)
{
    return text.find(what) != std::string::npos;
}

// 7zz's error lines (those after "ERROR:" / "ERRORS:" and its warnings), for the message.
std::string errorLines(const std::string& output)
{
    std::string result;
    std::size_t pos = 0;
    bool inErrors = false;
    while (pos < output.size()) {
        auto end = output.find('\n', pos);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // Progress lines carry backspaces; keep only what follows the last one.
        if (const auto bs = line.rfind('\b'); bs != std::string::npos)
            line.erase(0, bs + 1);
        if (line.rfind("ERROR", 0) == 0 || line.rfind("WARNING", 0) == 0) {
            inErrors = line == "ERRORS:" || line == "WARNINGS:";
            if (!inErrors) {
                if (!result.empty())
                    result += "\n";
                result += line;
            }
            continue;
        }
        if (inErrors) {
            if (line.empty()) {
                inErrors = false;
                continue;
            }
            if (!result.empty())
                result += "\n";
            result += line;
        }
    }
    return result;
}

ArchiveResult classify(int exitCode, const std::string& output)
{
    ArchiveResult r;
    r.exitCode = exitCode;
    // 7zz ends with 0 only when everything went well (1: warnings, 2: a fatal error); the
    // output is not searched then, since it also lists the entries' names.
    if (exitCode == 0)
        return r;
    const std::string errors = errorLines(output);
    if (contains(output, "Wrong password")) {
        // 7zz says so for a wrong password and for damaged encrypted data alike; 7zz's own
        // lines, which guess the password, are not repeated.
        r.error = ArchiveError::WrongPassword;
        r.message = kWrongPasswordOrDamaged;
        return r;
    } else if (contains(output, "Can not open the file as archive")
               || contains(output, "Cannot open the file as archive")
               || contains(output, "Is not archive") || contains(output, "Headers Error")
               || contains(output, "Data Error") || contains(output, "CRC Failed")
               || contains(output, "Unexpected end") || contains(output, "Unavailable data")
               || contains(output, "There are some data after the end")) {
        r.error = ArchiveError::Damaged;
        r.message = "Arhiva este deteriorata!";
    } else if (contains(output, "No files to process")) {
        r.error = ArchiveError::NotFound;
        r.message = "Fisierul cerut nu exista in arhiva!";
    } else {
        r.error = ArchiveError::Failed;
        r.message = "Eroare arhivare!";
    }
    if (!errors.empty())
        r.message += "\n" + errors;
    return r;
}

// The last "NN%" in the output received so far (7zz -bsp1 writes its percentage there).
int lastPercent(const std::string& output)
{
    const auto pct = output.rfind('%');
    if (pct == std::string::npos || pct == 0)
        return -1;
    std::size_t start = pct;
    while (start > 0 && output[start - 1] >= '0' && output[start - 1] <= '9' && pct - start < 3)
        --start;
    if (start == pct)
        return -1;
    return std::atoi(output.substr(start, pct - start).c_str());
}

bool badPassword(std::string_view password, ArchiveResult& r)
{
    if (password.empty() || password.find('\n') != std::string_view::npos
        || password.find('\r') != std::string_view::npos) {
        r.error = ArchiveError::Failed;
        r.message = "Parola arhivei nu poate fi goala si nu poate contine sfarsit de linie!";
        return true;
    }
    return false;
}

} // namespace

std::string ArchivePassword(const rr::data::SalariiDocument& settings)
{
    std::string value = settings.value(kArchivePasswordSetting);
    return value.empty() ? std::string(kDefaultArchivePassword) : value;
}

SevenZip::SevenZip(std::string program) : program_(std::move(program)) {}

ArchiveResult SevenZip::run(const std::vector<std::string>& arguments, std::string_view password,
                            int passwordLines, std::uint64_t totalBytes, std::string* output,
                            const std::string& removeOnFailure, bool ownerOnly)
{
    ArchiveResult result;
    if (!programAvailable(program_)) {
        result.error = ArchiveError::ProgramMissing;
        result.message = "Programul " + program_ + " nu a fost gasit!";
        return result;
    }

    std::mutex lock;
    std::string received;
    std::atomic<int> percent{-1};
    {
        controls::TKelmarRedirect runner;
        runner.OnReadFromPipe = [&](controls::ReadFromStdout*, std::string_view chunk) {
            std::lock_guard<std::mutex> guard(lock);
            received.append(chunk);
            // The percentage is looked for in the newest part only.
            const std::string tail = received.substr(received.size() > 256 ? received.size() - 256 : 0);
            const int p = lastPercent(tail);
            if (p >= 0)
                percent.store(p);
        };
        // An archive made owner-only from its first byte: 7zz starts under a umask of 077
        // (set by the shell that then becomes 7zz, so this process's umask is left alone).
        bool started = false;
        if (ownerOnly) {
            std::vector<std::string> shellArguments{"-c", "umask 077 && exec \"$0\" \"$@\"", program_};
            shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
            started = runner.StartProcess("/bin/sh", shellArguments);
        } else {
            started = runner.StartProcess(program_, arguments);
        }
        if (!started) {
            result.error = ArchiveError::ProgramMissing;
            result.message = "Programul " + program_ + " nu a putut fi pornit!";
            return result;
        }
        // 7zz asks for the password on its standard input; answering before the prompt is
        // enough, the pipe holds the line until it is read.
        const std::string line(password);
        for (int i = 0; i < passwordLines; ++i)
            runner.WriteToPipe(line);

        bool cancelled = false;
        while (runner.IsAlive()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (progress_ && !cancelled) {
                const int p = percent.load();
                const std::uint64_t done = p < 0 ? 0 : totalBytes / 100 * static_cast<std::uint64_t>(p)
                                                           + totalBytes % 100 * static_cast<std::uint64_t>(p) / 100;
                bool goOn = true;
                try {
                    goOn = progress_(done, totalBytes);
                } catch (...) {
                    // The caller's handler failed: 7zz is ended and what it wrote removed
                    // before the error goes on.
                    ::kill(runner.pid(), SIGTERM);
                    while (runner.IsAlive())
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    runner.StopProcess();
                    if (!removeOnFailure.empty()) {
                        std::error_code ec;
                        fs::remove(removeOnFailure, ec);
                    }
                    throw;
                }
                if (!goOn) {
                    cancelled = true;
                    ::kill(runner.pid(), SIGTERM);
                }
            }
        }
        runner.WaitForOutputEnd();
        runner.StopProcess();
        const int code = runner.exitCode().value_or(-1);
        if (cancelled) {
            result.error = ArchiveError::Cancelled;
            result.message = "Operatie anulata!";
            result.exitCode = code;
        } else {
            std::lock_guard<std::mutex> guard(lock);
            result = classify(code, received);
        }
    }
    if (!result.ok() && !removeOnFailure.empty()) {
        std::error_code ec;
        fs::remove(removeOnFailure, ec);
    } else if (result.ok() && progress_) {
        progress_(totalBytes, totalBytes);
    }
    if (output)
        *output = std::move(received);
    return result;
}

ArchiveResult SevenZip::create(const std::string& archivePath, const std::vector<std::string>& files,
                               std::string_view password)
{
    ArchiveResult r;
    if (badPassword(password, r))
        return r;
    std::uint64_t total = 0;
    for (const auto& f : files) {
        std::error_code ec;
        const auto size = fs::file_size(f, ec);
        if (ec || !fs::is_regular_file(f, ec)) {
            r.error = ArchiveError::NotFound;
            r.message = "Fisierul " + f + " nu exista!";
            return r;
        }
        total += size;
    }
    if (files.empty()) {
        r.error = ArchiveError::NotFound;
        r.message = "Nu este nici un fisier de arhivat!";
        return r;
    }
    std::error_code ec;
    fs::remove(archivePath, ec); // "a" would add to an existing archive
    if (fs::exists(archivePath, ec)) {
        r.error = ArchiveError::Failed;
        r.message = "Fisierul " + archivePath + " nu poate fi inlocuit!";
        return r;
    }
    std::vector<std::string> args{"a", "-t7z", "-m0=lzma", "-mx=3", "-mhe=on",
                                  "-p", "-bsp1", "-bb0", "-y", "-spd", "--", archivePath};
    // One volume is 7zz's default (no "-v" switch).
    for (const auto& f : files)
        args.push_back(fs::absolute(f).string());
    // Two lines: a 7zz that asks again to verify the password gets its answer as well.
    r = run(args, password, 2, total, nullptr, archivePath, true);
    if (r.ok() && ::chmod(archivePath.c_str(), S_IRUSR | S_IWUSR) != 0) {
        fs::remove(archivePath, ec);
        r.error = ArchiveError::Failed;
        r.message = "Drepturile arhivei " + archivePath + " nu pot fi restranse!";
    }
    return r;
}

ArchiveResult SevenZip::list(const std::string& archivePath, std::string_view password,
                             std::vector<ArchiveEntry>& entries)
{
    entries.clear();
    ArchiveResult r;
    if (badPassword(password, r))
        return r;
    std::error_code ec;
    if (!fs::is_regular_file(archivePath, ec)) {
        r.error = ArchiveError::NotFound;
        r.message = "Fisierul " + archivePath + " nu exista!";
        return r;
    }
    std::string output;
    r = run({"l", "-slt", "-bsp0", "-y", "--", archivePath}, password, 1, 0, &output, {});
    if (!r.ok())
        return r;
    // After the "----------" line, one block of "Key = value" lines per entry.
    const auto start = output.find("\n----------");
    if (start == std::string::npos)
        return r;
    std::size_t pos = output.find('\n', start + 1);
    ArchiveEntry current;
    bool have = false;
    auto flush = [&] {
        if (have) {
            current.index = static_cast<std::int64_t>(entries.size());
            entries.push_back(current);
        }
        current = ArchiveEntry{};
        have = false;
    };
    while (pos != std::string::npos && pos < output.size()) {
        auto end = output.find('\n', pos + 1);
        std::string line = output.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        pos = end;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("Path = ", 0) == 0) {
            flush();
            current.name = line.substr(7);
            have = true;
        } else if (line.rfind("Size = ", 0) == 0) {
            current.size = std::strtoull(line.c_str() + 7, nullptr, 10);
        } else if (line.rfind("Folder = +", 0) == 0) {
            current.folder = true;
        } else if (line.rfind("Attributes = ", 0) == 0) {
            if (line.size() > 13 && line[13] == 'D') current.folder = true;
            // The unix mode after the attributes: "lrwxrwxrwx" for a link.
            if (line.find(" l", 13) != std::string::npos) current.link = true;
        }
    }
    flush();
    return r;
}

bool SevenZip::headerNeedsPassword(const std::string& archivePath)
{
    // Listed with a password that is no one's: an encrypted header refuses it.
    std::string output;
    ArchiveProgress none;
    std::swap(none, progress_);
    const ArchiveResult probe = run({"l", "-slt", "-bsp0", "-y", "--", archivePath}, "\x01-", 1, 0, &output, {});
    std::swap(none, progress_);
    return probe.error == ArchiveError::WrongPassword;
}

ArchiveResult SevenZip::passwordKnownRight(const std::string& archivePath, ArchiveResult r)
{
    // The header opened with the password (the list before the data went well) and needs
    // one: the password is right, so the data are damaged.
    if (r.error == ArchiveError::WrongPassword && headerNeedsPassword(archivePath)) {
        r.error = ArchiveError::Damaged;
        r.message = "Arhiva este deteriorata!";
    }
    return r;
}

ArchiveResult SevenZip::test(const std::string& archivePath, std::string_view password)
{
    std::vector<ArchiveEntry> entries;
    ArchiveResult r = list(archivePath, password, entries);
    if (!r.ok())
        return r;
    std::uint64_t total = 0;
    for (const auto& e : entries)
        total += e.size;
    return passwordKnownRight(archivePath,
                              run({"t", "-bsp1", "-bb0", "-y", "--", archivePath}, password, 1, total, nullptr, {}));
}

ArchiveResult SevenZip::extract(const std::string& archivePath, std::string_view password,
                                const std::string& entryName, const std::string& outputFolder,
                                std::string* extractedPath)
{
    std::vector<ArchiveEntry> entries;
    ArchiveResult r = list(archivePath, password, entries);
    if (!r.ok())
        return r;
    const ArchiveEntry* entry = nullptr;
    for (const auto& e : entries)
        if (e.name == entryName && !e.folder)
            entry = &e;
    if (!entry) {
        r.error = ArchiveError::NotFound;
        r.message = "Fisierul " + entryName + " nu exista in arhiva!";
        return r;
    }
    std::error_code ec;
    fs::create_directories(outputFolder, ec);
    const std::string target = (fs::path(outputFolder) / fs::path(entryName).filename()).string();
    // "e": every entry straight into the folder; "-aoa": replace without a question;
    // "-spd": the name is taken as it stands, not as a wildcard.
    r = passwordKnownRight(archivePath, run({"e", "-aoa", "-y", "-spd", "-bsp1", "-bb0", "-o" + outputFolder, "--",
                                             archivePath, entryName},
                                            password, 1, entry->size, nullptr, target));
    if (r.ok() && !fs::is_regular_file(target, ec)) {
        r.error = ArchiveError::Failed;
        r.message = "Fisierul " + entryName + " nu a fost extras!";
    }
    if (r.ok() && extractedPath)
        *extractedPath = target;
    return r;
}

ArchiveResult SevenZip::extractAll(const std::string& archivePath, std::string_view password,
                                   const std::string& outputFolder)
{
    std::vector<ArchiveEntry> entries;
    ArchiveResult r = list(archivePath, password, entries);
    if (!r.ok())
        return r;
    std::uint64_t total = 0;
    for (const auto& e : entries)
        total += e.size;
    std::error_code ec;
    fs::create_directories(outputFolder, ec);
    return passwordKnownRight(archivePath, run({"x", "-aoa", "-y", "-bsp1", "-bb0", "-o" + outputFolder, "--", archivePath},
                                               password, 1, total, nullptr, {}));
}

std::string describe(const ArchiveResult& result)
{
    if (!result.message.empty())
        return result.message;
    switch (result.error) {
    case ArchiveError::None: return {};
    case ArchiveError::ProgramMissing: return "Programul 7zz nu a fost gasit!";
    case ArchiveError::NotFound: return "Fisierul nu exista!";
    case ArchiveError::WrongPassword: return kWrongPasswordOrDamaged;
    case ArchiveError::Damaged: return "Arhiva este deteriorata!";
    case ArchiveError::Cancelled: return "Operatie anulata!";
    case ArchiveError::Failed: return "Eroare arhivare!";
    }
    return {};
}

} // namespace rr::admin
