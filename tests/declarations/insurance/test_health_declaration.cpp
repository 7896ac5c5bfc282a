// The health declaration: its arithmetic through tables of pay rows (the categories of annex
// 3a, the merge of the "S" rows, the certificates and their groups, the co-insured, the house
// sums, the employer's totals and what is recovered), then the run on the real server as a
// payroll clerk: the rows of the pay engine, the house sums written once, a failure half-way
// that leaves every table as it was, two workstations, the refusals, and the six files of a
// house read back by python3-dbfread and against golden files.

#include "declarations/insurance/HealthDeclaration.h"
#include "declarations/insurance/Rectifications.h"

#include "InsuranceTesting.h"

#include "support/CompanyFixture.h"
#include "support/DbfReadBack.h"
#include "support/Workstation.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace rr::declarations::insurance;
using rr::data::Date;
using rr::test::OpenCompany;
using rr::test::UserKind;
namespace fs = std::filesystem;

namespace {

// Reads a number whether the row holds it as an integer or as text. A missing column and a null
// both give -999 and another type gives -998, values that no test here expects, so a wrong column
// name makes the comparison fail with a telling number. Text that doesn't begin with a number
// makes stoll throw.
long long I(const Row& r, const char* c)
{
    const auto it = r.find(c);
    if (it == r.end() || it->second.isNull()) return -999;
    const auto& s = it->second.storage();
    if (auto* i = std::get_if<std::int64_t>(&s)) return *i;
    if (auto* t = std::get_if<std::string>(&s)) return std::stoll(*t);
    return -998;
}
std::string T(const Row& r, const char* c)
{
    const auto it = r.find(c);
    if (it == r.end() || it->second.isNull()) return "<none>";
    return it->second.toParamText().value_or("");
}
// The result of parse is dereferenced unchecked, so pass literals that are valid decimals.
rr::Decimal Dec(const char* t) { return *rr::Decimal::parse(t); }

// The CNP is eleven fixed digits and 10 + id, so id 1 gives 1800101000011. It keeps its 13 digits
// up to id 89. The contribution is passed in and not worked out from the gross pay, which lets a
// test choose the two independently.
HealthPayRow Pay(long long id, long long salbrut, long long cass, long long house = 1)
{
    HealthPayRow r;
    r.idpers = id;
    r.cnp = "18001010000" + std::to_string(10 + id);
    r.nume = "NUME" + std::to_string(id);
    r.prenume = "P";
    r.salbrut = salbrut;
    r.cass = cass;
    r.idcasaasigurari = house;
    r.dataangajarii = Date{2015, 3, 1};
    return r;
}

// The common starting point of the computation tests: 22 working days, a minimum wage of 600 and
// the three rates that the expected figures are worked out with. Changing a value here moves
// numbers in many tests, and in the golden files too, since GoldenRun() starts from it.
HealthInputs Month(int luna = 3, int anul = 2010)
{
    HealthInputs in;
    in.luna = luna;
    in.anul = anul;
    in.zilelucratoare = 22;
    in.procentcci = Dec("0.85");
    in.procentcassangajat = Dec("5.5");
    in.procentcassangajator = Dec("5.2");
    in.salminim = 600;
    in.company.numefirma = "ALFA";
    in.company.cui = " 123 ";
    in.company.registrucomertului = "J40/1234/2005";
    // The last two flags are the seat and whether the employees' contribution was paid. House 1
    // has both; house 2 is the unpaid one, where the paid column svl must come out as 0; house 3
    // bears the abbreviation "ot", which has a rule of its own for people with no income.
    HealthHouse cj{1, "CJ", true, true};
    HealthHouse b{2, "B", false, false};
    HealthHouse ot{3, "ot", false, true};
    in.houses = {cj, b, ot};
    return in;
}

// The categories in the order of the rows, so a comparison checks the order and the number of rows
// at once.
std::vector<std::string> Cats(const HealthFigures& f)
{
    std::vector<std::string> out;
    for (const Row& r : f.a3a) out.push_back(T(r, "cat"));
    return out;
}

using Cats_ = std::vector<std::string>;

} // namespace

// ---------------------------------------------------------------- annex 3a

TEST(HealthPersons, NotPayingLeavesNoTrace)
{
    // The person has everything that could leave a row or a sum: pay, leave days, a certificate
    // and a wife. One flag, platestecass, must keep all of it out, the employer's tallies and the
    // house's base included.
    HealthInputs in = Month();
    HealthPayRow r = Pay(1, 3000, 165);
    r.platestecass = false;
    r.zilecmu = 3;
    in.sections = {{1, {r}}};
    HealthCertificate c;
    c.cod = "01";
    c.nrzile = 3;
    in.certificates[1] = {c};
    in.coInsured[1] = {{1, true, "2800101000011", "SOTIE", "A"}};
    const HealthFigures f = ComputeHealth(in);
    EXPECT_TRUE(f.a3a.empty());
    EXPECT_TRUE(f.an1.empty());
    EXPECT_TRUE(f.a3b.empty());
    EXPECT_TRUE(f.cm2.empty());
    EXPECT_EQ(I(f.cm1, "caz_g1"), 0);
    EXPECT_EQ(I(f.cm1, "tot_sal_br"), 0);
    EXPECT_EQ(f.houses[0].sdla, 0);
}

TEST(HealthPersons, CategoriesByCase)
{
    // Income is gross pay less suma_cmu, so 500 and 500 give 0 and 400 and 500 give -100. An "S"
    // row needs income above 0, or at exactly 0 one of the exceptions listed: a contribution of
    // earlier months, departure in the declared month with the switch on, or house "ot" with leave
    // days. Leave, technical unemployment and accident days add a row of their own before it.
    // Sections of type 2 and 4 give a single "CT" row, leave or not.
    struct Case {
        const char* what;
        int tip;
        long long salbrut, suma_cmu, cassperantv, zilecmu, zile_st, zilecmfambp;
        std::optional<Date> left;
        bool pune;
        long long house;
        Cats_ cats;
    } cases[] = {
        {"administrator with leave: contract only", 4, 3000, 500, 0, 5, 0, 0, {}, false, 1, {"CT"}},
        {"indemnities: contract", 2, 3000, 0, 0, 0, 0, 0, {}, false, 1, {"CT"}},
        {"leave and income", 1, 3000, 500, 0, 5, 0, 0, {}, false, 1, {"CM", "S"}},
        {"technical unemployment and income", 1, 3000, 0, 0, 0, 2, 0, {}, false, 1, {"SS", "S"}},
        {"work accident days", 1, 3000, 0, 0, 0, 0, 2, {}, false, 1, {"AM", "S"}},
        {"income 0", 1, 500, 500, 0, 5, 0, 0, {}, false, 1, {"CM"}},
        {"income 0, contribution of earlier months", 1, 500, 500, 10, 5, 0, 0, {}, false, 1, {"CM", "S"}},
        {"income 0, left this month, switch on", 1, 0, 0, 0, 0, 0, 0, Date{2010, 3, 15}, true, 1, {"S"}},
        {"income 0, left this month, switch off", 1, 0, 0, 0, 0, 0, 0, Date{2010, 3, 15}, false, 1, {}},
        {"income 0, left an earlier month", 1, 0, 0, 0, 0, 0, 0, Date{2010, 2, 15}, true, 1, {}},
        {"income 0, left the same month a year before", 1, 0, 0, 0, 0, 0, 0, Date{2009, 3, 15}, true, 1, {}},
        {"income 0, house ot with leave days", 1, 500, 500, 0, 5, 0, 0, {}, false, 3, {"CM", "S"}},
        {"income 0, house ot without leave days", 1, 0, 0, 0, 0, 0, 0, {}, false, 3, {}},
        {"negative income", 1, 400, 500, 10, 5, 0, 0, {}, false, 1, {"CM"}},
    };
    for (const Case& c : cases) {
        // Month() is March 2010, so a departure on 15 March 2010 counts, while February 2010 and
        // March 2009 don't: both month and year are compared.
        HealthInputs in = Month();
        in.punePlecatiInZero = c.pune;
        HealthPayRow r = Pay(1, c.salbrut, 100, c.house);
        r.suma_cmu = c.suma_cmu;
        r.cassperantv = c.cassperantv;
        r.zilecmu = c.zilecmu;
        r.zile_st = c.zile_st;
        r.zilecmfambp = c.zilecmfambp;
        r.dataplecarii = c.left;
        in.sections = {{c.tip, {r}}};
        const HealthFigures f = ComputeHealth(in);
        EXPECT_EQ(Cats(f), c.cats) << c.what;
        // The contract list has its row in each of these cases, even where annex 3a has none.
        EXPECT_EQ(f.an1.size(), 1u) << c.what;
    }
}

TEST(HealthPersons, ContractRowAndPaidContribution)
{
    HealthInputs in = Month();
    HealthPayRow r = Pay(1, 3000, 165, 1);
    // cassperantv is added to what was paid and not to what is due: sdl stays 165 while svl is 165
    // + 7 = 172. At house 2 the paid column is 0 whatever is due.
    r.cassperantv = 7;
    HealthPayRow u = Pay(2, 3000, 165, 2);   // a house whose employees' contribution was not paid
    in.sections = {{3, {r, u}}};
    const HealthFigures f = ComputeHealth(in);
    ASSERT_EQ(f.a3a.size(), 2u);
    EXPECT_EQ(I(f.a3a[0], "sdl"), 165);
    EXPECT_EQ(I(f.a3a[0], "svl"), 172);
    EXPECT_EQ(I(f.a3a[1], "svl"), 0);
    // the university's outside staff is contract-like in a section of employees
    in.tipsalarizare = 3;
    // The sections hold copies of the rows, so the changed r has to be put in again below. The row
    // becomes "CT" with both tipcadru and tipsalarizare at 3; with tipsalarizare back at 0 the
    // same row is an ordinary "S".
    r.tipcadru = 3;
    in.sections = {{1, {r}}};
    EXPECT_EQ(Cats(ComputeHealth(in)), Cats_{"CT"});
    in.tipsalarizare = 0;
    EXPECT_EQ(Cats(ComputeHealth(in)), Cats_{"S"});
}

TEST(HealthPersons, OnePersonInTwoSections)
{
    HealthInputs in = Month();
    HealthPayRow a = Pay(1, 3000, 165, 1), b = Pay(1, 1000, 55, 1);
    // The blanks must not make a second person of him: the merge goes by the trimmed CNP and the
    // house, not by the text as typed. The sums are 165 + 55 = 220 due, and 3 more paid, 223. The
    // contract list isn't merged and keeps two rows.
    b.cnp = " " + a.cnp + " ";
    b.cassperantv = 3;
    in.sections = {{1, {a}}, {1, {b}}};
    HealthFigures f = ComputeHealth(in);
    ASSERT_EQ(f.a3a.size(), 1u);
    EXPECT_EQ(I(f.a3a[0], "sdl"), 220);
    EXPECT_EQ(I(f.a3a[0], "svl"), 223);
    EXPECT_EQ(f.an1.size(), 2u);
    // two houses: two rows
    in.sections[1].rows[0].idcasaasigurari = 2;
    f = ComputeHealth(in);
    ASSERT_EQ(f.a3a.size(), 2u);
    EXPECT_EQ(I(f.a3a[1], "idcasaasigurari"), 2);
    EXPECT_EQ(I(f.a3a[1], "svl"), 0);   // not paid at house 2
    // the leave rows are never merged
    in.sections[1].rows[0].idcasaasigurari = 1;
    // Both sections now have leave days at the same house. The second section's "S" still goes
    // into the first one's, so the expected order is the first section's two rows and then the
    // second's "CM" alone.
    in.sections[0].rows[0].zilecmu = 2;
    in.sections[1].rows[0].zilecmu = 2;
    f = ComputeHealth(in);
    EXPECT_EQ(Cats(f), (Cats_{"CM", "S", "CM"}));
}

TEST(HealthPersons, WorkAccidentContributionByPeriod)
{
    // The base changes with August 2008: 5.5 % of 600 is 33 before it, 5.5 % of 500 is 27.5 and
    // rounds to 28 from then on. January 2009 and December 2007 are there to catch a comparison of
    // the month without its year, as 1 is less than 8 and 12 is more.
    struct Case {
        int luna, anul;
        long long sdl;
    } cases[] = {{7, 2008, 33}, {8, 2008, 28}, {1, 2009, 28}, {12, 2007, 33}};
    for (const Case& c : cases) {
        HealthInputs in = Month(c.luna, c.anul);
        HealthPayRow r = Pay(1, 3000, 100);
        r.zilecmriscu = 2;
        r.suma_cmr = 500;
        r.suma_cmru = 100;
        in.sections = {{1, {r}}};
        const HealthFigures f = ComputeHealth(in);
        ASSERT_EQ(T(f.a3a[0], "cat"), "AM");
        EXPECT_EQ(I(f.a3a[0], "sdl"), c.sdl) << c.luna << "/" << c.anul;   // 5.5 % of 600 or of 500
        EXPECT_EQ(I(f.a3a[0], "svl"), c.sdl);
    }
}

TEST(HealthPersons, IncentivesEnterTheBaseFrom2008)
{
    for (int anul : {2007, 2008}) {
        HealthInputs in = Month(11, anul);
        // A minimum wage this high keeps the cap on the leave fund's base far away from the
        // figures tested, so the incentives alone make the difference between the two years.
        in.salminim = 100000;
        HealthPayRow r = Pay(1, 1000, 55);
        r.stimulente = 200;
        in.sections = {{1, {r}}};
        const HealthFigures f = ComputeHealth(in);
        // the house's base becomes its contribution: 5.2 % of 1000 or 1200
        EXPECT_EQ(f.houses[0].sdla, anul == 2007 ? 52 : 62) << anul;
        // the incentives are taken out of the leave fund's base until September 2008
        EXPECT_EQ(I(f.cm1, "tot_sal_br"), anul == 2007 ? 1000 : 1200) << anul;
        EXPECT_EQ(I(f.cm1, "tot_contri"), anul == 2007 ? 7 : 10) << anul;   // 0.85 % of 800 or 1200
    }
}

TEST(HealthPersons, RowColumnsAndTheHead)
{
    HealthInputs in = Month();
    in.signatory = std::make_pair(std::string("SEMNATAR"), std::string("ION"));
    HealthPayRow r = Pay(1, 3000, 165);
    // The departure lies after the declared month and is still written to pl. It doesn't have to
    // fall in March to appear in the row.
    r.dataplecarii = Date{2010, 4, 30};
    in.sections = {{1, {r}}};
    const HealthFigures f = ComputeHealth(in);
    const Row& a = f.a3a.at(0);
    EXPECT_EQ(I(a, "ln"), 3);
    EXPECT_EQ(I(a, "an"), 2010);
    EXPECT_EQ(T(a, "cf"), "123");
    EXPECT_EQ(T(a, "rj"), "J40");
    EXPECT_EQ(T(a, "rn"), "1234");
    EXPECT_EQ(T(a, "ra"), "2005");
    EXPECT_EQ(T(a, "cnp"), "1800101000011");
    EXPECT_EQ(T(a, "ang"), "2015-03-01");
    EXPECT_EQ(T(a, "pl"), "2010-04-30");
    EXPECT_EQ(T(a, "nrep"), "SEMNATAR");
    EXPECT_EQ(T(f.an1.at(0), "tip"), "0");
    EXPECT_EQ(T(f.an1.at(0), "nrep"), "SEMNATAR");
    // an empty register and no signatory
    in.company.registrucomertului = "";
    in.signatory.reset();
    const HealthFigures g = ComputeHealth(in);
    // The two lists treat what is missing differently. In annex 3a an empty register gives an
    // empty rj but a null number, and the absent signatory is null; in the contract list the
    // absent signatory is an empty text.
    EXPECT_EQ(T(g.a3a[0], "rj"), "");
    EXPECT_EQ(T(g.a3a[0], "rn"), "<none>");
    EXPECT_EQ(T(g.a3a[0], "nrep"), "<none>");
    EXPECT_EQ(T(g.an1[0], "nrep"), "");
}

TEST(HealthPersons, RegisterNumber)
{
    // The register is split at its slashes into three parts, and blanks around the number and the
    // year are dropped. A number 0 means none and becomes nullopt, while the year beside it is
    // kept. Other separators, a letter in the number, an empty year and a missing third part are
    // refused.
    EXPECT_EQ(SplitRegister("J40/1234/2005").rj, "J40");
    EXPECT_EQ(*SplitRegister("J40/ 1234 / 2005").rn, "1234");
    EXPECT_FALSE(SplitRegister("J40/0/2005").rn.has_value());
    EXPECT_EQ(*SplitRegister("J40/0/2005").ra, "2005");
    for (const char* bad : {"J40-1234-2005", "J40/12A/2005", "J40/1234/", "J40/1234"})
        EXPECT_THROW(SplitRegister(bad), rr::data::DbError) << bad;
}

// ---------------------------------------------------------------- certificates

namespace {
// The defaults leave the paid amounts at 0, so a test names just the figures it is about: zilecmu
// and sumacmu feed the columns tot_zi_pre and tot_sum, zilecma and sumacma the fund's columns. The
// number joins code and days to tell certificates apart. The average has three decimals on purpose
// to show where rounding to two takes place: the row keeps 123.456 and the file holds 123.46.
HealthCertificate Cert(const std::string& cod, long long nrzile, long long zilecmu = 0, long long sumacmu = 0,
                       long long zilecma = 0, long long sumacma = 0)
{
    HealthCertificate c;
    c.cod = cod;
    c.serie = "CCM";
    c.numar = cod + std::to_string(nrzile);
    c.nrzile = nrzile;
    c.zilecmu = zilecmu;
    c.sumacmu = sumacmu;
    c.zilecma = zilecma;
    c.sumacma = sumacma;
    c.medie = Dec("123.456");
    c.dela = Date{2010, 3, 1};
    return c;
}
} // namespace

TEST(HealthCertificates, GroupsNumberingAndCodesLeftOut)
{
    HealthInputs in = Month();
    HealthPayRow a = Pay(1, 3000, 165), b = Pay(2, 3000, 165);
    a.zilecmu = 5;
    a.zilenel = 3;
    in.sections = {{1, {a}}, {1, {b}}};
    // Codes 02, 03, 04, 10 and 11 aren't declared. They take no running number, so 08 stands third
    // in the list although it is the person's fourth certificate, and of the 13 certificates 8
    // remain. A code that belongs to no other group, such as 99, is counted in group 1.
    in.certificates[1] = {Cert("01", 5, 3, 300, 2, 200), Cert("03", 4), Cert("05", 2), Cert("08", 10, 0, 0, 10, 1000)};
    in.certificates[2] = {Cert("16", 1), Cert("07", 2, 0, 0, 2, 50), Cert("09", 3), Cert("15", 4), Cert("02", 1),
                          Cert("10", 1), Cert("11", 1), Cert("04", 1), Cert("99", 1)};
    const HealthFigures f = ComputeHealth(in);
    ASSERT_EQ(f.cm2.size(), 8u);
    for (std::size_t i = 0; i < f.cm2.size(); ++i) EXPECT_EQ(I(f.cm2[i], "nr_crt"), (long long)i + 1);
    EXPECT_EQ(T(f.cm2[2], "cod_indemn"), "08");
    // The days worked come from the pay row, not from the certificate: 22 working days less
    // zilenel 3 and zilecmu 5. Both certificates of the person therefore show 14, and the second
    // person, without leave in the pay row, shows 22.
    EXPECT_EQ(I(f.cm2[0], "tot_zi_luc"), 14);   // 22 - 3 - 5
    EXPECT_EQ(I(f.cm2[1], "tot_zi_luc"), 14);
    EXPECT_EQ(I(f.cm2[3], "tot_zi_luc"), 22);
    EXPECT_EQ(T(f.cm2[0], "nume_asig"), "NUME1 P");
    EXPECT_EQ(T(f.cm2[0], "cas_asig"), "CJ");
    EXPECT_EQ(T(f.cm2[0], "mzbci"), "123.456");
    EXPECT_EQ(T(f.cm2[0], "tip_rectif"), "");
    EXPECT_EQ(I(f.cm2[0], "tipd"), 0);
    EXPECT_EQ(I(f.cm1, "caz_g1"), 4);   // 01, 05, 16, 99
    // Days of the certificates in group 1: 5 + 2 + 1 + 1 = 9. The fund's total further down, 1250,
    // is 200 + 1000 + 50 over all groups.
    EXPECT_EQ(I(f.cm1, "zi_pre_g1"), 9);
    EXPECT_EQ(I(f.cm1, "caz_g2"), 1);
    EXPECT_EQ(I(f.cm1, "caz_g3"), 1);
    EXPECT_EQ(I(f.cm1, "caz_g4"), 1);
    EXPECT_EQ(I(f.cm1, "caz_g5"), 1);
    EXPECT_EQ(I(f.cm1, "fn_g3"), 1000);
    EXPECT_EQ(I(f.cm1, "zi_fn_g1"), 2);
    EXPECT_EQ(I(f.cm1, "fn_g1"), 200);
    EXPECT_EQ(I(f.cm1, "tot_zi_pre"), 3);
    EXPECT_EQ(I(f.cm1, "tot_sum"), 300);
    EXPECT_EQ(I(f.cm1, "tot_cuant_"), 1250);
    // more leave days than working days give 0
    in.sections[0].rows[0].zilecmu = 30;
    EXPECT_EQ(I(ComputeHealth(in).cm2[0], "tot_zi_luc"), 0);
}

TEST(HealthCertificates, CorrectiveRun)
{
    HealthInputs in = Month();
    in.corrective = true;
    HealthPayRow a = Pay(1, 3000, 165), b = Pay(2, 3000, 165), c = Pay(3, 3000, 165);
    in.sections = {{1, {a, b, c}}};
    // The day counts differ from each other so that the sum tells which certificates were tallied:
    // all seven give 58, and the expected 51 can only mean that the 7 days of the "S" are left
    // out.
    HealthCertificate m = Cert("01", 5), s = Cert("01", 7), k = Cert("01", 2), e = Cert("01", 3), unmarked = Cert("01", 11);
    m.rectificare = s.rectificare = k.rectificare = e.rectificare = true;
    m.tipm = "M";
    s.tipm = "S";
    k.tipm = "C";
    e.tipm = "";
    in.certificates[1] = {m, s, k, e, unmarked};
    in.certificates[2] = {Cert("01", 13)};   // the person has no rectification: tallied, not listed
    HealthCertificate flaggedWithout = Cert("01", 17);
    flaggedWithout.rectificare = true;
    in.certificates[3] = {flaggedWithout};   // the person's leaves are not to rectify
    // The list and the tallies follow different rules in a corrective run. A certificate is listed
    // if it is marked itself and its person is entered here with true; person 2 isn't entered and
    // person 3 is entered with false. The tallies look at neither and drop just the "S".
    in.rectconcedii = {{1, true}, {3, false}};
    // An abbreviation other than "DJ", so the first half shows the types as typed in the
    // certificates.
    in.houses[0].abreviere = "AB";
    HealthFigures f = ComputeHealth(in);
    ASSERT_EQ(f.cm2.size(), 4u);
    EXPECT_EQ(T(f.cm2[0], "tip_rectif"), "M");
    EXPECT_EQ(T(f.cm2[1], "tip_rectif"), "S");
    EXPECT_EQ(T(f.cm2[2], "tip_rectif"), "C");
    EXPECT_EQ(T(f.cm2[3], "tip_rectif"), "");
    for (const Row& r : f.cm2) EXPECT_EQ(I(r, "tipd"), 1);
    EXPECT_EQ(I(f.cm1, "tipd"), 1);
    EXPECT_EQ(I(f.cm1, "caz_g1"), 6);   // all but the "S"
    EXPECT_EQ(I(f.cm1, "zi_pre_g1"), 5 + 2 + 3 + 11 + 13 + 17);
    // the seat's house "DJ": "C" and empty become "M"
    in.houses[0].abreviere = "DJ";
    f = ComputeHealth(in);
    EXPECT_EQ(T(f.cm2[2], "tip_rectif"), "M");
    EXPECT_EQ(T(f.cm2[3], "tip_rectif"), "M");
    EXPECT_EQ(T(f.cm2[1], "tip_rectif"), "S");
    EXPECT_EQ(T(f.cm1, "adr_jud"), "DJ");
    EXPECT_EQ(T(f.cm1, "cas_ang"), "DJ");
}

// ---------------------------------------------------------------- co-insured and social aid

TEST(HealthCoInsured, DependantsOfEmployeesAndBeneficiaries)
{
    HealthInputs in = Month();
    // For employees the mark matters for the wife and the parent, who are listed with true and
    // left out with false. Children don't need it: the one with false appears in the contract list
    // as well. Annex 3b has no children of employees, so a section gives two rows there (S and P)
    // and four in the contract list, and two sections give 4 and 8.
    in.coInsured[1] = {{1, true, "2800101000011", "SOTIE", "A"},
                       {2, false, "5100101000011", "COPIL", "B"},
                       {2, true, "5100101000012", "COPIL", "C"},
                       {0, true, "", "MAMA", "D"},
                       {1, false, "2800101000013", "NEMARCAT", "E"},
                       {0, false, "2800101000014", "ALTUL", "F"}};
    // paid in two sections: listed once per section
    in.sections = {{1, {Pay(1, 3000, 165)}}, {1, {Pay(1, 1000, 55)}}};
    HealthFigures f = ComputeHealth(in);
    ASSERT_EQ(f.a3b.size(), 4u);
    EXPECT_EQ(T(f.a3b[0], "numec"), "SOTIE");
    EXPECT_EQ(T(f.a3b[0], "tipc"), "S");
    EXPECT_EQ(T(f.a3b[0], "cnpc"), "2800101000011");
    EXPECT_EQ(T(f.a3b[0], "cnp"), "1800101000011");
    EXPECT_EQ(T(f.a3b[1], "tipc"), "P");
    // A dependant without a CNP is still declared, with null and not an empty text.
    EXPECT_EQ(T(f.a3b[1], "cnpc"), "<none>");
    ASSERT_EQ(f.an2.size(), 8u);
    EXPECT_EQ(T(f.an2[0], "tipc"), "S");
    EXPECT_EQ(T(f.an2[1], "tipc"), "C");
    EXPECT_EQ(T(f.an2[1], "numec"), "COPIL");
    EXPECT_EQ(T(f.an2[2], "tipc"), "C");
    EXPECT_EQ(T(f.an2[3], "tipc"), "P");
    EXPECT_EQ(T(f.an2[3], "tip"), "0");
    // a person without a row of annex 3a lists no dependants
    in.sections = {{1, {Pay(1, 0, 0)}}};
    f = ComputeHealth(in);
    EXPECT_TRUE(f.a3b.empty());
    EXPECT_TRUE(f.an2.empty());
    // the beneficiaries: "TAS" rows, every dependant in annex 3b, none in the list
    in.sections.clear();
    // The second number is the house and the third the contribution due. Person 7 is at house 2,
    // which didn't pay, so 40 is due and 0 paid; person 8 is at house 1 with 30 for both.
    in.socialAid = {{7, 2, 40, "BENEFICIAR", "X", "1700101000011", Date{2020, 1, 1}},
                    {8, 1, 30, "ALT", "Y", "", std::nullopt}};
    // Beneficiaries have a map of their own for their dependants, apart from that of the
    // employees. The rules differ too: the mark isn't looked at, and a child goes into annex 3b as
    // P, where an employee's child is C in the contract list.
    in.socialCoInsured[7] = {{2, false, "5100101000099", "FIU", "Z"}, {1, false, "", "SOTIA", "W"}, {0, false, "", "MAMA", "V"}};
    f = ComputeHealth(in);
    ASSERT_EQ(f.a3a.size(), 2u);
    EXPECT_EQ(T(f.a3a[0], "cat"), "TAS");
    EXPECT_EQ(I(f.a3a[0], "sdl"), 40);
    EXPECT_EQ(I(f.a3a[0], "svl"), 0);   // house 2: not paid
    EXPECT_EQ(I(f.a3a[1], "svl"), 30);
    EXPECT_EQ(T(f.a3a[0], "pl"), "<none>");
    ASSERT_EQ(f.a3b.size(), 3u);
    EXPECT_EQ(T(f.a3b[0], "tipc"), "P");
    EXPECT_EQ(T(f.a3b[1], "tipc"), "S");
    EXPECT_EQ(I(f.a3b[0], "idcasaasigurari"), 2);
    EXPECT_TRUE(f.an2.empty());
    EXPECT_EQ(f.houses[1].sdl_asig, 40);
    EXPECT_EQ(f.houses[1].svt_asig, 0);
    EXPECT_EQ(f.houses[0].svt_asig, 30);
}

// ---------------------------------------------------------------- totals

TEST(HealthTotals, Recovery)
{
    // The contribution less the indemnities decides the case. With 1000 and 400, 600 is left: an
    // earlier claim of 250 is set off whole and 350 remains to be paid; a claim of 900 uses up the
    // 600 and 300 stays to be recovered. With 400 and 1000 nothing can be set off, so the
    // shortfall of 600 joins the claim of 250 and gives 850. Equal amounts leave the claim as it
    // was.
    struct Case {
        long long fond, cuant, anter, compensat, virat, recup;
    } cases[] = {{1000, 400, 250, 250, 350, 0}, {1000, 400, 900, 600, 0, 300}, {400, 1000, 250, 0, 0, 850},
                 {700, 700, 250, 0, 0, 250}, {700, 700, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        const HealthRecovery r = ComputeRecovery(c.fond, c.cuant, c.anter);
        EXPECT_EQ(r.compensat, c.compensat) << c.fond << "/" << c.cuant << "/" << c.anter;
        EXPECT_EQ(r.tot_virat, c.virat) << c.fond << "/" << c.cuant << "/" << c.anter;
        EXPECT_EQ(r.tot_recup, c.recup) << c.fond << "/" << c.cuant << "/" << c.anter;
    }
    // through the run: the fund's contribution against the indemnities and the amount typed
    HealthInputs in = Month();
    // With the 600 of Month() the cap would cut the single person's 117648 far below what the 1000
    // needs, so the minimum wage is raised. 0.85 % of 117648 is 1000.008.
    in.salminim = 100000;
    in.totAnter = 250;
    in.sections = {{1, {Pay(1, 117648, 0)}}};   // 0.85 % gives 1000
    in.certificates[1] = {Cert("01", 2, 0, 0, 2, 400)};
    const HealthFigures f = ComputeHealth(in);
    EXPECT_EQ(f.fondContr, 1000);
    EXPECT_EQ(f.totCuant, 400);
    EXPECT_EQ(I(f.cm1, "compensat"), 250);
    EXPECT_EQ(I(f.cm1, "tot_virat"), 350);
    EXPECT_EQ(I(f.cm1, "tot_recup"), 0);
    EXPECT_EQ(I(f.cm1, "tot_anter"), 250);
}

TEST(HealthTotals, ContributionBaseRoundingAndCap)
{
    // The cap shows in the third case: four people at 30000 make 120000, but 12 x 2000 x 4 = 96000
    // is the most that counts, and 0.85 % of it is 816. A minimum wage of 0 makes the cap 0 as
    // well. A contribution that would round to 0 on a base above 0 becomes 1, while a base of 0
    // stays at 0. In the last case 8.5 rounds up to 9.
    struct Case {
        long long salbrut, salminim;
        int persons;
        long long totSalBr, totContri;
    } cases[] = {{3, 1000, 1, 3, 1}, {0, 1000, 1, 0, 0}, {30000, 2000, 4, 96000, 816}, {5000, 0, 1, 0, 0},
                 {1000, 2000, 1, 1000, 9}};
    for (const Case& c : cases) {
        HealthInputs in = Month();
        in.salminim = c.salminim;
        std::vector<HealthPayRow> rows;
        for (int i = 1; i <= c.persons; ++i) rows.push_back(Pay(i, c.salbrut, 0));
        in.sections = {{1, rows}};
        const HealthFigures f = ComputeHealth(in);
        EXPECT_EQ(I(f.cm1, "tot_sal_br"), c.totSalBr) << c.salbrut << "/" << c.salminim;
        EXPECT_EQ(I(f.cm1, "tot_contri"), c.totContri) << c.salbrut << "/" << c.salminim;
    }
    EXPECT_EQ(HealthPercent(3, Dec("0.85")), 0);   // the run makes it 1
    EXPECT_EQ(HealthPercent(1000, Dec("6.5")), 65);
    EXPECT_EQ(HealthPercent(10, Dec("5")), 1);      // 0.5 rounds up
}

TEST(HealthTotals, ExclusionsFromTheLeaveFundsBase)
{
    HealthInputs in = Month();
    in.salminim = 100000;
    // Three people, one for each way out of the base: a collaborator in a section of type 2, a
    // contract of type 5, and an employee of whose 4000 the accident pay of 300 and the profit
    // share of 500 are taken off.
    HealthPayRow collab = Pay(1, 1000, 0), c5 = Pay(2, 2000, 0), emp = Pay(3, 4000, 0);
    c5.tip_contract = 5;
    emp.participarelaprofit = 500;
    emp.suma_cmr = 300;
    in.sections = {{2, {collab}}, {1, {c5, emp}}};
    HealthFigures f = ComputeHealth(in);
    EXPECT_EQ(I(f.cm1, "tot_sal_br"), 1000 + 4000 - 300 - 500);   // contract 5 always out
    EXPECT_EQ(I(f.cm1, "faambp"), 300);
    // 0.85 % of the 300 is 2.55, rounded to 3.
    EXPECT_EQ(I(f.cm1, "c_faambp"), 3);
    in.ccifaracolaboratori = true;
    f = ComputeHealth(in);
    // Without the collaborator's 1000 the sum falls from 4200 to 3200. The other switch,
    // sanatatefaracodcivil, leads to the same 3200 below; the first is turned off before it so
    // that each is seen to work alone.
    EXPECT_EQ(I(f.cm1, "tot_sal_br"), 3200);
    in.ccifaracolaboratori = false;
    in.sanatatefaracodcivil = true;
    in.sanatate_profit = true;   // the profit share stays in each base, and is taken out here
    f = ComputeHealth(in);
    EXPECT_EQ(I(f.cm1, "tot_sal_br"), 4000 - 300 - 500);
    // before August 2007 no FAAMBP columns
    in = Month(7, 2007);
    in.sections = {{1, {emp}}};
    f = ComputeHealth(in);
    // The two columns are null for July 2007, not 0, although the employee has 300 of accident
    // pay.
    EXPECT_EQ(T(f.cm1, "faambp"), "<none>");
    EXPECT_EQ(T(f.cm1, "c_faambp"), "<none>");
}

TEST(HealthTotals, PayDay)
{
    // The last argument says whether pay falls in the month itself; otherwise it falls in the next
    // one, and December 2021 runs over into January 2022. A day the month doesn't have gives no
    // date and isn't moved to the last day: 31 for March paid in April, 29 February 2023, and day
    // 0.
    EXPECT_EQ(PayDay(3, 2009, 31, false), std::nullopt);
    EXPECT_EQ(PayDay(12, 2021, 10, false), (Date{2022, 1, 10}));
    EXPECT_EQ(PayDay(3, 2009, 31, true), (Date{2009, 3, 31}));
    EXPECT_EQ(PayDay(2, 2024, 29, true), (Date{2024, 2, 29}));
    EXPECT_EQ(PayDay(2, 2023, 29, true), std::nullopt);
    EXPECT_EQ(PayDay(5, 2023, 0, true), std::nullopt);
    HealthInputs in = Month(3, 2009);
    in.company.ziualichidarii = 31;
    EXPECT_EQ(T(ComputeHealth(in).cm1, "data_lichi"), "<none>");
    in.company.lichidareainluna = true;
    EXPECT_EQ(T(ComputeHealth(in).cm1, "data_lichi"), "2009-03-31");
}

TEST(HealthTotals, HouseSumsAndAnnex3c)
{
    HealthInputs in = Month();
    // sdta and svta are amounts of earlier months kept with the house. Annex 3c adds them to the
    // month's own sums, 156 + 11 = 167 due and 156 + 7 = 163 paid, while the house's own sdla and
    // svla stay at 156. House 3 gets just such an amount, to show that a house without people has
    // its row too.
    in.houses[0].sdta = 11;
    in.houses[0].svta = 7;
    in.houses[2].sdta = 5;
    HealthPayRow a = Pay(1, 2000, 110, 1), b = Pay(2, 1000, 55, 1);
    a.cassperantv = 4;
    in.sections = {{1, {a, b}}};
    HealthFigures f = ComputeHealth(in);
    EXPECT_EQ(f.houses[0].sdla, 156);   // 5.2 % of 3000
    EXPECT_EQ(f.houses[0].svla, 156);
    EXPECT_EQ(f.houses[0].sdl_asig, 165);
    // 110 + 55 due, and the 4 of earlier months on top of what was paid.
    EXPECT_EQ(f.houses[0].svt_asig, 169);
    ASSERT_EQ(f.a3c.size(), 3u);
    EXPECT_EQ(T(f.a3c[0], "cas_asig"), "CJ");
    EXPECT_EQ(I(f.a3c[0], "sdla"), 167);
    EXPECT_EQ(I(f.a3c[0], "svta"), 163);
    EXPECT_EQ(I(f.a3c[0], "sdl_asig"), 165);
    EXPECT_EQ(I(f.a3c[0], "svt_asig"), 169);
    // a house no person uses: its own earlier amounts, nothing of the month
    EXPECT_EQ(I(f.a3c[2], "sdla"), 5);
    EXPECT_EQ(I(f.a3c[2], "sdl_asig"), 0);
    EXPECT_EQ(I(f.a3c[2], "svt_asig"), 0);
    // a recomputation keeps the sums the clerk typed (already contributions)
    in.recomputeHouseTotals = false;
    in.houses[0].sdla = 500;
    in.houses[0].svla = 400;
    // A 1 that can't come from the rows: the house must keep it, while annex 3c must show the 165
    // summed from annex 3a. The employer's sums go the other way and are built on the typed
    // values, 500 + 11 and 400 + 7.
    in.houses[0].sdl_asig = 1;
    f = ComputeHealth(in);
    EXPECT_EQ(f.houses[0].sdla, 500);
    EXPECT_EQ(f.houses[0].sdl_asig, 1);
    EXPECT_EQ(I(f.a3c[0], "sdla"), 511);
    EXPECT_EQ(I(f.a3c[0], "svta"), 407);
    EXPECT_EQ(I(f.a3c[0], "sdl_asig"), 165);   // from annex 3a
}

TEST(HealthTotals, EmployerRow)
{
    // No sections at all: the employer's row is made even when nobody is paid. The abbreviation of
    // the seat's house fills both cas_ang and adr_jud, and the staff count is passed in, not
    // counted from the rows.
    HealthInputs in = Month();
    in.staffCount = 17;
    in.company.localitate = "CLUJ";
    in.company.sector = 3;
    in.company.c1 = "RO49AAAA1B31007593840000";
    const HealthFigures f = ComputeHealth(in);
    EXPECT_EQ(T(f.cm1, "cas_ang"), "CJ");
    EXPECT_EQ(T(f.cm1, "adr_jud"), "CJ");
    EXPECT_EQ(I(f.cm1, "nr_angaj"), 17);
    EXPECT_EQ(T(f.cm1, "reg_com"), "J40/1234/2005");
    EXPECT_EQ(T(f.cm1, "den_ang"), "ALFA");
    EXPECT_EQ(T(f.cm1, "adr_loc"), "CLUJ");
    EXPECT_EQ(I(f.cm1, "adr_sect"), 3);
    EXPECT_EQ(T(f.cm1, "c1"), "RO49AAAA1B31007593840000");
    EXPECT_EQ(I(f.cm1, "tipd"), 0);
}

// ---------------------------------------------------------------- refusals

TEST(HealthRefusals, BeforeAnythingIsBuilt)
{
    const auto message = [](const HealthInputs& in) {
        try {
            ComputeHealth(in);
        } catch (const rr::data::DbError& e) {
            return std::string(e.what());
        }
        return std::string("<none>");
    };
    HealthInputs in = Month();
    // Houses 9 and 8 don't exist. An employee and a beneficiary are both affected, and one message
    // must name the two, so that the clerk sees everyone concerned at once. Person 2, at a known
    // house, isn't named.
    in.sections = {{1, {Pay(1, 1000, 55, 9), Pay(2, 1000, 55, 1)}}};
    in.socialAid = {{7, 8, 40, "BENEFICIAR", "X", "", std::nullopt}};
    EXPECT_NE(message(in).find("NUME1 P, BENEFICIAR X"), std::string::npos) << message(in);
    in.sections[0].rows[0].idcasaasigurari = 1;
    in.socialAid[0].idcasaasigurari = 1;
    EXPECT_EQ(message(in), "<none>");
    in.houses[0].sediu = false;
    EXPECT_NE(message(in).find("sediu"), std::string::npos);
    in.houses[0].sediu = true;
    // A CNP with a letter in it is refused with the person's name and the text itself. An empty
    // one, set a few lines below, is accepted.
    in.sections[0].rows[1].cnp = "18001A1";
    EXPECT_NE(message(in).find("NUME2 P"), std::string::npos);
    EXPECT_NE(message(in).find("18001A1"), std::string::npos);
    in.sections[0].rows[1].cnp = "";
    in.certificates[2] = {Cert("1X", 3)};
    EXPECT_NE(message(in).find("1X"), std::string::npos);
    in.certificates[2] = {Cert("03", 3)};   // not declared: never read
    EXPECT_EQ(message(in), "<none>");
    // The last part has the letter O where a zero belongs, hard to see on a screen; the message
    // therefore quotes the register as typed.
    in.company.registrucomertului = "J40/12/20O5";
    EXPECT_NE(message(in).find("J40/12/20O5"), std::string::npos);
    // a person who does not pay is not declared, whatever their house
    in.company.registrucomertului = "";
    in.sections[0].rows[0].idcasaasigurari = 99;
    in.sections[0].rows[0].platestecass = false;
    EXPECT_EQ(message(in), "<none>");
}

// ---------------------------------------------------------------- the files

TEST(HealthFiles, NamesOfTheSixFiles)
{
    // The middle part is month and year with two digits each, so March 2009 gives 0309 and
    // December 2021 gives 1221. The order of the names is fixed as well, since the whole list is
    // compared. Text that would change the folder or leave the name without a cui is refused.
    EXPECT_EQ(HealthFileNames(3, 2009, "123"),
              (std::vector<std::string>{"1a_0309_123.dbf", "1b_0309_123.dbf", "1c_0309_123.dbf", "a1_0309_123.dbf",
                                        "a2_0309_123.dbf", "pl_0309_123.dbf"}));
    EXPECT_EQ(HealthFileNames(12, 2021, "RO9")[0], "1a_1221_RO9.dbf");
    for (const char* bad : {"12/3", "12\\3", "..", "a..b", ""})
        EXPECT_THROW(HealthFileNames(3, 2009, bad), rr::data::DbError) << bad;
}

namespace {

using rr::test::insurance::Bytes;
using rr::test::insurance::Templates;
// Empties the folder of the same name before making it again, so files of an earlier call can't be
// counted among the new ones. The process id keeps test programs that run side by side apart.
fs::path Fresh(const std::string& name)
{
    const fs::path out = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    return out;
}

// A run of two houses made by the computation, as the golden files hold it.
HealthRun GoldenRun()
{
    // The golden files hold the result of these inputs, so a change here needs new golden files.
    // Persons 1 and 3 are at house 1 and person 2 at house 2. Person 3 has leave and income and
    // gives two rows, which makes three rows for house 1.
    HealthInputs in = Month(3, 2009);
    in.signatory = std::make_pair(std::string("IONESCU"), std::string("ANA"));
    in.company.localitate = "CLUJ-NAPOCA";
    // Ş and the Ș of the first name below are two different characters. The file has one form for
    // both, the cedilla, so this text comes back unchanged and the name doesn't.
    in.company.strada = "Str. Ştefan cel Mare";
    in.company.ziualichidarii = 10;
    in.company.c1 = "RO49AAAA1B31007593840000";
    in.staffCount = 3;
    HealthPayRow a = Pay(1, 3000, 165, 1), b = Pay(2, 2000, 110, 2), c = Pay(3, 1500, 83, 1);
    a.nume = "POPESCU";
    a.prenume = "ȘTEFAN";
    c.zilecmu = 3;
    c.suma_cmu = 150;
    in.sections = {{1, {a, b, c}}};
    in.coInsured[1] = {{1, true, "2800101000011", "POPESCU", "MARIA"}};
    HealthCertificate k = Cert("01", 3, 3, 150);
    k.data_acord = Date{2009, 3, 2};
    k.panala = Date{2009, 3, 3};
    in.certificates[3] = {k};
    HealthRun run;
    run.luna = 3;
    run.anul = 2009;
    run.cui = "123";
    run.figures = ComputeHealth(in);
    // The payment orders aren't part of the computation and are put into the run by hand. The
    // types match what the file needs: text, date and decimal. Year, month and cui aren't given
    // here; the file's own columns for them are filled from the run.
    run.orders = {{{"nrop", std::string("12")}, {"dataop", Date{2009, 4, 10}}, {"valop", Dec("165.50")}, {"tippl", std::string("CA")}},
                  {{"nrop", std::string("13")}, {"dataop", Date{2009, 4, 11}}, {"valop", Dec("311")}, {"tippl", std::string("CIM")}}};
    return run;
}

} // namespace

TEST(HealthFiles, GoldenFilesOfOneHouseByteForByteTheDateExcepted)
{
    const HealthRun run = GoldenRun();
    const fs::path out = Fresh("golden_sanatate");
    SaveHealthFiles(run, 1, Templates(), out.string());
    const fs::path golden = fs::path(RIRADUR_SOURCE_DIR) / "tests" / "declarations" / "insurance" / "golden";
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    for (const std::string& name : HealthFileNames(3, 2009, "123")) {
        std::string made = Bytes(out / name);
        ASSERT_GT(made.size(), 4u) << name;
        EXPECT_EQ(int((unsigned char)made[1]) + 1900, int(today.year())) << name;
        // The three bytes after the first are the date of writing. They are zeroed here and in the
        // golden files, so the comparison doesn't depend on the day; the year was checked just
        // before.
        made.replace(1, 3, std::string(3, '\0'));
        // Writes the golden file from the result just made, so the check below can't fail in such
        // a run. The changed golden files have to be looked at before they are kept.
        if (std::getenv("RIRADUR_WRITE_GOLDEN")) std::ofstream(golden / name, std::ios::binary) << made;
        EXPECT_EQ(made, Bytes(golden / name)) << name;
    }
    // read back by an independent reader
    const auto a = rr::test::ReadDbfFile(out / "1a_0309_123.dbf");
    // Annexes 3a and 3b are cut to the house that is saved, while 1c lists all houses and a1 holds
    // the employer as a whole. The first row is person 1's and the second is the "CM" of person 3,
    // whose "S" comes last.
    ASSERT_EQ(a.records.size(), 3u);   // house 1's rows only
    EXPECT_EQ(a.fields.front(), "LN:N:2");
    EXPECT_EQ(a.records[0].at("NUME"), "POPESCU");
    EXPECT_EQ(a.records[0].at("PRENUME"), "ŞTEFAN");   // the code page's cedilla form
    EXPECT_EQ(a.records[0].at("CNP"), "1800101000011");
    EXPECT_EQ(a.records[0].at("CAT"), "S");
    EXPECT_EQ(a.records[0].at("SDL"), "165");
    EXPECT_EQ(a.records[0].at("ANG"), "2015-03-01");
    EXPECT_EQ(a.records[0].at("PL"), "");
    EXPECT_EQ(a.records[0].at("RJ"), "J40");
    EXPECT_EQ(a.records[0].at("RN"), "1234");
    EXPECT_EQ(a.records[0].at("NREP"), "IONESCU");
    EXPECT_EQ(a.records[1].at("CAT"), "CM");
    const auto b = rr::test::ReadDbfFile(out / "1b_0309_123.dbf");
    ASSERT_EQ(b.records.size(), 1u);
    EXPECT_EQ(b.records[0].at("CNPC"), "2800101000011");
    EXPECT_EQ(b.records[0].at("TIPC"), "S");
    const auto c = rr::test::ReadDbfFile(out / "1c_0309_123.dbf");
    ASSERT_EQ(c.records.size(), 3u);   // every house
    EXPECT_EQ(c.records[0].at("CAS_ASIG"), "CJ");
    // 165 of person 1 and 83 of person 3. Person 2's 110 belongs to house 2.
    EXPECT_EQ(c.records[0].at("SDL_ASIG"), "248");
    EXPECT_EQ(c.records[1].at("CAS_ASIG"), "B");
    const auto one = rr::test::ReadDbfFile(out / "a1_0309_123.dbf");
    ASSERT_EQ(one.records.size(), 1u);
    ASSERT_EQ(one.fields.size(), 58u);
    EXPECT_EQ(one.fields[7], "NR_ANGAJ:N:6");   // positions 8 to 38: the staff count to compensat
    EXPECT_EQ(one.fields[37], "COMPENSAT:N:12");
    EXPECT_EQ(one.records[0].at("NR_ANGAJ"), "3");
    EXPECT_EQ(one.records[0].at("CAZ_G1"), "1");
    EXPECT_EQ(one.records[0].at("TOT_SUM"), "150");
    EXPECT_EQ(one.records[0].at("DATA_LICHI"), "2009-04-10");
    EXPECT_EQ(one.records[0].at("ADR_STR"), "Str. Ştefan cel Mare");
    EXPECT_EQ(one.records[0].at("TOT_SAL_BR"), T(run.figures.cm1, "tot_sal_br"));
    const auto two = rr::test::ReadDbfFile(out / "a2_0309_123.dbf");
    ASSERT_EQ(two.records.size(), 1u);
    EXPECT_EQ(two.records[0].at("NR_CRT"), "1");
    // Rounded to the field's two decimals from the 123.456 that Cert() puts in.
    EXPECT_EQ(two.records[0].at("MZBCI"), "123.46");
    EXPECT_EQ(two.records[0].at("NUME_ASIG"), "NUME3 P");
    EXPECT_EQ(two.records[0].at("DATA_SF"), "2009-03-03");
    // 22 working days less the three of leave.
    EXPECT_EQ(two.records[0].at("TOT_ZI_LUC"), "19");
    const auto pl = rr::test::ReadDbfFile(out / "pl_0309_123.dbf");
    // The whole structure is compared, with name, type and width of each field in order, because a
    // reader of the file depends on all of them.
    const std::vector<std::string> plFields{"NROP:C:10", "DATAOP:D:8", "VALOP:N:12", "TIPPL:C:3",
                                            "AN:N:4",    "LN:N:2",     "CUI:C:13"};
    EXPECT_EQ(pl.fields, plFields);
    ASSERT_EQ(pl.records.size(), 2u);
    EXPECT_EQ(pl.records[0].at("NROP"), "12");
    EXPECT_EQ(pl.records[0].at("TIPPL"), "CA");
    // The reader returns a number, so the last zero of 165.50 is gone.
    EXPECT_EQ(pl.records[0].at("VALOP"), "165.5");
    EXPECT_EQ(pl.records[1].at("DATAOP"), "2009-04-11");
    EXPECT_EQ(pl.records[1].at("AN"), "2009");
    EXPECT_EQ(pl.records[1].at("LN"), "3");
    EXPECT_EQ(pl.records[1].at("CUI"), "123");
    fs::remove_all(out);
}

TEST(HealthFiles, AHouseWithoutPersonsSavingTwiceAndARefusedField)
{
    HealthRun run = GoldenRun();
    const fs::path out = Fresh("sanatate_casa");
    SaveHealthFiles(run, 3, Templates(), out.string());   // house "ot": no one
    EXPECT_TRUE(rr::test::ReadDbfFile(out / "1a_0309_123.dbf").records.empty());
    EXPECT_TRUE(rr::test::ReadDbfFile(out / "1b_0309_123.dbf").records.empty());
    // These two stay filled for a house without people: 1c has a row for each of the three houses,
    // and a2 lists the certificates of the employer whatever house is saved.
    EXPECT_EQ(rr::test::ReadDbfFile(out / "1c_0309_123.dbf").records.size(), 3u);
    EXPECT_EQ(rr::test::ReadDbfFile(out / "a2_0309_123.dbf").records.size(), 1u);
    // saving again replaces the six files
    SaveHealthFiles(run, 1, Templates(), out.string());
    EXPECT_EQ(rr::test::ReadDbfFile(out / "1a_0309_123.dbf").records.size(), 3u);
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) (void)e, ++files;
    EXPECT_EQ(files, 6);
    // an a2 field that cannot be filled stops the save and the old files stay
    const std::string before = Bytes(out / "a2_0309_123.dbf");
    // Put into the finished run, past the computation, so the value meets its first limit when the
    // file is written.
    run.figures.cm2[0]["zi_pre"] = 1000LL;   // three digits in the file
    try {
        // Saved for house 3 on purpose. Its 1a file would be empty, so the three records found
        // there afterwards prove that not one part of the new set replaced the old one, even
        // though the field that stops the save belongs to another file.
        SaveHealthFiles(run, 3, Templates(), out.string());
        ADD_FAILURE() << "saved";
    } catch (const rr::data::DbError& e) {
        // The message gives the field's name and the person, here in its exact wording.
        EXPECT_EQ(std::string(e.what()), "campulZI_PRE la NUME3 P");
    }
    // The old file must be the same byte for byte, not merely readable.
    EXPECT_EQ(Bytes(out / "a2_0309_123.dbf"), before);
    EXPECT_EQ(rr::test::ReadDbfFile(out / "1a_0309_123.dbf").records.size(), 3u);
    files = 0;
    for (const auto& e : fs::directory_iterator(out)) (void)e, ++files;
    EXPECT_EQ(files, 6);   // no work file left
    fs::remove_all(out);
}

// ---------------------------------------------------------------- on the server

namespace {

// Opened at the first call and then shared, so the tests of the computation above need no server.
// As the tests below work on one company, what a test changes stays for the next one, and each has
// to put back the rates, houses and names it altered.
OpenCompany& co()
{
    static OpenCompany company("health", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return company;
}

class HealthRunTest : public ::testing::Test {
protected:
    // Runs once for the whole group, not before each test. The parameters of January 2021 are put
    // in place first, then the working month is set, then the people are added, and their houses
    // are assigned last.
    static void SetUpTestSuite()
    {
        co().reset();
        // The employer's rate is 0 here, so sdla comes out as 0 unless a test types a sum or
        // raises the rate. The insert is skipped if the month exists; the update sets the values
        // in both cases.
        co().exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
                  "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
                  "update :schema.parametri set zilelucratoare = 20, salminim = 2300, procentcci = 0.85, "
                  "procentcassangajat = 10, procentcassangajator = 0 where luna = 1 and anul = 2021;");
        co().dm().setWorkingMonth(1, 2021);
        co().addPayCompany();
        // Every person gets a house that exists, for the run refuses unknown ones. An id divisible
        // by 3 goes to B and the rest to CJ, which is also the one seat.
        co().exec("update :schema.casesanatate set sediu = (abreviere = 'CJ'), sdla = 0, svla = 0, sdta = 0, svta = 0;"
                  "update :schema.personal set idcasaasigurari = (select id from :schema.casesanatate where abreviere = "
                  "case when personal.id % 3 = 0 then 'B' else 'CJ' end);");
        co().setupDb().execParams("update public.scheme_salarii set cui = ' 123 ', numefirma = 'ALFA', "
                                  "registrucomertului = 'J12/345/2010', ziualichidarii = 10, lichidareainluna = false "
                                  "where id = $1",
                                  {co().dm().idFirma});
    }
    // Returns the id as text, ready to be put into an SQL statement or turned into a number.
    static std::string house(const char* abreviere)
    {
        return co().scalar("select id::text from :schema.casesanatate where abreviere = '" + std::string(abreviere) + "'");
    }
};

} // namespace

TEST_F(HealthRunTest, TheRunHoldsThePayEngineRowsAndWritesTheHouseSumsOnce)
{
    // The tail of a query, used twice: it counts the people and sums their contributions straight
    // from the pay engine, with the same two conditions the run must apply, active sections and
    // people who pay. The expected figures thus don't come from the code under test.
    const std::string pay = co().prefix() + "calcul_stat(0, 1, 2021, 0, 1, 0) c join " + co().prefix() +
                            "sectii s on s.id = c.idsectie where s.tip > 0 and c.platestecass";
    const long long persons = std::stoll(co().scalar("select count(*) from " + pay));
    const long long cass = std::stoll(co().scalar("select coalesce(sum(cass), 0) from " + pay));
    ASSERT_GT(persons, 0);
    std::vector<std::string> progress;
    // The third argument asks for the house sums to be recomputed. The callback must be called
    // once for each person.
    const HealthRun run = FillHealthAnnexes(co().dm(), false, true, 0, [&](const std::string& n) { progress.push_back(n); });
    EXPECT_EQ((long long)progress.size(), persons);
    EXPECT_EQ((long long)run.figures.an1.size(), persons);
    EXPECT_EQ(co().count("a3a"), (long long)run.figures.a3a.size());
    EXPECT_EQ(co().count("a3b"), (long long)run.figures.a3b.size());
    EXPECT_EQ(co().count("a3c"), co().count("casesanatate"));
    EXPECT_EQ(co().count("cm1"), 1);
    EXPECT_EQ(co().count("cm2"), (long long)run.figures.cm2.size());
    // The cui was stored with blanks around it and has to arrive trimmed, next to the three parts
    // of the register.
    EXPECT_EQ(co().scalar("select cf || '/' || rj || '/' || rn || '/' || ra from :schema.a3a order by id limit 1"),
              "123/J12/345/2010");
    // the contract lists in the connection's temporary tables
    EXPECT_EQ(co().dm().db.exec("select count(*) from tabela_an1").text(0, 0), std::to_string(persons));
    // the house sums: the employees' contributions, written once
    EXPECT_EQ(co().scalar("select sum(sdl_asig) from :schema.casesanatate"), std::to_string(cass));
    EXPECT_EQ(co().scalar("select sum(sdl) from :schema.a3a"), co().scalar("select sum(sdl_asig) from :schema.a3c"));
    // Pay day 10 and pay in the following month turn January into 10 February 2021.
    EXPECT_EQ(co().scalar("select cas_ang || '/' || tipd::text || '/' || data_lichi::text from :schema.cm1"),
              "CJ/0/2021-02-10");
    // a second run on the same connection: the lists emptied, not made again; the clerk's
    // typed sums kept by a recomputation
    co().exec("update :schema.casesanatate set sdla = 4321, sdta = 9 where abreviere = 'CJ';");
    FillHealthAnnexes(co().dm(), false, false, 0);
    EXPECT_EQ(co().dm().db.exec("select count(*) from tabela_an1").text(0, 0), std::to_string(persons));
    EXPECT_EQ(co().scalar("select sdla from :schema.a3c where cas_asig = 'CJ'"), "4330");
    // opening the form again recomputes them
    FillHealthAnnexes(co().dm(), false, true, 0);
    EXPECT_EQ(co().scalar("select sdla from :schema.casesanatate where abreviere = 'CJ'"), "0");   // 0 % this month
}

// The tables are written each in one statement from a JSON document of the run's rows: every
// value of every row must come back as the run holds it, through its column's type, in the run's
// order (a name with a quote, a backslash and a tab included).
TEST_F(HealthRunTest, TheTablesHoldTheRunsRowsValueForValue)
{
    // A person who pays, so that the altered name is sure to be looked for among the rows of annex
    // 3a.
    const std::string id = co().scalar("select min(id) from :schema.personal where platestecass");
    const std::string old = co().scalar("select nume from :schema.personal where id = $1", {id});
    // After the escapes of C++ and of the E string, the name begins with O"Brien, a backslash, a
    // blank and a tab. These are characters that JSON has to escape, and a mistake there would
    // change or break the value on its way into the table.
    co().exec("update :schema.personal set nume = E'O\"Brien\\\\ \\t' || nume where id = " + id);
    const HealthRun run = FillHealthAnnexes(co().dm(), false, true, 0);
    // Put back before the checks start, so a failed check doesn't leave the altered name to the
    // next tests.
    co().setupDb().execParams("update " + co().prefix() + "personal set nume = $1 where id = $2", {old, id});
    bool sawQuote = false;
    // Compares table and run row by row. Ordering by id stands for the order of writing, so the
    // i-th row of the table must be the i-th of the run. Columns are found by name, nulls must be
    // null on both sides, and other values are compared in the text form of their parameters.
    const auto same = [&](const char* table, const std::vector<Row>& rows) {
        const rr::data::Result t = co().dm().db.exec("select * from " + co().prefix() + table + " order by id");
        // ASSERT leaves the lambda here, before rows that don't exist are read.
        ASSERT_EQ(std::size_t(t.rows()), rows.size()) << table;
        for (int i = 0; i < t.rows(); ++i)
            for (const auto& [name, value] : rows[std::size_t(i)]) {
                const int k = t.columnIndex(name);
                if (k < 0) continue;   // a value of the run that no column keeps
                SCOPED_TRACE(std::string(table) + " row " + std::to_string(i) + ", " + name);
                if (value.isNull()) {
                    EXPECT_TRUE(t.isNull(i, k));
                    continue;
                }
                ASSERT_FALSE(t.isNull(i, k));
                EXPECT_EQ(t.text(i, k), value.toParamText().value_or(""));
                // Remembers that the altered name was really met. Without it the test would also
                // pass if that person had dropped out of the run.
                sawQuote = sawQuote || t.text(i, k).find("O\"Brien\\ \t") == 0;
            }
    };
    ASSERT_FALSE(run.figures.a3a.empty());
    ASSERT_FALSE(run.figures.cm2.empty());
    same("a3a", run.figures.a3a);
    same("a3b", run.figures.a3b);
    same("a3c", run.figures.a3c);
    same("cm2", run.figures.cm2);
    EXPECT_TRUE(sawQuote);
}

TEST_F(HealthRunTest, AFailureHalfWayLeavesEveryTableAsItWas)
{
    FillHealthAnnexes(co().dm(), false, true, 0);
    // One hash per table over all columns of its rows in id order. The id is part of it, so rows
    // deleted and written anew with other ids would show even if their contents were equal. An
    // empty table gives the hash of an empty text, as string_agg would give null.
    const auto snapshot = [] {
        std::string s;
        for (const char* t : {"a3a", "a3b", "a3c", "cm1", "cm2", "casesanatate"})
            s += co().scalar("select md5(coalesce(string_agg(row(x.*)::text, ',' order by x.id), '')) from :schema." +
                             std::string(t) + " x") + ";";
        return s;
    };
    const std::string before = snapshot();
    const std::string lists = co().dm().db.exec("select count(*) from tabela_an1").text(0, 0);
    // The trigger stops the run in the middle, at the first row of a3c. The rate is raised at the
    // same time so that the house sums of this run differ from the stored ones; with equal sums, a
    // casesanatate written and not rolled back would look untouched.
    co().exec("create or replace function :schema.health_fail() returns trigger language plpgsql as $$ begin "
              "raise exception 'refuzat'; end $$;"
              "create trigger health_fail before insert on :schema.a3c for each row execute function :schema.health_fail();"
              "update :schema.parametri set procentcassangajator = 7 where luna = 1 and anul = 2021;");
    EXPECT_THROW(FillHealthAnnexes(co().dm(), false, true, 0), rr::data::DbError);
    // Removed before the checks, so the trigger and the rate don't follow into the next tests if a
    // check fails.
    co().exec("drop trigger health_fail on :schema.a3c; drop function :schema.health_fail();"
              "update :schema.parametri set procentcassangajator = 0 where luna = 1 and anul = 2021;");
    EXPECT_EQ(snapshot(), before);
    // The temporary lists must survive the failed run with their rows as well.
    EXPECT_EQ(co().dm().db.exec("select count(*) from tabela_an1").text(0, 0), lists);
}

TEST_F(HealthRunTest, TwoWorkstationsCountTheSumsOnce)
{
    // A second connection to the same database with the same role, set to the same month.
    rr::test::Workstation other("health2", co().userParams().database, co().role(), false);
    other.dm().setWorkingMonth(1, 2021);
    co().exec("update :schema.parametri set procentcassangajator = 5.2 where luna = 1 and anul = 2021;");
    FillHealthAnnexes(co().dm(), false, true, 0);
    // The sums after a single run. Two more runs, one from each workstation, must leave exactly
    // these; sums added to the stored ones would grow.
    const std::string once = co().scalar("select string_agg(sdla || '/' || sdl_asig, ',' order by id) from :schema.casesanatate");
    FillHealthAnnexes(other.dm(), false, true, 0);
    FillHealthAnnexes(co().dm(), false, true, 0);
    EXPECT_EQ(co().scalar("select string_agg(sdla || '/' || sdl_asig, ',' order by id) from :schema.casesanatate"), once);
    // At least one digit other than 0, or the comparison of equal zeros would prove nothing. This
    // is why the rate was raised to 5.2 above.
    EXPECT_NE(once.find_first_of("123456789"), std::string::npos);
    // both at once: the lock lets one run after the other, each writing the sums it computed
    std::exception_ptr failed;
    // An exception that leaves a thread's function ends the whole program, so it is caught and
    // kept in failed. The variable is read after join(), when the thread can no longer write it.
    std::thread second([&] {
        try {
            FillHealthAnnexes(other.dm(), false, true, 0);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    const HealthRun mine = FillHealthAnnexes(co().dm(), false, true, 0);
    second.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(co().scalar("select string_agg(sdla || '/' || sdl_asig, ',' order by id) from :schema.casesanatate"), once);
    EXPECT_EQ(co().count("cm1"), 1);
    EXPECT_EQ(co().count("a3a"), (long long)mine.figures.a3a.size());   // one run's rows, never both
    // The rate goes back to 0, which the figures of the other tests are based on.
    co().exec("update :schema.parametri set procentcassangajator = 0 where luna = 1 and anul = 2021;");
}

TEST_F(HealthRunTest, RefusalsBeforeAnythingIsWritten)
{
    FillHealthAnnexes(co().dm(), false, true, 0);
    const long long rows = co().count("a3a");
    // Three causes in turn: no seat, people at an unknown house, and a register with a letter in
    // its number. Each is put right before the next, so each throw has one cause.
    co().exec("update :schema.casesanatate set sediu = false;");
    EXPECT_THROW(FillHealthAnnexes(co().dm(), false, true, 0), rr::data::DbError);
    co().exec("update :schema.casesanatate set sediu = (abreviere = 'CJ');"
              "update :schema.personal set idcasaasigurari = 99999;");
    EXPECT_THROW(FillHealthAnnexes(co().dm(), false, true, 0), rr::data::DbError);
    // The same rule as in SetUpTestSuite, so the later tests find the houses they were written
    // for.
    co().exec("update :schema.personal set idcasaasigurari = (select id from :schema.casesanatate where abreviere = "
              "case when personal.id % 3 = 0 then 'B' else 'CJ' end);");
    co().setupDb().execParams("update public.scheme_salarii set registrucomertului = 'J12/34A/2010' where id = $1",
                              {co().dm().idFirma});
    EXPECT_THROW(FillHealthAnnexes(co().dm(), false, true, 0), rr::data::DbError);
    co().setupDb().execParams("update public.scheme_salarii set registrucomertului = 'J12/345/2010' where id = $1",
                              {co().dm().idFirma});
    // The rows of the first, successful run are still there: the refusals came before the old rows
    // were cleared.
    EXPECT_EQ(co().count("a3a"), rows);
}

TEST_F(HealthRunTest, OnlyPassiveSectionsGiveNoPersonsButTheHousesAndTheEmployer)
{
    // Type 0 makes a section passive. The old types are kept in a column added for the purpose,
    // since they couldn't be told afterwards, and are restored straight after the run, before the
    // checks.
    co().exec("alter table :schema.sectii add column tip_test integer; update :schema.sectii set tip_test = tip, tip = 0;");
    const HealthRun run = FillHealthAnnexes(co().dm(), false, true, 0);
    co().exec("update :schema.sectii set tip = tip_test; alter table :schema.sectii drop column tip_test;");
    EXPECT_TRUE(run.figures.a3a.empty());
    EXPECT_EQ(co().count("a3a"), 0);
    EXPECT_EQ(co().count("a3c"), co().count("casesanatate"));
    EXPECT_EQ(co().count("cm1"), 1);
    EXPECT_EQ(co().scalar("select nr_angaj from :schema.cm1"), "0");
}

TEST_F(HealthRunTest, SavedFilesOfAHouseReadBack)
{
    // Old orders are cleared first, so the file must hold just these three. The amounts include
    // one with a decimal and the types are all different, to see each order come through as
    // entered.
    co().exec("delete from :schema.opsanatate; insert into :schema.opsanatate (tippl, nrop, dataop, valop) values "
              "('CU', '101', '2021-02-10', 1200), ('CA', '102', '2021-02-10', 800.5), ('CIM', '103', '2021-02-11', 35);");
    // The second argument makes this a corrective run, which the employer's file must show as TIPD
    // 1.
    const HealthRun run = FillHealthAnnexes(co().dm(), true, true, 0);
    const fs::path out = fs::path(co().folder()) / "sanatate";
    fs::remove_all(out);
    fs::create_directories(out);
    SaveHealthFiles(run, std::stoll(house("CJ")), Templates(), out.string());
    const auto a = rr::test::ReadDbfFile(out / "1a_0121_123.dbf");
    EXPECT_EQ((long long)a.records.size(), co().count("a3a", "idcasaasigurari = " + house("CJ")));
    long long sdl = 0;
    for (const auto& r : a.records) sdl += std::stoll(r.at("SDL"));
    // Ties the file to the tables: the contributions of the house's records add up to the
    // employees' sum in its row of annex 3c.
    EXPECT_EQ(std::to_string(sdl), co().scalar("select sdl_asig::text from :schema.a3c where cas_asig = 'CJ'"));
    const auto one = rr::test::ReadDbfFile(out / "a1_0121_123.dbf");
    EXPECT_EQ(one.records.at(0).at("TIPD"), "1");
    EXPECT_EQ(one.records.at(0).at("TOT_SAL_BR"), co().scalar("select tot_sal_br::text from :schema.cm1"));
    const auto pl = rr::test::ReadDbfFile(out / "pl_0121_123.dbf");
    ASSERT_EQ(pl.records.size(), 3u);
    EXPECT_EQ(pl.records[0].at("NROP"), "101");
    EXPECT_EQ(pl.records[0].at("TIPPL"), "CU");
    EXPECT_EQ(pl.records[1].at("VALOP"), "800.5");
    EXPECT_EQ(pl.records[2].at("CUI"), "123");
    co().exec("delete from :schema.opsanatate;");
}

TEST_F(HealthRunTest, BeneficiariesOfSocialAidFromTheirStatement)
{
    const std::string cj = house("CJ");
    // Two beneficiaries with the same 500 in the month's statement, one who pays and one who
    // doesn't. The child is entered with type 2, which must become P in annex 3b.
    co().exec("insert into :schema.ajutor_social (nume, prenume, cnp, suma, plateste_sanatate, procent_impozit, "
              "idcasaasigurari, date_angajarii) values ('PLATITOR', 'A', '1700101000011', 500, true, 10, " + cj +
              ", '2020-05-01'), ('SCUTIT', 'B', '1700101000012', 500, false, 10, " + cj + ", null);"
              "insert into :schema.stat_social (idpers, luna, anul, suma_calc, incalzire, diferente) select id, 1, 2021, "
              "500, 0, 0 from :schema.ajutor_social;"
              "insert into :schema.coasigurati_sociali (idpers, tip, nume, prenume, cnp) select id, 2, 'COPIL', 'C', "
              "'5100101000011' from :schema.ajutor_social where nume = 'PLATITOR';");
    const HealthRun run = FillHealthAnnexes(co().dm(), false, true, 0);
    // Cleared before the checks, so the beneficiaries don't appear in later runs whatever the
    // checks say. The checks can still be made, as they read the annexes already written.
    co().exec("delete from :schema.coasigurati_sociali; delete from :schema.stat_social; delete from :schema.ajutor_social;");
    // the one who owes nothing is not declared
    EXPECT_EQ(co().scalar("select string_agg(nume || '/' || sdl || '/' || svl || '/' || ang, ',') from :schema.a3a "
                          "where cat = 'TAS'"),
              "PLATITOR/50/50/2020-05-01");
    EXPECT_EQ(co().scalar("select numec || '/' || tipc || '/' || cnp || '/' || cnpc from :schema.a3b where numec = 'COPIL'"),
              "COPIL/P/1700101000011/5100101000011");
    EXPECT_EQ(co().dm().db.exec("select count(*) from tabela_an2 where numec = 'COPIL'").text(0, 0), "0");
    // The beneficiaries come after the employees in annex 3a, so the last row is one of theirs.
    EXPECT_EQ(run.figures.a3a.back().at("cat").toParamText().value_or(""), "TAS");
}

// A certificate whose `dinaltaluna` was never set (NULL) is the month's own: the declaration
// lists it as the corrections' picker does; one carried over from another month is left out.
// It is a maternity leave of 5 working days at 200 lei a day, 850 lei of the fund in
// `suma_cml` alone: the person's 3 250 lei gross (2 400 for 120 of the 160 hours, and the
// indemnity) enter the month's base as 2 400, the indemnity taken out once.
TEST_F(HealthRunTest, TheMonthsOwnCertificatesWithoutTheMarkAndMaternityOnce)
{
    // The total before the new people, taken off at the end; the check then doesn't depend on what
    // the rest of the company earns.
    FillHealthAnnexes(co().dm(), false, true, 0);
    const long long before = std::stoll(co().scalar("select tot_sal_br from :schema.cm1"));
    const long long section = co().addSection("ZZ MATERNITATE");
    const auto ids = co().addEmployees(section, 2);
    const std::string p = std::to_string(ids.at(0)), q = std::to_string(ids.at(1));
    // Without a house that exists the run would refuse both. The first person earns 3200 x 120 /
    // 160 = 2400 and the second the full 3200. Their certificates differ in the mark: null for
    // 778, the month's own, and true for 779, which dates from December.
    co().exec("update :schema.personal set orepezi = 8, orenormale = 8, idcasaasigurari = (select id from "
              ":schema.casesanatate where abreviere = 'CJ') where id in (" + p + ", " + q + ");"
              "update :schema.personal set cnp = '2850101000778' where id = " + p + ";"
              "update :schema.salarizare set tarifar = 3200, orelucrate = 120 where idpers = " + p + " and luna = 1 and anul = 2021;"
              "update :schema.salarizare set tarifar = 3200, orelucrate = 160 where idpers = " + q + " and luna = 1 and anul = 2021;"
              "insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, medie, "
              "dinaltaluna) values (" + p + ", 1, 2021, 'CCMAM', '778', '08', true, date '2021-01-11', date '2021-01-15', 5, 200, null), "
              "(" + q + ", 1, 2021, 'CCMAM', '779', '01', false, date '2020-12-28', date '2020-12-31', 4, 100, true);");
    // Checks the starting point before the declaration is made: the pay engine puts the 850 in
    // suma_cml, leaves suma_cma at 0, and includes the indemnity in the gross of 2400 + 850 =
    // 3250.
    EXPECT_EQ(co().scalar("select suma_cml::text || '/' || suma_cma::text || '/' || salbrut::text from " + co().prefix() +
                          "calcul_stat(-1, 1, 2021, " + p + ", 0, 1)"),
              "850/0/3250");
    const HealthRun run = FillHealthAnnexes(co().dm(), false, true, 0);
    EXPECT_EQ(co().scalar("select string_agg(numar_ccm || '/' || cod_indemn || '/' || zi_pre::text, ',') from :schema.cm2 "
                          "where numar_ccm in ('778', '779')"),
              "778/08/5");
    // Counted in the run as well as in the table above, so a certificate listed twice would show
    // in either.
    long long listed = 0;
    for (const Row& m : run.figures.cm2) listed += m.at("numar_ccm").toParamText().value_or("") == "778";
    EXPECT_EQ(listed, 1);
    // every certificate of the month without the mark is listed, the declared codes
    EXPECT_EQ(co().count("cm2"),
              std::stoll(co().scalar("select count(*) from :schema.concediimedicale c join :schema.personal pe on pe.id = c.idpers "
                                     "join :schema.sectii s on s.id = pe.idsectie where c.luna = 1 and c.anul = 2021 and "
                                     "not coalesce(c.dinaltaluna, false) and s.tip > 0 and pe.platestecass and "
                                     "c.cod not in ('02', '03', '04', '10', '11')")));
    // the second person's 3 200 and the first one's 2 400
    EXPECT_EQ(std::stoll(co().scalar("select tot_sal_br from :schema.cm1")) - before, 3200 + 2400);
    // The picker of the corrections must agree with the declaration: it offers 778 for the first
    // person, and nothing for the second, whose one certificate was carried over.
    const auto leaves = ReadLeavesToRectify(co().dm(), ids.at(0));
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].numar, "778");
    EXPECT_TRUE(ReadLeavesToRectify(co().dm(), ids.at(1)).empty());
    co().exec("delete from :schema.concediimedicale where idpers in (" + p + ", " + q + "); delete from :schema.salarizare "
              "where idpers in (" + p + ", " + q + "); delete from :schema.personal where id in (" + p + ", " + q + ");"
              "delete from :schema.sectii where id = " + std::to_string(section) + ";");
}
