#include "exchange/TimpraFiles.h"

#include "exchange/DosRecords.h"

#include <QStringDecoder>

#include <cmath>
#include <set>

namespace rr::exchange {

namespace {

std::string Who(const TimpraPerson& p) { return "marca " + std::to_string(p.marca); }

long long Truncated(double v) { return std::isfinite(v) ? static_cast<long long>(std::trunc(v)) : 0; }

} // namespace

TimpraBank TimpraBankOfCode(int code)
{
    static const TimpraBank banks[] = {{"", 0},
                                       {"Bancpost", 7},
                                       {"Banca Tiriac", 5},
                                       {"Raiffeisen", 10},
                                       {"B.C.R.", 4},
                                       {"B.R.D.", 3},
                                       {"Banca Transilvania", 6},
                                       {"Romexterra", 9},
                                       {"C.E.C.", 2},
                                       {"I.N.G.", 1},
                                       {"Unicredit", 8},
                                       {"Banca LEUMI", 10},
                                       {"AlphaBankI", 10}};
    if (code >= 0 && code < int(std::size(banks))) return banks[code];
    return {"", 0};
}

bool TimpraDateIsGiven(const std::string& text)
{
    const std::string t = TrimmedDosText(text);
    if (t.size() != 10) return false;
    return !(t[0] == '0' && t[1] == '0');
}

TimpraFolder ReadTimpraFolder(const std::string& folder, bool bonuses, const std::string& codePage)
{
    QStringDecoder decode = DosDecoder(codePage);
    TimpraFolder out;
    out.folder = folder;
    out.bonuses = bonuses;

    // Every required file first, in the program's order: a missing one refuses the folder.
    const std::string sectie = RequiredDosFile(folder, "sectie.sat", kTimpraSectieRecord);
    const std::string personal = RequiredDosFile(folder, "personal.sat", kTimpraPersonalRecord);
    const std::string ff1 = RequiredDosFile(folder, "ff1.sat", kTimpraFf1Record);
    const std::string xpersona = RequiredDosFile(folder, "xpersona.sat", kTimpraXpersonaRecord);
    const std::string intretin = RequiredDosFile(folder, "intretin.sat", kTimpraIntretinRecord);
    const std::string persspor = bonuses ? RequiredDosFile(folder, "persspor.sat", kTimpraPerssporRecord) : std::string();
    const std::string benef = RequiredDosFile(folder, "benef.sta", 0);
    const std::string codcase = RequiredDosFile(folder, "codcase.sat", 0);
    const std::string sporuri = bonuses ? RequiredDosFile(folder, "sporuri.sat", kTimpraSporuriRecord) : std::string();
    const std::string firma = RequiredDosFile(folder, "firma.sat", 0);

    RequireDosLength(folder, "benef.sta", benef, kTimpraBenefMinLength);
    RequireDosLength(folder, "firma.sat", firma, kTimpraFirmaLength);

    OrbenCompany& c = out.company;
    ReadDosWorkingMonth(folder, benef, decode, c);
    {
        DosRecord r(firma, 0, kTimpraFirmaLength, decode);
        ReadDosFirma(r, c, 35, 50);
        c.caen = r.text(280, 70);
    }

    std::set<int> sectionCodes;
    for (size_t at = 0; at + kTimpraSectieRecord <= sectie.size(); at += kTimpraSectieRecord) {
        DosRecord r(sectie, at, kTimpraSectieRecord, decode);
        TimpraSection s{r.i16(0), r.text(2, 34), r.i8(36)};
        if (!sectionCodes.insert(s.code).second)
            throw OrbenFileError("Fisierul " + OrbenPath(folder, "sectie.sat") + " are doua sectii cu numarul " +
                                 std::to_string(s.code) + ": persoanele lor s-ar prelua de doua ori.");
        out.sections.push_back(std::move(s));
    }

    for (size_t at = 0; at + kTimpraPersonalRecord <= personal.size(); at += kTimpraPersonalRecord) {
        DosRecord r(personal, at, kTimpraPersonalRecord, decode);
        TimpraPerson p;
        p.section = r.i16(0);
        p.marca = r.i32(2);
        p.functia = r.text(37, 21);
        p.tarifar = r.i32(58);
        p.orepezi = static_cast<int>(Truncated(r.f32(86)));
        p.primaneta = r.i32(125);
        p.impozit = r.i16(133);
        p.primabruta = r.i32(135);
        p.orelucrate = r.i16(141);
        p.sanatate = r.u8(146);
        p.orenemotivate = r.u8(147);
        p.salbrut = r.i32(153);
        p.oresup1 = r.i16(177);
        p.oresup2 = r.i16(179);
        p.avans = r.i32(209);
        p.zileco = r.i16(245);
        p.somaj = r.u8(359);
        p.house = r.i8(366);
        p.pensie = r.u8(397);
        p.pensionar = r.u8(406) != 0;
        p.key = r.i32(436);
        p.suma_cml = r.i32(440);
        p.zilecfs = r.i8(523);
        p.arefunctiedebaza = r.u8(549) != 0;
        p.indcs = r.u8(600);
        out.persons.push_back(std::move(p));
    }

    for (size_t at = 0; at + kTimpraFf1Record <= ff1.size(); at += kTimpraFf1Record) {
        DosRecord r(ff1, at, kTimpraFf1Record, decode);
        TimpraIdentity f;
        ReadDosSheet(r, 1, f);
        f.sector = std::to_string(r.u8(356));
        f.plecare = r.text(368, 12);
        for (int m = 1; m <= 12; ++m) {
            const size_t e = 381 + 32 * size_t(m);
            f.months[m - 1] = {r.i32(e), r.i32(e + 4), r.i32(e + 8), r.i32(e + 16), r.i32(e + 20), r.i32(e + 24)};
        }
        f.handicapat = r.u8(885) != 0;
        out.identityByKey.emplace(f.key, out.identities.size());
        out.identities.push_back(std::move(f));
    }

    for (size_t at = 0; at + kTimpraXpersonaRecord <= xpersona.size(); at += kTimpraXpersonaRecord) {
        DosRecord r(xpersona, at, kTimpraXpersonaRecord, decode);
        TimpraBase b;
        b.key = r.i32(37);
        for (int j = 0; j < 3; ++j) {
            b.zco[j] = r.u8(133 + j);
            b.bazaco[j] = static_cast<int>(Truncated(r.f64(450 + 8 * j)));
        }
        b.simbol = r.text(136, 28);
        b.nr_cont = r.text(164, 60);
        b.bank = r.u8(224);
        for (int k = 0; k < 12; ++k) {
            b.zc[k] = r.i8(273 + k);
            b.zl[k] = r.i8(285 + k);
            b.luna[k] = r.i8(297 + k);
            b.anul[k] = r.i16(309 + 2 * k);
            b.bazacm[k] = Truncated(r.f64(354 + 8 * k));
        }
        b.cassperantd = r.i32(474);
        b.cassperantv = r.i32(478);
        out.baseByKey.emplace(b.key, out.bases.size());
        out.bases.push_back(std::move(b));
    }

    for (size_t at = 0; at + kTimpraIntretinRecord <= intretin.size(); at += kTimpraIntretinRecord) {
        out.dependants.push_back(ReadDosDependant(DosRecord(intretin, at, kTimpraIntretinRecord, decode), 39, 27));
    }

    for (size_t at = 0; at + kTimpraPerssporRecord <= persspor.size(); at += kTimpraPerssporRecord) {
        DosRecord r(persspor, at, kTimpraPerssporRecord, decode);
        TimpraBonuses b;
        b.key = r.i32(0);
        for (int i = 0; i < kTimpraBonusSlots; ++i) {
            b.procent[i] = r.f32(77 + 4 * size_t(i));
            b.suma[i] = r.i32(157 + 4 * size_t(i));
        }
        out.bonusesByKey.emplace(b.key, out.bonusRecords.size());
        out.bonusRecords.push_back(b);
    }

    for (size_t at = 0; at + kTimpraSporuriRecord <= sporuri.size(); at += kTimpraSporuriRecord) {
        DosRecord r(sporuri, at, kTimpraSporuriRecord, decode);
        const std::string name = r.text(2, 21);
        if (QString::fromStdString(name).size() < 3) continue;
        out.bonusKinds.push_back({name, r.u8(23) != 0});
        if (out.bonusKinds.size() > size_t(kTimpraFileBonusSlots))
            out.notes.push_back("Sporul \"" + name + "\" trece de cele " + std::to_string(kTimpraFileBonusSlots) +
                                " sporuri ale fisierului persspor.sat: se adauga fara sumele persoanelor.");
    }

    out.houses = ReadDosHouses(codcase, decode);
    out.banks = ReadDosBanks(folder, decode, out.notes);
    out.payDay = ReadDosPayDay(folder, decode, out.notes);

    // Each person taken needs its identity, an employee its bases too; the rest is listed.
    std::map<int, int> kindOf;
    for (const auto& s : out.sections) kindOf.emplace(s.code, s.kind);
    for (const auto& p : out.persons) {
        auto kind = kindOf.find(p.section);
        if (kind == kindOf.end()) {
            out.notes.push_back(DosNoSectionNote("Persoana", Who(p), std::to_string(p.section), "sectie.sat"));
            continue;
        }
        auto f = out.identityByKey.find(p.key);
        if (f == out.identityByKey.end())
            throw DosMissingRecord("Persoana", Who(p), p.key, OrbenPath(folder, "ff1.sat"));
        const TimpraIdentity& id = out.identities[f->second];
        const std::string who = id.nume + " " + id.prenume + " (" + Who(p) + ")";
        if (kind->second == kTimpraConventionKind) {
            if (TimpraDateIsGiven(id.angajare) && !ParseOrbenDate(TrimmedDosText(id.angajare)))
                out.notes.push_back(DosNotADateNote("Data angajarii", id.angajare, "persoanei " + who,
                                                    "ramane necompletata"));
            continue;
        }
        if (!out.baseByKey.count(p.key))
            throw DosMissingRecord("Salariatul", Who(p), p.key, OrbenPath(folder, "xpersona.sat"));
        auto dateNote = [&](const std::string& text, const char* what, const char* instead) {
            if (TimpraDateIsGiven(text) && !ParseOrbenDate(TrimmedDosText(text)))
                out.notes.push_back(DosNotADateNote(what, text, "salariatului " + who, instead));
        };
        dateNote(id.angajare, "Data angajarii", "ramane prima zi a lunii de lucru");
        dateNote(id.plecare, "Data plecarii", "ramane necompletata");
    }
    for (const auto& d : out.dependants)
        if (!TrimmedDosText(d.start).empty() && !ParseOrbenDate(TrimmedDosText(d.start)))
            out.notes.push_back(DosNotADateNote("Data de la care este in intretinere", d.start,
                                                "persoanei " + d.nume + " " + d.prenume, "ramane necompletata"));
    return out;
}

} // namespace rr::exchange
