// The declaration's document layer and the rebuild of the insured persons, without a server:
// the texts of the values, the order and absence of attributes, the namespace of added
// elements, the lookup of a person, the templates and their table, the construction shares and
// the risk rate, and the sections of a shuffled person coming out in the declared order.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/DeclarationPeriod.h"
#include "declarations/d112/EmployerHeader.h"
#include "declarations/d112/InsuredSections.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

using namespace rr::declarations::d112;
using rr::Decimal;

namespace {

Decimal dec(const char* t) { return *Decimal::parse(t); }

TEST(D112Document, ValuesAreWrittenByOneSetOfRulesInEveryLocale)
{
    // a locale with a decimal comma changes nothing
    std::setlocale(LC_ALL, "ro_RO.UTF-8");
    EXPECT_EQ(ValueText(std::int64_t(-1234)), "-1234");
    EXPECT_EQ(ValueText(std::int64_t(0)), "0");
    EXPECT_EQ(ValueText(dec("1250.50")), "1250.5");
    EXPECT_EQ(ValueText(dec("80.00")), "80");
    EXPECT_EQ(ValueText(dec("-0.05")), "-0.05");
    EXPECT_EQ(ValueText(DeclarationDate{3, 7, 2021}), "03.07.2021");
    std::setlocale(LC_ALL, "C");
}

TEST(D112Document, AttributesKeepTheirOrderAndAMissingValueWritesNothing)
{
    DeclarationDocument doc;
    ASSERT_TRUE(doc.loadText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\"/>"));
    pugi::xml_node e = doc.append(doc.root(), "angajator");
    DeclarationDocument::set(e, "cif", std::optional<std::string>("123"));
    DeclarationDocument::set(e, "rgCom", std::optional<std::string>());
    DeclarationDocument::set(e, "datCAM", 1);
    DeclarationDocument::set(e, "pond1", std::optional<Decimal>(dec("33.30")));
    DeclarationDocument::set(e, "cif", std::optional<std::string>("456"));   // keeps its place
    std::vector<std::string> names;
    for (pugi::xml_attribute a : e.attributes()) names.push_back(a.name());
    EXPECT_EQ(names, (std::vector<std::string>{"cif", "datCAM", "pond1"}));
    EXPECT_EQ(DeclarationDocument::get(e, "cif"), "456");
    EXPECT_EQ(DeclarationDocument::get(e, "pond1"), "33.3");
    EXPECT_FALSE(DeclarationDocument::get(e, "rgCom"));
    DeclarationDocument::set(e, "datCAM", std::optional<std::int64_t>());
    EXPECT_FALSE(DeclarationDocument::has(e, "datCAM"));
    EXPECT_EQ(doc.text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\">\n"
                          "  <angajator cif=\"456\" pond1=\"33.3\" />\n"
                          "</declaratieUnica>\n");
}

TEST(D112Document, AddedElementsAreInTheRootsNamespaceAndPersonsAreFoundByCode)
{
    DeclarationDocument doc;
    ASSERT_TRUE(doc.loadText("<d:declaratieUnica xmlns:d=\"mfp:anaf:dgti:declaratie_unica:declaratie:v5\"><d:angajator/></d:declaratieUnica>"));
    pugi::xml_node a = doc.append(doc.root(), "asigurat");
    EXPECT_STREQ(a.name(), "d:asigurat");
    DeclarationDocument::set(a, "cnpAsig", std::optional<std::string>("1800101123456"));
    pugi::xml_node b = doc.append(doc.root(), "asigurat");
    DeclarationDocument::set(b, "cnpAsig", std::optional<std::string>("2800101123456"));
    EXPECT_EQ(doc.findInsured("2800101123456"), b);
    EXPECT_FALSE(doc.findInsured("3"));
    EXPECT_TRUE(doc.employer());
    EXPECT_TRUE(doc.removeChild(doc.root(), "angajator"));
    EXPECT_FALSE(doc.employer());
    DeclarationDocument bad;
    EXPECT_FALSE(bad.loadText("<declaratie"));
    EXPECT_FALSE(bad.load("/nu/exista.xml"));
    EXPECT_EQ(bad.error(), "fisierul lipseste");
}

TEST(D112Document, EveryShippedTemplateIsAnEmptyRootInItsRowsNamespace)
{
    for (const TemplateRow& row : TemplateTable()) {
        DeclarationDocument doc;
        ASSERT_TRUE(doc.load(std::string(RIRADUR_SOURCE_DIR) + "/dist/data/" + row.file)) << row.file << ": " << doc.error();
        EXPECT_STREQ(doc.root().name(), "declaratieUnica");
        EXPECT_EQ(std::string(doc.root().attribute("xmlns").value()), row.formatNamespace);
        EXPECT_FALSE(doc.root().first_child());
        EXPECT_STREQ(doc.document().first_child().attribute("encoding").value(), "UTF-8");
    }
}

TEST(D112Document, PeriodsAndTheirMonthsBack)
{
    const Period jan{1, 2021}, feb{2, 2021}, apr{4, 2020};
    EXPECT_EQ(jan.back(1), (Period{12, 2020}));
    EXPECT_EQ(jan.back(2), (Period{11, 2020}));
    EXPECT_EQ(feb.back(2), (Period{12, 2020}));
    EXPECT_TRUE(apr.exactly(2020, 4));
    EXPECT_TRUE(apr.from(2019, 7));
    EXPECT_TRUE(apr.before(2020, 6));
    EXPECT_TRUE(jan.fromYear(2021));
    EXPECT_TRUE(jan.beforeYear(2022));
}

TEST(D112Document, ConstructionSharesRoundHalvesAwayFromZeroAndTheRiskRateIsCut)
{
    struct Case {
        const char *construction, *total, *share;
    };
    const Case cases[] = {{"1", "3", "33.33"}, {"2", "3", "66.67"}, {"5", "0", "0"},     {"1", "8", "12.5"},
                          {"1", "800", "0.13"}, {"-1", "800", "-0.13"}, {"7999", "10000", "79.99"}, {"800", "1000", "80"}};
    for (const Case& c : cases) EXPECT_EQ(ConstructionShare(dec(c.construction), dec(c.total)).toString(), c.share) << c.construction << "/" << c.total;
    EXPECT_EQ(RiskRateText(dec("0.2855")), "0.285");
    EXPECT_EQ(RiskRateText(dec("0.15")), "0.15");
    EXPECT_EQ(RiskRateText(dec("1")), "1");
}

TEST(D112Document, TheAddressEndsWithTheSectorOrTheCounty)
{
    EmployerFacts f;
    f.localitate = "BUCURESTI";
    f.strada = " Lunga ";
    f.nr = "5";
    f.etaj = "2";
    f.sector = 3;
    f.judet = "ILFOV";
    EXPECT_EQ(EmployerAddress(f), "BUCURESTI, Str. Lunga, nr. 5, et. 2, sector 3 BUCURESTI");
    f.sector = 0;
    EXPECT_EQ(EmployerAddress(f), "BUCURESTI, Str. Lunga, nr. 5, et. 2, Judet: ILFOV");
    f.judet.clear();
    EXPECT_EQ(EmployerAddress(f), "BUCURESTI, Str. Lunga, nr. 5, et. 2");
}

// A person whose stages wrote the sections out of order, twice D, A1 with foreign attributes,
// B11 lines under a B1, the secondment on the person and an unknown child.
const char* const kShuffled = R"(<?xml version="1.0" encoding="UTF-8"?>
<declaratieUnica xmlns="mfp:anaf:dgti:declaratie_unica:declaratie:v6" luna_r="4" an_r="2020">
  <asigurat plata_CAM="1" cnpAsig="1800101123456" idAsig="1" numeAsig="POP" prenAsig="ION" Timp_E3="12" asigExc="0" detasat="1" cif_detasat="RO1" Tcota_E4="3">
    <asiguratE3 E3_2="2" E3_1="1" E3_99="9"/>
    <asiguratD D_1="a" Data_CMI="01.04.2020"/>
    <asiguratA A_20="20" A_1="1"/>
    <asiguratD D_1="b"/>
    <asiguratA1 A_11i="1" A_12i="2" A_13i="3" A_14i="4" A_5i="5" A_11f="6" A_12f="7" A_13f="8" A_14f="9" A_5f="10" A_81="11" A_82="12" SalBrut_A="13" A_1="x" B1_1="y"/>
    <alteDate x="1"/>
    <asiguratB1 B1_1="1" B1_17="17" B1_18="18">
      <asiguratB11 B11_1="2" B11_3="300" B11_72="72" B11_73="73" B11_74="74"/>
      <asiguratB11 B11_1="3"/>
    </asiguratB1>
  </asigurat>
  <angajator cif="1"/>
  <asigurat cnpAsig="2" idAsig="2"/>
</declaratieUnica>
)";

TEST(D112Document, TheRebuildPutsEveryPersonsSectionsInTheDeclaredOrder)
{
    DeclarationDocument source, target;
    ASSERT_TRUE(source.loadText(kShuffled));
    MergeInsuredSections(source, target, {4, 2020});
    const std::string expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<declaratieUnica xmlns="mfp:anaf:dgti:declaratie_unica:declaratie:v6" luna_r="4" an_r="2020">
  <angajator cif="1" />
  <asigurat idAsig="1" cnpAsig="1800101123456" numeAsig="POP" prenAsig="ION" Timp_E3="12" plata_CAM="1">
    <asiguratA A_1="1" A_20="20" />
    <asiguratA1 A_11i="1" A_12i="2" A_13i="3" A_14i="4" A_5i="5" A_11f="6" A_12f="7" A_13f="8" A_14f="9" A_5f="10" A_81="11" A_82="12" SalBrut_A="13" />
    <asiguratB1 B1_1="1" B1_17="17">
      <asiguratB11 B11_1="2" B11_3="300" B11_72="72" B11_73="73" />
      <asiguratB11 B11_1="3" />
    </asiguratB1>
    <asiguratD D_1="a" Data_CMI="01.04.2020" />
    <asiguratD D_1="b" />
    <asiguratE3 E3_1="1" E3_2="2" />
  </asigurat>
  <asigurat idAsig="2" cnpAsig="2" />
</declaratieUnica>
)";
    EXPECT_EQ(target.text(), expected);
    // The source is left as it was.
    EXPECT_TRUE(source.findInsured("1800101123456").child("alteDate"));
}

TEST(D112Document, ThePersonsOwnAttributesFollowThePeriod)
{
    auto has = [](const Period& p, const std::string& name) {
        const auto a = InsuredAttributes(p);
        return std::find(a.begin(), a.end(), name) != a.end();
    };
    EXPECT_TRUE(has({3, 2020}, "detasat"));
    EXPECT_FALSE(has({4, 2020}, "detasat"));
    EXPECT_TRUE(has({12, 2019}, "asigExc"));
    EXPECT_FALSE(has({1, 2020}, "asigExc"));
    EXPECT_FALSE(has({3, 2019}, "Timp_E3"));
    EXPECT_TRUE(has({4, 2019}, "Timp_E3"));
    EXPECT_FALSE(has({5, 2020}, "Tsuma_E4"));
    EXPECT_TRUE(has({6, 2020}, "Tsuma_E4"));
    EXPECT_EQ(InsuredAttributes({1, 2021}).back(), "plata_CAM");
}

TEST(D112Document, ADeclarationWithoutPersonsIsRebuiltUnchanged)
{
    DeclarationDocument source, target;
    ASSERT_TRUE(source.loadText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica xmlns=\"x\" a=\"1\"><angajator cif=\"2\"/></declaratieUnica>"));
    MergeInsuredSections(source, target, {1, 2021});
    EXPECT_EQ(target.text(), source.text());
}

} // namespace
