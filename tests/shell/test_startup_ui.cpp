// The windowed start-up, offscreen: login (or not), connection, the company monitor, a new
// company opened, the main window with its company and month. Dialogs answer through the
// dialog service's script; the forms are driven as a user would drive them.

#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/TfLogin.h"
#include "shell/ui/TfMain.h"
#include "shell/ui/TfMonitor.h"
#include "shell/ui/TfRetea.h"
#include "support/PreparedServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<rr::test::PreparedDatabase> database;
fs::path folder;

void writeSettings(int port, const std::string& pgHba)
{
    std::string xml;
    {
        std::ifstream in(fs::path(rr::test::binaryDir()) / "dist" / "salarii.xml");
        xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto set = [&](const std::string& element, const std::string& value) {
        const std::string key = "<" + element + " valoare=\"";
        auto at = xml.find(key);
        ASSERT_NE(at, std::string::npos) << element;
        auto end = xml.find('"', at + key.size());
        xml.replace(at + key.size(), end - at - key.size(), value);
    };
    set("gazda", "127.0.0.1");
    set("port", std::to_string(port));
    set("bazadedate", database->name());
    std::ofstream(folder / "salarii.xml") << xml;
    std::ofstream(folder / "app.ini") << "[Configurari]\r\npg_hba=" << pgHba << "\r\n";
}

// Runs the main window's start-up while `drive` answers the modal forms as they come.
bool runStartup(const std::function<void(QWidget*)>& drive)
{
    rr::Program& prg = rr::program();
    prg.installationFolder = folder.string();
    bool finished = false, open = false;
    auto* main = new rr::TfMain;
    prg.fMain = main;
    QObject::connect(main, &rr::TfMain::startupFinished, [&](bool ok) {
        finished = true;
        open = ok;
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) drive(modal);
    });
    poll.start(20);
    main->show();
    for (int i = 0; i < 3000 && !finished; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    poll.stop();
    return open;
}

} // namespace

class StartupUi : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = std::make_unique<rr::test::PreparedDatabase>("startup");
        folder = fs::temp_directory_path() / ("rr-startup-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::copy_file(fs::path(rr::test::binaryDir()) / "dist" / "update.xml", folder / "update.xml",
                      fs::copy_options::overwrite_existing);
        std::ofstream(folder / "trust.conf") << "# first line\nhost all all 127.0.0.1/32 trust\n";
        std::ofstream(folder / "notrust.conf") << "host all all 127.0.0.1/32 trust\n# local all all trust\n"
                                                  "host all all 127.0.0.1/32 scram-sha-256\n";
        rr::RegisterShellForms();
    }
    static void TearDownTestSuite()
    {
        database.reset();
        fs::remove_all(folder);
    }
    void TearDown() override
    {
        rr::Program& prg = rr::program();
        if (prg.modules) prg.dm().xmlSalarii.discardChanges();
        delete prg.fMain;   // owns the forms
        prg.fMain = nullptr;
        prg.modules.reset();
    }
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
};

TEST_F(StartupUi, TrustedServerSkipsTheLoginAndOpensANewCompany)
{
    writeSettings(rr::test::serverParams().port, (folder / "trust.conf").string());
    // The default-value section of the installation: a number reaches the new month, a text
    // that is not one leaves the routine's value.
    std::ofstream(folder / "app.ini", std::ios::app) << "[2008]\r\nNoapte=30\r\nOSD=multi\r\n";
    bool loginSeen = false;
    int step = 0;
    const bool open = runStartup([&](QWidget* modal) {
        if (modal->objectName() == "fLogin") {
            loginSeen = true;
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        auto* monitor = dynamic_cast<rr::TfMonitor*>(modal);
        if (!monitor || step > 1) return;
        if (step++ == 0) {
            dialogs.answer({true});   // "Doriti sa adaugati o firma noua?"
            monitor->j1Click();
        }
        monitor->j2Click();
    });
    ASSERT_TRUE(open) << ::testing::PrintToString(dialogs.texts());
    EXPECT_FALSE(loginSeen);
    rr::Program& prg = rr::program();
    EXPECT_EQ(prg.dm().numeSchema, "salarii0001");
    EXPECT_EQ(prg.fMain->Panel2->text().toStdString(), "Ianuarie 2021");
    // With RIRADUR_TEST_SCREENSHOTS naming a folder, the main window with its company is kept there.
    if (const QString shots = qEnvironmentVariable("RIRADUR_TEST_SCREENSHOTS"); !shots.isEmpty())
        prg.fMain->grab().save(shots + "/main_window.png");
    EXPECT_TRUE(prg.fMain->windowTitle().startsWith(QString("   Riradur v%1.%2").arg(rr::kVersionMajor).arg(rr::kVersionMinor)));
    ASSERT_TRUE(prg.dm().LocateCurrentParameters());
    // January 2021: 21 weekdays less New Year's Day, counted from the holiday calendar.
    EXPECT_EQ(prg.dm().tParametrii.field("zilelucratoare").asInteger(), 20);
    EXPECT_EQ(prg.dm().tParametrii.field("procentoranoapte").asString(), "30");
    EXPECT_EQ(prg.dm().tParametrii.field("procentoresd").asString(), "100");
    EXPECT_EQ(dialogs.shown().at(0).text, "Doriti sa adaugati o firma noua?");
    EXPECT_TRUE(prg.dm().administrare);
}

TEST_F(StartupUi, AnUntrustedServerAsksTheLoginAndAWrongPortOffersTheSettings)
{
    // Nothing listens on port 1: the connection fails, the question is asked, No ends it.
    writeSettings(1, (folder / "notrust.conf").string());
    int logins = 0;
    dialogs.answer({false});
    const bool open = runStartup([&](QWidget* modal) {
        if (auto* login = dynamic_cast<rr::TfLogin*>(modal)) {
            ++logins;
            EXPECT_EQ(login->nume()->text().toStdString(), "postgres") << "the remembered role";
            login->pass()->setText("secret");
            login->accept();
        }
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(rr::program().fMain->inchidere);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const std::string& q = dialogs.shown()[0].text;
    EXPECT_EQ(q.rfind("Conectarea la server-ul de baze de date\na esuat generand mesajul '", 0), 0u) << q;
    EXPECT_NE(q.find("'\nDoriti sa modificati setarile pentru server?"), std::string::npos) << q;
    // The password never reaches the settings document.
    EXPECT_EQ(rr::program().dm().xmlSalarii.root().find_node([](pugi::xml_node n) {
        return std::string(n.attribute("valoare").value()) == "secret";
    }), pugi::xml_node());
}

// A wrong password is said in the program's words and the login comes again; the server
// settings are not offered, as they cannot mend it. The right password then connects.
TEST_F(StartupUi, AWrongPasswordReturnsToTheLogin)
{
    const char* group = std::getenv("RIRADUR_TEST_PASSWORD_GROUP");
    if (!group) GTEST_SKIP() << "the test server has no group of roles that must give a password";
    const std::string role = "rr_startup_pw_" + std::to_string(::getpid());
    rr::data::Connection admin;
    admin.open(database->params());
    admin.exec("do $$ begin create role " + admin.quoteIdentifier(group) +
               " nologin; exception when duplicate_object or unique_violation then null; end $$");
    // a visitor: it may read the company list
    admin.exec("create role " + admin.quoteIdentifier(role) + " login password 'corecta' in role " +
               admin.quoteIdentifier(group) + ", varneltvizualizare");
    struct DropRole {
        rr::data::Connection& db;
        std::string role;
        ~DropRole() { try { db.exec("drop owned by " + db.quoteIdentifier(role) + "; drop role " + db.quoteIdentifier(role)); } catch (...) {} }
    } dropRole{admin, role};

    writeSettings(rr::test::serverParams().port, (folder / "notrust.conf").string());
    std::vector<std::string> passwords{"gresita", "corecta"};
    int logins = 0;
    bool monitorShown = false;
    const bool open = runStartup([&](QWidget* modal) {
        if (auto* login = dynamic_cast<rr::TfLogin*>(modal)) {
            if (logins >= int(passwords.size())) {
                login->reject();
                return;
            }
            login->nume()->setText(QString::fromStdString(role));
            login->pass()->setText(QString::fromStdString(passwords[logins++]));
            login->VeskoButton2Click();   // "OK": the name goes to the settings
        } else if (auto* monitor = dynamic_cast<rr::TfMonitor*>(modal)) {
            monitorShown = true;
            monitor->reject();
        }
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(logins, 2);
    EXPECT_TRUE(monitorShown) << "the right password connects";
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown()[0].text, rr::shell::kPasswordRefused);
    EXPECT_EQ(dialogs.shown()[0].caption, "ATENTIE!");
    for (const auto& shown : dialogs.shown())
        EXPECT_EQ(shown.text.find("Doriti sa modificati setarile"), std::string::npos) << shown.text;
    EXPECT_EQ(dialogs.unanswered(), 0);
}
