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
