#include "admin/PackageDownload.h"

#include "admin/SevenZip.h"
#include "data/Settings.h"

#include <QUrl>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace rr::admin {

namespace fs = std::filesystem;
using namespace rr::admin::update;

namespace {

struct Default {
    const char* name;
    const char* folder;
    const char* path;
};
constexpr Default kDefaults[] = {{"dist", "dist", "salarii_ftp/dist_sursa.7z"},
                                 {"jre6", "jre6", "salarii_ftp/jre6_sursa.7z"},
                                 {"jre8", "jre8", "salarii_ftp/jre1.8.0_201.7z"}};

std::string ValueOf(pugi::xml_node entry, const char* node) { return entry.child(node).attribute("value").as_string(); }

// The folder's path made absolute and normal, its links resolved as far as they exist.
fs::path Normal(const fs::path& p)
{
    std::error_code ec;
    fs::path n = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return n.lexically_normal();
}

bool Inside(const fs::path& folder, const fs::path& root)
{
    const fs::path f = Normal(folder), r = Normal(root);
    auto fi = f.begin(), ri = r.begin();
    for (; ri != r.end() && !ri->empty(); ++ri, ++fi)
        if (fi == f.end() || *fi != *ri) return false;
    return fi != f.end() && !fi->empty();   // strictly inside
}

bool SafeName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return name.find("..\\") == std::string::npos && name.find("\\..") == std::string::npos;
}

// Any link in the tree.
bool HoldsLink(const fs::path& folder)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::none, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) return true;
        if (it->is_symlink(ec)) return true;
    }
    return false;
}

} // namespace

pugi::xml_node PackageEntry(rr::data::SalariiDocument& settings, const std::string& name, const std::string& programFolder)
{
    pugi::xml_node root = settings.root();
    pugi::xml_node ftp = root.child("ftp");
    if (!ftp) ftp = root.append_child("ftp");
    pugi::xml_node entry = ftp.child(name.c_str());
    if (entry) return entry;
    for (const Default& d : kDefaults) {
        if (name != d.name) continue;
        entry = ftp.append_child(d.name);
        entry.append_child("cale_user").append_attribute("value") = (fs::path(programFolder) / d.folder).string().c_str();
        entry.append_child("cale_ftp").append_attribute("value") = d.path;
        entry.append_child("size").append_attribute("value") = "";
        settings.save();
        return entry;
    }
    return {};
}

std::vector<PackageJob> PackageJobs(rr::data::SalariiDocument& settings, const std::string& programFolder, bool forcedUpdate)
{
    std::vector<PackageJob> jobs;
    for (const Default& d : kDefaults) {
        if (forcedUpdate && std::string(d.name) == "dist") continue;
        const pugi::xml_node e = PackageEntry(settings, d.name, programFolder);
        if (!e) continue;
        jobs.push_back({d.name, ValueOf(e, "cale_user"), ValueOf(e, "cale_ftp"), ValueOf(e, "size")});
    }
    return jobs;
}

QByteArray FetchDigestList(const PackageServer& server)
{
    if (server.digestUrl.empty()) return {};
    const FetchResult r = FetchUrl(QString::fromStdString(server.digestUrl), server.timeoutMs, server.extraCertificates);
    return r.ok ? r.body : QByteArray();
}

PackageResult RunPackage(const PackageServer& server, const QByteArray& digestList, const PackageJob& job,
                         const std::string& workFolder)
{
    PackageResult r;
    r.name = job.name;
    const auto digest = DigestFor(digestList, job.caleFtp);
    if (!digest) return r;   // no line: nothing is fetched
    const std::string line = *digest + "  " + job.caleFtp;
    r.stamp = line;
    if (line == job.size || server.url.empty()) return r;

    const fs::path target = Normal(job.caleUser);
    if (!Inside(target, server.programFolder) || !SafeName(job.caleFtp)) {
        r.outcome = PackageOutcome::Refused;
        r.message = "Pachetul " + job.name + " nu poate fi instalat in " + job.caleUser;
        return r;
    }
    // The archive into the private folder.
    QString base = QString::fromStdString(server.url);
    if (!base.endsWith('/')) base += '/';
    const QString url = base + QString::fromStdString(job.caleFtp);
    const std::string archive = (fs::path(workFolder) / (job.name + ".7z")).string();
    const FetchResult fetched = FetchUrl(url, server.timeoutMs, server.extraCertificates, QString::fromStdString(server.user),
                                         QString::fromStdString(server.password), QString::fromStdString(archive));
    std::error_code ec;
    const auto cleanup = [&] { fs::remove(archive, ec); };
    if (!fetched.ok) {
        cleanup();
        r.outcome = PackageOutcome::FetchFailed;
        r.message = "Pachetul " + job.name + " nu a putut fi descarcat: " + fetched.error.toStdString();
        return r;
    }
    if (FileSha256(archive) != *digest) {
        cleanup();
        r.outcome = PackageOutcome::NotVerified;
        r.message = "Pachetul " + job.name + " descarcat nu a putut fi verificat.";
        return r;
    }
    // Its entries: none absolute, none with "..", no link.
    SevenZip zip(server.sevenZip);
    std::vector<ArchiveEntry> entries;
    ArchiveResult listed = zip.list(archive, server.archivePassword, entries);
    if (!listed.ok() || entries.empty()) {
        cleanup();
        r.outcome = PackageOutcome::ArchiveFailed;
        r.message = "Eroare la dezarhivare " + job.name + ": " + describe(listed);
        return r;
    }
    for (const ArchiveEntry& e : entries)
        if (e.link || !SafeName(e.name)) {
            cleanup();
            r.outcome = PackageOutcome::Refused;
            r.message = "Pachetul " + job.name + " contine o cale nepermisa: " + e.name;
            return r;
        }
    // Unpacked into a new folder beside the old one, then swapped in.
    std::string fresh = target.string() + ".nou-XXXXXX";
    if (!::mkdtemp(fresh.data())) {
        cleanup();
        r.outcome = PackageOutcome::SwapFailed;
        r.message = "Nu se poate crea dosarul " + fresh;
        return r;
    }
    const ArchiveResult unpacked = zip.extractAll(archive, server.archivePassword, fresh);
    cleanup();
    if (!unpacked.ok() || HoldsLink(fresh)) {
        fs::remove_all(fresh, ec);
        r.outcome = unpacked.ok() ? PackageOutcome::Refused : PackageOutcome::ArchiveFailed;
        r.message = "Eroare la dezarhivare " + job.name + (unpacked.ok() ? std::string() : ": " + describe(unpacked));
        return r;
    }
    ::chmod(fresh.c_str(), 0755);
    const fs::path old = target.string() + ".vechi";
    fs::remove_all(old, ec);
    const bool hadOld = fs::exists(fs::symlink_status(target, ec));
    if (hadOld) {
        fs::rename(target, old, ec);
        if (ec) {
            fs::remove_all(fresh, ec);
            r.outcome = PackageOutcome::SwapFailed;
            r.message = "Dosarul " + target.string() + " nu poate fi inlocuit";
            return r;
        }
    }
    fs::rename(fresh, target, ec);
    if (ec) {
        std::error_code back;
        if (hadOld) fs::rename(old, target, back);
        fs::remove_all(fresh, back);
        r.outcome = PackageOutcome::SwapFailed;
        r.message = "Dosarul " + target.string() + " nu poate fi inlocuit";
        return r;
    }
    fs::remove_all(old, ec);
    r.outcome = PackageOutcome::Installed;
    return r;
}

void RecordPackage(rr::data::SalariiDocument& settings, const std::string& programFolder, const PackageResult& result)
{
    if (result.outcome != PackageOutcome::Installed) return;
    pugi::xml_node e = PackageEntry(settings, result.name, programFolder);
    if (!e) return;
    pugi::xml_node size = e.child("size");
    if (!size) size = e.append_child("size");
    if (!size.attribute("value")) size.append_attribute("value");
    size.attribute("value") = result.stamp.c_str();
    settings.save();
}

} // namespace rr::admin
