// The annex views of "Declaratia 112" as the program's start-up leaves them, on payroll clerks'
// connections to the real server, offscreen: "Anexa 1.2" shows the active persons' picker that
// the start-up created; and two workstations view two different files of the company at once,
// each reading back its own rows ("Anexa 1.1" over dec112angajator, "Anexa 1.2" from 2019 over
// dec112asigurat). The order is made by the views' lock, never by time: the second view waits
// on the first one's lock, which a third connection sees on the server, until the first has read
// its rows and ended; then the second reads its own.

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/ui/DeclarationForms.h"
#include "declarations/d112/ui/TfCerePersoaneActive.h"
#include "declarations/d112/ui/TfDeclUnica.h"
#include "declarations/d112annexes/EmployerAttributes.h"
#include "declarations/d112annexes/InsuredAttributes.h"
#include "declarations/d112annexes/SavedDeclaration.h"

#include "../d112/D112Testing.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfMain.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "ui_TfDeclUnica.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::declarations::d112;
using namespace rr::declarations::d112annexes;
using namespace rr::test::d112;
using rr::test::CompanyWindowTest;
using rr::test::runModal;

namespace {

// The two files: March's (first workstation) and April's (second), every value its own.
const char* const kMarch = R"(<?xml version="1.0" encoding="UTF-8"?>
<declaratieUnica luna_r="3" an_r="2021"><angajator cif="111" den="MARTIE SRL"><angajatorC1 C1_11="100" C1_12="7"/></angajator>
<asigurat idAsig="1" cnpAsig="1800101000001" numeAsig="MARTIE"><asiguratA A_1="1"/></asigurat>
<asigurat idAsig="2" cnpAsig="1800101000002" numeAsig="MARTISOR"><asiguratD D_1="CM3"/></asigurat></declaratieUnica>)";
const char* const kApril = R"(<?xml version="1.0" encoding="UTF-8"?>
<declaratieUnica luna_r="4" an_r="2021"><angajator cif="222" den="APRILIE SRL"><angajatorC1 C1_11="400"/>
<angajatorF2 F2_cif="9" F2_deplata="40"/></angajator>
<asigurat cnpAsig="1800101000004" idAsig="4" numeAsig="APRILIE"><asiguratA A_1="4" A_2="N"/></asigurat></declaratieUnica>)";

const std::string kMarchInsured =
    "1|asigurat|asigurat|...;1|asigurat|idAsig|1;1|asigurat|cnpAsig|1800101000001;1|asigurat|numeAsig|MARTIE;1|asigurat|asiguratA|...;"
    "1|asiguratA|A_1|1;2|asigurat|asigurat|...;2|asigurat|idAsig|2;2|asigurat|cnpAsig|1800101000002;2|asigurat|numeAsig|MARTISOR;"
    "2|asigurat|asiguratD|...;2|asiguratD|D_1|CM3";
const std::string kAprilInsured =
    "4|asigurat|cnpAsig|1800101000004;4|asigurat|asigurat|...;4|asigurat|idAsig|4;4|asigurat|numeAsig|APRILIE;4|asigurat|asiguratA|...;"
    "4|asiguratA|A_1|4;4|asiguratA|A_2|N";
const std::string kMarchEmployer =
    "angajator|declaratieUnica|...;declaratieUnica|luna_r|3;declaratieUnica|an_r|2021;angajator|angajator|...;angajator|cif|111;"
    "angajator|den|MARTIE SRL;angajator|angajatorC1|...;angajatorC1|C1_11|100;angajatorC1|C1_12|7";
const std::string kAprilEmployer =
    "angajator|declaratieUnica|...;declaratieUnica|luna_r|4;declaratieUnica|an_r|2021;angajator|angajator|...;angajator|cif|222;"
    "angajator|den|APRILIE SRL;angajator|angajatorC1|...;angajatorC1|C1_11|400;angajator|angajatorF2|...;angajatorF2|F2_cif|9;"
    "angajatorF2|F2_deplata|40";

// A bound statement of the views (":p1" ...) as libpq takes it.
std::string positional(std::string sql)
{
    for (std::size_t p; (p = sql.find(":p")) != std::string::npos;) sql.replace(p, 2, "$");
    return sql;
}

// The rows of a result, columns joined by "|", rows by ";".
std::string joined(const rr::data::Result& r, int from = 0)
{
    std::string out;
    for (int i = 0; i < r.rows(); ++i) {
        if (i) out += ';';
        for (int c = from; c < r.columns(); ++c) out += (c > from ? "|" : "") + r.text(i, c);
    }
    return out;
}

// A dataset's columns, rows in its order, as joined() gives them.
std::string joined(rr::data::Dataset& d, const std::vector<std::string>& columns)
{
    std::string out;
    for (d.first(); !d.eof(); d.next()) {
        if (!out.empty()) out += ';';
        for (std::size_t c = 0; c < columns.size(); ++c) out += (c ? "|" : "") + d.field(columns[c]).asString();
    }
    d.first();
    return out;
}

// What one view of the second workstation read: its rows, and what went wrong.
struct Read {
    std::string rows, summary, error;
};

// The second workstation: another connection as the same payroll clerk, a thread of its own.
class SecondWorkstation {
public:
    explicit SecondWorkstation(const rr::data::ConnectionParams& clerk)
    {
        db.open(clerk);
        pid = db.exec("select pg_backend_pid()").scalar().value_or("");
    }
    ~SecondWorkstation()
    {
        if (thread_.joinable()) thread_.join();
    }
    void start(std::function<void()> steps)
    {
        thread_ = std::thread([this, steps = std::move(steps)] {
            try {
                steps();
            } catch (const std::exception& e) {
                read.error = e.what();
                signal(wrote);   // never leave the other side waiting
            }
        });
    }
    void join() { thread_.join(); }
    // The steps of the two sides meet here.
    void signal(bool& flag)
    {
        {
            std::lock_guard<std::mutex> l(m_);
            flag = true;
        }
        cv_.notify_all();
    }
    void await(bool& flag)
    {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [&] { return flag; });
    }

    rr::data::Connection db;
    std::string pid;
    Read read;
    bool wrote = false, go = false;

private:
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
};

// True once the connection of `pid` waits, on the server, for a lock of `table` (asked from a
// connection of its own until it does, at most a minute).
bool WaitsForLockOf(rr::data::Connection& watcher, const std::string& pid, const std::string& table)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
        const rr::data::Result r = watcher.execParams(
            "select count(*) from pg_locks l join pg_stat_activity a on a.pid = l.pid where l.pid = $1::int and not l.granted "
            "and l.relation = $2::regclass and a.wait_event_type = 'Lock'",
            {pid, table});
        if (r.text(0, 0) != "0") return true;
        std::this_thread::yield();
    }
    return false;
}

class AnnexWorkstations : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        folder = fs::path(co().folder()) / "d112";
        fs::remove_all(folder);
        fs::create_directories(folder);
        dm().d112Dir = folder.string();
        setMonth(co(), 3, 2021);
        dm().setWorkingMonth(3, 2021);
        writeFile((folder / DeclarationFileName(dm().tMonitor.field("cui").asString(), {3, 2021})).string(), kMarch);
        writeFile((folder / DeclarationFileName(dm().tMonitor.field("cui").asString(), {4, 2021})).string(), kApril);
        ASSERT_TRUE(march.load_string(kMarch));
        ASSERT_TRUE(april.load_string(kApril));
    }
    const std::string& prefix() { return dm().prefixSchema; }
    // April's file as the second workstation reads it back from the company's folder.
    pugi::xml_node aprilRead(DeclarationDocument& doc)
    {
        const ReadBackResult r =
            LoadSavedDeclaration(SavedDeclarationPath(folder.string(), dm().tMonitor.field("cui").asString(), {4, 2021}), doc);
        if (r.outcome != ReadBack::Loaded) throw std::runtime_error("April's file: " + r.message);
        return doc.root();
    }
    fs::path folder;
    pugi::xml_document march, april;
};

void RegisterForms() { rr::declarations::d112::RegisterDeclarationForms(); }

} // namespace

TEST_F(AnnexWorkstations, TheProgramShowsItsRegisteredActivePersonsPicker)
{
    // two active persons, the second being March's second insured person
    const std::vector<long long> people = co().addEmployees(co().addSection("ACTIVI"), 2);
    co().exec("update :schema.personal set cnp = '1800101000002', nume = 'MARTISOR' where id = " + std::to_string(people[1]));
    rr::test::RunningProgram program(co(), RegisterForms);
    ASSERT_NE(fDeclUnica, nullptr);
    ASSERT_NE(fCerePersoaneActive, nullptr);
    EXPECT_EQ(fDeclUnica->personWindow, fCerePersoaneActive);
    EXPECT_EQ(fCerePersoaneActive->parentWidget(), static_cast<QWidget*>(rr::program().fMain)) << "created behind the main window, living with it";
    std::vector<std::string> printed;
    fDeclUnica->runReport = [&](const std::string& file, const std::vector<rr::data::Dataset*>& ds, const std::map<std::string, std::string>&) {
        printed.push_back(file + ":" + joined(*ds.at(0), {"idasig", "att", "val"}));
    };
    struct Case {
        bool accept;
        std::vector<std::string> printed;
    };
    const std::vector<Case> cases = {
        {false, {}},
        {true, {"112Angajat201907.fr3:2|asigurat|...;2|idAsig|2;2|cnpAsig|1800101000002;2|numeAsig|MARTISOR;2|asiguratD|...;2|D_1|CM3"}}};
    std::vector<TfCerePersoaneActive*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept);
        dialogs.clear();
        printed.clear();
        dialogs.answer({false});
        rr::test::whenShown<TfCerePersoaneActive>([&](TfCerePersoaneActive& p) {
            seen.push_back(&p);
            EXPECT_EQ(p.windowTitle(), "Selectati persoana activa");
            EXPECT_EQ(dm().qPersonalActiv.recordCount(), 2) << "the working month's active persons";
            if (!c.accept) {
                p.jb2()->click();
                return;
            }
            EXPECT_TRUE(dm().qPersonalActiv.locate("id", {rr::data::Value(people[1])}));
            rr::test::settle();
            rr::test::screenshot(p, "program-TfCerePersoaneActive");
            p.jb1()->click();
        });
        runModal(*fDeclUnica, [&] {
            ASSERT_TRUE(fDeclUnica->ui()->JvXPButton3->isEnabled());
            fDeclUnica->ui()->JvXPButton3->click();
            fDeclUnica->ui()->j4->click();
        });
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(dialogs.shown().size(), 1u) << "nothing more is told";
        EXPECT_EQ(printed, c.printed);
    }
    EXPECT_EQ(seen, (std::vector<TfCerePersoaneActive*>{fCerePersoaneActive, fCerePersoaneActive})) << "the one picker of the program, every time";
}

// Through the views' own steps, split where the lock is held: the first workstation takes the
// view's transaction and lock and writes March; the second starts its view of April and waits on
// the lock; the first reads its rows and ends; the second then writes and reads April.
TEST_F(AnnexWorkstations, EachInsuredViewReadsItsOwnFileTheSecondWaitingOnTheLock)
{
    SecondWorkstation second(dm().db.params);
    rr::data::Transaction first(dm().db);
    WriteInsuredAttributeRows(dm().db, prefix(), march.document_element());
    second.start([&] {
        DeclarationDocument doc;
        const pugi::xml_node root = aprilRead(doc);
        rr::data::Transaction t(second.db);
        WriteInsuredAttributeRows(second.db, prefix(), root);
        const BoundSql b = InsuredViewQuery(prefix(), LeaveFilter::All, 202104);
        second.read.rows = joined(second.db.execParams(positional(b.sql), {b.values[0]}), 2);
        t.commit();
    });
    EXPECT_TRUE(WaitsForLockOf(co().setupDb(), second.pid, prefix() + "dec112asigurat")) << "the second view waits on the lock";
    rr::data::Query& rows = dm().qd112asigurat;
    const BoundSql b = InsuredViewQuery(prefix(), LeaveFilter::All, 202103);
    rows.setSql(b.sql);
    rows.paramByName("p1") = b.values[0];
    rows.open();
    const std::string mine = joined(rows, {"idasig", "tipasig", "att", "val"});
    rows.close();
    EXPECT_TRUE(second.read.rows.empty()) << "the second view reads nothing while the first holds its lock";
    first.commit();
    second.join();
    EXPECT_EQ(second.read.error, "");
    EXPECT_EQ(mine, kMarchInsured);
    EXPECT_EQ(second.read.rows, kAprilInsured);
    EXPECT_EQ(co().scalar("select string_agg(idasig || '|' || tipasig || '|' || att || '|' || val, ';' order by id) from :schema.dec112asigurat"),
              kAprilInsured)
        << "the last view's rows stay";
}

TEST_F(AnnexWorkstations, EachEmployerViewReadsItsOwnFileTheSecondWaitingOnTheLock)
{
    SecondWorkstation second(dm().db.params);
    rr::data::Transaction first(dm().db);
    WriteEmployerAttributeRows(dm().db, prefix(), march.document_element());
    second.start([&] {
        DeclarationDocument doc;
        const pugi::xml_node root = aprilRead(doc);
        rr::data::Transaction t(second.db);
        WriteEmployerAttributeRows(second.db, prefix(), root);
        second.read.rows = joined(second.db.exec("select tipang, att, val from " + prefix() + "dec112angajator order by id"));
        const BoundSql s = FlattenAttributeRows(second.db, prefix(), {"angajatorC1", "angajatorF1"});
        std::vector<rr::data::Value> values(s.values.begin(), s.values.end());
        second.read.summary = joined(second.db.execParams(positional(s.sql), values));
        t.commit();
    });
    EXPECT_TRUE(WaitsForLockOf(co().setupDb(), second.pid, prefix() + "dec112angajator")) << "the second view waits on the lock";
    rr::data::Query& rows = dm().qd112angajator;
    rows.paramByName("versiune") = std::string("202103");
    rows.open();
    const std::string mine = joined(rows, {"tipang", "att", "val"});
    rows.close();
    const BoundSql s = FlattenAttributeRows(dm().db, prefix(), {"angajatorC1", "angajatorF1"});
    EXPECT_EQ(s.values, (std::vector<std::string>{"100", "7"}));
    EXPECT_TRUE(second.read.rows.empty());
    first.commit();
    second.join();
    EXPECT_EQ(second.read.error, "");
    EXPECT_EQ(mine, kMarchEmployer);
    EXPECT_EQ(second.read.rows, kAprilEmployer);
    EXPECT_EQ(second.read.summary, "400|0");
}

// The form's own views on the first workstation: the second holds the lock with April's rows
// written; the form's view waits on it (seen on the server) until the second has read its rows
// and ended, then prints March's.
TEST_F(AnnexWorkstations, TheFormsViewsWaitForAnotherWorkstationAndPrintTheirOwnFile)
{
    rr::test::RunningProgram program(co(), RegisterForms);
    ASSERT_NE(fDeclUnica, nullptr);
    TfDeclUnica& form = *fDeclUnica;
    const std::string formPid = dm().db.exec("select pg_backend_pid()").scalar().value_or("");
    struct View {
        const char* name;
        std::string table, own, other;
        std::vector<std::string> columns;
    };
    const std::vector<View> views = {
        {"Anexa 1.2", prefix() + "dec112asigurat", kMarchInsured, kAprilInsured, {"idasig", "tipasig", "att", "val"}},
        {"Anexa 1.1", prefix() + "dec112angajator", kMarchEmployer, kAprilEmployer, {"tipang", "att", "val"}},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        const bool insured = std::string(v.name) == "Anexa 1.2";
        SecondWorkstation second(dm().db.params);
        second.start([&] {
            DeclarationDocument doc;
            const pugi::xml_node root = aprilRead(doc);
            rr::data::Transaction t(second.db);
            if (insured)
                WriteInsuredAttributeRows(second.db, prefix(), root);
            else
                WriteEmployerAttributeRows(second.db, prefix(), root);
            second.signal(second.wrote);
            second.await(second.go);
            second.read.rows = joined(second.db.exec("select " + std::string(insured ? "idasig, tipasig" : "tipang") + ", att, val from " +
                                                     v.table + " order by id"));
            t.commit();
        });
        second.await(second.wrote);
        ASSERT_EQ(second.read.error, "");
        // the third connection lets the second go on once the form waits on its lock
        std::atomic<bool> formWaited = false;
        const rr::data::ConnectionParams superuser = co().setupDb().params;
        std::thread watcher([&] {
            rr::data::Connection w;
            w.open(superuser);
            formWaited = WaitsForLockOf(w, formPid, v.table);
            second.signal(second.go);
        });
        std::vector<std::string> printed;
        form.runReport = [&](const std::string& file, const std::vector<rr::data::Dataset*>& ds, const std::map<std::string, std::string>&) {
            printed.push_back(file + ":" + joined(*ds.at(0), v.columns));
        };
        form.chooseOption = [](const std::vector<std::string>&) { return std::optional<int>(1); };
        form.askLeaveFilter = [] { return std::optional<int>(0); };
        dialogs.clear();
        if (insured) dialogs.answer({true});
        runModal(form, [&] {
            (insured ? form.ui()->JvXPButton3 : form.ui()->JvXPButton7)->click();
            form.ui()->j4->click();
        });
        watcher.join();
        second.join();
        EXPECT_TRUE(formWaited) << "the form's view waited on the other workstation's lock";
        EXPECT_EQ(second.read.error, "");
        EXPECT_EQ(second.read.rows, v.other) << "the other workstation read its own rows";
        ASSERT_EQ(printed.size(), 1u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(printed[0], (insured ? "112Angajat201907.fr3:" : "112Angajator201907.fr3:") + v.own);
    }
}
