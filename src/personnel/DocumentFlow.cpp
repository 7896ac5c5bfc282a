#include "personnel/DocumentFlow.h"

#include "controls/RtfDocument.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfFisa.h"
#include "personnel/TqAdeverinta.h"
#include "preview/ui/PreviewForms.h"

#include <QApplication>
#include <QPointer>
#include <QTextEdit>

#include <fstream>
#include <sstream>

namespace rr::personnel {

namespace {

std::string readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Nu pot citi fisierul " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TfFisa& ReviewForm()
{
    PersonnelForms& f = personnelForms();
    // Without the start-up (tools, tests): a window of its own, living to the end.
    if (!f.fFisa) f.fFisa = new TfFisa(nullptr);
    return *f.fFisa;
}

TqAdeverinta& DocumentReport()
{
    static TqAdeverinta report;
    return report;
}

bool PrintDocument(const std::string& filledRtf, const std::string& workingFile, const documents::Row& company,
                   bool withHeader)
{
    TqAdeverinta& report = DocumentReport();
    return PrintDocument(filledRtf, workingFile, report,
                         [&](const std::string& rtf) { report.load(rtf, company, withHeader); });
}

bool PrintDocument(const std::string& filledRtf, const std::string& workingFile, rr::preview::Report& report,
                   const std::function<void(const std::string& reviewedRtf)>& load)
{
    const std::filesystem::path file = documents::WriteWorkingFile(workingFile, filledRtf);
    // The window that printed is in front again afterwards.
    QPointer<QWidget> caller = QApplication::activeWindow();
    struct Back {
        QPointer<QWidget>& w;
        ~Back()
        {
            if (w && w->isVisible()) w->activateWindow();
        }
    } back{caller};
    TfFisa& review = ReviewForm();
    rr::controls::rtf::ReadInto(readWhole(file), *review.fisa()->document());
    review.fisa()->moveCursor(QTextCursor::Start);
    // Shown directly: the review writes no usage-log rows of its own.
    if (review.exec() != QDialog::Accepted) return false;
    documents::WriteWorkingFile(workingFile, rr::controls::rtf::Write(*review.fisa()->document()));
    load(readWhole(file));
    rr::preview::PreviewReport(report);
    return true;
}

} // namespace rr::personnel
