// The rules of the other company records on a real company: defaults of new rows, the note
// lines of a new section, the statement rows of social aid, and the refresh of the form in front.

#include "test_rules_fixture.h"

using namespace rr::data;
using rr::test::FakeForm;
using rr::test::RulesTest;

namespace {

class RecordRules : public RulesTest {};

TEST_F(RecordRules, NewRowsGetTheirDefaults)
{
    struct Case {
        const char* dataset;
        std::vector<std::pair<const char*, std::string>> values;
    } cases[] = {
        {"tConcediiMedicale",
         {{"numar", ""}, {"serie", ""}, {"initial", "true"}, {"dela", "2021-01-01"}, {"panala", "2021-01-01"},
          {"data_acord", "2021-01-01"}}},
        {"tCaseAsigurari", {{"casigvirat", "true"}, {"sediu", "false"}, {"data_contract", "2021-01-01"}}},
        {"tCoasigurati", {{"seraporteazalacass", "false"}, {"esteinintretinere", "true"}}},
        {"tFunctii", {{"conducere", "false"}}},
        {"tRec",
         {{"rectsomaj", "false"}, {"rectpensii", "false"}, {"rectsanatate", "false"}, {"rectconcedii", "false"},
          {"rectfiscala", "false"}}},
        {"tSporuri",
         {{"permanent", "true"}, {"intralaco", "true"}, {"intralaplora", "false"}, {"intralacumul", "false"},
          {"innouabaza", "false"}, {"labaza2009", "false"}, {"sume_nete", "false"}}},
        {"tRetineri",
         {{"edesindicat", "false"}, {"dinavans", "false"}, {"einprocent", "false"}, {"dreptnet", "false"},
          {"sepastreaza", "true"}, {"apare", "true"}}},
        {"tAjutor", {{"plateste_sanatate", "false"}, {"procent_impozit", "0"}}},
        {"tSectii", {{"tip", "1"}, {"intraoug144", "false"}, {"id_punctlucru", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataset);
        Dataset* ds = dm().findDataset(c.dataset);
        ASSERT_NE(ds, nullptr);
        ds->append();
        for (const auto& [column, value] : c.values) EXPECT_EQ(ds->field(column).text(), value) << column;
        ds->cancel();
    }
    EXPECT_FALSE(dm().sectieNoua) << "a cancelled section insert";
    EXPECT_FALSE(dm().ajutorNou) << "a cancelled aid insert";
}

TEST_F(RecordRules, ANewSectionTakesTheWorkPointOfTheCompanysFiscalCode)
{
    Dataset& m = dm().tMonitor;
    const std::string company = m.field("id").asString();
    auto setCui = [&](const char* cui) {
        setup().execParams("update public.scheme_salarii set cui = $1 where id = $2", {cui, company});
        m.refresh();
        ASSERT_TRUE(m.locate("id", {company}));
    };
    setup().exec("insert into " + prefix() + "punctelucru (denumire, codfiscal) values ('Alt', 'RO999'), ('Sediu', ' RO123')");
    const std::string seat = scalar("select id from " + prefix() + "punctelucru where denumire = 'Sediu'");
    const std::pair<const char*, std::string> cases[] = {{" RO123 ", seat}, {"RO555", "0"}};
    for (const auto& [cui, point] : cases) {
        SCOPED_TRACE(cui);
        setCui(cui);
        dm().tSectii.append();
        EXPECT_EQ(dm().tSectii.field("id_punctlucru").text(), point);
        dm().tSectii.cancel();
    }
    setCui("");
}

TEST_F(RecordRules, ANewSectionGetsNoNoteLinesWhetherTheNotesAreSplitOrNot)
{
    setup().exec("insert into " + prefix() + "obligatii (nume, contd, contc) values ('CAS', '431', '4315'), ('Impozit', '421', '444')");
    dm().tObligatii.refresh();
    for (const bool on : {true, false}) {
        setup().execParams("update " + prefix() + "parametri set notedefalcate = $1 where luna = 1 and anul = 2021", {on});
        dm().tParametrii.refresh();
        dm().tSectii.append();
        dm().tSectii.field("denumire") = on ? "Noua" : "Alta";
        dm().tSectii.post();
        EXPECT_FALSE(dm().sectieNoua);
        dm().tSectii.edit();
        dm().tSectii.field("cod") = "7";
        dm().tSectii.post();
    }
    EXPECT_EQ(count("note_cont"), 0);
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

TEST_F(RecordRules, AnAidRecordHasOneStatementRowAndTakesItsRowsAway)
{
    Dataset& a = dm().tAjutor;
    a.append();
    a.field("nume") = "Beneficiar";
    a.post();
    const long long id = a.field("id").asLargeInt();
    a.edit();
    a.field("prenume") = "Ion";
    a.post();
    EXPECT_EQ(count("stat_social"), 1);
    EXPECT_EQ(count("stat_social", "idpers = $1 and luna = 1 and anul = 2021", {id}), 1);

    const std::string other =
        scalar("insert into " + prefix() + "ajutor_social (nume) values ('Altul') returning id");
    setup().execParams("insert into " + prefix() + "stat_social (idpers, luna, anul) values ($1, 12, 2020), ($2, 1, 2021)",
                       {id, other});
    setup().execParams("insert into " + prefix() + "coasigurati_sociali (idpers, nume) values ($1, 'C1'), ($1, 'C2'), ($2, 'C3')",
                       {id, other});
    a.refresh();
    ASSERT_TRUE(a.locate("id", {id}));
    a.remove();
    EXPECT_EQ(count("stat_social", "idpers = $1", {id}), 0);
    EXPECT_EQ(count("coasigurati_sociali", "idpers = $1", {id}), 0);
    EXPECT_EQ(count("stat_social", "idpers = $1", {other}), 1);
    EXPECT_EQ(count("coasigurati_sociali", "idpers = $1", {other}), 1);
}

TEST_F(RecordRules, TheSocialAidFormsFollowTheAidRecord)
{
    const std::string a = scalar("insert into " + prefix() + "ajutor_social (nume) values ('A') returning id");
    const std::string b = scalar("insert into " + prefix() + "ajutor_social (nume) values ('B') returning id");
    setup().execParams("insert into " + prefix() + "coasigurati_sociali (idpers, nume, prenume) values ($1, 'Z', 'Z'), "
                       "($1, 'M', 'M'), ($2, 'X', 'X')",
                       {a, b});
    setup().execParams("insert into " + prefix() + "stat_social (idpers, luna, anul) values ($1, 1, 2021), ($2, 1, 2021)", {a, b});
    dm().tAjutor.refresh();
    activate("fAjutorSocial");
    ASSERT_TRUE(dm().tAjutor.locate("id", {a}));
    ASSERT_TRUE(dm().qManevra.active()) << "left open for the form's grid";
    EXPECT_EQ(dm().qManevra.recordCount(), 2);
    EXPECT_EQ(dm().qManevra.field("nume").asString(), "M");

    dm().tStat.refresh();
    activate("fStatSocial");
    ASSERT_TRUE(dm().tAjutor.locate("id", {b}));
    EXPECT_EQ(dm().tStat.field("idpers").asString(), b);
}

TEST_F(RecordRules, TheOtherIncomeFormShowsTheMonthOrSaysItIsMissing)
{
    const std::string with = scalar("insert into " + prefix() + "dda (nume) values ('Cu') returning id");
    const std::string without = scalar("insert into " + prefix() + "dda (nume) values ('Fara') returning id");
    setup().execParams("insert into " + prefix() + "sdda (idpers, luna, anul) values ($1, 1, 2021), ($2, 12, 2020)", {with, without});
    dm().tdda.refresh();
    dm().tsdda.refresh();
    struct Case {
        std::string person;
        bool listEnabled;
        const char* panel3;   // nullptr: untouched
        int applied;
        std::vector<std::string> messages;
    } cases[] = {
        {with, true, "true", 1, {}},
        {without, true, "false", 0, {"Eroare localizare venituri pt aceasta persoana din luna curenta"}},
        {without, false, nullptr, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.person + (c.listEnabled ? " enabled" : " disabled"));
        FakeForm& f = activate("fdda");
        f.calls.clear();
        f.properties.clear();
        f.properties["Panel2.Enabled"] = c.listEnabled;
        dialogs.clear();
        ASSERT_TRUE(dm().tdda.locate("id", {c.person}));
        EXPECT_EQ(f.text("Panel3.Visible"), c.panel3 ? std::optional<std::string>(c.panel3) : std::nullopt);
        EXPECT_EQ(f.count("ApplyIncomeType"), c.applied);
        EXPECT_EQ(dialogs.texts(), c.messages);
    }
}

TEST_F(RecordRules, TheOtherSumsFormByTheKindOfSum)
{
    const std::string sectie = scalar("insert into " + prefix() + "sectii (denumire, tip) values ('S', 1) returning id");
    for (const char* n : {"A fara", "B decizie", "C contract", "D prima"})
        setup().execParams("insert into " + prefix() + "personal (nume, idsectie) values ($1, $2)", {n, sectie});
    setup().exec("insert into " + prefix() + "alte_sume (idpers, luna, anul, tip, luna_start, an_start, luna_sfarsit, an_sfarsit) "
                 "select id, 1, 2021, case nume when 'B decizie' then 10 when 'C contract' then 40 else 20 end, 3, 2020, 12, "
                 "2020 from " + prefix() + "personal where nume <> 'A fara'");
    dm().tAlteSume.open();
    FakeForm& f = activate("fAlteSume");
    Query& persons = dm().qPersonal;
    persons.close();
    persons.setSql("select p.nume || ' ' || p.prenume as denumire, p.* from " + prefix() +
                   "personal as p where idsectie = :id order by nume");
    persons.paramByName("id") = sectie;
    struct Case {
        const char* person;
        const char* any;
        const char* court;
        const char* holiday;
        std::string label;
    } cases[] = {
        {"A fara", "false", nullptr, nullptr, ""},
        {"B decizie", "true", "true", "false", "Hotarare Judecatoreasca"},
        {"C contract", "true", "false", "true", "Prima/Bonus prevazuta prin CCM si/sau CIM"},
        {"D prima", "true", "false", "false", "Prima/Bonus de natura ocazionala"},
    };
    persons.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.person);
        f.properties.clear();
        ASSERT_TRUE(persons.locate("nume", {c.person}));
        for (const char* p : {"jxbf2.Enabled", "jxbf3.Enabled", "Panel3.Visible"}) EXPECT_EQ(f.text(p), c.any) << p;
        auto expect = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        for (const char* p : {"DBEdit3.Visible", "DBEdit6.Visible", "Label8.Visible", "Label11.Visible"})
            EXPECT_EQ(f.text(p), expect(c.court)) << p;
        EXPECT_EQ(f.text("DBCheckBox1.Visible"), expect(c.holiday));
        if (!c.label.empty()) {
            EXPECT_EQ(dm().qAlteSume.field("tip_suma").asString(), c.label);
            EXPECT_EQ(dm().qAlteSume.field("start").asString(), "3 - 2020");
            EXPECT_EQ(dm().tAlteSume.field("id").asString(), dm().qAlteSume.field("id").asString());
        }
    }
    persons.close();
    dm().tAlteSume.close();
}

TEST_F(RecordRules, TheSectionFormsFollowTheSection)
{
    setup().exec("insert into " + prefix() + "sectii (denumire, tip) values ('Doi', 2), ('Unu', 1)");
    const std::string unu = scalar("select id from " + prefix() + "sectii where denumire = 'Unu'");
    setup().execParams("insert into " + prefix() + "compartimente (idsectie, denumire) values ($1, 'Z'), ($1, 'A')", {unu});
    setup().execParams("insert into " + prefix() + "formatii (idcompartiment, denumire, tip) select id, 'F' || denumire, 0 from " +
                           prefix() + "compartimente",
                       {});
    dm().tSectii.refresh();
    FakeForm& editor = activate("fActualizareSectii");
    const std::pair<const char*, const char*> tip2[] = {{"Doi", "true"}, {"Unu", "false"}};
    for (const auto& [name, visible] : tip2) {
        ASSERT_TRUE(dm().tSectii.locate("denumire", {name}));
        EXPECT_EQ(editor.text("cb1.Visible"), visible) << name;
    }
    activate("fBrask");
    ASSERT_TRUE(dm().tSectii.locate("denumire", {"Unu"}));
    ASSERT_EQ(extra().qCompartimente.recordCount(), 2);
    EXPECT_EQ(extra().qCompartimente.field("denumire").asString(), "A");
    ASSERT_EQ(extra().qFormatii.recordCount(), 2);
    EXPECT_EQ(extra().qFormatii.field("tips").asString(), "directi");
    EXPECT_EQ(extra().qFormatii.field("compartiment").asString(), "Z") << "by department, then name";
    ASSERT_TRUE(dm().tSectii.locate("denumire", {"Doi"}));
    EXPECT_EQ(extra().qCompartimente.recordCount(), 0);
}

TEST_F(RecordRules, TheNoteFormAndTheCardFormStandOnTheLinePicked)
{
    setup().exec("insert into " + prefix() + "note (cod, denumire) values ('N1', 'Nota');"
                 "insert into " + prefix() + "obligatii (nume) values ('O1'), ('O2');"
                 "insert into " + prefix() + "note_cont (id_oblig, id_sectie, contd) select o.id, n.id, o.nume from " + prefix() +
                 "obligatii o, " + prefix() + "note n");
    for (Dataset* ds : {static_cast<Dataset*>(&dm().tNote), static_cast<Dataset*>(&dm().tObligatii),
                        static_cast<Dataset*>(&dm().qNote)})
        ds->refresh();
    activate("fNote");
    ASSERT_TRUE(dm().qNote.locate("contd", {"O2"}));
    EXPECT_EQ(dm().tNote.field("contd").asString(), "O2");
    EXPECT_EQ(dm().tObligatii.field("nume").asString(), "O2");

    setup().exec("insert into " + prefix() + "banci (denumire) values ('B');"
                 "insert into " + prefix() + "conturilabanci (idpers, luna, anul, idbanca, nr_cont) select 1, 1, 2021, id, "
                 "unnest(array['C1', 'C2']) from " + prefix() + "banci");
    dm().tConturiLaBanci.refresh();
    activate("fTransferPeCard");
    Query& q = dm().qPersoaneConturi;
    q.close();
    q.paramByName("idpers") = 1;
    q.paramByName("luna") = 1;
    q.paramByName("anul") = 2021;
    q.open();
    ASSERT_TRUE(q.locate("nr_cont", {"C2"}));
    EXPECT_EQ(dm().tConturiLaBanci.field("nr_cont").asString(), "C2");
}

TEST_F(RecordRules, TheSecondmentPanelFollowsEvenBehindOtherForms)
{
    FakeForm& f = form("fdetasati");
    activate("fPersonal");
    setup().exec("insert into " + prefix() + "detasat (idpers, detasat) values (1, 1)");
    Query& q = dm().qdetasat;
    q.close();
    q.paramByName("idpers") = 1;
    q.open();
    EXPECT_EQ(f.count("ShowDetachmentPanel"), 1);
    q.close();
}

} // namespace
