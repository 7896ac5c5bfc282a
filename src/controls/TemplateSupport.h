#pragma once
// What the template printers share: reading a layout's attributes, finding the layout marked
// "implicit", the read-only queries of a data module that a layout may name, the values of
// their fields as formula values, and the "$" variables a page or a receipt keeps from one
// formula to the next.

#include "controls/Formula.h"

#include <pugixml.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace rr::data {
class DataModule;
class Dataset;
class Field;
}

namespace rr::controls::templates {

std::string trimmed(const std::string& s);
std::string lower(std::string s);
// A present attribute whose value is not blank.
bool given(const pugi::xml_node& node, const char* name);
// "true" (any case) or a non-zero whole number; anything else, or no attribute, is false.
bool isTrue(const pugi::xml_attribute& a);
// A boolean written as "true"/"false" (any case) or a whole number (0 is false); throws
// std::runtime_error naming the attribute when the value is neither.
bool strictBool(const pugi::xml_attribute& a);

// The first child of the root whose "implicit" is true (an empty node when none is).
pugi::xml_node implicitLayout(const pugi::xml_document& doc);

// The read-only queries among the module's components, in component order.
std::vector<rr::data::Dataset*> readOnlyQueries(rr::data::DataModule* module);
rr::data::Dataset* findDataset(const std::vector<rr::data::Dataset*>& datasets, const std::string& name);

// A field's value as a formula sees it: numbers for numeric columns, texts otherwise, nothing
// for NULL.
TCalcItem fieldValue(const rr::data::Field& f);

// The values of a formula's reference to a field of one of the datasets: one for the current
// record, one per record (the dataset is left at its end) for an all-records reference; the
// text "<name> nu exista" for a dataset not among them. A field the dataset lacks throws.
std::vector<TCalcItem> referenceValues(const std::vector<rr::data::Dataset*>& datasets, const FieldReference& r,
                                       const std::function<TCalcItem(const rr::data::Field&)>& value = fieldValue);

// The "$" variables named by the formulas of one page or receipt, with their values.
struct FormulaVariables {
    std::vector<std::string> names;
    std::vector<TCalcItem> values;

    // Adds the variables the formula names that are not known yet, starting as nothing. A
    // text longer than the evaluator takes names none (it can never be computed).
    void collect(const std::string& formula);
    // Reads every variable back after a computation.
    void readBack(const TFormula& formula);

private:
    std::set<std::string> known_;
};

} // namespace rr::controls::templates
