#pragma once
// Designed reports: a report definition is an XML file of the installation's folder
// `rapoarte` that lays a report out over the bands of our engine (Report.h) without a line of
// C++, so that a new list is added by dropping a file there. docs/report-definitions.md
// describes the format; in short:
//
//   <report name="lista" dataset="dqry" paper="A4" margins="15 12 10 12">
//     <title height="12"><text rect="0 2 185 8" size="14" bold="true">[$param1]</text></title>
//     <group name="sectie" key="`dqry.idsectie`"> <header height="7">...</header> </group>
//     <detail height="6"><text rect="0 0 60 6" tag="2">[`dqry.sumax`]</text></detail>
//     <sum name="total" value="`dqry.sumax`"/>
//     <summary height="8"><text rect="0 0 60 6" tag="2">[$total]</text></summary>
//   </report>
//
// The texts hold expressions of the formula language (controls/Formula.h) in square
// brackets: fields of the bound datasets (`dqry.nume`, ~dqry.nume~ for all rows), the run's
// variables ($param1), the totals ($total), $page and $line, and GETVALUEFROM. Each text
// object has a display format that the runner sets by its `tag` (ReportRunner.h); a tag the
// runner has no format for keeps the one the file gives.
//
// Reading checks the file's structure (elements, attributes, numbers); the expressions are
// checked when the report is prepared, against the variables and datasets of the run.

#include "controls/Formula.h"
#include "preview/Report.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::preview {

// A definition that cannot be read (malformed XML, an unknown element or attribute, a value
// that is not what the attribute takes); the text names the line.
class ReportDefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a text object writes the values of its expressions.
struct DisplayFormat {
    enum class Kind { Text, Number, Date };
    Kind kind = Kind::Text;
    // Number: "%W.Df" (at least W characters, D decimals, no thousands separator);
    // Date: day, month and year as "dd/mm/yyyy" spells them (d, dd, m, mm, yy, yyyy);
    // Text: none.
    std::string formatString;
    bool hideZeros = false;   // a zero (a zero date) writes nothing

    static DisplayFormat none() { return {}; }
    static DisplayFormat number(std::string format) { return {Kind::Number, std::move(format), false}; }
    static DisplayFormat date(std::string format, bool hideZeros) { return {Kind::Date, std::move(format), hideZeros}; }
    // From the file's `format` attribute: "" none, "%..." a number, else a date.
    static DisplayFormat parse(const std::string& text, bool hideZeros);
    bool operator==(const DisplayFormat&) const = default;
};

// The text of one value of an expression in a display format. Numbers (and texts that read as
// numbers) take the number format, dates (texts d/m/yyyy or yyyy-mm-dd, with or without the
// time) the date format; anything else is written as it is.
std::string formatDisplayValue(const rr::controls::TCalcItem& value, const DisplayFormat& format);

// A dataset value as the expressions see it: a number for numeric columns, a date as
// d/m/yyyy, a text otherwise, nothing for null.
rr::controls::TCalcItem reportValue(const rr::data::Value& value);

// An expression of the file, with the variables it reads.
struct DefinitionExpression {
    std::string text;
    std::vector<std::string> reads;     // variables read before the expression sets them
    int line = 0;                       // where the file has it
};

// A text object: static text and bracketed expressions, its tag and its formats.
struct Memo {
    Element* element = nullptr;
    int tag = 0;
    DisplayFormat designedFormat;       // as the file gives it
    DisplayFormat displayFormat;        // in force (the runner sets it by the tag)
    struct Part {
        bool expression = false;
        std::string text;               // static text
        DefinitionExpression expr;      // an expression
    };
    std::vector<Part> parts;
};

// A report read from a definition file: the bands of the engine, with the expressions of the
// file behind its texts, conditions, group keys and totals.
class DefinedReport : public Report {
public:
    DefinedReport(std::string name, std::string datasetLink);

    // The link name the detail band runs over ("dqry"...), empty when it prints once.
    const std::string& datasetLink() const { return datasetLink_; }

    // What the run gives the expressions: the dataset of a link name (nullptr when the run
    // bound none; names are matched without regard to case) and the variables by name.
    std::function<rr::data::Dataset*(const std::string& link)> linkedDataset;
    std::map<std::string, rr::controls::TCalcItem> variables;
    // The evaluator of the expressions, to which the runner adds its functions.
    rr::controls::TFormula& formula() { return formula_; }

    // The text objects, in the file's order.
    const std::vector<std::unique_ptr<Memo>>& memos() const { return memos_; }

    // Computes an expression for the row and page of the context.
    rr::controls::TCalcItem evaluate(const DefinitionExpression& e, Context& c);
    // Checks every expression against the run (syntax, variables) and binds the detail
    // band's dataset; throws ReportDefinitionError. Runs at the start of every prepare.
    void check();

private:
    friend class DefinitionReader;
    std::string datasetLink_;
    rr::controls::TFormula formula_;
    std::vector<std::unique_ptr<Memo>> memos_;
    std::vector<const DefinitionExpression*> expressions_;
    std::vector<std::unique_ptr<DefinitionExpression>> ownedExpressions_;
};

// Reads a definition file; throws ReportDefinitionError when it cannot be read.
std::unique_ptr<DefinedReport> ReadReportDefinition(const std::string& path);
// The same from a text (the name stands for the file in messages).
std::unique_ptr<DefinedReport> ParseReportDefinition(const std::string& xml, const std::string& name);

} // namespace rr::preview
