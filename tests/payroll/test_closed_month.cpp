// The closed-month guard on a real server: after a month close, a workstation still on the old
// month has every write of that month's pay data refused (insert, update and delete of each
// month table, plain SQL as much as the program's saves) with the company's month in the
// message; the new month stays writable; an administrator who moves the working month back
// makes the old month writable again; the history setting lets a writer of past months through;
// a company upgraded from 1.1 gets the guard; and the record navigator of a stale program tells
// the refusal and, when asked, binds the program to the company's month.

#include "payroll/MonthClose.h"

#include "ShippedSchema.h"
#include "data/ClosedMonth.h"
#include "data/DataModule.h"
#include "data/DataModules.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "reference/TNav.h"
#include "support/TestServer.h"
#include "support/WindowTesting.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

using namespace rr::payroll;
using rr::data::Connection;
using rr::data::DbError;
using rr::reference::TNav;

namespace {

// The clerk who closes the month and writes the pay tables is a personnel clerk: the company is
// opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

const char* const kRefused3 = "Luna 3/2026 este inchisa: firma lucreaza in luna 4/2026.";

// The month tables of the pay data the guard covers (the meal tickets go by their pay line).
const char* const kMonthTables[] = {"salarizare", "persoanesporuri", "persoaneretineri", "concediimedicale",
                                    "conturilabanci", "prezenta", "alte_sume", "stimulente", "cumulsialtele", "acord"};

// The refusal a statement got, or "" when it went through.
std::string refusal(Connection& db, const std::string& sql)
{
    try {
        db.exec(sql);
    } catch (const DbError& e) {
        if (e.sqlState() != rr::data::kSqlStateClosedMonth) return std::string("other error: ") + e.what();
        return rr::data::ClosedMonthMessage(e).value_or("?");
    }
    return {};
}

class ClosedMonthTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        co().setupDb().execParams("update public.scheme_salarii set luna = 3, anul = 2026 where id = $1", {dm().idFirma});
        RebindToCompanyMonth(co().modules());
        ASSERT_EQ(dm().lunaCurenta, 3);
        pay = co().addPayCompany({1, 3});
        a = std::to_string(pay.people[0]);
        // One row of each month table for the first person in the closing month.
        for (const char* t : kMonthTables)
            if (std::string(t) != "salarizare")
                co().exec(std::string("insert into :schema.") + t + " (idpers, luna, anul) values (" + a + ", 3, 2026)");
        co().exec("insert into :schema.tichete (serie, idsalarizare) select 'T3', id from :schema.salarizare "
                  "where idpers = " + a + " and luna = 3 and anul = 2026");
        // The close, made by another workstation: this program stays on March.
        MonthClose(MonthCloseInputOf(dm())).run();
        ASSERT_EQ(dm().lunaCurenta, 3);
        other.open(dm().db.params);
        other.exec("SET search_path to " + other.quoteIdentifier(dm().numeSchema) + ",public");
        dm().rereadWorkingMonth = [this] { RebindToCompanyMonth(co().modules()); };
    }
    void TearDown() override
    {
        dm().rereadWorkingMonth = {};
        CompanyWindowTest::TearDown();
    }

    // The company's working month moved the way the company window moves it: through the
    // administrator's routine of the server, on the administrator's connection.
    void moveCompanyTo(int luna, int anul)
    {
        co().setupDb().execParams("select " + dm().prefixSchema + "luna_lucru_schimba($1, $2)", {luna, anul});
        auto& m = dm().tMonitor;
        m.refresh();
        ASSERT_TRUE(m.locate("id", {std::stoll(dm().idFirma)}));
    }

    std::string count(const std::string& table, const std::string& where)
    {
        return co().scalar("select count(*) from :schema." + table + " where " + where);
    }

    rr::test::PayCompany pay;
    std::string a;
    Connection other;
};

// Every guarded table: each kind of write of the closed month refused with the message, the
// data left as it was; the same writes of the new month go through.
TEST_F(ClosedMonthTest, EveryWriteOfTheClosedMonthIsRefusedAndTheNewMonthIsWritable)
{
    const std::string mine = "idpers = " + a + " and luna = 3 and anul = 2026";
    for (const char* t : kMonthTables) {
        SCOPED_TRACE(t);
        const std::string T = t;
        const std::string before = count(T, "luna = 3 and anul = 2026");
        // a new row of March (salarizare: for a person without a March line)
        EXPECT_EQ(refusal(other, "insert into " + T + " (idpers, luna, anul) values (" + (T == "salarizare" ? "987654" : a) + ", 3, 2026)"),
                  kRefused3);
        EXPECT_EQ(refusal(other, "update " + T + " set luna = luna where " + mine), kRefused3);
        EXPECT_EQ(refusal(other, "delete from " + T + " where " + mine), kRefused3);
        // one statement of many rows, one of them in March: refused whole
        EXPECT_EQ(refusal(other, "insert into " + T + " (idpers, luna, anul) values (987001, 4, 2026), (987002, 3, 2026)"), kRefused3);
        EXPECT_EQ(count(T, "luna = 3 and anul = 2026"), before);
        EXPECT_EQ(count(T, "idpers in (987001, 987002)"), "0");

        // April: insert, update, delete; a row moved back into March is refused
        EXPECT_EQ(refusal(other, "insert into " + T + " (idpers, luna, anul) values (987003, 4, 2026)"), "");
        EXPECT_EQ(refusal(other, "update " + T + " set luna = 3 where idpers = 987003"), kRefused3);
        EXPECT_EQ(refusal(other, "update " + T + " set luna = luna where idpers = 987003"), "");
        EXPECT_EQ(refusal(other, "delete from " + T + " where idpers = 987003"), "");
        // a row without a month is not checked
        if (T != "salarizare") {
            EXPECT_EQ(refusal(other, "insert into " + T + " (idpers) values (987004)"), "");
        }
    }
    // the meal tickets go by their pay line
    const std::string march = "(select id from salarizare where idpers = " + a + " and luna = 3 and anul = 2026)";
    const std::string april = "(select id from salarizare where idpers = " + a + " and luna = 4 and anul = 2026)";
    EXPECT_EQ(refusal(other, "insert into tichete (serie, idsalarizare) values ('X', " + march + ")"), kRefused3);
    EXPECT_EQ(refusal(other, "update tichete set serie = 'Y' where idsalarizare = " + march), kRefused3);
    EXPECT_EQ(refusal(other, "delete from tichete where idsalarizare = " + march), kRefused3);
    EXPECT_EQ(refusal(other, "insert into tichete (serie, idsalarizare) values ('T4', " + april + ")"), "");
    EXPECT_EQ(refusal(other, "update tichete set idsalarizare = " + march + " where serie = 'T4'"), kRefused3);
    EXPECT_EQ(refusal(other, "delete from tichete where serie = 'T4'"), "");
    EXPECT_EQ(count("tichete", "serie = 'T3'"), "1");
    // a table outside the month's pay is not guarded
    EXPECT_EQ(refusal(other, "insert into stat_social (idpers, luna, anul) values (" + a + ", 3, 2026)"), "");
}

// Moving the company's month back opens that month again (and only the months from it on);
// the history setting lets its own transaction write any month, and ends with it.
TEST_F(ClosedMonthTest, TheMonthMovedBackIsWritableAndTheHistorySettingLetsPastMonthsThrough)
{
    moveCompanyTo(3, 2026);
    EXPECT_EQ(co().scalar("select luna || '/' || anul from public.scheme_salarii where id = " + dm().idFirma), "3/2026");
    const std::string mine = "idpers = " + a + " and luna = 3 and anul = 2026";
    EXPECT_EQ(refusal(other, "update persoanesporuri set suma = 7 where " + mine), "");
    EXPECT_EQ(refusal(other, "insert into salarizare (idpers, luna, anul) values (987654, 3, 2026)"), "");
    EXPECT_EQ(refusal(other, "delete from conturilabanci where " + mine), "");
    EXPECT_EQ(refusal(other, "insert into prezenta (idpers, luna, anul) values (" + a + ", 2, 2026)"),
              "Luna 2/2026 este inchisa: firma lucreaza in luna 3/2026.");
    // the year counts before the month
    EXPECT_EQ(refusal(other, "insert into prezenta (idpers, luna, anul) values (" + a + ", 12, 2025)"),
              "Luna 12/2025 este inchisa: firma lucreaza in luna 3/2026.");
    EXPECT_EQ(refusal(other, "insert into prezenta (idpers, luna, anul) values (" + a + ", 1, 2027)"), "");

    moveCompanyTo(4, 2026);
    // The writers of history pass as program administrators only: a clerk's switch is refused.
    {
        rr::data::Transaction tx(other);
        other.exec("SET LOCAL riradur.istoric = 'on'");
        EXPECT_EQ(refusal(other, "insert into salarizare (idpers, luna, anul) values (987655, 1, 2026)"),
                  "Luna 1/2026 este inchisa: firma lucreaza in luna 4/2026.");
    }
    {
        Connection& admin = co().setupDb();
        const std::string p = co().prefix();
        rr::data::Transaction tx(admin);
        admin.exec("SET LOCAL riradur.istoric = 'on'");
        EXPECT_EQ(refusal(admin, "insert into " + p + "salarizare (idpers, luna, anul) values (987655, 1, 2026)"), "");
        EXPECT_EQ(refusal(admin, "update " + p + "persoanesporuri set suma = 8 where " + mine), "");
        EXPECT_EQ(refusal(admin, "delete from " + p + "acord where " + mine), "");
        tx.commit();
    }
    EXPECT_EQ(count("salarizare", "idpers = 987655 and luna = 1"), "1");
    EXPECT_EQ(count("acord", mine), "0");
    // outside that transaction the guard holds again
    EXPECT_EQ(refusal(other, "delete from salarizare where idpers = 987655"), "Luna 1/2026 este inchisa: firma lucreaza in luna 4/2026.");
}

// The stale program's navigator: a change, a new row and a delete of March refused with the
// server's message; the question answered yes binds the program to April, no leaves it on March.
TEST_F(ClosedMonthTest, TheNavigatorTellsTheRefusalAndOffersTheCompanysMonth)
{
    enum Action { Change, NewRow, Delete };
    struct Case {
        Action action;
        bool reread;
        int monthAfter;
    };
    const Case cases[] = {{Change, false, 3}, {Change, true, 4}, {NewRow, true, 4}, {Delete, false, 3}, {Delete, true, 4}};
    const std::string marchAccounts = count("conturilabanci", "idpers = " + a + " and luna = 3 and anul = 2026");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << " reread " << c.reread);
        if (dm().lunaCurenta != 3) {
            dm().setWorkingMonth(3, 2026);
            rr::data::BindSchema(dm(), false, dm().binding());
        }
        auto& t = dm().tConturiLaBanci;
        if (!t.active()) t.open();
        t.refresh();
        ASSERT_TRUE(t.locate("idpers;luna;anul", {std::stoll(a), 3, 2026}));
        QDialog owner;
        owner.setLayout(new QVBoxLayout);
        TNav nav(dm(), &owner, 40, t, "tConturiLaBanci");
        owner.show();
        dialogs.clear();
        bool reread = false;
        dm().rereadWorkingMonth = [&] {
            reread = true;
            RebindToCompanyMonth(co().modules());
        };
        if (c.action == Delete) {
            dialogs.answer({true, true, c.reread});
            nav.PressButton(TNav::Sterge);
        } else {
            dialogs.answer({c.reread});
            nav.PressButton(c.action == Change ? TNav::Modifica : TNav::Adauga);
            if (c.action == Change) {
                t.field("nr_cont").setValue(rr::data::Value(std::string("NOU")));
            } else {
                t.field("idpers").setValue(rr::data::Value(std::stoll(a)));
                t.field("luna").setValue(rr::data::Value(3));
                t.field("anul").setValue(rr::data::Value(2026));
            }
            nav.PressButton(TNav::DeAcord);
        }
        const auto& shown = dialogs.shown();
        ASSERT_GE(shown.size(), 2u) << testing::PrintToString(dialogs.texts());
        EXPECT_EQ(shown[shown.size() - 2].kind, rr::DialogKind::Error);
        EXPECT_EQ(shown[shown.size() - 2].text, kRefused3);
        EXPECT_EQ(shown.back().text, rr::data::kRereadWorkingMonthQuestion);
        EXPECT_EQ(shown.back().caption, "ATENTIE!");
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(reread, c.reread);
        EXPECT_EQ(dm().lunaCurenta, c.monthAfter);
        EXPECT_EQ(dm().anulCurent, 2026);
        EXPECT_FALSE(t.isEditing());
        EXPECT_TRUE(nav.Buttons[TNav::Adauga]->isEnabled());
        // nothing of March changed on the server
        EXPECT_EQ(count("conturilabanci", "idpers = " + a + " and luna = 3 and anul = 2026"), marchAccounts);
        EXPECT_EQ(count("conturilabanci", "nr_cont = 'NOU'"), "0");
        if (c.reread) {
            EXPECT_TRUE(dm().tParametrii.locate("luna;anul", {4, 2026}));
        }
    }
}

// A company at version 1.1 gets the guard from its upgrade; a schema without a company row, or
// whose row names no month, is not checked.
TEST(ClosedMonthUpgrade, ACompanyUpgradedFrom11GetsTheGuard)
{
    rr::test::TempDatabase database{"closedmonth"};
    Connection db;
    db.open(database.params());
    rr::test::ShippedSchema shipped;
    shipped.preparePublic(db);
    const int id = shipped.createCompany(db, "salarii0007");
    for (const auto& e : shipped.entries()) {
        if (e.major > 1 || (e.major == 1 && e.minor > 1)) break;
        db.exec(rr::test::withSchema(e.sql, "salarii0007"));
    }
    db.execParams("update public.scheme_salarii set versiune_major = 1, versiune_minor = 1, luna = null, anul = null "
                  "where id = $1", {id});
    const char* triggers = "select count(*) from pg_trigger g join pg_class c on c.oid = g.tgrelid join pg_namespace n "
                           "on n.oid = c.relnamespace where n.nspname = 'salarii0007' and g.tgname like 'luna_inchisa_%'";
    EXPECT_EQ(db.exec(triggers).text(0, 0), "0");
    // Every entry after 1.1 is applied, the guard's among them.
    const auto newer = std::count_if(shipped.entries().begin(), shipped.entries().end(),
                                     [](const auto& e) { return e.major > 1 || (e.major == 1 && e.minor > 1); });
    EXPECT_EQ(shipped.upgrade(db, "salarii0007"), newer);
    // After insert, update and delete, and the hold on the company row before each statement,
    // of eleven tables.
    EXPECT_EQ(db.exec(triggers).text(0, 0), "44");

    // no month on the company row: not checked
    EXPECT_EQ(refusal(db, "insert into salarii0007.salarizare (idpers, luna, anul) values (1, 1, 2020)"), "");
    db.execParams("update public.scheme_salarii set luna = 4, anul = 2026 where id = $1", {id});
    EXPECT_EQ(refusal(db, "insert into salarii0007.salarizare (idpers, luna, anul) values (2, 3, 2026)"), kRefused3);
    EXPECT_EQ(refusal(db, "update salarii0007.salarizare set luna = luna where idpers = 1"),
              "Luna 1/2020 este inchisa: firma lucreaza in luna 4/2026.");
    // another schema's row does not speak for this one
    db.execParams("update public.scheme_salarii set nume = 'salarii0008' where id = $1", {id});
    EXPECT_EQ(refusal(db, "delete from salarii0007.salarizare where idpers = 1"), "");
}

} // namespace
