#include "exchange/SchoolsFiles.h"

#include "exchange/DosRecords.h"

#include <QStringDecoder>

#include <cmath>
#include <cstdio>
#include <set>

namespace rr::exchange {

namespace {

long long Truncated(double v) { return std::isfinite(v) ? static_cast<long long>(std::trunc(v)) : 0; }

std::string Who(const SchoolsPerson& p) { return "marca " + std::to_string(p.marca); }

SchoolsPerson ReadPerson(const DosRecord& r)
{
    SchoolsPerson p;
    p.section = r.text(0, 5);
    p.marca = r.i16(5);
    p.functia = r.text(38, 30);
    p.pensionar = r.i8(84) == 2;
    p.simbol = r.text(87, 29);
    p.nr_cont = r.text(116, 79);
    p.normaliceal = Truncated(r.f64(195));
    p.staffCode = r.i16(207);
    p.tarifar = r.i32(215);
    p.bazaAlta = r.i32(219);
    p.orelucrate = static_cast<int>(static_cast<unsigned>(r.i16(510)) & 0xFFFFu);
    p.arefunctiedebaza = r.i8(696) == 1;
    p.orepezi = r.i8(729);
    p.key = r.i32(731);
    p.bazaIntai = r.i32(795);
    p.house = r.i8(819);
    p.bank = r.i8(820);
    for (int n = 0; n < 12; ++n) {
        p.zl[n] = r.i8(763 + size_t(n));
        p.zc[n] = r.i8(775 + size_t(n));
        p.bazacm[n] = r.i32(831 + 4 * size_t(n));
    }
    for (int n = 0; n < 3; ++n) {
        p.bazaco[n] = r.i32(943 + 4 * size_t(n));
        p.zco[n] = r.u8(955 + size_t(n));
    }
    // The bonuses of the education scheme, in the order of their fields.
    auto percent = [&](size_t offset, int id) {
        const float v = r.f32(offset);
        if (v != 0.0f) p.bonuses.push_back({id, Truncated(v)});
    };
    percent(225, 1);
    percent(237, 2);
    if (r.u8(367) == 'D') p.bonuses.push_back({3, 25});
    percent(293, 4);
    percent(285, 5);
    percent(335, 5);
    percent(301, 6);
    percent(253, 7);
    percent(261, 8);
    percent(309, 9);
    percent(269, 12);
    if (r.i8(730) != 0) p.bonuses.push_back({13, r.i8(730)});
    if (r.u8(68) != 0) p.bonuses.push_back({14, r.u8(68)});
    if (const float dues = r.f32(476); dues != 0.0f) p.sindicat = Truncated(dues);
    return p;
}

SchoolsIdentity ReadIdentity(const DosRecord& r)
{
    SchoolsIdentity f;
    f.nume = r.text(0, 16);
    f.prenume = r.text(16, 16);
    f.cnp = OrbenCnpText(r.f64(32));
    f.seriabi = r.text(40, 3);
    f.numarulbi = r.text(43, 7);
    f.localitate = r.text(50, 16);
    f.judet = r.text(66, 16);
    f.strada = r.text(82, 16);
    f.nr = r.text(98, 13);
    f.bloc = r.text(111, 6);
    f.scara = r.text(117, 6);
    f.etaj = std::to_string(r.u8(123));
    f.ap = std::to_string(r.u8(124));
    f.sector = std::to_string(r.u8(125));
    f.angajare = r.text(126, 11);
    f.plecare = r.text(137, 11);
    f.key = r.i32(148);
    f.codpostal = r.text(170, 36);
    for (int m = 1; m <= 12; ++m) {
        const size_t b = 128 + 78 * size_t(m);
        f.months[m - 1] = {r.i32(b), r.i32(b + 4), r.i32(b + 12), r.i32(b + 16), r.i32(b + 24)};
    }
    f.handicapat = r.u8(1272) != 0;
    return f;
}

void ReadIdentities(const std::string& ff1, QStringDecoder& decode, std::vector<SchoolsIdentity>& out,
                    std::map<int, size_t>& byKey)
{
    for (size_t at = 0; at + kSchoolsFf1Record <= ff1.size(); at += kSchoolsFf1Record) {
        SchoolsIdentity f = ReadIdentity(DosRecord(ff1, at, kSchoolsFf1Record, decode));
        byKey.emplace(f.key, out.size());
        out.push_back(std::move(f));
    }
}

// The archives of months 1..upTo: each file read once and indexed; a missing one is a note.
void ReadArchives(const std::string& folder, int upTo, QStringDecoder& decode, SchoolsArchives& archives,
                  std::vector<std::string>& notes)
{
    for (int m = 1; m <= upTo && m <= 12; ++m) {
        const std::string name = SchoolsArchiveName(m), path = OrbenPath(folder, name.c_str());
        auto bytes = ReadDosFile(path);
        if (!bytes) {
            notes.push_back(CannotOpenText(path) + " Luna " + std::to_string(m) +
                            " se preia fara salariul din arhiva.");
            continue;
        }
        RequireWholeRecords(path, *bytes, kSchoolsPersonalRecord);
        std::map<int, SchoolsArchived> index;
        for (size_t at = 0; at + kSchoolsPersonalRecord <= bytes->size(); at += kSchoolsPersonalRecord) {
            DosRecord r(*bytes, at, kSchoolsPersonalRecord, decode);
            index.emplace(r.i32(731), SchoolsArchived{r.i32(559), r.i32(647), r.i32(672), r.i32(676), r.i32(707)});
        }
        archives[size_t(m - 1)] = std::move(index);
    }
}

} // namespace

std::string SchoolsArchiveName(int month)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "arhiva%02d.dat", month);
    return buf;
}

bool SchoolsDateIsGiven(const std::string& text)
{
    if (text.size() != 10) return false;
    bool digits = true;
    int year = 0;
    for (size_t i = 6; i < 10; ++i) {
        if (text[i] < '0' || text[i] > '9') digits = false;
        else year = year * 10 + (text[i] - '0');
    }
    return !digits || year != 0;
}

int SchoolsTipCadru(int staffCode)
{
    if (staffCode < 6) return 1;
    if (staffCode == 6) return 0;
    if (staffCode == 7) return 2;
    return 0;
}

SchoolsBank SchoolsBankOfCode(int code)
{
    static const SchoolsBank banks[] = {{"", 0},        {"Bancpost", 7}, {"B.C.R.", 4},   {"B.R.D.", 3},
                                        {"Banca Transilvania", 6}, {"Raiffeisen", 10}, {"C.E.C.", 2}};
    if (code >= 0 && code < int(std::size(banks))) return banks[code];
    return {"", 0};
}

SchoolsFolder ReadSchoolsFolder(const std::string& folder, const std::string& codePage)
{
    QStringDecoder decode = DosDecoder(codePage);
    SchoolsFolder out;
    out.folder = folder;

    // Every required file first, in the program's order: a missing one refuses the folder.
    const std::string sectie = RequiredDosFile(folder, "sectie.dat", kSchoolsSectieRecord);
    const std::string personal = RequiredDosFile(folder, "personal.dat", kSchoolsPersonalRecord);
    const std::string ff1 = RequiredDosFile(folder, "ff1.dat", kSchoolsFf1Record);
    RequiredDosFile(folder, "xpersona.dat", kSchoolsXpersonaRecord);
    const std::string intretin = RequiredDosFile(folder, "intretin.dat", kSchoolsIntretinRecord);
    const std::string benef = RequiredDosFile(folder, "benef.sta", 0);
    const std::string codcase = RequiredDosFile(folder, "codcase.dat", 0);
    const std::string firma = RequiredDosFile(folder, "firma.dat", 0);

    RequireDosLength(folder, "benef.sta", benef, kSchoolsBenefMinLength);
    RequireDosLength(folder, "firma.dat", firma, kSchoolsFirmaLength);

    OrbenCompany& c = out.company;
    ReadDosWorkingMonth(folder, benef, decode, c);
    ReadDosFirma(DosRecord(firma, 0, kSchoolsFirmaLength, decode), c, 10, 45);

    std::set<std::string> codes;
    for (size_t at = 0; at + kSchoolsSectieRecord <= sectie.size(); at += kSchoolsSectieRecord) {
        DosRecord r(sectie, at, kSchoolsSectieRecord, decode);
        SchoolsSection s{r.text(0, 5), r.text(5, 30), r.i8(35)};
        if (!codes.insert(s.code).second)
            throw OrbenFileError("Fisierul " + OrbenPath(folder, "sectie.dat") + " are doua sectii cu codul \"" +
                                 s.code + "\": persoanele lor s-ar prelua de doua ori.");
        out.sections.push_back(std::move(s));
    }

    for (size_t at = 0; at + kSchoolsPersonalRecord <= personal.size(); at += kSchoolsPersonalRecord)
        out.persons.push_back(ReadPerson(DosRecord(personal, at, kSchoolsPersonalRecord, decode)));
    ReadIdentities(ff1, decode, out.identities, out.identityByKey);

    for (size_t at = 0; at + kSchoolsIntretinRecord <= intretin.size(); at += kSchoolsIntretinRecord) {
        DosRecord r(intretin, at, kSchoolsIntretinRecord, decode);
        OrbenDependant d;
        d.cnp = OrbenCnpText(r.f64(8));
        d.nume = r.text(16, 16);
        d.prenume = r.text(32, 16);
        d.relation = r.u8(48);
        for (int m = 0; m < 12; ++m) d.care[size_t(m)] = r.f32(61 + 4 * size_t(m));
        d.key = r.i32(113);
        d.faraCass = r.u8(117) != 0;
        out.dependants.push_back(std::move(d));
    }

    out.houses = ReadDosHouses(codcase, decode);

    ReadArchives(folder, c.luna - 1, decode, out.archives, out.notes);
    out.banks = ReadDosBanks(folder, decode, out.notes, "banci.dat");
    out.payDay = ReadDosPayDay(folder, decode, out.notes, "cnpa.dat");

    // Each employee of a section needs its tax sheet; the rest is listed.
    for (const auto& p : out.persons) {
        if (!codes.count(p.section)) {
            out.notes.push_back(DosNoSectionNote("Persoana", Who(p), "\"" + p.section + "\"", "sectie.dat"));
            continue;
        }
        auto f = out.identityByKey.find(p.key);
        if (f == out.identityByKey.end())
            throw DosMissingRecord("Salariatul", Who(p), p.key, OrbenPath(folder, "ff1.dat"));
        const SchoolsIdentity& id = out.identities[f->second];
        const std::string who = id.nume + " " + id.prenume + " (" + Who(p) + ")";
        auto dateNote = [&](const std::string& text, const char* what, const char* instead) {
            if (SchoolsDateIsGiven(text) && !ParseOrbenDate(text))
                out.notes.push_back(DosNotADateNote(what, text, "salariatului " + who, instead));
        };
        dateNote(id.angajare, "Data angajarii", "ramane prima zi a lunii de lucru");
        dateNote(id.plecare, "Data plecarii", "ramane necompletata");
    }
    return out;
}

SchoolsArchiveFolder ReadSchoolsArchives(const std::string& folder, int upTo, const std::string& codePage)
{
    QStringDecoder decode = DosDecoder(codePage);
    SchoolsArchiveFolder out;
    out.folder = folder;
    out.upTo = upTo;
    const std::string personal = RequiredDosFile(folder, "personal.dat", kSchoolsPersonalRecord);
    const std::string ff1 = RequiredDosFile(folder, "ff1.dat", kSchoolsFf1Record);
    for (size_t at = 0; at + kSchoolsPersonalRecord <= personal.size(); at += kSchoolsPersonalRecord) {
        SchoolsPerson p = ReadPerson(DosRecord(personal, at, kSchoolsPersonalRecord, decode));
        out.personByMarca.emplace(p.marca, out.persons.size());
        out.persons.push_back(std::move(p));
    }
    ReadIdentities(ff1, decode, out.identities, out.identityByKey);
    ReadArchives(folder, upTo, decode, out.archives, out.notes);
    return out;
}

} // namespace rr::exchange
