// The schools edition's takeovers on the real server as a program administrator, through the
// takeovers menu: a whole company with its monthly archives, the archives into the staff already
// there, and the repairs of pay data; folders written by a generator of its own
// (schools_folder.py, its own transcription of the record layouts); refusals and failures that
// leave every table as it was.

#include "DosTakeoverTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/BonusSchemes.h"
#include "exchange/PayRepairs.h"
#include "exchange/SchoolsFiles.h"
#include "exchange/SchoolsTakeover.h"
#include "exchange/TfModulPreluari.h"
#include "ground/ui/TfCereValoare.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAsteptati.h"
#include "ui_TfCereValoare.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace rr::exchange;

namespace {

// Run for its effect while the program starts, so that the fixtures below find the administrator;
// the constant itself is never read.
[[maybe_unused]] const bool kAsAdministrator = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

// The folder lies inside the caller's temporary directory and goes with it. A test that needs
// several folders in one directory must give each its own name.
std::string MakeFolder(const QTemporaryDir& dir, const std::string& json, const std::string& name = "scoli")
{
    return rr::test::MakeDosFolder(dir, "schools_folder.py", json, name);
}

using rr::test::Replaced;
using rr::test::With;

// Four sections (kinds 0, 3, 7, 1), six employee records (one of a code in other letter case),
// the archives of months 1, 2 and 4 (month 3 missing), dependants, houses, banks; month M.
std::string Company(int luna = 5)
{
    // Just the month is spliced in, so folders of different months differ in nothing else. The
    // "key" ties an employee to the identity, the archive records and the dependants: 101 has all
    // three, while 999 belongs to no employee and its dependant must be dropped. The record of
    // section "a1" is read but not taken, which leaves five employees in the company.
    return R"({
 "benef": {"anul": 2019, "luna": )" + std::to_string(luna) + R"(},
 "firma": {"numefirma": "SCOALA NR. 1", "cui": "  12345678 ", "localitate": "Braşov", "judet": "Braşov",
           "strada": "Lungă", "nr": "7", "bloc": "B1", "scara": "A", "etaj": 3, "apartament": 12,
           "registrucomertului": "J08/1/2000", "telefon": "0268123456", "email": "scoala@b.ro"},
 "sections": [{"code": "A1", "denumire": "PROFESORI", "kind": 0}, {"code": "B2", "denumire": "AUXILIAR", "kind": 3},
              {"code": "C3", "denumire": "CANTINA", "kind": 7}, {"code": "D4", "denumire": "ADMINISTRATIE", "kind": 1}],
 "persons": [
  {"section": "A1", "marca": -5, "functia": "Profesor", "pensionar": 2, "staff": -1, "normaliceal": 7.9,
   "arefunctiedebaza": 1, "orepezi": 8, "key": 101, "house": 1, "bank": 2, "simbol": "RNCB", "nr_cont": "RO49RNCB01",
   "tarifar": 1500, "baza2": 0, "baza1": 0, "b5": 12.0, "b5bis": 8.0, "b1": 7.9, "b2": -0.5, "b3": "d",
   "sindicat": 1.0, "orelucrate": 160, "zl": [-1,20,22,21,20,22,21,20,22,21,20,21],
   "zc": [21,20,22,21,20,22,21,20,22,21,20,19], "bazacm": [1000,1100,0,0,0,0,0,0,0,0,0,1200],
   "bazaco": [300,200,100], "zco": [200,10,5], "bytes": [[730, "ff"], [68, "ff"]]},
  {"section": "a1", "marca": 11, "functia": "ALTA SECTIE", "key": 106},
  {"section": "A1", "marca": 12, "functia": "PROFESOR", "pensionar": 1, "staff": 5, "arefunctiedebaza": 2,
   "orepezi": 6, "key": 102, "house": -1, "bank": 2, "nr_cont": "RO02", "tarifar": 1500, "baza2": 2000, "baza1": 0,
   "b3": "D", "b9": 3.0},
  {"section": "B2", "marca": 13, "functia": "", "staff": 6, "key": 103, "house": 19, "bank": 9, "nr_cont": "RO03",
   "tarifar": 900},
  {"section": "B2", "marca": 14, "functia": "", "staff": 7, "key": 104, "house": 127, "tarifar": 800},
  {"section": "D4", "marca": 15, "functia": "Secretar", "staff": 8, "key": 105, "house": 2, "tarifar": 700,
   "baza1": 750}
 ],
 "ff1": [
  {"nume": "POPESCU", "prenume": "ION", "cnp": 1850101123456, "seriabi": "BV", "numarulbi": "123456",
   "localitate": "Braşov", "judet": "Braşov", "strada": "Str. O'Neil", "nr": "1", "bloc": "C2", "scara": "B",
   "etaj": 0, "ap": 15, "sector": 3, "angajare": "01.02.2005", "key": 101, "codpostal": "500001", "handicap": 1,
   "months": [[700, 300, 860, 86, 1000], [710, 300, 870, 87, 1010], [720, 300, 880, 88, 1020], [730, 300, 890, 89, 1030]]},
  {"nume": "IONESCU", "prenume": "ANA", "cnp": 2900202123457, "localitate": "", "judet": "Cluj",
   "angajare": "00.00.0000", "key": 102},
  {"nume": "ŞTEFAN", "prenume": "MIHAI", "cnp": 1, "localitate": "Cluj", "judet": "Cluj", "angajare": "31.02.2005",
   "key": 103},
  {"nume": "RADU", "prenume": "DAN", "localitate": "Ghimbav", "judet": "Braşov", "angajare": "1.02.2005", "key": 104},
  {"nume": "ZET", "prenume": "Z", "localitate": "Braşov", "judet": "Braşov", "plecare": "15.03.2019", "key": 105}
 ],
 "archives": {
  "1": [{"key": 101, "salbaza": 1400, "salbrut": 1600}, {"key": 102, "salbaza": 1350, "salbrut": 1500}],
  "2": [{"key": 102, "salbaza": 1360, "salbrut": 1510}, {"key": 101, "salbaza": 1410, "salbrut": 1610},
        {"key": 101, "salbaza": 9999, "salbrut": 9999}],
  "4": [{"key": 101, "salbaza": 1450, "salbrut": 1650}]
 },
 "intretin": [
  {"cnp": 5100101123458, "nume": "POPESCU", "prenume": "COPIL", "tip": 2, "key": 101, "faracass": 0,
   "care": [0,0,1,0,0,0,0,0,0,0,0,0]},
  {"nume": "POPESCU", "prenume": "ALTA", "tip": 5, "key": 101, "faracass": 1, "care": [0,0,0,0,1,0,0,0,0,0,0,0]},
  {"nume": "NIMANUI", "prenume": "X", "tip": 0, "key": 999}
 ],
 "codcase": [{"abreviere": "BV", "denumire": "CAS BRASOV", "oras": "Braşov"}, {"abreviere": "CJ", "denumire": "CAS CLUJ"}],
 "banci": {"b1": "BCR", "f1": "BRASOV", "c1": "RO49AAAA1B31007593840000"},
 "cnpa": {"ziua": 12, "luna": 5}
})";
}

// One text to search in, so that a check does not depend on a note's place in the list.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

class SchoolsTest : public rr::test::DosTakeoverTest {
protected:
    // The last argument puts an old text into b3 of the company's row. The folder holds no b3, so
    // the takeover of a whole school must empty it, which its test checks.
    SchoolsTest()
        : DosTakeoverTest({"personal", "salarizare", "coasigurati", "bazacalcul", "sectii", "casesanatate", "functii",
                           "judete", "localitati", "parametri", "sporuri", "bazesporuri", "bazelasporuri", "retineri",
                           "persoanesporuri", "persoaneretineri", "banci", "conturilabanci"},
                          ", b3 = 'B3 VECHE'") {}

    // A company of the education sector with its scheme, and staff of its own.
    void beforeStaff() override
    {
        // Emptied before the scheme is loaded, so that the bonus kinds and their ids are those of
        // the scheme alone; a later check counts exactly 14 kinds.
        co().exec("delete from :schema.bazelasporuri; delete from :schema.bazesporuri; delete from :schema.sporuri; "
                  "delete from :schema.retineri;");
        // Adds the month's parameter row only when it is missing, so a company that already has
        // one does not get a second; the update after it needs a row to work on.
        co().setupDb().execParams("insert into " + co().prefix() + "parametri (luna, anul) select $1, $2 where not exists "
                                  "(select 1 from " + co().prefix() + "parametri where luna = $1 and anul = $2)",
                                  {luna0, anul0});
        co().setupDb().execParams("update " + co().prefix() + "parametri set tipsalarizare = 1 where luna = $1 and anul = $2",
                                  {luna0, anul0});
        LoadBonusScheme(dm(), BonusScheme::Education);
    }
    // A bank already there, in other letter case and with a layout unlike the 4 of code 2. It
    // shows that the name is matched without regard to case and that the bank keeps its own
    // layout.
    void afterStaff() override
    {
        co().exec("delete from :schema.banci; insert into :schema.banci (denumire, tip_raportare) values ('b.c.r.', 99)");
    }
};

// Needs no company or server: it reads a generated folder and checks the values before anything is
// written to tables.
TEST(SchoolsFiles, FieldsAsTheRecordsHoldThem)
{
    QTemporaryDir dir;
    const SchoolsFolder f = ReadSchoolsFolder(MakeFolder(dir, Company()));
    // The blanks around the number in the folder are trimmed.
    EXPECT_EQ(f.company.cui, "12345678");
    // The floor and the apartment are numbers in the folder but texts in the result, so a floor of
    // 0 stays "0" and is not taken for an empty one.
    EXPECT_EQ(f.company.etaj, "3");
    EXPECT_EQ(f.company.apartament, "12");
    EXPECT_EQ(f.company.telefon, "0268123456");
    EXPECT_EQ(f.company.email, "scoala@b.ro");
    ASSERT_EQ(f.sections.size(), 4u);
    EXPECT_EQ(f.sections[1].kind, 3);
    // The sixth is the record of section "a1": the reader keeps it and adds a note, and the
    // takeover leaves it out later.
    ASSERT_EQ(f.persons.size(), 6u);
    const SchoolsPerson& a = f.persons[0];
    EXPECT_EQ(a.marca, -5);
    EXPECT_TRUE(a.pensionar);
    EXPECT_EQ(a.normaliceal, 7);
    // The days of zl are signed and those of zco are not: -1 comes back as -1, while 200 stays 200
    // and does not turn negative.
    EXPECT_EQ(a.zl[0], -1);
    EXPECT_EQ(a.zco[0], 200);
    EXPECT_EQ(a.orelucrate, 160);
    // Built in the order of the list, so the check covers the order and the two entries of bonus 5
    // as well as the percentages.
    std::string shares;
    for (const auto& s : a.bonuses) shares += std::to_string(s.id) + ":" + std::to_string(s.procent) + ",";
    // 7.9 → 7; −0.5 a row of 0; "d" no bonus 3; 12.0 and 8.0 two of bonus 5; 0xFF → −1 and 255.
    EXPECT_EQ(shares, "1:7,2:0,5:12,5:8,13:-1,14:255,");
    EXPECT_EQ(a.sindicat, 1);
    // The two marks are coded the opposite way round. A pensionar of 2 means yes and 1 means no,
    // while an arefunctiedebaza of 1 means yes and 2 means no; this employee has 1 and 2, so both
    // are false.
    EXPECT_FALSE(f.persons[2].pensionar);
    EXPECT_FALSE(f.persons[2].arefunctiedebaza);
    // The capital "D" gives bonus 3, where the "d" of the first employee gave none. It stands
    // first because this employee has no bonus 1 or 2.
    EXPECT_EQ(f.persons[2].bonuses.front().id, 3);
    EXPECT_EQ(f.identities[0].etaj, "0");
    // Thirteen digits do not fit a 32-bit number, so a narrower type anywhere on the way would
    // show here.
    EXPECT_EQ(f.identities[0].cnp, "1850101123456");
    // Index 3 is April, and tb is the last of the five amounts of a month.
    EXPECT_EQ(f.identities[0].months[3].tb, 1030);
    // Each archive read once; month 3 missing; the first record of a key.
    EXPECT_TRUE(f.archives[0] && f.archives[1] && f.archives[3]);
    EXPECT_FALSE(f.archives[2]);
    // The archive of February lists key 102 first and 101 twice, so the record is found by its key
    // and the later 9999 does not replace 1410.
    EXPECT_EQ(f.archives[1]->at(101).salbaza, 1410);
    const std::string notes = Joined(f.notes);
    EXPECT_NE(notes.find("arhiva03.dat !"), std::string::npos) << notes;
    EXPECT_NE(notes.find("marca 11"), std::string::npos) << notes;   // "a1" is not "A1"
    // This text has the form of a date but is no day of the calendar, so it is noted. The two
    // below count as no date given and are passed over in silence.
    EXPECT_NE(notes.find("31.02.2005"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("00.00.0000"), std::string::npos) << notes;
    // The quotes are needed: without them the search would also find the end of "31.02.2005",
    // which is in the notes.
    EXPECT_EQ(notes.find("\"1.02.2005\""), std::string::npos) << notes;
    // Month 1 opens no archive.
    const SchoolsFolder j = ReadSchoolsFolder(MakeFolder(dir, Company(1), "m1"));
    // With January as the working month there are no earlier months, so an archive counts neither
    // as read nor as missing.
    for (const auto& a1 : j.archives) EXPECT_FALSE(a1);
    EXPECT_EQ(Joined(j.notes).find("arhiva"), std::string::npos);

    // The form alone decides, not the calendar: two digits, two digits and four characters between
    // points. So "31.02.2005" and "01.02.ab05" count as given, while nine or eleven characters, or
    // all zeros, do not.
    struct D { const char* text; bool given; } dates[] = {
        {"01.02.2005", true}, {"00.00.0000", false}, {"1.02.2005", false}, {"31.02.2005", true},
        {"01.02.ab05", true}, {"", false}, {"01.02.20050", false}};
    for (const D& d : dates) EXPECT_EQ(SchoolsDateIsGiven(d.text), d.given) << d.text;
    // The codes do not follow the order of the result: 6 and 8 give 0 with 7 between them giving
    // 2. The expected tipcadru values of the whole takeover rest on this table.
    struct T { int code, tip; } staff[] = {{-1, 1}, {5, 1}, {6, 0}, {7, 2}, {8, 0}};
    for (const T& t : staff) EXPECT_EQ(SchoolsTipCadru(t.code), t.tip) << t.code;
    // Codes 1 to 6 have a name and a layout. The others tried here give an empty name and layout 0
    // and raise no error, which is why code 9 later makes a bank without a name.
    struct B { int code; const char* name; int layout; } banks[] = {
        {1, "Bancpost", 7}, {2, "B.C.R.", 4}, {3, "B.R.D.", 3}, {4, "Banca Transilvania", 6}, {5, "Raiffeisen", 10},
        {6, "C.E.C.", 2}, {7, "", 0}, {9, "", 0}, {-1, "", 0}};
    for (const B& b : banks) {
        EXPECT_EQ(SchoolsBankOfCode(b.code).denumire, b.name) << b.code;
        EXPECT_EQ(SchoolsBankOfCode(b.code).tipRaportare, b.layout) << b.code;
    }
}

// Each case spoils one thing in a folder that is otherwise taken, and the text of the error tells
// which refusal was met.
TEST(SchoolsFiles, AFolderThatCannotBeTakenIsRefused)
{
    QTemporaryDir dir;
    const std::string json = Company();
    // A missing archive is merely noted, but one cut short refuses the whole folder. In the last
    // case the added "key" overrides the first one, so marca 15 points to an identity that does
    // not exist.
    struct Case { std::string json; std::string expected; } cases[] = {
        {With(json, R"("omit": ["firma.dat"])"), "firma.dat !"},
        {With(json, R"("omit": ["sectie.dat"])"), "sectie.dat !"},
        {With(json, R"("omit": ["xpersona.dat"])"), "xpersona.dat !"},
        {With(json, R"("cut": {"ff1.dat": 16})"), "ff1.dat nu are un numar intreg"},
        {With(json, R"("cut": {"arhiva02.dat": 16})"), "arhiva02.dat nu are un numar intreg"},
        {With(json, R"("benefLength": 150)"), "benef.sta este prea scurt"},
        {Company(13), "luna de lucru 13"},
        {Replaced(json, R"({"code": "D4")", R"({"code": "A1")"), "doua sectii cu codul \"A1\""},
        {Replaced(json, R"("baza1": 750})", R"("baza1": 750, "key": 1105})"), "marca 15"},
    };
    // A new folder name for each case, so that no file left by an earlier case can stand in for
    // one this case leaves out.
    int i = 0;
    for (const Case& c : cases) {
        try {
            ReadSchoolsFolder(MakeFolder(dir, c.json, "bad" + std::to_string(i++)));
            ADD_FAILURE() << c.expected;
        } catch (const OrbenFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(SchoolsTest, AWholeSchoolTakenTableByTable)
{
    const std::string folder = MakeFolder(dir, Company());
    const std::string before = digest();
    // Gives up at the first, the second and the third question in turn. Nothing may be written
    // before the last yes, so the tables are compared after each.
    for (auto answers : {std::initializer_list<bool>{false}, {true, false}, {true, true, false}}) {
        dialogs.clear();
        EXPECT_FALSE(run(Qt::Key_3, folder, answers));
        EXPECT_EQ(digest(), before);
    }
    dialogs.clear();
    EXPECT_TRUE(run(Qt::Key_3, folder, {true, true, true}));
    const auto texts = dialogs.texts();
    // The questions, the notes and the restart message are at least four texts; the notes come
    // third, where the missing archive of March is looked for.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], kSchoolsFirstQuestion);
    EXPECT_NE(texts[2].find("arhiva03.dat"), std::string::npos);
    EXPECT_EQ(texts.back(), kRestartNeeded);
    // The program's own working month moves to that of the folder, not just the one in the tables.
    EXPECT_EQ(dm().lunaCurenta, 5);

    const std::string p = co().prefix();
    // The two bars together are b3. concat_ws would leave a null out, so this shows an empty text
    // in place of the old value. The 12 is the pay day from cnpa.dat.
    EXPECT_EQ(q("select concat_ws('|', numefirma, luna, anul, cui, etaj, apartament, telefon, email, b1, b3, "
                "ziualichidarii, lichidareainluna) from public.scheme_salarii where nume = '" + dm().numeSchema + "'"),
              "SCOALA NR. 1|5|2019|12345678|3|12|0268123456|scoala@b.ro|BCR||12|t");
    // Kind 3 gives tip 0, kinds 0, 7 and 1 give 1.
    EXPECT_EQ(q("select string_agg(denumire || ':' || tip, ',' order by id) from " + p + "sectii"),
              "PROFESORI:1,AUXILIAR:0,CANTINA:1,ADMINISTRATIE:1");
    // Booleans joined with || come out as "true" and "false", while concat_ws writes "t" and "f";
    // the expected texts in these tests follow whichever is used.
    EXPECT_EQ(q("select string_agg(abreviere || ':' || sediu || ':' || casigvirat, ',' order by id) from " + p + "casesanatate"),
              "BV:false:true,CJ:false:true");
    // Employees: "a1" not taken; functions reused in other letter case; the empty one once.
    EXPECT_EQ(q("select string_agg(concat_ws(':', x.marca, x.nume, x.cnp, x.functia, f.denumire, x.tipcadru, x.pensionar, "
                "x.arefunctiedebaza, x.orepezi, x.normaliceal, x.etaj), ',' order by x.id) from " + p + "personal x join " + p +
                "functii f on f.id::text = x.id_functie::text"),
              "-5:POPESCU:1850101123456:Profesor:Profesor:1:t:t:8:7:0,"
              "12:IONESCU:2900202123457:PROFESOR:Profesor:1:f:f:6:0:0,"
              "13:ŞTEFAN:1:::0:f:f:0:0:0,14:RADU:0:::2:f:f:0:0:0,"
              "15:ZET:0:Secretar:Secretar:0:f:f:0:0:0");
    // Asked directly, since the list above joins the functions and would hide an employee who has
    // none.
    EXPECT_EQ(co().count("personal", "marca = '11'"), 0);
    // The locality of each (an empty locality text none), its county.
    EXPECT_EQ(q("select string_agg(x.marca || ':' || coalesce(l.nume, '-') || ':' || coalesce(j.nume, '-'), ',' order by x.id) from " + p +
                "personal x left join " + p + "localitati l on l.id = x.idlocalitate left join " + p + "judete j on j.id = l.idjudet"),
              "-5:Brașov:Brașov,12:-:-,13:Cluj:Cluj,14:Ghimbav:Brașov,15:Brașov:Brașov");
    // Houses: 1 its own; -1, 19 and 127 slot 0; an empty slot slot 0's.
    EXPECT_EQ(q("select string_agg(x.marca || ':' || coalesce(c.abreviere, '-'), ',' order by x.id) from " + p +
                "personal x left join " + p + "casesanatate c on c.id = x.idcasaasigurari"),
              "-5:CJ,12:BV,13:BV,14:BV,15:BV");
    // Dates: 01.02.2005 taken; 00.00.0000, 31.02.2005 and 1.02.2005 leave the first of the month.
    EXPECT_EQ(q("select string_agg(marca || ':' || coalesce(dataangajarii::text, '-') || ':' || coalesce(dataplecarii::text, '-'), ',' order by id) from " + p + "personal"),
              "-5:2005-02-01:-,12:2019-05-01:-,13:2019-05-01:-,14:2019-05-01:-,15:2019-05-01:2019-03-15");
    // The month's line, never doubled: the bases 0/0/1500 → 1500, 0/2000/1500 → 2000, 750 first.
    EXPECT_EQ(q("select string_agg(concat_ws(':', x.marca, s.tarifar, s.orelucrate, s.bazaplora, s.bazacumul), ',' order by x.id) from " + p +
                "salarizare s join " + p + "personal x on x.id = s.idpers where s.luna = 5 and s.anul = 2019"),
              "-5:1500:160:1500:1500,12:1500:0:2000:2000,13:900:0:900:900,14:800:0:800:800,15:700:0:750:750");
    // The list above joins the employees, so a pay line of nobody would not appear in it; the bare
    // count would show one.
    EXPECT_EQ(co().count("salarizare", "luna = 5"), 5);
    // Earlier months: 4 to 1; month 3 without the archive's amounts, with the tax sheet's.
    EXPECT_EQ(q("select string_agg(concat_ws(':', s.luna, s.salbaza, s.salbrut, s.tb, s.venitnet, s.deducere, s.venitdebaza, s.impozit), ',' order by s.luna desc) from " + p +
                "salarizare s join " + p + "personal x on x.id = s.idpers where x.marca = '-5' and s.luna < 5"),
              "4:1450:1650:1030:730:300:890:89,3:0:0:1020:720:300:880:88,2:1410:1610:1010:710:300:870:87,"
              "1:1400:1600:1000:700:300:860:86");
    // Five employees with months 1 to 5: those without archive records or a tax sheet get their
    // earlier lines too.
    EXPECT_EQ(co().count("salarizare"), 5 * 5);
    // The amounts missing from the files are written as 0, not left empty.
    EXPECT_EQ(co().count("salarizare", "salbaza is null or tb is null"), 0);
    // Bonuses and dues of the month.
    EXPECT_EQ(q("select string_agg(x.marca || ':' || ps.idspor || ':' || ps.procent || ':' || ps.luna, ',' order by ps.id) from " + p +
                "persoanesporuri ps join " + p + "personal x on x.id = ps.idpers"),
              "-5:1:7:5,-5:2:0:5,-5:5:12:5,-5:5:8:5,-5:13:-1:5,-5:14:255:5,12:3:25:5,12:9:3:5");
    // The first employee's sindicat of 1 becomes due 1 at 1 percent. The others have none and get
    // no row, not one with 0.
    EXPECT_EQ(q("select string_agg(x.marca || ':' || pr.idretinere || ':' || pr.procent, ',') from " + p +
                "persoaneretineri pr join " + p + "personal x on x.id = pr.idpers"),
              "-5:1:1");
    // Bases: zl1 -1, zco1 200.
    EXPECT_EQ(q("select concat_ws(':', bazacm1, bazacm12, zl1, zc12, bazaco1, zco1, zco3) from " + p +
                "bazacalcul b join " + p + "personal x on x.id = b.idpers where x.marca = '-5'"),
              "1000:1200:-1:19:300:200:5");
    // Banks: code 2 twice finds "b.c.r." (its layout kept), 9 an empty name with layout 0.
    EXPECT_EQ(q("select string_agg(denumire || ':' || tip_raportare, ',' order by id) from " + p + "banci"), "b.c.r.:99,:0");
    // Accounts follow the employee's bank code: 14 and 15 have none and so no account. The empty
    // name of code 9 still gives 13 an account at a bank of its own.
    EXPECT_EQ(q("select string_agg(x.marca || ':' || b.denumire || ':' || coalesce(c.simbol, '') || ':' || c.nr_cont || ':' || c.luna, ',' order by x.id) from " + p +
                "conturilabanci c join " + p + "personal x on x.id = c.idpers join " + p + "banci b on b.id = c.idbanca"),
              "-5:b.c.r.:RNCB:RO49RNCB01:5,12:b.c.r.::RO02:5,13:::RO03:5");
    // Dependants: kind 2 → tip 2, kind 5 none; month 5 at offset 77; the unknown key skipped.
    EXPECT_EQ(q("select string_agg(concat_ws(':', c.nume, c.prenume, x.marca, coalesce(c.tip::text, '-'), c.cnp, c.seraporteazalacass, c.esteinintretinere), ',' order by c.id) from " + p +
                "coasigurati c join " + p + "personal x on x.id = c.idpers"),
              "POPESCU:COPIL:-5:2:5100101123458:t:f,POPESCU:ALTA:-5:-:0:f:t");
    // The month's parameters with the law's values, the bonus scheme untouched.
    EXPECT_EQ(co().count("parametri", "luna = 5 and anul = 2019 and salminim > 0"), 1);
    // As many kinds as LoadBonusScheme put there before the takeover.
    EXPECT_EQ(co().count("sporuri"), 14);
    EXPECT_EQ(co().count("personal", "tipcadru is null or normaliceal is null"), 0);
    // No number left empty in any pay line or employee, whichever column (the ids aside): each
    // table's numeric columns read from the catalogue, every row counted.
    for (const char* table : {"salarizare", "personal"}) {
        // Builds the condition "x is null or y is null ..." from the catalogue, so a numeric
        // column added to the table later is checked without changing this test. System and
        // dropped columns are left out, and so is any column with "id" anywhere in its name.
        const std::string empty = q("select string_agg(quote_ident(a.attname) || ' is null', ' or ') from pg_attribute a "
                                    "where a.attrelid = '" + p + table + "'::regclass and a.attnum > 0 and not a.attisdropped "
                                    "and a.atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'float4'::regtype, "
                                    "'float8'::regtype, 'numeric'::regtype) and position('id' in a.attname) = 0");
        // Without numeric columns the aggregate would give nothing and the count below would have
        // no condition to check, so the test stops here.
        ASSERT_FALSE(empty.empty()) << table;
        EXPECT_EQ(co().count(table, empty), 0) << table;
    }
}

TEST_F(SchoolsTest, TheFirstAndThirdMonthAndAMissingPayDayFile)
{
    // Month 1: the month's line only, no archive opened (none listed). Without banks, code 2
    // twice makes one bank of the table's name and layout.
    co().exec("delete from :schema.banci");
    dialogs.clear();
    // The archives are left out of the folder as well, so a takeover that tried to open one in
    // month 1 would leave a note about it.
    EXPECT_TRUE(run(Qt::Key_3, MakeFolder(dir, With(Company(1), R"("omit": ["arhiva01.dat", "arhiva02.dat", "arhiva04.dat"])"), "m1"),
                    {true, true, true}));
    ASSERT_EQ(dialogs.texts().size(), 4u);   // the questions, the notes and the restart
    EXPECT_EQ(dialogs.texts()[2].find("arhiva"), std::string::npos) << dialogs.texts()[2];
    EXPECT_EQ(co().count("salarizare"), 5);
    // With no bank to match, the first employee of code 2 creates "B.C.R." with layout 4 and the
    // second finds it.
    EXPECT_EQ(q("select string_agg(denumire || ':' || tip_raportare, ',' order by id) from " + co().prefix() + "banci"), "B.C.R.:4,:0");
    // Three accounts over two banks, since two employees share one.
    EXPECT_EQ(co().count("conturilabanci"), 3);
    // Month 3, cnpa.dat missing: listed, the company row still written, the program ended;
    // dependants read their month at offset 69.
    dialogs.clear();
    // Runs over the company just taken for month 1, so the takeover has to replace a former one
    // and not add to it.
    EXPECT_TRUE(run(Qt::Key_3, MakeFolder(dir, With(Company(3), R"("omit": ["cnpa.dat"])"), "m3"), {true, true, true, true}));
    ASSERT_GE(dialogs.texts().size(), 4u);
    EXPECT_NE(dialogs.texts()[2].find("cnpa.dat !"), std::string::npos) << dialogs.texts()[2];
    EXPECT_EQ(dialogs.texts().back(), kRestartNeeded);
    // The missing pay-day file costs only its own values; the company's name and month are still
    // those of the folder.
    EXPECT_EQ(q("select numefirma || ':' || luna from public.scheme_salarii where nume = '" + dm().numeSchema + "'"), "SCOALA NR. 1:3");
    // The month picks the place in "care": March reads the third value, 1 for COPIL and 0 for
    // ALTA. In May it was the fifth, which gave the opposite answers.
    EXPECT_EQ(q("select string_agg(c.prenume || ':' || c.esteinintretinere, ',' order by c.id) from " + co().prefix() + "coasigurati c"),
              "COPIL:true,ALTA:false");
    // Three months for five employees; with the lines of the former takeover left in place there
    // would be more if its later months had any.
    EXPECT_EQ(co().count("salarizare"), 5 * 3);
}

TEST_F(SchoolsTest, AFailureOrAMissingSchemeLeavesTheCompanyAsItWas)
{
    const std::string folder = MakeFolder(dir, Company());
    const std::string before = digest();
    // A trigger raising at the second bonus, at the second account, at the third earlier line.
    for (auto [table, n] : {std::pair{"persoanesporuri", 2}, std::pair{"conturilabanci", 2}, std::pair{"salarizare", 8}}) {
        co().exec(std::string("create sequence :schema.t_cnt; grant usage on sequence :schema.t_cnt to public; create function :schema.t_fail() returns trigger language plpgsql as $$ "
                              "begin if nextval('") + co().prefix() + "t_cnt') >= " + std::to_string(n) + " then raise exception 'oprit de test'; end if; return new; end $$; "
                              "create trigger t_fail before insert on :schema." + table + " for each row execute function :schema.t_fail();");
        dialogs.clear();
        EXPECT_FALSE(run(Qt::Key_3, folder, {true, true, true, true}));
        // Taken away before the next round, which creates the same names again for another table.
        co().exec(std::string("drop trigger t_fail on :schema.") + table + "; drop function :schema.t_fail(); drop sequence :schema.t_cnt;");
        EXPECT_EQ(digest(), before) << table;
        ASSERT_FALSE(dialogs.texts().empty());
        // The server's own text must reach the user in the last message.
        EXPECT_NE(dialogs.texts().back().find("oprit de test"), std::string::npos) << dialogs.texts().back();
        // The program's working month stays too. Moving it before the tables are committed would
        // leave the program in a month the company is not in.
        EXPECT_EQ(dm().lunaCurenta, luna0);
    }
    // Without the education scheme (a kind renamed, then the dues missing): refused, nothing changed.
    for (const char* change : {"update :schema.sporuri set denumire = 'Spor zonă' where id = 7",
                               "update :schema.sporuri set denumire = 'Spor zona' where id = 7; delete from :schema.retineri"}) {
        // The second change first gives kind 7 its name back, so that the missing dues are the
        // sole reason for that refusal.
        co().exec(change);
        // Taken after the change, since the change itself alters the tables that are compared.
        const std::string without = digest();
        dialogs.clear();
        EXPECT_FALSE(run(Qt::Key_3, folder, {true, true, true, true}));
        EXPECT_EQ(digest(), without) << change;
        ASSERT_FALSE(dialogs.texts().empty());
        EXPECT_EQ(dialogs.texts().back(), kSchoolsNeedEducationScheme);
    }
}

// The archives into the staff of the company.
std::string Archives()
{
    // Key 301 has a tax sheet and three archives, 302 one archive record and no sheet, and 303
    // belongs to marca -1, which the staff does not have. The amounts a672, a676 and a707 are
    // there to be added to salbrut: in March 1020 + 5 makes 1025.
    return R"({
 "benef": {"anul": 2019, "luna": 5},
 "persons": [{"marca": 7, "key": 301}, {"marca": 8, "key": 302}, {"marca": -1, "key": 303}],
 "ff1": [{"nume": "A", "key": 301, "months": [[700, 300, 860, 86, 1], [710, 301, 870, 87, 2], [720, 302, 880, 88, 3]]}],
 "archives": {
  "1": [{"key": 301, "salbaza": 900, "salbrut": 1000, "a672": 200, "a676": 0, "a707": 50}, {"key": 302, "salbaza": 800}],
  "2": [{"key": 301, "salbaza": 910, "salbrut": 1010}],
  "3": [{"key": 301, "salbaza": 920, "salbrut": 1020, "a707": 5}, {"key": 303, "salbaza": 1}]
 }
})";
}

TEST_F(SchoolsTest, TheArchivesIntoTheStaff)
{
    const std::string p = co().prefix();
    // The staff the fixture made is removed, so that the four employees below are the only ones a
    // record can match.
    co().exec("delete from :schema.personal; delete from :schema.salarizare;");
    const long long s = co().addSection("SCOALA");
    const auto people = co().addEmployees(s, 4);
    // Two numbers the file has, one that is not a number and one the file lacks. The last two must
    // come through without any change.
    co().exec("update :schema.personal set marca = '7', nume = 'A' where id = " + std::to_string(people[0]) +
              "; update :schema.personal set marca = '8', nume = 'B' where id = " + std::to_string(people[1]) +
              "; update :schema.personal set marca = 'A12', nume = 'C' where id = " + std::to_string(people[2]) +
              "; update :schema.personal set marca = '99', nume = 'D' where id = " + std::to_string(people[3]));
    const int Y = dm().anulCurent;
    // A line of month 2 already there keeps its other columns.
    co().setupDb().exec("set riradur.istoric = 'on'");
    // Updates on conflict, since the employee may already have a line for that month. The odd
    // values show later which columns the archive replaced: tarifar 999 stays, while venitnet, tb
    // and salbaza do not.
    co().setupDb().execParams("insert into " + p + "salarizare (idpers, luna, anul, tarifar, venitnet, tb, salbaza) values ($1, 2, $2, 999, 5, 6, 7) "
                              "on conflict (idpers, luna, anul) do update set tarifar = 999, venitnet = 5, tb = 6, salbaza = 7",
                              {people[0], Y});
    // This employee has no tax sheet, so here venitnet 55 and tb 66 must survive next to the new
    // salbaza of 800.
    co().setupDb().execParams("insert into " + p + "salarizare (idpers, luna, anul, tarifar, venitnet, tb) values ($1, 1, $2, 888, 55, 66) "
                              "on conflict (idpers, luna, anul) do update set tarifar = 888, venitnet = 55, tb = 66",
                              {people[1], Y});
    // The setting holds for the whole session of this connection, so it is put back as soon as the
    // lines of past months are written.
    co().setupDb().exec("reset riradur.istoric");
    const std::string folder = MakeFolder(dir, Archives(), "arhive");
    const std::string before = digest();
    // Whole rows as text, so a change in any column of these two employees' lines would show, not
    // just in the amounts the archives carry.
    auto others = [&] {
        return q("select coalesce(string_agg(s::text, ',' order by s.id), '') from " + p + "salarizare s where idpers in (" +
                 std::to_string(people[2]) + ", " + std::to_string(people[3]) + ")");
    };
    const std::string othersBefore = others();

    // The prompt of the month in its month mode: Esc gives up.
    rr::test::whenShown<rr::TfCereValoare>([&](rr::TfCereValoare& prompt) {
        EXPECT_EQ(prompt.ui()->Label1->text(), QString("Luna pana la care se face preluare"));
        rr::test::screenshot(prompt, "scoli-luna-arhive");
        rr::test::key(Qt::Key_Escape);
    });
    dialogs.clear();
    // Both questions are answered yes, so the Esc at the month is what ends it, still before
    // anything is written.
    EXPECT_FALSE(run(Qt::Key_F, folder, {true, true}));
    EXPECT_EQ(digest(), before);

    // N = 3 typed into the prompt.
    rr::test::whenShown<rr::TfCereValoare>([&](rr::TfCereValoare& prompt) {
        // The month is typed as a user would, to test the prompt's own way to the takeover; later
        // runs hand it over through a function.
        prompt.ui()->Edit1->setText("3");
        rr::test::key(Qt::Key_Return);
    });
    dialogs.clear();
    EXPECT_TRUE(run(Qt::Key_F, folder, {true, true}));
    const auto texts = dialogs.texts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], kArchivesFirstQuestion);
    EXPECT_EQ(texts[1], kArchivesSecondQuestion);
    // The employee whose number is not numeric is named in the notes, so the clerk learns who was
    // left out.
    EXPECT_NE(texts[2].find("\"A12\""), std::string::npos) << texts[2];
    EXPECT_EQ(texts.back(), kRestartNeeded);
    // Lines 3, 2, 1 of the working year: salbaza = salbazalucrat; 1000 + 200 + 0 + 50 → 1250.
    EXPECT_EQ(q("select string_agg(concat_ws(':', s.luna, s.salbaza, s.salbazalucrat, s.tb, s.venitnet, s.deducere, s.venitdebaza, s.impozit, s.tarifar), ',' order by s.luna desc) from " + p +
                "salarizare s where s.idpers = " + std::to_string(people[0]) + " and s.anul = " + std::to_string(Y) + " and s.luna <= 3"),
              "3:920:920:1025:720:302:880:88:0,2:910:910:1010:710:301:870:87:999,1:900:900:1250:700:300:860:86:0");
    // No tax sheet: the archive's columns only; month 2 and 3 had no record: the line is there
    // unchanged or new.
    EXPECT_EQ(q("select string_agg(concat_ws(':', s.luna, s.salbaza, s.salbazalucrat, s.tb, s.venitnet, s.tarifar), ',' order by s.luna desc) from " + p +
                "salarizare s where s.idpers = " + std::to_string(people[1]) + " and s.anul = " + std::to_string(Y) + " and s.luna <= 3"),
              "3:0:0:0:0:0,2:0:0:0:0:0,1:800:800:66:55:888");
    // "A12" and a number not in the file: no line.
    EXPECT_EQ(others(), othersBefore);

    // A trigger failing at the fourth line written: every table as it was.
    const std::string after = digest();
    // On update here, where the whole takeover's trigger was on insert: the lines of months 1 to 3
    // exist since the run above, so writing them again updates them.
    co().exec(std::string("create sequence :schema.t_cnt; grant usage on sequence :schema.t_cnt to public; create function :schema.t_fail() returns trigger language plpgsql as $$ "
                          "begin if nextval('") + p + "t_cnt') >= 4 then raise exception 'oprit de test'; end if; return new; end $$; "
                          "create trigger t_fail before update on :schema.salarizare for each row execute function :schema.t_fail();");
    dialogs.clear();
    // The 901 in place of 900 makes this run differ from the last. With the same amounts, lines
    // kept after the failure would leave the tables looking unchanged.
    EXPECT_FALSE(run(Qt::Key_F, MakeFolder(dir, Replaced(Archives(), "\"salbaza\": 900", "\"salbaza\": 901"), "arhive2"), {true, true, true},
                     [] { return std::optional<int>(3); }));
    co().exec("drop trigger t_fail on :schema.salarizare; drop function :schema.t_fail(); drop sequence :schema.t_cnt;");
    EXPECT_EQ(digest(), after);
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts().back().find("oprit de test"), std::string::npos) << dialogs.texts().back();

    // An empty staff still ends.
    co().exec("delete from :schema.personal");
    dialogs.clear();
    // With nobody to match there is nothing to write, yet the takeover ends as a finished one and
    // still asks for the restart.
    EXPECT_TRUE(run(Qt::Key_F, folder, {true, true}, [] { return std::optional<int>(2); }));
    EXPECT_EQ(dialogs.texts().back(), kRestartNeeded);
}

TEST_F(SchoolsTest, TheRepairsOfPayData)
{
    const std::string p = co().prefix();
    // Cleared so that the expected lists hold just the rows inserted below, for two employees.
    co().exec("delete from :schema.personal; delete from :schema.salarizare; delete from :schema.bazacalcul; "
              "delete from :schema.persoanesporuri;");
    const long long s = co().addSection("SCOALA");
    const auto people = co().addEmployees(s, 2);
    const std::string a = std::to_string(people[0]), b = std::to_string(people[1]);
    // The bases are whole numbers: the server stores 7200.4 as 7200, 7200.6 as 7201.
    co().exec("delete from :schema.bazacalcul; insert into :schema.bazacalcul (idpers, zc3, zl3, bazacm3, zc4, zl4, bazacm4, zc5, zl5, bazacm5, zc6, zl6, bazacm6) values (" +
              a + ", 31, 21, 9000, 25, 21, 7200.4, 25, 21, 7200.6, 20, 21, 9000), (" + b + ", 22, 21, 100, 0, 0, 0, 0, 0, 0, 21, 21, 8000)");
    const std::string before = digest();

    // The sick-pay bases: Cancel changes nothing, then the corrections; a failing row: nothing.
    dialogs.clear();
    // These repairs read no folder, so an empty path is given; the single answer refuses the
    // question.
    run(Qt::Key_C, {}, {false});
    EXPECT_EQ(digest(), before);
    // The table has two rows, yet the third update is reached: a row is corrected more than once,
    // here the first employee's for months 3, 4 and 5. The changes made before the error must be
    // undone.
    co().exec("create sequence :schema.t_cnt; grant usage on sequence :schema.t_cnt to public; create function :schema.t_fail() returns trigger language plpgsql as $$ "
              "begin if nextval('" + p + "t_cnt') >= 3 then raise exception 'oprit de test'; end if; return new; end $$; "
              "create trigger t_fail before update on :schema.bazacalcul for each row execute function :schema.t_fail();");
    dialogs.clear();
    run(Qt::Key_C, {}, {true});
    co().exec("drop trigger t_fail on :schema.bazacalcul; drop function :schema.t_fail(); drop sequence :schema.t_cnt;");
    EXPECT_EQ(digest(), before);
    // The question and the error, nothing else.
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_NE(dialogs.texts()[1].find("oprit de test"), std::string::npos);
    // The wait window must close on the way out of a failure too, or it would stay over the
    // program.
    EXPECT_FALSE(rr::preview::WaitWindowForm().isVisible());
    dialogs.clear();
    run(Qt::Key_C, {}, {true});
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kCheckSickPayQuestion}));
    // Where zc is greater than zl the two change places and a base above 7200 comes down to it: 31
    // and 21 with 9000 become 21 and 31 with 7200. Month 6 has 20 and 21, already in order, so its
    // 9000 stays although it is above the limit.
    EXPECT_EQ(q("select concat_ws(':', zc3, zl3, bazacm3, zc4, zl4, bazacm4, zc5, zl5, bazacm5, zc6, zl6, bazacm6) from " + p + "bazacalcul where idpers = " + a),
              "21:31:7200:21:25:7200:21:25:7200:20:21:9000");
    // In month 3 the days change places but the base of 100, below the limit, is not raised. In
    // month 6 the days are equal, so nothing changes, not even the 8000.
    EXPECT_EQ(q("select concat_ws(':', zc3, zl3, bazacm3, zc6, zl6, bazacm6) from " + p + "bazacalcul where idpers = " + b),
              "21:22:100:21:21:8000");
    EXPECT_FALSE(rr::preview::WaitWindowForm().isVisible());

    // The bonuses of 2010: another year does nothing, not even ask.
    co().exec("insert into :schema.sporuri (id, denumire) values (20, 'Spor diriginte'), (21, 'compensatie')");
    co().setupDb().exec("set riradur.istoric = 'on'");
    // Pairs of December and January with different percentages: kinds 5 and 20 must take
    // December's, kind 1 must not. The second employee has kind 5 in January alone, so nothing can
    // be carried over.
    co().exec("insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent) values (" + a + ", 5, 12, 2009, 15), (" +
              a + ", 5, 1, 2010, 10), (" + b + ", 5, 1, 2010, 11), (" + a + ", 20, 12, 2009, 7), (" + a + ", 20, 1, 2010, 5), (" +
              a + ", 1, 12, 2009, 30), (" + a + ", 1, 1, 2010, 20)");
    dm().setWorkingMonth(1, 2011);
    const std::string in2011 = digest();
    dialogs.clear();
    // No answers are prepared, as no question may come up outside 2010.
    run(Qt::Key_H, {}, {});
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(digest(), in2011);
    dm().setWorkingMonth(1, 2010);
    // For the check of the month's bonus rows (validare_sporuri): January's rows of no kind (99)
    // and of nobody (person 999999), one with empty amounts; December's row of no kind stays.
    co().exec("insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent) values (" + a + ", 99, 1, 2010, 5), (999999, 5, 1, 2010, 3), (" +
              a + ", 99, 12, 2009, 4); insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent, suma, net, nrore) values (" + b +
              ", 1, 1, 2010, null, null, null, null)");
    // A failure at the second kind changed: nothing.
    const std::string in2010 = digest();
    // Fails at the second change to the bonus kinds, when one kind is already changed, so the
    // comparison covers a repair stopped halfway.
    co().exec("create sequence :schema.t_cnt; grant usage on sequence :schema.t_cnt to public; create function :schema.t_fail() returns trigger language plpgsql as $$ "
              "begin if nextval('" + p + "t_cnt') >= 2 then raise exception 'oprit de test'; end if; return new; end $$; "
              "create trigger t_fail before update on :schema.sporuri for each row execute function :schema.t_fail();");
    dialogs.clear();
    run(Qt::Key_H, {}, {true});
    co().exec("drop trigger t_fail on :schema.sporuri; drop function :schema.t_fail(); drop sequence :schema.t_cnt;");
    EXPECT_EQ(digest(), in2010);
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(dialogs.texts()[0], kValidateBonusesQuestion);
    dialogs.clear();
    run(Qt::Key_H, {}, {true});
    EXPECT_EQ(dialogs.texts().size(), 1u);
    // December's percentage of the same kind, both "diri" kinds; none in December: kept; not a
    // "diri" kind: kept.
    // The rows of no kind or nobody gone from January alone; empty amounts 0.
    EXPECT_EQ(q("select string_agg(idpers || ':' || idspor || ':' || procent || ':' || suma || ':' || net || ':' || nrore, ',' order by idpers, idspor) from " + p +
                "persoanesporuri where luna = 1 and anul = 2010"),
              a + ":1:20:0:0:0," + a + ":5:15:0:0:0," + a + ":20:7:0:0:0," + b + ":1:0:0:0:0," + b + ":5:11:0:0:0");
    // December's row alone is left: the check of the bonus rows works on the working month and
    // does not reach into the past year.
    EXPECT_EQ(q("select string_agg(idpers || ':' || idspor || ':' || procent, ',') from " + p + "persoanesporuri where idspor = 99 or idpers = 999999"),
              a + ":99:4");
    // The lower-case "compensatie" inserted above does not count as this kind: the name is
    // compared letter for letter, so a new one is added beside it.
    EXPECT_EQ(co().count("sporuri", "denumire = 'Compensatie' and not permanent and modcalcul = 0 and not intralaco and not innouabaza"), 1);
    // The whole list is compared, so a fourth kind marked by mistake would fail as surely as a
    // missing one.
    EXPECT_EQ(q("select string_agg(denumire, ',' order by denumire) from " + p + "sporuri where innouabaza"),
              "Indem. conducere,Spor vechime,Stabilitate");
    // A second run: "Compensatie" is there, nothing added.
    dialogs.clear();
    run(Qt::Key_H, {}, {true});
    // Two in any letter case: the one inserted by the test and the one the first run added.
    EXPECT_EQ(co().count("sporuri", "lower(denumire) = 'compensatie'"), 2);

    // The base salary of 2009 into the working month's lines (the company's own month).
    dm().setWorkingMonth(luna0, anul0);
    // Just the first employee gets a line for December 2009. The second has nothing to copy from,
    // which is the case where the old value must stay.
    co().exec("insert into :schema.salarizare (idpers, luna, anul, salbaza) values (" + a + ", 12, 2009, 3000)");
    co().setupDb().exec("reset riradur.istoric");
    // The salaries 3100 and 3200 differ from December's 3000, so a copy taken from the working
    // month would show. The 55 would turn to 0 or empty if an employee without a 2009 line were
    // overwritten.
    co().exec("update :schema.salarizare set salbaza = 3100, baza2009 = 0 where idpers = " + a + " and luna = " + std::to_string(luna0) +
              " and anul = " + std::to_string(anul0) + "; update :schema.salarizare set salbaza = 3200, baza2009 = 55 where idpers = " + b +
              " and luna = " + std::to_string(luna0) + " and anul = " + std::to_string(anul0));
    const std::string jBefore = digest();
    // Raises at the first line updated, without counting.
    co().exec("create sequence :schema.t_cnt; grant usage on sequence :schema.t_cnt to public; create function :schema.t_fail() returns trigger language plpgsql as $$ "
              "begin raise exception 'oprit de test'; end $$; "
              "create trigger t_fail before update on :schema.salarizare for each row execute function :schema.t_fail();");
    dialogs.clear();
    run(Qt::Key_J, {}, {true});
    co().exec("drop trigger t_fail on :schema.salarizare; drop function :schema.t_fail(); drop sequence :schema.t_cnt;");
    EXPECT_EQ(digest(), jBefore);
    dialogs.clear();
    run(Qt::Key_J, {}, {true});
    // A finished copy shows its question and no other message, unlike the takeovers, which end by
    // asking for a restart.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kCopyBase2009Question}));
    EXPECT_EQ(q("select string_agg(idpers || ':' || baza2009, ',' order by idpers) from " + p + "salarizare where luna = " + std::to_string(luna0) + " and anul = " + std::to_string(anul0)),
              a + ":3000," + b + ":55");
}

} // namespace
