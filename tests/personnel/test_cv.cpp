// The personal data of the employees and the "Personal" menu: every group of fields edited
// through the window and read back from the database, the issue date typed as day/month/year,
// a locality added from the lookup, single-person mode, the photo (stored as the same bytes,
// the size limit, a damaged stored photo, no temporary file left behind), the studies, the
// visitor refused; the menu's commands waiting for their windows and its F11.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/TfCV.h"
#include "personnel/TfEPersonal.h"
#include "reference/TfActualizareLocalitati.h"
#include "ground/Base64.h"
#include "ui_TfActualizareLocalitati.h"
#include "ui_TfCV.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using rr::personnel::TfCV;
using rr::personnel::TfEPersonal;
using rr::reference::TNav;
using rr::test::key;

namespace {

// A small JPEG picture, padded with zeros after its end to the size asked (when larger).
QByteArray jpeg(int padTo = 0)
{
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    if (padTo > bytes.size()) bytes.append(QByteArray(padTo - bytes.size(), '\0'));
    return bytes;
}

class CvTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The photo rule's temporary files go to a folder of this test only.
        oldTmp = qgetenv("TMPDIR");
        ASSERT_TRUE(tmp.isValid());
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        section = co().addSection("PRODUCTIE");
        ids = co().addEmployees(section, 2);
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        dm().tPersonal.locate("id", {ids[0]});
        cv = std::make_unique<TfCV>(dm());
    }
    void TearDown() override
    {
        cv.reset();
        if (dm().studii.isEditing()) dm().studii.cancel();
        if (dm().tPersonal.isEditing()) dm().tPersonal.cancel();
        dm().guest = false;
        qputenv("TMPDIR", oldTmp);
        CompanyWindowTest::TearDown();
    }
    // What the temporary folder holds.
    QStringList tempFiles() { return QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Types into a field as a user does (any characters).
    static void fill(QWidget* w, const QString& text)
    {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
        QTest::keyClicks(w, text);
        rr::test::settle();
    }
    std::string col(const std::string& column, long long id)
    {
        return co().scalar("select coalesce(" + column + "::text, '<null>') from :schema.personal where id = $1", {id});
    }
    void editPerson(long long id)
    {
        ASSERT_TRUE(dm().tPersonal.locate("id", {id}));
        cv->nav().PressButton(TNav::Modifica);
        ASSERT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Edit);
    }

    QTemporaryDir tmp, files;
    QByteArray oldTmp;
    long long section = 0;
    std::vector<long long> ids;
    std::unique_ptr<TfCV> cv;
};

TEST_F(CvTest, EveryGroupOfFieldsIsWrittenToTheRecord)
{
    co().exec("insert into :schema.tip_act_identitate (tip_act_identitate_denumire) values ('CARTE DE IDENTITATE'), ('PASAPORT')");
    co().exec("insert into :schema.localitati (nume) values ('CLUJ-NAPOCA')");
    dm().tTipAct.refresh();
    dm().tLocalitati.refresh();
    rr::reference::TfActualizareLocalitati localitati(dm());
    cv->setLocalitatiEditor(&localitati);
    rr::test::showInFront(*cv);
    EXPECT_EQ(cv->windowTitle(), "Date personale");
    EXPECT_TRUE(cv->ui()->dbg->isEnabled());
    EXPECT_FALSE(cv->ui()->panel->isEnabled());
    // The person list is the employee dataset; hiring and deleting belong to the employee record.
    EXPECT_FALSE(cv->nav().Buttons[TNav::Adauga]->isEnabled());
    EXPECT_FALSE(cv->nav().Buttons[TNav::Sterge]->isEnabled());
    EXPECT_TRUE(cv->nav().Buttons[TNav::Modifica]->isEnabled());
    key(Qt::Key_Return);   // Enter in the list edits the current person
    ASSERT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Edit);
    EXPECT_TRUE(cv->ui()->panel->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), cv->ui()->DBEdit1);
    EXPECT_FALSE(cv->nav().Buttons[TNav::Adauga]->isEnabled());

    // The identity document.
    auto* tip = cv->ui()->DBLookupComboBox1;
    tip->setCurrentIndex(tip->findText("PASAPORT"));
    emit tip->activated(tip->currentIndex());
    fill(cv->ui()->DBEdit1, "kx");
    EXPECT_EQ(cv->ui()->DBEdit1->text(), "KX");
    fill(cv->ui()->DBEdit2, "123456");
    fill(cv->ui()->DBEdit3, "spclep cluj");
    // The issue date as day/month/year; a date that does not exist is refused and not written.
    fill(cv->ui()->DBDateEdit1, "31/2/2020");
    cv->ui()->DBEdit4->setFocus();
    rr::test::settle();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{TfCV::kBadDate});
    EXPECT_TRUE(dm().tPersonal.field("elibla").isNull());
    fill(cv->ui()->DBDateEdit1, "12/3/2020");
    // The address, with a locality not in the list added on the way.
    fill(cv->ui()->DBEdit4, "str. Memorandumului");
    fill(cv->ui()->DBEdit5, "21A");
    fill(cv->ui()->DBEdit6, "B2");
    fill(cv->ui()->DBEdit7, "1");
    fill(cv->ui()->DBEdit8, "3");
    fill(cv->ui()->DBEdit9, "14");
    fill(cv->ui()->DBEdit10, "2");
    fill(cv->ui()->DBEdit11, "400114");
    bool editorShown = false;
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        editorShown = localitati.isVisible();
        EXPECT_EQ(localitati.ui()->DBEdit1->text(), "T");
        rr::test::type("URDA");
        localitati.nav().PressButton(TNav::DeAcord);
    });
    fill(cv->ui()->ODBAutoCompletitionEdit1, "T");
    EXPECT_TRUE(editorShown);
    EXPECT_EQ(cv->ui()->ODBAutoCompletitionEdit1->text(), "TURDA");
    cv->ui()->DBEdit12->setFocus();   // leaving the lookup writes its key
    rr::test::settle();
    // Contacts, civil status, languages and licences.
    fill(cv->ui()->DBEdit12, "0744-123456");
    fill(cv->ui()->DBEdit13, "ana.pop@example.ro");
    for (auto* box : {cv->ui()->DBCheckBox1, cv->ui()->DBCheckBox2, cv->ui()->DBCheckBox6, cv->ui()->DBCheckBox8,
                      cv->ui()->DBCheckBox11})
        box->click();
    // A photo and a study, as a filled record has them.
    ASSERT_TRUE(cv->loadPhotoFile(file("poza.jpg", jpeg())));
    cv->ui()->btnStudiuAdauga->click();
    fill(cv->ui()->DBEditS1, "Liceul Teoretic Avram Iancu");
    fill(cv->ui()->DBEditS2, "Matematica-informatica");
    fill(cv->ui()->DBEditS3, "Turda");
    fill(cv->ui()->DBEditS4, "1998");
    cv->ui()->btnStudiuSalveaza->click();
    rr::test::settle();
    EXPECT_EQ(co().count("studii", "idpers = " + std::to_string(ids[0])), 1);
    rr::test::screenshot(*cv, "cv_filled");
    cv->nav().PressButton(TNav::DeAcord);
    ASSERT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(dialogs.texts().size(), 1u);

    const long long id = ids[0];
    const std::string turda = co().scalar("select id from :schema.localitati where nume = 'TURDA'");
    const std::string pasaport =
        co().scalar("select id from :schema.tip_act_identitate where tip_act_identitate_denumire = 'PASAPORT'");
    const std::pair<const char*, std::string> expected[] = {
        {"id_tip_act_identitate", pasaport}, {"seriabi", "KX"}, {"numarulbi", "123456"}, {"elibde", "SPCLEP CLUJ"},
        {"elibla", "2020-03-12"}, {"strada", "STR. MEMORANDUMULUI"}, {"nr", "21A"}, {"bloc", "B2"}, {"scara", "1"},
        {"etaj", "3"}, {"ap", "14"}, {"sector", "2"}, {"codpostal", "400114"}, {"idlocalitate", turda},
        {"telefon", "0744-123456"}, {"email", "ana.pop@example.ro"}, {"starecivila", "true"}, {"engleza", "true"},
        {"franceza", "false"}, {"germana", "false"}, {"italiana", "false"}, {"rusa", "true"}, {"permisa", "false"},
        {"permisb", "true"}, {"permisc", "false"}, {"permisd", "false"}, {"permise", "true"}};
    for (const auto& [column, value] : expected) EXPECT_EQ(col(column, id), value) << column;
    EXPECT_EQ(rr::Base64DecodeText(col("poza", id)), jpeg().toStdString());
    // The other employee is untouched.
    EXPECT_EQ(col("seriabi", ids[1]), "<null>");
    EXPECT_EQ(col("rusa", ids[1]), "false");
}

TEST_F(CvTest, SinglePersonModeEditsThePersonAndEndsWithTheRecord)
{
    dm().tPersonal.locate("id", {ids[1]});
    cv->setSinglePerson(true);
    const int result = rr::test::runModal(*cv, [&] {
        EXPECT_EQ(cv->windowTitle(), "Date personale pentru : NUME2 PRENUME2");
        EXPECT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Edit);
        EXPECT_FALSE(cv->ui()->dbg->isEnabled());
        EXPECT_TRUE(cv->ui()->panel->isEnabled());
        EXPECT_TRUE(cv->ui()->grpStudii->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), cv->ui()->DBEdit1);
        rr::test::type("xz");
        key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), cv->ui()->DBEdit2);
        cv->nav().PressButton(TNav::DeAcord);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(col("seriabi", ids[1]), "XZ");
    EXPECT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Browse);
    // Esc gives the change up and ends the form too.
    const int given = rr::test::runModal(*cv, [&] {
        rr::test::type("q");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(given, QDialog::Rejected);
    EXPECT_EQ(col("seriabi", ids[1]), "XZ");
    EXPECT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Browse);
    // Shown again in list mode, the caption and the list come back.
    cv->setSinglePerson(false);
    rr::test::showInFront(*cv);
    EXPECT_EQ(cv->windowTitle(), "Date personale");
    EXPECT_TRUE(cv->ui()->dbg->isEnabled());
}

TEST_F(CvTest, APhotoIsStoredAsTheSameBytesAndShownAgainWithoutATemporaryFileLeft)
{
    rr::test::showInFront(*cv);
    EXPECT_FALSE(cv->photoShown());
    editPerson(ids[0]);
    const QByteArray bytes = jpeg();
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(cv->loadPhotoFile(file("poza.jpg", bytes)));
    EXPECT_TRUE(cv->photoShown());
    cv->nav().PressButton(TNav::DeAcord);
    ASSERT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Browse);
    const std::string stored = col("poza", ids[0]);
    EXPECT_EQ(rr::Base64DecodeText(stored), bytes.toStdString());

    // Away and back: the record rules show the stored photo through a file that is gone after.
    const QStringList before = tempFiles();
    dm().tPersonal.locate("id", {ids[1]});
    rr::test::settle();
    EXPECT_FALSE(cv->photoShown());
    dm().tPersonal.locate("id", {ids[0]});
    rr::test::settle();
    EXPECT_TRUE(cv->photoShown());
    EXPECT_EQ(tempFiles(), before);
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(dialogs.texts().empty());

    // A file of exactly 14000 bytes is taken; 14001 bytes are refused and nothing changes.
    editPerson(ids[0]);
    EXPECT_TRUE(cv->loadPhotoFile(file("max.jpg", jpeg(14000))));
    cv->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(rr::Base64DecodeText(col("poza", ids[0])).size(), 14000u);
    editPerson(ids[0]);
    EXPECT_FALSE(cv->loadPhotoFile(file("mare.jpg", jpeg(14001))));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{TfCV::kPhotoTooLarge});
    EXPECT_FALSE(cv->loadPhotoFile(file("text.jpg", "not a picture at all")));
    EXPECT_EQ(dialogs.texts().back(), TfCV::kNotAPhoto);
    cv->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(rr::Base64DecodeText(col("poza", ids[0])).size(), 14000u);

    // Cleared: nothing stored, nothing shown.
    editPerson(ids[0]);
    EXPECT_TRUE(cv->clearPhoto());
    EXPECT_FALSE(cv->photoShown());
    cv->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(col("poza", ids[0]), "<null>");
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(CvTest, ADamagedStoredPhotoShowsNoPictureAndAMessage)
{
    // Base64 of bytes that are no picture, and a text that is not Base64 at all.
    const std::string junk = rr::Base64EncodeText("this is not a jpeg picture, only text");
    co().exec("update :schema.personal set poza = '" + junk + "' where id = " + std::to_string(ids[0]));
    co().exec("update :schema.personal set poza = '%%%% not base64 !!!' where id = " + std::to_string(ids[1]));
    dm().tPersonal.refresh();
    dm().tPersonal.locate("id", {ids[0]});
    rr::test::showInFront(*cv);
    EXPECT_FALSE(cv->photoShown());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{TfCV::kPhotoUnreadable});
    dm().tPersonal.locate("id", {ids[1]});
    rr::test::settle();
    EXPECT_FALSE(cv->photoShown());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, TfCV::kPhotoUnreadable));
    EXPECT_TRUE(cv->isVisible());
    EXPECT_TRUE(tempFiles().isEmpty());
    // A good photo after a damaged one is shown again.
    const QByteArray good = jpeg();
    co().exec("update :schema.personal set poza = '" + rr::Base64EncodeText(good.toStdString()) + "' where id = " +
              std::to_string(ids[0]));
    dm().tPersonal.refresh();
    dm().tPersonal.locate("id", {ids[0]});
    rr::test::settle();
    EXPECT_TRUE(cv->photoShown());
    EXPECT_EQ(dialogs.texts().size(), 2u);
}

TEST_F(CvTest, WithoutATemporaryFolderNoPhotoIsShownAndNoOtherFileIsTouched)
{
    const std::string good = rr::Base64EncodeText(jpeg().toStdString());
    co().exec("update :schema.personal set poza = '" + good + "'");
    dm().tPersonal.refresh();
    dm().tPersonal.locate("id", {ids[0]});
    rr::test::showInFront(*cv);
    ASSERT_TRUE(cv->photoShown());
    // The program's folder holds a file of the fallback name; the temporary folder is gone.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(files.path());
    file("kk.tmp", "somebody's file");
    qputenv("TMPDIR", (tmp.path() + "/gone").toLocal8Bit());
    dm().tPersonal.locate("id", {ids[1]});
    rr::test::settle();
    QDir::setCurrent(cwd);
    EXPECT_FALSE(cv->photoShown());   // not the previous person's photo
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"System error", TfCV::kPhotoUnreadable}));
    QFile kept(files.filePath("kk.tmp"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "somebody's file");
}

TEST_F(CvTest, StudiesAreAddedChangedAndDeleted)
{
    rr::test::showInFront(*cv);
    EXPECT_FALSE(cv->ui()->grpStudii->isEnabled());   // only while the person is in edit
    editPerson(ids[0]);
    EXPECT_TRUE(cv->ui()->grpStudii->isEnabled());
    EXPECT_FALSE(cv->ui()->btnStudiuModifica->isEnabled());
    cv->ui()->btnStudiuAdauga->click();
    rr::test::settle();
    EXPECT_EQ(QApplication::focusWidget(), cv->ui()->DBEditS1);
    EXPECT_FALSE(cv->ui()->dbgStudii->isEnabled());
    // Enter goes through the study's fields and saves it from the last.
    QTest::keyClicks(QApplication::focusWidget(), "Universitatea Babes-Bolyai");
    key(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "Informatica");
    key(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "Cluj");
    key(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "2005");
    key(Qt::Key_Return);
    EXPECT_EQ(dm().studii.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(co().scalar("select idpers || '|' || nume || '|' || specializare || '|' || localitate || '|' || promotia "
                          "from :schema.studii"),
              std::to_string(ids[0]) + "|UNIVERSITATEA BABES-BOLYAI|INFORMATICA|CLUJ|2005");
    // A second study, given up with Esc, stores nothing.
    cv->addStudy();
    QTest::keyClicks(QApplication::focusWidget(), "Liceul");
    key(Qt::Key_Escape);
    EXPECT_EQ(dm().studii.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(co().count("studii"), 1);
    EXPECT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Edit);   // the person stays in edit
    // Changed.
    cv->editStudy();
    fill(cv->ui()->DBEditS4, "2006");
    cv->postStudy();
    EXPECT_EQ(co().scalar("select promotia from :schema.studii"), "2006");
    // Deleted only when confirmed.
    dialogs.answer({false});
    cv->deleteStudy();
    EXPECT_EQ(co().count("studii"), 1);
    dialogs.answer({true});
    cv->deleteStudy();
    EXPECT_EQ(co().count("studii"), 0);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, "Doriti stergerea inregistrarii curente?"));
    EXPECT_TRUE(dialogs.allAnswered());
    // Another person's studies are not shown for this one.
    co().exec("insert into :schema.studii (idpers, nume) values (" + std::to_string(ids[1]) + ", 'ALTA')");
    cv->nav().PressButton(TNav::DeAcord);
    dm().tPersonal.locate("id", {ids[1]});
    rr::test::settle();
    EXPECT_EQ(dm().studii.recordCount(), 1);
    dm().tPersonal.locate("id", {ids[0]});
    rr::test::settle();
    EXPECT_EQ(dm().studii.recordCount(), 0);
}

TEST_F(CvTest, AVisitorIsRefusedEveryChange)
{
    co().exec("insert into :schema.studii (idpers, nume) values (" + std::to_string(ids[0]) + ", 'LICEU')");
    rr::test::showInFront(*cv);
    const bool admin = dm().administrare;
    dm().administrare = false;
    dm().guest = true;
    key(Qt::Key_Return);
    EXPECT_EQ(dm().tPersonal.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::reference::kNoRightsMessage});
    // The writes of the window itself, should the record be in edit.
    dm().tPersonal.edit();
    dialogs.clear();
    EXPECT_FALSE(cv->loadPhotoFile(file("poza.jpg", jpeg())));
    EXPECT_FALSE(cv->clearPhoto());
    cv->addStudy();
    cv->editStudy();
    dialogs.answer({true});
    cv->deleteStudy();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(5, rr::reference::kNoRightsMessage));
    EXPECT_EQ(dm().studii.state(), rr::data::DatasetState::Browse);
    dm().tPersonal.cancel();
    EXPECT_EQ(co().count("studii"), 1);
    EXPECT_EQ(col("poza", ids[0]), "<null>");
    dm().administrare = admin;
}

TEST_F(CvTest, ThePersonalMenuWaitsForItsWindowsAndOpensTheEmployeeFinderOnF11)
{
    TfEPersonal menu(dm());
    EXPECT_EQ(menu.windowTitle(), "Personal");
    std::vector<std::string> shown;
    for (rr::TVeskoButton* b : menu.buttons()) {
        shown.push_back(b->firstCaption().toStdString() + " " + b->caption().toStdString());
        EXPECT_FALSE(b->isEnabled()) << b->caption().toStdString();
        EXPECT_EQ(b->toolTip(), rr::MenuForm::kNotBuilt);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"6 Decizii", "7 Acte aditionale", "9 Acte aditionale multiple",
                                               "A Fisa personal", "B Declaratii Ord.4/2017", "C Adeverinte",
                                               "D Modificari salariu 2017-2018"}));
    int opened = 0;
    rr::test::showInFront(menu);
    menu.setFocus();
    key(Qt::Key_F11);   // no finder wired yet: nothing happens
    menu.openMeniuPersonal = [&] { ++opened; };
    key(Qt::Key_F11);
    EXPECT_EQ(opened, 1);
    key(Qt::Key_6);   // a disabled command does nothing
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(dialogs.texts().empty());
    rr::test::screenshot(menu, "epersonal");
}

} // namespace
