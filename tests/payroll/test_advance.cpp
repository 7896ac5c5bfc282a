// The salary advance over the shared pay company: the rule of the amount from the hours, the
// single entry's save of the pay line with its card part (one transaction, the account chosen),
// "Ore avans" over chosen persons (all or nothing), the visitor refused, and the rows and totals
// the advance print commands hand to the preview against queries of their own.

#include "payroll/Advance.h"
#include "payroll/AdvanceRun.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "ground/Decimal.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <filesystem>
#include <map>
#include <unistd.h>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::payroll;
using rr::Decimal;
using rr::data::Value;

namespace {

Decimal D(const char* text) { return *Decimal::parse(text); }

// ---------------------------------------------------------------- the rule

struct RuleCase {
    const char* hours;
    const char* rate;
    const char* percent;
    long long D, N, A;
    std::optional<long long> amount;
};

TEST(AdvanceRule, AmountFromHours)
{
    const RuleCase cases[] = {
        {"60", "3000", "40", 21, 8, 11, 820},          // B 1200, 60 x 1200 / 88 = 818.18 -> 818 -> 820
        {"168", "3000", "40", 21, 8, 11, std::nullopt}, // the month's norm: left as it was
        {"169", "3000", "40", 21, 8, 11, std::nullopt},
        {"0", "3000", "40", 21, 8, 11, std::nullopt},   // no hours
        {"-4", "3000", "40", 21, 8, 11, std::nullopt},
        {"60", "3000", "40", 0, 8, 11, std::nullopt},   // no working days: nothing computed
        {"40", "2500", "50", 21, 8, 10, 630},           // 625 exactly: a half goes up
        {"40", "2480", "50", 21, 8, 10, 620},           // 620
        {"41", "2500", "50", 21, 8, 10, 640},           // 640.625 -> 640
        {"60", "3000.49", "40", 21, 8, 11, 820},        // T rounded to 3000 first
        {"60", "3333", "40", 21, 8, 0, 1330},           // N x A = 0: B = 1333.2 truncated, to tens
        {"60", "3338", "40", 21, 8, 0, 1340},           // 1335.2 -> 1335 -> 1340
        {"80", "4000", "37.5", 21, 8, 10, 1500},        // a fractional percent
        {"8", "4000", "37.5", 21, 4, 11, 270},          // 8 x 1500 / 44 = 272.7 -> 272 -> 270
    };
    for (const RuleCase& c : cases) {
        AdvanceInputs in{D(c.hours), D(c.rate), D(c.percent), c.D, c.N, c.A};
        EXPECT_EQ(AdvanceFromHours(in), c.amount) << c.hours << " h, T " << c.rate << ", P " << c.percent << ", D "
                                                  << c.D << ", N " << c.N << ", A " << c.A;
    }
}

// ---------------------------------------------------------------- over the company

class AdvanceTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        administrare = dm().administrare;
        pay = co().addPayCompany();
        co().exec("update :schema.parametri set zilelucratoare = 21, zileavans = 11, statavansinzero = false");
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        dm().tSalarizare.close();
        dm().tSalarizare.open();
    }
    void TearDown() override
    {
        dm().guest = false;
        dm().administrare = administrare;
        dm().settings = {};
        co().exec("drop function if exists :schema.advance_fault() cascade");
        CompanyWindowTest::TearDown();
    }

    std::string payValue(long long idpers, const std::string& column)
    {
        return co().scalar("select " + column + "::text from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                           {idpers, dm().lunaCurenta, dm().anulCurent});
    }
    // The pay lines of the month as text, to compare before and after.
    std::string payLines()
    {
        return co().scalar("select string_agg(idpers || ':' || coalesce(oreavans,0) || '/' || coalesce(avans,0) || '/' || "
                           "coalesce(nrtichete_avans,0) || '/' || coalesce(cardavans,0), ',' order by idpers) from "
                           ":schema.salarizare where luna = $1 and anul = $2",
                           {dm().lunaCurenta, dm().anulCurent});
    }
    std::string accounts()
    {
        return co().scalar("select string_agg(id || ':' || coalesce(sumaavans,0), ',' order by id) from "
                           ":schema.conturilabanci");
    }
    // The person's pay line current in tSalarizare and in edit, tPersonal on the person.
    void editLine(long long idpers)
    {
        ASSERT_TRUE(dm().tPersonal.locate("id", {idpers}));
        ASSERT_TRUE(dm().tSalarizare.locate("idpers;luna;anul", {idpers, dm().lunaCurenta, dm().anulCurent}));
        dm().tSalarizare.edit();
    }
    // A fault raised by the server when a row of `table` is written for the person.
    void faultOn(const std::string& table, long long idpers)
    {
        co().exec("create function :schema.advance_fault() returns trigger language plpgsql as $$ begin "
                  "if new.idpers = " + std::to_string(idpers) + " then raise exception 'advance fault'; end if; "
                  "return new; end $$; create trigger advance_fault before update on :schema." + table +
                  " for each row execute function :schema.advance_fault()");
    }

    rr::test::PayCompany pay;
    bool administrare = false;
};

// A person with one account in BANCA UNU (place 2 of the fixture) and one without any (place 4).
TEST_F(AdvanceTest, SaveWritesThePayLineAndTheCardPartTogether)
{
    const long long withAccount = pay.people[1], without = pay.people[3];
    AdvanceEntry entry(dm());

    editLine(withAccount);
    dm().tSalarizare.field("oreavans") = Value(60);
    dm().tSalarizare.field("avans") = Value(700);
    ASSERT_TRUE(entry.ApplyCardDefault());
    EXPECT_EQ(dm().tSalarizare.field("cardavans").asLargeInt(), 700);
    ASSERT_TRUE(entry.Save());
    EXPECT_EQ(payValue(withAccount, "avans"), "700");
    EXPECT_EQ(payValue(withAccount, "cardavans"), "700");
    EXPECT_EQ(co().scalar("select sumaavans::text from :schema.conturilabanci where idpers = $1", {withAccount}), "700");
    EXPECT_EQ(co().scalar("select count(*) from :schema.log where acces = 'avans' and tip = 'update'"), "1");

    editLine(without);
    dm().tSalarizare.field("avans") = Value(500);
    dm().tSalarizare.field("cardavans") = Value(0);
    EXPECT_FALSE(entry.ApplyCardDefault());
    ASSERT_TRUE(entry.Save());
    EXPECT_EQ(payValue(without, "avans"), "500");
    EXPECT_EQ(co().count("conturilabanci", "idpers = $1", {without}), 0);
}

TEST_F(AdvanceTest, CardPartGoesToTheAccountOfTheLowestBank)
{
    const long long who = pay.people[0];   // place 1: an account in BANCA DOI
    // A second account in BANCA UNU (lower id) and one without a bank.
    co().exec("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, sumaavans) values (" +
              std::to_string(who) + ", " + std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) +
              ", null, 9), (" + std::to_string(who) + ", " + std::to_string(dm().lunaCurenta) + ", " +
              std::to_string(dm().anulCurent) + ", " + std::to_string(pay.banks[0]) + ", 0)");
    const long long chosen = *AdvanceCardAccount(dm(), who);
    EXPECT_EQ(co().scalar("select idbanca::text from :schema.conturilabanci where id = $1", {chosen}),
              std::to_string(pay.banks[0]));
    editLine(who);
    dm().tSalarizare.field("avans") = Value(900);
    dm().tSalarizare.field("cardavans") = Value(900);
    ASSERT_TRUE(AdvanceEntry(dm()).Save());
    EXPECT_EQ(co().scalar("select string_agg(coalesce(idbanca::text,'-') || '=' || coalesce(sumaavans,0), ',' order by "
                          "idbanca nulls last) from :schema.conturilabanci where idpers = $1",
                          {who}),
              std::to_string(pay.banks[0]) + "=900," + std::to_string(pay.banks[1]) + "=0,-=9");
}

TEST_F(AdvanceTest, FailedAccountWriteKeepsNeitherAndLeavesTheLineInEdit)
{
    const long long who = pay.people[1];
    const std::string lines = payLines(), before = accounts();
    faultOn("conturilabanci", who);
    editLine(who);
    dm().tSalarizare.field("avans") = Value(640);
    dm().tSalarizare.field("cardavans") = Value(640);
    EXPECT_THROW(AdvanceEntry(dm()).Save(), std::exception);
    EXPECT_EQ(payLines(), lines);
    EXPECT_EQ(accounts(), before);
    ASSERT_TRUE(dm().tSalarizare.isEditing());
    EXPECT_EQ(dm().tSalarizare.field("avans").asLargeInt(), 640);
    dm().tSalarizare.cancel();
}

TEST_F(AdvanceTest, HoursForChosenPersonsFollowTheRule)
{
    const std::vector<long long> chosen = {pay.people[0], pay.people[1], pay.people[6]};
    co().exec("update :schema.salarizare set avans = 111, nrtichete_avans = 3");
    HoursForPersons v{D("60"), 0, D("40")};
    EXPECT_EQ(ApplyAdvanceHours(dm(), chosen, v), 3);
    for (long long id : chosen) {
        const Decimal rate = D(payValue(id, "tarifar").c_str());
        const long long n = std::stoll(co().scalar("select orepezi::int::text from :schema.personal where id = $1", {id}));
        const auto expected = AdvanceFromHours({D("60"), rate, D("40"), 21, n, 11});
        EXPECT_EQ(payValue(id, "oreavans"), "60");
        EXPECT_EQ(payValue(id, "avans"), expected ? std::to_string(*expected) : std::string("111")) << id;
        EXPECT_EQ(payValue(id, "nrtichete_avans"), "3");   // tickets 0: left as they were
    }
    EXPECT_EQ(payValue(pay.people[2], "oreavans"), "0");   // not chosen
    EXPECT_EQ(payValue(pay.people[2], "avans"), "111");

    // With tickets, also for hours at the month's norm (the amount then stays).
    HoursForPersons full{D("168"), 2, D("40")};
    ApplyAdvanceHours(dm(), {pay.people[1]}, full);
    EXPECT_EQ(payValue(pay.people[1], "nrtichete_avans"), "2");
    EXPECT_EQ(payValue(pay.people[1], "oreavans"), "168");
    EXPECT_EQ(payValue(pay.people[1], "cardavans"), "0");
}

TEST_F(AdvanceTest, HoursWriteNothingWithoutWorkingDays)
{
    co().exec("update :schema.parametri set zilelucratoare = 0");
    const std::string lines = payLines();
    EXPECT_EQ(ApplyAdvanceHours(dm(), {pay.people[0], pay.people[1]}, {D("60"), 2, D("40")}), 0);
    EXPECT_EQ(payLines(), lines);
}

TEST_F(AdvanceTest, FailureMidSectionLeavesEveryAdvanceAsItWas)
{
    const std::vector<long long> section(pay.people.begin(), pay.people.begin() + 4);
    const std::string lines = payLines();
    faultOn("salarizare", section[2]);
    EXPECT_THROW(ApplyAdvanceHours(dm(), section, {D("60"), 2, D("40")}), std::exception);
    EXPECT_EQ(payLines(), lines);
}

TEST_F(AdvanceTest, VisitorIsRefusedEveryWrite)
{
    dm().guest = true;
    dm().administrare = false;
    const std::string lines = payLines();
    EXPECT_EQ(ApplyAdvanceHours(dm(), {pay.people[0]}, {D("60"), 2, D("40")}), 0);
    editLine(pay.people[1]);
    dm().tSalarizare.field("avans") = Value(300);
    EXPECT_FALSE(AdvanceEntry(dm()).Save());
    EXPECT_FALSE(dm().tSalarizare.isEditing());
    EXPECT_EQ(payLines(), lines);
    const auto texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
}

// ---------------------------------------------------------------- the print commands

struct Shown {
    std::string form;
    int rows = 0;
    std::vector<std::string> names;
    std::map<std::string, Decimal> sums;
    std::map<std::string, std::string> labels;
    std::map<std::string, bool> visible;
};

class AdvanceRunTest : public AdvanceTest {
protected:
    void SetUp() override
    {
        AdvanceTest::SetUp();
        run = std::make_unique<AdvanceRun>(dm(), co().modules().extra_dm());
        run->preview = [this](rr::preview::Report& r) {
            Shown s;
            s.form = r.name();
            r.prepare();   // the forms name their columns and headings as they lay out
            rr::data::Dataset* ds = r.dataset();
            s.rows = ds->recordCount();
            for (ds->first(); !ds->eof(); ds->next()) {
                if (ds->hasField("nume")) s.names.push_back(ds->field("nume").asString());
                for (const auto& f : ds->fieldDefs())
                    if (f.name != "nr" && f.name.find("id") == std::string::npos)
                        if (auto d = Decimal::parse(ds->field(f.name).asString())) s.sums[f.name] += *d;
            }
            for (rr::preview::Element* e : r.labels()) s.labels[e->name] = e->text;
            for (const char* n : {"Datal", "l_tarifar", "d_tarifar", "s_tarifar", "e1", "e2", "e3", "e4", "t1", "t3"})
                if (rr::preview::Element* e = r.findElement(n)) s.visible[n] = e->visible;
            if (!pdf.empty()) {
                r.writePdf(pdf);
                pdfText = rr::test::pdfText(pdf);
            }
            shown.push_back(std::move(s));
            return 1;
        };
        run->prompts.sections = [this] { return std::optional<std::vector<long long>>(ticked); };
        run->prompts.payment = [this] { return std::optional<int>(payment); };
        run->prompts.holidayDay = [this] { return day; };
    }
    std::string sectionName(long long id)
    {
        return co().scalar("select denumire from :schema.sectii where id = $1", {id});
    }

    std::unique_ptr<AdvanceRun> run;
    std::vector<Shown> shown;
    std::vector<long long> ticked;
    int payment = 0;
    std::optional<long long> day;
    std::string pdf, pdfText;
};

TEST_F(AdvanceRunTest, PaySheetRowsAndTotalsAgainstTheMonth)
{
    // Deduction kinds from the advance: ids 7 and 3 in the fixture's terms, the lower id first.
    const std::string chirie = co().scalar("select id::text from :schema.retineri where denumire = 'CHIRIE'");
    const std::string rata = co().scalar("select id::text from :schema.retineri where denumire = 'RATA CAR'");
    co().exec("update :schema.retineri set dinavans = true where denumire in ('CHIRIE', 'RATA CAR')");
    // Place 1 pays two CHIRIE rows: they add up.
    co().exec("insert into :schema.persoaneretineri (idpers, idretinere, luna, anul, suma) values (" +
              std::to_string(pay.people[0]) + ", " + chirie + ", " + std::to_string(dm().lunaCurenta) + ", " +
              std::to_string(dm().anulCurent) + ", 50)");
    co().exec("update :schema.salarizare set avans = 1000 where idpers in (" + std::to_string(pay.people[0]) + "," +
              std::to_string(pay.people[1]) + ")");
    co().exec("update :schema.conturilabanci set sumaavans = 400 where idpers = " + std::to_string(pay.people[1]));
    ticked = {pay.sections[0]};
    run->StatAvans();
    ASSERT_EQ(shown.size(), 1u);
    const Shown& s = shown[0];
    EXPECT_EQ(s.form, "qrStatAvans");
    const std::string where = "p.idsectie = " + std::to_string(pay.sections[0]) + " and s.luna = " +
                              std::to_string(dm().lunaCurenta) + " and s.anul = " + std::to_string(dm().anulCurent);
    EXPECT_EQ(std::to_string(s.rows),
              co().scalar("select count(*) from :schema.salarizare s join :schema.personal p on p.id = s.idpers where " +
                          where + " and s.avans > 0"));
    EXPECT_EQ(s.sums.at("avans").toString(),
              co().scalar("select sum(avans)::text from :schema.salarizare s join :schema.personal p on p.id = s.idpers where " +
                          where + " and s.avans > 0"));
    const std::string deductions = co().scalar(
        "select coalesce(sum(r.suma),0)::text from :schema.persoaneretineri r join :schema.personal p on p.id = r.idpers "
        "join :schema.salarizare s on s.idpers = p.id and s.luna = r.luna and s.anul = r.anul where " + where +
        " and s.avans > 0");
    EXPECT_EQ((s.sums.at("ret1") + s.sums.at("ret2")).toString(), deductions);
    EXPECT_EQ(s.sums.at("restavans"), s.sums.at("avans") - s.sums.at("ret1") - s.sums.at("ret2"));
    EXPECT_EQ(s.sums.at("casierie"), s.sums.at("restavans") - s.sums.at("cardavans"));
    EXPECT_EQ(s.sums.at("cardavans").toString(), "400");
    // The headings of the deduction columns: the lower id first; the two missing hidden.
    const bool chirieFirst = std::stoll(chirie) < std::stoll(rata);
    EXPECT_EQ(s.labels.at("r1"), chirieFirst ? "CHIRIE" : "RATA CAR");
    EXPECT_EQ(s.labels.at("r2"), chirieFirst ? "RATA CAR" : "CHIRIE");
    EXPECT_EQ(s.labels.at("r3"), "");
    EXPECT_TRUE(s.visible.at("e1"));
    EXPECT_FALSE(s.visible.at("e3"));
    EXPECT_FALSE(s.visible.at("t3"));
    EXPECT_EQ(s.labels.at("QRLabel2"), "Sectia  " + sectionName(pay.sections[0]));
    EXPECT_EQ(s.labels.at("QRLabel9"), "pentru luna  " + dm().numeLuni.at(std::size_t(dm().lunaCurenta)) + " " +
                                           std::to_string(dm().anulCurent));
    EXPECT_TRUE(s.visible.at("l_tarifar"));
    EXPECT_FALSE(s.visible.at("Datal"));
    // The query of the report module has its bound text again and is closed.
    EXPECT_FALSE(co().modules().extra_dm().qrAvans.active());
}

TEST_F(AdvanceRunTest, PaymentChoicesAndTheNegativeWarning)
{
    // Section 1: places 1..4; place 2 all to the card, place 1 a part; place 3 below 0 after a deduction.
    const std::string L = std::to_string(dm().lunaCurenta), A = std::to_string(dm().anulCurent);
    co().exec("update :schema.salarizare set avans = 1000 where idpers in (" + std::to_string(pay.people[0]) + "," +
              std::to_string(pay.people[1]) + "," + std::to_string(pay.people[2]) + ")");
    co().exec("update :schema.conturilabanci set sumaavans = 300 where idpers = " + std::to_string(pay.people[0]));
    co().exec("update :schema.conturilabanci set sumaavans = 1000 where idpers = " + std::to_string(pay.people[1]));
    co().exec("update :schema.retineri set dinavans = true where denumire = 'CHIRIE'");
    co().exec("insert into :schema.persoaneretineri (idpers, idretinere, luna, anul, suma) select " +
              std::to_string(pay.people[2]) + ", id, " + L + ", " + A + ", 1200 from :schema.retineri where denumire = 'CHIRIE'");
    ticked = {pay.sections[0]};
    struct Case {
        int payment;
        std::string caption;
        std::vector<std::string> names;
    };
    const std::string n1 = co().scalar("select nume from :schema.personal where id = $1", {pay.people[0]});
    const std::string n2 = co().scalar("select nume from :schema.personal where id = $1", {pay.people[1]});
    const std::string n3 = co().scalar("select nume from :schema.personal where id = $1", {pay.people[2]});
    const Case cases[] = {
        {0, "", {n1, n2, n3}},
        {1, " - casierie", {n1}},          // the cash column above 0: not place 2 (all card), not place 3 (below 0)
        {2, " - prin banca", {n1, n2}},
    };
    for (const Case& c : cases) {
        shown.clear();
        dialogs.clear();
        payment = c.payment;
        run->StatAvans();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].labels.at("QRLabel2"), "Sectia  " + sectionName(pay.sections[0]) + c.caption);
        EXPECT_EQ(shown[0].names, c.names) << c.payment;
        // The warning counts place 3 whatever the choice.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Atentie!!!Sume avans pe minus"}) << c.payment;
    }
}

TEST_F(AdvanceRunTest, ZeroAdvancesListedOnlyWhenTheMonthSaysSo)
{
    ticked = {pay.sections[1]};
    run->FluturasiAvans();
    ASSERT_EQ(shown.size(), 1u);
    const int withAdvance = shown[0].rows;
    co().exec("update :schema.parametri set statavansinzero = true");
    shown.clear();
    run->FluturasiAvans();
    EXPECT_EQ(shown[0].rows, 4);
    EXPECT_LT(withAdvance, 4);
    EXPECT_EQ(shown[0].form, "qrFluturasAvans");
    EXPECT_EQ(shown[0].labels.at("QRLabel7"), dm().numeLuni.at(std::size_t(dm().lunaCurenta)) + " " +
                                                  std::to_string(dm().anulCurent));
}

TEST_F(AdvanceRunTest, SummaryHasOneLinePerSectionAndPrints)
{
    co().exec("update :schema.salarizare set avans = 500");
    pdf = (std::filesystem::temp_directory_path() / ("adv-centralizator-" + std::to_string(::getpid()) + ".pdf")).string();
    run->CentralizatorAvans();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].sums.at("avans").toString(),
              co().scalar("select sum(s.avans)::text from :schema.salarizare s join :schema.personal p on p.id = s.idpers "
                          "join :schema.sectii x on x.id = p.idsectie where x.tip > 0 and s.luna = $1 and s.anul = $2",
                          {dm().lunaCurenta, dm().anulCurent}));
    EXPECT_NE(pdfText.find("CENTRALIZATOR AVANS"), std::string::npos);
    for (long long id : pay.sections) EXPECT_NE(pdfText.find(sectionName(id)), std::string::npos) << id;
    EXPECT_NE(pdfText.find("TOTAL GENERAL"), std::string::npos);
    EXPECT_NE(pdfText.find("6000"), std::string::npos);   // 12 persons x 500
    std::filesystem::remove(pdf);
}

TEST_F(AdvanceRunTest, HolidaySheetDayAndMonths)
{
    const std::string L = std::to_string(dm().lunaCurenta), A = std::to_string(dm().anulCurent);
    co().exec("update :schema.salarizare set zileco = 0, avansco = 0");
    co().exec("update :schema.salarizare set zileco = 5, avansco = 900, ziuaacordariiavansco = 12 where idpers = " +
              std::to_string(pay.people[0]));
    co().exec("update :schema.salarizare set zileco1 = 3, avansco = 400, ziuaacordariiavansco = 0 where idpers = " +
              std::to_string(pay.people[1]));
    co().exec("update :schema.salarizare set zileco = 2 where idpers = " + std::to_string(pay.people[2]));   // no advance
    struct Case {
        std::optional<long long> day;
        int rows;
        std::string caption;
    };
    const Case cases[] = {{std::nullopt, 2, ""}, {12, 1, " Ziua:12"}, {0, 1, ""}};
    for (const Case& c : cases) {
        shown.clear();
        day = c.day;
        run->StatAvansOdihna();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rows, c.rows);
        EXPECT_EQ(shown[0].labels.at("QRLabel222"), c.caption);
    }
    const int next = dm().lunaCurenta % 12 + 1;
    EXPECT_EQ(shown[0].labels.at("QRLabel15"), dm().numeLuni.at(std::size_t(next)));
}

} // namespace
