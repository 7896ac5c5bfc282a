#pragma once
// The formula evaluator of the template printers: `Test` tells whether a text is a formula,
// `ComputeStr` computes it with named variables and gives the result as text, `GetVar` reads a
// variable back afterwards (a formula may set one with ":=", and later formulas see it).
//
// The language:
//   numbers          12, 3.25 (exact, four decimals, as money is kept)
//   texts            'Salariul net' ('' stands for one apostrophe)
//   variables        $total, $ore_lucrate, $param1 (letters, "_" and, after the first, digits),
//                    set with $total := expr
//   field references `qCalcul.salnet` (the current record) and ~qCalcul.salnet~ (all
//                    records; inside a function call each record is one argument, elsewhere
//                    the values joined with ","); their values come from the reference
//                    resolver as values, never as formula text
//   operators        + - * / on numbers, & joins texts, = <> < > <= >= give 1 or 0,
//                    and or not, parentheses; ";" separates formulas, the last one is the result
//   functions        if(c, a, b), sum, count, min, max, avg, round(x [, decimals]), abs,
//                    fmt(x, decimals), str, upper, lower, trim, len, left, right,
//                    substr(s, from, count), concat
// Errors during the computation throw FormulaError, whose text names the formula.
//
// A formula comes from a layout file, which is outside input, so the evaluator bounds what it
// takes: a text of at most kMaxLength bytes; at most kMaxDepth levels of brackets, function
// calls, assignments and prefix operators together (a long chain such as a + b + c + ... is
// one level, however long); text values of at most kMaxTextValue bytes. The number of a
// function's arguments is checked once the all-records references have been spread into
// values, except for `if`, which always takes exactly its three written arguments (an
// all-records reference there is the joined text). The decimals of round lie in -10..10
// (negative: tens, hundreds, ...), those of fmt in 0..10. Anything outside fails the test, or
// the computation with a FormulaError; none of it may bring the program down.

#include "ground/Decimal.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::controls {

// One value: a number, a text, or nothing yet.
struct TCalcItem {
    enum Kind : std::uint8_t { Empty = 0, Number = 1, Text = 2 };

    rr::Decimal num;
    std::string str;
    Kind kind = Empty;

    static TCalcItem number(rr::Decimal value) { return {value, {}, Number}; }
    static TCalcItem text(std::string value) { return {{}, std::move(value), Text}; }
    // "12.5", the text itself, or "" for nothing.
    std::string toText() const;
    friend bool operator==(const TCalcItem&, const TCalcItem&) = default;
};

class FormulaError : public std::runtime_error {
public:
    FormulaError(const std::string& formula, const std::string& reason);
    const std::string& formula() const { return formula_; }
    const std::string& reason() const { return reason_; }

private:
    std::string formula_, reason_;
};

// A reference to a dataset field written in a formula.
struct FieldReference {
    std::string dataset;
    std::string field;
    bool allRecords = false;
};

// The formula as a message shows it: as written, or, for a text longer than the evaluator
// takes, its beginning followed by "...".
std::string shownFormula(const std::string& text);

class TFormula {
public:
    static constexpr std::size_t kMaxLength = 65536;
    static constexpr int kMaxDepth = 100;
    static constexpr std::size_t kMaxTextValue = 1u << 20;
    static constexpr int kMaxRoundDecimals = 10;

    // The values of a reference: one item for a current-record reference, one per record for
    // an all-records one. May throw; a FormulaError keeps its text, anything else is reported
    // as an error of the formula.
    using ReferenceResolver = std::function<std::vector<TCalcItem>(const FieldReference&)>;
    ReferenceResolver resolver;

    // Whether the text is a formula. The variables are accepted whatever their names.
    bool Test(const std::string& text, int varCount = 0, const std::vector<std::string>* names = nullptr) const;

    // Computes the text with the first varCount names bound to the values (a name not bound
    // starts as nothing). Throws FormulaError.
    std::string ComputeStr(const std::string& text, int varCount, const std::vector<std::string>& names,
                           const std::vector<TCalcItem>& values);
    std::string ComputeStr(const std::string& text) { return ComputeStr(text, 0, {}, {}); }

    // Computes like ComputeStr and gives the value itself (a number stays a number).
    TCalcItem Compute(const std::string& text, int varCount, const std::vector<std::string>& names,
                      const std::vector<TCalcItem>& values);

    // A variable's value after the last computation (nothing when it never had one).
    TCalcItem GetVar(const std::string& name) const;

    // A function its user adds to the language (the designed reports' GETVALUEFROM), called by
    // its name in any case with minArgs to maxArgs arguments (-1: any number). A built-in
    // function of the same name comes first. What it throws is an error of the formula.
    struct Function {
        int minArgs = 0, maxArgs = -1;
        std::function<TCalcItem(const std::vector<TCalcItem>&)> call;
    };
    void addFunction(const std::string& name, Function f);

private:
    std::map<std::string, TCalcItem> vars_;
    std::map<std::string, Function> functions_;
};

} // namespace rr::controls
