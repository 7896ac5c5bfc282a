/*
 * Turns a company folder's record files into one OrbenFolder in memory. Each file with repeated
 * records is walked in steps of its record length, and fields are picked out by byte offset
 * through DosRecord. Persons are tied to their identity and base periods only by an integer key,
 * looked up in maps that hold positions in the vectors. That cross-check comes last, because it
 * needs the sections, persons and both maps filled. Its outcome is either an exception, which
 * leaves the caller with no folder at all, or lines added to the notes.
 */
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

std::string PersonName(const OrbenPerson& p) { return "marca " + std::to_string(p.marca); }

} // namespace

// Pads with zeros, so day 5, month 3, year 2001 gives "2001-03-05". The four-digit years that
// ParseOrbenDate yields fit the buffer.
std::string OrbenDate::iso() const
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string OrbenPath(const std::string& folder, const char* file) { return (fs::path(folder) / file).string(); }

// Looks only at the digit positions: the separators and whatever follows the tenth character play
// no part, so 05.03.2001 and 05/03/2001 give the same date. 31.02.2001 has good digits but fails
// the calendar test.
std::optional<OrbenDate> ParseOrbenDate(const std::string& text)
{
    if (text.size() < 10) return std::nullopt;
    // Reads n digits without checking bounds; the length test above must come first, as the last
    // call reaches index 9.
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

// The precision matters: 1234567890123 comes out whole with %.15g, while a plain %g would keep six
// digits and switch to an exponent.
std::string OrbenCnpText(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

OrbenFolder ReadOrbenFolder(const std::string& folder, const std::string& codePage)
{
    QStringDecoder decode = DosDecoder(codePage);
    OrbenFolder out;
    out.folder = folder;

    // Every required file first: a missing one refuses the folder before anything is read.
    const std::string benef = RequiredDosFile(folder, "benef.sta", 0);
    const std::string sectie = RequiredDosFile(folder, "sectie.sat", kSectieRecord);
    const std::string personal = RequiredDosFile(folder, "personal.sat", kPersonalRecord);
    const std::string ff1 = RequiredDosFile(folder, "ff1.sat", kFf1Record);
    const std::string xpersona = RequiredDosFile(folder, "xpersona.sat", kXpersonaRecord);
    const std::string intretin = RequiredDosFile(folder, "intretin.sat", kIntretinRecord);
    const std::string codcase = RequiredDosFile(folder, "codcase.sat", 0);

    // benef.sta
    RequireDosLength(folder, "benef.sta", benef, size_t(kBenefMinLength));
    {
        Record r(benef, 0, benef.size(), decode);
        OrbenCompany& c = out.company;
        ReadDosWorkingMonth(folder, benef, decode, c);
        c.numefirma = r.text(0, 50);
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
        // The last field taken here ends at byte 761 + 4 = 765, which is the minimum length
        // required above. A field added further on needs a larger kBenefMinLength.
        c.caen = r.trimmed(761, 4);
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
        // Joins the person to the ff1.sat and xpersona.sat records; marca is a separate number,
        // used here to name the person in messages.
        p.key = r.i32(314);
        p.pensionar = r.u8(375) != 0;
        for (int k = 0; k < 12; ++k) {
            p.zc[k] = r.i8(382 + k);
            p.zl[k] = r.i8(397 + k);
            // Truncation drops the fraction toward zero: 1234.9 becomes 1234 and -0.5 becomes 0.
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
        ReadDosSheet(r, 0, f);
        f.sector = r.text(355, 1);
        f.plecare = r.text(367, 11);
        for (int m = 0; m < 12; ++m) {
            // Months lie 28 bytes apart, January at 412 and December at 412 + 28 * 11 = 720. The
            // four bytes at e + 12 and at e + 24 are not read. The values must stay in the order
            // of OrbenMonth's fields.
            const size_t e = 412 + 28 * size_t(m);
            f.months[m] = {r.i32(e), r.i32(e + 4), r.i32(e + 8), r.i32(e + 16), r.i32(e + 20)};
        }
        f.handicapat = r.i8(832) > 0;
        // The index is the size before the push, so this line has to precede push_back, which also
        // moves f away. emplace leaves an existing key alone, so a repeated key still points to
        // its first record, though both records stay in the vector.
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
        // Same scheme as identityByKey: position taken before the push, first record of a key
        // kept.
        out.baseByKey.emplace(b.key, out.bases.size());
        out.bases.push_back(b);
    }

    for (size_t at = 0; at + kIntretinRecord <= intretin.size(); at += kIntretinRecord) {
        out.dependants.push_back(ReadDosDependant(Record(intretin, at, kIntretinRecord, decode), 33, 4));
    }

    out.houses = ReadDosHouses(codcase, decode);

    // banci.sat and cnpa.sat may be missing: the company keeps what it had.
    out.banks = ReadDosBanks(folder, decode, out.notes);
    out.payDay = ReadDosPayDay(folder, decode, out.notes);

    // Each person taken needs its identity and its base periods; the rest is listed.
    std::set<int> sectionCodes;
    for (const auto& s : out.sections) sectionCodes.insert(s.code);
    for (const auto& p : out.persons) {
        // This test comes before the key lookups, so a person of an unknown section never refuses
        // the folder for a missing record. The person is noted but stays in out.persons, so code
        // that walks that list must test the section again.
        if (!sectionCodes.count(p.section)) {
            out.notes.push_back(DosNoSectionNote("Salariatul", PersonName(p), std::to_string(p.section), "sectie.sat"));
            continue;
        }
        auto f = out.identityByKey.find(p.key);
        if (f == out.identityByKey.end())
            throw DosMissingRecord("Salariatul", PersonName(p), p.key, OrbenPath(folder, "ff1.sat"));
        if (!out.baseByKey.count(p.key))
            throw DosMissingRecord("Salariatul", PersonName(p), p.key, OrbenPath(folder, "xpersona.sat"));
        const OrbenIdentity& id = out.identities[f->second];
        const std::string who = id.nume + " " + id.prenume + " (" + PersonName(p) + ")";
        auto dateNote = [&](const std::string& text, const char* what, const char* instead) {
            // An empty text, or one of another length, or a year of 0000 passes without a note.
            // 31.02.2001 is noted, 00.00.0000 is not.
            if (text.size() == 10 && text.substr(6, 4) != "0000" && !ParseOrbenDate(text))
                out.notes.push_back(DosNotADateNote(what, text, "salariatului " + who, instead));
        };
        dateNote(id.angajare, "Data angajarii", "ramane prima zi a lunii de lucru");
        dateNote(id.plecare, "Data plecarii", "ramane necompletata");
    }
    for (const auto& d : out.dependants)
        if (!d.start.empty() && !ParseOrbenDate(d.start))
            out.notes.push_back(DosNotADateNote("Data de la care este in intretinere", d.start,
                                                "persoanei " + d.nume + " " + d.prenume, "ramane necompletata"));
    return out;
}

} // namespace rr::exchange
