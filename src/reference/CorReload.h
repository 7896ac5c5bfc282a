#pragma once
// The reload of the occupation classification (public.cor, shared by every company) from the
// script shipped in the installation's data folder (cor.sql, made at build time from cor.csv):
// one complete statement per line, blank lines skipped. All the lines run in one transaction:
// the first line that fails stops the reload, nothing of it stays, and the line's number and
// the server's message are told.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::reference {

struct CorReloadResult {
    bool ok = false;
    int statements = 0;        // statements run (all of them when ok)
    int failedLine = 0;        // 1-based line of the script that failed
    std::string message;       // the server's message for that line
};

// The lines of the script; none when the file cannot be read.
std::optional<std::vector<std::string>> ReadScriptLines(const std::string& path);

// Runs the lines; progress is told the number of lines done after each one.
CorReloadResult ReloadCor(rr::data::Connection& db, const std::vector<std::string>& lines,
                          const std::function<void(int)>& progress = {});

} // namespace rr::reference
