#include "declarations/d112annexes/SectionFPages.h"

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112annexes/PageLayout.h"
#include "data/Dataset.h"

namespace rr::declarations::d112annexes {

using rr::declarations::d112::DeclarationDocument;
using rr::preview::Align;
using rr::preview::Frame;
using rr::preview::PaperSize;
using rr::preview::Rect;

namespace {

constexpr double kMargin = 12.7;

pugi::xml_node firstChild(pugi::xml_node parent, std::string_view name)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && DeclarationDocument::localName(c) == name) return c;
    return {};
}

// The header of F.2 and the detail band of the work points, shared by the 2017 and 2018 pages.
void workPointBands(rr::preview::Report& r, double w, const char* f2Title)
{
    rr::preview::Band& h = r.columnHeader(14);
    h.label("", Rect{0, 0, w, 5.5}, f2Title).size(7.5).bold();
    h.label("", Rect{0, 6, 20, 8}, "Nr.crt").size(7).bold().center().framed(Frame::all(0.15));
    h.label("", Rect{20, 6, 110, 8}, "Cod de inregistrare fiscala sediu secundar").size(7).bold().center().framed(Frame::all(0.15));
    h.label("", Rect{130, 6, w - 130, 8}, "Suma de plata").size(7).bold().center().framed(Frame::all(0.15));
    rr::preview::Band& d = r.detail(5);
    d.name = "QRBand2";
    d.expression("nrcrt", Rect{0, 0, 20, 5}, [](rr::preview::Context& c) { return rr::data::Value(static_cast<long long>(c.row())); })
        .size(8)
        .center()
        .framed(Frame::all(0.15));
    d.field("codfiscal", Rect{20, 0, 110, 5}).size(8).center().framed(Frame::all(0.15));
    d.field("impozit", Rect{130, 0, w - 130, 5}).size(8).right().framed(Frame::all(0.15));
}

void mainSeat(PageCursor& c)
{
    c.heading("SECTIUNEA F - Impozit pe venitul din salarii, defalcat pe sediul principal si sediile secundare");
    c.heading("F.1. - Sediul principal", 7.5);
    c.row("Suma de plata", "QRLabel106", 45);
}

} // namespace

TqPagina3::TqPagina3(rr::data::Dataset* workPoints) : Report("qPagina3", workPoints)
{
    page().setPaper(PaperSize::A4).setMargins(kMargin, kMargin, kMargin, kMargin);
    showsWithoutRows = true;
    const double w = page().usableWidth();
    PageCursor c(title(22), w);
    c.small("Anexa nr. 1.1 - Angajator");
    mainSeat(c);
    workPointBands(*this, w, "F.2. - Sedii secundare");
}

TqPagina3_2017::TqPagina3_2017(rr::data::Dataset* workPoints) : Report("qPagina3_2017", workPoints)
{
    page().setPaper(PaperSize::Letter).setMargins(kMargin, kMargin, kMargin, kMargin);
    showsWithoutRows = true;
    const double w = page().usableWidth();
    PageCursor c(title(112), w);
    c.small("Anexa nr. 1.1 - Angajator");
    c.heading("E.2. Indemnizatii sanatate", 7.5);
    c.gridTitles("Tip indemnizatie", {"Nr. cazuri", "Total zile prestatii", "Zile suportate de angajator", "Zile suportate din FNUASS",
                                      "Suma suportata de angajator", "Suma suportata din FNUASS"},
                 44, 9);
    c.gridRow("Incapacitate temporara de munca", {"l22", "0", "0", "0", "0", "0"}, 44);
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
    c.gap(3);
    mainSeat(c);
    workPointBands(*this, w, "F.2. - Sedii secundare (optional)");
}

TqPagina3_2019::TqPagina3_2019(rr::data::Dataset* seats) : Report("qPagina3_2019", seats)
{
    page().setPaper(PaperSize::A4).setMargins(kMargin, kMargin, kMargin, kMargin);
    showsWithoutRows = true;
    const double w = page().usableWidth();
    PageCursor c(title(36), w);
    c.small("Anexa nr. 1.1 - Angajator");
    c.heading("SECTIUNEA F - Impozit pe venitul din salarii, defalcat pe sediul principal si sediile secundare");
    c.heading("F.1. - Sediul principal", 7.5);
    c.gridTitles("", {"Suma datorata", "Suma deductibila", "Suma scutita", "Suma de plata"}, 30, 6);
    c.gridRow("Sediul principal", {"s_dat_sp", "s_ded_sp", "s_scu_sp", "s_pl_sp"}, 30);
    for (const char* s : {"s_dat_sp", "s_ded_sp", "s_scu_sp", "s_pl_sp"}) label(s).center();
    c.gap(2);
    c.heading("F.2. - Sedii secundare", 7.5);
    const double cell = (w - 15 - 45) / 4;
    rr::preview::Band& h = columnHeader(8);
    h.label("", Rect{0, 0, 15, 8}, "Nr.crt").size(6.5).bold().center().framed(Frame::all(0.15));
    h.label("", Rect{15, 0, 45, 8}, "Cod de inregistrare fiscala sediu secundar").size(6.5).bold().center().framed(Frame::all(0.15)).wrapped();
    const char* titles[] = {"Suma datorata", "Suma deductibila", "Suma scutita", "Suma de plata"};
    for (int i = 0; i < 4; ++i)
        h.label("", Rect{60 + cell * i, 0, cell, 8}, titles[i]).size(6.5).bold().center().framed(Frame::all(0.15));
    rr::preview::Band& d = detail(5);
    d.name = "QRBand2";
    d.expression("nrcrt", Rect{0, 0, 15, 5}, [](rr::preview::Context& x) { return rr::data::Value(static_cast<long long>(x.row())); })
        .size(8)
        .center()
        .framed(Frame::all(0.15));
    d.field("F2_cif", Rect{15, 0, 45, 5}).size(8).center().framed(Frame::all(0.15));
    const char* fields[] = {"F2_suma", "F2_suma_ded", "F2_suma_scut", "F2_deplata"};
    for (int i = 0; i < 4; ++i) d.field(fields[i], Rect{60 + cell * i, 0, cell, 5}).size(8).center().framed(Frame::all(0.15));
}

SectionFLayout SectionFLayoutOf(const rr::declarations::d112::Period& period)
{
    if (period.year <= 2017) return SectionFLayout::Older;
    if (period.year == 2018 || (period.year == 2019 && period.month == 1)) return SectionFLayout::Layout2018;
    return SectionFLayout::Layout2019;
}

int FillSectionF2019(TqPagina3_2019& page, pugi::xml_node employer, rr::data::Dataset& seats)
{
    if (const pugi::xml_node f1 = firstChild(employer, "angajatorF1")) {
        const char* const map[][2] = {{"F1_suma", "s_dat_sp"}, {"F1_suma_ded", "s_ded_sp"}, {"F1_suma_scut", "s_scu_sp"}, {"F1_deplata", "s_pl_sp"}};
        for (const auto& m : map) page.label(m[1]).text = f1.attribute(m[0]).value();
    }
    if (seats.active()) seats.close();
    seats.open();
    int rows = 0;
    for (pugi::xml_node c = employer.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || DeclarationDocument::localName(c) != "angajatorF2") continue;
        seats.append();
        for (const char* f : {"F2_id", "F2_cif", "F2_suma", "F2_suma_ded", "F2_suma_scut", "F2_deplata"})
            seats.field(f).setValue(rr::data::Value(std::string(c.attribute(f).value())));
        seats.post();
        ++rows;
    }
    seats.first();
    page.findBand("QRBand2")->visible = rows > 0;
    return rows;
}

void FillSectionFWorkPoints(rr::preview::Report& page, pugi::xml_node employer, bool older)
{
    if (older)
        for (int i = 1; i <= 59; ++i)
            if (rr::preview::Element* e = page.findElement("l" + std::to_string(i))) e->text = " ";
    rr::preview::Band* band = page.findBand("QRBand2");
    rr::preview::Element& tax = page.label("QRLabel106");
    if (const pugi::xml_node f1 = firstChild(employer, "angajatorF1")) {
        const pugi::xml_attribute suma = f1.attribute("F1_suma");
        band->visible = static_cast<bool>(suma);
        tax.visible = true;
        tax.text = suma.value();
    } else {
        tax.visible = false;
        band->visible = false;
    }
}

std::string OtherWorkPointsFilter(const std::string& cui)
{
    std::string quoted;
    for (char ch : cui) {
        if (ch == '\'') quoted += '\'';
        if (ch == '*') continue;   // a wildcard of the filter texts: a fiscal code holds none
        quoted += ch;
    }
    return "codfiscal <> '" + quoted + "'";
}

} // namespace rr::declarations::d112annexes
