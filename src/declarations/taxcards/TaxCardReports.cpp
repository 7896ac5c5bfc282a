#include "declarations/taxcards/TaxCardReports.h"

#include "data/Dataset.h"

namespace rr::declarations::taxcards {

using rr::preview::Band;
using rr::preview::Context;
using rr::preview::Format;
using rr::preview::Frame;
using rr::preview::Orientation;
using rr::preview::PaperSize;
using rr::preview::Rect;
using rr::data::Value;

TqrVerificareFise::TqrVerificareFise(rr::data::Dataset* verif) : Report("qrVerificareFise", verif)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12, 10, 12, 10);
    const double w = page().usableWidth();
    Band& t = title(52);
    t.label("numefirma", {0, 0, w, 5}, "").size(9);
    t.label("QRLabel1", {0, 8, w, 7}, "Raport verificare corectitudine date din fisele fiscale").size(12).bold().underline().center();
    t.label("QRLabel2", {0, 18, w, 5}, "Situatii analizate:").size(9).bold();
    t.label("QRLabel3", {4, 23, w - 4, 5}, "1.Exista sume si coeficienti in lunile in care salariatul nu a lucrat.").size(9);
    t.label("QRLabel4", {4, 28, w - 4, 5}, "2.Tipul de venit nedefinit(numai pt.FF2).").size(9);
    t.label("QRLabel5", {4, 33, w - 4, 5}, "3.Venit sau deducere sau impozit<0").size(9);
    // Nr.Crt, Sectia, Nume, the three marks
    const double x[] = {0, 14, 70, w - 45, w - 30, w - 15, w};
    const char* heads[] = {"Nr.Crt", "Sectia", "Nume", "Sit1.", "Sit2.", "Sit.3"};
    for (int k = 0; k < 6; ++k)
        t.label("QRLabel" + std::to_string(6 + k), {x[k], 44, x[k + 1] - x[k], 6}, heads[k]).size(8).bold().center().framed();
    Band& d = detail(5);
    d.expression("nrcrt", {x[0], 0, x[1] - x[0] - 2, 5}, [](Context& c) { return Value(c.row()); }, Format::integer())
        .size(8).right();
    d.field("sectia", {x[1] + 1, 0, x[2] - x[1] - 1, 5}).size(8);
    d.field("nume", {x[2] + 1, 0, x[3] - x[2] - 1, 5}).size(8);
    d.field("suma", {x[3], 0, 15, 5}).size(8).bold().center();
    d.field("venit", {x[4], 0, 15, 5}).size(8).bold().center();
    d.field("negativ", {x[5], 0, 15, 5}).size(8).bold().center();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina: %1").size(7).italic().center();
    summary(3).hline(0, 1, w, 0.3);
}

TqrListaImpozit::TqrListaImpozit(rr::data::Dataset* rows) : Report("qrListaImpozit", rows)
{
    page().setPaper(PaperSize::Letter, Orientation::Portrait).setMargins(12, 10, 12, 10);
    const double w = page().usableWidth();
    struct Column {
        const char* field;
        const char* head;
        double x, width;
    };
    const Column cols[] = {{"den_luna", "Luna", 0, 30},        {"anul", "Anul", 30, 16},
                           {"tb", "Venit brut", 46, 36},       {"venitnet", "Venit net", 82, 36},
                           {"venitdebaza", "Venit impozabil", 118, 36}, {"impozit", "Impozit", 154, 36}};
    Band& t = title(24);
    t.label("numefirma", {0, 0, w, 5}, "").size(9);
    t.label("QRLabel1", {0, 7, w, 7}, "IMPOZIT PE SALARII").size(13).bold().center();
    int n = 1;
    for (const Column& c : cols)
        t.label("QRLabel" + std::to_string(++n), {c.x, 17, c.width, 6}, c.head).size(8).bold().center().framed();
    rr::preview::Group& g = group("sectie", "idsectie");
    g.header(6).field("denumire", {0, 0, w, 5}).size(9).bold();
    Band& f = g.footer(6);
    Band& d = detail(5);
    Band& s = summary(8);
    s.label("QRLabel20", {0, 1, 46, 5}, "TOTAL").size(9).bold();
    d.field("den_luna", {1, 0, 29, 5}).size(8);
    d.field("anul", {30, 0, 16, 5}, Format::text()).size(8).center();
    for (int k = 2; k < 6; ++k) {
        const Column& c = cols[k];
        const std::string name = c.field;
        d.field(name, {c.x, 0, c.width - 1, 5}, Format::number(0)).size(8).right();
        sum("g_" + name, name).perGroup("sectie");
        f.aggregate("g_" + name, {c.x, 0.5, c.width - 1, 5}, Format::number(0)).size(8).bold().right();
        sum("t_" + name, name);
        s.aggregate("t_" + name, {c.x, 1, c.width - 1, 5}, Format::number(0)).size(9).bold().right();
    }
    f.hline(46, 0, w - 46, 0.2);
    s.hline(0, 0, w, 0.3);
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina: %1").size(7).center();
}

TqrBorderouFiseFiscale::TqrBorderouFiseFiscale(rr::data::Dataset* rows) : Report("qrBorderouFiseFiscale", rows)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12, 10, 12, 10);
    const double w = page().usableWidth();
    Band& t = title(72);
    auto pair = [&t](int k, double y, const std::string& caption, const std::string& value) {
        t.label("QRLabel" + std::to_string(k), {0, y, 62, 5}, caption).size(9);
        t.label(value, {62, y, 124, 5}, "").size(9).bold();
    };
    pair(1, 0, "Cod de identificare fiscala angajator:", "cui");
    pair(2, 6, "Denumire/ Nume si prenume:", "numefirma");
    t.label("QRLabel3", {0, 12, 62, 5}, "Adresa:").size(9);
    t.label("adresa", {62, 12, w - 62, 10}, "").size(9).bold().wrapped();
    pair(4, 23, "Persoana de contact:", "pers");
    pair(5, 29, "Telefon: ", "telefon");
    t.label("QRLabel6", {0, 37, w, 7}, "BORDEROU").size(13).bold().center();
    t.label("QRLabel7", {0, 44, w - 30, 6}, "de insotire a dischetei cu fise fiscale pentru anul").size(10).right();
    t.label("anul", {w - 29, 44, 29, 6}, "").size(10).bold();
    // columns: number, code, name, 1, 2, 3, tax
    const double x[] = {0, 14, 50, 118, 130, 142, 160, w};
    t.label("QRLabel8", {x[0], 53, x[1] - x[0], 18}, "Nr.crt").size(8).bold().center().framed().wrapped();
    t.label("QRLabel9", {x[1], 53, x[2] - x[1], 18}, "Cod numeric personal /NIF").size(8).bold().center().framed().wrapped();
    t.label("QRLabel10", {x[2], 53, x[3] - x[2], 18}, "Nume si prenume angajat").size(8).bold().center().framed().wrapped();
    t.label("QRLabel11", {x[3], 53, x[5] - x[3], 12}, "Fisa fiscala").size(8).bold().center().framed();
    t.label("QRLabel12", {x[3], 65, x[4] - x[3], 6}, "1").size(8).bold().center().framed();
    t.label("QRLabel13", {x[4], 65, x[5] - x[4], 6}, "2").size(8).bold().center().framed();
    t.label("QRLabel14", {x[5], 53, x[6] - x[5], 12}, "Rectificativa").size(7).bold().center().framed().wrapped();
    t.label("QRLabel15", {x[5], 65, x[6] - x[5], 6}, "3").size(8).bold().center().framed();
    t.label("QRLabel16", {x[6], 53, x[7] - x[6], 18}, "Impozit anual").size(8).bold().center().framed().wrapped();

    Band& d = detail(5);
    d.expression("nrcrt", {x[0], 0, x[1] - x[0], 5}, [](Context& c) { return Value(c.row()); }, Format::integer())
        .size(8).center().framed();
    d.field("cnp", {x[1], 0, x[2] - x[1], 5}, Format::text()).size(8).framed();
    d.field("nume", {x[2], 0, x[3] - x[2], 5}).size(8).framed();
    d.label("unu", {x[3], 0, x[4] - x[3], 5}, "").size(8).bold().center().framed();
    d.label("doi", {x[4], 0, x[5] - x[4], 5}, "").size(8).bold().center().framed();
    d.label("trei", {x[5], 0, x[6] - x[5], 5}, "").size(8).bold().center().framed();
    d.field("impozit", {x[6], 0, x[7] - x[6], 5}, Format::number(0)).size(8).right().framed();
    d.beforePrint = [](Band& b, Context& c, bool&) {
        b.find("unu")->text.clear();
        b.find("doi")->text.clear();
        b.find("trei")->text.clear();
        if (!c.isNull("rectf") && c.integer("rectf") == 0) b.find("trei")->text = "X";
        const bool base = !c.isNull("arefunctiedebaza") && c.field("arefunctiedebaza").asBoolean();
        b.find(base ? "unu" : "doi")->text = "X";
    };

    Band& s = summary(70);
    s.label("QRLabel17", {60, 3, 60, 6}, "Total fise fiscale").size(9).bold().framed();
    s.label("QRLabel18", {120, 3, 30, 6}, "Nr fise").size(9).bold().center().framed();
    s.label("QRLabel19", {150, 3, w - 150, 6}, "Impozit anual").size(9).bold().center().framed();
    const char* kinds[][3] = {{"QRLabel20", "nr_are", "impozit_are"}, {"QRLabel21", "nr_afara", "impozit_afara"},
                              {"QRLabel22", "QRLabel28", "QRLabel27"}};
    const char* captions[] = {"[1] la functia de baza", "[2] in afara functiei de baza", "Total"};
    for (int k = 0; k < 3; ++k) {
        const double y = 9 + 6 * k;
        s.label(kinds[k][0], {60, y, 60, 6}, captions[k]).size(9).framed();
        s.label(kinds[k][1], {120, y, 30, 6}, "").size(9).right().framed();
        s.label(kinds[k][2], {150, y, w - 150, 6}, "").size(9).right().framed();
    }
    s.label("QRLabel23", {0, 31, w, 10},
            "Sub sanctiunile aplicate faptei de fals in acte publice, declar ca datele din acest  borderou sunt corecte si complete.")
        .size(9).wrapped();
    s.label("QRLabel24", {0, 43, 30, 5}, "Nume,prenume").size(9);
    s.label("nume", {30, 43, 100, 5}, "").size(9).bold();
    s.label("QRLabel25", {0, 49, 30, 5}, "Functia").size(9);
    s.label("functia", {30, 49, 100, 5}, "").size(9).bold();
    s.label("QRLabel26", {0, 57, w, 5}, "Semnatura si stampila angajatorului__________________________________________").size(9);
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina: %1").size(7).center();
}

} // namespace rr::declarations::taxcards
