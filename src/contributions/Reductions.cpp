#include "contributions/Reductions.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "statements/StatementLayouts.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace rr::contributions {

using namespace rr::preview;
using rr::data::Value;

namespace {
bool IsZero(Decimal d) { return d.raw() == 0; }
const FontSpec kFont{"Arial", 9};
} // namespace

void AddReduction(ReductionTotals& t, Decimal p, bool platestecas, bool platestesomaj, bool platestecass, int grupamunca)
{
    t.diminuariTotal += p;
    if (platestecas) {
        if (grupamunca == 1) t.diminuariCas1 += p;
        else if (grupamunca == 2) t.diminuariCas2 += p;
        else t.diminuariCas3 += p;
    }
    t.diminuariFambp += p;
    if (platestesomaj) t.diminuariSomaj += p;
    if (platestecass) {
        t.diminuariCass += p;
        t.diminuariCci += p;
    }
}

void ComputeReductionAmounts(ReductionTotals& t, const MonthRates& r)
{
    t.procentfambp = r.procentfambp;
    t.somaj = AmountAt(t.diminuariSomaj, r.procentsomajangajator);
    t.casNormal = AmountAt(t.diminuariCas3, r.procentcasangajator);
    t.casParticular = AmountAt(t.diminuariCas2, r.procentcasgrupa2);
    t.casSpecial = AmountAt(t.diminuariCas1, r.procentcasgrupa1);
    t.sanatate = AmountAt(t.diminuariCass, r.procentcassangajator);
    t.cci = AmountAt(t.diminuariCci, r.procentcci);
    t.fambp = AmountAt(t.diminuariFambp, r.procentfambp);
}

ReductionTotals ComputeReductions(rr::data::Tdm& dm, const std::vector<long long>& sections)
{
    ReductionTotals t;
    t.luna = dm.lunaCurenta;
    t.anul = dm.anulCurent;
    const MonthRates rates = ReadMonthRates(dm, t.luna, t.anul);
    if (IsZero(rates.zileLucratoare)) return t;
    const std::set<long long> seen(sections.begin(), sections.end());
    for (const long long id : seen) {
        const rr::data::Result rows = dm.db.execParams(
            "select coalesce(penalizari_suma, 0), coalesce(platestecas, false), coalesce(platestesomaj, false), "
            "coalesce(platestecass, false), coalesce(grupamunca, 0) from " + dm.prefixSchema +
                "calcul_stat($1, $2, $3, 0, $4, 1)",
            {id, t.luna, t.anul, dm.settings.sortareliste});
        for (int i = 0; i < rows.rows(); ++i) {
            const Decimal p = Decimal::parse(rows.text(i, 0)).value_or(Decimal{}).round(0);
            AddReduction(t, p, rows.text(i, 1) == "t", rows.text(i, 2) == "t", rows.text(i, 3) == "t",
                         std::stoi(rows.text(i, 4)));
        }
    }
    ComputeReductionAmounts(t, rates);
    t.computed = true;
    return t;
}

std::map<std::string, std::string> ReductionLabels(const ReductionTotals& t, const std::string& monthName)
{
    return {{"l1", t.diminuariTotal.toString()}, {"l2", t.somaj.toString()},     {"l3", t.casNormal.toString()},
            {"l4", t.casParticular.toString()},  {"l5", t.casSpecial.toString()}, {"l6", t.sanatate.toString()},
            {"l7", t.cci.toString()},            {"l8", t.fambp.toString()},      {"l9", t.procentfambp.toString() + "%"},
            {"QRLabel17", monthName + " - " + std::to_string(t.anul)}};
}

TqrReducerileDovar::TqrReducerileDovar(rr::data::Tdm& dm) : Report("qrReducerileDovar"), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(15, 15, 15, 15);
    const double w = page().usableWidth();
    Band& t = title(120);
    t.label("numefirma", {0, 0, 110, 6}, {}).withFont(kFont).size(10).bold();
    t.label("QRLabel17", {w - 60, 0, 60, 6}, {}).withFont(kFont).right();
    t.hline(0, 8, w, 0.3);
    t.label("QRLabel1", {10, 11, w - 20, 12},
            "Inregistrarea in contabilitatea autoritatilor si institutiilor publice finantate integral din venituri "
            "proprii a principalelor operatii privind reducerile salariale")
        .withFont(kFont).size(11).bold().center().wrapped();
    t.hline(0, 26, w, 0.3);
    const char* const rows[][3] = {{"Total", "l1", "641.10.01 = 4481"},
                                   {"Somaj 0.5% ", "l2", "6452.10.03.02 = 4481"},
                                   {"CAS 20,8% ", "l3", "6451.10.03.01 = 4481"},
                                   {"CAS 25.8% ", "l4", "6451.10.03.01 = 4481"},
                                   {"CAS 30,8% ", "l5", "6451.10.03.01 = 4481"},
                                   {"Sanatate 5,2% ", "l6", "6453.10.03.03 = 4481"},
                                   {"CCI 0,85% ", "l7", "6455.10.03.06 = 4481"},
                                   {"FAMBP", "l8", "6454.10.03.04 = 4481"}};
    double y = 30;
    for (int i = 0; i < 8; ++i) {
        t.label("c" + std::string(rows[i][1]), {5, y, 45, 5}, rows[i][0]).withFont(kFont);
        t.label(rows[i][1], {60, y, 40, 5}, {}).withFont(kFont).right();
        t.label("f" + std::string(rows[i][1]), {w - 70, y, 70, 5}, rows[i][2]).withFont(kFont);
        y += 7;
    }
    t.label("l9", {20, y - 7, 25, 5}, {}).withFont(kFont);
    t.hline(0, y + 1, w, 0.3);
    t.height = y + 4;
    beforePrint = [this](Report&) {
        if (Element* e = findElement("numefirma"); e && e->text.empty()) e->text = rr::statements::CompanyTitleOf(dm_);
    };
}

void TqrReducerileDovar::Fill(const std::map<std::string, std::string>& labels)
{
    for (const auto& [name, text] : labels) label(name).text = text;
    label("numefirma").text = rr::statements::CompanyTitleOf(dm_);
}

bool ShowReductions(rr::data::Tdm& dm, const std::vector<long long>& sections, const std::function<void(Report&)>& preview)
{
    const ReductionTotals t = ComputeReductions(dm, sections);
    if (!t.computed) return false;
    TqrReducerileDovar report(dm);
    const std::string month = t.luna >= 1 && t.luna <= 12 ? dm.numeLuni[static_cast<std::size_t>(t.luna)] : std::string();
    report.Fill(ReductionLabels(t, month));
    preview(report);
    return true;
}

// ---- the persons with a raised base

std::vector<RaisedBaseRow> ReadRaisedBases(rr::data::Tdm& dm, const ContributionResult& r)
{
    std::vector<RaisedBaseRow> out;
    if (r.bases.raisedBases.empty()) return out;
    std::string ids = "{";
    for (std::size_t i = 0; i < r.bases.raisedBases.size(); ++i)
        ids += (i ? "," : "") + std::to_string(r.bases.raisedBases[i].idpers);
    ids += "}";
    const rr::data::Result p = dm.db.execParams(
        "select p.id, coalesce(p.idsectie, 0), coalesce(s.denumire, ''), coalesce(p.nume, ''), coalesce(p.prenume, ''), "
        "coalesce(p.cnp, ''), coalesce(p.functia, '') from " + dm.prefixSchema + "personal as p left join " +
            dm.prefixSchema + "sectii as s on s.id = p.idsectie where p.id = any($1::bigint[])",
        {ids});
    std::map<long long, int> rowOf;
    for (int i = 0; i < p.rows(); ++i) rowOf[std::stoll(p.text(i, 0))] = i;
    for (const RaisedBase& b : r.bases.raisedBases) {
        RaisedBaseRow row;
        row.idpers = b.idpers;
        row.sumaStat = b.sumaStat;
        row.sumaMajorata = b.sumaMajorata;
        if (auto it = rowOf.find(b.idpers); it != rowOf.end()) {
            const int i = it->second;
            row.idsectie = std::stoll(p.text(i, 1));
            row.sectie = p.text(i, 2);
            row.nume = p.text(i, 3);
            row.prenume = p.text(i, 4);
            row.cnp = p.text(i, 5);
            row.functia = p.text(i, 6);
        }
        out.push_back(std::move(row));
    }
    std::stable_sort(out.begin(), out.end(), [](const RaisedBaseRow& a, const RaisedBaseRow& b) {
        return std::tie(a.sectie, a.idsectie, a.nume, a.prenume, a.idpers) <
               std::tie(b.sectie, b.idsectie, b.nume, b.prenume, b.idpers);
    });
    return out;
}

TqrListaOg4::TqrListaOg4(rr::data::Tdm& dm)
    : Report("qrListaOg4"), dm_(dm),
      data_(std::make_unique<rr::data::MemoryDataset>(
          "qListaOg4", std::vector<rr::data::FieldDef>{{"idpers", rr::data::FieldType::LargeInt},
                                                       {"idsectie", rr::data::FieldType::LargeInt},
                                                       {"sectie", rr::data::FieldType::Text},
                                                       {"numele", rr::data::FieldType::Text},
                                                       {"cnp", rr::data::FieldType::Text},
                                                       {"functia", rr::data::FieldType::Text},
                                                       {"suma_stat", rr::data::FieldType::Numeric},
                                                       {"suma_majorata", rr::data::FieldType::Numeric}}))
{
    setDataset(data_.get());
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    const FontSpec font{"Arial", 8};
    Band& t = title(25);
    t.label("numefirma", {0, 0, 130, 5}, {}).withFont(font).size(9).bold().italic();
    t.label("QRLabel1", {0, 7, w, 11},
            "Lista cu persoanele a caror baza de calcul CAS si CASS a fost majorata cf. OG3/2018")
        .withFont(font).size(11).bold().center().wrapped();
    t.label("luna", {0, 19, w, 5}, {}).withFont(font).size(9).center();
    // The columns follow their headings: the code under "CNP", the function under "Functie".
    const Columns cols({
        {"Nr.crt", "nrcrt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume", "numele", 58},
        {"CNP", "cnp", 30},
        {"Functie", "functia", 40},
        {"Suma initiala", "suma_stat", 25, Align::Right, Format::number(0)},
        {"Suma majorata", "suma_majorata", 25, Align::Right, Format::number(0)},
    });
    cols.titles(columnHeader(9), 0, -1, font);
    cols.cells(detail(5), 0, -1, font);
    // A section's people make one group, whatever their places in name order.
    Group& g = group("sectie", "idsectie");
    g.header(7).field("sectie", {0, 1.5, w, 5}, Format::text()).withFont(font).size(9).bold();
    sum("statSectie", "suma_stat").perGroup("sectie");
    sum("majorataSectie", "suma_majorata").perGroup("sectie");
    Band& f = g.footer(6);
    f.label("totalSectie", {0, 0.5, 100, 5}, "TOTAL").withFont(font).bold();
    f.aggregate("statSectie", cols.rectOf("suma_stat", 0.5, 5), Format::number(0)).withFont(font).bold().right();
    f.aggregate("majorataSectie", cols.rectOf("suma_majorata", 0.5, 5), Format::number(0)).withFont(font).bold().right();
    sum("statTotal", "suma_stat");
    sum("majorataTotal", "suma_majorata");
    Band& s = summary(8);
    s.label("totalGeneral", {0, 2, 100, 5}, "Total general").withFont(font).size(9).bold();
    s.aggregate("statTotal", cols.rectOf("suma_stat", 2, 5), Format::number(0)).withFont(font).size(9).bold().right();
    s.aggregate("majorataTotal", cols.rectOf("suma_majorata", 2, 5), Format::number(0)).withFont(font).size(9).bold().right();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").withFont(font).size(7).italic().center();

    beforePrint = [this](Report&) {
        label("numefirma").text = rr::statements::CompanyTitleOf(dm_);
        // The month the contributions were computed for: the working month.
        const int luna = dm_.lunaCurenta;
        label("luna").text = (luna >= 1 && luna <= 12 ? dm_.numeLuni[luna] : std::string()) + " - " +
                             std::to_string(dm_.anulCurent);
        data_->close();
        data_->open();
        for (const RaisedBaseRow& r : rows_) {
            data_->append();
            data_->field("idpers").setValue(Value(r.idpers));
            data_->field("idsectie").setValue(Value(r.idsectie));
            data_->field("sectie").setValue(Value(r.sectie));
            data_->field("numele").setValue(Value(r.nume + " " + r.prenume));
            data_->field("cnp").setValue(Value(r.cnp));
            data_->field("functia").setValue(Value(r.functia));
            data_->field("suma_stat").setValue(Value(r.sumaStat));
            data_->field("suma_majorata").setValue(Value(r.sumaMajorata));
            data_->post();
        }
        data_->first();
    };
}

TqrListaOg4::~TqrListaOg4() = default;

void TqrListaOg4::Fill(std::vector<RaisedBaseRow> rows) { rows_ = std::move(rows); }

bool ShowRaisedBaseList(rr::data::Tdm& dm, const ContributionResult& r, const std::function<void(Report&)>& preview)
{
    std::vector<RaisedBaseRow> rows = ReadRaisedBases(dm, r);
    if (rows.empty()) return false;
    TqrListaOg4 report(dm);
    report.Fill(std::move(rows));
    preview(report);
    return true;
}

} // namespace rr::contributions
