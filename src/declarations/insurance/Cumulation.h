#pragma once
// One declaration of several companies: the health, pension and unemployment files and the
// contribution totals that each member company saved for the month into a folder of its own
// (the folders listed in `directoare`, in the order of their key), read back and summed into
// the open company's declaration tables and into the user's working copy of viramente.dbf.
//
// The run reads every file of every folder first, through the dBASE reader, by field name,
// never writing them. In each folder the one file of each health kind for the period
// ("1a_MMYY_*.dbf" and so on, whatever company code it carries), and a11.dbf, a12.dbf,
// cap1.dbf, cap2.dbf and viramente.dbf are read. A missing or unreadable file, several files
// of one kind, an employer row of another month: a DbError naming the folder and the file, and
// nothing is changed.
//
// Persons are appended (health annexes 3a and 3b, the certificates, pension annex 1.1,
// unemployment annex 1); annex 3c is merged by house; the employer rows (sick-leave annex 1,
// the month's rows of pension annex 1.2 and unemployment annex 2) take the first folder's row
// with the number fields of the later folders added, then the employer's contributions at the
// month's rates through the single-company declarations' own routines. Then, in one
// transaction under the three declarations' locks, the work tables are replaced and, of `a12`
// and `cap2`, only the working month's row is written (its other columns, and other months'
// rows, are kept); the contribution totals are written into the working copy of viramente.dbf
// (its first record of each folder summed), put back as it was when the transaction fails. A
// visitor's run computes the same and writes nothing.

#include "declarations/insurance/DeclarationFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; class Textra_dm; }

namespace rr::declarations::insurance {

// The persons of one kind as read from the members' files: blocks of records that share the
// columns of their file (lower-case names, in the file's order; a value of each column, null
// included), in the order of the folders.
struct CumulationRows {
    struct Block {
        std::vector<std::string> columns;
        std::vector<std::vector<rr::data::Value>> records;
    };
    std::vector<Block> blocks;

    std::size_t size() const;
    // Every record by column name, as the printed annexes take them.
    std::vector<Row> rows() const;
};

struct CumulationRun {
    int luna = 1, anul = 2009;
    std::string cui;   // the open company's trimmed fiscal code
    std::vector<std::string> folders;
    CumulationRows a3a, a3b, cm2, a11, cap1;   // appended
    std::vector<Row> a3c, cm1;                 // merged by house; the employer rows
    Row a12, cap2;     // the month's employer rows as written
    Row viramente;     // the summed contribution totals, by the file's field names in lower case
};

// The folders of the cumulation list, in the order of their key.
std::vector<std::string> CumulationFolders(rr::data::Tdm& dm);

// The file of a health kind ("1a", "1b", "1c", "a1", "a2") of the period in the folder; throws
// DbError, naming the folder, when there is none or several.
std::string CumulationHealthFile(const std::string& folder, const std::string& kind, int luna, int anul);

// Throws DbError "Stabiliti directoarele!" when the list is empty. `progress` is told the file
// being read, the record and the file's count of records.
CumulationRun CumulateCompanies(rr::data::Tdm& dm, rr::data::Textra_dm& x,
                                const std::function<void(const std::string& file, int record, int count)>& progress = {});

// The ten files of what the company's tables hold (the month's rows of `a12` and `cap2`, the
// company's own payment orders), made from the templates of the data folder and replacing the
// folder's files only when all ten are whole.
void SaveCumulatedFiles(rr::data::Tdm& dm, const std::string& templateFolder, const std::string& folder);

} // namespace rr::declarations::insurance
