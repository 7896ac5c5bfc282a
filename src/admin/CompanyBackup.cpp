#include "admin/CompanyBackup.h"

#include "admin/PrivateFolder.h"
#include "admin/CompanyBackupPassword.h"

#include "admin/BackupStamp.h"
#include "admin/SchemaDump.h"
#include "admin/SevenZip.h"
#include "controls/TKelmarRedirect.h"
#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include <unistd.h>

namespace rr::admin {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWaitText = "Va rog asteptati!! Se salveaza baza de date!";
constexpr const char* kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
constexpr const char* kIncomplete = "Atentie !!! \nBaza de date nu a fost salvata.\nDezactivati antivirusul si/sau "
                                    "firewall-ul si faceti salvarea din nou.";

// The columns of the company-row statement after numefirma, in their order.
constexpr const char* kCompanyColumns[] = {
    "directorgeneral", "contabilsef", "judet", "strada", "nr", "codpostal", "bloc", "scara", "etaj",
    "apartament", "telefon", "email", "localitate", "registrucomertului", "cui", "luna", "anul", "sector",
    "ziualichidarii", "lichidareainluna", "codtara", "b1", "f1", "c1", "b2", "c2", "b3", "f3", "c3", "f2",
    "prefix", "sufix", "gdpr"};

std::string programFolder()
{
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// The name an archive bears while it is written, after the backup's own.
constexpr const char* kPartialSuffix = ".partial";

// Removes the unfinished archive whatever way the backup ends.
struct RemoveOnExit {
    std::string path;
    ~RemoveOnExit()
    {
        if (!path.empty()) {
            std::error_code ec;
            fs::remove(path, ec);
        }
    }
};

std::string schemaOf(const rr::data::Tdm& dm)
{
    std::string s = dm.prefixSchema;
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s.empty() ? dm.numeSchema : s;
}

std::string lower(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Copies the archive to the chosen place as a new file of mode 0600 (never more open than the
// archive itself); a copy that fails is removed.
bool copyOwnerOnly(const std::string& from, const std::string& to)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    std::FILE* out = OpenOwnerOnly(to);
    if (!out) {
        std::fclose(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    while (ok) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n == 0) {
            ok = !std::ferror(in);
            break;
        }
        ok = std::fwrite(buffer, 1, n, out) == n;
    }
    std::fclose(in);
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        fs::remove(to, ec);
    }
    return ok;
}

} // namespace

bool DumpIsComplete(const std::string& dumpFile)
{
    std::ifstream in(dumpFile, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::int64_t>(in.tellg());
    const std::int64_t from = size > 4096 ? size - 4096 : 0;
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(in.gcount()));
    return lower(tail).find("postgresql database dump complete") != std::string::npos;
}

std::string BackupFileName(const std::string& companyName, int workingYear, int workingMonth, int versionMajor,
                           int versionMinor, std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char timeText[32];
    std::strftime(timeText, sizeof timeText, "%H:%M:%S", &tm);
    const std::string version = "v" + std::to_string(versionMajor) + "." + std::to_string(versionMinor);
    char name[512];
    std::snprintf(name, sizeof name, "salarizare-%s_%04d.%02d_%s-%02d.%02d.%04d-%s.sal7z",
                  rr::SafeIdentifier(companyName).c_str(), workingYear, workingMonth, version.c_str(), tm.tm_mday,
                  tm.tm_mon + 1, tm.tm_year + 1900, rr::SafeIdentifier(timeText).c_str());
    return name;
}

CompanyBackup::CompanyBackup(rr::data::Tdm& dm) : dm_(dm)
{
    passwordFile = BackupPasswordPath();
    std::error_code ec;
    workingFolder = rr::userDataDir();
    temporaryFolder = fs::temp_directory_path(ec).string();
}

std::string CompanyBackup::ArchiveFileName() const
{
    const auto row = dm_.db.execParams("select numefirma from public.scheme_salarii where nume=$1",
                                       {rr::data::Value(schemaOf(dm_))});
    const std::string company = row.rows() ? row.text(0, 0) : std::string();
    return BackupFileName(company, dm_.anulCurent, dm_.lunaCurenta, dm_.versiuneMajor, dm_.versiuneMinor,
                          now == std::chrono::system_clock::time_point{} ? std::chrono::system_clock::now() : now);
}

std::string CompanyBackup::BuildHeader()
{
    const std::string schema = schemaOf(dm_);
    const auto row = dm_.db.execParams("select * from public.scheme_salarii where nume=$1",
                                       {rr::data::Value(schema)});
    auto column = [&](const char* name) -> std::string {
        if (row.rows() == 0)
            return {};
        const int c = row.columnIndex(name);
        if (c < 0 || row.isNull(0, c))
            return {};
        std::string v = row.text(0, c);
        if (std::string_view(name) == "lichidareainluna")
            return rr::data::isBooleanTrueText(v) ? "True" : "False";
        return v;
    };
    std::string h;
    h += "--" + schema + "\r\n";
    h += "update scheme_salarii set numefirma ='" + rr::SqlQuote(column("numefirma"));
    for (const char* c : kCompanyColumns)
        h += std::string("', ") + c + " = '" + rr::SqlQuote(column(c));
    h += "' where id = \r\n";
    h += "--\r\n";
    h += "--versiune=" + std::to_string(dm_.versiuneMajor * 10000 + dm_.versiuneMinor) + "\r\n";
    const std::string stamp = column("gdpr");
    if (!backupStampTextIsSafe(stamp))
        throw std::runtime_error("Amprenta parolei de salvare a firmei nu este valida!");
    h += "--gdpr=" + rr::SqlQuote(stamp) + "\r\n";
    return h;
}

bool CompanyBackup::progress(BackupPhase phase)
{
    return !onProgress || onProgress(phase, ProgressCounter.load());
}

bool CompanyBackup::runInProgram(const std::string& schema, const std::string& header, bool& cancelled)
{
    used_ = DumpProducer::InProgram;
    DumpHooks hooks;
    hooks.progress = &ProgressCounter;
    hooks.keepGoing = [this] { return progress(BackupPhase::Dump); };
    const bool ok = DumpCompanySchema(dm_.db, dumpPath_, schema, header, hooks);
    cancelled = hooks.cancelled;
    return ok;
}

bool CompanyBackup::runPgDump(const std::string& schema, const std::string& header, const std::string& program,
                              bool& cancelled)
{
    used_ = DumpProducer::PgDump;
    std::FILE* file = OpenOwnerOnly(dumpPath_);
    if (!file)
        throw std::runtime_error("Fisierul " + dumpPath_ + " nu poate fi creat!");
    struct Closer {
        std::FILE*& f;
        ~Closer()
        {
            if (f)
                std::fclose(f);
        }
    } closer{file};
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size())
        throw std::runtime_error("Eroare la scrierea fisierului " + dumpPath_);

    const auto& p = dm_.db.params;
    std::string user = p.user;
    while (!user.empty() && user.back() == ' ')
        user.pop_back();
    while (!user.empty() && user.front() == ' ')
        user.erase(0, 1);
    std::vector<std::string> args;
    if (dm_.db.serverVersionNumber() < 90400)
        args.push_back("-i");
    args.insert(args.end(), {"--host", p.host, "--port", std::to_string(p.port), "--schema", schema,
                             "--disable-triggers", "--no-owner", "--inserts", "--column-inserts", "--data-only",
                             "--username", user, p.database});

    std::atomic<bool> writeFailed{false};
    ProgressCounter = 0;
    {
        controls::TKelmarRedirect runner;
        runner.OnReadFromPipe = [&](controls::ReadFromStdout*, std::string_view chunk) {
            if (std::fwrite(chunk.data(), 1, chunk.size(), file) != chunk.size())
                writeFailed = true;
            std::uint64_t lines = 0;
            for (char c : chunk)
                lines += c == '\n';
            ProgressCounter.store(ProgressCounter.load(std::memory_order_relaxed) + lines,
                                  std::memory_order_relaxed);
        };
        if (!runner.StartProcess(program, args))
            return true; // the runner told the user; the dump holds the header only
        // pg_dump has no terminal of its own, so its password prompt reads this pipe; the
        // password never stands on its command line or in its environment.
        if (!p.password.empty())
            runner.WriteToPipe(p.password + "\n\r");
        bool stop = false;
        while (runner.IsAlive()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            bool goOn = true;
            try {
                goOn = progress(BackupPhase::Dump);
            } catch (...) {
                ::kill(runner.pid(), SIGTERM);
                while (runner.IsAlive())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                runner.StopProcess();
                throw;
            }
            if (!goOn && !stop) {
                stop = true;
                ::kill(runner.pid(), SIGTERM);
            }
        }
        runner.WaitForOutputEnd();
        runner.StopProcess();
        if (stop) {
            cancelled = true;
            return false;
        }
    }
    const bool closedOk = std::fclose(file) == 0;
    file = nullptr;
    if (writeFailed || !closedOk)
        throw std::runtime_error("Eroare la scrierea fisierului " + dumpPath_);
    return true;
}

BackupOutcome CompanyBackup::SaveBackup(bool automatic)
{
    archivePath_.clear();
    targetPath_.clear();
    dumpPath_.clear();
    shippedPassword_ = false;
    if (dm_.guest && !dm_.administrare) {
        rr::dialogs().error(kNoRights);
        return BackupOutcome::Failed;
    }
    // The clear dump's own folder, removed with it however the backup ends (and at the next
    // start when the program is killed meanwhile).
    std::optional<PrivateRunFolder> dumpFolder;
    RemoveOnExit removeArchive; // the archive being written, until it is complete and checked
    try {
        // 1-2. The name, the backup folder.
        const std::string fileName = ArchiveFileName();
        const fs::path backupFolder = fs::path(workingFolder) / "backup";
        fs::create_directories(backupFolder);
        archivePath_ = (backupFolder / fileName).string();

        // 3-4. The target.
        if (automatic) {
            targetPath_ = archivePath_;
        } else {
            if (!chooseTarget)
                return BackupOutcome::Declined;
            auto chosen = chooseTarget(fileName);
            if (!chosen || chosen->empty())
                return BackupOutcome::Declined;
            targetPath_ = *chosen;
        }
        if (fs::exists(targetPath_)
            && !rr::dialogs().askYesNo("SALVARE DATE\nFisierul " + targetPath_ +
                                           " exista!\nDoriti sa-l suprascrieti?",
                                       "ATENTIE!"))
            return BackupOutcome::Declined;

        // The password: the backup's own, chosen by the administrator at the first manual
        // backup; the shipped one until then.
        std::string password = archivePassword;
        if (password.empty())
            password = ReadBackupPassword(passwordFile);
        if (password.empty() && !automatic && choosePassword && dm_.administrare) {
            const std::optional<std::string> chosen = choosePassword();
            if (!chosen || chosen->empty())
                return BackupOutcome::Declined;
            WriteBackupPassword(passwordFile, *chosen);
            password = *chosen;
        }
        shippedPassword_ = password.empty();
        if (password.empty())
            password = ArchivePassword(dm_.xmlSalarii);

        // 5. The size estimate.
        const std::string schema = schemaOf(dm_);
        const auto size = dm_.db.execParams("select size_of_schema from " + dm_.prefixSchema + "size_of_schema($1)",
                                            {rr::data::Value(schema)});
        const std::uint64_t estimate = size.rows() ? std::strtoull(size.text(0, 0).c_str(), nullptr, 10) : 0;

        // 6-7. The dump file.
        if (onStatus)
            onStatus(kWaitText);
        dumpFolder.emplace(temporaryFolder);
        dumpPath_ = dumpFolder->newFile("rrdump");

        // 8-11. The producer and the header.
        bool usePgDump = producer == DumpProducer::PgDump ||
                         (producer == DumpProducer::Automatic && dm_.db.serverVersionNumber() < 100000);
        std::string program = pgDumpProgram;
        if (program.empty())
            program = programFolder() + (dm_.db.serverVersionNumber() >= 90400 ? "/pg_dump_9_4/pg_dump" : "/pg_dump");
        if (usePgDump && ::access(program.c_str(), X_OK) != 0)
            usePgDump = false; // the program is missing: the in-program dump writes the body
        const std::string header = BuildHeader();

        // 12-17. The dump.
        ProgressCounter = 0;
        if (onPhase)
            onPhase(BackupPhase::Dump, "Astept datele din server...", estimate);
        bool cancelled = false;
        const bool dumped = usePgDump ? runPgDump(schema, header, program, cancelled)
                                      : runInProgram(schema, header, cancelled);
        if (cancelled)
            return BackupOutcome::Declined;
        if (!dumped) {
            rr::dialogs().error("Eroare salvare baza de date!!!");
            return BackupOutcome::Failed;
        }

        // 19-20. Packing.
        if (onStatus)
            onStatus(kWaitText);
        ProgressCounter = 0;
        if (onPhase)
            onPhase(BackupPhase::Pack, "Asteptati se comprima ......", fs::file_size(dumpPath_));
        SevenZip zip(sevenZipProgram);
        zip.setProgress([this](std::uint64_t done, std::uint64_t) {
            ProgressCounter = done;
            return progress(BackupPhase::Pack);
        });
        // Packed under a name of its own, and given the backup's name only once it is whole:
        // a backup that is stopped leaves nothing that looks like one.
        const std::string partial = archivePath_ + "." + std::to_string(::getpid()) + kPartialSuffix;
        removeArchive.path = partial;
        const ArchiveResult packed = zip.create(partial, {dumpPath_}, password);
        if (packed.error == ArchiveError::Cancelled)
            return BackupOutcome::Declined;
        if (!packed.ok()) {
            rr::dialogs().error(describe(packed) + " - " + dumpPath_);
            return BackupOutcome::Failed;
        }

        // 21-22. Completeness: the dump, then the archive read back with its password.
        if (!DumpIsComplete(dumpPath_)) {
            rr::dialogs().warning(kIncomplete);
            return BackupOutcome::Failed; // the archive goes with the guard
        }
        zip.setProgress({});
        if (const ArchiveResult checked = zip.test(partial, password); !checked.ok()) {
            rr::dialogs().error(describe(checked) + " - " + partial);
            return BackupOutcome::Failed;
        }
        fs::rename(partial, archivePath_);
        removeArchive.path.clear();

        // 23. The copy to the chosen place.
        if (!automatic) {
            try {
                const auto archiveSize = fs::file_size(archivePath_);
                while (true) {
                    fs::path folder = fs::absolute(targetPath_).parent_path();
                    std::error_code ec;
                    const auto space = fs::space(folder, ec);
                    if (!ec && space.available > archiveSize)
                        break;
                    rr::dialogs().warning("Spatiu insuficient pe disk-ul selectat!!!");
                    auto chosen = chooseTarget ? chooseTarget(fileName) : std::nullopt;
                    if (!chosen || chosen->empty()) {
                        rr::dialogs().information("S-a renuntat la salvare!!!");
                        return BackupOutcome::Declined;
                    }
                    targetPath_ = *chosen;
                }
                if (lower(fs::absolute(targetPath_).lexically_normal().string())
                    != lower(fs::absolute(archivePath_).lexically_normal().string())) {
                    std::error_code ec;
                    bool replaced = true;
                    if (fs::exists(targetPath_, ec) && !fs::remove(targetPath_, ec)) {
                        replaced = false;
                        rr::dialogs().error("Eroare inlocuire fisier!!!");
                    }
                    if (replaced && !copyOwnerOnly(archivePath_, targetPath_))
                        rr::dialogs().error("Eroare salvare fisier!!!");
                }
                rr::dialogs().information("Salvarea s-a incheiat cu succes!!!");
            } catch (const std::exception&) {
                rr::dialogs().error("Eroare salvare arhiva!!!");
                return BackupOutcome::Failed;
            }
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(std::string("Eroare salvare baza de date!!!\n") + e.what());
        return BackupOutcome::Failed;
    }

    // 24-25. The dump goes; the usage log older than six months is purged.
    dumpFolder.reset();
    try {
        dm_.db.exec("delete from " + dm_.prefixSchema + "log where data<(now()-cast('6 month' as interval))");
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    return BackupOutcome::Made;
}

} // namespace rr::admin
