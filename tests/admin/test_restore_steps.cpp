// The restore as the menu runs it: the three questions, the backup-password prompt and the
// messages around the restore, on the real server.
#include "admin/BackupStamp.h"
#include "admin/CompanyRestoreSteps.h"
#include "admin/TfParolaBaza.h"
#include "controls/Bzip2Stream.h"
#include "support/WindowTesting.h"
#include "ui_TfParolaBaza.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// The window as a user of it works: a program administrator.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::Administrator);

using rr::admin::RestoreOutcome;

namespace {

const char* kQ1 = "Sunteti sigur/a ca doriti sa restaurati baza de date selectata?";
const char* kQ2 = "Apasati NO pentru a continua!!!";
const char* kQ3 = "Sunteti sigur/a ca doriti sa continuati restaurarea?";

class RestoreStepsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        co().exec("insert into :schema.sectii (id, denumire) values (1, 'INAINTE')");
    }

    // An old ".sal" backup of two sections, protected by `stamp` when it is not empty.
    std::string writeBackup(const std::string& stamp)
    {
        const std::string text =
            "--salarii0009\r\n"
            "update scheme_salarii set numefirma ='RESTAURATA', luna = '7', anul = '2021', gdpr = '" + stamp +
            "' where id = \r\n--\r\n--versiune=10000\r\n--gdpr=" + stamp +
            "\r\n"
            "SET search_path = salarii0009, pg_catalog;\r\n"
            "INSERT INTO sectii (id, denumire) VALUES (1, 'UNU ?');\r\n"
            "INSERT INTO salarii0009.sectii (id, denumire) VALUES (2, 'DOI');\r\n"
            "--\r\n-- PostgreSQL database dump complete\r\n--\r\n";
        QByteArray raw(text.data(), static_cast<qsizetype>(text.size()));
        QBuffer src(&raw);
        src.open(QIODevice::ReadOnly);
        const QString file = folder.filePath("copie.sal");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rr::controls::bzip2Compress(src, out);
        return file.toStdString();
    }

    rr::admin::RestoreSteps steps(const std::string& archive)
    {
        rr::admin::RestoreSteps s = rr::admin::DefaultRestoreSteps();
        s.chooseArchive = [archive](QWidget*) { return std::optional<std::string>(archive); };
        s.options.tempFolder = work.path().toStdString();
        return s;
    }

    std::string sections() { return co().scalar("select string_agg(denumire, '|' order by id) from :schema.sectii"); }

    QTemporaryDir folder, work;
};

TEST_F(RestoreStepsTest, TheThreeQuestionsMustBeAnsweredYesNoYes)
{
    const std::string archive = writeBackup("");
    struct Case {
        std::vector<bool> answers;
        std::size_t asked;
        bool restored;
    };
    const std::vector<Case> cases = {
        {{false}, 1, false},
        {{true, true}, 2, false},
        {{true, false, false}, 3, false},
        {{true, false, true}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        for (bool a : c.answers) dialogs.answer({a});
        const std::size_t before = dialogs.texts().size();
        const auto r = rr::admin::VeskoButton11Click(nullptr, co().modules(), steps(archive));
        EXPECT_EQ(r.outcome, c.restored ? RestoreOutcome::Restored : RestoreOutcome::Declined) << r.message;
        const std::vector<std::string> texts = dialogs.texts();
        ASSERT_EQ(texts.size() - before, c.asked);
        const std::vector<std::string> expected = {kQ1, kQ2, kQ3};
        for (std::size_t i = 0; i < c.asked; ++i) EXPECT_EQ(texts[before + i], expected[i]);
        EXPECT_EQ(sections(), c.restored ? "UNU ?|DOI" : "INAINTE");
        EXPECT_TRUE(dialogs.allAnswered());
    }
    EXPECT_EQ(dm().lunaCurenta, 7);
    EXPECT_EQ(dm().anulCurent, 2021);
    EXPECT_EQ(co().scalar("select numefirma from public.scheme_salarii where id = " + dm().idFirma), "RESTAURATA");
}

TEST_F(RestoreStepsTest, AProtectedBackupAsksItsPasswordInThePrompt)
{
    const std::string stamp = rr::admin::oldFormBackupStamp("cheia mea").value();
    const std::string archive = writeBackup(stamp);
    struct Case {
        const char* typed;   // nullptr: "Renunta"
        bool restored;
    };
    for (const Case c : {Case{nullptr, false}, Case{"alta cheie", false}, Case{"cheia mea", true}}) {
        SCOPED_TRACE(c.typed ? c.typed : "renunta");
        co().exec("update public.scheme_salarii set gdpr = null where id = " + dm().idFirma);
        dialogs.answer({true, false, true});
        // The prompt is answered as soon as it is up.
        bool prompted = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* prompt = qobject_cast<rr::admin::TfParolaBaza*>(QApplication::activeModalWidget());
            if (!prompt || !prompt->isVisible()) return;
            poll.stop();
            prompted = true;
            rr::test::settle();
            rr::test::screenshot(*prompt, "restore_password_prompt");
            if (!c.typed) {
                prompt->ui()->JvXPButton1->click();
                return;
            }
            prompt->ui()->pass->setText(QString::fromUtf8(c.typed));
            prompt->ui()->JvXPButton2->click();
        });
        poll.start();
        const std::size_t before = dialogs.texts().size();
        const auto r = rr::admin::VeskoButton11Click(nullptr, co().modules(), steps(archive));
        EXPECT_TRUE(prompted);
        EXPECT_EQ(r.outcome, c.restored ? RestoreOutcome::Restored : RestoreOutcome::WrongPassword) << r.message;
        const std::vector<std::string> texts = dialogs.texts();
        if (c.restored) {
            EXPECT_EQ(texts.size() - before, 3u);
        } else {
            ASSERT_EQ(texts.size() - before, 4u);
            EXPECT_EQ(texts.back(), "Parola bazei de date incorecta!\nNu se pot restaura datele !");
        }
        EXPECT_EQ(sections(), c.restored ? "UNU ?|DOI" : "INAINTE");
        EXPECT_TRUE(QDir(work.path()).isEmpty());
    }
}

TEST_F(RestoreStepsTest, AUserWithoutTheAdministrationRightIsRefused)
{
    dm().administrare = false;
    const auto r = rr::admin::VeskoButton11Click(nullptr, co().modules(), steps(writeBackup("")));
    dm().administrare = true;
    EXPECT_EQ(r.outcome, RestoreOutcome::NoRights);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    EXPECT_EQ(sections(), "INAINTE");
}

} // namespace
