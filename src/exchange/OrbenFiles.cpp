#include "exchange/OrbenFiles.h"

#include "exchange/DosRecords.h"

#include <QByteArray>
#include <QDate>
#include <QStringDecoder>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace rr::exchange {

namespace {

using Record = DosRecord;

std::string Required(const std::string& folder, const char* name, size_t record)
{
    return RequiredDosFile(folder, name, record);
}

std::string PersonName(const OrbenPerson& p) { return "marca " + std::to_string(p.marca); }

} // namespace

std::string OrbenDate::iso() const
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string OrbenPath(const std::string& folder, const char* file) { return (fs::path(folder) / file).string(); }

std::optional<OrbenDate> ParseOrbenDate(const std::string& text)
{
    if (text.size() < 10) return std::nullopt;
    auto number = [&](size_t from, size_t n) -> std::optional<int> {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const auto d = number(0, 2), m = number(3, 2), y = number(6, 4);
    if (!d || !m || !y || *y == 0) return std::nullopt;
    if (!QDate::isValid(*y, *m, *d)) return std::nullopt;
    return OrbenDate{*d, *m, *y};
}

std::string OrbenCnpText(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

OrbenFolder ReadOrbenFolder(const std::string& folder, const std::string& codePage)
{
    QStringDecoder decode(codePage.c_str());
    if (!decode.isValid()) throw OrbenFileError("Pagina de cod " + codePage + " nu este cunoscuta.");
    OrbenFolder out;
    out.folder = folder;

    // Every required file first: a missing one refuses the folder before anything is read.
    const std::string benef = Required(folder, "benef.sta", 0);
    const std::string sectie = Required(folder, "sectie.sat", kSectieRecord);
    const std::string personal = Required(folder, "personal.sat", kPersonalRecord);
    const std::string ff1 = Required(folder, "ff1.sat", kFf1Record);
    const std::string xpersona = Required(folder, "xpersona.sat", kXpersonaRecord);
    const std::string intretin = Required(folder, "intretin.sat", kIntretinRecord);
    const std::string codcase = Required(folder, "codcase.sat", 0);

    // benef.sta
    if (benef.size() < size_t(kBenefMinLength))
        throw OrbenFileError("Fisierul " + OrbenPath(folder, "benef.sta") + " este prea scurt (" +
                             std::to_string(benef.size()) + " octeti).");
    {
        Record r(benef, 0, benef.size(), decode);
        OrbenCompany& c = out.company;
        c.numefirma = r.text(0, 50);
        c.anul = r.i16(170);
        c.luna = r.i16(174);
        c.localitate = r.text(402, 35);
        c.judet = r.text(437, 35);
        c.cui = r.trimmed(588, 14);
        c.strada = r.text(603, 36);
        c.nr = r.text(639, 8);
        c.bloc = r.text(647, 9);
        c.scara = r.text(656, 4);
        c.apartament = r.text(660, 5);
        c.registrucomertului = r.text(665, 15);
        c.telefon = r.text(680, 15);
        c.etaj = r.text(695, 4);
        c.email = r.text(719, 40);
        c.caen = r.trimmed(761, 4);
        if (c.luna < 1 || c.luna > 12)
            throw OrbenFileError("Fisierul " + OrbenPath(folder, "benef.sta") + " are luna de lucru " +
                                 std::to_string(c.luna) + ", in afara lunilor 1..12.");
        if (c.anul < 1900 || c.anul > 9999)
            throw OrbenFileError("Fisierul " + OrbenPath(folder, "benef.sta") + " are anul de lucru " +
                                 std::to_string(c.anul) + ".");
    }

    for (size_t at = 0; at + kSectieRecord <= sectie.size(); at += kSectieRecord) {
        Record r(sectie, at, kSectieRecord, decode);
        out.sections.push_back({r.i16(0), r.text(2, 30), r.u8(32)});
    }

    for (size_t at = 0; at + kPersonalRecord <= personal.size(); at += kPersonalRecord) {
        Record r(personal, at, kPersonalRecord, decode);
        OrbenPerson p;
        p.section = r.i16(0);
        p.marca = r.i32(2);
        p.functia = r.text(37, 21);
        p.tarifar = r.i32(58);
        p.primaneta = r.i32(125);
        p.primabruta = r.i32(135);
        p.orelucrate = r.i16(141);
        p.orenemotivate = r.i16(147);
        p.oresup1 = r.i16(177);
        p.oresup2 = r.i16(179);
        p.arefunctiedebaza = r.u8(208) != 0;
        p.avans = r.i32(209);
        p.zileco = r.i16(245);
        p.house = r.i8(305);
        p.key = r.i32(314);
        p.pensionar = r.u8(375) != 0;
        for (int k = 0; k < 12; ++k) {
            p.zc[k] = r.i8(382 + k);
            p.zl[k] = r.i8(397 + k);
            p.bazacm[k] = static_cast<long long>(std::trunc(r.f64(433 + 8 * k)));
        }
        p.zilecfs = r.u8(396);
        p.orepezi = static_cast<int>(std::trunc(r.f32(425)));
        for (int j = 0; j < 3; ++j) {
            p.bazaco[j] = r.i32(533 + 4 * j);
            p.zco[j] = r.u8(545 + j);
        }
        p.cassperantd = r.i32(549);
        p.cassperantv = r.i32(553);
        p.indcs = r.u8(565);
        out.persons.push_back(std::move(p));
    }

    for (size_t at = 0; at + kFf1Record <= ff1.size(); at += kFf1Record) {
        Record r(ff1, at, kFf1Record, decode);
        OrbenIdentity f;
        f.nume = r.text(0, 36);
        f.prenume = r.text(36, 36);
        f.cnp = OrbenCnpText(r.f64(72));
        f.seriabi = r.text(80, 4);
        f.numarulbi = r.text(84, 30);
        f.localitate = r.text(114, 81);
        f.judet = r.text(195, 21);
        f.strada = r.text(216, 81);
        f.nr = r.text(297, 9);
        f.bloc = r.text(306, 33);
        f.scara = r.text(339, 6);
        f.etaj = r.text(345, 6);
        f.ap = r.text(351, 4);
        f.sector = r.text(355, 1);
        f.angajare = r.text(356, 11);
        f.plecare = r.text(367, 11);
        f.key = r.i32(379);
        f.codpostal = r.text(385, 27);
        for (int m = 0; m < 12; ++m) {
            const size_t e = 412 + 28 * size_t(m);
            f.months[m] = {r.i32(e), r.i32(e + 4), r.i32(e + 8), r.i32(e + 16), r.i32(e + 20)};
        }
        f.handicapat = r.i8(832) > 0;
        out.identityByKey.emplace(f.key, out.identities.size());
        out.identities.push_back(std::move(f));
    }

    for (size_t at = 0; at + kXpersonaRecord <= xpersona.size(); at += kXpersonaRecord) {
        Record r(xpersona, at, kXpersonaRecord, decode);
        OrbenBase b;
        b.key = r.i32(31);
        for (int k = 0; k < 12; ++k) {
            b.luna[k] = r.i8(35 + k);
            b.anul[k] = r.i16(47 + 2 * k);
        }
        out.baseByKey.emplace(b.key, out.bases.size());
        out.bases.push_back(b);
    }

    for (size_t at = 0; at + kIntretinRecord <= intretin.size(); at += kIntretinRecord) {
        Record r(intretin, at, kIntretinRecord, decode);
        OrbenDependant d;
        d.nume = r.text(8, 36);
        d.prenume = r.text(44, 36);
        d.cnp = OrbenCnpText(r.f64(80));
        d.start = r.text(100, 22);
        d.localitate = r.text(122, 81);
        d.judet = r.text(203, 21);
        d.strada = r.text(224, 81);
        d.nr = r.text(305, 9);
        d.bloc = r.text(314, 33);
        d.etaj = r.text(353, 6);
        d.ap = r.text(359, 4);
        d.faraCass = r.u8(386) != 0;
        d.key = r.i32(387);
        d.codpostal = r.text(393, 23);
        d.relation = r.u8(416);
        for (int m = 0; m < 12; ++m) d.care[m] = r.f32(418 + 4 * size_t(m));
        out.dependants.push_back(std::move(d));
    }

    // The first 19 records of codcase.sat; a short last record is not read.
    for (int i = 0; i < kHouseSlots; ++i) {
        const size_t at = size_t(i) * kCodcaseRecord;
        if (at + kCodcaseRecord > codcase.size()) break;
        Record r(codcase, at, kCodcaseRecord, decode);
        out.houses[i] = {r.text(0, 3),     r.text(3, 30),    r.text(33, 30),   r.text(63, 50),
                         r.text(113, 10),  r.text(123, 10),  r.text(133, 11),  r.text(144, 11),
                         r.text(155, 52),  r.text(207, 30),  r.text(237, 30)};
    }

    // banci.sat and cnpa.sat may be missing: the company keeps what it had.
    out.banks = ReadDosBanks(folder, decode, out.notes);
    out.payDay = ReadDosPayDay(folder, decode, out.notes);

    // Each person taken needs its identity and its base periods; the rest is listed.
    std::set<int> sectionCodes;
    for (const auto& s : out.sections) sectionCodes.insert(s.code);
    for (const auto& p : out.persons) {
        if (!sectionCodes.count(p.section)) {
            out.notes.push_back("Salariatul cu " + PersonName(p) + " are sectia " + std::to_string(p.section) +
                                ", care nu exista in sectie.sat: nu se preia.");
            continue;
        }
        auto f = out.identityByKey.find(p.key);
        if (f == out.identityByKey.end())
            throw OrbenFileError("Salariatul cu " + PersonName(p) + " (cheia " + std::to_string(p.key) +
                                 ") nu are inregistrare in " + OrbenPath(folder, "ff1.sat") + ".");
        if (!out.baseByKey.count(p.key))
            throw OrbenFileError("Salariatul cu " + PersonName(p) + " (cheia " + std::to_string(p.key) +
                                 ") nu are inregistrare in " + OrbenPath(folder, "xpersona.sat") + ".");
        const OrbenIdentity& id = out.identities[f->second];
        const std::string who = id.nume + " " + id.prenume + " (" + PersonName(p) + ")";
        auto dateNote = [&](const std::string& text, const char* what, const char* instead) {
            if (text.size() == 10 && text.substr(6, 4) != "0000" && !ParseOrbenDate(text))
                out.notes.push_back(std::string(what) + " \"" + text + "\" a salariatului " + who +
                                    " nu este o data: " + instead + ".");
        };
        dateNote(id.angajare, "Data angajarii", "ramane prima zi a lunii de lucru");
        dateNote(id.plecare, "Data plecarii", "ramane necompletata");
    }
    for (const auto& d : out.dependants)
        if (!d.start.empty() && !ParseOrbenDate(d.start))
            out.notes.push_back("Data de la care este in intretinere \"" + d.start + "\" a persoanei " + d.nume + " " +
                                d.prenume + " nu este o data: ramane necompletata.");
    return out;
}

} // namespace rr::exchange
