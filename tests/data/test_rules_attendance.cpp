// The daily attendance sheet's post on a real company: the justification of the day edited and
// the month totals of the row, case by case.

#include "test_rules_fixture.h"

using namespace rr::data;
using rr::test::FakeForm;
using rr::test::RulesTest;

namespace {

// This constant exists for its initialiser: the comma expression first assigns PayrollClerk to the
// role RulesTestRole() refers to, then yields true. It runs with the namespace-scope
// initialisation, ahead of the test bodies. Nothing reads the value itself, hence maybe_unused.
[[maybe_unused]] const bool kAsPayrollClerk = (rr::test::RulesTestRole() = rr::test::UserKind::PayrollClerk, true);


using Days = std::map<int, std::pair<std::string, int>>;   // day: code, hours
using Splits = std::map<int, std::string>;                 // day: "lucr/suplim1/suplim2/nem/noapte/ivr/stp"
using Columns = std::map<std::string, std::string>;        // column of prezenta: text ("" for empty)

// The table below fills this struct by position, so a new field belongs at the end with a default.
// Placed earlier, it would shift the trailing flags of entries such as the one ending in false,
// true, false for message, checked and inFront.
struct Case {
    const char* name;
    // Written to the employee's orepezi before the post. Zero is a real norm here: all 5 hours of
    // such a day are expected in suplim1.
    int norm;
    Days days;
    Splits before;
    // Position 3 is the hours of day 1 and 12 the code of day 5 (2*5+2). Day 31 ends at 64, so 65
    // lies past the days.
    int position;                 // the grid's column: 2d+1 the hours of day d, 2d+2 its code
    // Compared as a whole map, so a day not listed here must have no split stored.
    Splits after;                 // the employee's justifications afterwards (all of them)
    // Only the columns named are compared, and an empty text also stands for null.
    Columns row;                  // columns of the attendance row afterwards
    // True demands exactly one notice about a changed split; false demands that no dialog appears.
    bool message = false;
    bool checked = true, inFront = true, manual = false;
    Columns stored = {};          // columns of the row as stored before the post
    // The row and its splits then carry an id that personal does not hold.
    bool employeeGone = false;
};

// In the first entry, 10 hours on a norm of 8 keep lucr at 8 and put 2 in suplim1;
// total_lucrate_norma is 10 and total_lucrate 10 + 2 = 12. The day editor's entry counts the norm
// from the splits, 8 + 8 = 16, and with the stored suplim1 of 5 reaches 21. The notice is expected
// only where an existing split of a worked day is rewritten, not where a split is created or a CO
// day is zeroed.
const Case kCases[] = {
    {"norm 8, 10 hours worked, split 8: the overtime split off", 8, {{1, {"LUC", 10}}}, {{1, "8/0/0/0/0/0/0"}}, 3,
     {{1, "8/2/0/0/0/0/0"}},
     {{"suplim1", "2"}, {"suplim2", "0"}, {"noapte", "0"}, {"stopproductie", "0"}, {"total_lucrate_norma", "10"},
      {"total_lucrate", "12"}},
     true},
    {"no split yet: the whole day within the norm", 8, {{1, {"LUC", 10}}}, {}, 3, {{1, "10/0/0/0/0/0/0"}},
     {{"suplim1", ""}, {"total_lucrate_norma", "10"}, {"total_lucrate", "10"}}},
    {"recovered day below the norm", 8, {{1, {"REC", 6}}}, {{1, "8/0/0/0/0/0/0"}}, 3, {{1, "6/0/0/0/0/0/0"}},
     {{"suplim1", "0"}, {"total_lucrate_norma", "6"}, {"total_lucrate", "6"}}, true},
    {"norm 0: the whole day is overtime", 0, {{1, {"LUC", 5}}}, {{1, "8/0/0/0/0/0/0"}}, 3, {{1, "0/5/0/0/0/0/0"}},
     {{"suplim1", "5"}}, true},
    {"a consistent split is kept", 8, {{2, {"LUC", 10}}}, {{2, "8/1/1/0/0/0/0"}}, 5, {{2, "8/1/1/0/0/0/0"}},
     {{"total_lucrate_norma", "10"}}},
    {"a worked day of 0 hours becomes NL", 8, {{1, {"LUC", 0}}}, {}, 3, {{1, "0/0/0/0/0/0/0"}},
     {{"causal_1", "NL"}, {"orenel", "0"}, {"total_lucrate_norma", "0"}}},
    {"a day coded CO has no parts", 8, {{5, {"CO", 8}}}, {{5, "8/0/0/0/3/0/0"}}, 12, {{5, "0/0/0/0/0/0/0"}},
     {{"co", "8"}, {"total_nelucrate", "8"}, {"total_lucrate_norma", "0"}}},
    {"a day coded CO without a split gets one", 8, {{5, {"CO", 8}}}, {}, 12, {{5, "0/0/0/0/0/0/0"}}, {{"co", "8"}}},
    {"the code cell of a worked day keeps its split", 8, {{1, {"LUC", 8}}}, {{1, "6/2/0/0/0/0/0"}}, 4,
     {{1, "6/2/0/0/0/0/0"}}, {{"total_lucrate_norma", "8"}}},
    {"a total column: only the totals", 8, {{1, {"LUC", 10}}}, {{1, "8/0/0/0/0/0/0"}}, 65, {{1, "8/0/0/0/0/0/0"}},
     {{"total_lucrate_norma", "10"}, {"suplim1", ""}}},
    {"codes add up by kind, day 31 too", 8,
     {{1, {"LEH", 8}}, {2, {"MT", 8}}, {3, {"NL", 4}}, {4, {"FC", 4}}, {5, {"IN", 2}}, {6, {"IR", 3}}, {7, {"OSD", 5}},
      {8, {"LUC", 8}}, {9, {"XYZ", 7}}, {31, {"CO", 8}}},
     {}, 65, {},
     {{"lehuzie", "16"}, {"orenel", "8"}, {"invoire_neretribuita", "2"}, {"invoire_retribuita", "3"}, {"oresd", "5"},
      {"co", "8"}, {"cfs", "0"}, {"total_nelucrate", "32"}, {"total_lucrate_norma", "8"}, {"total_lucrate", "13"}}},
    {"the day editor's post: its parts stay, the norm is counted from the splits", 8, {{1, {"LUC", 10}}, {2, {"LUC", 8}}},
     {{1, "8/0/0/0/0/0/0"}, {2, "8/0/0/0/0/0/0"}}, 3, {{1, "8/2/0/0/0/0/0"}, {2, "8/0/0/0/0/0/0"}},
     {{"suplim1", "5"}, {"noapte", "3"}, {"total_lucrate_norma", "16"}, {"total_lucrate", "21"}}, true, true, true, true,
     {{"suplim1", "5"}, {"noapte", "3"}}},
    {"recalculation not ticked", 8, {{1, {"LUC", 10}}}, {{1, "8/0/0/0/0/0/0"}}, 3, {{1, "8/0/0/0/0/0/0"}},
     {{"total_lucrate_norma", ""}, {"total_lucrate", ""}}, false, false},
    {"the sheet not in front", 8, {{1, {"LUC", 10}}}, {{1, "8/0/0/0/0/0/0"}}, 3, {{1, "8/0/0/0/0/0/0"}},
     {{"total_lucrate_norma", ""}}, false, true, false},
    {"an employee who is gone: totals only", 8, {{1, {"LUC", 10}}}, {{1, "8/0/0/0/0/0/0"}}, 3, {{1, "8/0/0/0/0/0/0"}},
     {{"total_lucrate_norma", "10"}}, false, true, true, false, {}, true},
};

class AttendanceSplit : public RulesTest {
protected:
    // Reads the splits back in the text form the cases use. concat_ws skips nulls, so a null part
    // shortens the text and fails the comparison instead of passing for 0.
    Splits splits(long long idpers)
    {
        Splits out;
        auto r = setup().execParams("select ziua, concat_ws('/', lucr, suplim1, suplim2, nem, noapte, ivr, stp) from " + prefix() +
                                        "justificari where idpers = $1 order by ziua",
                                    {idpers});
        for (int i = 0; i < r.rows(); ++i) out[std::stoi(r.text(i, 0))] = r.text(i, 1);
        return out;
    }
    // The reverse of splits(): each text must hold seven numbers, because std::stoi throws on an
    // empty part.
    void storeSplits(long long idpers, const Splits& s)
    {
        for (const auto& [day, parts] : s) {
            std::vector<Value> v;
            v.reserve(9);
            v.emplace_back(idpers);
            v.emplace_back(day);
            size_t from = 0;
            for (int k = 0; k < 7; ++k) {
                // After the seventh part find() returns npos; substr() then takes the rest of the
                // text, and the wrapped value of from is not used again because the loop ends.
                size_t to = parts.find('/', from);
                v.emplace_back(std::stoi(parts.substr(from, to - from)));
                from = to + 1;
            }
            setup().execParams("insert into " + prefix() +
                                   "justificari (idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) values ($1, $2, "
                                   "$3, $4, $5, $6, $7, $8, $9)",
                               v);
        }
    }
    // There is no where clause, so prezenta must hold just the one row under test. Null comes back
    // as an empty text.
    std::string column(const std::string& name)
    {
        return scalar("select coalesce(" + name + "::text, '') from " + prefix() + "prezenta");
    }
    // Replaces the whole state of the fake sheet, so that nothing set for an earlier case carries
    // over, and starts with the recalculation armed.
    FakeForm& sheet(bool checked, bool inFront, bool manual, int position)
    {
        FakeForm& f = form("fPontajPrezenta");
        f.calls.clear();
        f.properties = {{"CheckBox1.Checked", checked}, {"RecalcArmed", true}, {"ManualDayEdit", manual}, {"dbg1.Col", position}};
        activeForms().setActive(inFront ? "fPontajPrezenta" : "fMeniuPersonal");
        return f;
    }
};

TEST_F(AttendanceSplit, ByCase)
{
    Dataset& sheetRows = extra().tPrezenta;
    sheetRows.open();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty tables; both column() and the record count of 1 below depend
        // on it.
        setup().exec("truncate " + prefix() + "personal, " + prefix() + "prezenta, " + prefix() + "justificari");
        const long long id = storeEmployee("Ang", "1");
        setup().execParams("update " + prefix() + "personal set orepezi = $1 where id = $2", {c.norm, id});
        // The table was just truncated and holds this one employee, so id + 1000 matches nobody.
        const long long idpers = c.employeeGone ? id + 1000 : id;
        std::string cols = "idpers, luna, anul", vals = "$1, 1, 2021";
        std::vector<Value> v{idpers};
        for (const auto& [day, cell] : c.days) {
            // The value is pushed first, so v.size() is the number of its placeholder: with idpers
            // as $1, the first day's code is $2 and its hours $3.
            v.push_back(cell.first);
            cols += ", causal_" + std::to_string(day);
            vals += ", $" + std::to_string(v.size());
            v.push_back(cell.second);
            cols += ", minute_" + std::to_string(day);
            vals += ", $" + std::to_string(v.size());
        }
        for (const auto& [col, value] : c.stored) {
            v.push_back(value);
            cols += ", " + col;
            vals += ", $" + std::to_string(v.size());
        }
        setup().execParams("insert into " + prefix() + "prezenta (" + cols + ") values (" + vals + ")", v);
        storeSplits(idpers, c.before);
        // The rows were written by direct SQL, so the open datasets have to read them again before
        // the post.
        dm().tPersonal.refresh();
        dm().tJustificari.refresh();
        sheetRows.refresh();
        ASSERT_EQ(sheetRows.recordCount(), 1);
        FakeForm& f = sheet(c.checked, c.inFront, c.manual, c.position);
        dialogs.clear();

        sheetRows.edit();
        // This column is neither an hours, a code nor a total column, so any change found in those
        // comes from the rule that the post sets off.
        sheetRows.field("gresit") = false;
        sheetRows.post();

        EXPECT_EQ(splits(idpers), c.after);
        for (const auto& [col, value] : c.row) EXPECT_EQ(column(col), value) << col;
        EXPECT_EQ(dialogs.texts(), c.message ? std::vector<std::string>{"S-a modificat automat defalcarea pe zi!"}
                                             : std::vector<std::string>{});
        EXPECT_EQ(f.text("RecalcArmed"), "true") << "armed for the next post";
        EXPECT_EQ(dm().db.transactionDepth(), 0);
    }
    sheetRows.close();
}

TEST_F(AttendanceSplit, AFailingSplitLeavesTheRowAsPostedAndTheSheetArmed)
{
    Dataset& sheetRows = extra().tPrezenta;
    sheetRows.open();
    const long long id = storeEmployee("Ang", "1");
    // The day has hours but no split, so the rule has to insert one, which is the statement the
    // trigger below refuses.
    setup().execParams("insert into " + prefix() + "prezenta (idpers, luna, anul, causal_1, minute_1) values ($1, 1, 2021, "
                       "'LUC', 8)",
                       {id});
    sheetRows.refresh();
    dm().tPersonal.refresh();
    setup().exec("create function " + prefix() + "refuz() returns trigger language plpgsql as "
                 "$$ begin raise exception 'zi refuzata'; end $$;"
                 "create trigger refuz before insert on " + prefix() + "justificari for each row execute function " +
                 prefix() + "refuz()");
    FakeForm& f = sheet(true, true, false, 3);
    sheetRows.edit();
    sheetRows.field("minute_1") = 9;
    EXPECT_THROW(sheetRows.post(), DbError);
    // The trigger goes before the function it depends on, and both must be gone before the second
    // post, which inserts into the same table.
    setup().exec("drop trigger refuz on " + prefix() + "justificari; drop function " + prefix() + "refuz()");
    // The posted row outlives the failure of the rule: the 9 hours remain, while neither the split
    // nor the totals are written.
    EXPECT_EQ(column("minute_1"), "9") << "the hours typed are stored";
    EXPECT_EQ(column("total_lucrate"), "") << "the totals are not half made";
    EXPECT_EQ(count("justificari"), 0);
    EXPECT_EQ(f.text("RecalcArmed"), "true");
    EXPECT_EQ(sheetRows.state(), DatasetState::Browse);
    EXPECT_EQ(dm().db.transactionDepth(), 0);

    // The next post runs the rule again.
    sheetRows.edit();
    sheetRows.field("minute_1") = 10;
    sheetRows.post();
    // The failed attempt left no split behind, so the 10 hours go whole into lucr, as for any day
    // without an earlier split.
    EXPECT_EQ(splits(id), (Splits{{1, "10/0/0/0/0/0/0"}}));
    EXPECT_EQ(column("total_lucrate_norma"), "10");
    sheetRows.close();
}

} // namespace
