#pragma once
// The reading rules shared by the record files of the maker's DOS payroll programs: headerless
// files of fixed-length records, little-endian numbers, texts in fixed rooms ending at the first
// zero byte, decoded from the DOS code page. Also the two company files that both programs keep
// alike: banci.sat (three bank accounts, read field by field while the file lasts) and cnpa.sat
// (the pay day and its month).

#include "exchange/OrbenFiles.h"

#include <QStringDecoder>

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
// A text cut of blanks and control characters at both ends.
std::string TrimmedDosText(const std::string& s);

// banci.sat and cnpa.sat of the folder (or the files of the same layout named); a missing one
// is a note and stays absent.
std::optional<OrbenBanks> ReadDosBanks(const std::string& folder, QStringDecoder& decode, std::vector<std::string>& notes,
                                       const char* file = "banci.sat");
std::optional<OrbenPayDay> ReadDosPayDay(const std::string& folder, QStringDecoder& decode,
                                         std::vector<std::string>& notes, const char* file = "cnpa.sat");

} // namespace rr::exchange
