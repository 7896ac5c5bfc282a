#pragma once
// Reader of the seed files: UTF-8 CSV (RFC 4180: comma separator, fields with commas,
// quotes or line breaks in double quotes, an inner quote doubled), a header row, "\n" or
// "\r\n" line ends; a byte-order mark at the start is skipped.
// An empty field without quotes is a null; "" is the empty text.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rr::dbsetup {

using CsvField = std::optional<std::string>;
using CsvRow = std::vector<CsvField>;

struct CsvTable {
    std::vector<std::string> header;
    std::vector<CsvRow> rows;   // every row has as many fields as the header
};

// A malformed text or a file that cannot be read; what() names the file and the line.
class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `source` names the text in error messages.
CsvTable parseCsv(std::string_view text, const std::string& source);
CsvTable readCsvFile(const std::filesystem::path& path);

} // namespace rr::dbsetup
