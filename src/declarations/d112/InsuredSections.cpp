#include "declarations/d112/InsuredSections.h"

#include <string_view>
#include <unordered_map>

namespace rr::declarations::d112 {

const std::vector<SectionLayout>& InsuredSectionOrder()
{
    static const std::vector<SectionLayout> order = {
        {"coAsigurati", 0, {"tip", "cnp", "nume", "prenume"}},
        {"det1", 0, {"detasat", "cif_detasat", "dataD1", "dataD2", "bifa_stat", "stat_detasat", "acord_stat"}},
        {"asiguratA", 20, {}},
        {"asiguratA1",
         0,
         {"A_11i", "A_12i", "A_13i", "A_14i", "A_5i", "A_11f", "A_12f", "A_13f", "A_14f", "A_5f", "A_81", "A_82", "SalBrut_A"}},
        {"asiguratB1", 17, {}},
        {"asiguratB2", 7, {"B2_6i", "B2_6f", "B2_7i", "B2_7f"}},
        {"asiguratB3", 13, {}},
        {"asiguratB4", 30, {}},
        {"asiguratB41",
         0,
         {"B4_5i", "B4_6i", "B4_7i", "B4_8i", "B4_14i", "B4_5f", "B4_6f", "B4_7f", "B4_8f", "B4_14f", "B_81", "B_82", "SalBrut_B"}},
        {"asiguratC", 26, {}},
        {"asiguratD", 23, {"Data_CMI"}},
        {"asiguratE1", 7, {}},
        {"asiguratE2", 4, {}},
        {"asiguratE3", 49, {}},
        {"asiguratE4", 9, {"cnp_ctr", "nr_ctr", "data_ctr", "cota_ctr", "suma_ctr", "den", "cui", "cota", "suma"}},
    };
    return order;
}

const SectionLayout& NestedB11Layout()
{
    static const SectionLayout b11 = {"asiguratB11", 73, {}};
    return b11;
}

std::vector<std::string> InsuredAttributes(const Period& period)
{
    std::vector<std::string> a = {"idAsig",  "cnpAsig", "numeAsig", "prenAsig", "cnpAnt", "numeAnt", "prenAnt",
                                  "dataAng", "dataSf",  "casaSn",   "asigCI",   "asigSO", "cisAsig", "asigScu"};
    if (period.beforeYear(2020)) a.push_back("asigExc");
    if (period.from(2019, 4)) a.push_back("Timp_E3");
    if (period.from(2020, 6)) {
        a.push_back("Tcota_E4");
        a.push_back("Tsuma_E4");
    }
    if (period.before(2020, 4))
        for (const char* n : {"detasat", "cif_detasat", "dataD1", "dataD2", "bifa_stat", "stat_detasat", "acord_stat"}) a.push_back(n);
    for (const char* n : {"plata_CAS", "plata_CASS", "plata_CAM"}) a.push_back(n);
    return a;
}

namespace {

// The attribute name of a numbered attribute: the section's name without "asigurat", "_", n.
std::string numberedName(const std::string& section, int n)
{
    const std::string stem = section.rfind("asigurat", 0) == 0 ? section.substr(8) : section;
    return stem + "_" + std::to_string(n);
}

// The attributes an element carries, in their order, with each name's place: the source
// element's attributes are walked once and put in place.
class CarriedAttributes {
public:
    explicit CarriedAttributes(std::vector<std::string> names) : names_(std::move(names))
    {
        for (std::size_t i = 0; i < names_.size(); ++i) place_.emplace(names_[i], i);
    }
    // the places point into names_: a copy makes its own
    CarriedAttributes(const CarriedAttributes& other) : CarriedAttributes(other.names_) {}
    CarriedAttributes& operator=(const CarriedAttributes&) = delete;
    void copy(pugi::xml_node from, pugi::xml_node to) const
    {
        thread_local std::vector<const char*> values;
        values.assign(names_.size(), nullptr);
        for (pugi::xml_attribute a = from.first_attribute(); a; a = a.next_attribute()) {
            const auto it = place_.find(std::string_view(a.name()));
            if (it != place_.end()) values[it->second] = a.value();
        }
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (values[i]) to.append_attribute(names_[i].c_str()).set_value(values[i]);
    }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string_view, std::size_t> place_;
};

CarriedAttributes carriedBy(const SectionLayout& layout)
{
    std::vector<std::string> names;
    for (int n = 1; n <= layout.numbered; ++n) names.push_back(numberedName(layout.name, n));
    names.insert(names.end(), layout.named.begin(), layout.named.end());
    return CarriedAttributes(std::move(names));
}

struct Carried {
    const SectionLayout* layout;
    CarriedAttributes attributes;
};

const std::vector<Carried>& carriedSections()
{
    static const std::vector<Carried> all = [] {
        std::vector<Carried> out;
        for (const SectionLayout& l : InsuredSectionOrder()) out.push_back({&l, carriedBy(l)});
        return out;
    }();
    return all;
}

const CarriedAttributes& carriedB11()
{
    static const CarriedAttributes b11 = carriedBy(NestedB11Layout());
    return b11;
}

bool named(pugi::xml_node n, std::string_view name)
{
    return n.type() == pugi::node_element && DeclarationDocument::localName(n) == name;
}

void copySection(const DeclarationDocument& target, pugi::xml_node from, pugi::xml_node parent, const Carried& section)
{
    pugi::xml_node to = target.append(parent, section.layout->name);
    section.attributes.copy(from, to);
    if (section.layout->name != "asiguratB1") return;
    for (pugi::xml_node c = from.first_child(); c; c = c.next_sibling())
        if (named(c, NestedB11Layout().name)) carriedB11().copy(c, target.append(to, NestedB11Layout().name));
}

} // namespace

void MergeInsuredSections(const DeclarationDocument& source, DeclarationDocument& target, const Period& period)
{
    // Everything but the persons as it stands: the declaration, the root and its other children.
    pugi::xml_document& out = target.document();
    out.reset();
    pugi::xml_node root;
    for (pugi::xml_node n = source.document().first_child(); n; n = n.next_sibling()) {
        if (n != source.root()) {
            out.append_copy(n);
            continue;
        }
        root = out.append_child(n.name());
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) root.append_copy(a);
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (!named(c, "asigurat")) root.append_copy(c);
    }
    const CarriedAttributes own(InsuredAttributes(period));
    for (pugi::xml_node person = source.root().first_child(); person; person = person.next_sibling()) {
        if (!named(person, "asigurat")) continue;
        pugi::xml_node to = target.append(root, "asigurat");
        own.copy(person, to);
        for (const Carried& section : carriedSections())
            for (pugi::xml_node c = person.first_child(); c; c = c.next_sibling())
                if (named(c, section.layout->name)) copySection(target, c, to, section);
    }
}

} // namespace rr::declarations::d112
