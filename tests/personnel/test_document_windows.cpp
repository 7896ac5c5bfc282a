// The personnel document windows opened as the "Personal" menu opens them: the decisions of a
// section (every kind recorded, checked, corrected in the review and printed under the company
// header), an employee's contract addenda, a section's new-salary addenda (selection,
// generation, print without header), a visitor who views and prints but never writes, and the
// installation folder left as it was.

#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"
#include "ui_TfSelSectie.h"

#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "personnel/DocumentFlow.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfActeAditionale2.h"
#include "personnel/TfActe_aditionale.h"
#include "personnel/TfEPersonal.h"
#include "personnel/TfFisa.h"
#include "personnel/TfPersonalDecizii.h"
#include "personnel/TqAdeverinta.h"
#include "reference/ReferenceForms.h"
#include "reference/TfSelSectie.h"
#include "shell/ui/Program.h"

#include <QtTest/QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <filesystem>
#include <fstream>
#include <map>

using namespace rr::personnel;
using rr::data::Value;
using rr::test::key;

namespace {

// The personnel documents are a personnel clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using rr::test::whenModal;

const char* kName = "\xc8\x98TEF\xc4\x82NESCU";            // ȘTEFĂNESCU
const char* kFirst = "\xc8\x9aic\xc4\x83 Ana";              // Țică Ana


// The files of a folder with their sizes and times, to see that nothing was written there.
std::map<std::string, std::pair<uintmax_t, long long>> snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::pair<uintmax_t, long long>> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out[e.path().string()] = {e.file_size(), e.last_write_time().time_since_epoch().count()};
    return out;
}

class DocumentWindowsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        savedHome_ = rr::program().installationFolder;
        rr::program().installationFolder = co().folder();
        const auto data = std::filesystem::path(co().folder()) / "data";
        std::filesystem::create_directories(data);
        for (const char* t : {"decizie.rtf", "deciziecorvela.rtf", "decizieoug132.rtf", "act_aditional.rtf",
                              "act_aditional2019.rtf"})
            std::filesystem::copy_file(std::filesystem::path(RIRADUR_SOURCE_DIR) / "dist/data" / t, data / t,
                                       std::filesystem::copy_options::overwrite_existing);
        monitorId_ = dm().tMonitor.field("id").asLargeInt();
        co().exec("update public.scheme_salarii set numefirma = 'ALFA', prefix = 1, sufix = 1, strada = 'Unirii', "
                  "nr = '5', telefon = '123', localitate = 'Arad', judet = 'Arad', directorgeneral = 'Pop Dan', "
                  "registrucomertului = 'J02/1/2019', cui = 'RO123' where id = " + std::to_string(monitorId_));
        dm().tMonitor.refresh();
        dm().tMonitor.locate("id", {Value(monitorId_)});
        section_ = co().addSection("ATELIER");
        other_ = co().addSection("BIROU");
        people_ = co().addEmployees(section_, 2);
        co().addEmployees(other_, 1);
        const std::string cor = co().scalar("select cod from public.cor order by cod limit 1");
        co().exec(std::string("update :schema.personal set nume = '") + kName + "', prenume = '" + kFirst +
                  "', cnp = '1800101020011', nr_contract = '7', serie_contract = '1/2/2019', cor = '" + cor +
                  "' where id = " + std::to_string(people_[0]));
        co().exec("update :schema.salarizare set tarifar = 1900 where idpers = " + std::to_string(people_[0]));
        co().exec("update :schema.salarizare set tarifar = 2100 where idpers = " + std::to_string(people_[1]));
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        dm().tPersonal.first();
        installed_ = snapshot(co().folder());

        auto& r = rr::reference::referenceForms();
        savedPicker_ = r.fSelSectie;
        picker_ = std::make_unique<rr::reference::TfSelSectie>(dm());
        r.fSelSectie = picker_.get();
        PersonnelForms& f = personnelForms();
        decisions_ = std::make_unique<TfPersonalDecizii>(dm());
        addenda_ = std::make_unique<TfActe_aditionale>(dm());
        generator_ = std::make_unique<TfActeAditionale2>(dm());
        f.fPersonalDecizii = decisions_.get();
        f.fActe_aditionale = addenda_.get();
        f.fActeAditionale2 = generator_.get();
        // The menu as the program wires it, on this company.
        menu_ = std::make_unique<TfEPersonal>(dm());
        menu_->openers.decizii = [this] { OpenDecisionsOfSection(dm()); };
        menu_->openers.acteAditionale = OpenContractAddenda;
        menu_->openers.acteAditionaleMultiple = OpenAddendaGenerator;
        menu_->openersChanged();
        rr::test::showInFront(*menu_);
    }
    void TearDown() override
    {
        menu_->hide();
        menu_.reset();
        PersonnelForms& f = personnelForms();
        f.fPersonalDecizii = nullptr;
        f.fActe_aditionale = nullptr;
        f.fActeAditionale2 = nullptr;
        decisions_.reset();
        addenda_.reset();
        generator_.reset();
        rr::reference::referenceForms().fSelSectie = savedPicker_;
        picker_.reset();
        dm().guest = false;
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter("");
        EXPECT_EQ(snapshot(co().folder()), installed_) << "the installation folder was written";
        std::filesystem::remove_all(std::filesystem::path(co().folder()) / "data");
        rr::program().installationFolder = savedHome_;
        CompanyWindowTest::TearDown();
    }

    // The section picker answered with a section when it shows.
    void pickSection(long long id)
    {
        whenModal([this](QWidget* w) { return w == picker_.get(); }, [this, id](QWidget*) {
            dm().tSectii.locate("id", {Value(id)});
            // to the list itself: on a loaded machine the picker may not have the focus yet
            QTest::keyClick(picker_->ui()->dbg, Qt::Key_Return);
        });
    }
    // The next print: the review dialog gets the correction (or is cancelled), the preview's
    // PDF is read back; the text printed, "" when nothing was.
    std::string print(const std::function<void()>& command, const std::string& correction, const std::string& shot)
    {
        std::string printed;
        const auto pdf = std::filesystem::path(home_.path().toStdString()) / "print.pdf";
        QPointer<QTimer> review = whenModal([](QWidget* w) { return w == &ReviewForm(); }, [&](QWidget*) {
            auto& review = ReviewForm();
            if (correction.empty()) {
                review.renunta()->click();
                return;
            }
            QTextCursor c = review.fisa()->textCursor();
            c.movePosition(QTextCursor::End);
            c.insertText(QString::fromStdString(correction));
            rr::test::screenshot(review, shot + "_review");
            review.deAcord()->click();
        });
        QPointer<QTimer> preview = whenModal([](QWidget* w) { return w->objectName() == "fVeskoPreview"; }, [&](QWidget* w) {
            DocumentReport().writePdf(pdf.string());
            rr::test::screenshot(*w, shot + "_preview");
            w->close();
        });
        command();
        rr::test::settle();
        // What was not shown is not watched for any more.
        delete review.data();
        delete preview.data();
        if (std::filesystem::exists(pdf)) {
            printed = rr::test::runCommand("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
            std::filesystem::remove(pdf);
        }
        return printed;
    }
    long long count(const std::string& table) { return co().count(table); }

    QTemporaryDir home_;
    std::string savedHome_;
    long long monitorId_ = 0, section_ = 0, other_ = 0;
    std::vector<long long> people_;
    std::map<std::string, std::pair<uintmax_t, long long>> installed_;
    rr::reference::TfSelSectie* savedPicker_ = nullptr;
    std::unique_ptr<rr::reference::TfSelSectie> picker_;
    std::unique_ptr<TfPersonalDecizii> decisions_;
    std::unique_ptr<TfActe_aditionale> addenda_;
    std::unique_ptr<TfActeAditionale2> generator_;
    std::unique_ptr<TfEPersonal> menu_;
};

TEST_F(DocumentWindowsTest, TheMenuOpensTheDocumentWindows)
{
    std::string states;
    for (rr::TVeskoButton* b : menu_->buttons()) states += b->firstCaption().toStdString() + (b->isEnabled() ? "+" : "-");
    EXPECT_EQ(states, "6+7+9+A-B-C-D-");
    rr::test::screenshot(*menu_, "fEPersonal_documents");
}

TEST_F(DocumentWindowsTest, EveryKindOfDecisionIsRecordedCheckedAndPrinted)
{
    auto& w = *decisions_;
    bool ran = false;
    pickSection(section_);
    whenModal([&](QWidget* m) { return m == &w; }, [&](QWidget*) {
        ran = true;
        EXPECT_EQ(w.windowTitle(), "Listare decizii");
        EXPECT_TRUE(dm().tPersonal.filtered());
        EXPECT_EQ(dm().tPersonal.recordCount(), 2);
        EXPECT_EQ(dm().tPersonal.recNo(), 1);
        EXPECT_FALSE(w.panel()->isVisible());
        ASSERT_TRUE(dm().tPersonal.locate("id", {Value(people_[0])}));
        rr::test::settle();
        // Nothing to change, delete or print yet.
        w.Modifica();
        w.Sterge();
        EXPECT_EQ(print([&] { w.Listeaza(); }, "x", "none"), "");
        EXPECT_FALSE(w.editing());
        EXPECT_TRUE(dialogs.shown().empty());

        // Technical unemployment with its header.
        w.Adauga();
        ASSERT_TRUE(w.panel()->isVisible());
        EXPECT_EQ(w.combo()->currentIndex(), -1);
        EXPECT_EQ(w.pg()->currentIndex(), TfPersonalDecizii::kOug132);
        w.nr()->setText("12");
        w.data()->setDate(QDate(2020, 4, 1));
        w.combo()->setCurrentIndex(w.combo()->findText("Somaj tehnic"));
        EXPECT_EQ(w.pg()->currentIndex(), TfPersonalDecizii::kSst);
        w.nrDc()->setText("3");
        w.dataDc()->setDate(QDate(2020, 3, 30));
        w.activitate()->setText("productie");
        const auto& sst = w.period(TfPersonalDecizii::kSst);
        sst.dela->setDate(QDate(2020, 4, 1));
        sst.panala->setDate(QDate(2020, 4, 30));
        sst.nrZile->setText("0");
        w.nr()->setFocus();
        sst.nrZile->setFocus();
        rr::test::settle();
        EXPECT_EQ(sst.nrZile->text(), "30");
        rr::test::screenshot(w, "fPersonalDecizii_editing");
        w.DeAcord();
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(count("personal_decizii"), 1);

        // The next one starts with the remembered header; a suspension does not keep it, and
        // is saved only with its period whole.
        w.Adauga();
        EXPECT_EQ(w.nrDc()->text(), "3");
        EXPECT_EQ(w.activitate()->text(), "productie");
        w.nr()->setText("13");
        w.combo()->setCurrentIndex(w.combo()->findText("Suspendare"));
        EXPECT_EQ(w.pg()->currentIndex(), TfPersonalDecizii::kSuspendare);
        const auto& susp = w.period(TfPersonalDecizii::kSuspendare);
        susp.dela->setDate(QDate(2020, 4, 10));
        susp.panala->setDate(QDate(2020, 4, 1));
        w.DeAcord();
        EXPECT_TRUE(w.editing());
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text, "Data de sfarsit a perioadei este inaintea datei de inceput!");
        susp.panala->setDate(QDate(2020, 4, 30));
        susp.nrZile->setText("25");
        susp.nrZile->setFocus();
        rr::test::settle();
        EXPECT_EQ(susp.nrZile->text(), "25");
        w.DeAcord();
        EXPECT_FALSE(w.editing());
        const std::string first = std::to_string(dm().anulCurent) + "-" + (dm().lunaCurenta < 10 ? "0" : "") +
                                  std::to_string(dm().lunaCurenta) + "-01";
        EXPECT_EQ(co().scalar("select coalesce(nr_dc, '') || '|' || data_dc from :schema.personal_decizii where nr = '13'"),
                  "|" + first);
        // After a suspension nothing is offered.
        w.Adauga();
        EXPECT_EQ(w.nrDc()->text(), "");
        // OUG 132/2020: a norm of 1 to 7 hours.
        w.nr()->setText("14");
        w.combo()->setCurrentIndex(w.combo()->findText("OUG 132/2020"));
        const auto& oug = w.period(TfPersonalDecizii::kOug132);
        oug.dela->setDate(QDate(2020, 6, 1));
        oug.panala->setDate(QDate(2020, 6, 30));
        w.norma()->setCurrentIndex(0);
        w.DeAcord();
        EXPECT_TRUE(w.editing());
        EXPECT_EQ(dialogs.shown().back().text, "Norma redusa trebuie sa fie intre 1 si 7 ore!");
        w.norma()->setCurrentText("4");
        w.brutRedus()->setText("1500.5");
        w.DeAcord();
        EXPECT_FALSE(w.editing());
        // A termination: the start alone.
        w.Adauga();
        w.nr()->setText("15");
        w.combo()->setCurrentIndex(w.combo()->findText("Incetare"));
        EXPECT_EQ(w.pg()->currentIndex(), TfPersonalDecizii::kIncetare);
        w.incetareDela()->setDate(QDate(2020, 5, 2));
        w.DeAcord();
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(count("personal_decizii"), 4);
        EXPECT_EQ(dm().qDecizii.recordCount(), 4);
        rr::test::screenshot(w, "fPersonalDecizii");

        // Each kind printed under the header, corrected in the review, the names intact.
        for (const char* nr : {"12", "13", "14", "15"}) {
            ASSERT_TRUE(dm().qDecizii.locate("nr", {Value(std::string(nr))}));
            const std::string text = print([&] { w.Listeaza(); }, std::string("CORECTAT ") + nr, std::string("decizie") + nr);
            EXPECT_NE(text.find("S.C. ALFA S.R.L."), std::string::npos) << nr << text;
            EXPECT_NE(text.find("Str.Unirii, Nr. 5, Tel. 123"), std::string::npos) << nr << text;
            EXPECT_NE(text.find(std::string(kName) + " " + kFirst), std::string::npos) << nr << text;
            EXPECT_NE(text.find(std::string("CORECTAT ") + nr), std::string::npos) << nr << text;
        }
        // A cancel in the review prints nothing.
        EXPECT_EQ(print([&] { w.Listeaza(); }, "", "cancelled"), "");

        // A stored row of another kind opens on the OUG 132 page and is saved only with one of the four.
        co().exec("update :schema.personal_decizii set tip = 'Altceva' where nr = '13'");
        dm().qDecizii.close();
        dm().qDecizii.open();
        ASSERT_TRUE(dm().qDecizii.locate("nr", {Value(std::string("13"))}));
        w.Modifica();
        ASSERT_TRUE(w.editing());
        EXPECT_EQ(w.combo()->currentIndex(), -1);
        EXPECT_EQ(w.pg()->currentIndex(), TfPersonalDecizii::kOug132);
        w.DeAcord();
        EXPECT_TRUE(w.editing());
        EXPECT_EQ(dialogs.shown().back().text, "Alegeti tipul deciziei din lista!");
        w.nr()->setFocus();
        rr::test::settle();
        EXPECT_EQ(QApplication::focusWidget(), w.nr());
        key(Qt::Key_Escape);
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(co().scalar("select tip from :schema.personal_decizii where nr = '13'"), "Altceva");

        // The list follows the employee.
        dm().tPersonal.locate("id", {Value(people_[1])});
        rr::test::settle();
        EXPECT_EQ(dm().qDecizii.recordCount(), 0);
        dm().tPersonal.locate("id", {Value(people_[0])});
        rr::test::settle();
        EXPECT_EQ(dm().qDecizii.recordCount(), 4);
        // The keys: Enter in the employees goes to the decisions; there Enter changes, Ins
        // adds, Esc in the panel cancels, Esc goes back to the employees.
        w.dbg()->setFocus();
        rr::test::settle();
        key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.documents());
        key(Qt::Key_Return);
        EXPECT_TRUE(w.editing());
        EXPECT_EQ(QApplication::focusWidget(), w.nr());
        key(Qt::Key_Escape);
        EXPECT_FALSE(w.editing());
        w.documents()->setFocus();
        key(Qt::Key_Insert);
        EXPECT_TRUE(w.editing());
        key(Qt::Key_Escape);
        EXPECT_FALSE(w.editing());
        w.documents()->setFocus();
        key(Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), w.dbg());
        EXPECT_EQ(count("personal_decizii"), 4);
        // Delete after the question (Del in the decisions).
        dialogs.answer({true});
        w.documents()->setFocus();
        key(Qt::Key_Delete);
        EXPECT_EQ(count("personal_decizii"), 3);
        w.dbg()->setFocus();
        key(Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        if (w.isVisible()) w.reject();
    });
    menu_->button("6")->ActionExecute();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(dm().tPersonal.filtered());
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(DocumentWindowsTest, AnAddendumIsRecordedCorrectedAndPrinted)
{
    auto& w = *addenda_;
    bool ran = false;
    whenModal([&](QWidget* m) { return m == &w; }, [&](QWidget*) {
        ran = true;
        EXPECT_EQ(w.windowTitle(), "Acte aditionale");
        dm().tPersonal.locate("id", {Value(people_[0])});
        rr::test::settle();
        w.Adauga();
        ASSERT_TRUE(w.editing());
        w.data()->setDate(QDate(2020, 1, 10));
        w.dela()->setDate(QDate(2020, 2, 1));
        w.salariuvechi()->setText("1900");
        w.salariunou()->setText("abc");
        w.DeAcord();
        EXPECT_TRUE(w.editing());
        EXPECT_EQ(dialogs.shown().back().text, "Introduceti o valoare numerica!!!");
        w.salariunou()->setText("2080");
        rr::test::screenshot(w, "fActe_aditionale_editing");
        w.DeAcord();
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(dm().qActe_aditionale.recordCount(), 1);
        rr::test::screenshot(w, "fActe_aditionale");
        const std::string text = print([&] { w.Listeaza(); }, "CORECTAT ACT", "act_aditional");
        EXPECT_NE(text.find("majoreaza"), std::string::npos) << text;
        EXPECT_NE(text.find("S.C. ALFA S.R.L."), std::string::npos) << text;
        EXPECT_NE(text.find(std::string(kName) + " " + kFirst), std::string::npos) << text;
        EXPECT_NE(text.find("CORECTAT ACT"), std::string::npos) << text;
        EXPECT_NE(text.find("Reg.Com."), std::string::npos) << text;
        // The working file holds the corrected document, owner-only, in the user's folder.
        const auto file = documents::WorkFolder() / kWorkingFile;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_NE(rr::test::runCommand("unrtf --text '" + file.string() + "' 2>/dev/null").find("CORECTAT ACT"),
                  std::string::npos);
        dialogs.answer({true});
        w.Sterge();
        EXPECT_EQ(count("personal_acte_aditionale"), 0);
        w.reject();
    });
    menu_->button("7")->ActionExecute();
    EXPECT_TRUE(ran);
}

TEST_F(DocumentWindowsTest, ASectionsNewSalaryAddendaAreGeneratedAndPrintedWithoutHeader)
{
    auto& w = *generator_;
    bool ran = false;
    pickSection(section_);
    whenModal([&](QWidget* m) { return m == &w; }, [&](QWidget*) {
        ran = true;
        EXPECT_EQ(w.windowTitle(), "Acte aditionale majorare salarii");
        ASSERT_EQ(w.persoane()->count(), 2);
        EXPECT_EQ(w.edit1()->text(), "H.G. 937/2018");
        EXPECT_EQ(w.jvdata1()->date(), QDate(dm().anulCurent, 1, 1));
        // A bad old salary changes no tick.
        w.sv()->setText("19x0");
        w.SelectiePersoane();
        EXPECT_EQ(dialogs.shown().back().text, "Introduceti o valoare numerica!!!");
        w.sv()->setText(" 1900 ");
        w.SelectiePersoane();
        const int stefan = w.rows()[0]["id"] == std::to_string(people_[0]) ? 0 : 1;
        EXPECT_EQ(w.persoane()->item(stefan)->checkState(), Qt::Checked);
        EXPECT_EQ(w.persoane()->item(1 - stefan)->checkState(), Qt::Unchecked);
        // "salariul nou" must be a whole number above 0.
        w.sn()->setText("2x");
        w.sn()->setFocus();
        w.sv()->setFocus();
        rr::test::settle();
        EXPECT_EQ(w.sn()->text(), "0");
        w.sn()->setText("2300");
        rr::test::screenshot(w, "fActeAditionale2");
        // Nothing generated yet: nothing to print.
        w.persoane()->setCurrentRow(stefan);
        w.ListeazaAct();
        EXPECT_EQ(dialogs.shown().back().text, "Nu ati generat un act aditional!");
        dialogs.answer({true});
        w.GenereazaActe();
        EXPECT_EQ(co().scalar("select salariuvechi || '|' || salariunou || '|' || multiplu from "
                              ":schema.personal_acte_aditionale where idpers = " + std::to_string(people_[0])),
                  "1900|2300|1");
        EXPECT_EQ(co().scalar("select tarifar from :schema.salarizare where idpers = " + std::to_string(people_[0])),
                  "2300");
        EXPECT_EQ(co().scalar("select tarifar from :schema.salarizare where idpers = " + std::to_string(people_[1])),
                  "2100");
        // Every line unticked again, the new addendum's date shown.
        ASSERT_EQ(w.persoane()->count(), 2);
        EXPECT_EQ(w.persoane()->item(0)->checkState(), Qt::Unchecked);
        EXPECT_NE(w.persoane()->item(stefan)->text().toStdString().find("1/1/" + std::to_string(dm().anulCurent)),
                  std::string::npos);
        // Generated again in the month: one addendum, the replaced one's old salary kept.
        w.persoane()->item(stefan)->setCheckState(Qt::Checked);
        w.sn()->setText("2400");
        dialogs.answer({true});
        w.GenereazaActe();
        EXPECT_EQ(co().scalar("select count(*) || '|' || max(salariuvechi) || '|' || max(salariunou) from "
                              ":schema.personal_acte_aditionale where idpers = " + std::to_string(people_[0])),
                  "1|1900|2400");
        rr::test::screenshot(w, "fActeAditionale2_generated");
        w.persoane()->setCurrentRow(stefan);
        const std::string text = print([&] { w.ListeazaAct(); }, "CORECTAT MULTIPLU", "act_aditional2019");
        EXPECT_EQ(text.find("Reg.Com."), std::string::npos) << text;
        EXPECT_NE(text.find(std::string(kName) + " " + kFirst), std::string::npos) << text;
        EXPECT_NE(text.find("CORECTAT MULTIPLU"), std::string::npos) << text;
        EXPECT_NE(text.find("2400"), std::string::npos) << text;
        w.button("jc3")->click();
    });
    menu_->button("9")->ActionExecute();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.allAnswered());
    // The header is back for the next print.
    documents::Row firm = documents::Row::current(dm().tMonitor);
    DocumentReport().load("{\\rtf1 x}", firm, true);
    const auto pdf = std::filesystem::path(home_.path().toStdString()) / "after.pdf";
    DocumentReport().writePdf(pdf.string());
    EXPECT_NE(rr::test::runCommand("pdftotext '" + pdf.string() + "' - 2>/dev/null").find("Reg.Com."), std::string::npos);
}

TEST_F(DocumentWindowsTest, AVisitorViewsAndPrintsButNeverWrites)
{
    co().exec("insert into :schema.personal_decizii (idpers, nr, data, tip, dela, panala, nr_zile) values (" +
              std::to_string(people_[0]) + ", '9', '2020-04-01', 'Suspendare', '2020-04-01', '2020-04-30', 30)");
    co().exec("insert into :schema.personal_acte_aditionale (idpers, data, dela, salariuvechi, salariunou, multiplu, "
              "luna, anul) values (" + std::to_string(people_[0]) + ", '2020-01-10', '2020-01-01', 1900, 2300, 1, " +
              std::to_string(dm().lunaCurenta) + ", " + std::to_string(dm().anulCurent) + ")");
    dm().guest = true;
    dm().administrare = false;
    ASSERT_TRUE(rr::data::IsVisitor(dm()));
    auto& w = *decisions_;
    pickSection(section_);
    whenModal([&](QWidget* m) { return m == &w; }, [&](QWidget*) {
        ASSERT_TRUE(dm().tPersonal.locate("id", {Value(people_[0])}));
        rr::test::settle();
        ASSERT_EQ(dm().qDecizii.recordCount(), 1);
        w.Adauga();
        w.Modifica();
        dialogs.answer({true});
        w.Sterge();
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, rr::data::kNoRightsMessage));
        EXPECT_NE(print([&] { w.Listeaza(); }, "VIZITATOR", "visitor").find("VIZITATOR"), std::string::npos);
        w.reject();
    });
    menu_->button("6")->ActionExecute();
    EXPECT_EQ(count("personal_decizii"), 1);
    dialogs.clear();
    auto& g = *generator_;
    pickSection(section_);
    whenModal([&](QWidget* m) { return m == &g; }, [&](QWidget*) {
        for (int i = 0; i < g.persoane()->count(); ++i) g.persoane()->item(i)->setCheckState(Qt::Checked);
        g.GenereazaActe();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>(1, rr::data::kNoRightsMessage));
        const int stefan = g.rows()[0]["id"] == std::to_string(people_[0]) ? 0 : 1;
        g.persoane()->setCurrentRow(stefan);
        EXPECT_NE(print([&] { g.ListeazaAct(); }, "VIZITATOR2", "visitor2").find("VIZITATOR2"), std::string::npos);
        g.reject();
    });
    menu_->button("9")->ActionExecute();
    EXPECT_EQ(co().scalar("select salariunou from :schema.personal_acte_aditionale"), "2300");
    dm().guest = false;
    // dialogs.answer was for a question never asked: take it back.
    dialogs.clear();
}

} // namespace
