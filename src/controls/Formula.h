#pragma once
// The formula evaluator of the template printers: `Test` tells whether a text is a formula,
// `ComputeStr` computes it with named variables and gives the result as text, `GetVar` reads a
// variable back afterwards (a formula may set one with ":=", and later formulas see it).
//
// The language:
//   numbers          12, 3.25 (exact, four decimals, as money is kept)
//   texts            'Salariul net' ('' stands for one apostrophe)
//   variables        $total, $ore_lucrate (letters and "_"), set with $total := expr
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

#include "shell/Decimal.h"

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

class TFormula {
public:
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

    // A variable's value after the last computation (nothing when it never had one).
    TCalcItem GetVar(const std::string& name) const;

private:
    std::map<std::string, TCalcItem> vars_;
};

} // namespace rr::controls
