#pragma once
// A dBASE table as a dataset: the records of one .dbf file held in memory, with the file's
// columns as its fields. Opening reads the file; every post and every delete writes the file
// again (a new file beside it, then renamed over it), so the file on disk always holds what
// the dataset holds, whatever filter or order the dataset shows. Records marked deleted in the
// file are left out when it is read, so the next write drops them.
//
// Fields by dBASE type: C text; N and F whole numbers (0 decimals) or exact decimals, never
// binary floating point; L booleans; D dates. A blank number, date or logical is null. Other
// column types (memo fields and the like) are refused when the file is opened.
//
// Texts are UTF-8 in the program and in the file's character set on disk: the one the file
// names (its language driver byte, or a .cpg file beside it: Windows-1250, IBM852 or UTF-8),
// Windows-1250 when it names none or one that is not handled here. Writing to Windows-1250 turns ș ț Ș Ț into ş ţ Ş Ţ and folds
// any other character the code page lacks to plain ASCII ("?" when there is no plain form).
// A text longer than its column is cut to the column's width. A number that does not fit its
// column, or a file that cannot be written, refuses the post or delete: the file keeps what it
// had, the table is read again from it, and a DbError is thrown.
//
// Before anything of a file is read its header is held against the file's size: a record length
// of 0, a header longer than the file, fields wider than the record, or more records announced
// than the file has room for (a file cut short, a count written wrong) refuse the whole file
// with DbfDamaged, which names it, and no record is read.

#include "data/Dataset.h"
#include "data/DbError.h"

#include <string>
#include <vector>

namespace rr::data {

// A file whose header does not agree with its size or with itself: what() names the file and
// says what is wrong, in the user's words ("Fisierul ... este deteriorat: ...").
class DbfDamaged : public DbError {
public:
    using DbError::DbError;
};

// One column of a dBASE file.
struct DbfField {
    std::string name;     // at most 10 characters
    char type = 'C';      // 'C', 'N', 'F', 'L' or 'D'
    int width = 10;       // characters in the record (L is 1 and D is 8 whatever is given)
    int decimals = 0;     // for N and F
};

class DbfTable : public Dataset, private DatasetObserver {
public:
    // The table name is the file's name ("min.dbf"); the database name is its folder, empty
    // for the current folder.
    DbfTable(std::string name, std::string tableName, std::string databaseName = {});
    ~DbfTable() override;

    std::string tableName;
    std::string databaseName;
    // A file copied into place when the table's file does not exist yet at opening or
    // emptying (the installed template of a working file); empty: none.
    std::string templatePath;

    // The file the table works on: the folder and the table name.
    std::string path() const;
    // The columns of the file, as read at opening (empty while closed and never opened).
    const std::vector<DbfField>& structure() const { return structure_; }

    // Removes every record, keeping the structure; an open table is read again.
    void emptyTable();

    // Posts and deletes between beginBatch() and endBatch() are written to the file once, by
    // endBatch(), which refuses as a post does (the file keeps what it had and the table is
    // read again from it). Until then the file holds what it held before beginBatch().
    void beginBatch();
    void endBatch();

    // Makes a new file with these columns and no record, marked as Windows-1250 (a file that
    // exists is replaced). Throws DbError for a column the format cannot hold.
    static void createTable(const std::string& path, const std::vector<DbfField>& fields);

    // The values of one column (its name in any case) of the file the table opens, its records
    // in order and the deleted ones left out, each as the table's field would give it as text
    // (blanks trimmed, the file's code page turned into UTF-8, "" for an empty value), without
    // making the table's rows: for a file that is only looked up. The table need not be open.
    // Throws DbError as opening does, and for a column the file does not have.
    std::vector<std::string> columnTexts(const std::string& column) const;

    // The columns of a dBASE file, from its header alone (no record is read): for a file that is
    // only shown or chosen from. Throws DbfDamaged for a damaged file and DbError for one that
    // cannot be opened or holds a column of a kind this program does not read.
    static std::vector<DbfField> fileStructure(const std::string& path);

    // How the file's texts are read: its code page (the language driver, or a .cpg beside it).
    enum class Encoding { Cp1250, Cp852, Utf8 };

protected:
    Result fetch() override;

private:

    void stateChanged(Dataset&) override;
    void datasetChanged(Dataset&) override;
    // Writes the file again when the rows differ from what it holds.
    void writeIfChanged();
    // All rows, in the file's order, as the dataset's texts ("" for null).
    std::vector<std::vector<std::string>> allRows();
    void writeFile(const std::vector<std::vector<std::string>>& rows);
    std::string ensureFile() const;

    std::vector<DbfField> structure_;
    std::string file_;   // the file as found on disk at the last reading
    Encoding encoding_ = Encoding::Cp1250;
    std::vector<std::vector<std::string>> stored_;   // what the file holds, as read or written
    DatasetState lastState_ = DatasetState::Inactive;
    int lastCount_ = 0;
    std::string lastView_;   // filter and order the count was taken under
    bool busy_ = false;
    bool batch_ = false;
};

} // namespace rr::data
