#pragma once
// The insured persons' annex 1.2 on paper, pages 4 to 7, in the 2018 layout (A4) and the older
// one of the years before 2018 (Letter), 12.7 mm margins, over the read-back tables of the
// old-layout annex (`asigurata` to `asiguratd`, every value a text):
//
//   TqPagina4, TqPagina4_2017   section A: the title band with the period ("Luna" `ll`, "Anul"
//                               `aa`, written at the report's start from SetSectionAPeriod), one
//                               detail band `QRBand1` per row of the report's dataset (the section
//                               A table, extra_dm.tAsigurata); the band's fields are bound to the
//                               columns of the same names, the labels `asigci`, `asigso`,
//                               `asigscu`, `a_1`, `a_2`, `a_3` get the codes' texts from the row;
//                               row 8 is the field slot `QRDBText32`, designed on `a_20`
//                               (BindSectionAValue rebinds it). Page footer "Pagina " and the number.
//   TqPagina5, TqPagina5_2017   one insured of section B (B.1, B.1.1, the start of B.2): one title
//                               band `QRBand2` of labels named like the columns of `asiguratb`, no
//                               report dataset. FillSectionBPage fills them from the current row;
//                               the band's event writes `asigci`, `asigso`, `asigscu`, `b1_1`,
//                               `b1_2`, `b1_3` from the same row when the page prints.
//   TqPagina6, TqPagina6_2017   the same insured's rest of B.2, B.3 and B.4: the title band reads
//                               the current row of the section B dataset given (extra_dm.tAsiguratb;
//                               `setInsured` changes it); then band 2 `QRBand2`, one per row of the
//                               report's dataset (the person's `asiguratd` rows: the chooser gives
//                               extra_dm.tAsiguratd filtered on the person), under section D's heading.
//                               ShowSectionDRows switches band 2 (and its heading) on or off.
//   TqPagina7, TqPagina7_2017   section C: one detail band `QRBand1` per row of the report's
//                               dataset (extra_dm.tAsiguratc), with the texts of `asigci`, `asigso`
//                               and `c_1`; no period. Page footer as page 4.
//
// The datasets are handed to the constructors and become the reports' datasets (pages 4, 6, 7;
// Report::setDataset changes them); the caller opens, positions and filters them, the pages
// only read the current row. A code outside its table leaves its label as it was: the previous
// insured's text, or the design caption (the slot's name) on the first one. The 2018 pages are
// for working years from 2018 (Layout2018 of EmployerPages.h), the older ones before.

#include <functional>
#include "preview/Report.h"

#include <string>

namespace rr::data {
class Dataset;
} // namespace rr::data

namespace rr::data { class Tdm; }

namespace rr::declarations::d112annexes {

// Pages 4 of both layouts: the period of the title band.
class SectionAPage : public rr::preview::Report {
public:
    void setPeriod(int month, int year)
    {
        month_ = month;
        year_ = year;
    }
    int month() const { return month_; }
    int year() const { return year_; }

protected:
    SectionAPage(std::string name, rr::data::Dataset* rows, bool layout2018);

private:
    int month_ = 0, year_ = 0;
};

class TqPagina4 : public SectionAPage {
public:
    explicit TqPagina4(rr::data::Dataset* sectionA);
};

class TqPagina4_2017 : public SectionAPage {
public:
    explicit TqPagina4_2017(rr::data::Dataset* sectionA);
};

// Pages 5 and 6 of both layouts: the section B row they read.
class SectionBPage : public rr::preview::Report {
public:
    rr::data::Dataset* insured() const { return insured_; }
    void setInsured(rr::data::Dataset* sectionB) { insured_ = sectionB; }

protected:
    SectionBPage(std::string name, rr::data::Dataset* reportRows, rr::data::Dataset* sectionB);

private:
    rr::data::Dataset* insured_;
};

class TqPagina5 : public SectionBPage {
public:
    explicit TqPagina5(rr::data::Dataset* sectionB = nullptr);
};

class TqPagina5_2017 : public SectionBPage {
public:
    explicit TqPagina5_2017(rr::data::Dataset* sectionB = nullptr);
};

class TqPagina6 : public SectionBPage {
public:
    TqPagina6(rr::data::Dataset* sectionDRows, rr::data::Dataset* sectionB);
};

class TqPagina6_2017 : public SectionBPage {
public:
    TqPagina6_2017(rr::data::Dataset* sectionDRows, rr::data::Dataset* sectionB);
};

class TqPagina7 : public rr::preview::Report {
public:
    explicit TqPagina7(rr::data::Dataset* sectionC);
};

class TqPagina7_2017 : public rr::preview::Report {
public:
    explicit TqPagina7_2017(rr::data::Dataset* sectionC);
};

// Page 4: binds the slot `QRDBText32` to a column of the section A table ("a_11", "a_20").
void BindSectionAValue(rr::preview::Report& page4, const std::string& column);
// Page 4: the working month and year its title band prints (as plain numbers).
void SetSectionAPeriod(rr::preview::Report& page4, int month, int year);
// Page 5: every label named like a column of the section B dataset gets that column's text in
// the current row (the six the band's event writes aside); the band's event reads the same
// dataset from then on.
void FillSectionBPage(rr::preview::Report& page5, rr::data::Dataset& asiguratb);
// Page 6: band 2, the section D rows, on only when the insured has any.
void ShowSectionDRows(rr::preview::Report& page6, bool any);

// Pages 5 and 6 of one insured person of section B, as the person chooser's declaration mode
// prints them (rr::reference::TfCereSalariat::sectionBPages): page 5 filled from the current
// row of `insured` and shown, then `leave` filtered to the person's rows (the caller clears the
// filter) and page 6 shown with its rows' band on only when there are any; the pages of the
// data module's working year (the older ones before 2018), made once and kept by the function.
std::function<void(rr::data::Dataset& insured, rr::data::Dataset& leave, const std::function<void(rr::preview::Report&)>& show)>
SectionBPagesFor(rr::data::Tdm& dm);

} // namespace rr::declarations::d112annexes
