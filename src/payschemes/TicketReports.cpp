#include "payschemes/TicketReports.h"

#include "data/Tdm.h"
#include "payschemes/TicketSeries.h"
#include "preview/ReportTexts.h"
#include "preview/SignatureBlock.h"

#include <QDateTime>

namespace rr::payschemes {

using namespace rr::preview;
using rr::data::Value;

namespace {

Value printDateText(Context&)
{
    return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
}

Value rowNumber(Context& c) { return Value(c.row()); }

} // namespace

std::string TicketCompanyTitle(rr::data::Tdm& dm)
{
    auto& company = dm.tMonitor;
    if (!company.active() || company.isEmpty()) return {};
    auto code = [&](const char* f) { return company.hasField(f) ? company.field(f).asInteger() : 0; };
    return CompanyTitle(code("prefix"), company.field("numefirma").asString(), code("sufix"));
}

// ---------------------------------------------------------------- the distribution list

TqrListaTichete::TqrListaTichete(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qrListaTichete", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double width = page().usableWidth();

    Band& title = this->title(30);
    title.label("numefirma", {0, 0, width - 60, 6}, {}).bold().size(10);
    title.expression("Datal", {width - 60, 0, 60, 5}, printDateText).size(7).right();
    title.label("titlu", {0, 7, width, 8}, "Lista de acordare tichete de masa").size(13).bold().center();
    title.label("QRLabel2", {0, 16, width, 6}, {}).center();
    title.label("sectia", {0, 23, width, 6}, {}).bold();

    const FontSpec small{"Arial", 7};
    const Columns columns({
        {"Nr. crt.", "nrcrt", 11, Align::Right, {}, rowNumber},
        {"Nume si prenume", "numele", 52, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"Functia", "functia", 34},
        {"Nr. de zile lucratoare stabilite potrivit art.11 din Normele de aplicare a Legii nr.142/1198", "lucr", 26,
         Align::Right, Format::integer()},
        {"Nr. de zile lucrate  stabilite potrivit art.11 din Normele de aplicare a Legii nr.142/1198", "luc", 26,
         Align::Right, Format::integer()},
        {"Total tichete acordate", "numartichete", 18, Align::Right, Format::integer()},
        {"Nr. tichetelor de masa primite in avans", "nrtichete_avans", 20, Align::Right, Format::integer()},
        {"Nr. tichete de primit", "deprimit", 18, Align::Right, Format::integer(),
         [](Context& c) { return Value(c.decimal("numartichete") - c.decimal("nrtichete_avans")); }},
        {"Seria tichetelor de masa distribuite nominal", "serii", 47, Align::Left, {},
         [this](Context& c) { return Value(SeriesRuns(ReadSeries(dm_, c.integer("idsal"), deAvans))); }},
        {"Semnatura", "semnatura", 25, Align::Center, {}, [](Context&) { return Value("........."); }},
    });
    Band& head = columnHeader(24);
    columns.titles(head, 0, 24, small);
    for (const auto& e : head.elements()) e->wrapped();

    Band& row = detail(6);
    columns.cells(row, 0, 6, small);
    // The series column (the person's series of the listed kind, as runs) grows with them.
    if (Element* s = row.find("serii")) s->wrapped();

    sum("totalAcordate", "numartichete");
    sum("totalAvans", "nrtichete_avans");
    sum("totalDePrimit", [](Context& c) { return c.decimal("numartichete") - c.decimal("nrtichete_avans"); });
    Band& summary = this->summary(44);
    summary.label("QRLabelTotal", {0, 1, 60, 6}, "Total").bold();
    summary.aggregate("totalAcordate", columns.rectOf("numartichete", 1, 6), Format::integer()).right().bold();
    summary.aggregate("totalAvans", columns.rectOf("nrtichete_avans", 1, 6), Format::integer()).right().bold();
    summary.aggregate("totalDePrimit", columns.rectOf("deprimit", 1, 6), Format::integer()).right().bold();
    AddSignatureBlock(summary, 12, width, 8);

    pageFooter(7).pageNumber({0, 1, width, 5}, "Pagina: %1").center().size(8);
}

std::string TqrListaTichete::sql(const std::string& prefixSchema, bool deAvans, bool byListOrder)
{
    const std::string& p = prefixSchema;
    const std::string kind = deAvans ? "sal.nrtichete_avans" : "sal.numartichete";
    return "select pers.nume, pers.prenume, pers.functia, par.zilelucratoare as lucr, "
           "case when coalesce(pers.orepezi, 0) = 0 then 0 else cast(sal.orelucrate / pers.orepezi as integer) end as luc, " +
           kind + " as numartichete, " + (deAvans ? std::string("0") : std::string("sal.nrtichete_avans")) +
           " as nrtichete_avans, sal.id as idsal from " + p + "personal as pers join " + p +
           "salarizare as sal on sal.idpers = pers.id left join " + p +
           "parametri as par on par.luna = sal.luna and par.anul = sal.anul "
           "where pers.idsectie = :idsectie and sal.luna = :luna and sal.anul = :anul and " +
           kind + " > 0 order by " + (byListOrder ? "pers.ordine, " : "") + "pers.nume, pers.prenume, pers.id";
}

void TqrListaTichete::fillFrom(rr::data::Tdm& dm, const std::string& sectionName)
{
    label("numefirma").text = TicketCompanyTitle(dm);
    label("QRLabel2").text = PeriodText(dm);
    label("sectia").text = "Sectia: " + sectionName;
    if (Element* d = findElement("Datal")) d->visible = dm.settings.DataPeListe;
    FillSignatureBlock(*this, SignatureBlockOf(dm, kSignatureWidth));
}

// ---------------------------------------------------------------- the ticket-count borderou

TqrNumarTichete::TqrNumarTichete(rr::data::Dataset* rows) : Report("qrNumarTichete", rows)
{
    page().setPaper(PaperSize::A4).setMargins(15, 12, 10, 12);
    const double width = page().usableWidth();

    Band& title = this->title(24);
    title.label("numefirma", {0, 0, width, 6}, {}).bold().size(10);
    title.label("titlu", {0, 7, width, 8}, "Tichete de masa").size(13).bold().center();
    title.label("QRLabel2", {0, 16, width, 6}, {}).center();

    count("nrSectie").perGroup("sectie");
    const Columns columns({
        {"Nr. crt.", "nrcrt", 14, Align::Right, {}, [](Context& c) { return Value(c.count("nrSectie")); }},
        {"Nume si prenume", "numele", 80, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"C.N.P.", "cnp", 40, Align::Center},
        {"Nr.tichete comandate", "numartichete", 40, Align::Right, Format::integer()},
    });
    columns.titles(columnHeader(8));

    Group& sectie = group("sectie", "idsc");
    sectie.keepTogether = true;
    sectie.header(8, "antetSectie")
        .expression("denSectie", {0, 1, width, 6}, [](Context& c) { return Value("Sectia " + c.text("denumire")); })
        .bold();
    sum("totalSectie", "numartichete").perGroup("sectie");
    Band& foot = sectie.footer(8, "totalSectie");
    foot.expression("denTotal", {0, 1, 134, 6}, [](Context& c) { return Value("Total tichete " + c.text("denumire")); })
        .bold();
    foot.aggregate("totalSectie", columns.rectOf("numartichete", 1, 6), Format::integer()).right().bold();

    columns.cells(detail(6));

    sum("total", "numartichete");
    Band& summary = this->summary(10);
    summary.label("QRLabelTotal", {0, 2, 134, 6}, "Total tichete comandate").bold();
    summary.aggregate("total", columns.rectOf("numartichete", 2, 6), Format::integer()).right().bold();

    pageFooter(7).pageNumber({0, 1, width, 5}, "Pagina %1").center().size(8);
}

std::string TqrNumarTichete::sql(const std::string& prefixSchema)
{
    const std::string& p = prefixSchema;
    return "select p.nume, p.prenume, p.cnp, s.numartichete, sc.denumire, sc.id as idsc from " + p + "personal as p, " + p +
           "salarizare as s, " + p +
           "sectii as sc where s.idpers = p.id and p.idsectie = sc.id and s.luna = :luna and s.anul = :anul "
           "and s.numartichete > 0 and sc.id = any(cast(:sectii as integer[])) order by sc.id, p.nume, p.prenume, p.id";
}

void TqrNumarTichete::fillFrom(rr::data::Tdm& dm)
{
    label("numefirma").text = TicketCompanyTitle(dm);
    label("QRLabel2").text = PeriodText(dm);
}

// ---------------------------------------------------------------- the compensated tickets

TqrTicheteCompensate::TqrTicheteCompensate(rr::data::Dataset* rows) : Report("qrTicheteCompensate", rows)
{
    page().setPaper(PaperSize::A4).setMargins(15, 12, 10, 12);
    const double width = page().usableWidth();

    Band& title = this->title(24);
    title.label("numefirma", {0, 0, width, 6}, {}).bold().size(10);
    title.label("titlu", {0, 7, width, 8}, "Liste cu persoanele cu tichete compensate in lei").size(13).bold().center();
    title.label("QRLabel11", {0, 16, width, 6}, {}).center();

    count("nrSectie").perGroup("sectie");
    const Columns columns({
        {"Nr.crt.", "nrcrt", 13, Align::Right, {}, [](Context& c) { return Value(c.count("nrSectie")); }},
        {"Numele si prenumele", "numele", 62, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"necesar compensare", "suma_compensare_n", 26, Align::Right, Format::integer()},
        {"nr. tichete compensate", "tichete_retinute", 26, Align::Right, Format::integer()},
        {"tichete compensate", "QRLabel9", 26, Align::Right, Format::integer(),
         [this](Context& c) {
             return Value(TicketsInLei(c.decimal("tichete_retinute").raw() / rr::Decimal::kOne, tichetbrut));
         }},
        {"compensare totala", "suma_tichete_compensate", 26, Align::Right, Format::integer()},
    });
    Band& head = columnHeader(12);
    columns.titles(head, 0, 12);
    for (const auto& e : head.elements()) e->wrapped();

    Group& sectie = group("sectie", "idsc");
    sectie.header(8, "antetSectie")
        .expression("denSectie", {0, 1, width, 6}, [](Context& c) { return Value("Sectia: " + c.text("denumire")); })
        .bold();
    sum("compensareSectie", "suma_compensare_n").perGroup("sectie");
    sum("retinuteSectie", "tichete_retinute").perGroup("sectie");
    sum("compensateSectie", "suma_tichete_compensate").perGroup("sectie");
    Band& foot = sectie.footer(8, "totalSectie");
    foot.label("QRLabelTotal", {0, 1, 75, 6}, "Total").bold();
    foot.aggregate("compensareSectie", columns.rectOf("suma_compensare_n", 1, 6), Format::integer()).right().bold();
    foot.aggregate("retinuteSectie", columns.rectOf("tichete_retinute", 1, 6), Format::integer()).right().bold();
    foot.aggregate("compensateSectie", columns.rectOf("suma_tichete_compensate", 1, 6), Format::integer()).right().bold();

    columns.cells(detail(6));

    summary(8).expression("Datal", {0, 2, width, 5}, [](Context&) {
        return Value("Listat la: " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
    }).size(7);
    pageFooter(7).pageNumber({0, 1, width, 5}, "Pagina %1").center().size(8);
}

std::string TqrTicheteCompensate::sql(const std::string& prefixSchema)
{
    const std::string& p = prefixSchema;
    return "select p.nume, p.prenume, sc.denumire, sc.id as idsc, s.suma_compensare_n, s.tichete_retinute, "
           "s.suma_tichete_compensate from " + p + "personal as p, " + p + "salarizare as s, " + p +
           "sectii as sc where s.idpers = p.id and p.idsectie = sc.id and s.luna = :luna and s.anul = :anul "
           "and (s.tichete_retinute > 0 or s.suma_compensare_n > 0) and sc.id = any(cast(:sectii as integer[])) "
           "order by sc.id, p.nume, p.prenume, p.id";
}

void TqrTicheteCompensate::fillFrom(rr::data::Tdm& dm)
{
    label("numefirma").text = TicketCompanyTitle(dm);
    label("QRLabel11").text = PeriodText(dm);
    tichetbrut = TicketValue(dm);
}

// ---------------------------------------------------------------- the summary by section

TqrCentralizatorTichete::TqrCentralizatorTichete(rr::data::Dataset* rows) : Report("qrCentralizatorTichete", rows)
{
    page().setPaper(PaperSize::A4).setMargins(15, 12, 10, 12);
    const double width = page().usableWidth();

    Band& title = this->title(24);
    title.label("numefirma", {0, 0, width, 6}, {}).bold().size(10);
    title.label("titlu", {0, 7, width, 8}, "Centralizator tichete masa").size(13).bold().center();
    title.label("QRLabel2", {0, 16, width, 6}, {}).center();

    const Columns columns({
        {"Crt.", "nrcrt", 14, Align::Right, {}, rowNumber},
        {"Sectia", "denumire", 110},
        {"Numar tichete", "nrtichete", 40, Align::Right, Format::integer()},
    });
    columns.titles(columnHeader(8));
    columns.cells(detail(6));

    sum("total", "nrtichete");
    Band& summary = this->summary(48);
    summary.label("QRLabelTotal", {0, 1, 124, 6}, "Total").bold();
    summary.aggregate("total", columns.rectOf("nrtichete", 1, 6), Format::integer()).right().bold();
    AddSignatureBlock(summary, 12, width, 8);
    summary.expression("Datal", {0, 42, width, 5}, printDateText).size(7);
}

std::string TqrCentralizatorTichete::sql(const std::string& prefixSchema)
{
    const std::string& p = prefixSchema;
    return "select sc.denumire, sum(" + p + "null2numeric(s.numartichete)) as nrtichete from " + p + "sectii as sc join " +
           p + "personal as pe on pe.idsectie = sc.id join " + p +
           "salarizare as s on s.idpers = pe.id and s.luna = :luna and s.anul = :anul "
           "where sc.tip > 0 group by sc.denumire order by sc.denumire";
}

void TqrCentralizatorTichete::fillFrom(rr::data::Tdm& dm)
{
    label("numefirma").text = TicketCompanyTitle(dm);
    label("QRLabel2").text = PeriodText(dm);
    FillSignatureBlock(*this, SignatureBlockOf(dm, kSignatureWidth));
}

} // namespace rr::payschemes
