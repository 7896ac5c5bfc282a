// The formula evaluator of the template printers: results, variables carried from one formula
// to the next, field references answered as values, and errors that name the formula.

#include "controls/Formula.h"

#include <gtest/gtest.h>

#include <map>

using rr::controls::FieldReference;
using rr::controls::FormulaError;
using rr::controls::TCalcItem;
using rr::controls::TFormula;

namespace {

TCalcItem num(const char* text) { return TCalcItem::number(*rr::Decimal::parse(text)); }

// A payslip row and a list of three advances, as a template printer would resolve them.
std::vector<TCalcItem> resolve(const FieldReference& r)
{
    static const std::map<std::string, std::vector<TCalcItem>> fields = {
        {"qCalcul.salbrut", {num("4050.50")}},
        {"qCalcul.cas", {num("1012.63")}},
        {"qCalcul.nume", {TCalcItem::text("Popescu")}},
        {"qCalcul.prenume", {TCalcItem::text("Ana-Maria")}},
        {"qCalcul.nota", {TCalcItem::text("1'); drop table x; --")}},
        {"qCalcul.gol", {TCalcItem{}}},
        {"Avansuri.suma", {num("100.10"), num("200.20"), num("0.05")}},
    };
    const auto it = fields.find(r.dataset + "." + r.field);
    if (it == fields.end()) throw std::runtime_error("Campul " + r.field + " nu exista.");
    if (r.allRecords) return it->second;
    return {it->second.front()};
}

struct Case {
    const char* formula;
    const char* result;
};

class FormulaResults : public ::testing::TestWithParam<Case> {};

TEST_P(FormulaResults, GivesTheText)
{
    TFormula f;
    f.resolver = resolve;
    const Case c = GetParam();
    ASSERT_TRUE(f.Test(c.formula)) << c.formula;
    EXPECT_EQ(f.ComputeStr(c.formula), c.result) << c.formula;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaResults,
    ::testing::Values(
        Case{"1 + 2 * 3", "7"}, Case{"(1 + 2) * 3", "9"}, Case{"10 / 4", "2.5"}, Case{"-3 + 1", "-2"},
        Case{"0.1 + 0.2", "0.3"},                        // exact, not binary floating point
        Case{"2 / 3", "0.6667"},                         // four decimals, half-up
        Case{"round(2.675, 2)", "2.68"}, Case{"round(2.5)", "3"}, Case{"round(-2.5)", "-3"},
        Case{"fmt(1234.5, 2)", "1234.50"}, Case{"fmt(3, 0)", "3"}, Case{"abs(-4.25)", "4.25"},
        Case{"'Salariul ' & 'net'", "Salariul net"}, Case{"'l''ora'", "l'ora"}, Case{"'a' & 1.50", "a1.5"},
        Case{"3 > 2", "1"}, Case{"3 <= 2", "0"}, Case{"'abc' = 'abc'", "1"}, Case{"'abc' <> 'abd'", "1"},
        Case{"'10' = 10", "1"}, Case{"2 < 10", "1"}, Case{"1 and 0", "0"}, Case{"1 or 0", "1"},
        Case{"not 0", "1"}, Case{"if(2 > 1, 'da', 'nu')", "da"}, Case{"if(0, 1 / 0, 'nu')", "nu"},
        Case{"sum(1, 2, 3.5)", "6.5"}, Case{"count(4, 5)", "2"}, Case{"min(3, 1, 2)", "1"},
        Case{"max(3, 1, 2)", "3"}, Case{"avg(1, 2)", "1.5"}, Case{"upper('ștefan')", "ȘTEFAN"},
        Case{"lower('ABC')", "abc"}, Case{"trim('  x  ')", "x"}, Case{"len('țară')", "4"},
        Case{"left('Bucuresti', 3)", "Buc"}, Case{"right('Bucuresti', 3)", "sti"},
        Case{"substr('Bucuresti', 2, 3)", "ucu"}, Case{"concat('a', 1, 'b')", "a1b"}, Case{"str(5)", "5"},
        // field references enter as values
        Case{"`qCalcul.salbrut` - `qCalcul.cas`", "3037.87"},
        Case{"`qCalcul.nume` & ' ' & `qCalcul.prenume`", "Popescu Ana-Maria"},
        Case{"`qCalcul.prenume`", "Ana-Maria"},                       // not read as a subtraction
        Case{"`qCalcul.nota`", "1'); drop table x; --"},              // a value, never formula text
        Case{"`qCalcul.gol` + 1", "1"},                               // a null counts as nothing
        Case{"sum(~Avansuri.suma~)", "300.35"}, Case{"count(~Avansuri.suma~)", "3"},
        Case{"max(~Avansuri.suma~, 500)", "500"}, Case{"~Avansuri.suma~", "100.1,200.2,0.05"},
        // several formulas: the last gives the result
        Case{"$a := 2; $b := $a * 3; $a + $b", "8"}, Case{"$neinitializat & 'x'", "x"}));

struct Broken {
    const char* formula;
};

class FormulaFaults : public ::testing::TestWithParam<Broken> {};

TEST_P(FormulaFaults, FailTheTest)
{
    TFormula f;
    EXPECT_FALSE(f.Test(GetParam().formula)) << GetParam().formula;
    EXPECT_THROW(f.ComputeStr(GetParam().formula), FormulaError) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(Cases, FormulaFaults,
                         ::testing::Values(Broken{""}, Broken{"   "}, Broken{"1 +"}, Broken{"(1 + 2"},
                                           Broken{"1 2"}, Broken{"'neinchis"}, Broken{"nuexista(1)"},
                                           Broken{"round(1, 2, 3)"}, Broken{"if(1, 2)"}, Broken{"`qCalcul`"},
                                           Broken{"`qCalcul.salbrut"}, Broken{"1 # 2"}, Broken{"$ + 1"},
                                           Broken{"salbrut"}));

struct RunFault {
    const char* formula;
    const char* reason;
};

class FormulaRunFaults : public ::testing::TestWithParam<RunFault> {};

TEST_P(FormulaRunFaults, NameTheFormula)
{
    TFormula f;
    f.resolver = resolve;
    const RunFault c = GetParam();
    ASSERT_TRUE(f.Test(c.formula)) << c.formula;
    try {
        f.ComputeStr(c.formula);
        FAIL() << "no error for " << c.formula;
    } catch (const FormulaError& e) {
        EXPECT_EQ(e.formula(), c.formula);
        EXPECT_EQ(e.reason(), c.reason);
        EXPECT_EQ(std::string(e.what()), std::string("Eroare in formula << ") + c.formula + " >> : " + c.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaRunFaults,
    ::testing::Values(RunFault{"1 / 0", "impartire la zero"},
                      RunFault{"`qCalcul.nume` + 1", "'Popescu' nu este un numar"},
                      RunFault{"`qCalcul.lipsa`", "Campul lipsa nu exista."},
                      RunFault{"round(1, 0.5)", "se astepta un numar intreg: 0.5"},
                      RunFault{"900000000000000 * 900000000000000", "valoare in afara domeniului"}));

TEST(Formula, VariablesComeInAndGoOut)
{
    TFormula f;
    const std::vector<std::string> names = {"brut", "net"};
    EXPECT_EQ(f.ComputeStr("$net := $brut - 100; $net * 2", 2, names, {num("1000"), TCalcItem{}}), "1800");
    EXPECT_EQ(f.GetVar("net"), num("900"));
    EXPECT_EQ(f.GetVar("brut"), num("1000"));
    EXPECT_EQ(f.GetVar("altceva"), TCalcItem{});
    // The next computation starts from what it is given, not from the last one.
    EXPECT_EQ(f.ComputeStr("$net & ''", 0, {}, {}), "");
}

TEST(Formula, ReferenceWithoutResolverIsAnError)
{
    TFormula f;
    EXPECT_TRUE(f.Test("`qCalcul.salnet`"));
    EXPECT_THROW(f.ComputeStr("`qCalcul.salnet`"), FormulaError);
}

} // namespace
