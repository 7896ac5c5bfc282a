#include "attendance/TqrAnomaliiConcedii.h"

#include "data/Dataset.h"
#include "data/Tdm.h"

namespace rr::attendance {

using namespace rr::preview;
using rr::data::Value;

TqrAnomaliiConcedii::TqrAnomaliiConcedii(rr::data::Dataset* rows)
    : Report("qrAnomaliiConcedii", rows && rows->active() && !rows->isEmpty() ? rows : nullptr)
{
    page().setPaper(PaperSize::A4).setMargins(12.7, 12.7, 12.7, 12.7);
    const double width = page().usableWidth();
    Band& t = title(24);
    t.label("numefirma", {0, 0, 120, 5}, {}).bold().size(9);
    t.label("QRLabel1", {0, 7, width, 7}, "Lista anomalii concedii").bold().size(13).center();
    t.label("numar", {0, 15, width, 6}, {}).bold().center();
    const Columns columns({
        {"Nr. crt", "nrcrt", 14, Align::Center, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume", "nume", 80},
        {"Marca", "marca", 22, Align::Right},
        {"Zile CM prezenta", "zile", 30, Align::Right, Format::integer()},
        {"Zile CM certificate", "zile_pontaj", 30, Align::Right, Format::integer()},
    });
    columns.titles(columnHeader(10));
    Band& d = detail(6);
    d.visibleWhen = [](Context& c) { return c.hasRow(); };
    columns.cells(d);
    pageFooter(8).pageNumber({0, 2, width, 5}, "Pagina: %1").right().size(8);
}

std::string TqrAnomaliiConcedii::sql(const std::string& prefixSchema)
{
    return "select * from (select p.nume || ' ' || p.prenume as nume, p.cnp, p.marca, "
           "coalesce(trunc((coalesce(pr.bo,0) + coalesce(pr.lehuzie,0)) / nullif(round(coalesce(p.orepezi,0)),0)),0)::integer as zile, "
           "coalesce((select sum(coalesce(cm.nrzile,0)) from " + prefixSchema +
           "concediimedicale cm where cm.idpers = p.id and cm.luna = :luna and cm.anul = :anul),0)::integer as zile_pontaj, "
           "p.nume as n1, p.prenume as n2 from " + prefixSchema + "personal p join " + prefixSchema +
           "prezenta pr on pr.idpers = p.id and pr.idsect = :id and pr.luna = :luna and pr.anul = :anul) as x "
           "where x.zile <> x.zile_pontaj order by x.n1, x.n2";
}

void TqrAnomaliiConcedii::fillFrom(rr::data::Tdm& dm, const std::string& unitName)
{
    if (dm.tMonitor.active() && !dm.tMonitor.isEmpty() && dm.tMonitor.hasField("numefirma"))
        label("numefirma").text = dm.tMonitor.field("numefirma").asString();
    label("numar").text = unitName;
}

} // namespace rr::attendance
