#include "contributions/PaymentOrders.h"
#include "ground/StreetNames.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "ground/Define.h"

#include <chrono>
#include <cstdio>

namespace rr::contributions {

using rr::Decimal;
using rr::data::Value;
using rr::preview::Band;
using rr::preview::FontSpec;
using rr::preview::Format;

namespace {
const FontSpec kFont{"Arial", 8};

std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t at = 0;
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    return s.substr(at);
}

std::string TextOf(rr::data::Dataset& ds, const char* name)
{
    if (!ds.active() || ds.isEmpty() || !ds.hasField(name)) return {};
    return ds.field(name).asString();
}
} // namespace

rr::data::Date ProposedPaymentDate(int luna, int anul, int ziualichidarii, bool lichidareainluna, rr::data::Date today)
{
    int month = luna, year = anul;
    if (!lichidareainluna) {
        ++month;
        if (month > 12) {
            month = 1;
            ++year;
        }
    }
    if (!rr::IsValidDate(ziualichidarii, month, year)) return today;
    return {year, month, ziualichidarii};
}

std::optional<std::string> PaymentOrderRefusal(const std::string& numar, const std::string& suma, const std::string& iban)
{
    if (Trimmed(numar).empty()) return std::string(kNoNumber);
    if (Trimmed(suma).empty()) return std::string(kNoAmount);
    if (!Trimmed(iban).empty() && !rr::CheckIban(iban)) return std::string(kBadIban);
    return std::nullopt;
}

std::vector<PaymentOrder> ReadMonthOrders(rr::data::Tdm& dm, int luna, int anul)
{
    const rr::data::Result r = dm.db.execParams(
        "select id, coalesce(numar, ''), coalesce(beneficiar, ''), coalesce(iban, ''), coalesce(bic, ''), coalesce(banca, ''), "
        "coalesce(sucursala, ''), coalesce(explicatie, ''), coalesce(zi, 0), suma, coalesce(fv, false) from " +
            dm.prefixSchema + "opeuri where luna = $1 and anul = $2 order by numar, id",
        {luna, anul});
    std::vector<PaymentOrder> out;
    for (int i = 0; i < r.rows(); ++i) {
        PaymentOrder o;
        o.id = std::stoll(r.text(i, 0));
        o.numar = r.text(i, 1);
        o.beneficiar = r.text(i, 2);
        o.iban = r.text(i, 3);
        o.bic = r.text(i, 4);
        o.banca = r.text(i, 5);
        o.sucursala = r.text(i, 6);
        o.explicatie = r.text(i, 7);
        o.zi = std::stoi(r.text(i, 8));
        if (!r.isNull(i, 9)) o.suma = Decimal::parse(r.text(i, 9));
        o.fv = rr::data::isBooleanTrueText(r.text(i, 10));
        out.push_back(std::move(o));
    }
    return out;
}

Payer PayerOf(rr::data::Tdm& dm)
{
    auto& m = dm.tMonitor;
    Payer p;
    p.numefirma = TextOf(m, "numefirma");
    p.cui = TextOf(m, "cui");
    p.iban = TextOf(m, "c1");
    std::string address;
    auto add = [&](const std::string& prefix, const char* column) {
        const std::string v = Trimmed(TextOf(m, column));
        if (v.empty()) return;
        address += (address.empty() ? "" : ", ") + rr::StreetWithPrefix(prefix, v);
    };
    add("", "localitate");
    add("str. ", "strada");
    add("nr. ", "nr");
    add("bl. ", "bloc");
    add("sc. ", "scara");
    add("et. ", "etaj");
    add("ap. ", "apartament");
    add("jud. ", "judet");
    p.adresa = address;
    return p;
}

std::string PaymentDateText(rr::data::Date d)
{
    char t[16];
    std::snprintf(t, sizeof t, "%02d.%02d.%04d", d.day, d.month, d.year);
    return t;
}

TqrBorderouOPFV::TqrBorderouOPFV(const Payer& payer, const std::vector<PaymentOrder>& orders, rr::data::Date date)
    : Report("qrBorderouOPFV"),
      rows_(std::make_unique<rr::data::MemoryDataset>(
          "qBorderouOPFV", std::vector<rr::data::FieldDef>{{"nr", rr::data::FieldType::Integer},
                                                          {"tip", rr::data::FieldType::Text},
                                                          {"numar", rr::data::FieldType::Text},
                                                          {"data", rr::data::FieldType::Text},
                                                          {"iban", rr::data::FieldType::Text},
                                                          {"explicatie", rr::data::FieldType::Text},
                                                          {"suma", rr::data::FieldType::Numeric}}))
{
    setDataset(rows_.get());
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Portrait).setMargins(15, 12, 15, 12);
    const double w = page().usableWidth();
    Band& t = title(62);
    t.label("QRLabel1", {0, 0, w, 7}, "Borderou de plati").withFont(kFont).size(12).bold().center();
    t.label("data", {0, 8, w, 5}, "data platii: " + PaymentDateText(date)).withFont(kFont).center();
    const char* const heads[][2] = {{"Platitor:", "numefirma"}, {"Cod de identificare fiscala:", "cui"},
                                    {"Adresa:", "QRLabel17"}, {"Cont IBAN platitor:", "c1"}};
    const std::string values[] = {payer.numefirma, payer.cui, payer.adresa, payer.iban};
    double y = 16;
    for (int i = 0; i < 4; ++i) {
        t.label(std::string("h") + std::to_string(i), {0, y, 45, 5}, heads[i][0]).withFont(kFont);
        t.label(heads[i][1], {46, y, w - 46, 5}, values[i]).withFont(kFont).bold();
        y += 6;
    }
    y += 2;
    t.hline(0, y, w, 0.3);
    t.label("c1h", {0, y + 0.5, 16, 5}, "Nr.ord.").withFont(kFont).bold();
    t.label("c2h", {18, y + 0.5, 40, 5}, "Data platii").withFont(kFont).bold();
    t.label("c3h", {60, y + 0.5, 90, 5}, "Natura obligatiei").withFont(kFont).bold();
    t.label("c4h", {0, y + 5.5, 16, 5}, "Nr. Op/Fv").withFont(kFont).bold();
    t.label("c5h", {18, y + 5.5, 40, 5}, "Cod IBAN beneficiar").withFont(kFont).bold();
    t.label("c6h", {60, y + 5.5, 90, 5}, "Nr. de evidenta a platii").withFont(kFont).bold();
    t.label("c7h", {w - 30, y + 5.5, 30, 5}, "Suma").withFont(kFont).bold().right();
    t.hline(0, y + 11, w, 0.3);
    t.height = y + 12;

    Band& d = detail(11);
    d.field("nr", {0, 0.5, 12, 5}, Format::integer()).withFont(kFont).right();
    d.field("data", {18, 0.5, 40, 5}, Format::text()).withFont(kFont);
    d.field("explicatie", {60, 0.5, w - 60, 5}, Format::text()).withFont(kFont);
    d.field("tip", {0, 5.5, 7, 5}, Format::text()).withFont(kFont);
    d.field("numar", {7, 5.5, 11, 5}, Format::text()).withFont(kFont);
    d.field("iban", {18, 5.5, 70, 5}, Format::text()).withFont(kFont).bold();
    d.field("suma", {w - 40, 5.5, 40, 5}, Format::number(2)).withFont(kFont).right();
    d.hline(0, 10.8, w, 0.1);

    sum("total", "suma");
    Band& s = summary(8);
    s.label("QRLabel20", {w - 80, 1, 35, 5}, "TOTAL:").withFont(kFont).bold().right();
    s.aggregate("total", {w - 40, 1, 40, 5}, Format::number(2)).withFont(kFont).bold().right();

    rows_->open();
    int n = 0;
    for (const PaymentOrder& o : orders) {
        rows_->append();
        rows_->field("nr").setValue(Value(++n));
        rows_->field("tip").setValue(Value(o.fv ? "FV" : "OP"));
        rows_->field("numar").setValue(Value(o.numar));
        rows_->field("data").setValue(Value(PaymentDateText(date)));
        rows_->field("iban").setValue(Value(o.iban));
        rows_->field("explicatie").setValue(Value(o.explicatie));
        rows_->field("suma").setValue(o.suma ? Value(*o.suma) : Value());
        rows_->post();
        if (o.suma) total_ += *o.suma;
    }
    rows_->first();
}

TqrBorderouOPFV::~TqrBorderouOPFV() = default;

} // namespace rr::contributions
