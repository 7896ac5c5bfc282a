#pragma once
// The time system's Access database, read through mdbtools' library (libmdb): a table's chosen
// columns, every row, as text. Numbers read as their digits, dates as yyyy-mm-dd, text as
// UTF-8, a NULL as an empty value. The file is opened by its path and closed before the call
// returns, so nothing stays open after an import or a listing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr::exchange {

class AccessTable {
public:
    std::size_t rows() const { return columns_ ? ends_.size() / columns_ : 0; }
    std::size_t columns() const { return columns_; }
    // The value of a row (0-based, in the table's order) and an asked column (in the order asked).
    std::string_view at(std::size_t row, std::size_t column) const
    {
        const std::size_t i = row * columns_ + column;
        const std::uint32_t begin = i ? ends_[i - 1] : 0;
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }

private:
    friend AccessTable ReadAccessTable(const std::string&, const std::string&, const std::vector<std::string>&);
    std::size_t columns_ = 0;
    std::string text_;                 // every value one after another
    std::vector<std::uint32_t> ends_;  // where each value ends in text_, row by row
};

// Reads `columns` (names without case) of `table` in the Access file at `path`. A missing file,
// a file that is not an Access database, a missing table or column throw ImportError
// (kAccessNotOpened and the reason, naming the file, table or column).
AccessTable ReadAccessTable(const std::string& path, const std::string& table, const std::vector<std::string>& columns);

// The same table read one row at a time: the file is opened, and the table and its columns
// found, when the reader is made (refused as by ReadAccessTable); each value of the current row
// becomes text only when it is asked for, so a reader that looks at a few columns of most rows
// turns only those into text. The file is closed when the reader goes.
class AccessRows {
public:
    AccessRows(const std::string& path, const std::string& table, const std::vector<std::string>& columns);
    ~AccessRows();
    AccessRows(const AccessRows&) = delete;
    AccessRows& operator=(const AccessRows&) = delete;

    // The rows the table's definition counts.
    std::size_t announced() const;
    // Goes to the next row; false after the last. Throws ImportError when the table ends with
    // fewer rows than its definition counts (pages of the file are missing).
    bool next();
    // The value of an asked column (in the order asked) in the current row, as ReadAccessTable
    // gives it; valid until the next call of next().
    std::string_view at(std::size_t column);

private:
    friend AccessTable ReadAccessTable(const std::string&, const std::string&, const std::vector<std::string>&);
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace rr::exchange
