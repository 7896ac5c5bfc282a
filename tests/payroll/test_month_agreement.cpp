// One month of a varied company through every output: the pay run's rows against hand figures
// written from the law, and the statements, payslips, bank files, contributions, accounting
// note, monthly declaration, insurance files and lists held to the pay run and to each other.
//
// The month is June 2025 (20 working days; minimum wage 4 050 lei, tax-free slice 300 lei up to
// a gross of 4 300; CAS 25 %, CASS 10 %, tax 10 %, CAM 2.25 %; meal tickets up to 40 lei), the
// company the shared fixture's with every kind of amount (PayCompanyShape::everyKind), opened as
// a payroll clerk.

#include "admin/NoteSetup.h"
#include "admin/ObligationsRebuild.h"
#include "bank/BankTransfer.h"
#include "bank/CardFill.h"
#include "contributions/Contributions.h"
#include "contributions/NoteLines.h"
#include "data/Tdm.h"
#include "data/TdmFluturas.h"
#include "data/Textra_dm.h"
#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/Obligations.h"
#include "declarations/insurance/UnemploymentDeclaration.h"
#include "payroll/MonthClose.h"
#include "payroll/PayslipForms.h"
#include "ground/Decimal.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"
#include "support/DbfReadBack.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rr::Decimal;
using Row = std::map<std::string, std::string>;

constexpr int kLuna = 6, kAnul = 2025;

class MonthAgreement : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        co_ = std::make_unique<rr::test::OpenCompany>("acordluna", "[Configurari]\nfirma=1\nid_firma=0\nFluturasImprimat=1\n",
                                                      rr::test::UserKind::PayrollClerk);
        co_->setupDb().execParams("update public.scheme_salarii set luna = $1, anul = $2, cui = 'RO1234567', "
                                  "numefirma = 'ACORD', localitate = 'CLUJ', judet = 'CLUJ', strada = 'Lunga', nr = '5', "
                                  "registrucomertului = 'J12/34/2010' where id = $3",
                                  {kLuna, kAnul, co_->dm().idFirma});
        rr::payroll::RebindToCompanyMonth(co_->modules());
        pay_ = co_->addPayCompany({.sections = 3, .perSection = 8, .everyKind = true});
        // A company whose people the declaration cumulates: one of them a person of this company
        // (the third), working at a work point of a fiscal code of its own, one at a section
        // without a work point.
        second_ = co_->addSecondCompany("acordal");
        second_->exec("select 1 from :schema.parametri_implicite(6, 2025)");
        second_->dm().setWorkingMonth(kLuna, kAnul);
        const long long x = second_->addSection("PUNCT X"), y = second_->addSection("SEDIU Y");
        const auto both = second_->addEmployees(x, 1);
        const auto own = second_->addEmployees(y, 1);
        second_->exec("insert into :schema.punctelucru (id, denumire, codfiscal) values (1, 'PUNCT X', '111');"
                      "update :schema.sectii set id_punctlucru = 1 where id = " + std::to_string(x) + ";"
                      "insert into :schema.casesanatate (denumire, abreviere) values ('CAS CLUJ', 'CASCJ');"
                      "update :schema.personal set orepezi = 8, arefunctiedebaza = false, idcasaasigurari = "
                      "(select id from :schema.casesanatate where abreviere = 'CASCJ');"
                      "update :schema.personal set cnp = (select cnp from " + co_->prefix() + "personal where id = " +
                      std::to_string(pay_.people.at(2)) + ") where id = " + std::to_string(both.at(0)) + ";"
                      "update :schema.personal set cnp = '1800101000777', arefunctiedebaza = true where id = " +
                      std::to_string(own.at(0)) + ";"
                      "update :schema.salarizare set tarifar = 3000, orelucrate = 160;");
    }
    static void TearDownTestSuite()
    {
        second_.reset();
        co_.reset();
    }

    static rr::test::OpenCompany& co() { return *co_; }
    // The engine's row of a person, every column as text.
    static Row engine(long long idpers)
    {
        auto r = co().setupDb().execParams("select * from " + co().prefix() + "calcul_stat(-1, $1, $2, $3, 0, 1)",
                                           {kLuna, kAnul, idpers});
        Row out;
        if (r.rows() != 1) return out;
        for (int c = 0; c < r.columns(); ++c) out[r.columnName(c)] = r.text(0, c);
        return out;
    }
    static long long lei(const Row& r, const std::string& column)
    {
        const auto it = r.find(column);
        if (it == r.end()) return -999999;
        return Decimal::parse(it->second).value_or(Decimal()).round(0).raw() / Decimal::kOne;
    }
    // The person of place i (1, 2, ...) among the fixture's people.
    static long long place(int i) { return pay_.people.at(size_t(i - 1)); }
    // The engine's rows of the whole company, by idpers.
    static std::map<long long, Row> everyone()
    {
        auto r = co().setupDb().execParams("select * from " + co().prefix() + "calcul_stat(0, $1, $2, 0, 0, 1)", {kLuna, kAnul});
        std::map<long long, Row> out;
        for (int i = 0; i < r.rows(); ++i) {
            Row row;
            for (int c = 0; c < r.columns(); ++c) row[r.columnName(c)] = r.text(i, c);
            out[std::stoll(row.at("idpers"))] = row;
        }
        return out;
    }
    static long long total(const std::map<long long, Row>& rows, const std::string& column)
    {
        long long sum = 0;
        for (const auto& [id, r] : rows) sum += lei(r, column);
        return sum;
    }
    // A sum over the month's other sums (paid apart, on their own statement), whole lei.
    static long long otherSums(const std::string& expression)
    {
        return std::stoll(co().scalar("select coalesce(sum(" + expression + "), 0)::numeric(20,0)::text from "
                                      ":schema.stat_alte_sume($1, $2, -1, -1, 0)", {kLuna, kAnul}));
    }
    static long long whole(Decimal v) { return v.round(0).raw() / Decimal::kOne; }
    static std::string readFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static fs::path workFolder(const std::string& name)
    {
        const fs::path dir = fs::path(co().folder()) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }

    static std::unique_ptr<rr::test::OpenCompany> co_, second_;
    static rr::test::PayCompany pay_;
};

std::unique_ptr<rr::test::OpenCompany> MonthAgreement::co_;
std::unique_ptr<rr::test::OpenCompany> MonthAgreement::second_;
rr::test::PayCompany MonthAgreement::pay_;

// The people of the month, by hand from the law (the fixture's inputs in the comments):
struct Hand {
    int place;
    const char* who;
    long long salbrut, neimpozabila, cas, cass, deducere, venitdebaza, impozit, salnet, sal13net, restplata, baza_cam, cam,
        cas_angajator, cass_angajator, norma_somaj;
};
const Hand kHand[] = {
    // 1: the minimum wage, full time, 160 hours: 4 050, slice 300 (gross up to 4 300); CAS 25 % of
    //    3 750 = 937.50 -> 938, CASS 375; deduction 20 % of 4 050 = 810 (no dependant, gross at
    //    most the minimum); taxable 4 050 - 300 - 938 - 375 - 810 = 1 627, tax 162.70 -> 163;
    //    net 2 574, less rent 150 and the car instalment 300; CAM 2.25 % of 3 750 = 84.38
    {1, "minimum wage", 4050, 300, 938, 375, 810, 1627, 163, 2574, 0, 2124, 3750, 84, 0, 0, 160},
    // 2: 4 900 lei, 3 days of holiday: 4 900 x 136 / 160 = 4 165, the fixed bonus 200, holiday pay
    //    3 x (4 900 + 200) / 20 = 765, a validated thirteenth salary 1 000, the 8 March bonus 150,
    //    weekend hours 320: 6 600; CAS 1 650, CASS 660, no deduction above 6 050; tax 10 % of
    //    4 290 = 429; net 3 861; the thirteenth salary alone: 1 000 - 250 - 100 - 65 = 585 paid
    //    apart; rest 3 861 - 585 - the holiday advance 400 + the death grant 2 000 = 4 876
    {2, "validated thirteenth salary", 6600, 0, 1650, 660, 0, 4290, 429, 3861, 585, 4876, 6600, 149, 0, 0, 160},
    // 7: 4 hours a day at 1 000 lei, 80 hours: 1 000 and a typed thirteenth salary 1 000 (paid with
    //    the pay); gift tickets 150, 20 meal tickets of 40; CAS 25 % of 2 150 = 537.50 -> 538; CASS
    //    10 % of 2 950 = 295; deduction 810 (2 950 up to the minimum wage); taxable 1 307, tax 131;
    //    net 1 036, rest after rent 150: 886; CAM 2.25 % of 2 150 = 48.38. The minimum base 4 050:
    //    the employer bears 1 013 - 538 = 475 of CAS and 405 - 295 = 110 of CASS
    {7, "part time below the minimum base", 2000, 0, 538, 295, 810, 1307, 131, 1036, 0, 886, 2150, 48, 475, 110, 80},
    // 22: 6 900 lei, maternity on 4 working days (9 June is Whit Monday): 6 900 x 128 / 160 =
    //    5 520, the fixed bonus 200, the 8 March bonus 150, the output bonus 250, the raise 60, a
    //    validated thirteenth salary 1 000, maternity 4 x 180 x 85 % = 612: 7 792; CAS 1 948, CASS
    //    779.20 -> 779; maternity untaxed with its CAS 153 and CASS 61: taxable 7 792 - 612 -
    //    (1 948 + 779 - 214) = 4 667, tax 466.70 -> 467; net 4 598; rest 4 598 - rent 150 - the
    //    thirteenth salary's 585 = 3 863; CAM 2.25 % of 7 792 = 175.32
    {22, "maternity and a validated thirteenth salary", 7792, 0, 1948, 779, 0, 4667, 467, 4598, 585, 3863, 7792, 175, 0, 0, 128},
};

TEST_F(MonthAgreement, ThePayRunGivesTheHandFiguresOfTheLaw)
{
    ASSERT_EQ(co().dm().lunaCurenta, kLuna);
    ASSERT_EQ(co().dm().anulCurent, kAnul);
    for (const Hand& h : kHand) {
        SCOPED_TRACE(std::to_string(h.place) + " " + h.who);
        const Row r = engine(place(h.place));
        const std::pair<const char*, long long> figures[] = {
            {"salbrut", h.salbrut},         {"suma_neimpozabila", h.neimpozabila}, {"cas", h.cas},
            {"cass", h.cass},               {"deducere", h.deducere},              {"venitdebaza", h.venitdebaza},
            {"impozit", h.impozit},         {"salnet", h.salnet},                  {"salariul13net", h.sal13net},
            {"restplata", h.restplata},     {"baza_cam", h.baza_cam},              {"cam", h.cam},
            {"cas_angajator", h.cas_angajator}, {"cass_angajator", h.cass_angajator}, {"norma_somaj", h.norma_somaj}};
        for (const auto& [column, expected] : figures) EXPECT_EQ(lei(r, column), expected) << column;
    }
    // the second contract of person 2: 2 hours a day at 2 000 lei for the whole month, not the
    // base function: CAS 500, CASS 200, no deduction, tax 10 % of 1 300 = 130, net 1 170
    const Row second = engine(pay_.secondContract);
    EXPECT_EQ(second.at("cnp"), engine(place(2)).at("cnp"));
    for (const auto& [column, expected] : std::vector<std::pair<std::string, long long>>{
             {"salbrut", 2000}, {"cas", 500}, {"cass", 200}, {"deducere", 0}, {"impozit", 130}, {"salnet", 1170},
             {"norma_somaj", 40}})
        EXPECT_EQ(lei(second, column), expected) << column;
}

// Every row of the pay run adds up: the gross is its amounts, the net the gross less the
// employee's contributions and tax, the rest the net less what is paid apart, and the card and
// cash parts the rest; the summary of each section sums the rows.
TEST_F(MonthAgreement, TheRowsAddUpAndTheSummarySumsThem)
{
    const auto rows = everyone();
    ASSERT_EQ(rows.size(), pay_.people.size() + 1);
    for (const auto& [id, r] : rows) {
        SCOPED_TRACE(r.at("nume") + " " + r.at("marca"));
        EXPECT_EQ(lei(r, "salnet"), lei(r, "salbrut") - lei(r, "cas") - lei(r, "cass") - lei(r, "somaj") - lei(r, "impozit"));
        EXPECT_EQ(lei(r, "restplata"), lei(r, "salnet") - lei(r, "avans") - lei(r, "avansco") - lei(r, "avanscoluni") -
                                           lei(r, "primaneta") - lei(r, "salariul13net") - lei(r, "retineri") +
                                           lei(r, "ajutordeces"));
        EXPECT_EQ(lei(r, "restplata_cu_card") + lei(r, "restplata_numerar"), lei(r, "restplata"));
        EXPECT_EQ(lei(r, "plusbazacas"), lei(r, "suma_cmu") + lei(r, "suma_cma") + lei(r, "suma_cml"));
    }
    // every kind of amount of the month is there for someone
    for (const char* column : {"suma_cmu", "suma_cma", "suma_cml", "suma_cmr", "suma_cmru", "suma_ingrijire_copil",
                               "medicale_fara_impozit", "suma_neimpozabila", "salariul13net", "ajutordeces", "valoare_tichete",
                               "retineri", "cas_angajator", "cass_angajator", "restplata_cu_card", "restplata_numerar",
                               "primaneta", "avans", "avansco", "tichete_cadou_impo", "suma_st"})
        EXPECT_NE(total(rows, column), 0) << column;

    auto summary = co().setupDb().execParams("select idsectie, round(salbrut), round(cas), round(cass), round(impozit), "
                                             "round(salnet), round(restplata), round(restplata_cu_card), round(suma_cml), "
                                             "round(suma_cma), round(salariul13net) from " + co().prefix() +
                                                 "calcul_centralizator($1, $2, false, 0)",
                                             {kLuna, kAnul});
    const char* columns[] = {"salbrut", "cas", "cass", "impozit", "salnet", "restplata", "restplata_cu_card", "suma_cml",
                             "suma_cma", "salariul13net"};
    ASSERT_GT(summary.rows(), 0);
    std::set<std::string> seen;
    for (int i = 0; i < summary.rows(); ++i) {
        const std::string section = summary.text(i, 0);
        seen.insert(section);
        std::map<long long, Row> of;
        for (const auto& [id, r] : rows)
            if (r.at("idsectie") == section) of[id] = r;
        for (int c = 0; c < int(std::size(columns)); ++c)
            EXPECT_EQ(std::stoll(summary.text(i, c + 1)), total(of, columns[c])) << "section " << section << " " << columns[c];
    }
    EXPECT_EQ(seen.size(), pay_.sections.size());
}

// The payslips printed on forms read back: each one's gross, net and rest to pay are the pay
// run's, and their lines lead to the rest.
TEST_F(MonthAgreement, ThePayslipsPrintThePayRun)
{
    const auto rows = everyone();
    const fs::path dir = workFolder("fluturasi");
    rr::test::PdfPrinter pdf{"unused.pdf"};
    rr::payroll::PayslipForms forms(co().dm(), co().modules().dmFluturas());
    forms.fluturas.setPrinter(&pdf.printer);
    pdf.printer.setOutputFileName(QString::fromStdString((dir / "page.pdf").string()));
    std::vector<std::string> pages;
    forms.afterPage = [&](int) {
        pages.push_back(rr::test::pdfText(dir / "page.pdf"));
        fs::remove(dir / "page.pdf");
    };
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
    const long long company = std::stoll(co().dm().idFirma);
    for (long long section : pay_.sections) forms.PrintSection(company, section);
    EXPECT_TRUE(messages.texts().empty());
    ASSERT_EQ(pages.size(), rows.size());

    auto after = [](const std::string& text, const std::string& label) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find(label + (label == "Marca" ? " " : "  "));
            if (at == std::string::npos) continue;
            std::istringstream rest(line.substr(at + label.size()));
            std::string value;
            rest >> value;
            return static_cast<long long>(Decimal::parse(value).value_or(Decimal::fromInt(-999999)).round(0).raw() / Decimal::kOne);
        }
        return -999999LL;
    };
    std::map<std::string, const Row*> byMarca;
    for (const auto& [id, r] : rows) byMarca[r.at("marca")] = &r;
    for (const std::string& page : pages) {
        std::istringstream lines(page);
        std::string marca;
        for (std::string line; std::getline(lines, line);)
            if (const auto at = line.find("Marca "); at != std::string::npos) {
                std::istringstream rest(line.substr(at + 6));
                rest >> marca;
                break;
            }
        ASSERT_TRUE(byMarca.count(marca)) << page;
        const Row& r = *byMarca[marca];
        SCOPED_TRACE(marca);
        EXPECT_EQ(after(page, "Salariu brut"), lei(r, "salbrut"));
        EXPECT_EQ(after(page, "Salariu net"), lei(r, "salnet"));
        EXPECT_EQ(after(page, "Salariul 13 platit separat"), lei(r, "salariul13net"));
        EXPECT_EQ(after(page, "REST DE PLATA"), lei(r, "restplata"));
        EXPECT_EQ(after(page, "Salariu net") - after(page, "Avansuri") - after(page, "Prima platita separat") -
                      after(page, "Salariul 13 platit separat") - after(page, "Retineri") + after(page, "Ajutor deces"),
                  after(page, "REST DE PLATA"));
    }
}

// The card fills, the pay's and the thirteenth salary's in either order, and the bank files of
// each bank read back: every leu of the rest to pay on a card reaches a file once, and the
// thirteenth salary paid apart once, on its own file.
TEST_F(MonthAgreement, EachLeuReachesTheBankOnce)
{
    auto& dm = co().dm();
    auto& extra = co().modules().extra_dm();
    co().exec("update :schema.banci set tip_raportare = 2, cont_banca = 'RO49AAAA1B31007593840000'");
    rr::bank::CardSums pay, thirteenth;
    pay.lichidare = true;
    thirteenth.sal13 = true;

    auto fileTotal = [&](int kind, long long bank) {
        const std::string details = rr::bank::BuildBankTransferQuery(dm, extra, kind, bank, false);
        extra.qTransferaLaBanca.open();
        rr::bank::BankFileInput in;
        in.tipRaportare = 2;
        in.contBanca = "RO49AAAA1B31007593840000";
        in.numefirma = "FIRMA";
        in.luna = kLuna;
        in.anul = kAnul;
        in.paymentDetails = details;
        in.rows = rr::bank::ReadTransferRows(extra.qTransferaLaBanca);
        extra.qTransferaLaBanca.close();
        const fs::path dir = workFolder("banca");
        in.folder = dir.string();
        in.name = "plata";
        const auto written = rr::bank::WriteBankFile(in);
        long long sum = 0;
        int lines = 0;
        std::istringstream text(readFile(dir / "plata.txt"));
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string x; std::getline(fields, x, ';');) f.push_back(x);
            EXPECT_EQ(f.size(), 7u) << line;
            if (f.size() > 3) sum += Decimal::parse(f[3]).value_or(Decimal()).round(0).raw() / Decimal::kOne;
            ++lines;
        }
        EXPECT_EQ(size_t(lines), in.rows.size());
        EXPECT_EQ(written.message, "Salvarea incheiata cu succes!");
        return sum;
    };
    for (bool thirteenthFirst : {false, true}) {
        SCOPED_TRACE(thirteenthFirst ? "the thirteenth salary filled first" : "the pay filled first");
        co().exec("update :schema.conturilabanci set sumalichidare = 0, sumasal13 = 0");
        if (thirteenthFirst) rr::bank::FillCardAmounts(dm, thirteenth, pay_.sections);
        rr::bank::FillCardAmounts(dm, pay, pay_.sections);
        if (!thirteenthFirst) rr::bank::FillCardAmounts(dm, thirteenth, pay_.sections);

        const auto rows = everyone();
        long long payFiles = 0, thirteenthFiles = 0;
        for (long long bank : pay_.banks) {
            payFiles += fileTotal(0, bank);
            thirteenthFiles += fileTotal(10, bank);
        }
        EXPECT_EQ(payFiles, total(rows, "restplata_cu_card")) << "the pay's card part, once";
        long long sheet = 0, withAccount = 0;
        auto st = co().setupDb().execParams("select idpers, rest from " + co().prefix() + "calcul_stat_sal13(0, $1, $2)",
                                            {kLuna, kAnul});
        for (int i = 0; i < st.rows(); ++i) {
            const long long id = std::stoll(st.text(i, 0));
            const long long rest = Decimal::parse(st.text(i, 1)).value().round(0).raw() / Decimal::kOne;
            sheet += rest;
            EXPECT_EQ(rest, lei(rows.at(id), "salariul13net"));
            if (co().count("conturilabanci", "idpers = $1 and luna = $2 and anul = $3", {id, kLuna, kAnul}) > 0)
                withAccount += rest;
        }
        EXPECT_GT(sheet, 0);
        EXPECT_EQ(sheet, total(rows, "salariul13net"));
        EXPECT_EQ(thirteenthFiles, withAccount) << "the thirteenth salary of those with a card, once";
    }
}

// The contributions owed, the list's figures and the accounting note hold the pay run's amounts
// (with the other sums of the month, which the pay run pays apart) once each, and the note's
// lines are the contributions' amounts.
TEST_F(MonthAgreement, TheContributionsAndTheNoteHoldThePayRunOnce)
{
    const auto rows = everyone();
    const rr::contributions::ContributionResult r = rr::contributions::ComputeTransfers(co().dm(), pay_.sections);
    ASSERT_TRUE(r.computed) << r.message;
    const auto& b = r.bases;
    EXPECT_EQ(whole(b.casSalariati), total(rows, "cas") + otherSums("pensie_a"));
    EXPECT_EQ(whole(b.cassSalariati), total(rows, "cass") + otherSums("sanatate_a"));
    EXPECT_EQ(whole(b.impozitSalariati), total(rows, "impozit") + otherSums("impozit"));
    EXPECT_EQ(whole(b.casAngajatorStat), total(rows, "cas_angajator"));
    EXPECT_EQ(whole(b.cassAngajatorStat), total(rows, "cass_angajator"));
    EXPECT_EQ(whole(b.ajutorDecesTotal), total(rows, "ajutordeces"));
    EXPECT_GT(otherSums("suma"), 0) << "the month has other sums";
    // CAM on the month's base: the pay run's bases (the tax-free slice and the maternity of the
    // month's people as the engine takes them) and the other sums', 2.25 %.
    EXPECT_EQ(whole(b.bazaCam), total(rows, "baza_cam") + otherSums("suma"));
    EXPECT_EQ(whole(r.amounts.sumaCam), whole(b.bazaCam * Decimal::parse("0.0225").value()));

    // The standard obligations as the settings window makes them, the note's lines as its
    // initialisation makes them, and the plain note.
    co().dm().tRetineri.close();
    co().dm().tRetineri.open();
    rr::admin::RebuildObligations(co().dm());
    rr::admin::InitialiseNotes(co().dm());
    ASSERT_GT(rr::contributions::ComputePlainNote(co().dm()), 0);
    std::map<int, long long> line;
    long long negative = 0;
    const auto note = co().setupDb().execParams(
        "select coalesce(o.identificator, -1), c.suma::numeric(20,0)::text from " + co().prefix() + "note_cont c join " +
            co().prefix() + "obligatii o on o.id = c.id_oblig where c.id_sectie = -1",
        {});
    for (int i = 0; i < note.rows(); ++i) {
        const long long v = std::stoll(note.text(i, 1));
        line[std::stoi(note.text(i, 0))] += v;
        if (v < 0) ++negative;
    }
    EXPECT_EQ(negative, 0);
    EXPECT_EQ(line[1] + line[7] + line[8], total(rows, "salbrut") + otherSums("suma"));
    EXPECT_EQ(line[7] + line[8], total(rows, "suma_cmu") + total(rows, "suma_cmru") + total(rows, "suma_cma") +
                                     total(rows, "suma_cml") + total(rows, "suma_cmr"));
    EXPECT_EQ(line[2] + line[9], whole(b.casSalariati));
    EXPECT_EQ(line[3], whole(b.cassSalariati));
    EXPECT_EQ(line[4] + line[10], whole(b.impozitSalariati));
    EXPECT_EQ(line[13], whole(r.amounts.sumaCam));
    EXPECT_EQ(line[12], whole(b.cassAngajatorStat));
    // a death grant of 2025 is the pension house's to pay: the employer takes none of it off its
    // CAS; one still paid with the pay is the employer's own expense (6458 = 423)
    EXPECT_GT(whole(b.ajutorDecesTotal), 0);
    EXPECT_EQ(line[rr::contributions::kDeathGrantIdentificator], 0);
    EXPECT_EQ(line[rr::contributions::kOwnDeathGrantIdentificator], total(rows, "ajutordeces"));
    EXPECT_EQ(line[19], total(rows, "avans") + total(rows, "avansco") + total(rows, "avanscoluni") + total(rows, "primaneta"));
    EXPECT_EQ(line[-1], total(rows, "retineri"));
}

// The monthly declaration of the month, saved as the clerk saves it and read back: valid against
// the format's schema, the tax, CAM and its base equal to the contributions owed, and each
// person's contributions and tax those of the pay run (with the person's other sums).
TEST_F(MonthAgreement, TheDeclarationHoldsThePayRunAndTheContributions)
{
    struct Host : rr::declarations::d112::RunHost {
        std::string folder;
        std::optional<int> choose(const std::vector<std::string>&) override { return std::nullopt; }
        std::optional<std::string> chooseFolder(const std::string&) override { return folder; }
    } host;
    const fs::path dir = workFolder("d112");
    host.folder = dir.string();
    rr::declarations::d112::InitialiseObligations(co().setupDb(), co().prefix(), {kLuna, kAnul});
    co().setupDb().exec("update " + co().prefix() + "parametri set caen = '6201' where luna = " + std::to_string(kLuna) +
                        " and anul = " + std::to_string(kAnul) + "; update " + co().prefix() +
                        "casesanatate set sediu = false; insert into " + co().prefix() +
                        "casesanatate (denumire, abreviere, sediu) values ('CAS CLUJ', 'CASCJ', true); update " + co().prefix() +
                        "personal set idcasaasigurari = (select id from " + co().prefix() +
                        "casesanatate where abreviere = 'CASCJ')");
    co().dm().responsabilDeclaratie = "{}";
    // the second company cumulated: its people and its tax in this declaration
    std::string listed = second_->prefix();
    listed.pop_back();
    co().setupDb().execParams("insert into " + co().prefix() + "directoare (denumire1, denumire) values ('', 'C:\\\\dec'), "
                              "($1, 'C:\\\\dec')", {listed});
    // the shipped template of the period in the installation's data folder
    fs::create_directories(fs::path(co().dm().installationFolder) / "data");
    fs::copy_file(fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data" / "DecUnicaV6.xml",
                  fs::path(co().dm().installationFolder) / "data" / "DecUnicaV6.xml", fs::copy_options::overwrite_existing);
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
    rr::declarations::d112::Declaration112Run run(co().dm(), co().modules().extra_dm(), host);
    rr::declarations::d112::RunOptions options;
    options.outputFolder = dir.string();
    const auto result = run.run(options);
    co().setupDb().exec("delete from " + co().prefix() + "directoare");
    ASSERT_EQ(result.outcome, rr::declarations::d112::RunResult::Outcome::Saved) << result.message;

    // the format's schema, with the file's namespace
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(result.file.c_str()));
    const pugi::xml_node root = doc.document_element();
    // the company's code as the format takes it, without the "RO" the company data holds
    EXPECT_EQ(fs::path(result.file).filename().string(), "d112_1234567_2025_06.xml");
    EXPECT_STREQ(root.child("angajator").attribute("cif").value(), "1234567");
    {
        std::string xsd = readFile(fs::path(RIRADUR_SOURCE_DIR) / "tests" / "declarations" / "d112" / "d112.xsd");
        for (std::size_t at; (at = xsd.find("@NAMESPACE@")) != std::string::npos;) xsd.replace(at, 11, root.attribute("xmlns").value());
        const fs::path schema = dir / "d112.xsd";
        std::ofstream(schema) << xsd;
        std::string said;
        if (FILE* p = ::popen(("xmllint --noout --schema '" + schema.string() + "' '" + result.file + "' 2>&1").c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, p)) said += buffer;
            EXPECT_EQ(::pclose(p), 0) << said;
        }
    }

    const auto rows = everyone();
    const rr::contributions::ContributionResult r = rr::contributions::ComputeTransfers(co().dm(), pay_.sections);
    ASSERT_TRUE(r.computed) << r.message;
    // the listed company's pay run: 3 000 lei each, full time, CAS 750 and CASS 300 withheld, the
    // employer bearing those on the minimum wage beyond them (1 013 - 750, 405 - 300); the person
    // of this company outside the base function (no deduction): tax 10 % of 1 950 = 195; its own
    // person, at the base function, a gross up to the minimum wage: the deduction 20 % of the
    // minimum wage, 810: tax 10 % of 1 140 = 114
    const auto listedRows = second_->setupDb().execParams(
        "select cnp, round(impozit), round(cas + cas_angajator), round(cass + cass_angajator), round(baza_cam), idsectie from " +
            second_->prefix() +
            "calcul_stat(0, $1, $2, 0, 0, 1)",
        {kLuna, kAnul});
    ASSERT_EQ(listedRows.rows(), 2);
    std::map<std::string, std::array<long long, 4>> listedPay;
    long long listedTax = 0, listedCam = 0, listedCas = 0, listedCass = 0;
    for (int i = 0; i < listedRows.rows(); ++i) {
        auto& x = listedPay[listedRows.text(i, 0)];
        for (int k = 0; k < 4; ++k) x[std::size_t(k)] = std::stoll(listedRows.text(i, k + 1));
        listedTax += x[0];
        listedCas += x[1];
        listedCass += x[2];
        listedCam += x[3];
    }
    EXPECT_EQ(listedPay.at("1800101000777"), (std::array<long long, 4>{114, 1013, 405, 3000}));
    EXPECT_EQ(listedPay.at(engine(place(3)).at("cnp")), (std::array<long long, 4>{195, 1013, 405, 3000}));

    std::map<std::string, long long> owed;
    for (pugi::xml_node a : root.child("angajator").children("angajatorA"))
        owed[a.attribute("A_codOblig").value()] = a.attribute("A_datorat").as_llong();
    EXPECT_EQ(owed["602"], whole(r.bases.impozitSalariati) + listedTax) << "the tax";
    const long long camBase = whole(r.bases.bazaCam) + listedCam;
    EXPECT_EQ(root.child("angajator").child("angajatorC4").attribute("C4_baza").as_llong(), camBase);
    EXPECT_EQ(owed["480"], whole(Decimal::fromInt(camBase) * Decimal::parse("0.0225").value())) << "CAM";
    // CAS owed: the employees' and the part the employer bears on the minimum base (how the death
    // grant the employer paid is recovered is the law of its year, not this sum)
    EXPECT_EQ(owed["412"], whole(r.bases.casSalariati) + whole(r.bases.casAngajatorStat) + listedCas);
    EXPECT_EQ(owed["432"], whole(r.bases.cassSalariati) + whole(r.bases.cassAngajatorStat) + listedCass) << "CASS";
    // section F: the seat (every line without a work point, of both companies) in F1, the listed
    // company's work point under its code; together the tax owed
    const pugi::xml_node employer = root.child("angajator");
    ASSERT_TRUE(employer.child("angajatorF1"));
    std::map<std::string, long long> f2;
    for (pugi::xml_node w : employer.children("angajatorF2")) f2[w.attribute("F2_cif").value()] += w.attribute("F2_suma").as_llong();
    EXPECT_EQ(f2, (std::map<std::string, long long>{{"111", 195}}));
    EXPECT_EQ(employer.child("angajatorF1").attribute("F1_suma").as_llong(), whole(r.bases.impozitSalariati) + 114);
    EXPECT_EQ(employer.child("angajatorF1").attribute("F1_suma").as_llong() + f2["111"], owed["602"]);

    // each person: the pay run's tax, CAS and CASS, with the person's other sums
    std::map<std::string, std::array<long long, 3>> paid, declared;
    for (const auto& [id, row] : rows) {
        auto& x = paid[row.at("cnp")];
        x[0] += lei(row, "impozit");
        x[1] += lei(row, "cas") + lei(row, "cas_angajator");
        x[2] += lei(row, "cass") + lei(row, "cass_angajator");
    }
    const auto other = co().setupDb().execParams(
        "select p.cnp, round(sum(coalesce(a.impozit, 0))), round(sum(coalesce(a.pensie_a, 0))), round(sum(coalesce(a.sanatate_a, 0))) from " +
            co().prefix() + "stat_alte_sume($1, $2, -1, -1, 0) a join " + co().prefix() + "personal p on p.id = a.idpers group by p.cnp",
        {kLuna, kAnul});
    for (int i = 0; i < other.rows(); ++i) {
        auto& x = paid[other.text(i, 0)];
        for (int k = 0; k < 3; ++k) x[std::size_t(k)] += std::stoll(other.text(i, k + 1));
    }
    for (const auto& [cnp, x] : listedPay)
        for (int k = 0; k < 3; ++k) paid[cnp][std::size_t(k)] += x[std::size_t(k)];
    // a person with one contract in A, one with several in B4; the tax of all in Timp_E3, each
    // income's in its E3
    for (pugi::xml_node a : root.children("asigurat")) {
        auto& x = declared[a.attribute("cnpAsig").value()];
        x[0] = a.attribute("Timp_E3").as_llong();
        long long e3 = 0;
        for (pugi::xml_node e : a.children("asiguratE3")) e3 += e.attribute("E3_15").as_llong();
        EXPECT_EQ(e3, x[0]) << a.attribute("cnpAsig").value();
        for (pugi::xml_node b : a.children("asiguratA")) {
            x[1] += b.attribute("A_14").as_llong();
            x[2] += b.attribute("A_12").as_llong();
        }
        for (pugi::xml_node b : a.children("asiguratB4")) {
            x[1] += b.attribute("B4_8").as_llong();
            x[2] += b.attribute("B4_6").as_llong();
        }
    }
    EXPECT_EQ(declared, paid);
    // the minimum-wage earner: the tax-free slice out of the CAM base and of the taxable base
    const std::string cnp1 = engine(place(1)).at("cnp");
    bool declaredOnce = false;
    for (pugi::xml_node a : root.children("asigurat"))
        if (cnp1 == a.attribute("cnpAsig").value()) {
            EXPECT_FALSE(declaredOnce) << cnp1;
            declaredOnce = true;
            EXPECT_EQ(a.child("asiguratA").attribute("A_5").as_llong(), 3750);
            EXPECT_EQ(a.child("asiguratE1").attribute("E1_6").as_llong(), 1627);
        }
    EXPECT_TRUE(declaredOnce) << cnp1;
}

// The sick-pay sheet: each person's indemnities are the pay run's, each payer's once, and the
// untaxed ones (maternity, child care, maternal risk) carry no tax on the sheet as in the pay.
TEST_F(MonthAgreement, TheSickPaySheetHoldsEachIndemnityOnce)
{
    const auto rows = everyone();
    const auto sheet = co().setupDb().execParams(
        "select idpers, round(salbrut), round(suma_cml), round(impozit), round(cas), round(cass) from " + co().prefix() +
            "calcul_stat_medicale($1, $2)",
        {kLuna, kAnul});
    ASSERT_GT(sheet.rows(), 0);
    long long maternity = 0;
    for (int i = 0; i < sheet.rows(); ++i) {
        const Row& r = rows.at(std::stoll(sheet.text(i, 0)));
        SCOPED_TRACE(r.at("marca"));
        const long long m = std::stoll(sheet.text(i, 1));
        EXPECT_EQ(m, lei(r, "suma_cmu") + lei(r, "suma_cma") + lei(r, "suma_cml") + lei(r, "suma_cmr") + lei(r, "suma_cmru"));
        EXPECT_EQ(std::stoll(sheet.text(i, 2)), lei(r, "suma_cml"));
        maternity += std::stoll(sheet.text(i, 2));
        // a sheet of untaxed indemnities alone is not taxed
        if (m == lei(r, "medicale_fara_impozit")) {
            EXPECT_EQ(std::stoll(sheet.text(i, 3)), 0);
        }
    }
    EXPECT_EQ(maternity, total(rows, "suma_cml"));
    // place 22: maternity alone, 612: CAS 153, CASS 61, no tax
    const std::string id = std::to_string(place(22));
    std::string mother;
    for (int i = 0; i < sheet.rows(); ++i)
        if (sheet.text(i, 0) == id) mother = sheet.text(i, 1) + " " + sheet.text(i, 4) + " " + sheet.text(i, 5) + " " + sheet.text(i, 3);
    EXPECT_EQ(mother, "612 153 61 0");
}

// The unemployment annex of the month: each person's hours worked are the pay run's insured
// hours and the base the pay run's, in the table and in the file read back.
TEST_F(MonthAgreement, TheUnemploymentFileCarriesTheInsuredHoursAndBases)
{
    const auto rows = everyone();
    const auto run = rr::declarations::insurance::FillUnemploymentAnnexes(co().dm(), false);
    const fs::path dir = workFolder("somaj");
    rr::declarations::insurance::SaveUnemploymentFiles(
        run, (fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data").string(), dir.string());
    const auto file = rr::test::ReadDbfFile(dir / "cap1.dbf");
    std::map<std::string, std::pair<long long, long long>> filed, paid;
    for (const auto& rec : file.records) {
        if (rec.at("TC") == "98" || rec.at("TC") == "99") continue;
        auto& f = filed[rec.at("NUME")];
        f.first += std::stoll(rec.at("NOEL"));
        f.second += std::stoll(rec.at("BC"));
    }
    long long hours = 0;
    for (const auto& [id, r] : rows) {
        if (r.at("platestesomaj") != "t") continue;
        auto& e = paid[r.at("nume") + " " + r.at("prenume")];
        e.first += lei(r, "norma_somaj");
        e.second += lei(r, "baza_somaj");
        hours += lei(r, "norma_somaj");
    }
    ASSERT_FALSE(paid.empty());
    EXPECT_GT(hours, 0);
    EXPECT_EQ(filed, paid);
}

} // namespace
