// The labour-inspectorate declaration: the commission in exact decimals, the staff count and
// wage fund from the pay of the sections of employees on the real server as a payroll clerk,
// the line and its checker through the table of cases, the month's IM file of two employers
// (a golden file, Windows-1250, CR LF) saved twice in place, and the printed form read back by
// pdftotext.

#include "declarations/insurance/ItmDeclaration.h"
#include "declarations/insurance/ItmForm.h"

#include "InsuranceTesting.h"

#include "support/CompanyFixture.h"
#include "support/PdfReadBack.h"

#include "data/DbError.h"
#include "data/Tdm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace rr::declarations::insurance;
using rr::Decimal;
using rr::test::OpenCompany;
using rr::test::UserKind;
namespace fs = std::filesystem;

namespace {

// The parse result is dereferenced without a test, so pass only literals that are well-formed
// numbers.
Decimal P(const char* t) { return *Decimal::parse(t); }

using rr::test::insurance::Bytes;

// The baseline that the checker accepts as it stands. Tests change one thing in a copy of it, so a
// refusal can come only from that change. The amounts agree with each other: 0.75 % of 1000000 is
// 7500, owed and paid alike.
ItmLineInputs Company()
{
    ItmLineInputs in;
    in.luna = 5;
    in.anul = 2022;
    in.cui = "1234567";
    in.prefix = 1;
    in.sufix = 1;
    in.numefirma = "ALFA";
    in.countyCode = "12";
    in.localitate = "CLUJ";
    in.strada = "Lunga";
    in.nr = "5";
    in.codpostal = "400001";
    in.telefon = "0264111222";
    in.email = "a@b.ro";
    in.banca = "BANCA";
    in.cont = "RO49AAAA1B31007593840000";
    in.percent = P("0.75");
    in.staff = "12";
    in.fund = "1000000";
    in.owed = "7500";
    in.paid = "7500";
    in.nrep = "IONESCU";
    in.prep = "DAN";
    in.frep = "director";
    return in;
}

// The line with field n (from 1) replaced.
std::string WithField(const std::string& line, int n, const std::string& value)
{
    // The split is at every comma, quoted or not, so the line passed in must hold no comma inside
    // a field. The new value may hold one, but then the fields after it move by one place, which
    // matters when calls are nested.
    std::vector<std::string> parts;
    std::stringstream ss(line);
    std::string p;
    while (std::getline(ss, p, ',')) parts.push_back(p);
    // Bounds-checked: a field number past the end of the line throws instead of testing the wrong
    // text.
    parts.at(std::size_t(n - 1)) = value;
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}

// What one call of the checker gave. Messages about a field arrive through the callback and faults
// of the line's structure go to the stream, so the two are kept apart and a test can tell which
// way a line was refused.
struct Checked {
    bool ok;
    std::vector<std::string> messages;
    std::string diagnostics;
};
// The caller owns the values and may pass the same array again, which is how the tests see what an
// earlier line leaves behind.
Checked Check(const std::string& line, ItmFieldValues& values)
{
    Checked c;
    std::ostringstream diag;
    c.ok = CheckItmLine(line, values, [&](const std::string& m) { c.messages.push_back(m); }, diag);
    c.diagnostics = diag.str();
    return c;
}

} // namespace

TEST(ItmCommission, ExactPercentsAndTheMinimum)
{
    // The product is rounded once, half up: 200 x 0.75 % = 1.5 gives 2, 334 gives 2.505 and so 3,
    // but 333 gives 2.4975 and stays 2, where rounding first to 2.50 would make 3. The minimum of
    // 1 applies when fund and percent are both above zero: 60 gives 0.45 and is raised to 1, while
    // a zero fund or a zero percent stays 0.
    struct Case {
        long long fund;
        const char* percent;
        long long commission;
    } cases[] = {{1000000, "0.25", 2500}, {1000000, "0.75", 7500}, {60, "0.75", 1}, {0, "0.75", 0},
                 {1000000, "0", 0},       {200, "0.75", 2},        {333, "0.75", 2}, {334, "0.75", 3}};
    for (const Case& c : cases) EXPECT_EQ(ItmCommission(c.fund, P(c.percent)), c.commission) << c.fund << " " << c.percent;
}

TEST(ItmLine, BuiltLinePassesTheChecker)
{
    const std::string line = BuildItmLine(Company());
    // The 47 fields in their fixed order: texts in quotes, numbers bare, and an unused text either
    // empty or a single blank depending on the field. The month is padded to two digits.
    EXPECT_EQ(line, "\"05\",\"2022\",1234567,1,\"ALFA\",1,\"12\",\"CLUJ\",0,\"Lunga\",\"5\",\"\",\"\",\"\",\"400001\","
                    "\"0264111222\",\"a@b.ro\",\"BANCA\",\"RO49AAAA1B31007593840000\",0,0,12,1000000,7500,7500,0,0,"
                    "\"IONESCU\",\"DAN\",\"director\",0,0,\" \",\"\",\" \",0,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",0,0,0");
    ItmFieldValues v;
    const Checked c = Check(line, v);
    EXPECT_TRUE(c.ok) << (c.messages.empty() ? c.diagnostics : c.messages[0]);
    // The values come back without their quotes. The array counts from 0 while WithField counts
    // from 1, so v[4] here is field 5 there.
    EXPECT_EQ(v[0], "05");
    EXPECT_EQ(v[1], "2022");
    EXPECT_EQ(v[2], "1234567");
    EXPECT_EQ(v[4], "ALFA");
    EXPECT_EQ(v[6], "12");
    EXPECT_EQ(v[18], "RO49AAAA1B31007593840000");   // an IBAN of 24 fits the 26
    EXPECT_EQ(v[46], "0");
    // The plain split must agree with the checker entry for entry, because the printed form is
    // filled from the split.
    EXPECT_EQ(SplitItmLine(line), v);
    // another percent marks the 0.25 % box; the rectification tick
    ItmLineInputs in = Company();
    in.percent = P("0.25");
    in.rectificativa = true;
    const ItmFieldValues s = SplitItmLine(BuildItmLine(in));
    // Entry 19 is the rectification and entry 20 the percent box; both are 0 in the baseline line
    // above.
    EXPECT_EQ(s[19], "1");
    EXPECT_EQ(s[20], "1");
}

TEST(ItmLine, TheBuilderRefusesWhatTheLineCannotHold)
{
    // Texts are written between quotes with no escaping, so a comma or a quote inside one would
    // break the line for its reader. Numbers must be present, made of digits and not negative.
    struct Case {
        std::function<void(ItmLineInputs&)> change;
        const char* field;
    } cases[] = {{[](ItmLineInputs& i) { i.numefirma = "ALFA, BETA"; }, "denumire"},
                 {[](ItmLineInputs& i) { i.strada = "Str. \"Lunga\""; }, "strada"},
                 {[](ItmLineInputs& i) { i.staff = ""; }, "nrsalariati"},
                 {[](ItmLineInputs& i) { i.fund = "12a"; }, "fondlunsal"},
                 {[](ItmLineInputs& i) { i.paid = "-5"; }, "comac"}};
    for (const Case& c : cases) {
        ItmLineInputs in = Company();
        c.change(in);
        try {
            BuildItmLine(in);
            // Reached only when the builder accepted the bad value and did not throw.
            ADD_FAILURE() << c.field;
        } catch (const rr::data::DbError& e) {
            // The field's name is looked for with its single quotes, so a longer word that
            // contains it does not satisfy the test.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(ItmLine, TheCheckersTableOfCases)
{
    const std::string good = BuildItmLine(Company());
    // One name at the limit of 50 characters and one just past it.
    const std::string name50(50, 'N'), name51(51, 'N');
    // Rows differ from the good line in one field, except where checks depend on each other. With
    // field 31 at 1, field 32 must hold a code with a right check digit, and after that field 34
    // must hold a county. In 1800101123450 the weighted sum is 165 = 15 x 11, so the check digit
    // is 0.
    struct Case {
        std::string line;
        bool ok;
        const char* message;   // "" none; "diag" the diagnostic output only
    } cases[] = {
        {WithField(good, 5, "\"ALFA, SRL\""), false, "diag"},
        {WithField(good, 5, "\"ALFA,SRL\""), false, "diag"},
        {WithField(good, 3, "1234A67"), false, "Campul 'cui' este incorect"},
        {WithField(good, 3, "RO1234567"), false, "diag"},   // a leading letter breaks the separator rule first
        {WithField(good, 3, "1234-567"), true, ""},
        {WithField(good, 5, "\"" + name50 + "\""), true, ""},
        {WithField(good, 5, "\"" + name51 + "\""), false, "Campul 'denumire' este pea mare"},
        {WithField(good, 7, "\"47\""), true, ""},
        {WithField(good, 7, "\"00\""), true, ""},
        {WithField(good, 7, "\"42\""), false, "Campul 'codJudet' este incorect"},
        {WithField(good, 7, "\"46\""), false, "Campul 'codJudet' este incorect"},
        {WithField(good, 20, "2"), false, "Campul 'rectificativa' este incorect"},
        {WithField(good, 20, "-"), false, ""},
        {WithField(good, 22, "123456"), false, "Campul 'nrsalariati' este incorect"},
        {WithField(good, 31, "1") , false, "Campul 'cui lic.' este incorect"},   // 0 is no valid code of 1 character
        {WithField(WithField(good, 31, "1"), 32, "1800101123450"), false, "Campul 'codjudetlic' este incorect"},
        {WithField(WithField(WithField(good, 31, "1"), 32, "1800101123450"), 34, "\"12\""), true, ""},
        {WithField(WithField(WithField(good, 31, "1"), 32, "1234565"), 34, "\"12\""), true, ""},   // check digit 5
        {WithField(WithField(WithField(good, 31, "1"), 32, "12345678901"), 34, "\"12\""), false, "Campul 'cui lic.' este incorect"},
        {WithField(WithField(WithField(good, 31, "1"), 32, "123456789012"), 34, "\"12\""), false, "Campul 'cui lic.' este incorect"},
        {WithField(WithField(WithField(good, 31, "1"), 32, "12-4567"), 34, "\"12\""), false, ""},
        {good.substr(0, good.rfind(',')), false, "Structura fisierului este incorecta"},   // 45 commas
        {good + ",0", false, "Structura fisierului este incorecta"},                      // 47 commas
        {WithField(good, 47, "12345"), false, "Campul 'lan' este prea mare"},
    };
    for (const Case& c : cases) {
        ItmFieldValues v;
        const Checked r = Check(c.line, v);
        EXPECT_EQ(r.ok, c.ok) << c.line;
        if (std::string_view(c.message) == "diag") {
            // A line of broken structure must give no message at all, only the one diagnostic
            // line.
            EXPECT_TRUE(r.messages.empty()) << c.line;
            EXPECT_EQ(r.diagnostics, "Structura fisier incorecta\n") << c.line;
        } else if (*c.message) {
            // Comparing the whole list also proves that the checker reports one message and stops
            // at the first bad field.
            EXPECT_EQ(r.messages, std::vector<std::string>{c.message}) << c.line;
        } else {
            // This branch also takes refused lines that give no message, such as a lone dash in
            // field 20, so only the result tells them from accepted ones.
            EXPECT_TRUE(r.messages.empty()) << c.line << " " << (r.messages.empty() ? "" : r.messages[0]);
        }
    }
    // the lengths: 607 characters walked, 608 refused at once
    const std::string pad607 = WithField(good, 43, "\"" + std::string(607 - good.size() + 1, 'e') + "\"");
    // The blank of field 43 takes 3 characters with its quotes, and the replacement takes 2 quotes
    // and 607 - size + 1 letters, which comes to 607. The two checks below mean nothing if this
    // length is off.
    ASSERT_EQ(pad607.size(), 607u);
    ItmFieldValues v;
    Checked r = Check(pad607, v);
    EXPECT_EQ(r.messages, std::vector<std::string>{"Campul 'email lic.' este prea mare"});   // walked up to field 43
    // One more character turns the field message into a structure fault, so the length is tested
    // before any field is looked at.
    r = Check(pad607 + "0", v);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.diagnostics, "Structura fisier incorecta\n");
    // a personal code whose weighted sum leaves 10 is valid with check digit 1 only
    EXPECT_TRUE(CheckFiscalCodeDigit("1800101000001"));
    // The weights give 2 + 56 + 4 + 3 = 65 for these twelve digits, and 65 leaves 10 when divided
    // by 11. The remainder 10 stands as digit 1, so a final 0 is wrong.
    EXPECT_FALSE(CheckFiscalCodeDigit("1800101000000"));
    // An empty text passes this test, so a field that must be filled needs a check of its own.
    EXPECT_TRUE(IsDigitsOrDash(""));
    EXPECT_TRUE(IsDigitsOrDash("12-3"));
    EXPECT_FALSE(IsDigitsOrDash("12a"));
    // The accepted codes run up to 41 and then jump to 47. The codes 42, 44 and 46 in the gap are
    // refused in this test, as is 48.
    EXPECT_TRUE(CheckCountyCode("0"));
    EXPECT_TRUE(CheckCountyCode("41"));
    EXPECT_TRUE(CheckCountyCode("47"));
    EXPECT_FALSE(CheckCountyCode("42"));
    EXPECT_FALSE(CheckCountyCode("48"));
    EXPECT_FALSE(CheckCountyCode("x1"));
    // a valid line after a rejected one replaces every entry
    ItmFieldValues after;
    Check(WithField(good, 7, "\"44\""), after);
    // The refused county is not stored, so its entry is left empty rather than holding the bad
    // code.
    EXPECT_EQ(after[6], "");
    Check(good, after);
    EXPECT_EQ(after, SplitItmLine(good));
}

TEST(ItmFile, TwoEmployersSavedTwiceInPlaceGolden)
{
    // The process id keeps parallel runs apart, and removing the folder first clears what a
    // stopped run may have left under the same id.
    const fs::path out = fs::temp_directory_path() / ("itm_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    ItmLineInputs alfa = Company();
    ItmLineInputs beta = Company();
    beta.cui = "7654321";
    // Ș and Ț with a comma below do not exist in Windows-1250, so the writer has to map them to
    // the cedilla letters checked below.
    beta.numefirma = "ȘTEFAN ȚESĂTORIE";
    beta.fund = "2000";
    beta.owed = beta.paid = "15";
    // The fiscal code passed beside the line decides which line is replaced. Both employers are
    // written first, so that the next save of the first one shows whether its place in the file is
    // kept.
    SaveItmLine(out.string(), 5, 2022, alfa.cui, BuildItmLine(alfa));
    SaveItmLine(out.string(), 5, 2022, beta.cui, BuildItmLine(beta));
    alfa.fund = "1200000";
    alfa.owed = alfa.paid = "9000";
    SaveItmLine(out.string(), 5, 2022, alfa.cui, BuildItmLine(alfa));   // in place, the first line
    SaveItmLine(out.string(), 5, 2022, beta.cui, BuildItmLine(beta));   // the same again
    const fs::path file = out / "IM202205.txt";
    ASSERT_TRUE(fs::exists(file));
    const std::string made = Bytes(file);
    const fs::path golden = fs::path(RIRADUR_SOURCE_DIR) / "tests" / "declarations" / "insurance" / "golden" / "IM202205.txt";
    // With the variable set the golden file is rewritten just before it is compared, so such a run
    // passes by itself. Set it only to accept an intended change, and read the difference.
    if (std::getenv("RIRADUR_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << made;
    EXPECT_EQ(made, Bytes(golden));
    // two lines, each ended by CR LF, the second in Windows-1250 (ş ţ Ţ of the code page)
    ASSERT_EQ(std::count(made.begin(), made.end(), '\n'), 2);
    EXPECT_EQ(made.find("\r\n"), made.find('\n') - 1);
    // The first match must be the whole field between two commas, not digits inside another
    // number.
    EXPECT_EQ(made.find("1200000"), made.find(",1200000,") + 1);
    // The first employer is still ahead of the second after being saved again.
    EXPECT_LT(made.find("1200000"), made.find("7654321"));
    // The literal is cut after \xde because the E that follows is a hexadecimal digit and would be
    // taken into the escape.
    EXPECT_NE(made.find("\"\xaa" "TEFAN \xde" "ES\xc3" "TORIE\""), std::string::npos);
    // The year comes first here, while SaveItmLine takes the month first.
    EXPECT_EQ(ItmFileName(2022, 5), "IM202205.txt");
    // another employer's line is kept byte for byte when the file is written again
    std::ofstream(file, std::ios::binary | std::ios::app) << "\"05\",\"2022\",999,odd line\r\n";
    // The stream above is a temporary and closes at the end of its statement, so the added line is
    // on disk by now. That line has only four fields, which shows that lines of other employers
    // are not held to the structure.
    SaveItmLine(out.string(), 5, 2022, alfa.cui, BuildItmLine(alfa));
    EXPECT_NE(Bytes(file).find("\"05\",\"2022\",999,odd line\r\n"), std::string::npos);
    // a folder that cannot be written: refused, nothing left
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes past the permission bits, so the refusal can be seen only by an ordinary user.
    if (::geteuid() != 0) {
        EXPECT_THROW(SaveItmLine(out.string(), 5, 2022, "1", BuildItmLine(alfa)), rr::data::DbError);
    }
    // The folder cannot be emptied until it is writable again.
    fs::permissions(out, fs::perms::owner_all);
    fs::remove_all(out);
}

TEST(ItmForm, PrintedFormReadBack)
{
    ItmLineInputs in = Company();
    in.rectificativa = true;
    in.sector = 0;
    TrLunff form;
    // Entry 0 stays empty so that the month's number is the index: 5 gives Mai.
    std::array<std::string, 13> months{};
    const char* names[] = {"", "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie", "August", "Septembrie",
                           "Octombrie", "Noiembrie", "Decembrie"};
    for (int i = 0; i < 13; ++i) months[std::size_t(i)] = names[i];
    // The form takes the split line, not the inputs, so it prints what was put in the file.
    EXPECT_TRUE(FillItmReport(form, SplitItmLine(BuildItmLine(in)), "CLUJ", months));
    EXPECT_EQ(form.label("den").text, "S.C.  ALFA  S.R.L.");
    EXPECT_EQ(form.label("c75").text, "X");
    EXPECT_EQ(form.label("c25").text, "");
    EXPECT_FALSE(form.label("sect").visible);
    // The function is given in small letters and printed in capitals.
    EXPECT_EQ(form.label("funcrep").text, "DIRECTOR");
    fs::create_directories("screenshots");
    const fs::path pdf = fs::current_path() / "screenshots" / "itm_form.pdf";
    form.writePdf(pdf.string());
    const std::string text = rr::test::pdfText(pdf);
    EXPECT_NE(text.find("Rectificativa"), std::string::npos) << text;
    EXPECT_NE(text.find("luna Mai anul 2022"), std::string::npos);
    EXPECT_NE(text.find("DECLARATIE"), std::string::npos);
    EXPECT_NE(text.find("1000000"), std::string::npos);
    // The printed percent has a decimal comma, although the line and the inputs use a point.
    EXPECT_NE(text.find("0,75%"), std::string::npos);
    EXPECT_EQ(text.find("Sector 0"), std::string::npos);
    // another company and month: every label from the new line
    ItmLineInputs other = Company();
    other.percent = P("0.25");
    other.sector = 3;
    other.numefirma = "GAMA";
    other.luna = 12;
    // The same form object is filled again, so a label left over from the first company would
    // show: the tick moves to the other box and the hidden sector comes back.
    EXPECT_TRUE(FillItmReport(form, SplitItmLine(BuildItmLine(other)), "CLUJ", months));
    EXPECT_EQ(form.label("den").text, "S.C.  GAMA  S.R.L.");
    EXPECT_EQ(form.label("c25").text, "X");
    EXPECT_EQ(form.label("initiala").text, "Initiala");
    EXPECT_TRUE(form.label("sect").visible);
    EXPECT_EQ(form.label("lunajos").text, "Decembrie 2022");
}

// ---------------------------------------------------------------- on the server

namespace {
// Created at the first call, so the tests above that need no server never open a company.
OpenCompany& co()
{
    static OpenCompany company("itm", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return company;
}
} // namespace

TEST(ItmRun, StaffAndFundFromTheSectionsOfEmployeesOnly)
{
    co().reset();
    co().exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
              "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
              "update :schema.parametri set zilelucratoare = 20, procentcomisionitm = 0.25 where luna = 1 and anul = 2021;");
    // ComputeItm receives no month. It works on the one set here, whose parameters were written
    // just before.
    co().dm().setWorkingMonth(1, 2021);
    const rr::test::PayCompany pay = co().addPayCompany();
    // The last of the three sections gets another type, so its four employees must drop out of
    // both figures.
    co().exec("update :schema.sectii set tip = 4 where id = " + std::to_string(pay.sections.back()) + ";");
    // The same figures by a separate query. Each amount is rounded on its own before the sum,
    // since rounding the total could differ by some lei.
    const std::string expected = co().scalar(
        "select count(*)::text || '/' || coalesce(sum(round(salbrut) + round(suma_st) - round(suma_cma) - round(suma_cmr) - "
        "round(suma_cml) - round(participarelaprofit)), 0)::bigint::text from " + co().prefix() +
        "calcul_stat(0, 1, 2021, 0, 1, 1) where idsectie in (select id from " + co().prefix() + "sectii where tip = 1)");
    const ItmFigures f = ComputeItm(co().dm());
    EXPECT_EQ(std::to_string(f.staff) + "/" + std::to_string(f.fund), expected);
    EXPECT_EQ(f.staff, 8);   // two of the three sections of four
    EXPECT_EQ(f.percent, P("0.25"));
    EXPECT_EQ(f.commission, ItmCommission(f.fund, P("0.25")));
    // the line of the open company
    co().setupDb().execParams("update public.scheme_salarii set cui = 'RO1234567', numefirma = 'ALFA', judet = 'CLUJ', "
                              "sector = 2, prefix = 1, sufix = 2 where id = $1", {co().dm().idFirma});
    co().exec("insert into :schema.judete (nume, cod) select 'CLUJ', '12' where not exists (select 1 from :schema.judete where nume = 'CLUJ');");
    // The company's data and the month's percent are read here; the staff and the amounts are
    // filled in below from the computed figures.
    ItmLineInputs in = ReadItmLineInputs(co().dm());
    EXPECT_EQ(in.cui, "1234567");   // the VAT payer's "RO" dropped
    EXPECT_EQ(in.countyCode, "12");
    EXPECT_EQ(in.sector, 2);
    EXPECT_EQ(in.nrep, " ");
    in.staff = std::to_string(f.staff);
    in.fund = std::to_string(f.fund);
    in.owed = in.paid = std::to_string(f.commission);
    ItmFieldValues v;
    std::ostringstream diag;
    EXPECT_TRUE(CheckItmLine(BuildItmLine(in), v, {}, diag)) << diag.str();
    EXPECT_EQ(v[20], "1");
    // a county the table does not know is refused, naming the field
    co().setupDb().execParams("update public.scheme_salarii set judet = 'NICIUNUL' where id = $1", {co().dm().idFirma});
    try {
        ReadItmLineInputs(co().dm());
        ADD_FAILURE();
    } catch (const rr::data::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("codJudet"), std::string::npos);
    }
}
