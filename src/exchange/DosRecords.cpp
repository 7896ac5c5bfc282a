/*
 * Turns the raw bytes of the DOS payroll files into texts, numbers and the Orben structures. A
 * file is loaded whole by ReadDosFile, its length is checked, and DosRecord then reads fields at
 * fixed offsets, each access passing through the bounds check in at(). DosRecord keeps references
 * to the bytes and to the decoder, so both must outlive it. Required files and bad values stop
 * with OrbenFileError, whereas a missing bank or pay day file only adds a note and yields nothing.
 */
#include "exchange/DosRecords.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace rr::exchange {

// The whole room is checked before the scan, so a text that fills it without a zero byte still
// ends at the room's edge. Bytes left over after the zero are ignored: a room of 6 holding "AB", a
// zero and "xyz" gives "AB".
std::string DosRecord::text(size_t offset, size_t size) const
{
    const char* p = at(offset, size);
    size_t n = 0;
    while (n < size && p[n] != '\0') ++n;
    const QString s = decode_.decode(QByteArrayView(p, qsizetype(n)));
    return s.toStdString();
}

std::string CommaLetters(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QChar(0x015F), QChar(0x0219)).replace(QChar(0x0163), QChar(0x021B));
    s.replace(QChar(0x015E), QChar(0x0218)).replace(QChar(0x0162), QChar(0x021A));
    return s.toStdString();
}

// Lower-casing goes through QString because the text is UTF-8: a bytewise conversion would leave
// letters such as Ș unchanged and the keys would differ.
std::string PlaceNameKey(const std::string& name, bool caseless)
{
    const std::string folded = CommaLetters(name);
    return caseless ? QString::fromStdString(folded).toLower().toStdString() : folded;
}

std::string DosRecord::trimmed(size_t offset, size_t size) const { return TrimmedDosText(text(offset, size)); }

// The bits are copied rather than read through a float pointer, because fields lie at unaligned
// offsets such as 418. Since le() assembles the value, the host's byte order does not matter.
float DosRecord::f32(size_t offset) const
{
    const std::uint32_t v = static_cast<std::uint32_t>(le(offset, 4));
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

double DosRecord::f64(size_t offset) const
{
    const std::uint64_t v = le(offset, 8);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

const char* DosRecord::at(size_t offset, size_t size) const
{
    // Checks against the record's length only; whoever builds the DosRecord must see to it that
    // start and length lie within the bytes. Two bytes at offset 170 of a 171-byte record give 172
    // > 171 and throw.
    if (offset + size > length_) throw std::logic_error("field beyond its record");
    return bytes_.data() + start_ + offset;
}

std::uint64_t DosRecord::le(size_t offset, size_t size) const
{
    const char* p = at(offset, size);
    std::uint64_t v = 0;
    // The lowest byte comes first: 2C 01 gives 0x2C + 0x01 * 256 = 300. Without the unsigned cast
    // a byte from 0x80 up could be sign-extended and overwrite the higher bits. The sign is
    // applied later by the narrowing in i16 and i32, so FF FF becomes -1. Size may be at most 8.
    for (size_t i = 0; i < size; ++i) v |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// The unsigned comparison matters: where char is signed, the bytes of UTF-8 letters are negative
// and would be cut off as if they were blanks. A text of blanks alone gives an empty string.
std::string TrimmedDosText(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

std::optional<std::string> ReadDosFile(const std::string& path)
{
    std::error_code ec;
    // The error_code form keeps a missing path or a folder from throwing; both give nothing, while
    // an existing empty file gives an empty string.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    // Binary mode, as any translation of line ends would shift the fixed offsets.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string CannotOpenText(const std::string& path) { return "Nu pot deschide " + path + " !"; }

std::string RequiredDosFile(const std::string& folder, const char* name, size_t record)
{
    const std::string path = OrbenPath(folder, name);
    auto bytes = ReadDosFile(path);
    if (!bytes) throw OrbenFileError(CannotOpenText(path));
    // Record 0 must not reach RequireWholeRecords, which divides by it.
    if (record > 0) RequireWholeRecords(path, *bytes, record);
    return *bytes;
}

void RequireWholeRecords(const std::string& path, const std::string& bytes, size_t record)
{
    // An empty file passes, being zero whole records.
    if (bytes.size() % record != 0)
        throw OrbenFileError("Fisierul " + path + " nu are un numar intreg de inregistrari de " + std::to_string(record) +
                             " octeti (" + std::to_string(bytes.size()) + " octeti).");
}

QStringDecoder DosDecoder(const std::string& codePage)
{
    QStringDecoder decode(codePage.c_str());
    // Qt reports an unknown name through isValid() and not by an exception, so it is tested before
    // any text is decoded.
    if (!decode.isValid()) throw OrbenFileError("Pagina de cod " + codePage + " nu este cunoscuta.");
    return decode;
}

void RequireDosLength(const std::string& folder, const char* name, const std::string& bytes, size_t least)
{
    if (bytes.size() < least)
        throw OrbenFileError("Fisierul " + OrbenPath(folder, name) + " este prea scurt (" + std::to_string(bytes.size()) +
                             " octeti).");
}

// Needs at least 176 bytes, as the month takes 174 and 175. On a shorter file at() throws
// std::logic_error instead of OrbenFileError, so the length has to be checked beforehand.
void ReadDosWorkingMonth(const std::string& folder, const std::string& benef, QStringDecoder& decode, OrbenCompany& c)
{
    DosRecord r(benef, 0, benef.size(), decode);
    c.anul = r.i16(170);
    c.luna = r.i16(174);
    if (c.luna < 1 || c.luna > 12)
        throw OrbenFileError("Fisierul " + OrbenPath(folder, "benef.sta") + " are luna de lucru " +
                             std::to_string(c.luna) + ", in afara lunilor 1..12.");
    // A two-digit year such as 98 is refused, not completed.
    if (c.anul < 1900 || c.anul > 9999)
        throw OrbenFileError("Fisierul " + OrbenPath(folder, "benef.sta") + " are anul de lucru " +
                             std::to_string(c.anul) + ".");
}

// The record must hold 195 + telefonSize + emailSize bytes; with a phone room of 15 the e-mail
// starts at 210. Floor and flat are single-byte numbers, so a zero byte becomes the text "0".
void ReadDosFirma(const DosRecord& r, OrbenCompany& c, size_t telefonSize, size_t emailSize)
{
    c.numefirma = r.text(0, 90);
    c.cui = r.trimmed(90, 14);
    c.localitate = r.text(104, 16);
    c.judet = r.text(120, 16);
    c.strada = r.text(136, 16);
    c.nr = r.text(152, 13);
    c.bloc = r.text(165, 6);
    c.scara = r.text(171, 6);
    c.etaj = std::to_string(r.u8(177));
    c.apartament = std::to_string(r.u8(178));
    c.registrucomertului = r.text(180, 15);
    c.telefon = r.text(195, telefonSize);
    c.email = r.text(195 + telefonSize, emailSize);
}

std::array<OrbenHouse, kHouseSlots> ReadDosHouses(const std::string& codcase, QStringDecoder& decode)
{
    std::array<OrbenHouse, kHouseSlots> houses{};
    for (int i = 0; i < kHouseSlots; ++i) {
        const size_t at = size_t(i) * kCodcaseRecord;
        // A record that does not fit whole ends the loop, and the remaining slots stay default.
        // The index equals the record's position in the file.
        if (at + kCodcaseRecord > codcase.size()) break;
        DosRecord r(codcase, at, kCodcaseRecord, decode);
        // Filled by position, so the order must follow the members of OrbenHouse. The rooms adjoin
        // without gaps up to 237 + 30 = 267.
        houses[size_t(i)] = {r.text(0, 3),    r.text(3, 30),   r.text(33, 30),  r.text(63, 50),
                             r.text(113, 10), r.text(123, 10), r.text(133, 11), r.text(144, 11),
                             r.text(155, 52), r.text(207, 30), r.text(237, 30)};
    }
    return houses;
}

// The block's room may grow to 39 bytes before it runs into the floor at 353, the flat's to 27
// before the flag at 386. The twelve floats end at 418 + 48 = 466, the least length of the record.
OrbenDependant ReadDosDependant(const DosRecord& r, size_t blocSize, size_t apSize)
{
    OrbenDependant d;
    d.nume = r.text(8, 36);
    d.prenume = r.text(44, 36);
    // The personal code is stored as a double, which holds a 13-digit whole number exactly.
    d.cnp = OrbenCnpText(r.f64(80));
    d.start = r.text(100, 22);
    d.localitate = r.text(122, 81);
    d.judet = r.text(203, 21);
    d.strada = r.text(224, 81);
    d.nr = r.text(305, 9);
    d.bloc = r.text(314, blocSize);
    d.etaj = r.text(353, 6);
    d.ap = r.text(359, apSize);
    d.faraCass = r.u8(386) != 0;
    d.key = r.i32(387);
    d.codpostal = r.text(393, 23);
    d.relation = r.u8(416);
    for (int m = 0; m < 12; ++m) d.care[size_t(m)] = r.f32(418 + 4 * size_t(m));
    return d;
}

std::string DosNoSectionNote(const char* who, const std::string& person, const std::string& section,
                             const std::string& file)
{
    return std::string(who) + " cu " + person + " are sectia " + section + ", care nu exista in " + file + ": nu se preia.";
}

// Only builds the error; throwing it is left to the caller.
OrbenFileError DosMissingRecord(const char* who, const std::string& person, int key, const std::string& path)
{
    return OrbenFileError(std::string(who) + " cu " + person + " (cheia " + std::to_string(key) +
                          ") nu are inregistrare in " + path + ".");
}

std::string DosNotADateNote(const char* what, const std::string& text, const std::string& whose, const char* instead)
{
    return std::string(what) + " \"" + text + "\" a " + whose + " nu este o data: " + instead + ".";
}

std::optional<OrbenBanks> ReadDosBanks(const std::string& folder, QStringDecoder& decode, std::vector<std::string>& notes,
                                       const char* file)
{
    auto banci = ReadDosFile(OrbenPath(folder, file));
    if (!banci) {
        notes.push_back(CannotOpenText(OrbenPath(folder, file)) + " Conturile bancare raman cele existente.");
        return std::nullopt;
    }
    DosRecord r(*banci, 0, banci->size(), decode);
    OrbenBanks b;
    size_t at = 0;
    for (int g = 0; g < 3; ++g) {
        const std::pair<std::optional<std::string>*, size_t> fields[] = {{&b.b[g], 17}, {&b.f[g], 17}, {&b.c[g], 36}};
        for (auto [target, size] : fields) {
            // The position advances even when a field does not fit, so after the first missing one
            // all the later ones stay absent as well. Each group takes 17 + 17 + 36 = 70 bytes: a
            // file of 100 gives the first group and the field at 70..86, while the next would need
            // 104.
            if (at + size <= banci->size()) *target = r.text(at, size);
            at += size;
        }
    }
    return b;
}

std::optional<OrbenPayDay> ReadDosPayDay(const std::string& folder, QStringDecoder& decode,
                                         std::vector<std::string>& notes, const char* file)
{
    auto cnpa = ReadDosFile(OrbenPath(folder, file));
    if (!cnpa) {
        notes.push_back(CannotOpenText(OrbenPath(folder, file)) + " Ziua lichidarii ramane cea existenta.");
        return std::nullopt;
    }
    DosRecord r(*cnpa, 0, cnpa->size(), decode);
    OrbenPayDay d;
    // Each value is read only if its two bytes are there, so a file of 12 bytes gives the day and
    // leaves the month at its default.
    if (cnpa->size() >= 12) d.ziua = r.i16(10);
    if (cnpa->size() >= 14) d.luna = r.i16(12);
    return d;
}

} // namespace rr::exchange
