#include "attendance/TqrConcediiMedicale.h"
#include "ground/StreetNames.h"

#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "preview/SignatureBlock.h"

namespace rr::attendance {

using namespace rr::preview;
using rr::data::Value;

TqrConcediiMedicale::TqrConcediiMedicale(rr::data::Dataset* certificates)
    : Report("qrConcediiMedicale", certificates && certificates->active() && !certificates->isEmpty() ? certificates : nullptr)
{
    page().setPaper(PaperSize::A4).setMargins(12.7, 12.7, 12.7, 12.7);
    const double width = page().usableWidth();

    Band& t = title(98);
    t.label("QRLabel1", {0, 0, 40, 5}, "ANEXA").bold();
    t.label("QRLabel2", {0, 5, 60, 5}, "(Anexa nr.1 la norme)").bold();
    t.label("firma", {0, 12, width, 5}, {}).bold();
    t.label("localitate", {0, 17, width, 5}, {});
    t.label("adresa", {0, 22, width, 5}, {});
    t.label("QRLabel3", {0, 27, 20, 5}, "Reg.Com.");
    t.label("registrucomertului", {20, 27, 60, 5}, {});
    t.label("QRLabel4", {0, 32, 20, 5}, "C.U.I");
    t.label("cui", {20, 32, 60, 5}, {});
    t.label("cont", {0, 37, width, 5}, {});
    t.label("banca", {0, 42, width, 5}, {});
    t.label("QRLabel5", {0, 47, 80, 5}, "Numar ______ / _________");
    t.hline(0, 54, width, 0.8);
    t.label("QRLabel6", {0, 57, width, 7}, "Centralizator").bold().size(13).center();
    t.label("QRLabel15", {0, 64, width, 6}, {}).center();

    // the heading row
    struct Col {
        const char* caption;
        double w;
    };
    const Col cols[] = {{"Nr.crt", 12},
                        {"Numele si prenumele asiguratului", 46},
                        {"CNP asigurat", 28},
                        {"CNP *) copil", 28},
                        {"Seria si numarul certificatului de concediu medical", 30},
                        {"Seria si numarul certificatului de concediu medical initial", 30},
                        {"Codul indemnizatiei", width - 174}};
    double x = 0;
    double xs[7];
    for (int i = 0; i < 7; ++i) {
        xs[i] = x;
        t.label("QRLabelCap" + std::to_string(i + 1), {x, 72, cols[i].w, 24}, cols[i].caption)
            .bold()
            .center()
            .size(7)
            .framed()
            .wrapped();
        x += cols[i].w;
    }

    count("nrcrt");
    Band& d = detail(6);
    d.visibleWhen = [](Context& c) { return c.hasRow(); };
    d.aggregate("nrcrt", {xs[0], 0, cols[0].w, 6}, Format::integer()).center().framed();
    d.expression("numele", {xs[1], 0, cols[1].w, 6},
                 [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); })
        .framed();
    d.field("cnp", {xs[2], 0, cols[2].w, 6}).center().framed();
    d.field("cnp_copil", {xs[3], 0, cols[3].w, 6}).center().framed();
    d.field("serie", {xs[4], 0, cols[4].w / 2, 6}).right().framed(Frame{true, true, false, true});
    d.field("numar", {xs[4] + cols[4].w / 2, 0, cols[4].w / 2, 6}).left().framed(Frame{false, true, true, true});
    d.field("seriei", {xs[5], 0, cols[5].w / 2, 6}).right().framed(Frame{true, true, false, true});
    d.field("numari", {xs[5] + cols[5].w / 2, 0, cols[5].w / 2, 6}).left().framed(Frame{false, true, true, true});
    d.field("cod", {xs[6], 0, cols[6].w, 6}).center().framed();

    Band& s = summary(40);
    s.hline(0, 2, width, 0.4);
    s.label("QRLabel7", {0, 4, width, 6}, "Ne asumam raspunderea pentru realitatea datelor prezentate mai sus.").bold();
    const FontSpec font = fixedPitchFont(8);
    const char* sig[] = {"QRLabel12", "QRLabel13", "QRLabel14"};
    for (int i = 0; i < 3; ++i) s.label(sig[i], {0, 14 + i * 4.5, width, 4.5}, {}).withFont(font);

    Band& f = pageFooter(12);
    f.label("QRLabel8", {0, 0, width, 5},
            "*) Se inscrie CNP copil pentru certificatele de concediu medical care au codul de indemnizatie 09 sau 91, "
            "dupa caz.")
        .italic()
        .size(7);
    f.pageNumber({0, 6, width, 5}, "Pagina %1").right().size(8);
}

std::string TqrConcediiMedicale::sql(const std::string& prefixSchema)
{
    return "select p.nume, p.prenume, p.cnp, p.idsectie, cm.id, cm.serie, cm.numar, cm.seriei, cm.numari, cm.cod, "
           "cm.cnp_copil, s.denumire as sectie from " +
           prefixSchema + "personal p join " + prefixSchema + "concediimedicale cm on cm.idpers = p.id left join " +
           prefixSchema +
           "sectii s on s.id = p.idsectie where cm.luna = :luna and cm.anul = :anul "
           "order by s.denumire, p.idsectie, p.nume, p.prenume, cm.dela, cm.id";
}

std::string TqrConcediiMedicale::AddressText(const Address& a)
{
    std::string out;
    out = rr::StreetWithPrefix("Str.", a.strada);
    if (!a.nr.empty()) {
        if (!out.empty()) out += ",";
        out += " Nr. " + a.nr;
    }
    if (!a.bloc.empty()) out += " bl." + a.bloc;
    if (!a.scara.empty()) out += " sc." + a.scara;
    if (!a.etaj.empty()) out += " et." + a.etaj;
    if (!a.apartament.empty()) out += " ap." + a.apartament;
    if (!a.telefon.empty()) out += ", Tel. " + a.telefon;
    return out;
}

std::string TqrConcediiMedicale::Subtitle(const std::string& monthName, int year)
{
    return "privind certificatele de concediu medical aferent lunii " + monthName + " - " + std::to_string(year);
}

void TqrConcediiMedicale::fillFrom(rr::data::Tdm& dm)
{
    auto& c = dm.tMonitor;
    if (c.active() && !c.isEmpty()) {
        auto text = [&](const char* f) { return c.hasField(f) ? c.field(f).asString() : std::string(); };
        auto code = [&](const char* f) { return c.hasField(f) ? c.field(f).asInteger() : 0; };
        label("firma").text = LegalFormPrefix(code("prefix")) + " " + text("numefirma") + " " + LegalFormSuffix(code("sufix"));
        label("localitate").text = text("localitate");
        label("adresa").text = AddressText(
            {text("strada"), text("nr"), text("bloc"), text("scara"), text("etaj"), text("apartament"), text("telefon")});
        label("registrucomertului").text = text("registrucomertului");
        label("cui").text = text("cui");
        label("cont").text = text("c1");
        label("banca").text = text("b1");
    }
    label("QRLabel15").text = Subtitle(dm.numeLuni[std::size_t(dm.lunaCurenta)], dm.anulCurent);
    const SignatureTexts s = SignatureBlockOf(dm, kSignatureWidth);
    label("QRLabel12").text = s.roles;
    label("QRLabel13").text = s.names;
    label("QRLabel14").text = s.dots;
}

} // namespace rr::attendance
