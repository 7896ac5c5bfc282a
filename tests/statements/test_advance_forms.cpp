// The advance's printed forms over the shared pay company, rendered to PDF and read back: the
// pay sheet's rows, deduction headings, cash column and totals, and the payslips' amounts.

#include "statements/AdvanceForms.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"
#include "support/CompanyFixture.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace rr::statements;
using rr::data::Value;

namespace {

rr::test::OpenCompany* company = nullptr;

class AdvanceFormsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { company = new rr::test::OpenCompany("advforms", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk); }
    void TearDown() override
    {
        delete company;
        company = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new AdvanceFormsEnvironment);

std::string pdfOf(rr::preview::Report& r, const std::string& name)
{
    const auto path = std::filesystem::temp_directory_path() / (name + ".pdf");
    r.writePdf(path.string());
    std::string text = rr::test::pdfText(path);
    std::filesystem::remove(path);
    return text;
}

TEST(AdvanceForms, PaySheetAndPayslipsReadBack)
{
    rr::test::OpenCompany& co = *company;
    rr::data::Tdm& dm = co.dm();
    co.reset();
    const auto pay = co.addPayCompany({1, 3, 0, 0});
    co.exec("insert into :schema.retineri (denumire, dinavans) values ('POPRIRE', true)");
    const std::string L = std::to_string(dm.lunaCurenta), A = std::to_string(dm.anulCurent);
    co.exec("insert into :schema.persoaneretineri (idpers, idretinere, luna, anul, suma) select " +
            std::to_string(pay.people[0]) + ", id, " + L + ", " + A + ", v from :schema.retineri, (values (100), (25)) as x(v) "
            "where denumire = 'POPRIRE'");
    co.exec("update :schema.salarizare set avans = 1000 + 250 * (idpers - " + std::to_string(pay.people[0]) + ")");
    co.exec("update :schema.conturilabanci set sumaavans = 300 where idpers = " + std::to_string(pay.people[0]));

    auto& q = dm.qManevra;
    q.close();
    q.setSql(TqrStatAvans::sql(dm, AdvancePayment::Any, false));
    q.paramByName("idsectie") = Value(pay.sections[0]);
    q.paramByName("cat") = Value(0);
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    TqrStatAvans sheet(dm, &q);
    sheet.label("QRLabel2").text = "Sectia  SECTIA 1";
    const std::string text = pdfOf(sheet, "adv-sheet");
    for (const char* expected : {"STAT PLATA AVANS", "SECTIA 1", "POPRIRE", "Rest avans", "Avans casierie",
                                 "Total:", "NUME1 PRENUME1", "NUME3 PRENUME3", "Pagina 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // Person 1: 1000 less 125 of deductions (two rows of the kind added), 300 to the card, 575 in cash.
    EXPECT_NE(text.find("875"), std::string::npos);
    EXPECT_NE(text.find("575"), std::string::npos);
    // Totals: 1000 + 1250 + 1500 = 3750; the rest 3625; the cash 3325.
    for (const char* total : {"3750", "3625", "3325"}) EXPECT_NE(text.find(total), std::string::npos) << total;

    TqrFluturasAvans slips(dm, &q);
    slips.label("QRLabel8").text = "FIRMA - SECTIA 1";
    const std::string slipText = pdfOf(slips, "adv-slips");
    for (const char* expected : {"FIRMA - SECTIA 1", "Suma avans pe card", "Decupati aici", "1250", "1500", "300"})
        EXPECT_NE(slipText.find(expected), std::string::npos) << expected;
    q.close();
}

} // namespace

