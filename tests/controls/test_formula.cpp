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
        {"Gol.x", {}},   // a query without records
    };
    const auto it = fields.find(r.dataset + "." + r.field);
    if (it == fields.end()) throw std::runtime_error("Campul " + r.field + " nu exista.");
    if (r.allRecords) return it->second;
    if (it->second.empty()) return {TCalcItem{}};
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
        Case{"$a := 2; $b := $a * 3; $a + $b", "8"}, Case{"$neinitializat & 'x'", "x"},
        // chains keep their order and precedence
        Case{"10 - 2 - 3", "5"}, Case{"2 * 3 + 4 * 5 - 6 / 3", "24"}, Case{"'a' & 1 + 2 & 'b'", "a3b"},
        Case{"1 or 1 / 0", "1"}, Case{"0 and 1 / 0", "0"}, Case{"1 and 2 and 0 or 1", "1"},
        Case{"(1 + 2) - (3 - 4)", "4"}, Case{"- - 2", "2"},
        // the decimals of round, at the ends of their range
        Case{"round(1234.5678, -10)", "0"}, Case{"round(1234.5678, -3)", "1000"},
        Case{"round(1234.5678, 10)", "1234.5678"}, Case{"round(1234.5678, 3)", "1234.568"},
        // an all-records reference in if is one value, the joined text
        Case{"if(~Avansuri.suma~, 'da', 'nu')", "da"}, Case{"if(~Gol.x~, 'da', 'nu')", "nu"}));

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
                                           Broken{"salbrut"}, Broken{"1 < 2 < 3"}));

// Layouts are outside input: whatever a formula holds, the evaluator answers with an error,
// never with a crash, a wrong value or an exhausted stack.
struct Hostile {
    std::string name;
    std::string formula;
    bool passesTest;      // false: refused by Test; true: the computation refuses it
    std::string reason;
};

std::string repeat(const std::string& s, std::size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

const std::string kTooLong = "formula prea lunga: cel mult 65536 de caractere";
const std::string kTooDeep = "formula prea adanca: cel mult 100 de niveluri";

std::vector<Hostile> hostileFormulas()
{
    return {
        {"if over an all-records reference alone", "if(~Avansuri.suma~)", false,
         "numar gresit de argumente pentru if"},
        {"if with two arguments, one spread", "if(~Avansuri.suma~, 1)", false, "numar gresit de argumente pentru if"},
        {"round to the least int", "round(1234.5678, -2147483648)", true, "numar gresit de zecimale"},
        {"round to 2^32 decimals", "round(1234.5678, 4294967296)", true, "numar gresit de zecimale"},
        {"round to 2^31 decimals", "round(1234.5678, 2147483648)", true, "numar gresit de zecimale"},
        {"round just past the range", "round(1234.5678, 11)", true, "numar gresit de zecimale"},
        {"round just below the range", "round(1234.5678, -11)", true, "numar gresit de zecimale"},
        {"fmt with 2^32 decimals", "fmt(1, 4294967296)", true, "numar gresit de zecimale"},
        {"fmt with negative decimals", "fmt(1, -1)", true, "numar gresit de zecimale"},
        {"a spread leaves min without arguments", "min(~Gol.x~)", true, "numar gresit de argumente pentru min"},
        {"a spread leaves substr one argument", "substr(~Gol.x~, 1)", true,
         "numar gresit de argumente pentru substr"},
        {"a spread gives left three arguments", "left(~Avansuri.suma~)", true,
         "numar gresit de argumente pentru left"},
        {"a spread gives abs three arguments", "abs(~Avansuri.suma~)", true, "numar gresit de argumente pentru abs"},
        {"100000 open brackets", repeat("(", 100000) + "1" + repeat(")", 100000), false, kTooLong},
        {"101 brackets", repeat("(", 101) + "1" + repeat(")", 101), false, kTooDeep},
        {"101 nested calls", repeat("abs(", 101) + "1" + repeat(")", 101), false, kTooDeep},
        {"30000 minus signs", repeat("-", 30000) + "1", false, kTooDeep},
        {"1000 nots", repeat("not ", 1000) + "1", false, kTooDeep},
        {"200 assignments in a row", repeat("$a := ", 200) + "1", false, kTooDeep},
        {"brackets and signs together", repeat("-(", 51) + "1" + repeat(")", 51), false, kTooDeep},
        {"a 10 MB text", "'" + std::string(10u << 20, 'x') + "'", false, kTooLong},
        {"a 10 MB sum", "1" + repeat("+1", 5u << 20), false, kTooLong},
        {"one byte too long", "'" + std::string(65535, 'x') + "'", false, kTooLong},
        {"a text that doubles past 1 MiB", "$a := '0123456789abcdef'" + repeat("; $a := $a & $a", 20) + "; len($a)",
         true, "text prea lung: cel mult 1048576 de caractere"},
        {"concat past 1 MiB", "$a := '0123456789abcdef'" + repeat("; $a := concat($a, $a)", 20), true,
         "text prea lung: cel mult 1048576 de caractere"},
        {"an unclosed bracket", "(1 + 2", false, "lipseste ')'"},
        {"a bracket too many", "1 + 2)", false, "text in plus: )"},
        {"brackets the wrong way", ")(", false, "neasteptat: )"},
        {"an unclosed call", "sum(1, 2", false, "lipseste ')'"},
        {"an unclosed text", "'abc", false, "text neinchis"},
        {"an unclosed reference", "~Avansuri.suma", false, "referinta neinchisa"},
        {"an unknown function", "system('rm -rf /')", false, "functie necunoscuta: system"},
        {"a function without brackets", "sum", false, "functie necunoscuta: sum"},
        {"an empty argument in the middle", "sum(1,,2)", false, "neasteptat: ,"},
        {"an empty last argument", "round(1,)", false, "neasteptat: )"},
        {"empty arguments only", "concat(,)", false, "neasteptat: ,"},
        {"an empty condition", "if(,1,2)", false, "neasteptat: ,"},
        {"a number past the money range", "99999999999999999999", false, "numar gresit: 99999999999999999999"},
        {"a number with two points", "1.2.3", false, "numar gresit: 1.2.3"},
        {"a letter outside a text", "1 + \xC4\x83", false, "caracter neasteptat 0xC4"},
        {"a NUL byte", std::string("1 +\0 2", 6), false, "caracter neasteptat 0x00"},
        {"a control character", "1 +\x01 2", false, "caracter neasteptat 0x01"},
    };
}

TEST(Formula, HostileTextsGiveAnErrorNeverACrash)
{
    for (const Hostile& c : hostileFormulas()) {
        TFormula f;
        f.resolver = resolve;
        EXPECT_EQ(f.Test(c.formula), c.passesTest) << c.name;
        try {
            const std::string result = f.ComputeStr(c.formula);
            ADD_FAILURE() << c.name << ": computed " << result.substr(0, 80);
        } catch (const FormulaError& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.name;
            EXPECT_EQ(e.formula(), c.formula) << c.name;
            // the message names the formula, a huge one by its beginning only
            const std::string shown = rr::controls::shownFormula(c.formula);
            // (what() is a C string: a NUL byte of the formula ends it)
            EXPECT_STREQ(e.what(), ("Eroare in formula << " + shown + " >> : " + c.reason).c_str()) << c.name;
            if (c.formula.size() > TFormula::kMaxLength) {
                EXPECT_EQ(shown, c.formula.substr(0, 100) + "...") << c.name;
            } else {
                EXPECT_EQ(shown, c.formula) << c.name;
            }
        }
    }
}

// The limits bound nesting, not length: a long chain of one level, the deepest nesting
// allowed and the longest text allowed all compute.
TEST(Formula, TheLimitsLeaveWhatFitsThem)
{
    TFormula f;
    struct Fits {
        std::string name, formula, result;
    };
    const std::vector<Fits> cases{
        {"30000 additions", "1" + repeat("+1", 30000), "30001"},
        {"a chain of joins", "''" + repeat(" & 'ab'", 8000), repeat("ab", 8000)},
        {"100 brackets", repeat("(", 100) + "7" + repeat(")", 100), "7"},
        {"99 nested calls around a sign", repeat("abs(", 99) + "-7" + repeat(")", 99), "7"},
        // every level of precedence on each of the 100 levels: the deepest tree allowed
        {"100 levels of every operator", repeat("(0 or 1 and '1' = '' & 1 + 0 * ", 100) + "1" + repeat(")", 100), "1"},
        {"a text of the longest formula", "'" + std::string(65534, 'x') + "'", std::string(65534, 'x')},
        {"a text just under 1 MiB", "$a := '0123456789abcdef'" + repeat("; $a := $a & $a", 16) + "; len($a)",
         "1048576"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(f.Test(c.formula)) << c.name;
        EXPECT_EQ(f.ComputeStr(c.formula), c.result) << c.name;
    }
}

TEST(Formula, ShownFormulaKeepsWholeCharacters)
{
    // a long text whose 100th byte is inside a two-byte letter: the cut is before the letter
    const std::string text = std::string(99, 'a') + "\xC4\x83" + std::string(TFormula::kMaxLength, 'b');
    EXPECT_EQ(rr::controls::shownFormula(text), std::string(99, 'a') + "...");
    EXPECT_EQ(rr::controls::shownFormula("1 +"), "1 +");
}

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
