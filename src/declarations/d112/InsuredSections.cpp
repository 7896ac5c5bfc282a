#include "declarations/d112/InsuredSections.h"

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

void copyAttribute(pugi::xml_node from, pugi::xml_node to, const std::string& name)
{
    if (const pugi::xml_attribute a = from.attribute(name.c_str())) to.append_attribute(name.c_str()).set_value(a.value());
}

void copySection(const DeclarationDocument& target, pugi::xml_node from, pugi::xml_node parent, const SectionLayout& layout)
{
    pugi::xml_node to = target.append(parent, layout.name);
    for (int n = 1; n <= layout.numbered; ++n) copyAttribute(from, to, numberedName(layout.name, n));
    for (const std::string& name : layout.named) copyAttribute(from, to, name);
    if (layout.name == "asiguratB1")
        for (pugi::xml_node c = from.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && DeclarationDocument::localName(c) == NestedB11Layout().name)
                copySection(target, c, to, NestedB11Layout());
}

bool isInsured(pugi::xml_node n) { return n.type() == pugi::node_element && DeclarationDocument::localName(n) == "asigurat"; }

} // namespace

void MergeInsuredSections(const DeclarationDocument& source, DeclarationDocument& target, const Period& period)
{
    target.document().reset(source.document());
    pugi::xml_node root = target.root();
    for (pugi::xml_node c = root.first_child(); c;) {
        const pugi::xml_node next = c.next_sibling();
        if (isInsured(c)) root.remove_child(c);
        c = next;
    }
    const std::vector<std::string> own = InsuredAttributes(period);
    for (pugi::xml_node person = source.root().first_child(); person; person = person.next_sibling()) {
        if (!isInsured(person)) continue;
        pugi::xml_node out = target.append(root, "asigurat");
        for (const std::string& name : own) copyAttribute(person, out, name);
        for (const SectionLayout& layout : InsuredSectionOrder())
            for (pugi::xml_node c = person.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element && DeclarationDocument::localName(c) == layout.name)
                    copySection(target, c, out, layout);
    }
}

} // namespace rr::declarations::d112
