// Team piece-rate pay: the member amounts, K of the direct teams and of the indirect units in
// both variants, the transfer into the working month's pay lines, the labour-value import from
// a dBASE file and the deletes with what goes with them, as a payroll clerk on the test server.

#include "support/WindowTesting.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "reference/Organizare.h"
#include "reference/TeamK.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <shapefil.h>

#include <filesystem>

using namespace rr::reference;
using rr::Decimal;
using rr::data::Value;

// Initialised before main() runs the tests, so the role is chosen by the time the first company is
// opened. The variable exists for the sake of the call, and its value is not read.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

namespace {

// Dereferences the parse result without a check, so the text has to be a valid decimal literal.
Decimal D(const char* t) { return *Decimal::parse(t); }

// The defaults describe a full-time person, 8 hours of a day of 8, not paid at the average norm.
// laMedie has three states: passing std::nullopt gives a person whose kind of pay is empty.
KMember member(const char* tarifar, const char* ore, const char* orepezi = "8", const char* orenormale = "8",
               std::optional<bool> laMedie = false)
{
    KMember m;
    m.nume = "X";
    m.tarifar = D(tarifar);
    m.orelucrate = D(ore);
    m.orepezi = D(orepezi);
    m.orenormale = D(orenormale);
    m.laMedie = laMedie;
    return m;
}

// ---- the arithmetic, without the server ----

struct AmountCase {
    // The expected norm is kept as text and compared with toString(), so the number of decimals is
    // checked as well as the value.
    const char* what;
    KMember m;
    long long zile;
    const char* normamedie;   // nullptr: empty
    const char* norm;         // expected norm
    long long amount;         // expected member amount
};

TEST(TeamKArithmetic, MemberNormsAndAmountsInBothVariants)
{
    // The norm is days times daily hours, 21 x 8 = 168, or the average norm, and the amount is
    // tariff x hours / norm. At the average norm 3000 x 168 / 168.67 = 2988.08 gives 2988. In the
    // rounding case 2999.5 and 167.5 become 3000 and 168 before the division, which gives 3000;
    // unrounded they would give 2991.
    const AmountCase cases[] = {
        {"full time, 21 days", member("3000", "168"), 21, "168.67", "168", 3000},
        {"full time, 2000", member("2000", "168"), 21, "168.67", "168", 2000},
        {"average norm 168.67", member("3000", "168", "8", "8", true), 21, "168.67", "168.67", 2988},
        {"4 of 8 hours: one scaling", member("3000", "84", "4", "8"), 21, "168.67", "84", 3000},
        {"no working days: 168.67", member("3000", "168", "8", "8"), 0, "168.67", "168.67", 2988},
        {"average norm 0: 168.67", member("3000", "168", "8", "8", true), 21, "0", "168.67", 2988},
        {"average norm empty: 168.67", member("3000", "168", "8", "8", true), 21, nullptr, "168.67", 2988},
        {"tariff and hours rounded once, halves up", member("2999.5", "167.5", "8", "8"), 21, "168", "168", 3000},
        {"kind of pay empty: as not at the average", member("3000", "168", "8", "8", std::nullopt), 21, "168", "168", 3000},
    };
    // Both variants must agree on these cases. The ones where their formulas differ are checked
    // one by one after the loop.
    for (KVariant v : {KVariant::Tree, KVariant::Brask})
        for (const AmountCase& c : cases) {
            KMonth month{c.zile, c.normamedie ? Decimal::parse(c.normamedie) : std::nullopt};
            EXPECT_EQ(MemberNorm(v, c.m, month).toString(), c.norm) << c.what << " variant " << int(v);
            EXPECT_EQ(MemberAmount(v, c.m, month), c.amount) << c.what << " variant " << int(v);
        }
    // the part-time member at the average norm: the tree scales the month's norm by 4 of 8,
    // the teams form takes 4 hours of an 8-hour day of it; both 84.335
    const KMonth m{21, D("168.67")};
    // Both formulas meet here: 168.67 x 4 / 8 = 84.335. The result is not rounded to two decimals.
    EXPECT_EQ(MemberNorm(KVariant::Tree, member("3000", "84", "4", "8", true), m).toString(), "84.335");
    EXPECT_EQ(MemberNorm(KVariant::Brask, member("3000", "84", "4", "8", true), m).toString(), "84.335");
    // a 6-hour full-time day at the average norm: the tree 6/6 of 168.67, the teams form 6/8
    EXPECT_EQ(MemberNorm(KVariant::Tree, member("3000", "126", "6", "6", true), m).toString(), "168.67");
    // The teams form divides by a fixed day of 8 hours even when the person's normal day is 6:
    // 168.67 x 6 / 8 = 126.5025. The tree divides by the normal day and keeps 168.67.
    EXPECT_EQ(MemberNorm(KVariant::Brask, member("3000", "126", "6", "6", true), m).toString(), "126.5025");
    // no working days, 4 of 8 hours: the fall-back month scaled to the day
    EXPECT_EQ(MemberNorm(KVariant::Tree, member("3000", "84", "4", "8"), KMonth{0, D("168.67")}).toString(), "84.335");
    // Zero hours in either field make a member impossible to compute. The question has to be asked
    // before MemberNorm(), which throws for a normal day of 0, as the last line shows.
    EXPECT_FALSE(MemberComputable(member("3000", "84", "0", "8")));
    EXPECT_FALSE(MemberComputable(member("3000", "84", "8", "0")));
    EXPECT_THROW(MemberNorm(KVariant::Tree, member("3000", "84", "8", "0"), m), std::invalid_argument);
}

TEST(TeamKArithmetic, KAndTheTransferAmounts)
{
    // K is the labour value divided by the members' total, rounded to five decimals: 10000 / 3000
    // = 3.33333 and 20000 / 3000 = 6.66667. A total of 0 gives an empty result and not a number,
    // so a caller has to test it before use.
    EXPECT_EQ(TeamK(D("10000"), 5000)->toString(), "2.00000");
    EXPECT_EQ(TeamK(D("10000"), 3000)->toString(), "3.33333");
    EXPECT_EQ(TeamK(D("20000"), 3000)->toString(), "6.66667");
    EXPECT_EQ(TeamK(D("0.5"), 100000)->toString(), "0.00001");   // 0.000005 rounds half up
    EXPECT_FALSE(TeamK(D("10000"), 0).has_value());
    const ExactNumber k = *ExactNumber::parse("1.5");
    EXPECT_EQ(RealisationPercent(k), 150);
    EXPECT_EQ(PieceRateAmount(D("3000"), k), 4500);
    // The tariff is first brought to the average norm and then multiplied by K: 3000 x 21 x 8 /
    // 168.67 x 1.5 = 4482.12, so 4482. The norm is the divisor, which is why a norm of 0 throws
    // further down.
    EXPECT_EQ(PieceRateAmountAtAverage(D("3000"), 21, D("8"), D("168.67"), k), 4482);
    EXPECT_EQ(RealisationPercent(*ExactNumber::parse("1.23457")), 123);
    EXPECT_EQ(RealisationPercent(*ExactNumber::parse("1.235")), 124);   // 123.5: half away from zero
    // 3001 x 0.5 = 1500.5 is rounded up to 1501, showing that the amounts round halves the same
    // way as the percentage does.
    EXPECT_EQ(PieceRateAmount(D("3001"), *ExactNumber::parse("0.5")), 1501);
    EXPECT_THROW(PieceRateAmountAtAverage(D("3000"), 21, D("8"), D("0"), k), std::invalid_argument);
    EXPECT_FALSE(ExactNumber::parse("abc").has_value());
}

// ---- the commands, on the server ----

class TeamKTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // Built from dm(), so it has to follow the base set-up and, in TearDown(), go before the
        // base class closes the company.
        scope = std::make_unique<OrgScope>(OrgScope::of(dm()));
        section = co().addSection("SECTIA K");
        // With 21 days a full-time month has a norm of 21 x 8 = 168, so a member with 168 hours
        // earns exactly the tariff. The expected values of the tests below rest on these two
        // numbers.
        month(21, "168.67");
    }
    void TearDown() override
    {
        // The hook is a global pointer to an object local to a test. Clearing it here keeps it
        // from dangling into the next test when an assertion or an exception ends the test before
        // its own reset.
        OrganizareStepHook = nullptr;
        scope.reset();
        CompanyWindowTest::TearDown();
    }
    const std::string& p() { return co().prefix(); }

    void month(int zile, std::optional<std::string> nm)
    {
        // An update, so the working month's row in parametri has to exist already. An empty nm is
        // stored as null, which is a different state from a norm of "0".
        co().setupDb().execParams("update " + p() + "parametri set zilelucratoare = $1, normamedie = $2::numeric where luna = $3 and anul = $4",
                                  {zile, Value(nm), dm().lunaCurenta, dm().anulCurent});
    }
    long long compartment(const std::string& name, std::optional<std::string> k = std::nullopt)
    {
        const long long id = AddOrgRow(*scope, OrgLevel::Compartment, section, name, "", "", 0);
        // Without a k argument the compartment keeps whatever AddOrgRow() stored, and this is how
        // the transfer test gets a compartment with an empty K.
        if (k) dm().db.execParams("update " + p() + "compartimente set k = $2::numeric where id = $1", {id, *k});
        return id;
    }
    long long team(long long comp, const std::string& name, int tip, const char* valoare, const std::string& cod = {})
    {
        // In these tests tip 0 makes a direct team and 1 a team of indirect workers. cod is the
        // code that the labour-value import matches against. The labour value is written by a
        // separate update, in valoare_manopera.
        const long long id = AddOrgRow(*scope, OrgLevel::Team, comp, name, cod, "", tip);
        dm().db.execParams("update " + p() + "formatii set valoare_manopera = $2::numeric where id = $1", {id, valoare});
        return id;
    }
    // A person in a team (-1: none) with the month's pay line (tariff, hours) unless payLine is false.
    long long person(long long idformatie, int tarifar, int ore, int orepezi = 8, int orenormale = 8, bool laMedie = false,
                     bool payLine = true)
    {
        const long long id = co().addEmployees(section, 1).front();
        // The person starts outside any compartment (-1). A test that wants someone directly in a
        // compartment calls PlacePerson() afterwards.
        dm().db.execParams("update " + p() +
                               "personal set idformatie = $2, idcompartiment = -1, orepezi = $3, orenormale = $4, tarifarlamedie = $5 where id = $1",
                           {id, idformatie, orepezi, orenormale, laMedie});
        // The update relies on addEmployees() having created the working month's pay line. With
        // payLine false the person's pay lines are deleted instead, which stands for a person
        // without any recorded work.
        if (payLine)
            dm().db.execParams("update " + p() + "salarizare set tarifar = $2, orelucrate = $3 where idpers = $1 and luna = $4 and anul = $5",
                               {id, tarifar, ore, dm().lunaCurenta, dm().anulCurent});
        else
            co().setupDb().execParams("delete from " + p() + "salarizare where idpers = $1", {id});
        return id;
    }
    std::string k(const std::string& table, long long id)
    {
        // Returned as text, so the five decimals are compared too. An empty K comes back as "" and
        // can be told apart from a stored 0.
        return co().scalar("select k from " + p() + table + " where id = $1", {id});
    }
    void chief(long long teamId, long long idpers) { SetTeamChief(*scope, teamId, idpers); }
    // Every row of the organisation's tables and of the pay lines, as text.
    std::string snapshot()
    {
        // One md5 per table over its rows written as text, in id order, so that equal content
        // gives an equal hash whatever order the server reads it in. An empty table gives ''
        // instead of null. Tests compare two snapshots to show that a refused or failed command
        // wrote nothing.
        std::string s;
        for (const char* t : {"formatii", "compartimente", "compartimenteformatii", "formatiiformatii", "personal", "salarizare"})
            s += co().scalar("select coalesce(md5(string_agg(x::text, '|' order by x.id)), '') from " + p() + t + " as x") + ";";
        return s;
    }

    std::unique_ptr<OrgScope> scope;
    long long section = 0;
};

TEST_F(TeamKTest, DirectTeamsInBothVariants)
{
    for (KVariant v : {KVariant::Tree, KVariant::Brask}) {
        SCOPED_TRACE(int(v));
        // Each variant starts from an emptied company, so the section and the month's parameters
        // made by SetUp() have to be made again. Otherwise the K written by the first variant
        // could hide a missing write in the second.
        co().reset();
        section = co().addSection("SECTIA K");
        month(21, "168.67");
        const long long c = compartment("PRODUCTIE");
        const long long a = team(c, "ECHIPA A", 0, "10000");
        const long long b = team(c, "ECHIPA B", 0, "5000");
        const long long idle = team(c, "ECHIPA FARA PONTAJ", 0, "7000");
        const long long part = team(c, "ECHIPA PARTIAL", 0, "6000");
        const long long avg = team(c, "ECHIPA MEDIE", 0, "2988");
        const long long m1 = person(a, 3000, 168);
        person(a, 2000, 168);
        const long long m3 = person(a, 1000, 168);
        person(b, 2500, 168);
        const long long idleMember = person(idle, 3000, 168, 8, 8, false, false);
        person(part, 3000, 84, 4, 8);
        person(avg, 3000, 168, 8, 8, true);
        chief(a, m3);   // the chief of A, a member of A: left out of A
        chief(b, m1);   // the chief of B, a member of A: counts in A
        chief(idle, idleMember);
        // A recognisable value to start from: if the command wrote anything to this team, the 7
        // would be gone.
        dm().db.execParams("update " + p() + "formatii set k = 7 where id = $1", {idle});

        const KResult r = ComputeDirectK(*scope, v);
        // Four of the five teams are written, as the idle one has no pay lines. In A the chief's
        // 1000 is left out, so K = 10000 / (3000 + 2000) = 2; with the chief in, it would be
        // 1.66667. In B it is 5000 / 2500 = 2.
        EXPECT_EQ(r.written, 4);
        EXPECT_EQ(k("formatii", a), "2.00000");
        EXPECT_EQ(k("formatii", b), "2.00000");
        EXPECT_EQ(k("formatii", idle), "7");          // no pay lines: kept
        EXPECT_EQ(k("formatii", part), "2.00000");    // 4 of 8 hours: N = 84, amount 3000
        EXPECT_EQ(k("formatii", avg), "1.00000");     // 2988 over 2988
    }
}

TEST_F(TeamKTest, IndirectKOfTheTreeAndOfTheTeamsForm)
{
    const long long c1 = compartment("PRODUCTIE");
    const long long c2 = compartment("FARA LEGATURI");
    const long long a = team(c1, "A", 0, "10000");
    const long long b = team(c1, "B", 0, "5000");
    const long long i = team(c1, "INDIRECTI I", 1, "0");
    const long long j = team(c1, "INDIRECTI J", 1, "0");
    const long long m1 = person(a, 3000, 168);
    person(a, 2000, 168);
    const long long m3 = person(a, 1000, 168);
    person(b, 2500, 168);
    chief(a, m3);
    chief(b, m1);
    // the tree: the labour value of the direct teams, 15000, over the pay of their members
    // without any chief of a direct team: 2000 + 2500
    EXPECT_EQ(ComputeIndirectKTree(*scope).toString(), "3.33333");
    EXPECT_EQ(k("formatii", i), "3.33333");
    EXPECT_EQ(k("formatii", j), "3.33333");

    // the teams form: each unit from its own links
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Compartment, c1, a));
    // A link names a direct team whose value and members count towards a unit's K. Adding the same
    // link twice returns false instead of throwing, and the pair is counted once in the 15000 /
    // 4500 below.
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Compartment, c1, b));
    EXPECT_FALSE(AddDirectLink(*scope, OrgLevel::Compartment, c1, b));   // "Formatie deja adaugata!!!"
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Team, i, a));
    // J and the second compartment have no links. They start from 9 so that the 0 found afterwards
    // is shown to have been written by the command. This differs from the direct computation,
    // where a team without pay lines keeps its K.
    dm().db.execParams("update " + p() + "formatii set k = 9 where id = $1", {j});
    dm().db.execParams("update " + p() + "compartimente set k = 9 where id = $1", {c2});
    ComputeIndirectKBrask(*scope);
    EXPECT_EQ(k("compartimente", c1), "3.33333");   // 15000 / 4500
    // Both m1 and m3 are chiefs of direct teams and are left out, so team A brings 2000 to the
    // divisor. In the direct computation m1 would still count in A, as the chief of another team.
    EXPECT_EQ(k("formatii", i), "5.00000");         // 10000 / 2000
    EXPECT_EQ(k("formatii", j), "0");               // no linked members: 0
    EXPECT_EQ(k("compartimente", c2), "0");
    EXPECT_EQ(k("formatii", a), "");                // direct teams untouched
}

TEST_F(TeamKTest, AMemberWithoutHoursADayRefusesTheCommand)
{
    const long long c = compartment("C");
    const long long a = team(c, "A", 0, "10000");
    person(a, 3000, 168);
    // Zero hours a day with a normal day of 8: no norm can be worked out for this member. The
    // refusal has to name the person, so that the clerk knows whose record to correct.
    const long long bad = person(a, 2000, 168, 0, 8);
    const std::string before = snapshot();
    try {
        ComputeDirectK(*scope, KVariant::Tree);
        FAIL() << "not refused";
    } catch (const OrganizareError& e) {
        EXPECT_NE(std::string(e.what()).find(co().scalar("select nume || ' ' || prenume from " + p() + "personal where id = $1", {bad})),
                  std::string::npos)
            << e.what();
    }
    // One bad member stops the command as a whole: the organisation and pay tables are the same as
    // before, with no K written for part of the teams.
    EXPECT_EQ(snapshot(), before);
}

struct TransferCase {
    const char* what;
    bool laMedie;
    int where;   // 0 the team (K 1.5), 1 no team, 2 directly in the compartment (K 1.2), 3 compartment with empty K
    // Index 0 is the percentage and index 1 the amount. std::nullopt means that the column is
    // expected to be empty, which is a different result from 0.
    std::optional<long long> tree[2], brask[2];   // procrealizari, sumaacord
};

TEST_F(TeamKTest, TheTransferTable)
{
    const long long c = compartment("C", "1.2");
    const long long cEmpty = compartment("C GOL");
    const long long a = team(c, "A", 0, "0");
    dm().db.execParams("update " + p() + "formatii set k = 1.5 where id = $1", {a});
    // The tree looks at the team's K alone, so people placed directly in a compartment get an
    // empty percentage and 0. The teams form falls back on the compartment's K: 3000 x 1.2 = 3600,
    // or 3000 x 168 / 168.67 x 1.2 = 3585.7, stored as 3586. Where no K is found it writes 0 for
    // the percentage as well.
    const TransferCase cases[] = {
        {"team, average norm", true, 0, {150, 4482}, {150, 4482}},
        {"team, not at the average", false, 0, {150, 4500}, {150, 4500}},
        {"no team", false, 1, {std::nullopt, 0}, {0, 0}},
        {"in the compartment", false, 2, {std::nullopt, 0}, {120, 3600}},
        {"in the compartment, average norm", true, 2, {std::nullopt, 0}, {120, 3586}},
        {"compartment without K", false, 3, {std::nullopt, 0}, {0, 0}},
    };
    std::vector<long long> ids;
    for (const TransferCase& t : cases) {
        const long long id = person(t.where == 0 ? a : -1, 3000, 168, 8, 8, t.laMedie);
        if (t.where >= 2) PlacePerson(*scope, OrgLevel::Compartment, id, t.where == 2 ? c : cEmpty);
        ids.push_back(id);
    }
    // pay lines of the month before (closed) and the month after, with empty values
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    // The year turns with the month: for a working month of 1/2021 the neighbours are 12/2020 and
    // 2/2021.
    const int lunaPrec = luna == 1 ? 12 : luna - 1, anulPrec = luna == 1 ? anul - 1 : anul;
    const int lunaUrm = luna == 12 ? 1 : luna + 1, anulUrm = luna == 12 ? anul + 1 : anul;
    // The working month is moved back to 1/2000 so that the closed-month guard accepts a pay line
    // of the previous month. It is put back after the inserts, before the transfer runs.
    co().setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2000 where id = $1", {dm().idFirma});
    for (long long id : ids)
        for (auto [l, y] : {std::pair{lunaPrec, anulPrec}, std::pair{lunaUrm, anulUrm}})
            co().setupDb().execParams("insert into " + p() +
                                          "salarizare (idpers, luna, anul, tarifar, procrealizari, sumaacord) values ($1, $2, $3, 3000, null, null)",
                                      {id, l, y});
    co().setupDb().execParams("update public.scheme_salarii set luna = $2, anul = $3 where id = $1", {dm().idFirma, luna, anul});
    // A hash over the pay lines of the other months. It has to stay the same after both variants,
    // which shows that the transfer writes to the working month alone, even though the
    // neighbouring lines have empty values that it could fill.
    const std::string otherMonths = "select md5(string_agg(s::text, '|' order by s.id)) from " + p() +
                                    "salarizare as s where not (luna = " + std::to_string(luna) + " and anul = " + std::to_string(anul) + ")";
    const std::string before = co().scalar(otherMonths);

    for (KVariant v : {KVariant::Tree, KVariant::Brask}) {
        // The result counts every pay line of the working month, including those of people without
        // a team, because these are written as well, with 0 as the amount.
        EXPECT_EQ(TransferK(*scope, v), int(co().count("salarizare", "luna = $1 and anul = $2", {luna, anul})));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const auto& want = v == KVariant::Tree ? cases[i].tree : cases[i].brask;
            const auto line = [&](const char* col) {
                return co().scalar(std::string("select ") + col + " from " + p() + "salarizare where idpers = $1 and luna = $2 and anul = $3",
                                   {ids[i], luna, anul});
            };
            EXPECT_EQ(line("procrealizari"), want[0] ? std::to_string(*want[0]) : "") << cases[i].what << " variant " << int(v);
            EXPECT_EQ(line("sumaacord"), std::to_string(*want[1])) << cases[i].what << " variant " << int(v);
        }
        EXPECT_EQ(co().scalar(otherMonths), before) << "variant " << int(v);
    }
}

TEST_F(TeamKTest, TheTransferRefusesAMissingAverageNormAndAFaultLeavesEverythingAsItWas)
{
    const long long c = compartment("C", "1.2");
    const long long a = team(c, "A", 0, "10000");
    dm().db.execParams("update " + p() + "formatii set k = 1.5 where id = $1", {a});
    person(a, 3000, 168, 8, 8, true);
    const long long other = person(a, 2000, 168);
    const long long inC = person(-1, 2000, 168);
    PlacePerson(*scope, OrgLevel::Compartment, inC, c);
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Compartment, c, a));

    // A norm of 0 is treated like a missing one. One member paid at the average norm is enough to
    // refuse the transfer, since that member's amount is divided by it. The message gives the
    // month, and nothing may be written.
    month(21, "0");
    std::string before = snapshot();
    try {
        TransferK(*scope, KVariant::Tree);
        FAIL() << "not refused";
    } catch (const OrganizareError& e) {
        const std::string luna = std::to_string(dm().lunaCurenta) + "/" + std::to_string(dm().anulCurent);
        EXPECT_NE(std::string(e.what()).find("Norma medie a lunii " + luna), std::string::npos) << e.what();
    }
    EXPECT_EQ(snapshot(), before);
    month(21, "168.67");

    // a server fault in the middle of the pay lines' write
    co().exec("create or replace function :schema.test_fault() returns trigger language plpgsql as $$ begin "
              "if new.idpers = " + std::to_string(other) + " then raise exception 'defect de test'; end if; return new; end $$;"
              "create trigger test_fault before update on :schema.salarizare for each row execute function :schema.test_fault();");
    // Taken after the trigger is in place and the norm is restored. The trigger fails on one
    // person's line, so other lines of the same write may already have been changed when the
    // exception comes, and they have to be undone.
    before = snapshot();
    try {
        TransferK(*scope, KVariant::Brask);
        FAIL() << "no fault";
    } catch (const OrganizareError& e) {
        EXPECT_EQ(e.step(), "Scrierea in liniile de salarizare");
        EXPECT_NE(std::string(e.what()).find("defect de test"), std::string::npos) << e.what();
    }
    EXPECT_EQ(snapshot(), before);
    co().exec("drop trigger test_fault on :schema.salarizare; drop function :schema.test_fault();");

    // a fault after the compartments' K were written, before the indirect teams'
    const long long i = team(c, "I", 1, "0");
    // Gives the indirect team a link, so the command has a K to write both for a compartment and
    // for a team; the hook below stops it between the two.
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Team, i, a));
    before = snapshot();
    // The hook receives the name of a step, and throwing from it stops the command there. The name
    // has to match the one used by the command exactly, otherwise nothing is thrown and the
    // EXPECT_THROW below fails.
    std::function<void(const std::string&)> hook = [](const std::string& s) {
        if (s == "Scrierea K al formatiilor de indirecti") throw std::runtime_error("oprire de test");
    };
    OrganizareStepHook = &hook;
    // The hook throws a std::runtime_error, yet the caller sees an OrganizareError, so the command
    // turns a foreign exception into its own kind. The compartment's K written just before has to
    // be rolled back.
    EXPECT_THROW(ComputeIndirectKBrask(*scope), OrganizareError);
    OrganizareStepHook = nullptr;
    EXPECT_EQ(snapshot(), before);
    // The same command without the hook does change the tables, which shows that the unchanged
    // snapshot above came from the rollback and not from a lack of work.
    ComputeIndirectKBrask(*scope);
    EXPECT_NE(snapshot(), before);
}

// A dBASE file of labour values written through shapelib.
void writeLabourFile(const std::string& path, const std::vector<std::pair<std::string, std::optional<double>>>& rows)
{
    DBFHandle h = DBFCreateEx(path.c_str(), "LDID/200");   // Windows-1250;
    ASSERT_TRUE(h);
    // The order of the fields fixes their indexes: COD is 0 and MANOPERA is 1 in the write calls
    // below.
    DBFAddField(h, "COD", FTString, 10, 0);
    DBFAddField(h, "MANOPERA", FTDouble, 12, 2);
    for (int i = 0; i < int(rows.size()); ++i) {
        DBFWriteStringAttribute(h, i, 0, rows[i].first.c_str());
        // A row without a value gets a null attribute and not 0, because the import has to tell an
        // empty value from a zero one.
        if (rows[i].second) DBFWriteDoubleAttribute(h, i, 1, *rows[i].second);
        else DBFWriteNULLAttribute(h, i, 1);
    }
    // Closing completes the file on disk, so it has to happen before either reader opens it.
    DBFClose(h);
}

TEST_F(TeamKTest, LabourValueImportFromADbaseFile)
{
    const long long c = compartment("C");
    const long long small = team(c, "MICI", 0, "1", "ab1");
    const long long twice = team(c, "DE DOUA ORI", 0, "1", "T2");
    const long long empty = team(c, "GOL", 0, "11", "T3");
    const long long absent = team(c, "ABSENT", 0, "44", "T4");
    // The literal is split in two because a hex escape takes in as many hex digits as follow, and
    // the letter A would become part of \x9E. The record for the import is split for the same
    // reason.
    const long long accented = team(c, "CU DIACRITICE", 0, "1", "\xC5\x9E" "A");   // "ŞA"
    const std::string dir = co().folder() + "/import";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/valori.dbf";
    // The records cover one situation each: a code differing in case, a code that comes twice, an
    // empty value, an unknown code and an accented code. T4 is left out on purpose, to see that a
    // team absent from the file keeps its value.
    writeLabourFile(file, {{"AB1", 2000.0}, {"T2", 500.0}, {"T3", std::nullopt}, {"T2", 700.5}, {"ZZ", 3.0}, {"\xAA" "A", 900.0}});   // Ş in Windows-1250

    // read back by an independent reader
    QProcess py;
    // Reading the file with another library checks the writer on its own, so that a mistake in
    // writeLabourFile() is not taken for a fault of the import.
    py.start("/usr/bin/python3", {"-c",
                                  "import dbfread,sys,json\n"
                                  "t=dbfread.DBF(sys.argv[1])\n"
                                  "sys.stdout.write(json.dumps([[r['COD'], r['MANOPERA']] for r in t]))\n",
                                  QString::fromStdString(file)});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray back = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(back.size(), 6);
    EXPECT_EQ(back[5].toArray()[0].toString().toStdString(), "\xC5\x9E" "A");
    EXPECT_EQ(back[3].toArray()[0].toString(), "T2");
    EXPECT_DOUBLE_EQ(back[3].toArray()[1].toDouble(), 700.5);
    EXPECT_TRUE(back[2].toArray()[1].isNull());

    const std::vector<ImportRecord> records = ReadLabourValueFile(file);
    ASSERT_EQ(records.size(), 6u);
    const ImportResult r = ImportLabourValues(*scope, records);
    // Teams are counted, not records: T2 comes twice but counts once, and with the accented code
    // that makes 2. The empty T3 is the skipped one, and a code without a team is listed by name
    // instead of stopping the import.
    EXPECT_EQ(r.teams, 2);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.unmatched, (std::vector<std::string>{"AB1", "ZZ"}));
    EXPECT_EQ(ImportSummary(r), "Valori importate: 2 formatii. Inregistrari fara valoare: 1. Coduri negasite: AB1, ZZ.");
    const auto value = [&](long long id) { return co().scalar("select valoare_manopera from " + p() + "formatii where id = $1", {id}); };
    EXPECT_EQ(value(small), "1");      // "AB1" does not match "ab1"
    EXPECT_EQ(value(twice), "700.5");  // the later record
    EXPECT_EQ(value(empty), "11");     // an empty value is passed over
    EXPECT_EQ(value(absent), "44");
    EXPECT_EQ(value(accented), "900");   // read in the file's code page

    EXPECT_THROW(ReadLabourValueFile(dir + "/lipsa.dbf"), std::exception);
}

TEST_F(TeamKTest, DeletesTakeTheirTeamsPlacementsAndLinks)
{
    const long long c = compartment("C");
    const long long other = compartment("ALTUL");
    const long long a = team(c, "A", 0, "1");
    const long long b = team(c, "B", 0, "1");
    const long long keep = team(other, "PASTRAT", 1, "1");
    const long long pa = person(a, 1, 1);
    const long long pc = person(-1, 1, 1);
    PlacePerson(*scope, OrgLevel::Compartment, pc, c);
    const long long pk = person(keep, 1, 1);
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Team, keep, a));
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Compartment, other, b));
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Compartment, c, a));

    // The extent is worked out before the delete, for the text shown to the user. The persons are
    // pa, in team A, and pc, directly in the compartment. The links are one from keep to A, one
    // from the other compartment to B and one from C to its own A.
    const DeleteScope d = DeleteExtent(*scope, OrgLevel::Compartment, c);
    EXPECT_EQ(d.teams, 2);
    EXPECT_EQ(d.persons, 2);
    EXPECT_EQ(d.links, 3);
    EXPECT_EQ(DeleteExtentText(d), "Se sterg si 2 formatii; 2 persoane raman fara compartiment sau formatie; se sterg 3 legaturi cu formatii directe.");
    DeleteOrgRow(*scope, OrgLevel::Compartment, c);
    EXPECT_EQ(co().count("formatii", "idcompartiment = $1", {c}), 0);
    EXPECT_EQ(co().count("compartimente", "id = $1", {c}), 0);
    // The people stay in personal and both of their placements become -1, whether they were in a
    // deleted team or directly in the compartment.
    EXPECT_EQ(co().scalar("select idformatie || '/' || idcompartiment from " + p() + "personal where id = $1", {pa}), "-1/-1");
    EXPECT_EQ(co().scalar("select idformatie || '/' || idcompartiment from " + p() + "personal where id = $1", {pc}), "-1/-1");
    EXPECT_EQ(co().scalar("select idformatie from " + p() + "personal where id = $1", {pk}), std::to_string(keep));
    // Links go with the team they name, even when the unit that holds the link remains: keep and
    // the other compartment still exist here.
    EXPECT_EQ(co().count("formatiiformatii"), 0);
    EXPECT_EQ(co().count("compartimenteformatii"), 0);

    // a team: its persons and the links naming it
    const long long d2 = team(other, "D", 0, "1");
    const long long pd = person(d2, 1, 1);
    ASSERT_TRUE(AddDirectLink(*scope, OrgLevel::Team, keep, d2));
    // With one person and one link the text takes the singular forms, and the part about teams is
    // left out because a team's delete takes no further teams with it.
    EXPECT_EQ(DeleteExtentText(DeleteExtent(*scope, OrgLevel::Team, d2)),
              "1 persoana ramane fara compartiment sau formatie; se sterg 1 legatura cu formatii directe.");
    DeleteOrgRow(*scope, OrgLevel::Team, d2);
    EXPECT_EQ(co().scalar("select idformatie from " + p() + "personal where id = $1", {pd}), "-1");
    EXPECT_EQ(co().count("formatiiformatii"), 0);
    EXPECT_EQ(co().count("formatii", "id = $1", {keep}), 1);

    // names: one per parent, the row itself excluded
    EXPECT_TRUE(NameTaken(*scope, OrgLevel::Team, other, "PASTRAT"));
    // Passing the row's own id lets a team be saved again under its present name without being
    // reported as a duplicate of itself.
    EXPECT_FALSE(NameTaken(*scope, OrgLevel::Team, other, "PASTRAT", keep));
    EXPECT_FALSE(NameTaken(*scope, OrgLevel::Team, c, "PASTRAT"));
}

} // namespace
