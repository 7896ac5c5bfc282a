// The checks before a declaration is written, through the declaration windows as a payroll
// clerk's own server role, offscreen, on one company with each case: a person without a code,
// a CNP failing its check digit, a foreign worker's NIF failing it, a 4 h contract paid 168 h, a
// leaver of 2013 still marked for a tax card, an empty month. The list "Verificare declaratie"
// names each; a refusal writes nothing (no file, the table ff untouched); after the codes are
// mended, the question answered yes writes the files, read back by independent readers (the
// tax-card file as text, the unemployment declaration with python3-dbfread, the declaration
// 112 and the return 205 with xmllint), the NIF holder in them; the leaver is filed only when
// ticked. The list is printed through the report engine and read back with pdftotext.

#include "declarations/DeclarationChecks.h"
#include "declarations/ui/TfVerificareDeclaratie.h"

#include "declarations/d112/ui/TfDeclUnica.h"
#include "declarations/d205/ui/TfDecl205.h"
#include "declarations/insurance/ui/TfSomaj.h"
#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "declarations/d112/D112Testing.h"
#include "support/DbfReadBack.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include "data/Tdm.h"
#include "preview/Report.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"

#include "ui_TfDeclUnica.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include <filesystem>
#include <set>

using namespace rr::declarations;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

constexpr const char* kValid = "1800101123450";      // POPESCU ION
constexpr const char* kBadDigit = "1800101123451";   // GRESIT CIFRA
constexpr const char* kForeign = "9876543210123";    // STRAIN NIF: its check digit would be 8
constexpr const char* kPartTime = "2800101123452";   // PARTIAL PATRU
constexpr const char* kLeaver = "1850505123457";     // PLECAT DOIMIITREISPREZECE

// One row of the list as the clerk sees it.
struct Row {
    std::string name, code, reason, treatment;
    bool tickable = false;
};

std::vector<Row> rowsOf(TfVerificareDeclaratie& w)
{
    std::vector<Row> out;
    QTableWidget* t = w.lista();
    for (int i = 0; i < t->rowCount(); ++i)
        out.push_back({t->item(i, 0)->text().toStdString(), t->item(i, 1)->text().toStdString(),
                       t->item(i, 2)->text().toStdString(), t->item(i, 3)->text().toStdString(),
                       bool(t->item(i, 0)->flags() & Qt::ItemIsUserCheckable)});
    return out;
}

const Row* find(const std::vector<Row>& rows, const std::string& name)
{
    for (const Row& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

std::string names(const std::vector<Row>& rows)
{
    std::string s;
    for (const Row& r : rows) s += r.name + " [" + r.treatment + "] " + r.reason + "\n";
    return s;
}

std::string readText(const fs::path& p) { return rr::test::d112::readFile(p.string()); }

// The values of an attribute of every element of a name, as xmllint reads them.
std::set<std::string> xpathValues(const fs::path& file, const std::string& element, const std::string& attribute)
{
    const std::string command = "xmllint --xpath \"//*[local-name()='" + element + "']/@" + attribute + "\" '" +
                                file.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    std::set<std::string> values;
    const std::string key = attribute + "=\"";
    for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
        const std::size_t from = at + key.size();
        values.insert(out.substr(from, out.find('"', from) - from));
    }
    return values;
}

class DeclarationCheckWindows : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_EQ(co().kind(), UserKind::PayrollClerk);
        reviewerGuard = std::make_unique<CheckReviewerGuard>(&reviewer);
        window.preview = [this](rr::preview::Report& r) {
            fs::create_directories("screenshots");
            const fs::path pdf = fs::current_path() / "screenshots" / "verificare_declaratie.pdf";
            r.writePdf(pdf.string());
            printed = pdfText(pdf);
        };
        install = fs::path(dm().installationFolder);
        rr::test::d112::copyTemplates(install);
        rr::test::d112::setMonth(co(), 5, 2021, 21, "caen = '6201', salminim = 2300, procentsomajangajator = 0.5");
        dm().setWorkingMonth(5, 2021);
        co().setupDb().execParams("update public.scheme_salarii set cui = '18547290', numefirma = 'ALFA COM', judet = 'Cluj', "
                                  "localitate = 'Dej', telefon = '', email = '' where id = $1",
                                  {dm().idFirma});
        co().exec("update :schema.casesanatate set sediu = false;"
                  "insert into :schema.casesanatate (denumire, abreviere, sediu) values ('CAS TEST', 'CAST', true);");
        section = co().addSection("A SECTIA");
        popescu = person("POPESCU", "ION", kValid, 8);
        noCode = person("FARA", "COD", "", 8);
        badDigit = person("GRESIT", "CIFRA", kBadDigit, 8);
        foreign = person("STRAIN", "NIF", kForeign, 8);
        partTime = person("PARTIAL", "PATRU", kPartTime, 4);
        leaver = person("PLECAT", "DOIMIITREISPREZECE", kLeaver, 8, "'2010-03-01'", "'2013-06-30'");
        // The pay lines of January to May 2021 (not the leaver's); the part-time contract paid
        // 168 h in May, 42 days of 4 h in a month of 21 working days.
        for (long long id : {popescu, noCode, badDigit, foreign, partTime})
            co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, venitnet, deducere, altededuceri, venitdebaza, "
                      "impozit, orelucrate) select " + std::to_string(id) + ", m, 2021, 3000, 2000, 0, 0, 1755, 176, " +
                      (id == partTime ? "case when m = 5 then 168 else 84 end" : "168") + " from generate_series(1, 5) m");
        out = install / "iesire";
        fs::remove_all(out);
        fs::create_directories(out);
        fs::create_directories("screenshots");
    }
    void TearDown() override
    {
        reviewerGuard.reset();
        co().exec("delete from :schema.casesanatate where abreviere = 'CAST';");
        CompanyWindowTest::TearDown();
    }

    long long person(const std::string& nume, const std::string& prenume, const std::string& cnp, int hours,
                     const std::string& hired = "'2019-01-01'", const std::string& left = "null")
    {
        return std::stoll(co().scalar(
            "insert into :schema.personal (nume, prenume, cnp, idsectie, sedepuneff, arefunctiedebaza, orepezi, orenormale, "
            "dataangajarii, dataplecarii, idcasaasigurari, idcompartiment, idformatie) values ('" + nume + "', '" + prenume +
            "', '" + cnp + "', " + std::to_string(section) + ", true, true, " + std::to_string(hours) + ", 8, " + hired + ", " +
            left + ", (select id from :schema.casesanatate where abreviere = 'CAST'), -1, -1) returning id"));
    }

    // The codes the state refuses mended by the personnel clerk.
    void mendCodes()
    {
        co().exec("update :schema.personal set cnp = '2900202123455' where id = " + std::to_string(noCode) + ";"
                  "update :schema.personal set cnp = '1750303123458' where id = " + std::to_string(badDigit) + ";");
    }

    // The list when it shows: its rows kept, the steps on it, then "Inchide".
    void onList(const std::function<void(TfVerificareDeclaratie&)>& steps = {})
    {
        whenShown<TfVerificareDeclaratie>([this, steps](TfVerificareDeclaratie& w) {
            ++listsShown;
            rows = rowsOf(w);
            caption = w.windowTitle().toStdString();
            if (steps) steps(w);
            screenshot(w, "verificare_declaratie");
            QTest::mouseClick(w.jbInchide(), Qt::LeftButton);
        });
    }

    void expectRefusedList()
    {
        ASSERT_NE(find(rows, "FARA COD"), nullptr) << names(rows);
        EXPECT_EQ(find(rows, "FARA COD")->treatment, "REFUZAT");
        ASSERT_NE(find(rows, "GRESIT CIFRA"), nullptr) << names(rows);
        EXPECT_EQ(find(rows, "GRESIT CIFRA")->treatment, "REFUZAT");
        EXPECT_EQ(find(rows, "GRESIT CIFRA")->code, kBadDigit);
        ASSERT_NE(find(rows, "STRAIN NIF"), nullptr) << names(rows);
        EXPECT_EQ(find(rows, "STRAIN NIF")->treatment, "INTREBARE");
        EXPECT_EQ(find(rows, "POPESCU ION"), nullptr) << names(rows);
        // the refusal told, no question asked
        EXPECT_EQ(dialogs.unanswered(), 0);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text, kRefusedText);
    }

    TfVerificareDeclaratie window;
    WindowCheckReviewer reviewer{window};
    std::unique_ptr<CheckReviewerGuard> reviewerGuard;
    fs::path install, out;
    long long section = 0, popescu = 0, noCode = 0, badDigit = 0, foreign = 0, partTime = 0, leaver = 0;
    std::vector<Row> rows;
    std::string caption, printed;
    int listsShown = 0;
    rr::reference::TfCereSectii sections{dm()};
    rr::reference::TfCereSalariat people{dm()};
};

bool isDecl(QWidget* w) { return qobject_cast<rr::declarations::d205::TfDecl205*>(w) != nullptr; }

} // namespace

TEST_F(DeclarationCheckWindows, TaxCardsRefusedThenFiledWithTheNifAndTheLeaverOnlyWhenTicked)
{
    using rr::declarations::taxcards::TfFiseFiscale;
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    int folders = 0;
    menu.askFolder = [&]() -> std::optional<std::string> {
        ++folders;
        return out.string();
    };
    const fs::path file = out / "210_2021_18547290.txt";
    // 1. The codes the state refuses: listed by name, nothing written.
    onList([&](TfVerificareDeclaratie& w) {
        QTest::mouseClick(w.jbTipareste(), Qt::LeftButton);   // the printed list
    });
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_4);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(listsShown, 1);
    expectRefusedList();
    EXPECT_NE(caption.find("Fise fiscale 2021"), std::string::npos) << caption;
    ASSERT_NE(find(rows, "PLECAT DOIMIITREISPREZECE"), nullptr) << names(rows);
    EXPECT_TRUE(find(rows, "PLECAT DOIMIITREISPREZECE")->tickable);
    EXPECT_EQ(find(rows, "PLECAT DOIMIITREISPREZECE")->treatment, "Nu se depune");
    EXPECT_EQ(folders, 0);
    EXPECT_EQ(co().count("ff"), 0);
    EXPECT_FALSE(fs::exists(file));
    for (const char* word : {"Verificare declaratie", "ALFA COM", "FARA COD", "GRESIT CIFRA", kBadDigit, "STRAIN NIF", kForeign,
                             "REFUZAT", "INTREBARE", "Nu se depune"})
        EXPECT_NE(printed.find(word), std::string::npos) << word << "\n" << printed;

    // 2. Mended: the NIF and the leaver asked; yes, the leaver left unticked: no card for him.
    mendCodes();
    dialogs.clear();
    dialogs.answer({true});
    onList();
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_4);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(listsShown, 2);
    EXPECT_EQ(rows.size(), 2u) << names(rows);
    ASSERT_NE(find(rows, "STRAIN NIF"), nullptr) << names(rows);
    ASSERT_NE(find(rows, "PLECAT DOIMIITREISPREZECE"), nullptr) << names(rows);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.texts().back(), "Salvare incheiata cu succes!") << ::testing::PrintToString(dialogs.texts());
    ASSERT_TRUE(fs::exists(file));
    std::string text = readText(file);
    EXPECT_NE(text.find(std::string(",") + kForeign + ","), std::string::npos) << "the NIF holder filed as his code stands";
    EXPECT_EQ(text.find(kLeaver), std::string::npos) << "the leaver left out";
    EXPECT_EQ(co().count("ff"), 1 + 5);   // the employer and five cards
    EXPECT_EQ(co().scalar("select count(*) from :schema.ff where cod = '" + std::string(kLeaver) + "'"), "0");

    // 3. The leaver ticked: his card filed too.
    dialogs.clear();
    dialogs.answer({true});
    onList([](TfVerificareDeclaratie& w) {
        for (int i = 0; i < w.lista()->rowCount(); ++i)
            if (w.lista()->item(i, 0)->text() == "PLECAT DOIMIITREISPREZECE") w.lista()->item(i, 0)->setCheckState(Qt::Checked);
    });
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_4);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    text = readText(file);
    EXPECT_NE(text.find(kLeaver), std::string::npos);
    EXPECT_NE(text.find(kForeign), std::string::npos);
    EXPECT_EQ(co().count("ff"), 1 + 6);

    // 4. No to the question: the last file and ff stay as they were.
    const std::string before = readText(file);
    dialogs.clear();
    dialogs.answer({false});
    onList();
    runModal(menu, [&] {
        QTest::keyClick(&menu, Qt::Key_4);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(readText(file), before);
    EXPECT_EQ(co().count("ff"), 1 + 6);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(DeclarationCheckWindows, UnemploymentDeclarationRefusedThenWrittenAndTheEmptyMonthAsked)
{
    using rr::declarations::insurance::TfSomaj;
    TfSomaj form(dm());
    form.templateFolder = (fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data").string();
    int folders = 0;
    form.askFolder = [&]() -> std::optional<std::string> {
        ++folders;
        return out.string();
    };
    auto save = [&] {
        runModal(form, [&] {
            form.JvXPButton3Click();
            QTest::keyClick(&form, Qt::Key_Escape);
        });
    };
    // 1. Refused: nothing written.
    onList();
    save();
    expectRefusedList();
    ASSERT_NE(find(rows, "PARTIAL PATRU"), nullptr) << names(rows);
    EXPECT_NE(find(rows, "PARTIAL PATRU")->reason.find("168 ore lucrate la 4 ore pe zi: 42 zile, peste cele 21 zile"),
              std::string::npos)
        << find(rows, "PARTIAL PATRU")->reason;
    EXPECT_EQ(find(rows, "PLECAT DOIMIITREISPREZECE"), nullptr) << "no yearly check in a month's declaration";
    EXPECT_EQ(folders, 0);
    EXPECT_TRUE(fs::is_empty(out));

    // 2. Mended, an employer without the month's CAEN code: asked, yes: the files with the NIF
    // holder.
    mendCodes();
    co().exec("update :schema.parametri set caen = '' where luna = 5 and anul = 2021;");
    dialogs.clear();
    dialogs.answer({true});
    onList();
    save();
    EXPECT_EQ(rows.size(), 3u) << names(rows);
    ASSERT_NE(find(rows, "Angajatorul ALFA COM"), nullptr) << names(rows);
    EXPECT_EQ(find(rows, "Angajatorul ALFA COM")->reason, "fara cod CAEN in parametrii lunii 5/2021");
    EXPECT_NE(find(rows, "STRAIN NIF"), nullptr) << names(rows);
    EXPECT_NE(find(rows, "PARTIAL PATRU"), nullptr) << names(rows);
    EXPECT_EQ(dialogs.texts().back(), "Salvare incheiata cu succes!") << ::testing::PrintToString(dialogs.texts());
    const DbfReadBack cap1 = ReadDbfFile(out / "cap1.dbf");
    std::set<std::string> codes;
    for (const auto& r : cap1.records) codes.insert(r.at("CNP"));
    EXPECT_TRUE(codes.count(kForeign)) << ::testing::PrintToString(codes);
    EXPECT_TRUE(codes.count("2900202123455")) << ::testing::PrintToString(codes);

    // 3. An empty month (June, its parameters and no pay line): asked; no leaves the files of May.
    rr::test::d112::setMonth(co(), 6, 2021, 22, "caen = '6201', salminim = 2300, procentsomajangajator = 0.5");
    dm().setWorkingMonth(6, 2021);
    const auto stamp = fs::last_write_time(out / "cap1.dbf");
    dialogs.clear();
    dialogs.answer({false});
    onList();
    save();
    ASSERT_EQ(rows.size(), 1u) << names(rows);
    EXPECT_EQ(rows[0].name, "Luna 6/2021");
    EXPECT_NE(rows[0].reason.find("nu are venituri"), std::string::npos);
    EXPECT_EQ(fs::last_write_time(out / "cap1.dbf"), stamp);
    EXPECT_TRUE(dialogs.allAnswered());
    // yes: written with no person
    dialogs.clear();
    dialogs.answer({true});
    onList();
    save();
    EXPECT_EQ(dialogs.texts().back(), "Salvare incheiata cu succes!") << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(ReadDbfFile(out / "cap1.dbf").records.size(), 0u);
}

TEST_F(DeclarationCheckWindows, Declaration112RefusedThenWrittenWithTheNifHolder)
{
    using namespace rr::declarations::d112;
    TfDeclUnica form(dm(), co().modules().extra_dm());
    form.askFolder = [this](const std::string&) -> std::optional<std::string> { return out.string(); };
    const fs::path file = out / "d112_18547290_2021_05.xml";
    auto generate = [&] {
        runModal(form, [&] {
            form.ui()->JvXPButton1->click();
            form.ui()->j4->click();
        });
    };
    // 1. Refused before the run: no file.
    onList();
    generate();
    expectRefusedList();
    ASSERT_NE(find(rows, "PARTIAL PATRU"), nullptr) << names(rows);
    EXPECT_NE(caption.find("Declaratia 112 5/2021"), std::string::npos) << caption;
    ASSERT_TRUE(form.lastRun());
    EXPECT_EQ(form.lastRun()->outcome, RunResult::Outcome::Refused);
    EXPECT_FALSE(fs::exists(file));

    // 2. Mended codes, yes: the file, the NIF holder's insured element in it.
    mendCodes();
    dialogs.clear();
    dialogs.answer({true});
    onList();
    generate();
    EXPECT_EQ(rows.size(), 2u) << names(rows);
    EXPECT_NE(find(rows, "STRAIN NIF"), nullptr) << names(rows);
    EXPECT_NE(find(rows, "PARTIAL PATRU"), nullptr) << names(rows);
    ASSERT_TRUE(form.lastRun());
    EXPECT_EQ(form.lastRun()->outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
    ASSERT_TRUE(fs::exists(file));
    const std::set<std::string> insured = xpathValues(file, "asigurat", "cnpAsig");
    EXPECT_TRUE(insured.count(kForeign)) << ::testing::PrintToString(insured);
    EXPECT_TRUE(insured.count("2900202123455")) << ::testing::PrintToString(insured);
    EXPECT_TRUE(insured.count(kPartTime)) << ::testing::PrintToString(insured);

    // 3. No to the question: the run cancelled, the file as it was.
    const std::string before = readText(file);
    dialogs.clear();
    dialogs.answer({false});
    onList();
    generate();
    EXPECT_EQ(form.lastRun()->outcome, RunResult::Outcome::Cancelled);
    EXPECT_EQ(readText(file), before);
}

TEST_F(DeclarationCheckWindows, Return205RefusedThenFiledWithTheNifHolder)
{
    using rr::declarations::taxcards::TfFiseFiscale;
    dm().setWorkingMonth(12, 2021);
    // The register's persons of the return: a foreign dividend holder, one without a code, one
    // with no payment in the year.
    auto registerPerson = [&](int tip, const char* nume, const char* prenume, const char* cnp) {
        return co().scalar("insert into :schema.dda (tip, nume, prenume, cnp, tip_plata) values (" + std::to_string(tip) + ", '" +
                           nume + "', '" + prenume + "', '" + cnp + "', 2) returning id");
    };
    auto pay = [&](const std::string& id) {
        co().exec("insert into :schema.sdda (idpers, luna, anul, venit, bazaimpozit, impozit) values (" + id +
                  ", 3, 2021, 1000, 1000, 50)");
    };
    pay(registerPerson(9, "STRAIN", "DIVIDEND", kForeign));
    const std::string noCodeDda = registerPerson(9, "DIVIDEND", "FARACOD", "");
    pay(noCodeDda);
    registerPerson(11, "DOBANDA", "NEPLATITA", kValid);
    pay(registerPerson(11, "DOBANDA", "PLATITA", kPartTime));
    fs::path folder = out / "d205";
    for (const auto& e : fs::directory_iterator(RIRADUR_SOURCE_DIR "/dist/data"))
        if (e.path().filename().string().rfind("decl205", 0) == 0)
            fs::copy_file(e.path(), install / "data" / e.path().filename(), fs::copy_options::overwrite_existing);
    rr::declarations::d205::TfDecl205 decl(dm(), co().modules().extra_dm());
    decl.askFolder = [&](const std::string&) -> std::optional<std::string> { return folder.string(); };
    TfFiseFiscale menu(dm(), co().modules().extra_dm(), {&sections, &people, nullptr});
    menu.decl205 = &decl;
    auto generate = [&] {
        auto t = whenModal(isDecl, [&](QWidget*) {
            decl.Edit1->setText("POPESCU");
            decl.Edit2->setText("ION");
            decl.Edit3->setText("DIRECTOR");
            QTest::mouseClick(decl.b1, Qt::LeftButton);
        });
        runModal(menu, [&] {
            QTest::keyClick(&menu, Qt::Key_9);
            QTest::keyClick(&menu, Qt::Key_Escape);
        });
    };
    const fs::path file = folder / "d205_18547290_2021.xml";
    // 1. Refused: no file.
    onList();
    generate();
    ASSERT_NE(find(rows, "DIVIDEND FARACOD"), nullptr) << names(rows);
    EXPECT_EQ(find(rows, "DIVIDEND FARACOD")->treatment, "REFUZAT");
    ASSERT_NE(find(rows, "STRAIN DIVIDEND"), nullptr) << names(rows);
    ASSERT_NE(find(rows, "DOBANDA NEPLATITA"), nullptr) << names(rows);
    EXPECT_TRUE(find(rows, "DOBANDA NEPLATITA")->tickable);
    EXPECT_EQ(dialogs.shown().empty() ? std::string() : dialogs.shown().back().text, kRefusedText);
    EXPECT_FALSE(fs::exists(file));

    // 2. Mended, yes: the return with the NIF holder, without the unpaid person (unticked).
    co().exec("update :schema.dda set cnp = '2900202123455' where id = " + noCodeDda + ";");
    dialogs.clear();
    dialogs.answer({true});
    onList();
    generate();
    ASSERT_TRUE(fs::exists(file)) << ::testing::PrintToString(dialogs.texts());
    const std::set<std::string> codes = xpathValues(file, "benef", "cifR");
    EXPECT_TRUE(codes.count(kForeign)) << ::testing::PrintToString(codes);
    EXPECT_TRUE(codes.count("2900202123455")) << ::testing::PrintToString(codes);
    EXPECT_TRUE(codes.count(kPartTime)) << ::testing::PrintToString(codes);
    EXPECT_FALSE(codes.count(kValid)) << "the person without income left out";
}
