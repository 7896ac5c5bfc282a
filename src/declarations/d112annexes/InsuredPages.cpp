#include "declarations/d112annexes/InsuredPages.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "declarations/d112annexes/EmployerPages.h"
#include "declarations/d112annexes/PageLayout.h"
#include "ground/Define.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace rr::declarations::d112annexes {

using rr::preview::Band;
using rr::preview::Context;
using rr::preview::Frame;
using rr::preview::PaperSize;
using rr::preview::Rect;

namespace {

constexpr double kMargin = 12.7;
constexpr double kPairSlot = 44;       // the slots of the identification block
constexpr double kTextCaption = 80;    // the captions of the rows whose slot is a code's text
constexpr const char* kAnnex = "Anexa nr. 1.2 - Asigurat";
constexpr const char* kTitle =
    "DECLARATE PRIVIND OBLIGATIILE DE PLATA A CONTRIBUTIILOR SOCIALE, A IMPOZITULUI PE VENIT SI EVIDENTA NOMINALA A PESOANELOR ASIGURATE";

double setUp(rr::preview::Report& r, bool a4)
{
    r.page().setPaper(a4 ? PaperSize::A4 : PaperSize::Letter).setMargins(kMargin, kMargin, kMargin, kMargin);
    return r.page().usableWidth();
}

std::string trimmed(std::string s)
{
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The code of a column of a row, blanks at both ends removed.
std::string code(rr::data::Dataset& row, std::string_view column) { return trimmed(row.field(column).asString()); }

// ---- the texts of the codes

std::string insuredText(const std::string& c) { return c == "1" ? "1-asigurat" : "2-neasigurat"; }

std::optional<std::string> categoryText(const std::string& c, bool allTen)
{
    static const char* const table[][2] = {
        {"1", "1-Salariat"},
        {"14", "14-Beneficiari de ajutor social"},
        {"3", "3-Alte categorii de pers."},
        {"4", "4-Cenzori,membrii in cons.de admin."},
        {"19", "19-Consilieri locali"},
        {"11", "11-Persoane alese in cadrul persoanelor juridice, fara scop patrimonial"},
        {"25", "25-Salariat in domeniul constructiilor conform art.60pct.5 Cod Fiscal"},
        {"26", "26-Salariat cu studii superioare si vechime peste 1 an"},
        {"27", "27-Membru cooperator"},
        {"28", "28-Internship"},
    };
    const std::size_t known = allTen ? 10 : 5;
    for (std::size_t i = 0; i < known; ++i)
        if (c == table[i][0]) return table[i][1];
    return std::nullopt;
}

std::string pensionerText(const std::string& c) { return c == "0" ? "0 - nu este pensionar" : "1 - este pensionar"; }

std::optional<std::string> normText(const std::string& c)
{
    if (c == "N") return "N-norma intreaga";
    if (c == "P1") return "P1-partial 1 ora";
    if (c.size() == 2 && c[0] == 'P' && c[1] >= '2' && c[1] <= '7') return c + "-partial " + c[1] + " ore";
    return std::nullopt;
}

std::optional<std::string> exemptText2018(int value)
{
    static const char* const texts[] = {"persoana NU e scutita",
                                        "persoane cu handicap grav sau accentuat",
                                        "venituri din creare de programe pentru calculator",
                                        "venituri din activitati de cercetare-dezvoltare",
                                        "activitati sezoniere",
                                        "alte venituri scutite de impozit"};
    if (value <= 0) return texts[0];
    if (value <= 5) return texts[value];
    return std::nullopt;
}

std::optional<std::string> sectionCText(const std::string& c)
{
    if (c == "17") return "17-Pers. care realizeaza ven.prof. din drepturi de autor";
    if (c == "18") return "18-Pers. care realizeaza ven.prof. din contracte/conventii";
    return std::nullopt;
}

void write(Band& band, std::string_view name, const std::optional<std::string>& text)
{
    if (!text) return;   // a code outside its table leaves the label as it is
    if (rr::preview::Element* e = band.find(name)) e->text = *text;
}

// ---- the blocks shared by the pages

void annexHeading(rr::preview::Band& band, PageCursor& c, double w, bool withTitle)
{
    c.small(kAnnex);
    if (!withTitle) return;
    band.label("", Rect{10, c.y, w - 20, 9}, kTitle).size(9).bold().center().wrapped();
    c.y += 10;
}

// "Nr. crt." and its slot, with the heading of the identification block beside them.
void numberRow(PageCursor& c, double w)
{
    c.caption("Nr. crt.", Rect{0, c.y, 16, c.rowHeight}).bold();
    c.slot("idasig", Rect{16, c.y, 20, c.rowHeight}, false).center();
    c.caption("Date de identificare asigurat", Rect{36, c.y, w - 36, c.rowHeight}).bold();
    c.y += c.rowHeight;
}

// The identification block (page 4 dates "Data intrare/iesire din categ. de asigurat", the
// section B and C pages "Data angajare", "Data plecare").
void identification(PageCursor& c, bool categoryDates)
{
    c.pairRow("CNP/NIF", "cnpasig", "CNP/NIF anterior", "cnpant", kPairSlot);
    c.pairRow("Nume", "numeasig", "Nume antrerior", "numeant", kPairSlot);
    c.pairRow("Prenume", "prenasig", "Prenume anterior", "prenant", kPairSlot);
    if (categoryDates)
        c.pairRow("Data intrare din categ. de asigurat", "dataang", "Data iseire din categ. de asigurat", "datasf", kPairSlot);
    else
        c.pairRow("Data angajare", "dataang", "Data plecare", "datasf", kPairSlot);
    c.row("Casa de asigurari de sanatate a asiguratului", "casasn", kPairSlot, false);
}

// A label that a band event writes with a code's text, as wide as the long texts need.
void textRow(PageCursor& c, const std::string& caption, const char* slot, double w)
{
    const PageCursor::SlotKind kept = c.kind;
    const double size = c.slotSize;
    c.kind = PageCursor::SlotKind::Labels;
    c.slotSize = 7;
    c.row(caption, slot, w - kTextCaption, false);
    c.kind = kept;
    c.slotSize = size;
}

// The status labels that the band events write.
void statuses(PageCursor& c, double w, bool withExemption)
{
    textRow(c, "Asigurat/neasigurat concedii si indemnizatii de asigurari sociale", "asigci", w);
    textRow(c, "Asigurat in sistemul de asigurari pentru somaj", "asigso", w);
    if (withExemption) textRow(c, "Persoana scutita de plata impozitului pe venit", "asigscu", w);
}

void coInsured(PageCursor& c)
{
    c.gridTitles("CO-Asigurati", {"CNP", "Nume", "Prenume"}, 30, 4.6);
    c.gridRow("Parinte", {"parinte1_cnp", "parinte1_nume", "parinte1_prenume"}, 30, false);
    c.gridRow("Parinte", {"parinte2_cnp", "parinte2_nume", "parinte2_prenume"}, 30, false);
    c.gridRow("Sot/sotie", {"sot_cnp", "sot_nume", "sot_prenume"}, 30, false);
}

// A numbered row with no slot: its value cell stays empty.
void emptyRow(PageCursor& c, const std::string& caption, double w) { c.gridRow(caption, {nullptr}, w - 45); }

void pageFooter(rr::preview::Report& r, double w)
{
    r.pageFooter(5).pageNumber(Rect{0, 1, w, 3.5}, "Pagina %1").size(6).center();
}

// ---- page 4

// The detail band of one person of a section list (pages 4 and 7): the number, the
// identification, the statuses and the co-insured, then the section's heading; the cursor goes on
// with the section's rows. `closePersonBand` rules it off under them.
PageCursor personBand(rr::preview::Report& r, double w, bool sectionA, const std::string& heading)
{
    Band& d = r.detail(10);
    d.name = "QRBand1";
    PageCursor c(d, w);
    c.kind = PageCursor::SlotKind::Fields;
    c.rowHeight = 4;
    c.gap(1);
    numberRow(c, w);
    identification(c, sectionA);
    statuses(c, w, sectionA);
    coInsured(c);
    c.gap(1);
    c.heading(heading, 8);
    return c;
}

void closePersonBand(Band& d, PageCursor& c, double w)
{
    c.gap(3);
    d.hline(0, c.y - 1.5, w, 0.3);
    d.height = c.y;
}

// The statuses every section list writes from the person's row.
void writeStatuses(Band& b, rr::data::Dataset& row)
{
    write(b, "asigci", insuredText(code(row, "asigci")));
    write(b, "asigso", insuredText(code(row, "asigso")));
}

void page4(SectionAPage& r, bool layout2018)
{
    const double w = setUp(r, layout2018);
    Band& t = r.title(30);
    PageCursor head(t, w);
    annexHeading(t, head, w, true);
    head.gap(1);
    head.caption("Perioada de raportare", Rect{0, head.y, 50, head.rowHeight}).bold();
    head.caption("Luna", Rect{50, head.y, 14, head.rowHeight});
    head.slot("ll", Rect{64, head.y, 16, head.rowHeight}, false).center();
    head.caption("Anul", Rect{80, head.y, 14, head.rowHeight});
    head.slot("aa", Rect{94, head.y, 20, head.rowHeight}, false).center();
    head.y += head.rowHeight + 2;
    t.height = head.y;
    r.beforePrint = [](rr::preview::Report& report) {
        auto& p = static_cast<SectionAPage&>(report);
        if (p.month() <= 0) return;
        p.label("ll").text = std::to_string(p.month());
        p.label("aa").text = std::to_string(p.year());
    };

    PageCursor c = personBand(r, w, true, "Sectiunea A");
    Band& d = *r.findBand("QRBand1");
    textRow(c, "1. Tip asigurat dpdv contract de munca", "a_1", w);
    textRow(c, "2. Pensionar", "a_2", w);
    textRow(c, "3. Tip contract de munca dpdv timp de lucru", "a_3", w);
    c.row("4. Ore norma zilnica contract", "a_4");
    c.row("5. Ore lucrate efectiv in luna", "a_6");
    c.row("6. Ore suspendate in luna", "a_7");
    c.row("7. Total zile lucrate", "a_8");
    c.row(layout2018 ? "8. Baza contributie ASIGURARI SOCIALE" : "8. Venit brut realizat", "a_20");
    d.find("a_20")->name = "QRDBText32";
    if (layout2018) {
        c.row("9. Baza Contributie Individuala SANATATE", "a_11");
        c.row("10. Contributie individuala SANATATE", "a_12");
        c.row("11. Contributie Individuala ASOGURARI SOCIALE", "a_14");
        c.row("12. Baza Contributie asiguratorie pentru munca", "a_5");
        emptyRow(c, "13. Baza de calcul a indemnizatiei de somaj", w);
    } else {
        c.row("9. Baza Contributie Individuala SOMAJ", "a_9");
        c.row("10. Contributie individuala SOMAJ", "a_10");
        c.row("11. Baza Contribuie individuala SANATATE", "a_11");
        c.row("12. Contributie individuala SANATATE", "a_12");
        c.row("13. Baza Contributie Individuala ASOGURARI SOCIALE plafonata", "a_13");
        c.row("14. Contributie Individuala ASOGURARI SOCIALE", "a_14");
        c.row("15. Baza de calcul pentru plata fondului de garantare", "a_5");
    }
    closePersonBand(d, c, w);
    d.beforePrint = [layout2018](Band& b, Context& x, bool&) {
        rr::data::Dataset& row = *x.dataset();
        writeStatuses(b, row);
        const int exempt = rr::StrToIntOrZero(code(row, "asigscu"));
        write(b, "asigscu", layout2018 ? exemptText2018(exempt) : std::optional<std::string>(exempt > 0 ? "DA" : "NU"));
        write(b, "a_1", categoryText(code(row, "a_1"), layout2018));
        write(b, "a_2", pensionerText(code(row, "a_2")));
        write(b, "a_3", normText(code(row, "a_3")));
    };
    pageFooter(r, w);
}

// ---- page 5

void page5(SectionBPage& r, bool layout2018)
{
    const double w = setUp(r, layout2018);
    r.showsWithoutRows = true;
    Band& t = r.title(layout2018 ? 271 : 253);
    t.name = "QRBand2";
    PageCursor c(t, w);
    annexHeading(t, c, w, false);
    c.gap(1);
    numberRow(c, w);
    identification(c, false);
    statuses(c, w, true);
    coInsured(c);
    c.gap(2);
    c.heading("SECTIUNEA B");
    c.heading("B.1. Contract- Contracte de munca sau/si somaj tehnic beneficiar de scutire", 7.5);
    textRow(c, "1. Tip asigurat dpdv contract de munca", "b1_1", w);
    textRow(c, "2. Pensionar", "b1_2", w);
    textRow(c, "3. Tip contract de munca dpdv timp de lucru", "b1_3", w);
    c.row("4. Ore norma zilnica contract", "b1_4");
    c.row("5. Ore lucrate efectiv in luna", "b1_6");
    c.row("6. Ore suspendate in luna", "b1_7");
    c.row("7. Din care somaj tehnic in luna beneficiare de scutire", "b1_8");
    c.row("8. Total zile lucrate", "b1_15");
    c.row("9. Zile somaj tehnic beneficiare de scutire", "b1_9");
    if (layout2018) {
        c.row("10. Baza contributie asiguratorie pentru munca", "b1_5");
        c.row("11. Baza de calcul a indemnizatiei de somaj", "b1_10");
    } else {
        c.row("10. Baza de calcul la contributie indiciduala  SOMAJ", "b1_10");
        c.row("11. Baza de calcul pentru plata fondului de garantare", "b1_5");
    }
    c.gap(2);
    c.heading("B.1.1. Scutiri la plata", 7.5);
    c.row("1. Motiv scutire", "b11_1");
    if (layout2018) {
        c.row("2. Baza de calcul CAS scutita angajator", "b11_3");
        c.row("3. Baza de calcul CAS scutita - conditii deosebite", "b11_42");
        c.row("4. Baza de calcul CAS scutita - conditii speciale", "b11_43");
        c.row("5. Baza de calcul scutita pentru concedii si indemnizatii", "b11_6");
        c.row("6. Contributie CAS scutita - conditii normale", "b11_71");
    } else {
        c.row("2. Baza de calcul contributie somaj scutita angajator", "b11_2");
        c.row("3. Baza de calcul CAS scutita angajator", "b11_3");
        c.row("4. Baza de calcul CAS scutita - conditii normale", "b11_41");
        c.row("5. Baza de calcul CAS scutita - conditii deosebite", "b11_42");
        c.row("6. Baza de calcul CAS scutita - conditii speciale", "b11_43");
        c.row("7. Baza de calcul fond de garantare scutita", "b11_5");
        c.row("8. Baza de calcul scutita pentru concedii si indemnizatii", "b11_6");
        c.row("9. Contributie CAS scutita - conditii normale", "b11_71");
        c.row("10. Contributie CAS scutita - conditii deosebite", "b11_72");
        c.row("11. Contributie CAS scutita - conditii speciale", "b11_73");
    }
    c.gap(2);
    c.heading("B.2. C.N.P.P. - Conditii de munca", 7.5);
    c.row("1. Indicativ conditii speciale", "b2_1");
    c.row("2. Zile lucrate in conditii normale", "b2_2");
    c.row("3. Zile lucrate in conditii deosebite", "b2_3");
    c.row("4. Zile lucrate in conditii speciale", "b2_4");
    c.small("(continuare pe pagina urmatoare)");
    t.beforePrint = [&r, layout2018](Band& b, Context&, bool&) {
        rr::data::Dataset* ds = r.insured();
        if (!ds || !ds->active() || ds->isEmpty()) return;
        writeStatuses(b, *ds);
        const std::string exempt = code(*ds, "asigscu");
        int value = 0;
        if (layout2018) {
            try {
                value = rr::StrToIntOrZero(exempt);
            } catch (const std::invalid_argument&) {
                value = 0;   // the 2018 page prints "NU" for a text that is not a number
            }
        } else {
            value = rr::StrToIntOrZero(exempt);
        }
        write(b, "asigscu", std::string(value > 0 ? "DA" : "NU"));
        write(b, "b1_1", categoryText(code(*ds, "b1_1"), false));
        write(b, "b1_2", pensionerText(code(*ds, "b1_2")));
        write(b, "b1_3", normText(code(*ds, "b1_3")));
    };
}

// ---- page 6

void page6(SectionBPage& r, bool layout2018)
{
    const double w = setUp(r, layout2018);
    // The person's B.2 to B.4 print also without medical-leave rows.
    r.showsWithoutRows = true;
    Band& t = r.title(150);
    PageCursor c(t, w);
    c.kind = PageCursor::SlotKind::Read;
    c.slotBold = false;
    c.read = [&r](Context&, const std::string& column) {
        rr::data::Dataset* ds = r.insured();
        if (!ds || !ds->active() || ds->isEmpty()) return rr::data::Value();
        return ds->field(column).value();
    };
    annexHeading(t, c, w, false);
    c.gap(1);
    c.heading("B.2. C.N.P.P. - Conditii de munca (continuare)", 7.5);
    if (layout2018) {
        c.heading("Baza Contributie ASIGURARI SOCIALE", 7, false, 4);
        c.row("5. - conditii normale", "b2_5");
        c.row("6. - conditii deosebite", "b2_6");
        c.row("7. - conditii speciale", "b2_7");
    } else {
        c.row("5. Venit realizat in conditii normale", "b2_5");
        c.row("6. Venit realizat in conditii deosebite", "b2_6");
        c.row("7. Venit realizat in conditii speciale", "b2_7");
    }
    c.gap(2);
    c.heading("B.3. Indemnizatii de asigurari sociale", 7.5);
    c.row("1. Zile indemnizatie in conditii normale", "b3_1");
    c.row("2. Zile indemnizatie in conditii deosebite", "b3_2");
    c.row("3. Zile indemnizatie in conditii speciale", "b3_3");
    c.row("4. Total zile lucratoare de concediu medical", "b3_6");
    c.row("5. Zile lucratoare de concediu medical pentru accidente de munca", "b3_8");
    c.row("6. Zile prestatii suportate din fondurile de asigurare pentru accidente de munca", "b3_4");
    c.row("7. Zile concediu pentru cresterea copilului, neplatite", "b3_5");
    c.row("8. Baza de calcul a contributiei pentru indemnizatii", "b3_7");
    c.row("9. Prestatii suportate din fondurile de asigurare pentru accidente de munca", "b3_9");
    c.row("10. Prestatii suportate de angajator", "b3_10");
    c.row("11. Total venit asigurat din indemnizatii/prestatii", "b3_11");
    c.row("12. Indemnizatie sanatate suportata de angajator", "b3_12");
    c.row("13. Total indemnizatie sanatate suportata din FNUASS", "b3_13");
    c.gap(2);
    c.heading("B.4. Centralizator", 7.5);
    c.row("1. Total zile lucrate", "b4_1");
    c.row("2. Total zile somaj tehnic beneficar de scutire", "b4_2");
    if (layout2018) {
        c.row("3. Baza Contributie Individuala SANATATE", "b4_5");
        c.row("4. Contributie Individuala SANATATE", "b4_6");
        c.row("5. Baza Contributie ASIGURARI SOCIALE", "b4_7");
        c.row("6. Contributie ASIGURARI SOCIALE", "b4_8");
        c.row("7. Baza de Contributie asiguratorie in munca", "b4_14");
        c.gridRow("8. Baza de calcul a indemnizatiei de somaj", {"0"}, w - 45);
    } else {
        c.row("3. Baza Contributie Individuala SOMAJ", "b4_3");
        c.row("4. Contributie Individuala SOMAJ", "b4_4");
        c.row("5. Baza Contributie Individuala SANATATE", "b4_5");
        c.row("6. Contributie Individuala SANATATE", "b4_6");
        c.row("7. Baza Contributie Individuala ASIGURARI SOCIALE plafonata", "b4_7");
        c.row("8. Contributie Individuala ASIGURARI SOCIALE", "b4_8");
        c.row("9. Baza de calcul pentru contributia la fondul de garantare", "b4_14");
    }
    c.gap(3);
    t.height = c.y;

    // Section D, one block per medical-leave certificate, its heading only above rows.
    Band& h = r.columnHeader(7);
    h.label("", Rect{0, 0, w, 5.5}, "SECTIUNEA D - Concedii medicale").size(8).bold();
    Band& d = r.detail(10);
    d.name = "QRBand2";
    h.visibleWhen = [&d](Context& x) { return d.visible && x.dataset() && x.dataset()->active() && !x.dataset()->isEmpty(); };
    PageCursor rows(d, w);
    rows.kind = PageCursor::SlotKind::Fields;
    rows.rowHeight = 3.6;
    rows.captionSize = 6;
    rows.slotSize = 6;
    rows.slotBold = false;
    d.expression("nrcm", Rect{0, 0, w, 4}, [](Context& x) { return rr::data::Value("Concediul medical " + std::to_string(x.row())); })
        .size(6.5)
        .bold();
    rows.y = 4;
    std::vector<std::pair<const char*, const char*>> items;
    if (layout2018) items.push_back({"data_cmi", "Data de inceput valabilitate concediu medical initial"});
    const std::pair<const char*, const char*> common[] = {
        {"d_1", "1. Seria certificatului de concediu medical"},
        {"d_2", "2. Numarul certificatului de concediu medical"},
        {"d_3", "3. Seria certificatului de concediu medical initial"},
        {"d_4", "4. Numarul certificatului de concediu initial"},
        {"d_5", "5. Data acordarii certificatului medical (zz.ll..aaaa)"},
        {"d_6", "6. Data de inceput a concediului medical"},
        {"d_7", "7. Data de sfarsit a concediului medical"},
        {"d_8", "8. CNP copil"},
        {"d_9", "9. Cod indemnizatie"},
        {"d_10", "10. Locul de prescriere a certificatului medical"},
        {"d_11", "11. Cod urgenta medico-chirurgicala"},
        {"d_12", "12. Cod boala infecto-contagioasa grupa A"},
        {"d_13", "13. Numarul avizului medicului expert"},
        {"d_14", "14. Zile prestatii (zile lucratoare) suportate de angajator"},
        {"d_15", "15. Zile prestatii (zile lucratoare) suportate din FNUASS"},
        {"d_16", "16. Total zile prestatii"},
        {"d_17", "17. Suma venitutilor din ultimele 6 luni"},
        {"d_18", "18. Numar de zile aferente venitutilor din ultimele 6 luni"},
        {"d_19", "19. Media zilnica a bazei de calcul"},
        {"d_20", "20. Indemnizatie sanatate suportata de angajator"},
        {"d_21", "21. Indemnizatie de sanatate suportata din FUNASS"},
    };
    items.insert(items.end(), std::begin(common), std::end(common));
    if (layout2018) items.push_back({"d_23", "22. Cod boala (D_23)"});
    const double half = w / 2, valueWidth = 26;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        if (i + 1 < items.size()) {
            rows.pairRow(items[i].second, items[i].first, items[i + 1].second, items[i + 1].first, valueWidth, true);
        } else {
            rows.caption(items[i].second, Rect{0, rows.y, half - valueWidth, rows.rowHeight});
            rows.slot(items[i].first, Rect{half - valueWidth, rows.y, valueWidth, rows.rowHeight}, true);
            rows.y += rows.rowHeight;
        }
    }
    rows.gap(2);
    d.height = rows.y;
}

// ---- page 7

void page7(rr::preview::Report& r, bool a4)
{
    const double w = setUp(r, a4);
    Band& t = r.title(20);
    PageCursor head(t, w);
    annexHeading(t, head, w, true);
    head.gap(1);
    t.height = head.y;

    PageCursor c = personBand(r, w, false, "Sectiunea C");
    Band& d = *r.findBand("QRBand1");
    textRow(c, "1. Tip asigurat alte entitati asimilate", "c_1", w);
    c.row("2. Zile", "c_2");
    c.row("3. Total zile medical (cf. OUG 158/2005)", "c_5");
    c.row("4. Zile concediu medical pentru accidente de munca", "c_3");
    c.row("5. Zile prestatii suportate din FAAMBP", "c_17");
    c.row("6. Venit brut realizat", "c_19");
    c.row("7. Indemnizatie pentru accidente de munca", "c_4");
    c.row("8. Suma prestatie asigurari sociale suportata din FAAMBP", "c_18");
    c.row("9. Baza Contributie Individuala SOMAJ", "c_6");
    c.row("10. Contributie individuala SOMAJ", "c_7");
    c.row("11. Baza Contribuie individuala SANATATE", "c_8");
    c.row("12. Contributie individuala SANATATE", "c_9");
    c.row("13. Baza Contributie Individuala ASOGURARI SOCIALE plafonata", "c_10");
    c.row("14. Contributie Individuala ASOGURARI SOCIALE", "c_11");
    closePersonBand(d, c, w);
    d.beforePrint = [](Band& b, Context& x, bool&) {
        rr::data::Dataset& row = *x.dataset();
        writeStatuses(b, row);
        write(b, "c_1", sectionCText(code(row, "c_1")));
    };
    pageFooter(r, w);
}

} // namespace

SectionAPage::SectionAPage(std::string name, rr::data::Dataset* rows, bool layout2018) : Report(std::move(name), rows)
{
    page4(*this, layout2018);
}

TqPagina4::TqPagina4(rr::data::Dataset* sectionA) : SectionAPage("qPagina4", sectionA, true) {}
TqPagina4_2017::TqPagina4_2017(rr::data::Dataset* sectionA) : SectionAPage("qPagina4_2017", sectionA, false) {}

SectionBPage::SectionBPage(std::string name, rr::data::Dataset* reportRows, rr::data::Dataset* sectionB)
    : Report(std::move(name), reportRows), insured_(sectionB)
{
}

TqPagina5::TqPagina5(rr::data::Dataset* sectionB) : SectionBPage("qPagina5", nullptr, sectionB) { page5(*this, true); }
TqPagina5_2017::TqPagina5_2017(rr::data::Dataset* sectionB) : SectionBPage("qPagina5_2017", nullptr, sectionB) { page5(*this, false); }
TqPagina6::TqPagina6(rr::data::Dataset* rows, rr::data::Dataset* sectionB) : SectionBPage("qPagina6", rows, sectionB) { page6(*this, true); }
TqPagina6_2017::TqPagina6_2017(rr::data::Dataset* rows, rr::data::Dataset* sectionB) : SectionBPage("qPagina6_2017", rows, sectionB)
{
    page6(*this, false);
}
TqPagina7::TqPagina7(rr::data::Dataset* sectionC) : Report("qPagina7", sectionC) { page7(*this, true); }
TqPagina7_2017::TqPagina7_2017(rr::data::Dataset* sectionC) : Report("qPagina7_2017", sectionC) { page7(*this, false); }

void BindSectionAValue(rr::preview::Report& page4, const std::string& column)
{
    rr::preview::Element* e = page4.findElement("QRDBText32");
    if (!e || e->kind != rr::preview::Element::Kind::Field) throw std::invalid_argument("report " + page4.name() + " has no field QRDBText32");
    e->field = column;
}

void SetSectionAPeriod(rr::preview::Report& page4, int month, int year)
{
    auto* p = dynamic_cast<SectionAPage*>(&page4);
    if (!p) throw std::invalid_argument("report " + page4.name() + " is not a section A page");
    p->setPeriod(month, year);
}

void FillSectionBPage(rr::preview::Report& page5, rr::data::Dataset& asiguratb)
{
    if (auto* p = dynamic_cast<SectionBPage*>(&page5)) p->setInsured(&asiguratb);
    if (!asiguratb.active() || asiguratb.isEmpty()) return;
    static const std::string_view byEvent[] = {"asigci", "asigso", "asigscu", "b1_1", "b1_2", "b1_3"};
    for (rr::preview::Element* e : page5.labels()) {
        if (e->name.empty() || !asiguratb.hasField(e->name)) continue;
        bool event = false;
        for (std::string_view n : byEvent) event = event || e->name == n;
        if (!event) e->text = asiguratb.field(e->name).asString();
    }
}

void ShowSectionDRows(rr::preview::Report& page6, bool any)
{
    rr::preview::Band* b = page6.findBand("QRBand2");
    if (!b || b->kind != rr::preview::BandKind::Detail) throw std::invalid_argument("report " + page6.name() + " has no section D band");
    b->visible = any;
}

std::function<void(rr::data::Dataset&, rr::data::Dataset&, const std::function<void(rr::preview::Report&)>&)>
SectionBPagesFor(rr::data::Tdm& dm)
{
    struct Pages {
        std::unique_ptr<TqPagina5> p5;
        std::unique_ptr<TqPagina5_2017> p5_2017;
        std::unique_ptr<TqPagina6> p6;
        std::unique_ptr<TqPagina6_2017> p6_2017;
    };
    auto pages = std::make_shared<Pages>();
    return [pages, &dm](rr::data::Dataset& insured, rr::data::Dataset& leave,
                        const std::function<void(rr::preview::Report&)>& show) {
        rr::preview::Report* page5 = nullptr;
        rr::preview::Report* page6 = nullptr;
        if (Layout2018(dm.anulCurent)) {
            if (!pages->p5) pages->p5 = std::make_unique<TqPagina5>(&insured);
            if (!pages->p6) pages->p6 = std::make_unique<TqPagina6>(&leave, &insured);
            page5 = pages->p5.get();
            page6 = pages->p6.get();
        } else {
            if (!pages->p5_2017) pages->p5_2017 = std::make_unique<TqPagina5_2017>(&insured);
            if (!pages->p6_2017) pages->p6_2017 = std::make_unique<TqPagina6_2017>(&leave, &insured);
            page5 = pages->p5_2017.get();
            page6 = pages->p6_2017.get();
        }
        FillSectionBPage(*page5, insured);
        show(*page5);
        // the person's medical-leave rows among those the view read
        const std::string key = insured.field("idasig").asString();
        leave.setFilterFunction([key](rr::data::Dataset& d) { return d.field("idasig").asString() == key; });
        leave.setFiltered(true);
        leave.first();
        ShowSectionDRows(*page6, !leave.isEmpty());
        show(*page6);
        leave.setFiltered(false);
    };
}

} // namespace rr::declarations::d112annexes
