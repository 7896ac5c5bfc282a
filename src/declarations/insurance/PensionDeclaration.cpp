/*
 * Computes a month's pension declaration from payroll data, stores it in the tables a11 (a row per
 * listed person) and a12 (the employer's row of the month), and exports both as DBF files. The two
 * Fill functions take a lock, read the database into a PensionInputs, pass it to the matching
 * Compute function, which works from that structure without touching the database, and give the
 * figures to writeRun. writeRun saves them unless the user is a visitor, and returns a PensionRun
 * that joins the computed values with the stored month row. SavePensionFiles works from that
 * PensionRun, so a Fill call has to come first. Rows are maps keyed by column name, and a key left
 * out means something different from a null when a12 is updated.
 */
#include "declarations/insurance/PensionDeclaration.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "declarations/d112/DeclarationMonthRows.h"
#include "declarations/insurance/ReadingHelpers.h"
#include "declarations/insurance/UnemploymentDeclaration.h"
#include "preview/ReportTexts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace rr::declarations::insurance {

using rr::Decimal;
using rr::data::DbError;
using rr::data::Value;
namespace fs = std::filesystem;

namespace {

const char* const kWorkingDaysMessage =
    "Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta valoare folosind "
    "<<PARAMETRII APLICATIE>> (7-2)!";

using detail::allDigits;
using detail::trim;

// Relies on a default Decimal being zero, as do the running sums in the Compute functions.
const Decimal kZero;
const Decimal kHundred = Decimal::fromInt(100);

long long whole(Decimal d) { return WholeLei(d); }
Decimal atLeastZero(Decimal d) { return d < kZero ? kZero : d; }

// The identity columns of the month's row both computations write (step 7 of the normal type).
void employerIdentity(const PensionInputs& in, Row& e)
{
    const PensionCompany& c = in.company;
    e["ln"] = in.luna;
    e["an"] = in.anul;
    e["den"] = rr::preview::CompanyTitle(c.prefix, c.numefirma, c.sufix);
    e["dczz"] = c.ziualichidarii;
    // A liquidation day outside the month falls in the next one, and December rolls over the year:
    // month 12 of 2009 gives 1 and 2010.
    if (c.lichidareainluna) {
        e["dcll"] = in.luna;
        e["dcaa"] = in.anul;
    } else {
        e["dcll"] = in.luna == 12 ? 1 : in.luna + 1;
        e["dcaa"] = in.luna == 12 ? in.anul + 1 : in.anul;
    }
    // A code longer than 12 characters goes to cnpa with cf set to 0; a shorter one goes to cf
    // with cnpa set to 0. An empty code is written as "0", so neither column is left blank.
    if (c.cui.size() > 12) {
        e["cf"] = 0;
        e["cnpa"] = c.cui;
    } else {
        e["cf"] = c.cui.empty() ? std::string("0") : c.cui;
        e["cnpa"] = 0;
    }
    // The pairs hold pointers into in.company, so the loop copies the current texts without an
    // intermediate copy. Empty texts are written too and replace what the month's row held.
    const std::pair<const char*, const std::string*> texts[] = {
        {"b1", &c.b1},      {"b2", &c.b2},      {"b3", &c.b3},     {"f1", &c.f1},     {"f2", &c.f2},
        {"f3", &c.f3},      {"c1", &c.c1},      {"c2", &c.c2},     {"c3", &c.c3},     {"a_loca", &c.localitate},
        {"a_str", &c.strada}, {"a_nr", &c.nr},  {"a_bl", &c.bloc}, {"a_sc", &c.scara}, {"a_et", &c.etaj},
        {"a_ap", &c.apartament}, {"e_mail", &c.email}};
    for (const auto& [column, value] : texts) e[column] = *value;
    e["a_sect"] = c.sector;
    // The county code is missing when readCommon finds no county with the company's county name;
    // the fixed text is then written in its place.
    e["a_jud"] = c.countyCode ? *c.countyCode : std::string("161");
    // A blank telephone leaves the key out, so the update in writeRun does not touch the stored
    // number. A number that is too long does set the key, to null, and so clears the stored one.
    const std::string tel = trim(c.telefon);
    if (!tel.empty()) e["telefon"] = Value(TelephoneNumber(tel, 10));   // null: more than ten digits
    e["codcaen"] = in.caen;
}

// Uses the same 12-character limit as employerIdentity, so a11 and a12 agree on cf. The long code
// itself is not put in the a11 rows here; SavePensionFiles adds it as cnpa when the file is
// written.
std::string companyCode(const PensionCompany& c) { return c.cui.size() > 12 || c.cui.empty() ? std::string("0") : c.cui; }

} // namespace

// Works in whole hundredths to avoid floating point: 101 days over 20 working days give 505, split
// into "5" and "5", and the padding turns that into "5.05". The sign is added separately because
// -50 hundredths divided by 100 is 0 and would lose it. The divisor must not be zero, which both
// callers check first.
std::string AverageStaffText(Decimal days, int zilelucratoare)
{
    const long long hundredths = RoundedQuotient(days * kHundred, Decimal::fromInt(zilelucratoare));
    const long long a = std::llabs(hundredths);
    std::string frac = std::to_string(a % 100);
    if (frac.size() < 2) frac.insert(0, "0");
    return std::string(hundredths < 0 ? "-" : "") + std::to_string(a / 100) + "." + frac;
}

// Splits at the first two slashes: "J40/123/2005" gives rj "J40", rn 123 and ra 2005. Blank text
// is accepted and returns the default value, while text with fewer than two slashes is refused. A
// third slash stays in the last part and fails the digit check.
RegistryNumber ParseRegistryNumber(const std::string& registru)
{
    RegistryNumber r;
    if (trim(registru).empty()) return r;
    const std::size_t one = registru.find('/');
    const std::size_t two = one == std::string::npos ? std::string::npos : registru.find('/', one + 1);
    const auto refuse = [&registru] {
        return DbError("Numarul de inregistrare la registrul comertului nu are forma J00/000/0000: '" + registru + "'");
    };
    if (two == std::string::npos) throw refuse();
    r.rj = registru.substr(0, one);
    const std::string n = trim(registru.substr(one + 1, two - one - 1)), a = trim(registru.substr(two + 1));
    if (!allDigits(n) || !allDigits(a)) throw refuse();
    r.rn = std::stoll(n);
    r.ra = std::stoll(a);
    return r;
}

// Makes one pass over the pay rows that both adds up the employer's totals and builds the a11
// rows. The place of each skip matters: a row dropped at the top counts nowhere, while a row
// dropped by the corrective test further down still counts in the a12 totals.
PensionFigures ComputePension(const PensionInputs& in)
{
    // The working days divide several figures below, so zero is refused before any of them.
    // readCommon makes the same test earlier, but this function can also be called with inputs
    // built elsewhere.
    if (in.zilelucratoare == 0) throw DbError(kWorkingDaysMessage);
    const int W = in.zilelucratoare;
    const Decimal Wd = Decimal::fromInt(W);
    const bool technical = in.technical;
    RegistryNumber reg = ParseRegistryNumber(in.company.registru);
    // The first character of the registry prefix is replaced, not added to: "J40" becomes "*40",
    // and an empty prefix becomes just "*". The other-income computation marks its prefix with "$"
    // in the same way.
    if (technical) reg.rj = "*" + (reg.rj.empty() ? std::string() : reg.rj.substr(1));
    // From August 2008 the employees' share below is computed on suma_cmr alone; before that
    // suma_cmru is added to the base.
    const bool from2008Aug = in.anul > 2008 || (in.anul == 2008 && in.luna >= 8);

    PensionFigures out;
    Decimal fs1, fs2, fsN, pb1, pb2, pbN, staffDays, deathSum, casMedSum, cmrSum, casSum;
    long long deaths = 0;
    const std::string cf = companyCode(in.company);

    for (const PensionPayRow& r : in.rows) {
        if (!r.platestecas) continue;
        // The two runs share out people by zile_st. With 21 working days, someone with 0 such days
        // appears in the normal run alone, someone with 21 in the technical run alone, and someone
        // with 5 in both, with the days divided between them.
        if (technical && r.zile_st == kZero) continue;
        if (!technical && r.zile_st == Wd) continue;

        if (r.ajutordeces != kZero) {
            ++deaths;
            deathSum += r.ajutordeces;
        }
        // Rounded for each person before it is added, so cass145a is a sum of whole amounts.
        // Rounding the grand total instead could give a different figure.
        const Decimal casMed = Decimal::fromInt(RoundedQuotient(
            (from2008Aug ? r.suma_cmr : r.suma_cmr + r.suma_cmru) * in.procentcassangajat, kHundred));
        casMedSum += casMed;
        cmrSum += r.suma_cmr;
        casSum += r.cas;

        // S gathers four kinds of days that stay inside the total D but do not count as worked.
        // They are taken out again for the worked-day columns and for the average staff.
        const Decimal S = r.zilecmu + r.zilecmbfunass + r.zilecmfambp + r.zilecmriscu;
        Decimal I;
        // The technical income is a share of salminim by days: 5 days of 20 with a salminim of 600
        // give 150. In the normal run the income is built from the pay components, and the gift
        // tickets enter it only when cas_la_cadou is set.
        if (technical) {
            I = Decimal::fromInt(RoundedQuotient(r.zile_st * in.salminim, Wd));
        } else {
            I = r.salbrut + r.ajutorunitate + r.stimulente - r.suma_cmu - r.suma_cma - r.suma_cmr - r.suma_cmru -
                r.suma_cml - r.participarelaprofit;
            if (in.cas_la_cadou) I += r.tichete_cadou + r.tichete_cadou_salariati;
        }
        // Deductions larger than the pay would give a negative income; it becomes 0 here, before
        // it can lower the group totals.
        I = atLeastZero(I);
        // Converts hours of absence to whole days: 16 hours at 8 per day give 2. The test on
        // orepezi also prevents a division by zero, in which case no days are deducted. L below
        // does the same for oreinvoire.
        const Decimal U = r.orenemotivate != kZero && r.orepezi != kZero
                              ? Decimal::fromInt(RoundedQuotient(r.orenemotivate, r.orepezi))
                              : kZero;
        const Decimal L = r.oreinvoire != kZero && r.orepezi != kZero
                              ? Decimal::fromInt(RoundedQuotient(r.oreinvoire, r.orepezi))
                              : kZero;
        // D is the working days less the kinds of absence that do not count at all. With 21
        // working days, 2 days of zilecfs and U of 1, D is 18. The days in S are deliberately not
        // subtracted here, because the totals need them.
        Decimal D = Wd - r.zilecfs - r.zilenel - r.zile_crestere_copil - r.zilecmneplatit - U;
        // The oreinvoire days reduce D only when both settings are on; with either one off, L has
        // no effect.
        if (in.corvela && in.halvik) D -= L;
        if (!technical) D -= r.zile_st;
        D = atLeastZero(D);
        // Values other than 1 and 2 fall into group 0, whose income and days go to the "n"
        // columns.
        const int group = r.grupamunca == 1 ? 1 : r.grupamunca == 2 ? 2 : 0;
        bool code3 = false;
        // Where the mark comes from depends on the pay type: for type 3 it is the person's
        // tipcadru, otherwise the kind of their section, and an unknown section means not marked.
        // A marked person gets cm 3, has the day columns set to zero and adds nothing to the
        // average staff in the normal run, but their income still counts.
        if (in.tipsalarizare == 3) {
            code3 = r.tipcadru == 3 || r.tipcadru == 4;
        } else {
            const auto kind = in.sectionKinds.find(r.idsectie);
            code3 = kind != in.sectionKinds.end() && (kind->second == 2 || kind->second == 3);
        }
        // A person with no stored norm is taken at 8 hours. N decides below whether someone is
        // part-time and is also written as norma.
        const auto norm = in.norms.find(r.idpers);
        const Decimal N = norm == in.norms.end() ? Decimal::fromInt(8) : norm->second;

        // In the technical run all income goes to the normal group whatever the person's own
        // group, and the plusbazacas sums stay at zero.
        if (technical) {
            fsN += I;
        } else if (group == 1) {
            fs1 += I;
            pb1 += r.plusbazacas;
        } else if (group == 2) {
            fs2 += I;
            pb2 += r.plusbazacas;
        } else {
            fsN += I;
            pbN += r.plusbazacas;
        }
        if (technical) staffDays += r.zile_st;
        else if (!code3) staffDays += D - S;

        const PensionRectification* rect = nullptr;
        // This must stay after the sums above. A corrective run lists only the people marked for
        // pension correction, but the employer's totals still cover everyone who qualifies.
        if (in.corrective) {
            const auto it = in.rectifications.find(r.idpers);
            if (it == in.rectifications.end() || !it->second.rectpensii) continue;
            rect = &it->second;
        }
        if (in.progress) in.progress(r.nume + " " + r.prenume);
        Row a;
        a["ln"] = in.luna;
        a["an"] = in.anul;
        a["cf"] = cf;
        // Without a registry number the three keys are left out, and the insert in writeRun stores
        // them as null.
        if (reg.rn != 0) {
            a["rj"] = reg.rj;
            a["rn"] = reg.rn;
            a["ra"] = reg.ra;
        }
        a["nume"] = r.nume + " " + r.prenume;
        const std::string cnp = trim(r.cnp);
        if (!cnp.empty()) a["cnp"] = cnp;
        a["som"] = 0;
        long long cm = 0, pe = 0, cv = 0;
        // The first match wins, and one of the three codes is set while the others stay 0. For a
        // pensioner, under 2 hours gives pe 9, a full orenorma gives 8, and otherwise the hours
        // themselves, so 4 of 8 hours gives pe 4. For others below the norm, under 2 hours gives
        // cv 8 and 4 hours gives cv 4. The order matters: a pensioner working part-time is coded
        // in pe, not cv.
        if (code3) cm = 3;
        else if (technical) cm = 5;
        else if (r.pensionar) pe = r.orepezi < Decimal::fromInt(2) ? 9 : r.orepezi == r.orenorma ? 8 : whole(r.orepezi);
        else if (r.orepezi < N) cv = r.orepezi < Decimal::fromInt(2) ? 8 : whole(r.orepezi);
        else cm = 1;
        a["cm"] = cm;
        a["pe"] = pe;
        a["cv"] = cv;
        long long tt = whole(D), nn = 0, dd = 0, ss = 0;
        Decimal tvn, tvd, tvs;
        // pp starts as null while ppd and pps start as 0, so a person in group 1 or 2 keeps a null
        // pp.
        Value pp, ppd = 0, pps = 0;
        if (technical) {
            tt = whole(r.zile_st);
            nn = whole(atLeastZero(r.zile_st));
            tvn = I;
            pp = 0;
        } else {
            // tt keeps the whole of D, while the group's day column takes D less S. With D 18 and
            // S 3, a person in group 0 gets tt 18, nn 15 and pp 3. The floor at zero covers an S
            // larger than D.
            const long long worked = whole(atLeastZero(D - S));
            if (group == 1) {
                ss = worked;
                tvs = I;
                pps = whole(S);
                a["ind_cs"] = r.indcs;
            } else if (group == 2) {
                dd = worked;
                tvd = I;
                ppd = whole(S);
            } else {
                nn = worked;
                tvn = I;
                pp = whole(S);
            }
            // Clears the day counts but not the income or the S days, and so has to run after the
            // group branches have filled them.
            if (code3) tt = nn = dd = ss = 0;
        }
        a["tt"] = tt;
        a["nn"] = nn;
        a["dd"] = dd;
        a["ss"] = ss;
        a["tvn"] = whole(tvn);
        a["tvd"] = whole(tvd);
        a["tvs"] = whole(tvs);
        a["pp"] = pp;
        a["ppd"] = ppd;
        a["pps"] = pps;
        a["tv"] = whole(I);
        // In the technical run the contribution and leave columns are written as explicit zeros,
        // so the amounts are not declared a second time for people who are also in the normal run.
        a["casat"] = technical ? 0 : whole(r.cas);
        a["castot"] = technical ? 0 : whole(r.plusbazacas + r.suma_cmr + r.suma_cmru);
        a["bass"] = technical ? 0 : whole(r.plusbazacas);
        a["ppfaambp"] = technical ? 0 : whole(r.zilecmfambp);
        a["faambp"] = technical ? 0 : whole(r.suma_cmr);
        a["ppcas"] = technical ? 0 : whole(r.zilecmu + r.zilecmbfunass);
        a["norma"] = whole(N);
        // rect is set only in a corrective run, so ordinary rows carry no correction columns at
        // all. A blank old personal code leaves cnpant out instead of writing an empty text.
        if (rect) {
            a["tipd"] = std::string("R");
            a["tipr"] = rect->tipm;
            a["numeant"] = rect->numevechi;
            const std::string old = trim(rect->cnpvechi);
            if (!old.empty()) a["cnpant"] = old;
        }
        a["nrz_cfp"] = 0;
        out.a11.push_back(std::move(a));
    }

    Row& e = out.a12;
    employerIdentity(in, e);
    // Unlike a11, whose rows are inserted anew, the month's a12 row is updated in place. The empty
    // registry values therefore have to be written as nulls; leaving the keys out would keep the
    // numbers of an earlier run.
    if (reg.rn != 0) {
        e["rj"] = reg.rj;
        e["rn"] = reg.rn;
        e["ra"] = reg.ra;
    } else {
        e["rj"] = reg.rj;
        e["rn"] = Value();
        e["ra"] = Value();
    }
    e["nrm"] = AverageStaffText(staffDays, W);
    e["fs"] = whole(fs1 + fs2 + fsN);
    e["fss"] = whole(fs1);
    e["fsd"] = whole(fs2);
    e["fsn"] = whole(fsN);
    e["cass"] = whole(casSum);
    if (!technical) {
        e["sumad"] = whole(deathSum);
        e["cass145a"] = whole(casMedSum);
        e["pfaambp"] = whole(cmrSum);
        e["tbass"] = whole(pb1 + pb2 + pbN);
        e["tbass_n"] = whole(pbN);
        e["tbass_d"] = whole(pb2);
        e["tbass_s"] = whole(pb1);
        e["nrcazd"] = deaths;
        // The braces fill the bases by position, so a change in the member order of
        // PensionEmployerBases would move amounts between columns without an error. The last value
        // comes from sumait, which is read from the stored month row and not computed from the pay
        // rows.
        PensionEmployerContributions(in, {fs1, fs2, fsN, pb1, pb2, pbN, whole(deathSum), whole(cmrSum), whole(casMedSum),
                                          RoundedQuotient(in.sumait * in.procentcci, kHundred)},
                                     e);
    } else {
        // The zeros overwrite whatever an earlier normal run left in the same a12 row. They also
        // replace the cass value set a few lines above, so this block must come after it.
        for (const char* c : {"casan", "casan_cm", "bass", "sumad", "casvir"}) e[c] = 0;
        e["datorat"] = 0;
        for (const char* c : {"pcambp", "cass", "caambp", "cass145a", "pfaambp", "fambpv", "tbass", "tbass_n", "tbass_d",
                              "tbass_s", "contr_cm", "nrcazd"})
            e[c] = 0;
    }
    e["tipd"] = std::string(in.corrective ? "R" : " ");
    return out;
}

// Adds the employer's own contributions to the row e and leaves the other columns alone. The rates
// are percentages, and each product sum is divided by 100 once, so rounding happens a single time
// per figure.
void PensionEmployerContributions(const PensionInputs& in, const PensionEmployerBases& b, Row& e)
{
    const long long casan =
        RoundedQuotient(b.fss * in.procentcasgrupa1 + b.fsd * in.procentcasgrupa2 + b.fsn * in.procentcasangajator, kHundred);
    const long long casanCm = RoundedQuotient(
        b.tbass_s * in.procentcasgrupa1 + b.tbass_d * in.procentcasgrupa2 + b.tbass_n * in.procentcasangajator, kHundred);
    e["casan"] = casan;
    e["casan_cm"] = casanCm;
    e["bass"] = b.bass;
    // With 10000 of normal income at 20.8 percent, tbass_n of 500 and bass of 300, casan is 2080,
    // casan_cm is 104 and casvir is 2080 + 104 - 300 = 1884. The result is not held at zero, so a
    // large bass can make it negative.
    e["casvir"] = casan + casanCm - b.bass;
    const Decimal rate = in.procentfambp;
    e["pcambp"] = rate;
    e["datorat"] = rate != kZero ? 1 : 0;
    // From 2008 the tbass amounts are part of the base as well; for earlier years it is the income
    // alone.
    const Decimal base = in.anul >= 2008 ? b.fss + b.fsd + b.fsn + b.tbass_s + b.tbass_d + b.tbass_n : b.fss + b.fsd + b.fsn;
    long long caambp = RoundedQuotient(base * rate, kHundred);
    // A contribution that is owed but rounds to nothing is raised to 1: a base of 100 at 0.15
    // percent is 0.15, which becomes 0 and then 1. A zero base or a zero rate stays at 0.
    if (base > kZero && rate != kZero && caambp == 0) caambp = 1;
    e["caambp"] = caambp;
    // The amounts already covered are subtracted without a floor: 50 owed less 30, 5 and 40 gives
    // -25, and the negative balance is what gets stored.
    e["fambpv"] = caambp - b.pfaambp - b.cass145a - b.contr_cm;
    e["contr_cm"] = b.contr_cm;
}

// Declares the people in otherIncome and ignores the pay rows. There are no filters, groups or
// rate computations here: days, base and contribution are taken as given, and their totals become
// the employer's figures.
PensionFigures ComputePensionOtherIncome(const PensionInputs& in)
{
    if (in.zilelucratoare == 0) throw DbError(kWorkingDaysMessage);
    const int W = in.zilelucratoare;
    RegistryNumber reg = ParseRegistryNumber(in.company.registru);
    // "J40" becomes "$40". When the company has no registry prefix, the first two characters of
    // the county code are used, so county "12" gives "$12".
    reg.rj = "$" + (reg.rj.empty() ? std::string() : reg.rj.substr(1));
    if (reg.rj == "$" && in.company.countyCode) reg.rj += in.company.countyCode->substr(0, 2);

    PensionFigures out;
    Decimal casSum, bazaSum, staffDays;
    const std::string cf = companyCode(in.company);
    for (const PensionOtherIncomeRow& r : in.otherIncome) {
        casSum += r.cas;
        bazaSum += r.baza;
        staffDays += r.zile;
        if (in.progress) in.progress(r.nume + " " + r.prenume);
        Row a;
        a["ln"] = in.luna;
        a["an"] = in.anul;
        a["cf"] = cf;
        // A length above 2 means that something usable follows the "$". Otherwise the registry
        // columns are left out here and written as nulls in the a12 row below, which uses the same
        // limit.
        if (reg.rj.size() > 2) {
            a["rj"] = reg.rj;
            a["rn"] = reg.rn;
            a["ra"] = reg.ra;
        }
        a["nume"] = r.nume + " " + r.prenume;
        const std::string cnp = trim(r.cnp);
        if (!cnp.empty()) a["cnp"] = cnp;
        for (const char* c : {"som", "pe", "cv", "dd", "ss", "tvs", "tvd", "pps", "ppd", "ppfaambp", "ppcas", "pp", "castot",
                              "bass", "faambp", "nrz_cfp"})
            a[c] = 0;
        // Type 1 is declared with code 7, and any other type with code 6.
        a["cm"] = r.tip == 1 ? 7 : 6;
        a["tt"] = whole(r.zile);
        a["nn"] = whole(r.zile);
        a["tvn"] = whole(r.baza);
        a["tv"] = whole(r.baza);
        a["casat"] = whole(r.cas);
        a["norma"] = 8;
        out.a11.push_back(std::move(a));
    }
    Row& e = out.a12;
    employerIdentity(in, e);
    e["rj"] = reg.rj;
    if (reg.rj.size() < 3) {
        e["rn"] = Value();
        e["ra"] = Value();
    } else {
        e["rn"] = reg.rn;
        e["ra"] = reg.ra;
    }
    e["nrm"] = AverageStaffText(staffDays, W);
    e["fs"] = whole(bazaSum);
    e["fsn"] = whole(bazaSum);
    e["fss"] = 0;
    e["fsd"] = 0;
    e["cass"] = whole(casSum);
    // This run writes the same a12 row as the payroll run, so the columns it has no figures for
    // are set to zero to clear earlier values.
    for (const char* c : {"casan", "casan_cm", "bass", "sumad", "casvir", "pcambp", "datorat", "caambp", "cass145a", "pfaambp",
                          "fambpv", "tbass", "tbass_n", "tbass_d", "tbass_s", "contr_cm", "nrcazd"})
        e[c] = 0;
    e["tipd"] = std::string(" ");
    return out;
}

// ---------------------------------------------------------------- the run on the server

namespace {

// A negative column index reads as empty text instead of failing, and decimal below then turns
// that into zero. A misspelled column name could therefore show up as zero amounts and not as an
// error.
std::string text(const rr::data::Result& r, int row, int column) { return column < 0 ? std::string() : r.text(row, column); }
using detail::text;
// Empty text, which is also how a null is treated here, counts as zero; text that is not a number
// stops the run with an error.
Decimal decimal(const rr::data::Result& r, int row, int column)
{
    const std::string t = text(r, row, column);
    if (t.empty()) return {};
    const auto d = Decimal::parse(t);
    if (!d) throw DbError("Valoare nenumerica: '" + t + "'");
    return *d;
}
Decimal decimal(const rr::data::Result& r, int row, const char* column) { return decimal(r, row, r.columnIndex(column)); }
long long integer(const rr::data::Result& r, int row, const char* column) { return whole(decimal(r, row, column)); }
using detail::boolean;

// The columns of a11 in the order they are written.
const char* const kA11Columns[] = {"an",   "ln",    "cf",     "rj",     "rn",       "ra",    "nume",   "cnp",  "cnpa",
                                   "cm",   "cv",    "pe",     "som",    "norma",    "ind_cs", "tt",    "nn",   "dd",
                                   "ss",   "pp",    "pps",    "ppd",    "ppbass",   "ppfaambp", "ppcas", "nrz_cfp", "tv",
                                   "tvn",  "tvd",   "tvs",    "casat",  "castot",   "bass",  "faambp", "tipd", "tipr",
                                   "numeant", "cnpant"};

// Reads what both types read: the month's parameters, the company, its county. Refuses a
// fiscal code that is not a number.
void readCommon(rr::data::Tdm& dm, PensionInputs& in)
{
    const std::string& p = dm.prefixSchema;
    const rr::data::Result par = dm.db.execParams(
        "select zilelucratoare, procentcasangajator, procentcasgrupa2, procentcasgrupa1, salminim, procentfambp, procentcci, "
        "procentcassangajat, caen, cas_la_cadou, tipsalarizare from " + p + "parametri where luna = $1 and anul = $2",
        {in.luna, in.anul});
    // Without a parameters row the fields keep their defaults, and the working-days test that
    // follows decides whether the run can go on.
    if (!par.empty()) {
        in.zilelucratoare = int(integer(par, 0, "zilelucratoare"));
        in.procentcasangajator = decimal(par, 0, "procentcasangajator");
        in.procentcasgrupa2 = decimal(par, 0, "procentcasgrupa2");
        in.procentcasgrupa1 = decimal(par, 0, "procentcasgrupa1");
        in.salminim = decimal(par, 0, "salminim");
        in.procentfambp = decimal(par, 0, "procentfambp");
        in.procentcci = decimal(par, 0, "procentcci");
        in.procentcassangajat = decimal(par, 0, "procentcassangajat");
        in.caen = text(par, 0, "caen");
        in.cas_la_cadou = boolean(par, 0, "cas_la_cadou");
        in.tipsalarizare = int(integer(par, 0, "tipsalarizare"));
    }
    if (in.zilelucratoare == 0) throw DbError(kWorkingDaysMessage);

    const rr::data::Result co = dm.db.execParams("select * from public.scheme_salarii where id = $1", {dm.idFirma});
    if (co.empty()) throw DbError("Firma nu a fost gasita");
    PensionCompany& c = in.company;
    std::string cui = trim(text(co, 0, "cui"));
    // Drops a leading "RO" in any letter case together with the spaces after it: "RO 12345"
    // becomes "12345". What remains must be digits, because the code is later written to the
    // numeric identity columns.
    if (cui.size() >= 2 && (cui[0] == 'R' || cui[0] == 'r') && (cui[1] == 'O' || cui[1] == 'o')) cui = trim(cui.substr(2));
    if (!cui.empty() && !allDigits(cui))
        throw DbError("Codul fiscal al firmei nu este un numar: '" + text(co, 0, "cui") + "'");
    c.cui = cui;
    c.registru = text(co, 0, "registrucomertului");
    ParseRegistryNumber(c.registru);   // refused here, before anything is written
    c.prefix = int(integer(co, 0, "prefix"));
    c.sufix = int(integer(co, 0, "sufix"));
    c.numefirma = text(co, 0, "numefirma");
    c.ziualichidarii = int(integer(co, 0, "ziualichidarii"));
    c.lichidareainluna = boolean(co, 0, "lichidareainluna");
    const std::pair<std::string*, const char*> texts[] = {
        {&c.b1, "b1"}, {&c.b2, "b2"}, {&c.b3, "b3"}, {&c.f1, "f1"}, {&c.f2, "f2"}, {&c.f3, "f3"}, {&c.c1, "c1"},
        {&c.c2, "c2"}, {&c.c3, "c3"}, {&c.localitate, "localitate"}, {&c.strada, "strada"}, {&c.nr, "nr"},
        {&c.bloc, "bloc"}, {&c.scara, "scara"}, {&c.etaj, "etaj"}, {&c.apartament, "apartament"},
        {&c.telefon, "telefon"}, {&c.email, "email"}};
    for (const auto& [to, from] : texts) *to = text(co, 0, from);
    c.sector = int(integer(co, 0, "sector"));
    // The county is matched by its exact name, and the lowest id wins if the name occurs twice. No
    // match leaves countyCode unset, and both computations handle that case themselves.
    const rr::data::Result county = dm.db.execParams("select cod from " + p + "judete where nume = $1 order by id limit 1",
                                                     {text(co, 0, "judet")});
    if (!county.empty()) c.countyCode = county.text(0, 0);
}

// Runs inside the transaction the caller opened, so the lock taken there still holds and the
// commit here ends it. A visitor skips the writing but gets a run built in the same way, so
// previews and files work without changing any table. The figures in f are moved out and must not
// be used afterwards.
PensionRun writeRun(rr::data::Tdm& dm, const PensionInputs& in, PensionFigures& f, rr::data::Transaction& tx, bool visitor)
{
    const std::string& p = dm.prefixSchema;
    PensionRun run;
    run.cui = in.company.cui;
    run.corrective = in.corrective;
    // The stored row is read before the update so that columns this code does not compute also
    // reach the returned run. Nulls are left out, and names are put in lower case to match the
    // keys of the computed row.
    const rr::data::Result month = dm.db.execParams(
        "select * from " + p + "a12 where ln = $1 and an = $2 order by id limit 1", {in.luna, in.anul});
    Row a12;
    if (!month.empty())
        for (int c = 0; c < month.columns(); ++c)
            if (!month.isNull(0, c)) a12[rr::data::lowerAscii(month.columnName(c))] = month.text(0, c);
    if (!visitor) {
        // The whole table is emptied, not just this month's rows, so a11 holds the people of the
        // latest run alone. The delete and the insert share one transaction, which keeps the old
        // rows if the insert fails.
        dm.db.exec("delete from " + p + "a11");
        // every row as one JSON document, bound as one value: the server reads it column by
        // column through the table's own types
        std::string columns;
        // The same list serves the insert and the select, which keeps the two sides in step. A
        // column computed for a11 but absent from this list would be in the returned run but not
        // in the table.
        for (const char* c : kA11Columns) columns += std::string(columns.empty() ? "" : ", ") + c;
        const std::string json =
            RowsAsJson(f.a11, [](const Value& v) { return std::optional<std::string>(DeclarationValueText(v)); });
        dm.db.execParams("insert into " + p + "a11 (" + columns + ") select " + columns +
                             " from json_populate_recordset(null::" + p + "a11, $1::json)",
                         {json});
        std::string set;
        // The first two parameters are the month and the year used in the where clause, so the
        // first updated column is bound as $3. The number is taken from the size after the push,
        // which keeps the text and the values aligned.
        std::vector<Value> params;
        params.reserve(f.a12.size() + 2);
        params.emplace_back(in.luna);
        params.emplace_back(in.anul);
        for (const auto& [name, value] : f.a12) {
            if (name == "ln" || name == "an") continue;
            params.push_back(value);   // texts and nulls take the column's type
            set += (set.empty() ? "" : ", ") + name + " = $" + std::to_string(params.size());
        }
        dm.db.execParams("update " + p + "a12 set " + set + " where ln = $1 and an = $2", params);
        tx.commit();
    }
    // Computed values go over the stored ones, so columns set in this run win and the rest keep
    // what the database held.
    for (auto& [name, value] : f.a12) a12[name] = value;
    run.a11 = std::move(f.a11);
    run.a12 = std::move(a12);
    return run;
}

} // namespace

// The order of the steps matters: the month's rows are created before the transaction, the lock is
// taken before anything is read, and all input is checked before writeRun deletes the old rows. A
// refused value therefore leaves the previous declaration as it was.
PensionRun FillPensionAnnexes(rr::data::Tdm& dm, bool corrective, bool technical,
                              const std::function<void(const std::string&)>& progress)
{
    const std::string& p = dm.prefixSchema;
    const bool visitor = rr::data::IsVisitor(dm);
    PensionInputs in;
    in.luna = dm.lunaCurenta;
    in.anul = dm.anulCurent;
    in.corrective = corrective;
    in.technical = technical;
    in.corvela = dm.Corvela;
    in.halvik = dm.Halvik;
    in.progress = progress;

    if (!visitor) rr::declarations::d112::EnsureDeclarationMonthRows(dm, in.luna, in.anul);
    rr::data::Transaction tx(dm.db);
    // Both Fill functions use the same key, so two runs on the same schema wait for each other
    // instead of mixing their a11 rows. PostgreSQL releases this lock when the transaction ends.
    dm.db.execParams("select pg_advisory_xact_lock(hashtext($1))", {p + "declaratiepensii"});
    readCommon(dm, in);

    const rr::data::Result r = dm.db.exec(rr::data::BindText(rr::data::Textra_dm::kCalculCumulatSql, dm.binding()));
    // The order of these names must match the order in which the fields are read below, where k
    // simply counts upwards. Inserting a name in one place alone would shift the values after it
    // into the wrong fields.
    const char* const names[] = {"idpers",     "idsectie",   "cnp",        "nume",        "prenume",     "platestecas",
                                 "pensionar",  "grupamunca", "tipcadru",   "indcs",       "salbrut",     "suma_cma",
                                 "suma_cmr",   "suma_cmu",   "suma_cmru",  "suma_cml",    "participarelaprofit",
                                 "ajutordeces", "cas",       "plusbazacas", "ajutorunitate", "stimulente", "tichete_cadou",
                                 "tichete_cadou_salariati", "zile_st", "zilecmu", "zilecmbfunass", "zilecmfambp",
                                 "zilecmriscu", "orenemotivate", "oreinvoire", "orepezi", "orenorma", "zilecfs", "zilenel",
                                 "zile_crestere_copil", "zilecmneplatit"};
    int col[std::size(names)];
    // The column positions are looked up once, not for every person.
    for (std::size_t k = 0; k < std::size(names); ++k) col[k] = r.columnIndex(names[k]);
    in.rows.reserve(std::size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        PensionPayRow x;
        int k = 0;
        x.idpers = whole(decimal(r, i, col[k++]));
        x.idsectie = whole(decimal(r, i, col[k++]));
        x.cnp = text(r, i, col[k++]);
        x.nume = text(r, i, col[k++]);
        x.prenume = text(r, i, col[k++]);
        x.platestecas = rr::data::isBooleanTrueText(text(r, i, col[k++]));
        x.pensionar = rr::data::isBooleanTrueText(text(r, i, col[k++]));
        x.grupamunca = int(whole(decimal(r, i, col[k++])));
        x.tipcadru = int(whole(decimal(r, i, col[k++])));
        x.indcs = int(whole(decimal(r, i, col[k++])));
        for (Decimal* d : {&x.salbrut, &x.suma_cma, &x.suma_cmr, &x.suma_cmu, &x.suma_cmru, &x.suma_cml, &x.participarelaprofit,
                           &x.ajutordeces, &x.cas, &x.plusbazacas, &x.ajutorunitate, &x.stimulente, &x.tichete_cadou,
                           &x.tichete_cadou_salariati, &x.zile_st, &x.zilecmu, &x.zilecmbfunass, &x.zilecmfambp,
                           &x.zilecmriscu, &x.orenemotivate, &x.oreinvoire, &x.orepezi, &x.orenorma, &x.zilecfs, &x.zilenel,
                           &x.zile_crestere_copil, &x.zilecmneplatit})
            *d = decimal(r, i, col[k++]);
        // A blank personal code is allowed, and its column is later left out; one with anything
        // but digits stops the run and names the person.
        const std::string code = trim(x.cnp);
        if (!code.empty() && !allDigits(code))
            throw DbError("Codul numeric personal al salariatului " + x.nume + " " + x.prenume + " nu este un numar: '" +
                          code + "'");
        in.rows.push_back(std::move(x));
    }
    {
        const rr::data::Result s = dm.db.exec("select id, coalesce(tip, 0) from " + p + "sectii");
        for (int i = 0; i < s.rows(); ++i) in.sectionKinds[std::stoll(s.text(i, 0))] = int(whole(decimal(s, i, 1)));
        const rr::data::Result n = dm.db.exec("select id, orenormale from " + p + "personal");
        // People with a null norm are kept out of the map, so that ComputePension falls back to 8
        // hours for them. A null section kind, by contrast, is read as 0.
        for (int i = 0; i < n.rows(); ++i)
            if (!n.isNull(i, 1)) in.norms[std::stoll(n.text(i, 0))] = decimal(n, i, 1);
    }
    if (corrective) {
        const rr::data::Result x =
            dm.db.exec("select idpers, rectpensii, tipm, numevechi, cnpvechi from " + p + "rectificari where idpers is not null");
        for (int i = 0; i < x.rows(); ++i) {
            PensionRectification rec{boolean(x, i, "rectpensii"), trim(text(x, i, "tipm")), text(x, i, "numevechi"),
                                     trim(text(x, i, "cnpvechi"))};
            // The old code is checked only for people marked for pension correction, so a bad
            // value in an unused row does not block the run. If a person has several rows, the
            // last one read wins.
            if (rec.rectpensii && !rec.cnpvechi.empty() && !allDigits(rec.cnpvechi))
                throw DbError("Codul numeric personal anterior nu este un numar: '" + rec.cnpvechi + "'");
            in.rectifications[whole(decimal(x, i, "idpers"))] = rec;
        }
    }
    // sumait is an input to the contributions written back to this same row, so a writing run
    // locks the row until the commit. A visitor reads it without the lock, since nothing is
    // written.
    const rr::data::Result month = dm.db.execParams(
        "select sumait from " + p + "a12 where ln = $1 and an = $2 order by id limit 1" + (visitor ? "" : " for update"),
        {in.luna, in.anul});
    if (!month.empty()) in.sumait = decimal(month, 0, "sumait");

    PensionFigures f = ComputePension(in);
    return writeRun(dm, in, f, tx, visitor);
}

// Follows the same order of lock, reading, computing and writing as FillPensionAnnexes, and
// replaces the contents of a11 as well. The rows come from the server function calcul_stat_dda,
// limited to people with a contribution above zero, and the run is neither corrective nor
// technical.
PensionRun FillPensionAnnexesOtherIncome(rr::data::Tdm& dm, const std::function<void(const std::string&)>& progress)
{
    const std::string& p = dm.prefixSchema;
    const bool visitor = rr::data::IsVisitor(dm);
    PensionInputs in;
    in.luna = dm.lunaCurenta;
    in.anul = dm.anulCurent;
    in.progress = progress;
    if (!visitor) rr::declarations::d112::EnsureDeclarationMonthRows(dm, in.luna, in.anul);
    rr::data::Transaction tx(dm.db);
    dm.db.execParams("select pg_advisory_xact_lock(hashtext($1))", {p + "declaratiepensii"});
    readCommon(dm, in);
    const rr::data::Result r = dm.db.execParams(
        "select cas, baza, zile, tip, nume, prenume, cnp from " + p + "calcul_stat_dda($1, $2) where cas > 0", {in.luna, in.anul});
    for (int i = 0; i < r.rows(); ++i) {
        PensionOtherIncomeRow x;
        x.cas = decimal(r, i, "cas");
        x.baza = decimal(r, i, "baza");
        x.zile = decimal(r, i, "zile");
        x.tip = int(integer(r, i, "tip"));
        x.nume = text(r, i, "nume");
        x.prenume = text(r, i, "prenume");
        x.cnp = text(r, i, "cnp");
        const std::string code = trim(x.cnp);
        if (!code.empty() && !allDigits(code))
            throw DbError("Codul numeric personal al persoanei " + x.nume + " " + x.prenume + " nu este un numar: '" + code +
                          "'");
        in.otherIncome.push_back(std::move(x));
    }
    // The selected value is not used; the statement locks the month's row until writeRun commits.
    if (!visitor)
        dm.db.execParams("select 1 from " + p + "a12 where ln = $1 and an = $2 for update", {in.luna, in.anul});
    PensionFigures f = ComputePensionOtherIncome(in);
    return writeRun(dm, in, f, tx, visitor);
}

// ---------------------------------------------------------------- the files

void SavePensionFiles(const PensionRun& run, const std::string& templateFolder, const std::string& folder)
{
    // Same boundary as in employerIdentity: 13 characters or more means a personal code, which
    // belongs in cnpa.
    const bool personal = run.cui.size() >= 13;
    // The a11 rows of the run carry no cnpa, so it is filled in here for the file. The function
    // refers to personal and run by reference, which holds because the files are written before
    // this function returns.
    DeclarationFile one{(fs::path(templateFolder) / "a11.dbf").string(), "a11.dbf", run.a11, [&](Row& r) {
                            if (personal) {
                                r["cf"] = 0;
                                r["cnpa"] = run.cui;
                            } else {
                                r["cnpa"] = 0;
                            }
                        }, {}};
    // run.a12 includes every non-null column of the stored row, which is how these two keys come
    // to be in it.
    DeclarationFile two{(fs::path(templateFolder) / "a12.dbf").string(), "a12.dbf", {run.a12}, [](Row& r) {
                            // the first two columns of the table are none of the file's
                            r.erase("id");
                            r.erase("actualizat");
                        }, {}};
    WriteDeclarationFiles({one, two}, folder);
}

} // namespace rr::declarations::insurance
