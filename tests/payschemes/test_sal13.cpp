// The thirteenth salary, as a payroll clerk's own server role over a year of pay lines in two
// sections with the months before July closed: the bases (pay lines, corrections, the Sal13
// column, a new year), the premium of the breakdown and the validated gross, the validation
// whole or nothing and its refusal of a second thirteenth salary, the sheet, payslips and
// summary read back from their PDFs with the employer block, the rebuild of the base salaries,
// the card fill and the bank's kind 10, the visitor refused, and the windows through the menus.

#include "support/WindowTesting.h"

#include "bank/BankTransfer.h"
#include "bank/CardFill.h"
#include "bank/TqrTransferLaBanca.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "exchange/TfModule.h"
#include "payroll/MonthClose.h"
#include "payroll/PayrunOperations.h"
#include "ground/ui/TfCerePerioada.h"
#include "payschemes/Sal13.h"
#include "payschemes/Sal13Reports.h"
#include "payschemes/TfModulSal13.h"
#include "payschemes/TfProcentAn.h"
#include "payschemes/TfSal13.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ui_TfCereSectii.h"
#include "ui_TfCerePerioada.h"

#include <QComboBox>

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <memory>
#include <regex>

[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::payschemes;
using rr::data::Value;
using rr::test::key;
using rr::test::settle;

namespace {

void whenShown(QDialog& w, std::function<void()> steps)
{
    QTimer::singleShot(10, &w, [&w, steps] {
        if (w.isVisible() && QApplication::activeModalWidget() == &w) {
            settle();
            steps();
            settle();
            if (w.isVisible()) {
                ADD_FAILURE() << "the form stayed open: " << w.objectName().toStdString();
                w.done(QDialog::Rejected);
            }
        } else {
            whenShown(w, steps);
        }
    });
}

void keyTo(QWidget& w, int k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &release);
    settle();
}

std::string pdfText(rr::preview::Report& report)
{
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("r.pdf").toStdString();
    report.prepare();
    report.writePdf(pdf);
    const QString keep = QString::fromUtf8(qgetenv("RIRADUR_SCREENSHOTS"));
    if (!keep.isEmpty()) {
        QFile::remove(keep + "/" + QString::fromStdString(report.name()) + ".pdf");
        QFile::copy(QString::fromStdString(pdf), keep + "/" + QString::fromStdString(report.name()) + ".pdf");
    }
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The numbers of the line of the PDF text that starts with (after blanks) or holds `start`.
std::vector<long long> numbersOfLine(const std::string& text, const std::string& holding)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(holding);
        if (at == std::string::npos) continue;
        std::vector<long long> out;
        const std::string rest = line.substr(at + holding.size());
        std::regex number("-?[0-9]+");
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), number); it != std::sregex_iterator(); ++it)
            out.push_back(std::stoll(it->str()));
        return out;
    }
    return {};
}

class Sal13 : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        writeSal13("0");
        anul = year();
        moveTo(1);
        alfa = co().addSection("ALFA");
        beta = co().addSection("BETA");
        a = co().addEmployees(alfa, 3);
        b = co().addEmployees(beta, 2);
        // A year of pay lines: salbaza 1000 every month, tarifar 2000, salbrut 3000, salbazalucrat 900.
        co().exec("delete from :schema.salarizare");
        co().exec("insert into :schema.salarizare (idpers, luna, anul, salbaza, tarifar, salbrut, salbazalucrat) "
                  "select p.id, g, " + std::to_string(anul) + ", 1000, 2000, 3000, 900 from :schema.personal p "
                  "cross join generate_series(1, 12) g");
        co().exec("update :schema.personal set dataangajarii = '" + std::to_string(anul - 3) + "-05-10'");
        // The working month July: January to June are closed.
        moveTo(7);
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
    }
    void TearDown() override
    {
        dm().guest = false;
        co().exec("drop trigger if exists sal13_failure on :schema.salarizare");
        writeSal13("0");
        CompanyWindowTest::TearDown();
    }

    // The year of the fixture's pay lines: the working year; the employer block of the years
    // before 2018 is tested in one of its own.
    virtual int year() { return dm().anulCurent; }
    void moveTo(int luna)
    {
        co().setupDb().execParams("update public.scheme_salarii set luna = $2, anul = $3 where id = $1",
                                  {dm().idFirma, luna, anul});
        rr::payroll::RebindToCompanyMonth(co().modules());
    }
    void writeSal13(const std::string& v)
    {
        std::ofstream(co().folder() + "/app.ini") << rr::test::kDefaultAppIni << "Sal13=" << v << "\n";
    }
    std::string digest(const std::string& where = "true")
    {
        return co().scalar("select md5(coalesce(string_agg(s::text, '|' order by id), '')) from :schema.salarizare s where " + where);
    }
    long long whole(const std::string& sql, const std::vector<Value>& params = {})
    {
        const std::string v = co().scalar(sql, params);
        return v.empty() ? 0 : std::llround(std::stod(v));
    }
    // The bases of a section as calcul_date_sal13 gives them: idpers -> twelve months.
    std::map<long long, std::vector<long long>> bases(long long section, int year, int index)
    {
        rr::data::Query q(&dm().db, "tSal13");
        BindSal13Bases(dm(), q, year, index, section);
        q.open();
        std::map<long long, std::vector<long long>> out;
        for (q.first(); !q.eof(); q.next())
            for (int j = 1; j <= 12; ++j)
                out[q.field("idpers").asLargeInt()].push_back(q.field("luna_" + std::to_string(j)).asLargeInt());
        return out;
    }
    // A write of the past months, as the writers of history make it.
    void history(const std::string& sql)
    {
        co().setupDb().exec("set riradur.istoric = 'on'");
        co().exec(sql);
        co().setupDb().exec("reset riradur.istoric");
    }
    void setBase(long long person, int luna, long long v)
    {
        history("update :schema.salarizare set salbaza = " + std::to_string(v) + " where idpers = " +
                  std::to_string(person) + " and luna = " + std::to_string(luna));
    }
    void rates()
    {
        co().exec("update :schema.parametri set procentsomajangajat = 0, procentcasangajat = 25, procentcassangajat = 10, "
                  "procentimpozit = 10, procentsomajangajator = 0.5, procentgarantare = 0.25, procentcassangajator = 2, "
                  "procentcci = 22.75, procentcomisionitm = 0.75, procentfambp = 0.2, procentcasangajator = 4, "
                  "procentcasgrupa1 = 8, procentcasgrupa2 = 6, procentcam = 2.25 where luna = 7 and anul = " + std::to_string(anul));
    }
    // Four premiums in July: a[0] 1 000 (work group 1), a[1] 2 000 (group 2), b[0] 3 000 (a civil
    // servant), b[1] 1 501; the others of group 3; a bank account each.
    void fourPremiums()
    {
        rates();
        co().exec("update :schema.personal set platestesomaj = true, efunctionarpublic = false, grupamunca = 3");
        co().exec("update :schema.personal set efunctionarpublic = true where id = " + std::to_string(b[0]));
        co().exec("update :schema.personal set grupamunca = 1 where id = " + std::to_string(a[0]));
        co().exec("update :schema.personal set grupamunca = 2 where id = " + std::to_string(a[1]));
        co().exec("update :schema.parametri set procentsomajangajat = 0.5 where luna = 7 and anul = " + std::to_string(anul));
        gross(a[0], 1000);
        gross(a[1], 2000);
        gross(b[0], 3000);
        gross(b[1], 1501);
    }
    // The summary of the working month as its menu fills it.
    std::unique_ptr<TqrCentralizator_sal13> summary()
    {
        auto& c = dm().extra_dm->qCentralizator_sal13;
        c.close();
        c.open();
        const Sal13Totals t = ReadSal13Totals(dm());
        auto r = std::make_unique<TqrCentralizator_sal13>(dm(), &c);
        r->BrutContracte = t.contracte;
        r->BrutFunctionari = t.functionari;
        r->BrutGrupa1 = t.grupa1;
        r->BrutGrupa2 = t.grupa2;
        r->BrutGrupa3 = t.grupa3;
        r->BazaCam = t.cam;
        r->BazaCamConstructii = t.camConstructii;
        return r;
    }
    // The thirteenth salary of the persons put straight into July (as the validation stores it).
    // A thirteenth salary as the validation stores it: the amount and its net, the mark of the
    // one paid apart (the rates and switches set before).
    void gross(long long person, long long amount)
    {
        const std::string x = std::to_string(amount);
        co().exec("update :schema.salarizare s set salariul13 = " + x + ", salariul13net = " + x +
                  " - (select r.somaj + r.pensii + r.sanatate + r.impozit from :schema.personal pe "
                  "join :schema.parametri p on p.luna = s.luna and p.anul = s.anul cross join lateral "
                  ":schema.sal13_retineri(" + x + ", pe.platestesomaj, pe.platestecas, pe.platestecass, pe.platesteimpozit, "
                  "p.procentsomajangajat, p.procentcasangajat, p.procentcassangajat, p.procentimpozit, p.mod_rotunjire) r "
                  "where pe.id = s.idpers) where luna = 7 and idpers = " + std::to_string(person));
    }

    int anul = 0;
    long long alfa = 0, beta = 0;
    std::vector<long long> a, b;
};

// ---------------------------------------------------------------- the premium

TEST(Sal13Premium, TheBreakdownRounding)
{
    struct Case {
        long long sum, procent, premium;
    };
    const Case cases[] = {{12000, 100, 1000}, {12000, 50, 500}, {12006, 100, 1001}, {12005, 100, 1000},
                          {0, 100, 0},       {36000, 75, 2250}, {1, 600, 1},        {1, 599, 0}};
    for (const Case& c : cases) EXPECT_EQ(Sal13Premium(c.sum, c.procent), c.premium) << c.sum << " x " << c.procent;
    EXPECT_EQ(WholeNumber(" 12 "), 12);
    EXPECT_FALSE(WholeNumber(""));
    EXPECT_FALSE(WholeNumber("1.5"));
    EXPECT_FALSE(WholeNumber("12a"));
}

// ---------------------------------------------------------------- the bases

TEST_F(Sal13, TheBasesComeFromThePayLinesAndTheCorrectionsWithoutWritingAPayLine)
{
    const std::string before = digest();
    auto m = bases(alfa, anul, 0);
    ASSERT_EQ(m.size(), 3u) << "the section's people only";
    EXPECT_EQ(m[a[0]], std::vector<long long>(12, 1000));
    EXPECT_EQ(bases(alfa, anul, 1)[a[0]][0], 2000);
    EXPECT_EQ(bases(alfa, anul, 3)[a[0]][11], 900);

    // Twelve months saved for a person: closed months included, into the corrections table.
    std::array<long long, 12> v{};
    for (int j = 0; j < 12; ++j) v[size_t(j)] = 100 * (j + 1);
    SaveSal13Bases(dm(), a[1], anul, 0, v);
    m = bases(alfa, anul, 0);
    for (int j = 0; j < 12; ++j) EXPECT_EQ(m[a[1]][size_t(j)], 100 * (j + 1));
    EXPECT_EQ(m[a[0]][0], 1000) << "another person keeps his";
    EXPECT_EQ(digest(), before) << "no pay line changed, the closed months neither";

    // Sal13 "2": only the salbrut bases change.
    SaveSal13Bases(dm(), a[1], anul, 2, std::array<long long, 12>{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    EXPECT_EQ(bases(alfa, anul, 2)[a[1]], std::vector<long long>(12, 7));
    EXPECT_EQ(bases(alfa, anul, 0)[a[1]][2], 300) << "the salbaza corrections stay";
    EXPECT_EQ(bases(alfa, anul, 1)[a[1]][2], 2000) << "tarifar from the pay line";
    EXPECT_EQ(co().count("baze_sal13", "salbrut = 7 and salbaza is not null"), 12);
    EXPECT_EQ(digest(), before);

    // A year without pay lines lists nobody; a year whose pay lines exist in one month lists
    // their bases and 0 for the others.
    EXPECT_TRUE(bases(alfa, anul + 1, 0).empty());
    co().setupDb().exec("set riradur.istoric = 'on'");
    co().exec("insert into :schema.salarizare (idpers, luna, anul, salbaza) values (" + std::to_string(a[2]) + ", 3, " +
              std::to_string(anul - 1) + ", 1234)");
    co().setupDb().exec("reset riradur.istoric");
    m = bases(alfa, anul - 1, 0);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[a[2]], (std::vector<long long>{0, 0, 1234, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A Sal13 that names no column is refused.
    EXPECT_THROW(bases(alfa, anul, 4), std::exception);
}

TEST_F(Sal13, TheBasesFollowTheCompanyOpenNow)
{
    auto other = co().addSecondCompany("sal13_alta");
    const long long s = other->addSection("GAMA");
    const auto people = other->addEmployees(s, 1);
    other->exec("update :schema.salarizare set salbaza = 4321");
    rr::data::Query q(&other->dm().db, "tSal13");
    // The same query, bound at every use to the company it is used in.
    BindSal13Bases(dm(), q, anul, 0, alfa);
    EXPECT_NE(q.sql().find(dm().prefixSchema), std::string::npos);
    BindSal13Bases(other->dm(), q, other->dm().anulCurent, 0, s);
    EXPECT_EQ(q.sql().find(dm().prefixSchema), std::string::npos);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("idpers").asLargeInt(), people[0]);
    EXPECT_EQ(q.field("luna_" + std::to_string(other->dm().lunaCurenta)).asLargeInt(), 4321);
}

// ---------------------------------------------------------------- the breakdown and the validation

TEST_F(Sal13, TheBreakdownPrintsThePremiumAndTheValidatedGrossEqualsIt)
{
    setBase(a[1], 1, 1006);                 // 12006: 1001
    history("update :schema.salarizare set salbaza = 0 where idpers = " + std::to_string(a[2]));   // 0
    rr::data::Query q(&dm().db, "tSal13");
    BindSal13Bases(dm(), q, anul, 0, alfa);
    q.open();
    TqrDesfasurator report(dm(), &q);
    report.procent = 100;
    report.sectie = "ALFA";
    const std::string text = pdfText(report);
    EXPECT_TRUE(has(text, "Desfasurator"));
    EXPECT_TRUE(has(text, "Procent100%"));
    EXPECT_TRUE(has(text, "ALFA"));
    // Rows: the twelve bases, their total and the premium.
    EXPECT_EQ(numbersOfLine(text, "NUME1 PRENUME1").back(), 1000);
    EXPECT_EQ(numbersOfLine(text, "NUME2 PRENUME2").back(), 1001);
    EXPECT_EQ(numbersOfLine(text, "NUME3 PRENUME3").back(), 0);
    EXPECT_EQ(report.TotalPrima, 2001);
    const auto total = numbersOfLine(text, "TOTAL");
    ASSERT_EQ(total.size(), 14u) << text;
    EXPECT_EQ(total[0], 2006);
    EXPECT_EQ(total[12], 24006);
    EXPECT_EQ(total[13], 2001);
    // Printed again for another section: the running total starts at 0.
    BindSal13Bases(dm(), q, anul, 0, beta);
    q.open();
    report.procent = 50;
    const std::string second = pdfText(report);
    EXPECT_EQ(report.TotalPrima, 1000) << "two people at 500";
    EXPECT_TRUE(has(second, "Procent50%"));

    // The validation stores the same premium for every person, in July only.
    const std::string closed = digest("luna < 7");
    EXPECT_EQ(ValidateSal13(dm(), anul, 100, 0), 4) << "the person with a premium of 0 is not paid";
    std::map<long long, long long> want = {{a[0], 1000}, {a[1], 1001}, {a[2], 0}, {b[0], 1000}, {b[1], 1000}};
    for (auto [person, premium] : want)
        EXPECT_EQ(whole("select salariul13 from :schema.salarizare where luna = 7 and idpers = $1", {person}), premium);
    EXPECT_EQ(whole("select count(*) from :schema.salarizare where luna <> 7 and coalesce(salariul13, 0) <> 0"), 0);
    EXPECT_EQ(digest("luna < 7"), closed);
    // Its net: the rest of the sheet.
    EXPECT_EQ(whole("select salariul13net from :schema.salarizare where luna = 7 and idpers = $1", {a[0]}),
              whole("select rest from :schema.calcul_stat_sal13(0, 7, $1) where idpers = $2", {anul, a[0]}));
}

TEST_F(Sal13, TheValidationIsWholeOrNothingAndRefusesASecondThirteenthSalary)
{
    gross(a[0], 55);
    const std::string before = digest();
    // A fault at the fourth person's pay line: nothing changes.
    co().exec("create or replace function :schema.sal13_failure() returns trigger language plpgsql as $$ begin "
              "if new.idpers = " + std::to_string(b[0]) + " and new.salariul13 <> 0 then raise exception 'esec injectat'; end if; "
              "return new; end $$;"
              "create trigger sal13_failure before update on :schema.salarizare for each row execute function :schema.sal13_failure()");
    EXPECT_THROW(ValidateSal13(dm(), anul, 100, 0), std::exception);
    EXPECT_EQ(digest(), before);
    co().exec("drop trigger sal13_failure on :schema.salarizare");

    // Another thirteenth salary of the month in the other sums: refused, the persons named.
    co().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + std::to_string(b[1]) + ", 7, " +
              std::to_string(anul) + ", 50, 300)");
    try {
        ValidateSal13(dm(), anul, 100, 0);
        ADD_FAILURE() << "validated";
    } catch (const std::exception& e) {
        EXPECT_TRUE(has(e.what(), "NUME5 PRENUME5")) << e.what();
    }
    EXPECT_EQ(digest(), before);
}

TEST_F(Sal13, TheMenuAsksTwiceAndTheCancelChangesNothing)
{
    TfProcentAn prompt(dm());
    TfModulSal13 menu(dm(), TfModulSal13::Forms{nullptr, nullptr, nullptr, nullptr, &prompt});
    const std::string before = digest();
    dialogs.answer({true, false});
    menu.ValidareSumaBruta();
    EXPECT_EQ(digest(), before);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Validati sumele din desfasurator?",
                                                          "SIGUR ? (sumele introduse manual se vor inlocui)"}));
    // OK twice, then the prompt: the percent typed, the year kept.
    dialogs.answer({true, true});
    whenShown(prompt, [&] {
        EXPECT_EQ(prompt.procent()->text(), "100");
        EXPECT_EQ(prompt.an()->text(), QString::number(anul));
        prompt.procent()->setText("50");
        prompt.deAcord()->click();
    });
    menu.ValidareSumaBruta();
    settle();
    EXPECT_EQ(whole("select salariul13 from :schema.salarizare where luna = 7 and idpers = $1", {a[0]}), 500);
}

TEST_F(Sal13, ThePromptChecksBothTextsAndReopensWithItsDefaults)
{
    TfProcentAn prompt(dm());
    whenShown(prompt, [&] {
        prompt.procent()->setText("abc");
        prompt.deAcord()->click();
        EXPECT_TRUE(prompt.isVisible()) << "refused";
        EXPECT_TRUE(prompt.procent()->hasFocus());
        prompt.procent()->setText("80");
        prompt.an()->setText("20x");
        prompt.deAcord()->click();
        EXPECT_TRUE(prompt.isVisible());
        prompt.an()->setFocus();
        prompt.an()->setText("2020");
        key(Qt::Key_Return);
    });
    EXPECT_EQ(prompt.exec(), QDialog::Accepted);
    EXPECT_EQ(prompt.procentValue(), 80);
    EXPECT_EQ(prompt.anValue(), 2020);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Valoare erontata !", "Valoare erontata !"}));
    whenShown(prompt, [&] {
        EXPECT_EQ(prompt.procent()->text(), "100");
        EXPECT_EQ(prompt.an()->text(), QString::number(anul));
        rr::test::screenshot(prompt, "TfProcentAn");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(prompt.exec(), QDialog::Rejected);
}

// ---------------------------------------------------------------- the sheet, the payslips, the summary

TEST_F(Sal13, TheSheetPayslipsAndSummaryPrintTheirRowsAndTotals)
{
    fourPremiums();
    co().exec("insert into :schema.banci (denumire, ordine) values ('BANCA', 1)");
    const std::string bank = co().scalar("select id from :schema.banci");
    co().exec("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, sumasal13) select id, 7, " +
              std::to_string(anul) + ", " + bank + ", 'RO' || id, 100 * id from :schema.personal");

    auto& q = dm().extra_dm->qStat_Sal13;
    q.close();
    q.paramByName("idsectie") = alfa;
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    TqrStatSal13 sheet(dm(), &q);
    sheet.sect = "ALFA";
    const std::string text = pdfText(sheet);
    EXPECT_TRUE(has(text, "Stat de plata salariul13"));
    EXPECT_TRUE(has(text, "ALFA"));
    EXPECT_TRUE(has(text, "Certificam corectitudinea"));
    // 1000: somaj 5, CAS 250, CASS 100, tax (1000 - 355) x 10 % = 65 (64.5), rest 580.
    const auto row = numbersOfLine(text, "NUME1 PRENUME1");
    ASSERT_GE(row.size(), 7u) << text;
    EXPECT_EQ(std::vector<long long>(row.begin(), row.begin() + 5), (std::vector<long long>{1000, 5, 250, 100, 65}));
    const long long card1 = 100 * a[0];
    EXPECT_EQ(row[5], card1);
    EXPECT_EQ(row[6], 580 - card1);
    // The totals are the rows'.
    const auto total = numbersOfLine(text, "TOTAL");
    ASSERT_EQ(total.size(), 7u) << text;
    const char* columns[] = {"suma_bruta", "somaj", "pensii", "sanatate", "impozit", "card", "rest_fara_card"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(total[size_t(i)], whole(std::string("select sum(") + columns[i] + ") from :schema.calcul_stat_sal13($1, 7, $2)",
                                          {alfa, anul})) << columns[i];
        EXPECT_NE(total[size_t(i)], 0) << columns[i];
    }

    TqrFluturasSal13 slips(dm(), &q);
    slips.perioada = "Iulie " + std::to_string(anul);
    const std::string slipText = pdfText(slips);
    EXPECT_TRUE(has(slipText, "Iulie " + std::to_string(anul)));
    EXPECT_TRUE(has(slipText, "Decupati aici"));
    EXPECT_TRUE(has(slipText, "Salariul 13"));
    EXPECT_TRUE(has(slipText, "NUME2 PRENUME2"));
    q.close();

    // The summary: a row per section and the employer block on the five bases.
    auto& c = dm().extra_dm->qCentralizator_sal13;
    c.close();
    c.open();
    ASSERT_EQ(c.recordCount(), 2);
    const Sal13Totals t = ReadSal13Totals(dm());
    EXPECT_EQ(t.contracte, 4501);
    EXPECT_EQ(t.functionari, 3000);
    EXPECT_EQ(t.grupa1, 1000);
    EXPECT_EQ(t.grupa2, 2000);
    EXPECT_EQ(t.grupa3, 4501);
    EXPECT_EQ(t.cam, 7501);
    EXPECT_EQ(t.camConstructii, 0);
    const std::string sum = pdfText(*summary());
    EXPECT_TRUE(has(sum, "Centralizator state de plata salariul13"));
    EXPECT_TRUE(has(sum, "Viramente unitate:"));
    const auto grand = numbersOfLine(sum, "TOTAL");
    ASSERT_EQ(grand.size(), 7u) << sum;
    EXPECT_EQ(grand[0], 7501);
    EXPECT_EQ(grand[5], whole("select sum(card) from :schema.calcul_stat_sal13(0, 7, $1)", {anul}));
    // Each total is its column over the sections and over the persons of the sheet.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(grand[size_t(i)], whole(std::string("select sum(") + columns[i] + ") from :schema.calcul_centralizator_sal13(7, $1)",
                                          {anul})) << columns[i];
        EXPECT_EQ(grand[size_t(i)], whole(std::string("select sum(") + columns[i] + ") from :schema.calcul_stat_sal13(0, 7, $1)",
                                          {anul})) << columns[i];
    }
    const auto betaRow = numbersOfLine(sum, "BETA");
    ASSERT_EQ(betaRow.size(), 7u) << sum;
    EXPECT_EQ(betaRow[0], 3000 + 1501);
    // From 2018 the employer owes CAM on every premium, 7 501 x 2.25 % = 168.77: 169, and the
    // pension contribution of the particular working conditions: group 1 1 000 x 8 % = 80,
    // group 2 2 000 x 6 % = 120; the lines of the years before are gone.
    EXPECT_EQ(numbersOfLine(sum, "C.A.M."), (std::vector<long long>{2, 25, 7501, 169})) << sum;
    EXPECT_EQ(numbersOfLine(sum, "C.A.S. cond. speciale"), (std::vector<long long>{8, 1000, 80})) << sum;
    EXPECT_EQ(numbersOfLine(sum, "C.A.S. cond. deosebite"), (std::vector<long long>{6, 2000, 120})) << sum;
    for (const char* gone : {"C.C.I.", "Fond garantare", "Sanatate", "F.A.M.B.P.", "C.A.M. constructii"})
        EXPECT_FALSE(has(sum, gone)) << gone;
}

// The years before 2018: the employer's unemployment, pension, health, sick-leave, inspectorate,
// guarantee-fund and accident contributions, on the bases of contract staff and civil servants.
class Sal13Before2018 : public Sal13 {
protected:
    int year() override { return 2017; }
};

TEST_F(Sal13Before2018, TheSummaryPrintsTheEmployerBlockOfItsYear)
{
    ASSERT_EQ(dm().anulCurent, 2017);
    fourPremiums();
    const std::string sum = pdfText(*summary());
    // Somaj 4501 x 0.5 % = 22.5: 23; the civil servants 3000 x 0.75 % = 22.5: 23; C.C.I.
    // 7501 x 22.75 % = 1706.4775: 1706; the guarantee fund on C alone 11.25: 11.
    EXPECT_TRUE(has(sum, "(0.5%)x")) << sum;
    EXPECT_TRUE(has(sum, "(22.75%)="));
    EXPECT_TRUE(has(sum, "(2%)="));
    EXPECT_EQ(numbersOfLine(sum, "(0.5%)x").back(), 23) << sum;
    EXPECT_EQ(numbersOfLine(sum, "(0.75%)x").back(), 23);
    EXPECT_EQ(numbersOfLine(sum, "C.C.I.").back(), 1706);
    EXPECT_EQ(numbersOfLine(sum, "Fond garantare").back(), 11);
    EXPECT_EQ(numbersOfLine(sum, "Sanatate").back(), 150);
    EXPECT_FALSE(has(sum, "C.A.M.")) << sum;
}

// A year of the law of 2018 on: 2025. The premium is salary income (Codul fiscal art. 76), so
// its employer owes the work insurance contribution, CAM, at 2.25 % (art. 220^3 alin. (1), in
// force from 1 January 2018 by OUG 79/2017) on it (art. 220^4: the gross salary income), and
// none of the lines of the years before (unemployment, CAS of normal conditions, health,
// C.C.I., I.T.M., guarantee fund, F.A.M.B.P.). By hand: 1 000 + 2 000 + 3 000 + 1 501 = 7 501 x
// 2.25 % = 168.7725: 169; the special and particular conditions at the fixture's month rates
// of 8 % and 6 % (the law's are 8 % and 4 %, art. 138 lit. c) and b); the block prints the
// month's): 1 000 x 8 % = 80, 2 000 x 6 % = 120.
class Sal13In2025 : public Sal13 {
protected:
    int year() override { return 2025; }
};

TEST_F(Sal13In2025, TheSummaryPrintsTheEmployerBlockOfItsYear)
{
    ASSERT_EQ(dm().anulCurent, 2025);
    fourPremiums();
    const std::string sum = pdfText(*summary());
    EXPECT_TRUE(has(sum, "Viramente unitate:")) << sum;
    EXPECT_EQ(numbersOfLine(sum, "C.A.M."), (std::vector<long long>{2, 25, 7501, 169})) << sum;
    EXPECT_EQ(numbersOfLine(sum, "C.A.S. cond. speciale"), (std::vector<long long>{8, 1000, 80})) << sum;
    EXPECT_EQ(numbersOfLine(sum, "C.A.S. cond. deosebite"), (std::vector<long long>{6, 2000, 120})) << sum;
    for (const char* gone : {"C.C.I.", "I.T.M.", "Fond garantare", "Sanatate", "F.A.M.B.P.", "C.A.M. constructii",
                             "(0.5%)x", "(4%)x"})
        EXPECT_FALSE(has(sum, gone)) << gone << "\n" << sum;
}

TEST_F(Sal13Before2018, TheEmployerBlockWithoutContractStaffOrParameters)
{
    rates();
    co().exec("update :schema.personal set efunctionarpublic = true");
    gross(a[0], 1000);
    auto& c = dm().extra_dm->qCentralizator_sal13;
    c.close();
    c.open();
    TqrCentralizator_sal13 summary(dm(), &c);
    summary.BrutContracte = 0;
    summary.BrutFunctionari = 1000;
    summary.BrutGrupa3 = 1000;
    std::string text = pdfText(summary);
    EXPECT_EQ(numbersOfLine(text, "(0.5%)x").back(), 0) << text;
    EXPECT_EQ(numbersOfLine(text, "Fond garantare").back(), 0);
    EXPECT_EQ(numbersOfLine(text, "(0.75%)x"), (std::vector<long long>{1000, 8})) << "F x (0.5 + 0.25) %";
    // Without a parameters row every rate and amount is 0.
    co().exec("delete from :schema.parametri where luna = 7 and anul = " + std::to_string(anul));
    text = pdfText(summary);
    EXPECT_EQ(numbersOfLine(text, "(0%)x").back(), 0);
    EXPECT_FALSE(has(text, "0.75%")) << text;
    EXPECT_EQ(numbersOfLine(text, "C.C.I.").back(), 0);
    co().exec("select 1");
    moveTo(7);   // the parameters row made again
}

// ---------------------------------------------------------------- the rebuild

TEST_F(Sal13, TheRebuildOfTheBaseSalaries)
{
    const std::string before = digest();
    co().exec("update :schema.parametri set zilelucratoare = 20 where anul = " + std::to_string(anul));
    co().exec("insert into :schema.parametri (luna, anul, zilelucratoare) select g, " + std::to_string(anul) +
              ", 20 from generate_series(1, 6) g where not exists (select 1 from :schema.parametri p where p.luna = g and p.anul = " +
              std::to_string(anul) + ")");
    co().exec("update :schema.parametri set zilelucratoare = 0 where luna = 2 and anul = " + std::to_string(anul));
    co().exec("update :schema.personal set orepezi = 8");
    co().exec("insert into :schema.sporuri (denumire, modcalcul, permanent) values ('SPOR PERMANENT', 2, true)");
    const std::string spor = co().scalar("select id from :schema.sporuri where denumire = 'SPOR PERMANENT'");
    history("update :schema.salarizare set tarifar = 2000, salbaza = 1000, orelucrate = 160, seflucrat = 1600, zileco = 2, "
            "ore_invoire_retribuite = 0;"
            // A permanent bonus of 200 for a[0] in March; none elsewhere.
            "insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent, suma) values (" + std::to_string(a[0]) +
            ", " + spor + ", 3, " + std::to_string(anul) + ", 0, 200);"
            // a[1] has no pay line in April; a[2] a base above T in May.
            "delete from :schema.salarizare where idpers = " + std::to_string(a[1]) + " and luna = 4;"
            "update :schema.salarizare set salbaza = 5000 where luna = 5 and idpers = " + std::to_string(a[2]));
    // b[1] works 0 hours a day: passed over and named.
    co().exec("update :schema.personal set orepezi = 0 where id = " + std::to_string(b[1]));
    const std::string afterSetUp = digest();

    const auto passed = RebuildBaseSalaries(dm(), 1, 7);
    EXPECT_EQ(passed, (std::vector<std::string>{"NUME5 PRENUME5"}));
    EXPECT_EQ(digest(), afterSetUp) << "no pay line written";
    (void)before;
    auto row = [&](long long person, int luna) {
        return std::pair{whole("select salbaza from :schema.baze_sal13 where idpers = $1 and luna = $2", {person, luna}),
                         whole("select salbazalucrat from :schema.baze_sal13 where idpers = $1 and luna = $2", {person, luna})};
    };
    struct Case {
        const char* what;
        long long person;
        int luna;
        long long salbaza, salbazalucrat;
    };
    const Case cases[] = {
        // No permanent bonus: W = seflucrat, L = H(2 x 2000 / 20) = 200; salbaza raised to T = 2000.
        {"plain month", a[1], 1, 2000, 1600 + 200},
        // Z = 21 when the month has 0 working days: L = H(4000 / 21) = H(190.48) = 190.
        {"no working days", a[1], 2, 2000, 1600 + 190},
        // P = 200: T = 2200, W = 1600 + H(160 x 200 / (8 x 20)) = 1800, L = H(2 x 2200 / 20) = 220.
        {"a permanent bonus", a[0], 3, 2200, 1800 + 220},
        // salbaza 5000 above T is kept.
        {"never lowered", a[2], 5, 5000, 1800},
    };
    for (const Case& c : cases) EXPECT_EQ(row(c.person, c.luna), std::pair(c.salbaza, c.salbazalucrat)) << c.what;
    EXPECT_EQ(co().count("baze_sal13", "idpers = $1 and luna = 4", {a[1]}), 0) << "a month without pay line skipped";
    EXPECT_EQ(co().count("baze_sal13", "idpers = $1", {b[1]}), 0) << "orepezi 0 skipped";
    EXPECT_EQ(co().count("baze_sal13", "luna > 7"), 0);
    // The rebuilt bases are the ones listed.
    EXPECT_EQ(bases(alfa, anul, 3)[a[0]][2], 2020);
    EXPECT_EQ(bases(alfa, anul, 0)[a[0]][8], 1000) << "September from its pay line";
}


TEST_F(Sal13, TheMenuRebuildsTheChosenMonthsAndNamesThosePassedOver)
{
    co().exec("update :schema.personal set orepezi = 8");
    co().exec("update :schema.personal set orepezi = 0 where id = " + std::to_string(b[0]));
    rr::TfCerePerioada perioada(rr::payroll::WorkingMonthOf(dm()));
    TfModulSal13 menu(dm(), TfModulSal13::Forms{nullptr, nullptr, &perioada, nullptr, nullptr});
    // Cancel at the question: nothing asked further, nothing written.
    dialogs.answer({false});
    menu.RecalculareSalariiBaza();
    EXPECT_EQ(co().count("baze_sal13"), 0);
    dialogs.clear();
    dialogs.answer({true});
    whenShown(perioada, [&] {
        EXPECT_FALSE(perioada.ui()->procent->isVisible()) << "the percent hidden";
        rr::test::screenshot(perioada, "TfCerePerioada_sal13");
        perioada.ui()->luna1->setCurrentIndex(1);   // February
        perioada.ui()->luna2->setCurrentIndex(2);   // March
        perioada.ui()->JvXPButton1->click();
    });
    const std::string before = digest();
    menu.RecalculareSalariiBaza();
    settle();
    EXPECT_FALSE(perioada.HidePercent) << "the prompt as the others leave it";
    EXPECT_EQ(co().count("baze_sal13"), 4 * 2) << "four people with hours a day, February and March";
    EXPECT_EQ(co().count("baze_sal13", "luna not in (2, 3)"), 0);
    EXPECT_EQ(digest(), before);
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_TRUE(has(dialogs.texts()[1], "NUME4 PRENUME4")) << dialogs.texts()[1];
}

TEST_F(Sal13, TheBasesWindowSavesTheColumnSal13Names)
{
    writeSal13("2");
    rr::reference::TfSelSectie sel(dm());
    TfSal13 window(dm());
    TfModulSal13 menu(dm(), TfModulSal13::Forms{&sel, nullptr, nullptr, &window, nullptr});
    const std::string before = digest();
    whenShown(sel, [&] {
        dm().tSectii.locate("id", {Value(beta)});
        key(Qt::Key_Return);
    });
    whenShown(window, [&] {
        key(Qt::Key_Return);
        ASSERT_EQ(window.tSal13.recordCount(), 2);
        window.tSal13.locate("idpers", {Value(b[0])});
        window.StartEdit();
        EXPECT_EQ(window.luna(6)->text(), "3000") << "salbrut shown";
        window.luna(6)->setText("3333");
        window.j1()->click();
        EXPECT_EQ(bases(beta, anul, 2)[b[0]][5], 3333);
        window.dbg()->setFocus();
        key(Qt::Key_Escape);
    });
    menu.ModificareDate();
    settle();
    EXPECT_FALSE(window.tSal13.active()) << "closed by the menu";
    EXPECT_EQ(co().count("baze_sal13", "salbrut is not null"), 12);
    EXPECT_EQ(co().count("baze_sal13", "salbaza is not null or tarifar is not null or salbazalucrat is not null"), 0);
    EXPECT_EQ(digest(), before);
}

// ---------------------------------------------------------------- cards and the bank

TEST_F(Sal13, TheCardFillPaysTheRestOnTheFirstAccountAndKindTenPaysIt)
{
    rates();
    gross(a[0], 1000);
    gross(a[1], 2000);
    co().exec("insert into :schema.banci (denumire, ordine) values ('BANCA UNU', 1), ('BANCA DOI', 2)");
    const std::string unu = co().scalar("select id from :schema.banci where denumire = 'BANCA UNU'");
    const std::string doi = co().scalar("select id from :schema.banci where denumire = 'BANCA DOI'");
    co().exec("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, sumalichidare, sumaprima) select id, 7, " +
              std::to_string(anul) + ", " + doi + ", 'D' || id, 11, 12 from :schema.personal");
    co().exec("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, sumalichidare, sumaprima) select id, 7, " +
              std::to_string(anul) + ", " + unu + ", 'U' || id, 11, 12 from :schema.personal where idsectie = " +
              std::to_string(alfa));
    const std::string others = co().scalar("select md5(string_agg((id, idpers, sumalichidare, sumaprima, sumaavans, simbol)::text, '|' "
                                           "order by id)) from :schema.conturilabanci");
    rr::bank::CardSums sums;
    sums.sal13 = true;
    sums.lichidare = true;
    rr::bank::FillCardAmounts(dm(), sums, {alfa, beta});
    EXPECT_EQ(co().scalar("select md5(string_agg((id, idpers, sumalichidare, sumaprima, sumaavans, simbol)::text, '|' "
                          "order by id)) from :schema.conturilabanci"), others) << "only sumasal13 changes";
    const long long rest0 = whole("select rest from :schema.calcul_stat_sal13(0, 7, $1) where idpers = $2", {anul, a[0]});
    EXPECT_EQ(whole("select sumasal13 from :schema.conturilabanci where idpers = $1 and idbanca = " + unu, {a[0]}), rest0);
    EXPECT_EQ(whole("select coalesce(sumasal13, 0) from :schema.conturilabanci where idpers = $1 and idbanca = " + doi, {a[0]}), 0);

    // Kind 10 at the first bank: the borderou's total is the sheet's card column.
    EXPECT_TRUE(rr::bank::TransferKindBuilt(10));
    rr::bank::BuildBankTransferQuery(dm(), *dm().extra_dm, 10, std::stoll(unu), false);
    dm().extra_dm->qTransferaLaBanca.open();
    EXPECT_EQ(dm().extra_dm->qTransferaLaBanca.recordCount(), 2);
    // The printed borderou's total is the sheet's card column.
    rr::bank::TqrTransferLaBanca borderou(dm(), &dm().extra_dm->qTransferaLaBanca);
    borderou.Prepare(10, 0, false, "BANCA UNU", "RO11COLECTOR");
    const std::string printedBorderou = pdfText(borderou);
    const long long cards = whole("select sum(card) from :schema.calcul_stat_sal13(0, 7, $1)", {anul});
    EXPECT_TRUE(has(printedBorderou, "BANCA UNU")) << printedBorderou;
    EXPECT_TRUE(has(printedBorderou, std::to_string(cards) + ".00")) << printedBorderou;
    dm().extra_dm->qTransferaLaBanca.close();
    const auto total = rr::bank::ReadTransferTotal(dm());
    ASSERT_TRUE(total);
    EXPECT_EQ(total->round(0).raw() / rr::Decimal::kOne, whole("select sum(card) from :schema.calcul_stat_sal13(0, 7, $1)", {anul}));
    // An other sum of tip 50 of a person adds to his row, still once.
    co().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma) values (" + std::to_string(a[2]) + ", 7, " +
              std::to_string(anul) + ", 50, 77)");
    rr::bank::BuildBankTransferQuery(dm(), *dm().extra_dm, 10, std::stoll(unu), false);
    EXPECT_EQ(rr::bank::ReadTransferTotal(dm())->round(0).raw() / rr::Decimal::kOne,
              whole("select sum(card) from :schema.calcul_stat_sal13(0, 7, $1)", {anul}) + 77);
}

TEST_F(Sal13, AVisitorMayLookButNotWrite)
{
    dm().guest = true;
    const std::string before = digest();
    EXPECT_THROW(SaveSal13Bases(dm(), a[0], anul, 0, {}), std::runtime_error);
    EXPECT_THROW(ValidateSal13(dm(), anul, 100, 0), std::runtime_error);
    EXPECT_THROW(RebuildBaseSalaries(dm(), 1, 7), std::runtime_error);
    rr::bank::CardSums sums;
    sums.sal13 = true;
    EXPECT_THROW(rr::bank::FillCardAmounts(dm(), sums, {alfa}), std::runtime_error);
    EXPECT_EQ(digest(), before);
    EXPECT_EQ(co().count("baze_sal13"), 0);
    EXPECT_FALSE(bases(alfa, anul, 0).empty()) << "the bases are shown";
}

TEST(Sal13Visitor, TheServerRefusesTheVisitorsRole)
{
    rr::test::OpenCompany v("sal13_vizitator", rr::test::kDefaultAppIni, rr::test::UserKind::Visitor);
    const long long s = v.addSection("ALFA");
    const auto people = v.addEmployees(s, 1);
    // Even with the program's own check passed, the server refuses.
    v.dm().guest = false;
    EXPECT_THROW(SaveSal13Bases(v.dm(), people[0], v.dm().anulCurent, 0, {}), std::exception);
    EXPECT_THROW(RebuildBaseSalaries(v.dm(), 1, v.dm().lunaCurenta), std::exception);
    EXPECT_THROW(ValidateSal13(v.dm(), v.dm().anulCurent, 100, 0), std::exception);
    EXPECT_EQ(v.count("baze_sal13"), 0);
}

// ---------------------------------------------------------------- the windows through the menus

TEST_F(Sal13, TheBasesWindowThroughTheMenus)
{
    // a[1] hired in March of this year.
    co().exec("update :schema.personal set dataangajarii = '" + std::to_string(anul) + "-03-15' where id = " + std::to_string(a[1]));
    rr::reference::TfSelSectie sel(dm());
    rr::reference::TfCereSectii cere(dm());
    rr::TfCerePerioada perioada(rr::payroll::WorkingMonthOf(dm()));
    TfProcentAn prompt(dm());
    TfSal13 window(dm());
    TfModulSal13 menu(dm(), TfModulSal13::Forms{&sel, &cere, &perioada, &window, &prompt});
    std::vector<std::string> printed;
    menu.showReport = [&](rr::preview::Report& r) { printed.push_back(pdfText(r)); };
    rr::exchange::TfModule modules(dm(), {});
    modules.setSal13Opener([&] { menu.exec(); });
    EXPECT_TRUE(modules.button("6")->isEnabled());
    const std::string before = digest();

    whenShown(modules, [&] {
        rr::test::screenshot(modules, "TfModule_sal13");
        keyTo(modules, Qt::Key_6, "6");
        keyTo(modules, Qt::Key_Escape);
    });
    whenShown(menu, [&] {
        rr::test::screenshot(menu, "TfModulSal13");
        for (auto* b : menu.buttons()) EXPECT_TRUE(b->isEnabled()) << b->caption().toStdString();
        whenShown(sel, [&] {
            dm().tSectii.locate("id", {Value(alfa)});
            key(Qt::Key_Return);
        });
        whenShown(window, [&] {
            EXPECT_EQ(window.windowTitle(), "Date salariul al 13-lea");
            EXPECT_FALSE(window.dbg()->isEnabled());
            EXPECT_TRUE(window.an()->hasFocus());
            // An empty year: Enter does nothing, the grid stays disabled.
            window.an()->clear();
            key(Qt::Key_Return);
            EXPECT_FALSE(window.dbg()->isEnabled());
            window.an()->setText(QString::number(anul));
            key(Qt::Key_Return);
            EXPECT_TRUE(window.dbg()->isEnabled());
            ASSERT_EQ(window.tSal13.recordCount(), 3);
            window.tSal13.locate("idpers", {Value(a[1])});
            window.StartEdit();
            EXPECT_FALSE(window.luna(1)->isEnabled());
            EXPECT_FALSE(window.luna(2)->isEnabled());
            EXPECT_TRUE(window.luna(3)->hasFocus());
            EXPECT_TRUE(window.group()->isVisible());
            EXPECT_FALSE(window.dbg()->isEnabled());
            rr::test::screenshot(window, "TfSal13");
            // A month that is not a whole number: nothing written, the group open on it.
            window.luna(5)->setText("12a");
            window.j1()->click();
            EXPECT_TRUE(window.group()->isVisible());
            EXPECT_TRUE(window.luna(5)->hasFocus());
            EXPECT_EQ(co().count("baze_sal13"), 0);
            for (int j = 3; j <= 12; ++j) window.luna(j)->setText(QString::number(1100 + j));
            window.j1()->click();
            EXPECT_FALSE(window.group()->isVisible());
            EXPECT_TRUE(window.dbg()->isEnabled());
            EXPECT_EQ(co().count("baze_sal13", "idpers = $1", {a[1]}), 12) << "January and February too";
            EXPECT_EQ(whole("select salbaza from :schema.baze_sal13 where idpers = $1 and luna = 1", {a[1]}), 1000);
            // An earlier hire: every month open, the focus on January.
            window.tSal13.locate("idpers", {Value(a[0])});
            window.StartEdit();
            for (int j = 1; j <= 12; ++j) EXPECT_TRUE(window.luna(j)->isEnabled());
            EXPECT_TRUE(window.luna(1)->hasFocus());
            key(Qt::Key_Escape);
            EXPECT_FALSE(window.group()->isVisible());
            window.dbg()->setFocus();
            key(Qt::Key_Escape);
        });
        keyTo(menu, Qt::Key_1, "1");
        // The breakdown of both sections.
        whenShown(prompt, [&] { prompt.deAcord()->click(); });
        whenShown(cere, [&] {
            rr::test::screenshot(cere, "TfCereSectii");
            rr::reference::CheckAll(*cere.ui()->jclb, true);
            cere.done(QDialog::Accepted);
        });
        menu.activateWindow();
        settle();
        keyTo(menu, Qt::Key_2, "2");
        keyTo(menu, Qt::Key_Escape);
    });
    modules.exec();
    settle();
    EXPECT_EQ(digest(), before) << "no pay line written";
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"'12a' is not a valid integer value"}));
    ASSERT_GE(printed.size(), 2u);
    EXPECT_TRUE(has(printed[0], "Desfasurator"));
    EXPECT_EQ(numbersOfLine(printed[0], "NUME2 PRENUME2").back(), Sal13Premium(2000 + 1100 * 10 + 75, 100));
}

} // namespace
