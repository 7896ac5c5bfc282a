// The outputs of a contributions run besides the list: the cumulation file viramente.dbf (its
// one record read back by an independent reader, python3-dbfread, the template untouched, the
// folder's old files replaced) and the amounts of the accounting note's lines (note_cont).
#include "contributions/CumulationFile.h"
#include "contributions/NoteLines.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"
#include "support/DbfReadBack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using rr::Decimal;
using namespace rr::contributions;
namespace fs = std::filesystem;

rr::test::OpenCompany& company()
{
    static rr::test::OpenCompany c("cumulation");
    return c;
}

long long Lei(Decimal v) { return v.round(0).raw() / Decimal::kOne; }

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records of a dBASE file as python3-dbfread reads them: one map of field to text per record.
std::vector<std::map<std::string, std::string>> ReadDbf(const fs::path& file) { return rr::test::ReadDbfFile(file).records; }

class ContributionOutputs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        company().reset();
        pay = company().addPayCompany({.sections = 2, .perSection = 5});
        // Sick pay on a pay line, so the medical figures are not all 0.
        company().exec("update :schema.salarizare set suma_cmu = 300, suma_cma = 700 where idpers = " +
                       std::to_string(pay.people[0]) + " and luna = " + std::to_string(company().dm().lunaCurenta) +
                       " and anul = " + std::to_string(company().dm().anulCurent));
        // Amounts on the cards (the card fill belongs to the bank part).
        company().exec("update :schema.conturilabanci set sumalichidare = 1000.5 + idpers % 3, sumaavans = 200,"
                       " sumaprima = 50.25, sumasal13 = 10 where luna = " + std::to_string(company().dm().lunaCurenta) +
                       " and anul = " + std::to_string(company().dm().anulCurent));
    }
    void SetUp() override { dialogs.clear(); }
    void TearDown() override
    {
        company().dm().guest = false;
        company().dm().administrare = administrare;
    }
    bool administrare = company().dm().administrare;
    rr::data::Tdm& dm() { return company().dm(); }
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
    static rr::test::PayCompany pay;
};
rr::test::PayCompany ContributionOutputs::pay;

// The record a run must give, field by field, in whole lei.
std::map<std::string, std::string> Expected(const ContributionResult& r, const CardSums& c)
{
    const auto& b = r.bases;
    const auto& a = r.amounts;
    const std::map<std::string, Decimal> v = {
        {"SAL_INCADR", b.totalIncadrare}, {"ODIHNA", b.totalOdihna}, {"CMU", b.totalMedicalUnitate},
        {"CMA", b.totalMedicalAsigurari}, {"PRIME", b.totalPrime}, {"SPORURI", b.totalSporuri},
        {"ALTE_DR", b.totalBrut - b.totalPrime - b.totalOdihna - b.totalMedicalUnitate - b.totalMedicalAsigurari -
                        b.totalSporuri - b.totalPlataOra - b.totalCumul - b.totalIncadrare},
        {"PLO", b.totalPlataOra}, {"CUMUL", b.totalCumul}, {"BAZASOMAJ1", b.bazaSomajA}, {"BAZASOMAJ2", b.bazaSomajB},
        {"BAZAGAR", b.bazaGarantare}, {"BAZACAS1", b.bazaCas[0]}, {"BAZACAS2", b.bazaCas[1]}, {"BAZACAS3", b.bazaCas[2]},
        {"PLUSBAZA1", b.plusBazaCas[0]}, {"PLUSBAZA2", b.plusBazaCas[1]}, {"PLUSBAZA3", b.plusBazaCas[2]},
        {"BAZASANATA", b.bazaSanatate}, {"BAZAFAMBP", b.bazaFambp}, {"SUMACMR", b.sumaCmrTotal},
        {"SUMACMRU", b.sumaCmruTotal}, {"BAZACCI", b.bazaCci}, {"PRESTATII", b.prestatiiCci},
        {"BAZAHANDIC", r.rates.farahandicapati ? Decimal{} : a.sumaHandicap}, {"BAZAITM", b.bazaItm},
        {"SOM_ANG", b.somajSalariati + b.somajColaboratori}, {"CAS_ANG", b.casSalariati + b.cibsSalariati},
        {"SAN_ANG", b.cassSalariati}, {"IMP_ANG", b.impozitSalariati}, {"CAS_COL", b.casColaboratori},
        {"SAN_COL", b.cassColaboratori}, {"IMP_COL", b.impozitColaboratori}, {"CARD_LICH", c.lichidare},
        {"CARD_PRIMA", c.prima}, {"CARD_AVANS", c.avans}, {"CARD_S13", c.sal13},
    };
    std::map<std::string, std::string> out = {{"id", ""}};
    for (const auto& [k, d] : v) out[k] = std::to_string(Lei(d));
    return out;
}

TEST_F(ContributionOutputs, TheCumulationFileHoldsTheRunsFiguresAndReplacesTheFoldersFiles)
{
    // The template as the build installs it, next to the program in data/.
    const fs::path installed = fs::path(RIRADUR_BINARY_DIR) / "dist" / "data" / "viramente.dbf";
    ASSERT_TRUE(fs::exists(installed)) << "the template is installed with the other data files";
    const fs::path templ = fs::path(company().folder()) / "data" / "viramente.dbf";
    fs::create_directories(templ.parent_path());
    fs::copy_file(installed, templ, fs::copy_options::overwrite_existing);
    const std::string templateBytes = Bytes(templ);
    rr::data::Textra_dm& x = company().modules().extra_dm();
    ASSERT_EQ(x.tViramente.templatePath, templ.string());

    const ContributionResult all = ComputeTransfers(dm(), pay.sections);
    ASSERT_TRUE(all.computed) << all.message;
    const CardSums cards = ReadCardSums(dm(), pay.sections);
    ASSERT_GT(all.bases.totalBrut, Decimal{});
    ASSERT_GT(cards.lichidare, Decimal{});

    const fs::path folder = fs::temp_directory_path() / ("rr-cumulare-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteCumulationRecord(x, all, cards);
    ASSERT_TRUE(SaveCumulationFile(x, folder.string() + "/"));   // a trailing separator is not doubled
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Salvare incheiata cu succes!"});
    auto records = ReadDbf(folder / "viramente.dbf");
    ASSERT_EQ(records.size(), 1u);
    const auto expected = Expected(all, cards);
    EXPECT_EQ(records[0], expected);
    EXPECT_NE(records[0]["IMP_ANG"], "0");
    // the salary for the time worked is the engine's own, not folded into the other rights
    EXPECT_NE(records[0]["SAL_INCADR"], "0");
    EXPECT_NE(records[0]["CAS_ANG"], "0");
    // the sick pay the employer bears, work accidents' first days included: the 300 lei of the
    // pay line and the certificates'
    EXPECT_EQ(records[0]["CMU"], company().scalar("select round(sum(suma_cmu + suma_cmru)) from "
                                                  ":schema.calcul_stat(0, $1, $2, 0, 0, 1)",
                                                  {dm().lunaCurenta, dm().anulCurent}));
    // Against the pay statement: the tax withheld, and the nine parts of the gross adding up to it.
    const std::string centr = " from :schema.calcul_centralizator($1, $2, false, 0)";
    const std::vector<rr::data::Value> month = {dm().lunaCurenta, dm().anulCurent};
    // with the tax of the other sums of the month (court decisions here), paid apart
    const std::string sums = " from :schema.stat_alte_sume($1, $2, -1, -1, 0)";
    ASSERT_NE(company().scalar("select count(*)" + sums, month), "0");
    EXPECT_EQ(records[0]["IMP_ANG"],
              company().scalar("select round((select sum(impozit)" + centr + ") + coalesce((select sum(impozit)" + sums +
                               "), 0))", month));
    // the gross with the other sums' (in the other rights)
    long long parts = 0;
    for (const char* f : {"SAL_INCADR", "ODIHNA", "CMU", "CMA", "PRIME", "SPORURI", "ALTE_DR", "PLO", "CUMUL"})
        parts += std::stoll(records[0][f]);
    const long long gross = std::stoll(company().scalar(
        "select round((select sum(salbrut)" + centr + ") + coalesce((select sum(suma)" + sums + "), 0))", month));
    EXPECT_LE(std::abs(parts - gross), 4) << parts << " " << gross;
    EXPECT_EQ(Bytes(templ), templateBytes) << "the template is never written";
    EXPECT_EQ(Bytes(installed), templateBytes);

    // A second save, of one section only, replaces the file; the folder's ret_v.dbf goes too.
    std::ofstream(folder / "ret_v.dbf") << "old";
    const ContributionResult one = ComputeTransfers(dm(), {pay.sections[1]});
    const CardSums oneCards = ReadCardSums(dm(), {pay.sections[1]});
    ASSERT_NE(Lei(one.bases.totalBrut), Lei(all.bases.totalBrut));
    WriteCumulationRecord(x, one, oneCards);
    ASSERT_TRUE(SaveCumulationFile(x, folder.string()));
    EXPECT_FALSE(fs::exists(folder / "ret_v.dbf"));
    records = ReadDbf(folder / "viramente.dbf");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], Expected(one, oneCards));
    // The card sums of that section's persons only.
    const std::string lich = company().scalar(
        "select round(sum(c.sumalichidare)) from :schema.conturilabanci c join :schema.personal p on p.id = c.idpers"
        " where c.luna = $1 and c.anul = $2 and p.idsectie = $3",
        {dm().lunaCurenta, dm().anulCurent, pay.sections[1]});
    EXPECT_EQ(records[0]["CARD_LICH"], lich);
    EXPECT_NE(records[0]["CARD_LICH"], Expected(all, cards)["CARD_LICH"]);
    EXPECT_EQ(ReadDbf(x.tViramente.path()), records) << "the working copy holds the last record only";

    // A file that cannot be deleted: the message, nothing copied.
    fs::remove(folder / "viramente.dbf");
    fs::create_directories(folder / "viramente.dbf" / "busy");
    dialogs.clear();
    EXPECT_FALSE(SaveCumulationFile(x, folder.string()));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_EQ(dialogs.shown()[0].text, "Eroare la salvarea viramentelor !!!");
    EXPECT_EQ(dialogs.shown()[0].caption, "Eroare");
    EXPECT_TRUE(fs::is_directory(folder / "viramente.dbf"));
    // A folder that does not exist: the copy fails, no success message.
    dialogs.clear();
    EXPECT_THROW(SaveCumulationFile(x, (folder / "none").string()), fs::filesystem_error);
    EXPECT_TRUE(dialogs.texts().empty());
    fs::remove_all(folder);
    EXPECT_EQ(Bytes(templ), templateBytes);
}

// Two users of one installation whose folder they may not write: each fills and saves a
// working copy of his own, in his own data folder; neither sees the other's record.
TEST_F(ContributionOutputs, TwoUsersOfOneReadOnlyInstallationKeepTheirOwnWorkingCopies)
{
    const fs::path installed = fs::path(RIRADUR_BINARY_DIR) / "dist" / "data" / "viramente.dbf";
    const fs::path install = fs::path(company().folder());
    fs::create_directories(install / "data");
    fs::copy_file(installed, install / "data" / "viramente.dbf", fs::copy_options::overwrite_existing);
    fs::remove_all(install / "lucru");
    const fs::path root = fs::temp_directory_path() / ("rr-two-users-" + std::to_string(::getpid()));
    fs::remove_all(root);
    struct User {
        fs::path home, out;
        std::unique_ptr<rr::data::Textra_dm> extra;
    } users[2];
    const char* before = std::getenv("RIRADUR_USER_DIR");
    const std::string keep = before ? before : "";
    const auto perms = fs::status(install).permissions();
    fs::permissions(install, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(install / "data", fs::perms::owner_read | fs::perms::owner_exec);
    for (int u = 0; u < 2; ++u) {
        users[u].home = root / ("user" + std::to_string(u));
        users[u].out = root / ("out" + std::to_string(u));
        fs::create_directories(users[u].out);
        ::setenv("RIRADUR_USER_DIR", users[u].home.c_str(), 1);
        users[u].extra = std::make_unique<rr::data::Textra_dm>(dm());
    }
    ::setenv("RIRADUR_USER_DIR", keep.c_str(), 1);
    const ContributionResult all = ComputeTransfers(dm(), pay.sections);
    const ContributionResult one = ComputeTransfers(dm(), {pay.sections[1]});
    const CardSums allCards = ReadCardSums(dm(), pay.sections), oneCards = ReadCardSums(dm(), {pay.sections[1]});
    // Both write before either saves, as two workstations at once would.
    WriteCumulationRecord(*users[0].extra, all, allCards);
    WriteCumulationRecord(*users[1].extra, one, oneCards);
    EXPECT_TRUE(SaveCumulationFile(*users[0].extra, users[0].out.string()));
    EXPECT_TRUE(SaveCumulationFile(*users[1].extra, users[1].out.string()));
    fs::permissions(install / "data", perms);
    fs::permissions(install, perms);
    EXPECT_EQ(ReadDbf(users[0].out / "viramente.dbf"), (std::vector{Expected(all, allCards)}));
    EXPECT_EQ(ReadDbf(users[1].out / "viramente.dbf"), (std::vector{Expected(one, oneCards)}));
    for (int u = 0; u < 2; ++u)
        EXPECT_EQ(users[u].extra->tViramente.path(), (users[u].home / "lucru" / "viramente.dbf").string());
    EXPECT_FALSE(fs::exists(install / "lucru")) << "nothing is written into the installation";
    EXPECT_EQ(Bytes(install / "data" / "viramente.dbf"), Bytes(installed));
    for (auto& u : users) u.extra.reset();
    fs::remove_all(root);
}

class NoteLines : public ContributionOutputs {
protected:
    // An obligation and, unless lineSum is empty, its note line of the whole company.
    long long Obligation(int identificator, long long idRetinere, const std::string& lineSum = "111")
    {
        const long long id = std::stoll(company().scalar(
            "insert into :schema.obligatii (identificator, id_retinere, nume) values ($1, $2, 'o') returning id",
            {identificator, idRetinere}));
        if (!lineSum.empty())
            company().exec("insert into :schema.note_cont (id_oblig, id_sectie, suma) values (" + std::to_string(id) +
                           ", -1, " + lineSum + ")");
        return id;
    }
    std::string Suma(long long obligation, int section = -1)
    {
        return company().scalar("select suma from :schema.note_cont where id_oblig = $1 and id_sectie = $2",
                                {obligation, section});
    }
    std::string AllSums()
    {
        return company().scalar("select string_agg(coalesce(suma::text, 'null'), ',' order by id) from :schema.note_cont");
    }
};

TEST_F(NoteLines, EachObligationsLineGetsItsAmountInOneTransaction)
{
    company().exec("delete from :schema.note_cont; delete from :schema.obligatii");
    const std::string kind = company().scalar(
        "select idspor from :schema.calcul_total_retineri($1, $2, -2, 0) where sumastat > 0 order by idspor limit 1",
        {dm().lunaCurenta, dm().anulCurent});
    ASSERT_FALSE(kind.empty());
    const Decimal kindTotal = *Decimal::parse(company().scalar(
        "select sumastat from :schema.calcul_total_retineri($1, $2, -2, 0) where idspor = $3",
        {dm().lunaCurenta, dm().anulCurent, std::stoll(kind)}));

    const ContributionResult r = ComputeTransfers(dm(), pay.sections);
    ASSERT_TRUE(r.computed);
    const auto& b = r.bases;
    const auto& a = r.amounts;
    struct Line {
        int identificator;
        long long idRetinere;
        Decimal expected;
        long long id = 0;
    };
    std::vector<Line> lines = {
        {1, -1, b.totalBrut - b.totalMedicalUnitate - b.totalMedicalAsigurari},
        {2, -1, b.casSalariati + b.casColaboratori + b.cibsSalariati - b.casMedicale},
        {4, -1, b.impozitSalariati + b.impozitColaboratori - b.impozitMedicale},
        {13, -1, a.sumaCam + a.sumaCamConstructii},
        {19, -1, b.platiAnticipate},
        {0, std::stoll(kind), kindTotal},
        {5, -1, Decimal::fromInt(111)},   // "Popriri" keeps its amount
    };
    for (Line& l : lines) l.id = Obligation(l.identificator, l.idRetinere);
    const long long withoutLine = Obligation(3, -1, "");
    const long long unknownKind = Obligation(0, 999999);
    // The line of a note type stays as it is.
    company().exec("insert into :schema.note_cont (id_oblig, id_sectie, suma) values (" + std::to_string(lines[0].id) +
                   ", 7, 55)");
    for (const Line& l : lines) ASSERT_NE(l.expected, Decimal{}) << l.identificator;

    // A visitor writes nothing; nor does a month whose note is split by note types.
    const std::string before = AllSums();
    dm().guest = true;
    dm().administrare = false;
    EXPECT_EQ(WriteNoteLines(dm(), r), 0);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    dm().guest = false;
    dm().administrare = administrare;
    ContributionResult split = r;
    split.rates.notedefalcate = true;
    EXPECT_EQ(WriteNoteLines(dm(), split), 0);
    EXPECT_EQ(AllSums(), before);

    // A fault on the server half-way (the advances' line): every line keeps what it had.
    company().exec("create function :schema.note_fault() returns trigger language plpgsql as $$ begin "
                   "if new.id_oblig = " + std::to_string(lines[4].id) + " then raise exception 'note fault'; end if; "
                   "return new; end $$; create trigger note_fault before update on :schema.note_cont "
                   "for each row execute function :schema.note_fault()");
    EXPECT_ANY_THROW(WriteNoteLines(dm(), r));
    company().exec("drop trigger note_fault on :schema.note_cont; drop function :schema.note_fault()");
    EXPECT_EQ(AllSums(), before);

    EXPECT_EQ(WriteNoteLines(dm(), r), 7);
    for (const Line& l : lines)
        EXPECT_EQ(*Decimal::parse(Suma(l.id)), Decimal::fromInt(Lei(l.expected))) << l.identificator << "/" << l.idRetinere;
    EXPECT_EQ(Suma(lines[0].id, 7), "55");
    EXPECT_EQ(company().count("note_cont", "id_oblig = $1", {withoutLine}), 0);
    EXPECT_EQ(Suma(unknownKind), "0") << "a deduction nobody owes this month";
    // The handicap fund's line, and none when the month has the fund switched off.
    const long long handicap = Obligation(14, -1);
    ContributionResult fund = r;
    fund.amounts.sumaHandicap = Decimal::fromInt(4160);
    for (const bool off : {false, true}) {
        fund.rates.farahandicapati = off;
        EXPECT_EQ(WriteNoteLines(dm(), fund), 8);
        EXPECT_EQ(Suma(handicap), off ? "0" : "4160");
    }
    company().exec("delete from :schema.note_cont where id_oblig = " + std::to_string(handicap));
    // A second run gives the same amounts: nothing accumulates.
    const std::string after = AllSums();
    EXPECT_EQ(WriteNoteLines(dm(), ComputeTransfers(dm(), pay.sections)), 7);
    EXPECT_EQ(AllSums(), after);
}

} // namespace
