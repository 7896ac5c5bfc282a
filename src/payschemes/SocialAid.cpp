#include "payschemes/SocialAid.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"

#include <QString>

namespace rr::payschemes {

using namespace rr::preview;
using rr::data::Value;

long long RecomputeSocialAid(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    const std::vector<Value> month{Value(dm.lunaCurenta), Value(dm.anulCurent)};
    rr::data::Transaction tx(dm.db);
    // A beneficiary saved in an earlier month gets his row of this one, never another's.
    dm.db.execParams("insert into " + p + "stat_social (idpers, luna, anul) select a.id, $1, $2 from " + p +
                         "ajutor_social as a where not exists (select 1 from " + p +
                         "stat_social as s where s.idpers = a.id and s.luna = $1 and s.anul = $2) order by a.id",
                     month);
    const auto r = dm.db.execParams(
        "update " + p + "stat_social as s set suma_calc = " + p +
            "rotunjire_lei(coalesce(a.suma, 0) * coalesce((select r.procent_social from " + p +
            "parametri as r where r.luna = $1 and r.anul = $2 limit 1), 0) * 0.01), suma_card = 0 from " + p +
            "ajutor_social as a where a.id = s.idpers and s.luna = $1 and s.anul = $2",
        month);
    tx.commit();
    return r.affectedRows();
}

long long TransferSocialAidToCard(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    // Zeroing, the statement's net and the accounts' rule as one update: each row of the month
    // gets its net when the beneficiary's account is one, else 0.
    dm.db.execParams("update " + p + "stat_social as s set suma_card = coalesce(x.card, 0) from (select s2.id, "
                     "case when char_length(coalesce(a.cont, '')) >= 3 then f.restplata end as card from " + p +
                         "stat_social as s2 left join " + p + "ajutor_social as a on a.id = s2.idpers left join " + p +
                         "calcul_stat_ajutor_social($1, $2) as f on f.idstat = s2.id where s2.luna = $1 and s2.anul = $2) "
                         "as x where x.id = s.id",
                     {Value(dm.lunaCurenta), Value(dm.anulCurent)});
    const auto n = dm.db.execParams("select count(*) from " + p +
                                        "stat_social where luna = $1 and anul = $2 and coalesce(suma_card, 0) <> 0",
                                    {Value(dm.lunaCurenta), Value(dm.anulCurent)});
    tx.commit();
    return std::stoll(n.text(0, 0));
}

std::string SocialAidStatementSql(const std::string& prefixSchema, int luna, int anul)
{
    return "select * from " + prefixSchema + "calcul_stat_ajutor_social(" + std::to_string(luna) + "," +
           std::to_string(anul) + ")";
}

SignatureTexts SocialAidSignature(const std::string& text, const std::function<std::vector<Signer>()>& signers,
                                  int lineWidth)
{
    if (text.empty()) {
        SignatureTexts t = ComposeSignatureBlock({}, {}, signers, lineWidth);
        t.certifica = kCertificationSentence;
        return t;
    }
    std::string rest = text;
    auto nextLine = [&rest](bool last) {
        const size_t at = rest.find('\n');
        if (at == std::string::npos) {
            if (!last) return std::string();
            return rest;
        }
        std::string line = rest.substr(0, at);
        rest.erase(0, at + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    };
    SignatureTexts t;
    t.certifica = nextLine(false);
    t.roles = nextLine(false);
    t.names = nextLine(false);
    t.dots = nextLine(true);
    if (!t.dots.empty() && t.dots.back() == '\r') t.dots.pop_back();
    return t;
}

std::string SocialAidPeriodText(rr::data::Tdm& dm)
{
    const int m = dm.lunaCurenta >= 1 && dm.lunaCurenta <= 12 ? dm.lunaCurenta : 0;
    return "PENTRU LUNA " + QString::fromStdString(dm.numeLuni[size_t(m)]).toUpper().toStdString() + "  " +
           std::to_string(dm.anulCurent);
}

namespace {

std::vector<Column> statementColumns()
{
    const Format amount = Format::number(0);
    return {
        {"Nr.Crt", "nrcrt", 10, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume si prenume", "numeprenume", 44, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"Act de identitate", "act", 22, Align::Left, {},
         [](Context& c) { return Value(c.text("serie") + " " + c.text("numar")); }},
        {"CNP", "cnp", 24},
        {"Suma cuvenita", "suma", 16, Align::Right, amount},
        {"Recalculat", "suma_calc", 16, Align::Right, amount},
        {"Ajutor de incalzire", "incalzire", 16, Align::Right, amount},
        {"Alte diferente", "diferente", 16, Align::Right, amount},
        {"Suma totala", "total", 16, Align::Right, amount,
         [](Context& c) { return Value(c.decimal("suma_calc") + c.decimal("incalzire") + c.decimal("diferente")); }},
        {"CASS", "sanatate", 14, Align::Right, amount},
        {"Impozit", "impozit", 14, Align::Right, amount},
        {"Card", "suma_card", 16, Align::Right, amount},
        {"Rest de plata", "restplata", 16, Align::Right, amount},
        {"Semnatura", "semnatura", 24, Align::Left, {}, [](Context&) { return Value(".............."); }},
    };
}

} // namespace

TqStatSocial::TqStatSocial(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qStatSocial", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(30);
    t.label("numefirma", {0, 0, 160, 5}, {}).size(10).bold();
    t.label("titlu", {0, 8, w, 7}, "STAT DE PLATA PERSOANE CU HANDICAP GRAV").size(13).bold().center();
    t.label("text", {0, 15, w, 5}, {}).size(10).bold().center();
    t.label("procent", {0, 23, 120, 5}, {}).size(9).bold();
    const std::vector<Column> columns = statementColumns();
    const Columns cols(columns);
    cols.titles(columnHeader(9), 0, -1, FontSpec{"Arial", 7});
    // The long heads take two lines.
    for (const Column& c : columns)
        if (Element* head = findElement("titlu_" + c.field)) head->wrapped();
    cols.cells(detail(5), 0, -1, FontSpec{"Arial", 7});
    Band& s = summary(8 + 10 + SignatureBlockHeight(8) + 4);
    s.label("totalGeneral", {0, 1, 40, 5}, "TOTAL").size(7).bold();
    for (const char* f : {"suma", "suma_calc", "incalzire", "diferente", "sanatate", "impozit", "suma_card", "restplata"}) {
        sum(std::string("t_") + f, f);
        s.aggregate(std::string("t_") + f, cols.rectOf(f, 1, 5), Format::number(0)).size(7).right().bold().framed();
    }
    sum("t_total", [](Context& c) { return c.decimal("suma_calc") + c.decimal("incalzire") + c.decimal("diferente"); });
    s.aggregate("t_total", cols.rectOf("total", 1, 5), Format::number(0)).size(7).right().bold().framed();
    rr::statements::AddPrintDate(s, {w - 80, 7, 80, 4});
    AddSignatureBlock(s, 12, w, 8, kLabels);
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();
    s.beforePrint = [this](Band&, Context&, bool&) {
        std::string text;
        const auto r = dm_.db.execParams("select coalesce(text, '') from " + dm_.prefixSchema +
                                             "parametri where luna = $1 and anul = $2 limit 1",
                                         {Value(dm_.lunaCurenta), Value(dm_.anulCurent)});
        if (r.rows() > 0) text = r.text(0, 0);
        FillSignatureBlock(*this,
                           SocialAidSignature(text, [this] { return ReadSigners(dm_.tresponsabili, dm_.tPersonal); },
                                              kSignatureWidth),
                           kLabels);
    };
}

void TqStatSocial::fillLabels()
{
    label("numefirma").setText(rr::statements::CompanyNameOf(dm_));
    label("text").setText(SocialAidPeriodText(dm_));
    std::string procent = "0";
    const auto r = dm_.db.execParams("select coalesce(procent_social, 0)::float8 from " + dm_.prefixSchema +
                                         "parametri where luna = $1 and anul = $2 limit 1",
                                     {Value(dm_.lunaCurenta), Value(dm_.anulCurent)});
    if (r.rows() > 0) procent = r.text(0, 0);
    label("procent").setText("Procent de plata: " + procent + "%");
}

} // namespace rr::payschemes
