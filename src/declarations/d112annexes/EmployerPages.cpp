/*
 * Lays out the two employer pages, each in a 2018 and an older form, as fixed captions with named
 * slots for the values. Each constructor calls one page function with a layout flag; that function
 * sets the paper, opens a cursor on the title band and adds rows from top to bottom, so the order
 * of the calls is the order on paper. No values are read here. The slot names are the link to the
 * maps that fill the pages, so a renamed or moved slot has to change in both places.
 */
#include "declarations/d112annexes/EmployerPages.h"

#include "declarations/d112annexes/PageLayout.h"

namespace rr::declarations::d112annexes {

using rr::preview::PaperSize;

namespace {

constexpr double kMargin = 12.7;

// The width is read last because it depends on the paper and margins set just before. The page has
// no dataset, so it is marked to show without rows.
double setUp(rr::preview::Report& r, bool a4)
{
    r.page().setPaper(a4 ? PaperSize::A4 : PaperSize::Letter).setMargins(kMargin, kMargin, kMargin, kMargin);
    r.showsWithoutRows = true;
    return r.page().usableWidth();
}

// Sections A and B, C.1 and C.2 of page 1.
void page1(rr::preview::Report& r, bool layout2018)
{
    const double w = setUp(r, layout2018);
    // The band height goes with the paper chosen by the same flag: 271 on A4, 253 on the shorter
    // Letter. Rows added to a layout have to fit into that height.
    PageCursor c(r.title(layout2018 ? 271 : 253), w);
    c.small("Anexa nr. 1.1 - Angajator");
    c.heading("SECTIUNEA A - ALTE DATE DE IDENTIFICARE A PLATITORULUI");
    c.row("Nr. ordine registru comertului", "l1", 70, false);
    c.row("Cod CAEN", "l2", 70, false);
    c.row("Adresa sediu social", "l3", 110, false);
    c.rowWithNote("Telefon", "l4", "Fax", 45);
    c.row("E-mail", "l6", 70, false);
    c.row("Casa de asigurari de sanatate angajator", "l7", 70, false);
    // The 2018 map has no source for l5, so the row exists in the older layout alone.
    if (!layout2018) c.row("Tarif de risc", "l5", 30);
    // One slot with two meanings: the 2018 map feeds l8 from datCAM, the older one from dat, and
    // the caption changes with it.
    c.row(layout2018 ? "Datoreaza contributia asiguratorie pentru munca D/N" : "Datoreaza contributii accidente de munca D/N", "l8", 30, false);
    if (layout2018) {
        c.gap(1);
        c.gridTitles("Cifra de afaceri",
                     {"Cifra de afaceri totala cumulata de la inceputul anului", "Cifra de afaceri din constructii cumulata",
                      "Ponderea activitatilor din constructii in total", "Indeplineste conditiile pentru aplicarea facilitatilor din domeniul constructiilor"},
                     30, 12);
        c.gridRow("", {"ca", "cac", "pondere", "intraOUG144"}, 30);
        // Centres the four cells by the names the row above gave them, so it has to follow that
        // row and list the same slots.
        for (const char* s : {"ca", "cac", "pondere", "intraOUG144"}) r.label(s).center();
    }
    c.gap(2);
    c.heading("SECTIUNEA B - Inndicatori statistici");
    c.row("1. Numar de asigurati somaj", "l9", 40);
    c.row("2. Numar de asigurati concedii si indemnizatii", "l10", 40);
    c.row("3. Numar de asigurati pentru case se datoreaza CAS", "l11", 40);
    c.row("4. Total fond de salarii brute", "l12", 40);
    c.row("5. Total salariati", "l120", 40);
    c.gap(2);
    c.heading("SECTIUNEA C");
    c.heading("C.1. Conditii de munca", 7.5);
    c.gridTitles("Conditii de munca", {"Total venit realizat", "Total baza de calc. a contrib la BASS (oug 158.2005)", "Scutiri angajator",
                                       "Contributie CAS - angajator"},
                 40);
    // The slots are numbered down the columns, not along the rows: l13 to l16 are the first
    // column, l17 to l20 the second, l21 to l24 the third. The fourth column has a slot in the
    // total row alone, l25; a nullptr marks a cell without one.
    c.gridRow("normale", {"l13", "l17", "l21", nullptr}, 40);
    c.gridRow("deosebite", {"l14", "l18", "l22", nullptr}, 40);
    c.gridRow("speciale", {"l15", "l19", "l23", nullptr}, 40);
    c.gridRow("Total", {"l16", "l20", "l24", "l25"}, 40);
    c.row("5. Baza de calcul punctaj somaj tehnic beneficiar de scutire", "l26", 36);
    if (layout2018) {
        // The slot stays with its attribute, C1_7, while the printed number moves: l28 is row 6
        // here and row 7 in the older layout, where l27 comes before it.
        c.row("6. Total suma de recuperat de angajator de la bugetul asigurarilor pentru accidente de munca", "l28", 36);
    } else {
        c.row("6. Total suma de recuperat de angajator de la BASS, aferenta lunii de raportare", "l27", 36);
        c.row("7. Total suma de recuperat de angajator de la FAMBP, aferenta lunii de raportare", "l28", 36);
    }
    c.gap(2);
    c.heading(layout2018 ? "C.2. Indemnizatii sanatate (OUG 158/2005 privind concediile si indemnizatiile de asigurari sociale de sanatate)"
                         : "C.2. Indemnizatii sanatate",
              7.5);
    c.gridTitles("Tip indemnizatie", {"Nr. cazuri", "Total zile prestatii", "Zile prestatii suportate de angajator",
                                      "Zile prestatii suportate din FNUASS", "Suma suportata de angajator", "Suma suportata din FNUASS"},
                 44, 11);
    // Again numbered by column: l29 to l34 without l33, then l35 to l39. The third and fifth
    // columns have a value for the first row alone, l40 and l46, so the other rows pass nullptr
    // there.
    c.gridRow("Incapacitate temporara de munca", {"l29", "l35", "l40", "l41", "l46", "l47"}, 44);
    c.gridRow("Prevenire imbolnavire", {"l30", "l36", nullptr, "l42", nullptr, "l48"}, 44);
    c.gridRow("Sarcina si lauzie", {"l31", "l37", nullptr, "l43", nullptr, "l49"}, 44);
    c.gridRow("Ingrijire copil bolnav", {"l32", "l38", nullptr, "l44", nullptr, "l50"}, 44);
    c.gridRow("Risc maternal", {"l34", "l39", nullptr, "l45", nullptr, "l51"}, 44);
    c.gridRow("Total", {nullptr, nullptr, nullptr, nullptr, nullptr, "l52"}, 44);
    // Two of the older layout's seven closing rows remain. Their slots keep the old numbers l56
    // and l59, though l59 is then filled from C2_140 instead of C2_130.
    if (layout2018) {
        c.row("7. Total cuantum prestatii de suportat din bugetul FNUASS pt. concedii si indemnizatii", "l56", 36);
        c.row("8. Total suma de recuperat de la FNUASS pentru concedii si indemnizatii", "l59", 36);
    } else {
        c.row("7. Total contrib. pt. concedii si indemnizatii, calc. la fond de salarii", "l53", 36);
        c.row("8. Total contrib. pt. concedii si indemnizatii, calc. la indemnizatiile suportate din FAAMBP", "l54", 36);
        c.row("9. Total contributii pentru concedii si indemnizatii", "l55", 36);
        c.row("10. Total cuantum prestatii de suportat din bugetul FNUASS pt. concedii si indemnizatii", "l56", 36);
        c.row("11. Total suma recuperata de angajator din contributia lunii curente", "l57", 36);
        c.row("12. Total suma de virat la FNUASS din concedii si indemnizatii", "l58", 36);
        c.row("13. Total suma ramasa de recuperat de la FNUASS pentru concedii si indemnizatii", "l59", 36);
    }
}

// C.3 of page 2, both layouts.
void accidents(PageCursor& c)
{
    c.heading("C.3. Indemnizatii pentru accidente de munca si boli profesionale", 7.5);
    c.gridTitles("Tip indemnizatie", {"Numar cazuri", "Zile prestatii", "Suma totala accidente de munca", "Suma suportata de FAAMBP"}, 50);
    // Shared by both layouts because their maps agree on l1 to l18. The total of the third column
    // takes l13, so the fourth column starts at l14 and ends with its own total in l18.
    c.gridRow("Incapacitate temporara de munca", {"l1", "l5", "l9", "l14"}, 50);
    c.gridRow("Trecere temp. la alt loc de munca", {"l2", "l6", "l10", "l15"}, 50);
    c.gridRow("Reducere timpului  de munca", {"l3", "l7", "l11", "l16"}, 50);
    c.gridRow("Cursul de calif si rec. profesionala", {"l4", "l8", "l12", "l17"}, 50);
    c.gridRow("Total", {nullptr, nullptr, "l13", "l18"}, 50);
}

// The fixed grids of section E (every cell "0"; the first cell of E.2 is the slot l22).
void fixedSectionE(PageCursor& c, bool withFirstSlot)
{
    c.heading("E.2. Indemnizatii sanatate", 7.5);
    c.gridTitles("Tip indemnizatie", {"Nr. cazuri", "Total zile prestatii", "Zile suportate de angajator", "Zile suportate din FNUASS",
                                      "Suma suportata de angajator", "Suma suportata din FNUASS"},
                 44, 9);
    // The "0" cells are constants: no map names a slot "0", so filling the page leaves them as
    // they are.
    c.gridRow("Incapacitate temporara de munca", {withFirstSlot ? "l22" : "0", "0", "0", "0", "0", "0"}, 44);
    for (const char* row : {"Prevenire imbolnavire", "Sarcina si lauzie", "Ingrijire copil bolnav", "Risc maternal"})
        c.gridRow(row, {"0", "0", "0", "0", "0", "0"}, 44);
    c.heading("E.3. Indemnizatii pentru accidente de munca si boli profesionale", 7.5);
    c.gridTitles("Tip indemnizatie", {"Numar cazuri", "Zile prestatii", "Suma totala", "Suma suportata de FAAMBP"}, 50, 6);
    for (const char* row : {"Incapacitate temporara de munca", "Trecere temp. la alt loc de munca", "Reducere timpului  de munca",
                            "Cursul de calif si rec. profesionala"})
        c.gridRow(row, {"0", "0", "0", "0"}, 50);
    c.heading("Ajutoare de deces", 7.5);
    c.gridTitles("", {"Numar cazuri", "Suma"}, 50, 5);
    c.gridRow("Ajutoare de deces", {"0", "0"}, 50);
}

// Section C.3 is common to both layouts. After it the 2018 branch draws its own remaining sections
// and returns, so everything below that return belongs to the older layout; a change meant for
// both has to be made twice.
void page2(rr::preview::Report& r, bool layout2018)
{
    const double w = setUp(r, layout2018);
    PageCursor c(r.title(layout2018 ? 271 : 253), w);
    c.small("Anexa nr. 1.1 - Angajator");
    accidents(c);
    c.gap(2);
    if (layout2018) {
        c.heading("C.4. Contributie asiguratorile pentru munca", 7.5);
        c.row("Baza de calcul", "l211", 40);
        // In this layout l21 holds C4_ct, with its base in l211; in the older one l21 holds
        // C4_scutitaSo and has no base.
        c.row("Contributie", "l21", 40);
        c.heading("C.5. Contributie asiguratorile pentru munca dat. de ang. prev. art60 pct5 cod fiscal", 7.5);
        c.row("Baza de calcul", "baza_camc", 40);
        c.row("Contributie", "camc", 40);
        c.gap(2);
        c.heading("SECTIUNEA D");
        c.heading("Indicatori statistici", 7.5);
        // Printed rows 1 and 2 use l47 and l48, fed from D2 and D3. D1 and D4, with l46 and l49,
        // appear in the older layout alone.
        c.row("1.Numar de asigurati (concedii si indemnizatii)", "l47", 40);
        c.row("2.Numar de asigurati care datoreaza sau pentru care exista obligatia platii CAS", "l48", 40);
        c.gap(2);
        c.heading("SECTIUNEA E");
        c.heading("E.1 Conditii de munca", 7.5);
        c.gridTitles("Conditii de munca", {"Total ven. realizat", "Total baza de calcul a contributiei pentru concedii si indemnizatii"}, 60, 7);
        c.gridRow("normale", {"l50", "l51"}, 60);
        c.gap(2);
        fixedSectionE(c, true);
        return;
    }
    c.heading("Ajutoare de deces", 7.5);
    c.gridTitles("", {"Numar cazuri", "Suma"}, 60, 5);
    c.gridRow("Ajutoare de deces", {"l19", "l20"}, 60);
    c.gap(1);
    c.row("C.4. Suma scutita din contributia angajatorului potrivit prevederilor legale in vigoare", "l21", 40);
    c.gap(1);
    c.heading("C.5. Subventii/ scutiri. reduceri (fara  OUG 13/2010)", 7.5);
    c.gridTitles("Temei legal", {"Suma de recuperat din contr. dat", "Suma de restituit de la AJOFM"}, 100, 7);
    // The order is fixed by the subsidy codes in the file: the text at index i belongs to code i +
    // 1. Moving or inserting a text would put amounts beside the wrong legal basis.
    static const char* const bases[] = {
        "1. Subventii pentru absolventi (art. 80 Legea 76/2002)",
        "2. Subventii pentru someri peste 45 ani sau parinti unici (art. 85 Legea 76/2002)",
        "3. Subventii pentru someri care se incadreaza inainte de expirarea indemnizatiei (art. 58)",
        "4. Subventii pentru locuri de munca in zone defavorizate (art. 116)",
        "5. Reduceri pentru absolventi si persoane cu handicap (art. 93, 94)",
        "6. Subventii pentru ucenici (Legea 279/2005, art. 17 lit. a)",
        "7. Subventii pentru stagiari (art. 17 lit. b)",
        "8. Subventii pentru elevi si studenti (Legea 72/2007, art. 17^2)",
        "9. Subventii pentru absolventi de invatamant (Legea 335/2013)",
        "10. Scutiri pentru absolventi (art. 80 Legea 76/2002, OUG 144)",
        "11. Scutiri pentru someri peste 45 ani (art. 85 Legea 76/2002, OUG 144)",
    };
    for (int i = 0; i < 10; ++i) {
        // Index 0 gives l22 and l32, index 9 gives l31 and l41, the same slots `FillEmployerPage2`
        // computes as code + 21 and code + 31. The two formulas have to change together.
        const std::string taken = "l" + std::to_string(22 + i), refund = "l" + std::to_string(32 + i);
        // the slot names live as long as the page's elements, which copy them
        c.gridRow(bases[i], {taken.c_str(), refund.c_str()}, 100);
    }
    // The eleventh row breaks the sequence, since l32 and l42 are already in use on this page; the
    // fill has the same exception for code 11.
    c.gridRow(bases[10], {"l53", "l54"}, 100);
    c.gap(1);
    c.heading("C.6. Contributie somaj datorata de angajator", 7.5);
    c.gridTitles("", {"Baza de calcul", "Contributie"}, 100, 5);
    // The numbers run across C.6 and C.7: l42 and l43 are the two bases, l44 and l45 the two
    // contributions. Each row therefore takes every second number.
    c.gridRow("Contributie somaj", {"l42", "l44"}, 100);
    c.heading("C.7. Contributie fond de garantare datorata de angajator", 7.5);
    c.gridTitles("", {"Baza de calcul", "Contributie"}, 100, 5);
    c.gridRow("Contributie fond de garantare", {"l43", "l45"}, 100);
    c.gap(2);
    c.heading("SECTIUNEA D");
    c.row("1.Numar de asigurati somaj", "l46", 40);
    c.row("2.Numar de asigurati (concedii si indemnizatii)", "l47", 40);
    c.row("3.Numar de asigurati pentru care angajatorul datoreaza CAS", "l48", 40);
    c.row("4.Total indemnizatii (somaj)", "l49", 40);
    c.gap(2);
    c.heading("SECTIUNEA E");
    c.heading("E.1 Conditii de munca", 7.5);
    c.gridTitles("Conditii de munca", {"Total ven. realizat", "Total baza de calcul", "Contributie CAS - angajator"}, 60, 6);
    // The third cell, l52, comes from E1_ct, which the 2018 map leaves out; that layout's grid has
    // two columns.
    c.gridRow("normale", {"l50", "l51", "l52"}, 60);
}

} // namespace

// The four classes differ in report name, page function and flag. Whoever fills a page has to pass
// the same flag: for 2017 `Layout2018` gives false, which goes with the _2017 classes. With the
// wrong flag, slots the page lacks are skipped silently and shared ones such as l8 or l21 take
// another attribute's value.
TqPagina1::TqPagina1() : Report("qPagina1") { page1(*this, true); }
TqPagina1_2017::TqPagina1_2017() : Report("qPagina1_2017") { page1(*this, false); }
TqPagina2::TqPagina2() : Report("qPagina2") { page2(*this, true); }
TqPagina2_2017::TqPagina2_2017() : Report("qPagina2_2017") { page2(*this, false); }

} // namespace rr::declarations::d112annexes
