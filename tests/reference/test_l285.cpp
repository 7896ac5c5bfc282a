// The L.285/2010 increase: the new base pay from June 2010 (September 2010 on the one-section
// path), the bonuses raised by 15% rounded up, the one-section and the several-sections paths
// through the question, the chooser and the person multi-select, all in one transaction, and a
// second run of the same month refused.

#include "support/WindowTesting.h"

#include "data/Tdm.h"
#include "reference/MajorareL285.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfMajorareL285.h"
#include "ui_TfCereSalariat.h"
#include "ui_TfCereSectii.h"

#include <QListWidget>

using namespace rr::reference;
using rr::data::Value;
using rr::test::key;

namespace {

// The windows are a clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

constexpr const char* kQuestion =
    "Aceasta operatie are ca efect MAJORAREA salariului de baza.\n Noul salariu va fi calculat cf. Legii 285/2010.\n "
    "Doriti sa continuati?";

class L285Test : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The test builds rows of earlier months: the company works from before them (as an
        // administrator moves its month back), so the closed-month guard lets them be written.
        co().setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2000 where id = $1", {dm().idFirma});
        // The company's other settings are kept between tests: the raised months go.
        co().exec("delete from :schema.alteconfigurari where nume like 'majorareL285%'");
        sections = std::make_unique<TfCereSectii>(dm());
        persons = std::make_unique<TfCereSalariat>(dm());
    }
    void TearDown() override
    {
        persons.reset();
        sections.reset();
        CompanyWindowTest::TearDown();
    }

    // A person of the section with the working month's base pay 1234, a bonus of the month
    // and the 2010 base pays given (0: no such pay line).
    long long person(long long section, int june, int september, int bonus)
    {
        const long long id = co().addEmployees(section, 1).front();
        const auto& p = co().prefix();
        dm().db.execParams("update " + p + "salarizare set tarifar = 1234 where idpers = $1", {Value(id)});
        if (june) dm().db.execParams("insert into " + p + "salarizare (idpers, luna, anul, tarifar) values ($1, 6, 2010, $2)",
                                     {Value(id), Value(june)});
        if (september)
            dm().db.execParams("insert into " + p + "salarizare (idpers, luna, anul, tarifar) values ($1, 9, 2010, $2)",
                               {Value(id), Value(september)});
        dm().db.execParams("insert into " + p + "persoanesporuri (idpers, luna, anul, suma) values ($1, $2, $3, $4)",
                           {Value(id), Value(dm().lunaCurenta), Value(dm().anulCurent), Value(bonus)});
        return id;
    }
    std::string pay(long long id)
    {
        return co().scalar("select tarifar from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                           {Value(id), Value(dm().lunaCurenta), Value(dm().anulCurent)});
    }
    std::string bonus(long long id)
    {
        return co().scalar("select suma from :schema.persoanesporuri where idpers = $1", {Value(id)});
    }

    // Runs the increase, answering the question yes and taking the steps in each window as it
    // shows: the chooser's, then the person multi-select's.
    void run(std::function<void()> inChooser, std::function<void()> inPersons = {})
    {
        dialogs.answer({true});
        QTimer timer;
        bool chooserDone = false, personsDone = false;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!chooserDone && sections->isVisible()) {
                chooserDone = true;
                rr::test::settle();
                inChooser();
            } else if (!personsDone && persons->isVisible()) {
                personsDone = true;
                rr::test::settle();
                if (inPersons) inPersons();
                else key(Qt::Key_Escape);
            }
        });
        timer.start();
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        RunL285Increase(dm(), *sections, *persons);
        timer.stop();
        EXPECT_TRUE(chooserDone);
    }
    // Ticks the sections named in the chooser and confirms.
    std::function<void()> tick(std::vector<QString> names)
    {
        return [this, names] {
            auto* list = sections->ui()->jclb;
            for (int i = 0; i < list->count(); ++i)
                for (const QString& n : names)
                    if (list->item(i)->text() == n) list->item(i)->setCheckState(Qt::Checked);
            list->setCurrentRow(0);
            if (list->item(0)->checkState() != Qt::Checked) {
                // Enter ticks the focused item: confirm from a ticked one.
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->checkState() == Qt::Checked) list->setCurrentRow(i);
            }
            key(Qt::Key_Return);
        };
    }
    std::unique_ptr<TfCereSectii> sections;
    std::unique_ptr<TfCereSalariat> persons;
};

TEST_F(L285Test, OneSectionPersonByPerson)
{
    const long long s = co().addSection("UNA");
    struct Case {
        int june, september, bonus;
        const char* pay;     // after the run
        const char* bonusAfter;
    };
    const Case cases[] = {
        {1000, 0, 100, "863", "115"},   // 862.5 rounded up
        {700, 0, 101, "670", "117"},    // 603.75, under the floor; 116.15 rounded up
        {670, 0, 0, "670", "0"},        // 577.875, under the floor
        {0, 0, 100, "1234", "115"},     // no 2010 pay line: the base pay stays, the bonus rises
        {0, 800, 100, "690", "115"},    // September 2010 stands in on this path
        {2000, 900, 200, "1725", "230"},  // June first
    };
    std::vector<long long> ids;
    for (const Case& c : cases) ids.push_back(person(s, c.june, c.september, c.bonus));
    const long long notTicked = person(s, 1000, 0, 100);
    run(tick({"UNA"}), [&] {
        auto* list = persons->ui()->jclb;
        ASSERT_EQ(list->count(), int(std::size(cases) + 1));
        for (int i = 0; i < int(std::size(cases)); ++i) list->item(i)->setCheckState(Qt::Checked);
        list->setCurrentRow(0);
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kQuestion})) << "no message ends the operation";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pay(ids[i]), cases[i].pay);
        EXPECT_EQ(bonus(ids[i]), cases[i].bonusAfter);
    }
    EXPECT_EQ(pay(notTicked), "1234");
    EXPECT_EQ(bonus(notTicked), "100");
    EXPECT_TRUE(dm().tPersonal.filter().empty());
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(co().scalar("select valoare from :schema.alteconfigurari where nume = $1",
                          {Value(L285SettingKey(dm().anulCurent, dm().lunaCurenta, ids[0]))}),
              "da");

    // A second run of the month is refused and changes nothing.
    dialogs.clear();
    run(tick({"UNA"}), [&] {
        key(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
        key(Qt::Key_Return);
    });
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].kind, rr::DialogKind::Warning);
    EXPECT_NE(dialogs.shown()[1].text.find("a fost deja aplicata in luna de lucru pentru: NUME1 PRENUME1"),
              std::string::npos)
        << dialogs.shown()[1].text;
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(bonus(ids[i]), cases[i].bonusAfter);
    EXPECT_EQ(pay(notTicked), "1234") << "not even the person not raised before";
    EXPECT_EQ(bonus(notTicked), "100");
}

TEST_F(L285Test, TwoSectionsRaiseEveryPersonWithoutTheSeptemberFallback)
{
    const long long a = co().addSection("A"), b = co().addSection("B"), c = co().addSection("C");
    const long long passive = co().addSection("PASIVA", 0);
    const long long a1 = person(a, 1000, 0, 100), a2 = person(a, 0, 800, 101), b1 = person(b, 700, 0, 10);
    const long long c1 = person(c, 1000, 0, 100), p1 = person(passive, 1000, 0, 100);
    std::vector<std::string> offered;
    run([&] {
        auto* list = sections->ui()->jclb;
        for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text().toStdString());
        tick({"A", "B"})();
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"A", "B", "C"})) << "passive sections are never offered";
    EXPECT_FALSE(persons->isVisible());
    EXPECT_EQ(pay(a1), "863");
    EXPECT_EQ(pay(a2), "1234") << "no September fallback for whole sections";
    EXPECT_EQ(pay(b1), "670");
    EXPECT_EQ(bonus(a1), "115");
    EXPECT_EQ(bonus(a2), "117");
    EXPECT_EQ(bonus(b1), "12");   // 11.5 rounded up
    EXPECT_EQ(pay(c1), "1234");
    EXPECT_EQ(bonus(c1), "100");
    EXPECT_EQ(pay(p1), "1234");
    EXPECT_EQ(bonus(p1), "100");
    // Section C is still free this month; A and B are not, so no mixed run goes through.
    dialogs.clear();
    run(tick({"B", "C"}));
    EXPECT_EQ(bonus(c1), "100");
    EXPECT_EQ(bonus(b1), "12");
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].kind, rr::DialogKind::Warning);
}

TEST_F(L285Test, NothingChangesWhenRefusedOrWhenAStatementFails)
{
    const long long a = co().addSection("A"), b = co().addSection("B");
    const long long a1 = person(a, 1000, 0, 100), b1 = person(b, 1000, 0, 100);
    // No to the question: no chooser.
    dialogs.answer({false});
    RunL285Increase(dm(), *sections, *persons);
    EXPECT_FALSE(sections->isVisible());
    // Cancel in the person multi-select.
    run(tick({"A"}), [&] { key(Qt::Key_Escape); });
    EXPECT_EQ(pay(a1), "1234");
    EXPECT_FALSE(dm().tPersonal.filtered());
    // The bonuses' update refused: the base pays written before it are taken back too.
    co().exec("create function :schema.refuz() returns trigger language plpgsql as "
              "$$ begin raise exception 'actualizare refuzata'; end $$;"
              "create trigger refuz before update on :schema.persoanesporuri for each row execute function :schema.refuz()");
    dialogs.clear();
    run(tick({"A", "B"}));
    co().exec("drop trigger refuz on :schema.persoanesporuri; drop function :schema.refuz()");
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].kind, rr::DialogKind::Error);
    EXPECT_NE(dialogs.shown()[1].text.find("Nu s-a modificat nimic."), std::string::npos);
    EXPECT_EQ(pay(a1), "1234");
    EXPECT_EQ(pay(b1), "1234");
    EXPECT_EQ(co().count("alteconfigurari", "nume like 'majorareL285%'"), 0);
    EXPECT_EQ(dm().db.transactionDepth(), 0);
    // The same run goes through afterwards.
    dialogs.clear();
    run(tick({"A", "B"}));
    EXPECT_EQ(pay(a1), "863");
    EXPECT_EQ(bonus(b1), "115");
}

TEST_F(L285Test, AVisitorIsRefused)
{
    const long long a = co().addSection("A");
    const long long a1 = person(a, 1000, 0, 100);
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    EXPECT_THROW(RaiseL285Persons(dm(), {a1}), rr::data::DbError);
    RunL285Increase(dm(), *sections, *persons);
    dm().guest = false;
    dm().administrare = admin;
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    EXPECT_EQ(pay(a1), "1234");
}

} // namespace
