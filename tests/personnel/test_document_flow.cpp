// The review and print of a document: the filled text in an owner-only working file of the
// user's own folder, the review dialog's accepted edit in the working file and in the printed
// PDF, a cancel printing nothing and keeping the filled text, the header given by each print.

#include "controls/Rtf.h"
#include "personnel/DocumentFlow.h"
#include "personnel/TfFisa.h"
#include "personnel/TqAdeverinta.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

using rr::personnel::documents::Row;

namespace {

const Row kFirm(std::map<std::string, std::string>{{"prefix", "13"}, {"sufix", "2"}, {"numefirma", "ALFA"},
                                                  {"localitate", "Arad"}, {"strada", ""}, {"nr", "5"},
                                                  {"telefon", ""}, {"registrucomertului", "J02/1/2019"},
                                                  {"cui", "RO123"}});

std::string document(const std::string& body)
{
    return "{\\rtf1\\ansi\\ansicpg1250\\uc1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + body + "}";
}

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text unrtf reads from the file, its character references ("&#537;") made UTF-8 again.
std::string unrtf(const std::filesystem::path& p)
{
    const std::string html = rr::test::runCommand("unrtf --html '" + p.string() + "' 2>/dev/null");
    std::string out;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html.compare(i, 2, "&#") == 0) {
            const size_t end = html.find(';', i);
            if (end != std::string::npos && end - i < 10) {
                out += QString(QChar(char16_t(std::stoi(html.substr(i + 2, end - i - 2))))).toStdString();
                i = end;
                continue;
            }
        }
        out += html[i];
    }
    return out;
}

// Runs action once the modal window that test accepts is in front.
void whenModal(std::function<bool(QWidget*)> test, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, test, action] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !test(w)) return;
        timer->stop();
        timer->deleteLater();
        action(w);
    });
    timer->start();
}

class DocumentFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
    }
    QTemporaryDir home_;
};

} // namespace

TEST_F(DocumentFlow, AnAcceptedEditReachesTheWorkingFileAndThePrint)
{
    const std::string filled = document("\\pard DECIZIA nr. 7\\par Salariatul " +
                                        rr::controls::rtf::Escape("\xc8\x98tefan \xc8\x9a\xc4\x83ranu").rtf() + "\\par");
    const auto pdf = std::filesystem::path(home_.path().toStdString()) / "adv.pdf";
    bool previewed = false;
    whenModal([](QWidget* w) { return w == &rr::personnel::ReviewForm(); }, [](QWidget*) {
        auto& review = rr::personnel::ReviewForm();
        QTextCursor c = review.fisa()->textCursor();
        c.movePosition(QTextCursor::End);
        c.insertText(QString::fromUtf8("Corectat de mana: \xc8\x99i \xc8\x9b"));
        review.fisa()->setTextCursor(c);
        QDir().mkpath(QDir::currentPath() + "/screenshots");
        review.grab().save(QDir::currentPath() + "/screenshots/fFisa.png");
        review.deAcord()->click();
    });
    whenModal([](QWidget* w) { return w->objectName() == "fVeskoPreview"; }, [&](QWidget* w) {
        previewed = true;
        rr::personnel::DocumentReport().writePdf(pdf.string());
        w->grab().save(QDir::currentPath() + "/screenshots/fVeskoPreview_document.png");
        w->close();
    });
    EXPECT_TRUE(rr::personnel::PrintDocument(filled, rr::personnel::kWorkingFile, kFirm, true));
    EXPECT_TRUE(previewed);

    const auto file = rr::personnel::documents::WorkFolder() / rr::personnel::kWorkingFile;
    EXPECT_EQ(file.parent_path().parent_path().string().rfind(home_.path().toStdString(), 0), 0u) << file;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string text = unrtf(file);
    EXPECT_NE(text.find("DECIZIA nr. 7"), std::string::npos) << text;
    EXPECT_NE(text.find("Corectat de mana: \xc8\x99i \xc8\x9b"), std::string::npos) << text;

    const std::string printed = rr::test::runCommand("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    EXPECT_NE(printed.find("Banca ALFA S.A."), std::string::npos) << printed;
    EXPECT_NE(printed.find("Nr. 5"), std::string::npos) << printed;
    EXPECT_EQ(printed.find(", Nr. 5"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Salariatul \xc8\x98tefan \xc8\x9a\xc4\x83ranu"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Corectat de mana: \xc8\x99i \xc8\x9b"), std::string::npos) << printed;
}

TEST_F(DocumentFlow, ACancelPrintsNothingAndKeepsTheFilledText)
{
    bool previewed = false;
    whenModal([](QWidget* w) { return w == &rr::personnel::ReviewForm(); }, [](QWidget*) {
        auto& review = rr::personnel::ReviewForm();
        review.fisa()->insertPlainText("schimbat");
        review.renunta()->click();
    });
    whenModal([](QWidget* w) { return w->objectName() == "fVeskoPreview"; }, [&](QWidget* w) {
        previewed = true;
        w->close();
    });
    EXPECT_FALSE(rr::personnel::PrintDocument(document("\\pard Act aditional\\par"), rr::personnel::kWorkingFile,
                                              kFirm, false));
    QApplication::processEvents();
    EXPECT_FALSE(previewed);
    const auto file = rr::personnel::documents::WorkFolder() / rr::personnel::kWorkingFile;
    EXPECT_EQ(readFile(file), document("\\pard Act aditional\\par"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DocumentFlow, AWorkingFileIsAPlainNameAndNoLinkIsFollowed)
{
    EXPECT_THROW(rr::personnel::documents::WriteWorkingFile("../raport.rtf", "x"), std::runtime_error);
    EXPECT_THROW(rr::personnel::documents::WriteWorkingFile("", "x"), std::runtime_error);
    const auto folder = rr::personnel::documents::WorkFolder();
    const auto target = std::filesystem::path(home_.path().toStdString()) / "elsewhere.txt";
    std::ofstream(target) << "keep";
    std::filesystem::remove(folder / rr::personnel::kCertificateWorkingFile);
    std::filesystem::create_symlink(target, folder / rr::personnel::kCertificateWorkingFile);
    EXPECT_THROW(rr::personnel::documents::WriteWorkingFile(rr::personnel::kCertificateWorkingFile, "x"),
                 std::runtime_error);
    EXPECT_EQ(readFile(target), "keep");
}
