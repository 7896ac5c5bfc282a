#include "personnel/EmployeeFile.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <algorithm>

namespace rr::personnel {

using namespace rr::preview;
using rr::data::Value;

const std::vector<std::string>& FileMonthNames()
{
    static const std::vector<std::string> names = {"",       "Ianuarie", "Februarie", "Martie",     "Aprilie",
                                                   "Mai",    "Iunie",    "Iulie",     "August",     "Septembrie",
                                                   "Octombrie", "Noiembrie", "Decembrie"};
    return names;
}

int FileMonthNumber(const std::string& name)
{
    const auto& n = FileMonthNames();
    for (int i = 1; i <= 12; ++i)
        if (n[i] == name) return i;
    return 0;
}

namespace {

std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

std::string companyName(rr::data::Tdm& dm)
{
    auto& c = dm.tMonitor;
    if (c.active() && !c.isEmpty() && c.hasField("numefirma")) return c.field("numefirma").asString();
    return {};
}

} // namespace

PeriodLists PeriodListsFor(YearMonth hire, YearMonth leave, YearMonth working)
{
    const YearMonth end = leave.month > 0 ? leave : working;
    const int lastYear = hire.year == end.year ? hire.year : end.year;
    const int lastMonth = hire.year == end.year ? end.month : 12;
    PeriodLists p;
    p.c1luna = range(hire.month, lastMonth);
    p.c1an = range(hire.year, lastYear);
    p.c2luna = hire.year < end.year ? range(hire.month, 12) : range(hire.month, lastMonth);
    p.c2an = range(hire.year, lastYear);
    return p;
}

std::vector<int> StartMonthsFor(int year, YearMonth hire, YearMonth working)
{
    return range(year == hire.year ? hire.month : 1, year == working.year ? working.month - 1 : 12);
}

std::vector<int> EndMonthsFor(int year, YearMonth working) { return range(1, year == working.year ? working.month : 12); }

MonthBreakdown ReadMonthBreakdown(rr::data::Tdm& dm, rr::data::Dataset& history)
{
    MonthBreakdown out;
    if (!history.active() || history.isEmpty()) return out;
    std::string idpers, luna, anul, ore, orepezi, tarifar, tipcadru, acord, net, salbaza, salbrut;
    auto add = [](std::string& to, const std::string& v) {
        to += to.empty() ? "{" : ",";
        to += v.empty() ? "0" : v;
    };
    auto col = [&](const char* name) { return history.hasField(name) ? history.field(name).asDecimal() : rr::Decimal(); };
    for (history.first(); !history.eof(); history.next()) {
        add(idpers, history.field("idpers").asString());
        add(luna, history.field("luna").asString());
        add(anul, history.field("anul").asString());
        add(ore, (col("orelucrate") + col("zlp") * col("orepezi")).toString());
        add(orepezi, col("orepezi").toString());
        add(tarifar, col("tarifar").toString());
        add(tipcadru, col("tipcadru").toString());
        add(acord, col("sumaacord").toString());
        add(net, col("salnet").toString());
        add(salbaza, col("salbaza").toString());
        add(salbrut, col("salbrut").toString());
    }
    history.first();
    for (std::string* s : {&idpers, &luna, &anul, &ore, &orepezi, &tarifar, &tipcadru, &acord, &net, &salbaza, &salbrut})
        *s += "}";
    const std::string& p = dm.prefixSchema;
    const std::string sql =
        "with x as (select * from unnest($1::int[], $2::int[], $3::int[], $4::numeric[], $5::numeric[], $6::numeric[], "
        "$7::numeric[], $8::numeric[], $9::numeric[], $10::numeric[], $11::numeric[]) with ordinality as "
        "x(idpers, luna, anul, ore, orepezi, tarifar, tipcadru, sumaacord, net, salbaza, salbrut, nr)) "
        "select x.anul, x.luna, s.denumire, s.sumastat::text, false as retinere, x.nr, s.denumire as ordine from x "
        "cross join lateral " + p +
        "calcul_sporuri(x.idpers, x.luna, x.anul, x.ore, x.orepezi, x.tarifar, x.tipcadru, x.sumaacord) s "
        "where coalesce(s.sumastat, 0) <> 0 "
        "union all select x.anul, x.luna, r.denumire, r.sumastat::text, true, x.nr, "
        "lpad(r.prioritate::text, 6, '0') || r.denumire from x cross join lateral " + p +
        "calcul_retineri(x.idpers, x.luna, x.anul, x.net, x.tarifar, x.salbaza, x.salbrut, x.net, 0, true, false) r "
        "where coalesce(r.sumastat, 0) <> 0 order by 6, 5, 7";
    rr::data::Result r = dm.db.execParams(sql, {Value(idpers), Value(luna), Value(anul), Value(ore), Value(orepezi),
                                                Value(tarifar), Value(tipcadru), Value(acord), Value(net),
                                                Value(salbaza), Value(salbrut)});
    for (int i = 0; i < r.rows(); ++i)
        out[{std::stoi(r.text(i, 0)), std::stoi(r.text(i, 1))}].push_back({r.text(i, 2), r.text(i, 3), r.text(i, 4) == "t"});
    return out;
}

// ---------------------------------------------------------------- the income file

TqrFisaSalariat::TqrFisaSalariat(rr::data::Tdm& dm) : Report("qrFisaSalariat"), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    const FontSpec font{"Arial", 7.5};
    Band& t = title(22);
    t.label("numefirma", {0, 0, w, 5}, {}).withFont(font).size(9).bold();
    t.label("titlu", {0, 7, w, 7}, "FISA SALARIAT").withFont(font).size(12).bold().center();
    t.label("persoana", {0, 15, w, 5}, {}).withFont(font).size(9).center();
    auto decimal = [](const char* column) {
        return [column](Context& c) { return c.isNull(column) ? Value(rr::Decimal()) : Value(c.decimal(column)); };
    };
    const Columns cols({
        {"Luna", "perioada", 24, Align::Left, Format::text(),
         [](Context& c) {
             const int l = int(c.integer("luna"));
             return Value((l >= 1 && l <= 12 ? FileMonthNames()[l] : std::string()) + " " + c.text("anul"));
         }},
        {"Ore lucrate", "orelucrate", 16, Align::Right, Format::number(0)},
        {"Zile CO", "zileco", 12, Align::Right, Format::number(0)},
        {"Zile CM", "zilecm", 12, Align::Right, Format::number(0),
         [](Context& c) {
             rr::Decimal d;
             for (const char* k : {"zilecmu", "zilecmbfunass", "zilecmfambp", "zilecmriscu"})
                 if (!c.isNull(k)) d = d + c.decimal(k);
             return Value(d);
         }},
        {"Salariu baza", "salbaza", 18, Align::Right, Format::number(0), decimal("salbaza")},
        {"Brut", "salbrut", 18, Align::Right, Format::number(0), decimal("salbrut")},
        {"CAS", "cas", 16, Align::Right, Format::number(0), decimal("cas")},
        {"CASS", "cass", 16, Align::Right, Format::number(0), decimal("cass")},
        {"Somaj", "somaj", 14, Align::Right, Format::number(0), decimal("somaj")},
        {"Impozit", "impozit", 16, Align::Right, Format::number(0), decimal("impozit")},
        {"Net", "salnet", 18, Align::Right, Format::number(0), decimal("salnet")},
    });
    cols.titles(columnHeader(8), 0, -1, FontSpec{"Arial", 7});
    cols.cells(detail(5), 0, -1, font);
    // The month's bonuses and deductions under its line.
    Band& b = detailBand()->child(4, "defalcare");
    b.label("liniidefalcare", {24, 0, w - 24, 4}, {}).withFont(font).wrapped();
    b.beforePrint = [this](Band& band, Context& c, bool& print) {
        print = false;
        if (!WithBreakdown) return;
        auto it = breakdown_.find({int(c.integer("anul")), int(c.integer("luna"))});
        if (it == breakdown_.end() || it->second.empty()) return;
        std::string text;
        for (const FileDetailLine& l : it->second) {
            if (!text.empty()) text += "\n";
            text += std::string(l.deduction ? "Retinere: " : "Spor: ") + l.denumire + "  " + l.suma;
        }
        band.find("liniidefalcare")->text = text;
        print = true;
    };
    Band& s = summary(7);
    s.label("total", {0, 1, 24, 5}, "TOTAL").withFont(font).bold();
    for (const char* k : {"orelucrate", "zileco", "zilecm", "salbaza", "salbrut", "cas", "cass", "somaj", "impozit", "salnet"}) {
        const std::string name = std::string("t_") + k;
        if (std::string(k) == "zilecm")
            sum(name, [](Context& c) {
                rr::Decimal d;
                for (const char* z : {"zilecmu", "zilecmbfunass", "zilecmfambp", "zilecmriscu"})
                    if (!c.isNull(z)) d = d + c.decimal(z);
                return d;
            });
        else
            sum(name, k);
        s.aggregate(name, cols.rectOf(k, 1, 5), Format::number(0)).withFont(font).bold().right();
    }
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").withFont(font).size(7).center();
    beforePrint = [this](Report&) {
        label("numefirma").text = companyName(dm_);
        label("persoana").text = personName;
    };
}

// ---------------------------------------------------------------- the record card

std::string RecordCardSql(const std::string& S)
{
    return "select p.nume, p.prenume, p.cnp, p.seriabi, p.numarulbi, p.strada, p.nr, p.bloc, p.scara, p.etaj, p.ap, "
           "p.sector, p.telefon, p.email, p.codpostal, p.elibde, "
           "coalesce(extract(day from p.elibla) || '/' || extract(month from p.elibla) || '/' || extract(year from p.elibla), '') as elibla, "
           "case when p.idlocalitate is null then '-' else coalesce((select l.nume from " + S +
           "localitati l where l.id = p.idlocalitate), '-') end as localitate, "
           "case when p.idlocalitate is null then '-' else coalesce((select j.nume from " + S + "localitati l join " + S +
           "judete j on j.id = l.idjudet where l.id = p.idlocalitate), '-') end as judet, "
           "case when p.id_functie is null then '-' else coalesce((select f.denumire from " + S +
           "functii f where f.id = p.id_functie), '-') end as functie, "
           "case when p.id_functie is null then '-' else coalesce((select f.gradatia::text from " + S +
           "functii f where f.id = p.id_functie), '-') end as gradatie, "
           // the sex digit: odd a man, even a woman; none for 9 or a code that is not one
           "case when " + S + "data_nasterii_cnp(p.cnp) is null then '' "
           "when substr(p.cnp, 1, 1) in ('1', '3', '5', '7') then case when p.starecivila then 'casatorit' else 'necasatorit' end "
           "else case when p.starecivila then 'casatorita' else 'necasatorita' end end as stare, "
           "case when p.engleza then 'engleza' else '' end as engleza, "
           "case when p.franceza then 'franceza' else '' end as franceza, "
           "case when p.germana then 'germana' else '' end as germana, "
           "case when p.italiana then 'italiana' else '' end as italiana, "
           "case when p.rusa then 'rusa' else '' end as rusa, "
           "coalesce(to_char(" + S + "data_nasterii_cnp(p.cnp), 'DD/MM/YYYY'), '') as data "
           "from " + S + "personal as p where p.id = :idpers";
}

std::string RecordCardLinesSql(const std::string& S)
{
    return "(select nume ,prenume,cnp,extract ( day from startintretinere)||'/'||extract ( month from startintretinere)||'/'||"
           "extract ( year from startintretinere) as startintretinere,        extract ( day from stopintretinere)||'/'||"
           "extract ( month from stopintretinere)||'/'||extract ( year from stopintretinere) as stopintretinere         from  " +
           S + "coasigurati as c where idpers=:idpers)union all( select '' as nume,'' as prenume,'STUDII SI SPECIALIZARI' as  cnp,"
           "' ' as startintretinere,' ' as stopintretinere)union all(select nume,specializare as prenume,localitate as cnp,"
           "promotia as startintretinere ,' ' as stopintretinere from " + S + "studii where idpers=:idpers)";
}

TqrFisaEvidenta::TqrFisaEvidenta(rr::data::Tdm& dm, rr::data::Dataset& card, rr::data::Dataset& lines)
    : Report("qrFisaEvidenta", &lines), dm_(dm), card_(card)
{
    // Letter paper as the card always had, its content within the width of A4.
    page().setPaper(PaperSize::Letter, Orientation::Portrait).setMargins(12, 10, 12, 10);
    showsWithoutRows = true;
    const double w = 186;
    const FontSpec font{"Arial", 9};
    Band& t = title(107);
    t.label("numefirma", {0, 0, w, 6}, {}).withFont(font).size(10).bold();
    t.hline(0, 7, w);
    t.label("titlu", {0, 10, w, 7}, "FISA DE EVIDENTA NR:").withFont(font).size(12).bold().center();
    t.box({0, 19, w, 8});
    t.label("l_nume", {2, 20.5, 18, 5}, "Numele:").withFont(font);
    t.label("v_nume", {20, 20.5, 70, 5}, {}).withFont(font).bold();
    t.label("l_prenume", {94, 20.5, 22, 5}, "Prenumele").withFont(font);
    t.label("v_prenume", {116, 20.5, 68, 5}, {}).withFont(font).bold();
    t.label("l_data", {2, 29, 28, 5}, "Data nasterii").withFont(font);
    t.label("v_data", {30, 29, 40, 5}, {}).withFont(font).bold();
    auto grid = [&](double y, const std::vector<std::pair<const char*, const char*>>& cells) {
        const double cw = w / 3;
        t.box({0, y, w, 7});
        for (size_t i = 0; i < cells.size(); ++i) {
            const double x = cw * double(i);
            if (i > 0) t.vline(x, y, 7);
            t.label(std::string("l_") + cells[i].second, {x + 1.5, y + 1, 20, 5}, cells[i].first).withFont(font);
            t.label(std::string("v_") + cells[i].second, {x + 22, y + 1, cw - 23, 5}, {}).withFont(font).bold();
        }
    };
    t.label("h_adresa", {0, 36, w, 6}, "ADRESA").withFont(font).bold().center().framed();
    grid(42, {{"Localitate", "localitate"}, {"Judet", "judet"}, {"Sector", "sector"}});
    grid(49, {{"Strada", "strada"}, {"Numar", "nr"}, {"Bloc", "bloc"}});
    grid(56, {{"Scara", "scara"}, {"Etaj", "etaj"}, {"Ap:", "ap"}});
    grid(63, {{"Cod postal", "codpostal"}, {"Telefon", "telefon"}});
    t.label("h_bi", {0, 73, w, 6}, "BULETIN IDENTITATE").withFont(font).bold().center().framed();
    grid(79, {{"Seria:", "seriabi"}, {"Nmar:", "numarulbi"}, {"CNP", "cnp"}});
    grid(86, {{"Starecivila:", "stare"}, {"Data elib:", "elibla"}, {"Elib. pol", "elibde"}});
    t.label("h_copii", {0, 99, w, 6}, "Copii si persoane deduse").withFont(font).bold().center().framed();

    Band& d = detail(6);
    d.field("nume", {0, 0, 50, 6}).withFont(font).framed();
    d.field("prenume", {50, 0, 50, 6}).withFont(font).framed();
    d.field("cnp", {100, 0, 40, 6}).withFont(font).framed();
    d.field("startintretinere", {140, 0, 20, 6}).withFont(font).right().framed(Frame::topBottom());
    d.label("liniuta", {160, 0, 4, 6}, "-").withFont(font).center().framed(Frame::topBottom());
    d.field("stopintretinere", {164, 0, 22, 6}).withFont(font).framed();
    // The separator row stands out in bold; the dash of the support period only on the
    // co-insured lines above it.
    auto seen = std::make_shared<bool>(false);
    d.beforePrint = [seen](Band& band, Context& c, bool&) {
        if (c.row() == 1) *seen = false;
        const bool separator = c.text("cnp") == kStudiesSeparator;
        if (separator) *seen = true;
        band.find("cnp")->font.bold = separator;
        band.find("liniuta")->visible = !*seen;
    };
    Band& s = summary(16);
    s.box({0, 1, w, 7});
    s.label("l_limbi", {2, 2, 45, 5}, "Limbi straine cunoscute:").withFont(font);
    const char* langs[] = {"engleza", "franceza", "germana", "italiana", "rusa"};
    for (int i = 0; i < 5; ++i) s.label(std::string("v_") + langs[i], {48 + 27.0 * i, 2, 26, 5}, {}).withFont(font).bold();
    s.box({0, 8, w, 7});
    s.label("l_functie", {2, 9, 20, 5}, "Functia:").withFont(font);
    s.label("v_functie", {22, 9, 110, 5}, {}).withFont(font).bold();
    s.label("l_gradatie", {134, 9, 20, 5}, "Gradatia").withFont(font);
    s.label("v_gradatie", {156, 9, 28, 5}, {}).withFont(font).bold();

    beforePrint = [this](Report&) {
        label("numefirma").text = companyName(dm_);
        const bool row = card_.active() && !card_.isEmpty();
        for (const char* k : {"nume", "prenume", "data", "localitate", "judet", "sector", "strada", "nr", "bloc",
                              "scara", "etaj", "ap", "codpostal", "telefon", "seriabi", "numarulbi", "cnp", "stare",
                              "elibla", "elibde", "engleza", "franceza", "germana", "italiana", "rusa", "functie",
                              "gradatie"})
            label(std::string("v_") + k).text = row ? card_.field(k).asString() : std::string();
    };
}

} // namespace rr::personnel
