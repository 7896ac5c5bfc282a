// The certificates window at a personnel clerk's workstation (the clerk's own server role),
// opened through the "Personal" menu as the program opens it: the employee certificate filled
// from its template with whatever characters the data hold, corrected in the review and
// printed under the firm header; the command's guard; the pictures of the header. Filled
// files are read back with unrtf, the prints with pdftotext.

#include "support/TestServer.h"
#include "support/WindowTesting.h"
#include "ui_TfSelSectie.h"

#include "controls/Rtf.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/Certificates.h"
#include "personnel/DocumentFlow.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfAdeverinte.h"
#include "personnel/TfEPersonal.h"
#include "personnel/TfFisa.h"
#include "personnel/TfZileCM.h"
#include "ui_TfZileCM.h"
#include "personnel/TqAdeverinta.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/ReferenceForms.h"
#include "reference/TfSelSectie.h"
#include "ground/Base64.h"
#include "shell/ui/Program.h"

#include <QtTest/QTest>
#include <QBuffer>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include <fstream>
#include <regex>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace rr::personnel;
using rr::data::Value;
using Map = std::map<std::string, std::string>;
namespace c = rr::personnel::certificates;
namespace d = rr::personnel::documents;

[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

namespace {

using rr::test::whenModal;

// A name and a street that hold ș, ț, an apostrophe, braces, a backslash and "v05".
const char* kName = "\xc8\x98TEF\xc4\x82NESCU {v05}";      // ȘTEFĂNESCU {v05}
const char* kFirst = "\xc8\x9aic\xc4\x83 O'Neil \\ v01";   // Țică O'Neil \ v01
const char* kElib = "SPCLEP Bra\xc8\x99ov v05";             // SPCLEP Brașov v05

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string run(const std::string& cmd)
{
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// unrtf's HTML with its tags dropped and its entities decoded, as UTF-8, blanks collapsed.
std::string unrtfText(const std::string& rtf)
{
    const auto file = std::filesystem::temp_directory_path() / ("rr_cert_" + std::to_string(::getpid()) + ".rtf");
    std::ofstream(file, std::ios::binary) << rtf;
    std::string html = run("unrtf --html '" + file.string() + "' 2>/dev/null");
    std::filesystem::remove(file);
    const auto body = html.find("<body");
    if (body != std::string::npos) html = html.substr(body);
    html = std::regex_replace(html, std::regex("<br>"), " ");
    html = std::regex_replace(html, std::regex("<[^>]*>"), "");
    std::string out;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '&') {
            const auto end = html.find(';', i);
            const std::string ent = html.substr(i + 1, end - i - 1);
            char32_t cp = 0;
            if (ent[0] == '#') cp = char32_t(std::stoul(ent.substr(1)));
            else if (ent == "amp") cp = '&';
            else if (ent == "lt") cp = '<';
            else if (ent == "gt") cp = '>';
            else if (ent == "quot") cp = '"';
            else if (ent == "apos") cp = '\'';
            else if (ent == "nbsp") cp = ' ';
            const QString s = QString::fromUcs4(&cp, 1);
            out += s.toStdString();
            i = end;
        } else {
            out += html[i];
        }
    }
    return std::regex_replace(out, std::regex("\\s+"), " ");
}

// Every "{" closed by its "}", escaped ones left out.
bool balanced(const std::string& rtf)
{
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{') ++depth;
        if (rtf[i] == '}' && --depth < 0) return false;
    }
    return depth == 0;
}

std::string bitmapBase64(QColor colour)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return rr::Base64EncodeText(std::string_view(bytes.constData(), size_t(bytes.size())));
}


class Certificates : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        savedFolder_ = rr::program().installationFolder;
        rr::program().installationFolder = co().folder();
        const auto data = std::filesystem::path(co().folder()) / "data";
        std::filesystem::create_directories(data);
        for (const char* t : {c::kEmployeeTemplate, c::kIncomeTemplate, c::kHealthTemplate, c::kLeaveTemplate,
                              c::kInsuredTemplate})
            std::filesystem::copy_file(std::filesystem::path(RIRADUR_SOURCE_DIR) / "dist/data" / t, data / t,
                                       std::filesystem::copy_options::overwrite_existing);
        section_ = co().addSection("ATELIER");
        people_ = co().addEmployees(section_, 2);
        co().setupDb().execParams("update " + co().prefix() +
                                      "personal set nume = $2, prenume = $3, cnp = '1800101123456', seriabi = 'BV',"
                                      " numarulbi = '123456', elibde = $4, elibla = '2015-03-07', cor = ' 7 ',"
                                      " functia = 'strungar', angajatperioadadeterminata = null where id = $1",
                                  {std::to_string(people_[0]), kName, kFirst, kElib});
        co().exec("update :schema.parametri set sigla = null, iso = null");
        const long long monitorId = dm().tMonitor.field("id").asLargeInt();
        co().exec("update public.scheme_salarii set numefirma = 'ALFA', prefix = 1, sufix = 1, strada = 'Unirii', "
                  "nr = '5', telefon = '123', localitate = 'Arad', directorgeneral = 'Pop Dan', "
                  "registrucomertului = 'J02/1/2019', cui = 'RO123' where id = " + std::to_string(monitorId));
        for (auto* ds : std::initializer_list<rr::data::Dataset*>{&dm().tSectii, &dm().tPersonal, &dm().tMonitor})
            if (ds->active()) ds->refresh();
        dm().tMonitor.locate("id", {Value(monitorId)});
        auto& r = rr::reference::referenceForms();
        savedPicker_ = r.fSelSectie;
        picker_ = std::make_unique<rr::reference::TfSelSectie>(dm());
        r.fSelSectie = picker_.get();
        window_ = std::make_unique<TfAdeverinte>(dm());
        personnelForms().fAdeverinte = window_.get();
        menu_ = std::make_unique<TfEPersonal>(dm());
        menu_->openers.adeverinte = [this] { OpenCertificatesOfSection(dm()); };
        menu_->openersChanged();
        rr::test::showInFront(*menu_);
    }
    void TearDown() override
    {
        menu_.reset();
        personnelForms().fAdeverinte = nullptr;
        window_.reset();
        rr::reference::referenceForms().fSelSectie = savedPicker_;
        picker_.reset();
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter("");
        rr::program().installationFolder = savedFolder_;
        CompanyWindowTest::TearDown();
    }

    void pickSection()
    {
        whenModal([this](QWidget* w) { return w == picker_.get(); }, [this](QWidget*) {
            dm().tSectii.locate("id", {Value(section_)});
            // to the list itself: on a loaded machine the picker may not have the focus yet
            QTest::keyClick(picker_->ui()->dbg, Qt::Key_Return);
        });
    }
    // The certificates window through the menu; inside runs while it is open.
    void openWindow(const std::function<void(TfAdeverinte&)>& inside)
    {
        pickSection();
        whenModal([this](QWidget* w) { return w == window_.get(); }, [&](QWidget*) {
            inside(*window_);
            window_->reject();
        });
        menu_->button("C")->ActionExecute();
        rr::test::settle();
    }
    void toStefan() { ASSERT_TRUE(dm().tPersonal.locate("id", {Value(people_[0])})); }

    // The command with the review answered (a correction typed and accepted, or cancelled);
    // the preview's PDF read back ("" when none showed).
    std::string print(TfAdeverinte& w, const std::string& correction, bool accept, const std::string& shot,
                      int clicks = 1)
    {
        const auto pdf = std::filesystem::path(home_.path().toStdString()) / "print.pdf";
        previews_ = 0;
        QPointer<QTimer> review = whenModal([](QWidget* x) { return x == &ReviewForm(); }, [&, clicks](QWidget*) {
            // Clicks while the review is open are kept out by the guard.
            for (int i = 1; i < clicks; ++i) w.b1Click();
            if (!accept) {
                ReviewForm().renunta()->click();
                return;
            }
            QTextCursor cur = ReviewForm().fisa()->textCursor();
            cur.movePosition(QTextCursor::End);
            cur.insertText(QString::fromStdString(correction));
            ReviewForm().fisa()->setTextCursor(cur);
            if (!shot.empty()) rr::test::screenshot(ReviewForm(), shot + "_review");
            ReviewForm().deAcord()->click();
        });
        QPointer<QTimer> preview = whenModal([](QWidget* x) { return x->objectName() == "fVeskoPreview"; }, [&](QWidget* x) {
            ++previews_;
            if (w.choice("venit")->isChecked()) w.qAdeverintaVenit().writePdf(pdf.string());
            else if (w.choice("salariat")->isChecked()) w.qAdeverintaSalariat().writePdf(pdf.string());
            else DocumentReport().writePdf(pdf.string());
            if (!shot.empty()) rr::test::screenshot(*x, shot);
            x->close();
        });
        EXPECT_EQ(w.guard(), 0);
        w.b1()->click();
        EXPECT_EQ(w.guard(), 0);
        rr::test::settle();
        delete review.data();
        delete preview.data();
        std::string printed;
        if (std::filesystem::exists(pdf)) {
            printed = run("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
            std::filesystem::remove(pdf);
        }
        return printed;
    }
    std::filesystem::path workingFile(const char* name = c::kEmployeeWorkingFile) const { return d::WorkFolder() / name; }

    QTemporaryDir home_;
    std::string savedFolder_;
    long long section_ = 0;
    std::vector<long long> people_;
    int previews_ = 0;
    rr::reference::TfSelSectie* savedPicker_ = nullptr;
    std::unique_ptr<rr::reference::TfSelSectie> picker_;
    std::unique_ptr<TfAdeverinte> window_;
    std::unique_ptr<TfEPersonal> menu_;
};

TEST_F(Certificates, TheClerkPrintsTheEmployeeCertificateWithWhateverCharactersTheDataHold)
{
    ASSERT_EQ(co().kind(), rr::test::UserKind::PersonnelClerk);
    EXPECT_TRUE(menu_->button("C")->isEnabled());
    openWindow([&](TfAdeverinte& w) {
        EXPECT_EQ(w.windowTitle(), "Listare adeverinte");
        EXPECT_EQ(dm().tPersonal.recordCount(), 2);   // the section's people
        toStefan();
        rr::test::screenshot(w, "adeverinte");
        // Every kind is enabled; the mutual-aid one hidden without its setting.
        for (const char* k : {"medic", "fisa", "stagiucotizare", "adev_somaj"}) {
            ASSERT_TRUE(w.choice(k)) << k;
            EXPECT_TRUE(w.choice(k)->isEnabled()) << k;
        }
        EXPECT_FALSE(w.choice("adev_car")->isVisible());
        EXPECT_TRUE(w.choice("salariat")->isChecked());

        const std::string printed = print(w, "CORECTAT DE FUNCTIONAR", true, "adeverinta_salariat", 2);
        EXPECT_EQ(previews_, 1);   // two clicks, one certificate
        // The working file: the user's own, owner-only, holding the correction.
        const std::string file = readFile(workingFile());
        struct stat st {};
        ASSERT_EQ(::stat(workingFile().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(co().folder()) / "data" / c::kEmployeeWorkingFile));
        EXPECT_TRUE(balanced(file));
        const std::string text = unrtfText(file);
        const std::string name = std::string(kName) + " " + kFirst;
        EXPECT_NE(text.find("domnul/doamna " + name + ", CNP 1800101123456"), std::string::npos) << text;
        EXPECT_NE(text.find("seria BV nr. 123456, eliberata de " + std::string(kElib) + " la data de 7/3/2015"),
                  std::string::npos) << text;
        EXPECT_NE(text.find("in functia de strungar,"), std::string::npos) << text;   // one character: functia
        EXPECT_NE(text.find("pe durata nedeterminata."), std::string::npos) << text;  // a null flag
        EXPECT_NE(text.find("Actul de identitate a fost eliberat de " + std::string(kElib) + "."), std::string::npos) << text;
        EXPECT_NE(text.find("Pop Dan"), std::string::npos) << text;
        EXPECT_NE(text.find("CORECTAT DE FUNCTIONAR"), std::string::npos) << text;
        // The print: the firm header and the corrected text.
        EXPECT_NE(printed.find("Reg.Com."), std::string::npos) << printed;
        EXPECT_NE(printed.find("CORECTAT DE FUNCTIONAR"), std::string::npos) << printed;
        EXPECT_NE(printed.find("ADEVERINTA"), std::string::npos) << printed;
        EXPECT_NE(printed.find("O'Neil"), std::string::npos) << printed;

        // A cancel prints nothing, leaves the file as filled and the command usable.
        EXPECT_EQ(print(w, "", false, ""), "");
        EXPECT_EQ(previews_, 0);
        EXPECT_EQ(unrtfText(readFile(workingFile())).find("CORECTAT"), std::string::npos);
        EXPECT_TRUE(w.b1()->isEnabled());
        EXPECT_NE(print(w, "DIN NOU", true, "").find("DIN NOU"), std::string::npos);
    });
    EXPECT_TRUE(dialogs.texts().empty());
    // The filter of the section is taken off when the window closes.
    EXPECT_FALSE(dm().tPersonal.filtered());
}

TEST_F(Certificates, AMissingTemplateIsShownAndTheCommandStaysUsable)
{
    std::filesystem::remove(std::filesystem::path(co().folder()) / "data" / c::kEmployeeTemplate);
    openWindow([&](TfAdeverinte& w) {
        toStefan();
        EXPECT_EQ(print(w, "", true, ""), "");
        EXPECT_EQ(w.guard(), 0);
    });
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find(c::kEmployeeTemplate), std::string::npos);
}

TEST_F(Certificates, TheOccupationOfTheCertificate)
{
    const std::string cod = co().scalar("select cod::text from public.cor order by id limit 1");
    const std::string denumire = co().scalar("select denumire from public.cor order by id limit 1");
    ASSERT_FALSE(cod.empty());
    struct Case {
        std::string cor, expected;
    };
    const Case cases[] = {
        {" 7 ", "strungar"},   // one character among blanks: the function typed
        {"", "strungar"},
        {cod, denumire},      // a code with a row
        {"999999999", ""},    // without a row
        {"12a", ""},
    };
    for (const Case& k : cases) {
        const d::Row e(Map{{"cor", k.cor}, {"functia", "strungar"}});
        EXPECT_EQ(c::Occupation(dm().db, e), k.expected) << k.cor;
    }
}

TEST_F(Certificates, TheFillTakesTheFirstRemainingOccurrenceInTheKindsOrder)
{
    const d::Row employee(Map{{"nume", "A"}, {"prenume", "B"}, {"elibde", "SPCLEP"}, {"elibla", ""},
                           {"angajatperioadadeterminata", "true"}});
    const d::DocumentFill fill = c::EmployeeCertificateFill(employee, d::Row(Map{{"directorgeneral", "D"}}), "X");
    const std::string out = rr::controls::rtf::Fill("v05|v05|v05|v06|v08|v09|v01", fill.placeholders);
    // Two fills of v05, the third left; an empty date; a fixed term; a placeholder not filled.
    EXPECT_EQ(out, "SPCLEP|SPCLEP|v05||determinata|v09|A B");
    EXPECT_EQ(fill.templateName, "adeverintas.rtf");
    for (const char* flag : {"false", ""})
        EXPECT_EQ(rr::controls::rtf::Fill("v08", c::EmployeeCertificateFill(d::Row(Map{{"angajatperioadadeterminata", flag}}),
                                                                           d::Row(), "").placeholders),
                  "nedeterminata") << flag;
}

TEST_F(Certificates, ThePicturesOfTheFirmHeader)
{
    const std::string red = bitmapBase64(Qt::red);
    struct Case {
        std::string sigla, iso;
        bool hasSigla, hasIso;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"", "", false, false, {}},
        {"Qk0=", "short", false, false, {}},                      // under 11 characters: no picture
        {red, red, true, true, {}},
        {"!!!not base64 at all!!!", red, false, true, {c::kBadLogo}},
        {red, rr::Base64EncodeText("not a bitmap, just text"), true, false, {c::kBadIsoMark}},
    };
    for (const Case& k : cases) {
        const c::FirmPictures p = c::DecodeFirmPictures(k.sigla, k.iso);
        EXPECT_EQ(!p.sigla.isNull(), k.hasSigla) << k.sigla;
        EXPECT_EQ(!p.iso.isNull(), k.hasIso) << k.iso;
        EXPECT_EQ(p.errors, k.errors);
    }
}

TEST_F(Certificates, ACorruptLogoIsReportedAndTheCertificatePrintsWithoutIt)
{
    co().setupDb().execParams("update " + co().prefix() + "parametri set sigla = $1, iso = $2 where luna = $3 and anul = $4",
                              {std::string("!!!not base64 at all!!!"), bitmapBase64(Qt::blue),
                               std::to_string(dm().lunaCurenta), std::to_string(dm().anulCurent)});
    openWindow([&](TfAdeverinte& w) {
        toStefan();
        const std::string printed = print(w, "CU SIGLA", true, "adeverinta_salariat_iso");
        EXPECT_NE(printed.find("CU SIGLA"), std::string::npos) << printed;
        EXPECT_EQ(previews_, 1);
        const auto* iso = w.qAdeverintaSalariat().findElement("iso");
        ASSERT_TRUE(iso);
        EXPECT_FALSE(iso->image.isNull());
        EXPECT_TRUE(w.qAdeverintaSalariat().findElement("sigla")->image.isNull());
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c::kBadLogo});
}

TEST_F(Certificates, TheKeysOfTheWindow)
{
    openWindow([&](TfAdeverinte& w) {
        toStefan();
        // the keys go where the focus is: the grid's, once the window is in front
        w.dbg()->setFocus();
        ASSERT_TRUE(rr::test::waitUntil([&] { return w.dbg()->hasFocus(); }));
        rr::test::key(Qt::Key_Return);
        EXPECT_EQ(w.windowTitle(), QString::fromStdString(std::string("Adeverinta pentru : ") + kName + " " + kFirst));
        EXPECT_TRUE(rr::test::waitUntil([&] { return w.choice("salariat")->hasFocus(); }));
        rr::test::key(Qt::Key_Escape);
        EXPECT_EQ(w.windowTitle(), "Listare adeverinte");
        EXPECT_TRUE(rr::test::waitUntil([&] { return w.dbg()->hasFocus(); }));
    });
}

TEST(IncomeWindow, TheSixMonthsBeforeTheWorkingMonth)
{
    using Pay = std::map<std::pair<int, int>, std::string>;   // (anul, luna) -> salbrut
    auto months = [](int anul, int luna, int n, const std::string& gross) {
        Pay p;
        for (int i = 0; i < n; ++i) {
            if (--luna == 0) {
                luna = 12;
                --anul;
            }
            p[{anul, luna}] = gross;
        }
        return p;
    };
    struct Case {
        const char* what;
        int luna, anul;
        Pay pay;
        std::vector<std::pair<int, int>> found;   // (anul, luna), most recent first
        long long average;
        std::string dela, panala;
    };
    Pay gap = months(2024, 6, 6, "1000");
    gap.erase({2024, 4});
    Pay rounding{{{2024, 5}, "1500.5"}, {{2024, 4}, "1501.5"}};
    Pay mean{{{2024, 5}, "1000"}, {{2024, 4}, "1000"}, {{2024, 3}, "1001"}};
    const Case cases[] = {
        {"January", 1, 2024, months(2024, 1, 8, "2000"),
         {{2023, 12}, {2023, 11}, {2023, 10}, {2023, 9}, {2023, 8}, {2023, 7}}, 2000, "01/7/2023", "31/12/2023"},
        {"March of a leap year", 3, 2024, months(2024, 3, 6, "2000"),
         {{2024, 2}, {2024, 1}, {2023, 12}, {2023, 11}, {2023, 10}, {2023, 9}}, 2000, "01/9/2023", "29/2/2024"},
        {"three months only", 6, 2024, months(2024, 6, 3, "3000"), {{2024, 5}, {2024, 4}, {2024, 3}}, 3000,
         "01/3/2024", "31/5/2024"},
        {"a gap at the second month", 6, 2024, gap, {{2024, 5}}, 1000, "01/5/2024", "31/5/2024"},
        {"none", 6, 2024, {}, {}, 0, "", "31/5/2024"},
        // Halves away from zero: 1501 and 1502, average 1501.
        {"rounding", 6, 2024, rounding, {{2024, 5}, {2024, 4}}, 1501, "01/4/2024", "31/5/2024"},
        {"the average", 6, 2024, mean, {{2024, 5}, {2024, 4}, {2024, 3}}, 1000, "01/3/2024", "31/5/2024"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const c::IncomeWindow w = c::SixMonthIncome(k.luna, k.anul, [&](int l, int a) -> std::optional<std::string> {
            auto it = k.pay.find({a, l});
            if (it == k.pay.end()) return std::nullopt;
            return it->second;
        });
        ASSERT_EQ(w.months.size(), k.found.size());
        for (size_t i = 0; i < k.found.size(); ++i) {
            EXPECT_EQ(w.months[i].anul, k.found[i].first);
            EXPECT_EQ(w.months[i].luna, k.found[i].second);
        }
        EXPECT_EQ(w.average, k.average);
        EXPECT_EQ(w.dela, k.dela);
        EXPECT_EQ(w.panala, k.panala);
    }
    const c::IncomeWindow r = c::SixMonthIncome(6, 2024, [&](int l, int a) -> std::optional<std::string> {
        auto it = rounding.find({a, l});
        if (it == rounding.end()) return std::nullopt;
        return it->second;
    });
    EXPECT_EQ(r.months[0].venit, 1501);
    EXPECT_EQ(r.months[1].venit, 1502);
}

TEST_F(Certificates, TheClerkPrintsTheIncomeCertificateFromThePayLines)
{
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    const std::string who = std::to_string(people_[0]);
    co().exec("update :schema.personal set orepezi = 8, strada = 'Str. {v05} \\ ' || chr(537), nr = '3', bloc = 'B1',"
              " scara = 'A', etaj = '2', ap = '7', dataangajarii = '2019-04-01', cor = '' where id = " + who);
    co().exec("update :schema.salarizare set tarifar = 4000, orelucrate = 168 where idpers = " + who);
    // Three months before the working month, then a gap.
    int l = luna, a = anul;
    const char* gross[] = {"5000.5", "5001.5", "5100"};
    for (const char* g : gross) {
        if (--l == 0) {
            l = 12;
            --a;
        }
        // Earlier, closed months are written as the history's administrator writes them.
        co().exec("set riradur.istoric = 'on'; insert into :schema.salarizare (idpers, luna, anul, salbrut) values (" + who +
                  ", " + std::to_string(l) + ", " + std::to_string(a) + ", " + g + "); reset riradur.istoric");
    }
    // A bonus of the month, its amount as the pay engine gives it.
    const std::string bonus = co().scalar("insert into " + co().prefix() + "sporuri (denumire, modcalcul, permanent) "
                                          "values ('Spor {noapte} ' || chr(537), 0, true) returning id::text");
    co().exec("insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent, nrore) values (" + who + ", " +
              bonus + ", " + std::to_string(luna) + ", " + std::to_string(anul) + ", 10, 0)");
    const std::string sumai = co().scalar("select sumai::text from " + co().prefix() + "calcul_sporuri(" + who + ", " +
                                          std::to_string(luna) + ", " + std::to_string(anul) + ", 168, 8, 4000, " +
                                          "(select coalesce(baza2009, 0) from " + co().prefix() + "calcul_stat(" +
                                          std::to_string(section_) + ", " + std::to_string(luna) + ", " +
                                          std::to_string(anul) + ", 0, 0, 1) where idpers = " + who + "), 0)");
    ASSERT_FALSE(sumai.empty());
    // The net pay with the bonus, as the pay engine gives it.
    const std::string net = co().scalar("select salnet::text from " + co().prefix() + "calcul_stat(" +
                                        std::to_string(section_) + ", " + std::to_string(luna) + ", " +
                                        std::to_string(anul) + ", 0, 0, 1) where idpers = " + who);
    ASSERT_FALSE(net.empty());
    openWindow([&](TfAdeverinte& w) {
        ASSERT_TRUE(w.choice("venit")->isEnabled());
        w.choice("venit")->setChecked(true);
        toStefan();
        const std::string printed = print(w, "VENIT CORECTAT", true, "adeverinta_venit");
        EXPECT_EQ(previews_, 1);
        const std::string file = readFile(workingFile(c::kIncomeWorkingFile));
        EXPECT_TRUE(balanced(file));
        const std::string text = unrtfText(file);
        EXPECT_NE(text.find("domnul/doamna " + std::string(kName) + " " + kFirst), std::string::npos) << text;
        EXPECT_NE(text.find("str. Str. {v05} \\ \xc8\x99, nr. 3, bl. B1, sc. A, et. 2, ap. 7"), std::string::npos) << text;
        EXPECT_NE(text.find("din data de 1/4/2019"), std::string::npos) << text;
        EXPECT_NE(text.find("salariu tarifar de 4000 lei si un salariu net de " + d::AmountText(net) + " lei"),
                  std::string::npos) << text;
        EXPECT_NE(text.find("Sporuri acordate in luna curenta: Spor {noapte} \xc8\x99 " + d::AmountText(sumai) + " Venitul"),
                  std::string::npos) << text;
        // 5001 + 5002 + 5100 over three months.
        EXPECT_NE(text.find("in perioada 01/" + std::to_string(l) + "/" + std::to_string(a)), std::string::npos) << text;
        EXPECT_NE(text.find("este de 5034 lei"), std::string::npos) << text;
        EXPECT_NE(text.find("VENIT CORECTAT"), std::string::npos) << text;
        EXPECT_NE(printed.find("Venituri realizate in ultimele 6 luni"), std::string::npos) << printed;
        EXPECT_NE(printed.find("5001"), std::string::npos) << printed;
        EXPECT_NE(printed.find("5002"), std::string::npos) << printed;
        EXPECT_NE(printed.find("5100"), std::string::npos) << printed;
        EXPECT_NE(printed.find("VENIT CORECTAT"), std::string::npos) << printed;
        EXPECT_EQ(w.qAdeverintaVenit().label("an4").text, "");
    });
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts()[0];
}

TEST_F(Certificates, TheIncomeCertificateIsRefusedWithoutHoursOrBasePay)
{
    const std::string who = std::to_string(people_[0]);
    struct Case {
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"update :schema.personal set orepezi = 0 where id = ", c::kNoHoursPerDay},
        {"update :schema.salarizare set orelucrate = 0.4, tarifar = 3000 where idpers = ", c::kNoHoursWorked},
        {"update :schema.salarizare set orelucrate = 168, tarifar = 0 where idpers = ", c::kNoBasePay},
        {"delete from :schema.salarizare where idpers = ", c::kNoHoursPerDay},
    };
    co().exec("update :schema.personal set orepezi = 8 where id = " + who);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        co().exec(k.sql + who);
        dialogs.clear();
        bool closed = false;
        openWindow([&](TfAdeverinte& w) {
            w.choice("venit")->setChecked(true);
            toStefan();
            EXPECT_EQ(print(w, "", true, ""), "");
            EXPECT_EQ(previews_, 0);
            closed = !w.isVisible();
            EXPECT_EQ(w.guard(), 0);
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{k.message});
        co().exec("update :schema.personal set orepezi = 8 where id = " + who);
    }
}

TEST(SickDays, TheUnbrokenRunBeforeTheWorkingMonth)
{
    using Days = std::map<std::pair<int, int>, int>;   // (anul, luna) -> days
    auto run = [](int anul, int luna, int n, int days) {
        Days d;
        for (int i = 0; i < n; ++i) {
            if (--luna == 0) {
                luna = 12;
                --anul;
            }
            d[{anul, luna}] = days;
        }
        return d;
    };
    Days gap = run(2024, 6, 4, 5);
    gap.erase({2024, 3});
    Days olderOnly = run(2024, 6, 5, 5);
    olderOnly.erase({2024, 5});
    struct Case {
        const char* what;
        int luna, anul;
        Days days;
        int expected;
    };
    const Case cases[] = {
        {"none last month", 6, 2024, olderOnly, 0},
        {"two then a gap", 6, 2024, gap, 10},
        {"fourteen in a row count twelve", 6, 2024, run(2024, 6, 14, 3), 36},
        {"January goes back into the years before", 1, 2024, run(2024, 1, 14, 2), 24},
        {"a month with no days still continues the run", 6, 2024, Days{{{2024, 5}, 0}, {{2024, 4}, 7}}, 7},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c::SickDaysRun(k.luna, k.anul, [&](int l, int a) -> std::optional<int> {
                      auto it = k.days.find({a, l});
                      if (it == k.days.end()) return std::nullopt;
                      return it->second;
                  }),
                  k.expected)
            << k.what;
    }
}

TEST_F(Certificates, TheHealthInsuranceCertificateCountsTheSickDaysWhateverTheTimesheetFilters)
{
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    const std::string who = std::to_string(people_[0]);
    co().exec("update :schema.personal set strada = 'Lung' || chr(259) || ' {v05}', nr = '3', dataangajarii = '2019-04-01',"
              " idcasaasigurari = (select min(id) from :schema.casesanatate) where id = " + who);
    // Two certificates in the month before, one in the month before that, none in the third.
    int l = luna, a = anul;
    auto back = [&] {
        if (--l == 0) {
            l = 12;
            --a;
        }
    };
    auto sick = [&](int days, int n) {
        co().exec("set riradur.istoric = 'on'; insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, "
                  "initial, dela, panala, nrzile, medie) values (" + who + ", " + std::to_string(l) + ", " +
                  std::to_string(a) + ", 'CCMAE', '" + std::to_string(n) + "', '01', true, '" + std::to_string(a) + "-" +
                  std::to_string(l) + "-01', '" + std::to_string(a) + "-" + std::to_string(l) + "-0" +
                  std::to_string(days) + "', " + std::to_string(days) + ", 100); reset riradur.istoric");
    };
    back();
    sick(3, 1);
    sick(2, 2);
    back();
    sick(4, 3);
    back();
    back();
    sick(9, 4);   // after the gap: not counted
    const std::string houseName =
        co().scalar("select denumire from :schema.casesanatate where id = (select idcasaasigurari from :schema.personal where id = " +
                    who + ")");
    // The timesheet's filter on the certificates, left standing.
    dm().tConcediiMedicale.setFilter("idpers = '" + who + "'");
    dm().tConcediiMedicale.setFiltered(true);
    openWindow([&](TfAdeverinte& w) {
        ASSERT_TRUE(w.choice("sanatate")->isEnabled());
        w.choice("sanatate")->setChecked(true);
        toStefan();
        const std::string printed = print(w, "SANATATE CORECTAT", true, "adeverinta_sanatate");
        EXPECT_EQ(previews_, 1);
        const std::string file = readFile(workingFile(c::kIncomeWorkingFile));
        EXPECT_TRUE(balanced(file));
        const std::string text = unrtfText(file);
        EXPECT_NE(text.find("beneficiat de 9 zile de concediu medical"), std::string::npos) << text;
        EXPECT_NE(text.find("str. Lung\xc4\x83 {v05}, nr. 3"), std::string::npos) << text;
        EXPECT_NE(text.find("din data de 1/4/2019"), std::string::npos) << text;
        EXPECT_NE(text.find("CNP 1800101123456"), std::string::npos) << text;
        EXPECT_FALSE(houseName.empty());
        EXPECT_NE(text.find("sanatate la " + houseName + "."), std::string::npos) << text;
        EXPECT_NE(text.find("pentru lunile ........ - ........, in suma de ........ lei"), std::string::npos) << text;
        EXPECT_NE(printed.find("SANATATE CORECTAT"), std::string::npos) << printed;
        EXPECT_NE(printed.find("Reg.Com."), std::string::npos) << printed;
    });
    dm().tConcediiMedicale.setFiltered(false);
    dm().tConcediiMedicale.setFilter("");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(Certificates, TheLeaveRequestDays)
{
    const int anul = dm().anulCurent;
    const std::string who = std::to_string(people_[0]);
    auto brackets = [&](const std::string& rows) {
        co().exec("delete from :schema.transev");
        if (!rows.empty()) co().exec("insert into :schema.transev (dela, panala, zileco) values " + rows);
    };
    auto employee = [&](const std::string& aa, const std::string& ll) {
        return d::Row(Map{{"id", who}, {"vechime_aa", aa}, {"vechime_ll", ll}});
    };
    struct Case {
        const char* what;
        std::string brackets, aa, ll, days;
        long long entitled, remaining;
        std::string refusal;
    };
    const std::string two = "(0, 5, 20), (5, 10, 22), (10, 50, 25)";
    const Case cases[] = {
        {"no pay rows, empty seniority", two, "", "", "5", 21, 16, ""},
        {"empty brackets", "", "7", "", "5", 21, 16, ""},
        {"inside a bracket", two, "7", "", "5", 22, 17, ""},
        {"a bound shared by two brackets: the first by dela", two, "5", "", "5", 20, 15, ""},
        {"outside every bracket", two, "60", "", "5", 0, -5, ""},
        {"months only count as 0 years", two, "", "6", "2", 20, 18, ""},
        {"more asked than remain", two, "7", "", "30", 22, -8, ""},
        {"days not whole", two, "7", "", "5a", 0, 0, c::kDaysNotWhole},
        {"days empty", two, "7", "", "", 0, 0, c::kDaysNotWhole},
        {"years not a number", two, "x", "", "5", 0, 0, c::kYearsNotNumber},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        brackets(k.brackets);
        const c::LeaveDays days = c::LeaveRequestDays(dm().db, co().prefix(), employee(k.aa, k.ll), anul, k.days);
        EXPECT_EQ(days.refusal, k.refusal);
        if (!k.refusal.empty()) continue;
        EXPECT_EQ(days.taken, 0);
        EXPECT_EQ(days.entitled, k.entitled);
        EXPECT_EQ(days.remaining, k.remaining);
    }
    // Days taken in the working year's pay lines.
    brackets(two);
    co().exec("update :schema.salarizare set zileco = 4 where idpers = " + who);
    const c::LeaveDays taken = c::LeaveRequestDays(dm().db, co().prefix(), employee("7", ""), anul, "3");
    EXPECT_EQ(taken.taken, 4);
    EXPECT_EQ(taken.remaining, 22 - 4 - 3);
}

TEST_F(Certificates, TheClerkPrintsALeaveRequest)
{
    const std::string who = std::to_string(people_[0]);
    co().exec("delete from :schema.transev");
    co().exec("insert into :schema.transev (dela, panala, zileco) values (0, 5, 20), (5, 50, 23)");
    co().exec("update :schema.personal set vechime_aa = 6, vechime_ll = 2, cor = '' where id = " + who);
    co().exec("update :schema.salarizare set zileco = 2 where idpers = " + who);
    for (auto* ds : std::initializer_list<rr::data::Dataset*>{&dm().tPersonal})
        if (ds->active()) ds->refresh();
    auto answer = [](TfAdeverinte& w, const char* days, const char* start) {
        return whenModal([&w](QWidget* x) { return x == &w.fZileCM(); }, [days, start](QWidget* x) {
            auto* prompt = static_cast<TfZileCM*>(x);
            prompt->ui()->co->setText(days);
            prompt->ui()->data->setText(start);
            prompt->reject();
        });
    };
    openWindow([&](TfAdeverinte& w) {
        ASSERT_TRUE(w.choice("co")->isEnabled());
        w.choice("co")->setChecked(true);
        toStefan();
        answer(w, "5", "03/05/2021");
        const std::string printed = print(w, "CERERE CORECTATA", true, "cerere_co");
        EXPECT_EQ(previews_, 1);
        const std::string file = readFile(workingFile(c::kIncomeWorkingFile));
        EXPECT_TRUE(balanced(file));
        const std::string text = unrtfText(file);
        EXPECT_NE(text.find("Subsemnatul(a) " + std::string(kName) + " " + kFirst), std::string::npos) << text;
        EXPECT_NE(text.find("efectuarea a 5 zile de concediu de odihna, incepand cu data de 03/05/2021."),
                  std::string::npos) << text;
        EXPECT_NE(text.find("imi mai raman 16 zile"), std::string::npos) << text;   // 23 - 2 - 5
        EXPECT_NE(text.find("Pop Dan"), std::string::npos) << text;
        EXPECT_NE(printed.find("CERERE CORECTATA"), std::string::npos) << printed;
        // The prompt keeps its texts; a days text that is not whole prints nothing.
        answer(w, "cinci", "03/05/2021");
        EXPECT_EQ(print(w, "", true, ""), "");
        EXPECT_EQ(previews_, 0);
        EXPECT_EQ(w.guard(), 0);
        EXPECT_EQ(w.fZileCM().startDate(), "03/05/2021");
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c::kDaysNotWhole});
}

TEST(InsuredPeriod, TheSameDayOneYearEarlier)
{
    EXPECT_EQ(c::YearBefore("2024-02-29"), "2023-02-28");
    EXPECT_EQ(c::YearBefore("2025-03-15"), "2024-03-15");
    EXPECT_EQ(c::YearBefore("2024-01-01"), "2023-01-01");
    EXPECT_EQ(c::YearBefore("2025-02-28"), "2024-02-28");
}

TEST_F(Certificates, TheClerkPrintsTheInsuredPersonCertificate)
{
    const std::string who = std::to_string(people_[0]);
    struct Dependant {
        const char* nume;
        int tip;
        bool cass, dependant, listed;
    };
    const Dependant dependants[] = {
        {"Bunic", 0, false, true, false},     // another dependant, not reporting to the fund
        {"Copil", 2, true, true, true},       // a child reporting to the fund
        {"Fost", 1, false, false, false},     // a spouse no longer a dependant
        {"Sotie", 1, false, true, true},      // a spouse
    };
    for (const Dependant& k : dependants)
        co().setupDb().execParams("insert into " + co().prefix() +
                                      "coasigurati (idpers, tip, seraporteazalacass, esteinintretinere, nume, prenume, cnp) "
                                      "values ($1, $2, $3, $4, $5, $6, $7)",
                                  {who, std::to_string(k.tip), k.cass ? "true" : "false", k.dependant ? "true" : "false",
                                   std::string(k.nume) + " \xc8\x98{x}", "Ana", "2900101123456"});
    // Code 01 leaves around both ends of the year before 15/1/2021.
    struct Leave {
        const char* dela;
        const char* panala;
        const char* cod;
    };
    const Leave leaves[] = {
        {"2020-01-14", "2020-01-20", "01"},   // began the day before: not counted
        {"2020-01-15", "2020-01-16", "01"},   // the first day of the period: 2
        {"2020-06-01", "2020-06-05", "02"},   // another code
        {"2021-01-15", "2021-01-15", "01"},   // the reference day, one day: 1
        {"2021-01-16", "2021-01-18", "01"},   // after the reference date
    };
    int n = 0;
    for (const Leave& k : leaves)
        co().exec(std::string("set riradur.istoric = 'on'; insert into :schema.concediimedicale (idpers, luna, anul, serie, "
                              "numar, cod, initial, dela, panala, nrzile, medie) values (") + who + ", " +
                  std::to_string(std::stoi(std::string(k.dela).substr(5, 2))) + ", " + std::string(k.dela).substr(0, 4) +
                  ", 'CCMAE', '" + std::to_string(++n) + "', '" + k.cod + "', true, '" + k.dela + "', '" + k.panala +
                  "', 1, 100); reset riradur.istoric");
    EXPECT_EQ(c::Code01SickDays(dm().db, co().prefix(), people_[0], "2021-01-15"), 3);
    EXPECT_EQ(c::Code01SickDays(dm().db, co().prefix(), people_[1], "2021-01-15"), 0);
    // Without sick days: "nu" and no number.
    const auto none = c::InsuredCertificateFill(d::Row(), d::Row(), {}, {}, 0);
    EXPECT_EQ(rr::controls::rtf::Fill("v18|v19|v17", none.placeholders), "nu||\\par  ");
    openWindow([&](TfAdeverinte& w) {
        ASSERT_TRUE(w.choice("cm")->isEnabled());
        w.choice("cm")->setChecked(true);
        w.referenceDate()->setDate(QDate(2021, 1, 15));
        toStefan();
        const std::string printed = print(w, "ASIGURAT CORECTAT", true, "adeverinta_asigurat");
        EXPECT_EQ(previews_, 1);
        const std::string file = readFile(workingFile(c::kIncomeWorkingFile));
        EXPECT_TRUE(balanced(file));
        const std::string text = unrtfText(file);
        EXPECT_NE(text.find("Unitatea: S.C. ALFA S.R.L."), std::string::npos) << text;
        EXPECT_NE(text.find("C.U.I.: RO123"), std::string::npos) << text;
        EXPECT_NE(text.find("domnul/doamna " + std::string(kName) + " " + kFirst + ", CNP 1800101123456"),
                  std::string::npos) << text;
        EXPECT_NE(text.find("seria BV nr. 123456, eliberat de " + std::string(kElib) + " la data de 7/3/2015"),
                  std::string::npos) << text;
        EXPECT_NE(text.find("coasigurate: 1 Nume si prenume: Copil \xc8\x98{x} Ana CNP:2900101123456; 2 Nume si prenume: "
                            "Sotie \xc8\x98{x} Ana CNP:2900101123456;"),
                  std::string::npos) << text;
        EXPECT_EQ(text.find("Bunic"), std::string::npos) << text;
        EXPECT_EQ(text.find("Fost"), std::string::npos) << text;
        EXPECT_NE(text.find("(cod 01) 3 zile"), std::string::npos) << text;
        EXPECT_NE(printed.find("ASIGURAT CORECTAT"), std::string::npos) << printed;
    });
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST(IncomeFill, TheBonusLinesAreBuiltFromEscapedValues)
{
    c::IncomeData income;
    income.bonuses = {{"Spor {noapte} \\ v17", "250"}, {"Spor vechime \xc8\x9b", "120.5"}};
    income.window.average = 3000;
    const auto fill = c::IncomeCertificateFill(d::Row(), d::Row(), {}, "", income);
    const std::string out = rr::controls::rtf::Fill("[v14][v17]", fill.placeholders);
    EXPECT_EQ(out, "[\\par Spor \\{noapte\\} \\\\ v17                250\\par Spor vechime \\u539\\'fe                120.5][3000]");
    EXPECT_EQ(rr::controls::rtf::Fill("[v14]", c::IncomeCertificateFill(d::Row(), d::Row(), {}, "", c::IncomeData()).placeholders),
              "[]");
}

TEST_F(Certificates, TheIdentityBlock)
{
    const std::string tipName = "Carte de identitate";
    const std::string tipAct = co().scalar("insert into :schema.tip_act_identitate (tip_act_identitate_denumire) values ('" +
                                           tipName + "') returning id::text");
    const std::string county = co().scalar("insert into :schema.judete (nume) values ('Bra' || chr(537) || 'ov') returning id::text");
    const std::string place = co().scalar("insert into :schema.localitati (nume, idjudet) values ('Codlea', " + county +
                                          ") returning id::text");
    const std::string orphan = co().scalar("insert into :schema.localitati (nume, idjudet) values ('Nicaieri', 999999) "
                                           "returning id::text");
    struct Case {
        const char* what;
        Map employee;
        Map expected;
    };
    const Case cases[] = {
        {"everything found",
         Map{{"nume", "POP"}, {"prenume", "Ion"}, {"cnp", "1"}, {"id_tip_act_identitate", tipAct}, {"seriabi", "BV"},
             {"numarulbi", "12"}, {"elibde", "SPCLEP"}, {"elibla", "2015-03-07"}, {"idlocalitate", place},
             {"strada", "Lunga"}, {"nr", "3"}, {"bloc", "B"}, {"ap", "4"}, {"dataangajarii", "2019-04-01"},
             {"dataplecarii", "2021-02-28"}},
         Map{{"nume", "POP Ion"}, {"ai_tip", tipName}, {"ai_data", "07/03/2015"}, {"localitate", "Codlea"},
             {"judet", "Bra\xc8\x99ov"}, {"data_a", "01/04/2019"}, {"data_p", " pana la data de 28/02/2021"},
             {"str", "Lunga"}, {"bl", "B"}}},
        {"nothing found",
         Map{{"nume", "POP"}, {"prenume", "Ion"}, {"id_tip_act_identitate", ""}, {"idlocalitate", ""}},
         Map{{"ai_tip", "......."}, {"ai_data", ""}, {"localitate", "................"}, {"judet", "........"},
             {"data_a", ""}, {"data_p", ""}}},
        {"a locality without its county", Map{{"idlocalitate", orphan}, {"id_tip_act_identitate", "999999"}},
         Map{{"localitate", "Nicaieri"}, {"judet", ".........."}, {"ai_tip", "......."}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const d::Row block = c::IdentityBlock(dm().db, co().prefix(), d::Row(k.employee));
        for (const auto& [name, value] : k.expected) EXPECT_EQ(block[name], value) << name;
    }
}

TEST_F(Certificates, TheRegistrationQuestions)
{
    rr::preview::TfAltaIntrebare question;
    struct Case {
        bool purpose, ok;
        const char *txt, *txt2, *txt3;
        Registration expected;
    };
    const Case cases[] = {
        {false, true, "125", "Data", nullptr, {"125", "", ""}},
        {false, false, "Nr. de inregistrare", "1/2/2021", nullptr, {"", "1/2/2021", ""}},   // a cancel goes on
        {true, true, "7", "Data", "banca", {"7", "", "banca"}},
        {true, false, "Nr. de inregistrare", "Data", "a-i servi la ....", {"", "", ""}},
    };
    for (const Case& k : cases) {
        bool shown = false;
        whenModal([&](QWidget* w) { return w == &question; }, [&](QWidget*) {
            shown = true;
            EXPECT_TRUE(question.items().isEmpty());
            EXPECT_EQ(question.TXT->text(), "Nr. de inregistrare");
            EXPECT_EQ(question.TXT2->text(), "Data");
            EXPECT_EQ(question.TXT3->isVisible(), k.purpose);
            question.TXT->setText(k.txt);
            question.TXT2->setText(k.txt2);
            if (k.txt3) question.TXT3->setText(k.txt3);
            if (k.ok) question.j1Click();
            else question.j2Click();
        });
        const Registration r = AskRegistration(question, k.purpose);
        EXPECT_TRUE(shown);
        EXPECT_EQ(r.param16, k.expected.param16);
        EXPECT_EQ(r.param17, k.expected.param17);
        EXPECT_EQ(r.param18, k.expected.param18);
    }
}

} // namespace
