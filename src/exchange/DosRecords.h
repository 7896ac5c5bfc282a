#pragma once
// The reading rules shared by the record files of the maker's DOS payroll programs: headerless
// files of fixed-length records, little-endian numbers, texts in fixed rooms ending at the first
// zero byte, decoded from the DOS code page. Also the two company files that both programs keep
// alike: banci.sat (three bank accounts, read field by field while the file lasts) and cnpa.sat
// (the pay day and its month).

#include "exchange/OrbenFiles.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace rr::exchange {

// One record of a file: the fields read at their offsets.
class DosRecord {
public:
    DosRecord(const std::string& bytes, size_t start, size_t length, QStringDecoder& decode)
        : bytes_(bytes), start_(start), length_(length), decode_(decode) {}

    // The bytes before the first zero byte, never more than the room, decoded.
    std::string text(size_t offset, size_t size) const;
    // The same, blanks and control characters cut at both ends.
    std::string trimmed(size_t offset, size_t size) const;
    int i8(size_t offset) const { return static_cast<std::int8_t>(*at(offset, 1)); }
    int u8(size_t offset) const { return static_cast<unsigned char>(*at(offset, 1)); }
    int i16(size_t offset) const { return static_cast<std::int16_t>(le(offset, 2)); }
    int i32(size_t offset) const { return static_cast<std::int32_t>(le(offset, 4)); }
    float f32(size_t offset) const;
    double f64(size_t offset) const;

private:
    const char* at(size_t offset, size_t size) const;
    std::uint64_t le(size_t offset, size_t size) const;

    const std::string& bytes_;
    size_t start_, length_;
    QStringDecoder& decode_;
};

// A file read whole; nothing when it cannot be opened.
std::optional<std::string> ReadDosFile(const std::string& path);
// "Nu pot deschide <path> !"
std::string CannotOpenText(const std::string& path);
// A required file of whole records (record 0: any length); throws OrbenFileError.
std::string RequiredDosFile(const std::string& folder, const char* name, size_t record);
// Throws OrbenFileError when the file's bytes are not a whole number of records.
void RequireWholeRecords(const std::string& path, const std::string& bytes, size_t record);
// A text cut of blanks and control characters at both ends.
std::string TrimmedDosText(const std::string& s);

// The s and t with a cedilla (ş ţ Ş Ţ), as the DOS code pages and Windows-1250 write them, in
// their comma-below form (ș ț Ș Ț); every other character unchanged.
std::string CommaLetters(const std::string& text);
// The key under which a takeover looks up a name of a county, a locality or a health house:
// cedilla and comma letters as one (CommaLetters), letter case ignored when caseless, so that
// "Braşov" finds the row "Brașov" and no second row is added.
std::string PlaceNameKey(const std::string& name, bool caseless);

// The decoder of a code page; throws OrbenFileError for one that is not known.
QStringDecoder DosDecoder(const std::string& codePage);
// Throws OrbenFileError when the file of the folder is shorter than least bytes.
void RequireDosLength(const std::string& folder, const char* name, const std::string& bytes, size_t least);
// The working year and month of benef.sta (offsets 170 and 174), checked: a month outside 1..12
// or a year outside 1900..9999 throws OrbenFileError.
void ReadDosWorkingMonth(const std::string& folder, const std::string& benef, QStringDecoder& decode, OrbenCompany& c);
// The company of a firma file of the second program's layout (the schools edition's alike, with
// a shorter phone room and the e-mail right after it): name, fiscal code, address, register
// and phone; the activity code is the caller's.
void ReadDosFirma(const DosRecord& r, OrbenCompany& c, size_t telefonSize, size_t emailSize);
// The first 19 records of the health houses' file; a short last record is not read.
std::array<OrbenHouse, kHouseSlots> ReadDosHouses(const std::string& codcase, QStringDecoder& decode);
// A dependant of the first program's intretin layout (the second program's alike, with wider
// block and flat rooms).
OrbenDependant ReadDosDependant(const DosRecord& r, size_t blocSize, size_t apSize);

// The tax sheet's names, personal code, identity card, address, hire date text, key and postal
// code in the first program's ff1 layout, from at on (the second program's sheet holds them one
// byte further); the sector, the leaving date and the months are the caller's.
template <class Sheet>
void ReadDosSheet(const DosRecord& r, size_t at, Sheet& f)
{
    f.nume = r.text(at + 0, 36);
    f.prenume = r.text(at + 36, 36);
    f.cnp = OrbenCnpText(r.f64(at + 72));
    f.seriabi = r.text(at + 80, 4);
    f.numarulbi = r.text(at + 84, 30);
    f.localitate = r.text(at + 114, 81);
    f.judet = r.text(at + 195, 21);
    f.strada = r.text(at + 216, 81);
    f.nr = r.text(at + 297, 9);
    f.bloc = r.text(at + 306, 33);
    f.scara = r.text(at + 339, 6);
    f.etaj = r.text(at + 345, 6);
    f.ap = r.text(at + 351, 4);
    f.angajare = r.text(at + 356, 11);
    f.key = r.i32(at + 379);
    f.codpostal = r.text(at + 385, 27);
}

// "<Who> cu <person> are sectia <section>, care nu exista in <file>: nu se preia."
std::string DosNoSectionNote(const char* who, const std::string& person, const std::string& section,
                             const std::string& file);
// "<Who> cu <person> (cheia <key>) nu are inregistrare in <path>."
OrbenFileError DosMissingRecord(const char* who, const std::string& person, int key, const std::string& path);
// "<What> "<text>" a <whose> nu este o data: <instead>."
std::string DosNotADateNote(const char* what, const std::string& text, const std::string& whose, const char* instead);

// banci.sat and cnpa.sat of the folder (or the files of the same layout named); a missing one
// is a note and stays absent.
std::optional<OrbenBanks> ReadDosBanks(const std::string& folder, QStringDecoder& decode, std::vector<std::string>& notes,
                                       const char* file = "banci.sat");
std::optional<OrbenPayDay> ReadDosPayDay(const std::string& folder, QStringDecoder& decode,
                                         std::vector<std::string>& notes, const char* file = "cnpa.sat");

} // namespace rr::exchange
