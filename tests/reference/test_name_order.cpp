// Romanian names in the order of the Romanian alphabet (a, ă, â, b, ... i, î, ... s, ș, t, ț, ...)
// whatever the server's byte-wise collation: the localities' editor and the county list it
// offers, the health-insurance houses' editor, and the lists of countries and jobs the lookups
// read, as a payroll clerk's own login role opens them.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/TfActualizareLocalitati.h"
#include "reference/TfCaseSanatate.h"
#include "ui_TfActualizareLocalitati.h"
#include "ui_TfCaseSanatate.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using rr::data::Value;

namespace {

// The names of `wanted` in the order the rows come, each once.
std::vector<std::string> inOrder(const std::vector<std::string>& rows, const std::vector<std::string>& wanted)
{
    const std::set<std::string> names(wanted.begin(), wanted.end());
    std::vector<std::string> out;
    for (const std::string& r : rows)
        if (names.count(r) && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    return out;
}

std::vector<std::string> gridColumn(rr::controls::VeskoGrid& grid, int column = 0)
{
    std::vector<std::string> out;
    QAbstractItemModel* m = grid.model();
    for (int r = 0; r < m->rowCount(); ++r) out.push_back(m->index(r, column).data().toString().toStdString());
    return out;
}

std::vector<std::string> datasetColumn(rr::data::Dataset& ds, const char* field)
{
    std::vector<std::string> out;
    for (ds.first(); !ds.eof(); ds.next()) out.push_back(ds.field(field).asString());
    ds.first();
    return out;
}

class NameOrderTest : public rr::test::CompanyWindowTest {
protected:
    // A statement of the set-up (the superuser's) with one name as its parameter.
    void withName(std::string sql, const std::string& name)
    {
        for (std::size_t at; (at = sql.find(":schema.")) != std::string::npos;) sql.replace(at, 8, co().prefix());
        co().setupDb().execParams(sql, {Value(name)});
    }
};

} // namespace

TEST_F(NameOrderTest, LocalitiesAndTheirCountiesAreInTheRomanianAlphabetsOrder)
{
    ASSERT_EQ(dm().db.exec("select session_user::text").scalar().value_or(""), co().role());
    // The order worked by hand: a before ă (Caraș, Călărași), ă before every later letter
    // (Călărași, Cluj), s before ș (Suceava, Șimleu), i before t (Șimleu, Ștei), t before ț
    // (Tulcea, Țăndărei), â after a (Târgu Jiu after Tăuți, before Tulcea).
    const std::vector<std::string> romanian = {"ALBA IULIA", "ARAD",     "CARAȘ",     "CĂLĂRAȘI",         "CLUJ-NAPOCA",
                                               "COVASNA",    "SIBIU",    "SUCEAVA",   "ȘIMLEU SILVANIEI", "ȘTEI",
                                               "TĂUȚI",      "TÂRGU JIU", "TULCEA",   "ȚĂNDĂREI",         "ZALĂU"};
    std::vector<std::string> scrambled = romanian;
    std::reverse(scrambled.begin(), scrambled.end());
    std::swap(scrambled[2], scrambled[9]);
    for (const std::string& name : scrambled) {
        withName("delete from :schema.localitati where nume = $1", name);
        withName("insert into :schema.localitati (nume) values ($1)", name);
    }
    dm().tLocalitati.active() ? dm().tLocalitati.refresh() : dm().tLocalitati.open();
    EXPECT_EQ(inOrder(datasetColumn(dm().tLocalitati, "nume"), romanian), romanian);

    rr::reference::TfActualizareLocalitati localities(dm());
    rr::test::showInFront(localities);
    EXPECT_EQ(inOrder(gridColumn(*localities.ui()->dbg), romanian), romanian);
    // The counties it offers, in the same order.
    std::vector<std::string> counties;
    for (int i = 0; i < localities.ui()->DBLookupComboBox1->count(); ++i)
        counties.push_back(localities.ui()->DBLookupComboBox1->itemText(i).toStdString());
    const std::vector<std::string> someCounties = {"Caraș-Severin", "Călărași", "Cluj", "Constanța", "Covasna",
                                                   "Satu Mare",     "Sălaj",    "Sibiu", "Suceava",  "Teleorman",
                                                   "Timiș",         "Tulcea"};
    EXPECT_EQ(inOrder(counties, someCounties), someCounties);
    localities.hide();
    for (const std::string& name : romanian) withName("delete from :schema.localitati where nume = $1", name);
    dm().tLocalitati.refresh();
}

TEST_F(NameOrderTest, TheHousesAreInTheRomanianAlphabetsOrder)
{
    // The houses a new company is given, some of them in the order worked by hand: Caraș before
    // Călărași before Cluj; Satu Mare before Sălaj (a before ă) before Sibiu; Teleorman, Timiș,
    // Tulcea.
    std::vector<std::string> romanian;
    for (const char* county : {"Caraș-Severin", "Călărași", "Cluj", "Constanța", "Covasna", "Satu Mare", "Sălaj", "Sibiu",
                               "Suceava", "Teleorman", "Timiș", "Tulcea"})
        romanian.push_back(std::string("Casa de Asigurări de Sănătate ") + county);
    for (const std::string& name : romanian) ASSERT_EQ(co().count("casesanatate", "denumire = $1", {Value(name)}), 1) << name;
    dm().tCaseAsigurari.active() ? dm().tCaseAsigurari.refresh() : dm().tCaseAsigurari.open();
    EXPECT_EQ(inOrder(datasetColumn(dm().tCaseAsigurari, "denumire"), romanian), romanian);

    rr::reference::TfCaseSanatate houses(dm());
    rr::test::showInFront(houses);
    EXPECT_EQ(inOrder(gridColumn(*houses.ui()->dbg), romanian), romanian);
    houses.hide();
}

TEST_F(NameOrderTest, TheCountriesAndTheJobsTheLookupsOfferAreInTheRomanianAlphabetsOrder)
{
    // Jobs: STRUNGAR, SUDOR, ȘOFER (s before ș), TÂMPLAR (t, then â after a), ZIDAR; a small
    // letter and its capital are one (țesătoare before ȚESĂTOR, as a before r).
    const std::vector<std::string> jobs = {"STRUNGAR", "SUDOR", "ȘOFER", "TÂMPLAR", "țesătoare", "ȚESĂTOR", "ZIDAR"};
    for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) {
        withName("delete from :schema.functii where denumire = $1", *it);
        withName("insert into :schema.functii (denumire) values ($1)", *it);
    }
    dm().tFunctii.active() ? dm().tFunctii.refresh() : dm().tFunctii.open();
    EXPECT_EQ(inOrder(datasetColumn(dm().tFunctii, "denumire"), jobs), jobs);
    for (const std::string& name : jobs) withName("delete from :schema.functii where denumire = $1", name);
    dm().tFunctii.refresh();

    const std::vector<std::string> countries = {"Sierra Leone", "Suedia", "Șri Lanka", "Tadjikistan", "Țara Galilor"};
    for (auto it = countries.rbegin(); it != countries.rend(); ++it) {
        withName("delete from :schema.tari where nume = $1", *it);
        withName("insert into :schema.tari (nume) values ($1)", *it);
    }
    dm().tTari.active() ? dm().tTari.refresh() : dm().tTari.open();
    EXPECT_EQ(inOrder(datasetColumn(dm().tTari, "nume"), countries), countries);
    for (const std::string& name : countries) withName("delete from :schema.tari where nume = $1", name);
    dm().tTari.refresh();
}
