// "Beneficiari sume din impozit" of the modules menu at a payroll clerk's workstation, offscreen:
// refused before June 2020, no beneficiary told, the allocation of persons of two sections (one
// row per person and beneficiary, also when done twice), the cancellation after its question
// (only the chosen persons' rows of the month), the copy of December into January (replacing
// January, the count told; a fault in the copy leaving January as it was), and both lists to
// PDF, read back with pdftotext. Every dialog is answered as the clerk answers it.

#include "support/PdfReadBack.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModule.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TaxShareAllocations.h"
#include "personnel/TaxShareMenu.h"
#include "personnel/TfE4.h"
#include "preview/ReportRunner.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "ui_TfCereSalariat.h"
#include "ui_TfCereSectii.h"

#include <QListWidget>

#include <algorithm>

#include <filesystem>
#include <unistd.h>

using namespace rr::personnel;
using rr::test::whenShown;

namespace {

[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// The report runner writing the prepared report to a PDF.
class PdfRunner : public rr::preview::ReportRunner {
public:
    std::string pdf;
    int shown = 0;
    void ShowReport() override
    {
        ++shown;
        rp()->writePdf(pdf);
    }
};

// Ticks the items whose text is in the list, then OK.
template <class Chooser>
void tick(Chooser& c, const std::vector<QString>& texts)
{
    QListWidget* list = c.ui()->jclb;
    for (int i = 0; i < list->count(); ++i)
        if (std::find(texts.begin(), texts.end(), list->item(i)->text()) != texts.end()) list->item(i)->setCheckState(Qt::Checked);
    c.done(QDialog::Accepted);
}

class TaxShareMenuTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // the company works in a month before those of the cases, so their pay rows may be written
        was = co().scalar("select luna || ',' || anul from public.scheme_salarii where id = $1", {dm().idFirma});
        co().setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2019 where id = $1", {dm().idFirma});
        wasMonth = {dm().lunaCurenta, dm().anulCurent};
        working(6, 2020);
        co().exec("delete from :schema.asigurat_e4_leg; delete from :schema.asigurat_e4;");
        question = std::make_unique<rr::preview::TfAltaIntrebare>();
        picker = std::make_unique<TfSelE4>(dm());
        editor = std::make_unique<TfE4>(dm());
        sections = std::make_unique<rr::reference::TfCereSectii>(dm());
        persons = std::make_unique<rr::reference::TfCereSalariat>(dm());
        menu = std::make_unique<rr::exchange::TfModule>(dm(), rr::exchange::TfModule::Openers{});
        taxShare = std::make_shared<TaxShareMenu>(dm(), TaxShareMenu::Forms{question.get(), picker.get(), editor.get(), sections.get(),
                                                                            persons.get()});
        runner.caleRapoarte = std::string(RIRADUR_BINARY_DIR) + "/dist/rapoarte/";
        taxShare->runReport = [this](const std::string& file, rr::data::Dataset* data) {
            reports.push_back(file);
            rr::preview::RunReport(runner, file, data);
        };
        menu->setBeneficiariOpener([s = taxShare] { s->run(); });
        s1 = co().addSection("SECTIA UNU");
        s2 = co().addSection("SECTIA DOI");
        const long long s3 = co().addSection("SECTIA TREI");
        people = co().addEmployees(s1, 2);
        for (long long id : co().addEmployees(s2, 2)) people.push_back(id);
        for (long long id : co().addEmployees(s3, 1)) people.push_back(id);
        working(6, 2020);
    }
    void TearDown() override
    {
        co().exec("drop trigger if exists rrt_fault on :schema.asigurat_e4_leg; drop function if exists :schema.rrt_fault();");
        menu.reset();
        const auto comma = was.find(',');
        co().setupDb().execParams("update public.scheme_salarii set luna = $1, anul = $2 where id = $3",
                                  {std::stoi(was.substr(0, comma)), std::stoi(was.substr(comma + 1)), dm().idFirma});
        working(wasMonth.first, wasMonth.second);
        CompanyWindowTest::TearDown();
    }
    void working(int m, int y)
    {
        dm().lunaCurenta = m;
        dm().anulCurent = y;
    }
    long long beneficiary(const std::string& ident)
    {
        return std::stoll(co().scalar("insert into :schema.asigurat_e4 (identificator, este_ctr, cota, den, cui) values ($1, false, 2, $2, "
                                      "'RO1') returning id",
                                      {ident, "ASOCIATIA " + ident}));
    }
    std::string name(long long id)
    {
        return co().scalar("select nume || ' ' || prenume from :schema.personal where id = " + std::to_string(id));
    }
    std::string cnp(long long id) { return co().scalar("select cnp from :schema.personal where id = " + std::to_string(id)); }
    // The rows of a month: "cnp:identificator" in order.
    std::string rows(int m, int y)
    {
        return co().scalar("select coalesce(string_agg(l.cnppers || ':' || e.identificator, ',' order by l.cnppers, e.identificator), '') "
                           "from :schema.asigurat_e4_leg l join :schema.asigurat_e4 e on e.id = l.ide4 where l.luna = $1 and l.anul = $2",
                           {m, y});
    }
    // Chooses the option of the choice dialog (the five of the menu checked).
    void option(int index, bool screenshot = false)
    {
        whenShown<rr::preview::TfAltaIntrebare>([index, screenshot](rr::preview::TfAltaIntrebare& q) {
            EXPECT_EQ(q.items(), (QStringList{"Repartizare", "Beneficiari", "Lista", "Anulare Repartizare",
                                              "Preluare repartizari din luna precedenta"}));
            if (screenshot) rr::test::screenshot(q, "TaxShareMenu");
            q.setItemIndex(index);
            q.j1Click();
        });
    }
    // The beneficiary of the picker, then the sections, then the persons.
    void choose(const std::string& ident, const std::vector<QString>& sectionNames, const std::vector<QString>& names)
    {
        whenShown<TfSelE4>([this, ident](TfSelE4& p) {
            auto& q = dm().qe4;
            for (q.first(); !q.eof() && q.field("identificator").asString() != ident; q.next()) {
            }
            rr::test::key(Qt::Key_Return);
            EXPECT_FALSE(p.isVisible());
        });
        chooseSectionsAndPersons(sectionNames, names);
    }
    void chooseSectionsAndPersons(const std::vector<QString>& sectionNames, const std::vector<QString>& names)
    {
        whenShown<rr::reference::TfCereSectii>([sectionNames](rr::reference::TfCereSectii& c) { tick(c, sectionNames); });
        whenShown<rr::reference::TfCereSalariat>([names](rr::reference::TfCereSalariat& c) {
            std::vector<QString> listed;
            for (int i = 0; i < c.ui()->jclb->count(); ++i) listed.push_back(c.ui()->jclb->item(i)->text());
            EXPECT_EQ(listed.size(), 4u) << "the persons of the two sections";
            tick(c, names);
        });
    }
    void click()
    {
        rr::test::runModal(*menu, [this] {
            menu->button("4")->ActionExecute();
            rr::test::settle();
            menu->reject();
        });
    }

    std::unique_ptr<rr::preview::TfAltaIntrebare> question;
    std::unique_ptr<TfSelE4> picker;
    std::unique_ptr<TfE4> editor;
    std::unique_ptr<rr::reference::TfCereSectii> sections;
    std::unique_ptr<rr::reference::TfCereSalariat> persons;
    std::unique_ptr<rr::exchange::TfModule> menu;
    std::shared_ptr<TaxShareMenu> taxShare;
    PdfRunner runner;
    std::vector<std::string> reports;
    long long s1 = 0, s2 = 0;
    std::vector<long long> people;
    std::string was;
    std::pair<int, int> wasMonth;
};

TEST_F(TaxShareMenuTest, RefusedBeforeJune2020AndWithoutBeneficiaries)
{
    EXPECT_TRUE(menu->button("4")->isEnabled());
    EXPECT_EQ(menu->button("4")->caption(), "Beneficiari sume din impozit");
    working(5, 2020);
    click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kTaxShareFromJune2020});
    working(6, 2020);
    for (int choice : {0, 3}) {
        dialogs.clear();
        option(choice, choice == 0);
        click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoTaxShareBeneficiaries}) << choice;
    }
    EXPECT_EQ(rows(6, 2020), "");
}

TEST_F(TaxShareMenuTest, AllocatesOnePerPersonAndBeneficiaryAlsoTwice)
{
    beneficiary("ALFA");
    beneficiary("BETA");
    const QString a = QString::fromStdString(name(people[0])), c = QString::fromStdString(name(people[2])),
                  d = QString::fromStdString(name(people[3]));
    for (int round = 0; round < 2; ++round) {
        dialogs.clear();
        option(0);
        choose("ALFA", {"SECTIA UNU", "SECTIA DOI"}, {a, c, d});
        click();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kTaxShareAllocated}) << round;
    }
    option(0);
    choose("BETA", {"SECTIA UNU", "SECTIA DOI"}, {a});
    click();
    std::vector<std::string> expected = {cnp(people[0]) + ":ALFA", cnp(people[0]) + ":BETA", cnp(people[2]) + ":ALFA",
                                         cnp(people[3]) + ":ALFA"};
    std::sort(expected.begin(), expected.end());
    std::string joined;
    for (const std::string& e : expected) joined += (joined.empty() ? "" : ",") + e;
    EXPECT_EQ(rows(6, 2020), joined);
    EXPECT_EQ(co().count("asigurat_e4_leg", "luna = 6 and anul = 2020 and suma is null"), 4) << "the amounts come with the declaration";
    EXPECT_FALSE(dm().tPersonal.filtered()) << "the filter is taken off";
    // the clerk cancels the person chooser: nothing added
    dialogs.clear();
    option(0);
    whenShown<TfSelE4>([](TfSelE4&) { rr::test::key(Qt::Key_Return); });
    whenShown<rr::reference::TfCereSectii>([](rr::reference::TfCereSectii& s) { tick(s, {"SECTIA TREI"}); });
    whenShown<rr::reference::TfCereSalariat>([](rr::reference::TfCereSalariat& s) { s.reject(); });
    click();
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(rows(6, 2020), joined);
}

TEST_F(TaxShareMenuTest, CancellingAsksThenDeletesOnlyTheChosenPersonsRowsOfTheMonth)
{
    const long long alfa = beneficiary("ALFA");
    for (long long p : {people[0], people[1], people[2]})
        for (int m : {5, 6})
            co().setupDb().execParams("insert into " + co().prefix() + "asigurat_e4_leg (cnppers, ide4, luna, anul) values ($1, $2, $3, 2020)",
                                      {cnp(p), alfa, m});
    const std::string may = rows(5, 2020);
    // No to the question: nothing deleted
    dialogs.answer({false});
    option(3);
    chooseSectionsAndPersons({"SECTIA UNU", "SECTIA DOI"}, {QString::fromStdString(name(people[0])), QString::fromStdString(name(people[2]))});
    click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kCancelTaxShareQuestion});
    EXPECT_EQ(co().count("asigurat_e4_leg", "luna = 6"), 3);
    // Yes
    dialogs.clear();
    dialogs.answer({true});
    option(3);
    chooseSectionsAndPersons({"SECTIA UNU", "SECTIA DOI"}, {QString::fromStdString(name(people[0])), QString::fromStdString(name(people[2]))});
    click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kCancelTaxShareQuestion, kTaxShareCancelled}));
    EXPECT_EQ(rows(6, 2020), cnp(people[1]) + ":ALFA");
    EXPECT_EQ(rows(5, 2020), may) << "another month is left";
}

TEST_F(TaxShareMenuTest, CopyingDecemberReplacesJanuaryAndAFaultLeavesItAsItWas)
{
    const long long alfa = beneficiary("ALFA"), beta = beneficiary("BETA");
    auto put = [&](long long person, long long b, int m, int y) {
        co().setupDb().execParams("insert into " + co().prefix() + "asigurat_e4_leg (cnppers, ide4, luna, anul, suma) values ($1, $2, $3, $4, 9)",
                                  {cnp(person), b, m, y});
    };
    put(people[0], alfa, 12, 2020);
    put(people[1], alfa, 12, 2020);
    put(people[1], beta, 12, 2020);
    put(people[4], beta, 1, 2021);   // entered before: replaced
    working(1, 2021);
    // a fault in the copy: January as it was
    co().exec("create function :schema.rrt_fault() returns trigger language plpgsql as $$ begin "
              "if new.luna = 1 and new.ide4 = " + std::to_string(beta) + " then raise exception 'fault injected'; end if; "
              "return new; end $$; create trigger rrt_fault before insert on :schema.asigurat_e4_leg for each row execute "
              "function :schema.rrt_fault();");
    const std::string january = rows(1, 2021);
    option(4);
    click();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find("fault injected"), std::string::npos) << dialogs.texts()[0];
    EXPECT_NE(dialogs.texts()[0].find("Nu s-a modificat nimic."), std::string::npos);
    EXPECT_EQ(rows(1, 2021), january);
    co().exec("drop trigger rrt_fault on :schema.asigurat_e4_leg;");
    // the copy
    dialogs.clear();
    option(4);
    click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Au fost preluate 3 repartizari din luna precedenta!"});
    EXPECT_EQ(rows(1, 2021), rows(12, 2020));
    EXPECT_EQ(co().count("asigurat_e4_leg", "luna = 1 and anul = 2021 and suma is null"), 3) << "the amounts are the declaration's";
    // a month without a previous month's rows
    working(3, 2021);
    dialogs.clear();
    option(4);
    click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoTaxShareLastMonth});
}

TEST_F(TaxShareMenuTest, BothListsToPdf)
{
    const long long alfa = beneficiary("ALFA"), beta = beneficiary("BETA");
    auto list = [this](int order) {
        whenShown<rr::preview::TfAltaIntrebare>([order](rr::preview::TfAltaIntrebare& q) {
            EXPECT_EQ(q.items().size(), 5);
            q.setItemIndex(2);
            whenShown<rr::preview::TfAltaIntrebare>([order](rr::preview::TfAltaIntrebare& o) {
                EXPECT_EQ(o.items(), (QStringList{"Ordonare dupa beneficiari", "Ordonare dupa salariati"}));
                o.setItemIndex(order);
                o.j1Click();
            });
            q.j1Click();
        });
        click();
    };
    // none in the month
    list(0);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kTaxShareListNote, kNoTaxShareInMonth}));
    EXPECT_TRUE(reports.empty());
    auto put = [&](long long person, long long b, int amount) {
        co().setupDb().execParams("insert into " + co().prefix() + "asigurat_e4_leg (cnppers, ide4, luna, anul, suma) values ($1, $2, 6, 2020, $3)",
                                  {cnp(person), b, amount});
    };
    put(people[0], alfa, 12);
    put(people[1], alfa, 30);
    put(people[0], beta, 7);
    const std::string folder = std::filesystem::temp_directory_path().string();
    for (int order : {0, 1}) {
        SCOPED_TRACE(order);
        dialogs.clear();
        reports.clear();
        runner.pdf = folder + "/e4-" + std::to_string(::getpid()) + "-" + std::to_string(order) + ".pdf";
        list(order);
        ASSERT_EQ(reports, std::vector<std::string>{order == 0 ? "lista_e4_group_v20200714.fr3" : "lista_e4_v20200714.fr3"});
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kTaxShareListNote});
        const std::string text = rr::test::pdfText(runner.pdf);
        EXPECT_NE(text.find(order == 0 ? "REPARTIZAREA SUMELOR DIN IMPOZIT PE BENEFICIARI" : "REPARTIZAREA SUMELOR DIN IMPOZIT PE SALARIATI"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(cnp(people[0])), std::string::npos) << text;
        EXPECT_NE(text.find(name(people[1])), std::string::npos) << text;
        EXPECT_NE(text.find("49"), std::string::npos) << "the total " << text;
        if (order == 0) {
            EXPECT_NE(text.find("Beneficiar: ALFA"), std::string::npos) << text;
            EXPECT_NE(text.find("42"), std::string::npos) << "ALFA's total " << text;
            EXPECT_LT(text.find("Beneficiar: ALFA"), text.find("Beneficiar: BETA"));
        } else {
            EXPECT_NE(text.find("Total: 3 repartizari"), std::string::npos) << text;
        }
        if (const QByteArray shots = qgetenv("RIRADUR_SCREENSHOTS"); !shots.isEmpty())
            rr::test::runCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + runner.pdf + "' '" + shots.toStdString() + "/lista_e4_" +
                                 std::to_string(order) + "'");
        std::filesystem::remove(runner.pdf);
    }
    EXPECT_EQ(co().count("log", "acces = 'lista_e4_v20200714'"), 2);
    EXPECT_FALSE(dm().qManevra.active());
}

void RegisterForms()
{
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::exchange::RegisterExchangeForms();
    rr::personnel::RegisterPersonnelForms();
}

// As the program registers it: the main window's "Module", its "Beneficiari sume din impozit".
TEST_F(TaxShareMenuTest, TheProgramsModulesMenuOpensIt)
{
    rr::test::RunningProgram program(co(), RegisterForms);
    auto inTheModules = [&](const std::function<void(rr::exchange::TfModule&)>& steps) {
        bool reached = false;
        whenShown<rr::exchange::TfModule>([&](rr::exchange::TfModule& m) {
            reached = true;
            steps(m);
            m.reject();
        });
        program.clickMenuButton(9);
        EXPECT_TRUE(reached);
    };
    working(5, 2020);
    inTheModules([](rr::exchange::TfModule& m) {
        EXPECT_TRUE(m.button("4")->isEnabled());
        EXPECT_EQ(m.button("4")->caption(), "Beneficiari sume din impozit");
        rr::test::screenshot(m, "TfModule-beneficiari");
        m.button("4")->ActionExecute();
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kTaxShareFromJune2020});
    // June 2020: "Beneficiari" opens the editor
    working(6, 2020);
    dialogs.clear();
    bool edited = false;
    inTheModules([&](rr::exchange::TfModule& m) {
        whenShown<rr::preview::TfAltaIntrebare>([&](rr::preview::TfAltaIntrebare& q) {
            EXPECT_EQ(q.items().size(), 5);
            q.setItemIndex(1);
            whenShown<TfE4>([&](TfE4& e) {
                edited = true;
                e.done(0);
            });
            q.j1Click();
        });
        m.button("4")->ActionExecute();
    });
    EXPECT_TRUE(edited);
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
}

} // namespace
