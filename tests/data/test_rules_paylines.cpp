// The pay-line rules and the bonus and deduction rules on a real company.

#include "test_rules_fixture.h"

using namespace rr::data;
using rr::test::FakeForm;
using rr::test::RulesTest;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = (rr::test::RulesTestRole() = rr::test::UserKind::PayrollClerk, true);


class PayLineRules : public RulesTest {
protected:
    long long section()
    {
        if (!section_) section_ = std::stoll(scalar("insert into " + prefix() + "sectii (denumire, tip) values ('S', 1) returning id"));
        return section_;
    }
    long long employee(const std::string& nume, bool uneven = false)
    {
        // each its own personnel number: a number belongs to one employee
        return std::stoll(scalar("insert into " + prefix() +
                                     "personal (nume, marca, idsectie, norma_inegala) values ($1, $4, $2, $3) returning id",
                                 {nume, section(), uneven, std::to_string(++marca_)}));
    }
    int marca_ = 0;
    long long payLine(long long idpers, int luna = 1, int anul = 2021)
    {
        return std::stoll(scalar("insert into " + prefix() + "salarizare (idpers, luna, anul) values ($1, $2, $3) returning id",
                                 {idpers, luna, anul}));
    }
    // The timesheet's list of the section.
    Query& openTimesheet()
    {
        Query& q = dm().qSalarizare;
        q.close();
        q.paramByName("idsectie") = section();
        q.open();
        return q;
    }
    long long section_ = 0;
};

TEST_F(PayLineRules, APostedPayLineHasNoEmptyNumbers)
{
    const long long id = employee("Ang");
    const long long line = payLine(id);
    setup().execParams("update " + prefix() + "salarizare set orenoapte = null, oresd = null, idgrilaplora = null where id = $1",
                       {line});
    dm().tSalarizare.refresh();
    Query& q = openTimesheet();
    ASSERT_EQ(q.recordCount(), 1);
    q.edit();
    q.field("orelucrate") = 5;
    q.post();
    EXPECT_EQ(scalar("select orelucrate || '/' || orenoapte || '/' || oresd || '/' || coalesce(idgrilaplora::text, 'null') || "
                     "'/' || idpers from " + prefix() + "salarizare"),
              "5/0/0/null/" + std::to_string(id));

    // With tSalarizare closed the rule has no columns to go by and does nothing.
    setup().execParams("update " + prefix() + "salarizare set orenoapte = null where id = $1", {line});
    dm().tSalarizare.close();
    openTimesheet();
    q.edit();
    q.field("orelucrate") = 6;
    q.post();
    dm().tSalarizare.open();
    EXPECT_EQ(scalar("select coalesce(orenoapte::text, 'null') from " + prefix() + "salarizare"), "null");
}

TEST_F(PayLineRules, ThePayRightsFormReloadsThePersonsBonusesSharesAndAccounts)
{
    const long long a = employee("A"), b = employee("B");
    payLine(a);
    payLine(b);
    const std::string kind = scalar("insert into " + prefix() + "sporuri (denumire) values ('Spor') returning id");
    setup().execParams("insert into " + prefix() + "persoanesporuri (idpers, idspor, luna, anul) values ($1, $3, 1, 2021), "
                       "($2, $3, 1, 2021), ($2, $3, 12, 2020)",
                       {a, b, kind});
    activate("fPersonalDrepturiBanesti");
    Query& q = openTimesheet();
    for (long long who : {a, b}) {
        SCOPED_TRACE(who);
        ASSERT_TRUE(q.locate("idpers", {who}));
        EXPECT_EQ(dm().qPersoaneSporuri.recordCount(), 1) << "the bonuses of the working month";
        EXPECT_EQ(dm().qPersoaneSporuri.field("idpers").asLargeInt(), who);
        EXPECT_EQ(dm().qPersoaneNote.paramByName("idpers").value().toParamText(), std::to_string(who));
        EXPECT_TRUE(dm().qPersoaneConturi.active());
        EXPECT_EQ(dm().qPersoaneConturi.paramByName("luna").value().toParamText(), "1");
    }
}

TEST_F(PayLineRules, TheTimesheetShowsTheMonthsNormOnlyForAnUnevenNorm)
{
    for (bool uneven : {true, false}) {
        SCOPED_TRACE(uneven);
        setup().exec("truncate " + prefix() + "personal, " + prefix() + "salarizare");
        const long long id = employee("Ang", uneven);
        payLine(id);
        dm().tSalarizare.refresh();
        FakeForm& f = activate("fPontajSalarizare");
        f.calls.clear();
        openTimesheet();
        EXPECT_EQ(f.count("ShowMedicalLeaveSummary"), 1);
        EXPECT_EQ(f.text("Label73.Visible"), uneven ? "true" : "false");
        EXPECT_EQ(f.text("DBEdit61.Visible"), uneven ? "true" : "false");
        EXPECT_EQ(dm().tSalarizare.field("idpers").asLargeInt(), id) << "positioned on the person's line";
    }
}

TEST_F(PayLineRules, TheTimesheetRecreatesALineDeletedMeanwhile)
{
    const long long id = employee("Ang");
    const long long line = payLine(id);
    dm().tSalarizare.refresh();
    Query& q = openTimesheet();
    // Deleted on another workstation after the timesheet's list was read.
    setup().execParams("delete from " + prefix() + "salarizare where id = $1", {line});
    dm().tSalarizare.refresh();
    activate("fPontajSalarizare");
    dm().qSalarizareAfterScroll(q);
    EXPECT_EQ(count("salarizare", "idpers = $1 and luna = 1 and anul = 2021 and orelucrate = 0", {id}), 1);
    EXPECT_EQ(dm().tSalarizare.field("idpers").asLargeInt(), id);
}

TEST_F(PayLineRules, DeletingAPayLineDeletesItsTicketsOfBothKinds)
{
    const long long id = employee("Ang");
    const long long gone = payLine(id), stays = payLine(id, 12, 2020);
    setup().execParams("insert into " + prefix() + "tichete (idsalarizare, serie, de_avans) values ($1, 'A1', true), "
                       "($1, 'A2', false), ($2, 'B1', false)",
                       {gone, stays});
    dm().tSalarizare.refresh();
    ASSERT_TRUE(dm().tSalarizare.locate("id", {gone}));
    dm().tSalarizare.remove();
    EXPECT_EQ(count("tichete", "idsalarizare = $1", {gone}), 0);
    EXPECT_EQ(count("salarizare", "id = $1", {gone}), 0);
    EXPECT_EQ(count("tichete", "idsalarizare = $1", {stays}), 1);
}

TEST_F(PayLineRules, ANewTicketBelongsToThePayLineInFront)
{
    const long long line = payLine(employee("Ang"));
    dm().tSalarizare.refresh();
    ASSERT_TRUE(dm().tSalarizare.locate("id", {line}));
    Query& t = dm().qTichete;
    t.close();
    t.paramByName("id") = line;
    t.paramByName("tip") = 0;
    t.open();
    t.append();
    t.field("serie") = "AB123";
    t.post();
    EXPECT_EQ(count("tichete", "idsalarizare = $1 and serie = 'AB123'", {line}), 1);
}

// ---------------------------------------------------------------- deduction kinds

class DeductionRules : public RulesTest {
protected:
    Dataset& r() { return dm().tRetineri; }
    std::string obligationsOf(long long kind)
    {
        return scalar("select coalesce(string_agg(nume || '|' || contd || '|' || contc, ';' order by id), '') from " + prefix() +
                          "obligatii where id_retinere = $1",
                      {kind});
    }
};

TEST_F(DeductionRules, AKindKeepsOneObligationWithItsName)
{
    r().append();
    r().field("denumire") = "Pensie alimentara";
    r().post();
    const long long kind = r().field("id").asLargeInt();
    struct Step {
        const char* what;
        const char* column;
        Value value;
        std::string obligations;
    } steps[] = {
        {"posted again", "procent", 5, "Pensie alimentara|421|4281"},
        {"renamed, with an apostrophe", "denumire", "Rata d'avans", "Rata d'avans|421|4281"},
        {"taken from the advance", "dinavans", true, ""},
        {"no longer from the advance", "dinavans", false, "Rata d'avans|421|4281"},
    };
    EXPECT_EQ(obligationsOf(kind), "Pensie alimentara|421|4281");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        r().edit();
        r().field(s.column) = s.value;
        r().post();
        EXPECT_EQ(obligationsOf(kind), s.obligations);
        EXPECT_EQ(dm().db.transactionDepth(), 0);
    }
    EXPECT_EQ(dm().tObligatii.recordCount(), 1) << "the obligations are read again";

    // A second kind of the same name has its own obligation and leaves the first one's alone.
    r().append();
    r().field("denumire") = "Rata d'avans";
    r().post();
    const long long twin = r().field("id").asLargeInt();
    EXPECT_EQ(obligationsOf(twin), "Rata d'avans|421|4281");
    ASSERT_TRUE(r().locate("id", {twin}));
    r().edit();
    r().field("denumire") = "Alta";
    r().post();
    EXPECT_EQ(obligationsOf(kind), "Rata d'avans|421|4281");
    EXPECT_EQ(obligationsOf(twin), "Alta|421|4281");
}

TEST_F(DeductionRules, AFailingObligationLeavesTheKindUnstored)
{
    setup().exec("create function " + prefix() + "refuz() returns trigger language plpgsql as "
                 "$$ begin raise exception 'obligatie refuzata'; end $$;"
                 "create trigger refuz before insert on " + prefix() + "obligatii for each row execute function " +
                 prefix() + "refuz()");
    r().append();
    r().field("denumire") = "Chirie";
    EXPECT_THROW(r().post(), DbError);
    setup().exec("drop trigger refuz on " + prefix() + "obligatii; drop function " + prefix() + "refuz()");
    EXPECT_EQ(count("retineri"), 0);
    EXPECT_EQ(r().recordCount(), 0);
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

TEST_F(DeductionRules, DeletingKindsAndBasesTakesWhatRefersToThem)
{
    const std::string ret = scalar("insert into " + prefix() + "retineri (denumire) values ('R1'), ('R2') returning id");
    const std::string other = scalar("select max(id) from " + prefix() + "retineri");
    setup().exec("insert into " + prefix() + "obligatii (id_retinere, nume) select id, denumire from " + prefix() + "retineri;"
                 "insert into " + prefix() + "persoaneretineri (idpers, idretinere, luna, anul) select 1, id, 1, 2021 from " +
                 prefix() + "retineri");
    const std::string spor = scalar("insert into " + prefix() + "sporuri (denumire) values ('S1') returning id");
    const std::string base = scalar("insert into " + prefix() + "bazesporuri (denumire) values ('B1') returning id");
    const std::string base2 = scalar("insert into " + prefix() + "bazesporuri (denumire) values ('B2') returning id");
    setup().execParams("insert into " + prefix() + "bazelasporuri (idbaza, idspor) values ($1, $2), ($3, $2), ($3, 99)",
                       {base, spor, base2});
    setup().execParams("insert into " + prefix() + "persoanesporuri (idpers, idspor, luna, anul) values (1, $1, 1, 2021), "
                       "(1, $1, 5, 2020), (1, 99, 1, 2021)",
                       {spor});
    for (Dataset* ds : {static_cast<Dataset*>(&dm().tRetineri), static_cast<Dataset*>(&dm().tSporuri),
                        static_cast<Dataset*>(&dm().tBazeSporuri)})
        ds->refresh();

    ASSERT_TRUE(dm().tRetineri.locate("id", {ret}));
    dm().tRetineri.remove();
    EXPECT_EQ(count("persoaneretineri"), 1);
    EXPECT_EQ(count("obligatii", "id_retinere = $1", {other}), 1);
    EXPECT_EQ(count("obligatii"), 1);

    ASSERT_TRUE(dm().tSporuri.locate("id", {spor}));
    dm().tSporuri.remove();
    EXPECT_EQ(scalar("select string_agg(idspor::text, ',') from " + prefix() + "persoanesporuri"), "99");
    EXPECT_EQ(scalar("select string_agg(idspor::text, ',') from " + prefix() + "bazelasporuri"), "99");

    ASSERT_TRUE(dm().tBazeSporuri.locate("id", {base2}));
    dm().tBazeSporuri.remove();
    EXPECT_EQ(count("bazelasporuri"), 0);
    EXPECT_EQ(count("bazesporuri"), 1);
}

TEST_F(DeductionRules, TheBonusHoursDialogEditsOnlyABonusThePersonHas)
{
    const std::string sectie = scalar("insert into " + prefix() + "sectii (denumire, tip) values ('S', 1) returning id");
    const std::string who = scalar("insert into " + prefix() + "personal (nume, idsectie) values ('Ang', $1) returning id", {sectie});
    setup().execParams("insert into " + prefix() + "salarizare (idpers, luna, anul) values ($1, 1, 2021)", {who});
    setup().exec("insert into " + prefix() + "sporuri (denumire) values ('Are'), ('Nu are')");
    setup().execParams("insert into " + prefix() + "persoanesporuri (idpers, idspor, luna, anul) select $1, id, 1, 2021 from " +
                           prefix() + "sporuri where denumire = 'Are'",
                       {who});
    setup().execParams("insert into " + prefix() + "persoanesporuri (idpers, idspor, luna, anul) select $1, id, 12, 2020 from " +
                           prefix() + "sporuri where denumire = 'Nu are'",
                       {who});
    for (Dataset* ds : {static_cast<Dataset*>(&dm().tSporuri), static_cast<Dataset*>(&dm().tPersoaneSporuri)}) ds->refresh();
    dm().qSalarizare.close();
    dm().qSalarizare.paramByName("idsectie") = sectie;
    dm().qSalarizare.open();
    FakeForm& dialog = form("fOreSporuri");
    activate("fPontajSalarizare");
    const std::pair<const char*, bool> kinds[] = {{"Are", true}, {"Nu are", false}};
    for (const auto& [kind, has] : kinds) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(dm().tSporuri.locate("denumire", {kind}));
        const char* expected = has ? "true" : "false";
        EXPECT_EQ(dialog.text("gasitSpor"), expected);
        for (const char* edit : {"DBEdit1.Visible", "DBEdit2.Visible", "DBEdit3.Visible"}) EXPECT_EQ(dialog.text(edit), expected);
    }
}

TEST_F(DeductionRules, TheBaseEditorListsTheKindsThatCanStillBeAdded)
{
    setup().exec("insert into " + prefix() + "sporuri (denumire) values ('A'), ('B'), ('C');"
                 "insert into " + prefix() + "bazesporuri (denumire) values ('X'), ('Y')");
    setup().exec("insert into " + prefix() + "bazelasporuri (idbaza, idspor) select b.id, s.id from " + prefix() +
                 "bazesporuri b, " + prefix() + "sporuri s where b.denumire = 'X' and s.denumire = 'A'");
    for (Dataset* ds : {static_cast<Dataset*>(&dm().tSporuri), static_cast<Dataset*>(&dm().tBazeSporuri),
                        static_cast<Dataset*>(&dm().tBazeLaSporuri)})
        ds->refresh();
    ASSERT_TRUE(dm().tSporuri.locate("denumire", {"C"}));
    activate("fBazeCalcul");
    ASSERT_TRUE(dm().tBazeSporuri.locate("denumire", {"X"}));
    ASSERT_EQ(dm().qSporuri.recordCount(), 1);
    EXPECT_EQ(dm().qSporuri.field("denumire").asString(), "B");
    EXPECT_EQ(dm().tBazeLaSporuri.recordCount(), 1);
    ASSERT_TRUE(dm().tBazeSporuri.locate("denumire", {"Y"}));
    EXPECT_EQ(dm().qSporuri.recordCount(), 2);
    EXPECT_EQ(dm().tBazeLaSporuri.recordCount(), 0);
}

} // namespace
