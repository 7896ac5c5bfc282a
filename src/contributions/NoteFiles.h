#pragma once
// The accounting note of the month as output: its lines read from note_cont, the fixed-column
// text notecar.txt, the journal note.csv for the accounting program and the printed note
// "Nota contabila salarii". No window here.
//
// The two files are Windows-1250 (ș ț become ş ţ), every line ended by CR LF (the last one
// too), no byte-order mark, nothing cut. Each is written whole under a temporary name and
// renamed over the old file, so a failed save leaves the old file as it was.
#include "preview/Report.h"

#include <memory>
#include <string>
#include <vector>

namespace rr::data { class Tdm; class MemoryDataset; }

namespace rr::contributions {

inline constexpr const char* kNoteSaveError = "Eroare la salvarea fisierului !!!";
inline constexpr const char* kNoteCsvName = "note.csv";
inline constexpr const char* kNoteCarName = "notecar.txt";

// One line of the note, with its obligation and, split by note types, its note type.
struct NoteRow {
    long long idSectie = -1;
    std::string contd, contc;
    std::string suma;           // the amount's text as stored (empty for none)
    std::string nume;           // the obligation's name
    std::string denumire, cod;  // split: the note type's name, " - " and its code; its code
};

// The lines of the note. Plain: the lines of the whole company (id_sectie -1) and those added
// by hand without a key, by obligation. Split: the lines of the note types, by note type and
// obligation.
std::vector<NoteRow> ReadNoteRows(rr::data::Tdm& dm, bool split);

// notecar.txt: "%13s%13s%13d" of the debit account, the credit account and the amount as an
// integer (whole lei), one line per note line.
std::string NoteCarBytes(const std::vector<NoteRow>& rows);

// What note.csv's lines carry besides the note lines.
struct NoteCsvHeader {
    std::string companyCode = "1000";
    int day = 1, month = 1, year = 2000;   // the document's date
    int luna = 1;                          // the working month
    bool split = false;
};
// The header line, then for every note line its debit line (key 40) and its credit line (50).
std::string NoteCsvBytes(const std::vector<NoteRow>& rows, const NoteCsvHeader& h);
// The header line of note.csv, as it stands in the file (without CR LF).
const std::string& NoteCsvHeaderLine();

// The bytes written into folder/name (the platform's path separator); false with error set
// when it could not be written (the old file stays whole).
bool SaveNoteFile(const std::string& folder, const std::string& name, const std::string& bytes, std::string& error);

// The folder of notecar.txt: app.ini's key FolderNoteCar of Configurari, "c:\fir" by default on
// Windows and empty elsewhere (empty: the file is not written).
std::string NoteCarFolder(rr::data::Tdm& dm);
// app.ini's codfirma of Configurari, "1000" by default.
std::string NoteCompanyCode(rr::data::Tdm& dm);

// "Nota contabila salarii": debit account, credit account, amount and the obligation, grouped
// by note type with each type's total when split, the note's total at the end.
class TqrNoteContabile : public rr::preview::Report {
public:
    TqrNoteContabile();
    ~TqrNoteContabile() override;
    // The lines to print, the company name and whether the note is split by note types.
    void Fill(std::vector<NoteRow> rows, const std::string& companyName, bool split, bool printDate);

private:
    std::unique_ptr<rr::data::MemoryDataset> data_;
    std::vector<NoteRow> rows_;
};

} // namespace rr::contributions
