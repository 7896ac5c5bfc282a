#pragma once
// Reading a company dump (the text inside a backup archive): its header values, whether it is
// complete, and its statements one at a time with the line each begins on.
//
// A dump is the backup's header lines ("--salariiNNNN", the company-row statement, "--",
// "--versiune=N", "--gdpr=stamp") followed by the data of the schema as pg_dump writes it in
// plain text (or as the in-program dump writes it). The file is read as a stream; only the
// statement being read is held in memory.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::admin {

// The header values and the completeness of a dump (the first pass over the file).
struct DumpScan {
    std::string savedSchema;      // the schema named by the first line, "" when it names none
    long long version = 0;        // major * 10000 + minor of the program that wrote it; 0 when absent
    std::string stamp;            // the backup-password stamp, "" when absent or empty
    bool latin2 = false;          // the dump's beginning sets client_encoding LATIN2
    bool complete = false;        // the end marker closes the dump
    std::uint64_t lines = 0;      // line feeds counted (the lines of the file)
    std::uint64_t bytes = 0;
};

// A file read line by line through a large buffer.
class DumpLineFile {
public:
    explicit DumpLineFile(const std::string& path);   // throws std::runtime_error
    ~DumpLineFile();
    DumpLineFile(const DumpLineFile&) = delete;
    DumpLineFile& operator=(const DumpLineFile&) = delete;
    // The next line with its "\n" when it had one; false at the end of the file. Throws
    // std::runtime_error when the file cannot be read.
    bool getLine(std::string& line);

private:
    bool fill();
    std::FILE* f_ = nullptr;
    std::unique_ptr<char[]> buf_;
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
};

// The whole line that ends every complete dump.
inline constexpr const char* kDumpEndMarker = "-- PostgreSQL database dump complete";

// Throws std::runtime_error when the file cannot be read.
DumpScan scanDump(const std::string& path);

// One unit of a dump as the reader splits it.
struct DumpUnit {
    enum class Kind {
        Statement,   // an SQL statement, text without its final ";"
        CopyData,    // the data lines of a COPY ... FROM stdin (text form), in rows
        Comment,     // a line beginning "--" (kept so a caller may count it)
        Note,        // a line of the dump's producer that is no SQL: pg_dump's "Password:"
                     // prompt, its messages ("pg_dump: ..."), psql's \restrict / \unrestrict
        End          // the end of the file
    };
    Kind kind = Kind::End;
    std::string text;                 // Statement: the statement; Comment/Note: the line
    std::vector<std::string> rows;    // CopyData: the data lines, without their line ends
    std::uint64_t line = 0;           // the line it begins on, from 1
};

// Splits a dump into statements: a statement ends at a ";" outside quoted text (apostrophes,
// E'' strings with backslash escapes, double-quoted names) and may run over several lines;
// a quoted value keeps its line ends byte for byte. The header's company-row statement, which
// ends with "where id = " and no ";", ends with its line. A statement still open at the end of
// the file is reported by next() as an error (the dump is cut short).
class DumpStatementReader {
public:
    explicit DumpStatementReader(const std::string& path);
    // The next unit; Kind::End at the end of the file. Throws DumpFormatError.
    DumpUnit next();
    std::uint64_t linesRead() const { return lineNo_; }
    // Whether plain '...' strings take backslashes literally (the dump's own
    // standard_conforming_strings; on unless it sets it off).
    void setStandardConformingStrings(bool on) { standardStrings_ = on; }

private:
    bool readLine(std::string& line);   // with its "\n" when it had one
    DumpLineFile in_;
    std::uint64_t lineNo_ = 0;
    bool copyPending_ = false;
    std::uint64_t copyLine_ = 0;
    std::string pendingRest_;           // text after a ";" on the same line
    bool hasPendingRest_ = false;
    bool standardStrings_ = true;
};

class DumpFormatError : public std::runtime_error {
public:
    DumpFormatError(std::uint64_t line, const std::string& what) : std::runtime_error(what), line_(line) {}
    std::uint64_t line() const { return line_; }

private:
    std::uint64_t line_;
};

// Whether a statement text is a COPY from the client's standard input (its data follow).
bool isCopyFromStdin(const std::string& statement);

} // namespace rr::admin
