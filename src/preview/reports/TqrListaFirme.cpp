#include "preview/reports/TqrListaFirme.h"

namespace rr::preview {

TqrListaFirme::TqrListaFirme(rr::data::Dataset* tMonitor) : Report("qrListaFirme", tMonitor)
{
    page().setPaper(PaperSize::A4).setMargins(15, 12, 10, 12);
    const double width = page().usableWidth();

    Band& title = this->title(20);
    title.label("titlu", {0, 2, width, 9}, "Lista firmelor").size(14).bold().center();
    title.printDate("Datal", {width - 40, 13, 40, 5}).right();

    const Columns columns({
        {"Nr.", "nr", 10, Align::Right, {}, [](Context& c) { return rr::data::Value(c.row()); }},
        {"Denumire firma", "numefirma", 72},
        {"Schema lucru", "nume", 26, Align::Center},
        {"Versiune", "versiune", 18},
        {"cui", "cui", 26, Align::Center},
        {"luna", "luna", 14, Align::Center},
        {"anul", "anul", 16, Align::Center},
    });
    columns.titles(columnHeader(7));
    columns.cells(detail(6));

    count("firme");
    Band& summary = this->summary(10);
    summary.label("QRLabelTotal", {0, 3, 40, 6}, "Numar firme:").bold();
    summary.aggregate("firme", {40, 3, 20, 6}, Format::integer()).bold();

    pageFooter(8).pageNumber({0, 2, width, 5}).center().size(8);
}

} // namespace rr::preview
