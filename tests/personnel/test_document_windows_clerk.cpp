// The document windows at the workstations of the users who work in them: a personnel clerk
// connected as the clerk's own server role records a decision and an addendum and generates a
// section's new-salary addenda through the "Personal" menu, each corrected and printed; a
// visitor connected as a visitor's role opens and prints them, and is refused every write.

#include "support/PdfReadBack.h"
#include "support/PreparedServer.h"
#include "support/TestServer.h"
#include "support/WindowTesting.h"
#include "support/Workstation.h"
#include "ui_TfSelSectie.h"

#include "controls/TVeskoButton.h"
#include "data/Connection.h"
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
#include "shell/CompanyMonitor.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "shell/ui/Program.h"

#include <QtTest/QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <regex>
#include <unistd.h>

using namespace rr::personnel;
using rr::data::Connection;
using rr::data::Tdm;
using rr::data::Value;

namespace {

using rr::test::whenModal;

const char* kName = "\xc8\x98TEF\xc4\x82NESCU";   // ȘTEFĂNESCU
const char* kFirst = "\xc8\x9aic\xc4\x83 Ana";     // Țică Ana

std::string roleOf(const std::string& kind) { return "rrt_pdocw_" + std::to_string(::getpid()) + "_" + kind; }

// The login roles as the set-up tool gives them: members of the groups of their rights, named
// in utilizatori with the user kind.
void makeUsers(Connection& admin)
{
    struct Kind {
        const char* name;
        const char* groups;
        bool personal, guest;
    };
    for (const Kind& k : {Kind{"personal", "varneltvizualizare, varneltinserare, varneltmodificare, varneltstergere", true, false},
                          Kind{"vizitator", "varneltvizualizare", false, true}}) {
        const std::string role = admin.quoteIdentifier(roleOf(k.name));
        admin.exec("DROP ROLE IF EXISTS " + role);
        admin.exec("CREATE ROLE " + role + " LOGIN");
        admin.exec("GRANT " + std::string(k.groups) + " TO " + role);
        admin.execParams("INSERT INTO public.utilizatori (nume, administrare, salarizare, personal, guest) "
                         "VALUES ($1, false, false, $2, $3)",
                         {roleOf(k.name), k.personal, k.guest});
    }
}

void dropUsers()
{
    Connection db;
    db.open(rr::test::serverParams());
    for (const char* kind : {"personal", "vizitator"}) {
        try {
            db.exec("DROP OWNED BY " + db.quoteIdentifier(roleOf(kind)));
        } catch (const std::exception&) {
        }
        db.exec("DROP ROLE IF EXISTS " + db.quoteIdentifier(roleOf(kind)));
    }
}


using rr::test::Workstation;

// A user's workstation with the document templates in its installation folder.
Workstation* newDesk(const std::string& database, const std::string& role)
{
    auto* w = new Workstation("pdocclerk", database, role, true);
    const auto data = std::filesystem::path(w->folder()) / "data";
    std::filesystem::create_directories(data);
    for (const char* t : {"decizie.rtf", "deciziecorvela.rtf", "decizieoug132.rtf", "act_aditional.rtf",
                          "act_aditional2019.rtf"})
        std::filesystem::copy_file(std::filesystem::path(RIRADUR_SOURCE_DIR) / "dist/data" / t, data / t);
    return w;
}

Workstation* clerkDesk = nullptr;
Workstation* visitorDesk = nullptr;

class UsersEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        auto& co = rr::test::company();
        makeUsers(co.dm().db);
        const std::string database = co.scalar("select current_database()");
        clerkDesk = newDesk(database, roleOf("personal"));
        visitorDesk = newDesk(database, roleOf("vizitator"));
    }
    void TearDown() override
    {
        delete clerkDesk;
        delete visitorDesk;
        clerkDesk = visitorDesk = nullptr;
        dropUsers();
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new UsersEnvironment);


class DeskTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        savedHome_ = rr::program().installationFolder;
        section_ = co().addSection("ATELIER");
        people_ = co().addEmployees(section_, 2);
        co().exec(std::string("update :schema.personal set nume = '") + kName + "', prenume = '" + kFirst +
                  "', nr_contract = '7' where id = " + std::to_string(people_[0]));
        co().exec("update :schema.salarizare set tarifar = 1900");
    }
    void TearDown() override
    {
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
        if (desk_) {
            desk_->dm().tPersonal.setFiltered(false);
            desk_->dm().tPersonal.setFilter("");
        }
        rr::program().installationFolder = savedHome_;
        CompanyWindowTest::TearDown();
    }

    // The desk's "Personal" menu, wired as the program wires it.
    void sitAt(Workstation& desk)
    {
        desk_ = &desk;
        Tdm& d = desk.dm();
        rr::program().installationFolder = desk.folder();
        for (auto* ds : std::initializer_list<rr::data::Dataset*>{&d.tSectii, &d.tPersonal})
            if (ds->active()) ds->refresh();
        auto& r = rr::reference::referenceForms();
        savedPicker_ = r.fSelSectie;
        picker_ = std::make_unique<rr::reference::TfSelSectie>(d);
        r.fSelSectie = picker_.get();
        decisions_ = std::make_unique<TfPersonalDecizii>(d);
        addenda_ = std::make_unique<TfActe_aditionale>(d);
        generator_ = std::make_unique<TfActeAditionale2>(d);
        PersonnelForms& f = personnelForms();
        f.fPersonalDecizii = decisions_.get();
        f.fActe_aditionale = addenda_.get();
        f.fActeAditionale2 = generator_.get();
        menu_ = std::make_unique<TfEPersonal>(d);
        menu_->openers.decizii = [&d] { OpenDecisionsOfSection(d); };
        menu_->openers.acteAditionale = OpenContractAddenda;
        menu_->openers.acteAditionaleMultiple = OpenAddendaGenerator;
        menu_->openersChanged();
        rr::test::showInFront(*menu_);
    }
    void pickSection()
    {
        whenModal([this](QWidget* w) { return w == picker_.get(); }, [this](QWidget*) {
            desk_->dm().tSectii.locate("id", {Value(section_)});
            // to the list itself: on a loaded machine the picker may not have the focus yet
            QTest::keyClick(picker_->ui()->dbg, Qt::Key_Return);
        });
    }
    void toStefan()
    {
        ASSERT_TRUE(desk_->dm().tPersonal.locate("id", {Value(people_[0])}));
        rr::test::settle();
    }
    std::string print(const std::function<void()>& command, const std::string& correction, const std::string& shot)
    {
        const auto pdf = std::filesystem::path(home_.path().toStdString()) / "print.pdf";
        QPointer<QTimer> review = whenModal([](QWidget* w) { return w == &ReviewForm(); }, [&](QWidget*) {
            QTextCursor c = ReviewForm().fisa()->textCursor();
            c.movePosition(QTextCursor::End);
            c.insertText(QString::fromStdString(correction));
            ReviewForm().fisa()->setTextCursor(c);
            ReviewForm().deAcord()->click();
        });
        QPointer<QTimer> preview = whenModal([](QWidget* w) { return w->objectName() == "fVeskoPreview"; }, [&](QWidget* w) {
            DocumentReport().writePdf(pdf.string());
            rr::test::screenshot(*w, shot);
            w->close();
        });
        command();
        rr::test::settle();
        delete review.data();
        delete preview.data();
        std::string printed;
        if (std::filesystem::exists(pdf)) {
            printed = rr::test::runCommand("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
            std::filesystem::remove(pdf);
        }
        // A phrase may break across lines where the installed fonts are wider or narrower.
        return std::regex_replace(printed, std::regex("[ \t\n]+"), " ");
    }

    QTemporaryDir home_;
    std::string savedHome_;
    long long section_ = 0;
    std::vector<long long> people_;
    Workstation* desk_ = nullptr;
    rr::reference::TfSelSectie* savedPicker_ = nullptr;
    std::unique_ptr<rr::reference::TfSelSectie> picker_;
    std::unique_ptr<TfPersonalDecizii> decisions_;
    std::unique_ptr<TfActe_aditionale> addenda_;
    std::unique_ptr<TfActeAditionale2> generator_;
    std::unique_ptr<TfEPersonal> menu_;
};

TEST_F(DeskTest, APersonnelClerkRecordsAndPrintsTheDocuments)
{
    sitAt(*clerkDesk);
    Tdm& d = clerkDesk->dm();
    ASSERT_TRUE(d.personal);
    ASSERT_FALSE(rr::data::IsVisitor(d));
    const std::string name = std::string(kName) + " " + kFirst;
    pickSection();
    whenModal([this](QWidget* w) { return w == decisions_.get(); }, [&](QWidget*) {
        auto& w = *decisions_;
        toStefan();
        w.Adauga();
        w.nr()->setText("21");
        w.data()->setDate(QDate(2020, 5, 2));
        w.combo()->setCurrentIndex(w.combo()->findText("Incetare"));
        w.incetareDela()->setDate(QDate(2020, 5, 2));
        w.DeAcord();
        EXPECT_FALSE(w.editing());
        ASSERT_EQ(d.qDecizii.recordCount(), 1);
        const std::string text = print([&] { w.Listeaza(); }, "CORECTAT DE FUNCTIONAR", "clerk_decizie");
        EXPECT_NE(text.find(name), std::string::npos) << text;
        EXPECT_NE(text.find("incepand cu data de 2/5/2020"), std::string::npos) << text;
        EXPECT_NE(text.find("CORECTAT DE FUNCTIONAR"), std::string::npos) << text;
        w.reject();
    });
    menu_->button("6")->ActionExecute();
    whenModal([this](QWidget* w) { return w == addenda_.get(); }, [&](QWidget*) {
        auto& w = *addenda_;
        toStefan();
        w.Adauga();
        w.data()->setDate(QDate(2020, 1, 10));
        w.dela()->setDate(QDate(2020, 2, 1));
        w.salariuvechi()->setText("1900");
        w.salariunou()->setText("1900");
        w.DeAcord();
        ASSERT_EQ(d.qActe_aditionale.recordCount(), 1);
        const std::string text = print([&] { w.Listeaza(); }, "ACT CORECTAT", "clerk_act");
        EXPECT_NE(text.find("mentine"), std::string::npos) << text;
        EXPECT_NE(text.find(name), std::string::npos) << text;
        EXPECT_NE(text.find("ACT CORECTAT"), std::string::npos) << text;
        w.reject();
    });
    menu_->button("7")->ActionExecute();
    pickSection();
    whenModal([this](QWidget* w) { return w == generator_.get(); }, [&](QWidget*) {
        auto& w = *generator_;
        w.sn()->setText("2300");
        w.SelectiePersoane();
        dialogs.answer({true});
        w.GenereazaActe();
        EXPECT_TRUE(dialogs.allAnswered());
        const int stefan = w.rows()[0]["id"] == std::to_string(people_[0]) ? 0 : 1;
        w.persoane()->setCurrentRow(stefan);
        const std::string text = print([&] { w.ListeazaAct(); }, "MULTIPLU CORECTAT", "clerk_act_multiplu");
        EXPECT_NE(text.find(name), std::string::npos) << text;
        EXPECT_NE(text.find("MULTIPLU CORECTAT"), std::string::npos) << text;
        w.reject();
    });
    menu_->button("9")->ActionExecute();
    EXPECT_EQ(co().count("personal_acte_aditionale", "multiplu = 1"), 2);
    EXPECT_EQ(co().scalar("select min(tarifar) from :schema.salarizare"), "2300");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Doriti generarea automata a actelor aditionale?"});
}

TEST_F(DeskTest, AVisitorViewsAndPrintsAndIsRefusedEveryWrite)
{
    co().exec("insert into :schema.personal_decizii (idpers, nr, data, tip, dela) values (" + std::to_string(people_[0]) +
              ", '31', '2020-05-02', 'Incetare', '2020-05-02')");
    sitAt(*visitorDesk);
    Tdm& d = visitorDesk->dm();
    ASSERT_TRUE(rr::data::IsVisitor(d));
    pickSection();
    whenModal([this](QWidget* w) { return w == decisions_.get(); }, [&](QWidget*) {
        auto& w = *decisions_;
        toStefan();
        ASSERT_EQ(d.qDecizii.recordCount(), 1);
        w.Adauga();
        w.Modifica();
        w.Sterge();
        EXPECT_FALSE(w.editing());
        EXPECT_NE(print([&] { w.Listeaza(); }, "VAZUT", "visitor_decizie").find("VAZUT"), std::string::npos);
        w.reject();
    });
    menu_->button("6")->ActionExecute();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, rr::data::kNoRightsMessage));
    // The server refuses the visitor's role too, whatever the program lets through.
    EXPECT_ANY_THROW(documents::DeleteDecision(d.db, d.prefixSchema,
                                               std::stoll(co().scalar("select id from :schema.personal_decizii"))));
    EXPECT_EQ(co().count("personal_decizii"), 1);
}

} // namespace
