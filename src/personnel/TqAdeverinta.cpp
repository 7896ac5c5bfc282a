#include "personnel/TqAdeverinta.h"

#include "controls/RtfDocument.h"

#include <QImage>
#include <QTextDocument>

namespace rr::personnel {

TqAdeverinta::TqAdeverinta() : Report("qAdeverinta"), adv_(std::make_shared<QTextDocument>()) { build(15, 24, false); }

TqAdeverinta::TqAdeverinta(std::string name, bool firmPictures)
    : Report(std::move(name)), adv_(std::make_shared<QTextDocument>())
{
    build(12.7, 26, firmPictures);
}

void TqAdeverinta::build(double margin, double headerHeight, bool firmPictures)
{
    firmPictures_ = firmPictures;
    page().marginLeft = page().marginRight = margin;
    if (firmPictures) page().marginTop = page().marginBottom = margin;
    const double width = page().usableWidth();
    rr::preview::Band& header = pageHeader(headerHeight);
    header.name = "QRBand2";
    header.label("firma", {0, 0, width, 6}, "").size(11).bold();
    header.label("localitate", {0, 6, width, 5}, "").size(9);
    header.label("adresa", {0, 11, width, 5}, "").size(9);
    header.label("QRLabel1", {0, 16, 22, 5}, "Reg.Com.").size(9);
    header.label("registrucomertului", {22, 16, 60, 5}, "").size(9);
    header.label("QRLabel2", {85, 16, 12, 5}, "C.U.I").size(9);
    header.label("cui", {97, 16, 60, 5}, "").size(9);
    if (firmPictures) {
        // From 153 mm of the page, the one set showing there.
        const double x = 153 - margin;
        header.image("sigla", {x, 0, 29, 23});
        header.image("iso", {x, 0, 31, 23});
    }
    rr::preview::Band& body = title(10);
    body.name = "QRBand1";
    body.richText("adv", {0, 2, width, 8}, adv_);
}

TqAdeverinta::~TqAdeverinta() = default;

void TqAdeverinta::load(const std::string& rtf, const documents::Row& company, bool withHeader)
{
    load(rtf, company, withHeader, QImage(), QImage());
}

void TqAdeverinta::load(const std::string& rtf, const documents::Row& company, bool withHeader, const QImage& sigla,
                        const QImage& iso)
{
    if (firmPictures_) {
        findElement("sigla")->image = sigla;
        findElement("iso")->image = iso;
    }
    rr::controls::rtf::ReadInto(rtf, *adv_);
    label("firma").text = documents::CompanyDisplayName(company);
    label("localitate").text = company["localitate"];
    label("adresa").text = documents::CompanyHeaderAddress(company);
    label("registrucomertului").text = company["registrucomertului"];
    label("cui").text = company["cui"];
    pageHeaderBand()->visible = withHeader;
    // The pages of this document with this header, never those of the one before.
    prepare();
}

} // namespace rr::personnel

namespace rr::personnel {

TqAdeverintaVenit::TqAdeverintaVenit() : TqAdeverinta("qAdeverintaVenit", true)
{
    const double width = page().usableWidth();
    const double rowH = 6, top = 10;
    rr::preview::Band& s = summary(top + 7 * rowH + 2);
    s.name = "QRBand2";
    s.label("titlu", {0, 0, width, 7}, "Venituri realizate in ultimele 6 luni").size(12).bold().center();
    const double x0 = 20, cols[] = {15, 30, 30, 45};   // Nr., Anul, Luna, Venituri
    const double tableW = cols[0] + cols[1] + cols[2] + cols[3];
    const char* heads[] = {"", "Anul", "Luna", "Venituri"};
    double x = x0;
    for (int c = 0; c < 4; ++c) {
        s.label(std::string("cap") + std::to_string(c), {x + 1, top + 0.5, cols[c] - 2, rowH - 1}, heads[c]).bold();
        x += cols[c];
    }
    for (int r = 1; r <= 6; ++r) {
        const double y = top + r * rowH;
        x = x0;
        const std::string n = std::to_string(r);
        s.label("nr" + n, {x + 1, y + 0.5, cols[0] - 2, rowH - 1}, n + ".");
        x += cols[0];
        s.label("an" + n, {x + 1, y + 0.5, cols[1] - 2, rowH - 1}, "");
        x += cols[1];
        s.label("luna" + n, {x + 1, y + 0.5, cols[2] - 2, rowH - 1}, "");
        x += cols[2];
        s.label("venit" + n, {x + 1, y + 0.5, cols[3] - 2, rowH - 1}, "").right();
    }
    for (int r = 0; r <= 7; ++r) s.hline(x0, top + r * rowH, tableW);
    x = x0;
    for (int c = 0; c <= 4; ++c) {
        s.vline(x, top, 7 * rowH);
        if (c < 4) x += cols[c];
    }
}

void TqAdeverintaVenit::setIncomeRow(int i, const std::string& an, const std::string& luna, const std::string& venit)
{
    const std::string n = std::to_string(i);
    label("an" + n).text = an;
    label("luna" + n).text = luna;
    label("venit" + n).text = venit;
}

} // namespace rr::personnel
