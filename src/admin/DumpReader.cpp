#include "admin/DumpReader.h"

#include <cctype>
#include <regex>

namespace rr::admin {

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string_view stripLineEnd(std::string_view s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// psql's meta-commands that recent pg_dump versions put around a dump; they carry no data.
bool isRestrictLine(std::string_view trimmed)
{
    return startsWith(trimmed, "\\restrict ") || startsWith(trimmed, "\\unrestrict ") ||
           trimmed == "\\restrict" || trimmed == "\\unrestrict";
}

} // namespace

DumpScan scanDump(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Nu pot deschide fisierul temporar !");
    DumpScan scan;
    std::string line;
    std::string last;   // the last line that is neither blank, "--" nor a \unrestrict line
    static const std::regex schemaName("salarii[0-9]{4,}");
    while (std::getline(in, line)) {
        const bool hadFeed = !in.eof();
        scan.bytes += line.size() + (hadFeed ? 1 : 0);
        if (hadFeed) ++scan.lines;
        const std::string_view bare = stripLineEnd(line);
        const std::uint64_t lineNo = scan.lines + (hadFeed ? 0 : 1);
        if (lineNo == 1 && startsWith(bare, "--")) {
            const std::string name(trim(bare.substr(2)));
            if (std::regex_match(name, schemaName)) scan.savedSchema = name;
        }
        if (lineNo <= 100) {
            if (scan.version == 0 && startsWith(bare, "--versiune=")) {
                const std::string_view digits = bare.substr(11, 8);
                long long v = 0;
                for (char c : digits)
                    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
                scan.version = v;
            }
            if (scan.stamp.empty() && startsWith(bare, "--gdpr=")) scan.stamp = std::string(trim(bare.substr(7)));
            if (bare.find("SET client_encoding = 'LATIN2';") != std::string_view::npos) scan.latin2 = true;
        }
        const std::string_view t = trim(bare);
        if (t.empty() || t == "--" || isRestrictLine(t)) continue;
        last.assign(t);
    }
    if (in.bad()) throw std::runtime_error("Nu pot citi fisierul temporar !");
    scan.complete = lower(last) == lower(kDumpEndMarker);
    return scan;
}

bool isCopyFromStdin(const std::string& statement)
{
    static const std::regex copy(R"(^\s*copy\s[\s\S]*\sfrom\s+stdin\s*$)", std::regex::icase);
    return std::regex_match(statement, copy);
}

DumpStatementReader::DumpStatementReader(const std::string& path) : in_(path, std::ios::binary)
{
    if (!in_) throw std::runtime_error("Nu pot deschide fisierul temporar !");
}

bool DumpStatementReader::readLine(std::string& line)
{
    line.clear();
    if (!std::getline(in_, line)) return false;
    ++lineNo_;
    if (!in_.eof()) line += '\n';
    return true;
}

DumpUnit DumpStatementReader::next()
{
    DumpUnit unit;
    if (copyPending_) {
        copyPending_ = false;
        unit.kind = DumpUnit::Kind::CopyData;
        unit.line = lineNo_ + 1;
        std::string line;
        while (readLine(line)) {
            std::string row(line);
            if (!row.empty() && row.back() == '\n') row.pop_back();
            if (!row.empty() && row.back() == '\r') row.pop_back();
            if (row == "\\.") return unit;
            unit.rows.push_back(std::move(row));
        }
        throw DumpFormatError(copyLine_, "Datele instructiunii COPY de la linia " + std::to_string(copyLine_) +
                                             " nu se termina (copia este incompleta).");
    }

    std::string line;
    bool rest = false;
    for (;;) {
        if (hasPendingRest_) {
            line = std::move(pendingRest_);
            hasPendingRest_ = false;
            rest = true;
        } else {
            if (!readLine(line)) return unit;   // End
            rest = false;
        }
        const std::string_view bare = stripLineEnd(line);
        const std::string_view t = trim(bare);
        if (t.empty()) continue;
        if (!rest) {
            unit.line = lineNo_;
            if (startsWith(bare, "--")) {
                unit.kind = DumpUnit::Kind::Comment;
                unit.text = std::string(bare);
                return unit;
            }
            if (isRestrictLine(t) || startsWith(bare, "Password:") || startsWith(bare, "pg_dump:") ||
                startsWith(bare, "could not find")) {
                unit.kind = DumpUnit::Kind::Note;
                unit.text = std::string(bare);
                return unit;
            }
        } else if (startsWith(t, "--")) {
            continue;   // a comment after a statement on the same line
        }
        break;
    }

    // A statement, from this line on.
    unit.kind = DumpUnit::Kind::Statement;
    unit.line = lineNo_;
    enum class State { Code, Quote, EscapeQuote, Ident };
    State state = State::Code;
    std::string& text = unit.text;
    for (;;) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            switch (state) {
            case State::Code:
                if (c == ';') {
                    std::string after = line.substr(i + 1);
                    if (!trim(stripLineEnd(after)).empty()) {
                        pendingRest_ = std::move(after);
                        hasPendingRest_ = true;
                    }
                    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
                    if (isCopyFromStdin(text)) {
                        copyPending_ = true;
                        copyLine_ = unit.line;
                    }
                    return unit;
                }
                if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') {
                    // A comment to the end of the line: not part of the statement.
                    i = line.size();
                    text += '\n';
                    continue;
                }
                if (c == '\'') {
                    const bool escape = !text.empty() && (text.back() == 'E' || text.back() == 'e') &&
                                        (text.size() < 2 || !isWordChar(text[text.size() - 2]));
                    state = (escape || !standardStrings_) ? State::EscapeQuote : State::Quote;
                } else if (c == '"') {
                    state = State::Ident;
                }
                text += c;
                break;
            case State::Quote:
            case State::EscapeQuote:
                if (state == State::EscapeQuote && c == '\\' && i + 1 < line.size()) {
                    text += c;
                    text += line[++i];
                    break;
                }
                text += c;
                if (c == '\'') {
                    if (i + 1 < line.size() && line[i + 1] == '\'') text += line[++i];
                    else state = State::Code;
                }
                break;
            case State::Ident:
                text += c;
                if (c == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') text += line[++i];
                    else state = State::Code;
                }
                break;
            }
        }
        // The header's company-row statement ends with its line ("... where id = ").
        if (state == State::Code) {
            const std::string head = lower(trim(std::string_view(text).substr(0, 40)));
            const bool companyRow =
                startsWith(head, "update scheme_salarii") || startsWith(head, "update public.scheme_salarii");
            const std::string_view end = trim(text);
            if (companyRow && end.size() >= 10 && lower(end.substr(end.size() - 10)) == "where id =") {
                while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
                return unit;
            }
        }
        if (!readLine(line))
            throw DumpFormatError(unit.line, "Instructiunea de la linia " + std::to_string(unit.line) +
                                                 " nu se termina (copia este incompleta).");
    }
}

} // namespace rr::admin
