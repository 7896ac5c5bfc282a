// The whole-company takeover from the second DOS program's record files: the fields read from
// folders written by a generator of its own (timpra_folder.py, its own transcription of the
// record layouts), the takeover on the real server as a program administrator through the
// takeovers menu, and the refusals and failures that leave the company as it was.

#include "DosTakeoverTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/TimpraFiles.h"
#include "exchange/TimpraTakeover.h"
#include "exchange/TfModulPreluari.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace rr::exchange;

namespace {

[[maybe_unused]] const bool kAsAdministrator = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

std::string MakeFolder(const QTemporaryDir& dir, const std::string& json, const std::string& name = "salarii")
{
    return rr::test::MakeDosFolder(dir, "timpra_folder.py", json, name);
}

using rr::test::Replaced;
using rr::test::With;

// Two sections of employees (kinds 0 and 5), a convention section of three, a person of no
// section; functions, counties, localities, houses, dates, banks and bonuses of every shape;
// working month 3.
std::string Company(int luna = 3)
{
    return R"({
 "benef": {"anul": 2019, "luna": )" + std::to_string(luna) + R"(},
 "firma": {"numefirma": "FIRMA O'B SRL", "cui": "  12345678 ", "localitate": "Braşov", "judet": "Braşov",
           "strada": "Lungă", "nr": "7", "bloc": "B1", "scara": "A", "etaj": 3, "apartament": 12,
           "registrucomertului": "J08/1/2000", "telefon": "0268", "email": "a@b.ro", "caen": "Q551"},
 "sections": [{"code": 1, "denumire": "PRODUCŢIE", "kind": 0}, {"code": 2, "denumire": "VÂNZĂRI", "kind": 5},
              {"code": 3, "denumire": "CONVENTII", "kind": 7}],
 "persons": [
  {"section": 1, "marca": -5, "functia": "Strungar", "tarifar": 2000, "orepezi": 7.9, "primaneta": 5, "primabruta": 6,
   "orelucrate": 160, "orenemotivate": 2, "salbrut": 2100, "oresup1": 3, "oresup2": 4, "avans": 500, "zileco": 2,
   "house": 1, "pensionar": 1, "key": 101, "suma_cml": 9, "zilecfs": -1, "arefunctiedebaza": 1, "indcs": 2},
  {"section": 1, "marca": 12, "functia": "STRUNGAR", "tarifar": 3000, "orepezi": 8, "house": -1, "key": 102},
  {"section": 1, "marca": 13, "functia": "", "tarifar": 3100, "orepezi": 6, "house": 19, "key": 103},
  {"section": 2, "marca": 14, "functia": "", "tarifar": 3200, "orepezi": 8, "house": 127, "key": 104},
  {"section": 9, "marca": 15, "functia": "FARA SECTIE", "key": 105},
  {"section": 1, "marca": 16, "functia": "PAZNIC", "orepezi": 8, "house": 2, "key": 106},
  {"section": 3, "marca": 21, "tarifar": 700, "somaj": 1, "pensie": 0, "sanatate": 0, "impozit": 5, "key": 201},
  {"section": 3, "marca": 22, "tarifar": 800, "somaj": 0, "pensie": 1, "sanatate": 1, "impozit": 0, "key": 202},
  {"section": 3, "marca": 23, "tarifar": 900, "key": 203}
 ],
 "ff1": [
  {"nume": "POPESCU", "prenume": "ION", "cnp": 1850101123456, "seriabi": "BV", "numarulbi": "123456",
   "localitate": "Braşov", "judet": "Braşov", "strada": "Str. O'Neil", "nr": "1", "bloc": "C2", "scara": "B",
   "etaj": "4", "ap": "15", "sector": 3, "angajare": "01.02.2005", "plecare": "", "key": 101, "codpostal": "500001",
   "handicap": 1, "months": [[1000, 800, 300, 700, 70, 11], [1100, 880, 300, 780, 78, 12], [1200, 960, 300, 860, 86, 13]]},
  {"nume": "IONESCU", "prenume": "ANA", "cnp": 2900202123457, "localitate": "Ghimbav", "judet": "B",
   "angajare": "00.00.0000", "key": 102},
  {"nume": "IONESCU", "prenume": "ANA", "cnp": 2900202123457, "localitate": "Braşov", "judet": "Cluj",
   "angajare": " 1.02.2005", "key": 103},
  {"nume": "ŞTEFAN", "prenume": "MIHAI", "cnp": 1, "localitate": "Cluj", "judet": "Cluj", "angajare": "31.02.2005",
   "key": 104},
  {"nume": "FARA", "prenume": "SECTIE", "key": 105},
  {"nume": "ZET", "prenume": "Z", "localitate": "X", "judet": "Cluj", "plecare": "15.03.2019", "key": 106},
  {"nume": "O'Brien", "prenume": "PAT", "cnp": 1700101000001, "angajare": "01.02.2003", "key": 201},
  {"nume": "CONV", "prenume": "DOI", "angajare": "", "key": 202},
  {"nume": "CONV", "prenume": "TREI", "angajare": "31.02.2004", "key": 203}
 ],
 "xpersona": [
  {"key": 101, "zco": [10, 20, 30], "simbol": "RNCB", "nr_cont": "RO49RNCB0001", "bank": 4,
   "zc": [1,2,3,4,5,6,7,8,9,10,11,12], "zl": [21,20,22,21,20,22,21,20,22,21,20,-3],
   "luna": [2,1,12,11,10,9,8,7,6,5,4,3], "anul": [2019,2019,2018,2018,2018,2018,2018,2018,2018,2018,2018,2018],
   "bazacm": [812.99, -0.5, 0,0,0,0,0,0,0,0,0,0], "bazaco": [100.7, 200, 300], "cassperantd": 7, "cassperantv": 8},
  {"key": 102, "bank": 4, "nr_cont": "RO02RNCB"}, {"key": 103, "bank": 11, "nr_cont": "RO03"},
  {"key": 104, "bank": 13, "nr_cont": "RO04"}, {"key": 105}, {"key": 106, "bank": 0, "nr_cont": "NU"}
 ],
 "intretin": [
  {"nume": "POPESCU", "prenume": "COPIL", "cnp": 5100101123458, "start": "01.01.2018", "localitate": "Codlea",
   "judet": "Braşov", "strada": "Str. Copil", "nr": "2", "bloc": "D", "etaj": "1", "ap": "3", "faracass": 0,
   "key": 101, "codpostal": "505100", "tip": 0, "care": [0,0,1,0,0,0,0,0,0,0,0,0]},
  {"nume": "IONESCU", "prenume": "FIU", "start": "31.02.2004", "localitate": "Ghimbav", "judet": "X",
   "faracass": 1, "key": 103, "tip": 2, "care": [1,1,0,0,0,0,0,0,0,0,0,0]},
  {"nume": "ALTA", "prenume": "RUDA", "localitate": "Cluj", "judet": "Cluj", "key": 106, "tip": 7},
  {"nume": "AL", "prenume": "BENEFICIARULUI", "key": 201, "tip": 1},
  {"nume": "NIMANUI", "prenume": "X", "key": 999, "tip": 1}
 ],
 "codcase": [{"abreviere": "BV", "denumire": "CAS BRASOV", "oras": "Braşov"}, {"abreviere": "CJ", "denumire": "CAS CLUJ"}],
 "sporuri": [{"denumire": "AB", "permanent": 1}, {"denumire": "Spor noapte", "permanent": 1},
             {"denumire": "Spor toxic", "permanent": 0}],
 "persspor": [
  {"key": 101, "procent": [0.5, 0, 10, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 15, 0],
               "suma":    [0,   0, 100, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0, 250]},
  {"key": 102, "procent": [7.9, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0], "suma": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}
 ],
 "banci": {"b1": "BCR", "f1": "BRASOV", "c1": "RO49AAAA1B31007593840000", "b2": "BRD", "f2": "CLUJ", "c2": "RO02"},
 "cnpa": {"ziua": 12, "luna": 3}
})";
}

class TimpraTakeoverTest : public rr::test::DosTakeoverTest {
protected:
    TimpraTakeoverTest()
        : DosTakeoverTest({"personal", "salarizare", "coasigurati", "bazacalcul", "sectii", "casesanatate", "functii",
                           "judete", "localitati", "parametri", "dda", "sdda", "sporuri", "bazelasporuri",
                           "persoanesporuri", "banci", "conturilabanci"},
                          ", b3 = 'B3 VECHE'") {}

    void beforeStaff() override
    {
        co().setupDb().exec("delete from public.caen where caen = 'Q551'; insert into public.caen (caen, descriere, "
                            "tarif) values ('Q551', 'test', 0.5)");
    }
    // Besides: a bonus kind with its base link, a beneficiary with its month, a bank written in
    // small letters.
    void afterStaff() override
    {
        co().exec("insert into :schema.sporuri (denumire) values ('VECHI'); insert into :schema.bazesporuri (denumire) "
                  "values ('BAZA'); insert into :schema.bazelasporuri (idbaza, idspor) select max(b.id), max(s.id) from "
                  ":schema.bazesporuri b, :schema.sporuri s");
        co().exec("insert into :schema.dda (nume, tip) values ('VECHI', 1); insert into :schema.sdda (idpers, luna, anul) "
                  "select max(id), 1, 2019 from :schema.dda");
        co().exec("delete from :schema.banci; insert into :schema.banci (denumire, tip_raportare) values ('b.c.r.', 99)");
    }
    void TearDown() override
    {
        co().setupDb().exec("delete from public.caen where caen = 'Q551'");
        DosTakeoverTest::TearDown();
    }

    // Runs button 2 of the takeovers form on the folder; true when the program was ended.
    bool runTakeover(const std::string& folder, std::initializer_list<bool> answers)
    {
        return run(Qt::Key_2, folder, answers);
    }
};

TEST(TimpraFiles, FieldsAsTheRecordsHoldThem)
{
    QTemporaryDir dir;
    const std::string json = Company();
    const TimpraFolder f = ReadTimpraFolder(MakeFolder(dir, json), true);
    EXPECT_EQ(f.company.numefirma, "FIRMA O'B SRL");
    EXPECT_EQ(f.company.cui, "12345678");
    EXPECT_EQ(f.company.etaj, "3");
    EXPECT_EQ(f.company.apartament, "12");
    EXPECT_EQ(f.company.luna, 3);
    ASSERT_EQ(f.persons.size(), 9u);
    EXPECT_EQ(f.persons[0].marca, -5);
    EXPECT_EQ(f.persons[0].orepezi, 7);
    EXPECT_EQ(f.persons[0].zilecfs, -1);
    EXPECT_EQ(f.persons[2].house, 19);
    EXPECT_EQ(f.persons[3].house, 127);
    EXPECT_EQ(f.persons[6].impozit, 5);
    EXPECT_EQ(f.identities[0].cnp, "1850101123456");
    EXPECT_EQ(f.identities[0].sector, "3");
    EXPECT_EQ(f.identities[0].months[2].altededuceri, 13);
    EXPECT_EQ(f.bases[0].bazacm[0], 812);
    EXPECT_EQ(f.bases[0].bazacm[1], 0);
    EXPECT_EQ(f.bases[0].bazaco[0], 100);
    ASSERT_EQ(f.bonusKinds.size(), 2u);   // the two-letter name passed over
    EXPECT_EQ(f.bonusKinds[0].denumire, "Spor noapte");
    EXPECT_TRUE(f.bonusKinds[0].permanent);
    EXPECT_FLOAT_EQ(f.bonusRecords[0].procent[0], 0.5f);
    EXPECT_EQ(f.bonusRecords[0].suma[19], 250);
    std::string notes;
    for (const auto& n : f.notes) notes += n + "\n";
    EXPECT_NE(notes.find("marca 15"), std::string::npos) << notes;     // of no section
    EXPECT_NE(notes.find("31.02.2005"), std::string::npos) << notes;
    EXPECT_NE(notes.find("31.02.2004"), std::string::npos) << notes;   // the beneficiary's and the dependant's
    EXPECT_EQ(notes.find("00.00.0000"), std::string::npos) << notes;
    EXPECT_EQ(notes.find(" 1.02.2005"), std::string::npos) << notes;

    // The dates taken: a trimmed length of 10 and a day that is not 00.
    struct D { const char* text; bool given; } dates[] = {
        {"01.02.2005", true}, {"00.00.0000", false}, {"", false}, {"          ", false}, {" 1.02.2005", false},
        {"31.02.2005", true}, {"aa.02.2005", true}};
    for (const D& d : dates) EXPECT_EQ(TimpraDateIsGiven(d.text), d.given) << d.text;

    // The bank codes.
    struct B { int code; const char* name; int layout; } banks[] = {
        {1, "Bancpost", 7}, {4, "B.C.R.", 4}, {9, "I.N.G.", 1}, {11, "Banca LEUMI", 10}, {12, "AlphaBankI", 10},
        {13, "", 0}, {255, "", 0}};
    for (const B& b : banks) {
        EXPECT_EQ(TimpraBankOfCode(b.code).denumire, b.name) << b.code;
        EXPECT_EQ(TimpraBankOfCode(b.code).tipRaportare, b.layout) << b.code;
    }

    // banci.sat of 70 bytes, cnpa.sat of 12 bytes, an empty cnpa.sat; the bonus files not needed
    // without bonuses; nineteen kinds of 3 letters or more: the last one listed.
    const TimpraFolder g = ReadTimpraFolder(
        MakeFolder(dir, With(json, R"("banciLength": 70, "cnpaLength": 12, "omit": ["sporuri.sat", "persspor.sat"])"), "short"),
        false);
    EXPECT_TRUE(g.banks->c[0]);
    EXPECT_FALSE(g.banks->b[1]);
    EXPECT_EQ(g.payDay->ziua, 12);
    EXPECT_FALSE(g.payDay->luna);
    EXPECT_TRUE(g.bonusKinds.empty());
    const TimpraFolder e = ReadTimpraFolder(MakeFolder(dir, With(json, R"("cnpaLength": 0)"), "empty"), true);
    EXPECT_EQ(e.payDay->ziua, 30);
    EXPECT_FALSE(e.payDay->luna);
    std::string kinds;
    for (int i = 1; i <= 19; ++i) kinds += std::string(i > 1 ? ", " : "") + R"({"denumire": "SPOR)" + std::to_string(i) + R"("})";
    const TimpraFolder k = ReadTimpraFolder(
        MakeFolder(dir, Replaced(json, R"("sporuri": [)", R"("sporuri": [)" + kinds + ", "), "kinds"), true);
    EXPECT_EQ(k.bonusKinds.size(), 21u);
    std::string knotes;
    for (const auto& n : k.notes) knotes += n + "\n";
    EXPECT_NE(knotes.find("\"SPOR19\""), std::string::npos) << knotes;
    EXPECT_NE(knotes.find("\"Spor noapte\""), std::string::npos) << knotes;
    EXPECT_EQ(knotes.find("\"SPOR18\""), std::string::npos) << knotes;
}

TEST(TimpraFiles, AFolderThatCannotBeTakenIsRefused)
{
    QTemporaryDir dir;
    const std::string json = Company();
    struct Case { std::string change; bool bonuses; std::string expected; } cases[] = {
        {R"("omit": ["firma.sat"])", false, "firma.sat !"},
        {R"("omit": ["sectie.sat"])", false, "sectie.sat !"},
        {R"("omit": ["intretin.sat"])", false, "intretin.sat !"},
        {R"("omit": ["sporuri.sat"])", true, "sporuri.sat !"},
        {R"("omit": ["persspor.sat"])", true, "persspor.sat !"},
        {R"("cut": {"xpersona.sat": 16})", false, "xpersona.sat nu are un numar intreg"},
        {R"("benefLength": 150)", false, "benef.sta este prea scurt"},
    };
    int i = 0;
    for (const Case& c : cases) {
        try {
            ReadTimpraFolder(MakeFolder(dir, With(json, c.change), "bad" + std::to_string(i++)), c.bonuses);
            ADD_FAILURE() << c.change;
        } catch (const OrbenFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // Month 13; two sections of one number; an employee's key without its bases.
    EXPECT_THROW(ReadTimpraFolder(MakeFolder(dir, Company(13), "m13"), false), OrbenFileError);
    try {
        ReadTimpraFolder(MakeFolder(dir, Replaced(json, R"({"code": 2, "denumire")", R"({"code": 1, "denumire")"), "dup"), false);
        ADD_FAILURE();
    } catch (const OrbenFileError& e) {
        EXPECT_NE(std::string(e.what()).find("doua sectii cu numarul 1"), std::string::npos) << e.what();
    }
    try {
        ReadTimpraFolder(MakeFolder(dir, Replaced(json, R"({"key": 106, "bank": 0)", R"({"key": 1106, "bank": 0)"), "nox"), false);
        ADD_FAILURE();
    } catch (const OrbenFileError& e) {
        EXPECT_NE(std::string(e.what()).find("marca 16"), std::string::npos) << e.what();
    }
}

TEST_F(TimpraTakeoverTest, AWholeCompanyTakenTableByTable)
{
    const std::string folder = MakeFolder(dir, Company());
    const std::string before = digest();
    for (auto answers : {std::initializer_list<bool>{false}, {true, false}}) {
        EXPECT_FALSE(runTakeover(folder, answers));
        EXPECT_EQ(digest(), before);
    }
    // Cancel at the notes question, after the bonus question was answered.
    EXPECT_FALSE(runTakeover(folder, {true, true, true, false}));
    EXPECT_EQ(digest(), before);
    dialogs.clear();
    {
        TfModulPreluari form(dm());
        form.setWindowState(Qt::WindowNoState);
        form.resize(1008, 729);
        rr::test::showInFront(form);
        EXPECT_TRUE(form.button("2")->isEnabled());
        rr::test::screenshot(form, "preluari-salarii");
        form.hide();
    }
    EXPECT_TRUE(runTakeover(folder, {true, true, true, true}));
    const auto texts = dialogs.texts();
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0], kTimpraFirstQuestion);
    EXPECT_EQ(texts[2], kTimpraBonusQuestion);
    EXPECT_NE(texts[3].find("marca 15"), std::string::npos);
    EXPECT_EQ(texts.back(), kRestartNeeded);

    const std::string p = co().prefix();
    // The company row: identity, month, banks (an empty third bank of a whole file too), pay
    // day in the working month.
    EXPECT_EQ(q("select concat_ws('|', numefirma, luna, anul, cui, etaj, apartament, b1, c2, b3, ziualichidarii, "
                "lichidareainluna) from public.scheme_salarii where nume = '" + dm().numeSchema + "'"),
              "FIRMA O'B SRL|3|2019|12345678|3|12|BCR|RO02||12|t");
    EXPECT_EQ(q("select string_agg(denumire || ':' || tip || ':' || intraoug144, ',' order by id) from " + p + "sectii"),
              "PRODUCŢIE:1:false,VÂNZĂRI:0:false,CONVENTII:1:false");
    EXPECT_EQ(q("select string_agg(abreviere || ':' || sediu || ':' || casigvirat, ',' order by id) from " + p + "casesanatate"),
              "BV:true:true,CJ:false:true");
    // Employees: marca -5, functions matched in any letter case, the empty one once.
    EXPECT_EQ(q("select string_agg(marca || ':' || nume || ':' || cnp || ':' || functia || ':' || f.denumire, ',' order by x.id) from " +
                p + "personal x join " + p + "functii f on f.id::text = x.id_functie::text"),
              "-5:POPESCU:1850101123456:Strungar:Strungar,12:IONESCU:2900202123457:STRUNGAR:Strungar,"
              "13:IONESCU:2900202123457::,16:ZET:0:PAZNIC:PAZNIC,14:ŞTEFAN:1::");
    EXPECT_EQ(co().count("functii"), 3);
    // Localities: one-letter county or locality: none; one locality in two counties: the first.
    EXPECT_EQ(q("select string_agg(x.marca || ':' || coalesce(l.nume, '-') || ':' || coalesce(j.nume, '-'), ',' order by x.id) from " + p +
                "personal x left join " + p + "localitati l on l.id = x.idlocalitate left join " + p + "judete j on j.id = l.idjudet"),
              "-5:Brașov:Brașov,12:-:-,13:Brașov:Brașov,16:-:-,14:Cluj:Cluj");
    // Houses: 1 its own, -1, 19 and 127 slot 0's, an empty slot slot 0's.
    EXPECT_EQ(q("select string_agg(x.marca || ':' || coalesce(c.abreviere, '-'), ',' order by x.id) from " + p +
                "personal x left join " + p + "casesanatate c on c.id = x.idcasaasigurari"),
              "-5:CJ,12:BV,13:BV,16:BV,14:BV");
    // Dates: 00.00.0000, blank, " 1.02.2005" and 31.02.2005 leave the rules' values.
    EXPECT_EQ(q("select string_agg(marca || ':' || coalesce(dataangajarii::text, '-') || ':' || coalesce(dataplecarii::text, '-'), ',' order by id) from " + p + "personal"),
              "-5:2005-02-01:-,12:2019-03-01:-,13:2019-03-01:-,16:2019-03-01:2019-03-15,14:2019-03-01:-");
    EXPECT_EQ(q("select concat_ws(':', orepezi, pensionar, arefunctiedebaza, handicapat, sector, indcs, tipcadru, tip_asigurat, strada) from " + p + "personal where marca = '-5'"),
              "7:t:t:t:3:2:0:1:Str. O'Neil");
    // Pay lines: the month's edited, never doubled; months 2 and 1 with the tax figures.
    EXPECT_EQ(q("select string_agg(concat_ws(':', s.luna, coalesce(s.tarifar, 0), s.tb, s.venitdebaza, s.altededuceri), ',' order by s.luna desc) from " + p +
                "salarizare s join " + p + "personal x on x.id = s.idpers where x.marca = '-5'"),
              "3:2000:1200:860:13,2:0:1100:780:12,1:0:1000:700:11");
    EXPECT_EQ(q("select concat_ws(':', orelucrate, orenemotivate, zileco, zilecfs, primabruta, primaneta, avans, oresup1, oresup2, cassperantd, cassperantv, salbrut, suma_cml) from " + p +
                "salarizare s join " + p + "personal x on x.id = s.idpers where x.marca = '-5' and s.luna = 3"),
              "160:2:2:-1:6:5:500:3:4:7:8:2100:9");
    EXPECT_EQ(co().count("salarizare"), 5 * 3);
    EXPECT_EQ(co().count("salarizare", "luna = 3"), 5);
    // Bases: 812.99 is 812, -0.5 is 0.
    EXPECT_EQ(q("select concat_ws(':', bazacm1, bazacm2, luna1, anul3, zl12, zc3, bazaco1, zco2) from " + p +
                "bazacalcul b join " + p + "personal x on x.id = b.idpers where x.marca = '-5'"),
              "812:0:2:2018:-3:3:100:20");
    // Banks: code 4 finds the one in small letters (its layout kept) for two persons, 11 its
    // name and layout 10, 13 the empty name; code 0 no account.
    EXPECT_EQ(q("select string_agg(denumire || ':' || tip_raportare, ',' order by id) from " + p + "banci"),
              "b.c.r.:99,Banca LEUMI:10,:0");
    EXPECT_EQ(q("select string_agg(x.marca || ':' || b.denumire || ':' || coalesce(c.simbol, '') || ':' || c.nr_cont || ':' || c.luna, ',' order by x.id) from " + p +
                "conturilabanci c join " + p + "personal x on x.id = c.idpers join " + p + "banci b on b.id = c.idbanca"),
              "-5:b.c.r.:RNCB:RO49RNCB0001:3,12:b.c.r.::RO02RNCB:3,13:Banca LEUMI::RO03:3,14:::RO04:3");
    // Bonuses: the kinds without the two-letter name, then the two fixed ones; 0.5 and 0 a row
    // of 0; 0 and 0 none; a slot without a kind none; slots 18 and 19; 7.9 is 7.
    EXPECT_EQ(q("select string_agg(denumire || ':' || permanent || ':' || intralaco, ',' order by id) from " + p + "sporuri"),
              "Spor noapte:true:true,Spor toxic:false:true,Sp. conducere:true:true,Sp. vechime:false:true");
    EXPECT_EQ(q("select string_agg(x.marca || ':' || s.denumire || ':' || ps.procent || ':' || ps.suma || ':' || ps.luna, ',' order by ps.id) from " + p +
                "persoanesporuri ps join " + p + "personal x on x.id = ps.idpers join " + p + "sporuri s on s.id = ps.idspor"),
              "-5:Spor noapte:0:0:3,-5:Sp. conducere:15:0:3,-5:Sp. vechime:0:250:3,12:Spor noapte:7:0:3");
    EXPECT_EQ(co().count("bazelasporuri"), 0);
    // Conventions: three beneficiaries, no employee rows for them.
    EXPECT_EQ(q("select string_agg(concat_ws(':', d.nume, d.cnp, d.platestesomaj, d.platestepensie, d.platestesanatate, d.procentimpozit, d.deducere, d.tip, coalesce(d.dataangajarii::text, '-'), s.luna, s.anul, s.zile, s.venit), ',' order by d.id) from " + p +
                "dda d join " + p + "sdda s on s.idpers = d.id"),
              "O'Brien:1700101000001:t:f:t:16:0:1:2003-02-01:3:2019:1:700,"
              "CONV:0:f:t:f:0:0:1:-:3:2019:1:800,CONV:0:f:f:t:0:0:1:-:3:2019:1:900");
    EXPECT_EQ(co().count("personal", "marca in ('21', '22', '23')"), 0);
    // Dependants: relation 0, 2 and 7; month 3 reads offset 426; bad date and one-letter county
    // give nothing; the beneficiary's and the unknown key's are skipped.
    EXPECT_EQ(q("select string_agg(concat_ws(':', c.nume, x.marca, coalesce(c.tip::text, '-'), coalesce(c.startintretinere::text, '-'), coalesce(l.nume, '-'), c.seraporteazalacass, c.esteinintretinere), ',' order by c.id) from " + p +
                "coasigurati c join " + p + "personal x on x.id = c.idpers left join " + p + "localitati l on l.id = c.idlocalitate"),
              "POPESCU:-5:1:2018-01-01:Codlea:t:t,IONESCU:13:2:-:-:f:f,ALTA:16:-:-:Cluj:t:f");
    // The default town, the county added since the company had none.
    EXPECT_EQ(co().count("localitati", "nume = 'Bucuresti'"), 1);
    // The month's parameters with the activity code's rate.
    EXPECT_EQ(q("select (procentfambp = 0.5) || ':' || caen from " + p + "parametri where luna = 3 and anul = 2019"), "true:Q551");
    EXPECT_EQ(co().count("salarizare", "tarifar is null or tb is null"), 0);

    // A second run over it gives one set of rows.
    auto content = [&] {
        return q("select string_agg(marca || nume, ',' order by marca) from " + p + "personal") + "|" +
               std::to_string(co().count("salarizare")) + std::to_string(co().count("dda")) +
               std::to_string(co().count("sdda")) + std::to_string(co().count("sporuri")) +
               std::to_string(co().count("persoanesporuri")) + std::to_string(co().count("conturilabanci")) +
               std::to_string(co().count("banci")) + std::to_string(co().count("coasigurati")) +
               std::to_string(co().count("sectii")) + std::to_string(co().count("localitati"));
    };
    const std::string once = content();
    dialogs.clear();
    EXPECT_TRUE(runTakeover(folder, {true, true, true, true}));
    EXPECT_EQ(content(), once);
}

TEST_F(TimpraTakeoverTest, WithoutBonusesAndInTheFirstAndLastMonth)
{
    // The bonus question answered Cancel: the bonus files need not be there; no kind, no bonus.
    // A banci.sat of 70 bytes sets the first bank only; a pay month of 5 in January: not in it.
    const std::string folder = MakeFolder(
        dir, Replaced(With(With(Company(1), R"("omit": ["sporuri.sat", "persspor.sat"])"), R"("banciLength": 70)"),
                      R"("cnpa": {"ziua": 12, "luna": 3})", R"("cnpa": {"ziua": 12, "luna": 5})"));
    co().setupDb().execParams("update public.scheme_salarii set b2 = 'B2 VECHE' where nume = $1", {dm().numeSchema});
    EXPECT_TRUE(runTakeover(folder, {true, true, false, true}));
    EXPECT_EQ(q("select concat_ws('|', b1, b2, b3, lichidareainluna) from public.scheme_salarii where nume = '" +
                dm().numeSchema + "'"),
              "BCR|B2 VECHE|B3 VECHE|f");
    EXPECT_EQ(co().count("sporuri"), 0);
    EXPECT_EQ(co().count("persoanesporuri"), 0);
    // Month 1: the month's line only.
    EXPECT_EQ(co().count("salarizare"), 5);
    EXPECT_EQ(q("select string_agg(distinct s.luna::text, ',') from " + co().prefix() + "salarizare s"), "1");
    // Month 12: December and January to November. An activity code that is not in the list
    // leaves the month's code as the default parameters set it.
    const TimpraFolder f =
        ReadTimpraFolder(MakeFolder(dir, Replaced(Company(12), R"("caen": "Q551")", R"("caen": "Q000")"), "m12"), true);
    TakeOverTimpra(dm(), f);
    EXPECT_EQ(co().count("parametri", "luna = 12 and anul = 2019 and caen = 'Q000'"), 0);
    EXPECT_EQ(co().count("parametri", "luna = 12 and anul = 2019"), 1);
    EXPECT_EQ(co().count("salarizare"), 5 * 12);
    EXPECT_EQ(co().count("salarizare", "luna = 12"), 5);
    // A beneficiary in December: its month too.
    EXPECT_EQ(co().count("sdda", "luna = 12 and anul = 2019"), 3);
}

TEST_F(TimpraTakeoverTest, BonusKindsBeyondTheEighteenthHaveNoSlot)
{
    std::string kinds;
    for (int i = 1; i <= 19; ++i) kinds += std::string(i > 1 ? ", " : "") + R"({"denumire": "SPOR)" + std::to_string(i) + R"("})";
    const TimpraFolder f = ReadTimpraFolder(
        MakeFolder(dir, Replaced(Company(), R"("sporuri": [)", R"("sporuri": [)" + kinds + ", ")), true);
    TakeOverTimpra(dm(), f);
    const std::string p = co().prefix();
    // 21 kinds of the file and the two fixed ones; slots 0 and 2 are SPOR1 and SPOR3, slots 18
    // and 19 the fixed ones.
    EXPECT_EQ(co().count("sporuri"), 23);
    EXPECT_EQ(co().count("sporuri", "denumire in ('SPOR19', 'Spor noapte', 'Spor toxic')"), 3);
    EXPECT_EQ(q("select string_agg(s.denumire || ':' || ps.procent || ':' || ps.suma, ',' order by ps.id) from " + p +
                "persoanesporuri ps join " + p + "personal x on x.id = ps.idpers join " + p +
                "sporuri s on s.id = ps.idspor where x.marca = '-5'"),
              "SPOR1:0:0,SPOR3:10:100,Sp. conducere:15:0,Sp. vechime:0:250");
}

TEST_F(TimpraTakeoverTest, AFailureOrABadFolderLeavesTheCompanyAsItWas)
{
    const std::string folder = MakeFolder(dir, Company());
    const std::string before = digest();
    // A trigger raising at the second bonus of a person, then at the second beneficiary's month.
    for (auto [table, n] : {std::pair{"persoanesporuri", 2}, std::pair{"sdda", 2}}) {
        co().exec(std::string("create sequence :schema.t_cnt; grant usage on sequence :schema.t_cnt to public; create function :schema.t_fail() returns trigger language plpgsql as $$ "
                              "begin if nextval('") + co().prefix() + "t_cnt') >= " + std::to_string(n) + " then raise exception 'oprit de test'; end if; return new; end $$; "
                              "create trigger t_fail before insert on :schema." + table + " for each row execute function :schema.t_fail();");
        dialogs.clear();
        EXPECT_FALSE(runTakeover(folder, {true, true, true, true}));
        co().exec(std::string("drop trigger t_fail on :schema.") + table + "; drop function :schema.t_fail(); drop sequence :schema.t_cnt;");
        EXPECT_EQ(digest(), before) << table;
        const auto texts = dialogs.texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_NE(texts.back().find("oprit de test"), std::string::npos) << texts.back();
        EXPECT_EQ(dm().lunaCurenta, luna0);
    }
    // firma.sat missing, xpersona.sat cut short, a section number twice: refused before anything.
    struct Bad { std::string json; std::string expected; } bad[] = {
        {With(Company(), R"("omit": ["firma.sat"])"), "firma.sat !"},
        {With(Company(), R"("cut": {"xpersona.sat": 100})"), "xpersona.sat nu are un numar intreg"},
        {Replaced(Company(), R"({"code": 2, "denumire")", R"({"code": 1, "denumire")"), "doua sectii"},
    };
    int i = 0;
    for (const Bad& b : bad) {
        dialogs.clear();
        EXPECT_FALSE(runTakeover(MakeFolder(dir, b.json, "bad" + std::to_string(i++)), {true, true, true}));
        ASSERT_FALSE(dialogs.texts().empty());
        EXPECT_NE(dialogs.texts().back().find(b.expected), std::string::npos) << dialogs.texts().back();
        EXPECT_EQ(digest(), before);
    }
}

TEST(TimpraTakeoverRights, APayrollClerkIsRefused)
{
    rr::test::OpenCompany clerk("timpraclerk", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk);
    const long long s = clerk.addSection("VECHE");
    clerk.addEmployees(s, 1);
    QTemporaryDir dir;
    const TimpraFolder f = ReadTimpraFolder(MakeFolder(dir, Company()), true);
    try {
        TakeOverTimpra(clerk.dm(), f);
        ADD_FAILURE();
    } catch (const TakeoverError& e) {
        EXPECT_NE(std::string(e.what()).find("Nu aveti drepturi"), std::string::npos) << e.what();
    }
    EXPECT_EQ(clerk.count("personal"), 1);
}

} // namespace
