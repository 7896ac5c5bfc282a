#include "declarations/d205/Tqr2052.h"

#include "data/Dataset.h"

namespace rr::declarations::d205 {

using namespace rr::preview;
using rr::data::Value;

std::string InformativeListSql(const std::string& p)
{
    return "select (p.nume || ' ' || p.prenume ) as nume, p.cnp, (case when p.tip_plata=1 then 'PA' else 'IF' end) as tipplata, "
           "(case p.tip when 1 then 'Conventi cod civil' "
           "when 2 then 'Venituri din Drepturi de autor (proprietate intelectuala)' "
           "when 3 then 'Venituri din act. de expertiza contabila si tehnica, judiciara si extrajudiciara' "
           "when 4 then 'Venituri in regim de retinere la sursa din act. agricole' "
           "when 5 then 'Venituri din asociere cu o persoana juridica' "
           "when 6 then 'Venituri din asocierile fara personalitate juridica' "
           "when 7 then 'Venituri din valorificarea deseurilor' "
           "when 8 then 'Venituri din arendare' "
           "when 9 then 'Venituri din dividende' "
           "when 10 then 'Venituri din premii' "
           "when 11 then 'Venituri din dobanzi' "
           "when 14 then 'Zilieri' end) as tip, "
           "(select sum(bazaimpozit) from " + p + "sdda as s where s.idpers = p.id and s.anul = :anul) as bazaimpozit, "
           "(select sum(impozit) from " + p + "sdda as s where s.idpers = p.id and s.anul = :anul) as impozit "
           "from " + p + "dda as p order by tip, nume, prenume";
}

std::string InformativeTotalsSql(const std::string& p)
{
    return "select null2numeric(sum(tt.bazaimpozit)) as bazaimpozit, null2numeric(sum(tt.impozit)) as impozit from (" +
           InformativeListSql(p) + ") as tt";
}

Tqr2052::Tqr2052(rr::data::Dataset* rows) : Report("qr2052", rows)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double W = page().usableWidth();
    // the columns: number, name, code, kind, regime, base, tax
    const double nr = 12, name = 62, cnp = 32, regime = 30, base = 28, tax = 28;
    const double kind = W - nr - name - cnp - regime - base - tax;
    const double xs[] = {0, nr, nr + name, nr + name + cnp, nr + name + cnp + kind, nr + name + cnp + kind + regime,
                         nr + name + cnp + kind + regime + base};
    const double ws[] = {nr, name, cnp, kind, regime, base, tax};
    const char* heads[] = {"Nr.crt.", "Nume si prenume", "CNP", "Tip venit", "Plata anticipata / Impozit final", "Baza calcul",
                           "Impozit anual"};
    auto columnHeads = [&](Band& b, double y, const std::string& stem) {
        for (int i = 0; i < 7; ++i)
            b.label(stem + std::to_string(i + 1), {xs[i], y, ws[i], 10}, heads[i]).bold().center().size(8).framed().wrapped();
    };

    Band& t = title(34);
    t.label("QRLabel2", {0, 0, 160, 5}, {}).bold();
    t.label("QRLabel3", {W - 40, 0, 40, 5}, {}).bold().right();
    t.label("QRLabel1", {0, 10, W, 8}, "DATE INFORMATIVE PRIVIND IMPOZITUL RETINUT LA SURSA").bold().size(13).center();
    columnHeads(t, 24, "QRLabelT");

    Band& h = pageHeader(10);
    columnHeads(h, 0, "QRLabelH");
    pageHeaderOnFirstPage = false;

    Band& d = detail(5);
    d.visibleWhen = [](Context& c) { return c.hasRow(); };
    d.expression("nrcrt", {xs[0], 0, ws[0], 5}, [](Context& c) { return Value(c.row()); }, Format::integer()).center().size(8).framed();
    d.field("nume", {xs[1], 0, ws[1], 5}, Format::text()).size(8).framed();
    d.field("cnp", {xs[2], 0, ws[2], 5}, Format::text()).size(8).framed();
    d.field("tip", {xs[3], 0, ws[3], 5}, Format::text()).size(7).framed();
    d.field("tipplata", {xs[4], 0, ws[4], 5}, Format::text()).center().size(8).framed();
    d.field("bazaimpozit", {xs[5], 0, ws[5], 5}, Format::text()).right().size(8).framed();
    d.field("impozit", {xs[6], 0, ws[6], 5}, Format::text()).right().size(8).framed();

    Band& s = summary(8);
    s.label("QRLabel18", {xs[4], 1, ws[4] - 2, 5}, "Total").bold().right();
    s.label("QRLabel19", {xs[5], 1, ws[5], 5}, {}).bold().right().framed();
    s.label("QRLabel20", {xs[6], 1, ws[6], 5}, {}).bold().right().framed();
}

} // namespace rr::declarations::d205
