// The contributions list of one note type, as a payroll clerk: "Afiseaza viramente pe
// proiecte/note" of the contributions form behind the pay-run menu, the note type chosen in
// "Selecteaza proiect", the list printed to PDF and read back with pdftotext: "Proiect: " and
// the name, the engine's figures of the share-scaled pay lines, no card lines and no
// deductions; a note type with no person owes 0; a failed computation is told; a 2017 and a
// 2018 month in their layouts.

#include "contributions/ContributionsForms.h"
#include "contributions/ContributionsList.h"
#include "contributions/NoteTypeList.h"
#include "contributions/TfViramente.h"
#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "payroll/PayRun.h"
#include "payroll/TfLichidare.h"
#include "payroll/TfSelProiect.h"
#include "preview/Report.h"
#include "preview/ReportRenderer.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "ui_TfViramente.h"

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rr::contributions;
using rr::Decimal;
namespace fs = std::filesystem;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

fs::path OutputFolder()
{
    const char* shots = std::getenv("RIRADUR_SCREENSHOTS");
    fs::path dir = shots && *shots ? fs::path(shots) : fs::current_path() / "screenshots";
    fs::create_directories(dir);
    return dir;
}

// The last word of the first line holding the caption.
std::string LastWordAfter(const std::string& text, const std::string& caption)
{
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);)
        if (l.find(caption) != std::string::npos) {
            std::stringstream w(l);
            std::string last;
            for (std::string x; w >> x;) last = x;
            return last;
        }
    return {};
}

struct Printed {
    bool shown = false;
    std::string text, name;
};

class NoteTypeList : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        std::ofstream(fs::path(dm().installationFolder) / "app.ini") << rr::test::kDefaultAppIni;
        pay = co().addPayCompany({.sections = 2, .perSection = 3});
        co().exec("delete from :schema.note; delete from :schema.persoane_note");
        a = NoteType("P1", "Proiect A");
        b = NoteType("P2", "Proiect B");
        c = NoteType("P3", "Fara persoane");
        for (long long p : {pay.people[0], pay.people[4]}) {
            Share(p, a, 60);
            Share(p, b, 40);
        }
        dm().tNoteTavrel.close();
        dm().tNoteTavrel.open();
    }
    long long NoteType(const std::string& cod, const std::string& denumire)
    {
        return std::stoll(co().scalar("insert into :schema.note (cod, denumire) values ($1, $2) returning id", {cod, denumire}));
    }
    void Share(long long idpers, long long idnota, int procent)
    {
        co().scalar("insert into :schema.persoane_note (idpers, idnota, procent, baza) values ($1, $2, $3, false) returning id",
                    {idpers, idnota, procent});
    }
    std::function<void(rr::preview::Report&)> ToPdf(Printed& out, const std::string& name)
    {
        return [&out, name](rr::preview::Report& report) {
            const fs::path pdf = OutputFolder() / (name + ".pdf");
            report.prepare();
            report.writePdf(pdf.string());
            if (const auto* prepared = report.prepared()) {
                QImage image(int(report.page().width() * 3), int(report.page().height() * 3), QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                rr::preview::renderPage(painter, *prepared, 0, 3);
                painter.end();
                image.save(QString::fromStdString((OutputFolder() / (name + ".png")).string()));
            }
            out.shown = true;
            out.text = rr::test::pdfText(pdf);
            out.name = report.name();
        };
    }
    // The list of the note type through the form behind the pay-run menu and the picker.
    Printed ThroughTheForm(long long note, const std::string& pdfName)
    {
        TfViramente form(dm(), co().modules().extra_dm());
        rr::payroll::PayRun run(dm(), co().modules().extra_dm(), &co().modules().dmFluturas());
        rr::payroll::TfLichidare menu(dm(), run, {});
        PutBehindPayRunMenu(form, menu);
        rr::payroll::TfSelProiect picker(dm());
        form.pickNoteType = [&picker]() -> std::optional<TfViramente::NoteType> {
            if (picker.exec() != QDialog::Accepted) return std::nullopt;
            return TfViramente::NoteType{picker.chosenId(), picker.chosenName()};
        };
        Printed p;
        form.preview = ToPdf(p, pdfName);
        rr::test::showInFront(menu);
        QTimer::singleShot(0, &form, [&] {
            rr::test::settle();
            EXPECT_TRUE(form.ui()->JvXPButton7->isEnabled());
            rr::test::whenShown<rr::payroll::TfSelProiect>([&](rr::payroll::TfSelProiect& shown) {
                EXPECT_EQ(shown.windowTitle(), "Selecteaza proiect");
                rr::test::screenshot(shown, "sel_proiect_viramente");
                ASSERT_TRUE(dm().tNoteTavrel.locate("id", {note}));
                rr::test::key(Qt::Key_Return);
            });
            form.ui()->JvXPButton7->click();
            form.reject();
        });
        emit menu.button("8")->clicked();
        menu.close();
        return p;
    }
    rr::test::PayCompany pay;
    long long a = 0, b = 0, c = 0;
};

TEST_F(NoteTypeList, TheListOfANoteTypeHasTheEnginesFiguresOfItsScaledRows)
{
    const Printed p = ThroughTheForm(a, "viramente-proiect-a");
    ASSERT_TRUE(p.shown) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(p.name, dm().anulCurent > 2017 ? "qrViramenteNoi" : "qrViramente");
    EXPECT_NE(p.text.find("Proiect: Proiect A"), std::string::npos) << p.text;
    EXPECT_EQ(p.text.find("Virat pe card:"), std::string::npos) << "no card lines";
    // The engine's figures of the share-scaled rows.
    const MonthRates rates = ReadMonthRates(dm(), dm().lunaCurenta, dm().anulCurent);
    ContributionResult engine = ComputeNoteType(dm(), a, rates);
    engine.conventions = ReadConventionTotals(dm(), rates.luna, rates.anul);
    const auto labels = ListLabels(engine, dm().numeLuni[std::size_t(dm().lunaCurenta)]);
    EXPECT_EQ(LastWordAfter(p.text, "TOTAL GENERAL"), labels.at("TGENERAL")) << "no deductions: the general total is the list's";
    EXPECT_EQ(LastWordAfter(p.text, "TOTAL RETINERI"), "0");
    EXPECT_NE(labels.at("q81"), "0");
    // The gross of the list is the gross of the share-scaled rows of the server.
    const std::string brut = co().scalar("select sum(salbrut)::numeric(20,0)::text from :schema.calcul_stat_procent($1, $2, $3)",
                                         {a, dm().lunaCurenta, dm().anulCurent});
    EXPECT_EQ(WholeText(engine.bases.totalBrut), brut);
    const std::string full = co().scalar("select sum(salbrut)::numeric(20,0)::text from :schema.calcul_stat(0, $1, $2, 0, 0, 1) "
                                         "where idpers in ($3, $4)",
                                         {dm().lunaCurenta, dm().anulCurent, pay.people[0], pay.people[4]});
    EXPECT_LE(std::abs(std::stoll(brut) * 10 - std::stoll(full) * 6), 20) << brut << " of " << full;
    EXPECT_NE(p.text.find(WholeText(engine.bases.totalBrut)), std::string::npos);
    // B is the other 40 %.
    const ContributionResult rb = ComputeNoteTypeList(dm(), b);
    EXPECT_LE(std::abs((std::stoll(WholeText(rb.bases.totalBrut)) + std::stoll(brut)) - std::stoll(full)), 2);
}

TEST_F(NoteTypeList, ANoteTypeWithNoPersonOwesNothing)
{
    const Printed p = ThroughTheForm(c, "viramente-proiect-fara");
    ASSERT_TRUE(p.shown);
    EXPECT_NE(p.text.find("Proiect: Fara persoane"), std::string::npos);
    const ContributionResult r = ComputeNoteTypeList(dm(), c);
    const auto labels = ListLabels(r, "x");
    EXPECT_EQ(labels.at("q81"), "0");
    EXPECT_EQ(WholeText(r.bases.totalBrut), "0");
    EXPECT_EQ(r.bases.nrSalariati, 0);
    // The conventions of the company still count: the general total is theirs alone.
    EXPECT_EQ(LastWordAfter(p.text, "TOTAL GENERAL"), labels.at("TGENERAL"));
}

TEST_F(NoteTypeList, AFailedComputationIsTold)
{
    co().exec("alter function :schema.calcul_stat_procent(integer, integer, integer) rename to calcul_stat_procent_x");
    const Printed p = ThroughTheForm(a, "viramente-proiect-esuat");
    co().exec("alter function :schema.calcul_stat_procent_x(integer, integer, integer) rename to calcul_stat_procent");
    EXPECT_FALSE(p.shown);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0].rfind(kNoteTypeFailed, 0), 0u) << dialogs.texts()[0];
}

TEST_F(NoteTypeList, A2017And2018MonthPrintInTheirLayouts)
{
    auto& d = dm();
    const int luna = d.lunaCurenta, anul = d.anulCurent;
    for (int year : {2017, 2018}) {
        SCOPED_TRACE(year);
        const std::string y = std::to_string(year);
        co().exec("BEGIN; SET LOCAL riradur.istoric = 'on'; delete from :schema.parametri where luna = 5 and anul = " + y + "; "
                  "DO $$ DECLARE t text; cols text; BEGIN "
                  "FOREACH t IN ARRAY ARRAY['parametri','salarizare','persoaneretineri','persoanesporuri','conturilabanci'] LOOP "
                  "SELECT string_agg(quote_ident(column_name), ',') INTO cols FROM information_schema.columns "
                  "WHERE table_schema = '" + d.numeSchema + "' AND table_name = t AND column_name NOT IN ('id','luna','anul'); "
                  "EXECUTE format('insert into %I.%I (luna, anul, %s) select 5, " + y + ", %s from %I.%I where luna = " +
                  std::to_string(luna) + " and anul = " + std::to_string(anul) + "', '" + d.numeSchema +
                  "', t, cols, cols, '" + d.numeSchema + "', t); END LOOP; END $$; COMMIT;");
        d.lunaCurenta = 5;
        d.anulCurent = year;
        Printed p;
        bool shown = false;
        try {
            shown = ShowNoteTypeList(d, a, "Proiect A", ToPdf(p, "viramente-proiect-" + y));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        d.lunaCurenta = luna;
        d.anulCurent = anul;
        ASSERT_TRUE(shown);
        EXPECT_EQ(p.name, year == 2017 ? "qrViramente" : "qrViramenteNoi");
        EXPECT_NE(p.text.find("Mai - " + y), std::string::npos) << p.text;
        EXPECT_NE(p.text.find("Proiect: Proiect A"), std::string::npos);
        EXPECT_EQ(p.text.find("Contributie asiguratorie") == std::string::npos, year == 2017) << "CAM from 2018 only";
        EXPECT_EQ(p.text.find("Virat pe card:"), std::string::npos);
    }
}

} // namespace
