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

std::string DosRecord::text(size_t offset, size_t size) const
{
    const char* p = at(offset, size);
    size_t n = 0;
    while (n < size && p[n] != '\0') ++n;
    const QString s = decode_.decode(QByteArrayView(p, qsizetype(n)));
    return s.toStdString();
}

std::string DosRecord::trimmed(size_t offset, size_t size) const { return TrimmedDosText(text(offset, size)); }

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
    if (offset + size > length_) throw std::logic_error("field beyond its record");
    return bytes_.data() + start_ + offset;
}

std::uint64_t DosRecord::le(size_t offset, size_t size) const
{
    const char* p = at(offset, size);
    std::uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) v |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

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
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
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
    if (record > 0 && bytes->size() % record != 0)
        throw OrbenFileError("Fisierul " + path + " nu are un numar intreg de inregistrari de " +
                             std::to_string(record) + " octeti (" + std::to_string(bytes->size()) + " octeti).");
    return *bytes;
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
    if (cnpa->size() >= 12) d.ziua = r.i16(10);
    if (cnpa->size() >= 14) d.luna = r.i16(12);
    return d;
}

} // namespace rr::exchange
