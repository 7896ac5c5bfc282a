#pragma once
// The report every personnel document prints through: A4 portrait in millimetres, printed
// without data, a page header `QRBand2` with the company (name, locality, address, trade
// register, fiscal code) and the title band `QRBand1` whose rich-text element `adv` holds the
// document, as wide as the band, going on from page to page between its lines.
//
// The certificates print through forms of the same design under their own names, with the
// firm header's pictures (the logo `sigla` and the quality mark `iso`) at its right.

#include "personnel/PersonnelDocuments.h"
#include "preview/Report.h"

#include <memory>
#include <string>

class QImage;
class QTextDocument;

namespace rr::personnel {

class TqAdeverinta : public rr::preview::Report {
public:
    TqAdeverinta();
    // A certificate form: its name ("qAdeverintaSalariat"), margins of 12.7 mm and the
    // header's two pictures.
    explicit TqAdeverinta(std::string name, bool firmPictures);
    ~TqAdeverinta() override;

    // The document to print (RTF), and the company of its header. withHeader is for this
    // print only: every load states it.
    void load(const std::string& rtf, const documents::Row& company, bool withHeader);
    // The same with the header's pictures of this print (a null image shows none).
    void load(const std::string& rtf, const documents::Row& company, bool withHeader, const QImage& sigla,
              const QImage& iso);

    QTextDocument& adv() { return *adv_; }

private:
    void build(double margin, double headerHeight, bool firmPictures);

    std::shared_ptr<QTextDocument> adv_;
    bool firmPictures_ = false;
};

} // namespace rr::personnel

namespace rr::personnel {

// The income certificate's form (qAdeverintaVenit): the certificate form with, after the text,
// the summary band QRBand2 holding "Venituri realizate in ultimele 6 luni" and a ruled table
// of six rows ("1." to "6.", the labels an1/luna1/venit1 to an6/luna6/venit6).
class TqAdeverintaVenit : public TqAdeverinta {
public:
    TqAdeverintaVenit();
    // Row i (1 to 6) of the table; an empty text for a row without a month.
    void setIncomeRow(int i, const std::string& an, const std::string& luna, const std::string& venit);
};

} // namespace rr::personnel
