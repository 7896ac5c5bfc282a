#include "statements/TqrListaPlata.h"

#include "statements/StatementLayouts.h"

#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "preview/SignatureBlock.h"

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

TqrListaPlata::TqrListaPlata(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qrListaPlata", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(24);
    t.label("numefirma", {0, 0, 150, 5}, {}).size(9).bold();
    t.label("titlu", {0, 7, w, 7}, "LISTA PLATA CASIERIE").size(13).bold().center();
    t.label("luna", {0, 15, w / 2, 5}, {}).size(10).bold().right();
    t.label("anul", {w / 2, 15, w / 2, 5}, {}).size(10).bold();

    const FontSpec font{"Arial", 8};
    const Columns cols({
        {"Nr.crt", "nrcrt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume", "numetot", 55, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"CNP", "cnp", 28},
        {"Functie", "functia", 37},
        {"Rest de plata", "restplata_numerar", 26, Align::Right, Format::number(0)},
        {"Semnatura", "semnatura", 32, Align::Center, {}, [](Context&) { return Value(std::string(".................."));
         }},
    });
    FontSpec head = font;
    head.bold = true;
    cols.titles(columnHeader(7), 0, -1, head);
    cols.cells(detail(6), 0, -1, font);

    Group& g = group("sectie", "idsectie");
    g.keepTogether = false;
    Band& h = g.header(8);
    h.expression("sectia", {0, 1.5, w, 5}, [this](Context& c) {
        auto it = sections_.find(c.integer("idsectie"));
        return Value(it == sections_.end() ? std::string() : it->second);
    }).size(9).bold();
    h.hline(0, 7, w);
    sum("restSectie", "restplata_numerar").perGroup("sectie");
    Band& f = g.footer(8);
    f.hline(0, 0.5, w);
    f.label("totalSectie", {0, 1.5, 100, 5}, "TOTAL").size(8).bold();
    f.aggregate("restSectie", cols.rectOf("restplata_numerar", 1.5, 5), Format::number(0)).size(8).right().bold();

    sum("restTotal", "restplata_numerar");
    Band& s = summary(12 + SignatureBlockHeight(8));
    s.hline(0, 1, w);
    s.label("totalGeneral", {0, 2, 100, 5}, "Total general").size(9).bold();
    s.aggregate("restTotal", cols.rectOf("restplata_numerar", 2, 5), Format::number(0)).size(9).right().bold();
    AddSignatureBlock(s, 10, w, 8);
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina: %1").size(7).italic().center();

    beforePrint = [this](Report&) {
        sections_.clear();
        auto r = dm_.db.execParams("select id, denumire from " + dm_.prefixSchema + "sectii", {});
        for (int i = 0; i < r.rows(); ++i) sections_[std::stoll(r.text(i, 0))] = r.text(i, 1);
        FillCompanyName(*this, dm_);
        // The cash list's block: 90 characters, the last signer always "Intocmit".
        FillSignatureBlock(*this, SignatureBlockOf(dm_, kSignatureWidth));
    };
}

std::string TqrListaPlata::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema +
           "calcul_stat(0,:luna,:anul,0,0,1) as ca where (cardinality(:sectii::integer[]) = 0 or ca.idsectie = any(:sectii::integer[]))"
           " and (cardinality(:persoane::integer[]) = 0 or ca.idpers = any(:persoane::integer[]))"
           " and (ca.restplata_numerar <> 0 or not exists (select 1 from " + prefixSchema +
           "conturilabanci as cb where cb.idpers = ca.idpers and cb.luna = :luna and cb.anul = :anul))"
           " order by ca.idsectie,nume,prenume";
}

std::string TqrListaPlata::sqlUniversity(const std::string& prefixSchema)
{
    return "select ca.*, sect.denumire from " + prefixSchema + "calcul_stat(0,:luna,:anul,0,0,1) as ca join " +
           prefixSchema + "sectii as sect on sect.id = ca.idsectie"
           " where coalesce((select sum(cb.sumalichidare) from " + prefixSchema +
           "conturilabanci as cb where cb.idpers = ca.idpers and cb.luna = :luna and cb.anul = :anul), 0) = 0"
           " order by ca.idsectie,ca.nume,ca.prenume";
}

} // namespace rr::statements
