// The accounting note of the month on the real server, as a payroll clerk: the note by note
// types (each type's lines from the contributions computation of its share-scaled pay lines,
// the handicap fund once, deductions by note type), the plain note's lines, the two files
// byte for byte and read back by python3's csv module in cp1250, and "Lista viramente"'s two
// note buttons through the pay-run menu (the preview, notecar.txt, note.csv, the note as PDF
// read by pdftotext).

#include "contributions/ContributionsForms.h"
#include "controls/TVeskoButton.h"
#include "contributions/NoteFiles.h"
#include "contributions/NoteLines.h"
#include "contributions/TfViramente.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "payroll/PayRun.h"
#include "payroll/TfLichidare.h"
#include "preview/Report.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfVeskoPreview.h"
#include "support/WindowTesting.h"

#include "ui_TfViramente.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace rr::contributions;
using rr::Decimal;
using rr::test::CompanyWindowTest;
namespace fs = std::filesystem;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Shell(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p.get())) out += buf;
    return out;
}

fs::path TempFolder(const std::string& name)
{
    const fs::path f = fs::temp_directory_path() / ("rr-note-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(f);
    fs::create_directories(f);
    return f;
}

// note.csv as python3's csv module reads it in cp1250, a record a line, fields joined by "|".
std::string ReadCsv(const fs::path& file)
{
    const fs::path script = fs::temp_directory_path() / ("read_note_" + std::to_string(::getpid()) + ".py");
    std::ofstream(script) << "import csv, sys\n"
                             "with open(sys.argv[1], encoding='cp1250', newline='') as f:\n"
                             "    for r in csv.reader(f, delimiter=';'):\n"
                             "        print('%d|%s' % (len(r), '|'.join(r)))\n";
    const std::string out = Shell("/usr/bin/python3 " + script.string() + " " + file.string());
    fs::remove(script);
    return out;
}

long long Lei(Decimal v) { return v.round(0).raw() / Decimal::kOne; }

class AccountingNote : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        std::ofstream(fs::path(dm().installationFolder) / "app.ini") << rr::test::kDefaultAppIni;
        pay = co().addPayCompany({.sections = 2, .perSection = 3});
        luna = dm().lunaCurenta;
        anul = dm().anulCurent;
        month = std::to_string(luna) + " and anul = " + std::to_string(anul);
        co().exec("delete from :schema.obligatii; delete from :schema.note_cont; delete from :schema.note;"
                  "delete from :schema.persoane_note");
    }
    long long Obligation(int identificator, long long idRetinere, const std::string& name)
    {
        return std::stoll(co().scalar(
            "insert into :schema.obligatii (nume, id_retinere, identificator, contd, contc) values ($1, $2, $3, '421', '4281') "
            "returning id",
            {name, idRetinere, identificator < 0 ? rr::data::Value() : rr::data::Value(identificator)}));
    }
    long long NoteType(const std::string& cod, const std::string& denumire)
    {
        return std::stoll(co().scalar("insert into :schema.note (cod, denumire) values ($1, $2) returning id", {cod, denumire}));
    }
    void Share(long long idpers, long long idnota, int procent)
    {
        co().scalar("insert into :schema.persoane_note (idpers, idnota, procent, baza) values ($1, $2, $3, false) returning id",
                    {idpers, idnota, procent});
    }
    // One line per obligation and key, amount 0.
    void Lines(long long key)
    {
        co().scalar("insert into :schema.note_cont (contd, contc, id_oblig, id_sectie, suma) select contd, contc, id, $1, 0 "
                    "from :schema.obligatii returning 1", {key});
    }
    std::string Suma(long long oblig, long long key)
    {
        return co().scalar("select suma::numeric(20,0)::text from :schema.note_cont where id_oblig = $1 and id_sectie = $2",
                           {oblig, key});
    }
    std::string AllSums()
    {
        return co().scalar("select string_agg(id || ':' || coalesce(suma::text, '-'), ',' order by id) from :schema.note_cont");
    }
    rr::test::PayCompany pay;
    int luna = 1, anul = 2021;
    std::string month;
};

TEST_F(AccountingNote, EachNoteTypeTakesTheEnginesAmountsOfItsShareScaledPayLines)
{
    co().exec("update :schema.parametri set notedefalcate = true, nr_mediu = 60 where luna = " + month);
    // a deduction kind some persons owe this month, and one nobody owes
    const std::string kind = co().scalar(
        "select idspor from :schema.calcul_total_retineri($1, $2, -2, 0) where sumastat > 0 order by idspor limit 1", {luna, anul});
    ASSERT_FALSE(kind.empty());
    const long long none = std::stoll(co().scalar("insert into :schema.retineri (denumire) values ('NIMENI') returning id"));
    const std::map<int, long long> standard = {
        {1, Obligation(1, -1, "Fond salarii brute")}, {2, Obligation(2, -1, "C.A.S. angajati")},
        {3, Obligation(3, -1, "C.A.S.S. angajati")},  {4, Obligation(4, -1, "Impozit salarii")},
        {5, Obligation(5, -1, "Popriri")},            {11, Obligation(11, -1, "Contributia unitatii la C.A.S.")},
        {12, Obligation(12, -1, "Contributia unitatii la C.A.S.S.")}, {13, Obligation(13, -1, "C.A.M.")},
        {14, Obligation(14, -1, "Fond handicap")},   {19, Obligation(19, -1, "Avans")}};
    const long long owed = Obligation(-1, std::stoll(kind), "Retinere");
    const long long nobody = Obligation(-1, none, "Nimeni");
    const long long a = NoteType("P1", "Proiect A"), b = NoteType("P2", "Proiect B"), c = NoteType("P3", "Fara cote");
    for (long long t : {a, b, c}) Lines(t);
    Lines(-1);
    // Two persons 60/40 over A and B; nobody in C.
    const long long p0 = pay.people[0], p1 = pay.people[3];
    for (long long p : {p0, p1}) {
        Share(p, a, 60);
        Share(p, b, 40);
    }
    // A missing line stays missing; old amounts of a kept line and of a deduction nobody owes.
    co().exec("delete from :schema.note_cont where id_oblig = " + std::to_string(standard.at(4)) + " and id_sectie = " +
              std::to_string(b));
    co().exec("update :schema.note_cont set suma = 111 where id_oblig in (" + std::to_string(standard.at(5)) + "," +
              std::to_string(nobody) + ")");
    const std::string plainBefore = co().scalar(
        "select string_agg(coalesce(suma::text, '-'), ',' order by id) from :schema.note_cont where id_sectie = -1");

    // A month of 0 working days changes nothing.
    co().exec("update :schema.parametri set zilelucratoare = 0 where luna = " + month);
    const std::string before = AllSums();
    EXPECT_FALSE(ComputeByNotes(dm()).computed);
    EXPECT_EQ(AllSums(), before);
    co().exec("update :schema.parametri set zilelucratoare = 21 where luna = " + month);

    const NoteByTypesResult done = ComputeByNotes(dm());
    ASSERT_TRUE(done.computed);
    EXPECT_EQ(done.noteTypes, 3);
    EXPECT_EQ(dm().db.transactionDepth(), 0);

    const MonthRates rates = ReadMonthRates(dm(), luna, anul);
    std::vector<long long> all;
    for (long long s : pay.sections) all.push_back(s);
    const ContributionResult company = ComputeTransfers(dm(), all);
    const Decimal fund = HandicapFundOwed(company);
    ASSERT_GT(fund, Decimal{}) << "60 average staff and nobody with a handicap";
    for (long long t : {a, b, c}) {
        SCOPED_TRACE(t);
        const ContributionResult r = ComputeNoteType(dm(), t, rates);
        for (const auto& [identificator, oblig] : standard) {
            SCOPED_TRACE(identificator);
            if (identificator == 4 && t == b) {
                EXPECT_EQ(co().count("note_cont", "id_oblig = $1 and id_sectie = $2", {oblig, b}), 0);
                continue;
            }
            std::string expected;
            if (identificator == 5) expected = "111";
            else if (identificator == 14) expected = t == a ? std::to_string(Lei(fund)) : "0";
            else if (t == c) expected = "0";   // no share adds nothing
            else expected = std::to_string(Lei(*StandardNoteAmount(identificator, r)));
            EXPECT_EQ(Suma(oblig, t), expected);
        }
        EXPECT_EQ(Suma(nobody, t), "0") << "a deduction nobody owes";
    }
    // Independently of the engine: the employees' CASS of A is the two persons' CASS at 60 %.
    const std::string cass60 = co().scalar(
        "select sum(round(cass * 0.6))::numeric(20,0)::text from :schema.calcul_stat(0, $1, $2, 0, 0, 1) where idpers in ($3, $4)",
        {luna, anul, p0, p1});
    EXPECT_EQ(Suma(standard.at(3), a), cass60);
    EXPECT_NE(cass60, "0");
    // The gross pay fund of A and B stand as 60 to 40 (each person's line rounded on its own).
    const long long grossA = std::stoll(Suma(standard.at(1), a)), grossB = std::stoll(Suma(standard.at(1), b));
    EXPECT_GT(grossB, 0);
    EXPECT_LE(std::abs(grossA * 2 - grossB * 3), 10) << grossA << " " << grossB;
    // The deduction's lines: its total over the persons with a share, times the share.
    for (long long t : {a, b}) {
        const std::string total = co().scalar(
            "select sumastat::numeric(20,0)::text from :schema.calcul_total_retineri_nota($1, $2, $3) where idspor = $4",
            {luna, anul, t, std::stoll(kind)});
        EXPECT_EQ(Suma(owed, t), total.empty() ? "0" : total);
    }
    // The plain note's lines were not touched.
    EXPECT_EQ(co().scalar("select string_agg(coalesce(suma::text, '-'), ',' order by id) from :schema.note_cont where id_sectie = -1"),
              plainBefore);
    // A second run gives the same amounts.
    const std::string after = AllSums();
    ComputeByNotes(dm());
    EXPECT_EQ(AllSums(), after);
}

// Other sums of persons with a 60 % share: the note type's lines take 60 % of each sum beside 60 %
// of the pay line, scaled once (and the court decision's tax once).
TEST_F(AccountingNote, TheOtherSumsOfAPersonAreInTheNoteTypesLinesAtTheShare)
{
    co().exec("update :schema.parametri set notedefalcate = true where luna = " + month);
    const long long cas = Obligation(2, -1, "C.A.S. angajati"), cass = Obligation(3, -1, "C.A.S.S. angajati"),
                    tax = Obligation(4, -1, "Impozit salarii"), cam = Obligation(13, -1, "C.A.M."),
                    gross = Obligation(1, -1, "Fond salarii brute");
    const long long a = NoteType("P1", "Proiect A"), b = NoteType("P2", "Proiect B");
    for (long long t : {a, b}) Lines(t);
    const long long p0 = pay.people[0], p1 = pay.people[3];
    co().exec("delete from :schema.alte_sume where luna = " + month);
    for (long long p : {p0, p1}) {
        Share(p, a, 60);
        Share(p, b, 40);
    }
    const std::string L = std::to_string(luna), Y = std::to_string(anul);
    co().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + std::to_string(p0) + ", " + L + ", " +
              Y + ", 20, 801), (" + std::to_string(p1) + ", " + L + ", " + Y + ", 10, 1003)");
    const MonthRates rates = ReadMonthRates(dm(), luna, anul);
    const ContributionResult r = ComputeNoteType(dm(), a, rates);
    ASSERT_TRUE(r.computed);
    ASSERT_TRUE(ComputeByNotes(dm()).computed);

    // Independently of the engine: the type's scaled pay lines and each person's sums at 60 %.
    const auto server = [&](const std::string& sql) {
        const std::string v = co().scalar(sql, {luna, anul, a});
        return v.empty() ? Decimal{} : *Decimal::parse(v);
    };
    const std::string lines = " from :schema.calcul_stat_procent($3, $1, $2)";
    const std::string sums = " from (select idpers, sum(suma) as suma, sum(pensie_a) as pensie, sum(sanatate_a) as sanatate, "
                             "sum(impozit) as impozit from :schema.stat_alte_sume($1, $2, -1, -1, 0) where $3 > 0 group by idpers) s";
    EXPECT_EQ(server("select count(*)" + sums), Decimal::fromInt(2));
    EXPECT_GT(server("select min(impozit)" + sums), Decimal{});
    const Decimal cassA = server("select sum(cass)" + lines) + server("select sum(round(sanatate * 0.6))" + sums);
    const Decimal casA = server("select sum(cas)" + lines) + server("select sum(round(pensie * 0.6))" + sums);
    const Decimal taxA = server("select sum(impozit)" + lines) + server("select sum(round(impozit * 0.6))" + sums);
    const Decimal camBaseA = server("select sum(baza_cam)" + lines) + server("select sum(round(suma * 0.6))" + sums);
    EXPECT_EQ(r.bases.cassSalariati, cassA);
    EXPECT_EQ(r.bases.casSalariati, casA);
    EXPECT_EQ(r.bases.impozitSalariati, taxA);
    EXPECT_EQ(r.bases.bazaCam, camBaseA);
    EXPECT_EQ(r.bases.totalBrut, server("select sum(salbrut)" + lines) + server("select sum(round(suma * 0.6))" + sums));
    // the note's lines of the type
    EXPECT_EQ(Suma(cass, a), std::to_string(Lei(cassA)));
    EXPECT_EQ(Suma(cas, a), std::to_string(Lei(casA - r.bases.casMedicale + r.bases.cibsSalariati)));
    EXPECT_EQ(Suma(tax, a), std::to_string(Lei(taxA - r.bases.impozitMedicale)));
    EXPECT_EQ(Suma(cam, a), std::to_string(Lei(AmountAt(camBaseA, rates.procentcam))));
    // the gross less every payer's sick pay (lines 7 and 8 hold that)
    EXPECT_EQ(Suma(gross, a),
              std::to_string(Lei(server("select sum(salbrut - suma_cmu - suma_cmru - suma_cma - suma_cml - suma_cmr)" + lines) +
                                 server("select sum(round(suma * 0.6))" + sums))));
    // A and B together hold each sum whole (60 % and 40 %, each rounded on its own)
    const ContributionResult rb = ComputeNoteType(dm(), b, rates);
    const Decimal whole = server("select sum(suma)" + sums);
    const Decimal linesAB = server("select sum(salbrut)" + lines) +
                            *Decimal::parse(co().scalar("select sum(salbrut) from :schema.calcul_stat_procent($3, $1, $2)",
                                                        {luna, anul, b}));
    const Decimal gained = r.bases.totalBrut + rb.bases.totalBrut - linesAB;
    const Decimal off = gained - whole;
    EXPECT_LE(off < Decimal{} ? -off : off, Decimal::fromInt(2)) << gained.toString() << " of " << whole.toString();
    co().exec("delete from :schema.alte_sume where luna = " + month);
}

TEST_F(AccountingNote, TheDeductionsOfANoteTypeAreEachPersonsAmountTimesTheShare)
{
    const long long whole = NoteType("T", "Toti"), part = NoteType("J", "Jumatate");
    for (long long p : pay.people) {
        Share(p, whole, 100);
        Share(p, part, 50);
    }
    const std::string plain = co().scalar(
        "select string_agg(idspor || '=' || sumastat::numeric(20,0), ',' order by idspor) from "
        ":schema.calcul_total_retineri($1, $2, -2, 0)", {luna, anul});
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(co().scalar("select string_agg(idspor || '=' || sumastat::numeric(20,0), ',' order by idspor) from "
                          ":schema.calcul_total_retineri_nota($1, $2, $3)", {luna, anul, whole}),
              plain) << "everyone at 100 %: the company's totals";
    // Half: each person's amount halved and rounded on its own, never more than a leu per person off.
    const std::string half = co().scalar(
        "select string_agg(idspor || '=' || sumastat::numeric(20,0), ',' order by idspor) from "
        ":schema.calcul_total_retineri_nota($1, $2, $3)", {luna, anul, part});
    EXPECT_NE(half, plain);
    EXPECT_EQ(co().scalar("select count(*) from :schema.calcul_total_retineri_nota($1, $2, $3) h join "
                          ":schema.calcul_total_retineri($1, $2, -2, 0) w using (idspor) where abs(h.sumastat * 2 - w.sumastat) > $4",
                          {luna, anul, part, static_cast<long long>(pay.people.size())}),
              "0");
    EXPECT_EQ(co().scalar("select count(*) from :schema.calcul_total_retineri_nota($1, $2, 999999)", {luna, anul}), "0");
}

TEST_F(AccountingNote, ThePlainNoteWritesTheCompanysLinesAndZeroForADeductionNobodyOwes)
{
    const long long none = std::stoll(co().scalar("insert into :schema.retineri (denumire) values ('NIMENI') returning id"));
    co().exec("update :schema.parametri set notedefalcate = false where luna = " + month);
    const long long gross = Obligation(1, -1, "Fond salarii brute"), nobody = Obligation(-1, none, "Nimeni");
    const long long typed = Obligation(6, -1, "Imputatii");
    Lines(-1);
    co().exec("update :schema.note_cont set suma = 111 where id_oblig = " + std::to_string(nobody));
    co().exec("insert into :schema.note_cont (id_oblig, contd, contc, suma) values (" + std::to_string(typed) +
              ", '421', '4282', 77)");   // added by hand, without a key
    EXPECT_GT(ComputePlainNote(dm()), 0);
    EXPECT_EQ(Suma(nobody, -1), "0");
    EXPECT_NE(Suma(gross, -1), "0");
    const std::vector<NoteRow> rows = ReadNoteRows(dm(), false);
    ASSERT_EQ(rows.size(), 4u) << "the three lines of the company and the one added by hand";
    EXPECT_EQ(rows.back().suma, "77");
    EXPECT_TRUE(ReadNoteRows(dm(), true).empty());
}

// The two files of fixed lines, byte for byte, and note.csv read back by python3's csv module.
TEST(AccountingNoteFiles, BothFilesAreByteForByteTheirLayouts)
{
    std::vector<NoteRow> rows = {
        {-1, "641", "421", "12345", "Fond salarii brute", "", ""},
        {-1, "42100000000001", "4315", "0", "C.A.S. angajati", "", ""},
    };
    EXPECT_EQ(NoteCarBytes(rows), "          641          421        12345\r\n"
                                  "42100000000001         4315            0\r\n");
    EXPECT_EQ(NoteCarBytes({}), "");
    NoteCsvHeader h;
    h.companyCode = "1000";
    h.day = 5;
    h.month = 3;
    h.year = 2021;
    h.luna = 3;
    const std::string header = NoteCsvHeaderLine() + "\r\n";
    EXPECT_EQ(std::count(header.begin(), header.end(), '\''), 66);
    EXPECT_EQ(NoteCsvBytes({}, h), header);
    EXPECT_EQ(NoteCsvBytes(rows, h),
              header +
                  "1000;05032021;HR;05032021;3;RON;;Stat Riradur;Nota salarii;;40;12345;;;641;;1000;4003;;;nota salarii;\r\n"
                  "1000;05032021;HR;05032021;3;RON;;Stat Riradur;Nota salarii;;50;12345;;;421;;1000;4003;;;nota salarii;\r\n"
                  "1000;05032021;HR;05032021;3;RON;;Stat Riradur;Nota salarii;;40;0;;;42100000000001;;1000;4003;;;nota salarii;\r\n"
                  "1000;05032021;HR;05032021;3;RON;;Stat Riradur;Nota salarii;;50;0;;;4315;;1000;4003;;;nota salarii;\r\n");
    // Split: the note type's name (ș ț and an apostrophe) and its code as the cost centre.
    h.split = true;
    rows = {{4, "641", "421", "10", "Fond salarii brute", "Proiectul ș ț 'X' - P9", "P9"}};
    const std::string split = NoteCsvBytes(rows, h);
    EXPECT_EQ(split, header +
                         "1000;05032021;HR;05032021;3;RON;;Stat Riradur Proiectul \xBA \xFE 'X' - P9;Nota salarii;;40;10;;;641;;"
                         "1000;P9;;;nota salarii;\r\n"
                         "1000;05032021;HR;05032021;3;RON;;Stat Riradur Proiectul \xBA \xFE 'X' - P9;Nota salarii;;50;10;;;421;;"
                         "1000;P9;;;nota salarii;\r\n");
    const fs::path folder = TempFolder("files");
    std::string error;
    ASSERT_TRUE(SaveNoteFile(folder.string(), kNoteCsvName, split, error)) << error;
    EXPECT_EQ(Bytes(folder / "note.csv"), split);
    const std::string read = ReadCsv(folder / "note.csv");
    EXPECT_EQ(read.substr(0, 3), "34|") << "33 names and the empty field after the last ;";
    EXPECT_NE(read.find("\n22|1000|05032021|HR|05032021|3|RON||Stat Riradur Proiectul ş ţ 'X' - P9|Nota salarii||40|10|||641||"
                        "1000|P9|||nota salarii|\n"),
              std::string::npos)
        << read;
    // A failed save leaves the old file whole and says why.
    EXPECT_FALSE(SaveNoteFile((folder / "lipsa").string(), kNoteCsvName, "x", error));
    EXPECT_FALSE(error.empty());
    fs::create_directories(folder / "ro");
    std::ofstream(folder / "ro" / "note.csv") << "vechi";
    fs::permissions(folder / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {
        EXPECT_FALSE(SaveNoteFile((folder / "ro").string(), kNoteCsvName, split, error));
        EXPECT_EQ(Bytes(folder / "ro" / "note.csv"), "vechi");
    }
    fs::permissions(folder / "ro", fs::perms::owner_all);
    fs::remove_all(folder);
}

// "Lista viramente" of the pay-run menu: "&Afiseaza nota contabila" computes the note, writes
// notecar.txt into its folder and previews the note grouped by note type; "Export nota
// contabila" writes note.csv into the chosen folder. The PDF of the note has the table's lines
// and totals.
TEST_F(AccountingNote, TheNoteButtonsOfTheContributionsFormShowAndExportTheNote)
{
    co().exec("update :schema.parametri set notedefalcate = true where luna = " + month);
    Obligation(1, -1, "Fond salarii brute");
    Obligation(4, -1, "Impozit salarii");
    const long long a = NoteType("P1", "Proiect ș ț 'A'"), b = NoteType("P2", "Proiect B");
    Lines(a);
    Lines(b);
    for (long long p : pay.people) {
        Share(p, a, 70);
        Share(p, b, 30);
    }
    const fs::path carFolder = TempFolder("car"), csvFolder = TempFolder("csv");
    std::ofstream(fs::path(dm().installationFolder) / "app.ini")
        << rr::test::kDefaultAppIni << "FolderNoteCar=" << carFolder.string() << "\ncodfirma=2000\n";
    TfViramente form(dm(), co().modules().extra_dm());
    rr::payroll::PayRun run(dm(), co().modules().extra_dm(), &co().modules().dmFluturas());
    rr::payroll::TfLichidare menu(dm(), run, {});
    PutBehindPayRunMenu(form, menu);
    rr::preview::TfVeskoPreview preview;
    bool previewShown = false;
    const fs::path pdf = carFolder / "nota.pdf";
    form.preview = [&](rr::preview::Report& report) {
        QTimer::singleShot(0, &preview, [&] {
            rr::test::settle();
            previewShown = preview.isVisible() && report.pageCount() > 0;
            rr::test::screenshot(preview, "TfVeskoPreview-nota-contabila");
            preview.done(0);
        });
        rr::preview::PreviewReport(preview, report);
        report.writePdf(pdf.string());
    };
    std::string codeOffered;
    form.askNoteExport = [&](const std::string& code) -> std::optional<TfViramente::NoteExport> {
        codeOffered = code;
        return TfViramente::NoteExport{code, 5, 3, 2021};
    };
    form.askFolder = [&]() -> std::optional<std::string> { return csvFolder.string(); };
    rr::test::showInFront(menu);
    QTimer::singleShot(0, &form, [&] {
        rr::test::settle();
        EXPECT_TRUE(form.ui()->j3->isEnabled());
        EXPECT_TRUE(form.ui()->JvXPButton8->isEnabled());
        rr::test::screenshot(form, "TfViramente-nota");
        form.ui()->j3->click();
        form.ui()->JvXPButton8->click();
        form.reject();
    });
    emit menu.button("8")->clicked();
    menu.close();
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(previewShown);

    const std::vector<NoteRow> rows = ReadNoteRows(dm(), true);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0].suma, "0") << "computed by the click";
    EXPECT_EQ(Bytes(carFolder / "notecar.txt"), NoteCarBytes(rows));
    EXPECT_EQ(codeOffered, "2000");
    NoteCsvHeader h{"2000", 5, 3, 2021, luna, true};
    EXPECT_EQ(Bytes(csvFolder / "note.csv"), NoteCsvBytes(rows, h));
    const std::string csv = ReadCsv(csvFolder / "note.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);
    EXPECT_NE(csv.find("|Stat Riradur Proiect ş ţ 'A' - P1|Nota salarii||40|" + rows[0].suma + "|||421||1000|P1|"),
              std::string::npos) << csv;

    // The PDF: every line's amount, each note type's total and the note's.
    const std::string text = Shell("pdftotext -layout " + pdf.string() + " -");
    EXPECT_NE(text.find("Nota contabila salarii"), std::string::npos) << text;
    EXPECT_NE(text.find("Proiect ș ț 'A' - P1"), std::string::npos) << text;
    long long total = 0;
    for (long long t : {a, b}) {
        long long typeTotal = 0;
        for (const NoteRow& r : rows)
            if (r.idSectie == t) typeTotal += std::stoll(r.suma);
        total += typeTotal;
        EXPECT_NE(text.find(std::to_string(typeTotal)), std::string::npos) << typeTotal << "\n" << text;
    }
    EXPECT_NE(text.find(std::to_string(total)), std::string::npos) << total << "\n" << text;
    for (const NoteRow& r : rows) EXPECT_NE(text.find(r.suma), std::string::npos) << r.suma;
    fs::remove_all(carFolder);
    fs::remove_all(csvFolder);
}

} // namespace

namespace {

// A visitor sees the note as last computed: nothing is computed or written.
TEST_F(AccountingNote, AVisitorPreviewsTheNoteAsLastComputed)
{
    co().exec("update :schema.parametri set notedefalcate = false where luna = " + month);
    const long long gross = Obligation(1, -1, "Fond salarii brute");
    Lines(-1);
    co().exec("update :schema.note_cont set suma = 7");
    const fs::path carFolder = TempFolder("visitor");
    std::ofstream(fs::path(dm().installationFolder) / "app.ini")
        << rr::test::kDefaultAppIni << "FolderNoteCar=" << carFolder.string() << "\n";
    TfViramente form(dm(), co().modules().extra_dm());
    std::vector<std::string> amounts;
    form.preview = [&](rr::preview::Report& report) {
        report.prepare();
        amounts.push_back(report.dataset()->field("suma").asDecimal().toString());
    };
    const bool guest = dm().guest, administrare = dm().administrare, salarizare = dm().salarizare;
    dm().guest = true;
    dm().administrare = dm().salarizare = false;
    rr::test::runModal(form, [&] {
        form.ui()->j3->click();
        form.reject();
    });
    dm().guest = guest;
    dm().administrare = administrare;
    dm().salarizare = salarizare;
    EXPECT_EQ(amounts, std::vector<std::string>{"7"});
    EXPECT_EQ(Suma(gross, -1), "7");
    EXPECT_EQ(Bytes(carFolder / "notecar.txt"), "          421         4281            7\r\n");
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    fs::remove_all(carFolder);
}

// A month with every kind of amount (sick pay of each payer, maternity, maternal risk, child
// care, a work accident, a death grant, a validated thirteenth salary, a second contract, a
// minimum-wage part-timer, a leaver, tickets, other sums) through the engine and the plain
// note, the standard obligations with their accounts. Each lei of the statement is on one line:
// read from calcul_stat and stat_alte_sume, the note's lines give back the gross, the
// contributions, the tax, the advances, the deductions and the rest to pay; no line is
// negative; the employer's CAS line is the CAS owed; the death grant of this year (2021) is the
// territorial pension house's to pay (OUG 103/2017, from January 2018), so the recovery line
// (4315 = 423) books nothing and the employer's CAS is not lowered by it: the grant the pay line
// still adds to the rest is the employer's own expense (6458 = 423); and a note type holding
// everyone at 100 % books the same lines.
class WholeMonthNote : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        std::ofstream(fs::path(dm().installationFolder) / "app.ini") << rr::test::kDefaultAppIni;
        pay = co().addPayCompany({.sections = 3, .perSection = 9, .everyKind = true});
        luna = dm().lunaCurenta;
        anul = dm().anulCurent;
        co().exec("delete from :schema.obligatii; delete from :schema.note_cont; delete from :schema.note;"
                  "delete from :schema.persoane_note");
        co().exec("update :schema.parametri set notedefalcate = false, nr_mediu = 10 where luna = " + std::to_string(luna) +
                  " and anul = " + std::to_string(anul));
        struct Standard { int identificator; const char* nume; const char* contd; const char* contc; };
        for (const Standard& o : std::vector<Standard>{
                 {1, "Fond salarii brute", "641", "421"},        {2, "C.A.S. angajati", "421", "4315"},
                 {3, "C.A.S.S. angajati", "421", "4316"},        {4, "Impozit salarii", "421", "444"},
                 {19, "Avans", "421", "425"},                    {7, "Medical unitate", "6458", "423"},
                 {8, "Medical din asigurari", "4382", "423"},    {9, "C.A.S. pentru medical", "423", "4315"},
                 {10, "Impozit pentru medical", "423", "444"},   {11, "Contributia unitatii la C.A.S.", "6451", "4315"},
                 {12, "Contributia unitatii la C.A.S.S.", "6453", "4316"}, {13, "C.A.M.", "646", "436"},
                 {14, "Contributia unitatii la Fondul de Handicapati", "635", "447"},
                 {kDeathGrantIdentificator, "Ajutor de deces", "4315", "423"},
                 {kOwnDeathGrantIdentificator, "Ajutor de deces suportat de unitate", "6458", "423"}})
            co().scalar("insert into :schema.obligatii (nume, id_retinere, identificator, contd, contc) values "
                        "($1, -1, $2, $3, $4) returning id",
                        {std::string(o.nume), o.identificator, std::string(o.contd), std::string(o.contc)});
        co().exec("insert into :schema.obligatii (nume, id_retinere, contd, contc) select denumire, id, '421', '4281' "
                  "from :schema.retineri");
    }
    void Lines(long long key)
    {
        co().exec("insert into :schema.note_cont (contd, contc, id_oblig, id_sectie, suma) select contd, contc, id, " +
                  std::to_string(key) + ", 0 from :schema.obligatii order by id");
    }
    // A sum over the month's statement, whole lei.
    long long Statement(const std::string& expression)
    {
        return std::stoll(co().scalar("select coalesce(sum(" + expression + "), 0)::numeric(20,0)::text from "
                                      ":schema.calcul_stat(0, $1, $2, 0, 0, 1)", {luna, anul}));
    }
    long long OtherSums(const std::string& expression)
    {
        return std::stoll(co().scalar("select coalesce(sum(" + expression + "), 0)::numeric(20,0)::text from "
                                      ":schema.stat_alte_sume($1, $2, -1, -1, 0)", {luna, anul}));
    }
    // The lines of one key: by identificator (deduction kinds under -1, summed), and the
    // balance (credit less debit) of each account.
    struct Note {
        std::map<int, long long> line;
        std::map<std::string, long long> balance;
        long long negative = 0, count = 0;
    };
    Note Read(long long key)
    {
        Note n;
        const rr::data::Result r = co().setupDb().execParams(
            "select coalesce(o.identificator, -1), c.contd, c.contc, c.suma::numeric(20,0)::text from " + co().prefix() +
                "note_cont c join " + co().prefix() + "obligatii o on o.id = c.id_oblig where c.id_sectie = $1",
            {key});
        for (int i = 0; i < r.rows(); ++i) {
            const long long v = std::stoll(r.text(i, 3));
            n.line[std::stoi(r.text(i, 0))] += v;
            n.balance[r.text(i, 1)] -= v;
            n.balance[r.text(i, 2)] += v;
            if (v < 0) ++n.negative;
            ++n.count;
        }
        return n;
    }
    rr::test::PayCompany pay;
    int luna = 1, anul = 2021;
};

TEST_F(WholeMonthNote, EachAmountOfTheStatementIsOnOneLineAndNoLineIsNegative)
{
    // The month holds every kind the lines split.
    for (const char* kind : {"suma_cmu", "suma_cmru", "suma_cma", "suma_cml", "suma_cmr", "ajutordeces", "salariul13net",
                             "medicale_fara_impozit", "avans", "retineri", "cas_medicale"})
        ASSERT_GT(Statement(kind), 0) << kind;
    ASSERT_GT(OtherSums("suma"), 0);
    Lines(-1);
    ASSERT_GT(ComputePlainNote(dm()), 0);
    const Note n = Read(-1);
    EXPECT_EQ(n.negative, 0);

    // The gross: the pay less the sick pay, the employer's sick pay, the funds'.
    const long long otherGross = OtherSums("suma");
    EXPECT_EQ(n.line.at(7), Statement("suma_cmu + suma_cmru"));
    EXPECT_EQ(n.line.at(8), Statement("suma_cma + suma_cml + suma_cmr"));
    EXPECT_EQ(n.line.at(1) + n.line.at(7) + n.line.at(8), Statement("salbrut") + otherGross);
    // The employees' contributions and the tax, the parts on sick pay included.
    EXPECT_EQ(n.line.at(9), Statement("cas_medicale"));
    EXPECT_EQ(n.line.at(2) + n.line.at(9), Statement("cas") + OtherSums("pensie_a"));
    EXPECT_EQ(n.line.at(3), Statement("cass") + OtherSums("sanatate_a"));
    EXPECT_EQ(n.line.at(4) + n.line.at(10), Statement("impozit") + OtherSums("impozit"));
    EXPECT_GT(n.line.at(10), 0);
    EXPECT_EQ(Statement("somaj") + OtherSums("somaj_a"), 0) << "no line holds the employee's unemployment contribution";
    // What was paid before the pay, the deductions withheld, the death grant.
    EXPECT_EQ(n.line.at(19), Statement("avans + avansco + avanscoluni + primaneta"));
    EXPECT_EQ(n.line.at(-1), Statement("retineri"));
    EXPECT_EQ(n.line.at(kDeathGrantIdentificator), 0) << "the pension house pays the grant from 2018";
    EXPECT_EQ(n.line.at(kOwnDeathGrantIdentificator), Statement("ajutordeces")) << "one paid with the pay is the employer's";
    // The employer's CAS before the grant: of normal conditions (0 % from 2018) and the part of
    // the employee's CAS on the minimum base.
    const std::string rates = co().scalar("select procentcasangajator::numeric(10,2)::text from :schema.parametri "
                                          "where luna = $1 and anul = $2", {luna, anul});
    ASSERT_EQ(rates, "0.00");
    EXPECT_EQ(n.line.at(11), Statement("cas_angajator"));
    // The persons' accounts, 421 and 423, hold what is still to be paid: the rest (the death
    // grant paid with it among it), the thirteenth salary's net paid apart, the other sums' net.
    EXPECT_EQ(n.balance.at("421") + n.balance.at("423"),
              Statement("restplata") + Statement("salariul13net") + OtherSums("restplata"));
    EXPECT_EQ(n.balance.at("421") + n.balance.at("423") + n.line.at(19) + n.line.at(-1) - n.line.at(kOwnDeathGrantIdentificator),
              Statement("salnet") + OtherSums("restplata"));
    // The social insurance's account: the CAS withheld and owed, not lowered by the grant.
    EXPECT_EQ(n.balance.at("4315"), Statement("cas") + OtherSums("pensie_a") + n.line.at(11));

    // A note type holding everyone at 100 %: the same lines.
    co().exec("update :schema.parametri set notedefalcate = true where luna = " + std::to_string(luna) + " and anul = " +
              std::to_string(anul));
    const long long all = std::stoll(co().scalar("insert into :schema.note (cod, denumire) values ('T', 'Toti') returning id"));
    co().exec("insert into :schema.persoane_note (idpers, idnota, procent, baza) select id, " + std::to_string(all) +
              ", 100, false from :schema.personal");
    Lines(all);
    ASSERT_TRUE(ComputeByNotes(dm()).computed);
    const Note t = Read(all);
    EXPECT_EQ(t.count, n.count);
    EXPECT_EQ(t.line, n.line);
}

} // namespace
