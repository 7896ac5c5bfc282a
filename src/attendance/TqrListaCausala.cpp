#include "attendance/TqrListaCausala.h"

#include "data/Dataset.h"
#include "data/Tdm.h"

namespace rr::attendance {

using namespace rr::preview;
using rr::data::Value;

TqrListaCausala::TqrListaCausala(rr::data::Dataset* rows) : Report("qrListaCausala", rows)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(8, 10, 8, 10);
    const double width = page().usableWidth();

    Band& t = title(24);
    t.label("numefirma", {0, 0, 150, 5}, {}).bold();
    t.label("QRLabel1", {0, 6, width, 7}, "Lista personal").bold().size(13).center();
    t.label("causala", {0, 13, width, 5}, {}).center();
    t.label("QRLabelSectia", {0, 19, 16, 5}, "Sectia:");
    t.label("sectia", {16, 19, 120, 5}, {}).bold();

    const double nr = 9, name = 44, marca = 16;
    const double day = (width - nr - name - marca) / 31.0;
    Band& h = columnHeader(10);
    h.label("hNr", {0, 0, nr, 10}, "Nr.crt").bold().center().size(7).framed();
    h.label("hNume", {nr, 0, name, 10}, "Nume").bold().center().size(8).framed();
    h.label("hMarca", {nr + name, 0, marca, 10}, "Marca").bold().center().size(8).framed();
    const double x0 = nr + name + marca;
    h.label("hOre", {x0, 0, day * 31, 5}, "Ore zilnice").bold().center().size(8).framed();
    for (int d = 1; d <= 31; ++d)
        h.label("hZi" + std::to_string(d), {x0 + day * (d - 1), 5, day, 5}, std::to_string(d)).bold().center().size(6).framed();

    Band& b = detail(5);
    b.visibleWhen = [](Context& c) { return c.hasRow(); };
    b.expression("nrcrt", {0, 0, nr, 5}, [](Context& c) { return Value(c.row()); }, Format::integer()).center().size(7).framed();
    b.field("nume", {nr, 0, name, 5}).size(7).framed();
    b.field("marca", {nr + name, 0, marca, 5}).right().size(7).framed();
    for (int d = 1; d <= 31; ++d)
        b.field("zl" + std::to_string(d), {x0 + day * (d - 1), 0, day, 5}, Format::number(2)).right().size(5.5).framed();

    pageFooter(7).pageNumber({0, 1, width, 5}, "Pagina: %1").center().size(8);
}

void TqrListaCausala::fillFrom(rr::data::Tdm& dm, const std::string& cause, const std::string& site)
{
    if (dm.tMonitor.active() && !dm.tMonitor.isEmpty() && dm.tMonitor.hasField("numefirma"))
        label("numefirma").text = dm.tMonitor.field("numefirma").asString();
    label("causala").text = cause;
    label("sectia").text = site;
}

} // namespace rr::attendance
