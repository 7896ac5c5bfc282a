// The unemployment declaration: its arithmetic through tables of pay rows (rounding, the two
// groups, one record per person, the zero sums left out, the contract types, the rest to pay,
// the rectifying run), then the run on the real server as a payroll clerk: the rows of the pay
// engine in chapter 1, the employer row, the refusals, a failure half-way that leaves both
// tables as they were, and the two files read back by python3-dbfread, with a failed save
// leaving the old files and the templates unchanged.

#include "declarations/insurance/Rectifications.h"
#include "declarations/insurance/UnemploymentDeclaration.h"

#include "InsuranceTesting.h"

#include "support/CompanyFixture.h"
#include "support/DbfReadBack.h"
#include "support/Workstation.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Installation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace rr::declarations::insurance;
using rr::test::OpenCompany;
using rr::test::UserKind;
using rr::data::Value;
namespace fs = std::filesystem;

namespace {

long long I(const Row& r, const char* c)
{
    const auto it = r.find(c);
    if (it == r.end() || it->second.isNull()) return -999;
    const auto& s = it->second.storage();
    if (auto* i = std::get_if<std::int64_t>(&s)) return *i;
    if (auto* d = std::get_if<double>(&s)) return (long long)*d;
    if (auto* d = std::get_if<rr::Decimal>(&s)) return d->raw() % rr::Decimal::kOne ? -997 : d->raw() / rr::Decimal::kOne;
    if (auto* t = std::get_if<std::string>(&s)) return std::stoll(*t);
    return -998;
}
std::string T(const Row& r, const char* c)
{
    const auto it = r.find(c);
    if (it == r.end() || it->second.isNull()) return "<none>";
    return it->second.toParamText().value_or("");
}

rr::Decimal Dec(const char* t) { return *rr::Decimal::parse(t); }

UnemploymentPayRow Pay(long long id, const std::string& cnp, long long base, long long somaj, int hoursADay = 8,
                       int norm = 8, int worked = 168)
{
    UnemploymentPayRow r;
    r.idpers = id;
    r.cnp = cnp;
    r.nume = "NUME" + std::to_string(id);
    r.prenume = "P";
    r.platestesomaj = true;
    r.somaj = somaj;
    r.baza_somaj = base;
    r.orepezi = rr::Decimal::fromInt(hoursADay);
    r.orenorma = rr::Decimal::fromInt(norm);
    r.norma_somaj = rr::Decimal::fromInt(worked);
    r.tasca = 1;
    return r;
}

UnemploymentInputs Month()
{
    UnemploymentInputs in;
    in.luna = 3;
    in.anul = 2010;
    in.zilelucratoare = 21;
    in.salminim = 600;
    in.procentsomajangajator = Dec("2");
    in.procentgarantare = Dec("0.25");
    in.procentsomajangajat = Dec("0.5");
    return in;
}

} // namespace

TEST(UnemploymentArithmetic, RoundingOfTheEmployerContribution)
{
    struct Case {
        long long base;
        long long cad1;
    } cases[] = {{30, 1}, {20, 1}, {0, 0}, {1000, 20}, {1025, 21}};
    for (const Case& c : cases) {
        UnemploymentInputs in = Month();
        in.sections = {{Pay(1, "1800101000001", c.base, 0)}};
        const UnemploymentFigures f = ComputeUnemployment(in);
        EXPECT_EQ(I(f.cap2, "cad1"), c.cad1) << c.base;
        EXPECT_EQ(I(f.cap2, "fs1"), c.base);
    }
    EXPECT_EQ(WholeLei(Dec("0.6")), 1);
    EXPECT_EQ(WholeLei(Dec("0.4")), 0);
    EXPECT_EQ(WholeLei(Dec("2.5")), 3);
    EXPECT_EQ(WholeLei(Dec("-2.5")), -3);
}

// base x percent / 100 is rounded once, exactly: 5 500 at 0.7 % is 38.5, so 39 (the binary
// product 38.499999... made it 38).
TEST(UnemploymentArithmetic, PercentsRoundOnceHalvesAwayFromZero)
{
    struct Case {
        long long base;
        const char* percent;
        long long lei;
    } cases[] = {{5500, "0.7", 39},      // 38.5, a half
                 {100, "0.5", 1},        // 0.5
                 {99, "0.5", 0},         // 0.495, just below a half
                 {19998, "0.0025", 0},   // 0.49995: below a half, though it rounds to 0.5000 at four decimals
                 {2222, "0.25", 6},      // 5.555
                 {4444, "0.5", 22},      // 22.22
                 {-100, "0.5", -1},      // -0.5, away from zero
                 {0, "0.7", 0}};
    for (const Case& c : cases) EXPECT_EQ(PercentOf(c.base, Dec(c.percent)), c.lei) << c.base << " x " << c.percent;

    // the same case through every contribution of the declaration
    UnemploymentInputs in = Month();
    in.procentsomajangajator = Dec("0.7");
    in.procentgarantare = Dec("0.25");
    in.procentsomajangajat = Dec("0.7");
    in.asiguratUnic = true;
    UnemploymentPayRow exempt = Pay(1, "1800101000001", 2750, 19);
    exempt.tasca = 2;
    UnemploymentPayRow second = Pay(1, "1800101000001", 2750, 19);
    second.tasca = 2;
    UnemploymentPayRow servant = Pay(2, "1800101000002", 5500, 39);
    servant.efunctionarpublic = true;
    in.sections = {{exempt}, {second, servant}};
    const UnemploymentFigures f = ComputeUnemployment(in);
    EXPECT_EQ(I(f.cap2, "fs1"), 5500);
    EXPECT_EQ(I(f.cap2, "cad1"), 39);   // 5 500 x 0.7 %
    EXPECT_EQ(I(f.cap2, "fs2"), 5500);
    EXPECT_EQ(I(f.cap2, "cad2"), 52);   // 5 500 x 0.95 % = 52.25
    EXPECT_EQ(I(f.cap2, "sca"), 39);    // the exempt contracts' 5 500 x 0.7 %
    ASSERT_EQ(f.cap1.size(), 2u);
    EXPECT_EQ(I(f.cap1[0], "bc"), 5500);
    EXPECT_EQ(I(f.cap1[0], "cid"), 39);   // the one record's contribution again on the two bases
    // the cumulation's employer row goes through the same rule
    Row e;
    UnemploymentEmployerContributions(5500, 0, 0, {}, Dec("0.7"), Dec("0.25"), e);
    EXPECT_EQ(I(e, "cad1"), 39);
    EXPECT_EQ(I(e, "rp"), 39);
}

TEST(UnemploymentArithmetic, GroupsAndCivilServants)
{
    UnemploymentInputs in = Month();
    UnemploymentPayRow servant = Pay(2, "1800101000002", 2000, 10);
    servant.efunctionarpublic = true;
    in.sections = {{Pay(1, "1800101000001", 1000, 5), servant}};
    const UnemploymentFigures f = ComputeUnemployment(in);
    EXPECT_EQ(I(f.cap2, "fs1"), 1000);
    EXPECT_EQ(I(f.cap2, "fs2"), 2000);
    EXPECT_EQ(I(f.cap2, "cad2"), 45);   // 2000 x 2.25 %
    EXPECT_EQ(I(f.cap2, "tcad"), 65);
    EXPECT_EQ(I(f.cap2, "nta"), 1);
    EXPECT_EQ(I(f.cap1[1], "ta"), 2);
    // without the guarantee fund every row is of group 2
    in.procentgarantare = rr::Decimal();
    const UnemploymentFigures g = ComputeUnemployment(in);
    EXPECT_EQ(I(g.cap2, "fs1"), 0);
    EXPECT_EQ(I(g.cap2, "fs2"), 3000);
}

TEST(UnemploymentArithmetic, OneRecordPerPersonWhenAsked)
{
    UnemploymentInputs in = Month();
    in.asiguratUnic = true;
    in.sections = {{Pay(1, " 1800101000001 ", 1000, 5, 8, 8, 120)}, {Pay(1, "1800101000001", 801, 4, 4, 8, 84)}};
    const UnemploymentFigures f = ComputeUnemployment(in);
    ASSERT_EQ(f.cap1.size(), 1u);
    EXPECT_EQ(I(f.cap1[0], "nol"), 168);
    EXPECT_EQ(I(f.cap1[0], "noel"), 168);   // 204 capped at the first contract's norm
    EXPECT_EQ(I(f.cap1[0], "nos"), 0);
    EXPECT_EQ(I(f.cap1[0], "bc"), 1801);
    EXPECT_EQ(I(f.cap1[0], "cid"), 9);      // nearest(1801 x 0.5 %)
    EXPECT_EQ(T(f.cap1[0], "tc"), "1");
    EXPECT_EQ(I(f.cap2, "ni"), 2);
    EXPECT_EQ(I(f.cap2, "na"), 1);
    // without the switch: two records of one person
    in.asiguratUnic = false;
    const UnemploymentFigures g = ComputeUnemployment(in);
    EXPECT_EQ(g.cap1.size(), 2u);
    EXPECT_EQ(I(g.cap2, "na"), 1);
}

TEST(UnemploymentArithmetic, ZeroSumsLeftOutWhenAsked)
{
    UnemploymentInputs in = Month();
    in.sumeNule = true;
    in.sections = {{Pay(1, "1800101000001", 1000, 5), Pay(2, "1800101000002", 500, 0)}};
    const UnemploymentFigures f = ComputeUnemployment(in);
    EXPECT_EQ(f.cap1.size(), 1u);
    EXPECT_EQ(I(f.cap2, "fs1"), 1000);
    EXPECT_EQ(I(f.cap2, "ni"), 1);
    UnemploymentPayRow none = Pay(3, "1800101000003", 900, 4);
    none.platestesomaj = false;
    in.sumeNule = false;
    in.sections = {{none}};
    EXPECT_TRUE(ComputeUnemployment(in).cap1.empty());
}

TEST(UnemploymentArithmetic, ContractTypes)
{
    struct Case {
        int orepezi, orenorma;
        const char* tc;
    } cases[] = {{8, 8, "1"}, {6, 8, "2"}, {7, 7, "10"}, {6, 6, "11"}, {5, 7, "3"}, {4, 6, "4"}, {4, 4, "<none>"}};
    for (const Case& c : cases) {
        UnemploymentInputs in = Month();
        in.sections = {{Pay(1, "1800101000001", 1000, 5, c.orepezi, c.orenorma, 10)}};
        const UnemploymentFigures f = ComputeUnemployment(in);
        EXPECT_EQ(T(f.cap1[0], "tc"), c.tc) << c.orepezi << "/" << c.orenorma;
    }
    EXPECT_EQ(ContractTypeCode(Dec("7.5"), Dec("8")), "2");
    EXPECT_EQ(ContractTypeCode(Dec("7.5"), Dec("7.5")), "");
}

TEST(UnemploymentArithmetic, HoursTechnicalUnemploymentAndRestToPay)
{
    UnemploymentInputs in = Month();
    UnemploymentPayRow r = Pay(1, "1800101000001", 1000, 5, 8, 8, 200);   // more than the norm
    r.zile_st = rr::Decimal::fromInt(3);
    in.sections = {{r}};
    UnemploymentFigures f = ComputeUnemployment(in);
    EXPECT_EQ(I(f.cap1[0], "nos"), 0);
    EXPECT_EQ(I(f.cap1[0], "nosst"), 24);
    EXPECT_EQ(I(f.cap1[0], "nzsst"), 3);
    EXPECT_EQ(I(f.cap1[0], "sb"), 86);   // nearest(3 x 600 / 21)
    // X = cad1 - SSRR: 0 gives the refunds, 1 gives RP 1
    in.subsidies = {{"sub80rec", 20}, {"sub80res", 7}, {"sub17bres", 3}, {"sub172rec", 500}, {"sub172res", 400}};
    f = ComputeUnemployment(in);
    EXPECT_EQ(I(f.cap2, "ssrr"), 20);
    EXPECT_EQ(I(f.cap2, "rp"), 0);
    EXPECT_EQ(I(f.cap2, "ri"), 10);
    in.subsidies["sub80rec"] = 19;
    f = ComputeUnemployment(in);
    EXPECT_EQ(I(f.cap2, "rp"), 1);
    EXPECT_EQ(I(f.cap2, "ri"), 0);
    // the employer's exemption of exempt contracts
    in.subsidies.clear();
    in.sections[0][0].tasca = 2;
    f = ComputeUnemployment(in);
    EXPECT_EQ(I(f.cap2, "sca"), 20);
    EXPECT_EQ(I(f.cap2, "ntasca"), 1);
    EXPECT_EQ(I(f.cap2, "rp"), 0);
    // zero working days are refused
    in.zilelucratoare = 0;
    EXPECT_THROW(ComputeUnemployment(in), rr::data::DbError);
}

TEST(UnemploymentArithmetic, RectifyingRun)
{
    UnemploymentInputs in = Month();
    in.rectifying = true;
    in.sections = {{Pay(1, "1800101000001", 1000, 5), Pay(2, "1800101000002", 1000, 5), Pay(3, "1800101000003", 1000, 5),
                    Pay(4, "1800101000004", 1000, 5)}};
    in.rectifications = {{1, {true, "S"}}, {2, {true, "C"}}, {3, {true, "M"}}, {4, {false, "M"}}};
    UnemploymentConventionRow c;
    c.nume = "CONV";
    c.cnp = "2800101000009";
    c.tip = 1;
    c.somaj = 7;
    c.baza = 1400;
    in.conventions = {c};
    const UnemploymentFigures f = ComputeUnemployment(in);
    ASSERT_EQ(f.cap1.size(), 3u);   // the rectified persons only, no civil-contract row
    EXPECT_EQ(T(f.cap1[0], "rec"), "S");
    EXPECT_EQ(I(f.cap1[0], "bc"), 0);
    EXPECT_EQ(I(f.cap1[0], "nol"), 0);
    EXPECT_EQ(T(f.cap1[1], "rec"), "C");
    EXPECT_EQ(I(f.cap1[1], "cid"), 0);
    EXPECT_EQ(T(f.cap1[2], "rec"), "M");
    EXPECT_EQ(I(f.cap1[2], "bc"), 1000);
    EXPECT_EQ(I(f.cap2, "ni"), 4);       // four contracts, less the "S", plus the convention
    EXPECT_EQ(I(f.cap2, "na"), 3);
    EXPECT_EQ(I(f.cap2, "tcidacc"), 7);
    EXPECT_EQ(T(f.cap2, "rec"), "M");
    in.rectifying = false;
    const UnemploymentFigures g = ComputeUnemployment(in);
    ASSERT_EQ(g.cap1.size(), 5u);
    EXPECT_EQ(T(g.cap1[4], "tc"), "99");
    EXPECT_EQ(T(g.cap1[4], "rec"), "<none>");
    EXPECT_EQ(I(g.cap2, "na"), 4);   // the convention row is not counted
    EXPECT_EQ(T(g.cap2, "rec"), " ");
}

TEST(UnemploymentArithmetic, Telephone)
{
    EXPECT_EQ(TelephoneNumber("0721 123 456"), 721123456);
    EXPECT_EQ(TelephoneNumber(" 0211234567 "), 211234567);
    EXPECT_EQ(TelephoneNumber("+40 721 123 456"), std::nullopt);
    EXPECT_EQ(TelephoneNumber(""), std::nullopt);
}

// ---------------------------------------------------------------- on the server

namespace {

OpenCompany& co()
{
    static OpenCompany company("insure", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return company;
}

class UnemploymentRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        co().reset();
        co().exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
                  "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
                  "update :schema.parametri set zilelucratoare = 23, salminim = 600, procentsomajangajator = 0.5, "
                  "procentgarantare = 0.25, procentsomajangajat = 0.5, caen = '6201' where luna = 1 and anul = 2021;");
        co().dm().setWorkingMonth(1, 2021);
        co().addPayCompany();
        co().addConventionPersons();
        company("cui = ' RO1234567 ', numefirma = 'ALFA', prefix = 1, sufix = 1, localitate = 'CLUJ', strada = 'Lunga', "
                "nr = '5', sector = 0, judet = 'CLUJ', telefon = '0721 123 456', email = 'a@b.ro', c1 = 'RO49AAAA1B31007593840000', b1 = 'BANCA'");
    }
    static void company(const std::string& set) { rr::test::insurance::SetCompany(co(), set); }
    fs::path folder(const std::string& name) { return rr::test::insurance::EmptyFolder(co(), name); }
    std::string templates() { return rr::test::insurance::Templates(); }
};

using rr::test::insurance::Bytes;

} // namespace

TEST_F(UnemploymentRunTest, ChapterOneHoldsThePayEngineRowsAndTheFilesReadBack)
{
    const long long payRows = std::stoll(co().scalar(
        "select count(*) from " + co().prefix() + "calcul_stat(0, 1, 2021, 0, 1, 0) where platestesomaj"));
    const long long bases = std::stoll(co().scalar(
        "select coalesce(sum(baza_somaj), 0) from " + co().prefix() + "calcul_stat(0, 1, 2021, 0, 1, 0) where platestesomaj"));
    const long long conventions =
        std::stoll(co().scalar("select count(*) from " + co().prefix() + "calcul_stat_dda(1, 2021) where cas > 0"));
    ASSERT_GT(payRows, 0);
    std::vector<std::string> progress;
    const UnemploymentRun run = FillUnemploymentAnnexes(co().dm(), false, [&](const std::string& n) { progress.push_back(n); });
    EXPECT_EQ((long long)run.cap1.size(), payRows + conventions);
    EXPECT_EQ(co().count("cap1"), payRows + conventions);
    EXPECT_EQ((long long)progress.size(), payRows);
    EXPECT_EQ(co().scalar("select fs1 + fs2 from :schema.cap2 where ld = 1 and ad = 2021"), std::to_string(bases));
    EXPECT_EQ(co().scalar("select ni from :schema.cap2 where ld = 1 and ad = 2021"), std::to_string(payRows + conventions));
    EXPECT_EQ(co().scalar("select cf from :schema.cap2 where ld = 1 and ad = 2021"), "1234567");   // "RO" dropped
    EXPECT_EQ(co().scalar("select den from :schema.cap2 where ld = 1 and ad = 2021"), "S.C. ALFA S.R.L.");
    EXPECT_EQ(co().scalar("select rec from :schema.cap2 where ld = 1 and ad = 2021"), " ");

    const fs::path out = folder("iesire");
    const std::string before1 = Bytes(fs::path(templates()) / "cap1.dbf"), before2 = Bytes(fs::path(templates()) / "cap2.dbf");
    SaveUnemploymentFiles(run, templates(), out.string());
    EXPECT_EQ(Bytes(fs::path(templates()) / "cap1.dbf"), before1);
    EXPECT_EQ(Bytes(fs::path(templates()) / "cap2.dbf"), before2);
    const auto one = rr::test::ReadDbfFile(out / "cap1.dbf");
    const auto two = rr::test::ReadDbfFile(out / "cap2.dbf");
    ASSERT_EQ((long long)one.records.size(), payRows + conventions);
    ASSERT_EQ(two.records.size(), 1u);
    EXPECT_EQ(one.fields.front(), "LN:N:2");
    EXPECT_EQ(one.fields.size(), 19u);
    EXPECT_EQ(two.fields.size(), 63u);
    long long sum = 0;
    for (const auto& r : one.records) {
        EXPECT_EQ(r.at("CF"), "1234567");
        EXPECT_EQ(r.at("CNPA"), "0");
        EXPECT_EQ(r.at("LN"), "1");
        if (r.at("TC") != "98" && r.at("TC") != "99") sum += std::stoll(r.at("BC"));
    }
    EXPECT_EQ(sum, bases);
    // by name, not by position: the first row's contract type is a code, not a number of hours
    EXPECT_EQ(one.records[0].at("NUME"), T(run.cap1[0], "nume"));
    EXPECT_EQ(two.records[0].at("TEL"), "721123456");
    EXPECT_EQ(two.records[0].at("DEN"), "S.C. ALFA S.R.L.");
    EXPECT_EQ(two.records[0].at("FS1"), co().scalar("select fs1 from :schema.cap2 where ld = 1 and ad = 2021"));
    // the header carries the save date
    const std::string header = Bytes(out / "cap1.dbf").substr(1, 3);
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    EXPECT_EQ(int((unsigned char)header[0]) + 1900, int(today.year()));
    EXPECT_EQ(unsigned((unsigned char)header[1]), unsigned(today.month()));
    EXPECT_EQ(unsigned((unsigned char)header[2]), unsigned(today.day()));

    // a failed save (a template missing) leaves the folder's files as they were
    const std::string old1 = Bytes(out / "cap1.dbf"), old2 = Bytes(out / "cap2.dbf");
    const fs::path broken = folder("sabloane");
    fs::copy_file(fs::path(templates()) / "cap1.dbf", broken / "cap1.dbf");
    EXPECT_THROW(SaveUnemploymentFiles(run, broken.string(), out.string()), rr::data::DbError);
    EXPECT_EQ(Bytes(out / "cap1.dbf"), old1);
    EXPECT_EQ(Bytes(out / "cap2.dbf"), old2);
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) (void)e, ++files;
    EXPECT_EQ(files, 2);   // no work file left behind
}

// The table is written in one statement from a JSON document of the run's rows: every column of
// every row must come back as the run holds it, in the run's order, a name with a quote, a
// backslash and a tab included.
TEST_F(UnemploymentRunTest, TheTableHoldsTheRunsRowsValueForValue)
{
    const std::string id = co().scalar("select min(id) from :schema.personal where platestesomaj");
    const std::string old = co().scalar("select nume from :schema.personal where id = $1", {id});
    co().exec("update :schema.personal set nume = E'O\"Brien\\\\ \\t' || nume where id = " + id);
    const UnemploymentRun run = FillUnemploymentAnnexes(co().dm(), false);
    co().setupDb().execParams("update " + co().prefix() + "personal set nume = $1 where id = $2", {old, id});
    const char* const columns[] = {"ln", "ad", "cf", "cnpa", "nume", "cnp", "cnpant", "tc", "nol", "noel",
                                   "nos", "bc", "cid", "ta", "rec", "nosst", "nzsst", "sb", "tasca"};
    std::string select;
    for (const char* c : columns) select += std::string(select.empty() ? "" : ", ") + c;
    const rr::data::Result table = co().dm().db.exec("select " + select + " from " + co().prefix() + "cap1 order by id");
    ASSERT_EQ(std::size_t(table.rows()), run.cap1.size());
    bool sawQuote = false;
    for (int i = 0; i < table.rows(); ++i)
        for (int k = 0; k < table.columns(); ++k) {
            const std::string name = columns[k];
            const auto it = run.cap1[std::size_t(i)].find(name);
            const bool absent = it == run.cap1[std::size_t(i)].end() || it->second.isNull();
            SCOPED_TRACE("row " + std::to_string(i) + ", " + name);
            if (absent) {
                EXPECT_TRUE(table.isNull(i, k));
            } else if (name == "nume" || name == "tc" || name == "rec") {
                EXPECT_EQ(table.text(i, k), it->second.toParamText().value_or(""));
                sawQuote = sawQuote || table.text(i, k).find("O\"Brien\\ \t") == 0;
            } else {
                EXPECT_EQ(DeclarationDecimal(Value(table.text(i, k))).toString(), DeclarationDecimal(it->second).toString());
            }
        }
    EXPECT_TRUE(sawQuote);
}

TEST_F(UnemploymentRunTest, AFailureHalfWayLeavesBothTablesAsTheyWere)
{
    FillUnemploymentAnnexes(co().dm(), false);
    const std::string rows = co().scalar("select string_agg(nume || coalesce(bc::text, ''), ',' order by id) from :schema.cap1");
    const std::string employer = co().scalar("select row(c.*)::text from :schema.cap2 c where ld = 1 and ad = 2021");
    co().exec("create or replace function :schema.insure_fail() returns trigger language plpgsql as $$ begin "
              "if (select count(*) from :schema.cap1) >= 5 then raise exception 'refuzat la rand'; end if; return new; end $$;"
              "create trigger insure_fail before insert on :schema.cap1 for each row execute function :schema.insure_fail();");
    co().exec("update :schema.parametri set procentsomajangajator = 3 where luna = 1 and anul = 2021;");
    EXPECT_THROW(FillUnemploymentAnnexes(co().dm(), false), rr::data::DbError);
    co().exec("drop trigger insure_fail on :schema.cap1; drop function :schema.insure_fail();"
              "update :schema.parametri set procentsomajangajator = 0.5 where luna = 1 and anul = 2021;");
    EXPECT_EQ(co().scalar("select string_agg(nume || coalesce(bc::text, ''), ',' order by id) from :schema.cap1"), rows);
    EXPECT_EQ(co().scalar("select row(c.*)::text from :schema.cap2 c where ld = 1 and ad = 2021"), employer);
}

TEST_F(UnemploymentRunTest, RefusalsBeforeAnythingIsWritten)
{
    FillUnemploymentAnnexes(co().dm(), false);
    const long long before = co().count("cap1");
    company("cui = '12A45'");
    EXPECT_THROW(FillUnemploymentAnnexes(co().dm(), false), rr::data::DbError);
    company("cui = '1800101123456'");   // a natural person's code
    co().exec("update :schema.parametri set zilelucratoare = 0 where luna = 1 and anul = 2021;");
    EXPECT_THROW(FillUnemploymentAnnexes(co().dm(), false), rr::data::DbError);
    co().exec("update :schema.parametri set zilelucratoare = 23 where luna = 1 and anul = 2021;");
    EXPECT_EQ(co().count("cap1"), before);
    const UnemploymentRun run = FillUnemploymentAnnexes(co().dm(), false);
    EXPECT_EQ(co().scalar("select cf::text || '/' || cnpa::text from :schema.cap2 where ld = 1 and ad = 2021"), "0/1800101123456");
    const fs::path out = folder("persoana");
    SaveUnemploymentFiles(run, templates(), out.string());
    for (const auto& r : rr::test::ReadDbfFile(out / "cap1.dbf").records) {
        EXPECT_EQ(r.at("CF"), "0");
        EXPECT_EQ(r.at("CNPA"), "1800101123456");
    }
    company("cui = ' RO1234567 '");
}

TEST_F(UnemploymentRunTest, RectifyingRunListsTheMarkedPersonsOnly)
{
    const std::string first = co().scalar("select min(id)::text from :schema.personal");
    co().exec("delete from :schema.rectificari; insert into :schema.rectificari (idpers, tipm, rectsomaj) values (" + first +
              ", 'M', true);");
    const UnemploymentRun run = FillUnemploymentAnnexes(co().dm(), true);
    ASSERT_EQ(run.cap1.size(), 1u);
    EXPECT_EQ(T(run.cap1[0], "rec"), "M");
    EXPECT_EQ(co().scalar("select rec from :schema.cap2 where ld = 1 and ad = 2021"), "M");
    const fs::path out = folder("rectificativa");
    SaveUnemploymentFiles(run, templates(), out.string());
    const auto two = rr::test::ReadDbfFile(out / "cap2.dbf");
    EXPECT_EQ(two.records.at(0).at("REC"), "M");
    EXPECT_EQ(rr::test::ReadDbfFile(out / "cap1.dbf").records.size(), 1u);
    co().exec("delete from :schema.rectificari;");
}

// ---------------------------------------------------------------- the corrections

TEST_F(UnemploymentRunTest, RectificationsOneRowPerPersonAndRemovedWithTheLeaveMarks)
{
    co().exec("delete from :schema.rectificari;");
    const long long person = std::stoll(co().scalar("select min(id) from :schema.personal"));
    Rectification r;
    r.idpers = person;
    r.nume = "NUME1 PRENUME1";
    r.numevechi = "popescu";
    r.tipm = "C";
    EXPECT_THROW(SaveRectification(co().dm(), r), rr::data::DbError);   // no declaration ticked
    EXPECT_EQ(co().count("rectificari"), 0);
    r.rectfiscala = true;   // one is enough
    SaveRectification(co().dm(), r);
    r.rectsomaj = true;
    SaveRectification(co().dm(), r);   // the same person again: the same row
    EXPECT_EQ(co().count("rectificari"), 1);
    const auto found = FindRectification(co().dm(), person);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->numevechi, "POPESCU");
    EXPECT_TRUE(found->rectsomaj && found->rectfiscala);
    // a second row for the person is refused by the server, whoever writes it
    EXPECT_THROW(co().setupDb().execParams("insert into " + co().prefix() + "rectificari (idpers) values ($1)", {person}),
                 rr::data::DbError);
    // the person's leaves of every month lose their marks; the row goes
    const std::string p = std::to_string(person);
    co().exec("insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, rectificare, dinaltaluna) values (" + p +
              ", 1, 2021, 'A', '1', true, false), (" + p + ", 2, 2021, 'A', '2', true, false), (" + p +
              ", 1, 2021, 'A', '3', true, true);"
              "begin; set local riradur.istoric = 'on'; insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, "
              "rectificare) values (" + p + ", 12, 2020, 'A', '4', true); commit;");
    const auto leaves = ReadLeavesToRectify(co().dm(), person);
    ASSERT_EQ(leaves.size(), 1u);   // the working month's, not carried over
    EXPECT_EQ(leaves[0].numar, "1");
    auto marks = leaves;
    marks[0].rectificare = false;
    marks[0].tipm = "S";
    SaveLeaveMarks(co().dm(), marks);
    EXPECT_EQ(co().scalar("select rectificare::text || tipm from :schema.concediimedicale where numar = '1'"), "falseS");
    RemoveRectification(co().dm(), person);
    EXPECT_EQ(co().count("rectificari"), 0);
    EXPECT_EQ(co().scalar("select string_agg(numar, ',' order by numar) from :schema.concediimedicale where rectificare"), "4");
    co().exec("begin; set local riradur.istoric = 'on'; delete from :schema.concediimedicale; commit;");
}

TEST_F(UnemploymentRunTest, TwoWorkstationsEachFileHoldsItsOwnRun)
{
    const std::string first = co().scalar("select min(id)::text from :schema.personal");
    co().exec("delete from :schema.rectificari; insert into :schema.rectificari (idpers, tipm, rectsomaj) values (" + first +
              ", 'M', true);");
    rr::test::Workstation other("insure2", co().userParams().database, co().role(), false);
    other.dm().setWorkingMonth(1, 2021);
    // this workstation computes a normal declaration, the other a rectifying one meanwhile
    const UnemploymentRun normal = FillUnemploymentAnnexes(co().dm(), false);
    const UnemploymentRun rectifying = FillUnemploymentAnnexes(other.dm(), true);
    EXPECT_EQ(co().count("cap1"), 1);   // the tables hold the last run
    const fs::path a = folder("normala"), b = folder("rectificativa2");
    SaveUnemploymentFiles(normal, templates(), a.string());
    SaveUnemploymentFiles(rectifying, templates(), b.string());
    EXPECT_EQ(rr::test::ReadDbfFile(a / "cap1.dbf").records.size(), normal.cap1.size());
    EXPECT_GT(normal.cap1.size(), 1u);
    EXPECT_EQ(rr::test::ReadDbfFile(a / "cap2.dbf").records.at(0).at("REC"), "");   // a blank
    EXPECT_EQ(rr::test::ReadDbfFile(b / "cap1.dbf").records.size(), 1u);
    EXPECT_EQ(rr::test::ReadDbfFile(b / "cap2.dbf").records.at(0).at("REC"), "M");
    co().exec("delete from :schema.rectificari;");
}

// ---------------------------------------------------------------- golden files

TEST(UnemploymentFiles, GoldenFilesByteForByteTheDateExcepted)
{
    UnemploymentRun run;
    run.cui = "1234567";
    Row a{{"ln", 1}, {"ad", 2021}, {"cf", std::string("1234567")}, {"nume", std::string("POPESCU ION ȘTEFAN")},
          {"cnp", std::string("1800101123456")}, {"tc", std::string("1")}, {"nol", 168.0}, {"noel", 160.0},
          {"nos", 8.0}, {"bc", 3000LL}, {"cid", 15LL}, {"nosst", 0.0}, {"nzsst", 0.0}, {"sb", 0LL}, {"tasca", 1}, {"ta", 1}};
    Row b{{"ln", 1}, {"ad", 2021}, {"cf", std::string("1234567")}, {"nume", std::string("CONVENTIE ANA")},
          {"cnp", std::string("2800101123457")}, {"tc", std::string("99")}, {"nol", 10.0}, {"noel", 10.0}, {"nos", 0.0},
          {"bc", 1200LL}, {"cid", 6LL}, {"tasca", 1}, {"ta", 2}};
    run.cap1 = {a, b};
    run.cap2 = {{"ld", std::string("1")}, {"ad", std::string("2021")}, {"den", std::string("S.C. ALFA S.R.L.")},
                {"cf", std::string("1234567")}, {"cnpa", std::string("0")}, {"caen", std::string("6201")},
                {"loc", std::string("CLUJ")}, {"sect", std::string("0")}, {"tel", std::string("0721 123 456")},
                {"fs1", 3000LL}, {"cad1", 15LL}, {"tcad", 15LL}, {"tcid", 15LL}, {"tcidacc", 6LL}, {"ni", 2LL}, {"na", 1LL},
                {"nta", 0LL}, {"rp", 15LL}, {"ri", 0LL}, {"rec", std::string(" ")}, {"sub335rec", std::string("9")},
                {"iban", std::string("RO49AAAA1B31007593840000")}, {"numea", std::string("IONESCU")}};
    const fs::path out = fs::temp_directory_path() / ("golden_somaj_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    SaveUnemploymentFiles(run, rr::test::insurance::Templates(), out.string());
    const fs::path golden = fs::path(RIRADUR_SOURCE_DIR) / "tests" / "declarations" / "insurance" / "golden";
    for (const char* name : {"cap1.dbf", "cap2.dbf"}) {
        std::string made = Bytes(out / name);
        ASSERT_GT(made.size(), 4u);
        const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
        EXPECT_EQ(int((unsigned char)made[1]) + 1900, int(today.year())) << name;
        EXPECT_EQ(unsigned((unsigned char)made[2]), unsigned(today.month())) << name;
        EXPECT_EQ(unsigned((unsigned char)made[3]), unsigned(today.day())) << name;
        made.replace(1, 3, std::string(3, '\0'));
        if (std::getenv("RIRADUR_WRITE_GOLDEN")) std::ofstream(golden / name, std::ios::binary) << made;
        EXPECT_EQ(made, Bytes(golden / name)) << name;
    }
    const auto one = rr::test::ReadDbfFile(out / "cap1.dbf");
    // the format's columns in its order, then ours
    const std::vector<std::string> cap1Fields{"LN:N:2",  "AD:N:4",  "CF:N:10", "CNPA:N:13", "NUME:C:30", "CNP:N:13",
                                              "CNPANT:N:13", "TC:C:2", "NOL:N:3", "NOEL:N:3", "NOS:N:3",   "BC:N:10",
                                              "CID:N:8", "TA:N:1",  "REC:C:1", "NOSST:N:4", "NZSST:N:3", "SB:N:10",
                                              "TASCA:N:1"};
    EXPECT_EQ(one.fields, cap1Fields);
    ASSERT_EQ(one.records.size(), 2u);
    EXPECT_EQ(one.records[0].at("NUME"), "POPESCU ION ŞTEFAN");   // the code page's cedilla form
    EXPECT_EQ(one.records[0].at("TC"), "1");
    EXPECT_EQ(one.records[1].at("TC"), "99");
    EXPECT_EQ(one.records[0].at("NOL"), "168");
    const auto two = rr::test::ReadDbfFile(out / "cap2.dbf");
    std::vector<std::string> cap2Fields{"LD:N:2",   "AD:N:4",    "DEN:C:30",  "CF:N:10",   "CFANT:N:10", "CNPA:N:13",
                                        "CNPAANT:N:13", "CAEN:C:4", "LOC:C:13", "STR:C:13",  "NRA:C:10",  "BL:C:10",
                                        "SC:C:4",   "ET:C:2",    "AP:C:4",    "SECT:C:4",  "JUD:C:15",  "TEL:N:9",
                                        "FAX:N:9",  "MAIL:C:30", "CPOST:C:6", "IBAN:C:24", "BANCA:C:30", "FS1:N:15",
                                        "FS2:N:15", "CAD1:N:10", "CAD2:N:10", "TCAD:N:10", "TCID:N:10", "SSRR:N:10",
                                        "RP:N:10",  "RI:N:10",   "NA:N:6",    "NI:N:6",    "NTA:N:6"};
    for (const char* s : {"SUB80", "SC80144", "SUB85", "SC85144", "SUB58", "SUB116", "RED9394", "SUB17A", "SUB17B"}) {
        cap2Fields.push_back(std::string(s) + "REC:N:10");
        cap2Fields.push_back(std::string(s) + "RES:N:10");
    }
    for (const char* f : {"NUMEA:C:15", "PREA:C:15", "FUNCTA:C:15", "REC:C:1", "TARA:C:3", "SCA:N:10", "NTASCA:N:6",
                          "TCIDACC:N:10", "SUB172REC:N:10", "SUB172RES:N:10"})
        cap2Fields.push_back(f);
    EXPECT_EQ(two.fields, cap2Fields);
    EXPECT_EQ(two.records.at(0).at("TEL"), "721123456");
    EXPECT_EQ(two.records.at(0).at("IBAN"), "RO49AAAA1B31007593840000");
    fs::remove_all(out);
}

TEST_F(UnemploymentRunTest, EmptyTelephoneAndMissingSignatoryKeepTheRowsValues)
{
    co().exec("delete from :schema.responsabili;");
    FillUnemploymentAnnexes(co().dm(), false);
    co().exec("update :schema.cap2 set tel = '0264 111 222', numea = 'VECHI', prea = 'SEMNATAR', functa = 'DIRECTOR' "
              "where ld = 1 and ad = 2021;");
    company("telefon = ''");
    FillUnemploymentAnnexes(co().dm(), false);
    EXPECT_EQ(co().scalar("select tel || '/' || numea || '/' || prea || '/' || functa from :schema.cap2 where ld = 1 and ad = 2021"),
              "0264 111 222/VECHI/SEMNATAR/DIRECTOR");
    // a signatory of declaration 1 (not of the pay documents) replaces them
    const std::string first = co().scalar("select min(id)::text from :schema.personal");
    co().exec("update :schema.personal set functia = 'CONTABIL' where id = " + first + ";"
              "insert into :schema.responsabili (idpers, declaratie) values (" + first + ", 0), (" + first + ", 1);");
    const UnemploymentRun run = FillUnemploymentAnnexes(co().dm(), false);
    EXPECT_EQ(co().scalar("select numea || '/' || functa from :schema.cap2 where ld = 1 and ad = 2021"),
              co().scalar("select nume || '/CONTABIL' from :schema.personal where id = " + first));
    EXPECT_EQ(T(run.cap2, "functa"), "CONTABIL");
    co().exec("delete from :schema.responsabili;");
    company("telefon = '0721 123 456'");
}

TEST_F(UnemploymentRunTest, AMonthWithoutParametersIsRefused)
{
    const long long before = co().count("cap1");
    co().dm().setWorkingMonth(7, 2031);
    EXPECT_THROW(FillUnemploymentAnnexes(co().dm(), false), rr::data::DbError);
    co().dm().setWorkingMonth(1, 2021);
    EXPECT_EQ(co().count("cap1"), before);
}


// NOEL, the hours worked, are the pay run's insured hours (`norma_somaj`): 120 hours worked
// and 2 days of holiday leave at 8 hours make 136 of the month's 23 x 8 = 184, so 48 not
// worked; the engine's base and contribution as they are; the rectifying run and the saved
// file carry the same hours.
TEST_F(UnemploymentRunTest, WorkedHoursAreTheInsuredHoursOfThePayRun)
{
    const long long section = co().addSection("ZZ ORE");
    const long long id = co().addEmployees(section, 1).at(0);
    const std::string p = std::to_string(id);
    co().exec("update :schema.personal set orepezi = 8, orenormale = 8 where id = " + p + ";"
              "update :schema.salarizare set tarifar = 4600, orelucrate = 120, zileco = 2 where idpers = " + p +
              " and luna = 1 and anul = 2021;");
    const std::string name = co().scalar("select nume || ' ' || prenume from :schema.personal where id = " + p);
    const std::string engine = co().scalar("select norma_somaj::text || '/' || baza_somaj::text || '/' || somaj::text from " +
                                           co().prefix() + "calcul_stat(-1, 1, 2021, " + p + ", 0, 1)");
    const auto hoursOf = [&](const std::vector<Row>& rows) {
        for (const Row& r : rows)
            if (T(r, "nume") == name)
                return std::to_string(I(r, "nol")) + "/" + std::to_string(I(r, "noel")) + "/" + std::to_string(I(r, "nos"));
        return std::string("<none>");
    };
    const UnemploymentRun run = FillUnemploymentAnnexes(co().dm(), false);
    EXPECT_EQ(hoursOf(run.cap1), "184/136/48");
    const std::string bases = co().scalar("select bc::text || '/' || cid::text from :schema.cap1 where nume = $1", {name});
    EXPECT_EQ(engine.substr(0, engine.find('/')), "136");
    EXPECT_EQ(bases, engine.substr(engine.find('/') + 1));
    EXPECT_EQ(co().scalar("select nol::text || '/' || noel::text || '/' || nos::text from :schema.cap1 where nume = $1", {name}),
              "184/136/48");
    // every employee's hours worked are the engine's insured hours, and someone worked
    const std::string pay = co().prefix() + "calcul_stat(0, 1, 2021, 0, 1, 0) c join " + co().prefix() +
                            "sectii s on s.id = c.idsectie where s.tip > 0 and c.platestesomaj";
    EXPECT_EQ(co().scalar("select sum(noel)::text from :schema.cap1 where tc not in ('98', '99') or tc is null"),
              co().scalar("select sum(norma_somaj)::text from " + pay));
    EXPECT_GT(std::stoll(co().scalar("select sum(noel) from :schema.cap1")), 136);

    const fs::path out = folder("ore");
    SaveUnemploymentFiles(run, templates(), out.string());
    bool found = false;
    for (const auto& r : rr::test::ReadDbfFile(out / "cap1.dbf").records) {
        if (r.at("NUME") != name) continue;
        found = true;
        EXPECT_EQ(r.at("NOL") + "/" + r.at("NOEL") + "/" + r.at("NOS"), "184/136/48");
    }
    EXPECT_TRUE(found);

    co().exec("delete from :schema.rectificari; insert into :schema.rectificari (idpers, tipm, rectsomaj) values (" + p +
              ", 'M', true);");
    const UnemploymentRun rectifying = FillUnemploymentAnnexes(co().dm(), true);
    ASSERT_EQ(rectifying.cap1.size(), 1u);
    EXPECT_EQ(hoursOf(rectifying.cap1), "184/136/48");
    co().exec("delete from :schema.rectificari; delete from :schema.salarizare where idpers = " + p +
              "; delete from :schema.personal where id = " + p + "; delete from :schema.sectii where id = " +
              std::to_string(section) + ";");
}
