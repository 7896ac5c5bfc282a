#include "bank/TqrTransferLaBanca.h"

#include "data/Dataset.h"

#include "bank/BankTransfer.h"
#include "data/Tdm.h"
#include "statements/StatementLayouts.h"

#include <QDateTime>

namespace rr::bank {

using namespace rr::preview;
using rr::data::Value;

namespace {

rr::Decimal commissionOf(Context& c)
{
    rr::data::Dataset* ds = c.dataset();
    if (!ds || !ds->hasField("comision") || c.isNull("comision")) return {};
    return c.decimal("comision");
}
rr::Decimal amountOf(Context& c) { return c.isNull("suma") ? rr::Decimal() : c.decimal("suma"); }

const char* const kCommissionParts[] = {"titlu_comision", "comision", "titlu_total", "total",
                                        "comisionSectie", "totalSectieSuma", "comisionTotal", "totalTotal"};

} // namespace

TqrTransferLaBanca::TqrTransferLaBanca(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrTransferLaBanca", dm, rows,
                      {
                          {"Nr. Crt", "nrcrt", 10, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
                          {"Nume", "nume", 40},
                          {"CNP", "cnp", 25},
                          {"Cont", "cont", 38},
                          // wide enough for an IBAN typed as the card's id, so the list never cuts one
                          {"Nr./ID Cont", "nr_cont", 32},
                          {"Suma", "suma", 17, Align::Right, Format::number(2),
                           [](Context& c) { return Value(amountOf(c)); }},
                          {"Comision", "comision", 11, Align::Right, Format::number(2),
                           [](Context& c) { return Value(commissionOf(c)); }},
                          {"Total", "total", 17, Align::Right, Format::number(2),
                           [](Context& c) { return Value(amountOf(c) + commissionOf(c)); }},
                      },
                      {}, Orientation::Portrait, 34)
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 120, 5}, {}).size(10).bold().italic();
    t.label("luna", {w - 60, 0, 60, 5}, {}).size(9).bold().right();
    t.label("titlu", {0, 8, w, 7}, "TRANSFER LA BANCA").size(13).bold().center();
    t.label("banca", {0, 16, w, 6}, {}).size(11).bold().center();
    t.label("finantare", {0, 23, w, 5}, {}).size(9).center();
    if (Element* head = findElement("titlu_suma")) head->name = "QRLabel5";

    // Sections: the header by the row's section (empty for a deleted one), the footer's sums.
    // The rows of the convention payments carry no section: one group without a name.
    auto hasSection = [](Context& c) { return c.dataset() && c.dataset()->hasField("idsectie"); };
    Group& g = group("sectie", [hasSection](Context& c) { return hasSection(c) ? c.text("idsectie") : std::string(); });
    g.header(8).expression("QRLabel8", {0, 1.5, w, 5}, [this, hasSection](Context& c) {
        auto it = !hasSection(c) || c.isNull("idsectie") ? sections_.end() : sections_.find(c.integer("idsectie"));
        return Value(it == sections_.end() ? std::string() : it->second);
    }).size(9).bold();
    g.headerBand()->hline(0, 7, w);
    const Columns& cols = Columns({{"", "nrcrt", 10}, {"", "nume", 40}, {"", "cnp", 25}, {"", "cont", 38},
                                   {"", "nr_cont", 32}, {"", "suma", 17}, {"", "comision", 11}, {"", "total", 17}});
    sum("sumaSectie", amountOf).perGroup("sectie");
    sum("comisionSectie", commissionOf).perGroup("sectie");
    sum("totalSectieSuma", [](Context& c) { return amountOf(c) + commissionOf(c); }).perGroup("sectie");
    Band& f = g.footer(7);
    f.label("totalSectie", {0, 1, 80, 5}, "Total sectie").size(8).bold();
    f.aggregate("sumaSectie", cols.rectOf("suma", 1, 5)).size(7).right().bold();
    f.aggregate("comisionSectie", cols.rectOf("comision", 1, 5)).size(7).right().bold();
    f.aggregate("totalSectieSuma", cols.rectOf("total", 1, 5)).size(7).right().bold();

    sum("sumaTotal", amountOf);
    sum("comisionTotal", commissionOf);
    sum("totalTotal", [](Context& c) { return amountOf(c) + commissionOf(c); });
    Band& s = *summaryBand();
    label("totalGeneral").text = "Total:";
    s.aggregate("sumaTotal", cols.rectOf("suma", 1, 5)).size(7).right().bold().framed();
    s.aggregate("comisionTotal", cols.rectOf("comision", 1, 5)).size(7).right().bold().framed();
    s.aggregate("totalTotal", cols.rectOf("total", 1, 5)).size(7).right().bold().framed();
    s.label("QRLabelIban", {0, 7, 30, 5}, "Iban colector:").size(8).bold();
    s.label("cont_banca", {30, 7, 100, 5}, {}).size(8);
    s.height = 56;
    s.expression("Datal", {0, 50, w, 4}, [](Context&) {
        return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
    }).size(7);
    // the signature block sits under the collecting account
    for (const char* name : {"certifica", "QRLabel12", "QRLabel13", "QRLabel14"})
        if (Element* e = s.find(name)) e->rect.y += 2;

    rr::statements::ChainBeforePrint(*this, [this] {
        sections_.clear();
        auto r = dm_.db.execParams("select id, denumire from " + dm_.prefixSchema + "sectii", {});
        for (int i = 0; i < r.rows(); ++i) sections_[std::stoll(r.text(i, 0))] = r.text(i, 1);
        // the print date shows always: the borderou is dated
        if (Element* datal = findElement("Datal")) datal->visible = true;
    });
}

std::string TqrTransferLaBanca::AmountHead(int kind, int tipRaportare)
{
    switch (kind) {
    case 0: return tipRaportare == 6 ? "Lichidare" : "Suma lichidare";
    case 1: return tipRaportare == 6 ? "Avans" : "Suma avans";
    case 2: return "Suma prime";
    case 3: return "Suma stimulente";
    case 4: return "Suma";
    case 5: return "Suma plata";
    default: return TransferKindCaptions().at(size_t(kind));
    }
}

void TqrTransferLaBanca::Prepare(int kind, int tipRaportare, bool comision, const std::string& bank,
                                 const std::string& contBanca)
{
    label("QRLabel5").text = AmountHead(kind, tipRaportare);
    label("finantare").text.clear();
    for (const char* name : kCommissionParts)
        if (Element* e = findElement(name)) e->visible = comision;
    for (const char* name : {"titlu_nr_cont", "nr_cont"})
        if (Element* e = findElement(name)) e->visible = tipRaportare == 6;
    label("luna").text = dm_.numeLuni.at(size_t(dm_.lunaCurenta)) + " - " + std::to_string(dm_.anulCurent);
    label("banca").text = bank;
    label("cont_banca").text = contBanca;
    label("numefirma").text = rr::statements::CompanyNameOf(dm_);
}

} // namespace rr::bank
