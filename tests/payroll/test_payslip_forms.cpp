// Payslips on pre-printed forms: the payslip command over the pay calculation of a company
// made from the installation files, printed with the shipped fluturas.xml to PDF and read
// back.

#include "payroll/PayslipForms.h"

#include "ShippedSchema.h"
#include "data/Tdm.h"
#include "data/TdmFluturas.h"
#include "ground/Decimal.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"
#include "support/PdfReadBack.h"
#include "support/PreparedServer.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using rr::payroll::PayslipForms;

class PayslipFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::make_unique<rr::test::PreparedDatabase>("fluturas");
        folder = std::make_unique<rr::test::InstallationFolder>("fluturas", "[Configurari]\nFluturasImprimat=1\n");
        dm = std::make_unique<rr::data::Tdm>(folder->path().string());
        dm->db.open(database->params());
        rr::test::ShippedSchema shipped;
        shipped.install(dm->db, "salarii0001");
        dm->db.exec("insert into public.zilelucratoare (luna, anul, zilelucratoare) values (3, 2025, 21);"
                    "select * from salarii0001.parametri_implicite(3, 2025);"
                    "update public.scheme_salarii set numefirma = 'SC Fluturas Test SRL', cui = 'RO123456';"
                    "insert into salarii0001.sectii (denumire, tip) values ('Productie', 1), ('Vanzari', 1);");
        struct Person {
            const char* marca;
            const char* nume;
            const char* prenume;
            int sectie;
            int tarifar;
            int avans;
        };
        for (const Person& p : {Person{"1", "Albu", "Dan", 1, 5000, 1000}, Person{"2", "Ionescu", "Maria", 1, 4500, 0},
                                Person{"3", "Stan", "Elena", 2, 6000, 0}}) {
            const std::string id =
                dm->db
                    .execParams("insert into salarii0001.personal (marca, nume, prenume, cnp, idsectie, orepezi, "
                                "arefunctiedebaza) values ($1, $2, $3, '1800101123456', $4, 8, true) returning id",
                                {p.marca, p.nume, p.prenume, p.sectie})
                    .text(0, 0);
            ids.push_back(std::stoll(id));
            dm->db.execParams("insert into salarii0001.salarizare (idpers, luna, anul, tarifar, orelucrate, avans) "
                              "values ($1, 3, 2025, $2, 168, $3)",
                              {std::stoi(id), p.tarifar, p.avans});
        }
        // a death grant for Albu; Ionescu's rest partly on a card account
        dm->db.execParams("update salarii0001.salarizare set ajutordeces = 500 where idpers = $1", {ids[0]});
        dm->db.exec("insert into salarii0001.banci (denumire, ordine) values ('BANCA UNU', 1)");
        dm->db.execParams("insert into salarii0001.conturilabanci (idpers, luna, anul, idbanca, nr_cont, sumalichidare, "
                          "sumaavans) select $1, 3, 2025, id, 'RO49AAAA0000000000000001', 1000, 0 from salarii0001.banci where denumire = 'BANCA UNU'",
                          {ids[1]});
        // the company open in March 2025, its modules bound
        dm->setCompanySchema("salarii0001");
        dm->setWorkingMonth(3, 2025);
        fl = std::make_unique<rr::data::TdmFluturas>(*dm);
        rr::data::BindSchema(*fl, true, dm->binding());
        company = std::stoll(dm->db.exec("select min(id) from public.scheme_salarii").text(0, 0));

        dir = fs::temp_directory_path() / ("fluturasi-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        forms = std::make_unique<PayslipForms>(*dm, *fl);
        forms->fluturas.setPrinter(&pdf.printer);
        pdf.printer.setOutputFileName(QString::fromStdString((dir / "page.pdf").string()));
        // each page is kept under its own name once it is printed
        forms->afterPage = [this](int) {
            const fs::path page = dir / ("page-" + std::to_string(pages.size()) + ".pdf");
            fs::rename(dir / "page.pdf", page);
            pages.push_back(page);
        };
    }
    void TearDown() override { fs::remove_all(dir); }

    // The printed value on the line that begins with the label.
    static std::string valueAfter(const std::string& text, const std::string& label)
    {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find(label);
            if (at == std::string::npos) continue;
            std::string rest = line.substr(at + label.size());
            const auto b = rest.find_first_not_of(' ');
            return b == std::string::npos ? std::string() : rest.substr(b, rest.find_last_not_of(' ') - b + 1);
        }
        return "<absent>";
    }

    std::string serverValue(const std::string& sql) { return dm->db.exec(sql).scalar().value_or("<null>"); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& p : pages) {
            const std::string t = rr::test::pdfText(p);
            for (const char* n : {"Albu Dan", "Ionescu Maria", "Stan Elena"})
                if (t.find(n) != std::string::npos) out.push_back(n);
        }
        return out;
    }

    std::unique_ptr<rr::test::PreparedDatabase> database;
    std::unique_ptr<rr::test::InstallationFolder> folder;
    std::unique_ptr<rr::data::Tdm> dm;
    std::unique_ptr<rr::data::TdmFluturas> fl;
    std::vector<long long> ids;
    long long company = 0;
    fs::path dir;
    rr::test::PdfPrinter pdf{"unused.pdf"};
    std::unique_ptr<PayslipForms> forms;
    std::vector<fs::path> pages;
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
};

TEST_F(PayslipFormsTest, OnePagePerEmployeeWithTheServersAmounts)
{
    EXPECT_EQ(forms->fluturas.XMLDataFile, folder->file("fluturas.xml"));
    EXPECT_EQ(forms->PrintSection(company, 1), 2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();

    struct Expected {
        const char* nume;
        const char* marca;
    };
    const Expected people[] = {{"Albu Dan", "Marca 1"}, {"Ionescu Maria", "Marca 2"}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(rr::test::pdfPageCount(pages[i]), 1);
        const std::string text = rr::test::pdfText(pages[i]);
        EXPECT_NE(text.find("SC Fluturas Test SRL"), std::string::npos) << text;
        EXPECT_NE(text.find("CUI RO123456"), std::string::npos) << text;
        EXPECT_NE(text.find("Sectia: Productie"), std::string::npos) << text;
        EXPECT_NE(text.find("FLUTURAS DE SALARIU - Martie - 2025"), std::string::npos) << text;
        EXPECT_NE(text.find(people[i].nume), std::string::npos) << text;
        EXPECT_NE(text.find(people[i].marca), std::string::npos) << text;
        EXPECT_EQ(text.find("grestita"), std::string::npos) << text;

        // Every amount is the pay calculation's own, to the ban.
        const std::string row = "(select * from salarii0001.calcul_stat(1, 3, 2025, 0, 0, 1) where marca = '" +
                                std::string(people[i].marca + 6) + "') c";
        struct Amount {
            const char* label;
            const char* column;
        };
        for (const Amount a : {Amount{"Salariu brut", "salbrut"}, Amount{"CAS", "cas"}, Amount{"CASS", "cass"},
                               Amount{"Total contributii", "cas + cass + somaj"}, Amount{"Impozit", "impozit"},
                               Amount{"Salariu net", "salnet"}, Amount{"Retineri", "retineri"},
                               Amount{"REST DE PLATA", "restplata"}, Amount{"Ajutor deces", "ajutordeces"},
                               Amount{"din care card", "restplata_cu_card"},
                               Amount{"din care numerar", "restplata_numerar"},
                               Amount{"Avansuri", "avans+avansco+avanscoluni"},
                               Amount{"Prima platita separat", "primaneta"},
                               Amount{"Tichete de masa", "valoare_tichete"}})
            EXPECT_EQ(valueAfter(text, std::string(a.label) + "  "),
                      serverValue("select to_char(coalesce(" + std::string(a.column) + ", 0), 'FM999999990.00') from " + row))
                << a.label << "\n" << text;
        EXPECT_EQ(valueAfter(text, "Ore lucrate"), "168") << text;
    }
    EXPECT_NE(rr::test::pdfText(pages[0]).find("1000.00"), std::string::npos);   // Albu's advance
    // the death grant is paid with the rest; the card takes what the account holds, the rest
    // is paid in cash; without an account the whole rest is cash
    const std::string albu = rr::test::pdfText(pages[0]), ionescu = rr::test::pdfText(pages[1]);
    EXPECT_EQ(valueAfter(albu, "Ajutor deces  "), "500.00");
    EXPECT_EQ(valueAfter(albu, "din care card  "), "0.00");
    EXPECT_EQ(valueAfter(albu, "din care numerar  "), valueAfter(albu, "REST DE PLATA  "));
    EXPECT_EQ(valueAfter(ionescu, "din care card  "), "1000.00");
    EXPECT_EQ(*rr::Decimal::parse(valueAfter(ionescu, "din care numerar  ")) + *rr::Decimal::parse("1000"),
              *rr::Decimal::parse(valueAfter(ionescu, "REST DE PLATA  ")));

    // afterwards the queries are closed and the calculation keeps the plain text, with the
    // working month as its parameters
    EXPECT_FALSE(fl->NumeFirma.active() || fl->Sectii.active() || fl->qCalcul.active());
    EXPECT_EQ(fl->qCalcul.sql(), "select * from salarii0001.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0,1)");
    EXPECT_EQ(fl->qCalcul.paramByName("luna_curenta").value().toParamText().value_or(""), "3");
    EXPECT_EQ(fl->qCalcul.paramByName("anul_curent").value().toParamText().value_or(""), "2025");
}

TEST_F(PayslipFormsTest, ChosenEmployeesAndEmptySections)
{
    EXPECT_EQ(forms->PrintSection(company, 1, {ids[1]}), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"Ionescu Maria"});

    // another section after the first print; a section without anyone prints nothing
    pages.clear();
    dm->db.exec("insert into salarii0001.sectii (denumire, tip) values ('Goala', 1)");
    EXPECT_EQ(forms->PrintSection(company, 3), 0);
    EXPECT_EQ(forms->PrintSection(company, 2), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"Stan Elena"});
}

// The payslip command: only for companies that print on forms, only once the user says the
// printer is ready.
TEST_F(PayslipFormsTest, CommandAsksFirst)
{
    // the company list as the start-up leaves it, on the open company
    dm->db.exec("alter table public.scheme_salarii add column if not exists gdpr character varying");
    dm->tMonitor.open();
    ASSERT_TRUE(dm->tMonitor.locate("id", {rr::data::Value(company)}));

    dm->settings.FluturasImprimat = false;
    EXPECT_EQ(forms->Print({1, 2}), PayslipForms::Outcome::NotOnForms);
    EXPECT_TRUE(messages.shown().empty());

    dm->settings.FluturasImprimat = true;
    messages.answer({false});
    EXPECT_EQ(forms->Print({1, 2}), PayslipForms::Outcome::Declined);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Listati in format autoimprimat. Imprimanat este pregatita?"});
    EXPECT_TRUE(pages.empty());

    messages.answer({true});
    EXPECT_EQ(forms->Print({1, 2}), PayslipForms::Outcome::Printed);
    EXPECT_EQ(names(), (std::vector<std::string>{"Albu Dan", "Ionescu Maria", "Stan Elena"}));
}

// On the company of the pay-run tests, with a bonus paid to the card apart, the incentives,
// the holiday bonus and the thirteenth salary paid on their own statements, meal tickets and
// advances: every amount printed is the pay calculation's own column and the printed lines
// reach the rest to pay (net - advances - bonus paid apart - thirteenth salary paid apart -
// deductions + death grant). The thirteenth salary is marked as the validation leaves it (a net
// on the pay line); the engine gives its own net of the amount.
TEST(PayslipFormsPayCompany, ThePrintedLinesAddUpToTheRest)
{
    rr::test::OpenCompany co("fluturaspay", "[Configurari]\nfirma=1\nid_firma=0\nFluturasImprimat=1\n",
                             rr::test::UserKind::PayrollClerk);
    const rr::test::PayCompany pay = co.addPayCompany({.sections = 1, .perSection = 10});
    rr::data::Tdm& dm = co.dm();
    co.exec("update :schema.salarizare set stimulente_nete = 210.55, primavacantaacordata = 320.10, "
            "salariul13net = 430.25, avanscoluni = case when idpers % 2 = 0 then 150 else 0 end "
            "where luna = " + std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent));
    const std::string rows = "(select * from " + dm.prefixSchema + "calcul_stat(" + std::to_string(pay.sections[0]) +
                             ", " + std::to_string(dm.lunaCurenta) + ", " + std::to_string(dm.anulCurent) + ", 0, 0, 1)) c";
    // the cases this test stands on are there
    EXPECT_GT(std::stoi(co.scalar("select count(*) from " + rows + " where primaneta <> 0 and avans <> 0")), 0);
    EXPECT_GT(std::stoi(co.scalar("select count(*) from " + rows + " where valoare_tichete <> 0")), 0);
    EXPECT_GT(std::stoi(co.scalar("select count(*) from " + rows + " where retineri <> 0")), 0);
    EXPECT_GT(std::stoi(co.scalar("select count(*) from " + rows + " where salariul13net <> 0")), 0);

    const fs::path dir = fs::temp_directory_path() / ("fluturasipay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    rr::test::PdfPrinter pdf{"unused.pdf"};
    PayslipForms forms(dm, co.modules().dmFluturas());
    forms.fluturas.setPrinter(&pdf.printer);
    pdf.printer.setOutputFileName(QString::fromStdString((dir / "page.pdf").string()));
    std::vector<std::string> texts;
    forms.afterPage = [&](int) {
        texts.push_back(rr::test::pdfText(dir / "page.pdf"));
        fs::remove(dir / "page.pdf");
    };
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
    const long long company = std::stoll(co.scalar("select min(id) from public.scheme_salarii"));
    ASSERT_EQ(forms.PrintSection(company, pay.sections[0]), 10);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_TRUE(messages.texts().empty());
    fs::remove_all(dir);

    auto after = [](const std::string& text, const std::string& label) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find(label + (label == "Marca" ? " " : "  "));
            if (at == std::string::npos) continue;
            std::istringstream rest(line.substr(at + label.size()));
            std::string value;
            rest >> value;
            return value;
        }
        return std::string("<absent>");
    };
    int withBonus = 0;
    for (const std::string& text : texts) {
        const std::string marca = after(text, "Marca");
        ASSERT_NE(marca, "<absent>") << text;
        const std::string row = rows + " where marca = '" + marca + "'";
        struct Line {
            const char* label;
            const char* column;
        };
        const Line lines[] = {{"Salariu net", "salnet"},
                              {"Avansuri", "avans + avansco + avanscoluni"},
                              {"Prima platita separat", "primaneta"},
                              {"Salariul 13 platit separat", "salariul13net"},
                              {"Retineri", "retineri"},
                              {"Ajutor deces", "ajutordeces"},
                              {"REST DE PLATA", "restplata"},
                              {"din care card", "restplata_cu_card"},
                              {"din care numerar", "restplata_numerar"},
                              {"Tichete de masa", "valoare_tichete"}};
        for (const Line& l : lines)
            EXPECT_EQ(after(text, l.label),
                      co.scalar("select to_char(" + std::string(l.column) + ", 'FM999999990.00') from " + row))
                << l.label << " of " << marca << "\n" << text;
        auto amount = [&](const char* label) { return rr::Decimal::parse(after(text, label)).value_or(rr::Decimal()); };
        EXPECT_EQ(amount("Salariu net") - amount("Avansuri") - amount("Prima platita separat") -
                      amount("Salariul 13 platit separat") - amount("Retineri") + amount("Ajutor deces"),
                  amount("REST DE PLATA"))
            << text;
        EXPECT_EQ(amount("din care card") + amount("din care numerar"), amount("REST DE PLATA")) << text;
        if (amount("Prima platita separat") != rr::Decimal()) ++withBonus;
    }
    EXPECT_GT(withBonus, 0);
}

} // namespace
