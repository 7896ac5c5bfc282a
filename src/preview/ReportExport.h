#pragma once
// The data exports of the two previews: the rows of a report's dataset written, without the
// report's layout, as tab-separated text (TXT), separated values (CSV), an Excel workbook
// (XLSX) or an OpenDocument spreadsheet (ODS). No windows here: the banded preview and the
// report runner window choose the file, ask their questions and show the messages; these
// writers only write, and throw ExportError when they cannot.
//
// Every writer reads the visible rows of the dataset (its filter and sort in force) from the
// first to the last without moving its cursor, so no scroll event of a record rule fires. A
// closed dataset is opened first.
//
// Texts of the values (TXT and CSV; the shown text of spreadsheet cells):
//   Text     the stored text; booleans "True"/"False", times hh:mm:ss, timestamps as the date,
//            a blank and the time (no time at midnight); a null is empty
//   Integer  plain decimal digits; a null is empty
//   Decimal  the exact value, trailing fractional zeros dropped, with the regional decimal
//            separator; a null is 0 in TXT and CSV and an empty cell in the spreadsheets
//   Date     in the regional date format; a null is empty
// In the spreadsheets Integer and Decimal columns are numeric cells and Date columns date
// cells (shown in the regional date format); Text columns are text cells; a null or an empty
// text is an empty cell. Whole numbers of more than 15 digits, which a spreadsheet number
// cannot hold, are text cells of the XLSX (the ODS keeps them as numbers, written exactly).
//
// Lines of TXT and CSV: every value, the header's too, is followed by the separator (the last
// of the line as well), each line ends with CR LF, UTF-8 without a byte-order mark.
//
// Typical use (the banded preview):
//   auto columns = DatasetColumns(ds);
//   for (auto& c : columns) c.caption = words.translateWord(c.caption);   // English headers
//   const std::string out = ExportFileName(chosen, ExportFormat::Csv);
//   WriteCsv(ds, columns, regional, out, options);      // throws ExportError

#include "data/Dataset.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rr::preview {

// The formats, numbered as the types of the export dialog (1 to 4).
enum class ExportFormat { Txt = 1, Csv = 2, Xlsx = 3, Ods = 4 };

// ".txt", ".csv", ".xlsx", ".ods".
const char* ExtensionOf(ExportFormat format);
// The format of a dialog type number; a number outside 1 to 4 is CSV.
ExportFormat ExportFormatOfType(int type);

// The file actually written for the name the user chose: the chosen path whole, with only the
// file name's own extension (from the last "." of the last path component, when that dot is
// not its first character) replaced by the format's; a name without one gets it appended.
// "/home/ana/rapoarte.2024/stat" with CSV gives "/home/ana/rapoarte.2024/stat.csv";
// "C:\\date\\stat.txt" gives "C:\\date\\stat.csv". Both "/" and "\\" separate folders.
std::string ExportFileName(const std::string& chosen, ExportFormat format);

// How a column is written.
enum class ColumnKind { Text, Integer, Decimal, Date };

struct ExportColumn {
    std::string field;                // the dataset's column (case-insensitive)
    std::string caption;              // the header text
    ColumnKind kind = ColumnKind::Text;
    // TXT only: the value is padded with blanks to this many characters (texts and dates on
    // the right, numbers on the left); a longer value is written whole. 0: no padding.
    int width = 0;
};

// The kind of a dataset column by its type: integers Integer, numeric and floating Decimal,
// dates Date, everything else (texts, booleans, times, timestamps) Text.
ColumnKind ColumnKindOf(rr::data::FieldType type);
// Every column of the dataset in field order, captioned with its name, of its type's kind.
std::vector<ExportColumn> DatasetColumns(const rr::data::Dataset& ds);

// The user's regional formats, copied when the program starts (the program itself works
// with "." and d/m/yyyy). One character each for the separators.
struct RegionalSettings {
    std::string decimalSeparator = ".";
    std::string listSeparator = ",";
    // Date pattern: d dd day, m mm M MM month, yy yyyy year; any other character is copied
    // ("d/m/yyyy", "dd.MM.yyyy").
    std::string dateFormat = "d/m/yyyy";
};
// The list separator that goes with a decimal separator where the system keeps none of its
// own: ";" when the decimal separator is ",", otherwise ",".
std::string ListSeparatorFor(std::string_view decimalSeparator);

// How CSV text values are quoted; an embedded double quote is always doubled.
enum class CsvQuoting {
    WhenNeeded,   // only texts holding the separator, a double quote, CR or LF
    AllText,      // every Text value
};

struct ExportOptions {
    bool header = true;                          // a first line (row) of captions
    CsvQuoting quoting = CsvQuoting::WhenNeeded;
    std::string sheetName = "Export";            // XLSX and ODS: the one sheet's name
    std::string generator = "Export";            // ODS: meta:generator
};

// What a failed export says to the user (Romanian, complete: it names the file and the cause).
// Every writer builds its file aside (the spreadsheets in a private temporary folder made for
// the export and removed after it) and puts it at the target path only when it is complete,
// so a failed export leaves a file that was there as it was.
class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The writers. Each replaces an existing file at `path` and throws ExportError on failure.
void WriteTxt(rr::data::Dataset& ds, const std::vector<ExportColumn>& columns, const RegionalSettings& regional,
              const std::string& path, const ExportOptions& options = {});
void WriteCsv(rr::data::Dataset& ds, const std::vector<ExportColumn>& columns, const RegionalSettings& regional,
              const std::string& path, const ExportOptions& options = {});
void WriteXlsx(rr::data::Dataset& ds, const std::vector<ExportColumn>& columns, const RegionalSettings& regional,
               const std::string& path, const ExportOptions& options = {});
void WriteOds(rr::data::Dataset& ds, const std::vector<ExportColumn>& columns, const RegionalSettings& regional,
              const std::string& path, const ExportOptions& options = {});
// The writer of the format.
void WriteExport(ExportFormat format, rr::data::Dataset& ds, const std::vector<ExportColumn>& columns,
                 const RegionalSettings& regional, const std::string& path, const ExportOptions& options = {});

// The text of one value as TXT and CSV write it (without padding or quoting); for tests and
// for callers that show a value as it will be exported. `text` is the server's text of the
// value (nullopt for null), `type` the column's type.
std::string ExportValueText(const std::optional<std::string>& text, rr::data::FieldType type, ColumnKind kind,
                            const RegionalSettings& regional);

} // namespace rr::preview
