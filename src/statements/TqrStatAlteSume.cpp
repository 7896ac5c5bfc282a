#include "statements/TqrStatAlteSume.h"

#include <QDateTime>

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

namespace {

std::vector<Column> columnsOfOtherSums()
{
    const Format amount = Format::number(0);
    return {
        {"Nr.crt.", "nrcrt", 10, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Marca", "marca", 14},
        {"Nume si prenume", "nume", 44},
        {"Functia", "functia", 30},
        {"Suma", "suma", 18, Align::Right, amount},
        {"Somaj", "somaj_a", 15, Align::Right, amount},
        {"CAS", "pensie_a", 16, Align::Right, amount},
        {"CASS", "sanatate_a", 16, Align::Right, amount},
        {"Impozit", "impozit", 16, Align::Right, amount},
        {"Rest plata", "restplata", 18, Align::Right, amount},
        {"Perioada", "perioada", 26},
        {"Card", "card", 16, Align::Right, amount},
        {"Avans", "avans", 14, Align::Right, amount},
        {"Venit baza calcul", "venitbazacalcul", 24, Align::Right, amount},
    };
}

} // namespace

TqrStatAlteSume::TqrStatAlteSume(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrStatAlteSume", dm, rows, columnsOfOtherSums(),
                      {"suma", "somaj_a", "pensie_a", "sanatate_a", "impozit", "restplata", "card", "avans"},
                      Orientation::Landscape, 28)
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 160, 5}, {}).size(10).bold();
    t.expression("Datal", {w - 60, 0, 60, 4}, [](Context&) {
        return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
    }).size(7).right();
    t.label("QRLabel1", {0, 8, w, 7}, "Stat plata lichidare").size(13).bold().center();
    t.label("QRLabel2", {0, 15, w, 5}, {}).size(10).bold().center();
    t.label("QRLabel104", {0, 22, 150, 5}, {}).size(9).bold();
    // The totals print whole lei, as the lines do.
    if (Band* s = summaryBand())
        for (const auto& e : s->elements())
            if (e->kind == Element::Kind::Aggregate) e->format = Format::number(0);
}

std::string TqrStatAlteSume::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "stat_alte_sume(:luna,:anul,:tip,:idsectie,0)";
}

std::string TqrStatAlteSume::sqlCercetare(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "stat_cercetare(:idsectie,:luna,:anul)";
}

} // namespace rr::statements
