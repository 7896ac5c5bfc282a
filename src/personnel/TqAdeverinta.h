#pragma once
// The report every personnel document prints through: A4 portrait in millimetres, printed
// without data, a page header `QRBand2` with the company (name, locality, address, trade
// register, fiscal code) and the title band `QRBand1` whose rich-text element `adv` holds the
// document, as wide as the band, going on from page to page between its lines.

#include "personnel/PersonnelDocuments.h"
#include "preview/Report.h"

#include <memory>
#include <string>

class QTextDocument;

namespace rr::personnel {

class TqAdeverinta : public rr::preview::Report {
public:
    TqAdeverinta();
    ~TqAdeverinta() override;

    // The document to print (RTF), and the company of its header. withHeader is for this
    // print only: every load states it.
    void load(const std::string& rtf, const documents::Row& company, bool withHeader);

    QTextDocument& adv() { return *adv_; }

private:
    std::shared_ptr<QTextDocument> adv_;
};

} // namespace rr::personnel
