#include "personnel/TqrAdevarinataFisa.h"

#include "data/Dataset.h"
#include "data/Value.h"
#include "ground/Decimal.h"

#include <set>

namespace rr::personnel {

using rr::preview::Band;
using rr::preview::FontSpec;
using rr::preview::Format;

namespace {

const FontSpec kFont{"Arial", 9};
const char* const kAmounts[] = {"salbrut", "deducere", "altededuceri", "venitdebaza", "impozit", "salnet"};
const char* const kHeads[] = {"Venit brut", "Deducere personala", "Alte deduceri", "Baza calcul impozit", "Impozit",
                              "Salariul net"};

} // namespace

TqrAdevarinataFisa::TqrAdevarinataFisa() : Report("qrAdevarinataFisa")
{
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Portrait).setMargins(15, 12, 15, 12);
    const double w = page().usableWidth();
    Band& t = title(92);
    t.label("QRLabel1", {0, 0, 110, 5}, "").withFont(kFont).bold();
    t.label("QRLabel2", {0, 6, 110, 5}, "").withFont(kFont).wrapped();
    t.label("QRLabel3", {0, 16, 110, 5}, "").withFont(kFont);
    t.label("QRLabel4", {w - 70, 0, 70, 5}, "Numar _____/ data inregistrarii _________________").withFont(kFont).right();
    t.label("QRLabel7", {0, 30, w, 8}, "ADEVERINTA").withFont(kFont).size(14).bold().center();
    t.label("QRLabel5", {0, 42, w, 20}, "").withFont(kFont).wrapped();
    t.label("QRLabel6", {0, 70, w, 5}, "").withFont(kFont);
    const double first = 40, col = (w - first) / 6;
    t.label("h0", {0, 80, first, 10}, "Luna").withFont(kFont).bold();
    for (int i = 0; i < 6; ++i)
        t.label(std::string("h") + std::to_string(i + 1), {first + col * i, 80, col, 10}, kHeads[i]).withFont(kFont).bold().right().wrapped();
    t.hline(0, 91, w, 0.3);

    Band& d = detail(6);
    d.field("nume_luna", {0, 0.5, first, 5}, Format::text()).withFont(kFont).bold();
    for (int i = 0; i < 6; ++i) {
        d.field(kAmounts[i], {first + col * i, 0.5, col, 5}, Format::number(0)).withFont(kFont).bold().right();
        sum(std::string("t_") + kAmounts[i], kAmounts[i]);
    }

    Band& s = summary(40);
    s.hline(0, 0.5, w, 0.3);
    s.label("QRLabel8", {0, 1.5, first, 5}, "Total").withFont(kFont).bold();
    for (int i = 0; i < 6; ++i)
        s.aggregate(std::string("t_") + kAmounts[i], {first + col * i, 1.5, col, 5}, Format::number(0)).withFont(kFont).bold().right();
    s.label("QRLabel9", {0, 12, w, 5}, "Prezenta s-a eliberat petru a-i servi la ....................").withFont(kFont);
    s.label("QRLabel17", {0, 24, w, 5}, "").withFont(kFont);
}

TqrAdevarinataFisa::~TqrAdevarinataFisa() = default;

void TqrAdevarinataFisa::setRows(const rr::data::Result& rows)
{
    const std::set<std::string> amounts(std::begin(kAmounts), std::end(kAmounts));
    std::vector<rr::data::FieldDef> defs;
    for (int c = 0; c < rows.columns(); ++c) {
        const std::string name = rows.columnName(c);
        defs.push_back({name, amounts.count(name) ? rr::data::FieldType::Numeric : rr::data::FieldType::Text});
    }
    rows_ = std::make_unique<rr::data::MemoryDataset>("qManevra", defs);
    rows_->open();
    for (int r = 0; r < rows.rows(); ++r) {
        rows_->append();
        for (int c = 0; c < rows.columns(); ++c) {
            if (rows.isNull(r, c)) continue;
            const std::string name = rows.columnName(c);
            if (amounts.count(name)) {
                if (const auto v = rr::Decimal::parse(rows.text(r, c))) rows_->field(name).setValue(rr::data::Value(*v));
            } else {
                rows_->field(name).setValue(rr::data::Value(rows.text(r, c)));
            }
        }
        rows_->post();
    }
    rows_->first();
    setDataset(rows_.get());
}

} // namespace rr::personnel
