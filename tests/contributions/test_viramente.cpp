// The contributions form "Viramente" offscreen over the shared pay company: the section list and
// the scope, the month values stored when their edits are left, the outputs handed to the
// preview, the keys, and its place behind the pay-run menu's button 8.

#include "contributions/ContributionsForms.h"
#include "contributions/TfViramente.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "controls/TVeskoButton.h"
#include "payroll/PayRun.h"
#include "payroll/TfLichidare.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfVeskoPreview.h"
#include "ground/ui/FormRegistry.h"
#include "support/WindowTesting.h"

#include "ui_TfViramente.h"

#include <QListWidget>

#include <filesystem>
#include <unistd.h>


using namespace rr::contributions;
using rr::test::CompanyWindowTest;
using rr::test::runModal;
using rr::test::screenshot;

namespace {

// The form is a payroll clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// A visitor for the length of a scope.
struct Visitor {
    explicit Visitor(rr::data::Tdm& d) : dm(d), guest(d.guest), administrare(d.administrare)
    {
        dm.guest = true;
        dm.administrare = false;
    }
    ~Visitor()
    {
        dm.guest = guest;
        dm.administrare = administrare;
    }
    rr::data::Tdm& dm;
    bool guest, administrare;
};

class ViramenteWindow : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany({.sections = 3, .perSection = 3});
        // The second section holds collaborators; the third stands at a work point.
        run("update :schema.sectii set tip = 2 where id = $1", {pay.sections[1]});
        point = std::stoll(co().scalar("insert into :schema.punctelucru (denumire) values ('PUNCT NORD') returning id"));
        run("update :schema.sectii set id_punctlucru = $1 where id = $2", {point, pay.sections[2]});
        form = std::make_unique<TfViramente>(dm(), co().modules().extra_dm());
        form->preview = [this](rr::preview::Report& r) { shown.push_back(r.name()); };
    }
    std::vector<bool> ticks()
    {
        std::vector<bool> t;
        for (int i = 0; i < form->ui()->jclb->count(); ++i) t.push_back(form->ui()->jclb->item(i)->checkState() == Qt::Checked);
        return t;
    }
    std::string stored(const char* column)
    {
        return co().scalar(std::string("select ") + column + " from :schema.parametri where luna = $1 and anul = $2",
                           {dm().lunaCurenta, dm().anulCurent});
    }
    void run(std::string sql, const std::vector<rr::data::Value>& params)
    {
        for (std::size_t at; (at = sql.find(":schema.")) != std::string::npos;) sql.replace(at, 8, dm().prefixSchema);
        dm().db.execParams(sql, params);
    }
    std::string lastText() const { return dialogs.shown().empty() ? std::string() : dialogs.shown().back().text; }
    rr::test::PayCompany pay;
    long long point = 0;
    std::unique_ptr<TfViramente> form;
    std::vector<std::string> shown;
};

TEST_F(ViramenteWindow, OpensWithEverySectionTickedAndTheScopeTicksByKind)
{
    run("update :schema.parametri set nr_mediu = 12.5, debit_fambp = 40 where luna = $1 and anul = $2",
              {dm().lunaCurenta, dm().anulCurent});
    auto* ui = form->ui();
    runModal(*form, [&] {
        EXPECT_EQ(ui->jclb->count(), 3);
        EXPECT_EQ(ticks(), (std::vector<bool>{true, true, true}));
        EXPECT_EQ(ui->nr_mediu->text(), "12.5");
        EXPECT_EQ(ui->debit_fambp->text(), "40");
        EXPECT_FALSE(ui->JvXPButton9->isEnabled()) << "no computation yet";
        for (QPushButton* later : {ui->JvXPButton7, ui->JvXPButton5, ui->JvXPButton1})
            EXPECT_FALSE(later->isEnabled()) << later->objectName().toStdString();
        screenshot(*form, "TfViramente");

        ui->rg2->click();   // collaborators
        EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false}));
        ui->rg1->click();   // employees unticks the collaborators again
        EXPECT_EQ(ticks(), (std::vector<bool>{true, false, true}));
        ui->rg3->click();   // a work point changes nothing until its sections are chosen
        EXPECT_EQ(ticks(), (std::vector<bool>{true, false, true}));
        EXPECT_TRUE(ui->DBLookupComboBox1->isEnabled());
        EXPECT_FALSE(ui->DBLookupComboBox2->isEnabled());
        ui->DBLookupComboBox1->setCurrentIndex(ui->DBLookupComboBox1->findText("PUNCT NORD"));
        ui->JvXPButton4->click();
        EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(form->tickedSections(), (std::vector<long long>{pay.sections[2]}));
        ui->rg0->click();
        EXPECT_EQ(ticks(), (std::vector<bool>{true, true, true}));
        EXPECT_FALSE(ui->DBLookupComboBox1->isEnabled());

        // The keypad's - and * on the list.
        ui->jclb->setFocus();
        rr::test::key(Qt::Key_Minus, "-", Qt::KeypadModifier);
        EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false}));
        rr::test::key(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
        EXPECT_EQ(ticks(), (std::vector<bool>{true, true, true}));
        rr::test::key(Qt::Key_Escape);
    });
}

TEST_F(ViramenteWindow, MonthValuesAreStoredWhenTheirEditsAreLeft)
{
    auto* ui = form->ui();
    runModal(*form, [&] {
        ui->nr_mediu->setFocus();
        ui->nr_mediu->setText("57,25");
        ui->debit_fambp->setFocus();
        EXPECT_EQ(stored("nr_mediu"), "57.25");
        ui->debit_fambp->setText("douazeci");
        ui->nr_mediu->setFocus();
        EXPECT_EQ(lastText(), TfViramente::kNotNumeric);
        EXPECT_EQ(stored("debit_fambp"), "0");
        EXPECT_EQ(ui->debit_fambp->text(), "0");
        rr::test::key(Qt::Key_Escape);
    });
    // A visitor reads the values and cannot change them.
    Visitor visitor(dm());
    runModal(*form, [&] {
        EXPECT_TRUE(ui->nr_mediu->isReadOnly());
        rr::test::key(Qt::Key_Escape);
    });
}

TEST_F(ViramenteWindow, TheOutputsComputeTheTickedSectionsAndGoToThePreview)
{
    auto* ui = form->ui();
    runModal(*form, [&] {
        // Nothing ticked: told, nothing computed, no list.
        ui->jclb->setFocus();
        rr::test::key(Qt::Key_Minus, "-", Qt::KeypadModifier);
        ui->j1->click();
        EXPECT_EQ(lastText(), "Selectati cel putin o sectie !");
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(ui->JvXPButton9->isEnabled());

        // Enter on the list prints the list of the ticked sections.
        ui->jclb->item(0)->setCheckState(Qt::Checked);
        ui->jclb->setFocus();
        rr::test::key(Qt::Key_Return);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.back(), dm().anulCurent > 2017 ? "qrViramenteNoi" : "qrViramente");
        ASSERT_TRUE(form->lastResult().has_value());
        EXPECT_EQ(form->lastResult()->sections, (std::vector<long long>{pay.sections[0]}));
        EXPECT_TRUE(ui->JvXPButton9->isEnabled());

        ui->JvXPButton6->click();
        EXPECT_EQ(shown.back(), "qrReducerileDovar");
        rr::test::key(Qt::Key_Escape);
    });
    // The list of raised bases is the last computation's: disabled again at the next opening.
    runModal(*form, [&] {
        EXPECT_FALSE(ui->JvXPButton9->isEnabled());
        rr::test::key(Qt::Key_Escape);
    });
}

TEST_F(ViramenteWindow, TheAverageStaffIsComputedStoredAndListedOnRequest)
{
    auto* ui = form->ui();
    dialogs.answer({true});
    runModal(*form, [&] {
        ui->JvXPButton3->click();
        EXPECT_EQ(lastText(), TfViramente::kAverageQuestion);
        EXPECT_EQ(shown.back(), "qrCalculNumarMediu");
        const auto stored = rr::Decimal::parse(this->stored("nr_mediu"));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*ParseTypedNumber(ui->nr_mediu->text().toStdString()), *stored);
        rr::test::key(Qt::Key_Escape);
    });
    // A visitor is refused the computation, which stores the figure.
    const std::size_t before = shown.size();
    {
        Visitor visitor(dm());
        runModal(*form, [&] {
            ui->JvXPButton3->click();
            EXPECT_EQ(lastText(), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
            rr::test::key(Qt::Key_Escape);
        });
    }
    EXPECT_EQ(shown.size(), before);
}

TEST_F(ViramenteWindow, TheCumulationFileGoesToTheChosenFolder)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("viramente-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The template as the build installs it, next to the program in data/.
    const std::filesystem::path templ = std::filesystem::path(co().folder()) / "data" / "viramente.dbf";
    std::filesystem::create_directories(templ.parent_path());
    std::filesystem::copy_file(std::filesystem::path(RIRADUR_BINARY_DIR) / "dist" / "data" / "viramente.dbf", templ,
                               std::filesystem::copy_options::overwrite_existing);
    int asked = 0;
    form->askFolder = [&]() -> std::optional<std::string> {
        ++asked;
        return asked == 1 ? std::nullopt : std::optional<std::string>(folder.string());
    };
    auto* ui = form->ui();
    runModal(*form, [&] {
        ui->JvXPButton2->click();   // the folder refused: nothing saved
        EXPECT_FALSE(std::filesystem::exists(folder / "viramente.dbf"));
        ui->JvXPButton2->click();
        EXPECT_TRUE(std::filesystem::exists(folder / "viramente.dbf"));
        EXPECT_EQ(lastText(), "Salvare incheiata cu succes!");
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_EQ(asked, 2);
    std::filesystem::remove_all(folder);
}

// "Lista viramente" of the pay-run menu opens the form, whose "Afiseaza lista viramente" shows
// the list in the program's preview (its rows are written as it is laid out) for a payroll clerk;
// its CAM is 2.25 % of the month's CAM base (the gross, with the incentives that bear CAM, and the
// gross of the month's other sums).
TEST_F(ViramenteWindow, TheListOpensFromThePayRunMenuForAPayrollClerk)
{
    co().exec("delete from :schema.retineri");
    std::string gross = "(select coalesce(sum(suma), 0) from :schema.stat_alte_sume($1, $2, -1, -1, 0))";
    for (long long s : pay.sections)
        gross += " + (select coalesce(sum(baza_cam), 0) from :schema.calcul_stat(" + std::to_string(s) + ", $1, $2, 0, 0))";
    const std::string expectedCam =
        co().scalar("select :schema.rotunjire_lei((" + gross + ") * 0.0225)::bigint::text", {dm().lunaCurenta, dm().anulCurent});
    ASSERT_NE(expectedCam, "0");

    rr::payroll::PayRun run(dm(), co().modules().extra_dm(), &co().modules().dmFluturas());
    rr::payroll::TfLichidare menu(dm(), run, {});
    PutBehindPayRunMenu(*form, menu);
    rr::preview::TfVeskoPreview preview;
    std::string cam, base;
    bool previewShown = false;
    form->preview = [&](rr::preview::Report& report) {
        QTimer::singleShot(0, &preview, [&] {
            rr::test::settle();
            // Shown and laid out, not closed at once for want of rows.
            previewShown = preview.isVisible() && report.prepared() != nullptr && report.pageCount() > 0;
            cam = report.label("q13").text;
            base = report.label("q12").text;
            screenshot(preview, "TfVeskoPreview-viramente");
            preview.done(0);
        });
        rr::preview::PreviewReport(preview, report);
    };
    rr::test::showInFront(menu);
    QTimer::singleShot(0, form.get(), [&] {
        rr::test::settle();
        screenshot(*form, "TfViramente");
        form->ui()->j1->click();
        form->reject();
    });
    emit menu.button("8")->clicked();
    menu.close();
    EXPECT_TRUE(previewShown) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(cam, expectedCam);
    EXPECT_NE(base, "");
}

TEST(ViramenteWiring, TheFormIsCreatedAfterThePayRunMenu)
{
    RegisterContributionsForms();
    EXPECT_TRUE(rr::IsRegistered("TfViramente"));
    int form = 0;
    for (const auto& entry : rr::RegisteredForms())
        if (entry.className == "TfViramente") form = entry.order;
    EXPECT_GT(form, 4450) << "after TfLichidare, whose button 8 it takes";
}

} // namespace
