// The whole-company takeover from a tax-card dBASE file, as a program administrator, on files
// written here through shapelib: the address's components, the cards of kinds 1, 3 and 2, the
// twelve pay lines and the bases' slots for the working months 5 and 1, the co-insured
// persons, a file without one field and a failing write leaving every table equal to its
// digest, and button 4 of the takeovers form with its questions and the restart.

#include "support/WindowTesting.h"

#include "data/Tdm.h"
#include "exchange/TaxCardTakeover.h"
#include "exchange/TfModulPreluari.h"

#include <QTest>

#include <shapefil.h>

#include <filesystem>

using namespace rr::exchange;
namespace fs = std::filesystem;

namespace {

// The initialiser runs for its effect at static initialisation, ahead of the tests; the bool only
// gives the call a place to stand, hence maybe_unused.
[[maybe_unused]] const bool kAsAdministrator = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

TEST(TaxCardFiles, TheAddressComponents)
{
    struct Case {
        const char* adresa;
        // Aggregate order matters: county, locality, street, number, block, staircase, floor,
        // flat. The first three keep the space after their prefix (" Cluj"), the others come
        // without it ("12").
        TaxCardAddress parts;
    } cases[] = {
        {"jud. Cluj, loc. Turda, str. Lunga, nr. 12, bl. A1, sc. B, et. 3, ap. 14,",
         {" Cluj", " Turda", " Lunga", "12", "A1", "B", "3", "14"}},
        {"ap. 7, str. Mica, jud. Alba", {" Alba", "", " Mica", "", "", "", "", "7"}},   // any order; no comma at the end
        {"", {}},
        {"loc.", {}},
    };
    for (const Case& c : cases) {
        const TaxCardAddress a = ParseTaxCardAddress(c.adresa);
        EXPECT_EQ(a.judet, c.parts.judet) << c.adresa;
        EXPECT_EQ(a.localitate, c.parts.localitate) << c.adresa;
        EXPECT_EQ(a.strada, c.parts.strada) << c.adresa;
        EXPECT_EQ(a.nr, c.parts.nr) << c.adresa;
        EXPECT_EQ(a.bloc, c.parts.bloc) << c.adresa;
        EXPECT_EQ(a.scara, c.parts.scara) << c.adresa;
        EXPECT_EQ(a.etaj, c.parts.etaj) << c.adresa;
        EXPECT_EQ(a.ap, c.parts.ap) << c.adresa;
    }
}

// One row to be written. angaj and incet are raw YYYYMMDD text, empty for a blank date; cnps may
// hold fewer than seven entries.
struct Card {
    int tip;
    std::string denumire, cod, angaj, incet, adresa;
    double vbrutBase;                 // vbrut_m = base * m, vbrut_1 = base + 0.5
    std::vector<std::string> cnps;    // cnp_1..7
};

// The tax-card file; `withoutLast` leaves out cnp_7. Field names in both cases.
void WriteCards(const std::string& path, const std::vector<Card>& cards, bool withoutLast = false)
{
    DBFHandle h = DBFCreate(path.c_str());
    // A fatal assertion needs a void function and leaves only this helper, not the test that
    // called it.
    ASSERT_NE(h, nullptr);
    // The order of the DBFAddField calls fixes the column numbers used below: 0 to 5 for the card,
    // 6 to 17 VBRUT_, 18 to 29 dedu_, 30 to 41 IMPOZIT_, 42 onwards cnp_. A field added in between
    // shifts every later index.
    DBFAddField(h, "TIP", FTInteger, 1, 0);
    DBFAddField(h, "denumire", FTString, 40, 0);
    DBFAddField(h, "COD", FTString, 13, 0);
    DBFAddNativeFieldType(h, "DATA_ANGAJ", 'D', 8, 0);
    DBFAddNativeFieldType(h, "data_incet", 'D', 8, 0);
    DBFAddField(h, "ADRESA", FTString, 120, 0);
    // Only VBRUT_ gets a decimal place, as the halves of months 1 and 2 would be lost without it.
    for (const char* stem : {"VBRUT_", "dedu_", "IMPOZIT_"})
        for (int m = 1; m <= 12; ++m)
            DBFAddField(h, (stem + std::to_string(m)).c_str(), FTDouble, 10, stem[0] == 'V' ? 1 : 0);
    for (int i = 1; i <= (withoutLast ? 6 : 7); ++i) DBFAddField(h, ("cnp_" + std::to_string(i)).c_str(), FTString, 13, 0);
    int r = 0;
    for (const Card& c : cards) {
        DBFWriteIntegerAttribute(h, r, 0, c.tip);
        DBFWriteStringAttribute(h, r, 1, c.denumire.c_str());
        DBFWriteStringAttribute(h, r, 2, c.cod.c_str());
        // Dates go in as raw characters, so the text must already have the eight-character form of
        // the field. The const_cast only satisfies shapelib's non-const parameter.
        DBFWriteAttributeDirectly(h, r, 3, const_cast<char*>(c.angaj.c_str()));
        DBFWriteAttributeDirectly(h, r, 4, const_cast<char*>(c.incet.c_str()));
        DBFWriteStringAttribute(h, r, 5, c.adresa.c_str());
        for (int m = 1; m <= 12; ++m) {
            // 1000.5 is made 1000 and 2001.5 is 2002: a half to the even neighbour.
            const double vbrut = m == 1 ? c.vbrutBase + 0.5 : m == 2 ? 2 * c.vbrutBase + 1.5 : c.vbrutBase * m;
            DBFWriteDoubleAttribute(h, r, 6 + m - 1, vbrut);
            DBFWriteDoubleAttribute(h, r, 18 + m - 1, 100);
            // With the flat deduction of 100, month 5 of base 1000 reads 5000 gross, 100 deducted,
            // 50 tax.
            DBFWriteDoubleAttribute(h, r, 30 + m - 1, 10 * m);
        }
        // The bound must match the fields created above, since column 48 does not exist when
        // withoutLast is set. Positions past the end of cnps are written empty.
        for (int i = 0; i < (withoutLast ? 6 : 7); ++i)
            DBFWriteStringAttribute(h, r, 42 + i, i < int(c.cnps.size()) ? c.cnps[std::size_t(i)].c_str() : "");
        ++r;
    }
    // Closing writes out the pending record and header, so it has to come before anything reads
    // the file.
    DBFClose(h);
}

class TaxCardTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The working month is saved before it is changed, so that TearDown can put it back.
        luna0 = dm().lunaCurenta;
        anul0 = dm().anulCurent;
        dm().setWorkingMonth(5, 2022);
        // A section and two employees are there beforehand, so the tests can see that the takeover
        // replaces them instead of adding to them.
        const long long s = co().addSection("VECHE");
        co().addEmployees(s, 2);
        // Without these rows the takeover has to create the county and both localities itself,
        // which makes the later counts meaningful.
        co().exec("delete from :schema.judete where lower(nume) = 'cluj'; "
                  "delete from :schema.localitati where lower(nume) in ('turda', 'dej')");
        dm().tPersonal.refresh();
        folder = co().folder() + "/ff";
        fs::create_directories(folder);
        // The first card mixes usable cnp entries with "x" and a blank one. The second, of kind 3,
        // should produce no employee. The third repeats the first one's code with no hire date,
        // and spells the county "cluj " to test matching despite case and spaces.
        cards = {
            {1, "POPESCU ION VASILE", "1800101123456", "20200115", "", 
             "jud. Cluj, loc. Turda, str. Lunga, nr. 12, bl. A1, sc. B, et. 3, ap. 14,", 1000, {"2900101", "x", "", "5000101"}},
            {3, "ALTUL A", "1", "", "", "", 50, {"2900101"}},
            {2, "POPESCU ION", "1800101123456", "", "20221231", "jud. cluj , loc. Dej,", 500, {}},
        };
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        // The trigger goes first because it depends on the function; "if exists" covers the tests
        // that never create them.
        co().exec("drop trigger if exists refuz on :schema.salarizare; drop function if exists :schema.refuz()");
        dm().setWorkingMonth(luna0, anul0);
        CompanyWindowTest::TearDown();
    }
    std::string digest()
    {
        std::string out;
        // Each table is hashed as whole rows sorted by their text, so physical row order has no
        // influence while a change in any column shows. The coalesce gives an empty table a hash
        // too.
        for (const char* t : {"personal", "salarizare", "coasigurati", "bazacalcul", "sectii", "casesanatate", "judete",
                              "localitati"})
            out += t + (":" + co().scalar("select md5(coalesce(string_agg(x::text, ',' order by x::text), '')) from " +
                                          co().prefix() + t + " x"));
        return out;
    }
    std::string q(const std::string& sql) { return co().scalar(sql); }
    // Working days are read from the table, 0 when the month has no row, so expectations follow
    // the company's calendar.
    int days(int m) { return std::stoi(q("select coalesce(max(zilelucratoare), 0) from zilelucratoare where luna = " +
                                         std::to_string(m) + " and anul = 2022")); }
    // Button 4 of the takeovers form; true when the program was ended.
    bool runButton(const std::string& file, std::initializer_list<bool> answers)
    {
        TfModulPreluari form(dm());
        // Both hooks are replaced before the form runs: no file dialog opens, and ending the
        // program merely sets a flag.
        form.askFile = [file] { return file; };
        bool ended = false;
        form.endProgram = [&] { ended = true; };
        dialogs.answer(answers);
        rr::test::runModal(form, [&] {
            QTest::keyClick(&form, Qt::Key_4);
            rr::test::settle();
            // Escape closes the form so that the modal run can return, also after a refused or
            // failed takeover.
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        return ended;
    }

    int luna0 = 0, anul0 = 0;
    std::string folder;
    std::vector<Card> cards;
};

TEST_F(TaxCardTest, TheCardsBecomeTheCompanysEmployees)
{
    const std::string file = folder + "/FF.DBF";
    WriteCards(file, cards);
    const std::string before = digest();
    // A no to the first question, then a yes followed by a no: neither may touch the tables.
    for (auto answers : {std::initializer_list<bool>{false}, {true, false}}) {
        EXPECT_FALSE(runButton(file, answers));
        EXPECT_EQ(digest(), before);
    }
    EXPECT_FALSE(runButton("", {true, true}));   // the file dialog given up
    EXPECT_EQ(digest(), before);
    // Texts from the refused runs are dropped, so the indexes below count from the successful run.
    dialogs.clear();
    ASSERT_TRUE(runButton(file, {true, true}));
    const auto texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], kTaxCardFirstQuestion);
    EXPECT_EQ(texts[1], kTaxCardSecondQuestion);
    EXPECT_EQ(texts[2], kRestartNeeded);

    const std::string p = co().prefix();
    EXPECT_EQ(q("select string_agg(denumire || ':' || tip, ',') from " + p + "sectii"), "SALARIATI:1");
    EXPECT_EQ(q("select string_agg(denumire || ':' || casigvirat, ',') from " + p + "casesanatate"), "casa sanatate:true");
    // concat_ws skips nulls, so a missing leaving date is turned into '-' to hold its place, and
    // the brackets make the street's leading space visible. The name is split at its first space,
    // and the blank hire date of the second employee comes out as 2022-05-01, the first day of the
    // working month.
    EXPECT_EQ(q("select string_agg(concat_ws('|', marca, nume, prenume, arefunctiedebaza, e.cnp, dataangajarii, "
                "coalesce(dataplecarii::text, '-'), '[' || e.strada || ']', e.nr, e.bloc, e.scara, e.etaj, e.ap, orepezi, "
                "grupamunca, "
                "s.denumire, c.denumire), ' / ' order by marca) from " + p + "personal e join " + p +
                "sectii s on s.id = e.idsectie join " + p + "casesanatate c on c.id = e.idcasaasigurari"),
              "1|POPESCU|ION VASILE|t|1800101123456|2020-01-15|-|[ Lunga]|12|A1|B|3|14|8|3|SALARIATI|casa sanatate / "
              "2|POPESCU|ION|f|1800101123456|2022-05-01|2022-12-31|[]||||||8|3|SALARIATI|casa sanatate");
    // One county for both, its two localities in it.
    EXPECT_EQ(q("select count(*) from " + p + "judete where lower(nume) = 'cluj'"), "1");
    EXPECT_EQ(q("select string_agg(l.nume, ',' order by l.nume) from " + p + "localitati l join " + p +
                "judete j on j.id = l.idjudet where lower(j.nume) = 'cluj'"),
              "Dej,Turda");
    // Twelve lines each; the month's line the one the employee rules made.
    const std::string first = q("select id from " + p + "personal where marca = '1'");
    EXPECT_EQ(q("select count(*) from " + p + "salarizare where anul = 2022 and idpers = " + first), "12");
    // Two employees with twelve lines each: the kind 3 card adds none and the earlier employees
    // leave none.
    EXPECT_EQ(co().count("salarizare"), 24);
    // The taxable base is gross less deduction: February's 2001.5 becomes 2002, less 100 is 1902,
    // with tax 20.
    EXPECT_EQ(q("select string_agg(concat_ws('|', luna, tarifar::bigint, venitnet::bigint, deducere::bigint, "
                "venitdebaza::bigint, impozit::bigint), ' ' order by luna) from " + p + "salarizare where luna in (1, 2, 5, 12) "
                "and idpers = " + first),
              "1|1000|1000|100|900|10 2|2002|2002|100|1902|20 5|5000|5000|100|4900|50 12|12000|12000|100|11900|120");
    // Slots 1 to 5: months 5 to 1; slot 6 untouched; holiday slots 2 and 3: months 4 and 3.
    EXPECT_EQ(q("select concat_ws('|', bazacm1, luna1, anul1, zl1, zc1, bazacm5, luna5, zl5, coalesce(bazacm6, 0), "
                "coalesce(luna6, 0), bazaco2, zco2, bazaco3, zco3, coalesce(bazaco1, 0)) from " + p +
                "bazacalcul where idpers = " + first),
              "5000|5|2022|" + std::to_string(days(5)) + "|" + std::to_string(days(5)) + "|1000|1|" + std::to_string(days(1)) +
                  "|0|0|4000|" + std::to_string(days(4)) + "|3000|" + std::to_string(days(3)) + "|0");
    // Of the four entries on the card, "x" and the blank one are left out.
    EXPECT_EQ(q("select string_agg(nume || ':' || cnp || ':' || seraporteazalacass || ':' || esteinintretinere, ',' "
                "order by cnp) from " + p + "coasigurati where idpers = " + first),
              "Coasigurat:2900101:false:true,Coasigurat:5000101:false:true");
    // The total equals the first employee's two, so the 2900101 on the kind 3 card was not taken.
    EXPECT_EQ(co().count("coasigurati"), 2);
}

TEST_F(TaxCardTest, JanuaryWritesOneSlotAndNoHolidaySlot)
{
    // From January there is no earlier month in the year to fill further slots from.
    dm().setWorkingMonth(1, 2022);
    const std::string file = folder + "/ff.dbf";
    WriteCards(file, {cards[0]});
    // The reader and the takeover are called directly, without the form and its questions.
    TakeOverTaxCards(dm(), ReadTaxCardFile(file));
    const std::string p = co().prefix();
    EXPECT_EQ(q("select concat_ws('|', bazacm1, luna1, coalesce(bazacm2, 0), coalesce(bazaco2, 0), coalesce(bazaco3, 0)) "
                "from " + p + "bazacalcul"),
              "1000|1|0|0|0");
    EXPECT_EQ(co().count("salarizare"), 12);
}

TEST_F(TaxCardTest, AFileWithoutAFieldOrAFailingWriteChangesNothing)
{
    const std::string file = folder + "/ff.dbf";
    WriteCards(file, cards, true);
    const std::string before = digest();
    dialogs.clear();
    EXPECT_FALSE(runButton(file, {true, true}));
    // Fatal, because back() on an empty list would be undefined.
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts().back().find("nu are campurile: cnp_7"), std::string::npos) << dialogs.texts().back();
    EXPECT_EQ(digest(), before);

    WriteCards(file, cards);
    // The counter lives in a transaction-local setting: unset or empty counts as 0, and each
    // insert adds 1. Four pay lines go in and the fifth raises, so the failure comes with rows
    // already written. It counts up only while the inserts share one transaction.
    co().exec("create or replace function :schema.refuz() returns trigger language plpgsql as $$ "
              "declare k integer := coalesce(nullif(current_setting('rr_test.n', true), ''), '0')::integer + 1; "
              "begin perform set_config('rr_test.n', k::text, true); "
              "if k = 5 then raise exception 'scrierea refuzata'; end if; return new; end $$; "
              "create trigger refuz before insert on :schema.salarizare for each row execute function :schema.refuz()");
    try {
        TakeOverTaxCards(dm(), ReadTaxCardFile(file));
        ADD_FAILURE() << "written";
    } catch (const TakeoverError& e) {
        // The database's own message must survive inside the TakeoverError.
        EXPECT_NE(std::string(e.what()).find("scrierea refuzata"), std::string::npos) << e.what();
    }
    // Equal digests show that the four accepted lines, and whatever was replaced before them, were
    // rolled back.
    EXPECT_EQ(digest(), before);
}

} // namespace
