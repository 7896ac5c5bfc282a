#include "admin/DumpReader.h"

#include <cctype>
#include <cstring>
#include <regex>

namespace rr::admin {

namespace {

constexpr std::size_t kBlock = 1 << 20;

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

DumpLineFile::DumpLineFile(const std::string& path) : f_(std::fopen(path.c_str(), "rb"))
{
    if (!f_) throw std::runtime_error("Nu pot deschide fisierul temporar !");
    buf_.reset(new char[kBlock]);
}

DumpLineFile::~DumpLineFile()
{
    if (f_) std::fclose(f_);
}

bool DumpLineFile::fill()
{
    if (eof_) return false;
    end_ = std::fread(buf_.get(), 1, kBlock, f_);
    pos_ = 0;
    if (end_ < kBlock) {
        if (std::ferror(f_)) throw std::runtime_error("Nu pot citi fisierul temporar !");
        eof_ = true;
    }
    return end_ > 0;
}

bool DumpLineFile::getLine(std::string& line)
{
    line.clear();
    bool any = false;
    for (;;) {
        if (pos_ >= end_ && !fill()) return any;
        any = true;
        const char* start = buf_.get() + pos_;
        const std::size_t left = end_ - pos_;
        const void* feed = std::memchr(start, '\n', left);
        if (feed) {
            const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1;
            line.append(start, n);
            pos_ += n;
            return true;
        }
        line.append(start, left);
        pos_ = end_;
    }
}

DumpScan scanDump(const std::string& path)
{
    DumpLineFile in(path);
    DumpScan scan;
    std::string line;
    std::string last;   // the last line that is neither blank, "--" nor a \unrestrict line
    static const std::regex schemaName("salarii[0-9]{4,}");
    while (in.getLine(line)) {
        const bool hadFeed = !line.empty() && line.back() == '\n';
        scan.bytes += line.size();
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
        // Only the end of the file is looked at: a long line is kept whole only when it may be
        // the marker.
        if (t.size() <= 200) last.assign(t);
        else last = "x";
    }
    scan.complete = lower(last) == lower(kDumpEndMarker);
    return scan;
}

bool isCopyFromStdin(const std::string& statement)
{
    const std::string_view t = trim(statement);
    if (t.size() < 5 || lower(t.substr(0, 4)) != "copy") return false;
    static const std::regex copy(R"(^\s*copy\s[\s\S]*\sfrom\s+stdin\s*$)", std::regex::icase);
    return std::regex_match(statement, copy);
}

DumpStatementReader::DumpStatementReader(const std::string& path) : in_(path) {}

bool DumpStatementReader::readLine(std::string& line)
{
    if (!in_.getLine(line)) return false;
    ++lineNo_;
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
        const std::size_t n = line.size();
        const char* d = line.data();
        for (std::size_t i = 0; i < n; ++i) {
            // The plain characters up to the next one that matters in this state go at once.
            std::size_t k = i;
            switch (state) {
            case State::Code:
                while (k < n && d[k] != ';' && d[k] != '-' && d[k] != '\'' && d[k] != '"') ++k;
                break;
            case State::Quote:
                if (const void* q = std::memchr(d + i, '\'', n - i)) k = static_cast<std::size_t>(static_cast<const char*>(q) - d);
                else k = n;
                break;
            case State::EscapeQuote:
                while (k < n && d[k] != '\'' && d[k] != '\\') ++k;
                break;
            case State::Ident:
                if (const void* q = std::memchr(d + i, '"', n - i)) k = static_cast<std::size_t>(static_cast<const char*>(q) - d);
                else k = n;
                break;
            }
            if (k > i) text.append(d + i, k - i);
            if (k >= n) break;
            i = k;
            const char c = d[i];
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
                if (c == '-' && i + 1 < n && d[i + 1] == '-') {
                    // A comment to the end of the line: not part of the statement.
                    i = n;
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
                if (state == State::EscapeQuote && c == '\\' && i + 1 < n) {
                    text += c;
                    text += d[++i];
                    break;
                }
                text += c;
                if (c == '\'') {
                    if (i + 1 < n && d[i + 1] == '\'') text += d[++i];
                    else state = State::Code;
                }
                break;
            case State::Ident:
                text += c;
                if (c == '"') {
                    if (i + 1 < n && d[i + 1] == '"') text += d[++i];
                    else state = State::Code;
                }
                break;
            }
        }
        // The header's company-row statement ends with its line ("... where id = ").
        std::size_t first = 0;
        while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
        if (state == State::Code && first < text.size() && (text[first] == 'u' || text[first] == 'U')) {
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
