#pragma once
// Page 3 of the employer's annex, section F (the income tax by the main seat and the secondary
// ones), in its three layouts: `TqPagina3_2017` (Letter; first the fixed grids of E.2, E.3 and
// the death aids, whose first E.2 cell is the slot l22) and `TqPagina3` (A4) over the work
// points (`codfiscal`, `impozit`) with the main seat's tax in `QRLabel106`; `TqPagina3_2019`
// (A4) over the in-memory table of the secondary seats (`F2_cif`, `F2_suma`, `F2_suma_ded`,
// `F2_suma_scut`, `F2_deplata`) with the main seat's four amounts in `s_dat_sp`, `s_ded_sp`,
// `s_scu_sp`, `s_pl_sp`. The detail band of each is `QRBand2`.

#include "declarations/d112/DeclarationPeriod.h"
#include "preview/Report.h"

#include <pugixml.hpp>

#include <string>

namespace rr::data { class Dataset; }

namespace rr::declarations::d112annexes {

class TqPagina3 : public rr::preview::Report {
public:
    explicit TqPagina3(rr::data::Dataset* workPoints);
};

class TqPagina3_2017 : public rr::preview::Report {
public:
    explicit TqPagina3_2017(rr::data::Dataset* workPoints);
};

class TqPagina3_2019 : public rr::preview::Report {
public:
    explicit TqPagina3_2019(rr::data::Dataset* secondarySeats);
};

enum class SectionFLayout { Older, Layout2018, Layout2019 };
// 2017 and earlier the older page, 2018 and January 2019 the 2018 page, then the 2019 page.
SectionFLayout SectionFLayoutOf(const rr::declarations::d112::Period& period);

// The 2019 page from the declaration: the main seat's amounts (when angajatorF1 is there), the
// secondary seats' rows appended to `seats` (opened and emptied first) in document order, the
// detail band on only with a row. Returns the rows added.
int FillSectionF2019(TqPagina3_2019& page, pugi::xml_node employer, rr::data::Dataset& seats);
// The 2017 and 2018 pages: the older page's slots cleared; with angajatorF1 the detail band on
// when it has F1_suma and QRLabel106 on with its value; without it both off.
void FillSectionFWorkPoints(rr::preview::Report& page, pugi::xml_node employer, bool older);
// The work points' filter of those pages: every work point whose fiscal code is not the company's.
std::string OtherWorkPointsFilter(const std::string& cui);

} // namespace rr::declarations::d112annexes
