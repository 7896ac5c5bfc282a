#include "personnel/TqAdeverinta.h"

#include "controls/RtfDocument.h"

#include <QTextDocument>

namespace rr::personnel {

TqAdeverinta::TqAdeverinta() : Report("qAdeverinta"), adv_(std::make_shared<QTextDocument>())
{
    page().marginLeft = page().marginRight = 15;
    const double width = page().usableWidth();
    rr::preview::Band& header = pageHeader(24);
    header.name = "QRBand2";
    header.label("firma", {0, 0, width, 6}, "").size(11).bold();
    header.label("localitate", {0, 6, width, 5}, "").size(9);
    header.label("adresa", {0, 11, width, 5}, "").size(9);
    header.label("QRLabel1", {0, 16, 22, 5}, "Reg.Com.").size(9);
    header.label("registrucomertului", {22, 16, 60, 5}, "").size(9);
    header.label("QRLabel2", {85, 16, 12, 5}, "C.U.I").size(9);
    header.label("cui", {97, 16, 60, 5}, "").size(9);
    rr::preview::Band& body = title(10);
    body.name = "QRBand1";
    body.richText("adv", {0, 2, width, 8}, adv_);
}

TqAdeverinta::~TqAdeverinta() = default;

void TqAdeverinta::load(const std::string& rtf, const documents::Row& company, bool withHeader)
{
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
