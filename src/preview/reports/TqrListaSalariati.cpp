#include "preview/reports/TqrListaSalariati.h"

#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "preview/SignatureBlock.h"

namespace rr::preview {

TqrListaSalariati::TqrListaSalariati(rr::data::Dataset* employees) : Report("qrListaSalariati", employees)
{
    page().setPaper(PaperSize::A4).setMargins(15, 12, 10, 12);
    const double width = page().usableWidth();

    Band& title = this->title(26);
    title.label("numefirma", {0, 0, width - 40, 6}, {}).bold().size(10);
    title.printDate("Datal", {width - 40, 0, 40, 6}).right();
    title.label("titlu", {0, 8, width, 9}, "Lista salariatilor").size(14).bold().center();
    title.label("QRLabel2", {0, 18, width, 6}, {}).center();

    count("nrSectie").perGroup("sectie");
    count("nrTotal");

    const Columns columns({
        {"Nr. crt.", "nrcrt", 14, Align::Right, {}, [](Context& c) { return rr::data::Value(c.count("nrSectie")); }},
        {"Marca", "marca", 16, Align::Right},
        {"Nume", "nume", 38},
        {"Prenume", "prenume", 38},
        {"CNP", "cnp", 30, Align::Center},
        {"Functia", "functia", 49},
    });
    columns.titles(columnHeader(7));

    Group& sectie = group("sectie", "idsectie");
    sectie.keepTogether = true;
    sectie.repeatHeader = true;
    sectie.header(8, "antetSectie")
        .expression("denumireSectie", {0, 1, width, 6},
                    [](Context& c) { return rr::data::Value("Sectia: " + c.text("sectie")); })
        .bold();
    Band& footer = sectie.footer(8, "totalSectie");
    footer.label("QRLabelSectie", {0, 1, 60, 6}, "Salariati in sectie:").bold();
    footer.aggregate("nrSectie", {60, 1, 20, 6}, Format::integer()).bold();

    columns.cells(detail(6));
    // A long job name goes on in more lines of its cell; the row grows to hold them.
    if (Element* job = detailBand()->find("functia")) job->wrapped();

    Band& summary = this->summary(40);
    summary.label("QRLabelTotal", {0, 2, 60, 6}, "Total salariati:").bold();
    summary.aggregate("nrTotal", {60, 2, 20, 6}, Format::integer()).bold();
    AddSignatureBlock(summary, 14, width, 7.5);

    pageFooter(8).pageNumber({0, 2, width, 5}).center().size(8);
}

std::string TqrListaSalariati::sql(const std::string& prefixSchema)
{
    return "select p.id, p.marca, p.nume, p.prenume, p.cnp, p.functia, p.idsectie, "
           "coalesce(s.denumire, '') as sectie from " +
           prefixSchema + "personal p left join " + prefixSchema +
           "sectii s on s.id = p.idsectie order by s.denumire, p.idsectie, p.nume, p.prenume, p.id";
}

void TqrListaSalariati::fillFrom(rr::data::Tdm& dm)
{
    auto& company = dm.tMonitor;
    if (company.active() && !company.isEmpty()) {
        auto code = [&](const char* f) { return company.hasField(f) ? company.field(f).asInteger() : 0; };
        label("numefirma").text = CompanyTitle(code("prefix"), company.field("numefirma").asString(), code("sufix"));
    }
    label("QRLabel2").text = PeriodText(dm);
    FillSignatureBlock(*this, SignatureBlockOf(dm, kSignatureWidth));
}

} // namespace rr::preview
