#pragma once
// The packages beside the program (the declarations' validation tool `dist` and the runtime
// folders `jre6`, `jre8`): each is a password-protected 7z archive on the maker's package
// server, fetched over HTTPS with the account as HTTP authentication. The stamp of a package
// is its line in the maker's digest list; when it differs from the one recorded at the last
// complete download, the archive is fetched into a private folder, its SHA-256 checked
// against that line, its entries checked (no absolute name, no "..", no link), unpacked into
// a new folder beside the package's folder and swapped in; only then is the stamp recorded.
// Any failure leaves the old folder whole and the stamp as it was. No widgets here.

#include "admin/UpdateProtocol.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace rr::data { class SalariiDocument; }

namespace rr::admin {

// The package entry of salarii.xml (ftp/<name> with cale_user, cale_ftp and size, each in
// the attribute value); made with its defaults when missing ("dist", "jre6", "jre8" only),
// then the document is saved. programFolder: the installation folder.
pugi::xml_node PackageEntry(rr::data::SalariiDocument& settings, const std::string& name,
                            const std::string& programFolder);

struct PackageJob {
    std::string name;
    std::string caleUser, caleFtp, size;   // as the entry holds them
};

enum class PackageOutcome {
    Unchanged,      // the stamp equals the recorded one (or the list has no line): nothing fetched
    Installed,      // fetched, verified, unpacked and swapped in: record `stamp`
    NotVerified,    // the archive's SHA-256 differs from its line
    FetchFailed,    // the archive could not be fetched
    Refused,        // the folder lies outside the installation, or an entry is unsafe
    ArchiveFailed,  // 7zz could not list or unpack it (wrong password, damaged)
    SwapFailed      // the new folder could not take the old one's place (the old one stays)
};

struct PackageResult {
    std::string name;
    PackageOutcome outcome = PackageOutcome::Unchanged;
    std::string stamp;     // the package's line of the digest list
    std::string message;   // for the user; never holds a password
};

struct PackageServer {
    std::string url;        // PackageServerUrl (https; http only to a loopback host)
    std::string user;       // PackageServerUser
    std::string password;   // PackageServerPassword: sent only over TLS, never logged
    std::string archivePassword;
    std::string digestUrl;  // UpdateDigestUrl
    std::string programFolder;
    std::string sevenZip = "7zz";
    int timeoutMs = update::kDefaultTimeoutMs;
    QList<QSslCertificate> extraCertificates;
};

// The jobs of a run, in order: "dist" (left out under a forced update), "jre6", "jre8".
std::vector<PackageJob> PackageJobs(rr::data::SalariiDocument& settings, const std::string& programFolder,
                                    bool forcedUpdate);
// The digest list, fetched once per run (empty when it cannot be had: nothing is fetched).
QByteArray FetchDigestList(const PackageServer& server);
// One package, on the caller's thread; workFolder: a private folder of this run.
PackageResult RunPackage(const PackageServer& server, const QByteArray& digestList, const PackageJob& job,
                         const std::string& workFolder);
// Records the stamp of an installed package and saves the document.
void RecordPackage(rr::data::SalariiDocument& settings, const std::string& programFolder, const PackageResult& result);

} // namespace rr::admin
