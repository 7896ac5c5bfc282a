// The whole-company takeover from the first DOS program's record files: the fields read from
// folders written by a generator of its own (orben_folder.py, its own transcription of the
// record layouts), the takeover on the real server as a program administrator through the
// takeovers menu, and the refusals and failures that leave the company as it was.

#include "DosTakeoverTesting.h"

#include "controls/TVeskoButton.h"
#include "data/CompanyWorkLock.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/OrbenFiles.h"
#include "exchange/OrbenTakeover.h"
#include "exchange/PreviousMonthTakeover.h"
#include "exchange/TfModulPreluari.h"
#include "exchange/TfModule.h"

#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace rr::exchange;

namespace {

// The flag itself is never read; its initializer is there for the call, which runs during static
// initialization and so picks the kind of user before a fixture of this file opens the company.
[[maybe_unused]] const bool kAsAdministrator = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

// The name becomes the subfolder, so a test that builds several folders under one temporary
// directory passes a different name for each and keeps their record files apart.
std::string MakeFolder(const QTemporaryDir& dir, const std::string& json, const std::string& name = "fir01")
{
    return rr::test::MakeDosFolder(dir, "orben_folder.py", json, name);
}

// A company of three sections (kinds 4, 5, 6, 0 and 7 among them), namesakes with dependants,
// dates of every shape, month 4. The DOS code page has the cedilla letters.
std::string FullCompany(int luna = 4)
{
    // The odd values are bait for the tests below: person 16 names section 9, which no section
    // record has, dependant key 999 belongs to nobody, and houses 25 and -1 lie outside the three
    // house records. Keep the closing brace as the last one in the text, because tests cut at the
    // last } and append further keys there.
    return R"({
 "benef": {"numefirma": "FIRMA Ş'A\\B SRL", "anul": 2019, "luna": )" + std::to_string(luna) + R"(,
           "localitate": "Braşov", "judet": "Braşov", "cui": " RO123 ", "strada": "Lungă", "nr": "7",
           "bloc": "B1", "scara": "A", "apartament": "12", "registrucomertului": "J08/1/2000", "telefon": "0268",
           "etaj": "3", "email": "a@b.ro", "caen": "raw:37303130414243"},
 "sections": [{"code": 1, "denumire": "PRODUCŢIE", "kind": 4}, {"code": 2, "denumire": "VÂNZĂRI", "kind": 5},
              {"code": 3, "denumire": "CONV", "kind": 6}, {"code": 4, "denumire": "ZERO", "kind": 0},
              {"code": 5, "denumire": "SAPTE", "kind": 7}],
 "persons": [
  {"section": 1, "marca": 11, "functia": "STRUNGAR", "tarifar": 2000, "primaneta": 5, "primabruta": 6,
   "orelucrate": 160, "orenemotivate": 2, "oresup1": 3, "oresup2": 4, "arefunctiedebaza": 1, "avans": 500,
   "zileco": 2, "house": 1, "key": 101, "pensionar": 0, "zc": [1,2,3,4,5,6,7,8,9,10,11,12], "zilecfs": 1,
   "zl": [21,20,22,21,20,22,21,20,22,21,20,-3], "orepezi": 7.9, "bazacm": [1234.99, 2000, 0,0,0,0,0,0,0,0,0,0],
   "bazaco": [100, 200, 300], "zco": [10, 20, 30], "cassperantd": 7, "cassperantv": 8, "indcs": 2},
  {"section": 2, "marca": 12, "functia": "STRUNGAR", "tarifar": 3000, "house": 25, "key": 102, "orepezi": 8.0},
  {"section": 3, "marca": 13, "functia": "CONTABIL", "tarifar": 3100, "house": -1, "key": 103, "orepezi": 6},
  {"section": 4, "marca": 14, "functia": "PAZNIC", "tarifar": 3200, "house": 2, "key": 104, "orepezi": 8},
  {"section": 5, "marca": 15, "functia": "PAZNIC", "tarifar": 3300, "house": 0, "key": 105, "orepezi": 8},
  {"section": 9, "marca": 16, "functia": "FARA SECTIE", "key": 106}
 ],
 "ff1": [
  {"nume": "POPESCU", "prenume": "ION", "cnp": 1850101123456, "seriabi": "BV", "numarulbi": "123456",
   "localitate": "Braşov", "judet": "Braşov", "strada": "Str. O'Neil", "nr": "1", "bloc": "C2", "scara": "B",
   "etaj": "4", "ap": "15", "sector": "raw:00", "angajare": "01.02.2015", "plecare": "31.04.2019", "key": 101,
   "codpostal": "500001", "handicap": 1,
   "months": [[1000, 800, 300, 700, 70], [1100, 880, 300, 780, 78], [1200, 960, 300, 860, 86]]},
  {"nume": "IONESCU", "prenume": "ANA", "cnp": 2900202123457, "localitate": "Ghimbav", "judet": "Braşov",
   "angajare": "01.02.15", "plecare": "00.00.0000", "key": 102, "sector": "3", "handicap": -128},
  {"nume": "IONESCU", "prenume": "ANA", "cnp": 2900202123457, "localitate": "Ghimbav", "judet": "Braşov",
   "angajare": "15.03.2010", "key": 103},
  {"nume": "ŞTEFAN", "prenume": "MIHAI\\X", "cnp": 0.0, "localitate": "Cluj", "judet": "Cluj", "key": 104},
  {"nume": "ZET", "prenume": "Z", "cnp": 1, "localitate": "Cluj", "judet": "Cluj", "key": 105},
  {"nume": "FARA", "prenume": "SECTIE", "key": 106}
 ],
 "xpersona": [{"key": 101, "luna": [3,2,1,12,11,10,9,8,7,6,5,4],
               "anul": [2019,2019,2019,2018,2018,2018,2018,2018,2018,2018,2018,2018]},
              {"key": 102}, {"key": 103}, {"key": 104}, {"key": 105}, {"key": 106}],
 "intretin": [{"nume": "POPESCU", "prenume": "COPIL", "cnp": 5100101123458, "start": "01.01.2018",
               "localitate": "Codlea", "judet": "Braşov", "strada": "Str. Copil", "nr": "2", "bloc": "D",
               "etaj": "1", "ap": "3", "faracass": 0, "key": 101, "codpostal": "505100", "tip": 0,
               "care": [1,1,1,1,0,0,0,0,0,0,0,0]},
              {"nume": "IONESCU", "prenume": "FIU", "start": "99.99.9999", "localitate": "Ghimbav", "judet": "Braşov",
               "faracass": 1, "key": 103, "tip": 3},
              {"nume": "NIMANUI", "prenume": "X", "key": 999, "tip": 1}],
 "codcase": [{"abreviere": "BV", "denumire": "CAS BRASOV", "oras": "Braşov"},
             {"abreviere": "CJ", "denumire": "CAS CLUJ"}, {"abreviere": "XX", "denumire": "FARA PERECHE"}],
 "banci": {"b1": "BCR", "f1": "BRASOV", "c1": "RO49AAAA1B31007593840000", "b2": "BRD", "f2": "CLUJ", "c2": "RO02"},
 "cnpa": {"ziua": 12, "luna": 5}
})";
}

// Fixture for the runs against an opened company; run(), digest(), dialogs and luna0 are
// inherited. The previous-month tests derive from this class as well, so a change here reaches
// them too.
class OrbenTakeoverTest : public rr::test::DosTakeoverTest {
protected:
    OrbenTakeoverTest()
        : DosTakeoverTest({"personal", "salarizare", "coasigurati", "bazacalcul", "sectii", "casesanatate", "functii",
                           "judete", "localitati", "parametri"},
                          "") {}

    // Runs button 1 of the takeovers form on the folder; true when the program was ended.
    bool runTakeover(const std::string& folder, std::initializer_list<bool> answers)
    {
        // The answers meet the dialogs in order: the first question, the second, then the list of
        // what will not be taken. A false stops the run at that dialog. The folder is read between
        // the second and third, so a run that fails on reading needs two answers.
        return run(Qt::Key_1, folder, answers);
    }
};

// Pure reading: no company is opened, and the expectations pin what the reader returns before the
// takeover interprets anything.
TEST(OrbenFiles, FieldsAsTheRecordsHoldThem)
{
    QTemporaryDir dir;
    std::string json = FullCompany();
    const std::string folder = MakeFolder(dir, json);
    const OrbenFolder f = ReadOrbenFolder(folder);
    EXPECT_EQ(f.company.numefirma, "FIRMA Ş'A\\B SRL");
    EXPECT_EQ(f.company.caen, "7010");          // no zero byte: the room only
    // The JSON value has a blank on both sides, and the reader is expected to strip them.
    EXPECT_EQ(f.company.cui, "RO123");
    EXPECT_EQ(f.company.luna, 4);
    EXPECT_EQ(f.company.anul, 2019);
    ASSERT_EQ(f.persons.size(), 6u);
    EXPECT_EQ(f.persons[0].bazacm[0], 1234);   // truncated
    // The value 7.9 is cut to 7, not rounded to 8, like the base 1234.99 above it.
    EXPECT_EQ(f.persons[0].orepezi, 7);
    EXPECT_EQ(f.persons[1].orepezi, 8);
    // The reader keeps house numbers as stored, even 25 and -1; it is the takeover that maps them
    // to a house.
    EXPECT_EQ(f.persons[1].house, 25);
    EXPECT_EQ(f.persons[2].house, -1);
    EXPECT_EQ(f.persons[0].zl[11], -3);
    ASSERT_EQ(f.identities.size(), 6u);
    // The JSON gives this field as a number, and the reader must return its plain digits, with no
    // exponent or decimals. Zero becomes the text "0", not an empty one.
    EXPECT_EQ(f.identities[0].cnp, "1850101123456");
    EXPECT_EQ(f.identities[3].cnp, "0");
    EXPECT_EQ(f.identities[0].sector, "");       // a zero byte
    EXPECT_EQ(f.identities[1].sector, "3");
    // Just a value above zero counts as true: 1 does, while -128, the byte 0x80 read as signed,
    // does not.
    EXPECT_TRUE(f.identities[0].handicapat);
    EXPECT_FALSE(f.identities[1].handicapat);    // 0x80 is negative
    EXPECT_EQ(f.identities[3].nume, "ŞTEFAN");
    // Each month is a row of five figures and venitdebaza is the fourth: the third row, 1200, 960,
    // 300, 860, 86, gives 860.
    EXPECT_EQ(f.identities[0].months[2].venitdebaza, 860);
    // The banks and the pay day are optional parts, so each is asserted before it is dereferenced.
    ASSERT_TRUE(f.banks);
    EXPECT_EQ(*f.banks->c[0], "RO49AAAA1B31007593840000");
    ASSERT_TRUE(f.payDay);
    EXPECT_EQ(f.payDay->ziua, 12);
    EXPECT_EQ(f.payDay->luna, 5);
    // What will not be taken as it stands: the person of no section, the dates that are no dates.
    std::string notes;
    // The notes are joined into one text so that the checks do not depend on their order or
    // number, and a failing check can print them all.
    for (const auto& n : f.notes) notes += n + "\n";
    EXPECT_NE(notes.find("marca 16"), std::string::npos) << notes;
    EXPECT_NE(notes.find("31.04.2019"), std::string::npos) << notes;
    EXPECT_NE(notes.find("99.99.9999"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("01.02.15"), std::string::npos) << notes;   // 8 characters: not taken, as designed

    // A short banci.sat and cnpa.sat, 21 houses the first of them empty.
    const std::string more = json.substr(0, json.rfind('}')) +
                             R"(, "banciLength": 70, "cnpaLength": 10, "codcase": [{"abreviere": ""})" +
                             std::string(20 * 0, ' ');
    // The appended codcase array is left open after its empty first record. This loop adds H1 to
    // H20, 21 records in all, so record i carries H followed by i.
    std::string houses;
    for (int i = 1; i < 21; ++i) houses += R"(, {"abreviere": "H)" + std::to_string(i) + R"("})";
    // The added "]}" closes the array and the object. The object now has codcase twice, and the
    // later one is what reaches the files, as H18 below shows.
    const OrbenFolder g = ReadOrbenFolder(MakeFolder(dir, more + houses + "]}", "short"));
    // A file that ends early is not an error here: fields beyond its end stay unset. With 70 bytes
    // the first account is still there, while the second bank and the third account are not.
    EXPECT_TRUE(g.banks->c[0]);
    EXPECT_FALSE(g.banks->b[1]);
    EXPECT_FALSE(g.banks->c[2]);
    // The JSON still says day 12 of month 5, but a cnpa.sat of 10 bytes is too short to give them:
    // the day falls back to 30 and the month stays unset.
    EXPECT_EQ(g.payDay->ziua, 30);
    EXPECT_FALSE(g.payDay->luna);
    EXPECT_EQ(g.houses[0].abreviere, "");
    EXPECT_EQ(g.houses[18].abreviere, "H18");

    // The dates.
    struct D { const char* text; bool valid; } dates[] = {
        {"01.02.2015", true}, {"29.02.2020", true}, {"29.02.2019", false}, {"31.04.2019", false},
        {"00.00.0000", false}, {"01.02.15", false}, {"aa.bb.cccc", false}};
    // A date needs four year digits and must exist in the calendar: 29.02 passes in 2020 and fails
    // in 2019, and 31.04 fails in either.
    for (const D& d : dates) EXPECT_EQ(bool(ParseOrbenDate(d.text)), d.valid) << d.text;
}

// Each case spoils the complete company in one way through an option of the generator, so the
// refusal can be traced to that one change.
TEST(OrbenFiles, AFolderThatCannotBeTakenIsRefusedNamingFileAndPerson)
{
    QTemporaryDir dir;
    const std::string json = FullCompany();
    struct Case { std::string change; std::string expected; } cases[] = {
        {R"("omit": ["benef.sta"])", "benef.sta !"},      {R"("omit": ["sectie.sat"])", "sectie.sat !"},
        {R"("omit": ["personal.sat"])", "personal.sat !"}, {R"("omit": ["ff1.sat"])", "ff1.sat !"},
        {R"("omit": ["xpersona.sat"])", "xpersona.sat !"}, {R"("omit": ["intretin.sat"])", "intretin.sat !"},
        {R"("omit": ["codcase.sat"])", "codcase.sat !"},
        {R"("cut": {"personal.sat": 100})", "personal.sat nu are un numar intreg"},
        {R"("benefLength": 700)", "benef.sta este prea scurt"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The final brace is cut off so that the option lands inside the object. Each case gets
        // its own folder, bad0, bad1 and so on; in a shared one, files left by an earlier case
        // could stand in for an omitted one.
        const std::string folder = MakeFolder(dir, json.substr(0, json.rfind('}')) + ", " + c.change + "}",
                                              "bad" + std::to_string(i++));
        // A try block instead of EXPECT_THROW, because the message has to be checked too.
        // ADD_FAILURE is reached when the read goes through without an exception.
        try {
            ReadOrbenFolder(folder);
            ADD_FAILURE() << c.change;
        } catch (const OrbenFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // Month 13, and a key without its identity record.
    std::string m13 = FullCompany(13);
    // Only 1 to 12 can be a month, so the folder is refused at reading, before a company is
    // involved.
    EXPECT_THROW(ReadOrbenFolder(MakeFolder(dir, m13, "m13")), OrbenFileError);
    std::string noFf1 = json;
    // This piece of text occurs just in the identity record of key 105; the lines of persons and
    // of xpersona spell the key differently. Turning it into 1105 leaves person 15 pointing at no
    // identity.
    const size_t at = noFf1.find(R"("judet": "Cluj", "key": 105})");
    // Guards the test data: if FullCompany is reworded and the piece is no longer found, the test
    // stops here instead of calling replace with npos.
    ASSERT_NE(at, std::string::npos);
    noFf1.replace(at, std::string(R"("judet": "Cluj", "key": 105})").size(), R"("judet": "Cluj", "key": 1105})");
    try {
        ReadOrbenFolder(MakeFolder(dir, noFf1, "noff1"));
        ADD_FAILURE();
    } catch (const OrbenFileError& e) {
        // The message has to name both the person, marca 15, and the file that lacks the record,
        // so that the user can find the gap.
        EXPECT_NE(std::string(e.what()).find("marca 15"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ff1.sat"), std::string::npos) << e.what();
    }
}

// The expected values below are worked out by hand from FullCompany, so a change to that text has
// to be carried through to them.
TEST_F(OrbenTakeoverTest, AWholeCompanyTakenTableByTable)
{
    const std::string folder = MakeFolder(dir, FullCompany());
    // Cancel at each question changes nothing.
    const std::string before = digest();
    for (auto answers : {std::initializer_list<bool>{false}, {true, false}, {true, true, false}}) {
        // The false result matters as much as the digest: a cancelled run must not end the
        // program.
        EXPECT_FALSE(runTakeover(folder, answers));
        EXPECT_EQ(digest(), before);
    }
    // Drops the texts of the cancelled runs, so that the indexes used after the full run count
    // from its first question.
    dialogs.clear();
    {
        TfModulPreluari form(dm());
        form.setWindowState(Qt::WindowNoState);   // its design size, as on a screen of that size
        form.resize(1008, 729);
        rr::test::showInFront(form);
        EXPECT_TRUE(form.button("1")->isEnabled());
        EXPECT_TRUE(form.button("E")->isEnabled());
        // Keys with a takeover behind them are enabled and those without are disabled. A button
        // that gains or loses its work has to move between this list and the next.
        for (const char* k : {"2", "3", "4", "5", "7", "9", "B", "C", "F", "H", "J"}) EXPECT_TRUE(form.button(k)->isEnabled()) << k;
        for (const char* k : {"6", "8", "A", "D", "G"})
            EXPECT_FALSE(form.button(k)->isEnabled()) << k;
        rr::test::screenshot(form, "preluari");
        form.hide();
    }
    EXPECT_TRUE(runTakeover(folder, {true, true, true}));
    const auto texts = dialogs.texts();
    // At least four dialogs: two questions, the list with marca 16 and the restart message. The
    // last is read with back(), so further messages in between do not break the test.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], kOrbenFirstQuestion);
    EXPECT_EQ(texts[1], kOrbenSecondQuestion);
    EXPECT_NE(texts[2].find("marca 16"), std::string::npos);
    EXPECT_EQ(texts.back(), kRestartNeeded);

    auto q = [&](const std::string& sql) { return co().scalar(sql); };
    // The prefix already ends with the separator, so a table name is appended to it directly.
    const std::string p = co().prefix();
    // The JSON has no third bank, and b3 must then be an empty text: a null would print as "-".
    // The pay day is the 12th of month 5 while the company stands in month 4, and lichidareainluna
    // comes out false.
    EXPECT_EQ(q("select numefirma || '|' || luna || '|' || anul || '|' || cui || '|' || b1 || '|' || c2 || '|' || "
                "coalesce(b3, '-') || '|' || ziualichidarii || '|' || lichidareainluna from public.scheme_salarii where nume = '" +
                dm().numeSchema + "'"),
              "FIRMA Ş'A\\B SRL|4|2019|RO123|BCR|RO02||12|false");
    // How the kinds translate: 4 gives tip 0; 5 and 6 both give tip 2 and differ just in
    // impozit10; 0 and 7 both give tip 1.
    EXPECT_EQ(q("select string_agg(denumire || ':' || tip || ':' || coalesce(impozit10::text, '-'), ',' order by id) from " + p + "sectii"),
              "PRODUCŢIE:0:-,VÂNZĂRI:2:true,CONV:2:-,ZERO:1:-,SAPTE:1:-");
    // Six persons are in the files. Number 16 is left out because its section 9 does not exist.
    EXPECT_EQ(co().count("personal"), 5);
    // Two of the three dependants: the one with key 999 has no employee to belong to.
    EXPECT_EQ(co().count("coasigurati"), 2);
    // Persons 12 and 13 share name and cnp and must still arrive as two employees, which works
    // only if records are joined by key. The backslash in the name of person 14 must survive the
    // trip through SQL.
    EXPECT_EQ(q("select string_agg(nume || ' ' || prenume || ' ' || marca || ' ' || cnp, ',' order by marca) from " + p + "personal"),
              "POPESCU ION 11 1850101123456,IONESCU ANA 12 2900202123457,IONESCU ANA 13 2900202123457,ŞTEFAN MIHAI\\X 14 0,ZET Z 15 1");
    // The houses: slot 1 by its abbreviation, 25 and -1 slot 0's, an unmatched slot the same.
    EXPECT_EQ(q("select string_agg(p.marca || ':' || coalesce(c.abreviere, '-'), ',' order by p.marca) from " + p +
                "personal p left join " + p + "casesanatate c on c.id = p.idcasaasigurari"),
              "11:CJ,12:BV,13:BV,14:XX,15:BV");
    EXPECT_EQ(q("select string_agg(abreviere || ':' || sediu, ',' order by id) from " + p + "casesanatate"), "BV:true,CJ:false,XX:false");
    // Dates: the hire date of 8 characters and the bad leaving date left as the rules set them.
    EXPECT_EQ(q("select string_agg(marca || ':' || coalesce(dataangajarii::text, '-') || ':' || coalesce(dataplecarii::text, '-'), ',' order by marca) from " + p + "personal"),
              "11:2015-02-01:-,12:2019-04-01:-,13:2010-03-15:-,14:2019-04-01:-,15:2019-04-01:-");
    // The zero byte of the sector arrives as an empty text, and the apostrophe in the street shows
    // that values are passed to the server without breaking the statement.
    EXPECT_EQ(q("select orepezi || ':' || handicapat || ':' || coalesce(sector, '') || ':' || indcs || ':' || scara || ':' || strada from " + p + "personal where marca = '11'"),
              "7:true::2:B:Str. O'Neil");
    // A boolean selected by itself comes back as "f", whereas joined to text with || it is spelled
    // out, as in the "true" of the query above.
    EXPECT_EQ(q("select handicapat from " + p + "personal where marca = '12'"), "f");
    // The pay lines: the month's, and months 3, 2, 1 from the identity file.
    EXPECT_EQ(q("select string_agg(s.luna || ':' || coalesce(s.tarifar, 0) || ':' || coalesce(s.tb, 0) || ':' || coalesce(s.venitdebaza, 0), ',' order by s.id) from " + p +
                "salarizare s join " + p + "personal x on x.id = s.idpers where x.marca = '11'"),
              "4:2000:0:0,3:0:1200:860,2:0:1100:780,1:0:1000:700");
    // Neighbouring fields carry different numbers, such as primaneta 5 and primabruta 6, or
    // cassperantd 7 and cassperantv 8, so two columns swapped by mistake would show.
    EXPECT_EQ(q("select orelucrate || ':' || orenemotivate || ':' || zileco || ':' || zilecfs || ':' || primabruta || ':' || primaneta || ':' || avans || ':' || oresup1 || ':' || oresup2 || ':' || cassperantd || ':' || cassperantv from " + p +
                "salarizare s join " + p + "personal x on x.id = s.idpers where x.marca = '11' and s.luna = 4"),
              "160:2:2:1:6:5:500:3:4:7:8");
    // Five persons with four lines each, the current month and the three before it. Persons whose
    // identity record has no months get the earlier lines too.
    EXPECT_EQ(co().count("salarizare"), 5 * 4);
    // Columns count from 1 and the file's arrays from 0: anul4 is the fourth year, 2018, which
    // goes with month 12. The base 1234.99 is stored truncated, and the negative zl12 is kept as
    // it is.
    EXPECT_EQ(q("select bazacm1 || ':' || bazacm2 || ':' || luna1 || ':' || anul4 || ':' || zl12 || ':' || zc3 || ':' || bazaco3 || ':' || zco2 from " + p +
                "bazacalcul b join " + p + "personal x on x.id = b.idpers where x.marca = '11'"),
              "1234:2000:3:2018:-3:3:300:20");
    // Dependants go to the employee of their key; the bad date stays empty; scara empty.
    EXPECT_EQ(q("select string_agg(c.nume || ':' || x.marca || ':' || coalesce(c.tip::text, '-') || ':' || coalesce(c.startintretinere::text, '-') || ':' || c.seraporteazalacass || ':' || c.esteinintretinere || ':' || coalesce(c.scara, ''), ',' order by c.id) from " + p +
                "coasigurati c join " + p + "personal x on x.id = c.idpers"),
              "POPESCU:11:1:2018-01-01:true:true:,IONESCU:13:0:-:false:false:");
    // One county per name: the files' "Braşov" (cedilla) is the list's "Brașov" (comma), kept
    // with its code; no name of the lists is left with a cedilla; the company row names it as
    // the list does, so the declarations' look-up by name finds the code; every person and
    // dependant of that county points at it, and the new localities are written with commas.
    EXPECT_EQ(q("select string_agg(nume || ':' || coalesce(cod, '-'), ',' order by id) from " + p +
                "judete where translate(lower(nume), 'şţ', 'șț') = 'brașov'"),
              "Brașov:BV");
    EXPECT_EQ(q("select count(*) from " + p + "judete where nume ~ '[şţŞŢ]'") + ":" +
                  q("select count(*) from " + p + "localitati where nume ~ '[şţŞŢ]'"),
              "0:0");
    EXPECT_EQ(q("select f.judet || ':' || f.localitate || ':' || coalesce((select j.cod from " + p +
                "judete j where j.nume = f.judet order by j.id limit 1), '-') from public.scheme_salarii f where f.nume = '" +
                dm().numeSchema + "'"),
              "Brașov:Brașov:BV");
    // The joins are inner ones: a person without a locality, or a locality without a county, would
    // drop out of the list and fail the comparison.
    EXPECT_EQ(q("select string_agg(x.marca || ':' || l.nume || ':' || coalesce(j.cod, '-'), ',' order by x.marca) from " + p +
                "personal x join " + p + "localitati l on l.id = x.idlocalitate join " + p + "judete j on j.id = l.idjudet"),
              "11:Brașov:BV,12:Ghimbav:BV,13:Ghimbav:BV,14:Cluj:CJ,15:Cluj:CJ");
    EXPECT_EQ(q("select string_agg(c.nume || ':' || l.nume || ':' || coalesce(j.cod, '-'), ',' order by c.id) from " + p +
                "coasigurati c join " + p + "localitati l on l.id = c.idlocalitate join " + p + "judete j on j.id = l.idjudet"),
              "POPESCU:Codlea:BV,IONESCU:Ghimbav:BV");
    EXPECT_EQ(q("select count(*) from " + p + "parametri where luna = 4 and anul = 2019"), "1");
    // The query on the pay lines prints a null tarifar as 0; this one makes sure that the zeros of
    // the earlier months are real.
    EXPECT_EQ(q("select count(*) from " + p + "salarizare where tarifar is null"), "0");

    // A second run over it gives the same company.
    const std::string once = co().scalar("select string_agg(nume || marca, ',' order by marca) from " + p + "personal");
    dialogs.clear();
    EXPECT_TRUE(runTakeover(folder, {true, true, true}));
    EXPECT_EQ(co().scalar("select string_agg(nume || marca, ',' order by marca) from " + p + "personal"), once);
    // Rows are replaced, not added to: still 20 pay lines and 5 sections after the second run, not
    // 40 and 10.
    EXPECT_EQ(co().count("salarizare"), 5 * 4);
    EXPECT_EQ(co().count("sectii"), 5);
}

TEST_F(OrbenTakeoverTest, TheModulesMenuOpensTheTakeoversForm)
{
    TfModule menu(dm(), {});
    // The checks on the takeovers form sit in a callback. Without this flag the test would pass
    // even if the form never opened.
    bool shown = false;
    rr::test::runModal(menu, [&] {
        ASSERT_TRUE(menu.button("5")->isEnabled());
        // Registered before the key that opens the form, so that the callback is already waiting
        // when the form appears.
        rr::test::whenShown<TfModulPreluari>([&](TfModulPreluari& form) {
            shown = true;
            EXPECT_EQ(form.windowTitle(), "Preluari");
            EXPECT_FALSE(form.progressBar()->isVisible());
            // Hot keys of buttons without work do nothing; Esc goes back to the modules menu.
            QTest::keyClick(&form, Qt::Key_6);
            QTest::keyClick(&form, Qt::Key_I);
            rr::test::settle();
            EXPECT_TRUE(form.isVisible());
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        QTest::keyClick(&menu, Qt::Key_5);
        rr::test::settle();
        // The second Escape is for the menu; the one sent inside the callback closed just the
        // takeovers form.
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown);
    // Opening the form and leaving it again must not ask or report anything.
    EXPECT_TRUE(dialogs.texts().empty());
}

// The digest taken at the start is compared after each refused run, so whatever one run left
// behind would fail right there.
TEST_F(OrbenTakeoverTest, AFailureOrASecondWorkstationLeavesTheCompanyAsItWas)
{
    const std::string folder = MakeFolder(dir, FullCompany());
    const std::string before = digest();
    // A trigger raising at the third pay line, then at the second dependant.
    for (auto [table, n] : {std::pair{"salarizare", 3}, std::pair{"coasigurati", 2}}) {
        // The sequence counts the inserts: for salarizare it gives 1 and 2, and 3 raises. Two
        // lines are already written by then, so the digest below tests the rollback and not just
        // an early refusal. The grant lets whichever database user does the insert draw from the
        // sequence.
        co().exec(std::string("create sequence :schema.t_cnt; grant usage on sequence :schema.t_cnt to public; create function :schema.t_fail() returns trigger language plpgsql as $$ "
                              "begin if nextval('") + co().prefix() + "t_cnt') >= " + std::to_string(n) + " then raise exception 'oprit de test'; end if; return new; end $$; "
                              "create trigger t_fail before insert on :schema." + table + " for each row execute function :schema.t_fail();");
        dialogs.clear();
        EXPECT_FALSE(runTakeover(folder, {true, true, true}));
        // Removed before the digest and before the next round, which creates the same three names
        // again and needs a counter starting from 1. The trigger goes first because it depends on
        // the function.
        co().exec(std::string("drop trigger t_fail on :schema.") + table + "; drop function :schema.t_fail(); drop sequence :schema.t_cnt;");
        EXPECT_EQ(digest(), before) << table;
        const auto texts = dialogs.texts();
        ASSERT_FALSE(texts.empty());
        // The message must carry the server's own text and also name the person being written when
        // it failed.
        EXPECT_NE(texts.back().find("oprit de test"), std::string::npos) << texts.back();
        EXPECT_NE(texts.back().find("Persoana:"), std::string::npos) << texts.back();
        // The month held in memory has to stay as well. The files say month 4, and a failed run
        // must not leave the program working in it.
        EXPECT_EQ(dm().lunaCurenta, luna0);
    }
    // A failing parameter script fails the takeover too.
    {
        // The test swaps the update.xml of the installation folder, so the real one is copied
        // aside first and put back after the run.
        const fs::path xml = fs::path(dm().installationFolder) / "update.xml";
        const fs::path kept = xml.string() + ".kept";
        fs::copy_file(xml, kept, fs::copy_options::overwrite_existing);
        // The stream is a temporary, closed at the end of this statement, so the script is
        // completely on disk before the takeover reads it. The division by zero makes the server
        // reject it.
        std::ofstream(xml, std::ios::trunc) << "<update><sql><postgresql><params>update :schema.parametri set "
                                               "salminim = 1 / 0</params></postgresql></sql></update>";
        dialogs.clear();
        EXPECT_FALSE(runTakeover(folder, {true, true, true}));
        // Put back before the checks, because the runs further down use the same folder and must
        // fail for their own reasons.
        fs::copy_file(kept, xml, fs::copy_options::overwrite_existing);
        fs::remove(kept);
        EXPECT_NE(dialogs.texts().back().find("valorile implicite"), std::string::npos) << dialogs.texts().back();
        EXPECT_EQ(digest(), before);
        EXPECT_EQ(dm().lunaCurenta, luna0);
    }
    // The folder dialog cancelled: nothing asked further, nothing changed.
    {
        TfModulPreluari form(dm());
        // An empty path is how a cancelled folder dialog reports itself. The form's hooks are
        // replaced so that no dialog opens and an attempt to end the program is merely recorded.
        form.askFolder = [](const std::string&) { return std::string(); };
        bool ended = false;
        form.endProgram = [&] { ended = true; };
        dialogs.clear();
        dialogs.answer({true, true});
        rr::test::runModal(form, [&] {
            QTest::keyClick(&form, Qt::Key_1);
            rr::test::settle();
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        EXPECT_FALSE(ended);
        // Both questions come before the folder dialog, so two texts are right here; a third would
        // mean that the run went on without a folder.
        EXPECT_EQ(dialogs.texts().size(), 2u);
        EXPECT_EQ(digest(), before);
    }
    // Another workstation holds the company lock (a close or a takeover).
    {
        auto& other = co().setupDb();
        // The lock is taken inside this transaction, which stays open during the whole attempt and
        // is closed by the rollback below.
        other.exec("begin");
        // Without the lock in other hands, the refusal below would prove nothing, so the test
        // stops if it cannot be had.
        ASSERT_TRUE(rr::data::TryCompanyWorkLock(other, std::stoll(dm().idFirma)));
        dialogs.clear();
        EXPECT_FALSE(runTakeover(folder, {true, true, true}));
        other.exec("rollback");
        EXPECT_EQ(dialogs.texts().back(), kTakeoverRunningElsewhere);
        EXPECT_EQ(digest(), before);
    }
    // A missing file: the message, nothing changed.
    fs::remove(fs::path(folder) / "ff1.sat");
    dialogs.clear();
    // Two answers are enough: reading the folder fails before the list of notes could be shown.
    EXPECT_FALSE(runTakeover(folder, {true, true}));
    EXPECT_EQ(dialogs.texts().back(), "Nu pot deschide " + (fs::path(folder) / "ff1.sat").string() + " !");
    EXPECT_EQ(digest(), before);
    // The company still works: a person added as always.
    EXPECT_EQ(co().count("personal"), 2);
}

// Opens a company of its own, because the one shared by this file belongs to an administrator.
// TakeOverOrben is called directly, with no form in between, so the refusal must come from the
// takeover itself and not from a disabled button.
TEST(OrbenTakeoverRights, APayrollClerkIsRefused)
{
    rr::test::OpenCompany clerk("orbenclerk", rr::test::kDefaultAppIni, rr::test::UserKind::PayrollClerk);
    const long long s = clerk.addSection("VECHE");
    clerk.addEmployees(s, 1);
    QTemporaryDir dir;
    const OrbenFolder f = ReadOrbenFolder(MakeFolder(dir, FullCompany()));
    try {
        TakeOverOrben(clerk.dm(), f);
        ADD_FAILURE();
    } catch (const TakeoverError& e) {
        EXPECT_NE(std::string(e.what()).find("Nu aveti drepturi"), std::string::npos) << e.what();
    }
    // The one employee added above is still there and alone; a takeover would have left the five
    // from the files.
    EXPECT_EQ(clerk.count("personal"), 1);
}

} // namespace

// ---------------------------------------------------------------- the previous month

namespace {

// The two rules are tested as plain functions, without a server; the tests further down expect the
// same numbers in the database.
TEST(PreviousMonthRules, FiguresAndDistance)
{
    // A row lists its figures in the order of the t_run columns created further down, from
    // orenormale to salbrut, so the eleventh is zile_crestere_copil and the last is the gross pay.
    struct Case {
        PreviousMonthRow row;
        long long n, c, p, g;
    } cases[] = {
        {{160, 8, 152, 0, 1, 0, 0, 0, 0, 0, 0, 3000}, 20, 20, 0, 3000},
        {{160, 8, 152, 0, 1, 0, 0, 0, 0, 0, 0, 30000}, 20, 20, 0, 24000},
        {{160, 8, 152, 0, 1, 0, 0, 0, 0, 0, 10, 3000}, 20, 30, 1000, 3000},
        {{160, 0, 152, 0, 1, 0, 0, 0, 0, 0, 0, 3000}, 0, 0, 0, 0},   // no hours per day: nothing
        {{4, 8, 152, 0, 1, 0, 0, 0, 0, 0, 0, 3000}, 0, 20, 0, 0},    // N of 0
    };
    for (const Case& c : cases) {
        // With a minimum wage of 2000, the first row gives n = 160 / 8 = 20 and c = 152 / 8 + 1 =
        // 20. Gross pay of 30000 is capped at 12 * 2000 = 24000. Ten child-care days raise c to 30
        // and give p = 2000 * 10 / 20 = 1000. With n at 0, p and g are 0 too.
        const auto f = PreviousMonthFiguresOf(c.row, 2000);
        EXPECT_EQ(f.n, c.n) << c.row.salbrut;
        EXPECT_EQ(f.c, c.c) << c.row.salbrut;
        EXPECT_EQ(f.p, c.p) << c.row.salbrut;
        EXPECT_EQ(f.g, c.g) << c.row.salbrut;
    }
    // The earlier month comes first and years count as twelve months: from 1/2024 to 3/2025 is 12
    // + 2 = 14.
    EXPECT_EQ(MonthDistance(3, 2025, 5, 2025), 2);
    EXPECT_EQ(MonthDistance(12, 2024, 1, 2025), 1);
    EXPECT_EQ(MonthDistance(1, 2024, 3, 2025), 14);
}

// Uses a second company as the source and replaces its calcul_stat by one that returns prepared
// rows, so the expected figures depend on this fixture and not on the real pay calculation.
class PreviousMonthTest : public OrbenTakeoverTest {
protected:
    void SetUp() override
    {
        OrbenTakeoverTest::SetUp();
        if (!source) source = co().addSecondCompany("orbenprev");
        src = source->dm().numeSchema;
        const std::string q = "\"" + src + "\"";
        auto& su = co().setupDb();
        // The source company outlives a single test, so the table and function of the previous one
        // are removed first. The function is also dropped by its exact signature, since creating
        // another with the same six integers would fail.
        su.exec("drop table if exists " + q + ".t_run cascade");
        su.exec("drop function if exists " + q + ".calcul_stat(integer, integer, integer, integer, integer, integer)");
        // The default 99 for spor1 is a decoy: the pay line's spor1 must be filled from sporuri1,
        // and a 99 there would betray the wrong column.
        su.exec("create table " + q + ".t_run (nr int, idpers int, tarifar numeric, orenormale numeric, orepezi numeric, "
                "orelucrate numeric, ore_invoire_retribuite numeric, zileco int, zilecmu int, zilecmbfunass int, "
                "zilecmfambp int, zilecmriscu int, zlp int, zile_crestere_copil int, salbrut numeric, bazaco numeric, "
                "sporuri1 numeric, luna int, anul int, spor1 numeric default 99)");
        // Just the month and year select rows; the other parameters exist to match the signature
        // and are ignored.
        su.exec("create function " + q + ".calcul_stat(p_idsectie integer, p_luna integer, p_anul integer, p_idpers integer, "
                "p_ordonare integer, p_flag integer default 1) returns setof " + q + ".t_run language sql stable as "
                "$$ select * from " + q + ".t_run where luna = p_luna and anul = p_anul order by nr $$");
        // The function runs with the rights of its caller, so that user needs to read the table as
        // well.
        su.exec("grant select on " + q + ".t_run to public");
        setPeriods(5, 2025, 3, 2025);
        const long long s = co().addSection("ACTIVI");
        people = co().addEmployees(s, 3);
        // The employees were added through SQL, so the program's own copy of the list has to be
        // reloaded.
        dm().tPersonal.refresh();
        // Labels the slots of the bases: slot 1 is March 2025 and slot 2 December 2024. The
        // takeover has to choose the slot by these labels.
        for (long long id : people)
            co().exec("insert into :schema.bazacalcul (idpers, luna1, anul1, luna2, anul2) values (" + std::to_string(id) +
                      ", 3, 2025, 12, 2024)");
        // The setting is local to this transaction and is gone after the commit. The March line
        // with tarifar 111 and avans 5 is the existing one that the takeover has to find and
        // overwrite, keeping the avans.
        co().exec("begin; set local riradur.istoric = 'on'; insert into :schema.salarizare (luna, anul, idpers, tarifar, avans) "
                  "values (3, 2025, " + std::to_string(people[0]) + ", 111, 5); commit;");
        auto row = [&](int nr, long long id, double salbrut, int copil, double orepezi = 8, int luna = 3, int anul = 2025) {
            su.exec("insert into " + q + ".t_run (nr, idpers, tarifar, orenormale, orepezi, orelucrate, ore_invoire_retribuite, "
                "zileco, zilecmu, zilecmbfunass, zilecmfambp, zilecmriscu, zlp, zile_crestere_copil, salbrut, bazaco, "
                "sporuri1, luna, anul) values (" + std::to_string(nr) + ", " + std::to_string(id) +
                    ", 4000, 160, " + std::to_string(orepezi) + ", 152, 0, 1, 0, 0, 0, 0, 0, " + std::to_string(copil) +
                    ", " + std::to_string(salbrut) + ", 2500, 7.5, " + std::to_string(luna) + ", " + std::to_string(anul) + ")");
        };
        // The first three rows are March: an ordinary person, one above the cap and one with ten
        // child-care days. The fourth has an id that no employee carries. The last two are
        // December 2024, the second of them with 0 hours per day.
        row(1, people[0], 3000, 0);
        row(2, people[1], 30000, 0);
        row(3, people[2], 3000, 10);
        row(4, 999999, 3000, 0);
        row(5, people[0], 3000, 0, 8, 12, 2024);
        row(6, people[1], 3000, 0, 0, 12, 2024);
    }
    void TearDown() override
    {
        // The source company stays for the next test, so it must not keep sharing a fiscal code
        // with the open one.
        co().setupDb().execParams("update public.scheme_salarii set cui = null where nume = $1", {src});
        co().setupDb().execParams("update public.scheme_salarii set luna = $1, anul = $2 where nume = $3",
                                  {luna0, anul0, dm().numeSchema});
        OrbenTakeoverTest::TearDown();
    }
    // The open company in (luna, anul) with its minimum wage 2000, the source in (sl, sa), both of one fiscal code.
    void setPeriods(int luna, int anul, int sl, int sa)
    {
        auto& su = co().setupDb();
        su.execParams("update public.scheme_salarii set luna = $1, anul = $2, cui = 'RO777' where nume = $3",
                      {luna, anul, dm().numeSchema});
        su.execParams("update public.scheme_salarii set luna = $1, anul = $2, cui = 'RO777' where nume = $3", {sl, sa, src});
        // The row was changed directly in the database, so the month held in memory has to be set
        // to match.
        dm().setWorkingMonth(luna, anul);
        // Deletes first, so that there is exactly one parameter row for the month and its minimum
        // wage is surely 2000, on which the cap of 24000 rests.
        co().exec("delete from :schema.parametri where luna = " + std::to_string(luna) + " and anul = " + std::to_string(anul) +
                  "; insert into :schema.parametri (luna, anul, salminim) values (" + std::to_string(luna) + ", " +
                  std::to_string(anul) + ", 2000)");
    }
    std::string bases()
    {
        // Ten values per person: base, zl and zc of slot 1, the same of slot 2, then base and days
        // of holiday slots 1 and 2. concat_ws skips nulls, so the coalesce calls keep each value
        // in its place.
        return co().scalar("select string_agg(concat_ws(':', coalesce(bazacm1, 0), coalesce(zl1, 0), coalesce(zc1, 0), coalesce(bazacm2, 0), coalesce(zl2, 0), coalesce(zc2, 0), coalesce(bazaco1, 0), coalesce(zco1, 0), coalesce(bazaco2, 0), coalesce(zco2, 0)), ',' order by idpers) from " +
                           co().prefix() + "bazacalcul");
    }
    std::string lines()
    {
        // Limited to months 3 and 12, the two periods that the source is made to hold.
        return co().scalar("select string_agg(concat_ws(':', idpers, luna, anul, coalesce(tarifar, 0), coalesce(avans, 0), coalesce(spor1, 0)), ',' order by idpers, anul, luna) from " +
                           co().prefix() + "salarizare where luna in (3, 12)");
    }

    // Static, so the second company is created once and shared by the tests of this class; SetUp
    // resets its contents.
    static inline std::unique_ptr<rr::test::OpenCompany> source;
    std::string src;
    std::vector<long long> people;
};

TEST_F(PreviousMonthTest, ThePayRunOfAnEarlierPeriodIntoItsPayLinesAndBases)
{
    // Through the form: the question names the month; Cancel changes nothing.
    const std::string before = bases() + lines();
    TfModulPreluari form(dm());
    form.pickEarlierPeriod = [&] { return std::optional<TfModulPreluari::Period>({src, 3, 2025}); };
    // The refusal comes first, while the data is still untouched and can be compared with the
    // state before.
    for (bool answer : {false, true}) {
        dialogs.clear();
        dialogs.answer({answer});
        rr::test::runModal(form, [&] {
            QTest::keyClick(&form, Qt::Key_E);
            rr::test::settle();
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        ASSERT_FALSE(dialogs.texts().empty());
        EXPECT_EQ(dialogs.texts()[0], "Doriti preluarea datelor din Martie 2025 ?");
        if (!answer) {
            EXPECT_EQ(bases() + lines(), before);
        }
    }
    const std::string a = std::to_string(people[0]), b = std::to_string(people[1]), c = std::to_string(people[2]);
    // The line found by key is overwritten where the run has the column; the others keep theirs;
    // spor1 takes the run's sporuri1 (7.5, a whole number: 8), not its own spor1 (99).
    EXPECT_EQ(lines(), a + ":3:2025:4000:5:8," + b + ":3:2025:4000:0:8," + c + ":3:2025:4000:0:8");
    // March is slot 1 of the bases. The three persons show the plain 3000, the cap of 24000, and
    // 3000 + 1000 = 4000 with 30 days. The holiday base goes by distance instead: March to May is
    // 2, so 2500 and 20 land in holiday slot 2.
    EXPECT_EQ(bases(), "3000:20:20:0:0:0:0:0:2500:20,24000:20:20:0:0:0:0:0:2500:20,4000:20:30:0:0:0:0:0:2500:20");
    // The run has a row for this id but the company has no such employee, so the row is passed
    // over.
    EXPECT_EQ(co().count("salarizare", "idpers = 999999"), 0);
    // A visitor is refused before the picker.
    {
        bool picked = false;
        form.pickEarlierPeriod = [&] {
            picked = true;
            return std::optional<TfModulPreluari::Period>();
        };
        // A visitor: the guest right without the administration right.
        const bool administrare = dm().administrare;
        // The same form is used again, so this also shows that rights are looked up when the key
        // is pressed and not when the form is built.
        dm().guest = true;
        dm().administrare = false;
        dialogs.clear();
        rr::test::runModal(form, [&] {
            QTest::keyClick(&form, Qt::Key_E);
            rr::test::settle();
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        // The rights are given back before the checks, because a failing ASSERT leaves the test at
        // once.
        dm().guest = false;
        dm().administrare = administrare;
        EXPECT_FALSE(picked);
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_EQ(dialogs.texts()[0], "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    }
    // Again: nothing changes.
    const std::string once = bases() + lines();
    // Called without the form this time. The bases are set and not added to: the 4000 of the third
    // person stays 4000.
    EXPECT_NO_THROW(TakePreviousMonth(dm(), src));
    EXPECT_EQ(bases() + lines(), once);
}

TEST_F(PreviousMonthTest, DecemberIntoJanuaryFillsTheFirstHolidaySlotAndABadSourceIsRefused)
{
    // Crosses the year: December 2024 to January 2025 is a distance of 1, although the month
    // number falls from 12 to 1.
    setPeriods(1, 2025, 12, 2024);
    const auto r = TakePreviousMonth(dm(), src);
    // Slot 2 is labelled 12/2024; the distance is 1; hours per day of 0 keeps the bases, listed.
    const std::string a = std::to_string(people[0]);
    EXPECT_EQ(co().scalar("select concat_ws(':', bazacm2, zl2, zc2, bazaco1, zco1, coalesce(bazaco2, 0)) from " + co().prefix() +
                          "bazacalcul where idpers = " + a),
              "3000:20:20:2500:20:0");
    // This person's December row has 0 hours per day, from which no days can be worked out, so the
    // bases keep their empty values.
    EXPECT_EQ(co().scalar("select concat_ws(':', coalesce(bazacm2, 0), coalesce(bazaco1, 0)) from " + co().prefix() + "bazacalcul where idpers = " +
                          std::to_string(people[1])),
              "0:0");
    // One note, and it names the person with 0 hours. The third person has no December row at all
    // and is not reported.
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_NE(r.notes[0].find(std::to_string(people[1])), std::string::npos);

    // A schema not in the list, the open company itself, a later period, another fiscal code.
    const std::string before = bases() + lines();
    for (const std::string& schema : {std::string("salarii9999"), dm().numeSchema})
        EXPECT_THROW(TakePreviousMonth(dm(), schema), std::runtime_error) << schema;
    // The source now stands in February while the open company is in January, and a later period
    // cannot be a previous month.
    setPeriods(1, 2025, 2, 2025);
    EXPECT_THROW(TakePreviousMonth(dm(), src), std::runtime_error);
    // Restores a valid pair of periods, so that the next refusal can come only from the fiscal
    // code. The order matters: setPeriods also gives both companies the same code, which would
    // undo the change below.
    setPeriods(1, 2025, 12, 2024);
    co().setupDb().execParams("update public.scheme_salarii set cui = 'RO1' where nume = $1", {src});
    EXPECT_THROW(TakePreviousMonth(dm(), src), std::runtime_error);
    // One comparison covers the four refusals: none of them may have written a base or a pay line
    // before throwing.
    EXPECT_EQ(bases() + lines(), before);
}

} // namespace
