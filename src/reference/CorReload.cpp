/*
 * Reads an SQL script into lines and runs them one by one inside a single transaction.
 * ReadScriptLines returns raw lines; ReloadCor trims each one, so line numbers still match the
 * script when blank lines are skipped.
 */
#include "reference/CorReload.h"

#include "data/Connection.h"
#include "data/DbError.h"

#include <fstream>

namespace rr::reference {

namespace {

std::string trimmed(const std::string& s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

} // namespace

std::optional<std::vector<std::string>> ReadScriptLines(const std::string& path)
{
    // Binary mode leaves the carriage return of a Windows line end on the line; trimmed removes it
    // before the statement runs.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    // A UTF-8 byte order mark would otherwise become part of the first statement.
    if (!lines.empty() && lines.front().rfind("\xEF\xBB\xBF", 0) == 0) lines.front().erase(0, 3);
    return lines;
}

CorReloadResult ReloadCor(rr::data::Connection& db, const std::vector<std::string>& lines,
                          const std::function<void(int)>& progress)
{
    CorReloadResult result;
    rr::data::Transaction tx(db);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string statement = trimmed(lines[i]);
        if (!statement.empty()) {
            try {
                db.exec(statement);
            } catch (const rr::data::DbError& e) {
                result.failedLine = int(i + 1);
                result.message = e.what();
                return result;   // the transaction is rolled back on leaving
            }
            // Blank lines are not counted here, though progress counts them.
            ++result.statements;
        }
        if (progress) progress(int(i + 1));
    }
    tx.commit();
    result.ok = true;
    return result;
}

} // namespace rr::reference
