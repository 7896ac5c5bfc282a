// The pension declaration: its arithmetic through tables of pay rows (the three types, the
// contract codes, the days, the average staff, the employer's contributions, the registry
// number and the fiscal code), then the run on the real server as a payroll clerk: the rows of
// the cumulated pay, the corrective run, a failure half-way that leaves both tables as they
// were, the refusals, and the files a11.dbf and a12.dbf read back by python3-dbfread (golden
// files byte for byte, the header date excepted; saving twice replaces them); the annexes
// written to PDF and read back by pdftotext.

#include "declarations/insurance/PensionAnnexes.h"
#include "declarations/insurance/PensionDeclaration.h"

#include "InsuranceTesting.h"

#include "support/CompanyFixture.h"
#include "support/DbfReadBack.h"
#include "support/PdfReadBack.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace rr::declarations::insurance;
using rr::Decimal;
using rr::test::OpenCompany;
using rr::test::UserKind;
namespace fs = std::filesystem;

namespace {

// A bare 0 converts equally well to a number and to a null pointer, so a call with it does not
// compile. Write 0LL, as the other-income test does.
Decimal D(long long v) { return Decimal::fromInt(v); }
Decimal D(const char* t) { return *Decimal::parse(t); }

// Keeps apart a column that was never written, one written as null, and one with a value. Several
// tests depend on the difference between the first two.
std::string T(const Row& r, const char* c)
{
    const auto it = r.find(c);
    if (it == r.end()) return "<none>";
    if (it->second.isNull()) return "<null>";
    return DeclarationValueText(it->second);
}

// A person paid for a full month in section 1. The contribution is a quarter of the gross by whole
// division, so pass multiples of 4 when the exact sum matters: 3000 gives 750.
PensionPayRow Pay(long long id, long long salbrut = 3000, int orepezi = 8)
{
    PensionPayRow r;
    r.idpers = id;
    r.idsectie = 1;
    // The id is added to a 13-digit base, so different ids give different personal codes of the
    // right length.
    r.cnp = std::to_string(1800101000000LL + id);
    r.nume = "NUME" + std::to_string(id);
    r.prenume = "P";
    r.salbrut = D(salbrut);
    r.cas = D(salbrut / 4);
    r.plusbazacas = D(salbrut);
    r.orepezi = D(orepezi);
    r.orenorma = D(8);
    return r;
}

// March 2010 with 22 working days and no rows. The contribution percents are left at the defaults
// of the inputs, which the worked results below show to be 19.5, 24.5 and 29.5.
PensionInputs Month()
{
    PensionInputs in;
    in.luna = 3;
    in.anul = 2010;
    in.zilelucratoare = 22;
    in.company.cui = "1234567";
    in.company.registru = "J40/1234/2005";
    in.company.numefirma = "ALFA";
    in.company.prefix = 1;
    in.company.sufix = 1;
    in.company.countyCode = "40";
    // From section id to kind. Section 2 is the one of indemnities used below, and Pay puts its
    // persons in section 1.
    in.sectionKinds = {{1, 1}, {2, 2}, {3, 3}};
    return in;
}

} // namespace

TEST(PensionArithmetic, CorrectiveWithAnEmptyListHasNoRowsAndTotalsOverAll)
{
    PensionInputs in = Month();
    in.corrective = true;
    in.rows = {Pay(1, 3000), Pay(2, 2000)};
    const PensionFigures f = ComputePension(in);
    // Nobody is marked for rectification, so no person is listed, yet the employer's totals still
    // take in both persons: 3000 + 2000 and 750 + 500.
    EXPECT_TRUE(f.a11.empty());
    EXPECT_EQ(T(f.a12, "fs"), "5000");
    EXPECT_EQ(T(f.a12, "cass"), "1250");
    EXPECT_EQ(T(f.a12, "casan"), "975");   // 5000 x 19.5 %
    EXPECT_EQ(T(f.a12, "tipd"), "R");
    // a person to rectify in the pension declaration is listed with the change
    in.rectifications = {{2, {true, "M", "VECHI ION", "1700101000001"}}, {1, {false, "M", "", ""}}};
    // Person 2 is marked with true and person 1 with false, so only the first of the two marks
    // puts a row in the list.
    const PensionFigures g = ComputePension(in);
    ASSERT_EQ(g.a11.size(), 1u);
    EXPECT_EQ(T(g.a11[0], "nume"), "NUME2 P");
    EXPECT_EQ(T(g.a11[0], "tipd"), "R");
    EXPECT_EQ(T(g.a11[0], "tipr"), "M");
    EXPECT_EQ(T(g.a11[0], "numeant"), "VECHI ION");
    EXPECT_EQ(T(g.a11[0], "cnpant"), "1700101000001");
    // The marks stay in the inputs, but without the corrective flag they neither filter the
    // persons nor add their columns. The type is missing from the person rows and is a blank on
    // the employer's.
    in.corrective = false;
    const PensionFigures h = ComputePension(in);
    EXPECT_EQ(h.a11.size(), 2u);
    EXPECT_EQ(T(h.a11[0], "tipd"), "<none>");
    EXPECT_EQ(T(h.a12, "tipd"), " ");
}

TEST(PensionArithmetic, ContractCodes)
{
    // One of the three codes is filled and the other two are 0. A retired person gets the hours in
    // pe, any other person on full hours gets 1 in cm, and one on part hours gets the hours in cv.
    // Full is measured against the person's own norm: 4 hours are part time against 8 and full
    // time against 4. A single hour has special codes, 9 when retired and 8 otherwise.
    struct Case {
        bool retired;
        const char* orepezi;
        long long norm;
        long long cm, pe, cv;
    } cases[] = {{true, "8", 8, 0, 8, 0}, {true, "6", 8, 0, 6, 0}, {true, "1", 8, 0, 9, 0}, {false, "4", 8, 0, 0, 4},
                 {false, "4", 4, 1, 0, 0}, {false, "1", 8, 0, 0, 8}, {false, "8", 8, 1, 0, 0}};
    for (const Case& c : cases) {
        PensionInputs in = Month();
        PensionPayRow r = Pay(1);
        r.pensionar = c.retired;
        r.orepezi = D(c.orepezi);
        in.rows = {r};
        // The norms are keyed by the person's id, here 1, and the norm is also written to the row.
        in.norms = {{1, D(c.norm)}};
        const PensionFigures f = ComputePension(in);
        ASSERT_EQ(f.a11.size(), 1u);
        EXPECT_EQ(T(f.a11[0], "cm"), std::to_string(c.cm)) << c.retired << c.orepezi << "/" << c.norm;
        EXPECT_EQ(T(f.a11[0], "pe"), std::to_string(c.pe)) << c.retired << c.orepezi << "/" << c.norm;
        EXPECT_EQ(T(f.a11[0], "cv"), std::to_string(c.cv)) << c.retired << c.orepezi << "/" << c.norm;
        EXPECT_EQ(T(f.a11[0], "norma"), std::to_string(c.norm));
    }
    // a person of a section of indemnities: code 3 and no days
    PensionInputs in = Month();
    PensionPayRow r = Pay(1);
    r.idsectie = 2;
    in.rows = {r};
    const PensionFigures f = ComputePension(in);
    EXPECT_EQ(T(f.a11[0], "cm"), "3");
    EXPECT_EQ(T(f.a11[0], "tt"), "0");
    EXPECT_EQ(T(f.a11[0], "nn"), "0");
    // The average is a text that keeps its two decimals even at zero.
    EXPECT_EQ(T(f.a12, "nrm"), "0.00");
    // without a personal row the norm is 8
    in.rows = {Pay(9, 3000, 6)};
    // Person 9 has no entry among the norms, so 6 hours are compared with 8 and count as part
    // time.
    EXPECT_EQ(T(ComputePension(in).a11[0], "cv"), "6");
}

TEST(PensionArithmetic, DaysGroupsAndLeftOutPersons)
{
    PensionInputs in = Month();
    // Four persons, one for each way the days are reduced: a has absences and sick leave, b is
    // stopped the whole month, c and d are in work groups 1 and 2.
    PensionPayRow a = Pay(1);
    a.orenemotivate = D(12);   // 1.5 days: 2
    a.zilecmu = D(3);
    a.zilecfs = D(1);
    PensionPayRow b = Pay(2);
    b.zile_st = D(22);         // the whole month stopped: out of the normal type
    PensionPayRow c = Pay(3, 4000);
    c.grupamunca = 1;
    // A code carried unchanged to ind_cs of the person's row.
    c.indcs = 2;
    c.zilecmfambp = D(2);
    PensionPayRow d = Pay(4, 1000);
    d.grupamunca = 2;
    // Two stopped days of 22 leave 20, and the person stays in the normal type because the month
    // is not wholly stopped.
    d.zile_st = D(2);
    in.rows = {a, b, c, d};
    const PensionFigures f = ComputePension(in);
    // Person b is missing, so rows 0, 1 and 2 are a, c and d. The list must have this length
    // before it is indexed.
    ASSERT_EQ(f.a11.size(), 3u);
    EXPECT_EQ(T(f.a11[0], "tt"), "19");   // 22 - 1 - 2
    EXPECT_EQ(T(f.a11[0], "nn"), "16");   // less the 3 days of sick leave
    EXPECT_EQ(T(f.a11[0], "pp"), "3");
    EXPECT_EQ(T(f.a11[0], "ppcas"), "3");
    EXPECT_EQ(T(f.a11[0], "tvn"), "3000");
    // Group 1 has its days and its income in columns of its own, and the 2 days of accident leave
    // are taken off: 22 - 2.
    EXPECT_EQ(T(f.a11[1], "ss"), "20");
    EXPECT_EQ(T(f.a11[1], "tvs"), "4000");
    EXPECT_EQ(T(f.a11[1], "pps"), "2");
    EXPECT_EQ(T(f.a11[1], "pp"), "<null>");   // written for the normal group only
    EXPECT_EQ(T(f.a11[1], "ind_cs"), "2");
    EXPECT_EQ(T(f.a11[1], "ppfaambp"), "2");
    EXPECT_EQ(T(f.a11[2], "dd"), "20");
    EXPECT_EQ(T(f.a11[2], "tt"), "20");
    EXPECT_EQ(T(f.a12, "fss"), "4000");
    EXPECT_EQ(T(f.a12, "fsd"), "1000");
    EXPECT_EQ(T(f.a12, "fsn"), "3000");
    // The total is the sum of the three groups: 4000 + 1000 + 3000.
    EXPECT_EQ(T(f.a12, "fs"), "8000");
    // (16 + 20 + 20) / 22 = 2.5454...
    EXPECT_EQ(T(f.a12, "nrm"), "2.55");
    // casan = 4000 x 29.5 % + 1000 x 24.5 % + 3000 x 19.5 % = 1180 + 245 + 585
    EXPECT_EQ(T(f.a12, "casan"), "2010");
    // the technical type: the person of 0 days out, the other one counted by his days
    in.technical = true;
    const PensionFigures t = ComputePension(in);
    // The two listed are b with 22 stopped days and d with 2. Persons a and c have none, so the
    // same four rows give almost opposite lists in the two types.
    ASSERT_EQ(t.a11.size(), 2u);
    EXPECT_EQ(T(t.a11[0], "nume"), "NUME2 P");
}

TEST(PensionArithmetic, TechnicalUnemploymentType)
{
    PensionInputs in = Month();
    in.technical = true;
    in.zilelucratoare = 20;
    in.salminim = D(2000);
    PensionPayRow r = Pay(1, 5000);
    // Half of the month's 20 days stopped, and the gross of 5000 is expected to play no part. The
    // income declared is the minimum wage for those days: 2000 x 10 / 20 = 1000.
    r.zile_st = D(10);
    // A death grant that must not be counted in this type: nrcazd stays 0 below.
    r.ajutordeces = D(500);
    in.rows = {r};
    const PensionFigures f = ComputePension(in);
    ASSERT_EQ(f.a11.size(), 1u);
    const Row& a = f.a11[0];
    EXPECT_EQ(T(a, "tv"), "1000");
    EXPECT_EQ(T(a, "tvn"), "1000");
    EXPECT_EQ(T(a, "tt"), "10");
    EXPECT_EQ(T(a, "nn"), "10");
    EXPECT_EQ(T(a, "cm"), "5");
    EXPECT_EQ(T(a, "casat"), "0");
    EXPECT_EQ(T(a, "pp"), "0");
    // The star takes the place of the letter in the registry number J40, on the person and on the
    // employer alike.
    EXPECT_EQ(T(a, "rj"), "*40");
    // 10 stopped days over 20 working days.
    EXPECT_EQ(T(f.a12, "nrm"), "0.50");
    EXPECT_EQ(T(f.a12, "fsn"), "1000");
    // The employer owes nothing for this type, although fsn above holds an income to which the
    // normal type would apply its percent.
    EXPECT_EQ(T(f.a12, "casan"), "0");
    EXPECT_EQ(T(f.a12, "caambp"), "0");
    EXPECT_EQ(T(f.a12, "pcambp"), "0");
    EXPECT_EQ(T(f.a12, "datorat"), "0");
    EXPECT_EQ(T(f.a12, "nrcazd"), "0");
    EXPECT_EQ(T(f.a12, "rj"), "*40");
}

TEST(PensionArithmetic, EmployerContributionsAndTheSmallestAccidentContribution)
{
    PensionInputs in = Month();
    // A percent this small makes the contribution round to nothing, which is the only way to reach
    // its lower limit of 1.
    in.procentfambp = D("0.001");
    PensionPayRow r = Pay(1, 100);
    r.plusbazacas = D(100);
    // Part of the gross of 100 is an accident indemnity of 40, so 60 is left as income, which is
    // the base of casan below.
    r.suma_cmr = D(40);
    r.ajutordeces = D(300);
    in.rows = {r};
    in.sumait = D(200);
    const PensionFigures f = ComputePension(in);
    EXPECT_EQ(T(f.a12, "caambp"), "1");   // (60 + 100) x 0.001 % is 0 whole lei: 1
    EXPECT_EQ(T(f.a12, "datorat"), "1");
    EXPECT_EQ(T(f.a12, "contr_cm"), "2");   // 200 x 0.85 %
    // 2.2 rounded down to whole lei, while the line above rounds 1.7 up.
    EXPECT_EQ(T(f.a12, "cass145a"), "2");   // 40 x 5.5 %
    EXPECT_EQ(T(f.a12, "pfaambp"), "40");
    EXPECT_EQ(T(f.a12, "fambpv"), "-43");   // 1 - 40 - 2 - 2
    EXPECT_EQ(T(f.a12, "nrcazd"), "1");
    EXPECT_EQ(T(f.a12, "bass"), "300");
    EXPECT_EQ(T(f.a12, "sumad"), "300");
    EXPECT_EQ(T(f.a12, "casan"), "12");     // 60 x 19.5 %
    EXPECT_EQ(T(f.a12, "casan_cm"), "20");  // 100 x 19.5 %
    // The two contributions less what was paid out: 12 + 20 - 300. The result may be negative and
    // is kept so.
    EXPECT_EQ(T(f.a12, "casvir"), "-268");
    EXPECT_EQ(T(f.a11[0], "tv"), "60");
    // The sick-leave base of 100 and the accident indemnity of 40 together.
    EXPECT_EQ(T(f.a11[0], "castot"), "140");
    EXPECT_EQ(T(f.a11[0], "faambp"), "40");
    EXPECT_EQ(RoundedQuotient(D(5), D(2)), 3);
    // A half goes away from zero on both sides, so -2.5 gives -3 and not -2.
    EXPECT_EQ(RoundedQuotient(D(-5), D(2)), -3);
    EXPECT_EQ(AverageStaffText(D(1), 8), "0.13");   // 0.125 half up
}

TEST(PensionArithmetic, RegistryNumberFiscalCodeAndPayDay)
{
    PensionInputs in = Month();
    in.rows = {Pay(1)};
    // One object is filled again for each company variant below, and the inputs carry their
    // changes from one variant to the next.
    PensionFigures f = ComputePension(in);
    EXPECT_EQ(T(f.a11[0], "rj"), "J40");
    EXPECT_EQ(T(f.a11[0], "rn"), "1234");
    EXPECT_EQ(T(f.a11[0], "ra"), "2005");
    EXPECT_EQ(T(f.a11[0], "cf"), "1234567");
    EXPECT_EQ(T(f.a12, "cf"), "1234567");
    EXPECT_EQ(T(f.a12, "cnpa"), "0");
    EXPECT_EQ(T(f.a12, "den"), "S.C. ALFA S.R.L.");
    // a natural person's 13-digit code
    in.company.cui = "1800101123456";
    in.luna = 12;
    in.anul = 2021;
    f = ComputePension(in);
    // Fiscal code columns hold 10 digits, so a 13-digit code moves to cnpa and leaves 0 in cf.
    EXPECT_EQ(T(f.a11[0], "cf"), "0");
    EXPECT_EQ(T(f.a12, "cf"), "0");
    EXPECT_EQ(T(f.a12, "cnpa"), "1800101123456");
    // The pay falls in the month after the declared one unless the company pays within the month.
    // December therefore rolls over to January of the next year.
    EXPECT_EQ(T(f.a12, "dcll"), "1");
    EXPECT_EQ(T(f.a12, "dcaa"), "2022");
    in.company.lichidareainluna = true;
    f = ComputePension(in);
    EXPECT_EQ(T(f.a12, "dcll"), "12");
    EXPECT_EQ(T(f.a12, "dcaa"), "2021");
    // an empty registry number: no registry columns on the persons
    in.company.registru = "";
    f = ComputePension(in);
    // A person's row has no registry column at all, while the employer's row has an empty text in
    // rj and a null in rn.
    EXPECT_EQ(T(f.a11[0], "rj"), "<none>");
    EXPECT_EQ(T(f.a12, "rj"), "");
    EXPECT_EQ(T(f.a12, "rn"), "<null>");
    // the telephone's digits, empty when more than ten; a missing county gives 161
    in.company.telefon = "0721-123456";
    in.company.countyCode.reset();
    f = ComputePension(in);
    // The digits are kept as a number, so the leading 0 of 0721123456 is lost.
    EXPECT_EQ(T(f.a12, "telefon"), "721123456");
    EXPECT_EQ(T(f.a12, "a_jud"), "161");
    in.company.telefon = "+40 0721 123 4567";
    // The digits of this one come to 13.
    EXPECT_EQ(T(ComputePension(in).a12, "telefon"), "<null>");

    // Blanks around the parts are dropped, so a number typed with spaces is still accepted.
    const RegistryNumber r = ParseRegistryNumber("J40/ 1234 /2005");
    EXPECT_EQ(r.rj, "J40");
    EXPECT_EQ(r.rn, 1234);
    // Four ways to be malformed: other separators, no year, a letter in the number, and a year
    // that is there but empty. The message must quote the whole text so the user can find it.
    for (const char* bad : {"J40-1234-2005", "J40/1234", "J40/12A4/2005", "J40/1234/"}) {
        try {
            ParseRegistryNumber(bad);
            ADD_FAILURE() << bad;
        } catch (const rr::data::DbError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
    // The days divide the average staff, so zero is refused. The company still has the empty
    // registry number accepted above, so the refusal comes from the days.
    in.zilelucratoare = 0;
    EXPECT_THROW(ComputePension(in), rr::data::DbError);
}

TEST(PensionArithmetic, OtherIncomeType)
{
    PensionInputs in = Month();
    in.zilelucratoare = 20;
    in.company.registru = "J12/345/2010";
    // Filled by position, so the order of the values matters. The fourth value tells the two kinds
    // of income apart, and the last three end up as contribution, income and days.
    PensionOtherIncomeRow a{"2800101000001", "CONV", "ANA", 1, D(150), D(600), D(10)};
    PensionOtherIncomeRow b{"2800101000002", "AUTOR", "DAN", 2, D(250), D(1000), D(0LL)};
    in.otherIncome = {a, b};
    PensionFigures f = ComputePensionOtherIncome(in);
    ASSERT_EQ(f.a11.size(), 2u);
    // Kind 1 is written as code 7 and kind 2 as code 6.
    EXPECT_EQ(T(f.a11[0], "cm"), "7");
    EXPECT_EQ(T(f.a11[1], "cm"), "6");
    // The sign $ replaces the letter of the registry number, as the star does for technical
    // unemployment.
    EXPECT_EQ(T(f.a11[0], "rj"), "$12");
    EXPECT_EQ(T(f.a11[0], "rn"), "345");
    EXPECT_EQ(T(f.a11[0], "ra"), "2010");
    EXPECT_EQ(T(f.a11[0], "tt"), "10");
    EXPECT_EQ(T(f.a11[0], "tvn"), "600");
    EXPECT_EQ(T(f.a11[0], "casat"), "150");
    EXPECT_EQ(T(f.a11[0], "norma"), "8");
    // 10 days of the first person and none of the second, over 20 working days.
    EXPECT_EQ(T(f.a12, "nrm"), "0.50");
    EXPECT_EQ(T(f.a12, "fs"), "1600");
    EXPECT_EQ(T(f.a12, "fsn"), "1600");
    EXPECT_EQ(T(f.a12, "cass"), "400");
    // The persons' own contributions are summed, but the employer owes nothing on these incomes.
    EXPECT_EQ(T(f.a12, "casan"), "0");
    EXPECT_EQ(T(f.a12, "tipd"), " ");
    // an empty registry number and a county of code 12
    in.company.registru = "";
    in.company.countyCode = "12";
    f = ComputePensionOtherIncome(in);
    // With no registry number the county code gives the digits after the sign. Unlike in the
    // normal type, the columns are still written, with 0 for the number and the year.
    EXPECT_EQ(T(f.a11[0], "rj"), "$12");
    EXPECT_EQ(T(f.a11[0], "rn"), "0");
    EXPECT_EQ(T(f.a11[0], "ra"), "0");
    EXPECT_EQ(T(f.a12, "rj"), "$12");
    EXPECT_EQ(T(f.a12, "rn"), "0");
    // the corrective box changes nothing
    in.corrective = true;
    const PensionFigures g = ComputePensionOtherIncome(in);
    EXPECT_EQ(g.a11.size(), 2u);
    EXPECT_EQ(T(g.a12, "tipd"), " ");
    EXPECT_EQ(T(g.a11[0], "tipd"), "<none>");
    // nobody paid: the company's identity with zero totals
    in.otherIncome.clear();
    f = ComputePensionOtherIncome(in);
    // An empty month gives zeros, not nulls, so the employer's row can still be saved and printed.
    EXPECT_TRUE(f.a11.empty());
    EXPECT_EQ(T(f.a12, "fs"), "0");
    EXPECT_EQ(T(f.a12, "den"), "S.C. ALFA S.R.L.");
}

// ---------------------------------------------------------------- on the server

namespace {

// Opened at the first use, and shared by the server tests below. What one test changes is seen by
// the next.
OpenCompany& co()
{
    static OpenCompany company("pension", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return company;
}

using rr::test::insurance::Bytes;

// The company, its persons and the rates are prepared once for the whole suite, so a test that
// alters them has to put them back before it ends.
class PensionRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        co().reset();
        // The percents are set here explicitly because later tests repeat them in their own
        // queries. Changing one here means changing it there too.
        co().exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
                  "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
                  "update :schema.parametri set zilelucratoare = 20, salminim = 2300, procentcasangajator = 19.5, "
                  "procentcasgrupa1 = 29.5, procentcasgrupa2 = 24.5, procentfambp = 0.4, procentcci = 0.85, "
                  "procentcassangajat = 5.5, caen = '6201' where luna = 1 and anul = 2021;");
        // The runs take no month of their own and work on this one.
        co().dm().setWorkingMonth(1, 2021);
        co().addPayCompany();
        co().addConventionPersons();
        // a person with a second contract: the same personal code, fewer hours a day
        co().exec("with f as (select id, cnp from :schema.personal order by id limit 1), "
                  "s as (select id from :schema.personal order by id offset 1 limit 1) "
                  "update :schema.personal p set cnp = f.cnp, orepezi = 2 from f, s where p.id = s.id;");
        // The fiscal code has blanks around it and the RO in front on purpose: the annexes must
        // show 1234567. The day of pay is 10 and falls in the next month, which gives February.
        company("cui = ' RO1234567 ', numefirma = 'ALFA', prefix = 1, sufix = 1, registrucomertului = 'J40/1234/2005', "
                "localitate = 'CLUJ', strada = 'Lunga', nr = '5', sector = 0, judet = 'CLUJ', telefon = '0721-123456', "
                "email = 'a@b.ro', c1 = 'RO49AAAA1B31007593840000', b1 = 'BANCA', ziualichidarii = 10, lichidareainluna = false");
        co().exec("insert into :schema.judete (nume, cod) select 'CLUJ', '12' where not exists "
                  "(select 1 from :schema.judete where nume = 'CLUJ');");
    }
    // Takes the assignments of an SQL update as text, so a test can change a single column and
    // leave the rest of the company alone.
    static void company(const std::string& set) { rr::test::insurance::SetCompany(co(), set); }
    fs::path folder(const std::string& name) { return rr::test::insurance::EmptyFolder(co(), name); }
    static std::string templates() { return rr::test::insurance::Templates(); }
    // A figure of the cumulated pay of the month.
    static std::string cumulated(const std::string& select, const std::string& where = "true")
    {
        // Runs the same query text the application uses, bound to the same company and month,
        // inside an outer select. The alias c lets a condition name a column without ambiguity.
        return co().scalar("select " + select + " from (" +
                           rr::data::BindText(rr::data::Textra_dm::kCalculCumulatSql, co().dm().binding()) +
                           ") as c where " + where);
    }
};

} // namespace

TEST_F(PensionRunTest, OneRowPerPersonalCodeAndTheFilesReadBack)
{
    // the cumulated pay: one row per code, the two contracts' gross summed
    const std::string lines = co().scalar("select count(*) from " + co().prefix() + "calcul_stat(0, 1, 2021, 0, 0, 0) where platestecas");
    const std::string codes = co().scalar("select count(distinct cnp) from " + co().prefix() + "calcul_stat(0, 1, 2021, 0, 0, 0) where platestecas");
    EXPECT_EQ(cumulated("count(*)"), codes);
    // Only the second contract shares a code, so the cumulated pay has exactly one row less than
    // the pay lines.
    EXPECT_EQ(std::stoll(lines), std::stoll(codes) + 1);
    const std::string first = co().scalar("select cnp from :schema.personal order by id limit 1");
    // Gross pay is added up over the contracts, but the hours a day are the larger of the two, so
    // the short second contract does not change the person's norm.
    EXPECT_EQ(cumulated("salbrut::text || '/' || orepezi::text", "c.cnp = '" + first + "'"),
              co().scalar("select sum(salbrut)::text || '/' || max(orepezi)::text from " + co().prefix() +
                          "calcul_stat(0, 1, 2021, 0, 0, 0) where cnp = $1", {first}));

    std::vector<std::string> progress;
    const PensionRun run = FillPensionAnnexes(co().dm(), false, false, [&](const std::string& n) { progress.push_back(n); });
    // The month has 20 working days, so 20 stopped days means the whole month. Such persons belong
    // to the technical type and are not listed here.
    const long long listed = std::stoll(cumulated("count(*)", "c.zile_st <> 20"));
    EXPECT_EQ((long long)run.a11.size(), listed);
    EXPECT_EQ(co().count("a11"), listed);
    // The callback gets one name for each person listed, which also covers persons left out: they
    // must not be announced.
    EXPECT_EQ((long long)progress.size(), listed);
    EXPECT_EQ(co().count("a11", "nume = $1", {co().scalar("select nume || ' ' || prenume from :schema.personal order by id limit 1")}), 1);
    EXPECT_EQ(co().scalar("select rj || '/' || rn::text || '/' || ra::text || '/' || cf::text from :schema.a12 where ln = 1 and an = 2021"),
              "J40/1234/2005/1234567");
    // The bar at the end makes the blank type visible, since otherwise a blank and an empty text
    // would look alike in a failure.
    EXPECT_EQ(co().scalar("select den || '/' || dczz::text || '/' || dcll::text || '/' || dcaa::text || '/' || a_jud || '/' || "
                          "telefon::text || '/' || codcaen || '/' || tipd || '|' from :schema.a12 where ln = 1 and an = 2021"),
              "S.C. ALFA S.R.L./10/2/2021/12/721123456/6201/ |");
    EXPECT_EQ(co().scalar("select fs::text from :schema.a12 where ln = 1 and an = 2021"),
              co().scalar("select coalesce(sum(tv), 0)::text from :schema.a11"));
    // The contributions are summed with the same condition as the list, so a person left out of
    // the list must not enter the total.
    EXPECT_EQ(co().scalar("select cass::text from :schema.a12 where ln = 1 and an = 2021"),
              cumulated("coalesce(sum(cas), 0)::bigint::text", "c.zile_st <> 20"));
    // the typed columns of the month's row were made at 0 and stay
    EXPECT_EQ(co().scalar("select nrcazit::text || sumait::text || tsumacc::text from :schema.a12 where ln = 1 and an = 2021"), "000");

    const fs::path out = folder("pensii");
    // The saved files start from the templates, so the bytes of these must be the same after two
    // saves.
    const std::string before11 = Bytes(fs::path(templates()) / "a11.dbf"), before12 = Bytes(fs::path(templates()) / "a12.dbf");
    SavePensionFiles(run, templates(), out.string());
    SavePensionFiles(run, templates(), out.string());   // twice: replaced, not appended to
    EXPECT_EQ(Bytes(fs::path(templates()) / "a11.dbf"), before11);
    EXPECT_EQ(Bytes(fs::path(templates()) / "a12.dbf"), before12);
    const auto one = rr::test::ReadDbfFile(out / "a11.dbf");
    const auto two = rr::test::ReadDbfFile(out / "a12.dbf");
    ASSERT_EQ((long long)one.records.size(), listed);
    ASSERT_EQ(two.records.size(), 1u);
    long long tv = 0;
    for (const auto& r : one.records) {
        // The company has an ordinary fiscal code, so the personal-code column holds 0 on the
        // person records.
        EXPECT_EQ(r.at("CF"), "1234567");
        EXPECT_EQ(r.at("CNPA"), "0");
        EXPECT_EQ(r.at("RJ"), "J40");
        EXPECT_EQ(r.at("AN"), "2021");
        tv += std::stoll(r.at("TV"));
    }
    // The employer's file must total the persons' file, because the two are read together.
    EXPECT_EQ(std::to_string(tv), two.records[0].at("FS"));
    EXPECT_EQ(two.records[0].at("DEN"), "S.C. ALFA S.R.L.");
    EXPECT_EQ(two.records[0].at("TELEFON"), "721123456");
    EXPECT_EQ(two.records[0].at("CASAN"), co().scalar("select casan::text from :schema.a12 where ln = 1 and an = 2021"));
    // The cast to float drops the zeros at the end, as the reader of the file does: 2.50 becomes
    // 2.5 on both sides.
    EXPECT_EQ(two.records[0].at("NRM"), co().scalar("select nrm::float8::text from :schema.a12 where ln = 1 and an = 2021"));
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) (void)e, ++files;
    // A temporary file left behind by either save would raise this count.
    EXPECT_EQ(files, 2);
}

TEST_F(PensionRunTest, CorrectiveRunListsTheMarkedPersonsWithTheirFormerCode)
{
    // The fourth person, clear of the first two, who share one personal code and so one row.
    const std::string person = co().scalar("select id::text from :schema.personal order by id offset 3 limit 1");
    // Older marks are removed first, as the list must hold this person alone.
    co().exec("delete from :schema.rectificari; insert into :schema.rectificari (idpers, tipm, rectpensii, numevechi, cnpvechi) "
              "values (" + person + ", 'M', true, 'VECHI', '1700101123456');");
    const PensionRun run = FillPensionAnnexes(co().dm(), true, false);
    ASSERT_EQ(run.a11.size(), 1u);
    EXPECT_EQ(co().scalar("select tipd || tipr || numeant || cnpant::text from :schema.a11"), "RMVECHI1700101123456");
    EXPECT_EQ(co().scalar("select tipd from :schema.a12 where ln = 1 and an = 2021"), "R");
    const fs::path out = folder("rectificativa");
    SavePensionFiles(run, templates(), out.string());
    const auto one = rr::test::ReadDbfFile(out / "a11.dbf");
    ASSERT_EQ(one.records.size(), 1u);
    EXPECT_EQ(one.records[0].at("CNPANT"), "1700101123456");
    EXPECT_EQ(one.records[0].at("NUMEANT"), "VECHI");
    EXPECT_EQ(rr::test::ReadDbfFile(out / "a12.dbf").records.at(0).at("TIPD"), "R");
    // A mark left here would stay in the company shared by the suite.
    co().exec("delete from :schema.rectificari;");
}

TEST_F(PensionRunTest, TheOtherTypesFromTheirOwnRows)
{
    // technical unemployment: the persons with days of it
    co().exec("update :schema.salarizare set zile_st = 5 where idpers = (select id from :schema.personal order by id offset 2 limit 1) "
              "and luna = 1 and anul = 2021;");
    // Only the person given 5 days above, or others who have such days, may appear. The expected
    // number comes from the same cumulated pay.
    const PensionRun t = FillPensionAnnexes(co().dm(), false, true);
    EXPECT_EQ((long long)t.a11.size(), std::stoll(cumulated("count(*)", "c.zile_st <> 0")));
    for (const Row& r : t.a11) EXPECT_EQ(T(r, "cm"), "5");
    // The star goes with 40 of the registry number, not with 12 of the county, which shows which
    // of the two has precedence.
    EXPECT_EQ(co().scalar("select rj || '/' || casan::text from :schema.a12 where ln = 1 and an = 2021"), "*40/0");
    // Clears the stopped days of the whole month, not only those set above.
    co().exec("update :schema.salarizare set zile_st = 0 where luna = 1 and anul = 2021;");
    // civil conventions and authors' rights
    const PensionRun o = FillPensionAnnexesOtherIncome(co().dm());
    const long long persons = std::stoll(co().scalar("select count(*) from " + co().prefix() + "calcul_stat_dda(1, 2021) where cas > 0"));
    // With nobody paid under these contracts the comparisons below would hold for empty lists and
    // prove nothing.
    ASSERT_GT(persons, 0);
    EXPECT_EQ((long long)o.a11.size(), persons);
    EXPECT_EQ(co().count("a11"), persons);
    // The income is summed from the rows with a contribution, and the employer's own contribution
    // stays 0.
    EXPECT_EQ(co().scalar("select rj || '/' || fs::text || '/' || casan::text from :schema.a12 where ln = 1 and an = 2021"),
              "$40/" + co().scalar("select sum(baza)::bigint::text from " + co().prefix() + "calcul_stat_dda(1, 2021) where cas > 0") + "/0");
    const fs::path out = folder("conventii");
    SavePensionFiles(o, templates(), out.string());
    const auto one = rr::test::ReadDbfFile(out / "a11.dbf");
    EXPECT_EQ((long long)one.records.size(), persons);
    for (const auto& r : one.records) EXPECT_TRUE(r.at("CM") == "7" || r.at("CM") == "6") << r.at("CM");
}

TEST_F(PensionRunTest, AFailureHalfWayLeavesBothTablesAsTheyWere)
{
    // A good run first, so there is a known state to return to.
    FillPensionAnnexes(co().dm(), false, false);
    const std::string rows = co().scalar("select string_agg(nume || coalesce(tv::text, ''), ',' order by id) from :schema.a11");
    // The row as one text compares its columns in a single step, including those the run does not
    // name.
    const std::string employer = co().scalar("select row(a.*)::text from :schema.a12 a where ln = 1 and an = 2021");
    // The trigger refuses the update of the employer's row. If the persons' rows were already
    // rewritten by then, they must come back too, which only one transaction around both tables
    // can do.
    co().exec("create or replace function :schema.pension_fail() returns trigger language plpgsql as $$ begin "
              "raise exception 'refuzat'; end $$;"
              "create trigger pension_fail before update on :schema.a12 for each row execute function :schema.pension_fail();");
    // A different percent makes a new employer's row differ from the old one. Without it, a row
    // saved by mistake could pass for the row before.
    co().exec("update :schema.parametri set procentcasangajator = 25 where luna = 1 and anul = 2021;");
    EXPECT_THROW(FillPensionAnnexes(co().dm(), false, false), rr::data::DbError);
    // Dropped before the comparisons, so a failed comparison cannot leave the trigger in the way
    // of other tests. The trigger goes before the function it calls.
    co().exec("drop trigger pension_fail on :schema.a12; drop function :schema.pension_fail();"
              "update :schema.parametri set procentcasangajator = 19.5 where luna = 1 and anul = 2021;");
    EXPECT_EQ(co().scalar("select string_agg(nume || coalesce(tv::text, ''), ',' order by id) from :schema.a11"), rows);
    EXPECT_EQ(co().scalar("select row(a.*)::text from :schema.a12 a where ln = 1 and an = 2021"), employer);
}

TEST_F(PensionRunTest, RefusalsNameTheValueBeforeAnythingIsWritten)
{
    FillPensionAnnexes(co().dm(), false, false);
    // Compared at the end, after the four refused runs.
    const long long before = co().count("a11");
    // Two malformed registry numbers and a fiscal code with a letter. The message must quote the
    // value itself, not just say that something is wrong.
    struct Case {
        const char* set;
        const char* named;
    } cases[] = {{"registrucomertului = 'J40-1234-2005'", "J40-1234-2005"},
                 {"registrucomertului = 'J40/12x/2005'", "J40/12x/2005"},
                 {"cui = '12A45'", "12A45"}};
    for (const Case& c : cases) {
        company(c.set);
        try {
            FillPensionAnnexes(co().dm(), false, false);
            ADD_FAILURE() << c.set;
        } catch (const rr::data::DbError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        // Puts both columns back whichever one the case changed, so the next case is refused for
        // its own fault only.
        company("cui = ' RO1234567 ', registrucomertului = 'J40/1234/2005'");
    }
    const std::string person = co().scalar("select id::text from :schema.personal order by id desc limit 1");
    const std::string code = co().scalar("select cnp from :schema.personal where id = " + person);
    // The sixth character is a capital O in place of a zero, which the eye easily misses. The
    // length is still 13, so only a test of each character finds it.
    co().exec("update :schema.personal set cnp = '18001O1000001' where id = " + person + ";");
    try {
        FillPensionAnnexes(co().dm(), false, false);
        ADD_FAILURE() << "a personal code with a letter";
    } catch (const rr::data::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("18001O1000001"), std::string::npos) << e.what();
    }
    // Puts back the code read before the change, ahead of the count and the run that follow.
    co().exec("update :schema.personal set cnp = '" + code + "' where id = " + person + ";");
    EXPECT_EQ(co().count("a11"), before);
    // a natural person's code: every person record with CF 0 and CNPA the code
    company("cui = '1800101123456'");
    const PensionRun run = FillPensionAnnexes(co().dm(), false, false);
    EXPECT_EQ(co().scalar("select cf::text || '/' || cnpa::text from :schema.a12 where ln = 1 and an = 2021"), "0/1800101123456");
    const fs::path out = folder("persoana");
    SavePensionFiles(run, templates(), out.string());
    for (const auto& r : rr::test::ReadDbfFile(out / "a11.dbf").records) {
        EXPECT_EQ(r.at("CF"), "0");
        EXPECT_EQ(r.at("CNPA"), "1800101123456");
    }
    EXPECT_EQ(rr::test::ReadDbfFile(out / "a12.dbf").records.at(0).at("CNPA"), "1800101123456");
    company("cui = ' RO1234567 '");
}

// ---------------------------------------------------------------- golden files and annexes

namespace {

// A run written by hand, so the files depend on no server and no engine. The employer's values are
// partly texts and partly numbers, and the writer must accept both. The id, the time of update and
// cifra_afaceri have no column in the layout and must be left out without an error.
PensionRun GoldenRun()
{
    PensionRun run;
    run.cui = "1234567";
    Row a{{"an", 2021}, {"ln", 1}, {"cf", std::string("1234567")}, {"rj", std::string("J40")}, {"rn", 1234LL}, {"ra", 2005LL},
          {"nume", std::string("POPESCU ION ȘTEFAN")}, {"cnp", std::string("1800101123456")}, {"cm", 1}, {"cv", 0}, {"pe", 0},
          {"som", 0}, {"tt", 19}, {"nn", 16}, {"dd", 0}, {"ss", 0}, {"pp", 3}, {"pps", 0}, {"ppd", 0}, {"tv", 3000LL},
          {"tvn", 3000LL}, {"tvd", 0}, {"tvs", 0}, {"casat", 750LL}, {"castot", 3000LL}, {"bass", 3000LL}, {"ppfaambp", 0},
          {"faambp", 0}, {"ppcas", 3}, {"norma", 8}, {"nrz_cfp", 0}};
    // The second person starts as a copy and becomes a corrected part-time contract with a former
    // name and code, which fills the optional columns that the first leaves out.
    Row b = a;
    b["nume"] = std::string("IONESCU MARIA");
    b["cnp"] = std::string("2800101123457");
    b["cm"] = 0;
    b["cv"] = 4;
    b["tipd"] = std::string("R");
    b["tipr"] = std::string("M");
    b["numeant"] = std::string("IONESCU ANA MARIA");
    b["cnpant"] = std::string("2800101000009");
    run.a11 = {a, b};
    run.a12 = {{"id", std::string("5")}, {"actualizat", std::string("2021-01-31 10:00:00")}, {"an", std::string("2021")},
               {"ln", std::string("1")}, {"dczz", std::string("10")}, {"dcll", std::string("2")}, {"dcaa", std::string("2021")},
               {"den", std::string("S.C. ALFA S.R.L.")}, {"cf", std::string("1234567")}, {"rj", std::string("J40")},
               {"rn", std::string("1234")}, {"ra", std::string("2005")}, {"nrm", std::string("2.55")}, {"fs", 6000LL},
               {"fsn", 6000LL}, {"cass", 1500LL}, {"casan", 1170LL}, {"cnpa", 0}, {"caambp", 24LL}, {"a_loca", std::string("CLUJ")},
               {"telefon", 721123456LL}, {"a_jud", std::string("12")}, {"a_sect", 0}, {"e_mail", std::string("a@b.ro")},
               {"tipd", std::string(" ")}, {"codcaen", std::string("6201")}, {"pcambp", std::string("0.400")},
               {"datorat", std::string("1")}, {"sumait", std::string("150")}, {"tbass", 6000LL}, {"casan_cm", 1170LL},
               {"cifra_afaceri", std::string("99")}};
    return run;
}

} // namespace

TEST(PensionFiles, GoldenFilesByteForByteAndTheTemplatesOfTheLayouts)
{
    const fs::path out = fs::temp_directory_path() / ("golden_pensii_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const PensionRun run = GoldenRun();
    SavePensionFiles(run, rr::test::insurance::Templates(), out.string());
    const fs::path golden = fs::path(RIRADUR_SOURCE_DIR) / "tests" / "declarations" / "insurance" / "golden";
    for (const char* name : {"a11.dbf", "a12.dbf"}) {
        std::string made = Bytes(out / name);
        // Guards the reading of byte 1 and the replacement of bytes 1 to 3 below.
        ASSERT_GT(made.size(), 4u);
        const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
        // The header keeps the year as an offset from 1900 in one byte. The cast matters from
        // 2028, when the offset reaches 128 and a signed char would turn negative.
        EXPECT_EQ(int((unsigned char)made[1]) + 1900, int(today.year())) << name;
        // The date of saving is blanked so the comparison does not depend on the day the test
        // runs. The golden files are stored with the same three zero bytes.
        made.replace(1, 3, std::string(3, '\0'));
        if (std::getenv("RIRADUR_WRITE_GOLDEN")) std::ofstream(golden / name, std::ios::binary) << made;
        EXPECT_EQ(made, Bytes(golden / name)) << name;
    }
    const auto one = rr::test::ReadDbfFile(out / "a11.dbf");
    // Name, type and width of each column in file order. The order is part of the format, so a new
    // column cannot simply be put in the middle.
    const std::vector<std::string> a11Fields{
        "AN:N:4",     "LN:N:2",      "CF:N:10",   "RJ:C:3",      "RN:N:5",     "RA:N:4",     "NUME:C:29",    "CNP:N:13",
        "CM:N:1",     "CV:N:1",      "PE:N:1",    "SOM:N:1",     "TT:N:2",     "NN:N:2",     "DD:N:2",       "SS:N:2",
        "PP:N:2",     "TV:N:10",     "TVN:N:10",  "TVD:N:10",    "TVS:N:10",   "CASAT:N:9",  "CASTOT:N:9",   "BASS:N:9",
        "CNPA:N:13",  "NORMA:N:1",   "TIPD:C:1",  "TIPR:C:1",    "NUMEANT:C:29", "CNPANT:N:13", "PPS:N:2",    "PPD:N:2",
        "PPBASS:N:2", "PPFAAMBP:N:2", "FAAMBP:N:9", "PPCAS:N:2", "IND_CS:N:1", "NRZ_CFP:N:2"};
    EXPECT_EQ(one.fields, a11Fields);
    ASSERT_EQ(one.records.size(), 2u);
    EXPECT_EQ(one.records[0].at("NUME"), "POPESCU ION ŞTEFAN");   // the code page's cedilla form
    EXPECT_EQ(one.records[0].at("CNPA"), "0");
    // A former code that is absent is left blank, while an absent CNPA one line above is written
    // as 0. The two columns have the same type and width but different rules.
    EXPECT_EQ(one.records[0].at("CNPANT"), "");
    EXPECT_EQ(one.records[1].at("NUMEANT"), "IONESCU ANA MARIA");
    EXPECT_EQ(one.records[1].at("CNPANT"), "2800101000009");
    EXPECT_EQ(one.records[1].at("CV"), "4");
    const auto two = rr::test::ReadDbfFile(out / "a12.dbf");
    // The expected layout is built in groups that follow the order of the file. Swapping two of
    // the statements changes the layout being tested.
    std::vector<std::string> a12Fields{"AN:N:4", "LN:N:2", "DCZZ:N:2", "DCLL:N:2", "DCAA:N:4", "DEN:C:29", "CF:N:10",
                                       "RJ:C:3", "RN:N:5", "RA:N:4",   "NRM:N:8"};
    for (const char* f : {"FS", "FSN", "FSD", "FSS", "CASS", "CASAN", "BASS", "CASS145", "CASVIR"}) a12Fields.push_back(std::string(f) + ":N:13");
    a12Fields.push_back("NRF:N:3");
    // The number is the outer loop, so the three columns of one number stand together: B1, F1, C1,
    // then B2.
    for (const char* i : {"1", "2", "3", "4"})
        for (const auto& [f, w] : std::vector<std::pair<std::string, int>>{{"B", 16}, {"F", 16}, {"C", 35}})
            a12Fields.push_back(f + i + ":C:" + std::to_string(w));
    for (const char* f : {"CNPA:N:13", "CAAMBP:N:13", "A_LOCA:C:21", "A_STR:C:21", "A_NR:C:7", "A_BL:C:5", "A_SC:C:4", "A_ET:C:2",
                          "A_AP:C:4", "TELEFON:N:10", "A_JUD:C:3", "A_SECT:N:2", "E_MAIL:C:45", "TIPD:C:1"})
        a12Fields.push_back(f);
    for (const char* x : {"B", "A", "P", "L", "I", "C", "D", "R"}) a12Fields.push_back(std::string("NRCAZ") + x + ":N:5");
    // This group has no column with D, unlike the counts before it and the sums after it, so it
    // has 7 columns and not 8.
    for (const char* x : {"B", "A", "P", "L", "I", "C", "R"}) a12Fields.push_back(std::string("NRPP") + x + ":N:6");
    for (const char* x : {"B", "A", "P", "L", "I", "C", "D", "R"}) a12Fields.push_back(std::string("SUMA") + x + ":N:12");
    for (const char* f : {"CODCAEN:C:4", "TPP:N:6", "PCAMBP:N:5", "TPPA:N:6", "CASS145A:N:13", "PFAAMBP:N:13"}) a12Fields.push_back(f);
    for (const char* x : {"IT", "TT", "RT", "CC"}) a12Fields.push_back(std::string("NRCAZ") + x + ":N:5");
    for (const char* x : {"IT", "TT", "RT", "CC"}) a12Fields.push_back(std::string("NRPP") + x + ":N:6");
    for (const char* x : {"IT", "TT", "RT", "CC"}) a12Fields.push_back(std::string("SUMA") + x + ":N:12");
    a12Fields.push_back("FAMBPV:N:13");
    a12Fields.push_back("DATORAT:N:1");
    for (const char* x : {"IT", "TT", "RT", "CC"}) a12Fields.push_back(std::string("TSUMA") + x + ":N:12");
    for (const char* f : {"TBASS", "TBASS_N", "TBASS_D", "TBASS_S", "CASAN_CM", "CONTR_CM"}) a12Fields.push_back(std::string(f) + ":N:13");
    // A slip in the lists above is caught here, before the long comparison.
    ASSERT_EQ(a12Fields.size(), 100u);
    EXPECT_EQ(two.fields, a12Fields);
    // the cumulation sums the employer's amounts by position: NRM 11th, CAAMBP 35th, PCAMBP 73rd
    EXPECT_EQ(two.fields[10], "NRM:N:8");
    EXPECT_EQ(two.fields[34], "CAAMBP:N:13");
    EXPECT_EQ(two.fields[72], "PCAMBP:N:5");
    ASSERT_EQ(two.records.size(), 1u);
    EXPECT_EQ(two.records[0].at("NRM"), "2.55");
    // Given as 0.400 and read back without the zeros at the end.
    EXPECT_EQ(two.records[0].at("PCAMBP"), "0.4");
    EXPECT_EQ(two.records[0].at("TELEFON"), "721123456");
    EXPECT_EQ(two.records[0].at("SUMAIT"), "150");
    EXPECT_EQ(two.records[0].at("TIPD"), "");   // a blank
    fs::remove_all(out);
}

TEST(PensionAnnexes, AnnexOneOverThreePagesWithItsNumberedFooters)
{
    PensionRun run = GoldenRun();
    // A copy, not a reference: the list it comes from is emptied on the next line.
    const Row person = run.a11[0];
    run.a11.clear();
    // Enough persons to need a third page, so the middle page and the last one are tested besides
    // the first.
    for (int i = 1; i <= 20; ++i) {
        Row r = person;
        r["nume"] = "PERSOANA" + std::to_string(i) + " X";
        run.a11.push_back(r);
    }
    TqrAnexa11 report(run, false);
    fs::create_directories("screenshots");
    const fs::path pdf = fs::current_path() / "screenshots" / "pension_annex11.pdf";
    report.writePdf(pdf.string());
    ASSERT_EQ(rr::test::pdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        std::string text;
        // The words are joined with single blanks, so the searches do not depend on how the page
        // was cut into lines.
        for (const rr::test::PdfWord& w : rr::test::pdfWords(pdf, page)) text += w.text + " ";
        // Five zeros and one digit make the six-digit number, which holds for pages 1 to 9.
        EXPECT_NE(text.find("fila: 00000" + std::to_string(page)), std::string::npos) << page << text;
        EXPECT_NE(text.find("Anexe v. 10/2010"), std::string::npos) << page;
        // The title must be on the first page and must be missing from the other two; the
        // comparison tests both.
        EXPECT_EQ(text.find("ANEXA 1.1") != std::string::npos, page == 1) << page;
    }
    const std::string all = rr::test::pdfText(pdf);
    EXPECT_NE(all.find("Nr. fila: 000001"), std::string::npos) << all;
    EXPECT_NE(all.find("PERSOANA20"), std::string::npos);
    EXPECT_NE(all.find("CUI (COD FISCAL) 1234567"), std::string::npos);
    EXPECT_NE(all.find("J40/1234/2005"), std::string::npos);
    EXPECT_TRUE(report.label("bifainit").visible);
    EXPECT_FALSE(report.label("bifa").visible);
    // The tick follows the flag given to the constructor, not the person rows, one of which has
    // been marked R in the hand-written run.
    TqrAnexa11 corrective(run, true);
    EXPECT_FALSE(corrective.label("bifainit").visible);
    EXPECT_TRUE(corrective.label("bifa").visible);
}

TEST(PensionAnnexes, AnnexTwoFrontAndBackTicksAndTheSignatorySlots)
{
    PensionRun run = GoldenRun();
    // The flag makes this the corrective form, and the missing signatory leaves the slots to be
    // filled by hand.
    TqrAnexa12 report(run, true, std::nullopt);
    fs::create_directories("screenshots");
    const fs::path pdf = fs::current_path() / "screenshots" / "pension_annex12.pdf";
    report.writePdf(pdf.string());
    ASSERT_EQ(rr::test::pdfPageCount(pdf), 2);
    std::string front, back;
    for (const rr::test::PdfWord& w : rr::test::pdfWords(pdf, 1)) front += w.text + " ";
    for (const rr::test::PdfWord& w : rr::test::pdfWords(pdf, 2)) back += w.text + " ";
    EXPECT_NE(front.find("FATA"), std::string::npos);
    EXPECT_NE(front.find("6201"), std::string::npos);
    EXPECT_NE(back.find("VERSO"), std::string::npos);
    EXPECT_NE(back.find("CLUJ"), std::string::npos);
    // Without a signatory the name is a line of underscores to write on.
    EXPECT_NE(back.find("Numele ______________________________"), std::string::npos) << back;
    EXPECT_FALSE(report.label("bifinit").visible);
    EXPECT_TRUE(report.label("bifrec").visible);
    // The hand-written run has datorat at 1, which ticks yes; the second report below sets it to 0
    // and ticks no.
    EXPECT_TRUE(report.label("bifda").visible);
    EXPECT_FALSE(report.label("bifnu").visible);
    run.a12["datorat"] = std::string("0");
    TqrAnexa12 signedOne(run, false, Signatory{"IONESCU", "DAN", "DIRECTOR"});
    EXPECT_TRUE(signedOne.label("bifinit").visible);
    EXPECT_FALSE(signedOne.label("bifda").visible);
    EXPECT_TRUE(signedOne.label("bifnu").visible);
    // These labels take the name and the function from the signatory, in place of the underscores.
    EXPECT_EQ(signedOne.label("QRLabel57").text, "IONESCU");
    EXPECT_EQ(signedOne.label("QRLabel59").text, "DIRECTOR");
}

// The sick-leave base through the engine: a maternity leave of 5 working days at a daily
// average of 200 lei is 5 x 200 x 85 % = 850 lei of the fund (`suma_cml`), in the CAS base as
// `plusbazacas` once. The person worked 120 of the month's 160 hours at 3 200 lei: 2 400 lei,
// the gross 3 250. Annex 1.1: TV 2 400 (the gross less the indemnity), BASS and CASTOT 850,
// 5 days of leave; annex 1.2 sums the persons' BASS into TBASS, its CAS at the month's rates.
TEST_F(PensionRunTest, TheSickLeaveBaseIsTheHealthInsurancesIndemnityOnce)
{
    // A section and a person of its own, so the amounts can be worked out by hand and the shared
    // persons are not touched.
    const long long section = co().addSection("ZZ MATERNITATE");
    const long long id = co().addEmployees(section, 1).at(0);
    const std::string p = std::to_string(id);
    // The days are 8 hours long and the month has 20 of them, hence 160 hours. The leave from 11
    // to 15 January runs from Monday to Friday, so all 5 days are working days.
    co().exec("update :schema.personal set orepezi = 8, orenormale = 8, cnp = '2850101000777' where id = " + p + ";"
              "update :schema.salarizare set tarifar = 3200, orelucrate = 120 where idpers = " + p +
              " and luna = 1 and anul = 2021;"
              "insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, medie) "
              "values (" + p + ", 1, 2021, 'CCMAM', '777', '08', true, date '2021-01-11', date '2021-01-15', 5, 200);");
    // The engine is checked first, so a wrong annex below is not blamed on the pay. The base holds
    // 850 and not 1700, which would mean the indemnity was counted twice.
    EXPECT_EQ(co().scalar("select suma_cml::text || '/' || suma_cma::text || '/' || plusbazacas::text || '/' || salbrut::text from " +
                          co().prefix() + "calcul_stat(-1, 1, 2021, " + p + ", 0, 1)"),
              "850/0/850/3250");
    const PensionRun run = FillPensionAnnexes(co().dm(), false, false);
    // Of 20 days in tt the 5 of leave are taken off, leaving 15 in nn.
    EXPECT_EQ(co().scalar("select tv::text || '/' || bass::text || '/' || castot::text || '/' || ppcas::text || '/' || "
                          "pp::text || '/' || nn::text || '/' || tt::text from :schema.a11 where cnp = 2850101000777"),
              "2400/850/850/5/5/15/20");
    // every person's BASS is the engine's sick pay of the health insurance, each amount once
    EXPECT_EQ(co().scalar("select sum(bass)::text from :schema.a11"),
              cumulated("sum(suma_cmu + suma_cma + suma_cml)::bigint::text", "c.zile_st <> 20 and c.platestecas"));
    // Adds the employer's accident indemnities to the same three amounts, which is how this total
    // differs from BASS.
    EXPECT_EQ(co().scalar("select sum(castot)::text from :schema.a11"),
              cumulated("sum(suma_cmu + suma_cma + suma_cml + suma_cmr + suma_cmru)::bigint::text", "c.zile_st <> 20 and c.platestecas"));
    // The three groups must add up to the total, and the total to the persons' amounts, so a
    // person counted in no group or in two is noticed.
    EXPECT_EQ(co().scalar("select (tbass = tbass_n + tbass_d + tbass_s)::text || '/' || tbass::text from :schema.a12 "
                          "where ln = 1 and an = 2021"),
              "true/" + co().scalar("select sum(bass)::text from :schema.a11"));
    // The amounts are worked out again from the saved row with the percents of the suite: 29.5,
    // 24.5 and 19.5 for the groups, 0.4 for accidents. Each is rounded once, after the groups are
    // added.
    EXPECT_EQ(co().scalar("select (casan_cm = round((tbass_s * 29.5 + tbass_d * 24.5 + tbass_n * 19.5) / 100))::text || '/' || "
                          "(casvir = casan + casan_cm - bass)::text || '/' || "
                          "(caambp = round((fss + fsd + fsn + tbass_s + tbass_d + tbass_n) * 0.4 / 100))::text "
                          "from :schema.a12 where ln = 1 and an = 2021"),
              "true/true/true");
    // If the contribution on sick leave were zero, the equalities above could hold without testing
    // anything.
    EXPECT_GT(std::stoll(co().scalar("select casan_cm from :schema.a12 where ln = 1 and an = 2021")), 0);
    const fs::path out = folder("maternitate");
    SavePensionFiles(run, templates(), out.string());
    bool found = false;
    for (const auto& r : rr::test::ReadDbfFile(out / "a11.dbf").records) {
        if (r.at("CNP") != "2850101000777") continue;
        found = true;
        EXPECT_EQ(r.at("TV") + "/" + r.at("BASS") + "/" + r.at("CASTOT"), "2400/850/850");
    }
    // The checks in the loop run only when the person is met, so a file without the person would
    // otherwise pass.
    EXPECT_TRUE(found);
    EXPECT_EQ(rr::test::ReadDbfFile(out / "a12.dbf").records.at(0).at("TBASS"),
              co().scalar("select sum(bass)::text from :schema.a11"));
    // The leave and the pay rows carry the person's id and go first, then the person, then the
    // section that held the person. The shared company is then as the other tests expect it.
    co().exec("delete from :schema.concediimedicale where idpers = " + p + "; delete from :schema.salarizare where idpers = " + p +
              "; delete from :schema.personal where id = " + p + "; delete from :schema.sectii where id = " +
              std::to_string(section) + ";");
}
