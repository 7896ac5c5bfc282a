// The certificates of the certificates window printed through report definitions, at a
// personnel clerk's workstation (the clerk's own server role): what each one reads of the
// company's tables (tables of cases), the rows and variables handed to the report runner row by
// row, each report's PDF read back with pdftotext, and the window with its dialogs answered as
// the menu opens it.

#include "support/PdfReadBack.h"
#include "support/TestServer.h"
#include "support/WindowTesting.h"
#include "ui_TfSelSectie.h"

#include "controls/VeskoGrid.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "personnel/Certificates.h"
#include "personnel/DesignedCertificates.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfAdeverinte.h"
#include "personnel/TfEPersonal.h"
#include "personnel/TfSelCateLuni.h"
#include "personnel/TqrAdevarinataFisa.h"
#include "preview/ReportRunner.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/ReferenceForms.h"
#include "reference/TfSelSectie.h"
#include "controls/TVeskoButton.h"
#include "shell/ui/Program.h"

#include <QtTest/QTest>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>
#include <map>

#include <unistd.h>

using namespace rr::personnel;
using rr::data::Value;
using Map = std::map<std::string, std::string>;
namespace c = rr::personnel::certificates;
namespace d = rr::personnel::documents;

// Runs during static initialisation, so the clerk's role is chosen before any fixture connects;
// the tests then meet the rights of that role and not those of an administrator.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

namespace {

using rr::test::whenModal;

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// ---------------------------------------------------------------- without the server

TEST(DesignedCertificates, ThePeriodOfTheFamilyDoctorCertificate)
{
    // The same day is kept when the earlier month has it; otherwise the last day of that month is
    // taken. 48 months before 29 February 2024 falls in a leap year and keeps the 29th, and an
    // empty date stays empty.
    EXPECT_EQ(c::MonthsBefore("2021-05-17", 12), "2020-05-17");
    EXPECT_EQ(c::MonthsBefore("2021-05-17", 24), "2019-05-17");
    EXPECT_EQ(c::MonthsBefore("2024-02-29", 12), "2023-02-28");   // no 29 February in 2023
    EXPECT_EQ(c::MonthsBefore("2024-02-29", 48), "2020-02-29");
    EXPECT_EQ(c::MonthsBefore("2021-03-31", 1), "2021-02-28");
    EXPECT_EQ(c::MonthsBefore("", 12), "");
}

TEST(DesignedCertificates, TheLeaveCodes)
{
    // A code that reads as a number is listed without leading zeros or spaces, and anything below
    // 1 becomes 1, so "00" and "-3" both give "1". Text that is no number is listed as it stands,
    // and empty stays empty.
    const std::pair<const char*, const char*> cases[] = {{"01", "1"}, {"00", "1"}, {"8", "8"}, {"-3", "1"},
                                                         {"A1", "A1"}, {"", ""}, {" 05 ", "5"}};
    for (const auto& [code, listed] : cases) EXPECT_EQ(c::LeaveCodeText(code), listed) << code;
}

TEST(DesignedCertificates, TheMonthNames)
{
    EXPECT_EQ(c::MonthName(1), "Ianuarie");
    EXPECT_EQ(c::MonthName(12), "Decembrie");
    // Outside 1 to 12 the number itself is returned as text, so a bad month in the data shows on
    // the paper instead of stopping it. The sick leave base test relies on this with its month 13.
    EXPECT_EQ(c::MonthName(13), "13");
    EXPECT_EQ(c::MonthName(0), "0");
}

TEST(DesignedCertificates, ThePeriodKeysOfTheNetIncomeAndMutualAidCertificates)
{
    struct Case {
        int n, luna, anul, start, end;
    };
    // A key is year * 100 + month, which makes periods comparable as plain integers. The end is
    // the working month and the start lies n months before it. For n = 90 in January 2021, 84
    // months lead to January 2014 and 6 more to July 2013: 201307.
    const Case income[] = {{1, 3, 2021, 202102, 202103},  {3, 2, 2021, 202011, 202102}, {12, 6, 2021, 202006, 202106},
                           {24, 6, 2021, 201906, 202106}, {90, 1, 2021, 201307, 202101}, {1, 1, 2021, 202012, 202101},
                           {3, 1, 2021, 202010, 202101}};
    for (const Case& k : income) {
        const c::PeriodKeys p = c::NetIncomePeriod(k.n, k.luna, k.anul);
        EXPECT_EQ(p.start, k.start) << k.n << " " << k.luna;
        EXPECT_EQ(p.end, k.end) << k.n << " " << k.luna;
    }
    // This period ends one month before the working month, and its start is one month earlier too:
    // March 2021 with n = 3 gives 202011 to 202102. In January the end key is 202100, month 0 of
    // the same year. As an upper bound it still works, because 202012 lies below it and 202101
    // above.
    const Case aid[] = {{3, 3, 2021, 202011, 202102}, {1, 1, 2021, 202011, 202100}, {12, 6, 2021, 202005, 202105}};
    for (const Case& k : aid) {
        const c::PeriodKeys p = c::MutualAidPeriod(k.n, k.luna, k.anul);
        EXPECT_EQ(p.start, k.start) << k.n << " " << k.luna;
        EXPECT_EQ(p.end, k.end) << k.n << " " << k.luna;
    }
}

TEST(DesignedCertificates, TheJsonValuesOfTheTechnicalUnemployment)
{
    // Amounts occur both as JSON numbers and as quoted text, and both must be read. A missing key,
    // an empty text, a null, an empty object and an empty column each count as 0.
    const std::string json = R"({"suma_st": 1000, "cas_st": "250", "cass_st": 100.5, "imp_st": "64.5", "net_st": 585,
                                 "gol": "", "text": "abc", "nul": null})";
    EXPECT_EQ(c::JsonWhole(json, "suma_st", "Mai 2021"), 1000);
    EXPECT_EQ(c::JsonWhole(json, "cas_st", "Mai 2021"), 250);
    EXPECT_EQ(c::JsonWhole(json, "cass_st", "Mai 2021"), 101);   // halves away from zero
    // A quoted amount is rounded like a bare one: 64.5 gives 65.
    EXPECT_EQ(c::JsonWhole(json, "imp_st", "Mai 2021"), 65);
    EXPECT_EQ(c::JsonWhole(json, "lipsa", "Mai 2021"), 0);
    EXPECT_EQ(c::JsonWhole(json, "gol", "Mai 2021"), 0);
    EXPECT_EQ(c::JsonWhole(json, "nul", "Mai 2021"), 0);
    EXPECT_EQ(c::JsonWhole("{}", "suma_st", "Mai 2021"), 0);
    EXPECT_EQ(c::JsonWhole("", "suma_st", "Mai 2021"), 0);
    try {
        // Text that is no number must throw and not pass for 0, or a wrong amount would be
        // printed. The month handed in is used for the message, which names it together with the
        // key.
        c::JsonWhole(json, "text", "Mai 2021");
        ADD_FAILURE() << "no error";
    } catch (const c::BadJsonValue& e) {
        EXPECT_EQ(std::string(e.what()), "Valoarea cheii text din luna Mai 2021 nu este un numar.");
    }
}

TEST(DesignedCertificates, TheUnemploymentStartAndTheKindsOfIncome)
{
    struct Case {
        const char* leaving;
        int luna, anul, month, year;
        bool firstDay;
    };
    // Someone leaving on the 1st did not work in that month, so the walk starts one month earlier,
    // but just when the leaving month is the working month, year included. In January the step
    // back also changes the year. In the other cases the leaving month itself is the start and
    // firstDay is false.
    const Case cases[] = {
        {"2021-05-01", 5, 2021, 4, 2021, true},    // the 1st of the working month
        {"2021-04-01", 5, 2021, 4, 2021, false},   // the 1st of another month
        {"2021-01-01", 1, 2021, 12, 2020, true},   // January
        {"2020-05-01", 5, 2021, 5, 2020, false},   // the same month of another year
        {"2021-05-14", 5, 2021, 5, 2021, false},
    };
    for (const Case& k : cases) {
        const c::UnemploymentStart s = c::UnemploymentStartOf(k.leaving, k.luna, k.anul);
        EXPECT_EQ(s.month, k.month) << k.leaving;
        EXPECT_EQ(s.year, k.year) << k.leaving;
        EXPECT_EQ(s.firstDay, k.firstDay) << k.leaving;
    }
    // The first amount is the technical unemployment, the second the salary base. A positive
    // amount names its kind. With both at 0 the salary is still named, while a negative base with
    // no unemployment gives an empty text.
    EXPECT_EQ(c::IncomeKind("100", "2000"), "Salariu brut + Somaj tehnic");
    EXPECT_EQ(c::IncomeKind("0", "2000"), "Salariu brut");
    EXPECT_EQ(c::IncomeKind("0", "0"), "Salariu brut");
    EXPECT_EQ(c::IncomeKind("100", "0"), "Somaj tehnic");
    EXPECT_EQ(c::IncomeKind("0", "-5"), "");
    // A readable date is returned in the format it was written in, not converted. An empty text
    // and 1899-12-30 both mean no date and give an empty string. nullopt is kept for text that is
    // no date, impossible days such as 31.02 included; the window test shows that case leading to
    // a message.
    EXPECT_EQ(c::ContractDate("2019-04-01"), std::optional<std::string>("2019-04-01"));
    EXPECT_EQ(c::ContractDate("01.04.2019"), std::optional<std::string>("01.04.2019"));
    EXPECT_EQ(c::ContractDate(""), std::optional<std::string>(""));
    EXPECT_EQ(c::ContractDate("1899-12-30"), std::optional<std::string>(""));
    EXPECT_EQ(c::ContractDate("CIM 12"), std::nullopt);
    EXPECT_EQ(c::ContractDate("31.02.2019"), std::nullopt);
}

TEST(DesignedCertificates, TheSentencesOfTheTextForm)
{
    // A sector other than 0 marks an address in Bucharest: the sector is printed and the county,
    // though filled in, is left out. The spaces around the street are trimmed.
    const d::Row base(Map{{"localitate", "Arad"}, {"strada", " Unirii "}, {"nr", "5"}, {"sector", "3"}, {"judet", "Arad"}});
    EXPECT_EQ(c::CompanyAddressSentence(base), "Adresa: Arad, Str. Unirii, nr. 5, sector 3 BUCURESTI");
    // A sector of "0" counts as none, so the county is printed. The house number, absent here,
    // drops out together with its label.
    Map m{{"localitate", "Arad"}, {"strada", "Unirii"}, {"bloc", "B2"}, {"sector", "0"}, {"judet", "Arad"}};
    EXPECT_EQ(c::CompanyAddressSentence(d::Row(m)), "Adresa: Arad, Str. Unirii, bl. B2, Judet: Arad");
    m["judet"] = "";
    EXPECT_EQ(c::CompanyAddressSentence(d::Row(m)), "Adresa: Arad, Str. Unirii, bl. B2");
    EXPECT_EQ(c::CompanyAddressSentence(d::Row(Map{{"sector", ""}})), "");
    // With nothing but a county the heading and its comma remain, so the text begins "Adresa: ,".
    // Only a row with nothing to print gives an empty sentence.
    EXPECT_EQ(c::CompanyAddressSentence(d::Row(Map{{"sector", "0"}, {"judet", "Cluj"}})), "Adresa: , Judet: Cluj");

    // Base person for the variants below, each of which changes a copy, so a change made for one
    // does not leak into the next.
    const Map person{{"nume", "POP"}, {"prenume", "Ion"}, {"seriabi", "AR"}, {"numarulbi", "123"}, {"elibde", "SPCLEP"},
                     {"elibla", "2015-03-07"}, {"cnp", "1800101"}, {"strada", "Lunga"}, {"nr", "3"}, {"bloc", "B"},
                     {"ap", "4"}, {"sector", ""}};
    // Locality and county come as separate arguments because they are looked up in other tables
    // and may be missing. The issue date is printed day first and without leading zeros.
    EXPECT_EQ(c::PersonSentence(d::Row(person), std::string("Arad"), std::string("Arad")),
              "Prin prezenta se adevereste ca Dl/Dna POP Ion posesor al BI/CI seria AR nr. 123 eliberat de SPCLEP la data de "
              "7/3/2015, CNP 1800101 cu domiciliul in localitatea Arad , str. Lunga, nr. 3 bl. B ap. 4 judet. Arad este "
              "salariatul/salariata societatii noastre.");
    Map p = person;
    p["elibde"] = "AB";   // an issuer of 2 characters: neither issuer nor date
    p["strada"] = "";
    // With a sector the ending "judet. ..." is replaced by ", sector 2", although a county is
    // still passed.
    p["sector"] = "2";
    EXPECT_EQ(c::PersonSentence(d::Row(p), std::string("Bucuresti"), std::string("Bucuresti")),
              "Prin prezenta se adevereste ca Dl/Dna POP Ion posesor al BI/CI seria AR nr. 123, CNP 1800101 cu domiciliul "
              "in localitatea Bucuresti , str. , nr. 3 bl. B ap. 4, sector 2 este salariatul/salariata societatii noastre.");
    p = person;
    p["elibla"] = "";   // an empty issue date: the issuer only
    EXPECT_TRUE(Has(c::PersonSentence(d::Row(p), std::nullopt, std::nullopt), "eliberat de SPCLEP, CNP 1800101 cu domiciliul in "
                                                                               "localitatea  , str. Lunga"));
    // With no county found the word "judet." goes as well; with no locality its place stays blank
    // in the sentence, as the check above shows.
    EXPECT_FALSE(Has(c::PersonSentence(d::Row(p), std::nullopt, std::nullopt), "judet."));
    // A prefix or suffix of "0" adds nothing to the company's name.
    EXPECT_EQ(c::CompanyLine(d::Row(Map{{"prefix", "0"}, {"numefirma", "ALFA"}, {"sufix", "0"}})), "ALFA");
}

// ---------------------------------------------------------------- over the company's tables

// A runner that writes the PDF and keeps the rows of every bound dataset and the variables.
class CapturingRunner : public rr::preview::ReportRunner {
public:
    // Must be set before ShowReport, which writes the PDF there, reads its text and deletes it.
    std::string pdfPath;
    // Counts the reports shown. The window fixture sets it to 0 before each command, so 0 means
    // that the command ended without a report.
    int shown = 0;
    std::string pdf;
    // Rows by dataset name, each a map from column to text. They are replaced when a report is
    // shown, so after a command that shows none they still hold the previous report's data.
    std::map<std::string, std::vector<Map>> rows;
    Map variables;
    std::string report;
    // Takes the place of the preview on screen: instead of opening a window it keeps what was
    // bound to the report, then has the real report engine print it to a PDF. A test can thus
    // check both the data handed over and the text that reached the page.
    void ShowReport() override
    {
        ++shown;
        report = reportFileName();
        rows.clear();
        for (const rr::preview::ReportLink& l : links()) {
            // Unbound links, links with a tag other than 1 and the company row are passed over;
            // what remains are the datasets of the certificate itself.
            if (!l.dataset || l.tag != 1 || l.name == "qryMonitor") continue;
            std::vector<Map>& out = rows[l.name];
            for (l.dataset->first(); !l.dataset->eof(); l.dataset->next()) {
                Map row;
                for (int i = 0; i < l.dataset->fieldCount(); ++i)
                    row[l.dataset->fieldDefs()[std::size_t(i)].name] = l.dataset->field(i).asString();
                out.push_back(std::move(row));
            }
            // The walk above left the dataset at its end. It is put back on the first row so that
            // the printing below finds the rows.
            l.dataset->first();
        }
        variables.clear();
        for (const auto& [name, v] : rp()->variables) {
            std::string t = v.toText();
            // A variable holding a single space is kept as empty, which lets the tests compare
            // with "".
            if (t == " ") t.clear();
            variables[name] = t;
        }
        rp()->writePdf(pdfPath);
        pdf = rr::test::pdfText(pdfPath);
        // Pictures are made on demand, when the environment variable names a folder. pdftoppm
        // reads the file, so this has to come before the removal below.
        if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
            rr::test::runCommand("pdftoppm -png -r 50 -f 1 -l 1 -singlefile '" + pdfPath + "' '" + shots.toStdString() + "/" +
                                 rr::preview::ReportBaseName(report) + "'");
        std::filesystem::remove(pdfPath);
    }
};

// Base for the tests that read the company's tables: two employees in one section, with the tables
// of pay, leave, secondment, declarations and sick leave base emptied. The tests write about id_,
// the first employee; the second has no rows in those tables and serves as the case of nothing
// found.
class DesignedCertificatesDb : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        section_ = co().addSection("ATELIER");
        people_ = co().addEmployees(section_, 2);
        id_ = people_[0];
        // Adding employees also gives them a pay line in the working month. Emptying the tables
        // here makes the counts in the tests depend on their own rows alone.
        hx("delete from :schema.salarizare; delete from :schema.concediimedicale; delete from :schema.detasat;"
                  " delete from :schema.declaratii; delete from :schema.bazacalcul;");
    }
    // A pay line of the person with the given columns.
    void payLine(int luna, int anul, const std::string& columns = "", const std::string& values = "", long long id = 0)
    {
        // Both texts are pasted after the fixed columns, so each must begin with a comma. An id of
        // 0 means the fixture's first employee.
        hx("insert into :schema.salarizare (idpers, luna, anul" + columns + ") values (" +
                  std::to_string(id ? id : id_) + ", " + std::to_string(luna) + ", " + std::to_string(anul) + values + ")");
    }
    void leave(const std::string& dela, const std::string& panala, const std::string& cod, const std::string& serie,
               const std::string& numar, const std::string& diag, int luna = 0, int anul = 0, int zilecma = 0, int nrzile = 0)
    {
        // The word null goes into the SQL without quotes and becomes a real null; other text is
        // quoted. The two dates do not pass through here, so they must be real dates. A luna or
        // anul of 0 is written as null too.
        auto q = [](const std::string& v) { return v == "null" ? v : "'" + v + "'"; };
        hx("insert into :schema.concediimedicale (idpers, dela, panala, cod, serie, numar, cod_diagnostic, luna, anul,"
                  " zilecma, nrzile) values (" +
                  std::to_string(id_) + ", '" + dela + "', '" + panala + "', " + q(cod) + ", " + q(serie) + ", " + q(numar) +
                  ", " + q(diag) + ", " + (luna ? std::to_string(luna) : "null") + ", " + (anul ? std::to_string(anul) : "null") + ", " + std::to_string(zilecma) +
                  ", " + std::to_string(nrzile) + ")");
    }
    // A write of the set-up, past months too (as the writers of history do).
    void hx(const std::string& sql) { co().exec("begin; set local riradur.istoric = 'on'; " + sql + "; commit;"); }
    long long section_ = 0, id_ = 0;
    std::vector<long long> people_;
};

TEST_F(DesignedCertificatesDb, TheFamilyDoctorLeaves)
{
    // No leave: one blank row and a total of 0.
    c::DoctorLeaves none = c::FamilyDoctorLeaves(dm().db, co().prefix(), id_, "2024-02-29", 12);
    // With no leave the list still holds one row of blanks, so the report has a row to print, and
    // the total stays 0.
    ASSERT_EQ(none.rows.size(), 1u);
    EXPECT_EQ(none.rows[0].ci, " ");
    EXPECT_EQ(none.rows[0].nzcm, 0);
    EXPECT_EQ(none.rows[0].sn, " ");
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.start, "2023-02-28");

    leave("2023-02-27", "2023-03-05", "01", "CCMAM", "100", "B01");   // begins before the start: left out
    leave("2023-02-28", "2023-03-02", "01", "CCMAM", "101", "null");  // the first day of the period
    leave("2023-06-01", "2023-06-10", "00", "CCMAM", "102", "J06");
    // A null series leaves its place empty before the number, giving " 103/K00/12.01.2024" with a
    // leading space.
    leave("2024-01-10", "2024-01-12", "A1", "null", "103", "K00");     // a code that is no number, no series
    leave("2024-02-29", "2024-02-29", "08", "CCMAM", "null", "O00");   // on the reference date, no number
    leave("2024-03-01", "2024-03-04", "01", "CCMAM", "105", "A00");    // after the reference date: left out
    leave("2022-03-10", "2022-03-11", "06", "CCMAM", "106", "Z00");    // within 24 months only
    // The leave is chosen by its first day, with both ends of the period included. One starting on
    // 27 February 2023 is left out although it runs into the period; one starting on the 28th, and
    // one on the reference date itself, are in.
    const c::DoctorLeaves twelve = c::FamilyDoctorLeaves(dm().db, co().prefix(), id_, "2024-02-29", 12);
    struct Row {
        const char* ci;
        long long nzcm;
        const char* sn;
    };
    // Newest first. Days are counted with both ends, so 28 February to 2 March 2023 is 3 and a
    // single date is 1. The last column joins series, number, diagnosis and last day; a null
    // diagnosis prints as two spaces. The days add up to 1 + 3 + 10 + 3 = 17.
    const Row expected[] = {{"8", 1, "CCMAM /O00/29.02.2024"},
                            {"A1", 3, " 103/K00/12.01.2024"},
                            {"1", 10, "CCMAM 102/J06/10.06.2023"},
                            {"1", 3, "CCMAM 101/  /02.03.2023"}};
    ASSERT_EQ(twelve.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(twelve.rows[i].ci, expected[i].ci);
        EXPECT_EQ(twelve.rows[i].nzcm, expected[i].nzcm);
        EXPECT_EQ(twelve.rows[i].sn, expected[i].sn);
    }
    EXPECT_EQ(twelve.total, 17);
    const c::DoctorLeaves twentyFour = c::FamilyDoctorLeaves(dm().db, co().prefix(), id_, "2024-02-29", 24);
    EXPECT_EQ(twentyFour.start, "2022-02-28");
    EXPECT_EQ(twentyFour.rows.size(), 6u);   // and the one that began before the 12 months
    // The longer period adds the leave of March 2022 with 2 days and the one of 27 February to 5
    // March 2023 with 7.
    EXPECT_EQ(twentyFour.total, 17 + 2 + 7);
}

TEST_F(DesignedCertificatesDb, TheVariablesOfTheFamilyDoctorCertificate)
{
    const std::string tip = co().scalar("insert into :schema.tip_act_identitate (tip_act_identitate_denumire) values "
                                        "('Carte de identitate') returning id::text");
    const std::string county = co().scalar("insert into :schema.judete (nume) values ('Arad') returning id::text");
    const std::string place = co().scalar("insert into :schema.localitati (nume, idjudet) values ('Lipova', " + county +
                                          ") returning id::text");
    // A locality whose county id has no row: the place must still be found, with the county alone
    // missing.
    const std::string orphan =
        co().scalar("insert into :schema.localitati (nume, idjudet) values ('Nicaieri', 999999) returning id::text");
    Map e{{"nume", "POP"}, {"prenume", "Ion"}, {"cnp", "1"}, {"id_tip_act_identitate", tip}, {"seriabi", "AR"},
          {"numarulbi", "7"}, {"elibde", "SPCLEP"}, {"elibla", "2015-03-07"}, {"idlocalitate", place}, {"strada", "Lunga"},
          {"nr", "3"}, {"bloc", "B"}, {"ap", "4"}};
    auto v = c::FamilyDoctorVariables(dm().db, co().prefix(), d::Row(e), 12, "2024-02-29");
    // The order is part of the contract with the report: the value at index i is printed as the
    // variable param(i + 1), so the county at index 12 is param13 and the total of days at index
    // 13 is param14. Inserting a value in the middle would shift those after it.
    const std::vector<std::string> expected = {"POP Ion", "1",     "Carte de identitate", "AR", "7", "SPCLEP", "7/3/2015",
                                               "Lipova",  "Lunga", "3",                   "B",  "4", "Arad",   "12",
                                               "29/2/2024"};
    EXPECT_EQ(v, expected);
    e["idlocalitate"] = orphan;
    e["id_tip_act_identitate"] = "";
    v = c::FamilyDoctorVariables(dm().db, co().prefix(), d::Row(e), 0, "2024-02-29");
    // A missing document type or county is printed as dots, to be filled in by hand, while a total
    // of 0 days is printed as "0".
    EXPECT_EQ(v[2], "....");
    EXPECT_EQ(v[7], "Nicaieri");
    EXPECT_EQ(v[12], "........");
    EXPECT_EQ(v[13], "0");
    const c::FoundPlace found = c::LookUpPlace(dm().db, co().prefix(), d::Row(Map{{"idlocalitate", place}}));
    EXPECT_EQ(found.localitate, std::optional<std::string>("Lipova"));
    EXPECT_EQ(found.judet, std::optional<std::string>("Arad"));
    // An id without a row gives no locality at all, as opposed to one that is empty.
    EXPECT_FALSE(c::LookUpPlace(dm().db, co().prefix(), d::Row(Map{{"idlocalitate", "999999"}})).localitate);
}

TEST_F(DesignedCertificatesDb, TheMonthsOfTheSickLeaveBase)
{
    // Slots 1..12 of the base: 5/2021 the most recent, slot 4 empty, slot 7 of month 13.
    std::string cols = "idpers", vals = std::to_string(id_);
    for (int n = 1; n <= 12; ++n) {
        // Counts back from May: slot 1 gives 16 % 12 + 1 = 5, slot 5 gives 12 % 12 + 1 = 1 and
        // slot 6 gives 11 % 12 + 1 = 12. Slot 7 is given the impossible month 13 instead.
        const int month = n == 7 ? 13 : ((5 - n + 1 + 12 - 1) % 12) + 1;
        // Year 0 is what makes slot 4 empty; its month is still filled in. Slots up to 5 lie in
        // 2021, later ones in 2020.
        const int year = n == 4 ? 0 : (n <= 5 ? 2021 : 2020);
        cols += ", luna" + std::to_string(n) + ", anul" + std::to_string(n) + ", zc" + std::to_string(n) + ", zl" +
                std::to_string(n) + ", bazacm" + std::to_string(n);
        // The figures vary with the slot so that a mixed-up slot shows: slot 1 has 18 + 1 = 19
        // days, 20 + 1 = 21 and a base of 3001, as checked below.
        vals += ", " + std::to_string(month) + ", " + std::to_string(year) + ", " + std::to_string(18 + n % 3) + ", " +
                std::to_string(20 + n % 2) + ", " + std::to_string(3000 + n);
    }
    hx("insert into :schema.bazacalcul (" + cols + ") values (" + vals + ")");
    // The days of leave are matched to a slot by the luna and anul columns, so these must be given
    // here, unlike in the family doctor tests, which go by the dates.
    leave("2021-05-03", "2021-05-05", "01", "S", "1", "A", 5, 2021, 3, 3);
    leave("2021-05-20", "2021-05-21", "06", "S", "2", "A", 5, 2021, 2, 2);   // every code counts
    leave("2021-04-20", "2021-04-21", "01", "S", "3", "A", 4, 2020, 2, 2);   // another year
    const auto months = c::SickLeaveBaseMonths(dm().db, co().prefix(), id_, false, 0, 6, 2021);
    ASSERT_TRUE(months);
    ASSERT_EQ(months->size(), 11u);   // the empty slot skipped
    EXPECT_EQ((*months)[0].luna, "Mai");
    EXPECT_EQ((*months)[0].anul, "2021");
    EXPECT_EQ((*months)[0].zc, 19);
    EXPECT_EQ((*months)[0].zl, 21);
    EXPECT_EQ((*months)[0].baza, 3001);
    // Two leaves of May 2021, 3 + 2 days, whatever their codes.
    EXPECT_EQ((*months)[0].zilecm, 5);
    EXPECT_EQ((*months)[1].luna, "Aprilie");
    // The only April leave is booked in 2020, so it must not count for April 2021: the year is
    // compared as well as the month.
    EXPECT_EQ((*months)[1].zilecm, 0);
    EXPECT_EQ((*months)[2].luna, "Martie");
    EXPECT_EQ((*months)[3].luna, "Ianuarie");   // slot 4 (Februarie) empty
    EXPECT_EQ((*months)[5].luna, "13");         // slot 7: a month number outside 1..12
    // No row in the base: nothing.
    EXPECT_FALSE(c::SickLeaveBaseMonths(dm().db, co().prefix(), people_[1], false, 0, 6, 2021));
    // True only when both month and year of the leaving date match the working month; an empty
    // date is never a match. This is what decides whether the window asks about the current month.
    EXPECT_TRUE(c::LeavesInMonth("2021-06-30", 6, 2021));
    EXPECT_FALSE(c::LeavesInMonth("2020-06-30", 6, 2021));   // the same month of another year
    EXPECT_FALSE(c::LeavesInMonth("", 6, 2021));
}

TEST_F(DesignedCertificatesDb, TheWorkingMonthOfTheSickLeaveBaseFromThePayCalculation)
{
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    std::string cols = "idpers", vals = std::to_string(id_);
    // The base is filled with months of the year 2000 and amounts of 100 * n, so that a row's
    // amount tells which slot it came from.
    for (int n = 1; n <= 12; ++n) {
        cols += ", luna" + std::to_string(n) + ", anul" + std::to_string(n) + ", bazacm" + std::to_string(n);
        vals += ", " + std::to_string(n) + ", 2000, " + std::to_string(100 * n);
    }
    hx("insert into :schema.bazacalcul (" + cols + ") values (" + vals + ")");
    // The fixture's pay line of the working month again, with paternal leave.
    for (bool suspends : {false, true}) {
        SCOPED_TRACE(suspends);
        // Each pass needs a single pay line of the working month, so the line of the previous pass
        // goes first.
        hx("delete from :schema.salarizare");
        co().setupDb().execParams("insert into " + co().prefix() +
                                      "salarizare (idpers, luna, anul, tarifar, orelucrate, zileco, zlp, zlp_suspendare)"
                                      " values ($1, $2, $3, 3000, 120, 2, 3, $4)",
                                  {Value(id_), Value(luna), Value(anul), Value(suspends)});
        // The expected figures come from the same server function that calculates the pay, so this
        // test checks which columns are taken and how they are combined, not the pay formula.
        // nullif turns a division by zero hours into null.
        const auto stat = co().setupDb().execParams(
            "select (cast((orelucrate + ore_invoire_retribuite) / nullif(orenorma, 0) as integer) + zileco)::text, "
            "cast(orenormale / nullif(orenorma, 0) as integer)::text, salbrut::text from " + co().prefix() +
                "calcul_stat($1, $2, $3, $4, 0, 1) where idpers = $4",
            {Value(section_), Value(luna), Value(anul), Value(id_)});
        ASSERT_EQ(stat.rows(), 1);
        const auto months = c::SickLeaveBaseMonths(dm().db, co().prefix(), id_, true, section_, luna, anul);
        ASSERT_TRUE(months);
        ASSERT_EQ(months->size(), 12u);
        EXPECT_EQ((*months)[0].luna, c::MonthName(luna));
        EXPECT_EQ((*months)[0].anul, std::to_string(anul));
        // Three days of paternal leave are added to the days worked unless the leave suspends the
        // contract; then they are left out.
        EXPECT_EQ((*months)[0].zc, std::stoll(stat.text(0, 0)) + (suspends ? 0 : 3));
        EXPECT_EQ((*months)[0].zl, c::WholeAmount(stat.text(0, 1)));
        EXPECT_EQ((*months)[0].baza, c::WholeAmount(stat.text(0, 2)));
        EXPECT_EQ((*months)[1].luna, "Ianuarie");   // slot 1 of the base second, its oldest dropped
        // Twelve rows are kept in all. With the working month in front, the last place goes to
        // slot 11, amount 1100, and slot 12 is dropped.
        EXPECT_EQ((*months)[11].baza, 1100);
    }
}

TEST_F(DesignedCertificatesDb, TheSuspensionPeriods)
{
    // Goes back a number of months, changing the year below January: 9 back from June 2021 is
    // September 2020.
    auto months = [](int m, int y, int back) {
        for (int i = 0; i < back; ++i)
            if (--m < 1) {
                m = 12;
                --y;
            }
        return std::pair{m, y};
    };
    // payMonths is the number of pay lines counted back from June 2021. limit is the length asked
    // for; suggested and limitOut are what must come back. The tuples hold the expected rows: date
    // text, kind and days.
    struct Case {
        const char* what;
        int payMonths;
        // Run after the pay lines are in place, because most of these steps update existing lines
        // and would change nothing before that.
        std::function<void()> extra;
        std::optional<double> orepezi;
        int limit, suggested, limitOut;
        std::vector<std::tuple<std::string, std::string, long long>> rows;   // ds, ms, nrzl
    };
    const int M = 6, Y = 2021;
    // Changes the pay line lying the given number of months before June 2021. A month without a
    // line is passed over silently, so back must stay below payMonths.
    auto at = [&](int back, const std::string& set) {
        const auto [m, y] = months(M, Y, back);
        hx("update :schema.salarizare set " + set + " where idpers = " + std::to_string(id_) + " and luna = " +
                  std::to_string(m) + " and anul = " + std::to_string(y));
    };
    // The suggested length is 12 months plus one for each month with a suspension. For part-time
    // work, or with fewer than 12 pay lines, it is the number of pay lines, and the limit comes
    // down to the same number. Where nothing is found, one blank row stands in the list.
    const std::vector<Case> cases = {
        {"25 months without suspension", 25, [] {}, 8.0, 24, 12, 24, {{"   /   /   ", " ", 0}}},
        {"suspension in 3 months", 20,
         [&] {
             // June 2021, February 2021 and September 2020: three months of different kinds, so
             // the suggestion is 12 + 3 = 15. The rows come newest first, with the day left blank
             // in the date text.
             at(0, "zilecfs = 2");
             at(4, "zile_st = 5");
             at(9, "zile_crestere_copil = 20");
         },
         8.0, 24, 15, 24,
         {{"   /6/2021", "concediu fara plata", 2}, {"   /2/2021", "somaj tehnic", 5}, {"   /9/2020", "zile crestere copil", 20}}},
        {"part-time", 20, [] {}, 4.0, 24, 20, 20, {{"   /   /   ", " ", 0}}},
        {"7 months of pay lines", 7, [] {}, 8.0, 24, 7, 7, {{"   /   /   ", " ", 0}}},
        {"two kinds in one month", 25,
         [&] {
             // Both kinds fall in May and give a row each, but the month lengthens the period
             // once: 12 + 1 = 13. The two medical leaves of the month are added up, 4 + 1 = 5
             // days.
             at(1, "zilecfs = 3");
             hx("insert into :schema.concediimedicale (idpers, luna, anul, zilecma) values (" + std::to_string(id_) +
                       ", 5, 2021, 4), (" + std::to_string(id_) + ", 5, 2021, 1)");
         },
         8.0, 24, 13, 24, {{"   /5/2021", "concediu fara plata", 3}, {"   /5/2021", "concediu medical din asigurari", 5}}},
        {"unexcused hours", 25,
         [&] {
             // Hours are turned into whole days by the hours a day: 10 / 8 gives 1 day, while 7 /
             // 8 gives 0 and neither a row nor a longer period. The next case repeats this with 0
             // hours a day, where no days can be worked out and the row is absent.
             at(0, "orenemotivate = 10");
             at(1, "orenemotivate = 7");
         },
         8.0, 24, 13, 24, {{"   /6/2021", "zile nemotivate", 1}}},
        {"no hours a day", 25, [&] { at(0, "orenemotivate = 10"); }, 0.0, 24, 12, 24, {{"   /   /   ", " ", 0}}},
        {"paternal leave", 25,
         [&] {
             // Paternal leave counts only when marked as suspending the contract, so the 5 days of
             // June are ignored and the 4 of April are listed.
             at(0, "zlp = 5, zlp_suspendare = false");
             at(2, "zlp = 4, zlp_suspendare = true");
         },
         8.0, 24, 13, 24, {{"   /4/2021", "concediu paternal", 4}}},
        {"secondments", 25,
         [&] {
             at(0, "zile_detasare = 10");
             at(1, "zile_detasare = 6");
             at(2, "zile_detasare = 7");
             // The days come from the pay line, and the secondment record can exclude them. May,
             // covered by a record with detasat = 1, is left out; June, with detasat = 2, and
             // April, with no record, are listed. That is two months, hence 14.
             hx("insert into :schema.detasat (idpers, detasat, datad1, datad2) values (" + std::to_string(id_) +
                       ", 2, '2021-06-05', '2021-06-20'), (" + std::to_string(id_) + ", 1, '2021-05-01', '2021-05-31')");
         },
         8.0, 24, 14, 24, {{"   /6/2021", "detasare", 10}, {"   /4/2021", "detasare", 7}}},
        {"the chosen 12 months", 25, [&] { at(13, "zilecfs = 2"); }, 8.0, 12, 12, 12, {{"   /   /   ", " ", 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The cases share one employee, so the tables are emptied again before each; otherwise the
        // suspensions of one case would lengthen the next.
        hx("delete from :schema.salarizare; delete from :schema.concediimedicale; delete from :schema.detasat;");
        for (int i = 0; i < k.payMonths; ++i) {
            const auto [m, y] = months(M, Y, i);
            payLine(m, y);
        }
        k.extra();
        const c::SuspensionPeriods p = c::CollectSuspensionPeriods(dm().db, co().prefix(), id_, k.orepezi, M, Y, k.limit);
        EXPECT_EQ(p.suggested, k.suggested);
        // The limit that comes back can be lower than the one asked for: 24 becomes 20 for
        // part-time work with 20 pay lines, and 7 with 7 lines.
        EXPECT_EQ(p.limit, k.limitOut);
        ASSERT_EQ(p.rows.size(), k.rows.size());
        for (std::size_t i = 0; i < k.rows.size(); ++i) {
            EXPECT_EQ(p.rows[i].ds, std::get<0>(k.rows[i]));
            // Both date fields carry the same text, the period being known only to the month.
            EXPECT_EQ(p.rows[i].dis, std::get<0>(k.rows[i]));
            EXPECT_EQ(p.rows[i].ms, std::get<1>(k.rows[i]));
            EXPECT_EQ(p.rows[i].nrzl, std::get<2>(k.rows[i]));
        }
    }
}

TEST_F(DesignedCertificatesDb, TheContributionMonthsEndWithTheLeavingMonth)
{
    // The base grows with the month so that each line can be recognised. March also has 200 of
    // technical unemployment, which makes it a month with two kinds of income and a sum of 3000 +
    // 200.
    for (int m = 1; m <= 8; ++m) payLine(m, 2021, ", baza_somaj, suma_st", ", " + std::to_string(1000 * m) + ", " + (m == 3 ? "200" : "0"));
    // September has unemployment money and no salary base, for the case where a single kind must
    // be named.
    payLine(9, 2021, ", baza_somaj, suma_st", ", 0, 500");
    // July has two declarations; the one added last must win.
    hx("insert into :schema.declaratii (luna, anul, declaratia) values (9, 2021, 'D9'), (7, 2021, 'vechi'),"
              " (7, 2021, 'D7')");
    // Left on 1 September while September is the working month: the walk and the list begin in August.
    const c::UnemploymentStart start = c::UnemploymentStartOf("2021-09-01", 9, 2021);
    // Twelve months are allowed but pay lines exist only from January, so eight come back, August
    // first. September is not among them, though it has a line.
    auto months = c::UnemploymentMonths(dm().db, co().prefix(), id_, start, 12);
    ASSERT_EQ(months.size(), 8u);
    EXPECT_EQ(months[0].luna, 8);
    EXPECT_EQ(months[0].nrdec, "");   // no declaration row
    EXPECT_EQ(months[1].nrdec, "D7"); // the latest of the month
    EXPECT_EQ(months[5].luna, 3);
    EXPECT_EQ(months[5].nv, "Salariu brut + Somaj tehnic");
    EXPECT_EQ(c::WholeAmount(months[5].bcis), 3200);
    // Left on 15 September: September first, "Somaj tehnic"; a limit of 3 gives three months.
    months = c::UnemploymentMonths(dm().db, co().prefix(), id_, c::UnemploymentStartOf("2021-09-15", 9, 2021), 3);
    // With a leaving date inside the month September itself opens the list, and the limit cuts it
    // to September, August and July.
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[0].luna, 9);
    EXPECT_EQ(months[0].nv, "Somaj tehnic");
    EXPECT_EQ(months[0].nrdec, "D9");
    // Left in June: the pay lines after it are not listed.
    months = c::UnemploymentMonths(dm().db, co().prefix(), id_, c::UnemploymentStartOf("2021-06-20", 9, 2021), 24);
    // June back to January. The pay lines after the leaving month must not appear even though the
    // limit would leave room for them.
    ASSERT_EQ(months.size(), 6u);
    EXPECT_EQ(months[0].luna, 6);
}

TEST_F(DesignedCertificatesDb, TheNetIncomeMonths)
{
    // Amounts are rounded to whole units, 3000.5 to 3001 and 1800.4 to 1800. An empty JSON object
    // means no technical unemployment.
    payLine(12, 2020, ", salbrut, salnet, valoare_tichete, myjson", ", 3000.5, 1800.4, 150, '{}'");
    payLine(1, 2021, ", salbrut, deducere, altededuceri, venitdebaza, impozit, salnet, myjson",
            ", 4000, 300, 10, 2500, 250, 2400, '{\"suma_st\": 1000, \"cas_st\": 250, \"cass_st\": 100, \"imp_st\": 65, \"net_st\": 585}'");
    // With suma_st at 0 the other unemployment amounts are ignored, although cas_st and imp_st are
    // filled in.
    payLine(2, 2021, ", salnet, myjson", ", 2000, '{\"suma_st\": 0, \"cas_st\": 250, \"imp_st\": 9}'");
    payLine(3, 2021, ", salnet", ", 99");   // after the working month
    payLine(10, 2020, ", salnet", ", 98");  // before the period
    // The rows come oldest first, the opposite of the unemployment list.
    const auto rows = c::NetIncomeMonths(dm().db, co().prefix(), id_, c::NetIncomePeriod(3, 2, 2021));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].nume_luna, "Decembrie 2020");
    EXPECT_EQ(rows[0].salbrut, 3001);
    EXPECT_EQ(rows[0].salnet, 1800);
    EXPECT_EQ(rows[0].v_bon_masa, 150);
    EXPECT_EQ(rows[1].nume_luna, "Ianuarie 2021");
    EXPECT_EQ(rows[1].vb_st, 1000);
    // The taxable part is worked out and not stored: 1000 - 250 - 100 = 650.
    EXPECT_EQ(rows[1].b_imp_st, 650);
    EXPECT_EQ(rows[1].imp_st, 65);
    EXPECT_EQ(rows[1].vn_st, 585);
    EXPECT_EQ(rows[1].impozit, 250);
    EXPECT_EQ(rows[2].vb_st + rows[2].b_imp_st + rows[2].imp_st + rows[2].vn_st, 0);   // suma_st 0
    hx("update :schema.salarizare set myjson = '{\"suma_st\": \"mult\"}' where luna = 2");
    // One unreadable value stops the whole list: the certificate is refused instead of being
    // printed with a month missing.
    EXPECT_THROW(c::NetIncomeMonths(dm().db, co().prefix(), id_, c::NetIncomePeriod(3, 2, 2021)), c::BadJsonValue);
}

TEST_F(DesignedCertificatesDb, TheMutualAidMonthsValueEachMonthsTicketsAtItsOwnValue)
{
    // Values of these months may already exist in the company, so they are removed first; December
    // 2020 is then left without any on purpose.
    hx("delete from :schema.parametri where (anul = 2021 and luna in (1, 2, 3)) or (anul = 2020 and luna = 12)");
    hx("insert into :schema.parametri (luna, anul, tichetbrut) values (1, 2021, 15), (2, 2021, 20), (3, 2021, 25)");
    payLine(12, 2020, ", salnet, numartichete", ", 1500, 10");   // no parameters: the working month's value
    payLine(1, 2021, ", salnet, numartichete", ", 1600.6, 20");
    payLine(2, 2021, ", salnet, numartichete", ", 1700, 0");
    payLine(3, 2021, ", salnet, numartichete, tarifar", ", 1800, 20, 3500");   // the working month: not listed
    // The last two arguments are the working month, needed for a month that has no ticket value of
    // its own: December's 10 tickets are valued at March's 25, giving 250.
    const auto rows = c::MutualAidMonths(dm().db, co().prefix(), id_, c::MutualAidPeriod(3, 3, 2021), 3, 2021);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].nume_luna, "Decembrie 2020");
    EXPECT_EQ(rows[0].v_bon_masa, 250);
    EXPECT_EQ(rows[1].salnet, 1601);
    EXPECT_EQ(rows[1].v_bon_masa, 300);   // 20 tickets at 15
    EXPECT_EQ(rows[2].v_bon_masa, 0);
    // The base pay is read from the working month's line. With no line the result is nullopt,
    // which the window prints as underscores, to be filled in by hand.
    EXPECT_EQ(c::WorkingMonthBasePay(dm().db, co().prefix(), id_, 3, 2021), std::optional<std::string>("3500"));
    EXPECT_EQ(c::WorkingMonthBasePay(dm().db, co().prefix(), id_, 4, 2021), std::nullopt);
    // The flag decides, not the date: an expiry date left on a permanent contract is ignored.
    EXPECT_EQ(c::ContractKind(d::Row(Map{{"angajatperioadadeterminata", "false"}, {"dataexpirarii", "2022-01-31"}})),
              "nedeterminata");
    EXPECT_EQ(c::ContractKind(d::Row(Map{{"angajatperioadadeterminata", "true"}, {"dataexpirarii", "2022-01-31"}})),
              "determinata (data expirarii 31/1/2022)");
}

// ---------------------------------------------------------------- the window

class DesignedCertificatesWindow : public DesignedCertificatesDb {
protected:
    void SetUp() override
    {
        // The tables are filled and emptied by the base set-up first; the employee's and the
        // company's own details follow here.
        DesignedCertificatesDb::SetUp();
        co().setupDb().execParams("update " + co().prefix() +
                                      "personal set nume = 'POPESCU', prenume = 'Ana', cnp = '2800101123456', seriabi = 'AR',"
                                      " numarulbi = '654321', elibde = 'SPCLEP Arad', elibla = '2015-03-07', functia = 'contabil',"
                                      " vechime_aa = 7, vechime_ll = 4, dataangajarii = '2015-04-01', orepezi = 8,"
                                      " nr_contract = '17', serie_contract = '2015-03-30', strada = 'Lunga', nr = '3' where id = $1",
                                  {Value(id_)});
        // Read before the refresh below, which can move the dataset off the company's row.
        const long long monitorId = dm().tMonitor.field("id").asLargeInt();
        // This table lies in the public schema and not in the company's own, so the update is held
        // to the one id. The null sector makes addresses use the county.
        hx("update public.scheme_salarii set numefirma = 'ALFA', prefix = 1, sufix = 1, strada = 'Unirii', "
                  "nr = '5', localitate = 'Arad', judet = 'Arad', directorgeneral = 'Pop Dan', cui = 'RO123', sector = null "
                  "where id = " + std::to_string(monitorId));
        // The changes above went straight to the server. Datasets already open still show the old
        // rows until refreshed.
        for (auto* ds : std::initializer_list<rr::data::Dataset*>{&dm().tSectii, &dm().tPersonal, &dm().tMonitor})
            if (ds->active()) ds->refresh();
        // Puts the company row back under the cursor, since the window and the reports read the
        // company from there.
        dm().tMonitor.locate("id", {Value(monitorId)});
        // Tests move the working month about; the values saved here are put back in TearDown.
        luna_ = dm().lunaCurenta;
        anul_ = dm().anulCurent;
        auto& r = rr::reference::referenceForms();
        // The forms are found through a registry. The picker found there is kept and replaced by
        // one built over this company's data, and TearDown puts it back.
        savedPicker_ = r.fSelSectie;
        picker_ = std::make_unique<rr::reference::TfSelSectie>(dm());
        r.fSelSectie = picker_.get();
        window_ = std::make_unique<TfAdeverinte>(dm());
        // One dialog object serves both the registration questions and the choices, which is why
        // the answering helpers have to tell them apart.
        window_->questionDialog = &question_;
        runner_.caleRapoarte = std::string(RIRADUR_SOURCE_DIR) + "/dist/rapoarte/";
        // The process id keeps test programs running at the same time from writing over each
        // other's PDF.
        runner_.pdfPath = (std::filesystem::temp_directory_path() / ("dc-" + std::to_string(::getpid()) + ".pdf")).string();
        window_->runner = &runner_;
        rr::data::setCurrentDm(&dm());   // the reports' company row
        // OpenCertificatesOfSection is given the data module alone, so the window it opens has to
        // be registered here first.
        personnelForms().fAdeverinte = window_.get();
        menu_ = std::make_unique<TfEPersonal>(dm());
        menu_->openers.adeverinte = [this] { OpenCertificatesOfSection(dm()); };
        menu_->openersChanged();
        rr::test::showInFront(*menu_);
    }
    void TearDown() override
    {
        dm().lunaCurenta = luna_;
        dm().anulCurent = anul_;
        // The menu goes first, then each registry entry is taken out before the form it points to
        // is destroyed, so no entry is left pointing at a dead form.
        menu_.reset();
        personnelForms().fAdeverinte = nullptr;
        window_.reset();
        rr::reference::referenceForms().fSelSectie = savedPicker_;
        picker_.reset();
        // A filter on the employees would otherwise stay on the dataset and hide rows from whoever
        // uses it next.
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter("");
        DesignedCertificatesDb::TearDown();
    }
    // Follows the clerk's path: menu button, section picker, certificates window. Both handlers
    // are armed before the button is pressed, because ActionExecute returns only when the dialogs
    // are closed. inside runs while the window is open, and the window is rejected after it.
    void openWindow(const std::function<void(TfAdeverinte&)>& inside)
    {
        whenModal([this](QWidget* w) { return w == picker_.get(); }, [this](QWidget*) {
            // The picker takes the section under the cursor of tSectii, so the cursor is placed
            // before Return is pressed.
            dm().tSectii.locate("id", {Value(section_)});
            QTest::keyClick(picker_->ui()->dbg, Qt::Key_Return);
        });
        whenModal([this](QWidget* w) { return w == window_.get(); }, [&](QWidget*) {
            // The certificates are made for the employee under the cursor of tPersonal.
            ASSERT_TRUE(dm().tPersonal.locate("id", {Value(id_)}));
            inside(*window_);
            window_->reject();
        });
        menu_->button("C")->ActionExecute();
        rr::test::settle();
    }
    // The registration questions answered with a number and a date (and the purpose).
    void answerRegistration(const char* number, const char* date, const char* purpose = nullptr, const std::string& shot = "")
    {
        // An empty list of items marks the registration questions. The arguments are captured by
        // value because the handler runs after this function has returned. A test that needs a
        // choice and a registration arms both beforehand.
        whenModal([this](QWidget* w) { return w == &question_ && question_.items().isEmpty(); }, [=, this](QWidget*) {
            question_.TXT->setText(number);
            question_.TXT2->setText(date);
            if (purpose) question_.TXT3->setText(purpose);
            if (!shot.empty()) rr::test::screenshot(question_, shot);
            question_.j1Click();
        });
    }
    // The choice dialog answered with an option (and a text), or cancelled.
    void answerChoice(int option, bool ok, const QStringList& expected, const char* text = nullptr, const std::string& shot = "")
    {
        whenModal([this](QWidget* w) { return w == &question_ && !question_.items().isEmpty(); }, [=, this](QWidget*) {
            // Checks the options offered as well as answering, so a wrong proposed length fails
            // here.
            EXPECT_EQ(question_.items(), expected);
            question_.setItemIndex(option);
            if (text) question_.TXT->setText(text);
            if (!shot.empty()) rr::test::screenshot(question_, shot);
            if (ok) question_.j1Click();
            else question_.j2Click();
        });
    }
    void run(TfAdeverinte& w, const char* kind)
    {
        // The results of the previous command are cleared, so shown == 1 can only come from this
        // one. rows and variables stay as they were, so tests check shown before reading them.
        runner_.shown = 0;
        runner_.pdf.clear();
        w.choice(kind)->setChecked(true);
        w.b1()->click();
        rr::test::settle();
        // The guard must be back at 0 however the command ended, printed, refused or cancelled;
        // otherwise the next command of the same window would be blocked.
        EXPECT_EQ(w.guard(), 0);
    }

    int luna_ = 0, anul_ = 0;
    rr::preview::TfAltaIntrebare question_;
    CapturingRunner runner_;
    rr::reference::TfSelSectie* savedPicker_ = nullptr;
    std::unique_ptr<rr::reference::TfSelSectie> picker_;
    std::unique_ptr<TfAdeverinte> window_;
    std::unique_ptr<TfEPersonal> menu_;
};

TEST_F(DesignedCertificatesWindow, TheFamilyDoctorCertificate)
{
    // Five days, 4 to 8 January 2021, inside both periods tried below.
    leave("2021-01-04", "2021-01-08", "01", "CCMAM", "555", "J06");
    // Begins one day before the 12 month period, so it separates the two lengths. It lasts 4 days,
    // as February 2020 has 29, which gives the total of 9 in the longer certificate.
    leave("2020-02-27", "2020-03-01", "00", "CCMAM", "556", "null");   // before 28 February 2020
    openWindow([&](TfAdeverinte& w) {
        for (const char* k : {"medic", "fisa", "stagiucotizare", "adev_somaj"}) EXPECT_TRUE(w.choice(k)->isEnabled()) << k;
        EXPECT_TRUE(w.months()->isEnabled());
        rr::test::screenshot(w, "adeverinte_toate");
        // The period is counted back from this date and not from today, which keeps the test
        // independent of the day it runs.
        w.referenceDate()->setDate(QDate(2021, 2, 28));
        // Cancelling the months picker makes nothing and leaves the command usable.
        whenModal([&](QWidget* x) { return x == &w.fSelCateLuni(); }, [&](QWidget*) { w.fSelCateLuni().reject(); });
        run(w, "medic");
        EXPECT_EQ(runner_.shown, 0);
        // 12 months.
        whenModal([&](QWidget* x) { return x == &w.fSelCateLuni(); }, [&](QWidget*) {
            EXPECT_EQ(w.fSelCateLuni().windowTitle(), "Selectie");
            EXPECT_EQ(w.fSelCateLuni().ComboBox1->count(), 2);
            rr::test::screenshot(w.fSelCateLuni(), "selcateluni");
            // The first entry is 12 months, the second 24.
            w.fSelCateLuni().ComboBox1->setCurrentIndex(0);
            w.fSelCateLuni().Button1->click();
        });
        // The date prompt is left as it was offered. An unchanged prompt counts as no answer, so
        // param17 below is empty and not "Data".
        answerRegistration("321", "Data", nullptr, "intrebari_inregistrare");
        run(w, "medic");
        ASSERT_EQ(runner_.shown, 1);
        EXPECT_EQ(runner_.report, "adeverinta_medic_familie_v20200402.fr3");
        ASSERT_EQ(runner_.rows["dqry"].size(), 1u);
        EXPECT_EQ(runner_.rows["dqry"][0].at("ci"), "1");
        EXPECT_EQ(runner_.rows["dqry"][0].at("nzcm"), "5");
        EXPECT_EQ(runner_.rows["dqry"][0].at("sn"), "CCMAM 555/J06/08.01.2021");
        EXPECT_EQ(runner_.variables["param1"], "POPESCU Ana");
        // The employee has no document type, locality or county, so each is printed as a run of
        // dots of its own length.
        EXPECT_EQ(runner_.variables["param3"], "....");
        EXPECT_EQ(runner_.variables["param8"], ".........");
        EXPECT_EQ(runner_.variables["param13"], "........");
        EXPECT_EQ(runner_.variables["param14"], "5");
        EXPECT_EQ(runner_.variables["param15"], "28/2/2021");
        EXPECT_EQ(runner_.variables["param16"], "321");
        EXPECT_EQ(runner_.variables["param17"], "");
        for (const char* t : {"ADEVERINTA", "POPESCU Ana", "2800101123456", "CCMAM 555/J06/08.01.2021", "Nr. 321", "ALFA",
                              "28/2/2021"})
            EXPECT_TRUE(Has(runner_.pdf, t)) << t << "\n" << runner_.pdf;
        // 24 months: the leave of 27 February 2020 too (the period from 28 February 2019).
        whenModal([&](QWidget* x) { return x == &w.fSelCateLuni(); }, [&](QWidget*) {
            w.fSelCateLuni().ComboBox1->setCurrentIndex(1);
            w.fSelCateLuni().Button1->click();
        });
        // Neither prompt is changed, so the number is empty this time too.
        answerRegistration("Nr. de inregistrare", "Data");
        run(w, "medic");
        ASSERT_EQ(runner_.rows["dqry"].size(), 2u);
        EXPECT_EQ(runner_.rows["dqry"][1].at("sn"), "CCMAM 556/  /01.03.2020");
        EXPECT_EQ(runner_.variables["param14"], "9");
        EXPECT_EQ(runner_.variables["param16"], "");
        EXPECT_TRUE(Has(runner_.pdf, "Total zile"));
    });
}

TEST_F(DesignedCertificatesWindow, TheSickLeaveBaseCertificate)
{
    std::string cols = "idpers", vals = std::to_string(id_);
    for (int n = 1; n <= 12; ++n) {
        cols += ", luna" + std::to_string(n) + ", anul" + std::to_string(n) + ", zc" + std::to_string(n) + ", zl" +
                std::to_string(n) + ", bazacm" + std::to_string(n);
        // Slot 1 is December 2020 and slot 12 January 2020, with amounts from 4001 to 4012 to tell
        // them apart.
        vals += ", " + std::to_string(13 - n) + ", 2020, 20, 21, " + std::to_string(4000 + n);
    }
    hx("insert into :schema.bazacalcul (" + cols + ") values (" + vals + ")");
    leave("2020-12-07", "2020-12-09", "01", "S", "1", "A", 12, 2020, 3, 3);
    // The working month lies just after the newest slot, so it can take its place in front without
    // a gap.
    dm().lunaCurenta = 1;
    dm().anulCurent = 2021;
    // Leaving in January 2020, the working month's number in another year: no question.
    hx("update :schema.personal set dataplecarii = '2020-01-31' where id = " + std::to_string(id_));
    // The leaving date was changed on the server, and the window reads it from this dataset.
    dm().tPersonal.refresh();
    openWindow([&](TfAdeverinte& w) {
        answerRegistration("44", "1/2/2021");
        run(w, "stagiucotizare");
        EXPECT_TRUE(dialogs.allAnswered());
        ASSERT_EQ(runner_.shown, 1);
        EXPECT_EQ(runner_.report, "AdevBazaCM.fr3");
        // The report gets two datasets: dqry with a single row about the person and dqry1 with the
        // months.
        ASSERT_EQ(runner_.rows["dqry"].size(), 1u);
        EXPECT_EQ(runner_.rows["dqry"][0].at("nume"), "POPESCU Ana");
        EXPECT_EQ(runner_.rows["dqry"][0].at("data_p"), " pana la data de 31/01/2020");
        const auto& months = runner_.rows["dqry1"];
        ASSERT_EQ(months.size(), 12u);
        EXPECT_EQ(months[0].at("luna"), "Decembrie");
        EXPECT_EQ(months[0].at("anul"), "2020");
        EXPECT_EQ(months[0].at("baza"), "4001");
        EXPECT_EQ(months[0].at("zilecm"), "3");
        EXPECT_EQ(months[11].at("luna"), "Ianuarie");
        for (const char* t : {"stagiul de cotizare", "Decembrie", "4001", "4012", "Nr. 44 / 1/2/2021", "POPESCU Ana"})
            EXPECT_TRUE(Has(runner_.pdf, t)) << t << "\n" << runner_.pdf;

        // Leaving in the working month: the question; Yes puts the month first from the pay
        // calculation of the section, No keeps the base's twelve.
        co().setupDb().execParams("insert into " + co().prefix() +
                                      "salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2021, 3000, 80)",
                                  {Value(id_)});
        hx("update :schema.personal set dataplecarii = '2021-01-31' where id = " + std::to_string(id_));
        dm().tPersonal.refresh();
        // The refresh may have moved the cursor, so the employee is located again before the next
        // command.
        dm().tPersonal.locate("id", {Value(id_)});
        for (bool yes : {true, false}) {
            SCOPED_TRACE(yes);
            dialogs.clear();
            // The answer is queued before the command starts, because the question is asked in the
            // middle of it.
            dialogs.answer({yes});
            answerRegistration("Nr. de inregistrare", "Data");
            run(w, "stagiucotizare");
            EXPECT_TRUE(dialogs.allAnswered());
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].text, "Inclusiv luna curenta ?");
            EXPECT_EQ(dialogs.shown()[0].caption, "Selectie inceput perioada");
            ASSERT_EQ(runner_.shown, 1);
            const auto& rows = runner_.rows["dqry1"];
            ASSERT_EQ(rows.size(), 12u);
            EXPECT_EQ(rows[0].at("luna"), yes ? "Ianuarie" : "Decembrie");
            EXPECT_EQ(rows[0].at("anul"), yes ? "2021" : "2020");
            EXPECT_EQ(rows[1].at("luna"), yes ? "Decembrie" : "Noiembrie");
            // Yes adds January 2021 in front and drops the oldest slot, so the last row is slot 11
            // with 4011; No leaves slot 12 with 4012.
            EXPECT_EQ(rows[11].at("baza"), yes ? "4011" : "4012");
        }
    });
}

TEST_F(DesignedCertificatesWindow, TheUnemploymentCertificate)
{
    dm().lunaCurenta = 9;
    dm().anulCurent = 2021;
    // Twenty lines, from September 2021 back to February 2020: enough for 13 months, fewer than
    // the 24 that are also offered.
    for (int i = 0; i < 20; ++i) {
        int m = 9 - i, y = 2021;
        while (m < 1) {
            m += 12;
            --y;
        }
        payLine(m, y, ", baza_somaj", ", " + std::to_string(3000 + i));
    }
    // One month with a suspension makes the proposed length 12 + 1, which is where the third
    // option "13luni" comes from.
    hx("update :schema.salarizare set zilecfs = 4 where luna = 6 and anul = 2021");
    hx("insert into :schema.declaratii (luna, anul, declaratia) values (8, 2021, 'D-8')");
    // The value printed as param100 is read from the parameters of the working month; an existing
    // row is removed so that just one remains.
    hx("delete from :schema.parametri where luna = 9 and anul = 2021; insert into :schema.parametri (luna, anul, caen)"
       " values (9, 2021, '6201')");
    openWindow([&](TfAdeverinte& w) {
        // No leaving date.
        run(w, "adev_somaj");
        // Without a leaving date the command stops at the message, before any question, so no
        // answer is prepared for this run.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c::kNoLeavingDate});
        EXPECT_EQ(runner_.shown, 0);
        dialogs.clear();
        hx("update :schema.personal set dataplecarii = '2021-09-01' where id = " + std::to_string(id_));
        dm().tPersonal.refresh();
        dm().tPersonal.locate("id", {Value(id_)});
        // Cancelling the length ends the command.
        answerChoice(0, false, {"12 luni", "24 luni", "13luni"});
        run(w, "adev_somaj");
        EXPECT_EQ(runner_.shown, 0);
        // The warning about the first day comes before the choice of length, so it is shown even
        // when that choice is then cancelled.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c::kFirstDayOfMonth});
        dialogs.clear();
        // The proposed 13 months: the walk from August (left on the 1st of the working month).
        answerChoice(2, true, {"12 luni", "24 luni", "13luni"}, nullptr, "somaj_perioada");
        answerRegistration("9", "Data");
        run(w, "adev_somaj");
        ASSERT_EQ(runner_.shown, 1);
        EXPECT_EQ(runner_.report, "anexa7somaj_v20200327.fr3");
        const auto& months = runner_.rows["dqry"];
        // August 2021 back to August 2020. The leaving month itself is not listed.
        ASSERT_EQ(months.size(), 13u);
        EXPECT_EQ(months[0].at("luna"), "8");
        EXPECT_EQ(months[0].at("nrdec"), "D-8");
        EXPECT_EQ(months[1].at("nrdec"), "");
        EXPECT_EQ(months[0].at("nv"), "Salariu brut");
        const auto& periods = runner_.rows["dqry1"];
        ASSERT_EQ(periods.size(), 1u);
        EXPECT_EQ(periods[0].at("ds"), "   /6/2021");
        EXPECT_EQ(periods[0].at("ms"), "concediu fara plata");
        EXPECT_EQ(periods[0].at("nrzl"), "4");
        EXPECT_EQ(runner_.variables["param1"], "Str. Unirii, nr. 5, Arad, Arad");
        EXPECT_EQ(runner_.variables["param6"], "1/4/2015");
        // The dates of hiring and leaving are printed day first, whereas the contract's date in
        // param9 stays exactly as it was stored.
        EXPECT_EQ(runner_.variables["param7"], "1/9/2021");
        EXPECT_EQ(runner_.variables["param8"], "17");
        EXPECT_EQ(runner_.variables["param9"], "2015-03-30");
        EXPECT_EQ(runner_.variables["param100"], "6201");
        for (const char* t : {"Anexa nr. 7", "POPESCU Ana", "D-8", "concediu fara plata", "Total luni de stagiu: 13", "6201"})
            EXPECT_TRUE(Has(runner_.pdf, t)) << t << "\n" << runner_.pdf;
        // One warning for this run; the list was cleared after the cancelled one.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c::kFirstDayOfMonth});
        dialogs.clear();
        // An unreadable contract date: the message, and the certificate without the contract.
        hx("update :schema.personal set serie_contract = 'CIM', dataplecarii = '2021-09-20' where id = " +
                  std::to_string(id_));
        dm().tPersonal.refresh();
        dm().tPersonal.locate("id", {Value(id_)});
        // Still proposes 13 months, since the suspension is unchanged, but the first option is
        // taken. The leaving date is now inside September, so the list begins with September and
        // no warning about the first day comes.
        answerChoice(0, true, {"12 luni", "24 luni", "13luni"});
        answerRegistration("Nr. de inregistrare", "Data");
        run(w, "adev_somaj");
        ASSERT_EQ(runner_.shown, 1);
        EXPECT_EQ(runner_.rows["dqry"].size(), 12u);
        EXPECT_EQ(runner_.rows["dqry"][0].at("luna"), "9");
        // The contract's number goes too, although it is valid, because it is not printed without
        // a readable date.
        EXPECT_EQ(runner_.variables["param8"], "");
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c::kNoContract});
    });
}

TEST_F(DesignedCertificatesWindow, TheNetIncomeCertificateInItsTwoForms)
{
    dm().lunaCurenta = 2;
    dm().anulCurent = 2021;
    payLine(12, 2020, ", salbrut, deducere, impozit, salnet, valoare_tichete", ", 5000, 0, 330, 2900, 200");
    payLine(1, 2021, ", salbrut, salnet, myjson",
            ", 4000, 2400, '{\"suma_st\": 1000, \"cas_st\": 250, \"cass_st\": 100, \"imp_st\": 65, \"net_st\": 585}'");
    payLine(2, 2021, ", salbrut, salnet", ", 4100, 2450");
    openWindow([&](TfAdeverinte& w) {
        w.months()->setValue(3);
        // Cancelling the choice of form ends the command.
        answerChoice(0, false, {"Adeverinta noua", "Adeverinta veche"});
        // The form is chosen before anything else is asked, so a cancel here leaves no further
        // dialog to answer.
        run(w, "fisa");
        EXPECT_EQ(runner_.shown, 0);
        EXPECT_TRUE(dialogs.texts().empty());
        answerChoice(0, true, {"Adeverinta noua", "Adeverinta veche"}, nullptr, "venit_forma");
        // This certificate asks for a third text, the purpose, which is printed as param18.
        answerRegistration("12", "3/3/2021", "banca");
        run(w, "fisa");
        ASSERT_EQ(runner_.shown, 1);
        EXPECT_EQ(runner_.report, "adeverinta_venit_v20200914.fr3");
        const auto& months = runner_.rows["dqry1"];
        ASSERT_EQ(months.size(), 3u);
        EXPECT_EQ(months[0].at("nume_luna"), "Decembrie 2020");
        EXPECT_EQ(months[0].at("v_bon_masa"), "200");
        EXPECT_EQ(months[1].at("vb_st"), "1000");
        EXPECT_EQ(months[1].at("b_imp_st"), "650");
        EXPECT_EQ(months[1].at("vn_st"), "585");
        EXPECT_EQ(runner_.variables["param100"], "3");
        // The total of 7750 looked for below is the net pay of the three months, 2900 + 2400 +
        // 2450.
        EXPECT_EQ(runner_.variables["param18"], "banca");
        for (const char* t : {"ADEVERINTA DE VENIT", "Decembrie 2020", "Ianuarie 2021", "Februarie 2021", "585", "7750",
                              "a-i servi la banca", "ultimele 3 luni"})
            EXPECT_TRUE(Has(runner_.pdf, t)) << t << "\n" << runner_.pdf;
        // A JSON value that is no number: the message names the month and the key.
        hx("update :schema.salarizare set myjson = '{\"suma_st\": 5, \"net_st\": \"x\"}' where luna = 2");
        // No registration answer is prepared: the months are read before those questions, so the
        // bad value ends the command first.
        answerChoice(0, true, {"Adeverinta noua", "Adeverinta veche"});
        run(w, "fisa");
        EXPECT_EQ(runner_.shown, 0);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Valoarea cheii net_st din luna Februarie 2021 nu este un numar."});
        dialogs.clear();
        // No pay line in the period.
        w.months()->setValue(1);
        // One month back from May 2021 there is no pay line, so the list is empty and the message
        // takes the place of a blank certificate.
        dm().lunaCurenta = 5;
        answerChoice(0, true, {"Adeverinta noua", "Adeverinta veche"});
        run(w, "fisa");
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c::kNoRows});
        dialogs.clear();
        // The period is put back to the three months with data for the text form.
        dm().lunaCurenta = 2;
        w.months()->setValue(3);
        // The text form, with and without every column.
        for (bool all : {false, true}) {
            SCOPED_TRACE(all);
            // The answer decides the columns: No gives the short set, Yes every column of the pay
            // line.
            dialogs.answer({all});
            answerChoice(1, true, {"Adeverinta noua", "Adeverinta veche"});
            std::string printed;
            // The text form does not go through the runner but opens its own preview, so the PDF
            // is written from the report object while that preview is open.
            QPointer<QTimer> preview = whenModal([](QWidget* x) { return x->objectName() == "fVeskoPreview"; }, [&](QWidget* x) {
                const std::string pdf = runner_.pdfPath + ".text.pdf";
                w.qrAdevarinataFisa().writePdf(pdf);
                printed = rr::test::pdfText(pdf);
                std::filesystem::remove(pdf);
                if (!all) rr::test::screenshot(*x, "adeverinta_venit_veche");
                x->close();
            });
            run(w, "fisa");
            // The handler refers to printed, which ends with this pass, so a timer that never
            // fired has to be removed here.
            delete preview.data();
            EXPECT_TRUE(dialogs.allAnswered());
            rr::data::MemoryDataset* rows = w.qrAdevarinataFisa().rows();
            ASSERT_TRUE(rows);
            // February's JSON still holds the value that stopped the other form; the text form
            // prints its three months all the same.
            EXPECT_EQ(rows->recordCount(), 3);
            // The two sets of columns exclude each other in these fields: nume is in the short set
            // alone, myjson in the full one alone.
            EXPECT_EQ(rows->fieldIndex("nume") >= 0, !all);
            EXPECT_EQ(rows->fieldIndex("myjson") >= 0, all);
            EXPECT_EQ(rows->fieldCount() > 20, all);
            for (const char* t : {"ADEVERINTA", "Dl/Dna POPESCU Ana", "In ultimele 3 luni a obtinut urmatoarele venituri:",
                                  "Reprezentant legal: Pop Dan", "Cod fiscal: RO123", "Decembrie 2020", "2900", "7750",
                                  "Total"})
                EXPECT_TRUE(Has(printed, t)) << t << "\n" << printed;
        }
    });
}

TEST_F(DesignedCertificatesWindow, TheMutualAidFundCertificate)
{
    dm().lunaCurenta = 3;
    dm().anulCurent = 2021;
    // Known ticket values for three months and none for December 2020, so the window must use the
    // working month's 25 there: 10 tickets make 250.
    hx("delete from :schema.parametri where (anul = 2021 and luna in (1, 2, 3)) or (anul = 2020 and luna = 12)");
    hx("insert into :schema.parametri (luna, anul, tichetbrut) values (1, 2021, 15), (2, 2021, 20), (3, 2021, 25)");
    payLine(12, 2020, ", salnet, numartichete", ", 1500, 10");
    payLine(1, 2021, ", salnet, numartichete", ", 1600, 20");
    payLine(2, 2021, ", salnet, numartichete", ", 1700, 0");
    // The setting belongs to this certificate, whose choice is checked for visibility once the
    // window is open, so it is written beforehand.
    co().setupDb().execParams("insert into " + co().prefix() + "alteconfigurari (nume, valoare) values ('adeverintaCAR', '1')",
                              {});
    openWindow([&](TfAdeverinte& w) {
        EXPECT_TRUE(w.choice("adev_car")->isVisible());
        w.months()->setValue(3);
        w.referenceDate()->setDate(QDate(2021, 3, 15));
        // Cancel: nothing printed.
        answerChoice(0, false, {c::kNotOnLayOffList, c::kOnLayOffList});
        // The number is typed in the same dialog as the choice, so a single cancel ends the
        // command and no registration questions follow.
        run(w, "adev_car");
        EXPECT_EQ(runner_.shown, 0);
        // The prompt left: "____"; no pay line of the working month: the underscores.
        answerChoice(1, true, {c::kNotOnLayOffList, c::kOnLayOffList}, nullptr, "car_intrebare");
        run(w, "adev_car");
        ASSERT_EQ(runner_.shown, 1);
        EXPECT_EQ(runner_.report, "adevCAR_ULBO_v20201126.fr3");
        const auto& months = runner_.rows["dqry1"];
        ASSERT_EQ(months.size(), 3u);
        EXPECT_EQ(months[0].at("v_bon_masa"), "250");
        EXPECT_EQ(months[1].at("v_bon_masa"), "300");
        EXPECT_EQ(months[2].at("v_bon_masa"), "0");
        // March has no pay line yet, so the base pay is left as a line to fill in by hand. An
        // untouched number prompt is printed as underscores too, as param10 shows.
        EXPECT_EQ(runner_.variables["param4"], "_____________");
        EXPECT_EQ(runner_.variables["param5"], "nedeterminata");
        EXPECT_EQ(runner_.variables["param7"], c::kOnLayOffList);
        EXPECT_EQ(runner_.variables["param10"], "____");
        // The date printed beside the number is the window's reference date, since no date is
        // asked for.
        EXPECT_EQ(runner_.variables["param11"], "15/3/2021");
        EXPECT_EQ(runner_.variables["param1"], "contabil");
        // The totals are 1500 + 1600 + 1700 = 4800 of net pay and 250 + 300 + 0 = 550 of tickets.
        for (const char* t : {"Casa de Ajutor Reciproc", "contabil", "7 ani si 4 luni", "_____________", "Nr. ____ / 15/3/2021",
                              "Decembrie 2020", "4800", "550"})
            EXPECT_TRUE(Has(runner_.pdf, t)) << t << "\n" << runner_.pdf;
        // A typed number and a base pay of the working month.
        payLine(3, 2021, ", tarifar", ", 3500");
        answerChoice(0, true, {c::kNotOnLayOffList, c::kOnLayOffList}, "CAR-7");
        run(w, "adev_car");
        ASSERT_EQ(runner_.shown, 1);
        EXPECT_EQ(runner_.variables["param4"], "3500");
        EXPECT_EQ(runner_.variables["param7"], c::kNotOnLayOffList);
        EXPECT_EQ(runner_.variables["param10"], "CAR-7");
    });
}

} // namespace
