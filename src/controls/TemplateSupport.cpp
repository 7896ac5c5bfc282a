#include "controls/TemplateSupport.h"

#include "data/DataModule.h"
#include "data/Dataset.h"

#include <cstdlib>
#include <stdexcept>
#include <variant>

namespace rr::controls::templates {

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool given(const pugi::xml_node& node, const char* name) { return !trimmed(node.attribute(name).value()).empty(); }

namespace {

// 1 true, 0 false, -1 neither.
int boolValue(const std::string& text)
{
    const std::string v = lower(trimmed(text));
    if (v == "true") return 1;
    if (v == "false") return 0;
    if (v.empty()) return -1;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (*end != '\0') return -1;
    return n != 0 ? 1 : 0;
}

} // namespace

bool isTrue(const pugi::xml_attribute& a) { return a && boolValue(a.value()) == 1; }

bool strictBool(const pugi::xml_attribute& a)
{
    const int v = a ? boolValue(a.value()) : -1;
    if (v < 0) throw std::runtime_error(std::string("valoare logica gresita: ") + (a ? a.name() : "(lipsa)"));
    return v == 1;
}

pugi::xml_node implicitLayout(const pugi::xml_document& doc)
{
    for (pugi::xml_node l = doc.document_element().first_child(); l; l = l.next_sibling())
        if (l.type() == pugi::node_element && isTrue(l.attribute("implicit"))) return l;
    return {};
}

std::vector<rr::data::Dataset*> readOnlyQueries(rr::data::DataModule* module)
{
    std::vector<rr::data::Dataset*> out;
    if (!module) return out;
    for (const auto& c : module->components())
        if (auto* const* ds = std::get_if<rr::data::Dataset*>(&c))
            if ((*ds)->kind() == rr::data::DatasetKind::ReadOnlyQuery) out.push_back(*ds);
    return out;
}

rr::data::Dataset* findDataset(const std::vector<rr::data::Dataset*>& datasets, const std::string& name)
{
    for (auto* ds : datasets)
        if (ds->name() == name) return ds;
    return nullptr;
}

TCalcItem fieldValue(const rr::data::Field& f)
{
    if (f.isNull()) return {};
    switch (f.type()) {
    case rr::data::FieldType::SmallInt:
    case rr::data::FieldType::Integer:
    case rr::data::FieldType::LargeInt:
    case rr::data::FieldType::Numeric:
    case rr::data::FieldType::Float: return TCalcItem::number(f.asDecimal());
    default: return TCalcItem::text(f.asString());
    }
}

std::vector<TCalcItem> referenceValues(const std::vector<rr::data::Dataset*>& datasets, const FieldReference& r,
                                       const std::function<TCalcItem(const rr::data::Field&)>& value)
{
    rr::data::Dataset* ds = findDataset(datasets, r.dataset);
    if (!ds) return {TCalcItem::text(r.dataset + " nu exista")};
    if (!ds->hasField(r.field)) throw std::runtime_error("Campul " + r.field + " nu exista.");
    if (!r.allRecords) return {value(ds->field(r.field))};
    std::vector<TCalcItem> all;
    for (ds->first(); !ds->eof(); ds->next()) all.push_back(value(ds->field(r.field)));
    return all;
}

void FormulaVariables::collect(const std::string& f)
{
    if (f.size() > TFormula::kMaxLength) return;
    auto isNameChar = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '$') continue;
        std::size_t j = i + 1;
        while (j < f.size() && (isNameChar(f[j]) || (j > i + 1 && f[j] >= '0' && f[j] <= '9'))) ++j;
        std::string name = f.substr(i + 1, j - i - 1);
        if (!name.empty() && known_.insert(name).second) {
            names.push_back(std::move(name));
            values.emplace_back();
        }
        i = j - 1;
    }
}

void FormulaVariables::readBack(const TFormula& formula)
{
    for (std::size_t i = 0; i < names.size(); ++i) values[i] = formula.GetVar(names[i]);
}

} // namespace rr::controls::templates
