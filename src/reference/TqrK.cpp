#include "reference/TqrK.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "preview/ReportTexts.h"

namespace rr::reference {

using namespace rr::preview;
using rr::data::FieldType;
using rr::data::Value;

TqrK::TqrK()
    : Report("qrK"),
      data_(std::make_unique<rr::data::MemoryDataset>(
          "qManevra", std::vector<rr::data::FieldDef>{{"idformatie", FieldType::LargeInt},
                                                      {"denumire", FieldType::Text},
                                                      {"valoare_manopera", FieldType::Text},
                                                      {"nume", FieldType::Text},
                                                      {"orelucrate", FieldType::Numeric},
                                                      {"tarifar", FieldType::Numeric},
                                                      {"norma", FieldType::Text},
                                                      {"seflucrat", FieldType::Numeric}}))
{
    setDataset(data_.get());
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12.7, 12.7, 12.7, 12.7);
    const double w = page().usableWidth();
    Band& t = title(26);
    t.label("QRLabel2", {0, 0, w * 0.6, 5}, {}).size(9).bold();
    t.label("QRLabel3", {w * 0.6, 0, w * 0.4, 5}, {}).size(9).bold().right();
    t.label("QRLabel1", {0, 8, w, 8}, "Calcul K").size(14).bold().center();
    t.hline(0, 20, w);
    const Columns cols({
        {"Crt", "crt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume si prenume", "nume", 62},
        {"Ore lucrate", "orelucrate", 24, Align::Right, Format::number(0)},
        {"Salariul tarifar", "tarifar", 28, Align::Right, Format::number(0)},
        {"Norma", "norma", 20, Align::Right},
        {"Salariul ore lucrate", "seflucrat", 36, Align::Right, Format::number(0)},
    });
    cols.titles(columnHeader(8));
    cols.cells(detail(5.5));
    Group& g = group("formatie", "idformatie");
    g.header(7).field("denumire", {0, 1, w, 5}, Format::text()).bold();
    sum("oreFormatie", "orelucrate").perGroup("formatie");
    sum("tarifarFormatie", "tarifar").perGroup("formatie");
    sum("seflucratFormatie", "seflucrat").perGroup("formatie");
    Band& f = g.footer(13);
    f.label("totalFormatie", {0, 0.5, 70, 5}, "Total").bold();
    f.aggregate("oreFormatie", cols.rectOf("orelucrate", 0.5, 5), Format::number(0)).bold().right();
    f.aggregate("tarifarFormatie", cols.rectOf("tarifar", 0.5, 5), Format::number(0)).bold().right();
    f.aggregate("seflucratFormatie", cols.rectOf("seflucrat", 0.5, 5), Format::number(0)).bold().right();
    f.expression("QRLabel13", {0, 6.5, w, 5},
                 [](Context& c) { return Value("Valoare manopera:" + c.text("valoare_manopera")); });
    sum("oreTotal", "orelucrate");
    sum("tarifarTotal", "tarifar");
    sum("seflucratTotal", "seflucrat");
    Band& s = summary(9);
    s.label("totalGeneral", {0, 2, 70, 5}, "Total general").bold();
    s.aggregate("oreTotal", cols.rectOf("orelucrate", 2, 5), Format::number(0)).bold().right();
    s.aggregate("tarifarTotal", cols.rectOf("tarifar", 2, 5), Format::number(0)).bold().right();
    s.aggregate("seflucratTotal", cols.rectOf("seflucrat", 2, 5), Format::number(0)).bold().right();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();

    beforePrint = [this](Report&) {
        data_->close();
        data_->open();
        for (const KCheckRow& r : rows_) {
            data_->append();
            data_->field("idformatie").setValue(Value(r.idformatie));
            data_->field("denumire").setValue(Value(r.denumire));
            data_->field("valoare_manopera").setValue(Value(r.valoareManopera ? r.valoareManopera->toString() : std::string()));
            data_->field("nume").setValue(Value(r.nume));
            data_->field("orelucrate").setValue(Value(r.orelucrate));
            data_->field("tarifar").setValue(Value(r.tarifar));
            data_->field("norma").setValue(Value(r.orepezi.toString() + " din " + r.orenormale.toString()));
            data_->field("seflucrat").setValue(r.seflucrat ? Value(*r.seflucrat) : Value());
            data_->post();
        }
        data_->first();
    };
}

TqrK::~TqrK() = default;

void TqrK::Fill(std::vector<KCheckRow> rows, const std::string& company, const std::string& period)
{
    rows_ = std::move(rows);
    label("QRLabel2").text = company;
    label("QRLabel3").text = period;
}

std::unique_ptr<TqrK> MakeKCheckReport(rr::data::Tdm& dm, KVariant variant)
{
    auto report = std::make_unique<TqrK>();
    std::string company;
    if (dm.tMonitor.active() && !dm.tMonitor.isEmpty() && dm.tMonitor.hasField("numefirma"))
        company = dm.tMonitor.field("numefirma").asString();
    report->Fill(KCheckRows(OrgScope::of(dm), variant), company, rr::preview::PeriodText(dm));
    return report;
}

} // namespace rr::reference
