// The column chooser of the database export, offscreen as a payroll clerk: export.ini read
// back by python3's configparser after each closing (a title without a value, an untitled key,
// "true" and "2", the keypad's * and -, Enter on a selected line, no file at all), and the
// shipped template: every name a column of the export's rows, a title for every entry the
// company-open check asks for.

#include "support/WindowTesting.h"

#include "data/Settings.h"
#include "data/Tdm.h"
#include "exchange/ExportChoice.h"
#include "exchange/TextExports.h"
#include "exchange/Tfselcampuri.h"

#include <QCheckBox>
#include <QListWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace rr::exchange;
namespace fs = std::filesystem;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// Section Valori of the file as python3's configparser reads it: "key=value" lines in order.
std::string Valori(const std::string& path)
{
    const std::string cmd = "/usr/bin/python3 -c \"import configparser,sys\n"
                            "c = configparser.ConfigParser(interpolation=None)\n"
                            "c.optionxform = str\n"
                            "c.read(sys.argv[1], encoding='cp1250')\n"
                            "print(' '.join(k + '=' + v for k, v in c['Valori'].items()))\" '" + path + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

class ExportChooserTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_FALSE(co().role().empty());
        local = co().folder() + "/export.ini";
        fs::remove(local);
        fs::remove_all(co().folder() + "/data");
    }
    void TearDown() override
    {
        fs::remove(local);
        fs::remove_all(co().folder() + "/data");
        CompanyWindowTest::TearDown();
    }
    QListWidget* list(Tfselcampuri& w) { return w.findChild<QListWidget*>("jclb"); }
    std::string local;
};

TEST_F(ExportChooserTest, TheTicksAndOptionsAreSavedAtEveryClosing)
{
    std::ofstream(local, std::ios::binary)
        << "[Configurari]\r\nc1=marca\r\nc2=nume\r\nc3=cnp\r\nc4=functia\r\nc5=salnet\r\n"
           "[Denumiri]\r\nc1=Marca\r\nc3=CNP\r\nc4=Functia\r\nc5=Net\r\n"
           "[Valori]\r\nc2=1\r\nc3=true\r\nc4=2\r\nc5=1\r\nsporuri=1\r\n";
    Tfselcampuri w(dm());
    int result = rr::test::runModal(w, [&] {
        QListWidget* l = list(w);
        ASSERT_EQ(l->count(), 4);   // c2 has no title
        EXPECT_EQ(l->item(0)->text(), "Marca");
        EXPECT_EQ(l->item(0)->checkState(), Qt::Unchecked);   // a title without a value
        EXPECT_EQ(l->item(1)->checkState(), Qt::Unchecked);   // "true"
        EXPECT_EQ(l->item(2)->checkState(), Qt::Unchecked);   // "2"
        EXPECT_EQ(l->item(3)->checkState(), Qt::Checked);
        EXPECT_TRUE(w.findChild<QCheckBox*>("CheckBox2")->isChecked());
        EXPECT_FALSE(w.findChild<QCheckBox*>("CheckBox1")->isChecked());
        w.findChild<QCheckBox*>("CheckBox4")->setChecked(true);
        l->setFocus();
        rr::test::screenshot(w, "tfselcampuri");
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // saved although cancelled; c2 left alone
    EXPECT_EQ(Valori(local), "c2=1 c3=0 c4=0 c5=1 sporuri=1 c1=0 plecati=0 retineri=0 cont=1 centru=0");

    result = rr::test::runModal(w, [&] {
        list(w)->setFocus();
        rr::test::key(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(list(w)->item(i)->checkState(), Qt::Checked);
        rr::test::key(Qt::Key_Minus, "-", Qt::KeypadModifier);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(list(w)->item(i)->checkState(), Qt::Unchecked);
        rr::test::key(Qt::Key_Return);   // nothing selected: nothing happens
        EXPECT_TRUE(w.isVisible());
        list(w)->setCurrentRow(2);
        rr::test::key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Valori(local), "c2=1 c3=0 c4=1 c5=0 sporuri=1 c1=0 plecati=0 retineri=0 cont=1 centru=0");
    const auto choice = ReadExportChoice(ExportIniPath(co().folder()));
    ASSERT_EQ(choice.entries.size(), 2u);   // c2 (no title, exported with an empty heading) and c4
    EXPECT_EQ(choice.entries[1].name, "functia");
    EXPECT_TRUE(choice.sporuri && choice.cont && !choice.plecati);
}

TEST_F(ExportChooserTest, WithNoFileAtAllOnlyTheFiveOptionsAreWrittenInTheInstallationFolder)
{
    Tfselcampuri w(dm());
    rr::test::runModal(w, [&] {
        EXPECT_EQ(list(w)->count(), 0);
        w.accept();
    });
    ASSERT_TRUE(fs::exists(local));
    EXPECT_EQ(Valori(local), "plecati=0 sporuri=0 retineri=0 cont=0 centru=0");
    EXPECT_FALSE(fs::exists(co().folder() + "/data"));
}

TEST_F(ExportChooserTest, TheShippedTemplateIsCopiedNeverWrittenAndEveryNameIsExportable)
{
    fs::create_directories(co().folder() + "/data");
    const std::string model = co().folder() + "/data/export.ini";
    fs::copy_file(std::string(RIRADUR_SOURCE_DIR) + "/dist/data/export.ini", model);
    // The company-open check finds every title it asks for in the copy it makes.
    dm().LoadCompanySettings();
    for (const std::string& text : dialogs.texts()) EXPECT_EQ(text.find("Au fost introduse campuri noi"), std::string::npos);
    ASSERT_TRUE(fs::exists(local));
    fs::remove(local);
    std::ifstream in(model, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Tfselcampuri w(dm());
    rr::test::runModal(w, [&] {
        EXPECT_EQ(list(w)->count(), 260 - 16);
        list(w)->setFocus();
        rr::test::key(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
        for (auto* box : w.findChildren<QCheckBox*>()) box->setChecked(true);
        w.accept();
    });
    std::ifstream again(model, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);

    // The company-open check's entries have titles; the others none.
    rr::data::IniFile ini(local);
    const int untitled[] = {139, 170, 173, 181, 182, 187, 190, 191, 215, 217, 219, 222, 233, 247, 248, 249};
    for (int n = 1; n <= 260; ++n) {
        const bool none = std::find(std::begin(untitled), std::end(untitled), n) != std::end(untitled);
        EXPECT_EQ(ini.readString("Denumiri", "c" + std::to_string(n), "").empty(), none) << n;
    }
    // Every name is a column of the section queries (or a key of myjson): the whole choice
    // exports, the passive sections too.
    co().addEmployees(co().addSection("SECTIA T"), 2);
    co().addEmployees(co().addSection("PASIVI T", 0), 1);
    const auto choice = ReadExportChoice(local);
    size_t named = 0;
    for (int n = 1; n <= 260; ++n) named += ini.readString("Configurari", "c" + std::to_string(n), "").empty() ? 0 : 1;
    EXPECT_EQ(choice.entries.size(), named);
    EXPECT_GT(named, 150u);
    std::vector<std::string> lines;
    ASSERT_NO_THROW(lines = DatabaseExportLines(dm(), choice));
    ASSERT_EQ(lines.size(), 4u);
    const auto fields = [](const std::string& l) { return std::count(l.begin(), l.end(), ';'); };
    for (const std::string& l : lines) EXPECT_EQ(fields(l), fields(lines[0])) << l;
}

} // namespace
