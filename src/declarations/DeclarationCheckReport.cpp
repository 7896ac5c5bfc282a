#include "declarations/DeclarationCheckReport.h"

#include "data/Dataset.h"

namespace rr::declarations {

using namespace rr::preview;
using rr::data::Value;

std::string TqrVerificareDeclaratie::Treatment(const CheckFinding& f)
{
    switch (f.kind) {
    case CheckFinding::Kind::Refused: return "REFUZAT";
    case CheckFinding::Kind::Asked: return "INTREBARE";
    case CheckFinding::Kind::Offered: return f.filed ? "Se depune" : "Nu se depune";
    }
    return {};
}

TqrVerificareDeclaratie::TqrVerificareDeclaratie(const CheckList& list)
    : Report("qrVerificareDeclaratie"),
      rows_(std::make_unique<rr::data::MemoryDataset>(
          "qVerificareDeclaratie", std::vector<rr::data::FieldDef>{{"nume", rr::data::FieldType::Text},
                                                                  {"cod", rr::data::FieldType::Text},
                                                                  {"motiv", rr::data::FieldType::Text},
                                                                  {"tratare", rr::data::FieldType::Text}}))
{
    rows_->open();
    for (const CheckFinding& f : list.findings) {
        rows_->append();
        rows_->field("nume").setValue(Value(f.name));
        rows_->field("cod").setValue(Value(f.code));
        rows_->field("motiv").setValue(Value(f.reason));
        rows_->field("tratare").setValue(Value(Treatment(f)));
        rows_->post();
    }
    rows_->first();
    setDataset(rows_.get());
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    const FontSpec font{"Arial", 8};
    Band& t = title(20);
    t.label("numefirma", {0, 0, w, 5}, {}).withFont(font).size(9).bold();
    t.label("QRLabel1", {0, 6, w, 7}, "Verificare declaratie").withFont(font).size(12).bold().center();
    t.label("declaratia", {0, 13, w, 5}, list.declaration).withFont(font).size(9).center();
    const Columns cols({
        {"Nr.", "nrcrt", 10, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume si prenume", "nume", 50},
        {"Cod", "cod", 28},
        {"Observatie", "motiv", w - 10 - 50 - 28 - 22},
        {"Tratare", "tratare", 22},
    });
    cols.titles(columnHeader(6), 0, -1, font);
    cols.cells(detail(5), 0, -1, font);
    for (const auto& e : detailBand()->elements())
        if (e->field == "motiv" || e->field == "nume") e->wrapped();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();
}

TqrVerificareDeclaratie::~TqrVerificareDeclaratie() = default;

} // namespace rr::declarations
