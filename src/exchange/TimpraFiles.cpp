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
    QStringDecoder decode(codePage.c_str());
    if (!decode.isValid()) throw OrbenFileError("Pagina de cod " + codePage + " nu este cunoscuta.");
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

    auto tooShort = [&](const char* name, const std::string& bytes, size_t least) {
        if (bytes.size() < least)
            throw OrbenFileError("Fisierul " + OrbenPath(folder, name) + " este prea scurt (" +
                                 std::to_string(bytes.size()) + " octeti).");
    };
    tooShort("benef.sta", benef, kTimpraBenefMinLength);
    tooShort("firma.sat", firma, kTimpraFirmaLength);

    OrbenCompany& c = out.company;
    {
        DosRecord r(benef, 0, benef.size(), decode);
        c.anul = r.i16(170);
        c.luna = r.i16(174);
        if (c.luna < 1 || c.luna > 12)
            throw OrbenFileError("Fisierul " + OrbenPath(folder, "benef.sta") + " are luna de lucru " +
                                 std::to_string(c.luna) + ", in afara lunilor 1..12.");
        if (c.anul < 1900 || c.anul > 9999)
            throw OrbenFileError("Fisierul " + OrbenPath(folder, "benef.sta") + " are anul de lucru " +
                                 std::to_string(c.anul) + ".");
    }
    {
        DosRecord r(firma, 0, kTimpraFirmaLength, decode);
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
        c.telefon = r.text(195, 35);
        c.email = r.text(230, 50);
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
        f.nume = r.text(1, 36);
        f.prenume = r.text(37, 36);
        f.cnp = OrbenCnpText(r.f64(73));
        f.seriabi = r.text(81, 4);
        f.numarulbi = r.text(85, 30);
        f.localitate = r.text(115, 81);
        f.judet = r.text(196, 21);
        f.strada = r.text(217, 81);
        f.nr = r.text(298, 9);
        f.bloc = r.text(307, 33);
        f.scara = r.text(340, 6);
        f.etaj = r.text(346, 6);
        f.ap = r.text(352, 4);
        f.sector = std::to_string(r.u8(356));
        f.angajare = r.text(357, 11);
        f.plecare = r.text(368, 12);
        f.key = r.i32(380);
        f.codpostal = r.text(386, 27);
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
        DosRecord r(intretin, at, kTimpraIntretinRecord, decode);
        OrbenDependant d;
        d.nume = r.text(8, 36);
        d.prenume = r.text(44, 36);
        d.cnp = OrbenCnpText(r.f64(80));
        d.start = r.text(100, 22);
        d.localitate = r.text(122, 81);
        d.judet = r.text(203, 21);
        d.strada = r.text(224, 81);
        d.nr = r.text(305, 9);
        d.bloc = r.text(314, 39);
        d.etaj = r.text(353, 6);
        d.ap = r.text(359, 27);
        d.faraCass = r.u8(386) != 0;
        d.key = r.i32(387);
        d.codpostal = r.text(393, 23);
        d.relation = r.u8(416);
        for (int m = 0; m < 12; ++m) d.care[m] = r.f32(418 + 4 * size_t(m));
        out.dependants.push_back(std::move(d));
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

    // The first 19 records of codcase.sat.
    for (int i = 0; i < kHouseSlots; ++i) {
        const size_t at = size_t(i) * kCodcaseRecord;
        if (at + kCodcaseRecord > codcase.size()) break;
        DosRecord r(codcase, at, kCodcaseRecord, decode);
        out.houses[i] = {r.text(0, 3),    r.text(3, 30),   r.text(33, 30),  r.text(63, 50),
                         r.text(113, 10), r.text(123, 10), r.text(133, 11), r.text(144, 11),
                         r.text(155, 52), r.text(207, 30), r.text(237, 30)};
    }

    out.banks = ReadDosBanks(folder, decode, out.notes);
    out.payDay = ReadDosPayDay(folder, decode, out.notes);

    // Each person taken needs its identity, an employee its bases too; the rest is listed.
    std::map<int, int> kindOf;
    for (const auto& s : out.sections) kindOf.emplace(s.code, s.kind);
    for (const auto& p : out.persons) {
        auto kind = kindOf.find(p.section);
        if (kind == kindOf.end()) {
            out.notes.push_back("Persoana cu " + Who(p) + " are sectia " + std::to_string(p.section) +
                                ", care nu exista in sectie.sat: nu se preia.");
            continue;
        }
        auto f = out.identityByKey.find(p.key);
        if (f == out.identityByKey.end())
            throw OrbenFileError("Persoana cu " + Who(p) + " (cheia " + std::to_string(p.key) +
                                 ") nu are inregistrare in " + OrbenPath(folder, "ff1.sat") + ".");
        const TimpraIdentity& id = out.identities[f->second];
        const std::string who = id.nume + " " + id.prenume + " (" + Who(p) + ")";
        if (kind->second == kTimpraConventionKind) {
            if (TimpraDateIsGiven(id.angajare) && !ParseOrbenDate(TrimmedDosText(id.angajare)))
                out.notes.push_back("Data angajarii \"" + id.angajare + "\" a persoanei " + who +
                                    " nu este o data: ramane necompletata.");
            continue;
        }
        if (!out.baseByKey.count(p.key))
            throw OrbenFileError("Salariatul cu " + Who(p) + " (cheia " + std::to_string(p.key) +
                                 ") nu are inregistrare in " + OrbenPath(folder, "xpersona.sat") + ".");
        auto dateNote = [&](const std::string& text, const char* what, const char* instead) {
            if (TimpraDateIsGiven(text) && !ParseOrbenDate(TrimmedDosText(text)))
                out.notes.push_back(std::string(what) + " \"" + text + "\" a salariatului " + who + " nu este o data: " +
                                    instead + ".");
        };
        dateNote(id.angajare, "Data angajarii", "ramane prima zi a lunii de lucru");
        dateNote(id.plecare, "Data plecarii", "ramane necompletata");
    }
    for (const auto& d : out.dependants)
        if (!TrimmedDosText(d.start).empty() && !ParseOrbenDate(TrimmedDosText(d.start)))
            out.notes.push_back("Data de la care este in intretinere \"" + d.start + "\" a persoanei " + d.nume + " " +
                                d.prenume + " nu este o data: ramane necompletata.");
    return out;
}

} // namespace rr::exchange
