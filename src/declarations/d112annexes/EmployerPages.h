#pragma once
// The employer's annex 1.1 on paper, pages 1 (sections A, B, C.1, C.2) and 2 (C.3 to E.1), in
// the 2018 layout (A4) and the older one of the years before 2018 (Letter). One title band that
// covers the page, no dataset: the listings fill the value slots by name (EmployerPageFill.h)
// and preview the page. A slot keeps its caption until the next listing clears it.

#include "preview/Report.h"

namespace rr::declarations::d112annexes {

class TqPagina1 : public rr::preview::Report {
public:
    TqPagina1();
};

class TqPagina1_2017 : public rr::preview::Report {
public:
    TqPagina1_2017();
};

class TqPagina2 : public rr::preview::Report {
public:
    TqPagina2();
};

class TqPagina2_2017 : public rr::preview::Report {
public:
    TqPagina2_2017();
};

// The page of the working year: the 2018 layout from 2018 on.
inline bool Layout2018(int year) { return year >= 2018; }

} // namespace rr::declarations::d112annexes
