// The print commands of the pay run over a company of three sections made by the shared pay
// fixture: what each statement, summary and payslip form receives (rows, totals, labels) against
// the stored functions, the form each switch and sector type selects, the empty-timesheet
// warning, and the shared queries left closed with their bound texts.

#include "payroll/PayRun.h"
#include "payroll/PayRunRules.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "preview/ReportTexts.h"
#include "ground/Decimal.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::payroll;
using rr::data::Value;

namespace {

// What one preview was given.
struct Shown {
    std::string form;
    int rows = 0;
    std::vector<long long> people;   // idpers, or idsectie for the summaries
    rr::Decimal restplata, salbrut;
    std::map<std::string, std::string> labels;
    std::map<std::string, bool> visible;
};

class PayRunTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany();
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        run = std::make_unique<PayRun>(dm(), co().modules().extra_dm(), &co().modules().dmFluturas());
        run->preview = [this](rr::preview::Report& r) {
            Shown s;
            s.form = r.name();
            rr::data::Dataset* ds = r.dataset();
            s.rows = ds ? ds->recordCount() : 0;
            if (ds && ds->active()) {
                const bool summary = !ds->hasField("idpers");
                for (ds->first(); !ds->eof(); ds->next()) {
                    const char* key = summary ? "idsectie" : "idpers";
                    if (ds->hasField(key)) s.people.push_back(ds->field(key).asLargeInt());
                    s.restplata += ds->field("restplata").asDecimal();
                    s.salbrut += ds->field("salbrut").asDecimal();
                }
            }
            for (rr::preview::Element* e : r.labels()) {
                s.labels[e->name] = e->text;
                s.visible[e->name] = e->visible;
            }
            if (rr::preview::Element* d = r.findElement("Datal")) s.visible["Datal"] = d->visible;
            if (pdfFolder.size() && shown.empty()) r.writePdf(pdfFolder + "/" + r.name() + ".pdf");
            shown.push_back(std::move(s));
            return 1;
        };
        run->prompts.statementKind = [] { return std::optional<int>(0); };
        run->prompts.sections = [this] { return std::optional<std::vector<long long>>(ticked); };
        run->prompts.persons = [this] { return std::optional<std::vector<long long>>(persons); };
    }
    void TearDown() override
    {
        dm().Corvela = dm().Dunmere = false;
        dm().settings = {};
        dm().comutatorLimba = false;
        setParameters(0, "");
        run.reset();
        CompanyWindowTest::TearDown();
    }
    void setParameters(int tip, const std::string& other)
    {
        co().exec("update :schema.parametri set tipsalarizare = " + std::to_string(tip) + ", schemacealalta = '" + other + "'");
    }
    // The rows of calcul_stat of a section (0: all): count, net and gross sums, the ids.
    Shown expected(long long section)
    {
        Shown s;
        auto r = dm().db.execParams("select idpers, restplata, salbrut from " + co().prefix() +
                                        "calcul_stat($1, $2, $3, 0, $4, 1)",
                                    {Value(section), Value(dm().lunaCurenta), Value(dm().anulCurent),
                                     Value(dm().settings.sortareliste)});
        s.rows = r.rows();
        for (int i = 0; i < r.rows(); ++i) {
            s.people.push_back(std::stoll(r.text(i, 0)));
            s.restplata += rr::Decimal::parse(r.text(i, 1)).value_or(rr::Decimal{});
            s.salbrut += rr::Decimal::parse(r.text(i, 2)).value_or(rr::Decimal{});
        }
        return s;
    }
    std::vector<std::string> forms() const
    {
        std::vector<std::string> f;
        for (const Shown& s : shown) f.push_back(s.form);
        return f;
    }
    bool boundTextsBack()
    {
        auto& x = co().modules().extra_dm();
        for (rr::data::Query* q : {&x.qCalcul, &x.qCentralizator})
            if (q->active() || q->sql() != rr::data::BindText(x.keptTexts.at(q), dm().binding())) return false;
        return !dm().qManevra.active();
    }

    rr::test::PayCompany pay;
    std::unique_ptr<PayRun> run;
    std::vector<long long> ticked, persons;
    std::vector<Shown> shown;
    std::string pdfFolder;
};

TEST_F(PayRunTest, EachSectionsStatementGetsTheRowsAndTotalsOfThePayCalculationAndTheGrandTotalFollows)
{
    const std::string month = dm().numeLuni.at(std::size_t(dm().lunaCurenta)), year = std::to_string(dm().anulCurent);
    for (size_t i = 0; i < pay.sections.size(); ++i) {
        shown.clear();
        ticked = {pay.sections[i]};
        run->StatLichidare();
        ASSERT_EQ(forms(), std::vector<std::string>{"qrStatLichidare"}) << i;
        const Shown want = expected(pay.sections[i]);
        EXPECT_EQ(shown[0].rows, 4);
        EXPECT_EQ(shown[0].people, want.people);
        EXPECT_EQ(shown[0].restplata, want.restplata);
        EXPECT_EQ(shown[0].salbrut, want.salbrut);
        const std::string name = "SECTIA " + std::to_string(i + 1);
        EXPECT_EQ(shown[0].labels["QRLabel2"], month);
        EXPECT_EQ(shown[0].labels["QRLabel203"], "- " + year);
        EXPECT_EQ(shown[0].labels["QRLabel49"], "Total " + name);
        EXPECT_EQ(shown[0].labels["QRLabel157"], name + " - " + month + " " + year);
        EXPECT_EQ(shown[0].labels["QRLabel163"], rr::preview::EditLine(dm()));
        EXPECT_FALSE(shown[0].visible["t1"]);   // no inspectorate code: no company lines
    }
    // All three: three statements in section order, then the grand total of the three.
    shown.clear();
    ticked = {pay.sections[2], pay.sections[0], pay.sections[1]};
    run->StatLichidare();
    ASSERT_EQ(forms(), (std::vector<std::string>{"qrStatLichidare", "qrStatLichidare", "qrStatLichidare",
                                                 "qrStatLichidareTotal"}));
    const Shown all = expected(0);
    rr::Decimal net;
    for (int i = 0; i < 3; ++i) net += shown[size_t(i)].restplata;
    EXPECT_EQ(net, all.restplata);
    EXPECT_EQ(shown[3].people, pay.sections);
    EXPECT_EQ(shown[3].restplata, all.restplata);
    EXPECT_EQ(shown[3].salbrut, all.salbrut);
    EXPECT_TRUE(boundTextsBack());
}

TEST_F(PayRunTest, TheSummaryIsTheSumOfTheSectionsAndTheSelectiveOneKeepsTheTickedSections)
{
    const Shown all = expected(0);
    std::optional<int> kind;
    bool chooserShown = false;
    std::optional<std::vector<long long>> chooser;
    run->prompts.summaryKind = [&](bool basic) {
        EXPECT_FALSE(basic);
        return kind;
    };
    run->prompts.sections = [&] {
        chooserShown = true;
        return chooser;
    };
    struct Case {
        int kind;
        std::optional<std::vector<long long>> chooser;
        std::vector<long long> sections;   // the rows summed
    };
    const std::vector<Case> cases = {
        {0, std::nullopt, pay.sections},
        {1, std::vector<long long>{pay.sections[2], pay.sections[0]}, {pay.sections[0], pay.sections[2]}},
        {1, std::nullopt, pay.sections},                      // chooser cancelled: the whole company
        {1, std::vector<long long>{}, pay.sections},          // nothing ticked: the same
    };
    for (const Case& c : cases) {
        shown.clear();
        chooserShown = false;
        kind = c.kind;
        chooser = c.chooser;
        run->CentralizatorState();
        ASSERT_EQ(forms(), std::vector<std::string>{"qrCentralizatorLichidare"}) << c.kind;
        EXPECT_EQ(chooserShown, c.kind == 1);
        std::vector<long long> got = shown[0].people;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.sections);
        rr::Decimal want;
        for (long long s : c.sections) want += expected(s).restplata;
        EXPECT_EQ(shown[0].restplata, want);
        EXPECT_EQ(shown[0].labels["QRLabel2"], rr::preview::PeriodText(dm()));
        EXPECT_TRUE(boundTextsBack());
    }
    EXPECT_EQ(shown[0].restplata, all.restplata);

    // By staff type: the same money, grouped otherwise; cancelled: nothing.
    shown.clear();
    kind = 2;
    run->CentralizatorState();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].restplata, all.restplata);
    shown.clear();
    kind = std::nullopt;
    run->CentralizatorState();
    kind = 4;   // the insured-leave summary prints nothing here
    run->CentralizatorState();
    EXPECT_TRUE(shown.empty());

    // By work point: one row per work point that has sections.
    co().exec("insert into :schema.punctelucru (id, denumire) values (71, 'PUNCT A'), (72, 'PUNCT B'), (73, 'PUNCT GOL');"
              "update :schema.sectii set id_punctlucru = 71;"
              "update :schema.sectii set id_punctlucru = 72 where id = " + std::to_string(pay.sections[1]));
    kind = 3;
    run->CentralizatorState();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rows, 2);
    EXPECT_EQ(shown[0].restplata, all.restplata);
    EXPECT_TRUE(boundTextsBack());
}

TEST_F(PayRunTest, EachVariantIsChosenByItsSwitchOrSectorType)
{
    ticked = {pay.sections[0], pay.sections[1]};
    // Client variant: the A3 register and no grand total.
    dm().Corvela = true;
    run->StatLichidare();
    EXPECT_EQ(forms(), (std::vector<std::string>{"qrStatLichidareUnivA3", "qrStatLichidareUnivA3"}));
    EXPECT_EQ(shown[0].labels["QRLabel2"], rr::preview::PeriodText(dm()));
    EXPECT_EQ(shown[0].labels["QRLabel49"], "Total SECTIA 1");
    shown.clear();
    run->FluturasiLichidare();
    EXPECT_EQ(forms(), (std::vector<std::string>{"qrFluturasLichidateUniv", "qrFluturasLichidateUniv"}));
    EXPECT_EQ(shown[0].labels["QRLabel3"], rr::preview::PeriodText(dm()));
    shown.clear();
    run->prompts.summaryKind = [](bool) { return std::optional<int>(3); };
    run->CentralizatorState();
    EXPECT_EQ(forms(), std::vector<std::string>{"qrCentralizatorLichidareUnivA3"});
    EXPECT_EQ(shown[0].labels["QRLabel2"], rr::preview::PeriodText(dm()));
    dm().Corvela = false;

    // Deaneries: their register with the signers of app.ini, and their summary by staff type
    // instead of the summary question.
    const std::filesystem::path ini = std::filesystem::path(dm().installationFolder) / "app.ini";
    std::string before;
    {
        std::ifstream in(ini);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
        std::ofstream out(ini);
        out << "[Configurari]\npopa1=Protopop\npopa2=Contabil\n";
    }
    setParameters(8, "");
    shown.clear();
    run->StatLichidare();
    EXPECT_EQ(forms(), (std::vector<std::string>{"qrStatLichidareProtoierii", "qrStatLichidareProtoierii",
                                                 "qrStatLichidareTotal"}));
    EXPECT_EQ(shown[0].labels["QRLabel92"], "Protopop");
    EXPECT_EQ(shown[0].labels["QRLabel93"], "Contabil");
    EXPECT_EQ(shown[0].labels["QRLabel99"], "");
    EXPECT_EQ(shown[0].labels["program"], rr::preview::EditLine(dm()));
    int staff = 0;
    run->prompts.summaryKind = [](bool) -> std::optional<int> {
        ADD_FAILURE() << "a deaneries company is not asked the summary kind";
        return std::nullopt;
    };
    run->prompts.staffType = [&] { return std::optional<int>(staff); };
    for (const auto& [index, caption] : std::vector<std::pair<int, std::string>>{{0, "TOTAL"}, {1, "CLER"}, {2, "NECLER"}}) {
        shown.clear();
        staff = index;
        run->CentralizatorState();
        ASSERT_EQ(forms(), std::vector<std::string>{"qrCentralizatorProtoierii"});
        EXPECT_EQ(shown[0].labels["QRLabel12"], caption);
        EXPECT_EQ(shown[0].labels["popa1"], "Protopop");
    }
    {
        std::ofstream out(ini);
        out << before;
    }

    // University companies: their payslips, the client's under the Dunmere switch, one preview
    // per section and no person asked.
    setParameters(3, "");
    run->prompts.persons = []() -> std::optional<std::vector<long long>> {
        ADD_FAILURE() << "no person is asked";
        return std::nullopt;
    };
    dialogs.answer({false});   // "Separat pe surse de finantare ?"
    shown.clear();
    run->StatLichidare();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Separat pe surse de finantare ?"});
    shown.clear();
    run->FluturasiLichidare();
    EXPECT_EQ(forms(), (std::vector<std::string>{"qrFlutOstrevan", "qrFlutOstrevan"}));
    shown.clear();
    dm().Dunmere = true;
    run->FluturasiLichidare();
    EXPECT_EQ(forms(), (std::vector<std::string>{"qrFlutDunmere", "qrFlutDunmere"}));
    EXPECT_EQ(shown[0].people, expected(pay.sections[0]).people);
    EXPECT_TRUE(boundTextsBack());
}

TEST_F(PayRunTest, WithEnglishReportsOnlyTheFirstPreviewOfARunOffersTheSwitch)
{
    // The preview clears the switch when it closes, as the program's preview does.
    std::vector<bool> offered;
    auto keep = run->preview;
    run->preview = [&](rr::preview::Report& r) {
        offered.push_back(dm().comutatorLimba);
        dm().comutatorLimba = false;
        return keep(r);
    };
    ticked = {pay.sections[0], pay.sections[1]};
    run->FluturasiLichidare();
    EXPECT_EQ(offered, (std::vector<bool>{false, false}));
    co().exec("insert into :schema.alteconfigurari (nume, valoare) values ('traducereRapoarte', '1')");
    offered.clear();
    run->FluturasiLichidare();
    EXPECT_EQ(offered, (std::vector<bool>{true, false}));
    offered.clear();
    run->StatLichidare();
    EXPECT_EQ(offered, (std::vector<bool>{true, false, false}));
    co().exec("delete from :schema.alteconfigurari where nume = 'traducereRapoarte'");
}

TEST_F(PayRunTest, TheFormChoicesFollowTheSwitchesSectorTypeAndMonth)
{
    struct Case {
        bool corvela, dunmere;
        int tip;
        int luna, anul;
        std::string other;
        PayslipForm payslip;
        SummaryForm summary;
        StatementForm statement;
    };
    const std::string ten = "salarii001", eleven = "salarii0001";
    const std::vector<Case> cases = {
        {false, false, 0, 3, 2025, "", PayslipForm::Standard, SummaryForm::Standard, StatementForm::Standard},
        {true, false, 0, 3, 2025, "", PayslipForm::Univ, SummaryForm::UnivA3, StatementForm::UnivA3},
        {false, false, 1, 5, 2011, eleven, PayslipForm::Mai, SummaryForm::Mai, StatementForm::Standard},
        {false, false, 1, 5, 2011, "  " + ten + "  ", PayslipForm::Standard, SummaryForm::Standard, StatementForm::Standard},
        {false, false, 1, 6, 2011, eleven, PayslipForm::Standard, SummaryForm::Standard, StatementForm::Standard},
        {false, false, 2, 5, 2011, eleven, PayslipForm::Standard, SummaryForm::Standard, StatementForm::Standard},
        {true, false, 1, 5, 2011, eleven, PayslipForm::Univ, SummaryForm::UnivA3, StatementForm::UnivA3},
        {false, false, 3, 3, 2025, "", PayslipForm::Ostrevan, SummaryForm::Standard, StatementForm::Standard},
        {true, true, 3, 3, 2025, "", PayslipForm::Dunmere, SummaryForm::UnivA3, StatementForm::UnivA3},
        {false, false, 8, 3, 2025, "", PayslipForm::Standard, SummaryForm::Standard, StatementForm::Protoierii},
        {true, false, 8, 3, 2025, "", PayslipForm::Univ, SummaryForm::UnivA3, StatementForm::UnivA3},
    };
    for (const Case& c : cases) {
        const WorkingParameters p{c.tip, c.other};
        EXPECT_EQ(PayslipFormFor(c.corvela, c.dunmere, p, c.luna, c.anul), c.payslip) << c.tip << " " << c.other;
        EXPECT_EQ(SummaryFormFor(c.corvela, p, c.luna, c.anul, false), c.summary) << c.tip << " " << c.other;
        EXPECT_EQ(StatementFormFor(c.corvela, c.tip), c.statement) << c.tip;
    }
    // The work-point summary never takes the May layout.
    EXPECT_EQ(SummaryFormFor(false, {1, eleven}, 5, 2011, true), SummaryForm::Standard);
    EXPECT_TRUE(IsMay2011(1, 5, 2011));
    EXPECT_FALSE(IsMay2011(1, 5, 2012));
}

TEST_F(PayRunTest, TheSecondSchemaIsAcceptedOnlyWhenItIsACompanyOfTheCompanyList)
{
    const std::string own = dm().numeSchema;
    EXPECT_EQ(SecondCompanySchema(dm().db, "  " + own + " "), own);
    for (const std::string& bad : {std::string("salarii99999"), std::string("public"), own + "\"; drop table x; --",
                                   std::string("pg_catalog")})
        EXPECT_FALSE(SecondCompanySchema(dm().db, bad)) << bad;
}

TEST_F(PayRunTest, OneSectionsPayslipsTakeTheTickedPersonsAndTheFilterAlwaysGoes)
{
    ticked = {pay.sections[1]};
    const std::vector<long long> people(pay.people.begin() + 4, pay.people.begin() + 8);
    std::vector<long long> listed;
    run->prompts.persons = [&]() -> std::optional<std::vector<long long>> {
        // the chooser lists the section's people
        EXPECT_TRUE(dm().tPersonal.filtered());
        listed.clear();
        for (dm().tPersonal.first(); !dm().tPersonal.eof(); dm().tPersonal.next())
            listed.push_back(dm().tPersonal.field("id").asLargeInt());
        return persons;
    };
    persons = {people[3], people[1]};
    dm().settings.DetaliiFluturas = true;
    run->FluturasiLichidare();
    ASSERT_EQ(forms(), std::vector<std::string>{"qrFluturasLichidare"});
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, people);
    std::vector<long long> got = shown[0].people;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<long long>{people[1], people[3]}));
    EXPECT_EQ(shown[0].labels["QRLabel3"], dm().numeLuni.at(std::size_t(dm().lunaCurenta)));
    EXPECT_EQ(shown[0].labels["QRLabel34"], " - " + std::to_string(dm().anulCurent));
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(dm().tPersonal.filter(), "");
    EXPECT_TRUE(boundTextsBack());

    // No person ticked: the whole section; the chooser cancelled: nothing, and no filter left.
    shown.clear();
    persons.clear();
    run->FluturasiLichidare();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rows, 4);
    shown.clear();
    run->prompts.persons = [] { return std::optional<std::vector<long long>>(); };
    run->FluturasiLichidare();
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_EQ(dm().tPersonal.filter(), "");

    // Pre-printed payslips: asked after the preview of one section, never for several.
    dm().settings.FluturasImprimat = true;
    run->prompts.persons = [] { return std::optional<std::vector<long long>>(std::vector<long long>{}); };
    dialogs.answer({false});
    run->FluturasiLichidare();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Listati in format autoimprimat. Imprimanat este pregatita?"});
    dialogs.clear();
    ticked = {pay.sections[0], pay.sections[1]};
    run->FluturasiLichidare();
    EXPECT_TRUE(dialogs.texts().empty());
    dm().Corvela = true;
    ticked = {pay.sections[0]};
    run->FluturasiLichidare();
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(PayRunTest, AnEmptyTimesheetIsNamedAlsoWhenItsFieldsAreEmptyAndAnEmptySectionHasNoRows)
{
    const long long empty = co().addSection("SECTIE GOALA");
    const long long section = co().addSection("SECTIE NOUA");
    const std::vector<long long> two = co().addEmployees(section, 2);
    // The first person has worked; the second's line holds only empty fields.
    const std::string month = std::to_string(dm().lunaCurenta), year = std::to_string(dm().anulCurent);
    co().exec("update :schema.salarizare set orelucrate = 160 where idpers = " + std::to_string(two[0]) +
              "; update :schema.salarizare set orelucrate = null, orenoapte = null, zileco = null, zile_st = null "
              "where idpers = " + std::to_string(two[1]));
    dm().tSectii.refresh();
    dm().tPersonal.refresh();
    const std::string name = co().scalar("select nume || ' ' || prenume from :schema.personal where id = $1", {Value(two[1])});
    EXPECT_EQ(EmptyTimesheetWarning(dm(), section), "Pontaj incomplet la " + name);
    EXPECT_FALSE(EmptyTimesheetWarning(dm(), pay.sections[0]));   // every fixture person has something

    ticked = {section};
    run->StatLichidare();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Pontaj incomplet la " + name});
    ASSERT_EQ(shown.size(), 1u);   // the statement follows
    dialogs.clear();
    dm().settings.Atentionare = false;
    run->StatLichidare();
    EXPECT_TRUE(dialogs.texts().empty());

    // A section without people: its statement has no row (the preview closes at once).
    shown.clear();
    ticked = {empty};
    run->StatLichidare();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rows, 0);
}

TEST_F(PayRunTest, TheInspectorateQuestionShowsTheCompanyLinesAndTheStatementPrintsThem)
{
    co().exec("update public.scheme_salarii set coditm = 'ITM12', localitate = 'Brasov', strada = 'Lunga', "
              "nr = '7', judet = 'BV', cui = 'RO123', registrucomertului = 'J08/1/2000', numefirma = 'ALFA' "
              "where id = " + dm().idFirma);
    dm().tMonitor.refresh();
    dm().tMonitor.locate("id", {Value(std::stoll(dm().idFirma))});
    ticked = {pay.sections[0]};
    pdfFolder = (std::filesystem::temp_directory_path() / ("payrun-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(pdfFolder);
    dialogs.answer({true});
    run->StatLichidare();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"          Listare stat pentru ITM ?"});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].labels["t1"], "Sediu: Brasov str. Lunga nr. 7 jud. BV");
    EXPECT_EQ(shown[0].labels["t2"], "CUI RO123  Reg.comert J08/1/2000");
    EXPECT_EQ(shown[0].labels["t3"], "cod ITM ITM12");
    EXPECT_TRUE(shown[0].visible["t1"] && shown[0].visible["t2"] && shown[0].visible["t3"]);
    // The printed statement names the section's people and carries the company line.
    const std::string text = rr::test::pdfText(pdfFolder + "/qrStatLichidare.pdf");
    EXPECT_NE(text.find("Sediu: Brasov"), std::string::npos);
    const std::string first = co().scalar("select nume from :schema.personal where id = $1", {Value(pay.people[0])});
    EXPECT_NE(text.find(first), std::string::npos);
    std::filesystem::remove_all(pdfFolder);
    pdfFolder.clear();

    shown.clear();
    dialogs.clear();
    dialogs.answer({false});
    run->StatLichidare();
    EXPECT_FALSE(shown.at(0).visible["t1"]);
    co().exec("update public.scheme_salarii set coditm = 'I' where id = " + dm().idFirma);
    dialogs.clear();
    run->StatLichidare();
    EXPECT_TRUE(dialogs.texts().empty());   // a one-character code is not asked about
    co().exec("update public.scheme_salarii set coditm = null where id = " + dm().idFirma);
}

TEST_F(PayRunTest, MayTwoThousandElevenHasItsOwnStatementSummaryAndPayslips)
{
    auto& extra = co().modules().extra_dm();
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    co().exec("insert into :schema.parametri (luna, anul, zilelucratoare, tipsalarizare, schemacealalta) values "
              "(5, 2011, 21, 1, '" + dm().numeSchema + "')");
    dm().setWorkingMonth(5, 2011);
    rr::data::BindSchema(extra, false, dm().binding());
    ticked = {pay.sections[0]};
    run->StatLunaMai();
    ASSERT_EQ(forms(), std::vector<std::string>{"qStatMai"});
    EXPECT_EQ(shown[0].labels["QRLabel2"], "Mai - 2011");
    EXPECT_EQ(shown[0].labels["QRLabel49"], "Total SECTIA 1");
    EXPECT_EQ(shown[0].labels["QRLabel157"], "SECTIA 1 - Mai 2011");
    shown.clear();
    run->prompts.summaryKind = [](bool) { return std::optional<int>(0); };
    run->CentralizatorState();
    EXPECT_EQ(forms(), std::vector<std::string>{"qrCentralizatorMai"});
    EXPECT_EQ(shown[0].labels["QRLabel119"], "Mai - 2011");
    shown.clear();
    run->FluturasiLichidare();
    EXPECT_EQ(forms(), std::vector<std::string>{"qrFlutMai"});
    EXPECT_EQ(shown[0].labels["QRLabel3"], "Mai - 2011");
    // A second schema that is no company's: said so, and the ordinary summary.
    co().exec("update :schema.parametri set schemacealalta = 'salarii99999' where luna = 5 and anul = 2011");
    shown.clear();
    run->CentralizatorState();
    EXPECT_EQ(forms(), std::vector<std::string>{"qrCentralizatorLichidare"});
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Schema \"salarii99999\" nu este schema unei firme."});
    co().exec("delete from :schema.parametri where luna = 5 and anul = 2011");
    dm().setWorkingMonth(luna, anul);
    rr::data::BindSchema(extra, false, dm().binding());
}

} // namespace
