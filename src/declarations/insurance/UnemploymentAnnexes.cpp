#include "declarations/insurance/UnemploymentAnnexes.h"
#include "ground/StreetNames.h"

#include "data/Dataset.h"
#include "declarations/insurance/DeclarationFiles.h"

namespace rr::declarations::insurance {

using rr::data::FieldType;
using rr::data::Value;
using rr::preview::Band;
using rr::preview::FontSpec;
using rr::preview::Format;

namespace {
const FontSpec kFont{"Arial", 7};

std::string textOf(const Row& r, const char* c) { return RowValueText(r, c); }

struct Heading {
    const char* number;
    const char* title;
    const char* field;
    double width;
};
const Heading kColumns[] = {{"0", "Nr.crt.", "nrcrt", 10},
                            {"1.", "Nume si prenume  asigurat", "nume", 52},
                            {"2.", "Cod numeric personal al asiguratului (CNP)", "cnp", 26},
                            {"3.", "Cod numeric personal  anterior al asiguratului (CNPANT)", "cnpant", 26},
                            {"4.", "Tip contract (TC)", "tc", 12},
                            {"5.", "Nr.ore norma in luna (NOL)", "nol", 14},
                            {"6.", "Nr. ore lucrate in luna (NOEL)", "noel", 14},
                            {"7.", "Nr. ore susp. in luna (OS)", "nos", 14},
                            {"8.", "Baza de calcul (BC)", "bc", 20},
                            {"9.", "Contributia individuala datorata (CID)", "cid", 20},
                            {"10", "Tip asigurat (TA)", "ta", 11},
                            {"11", "REC", "rec", 9},
                            {"12", "NO SS T", "nosst", 12},
                            {"13", "NZ SS T", "nzsst", 12},
                            {"14", "SB", "sb", 12},
                            {"", "TA SC A", "tasca", 12}};
} // namespace

TqCap1::TqCap1(const UnemploymentRun& run) : Report("qCap1")
{
    std::vector<rr::data::FieldDef> defs;
    for (const Heading& h : kColumns)
        defs.push_back({h.field, std::string_view(h.field) == "nume" || std::string_view(h.field) == "tc" ||
                                         std::string_view(h.field) == "rec"
                                     ? FieldType::Text
                                     : FieldType::Numeric});
    rows_ = std::make_unique<rr::data::MemoryDataset>("tCap1", defs);
    setDataset(rows_.get());
    showsWithoutRows = true;
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    const Row& e = run.cap2;

    Band& h = pageHeader(52);
    h.label("QRLabel1", {0, 0, 60, 5}, "Capitol 1").withFont(kFont).size(9).bold();
    h.label("QRLabel2", {w - 110, 0, 110, 5}, "ANEXA Nr.1 (inlocuieste Anexa nr.1 la procedura)").withFont(kFont).size(9).right();
    h.label("QRLabel3", {0, 6, w, 6}, "DECLARATIE").withFont(kFont).size(12).bold().center();
    h.label("QRLabel4", {0, 12, w, 5},
            "privind evidenta nominala a asiguratilor si a obligatiilor de plata la  bugetul asigurarilor pentru somaj")
        .withFont(kFont).size(9).center();
    h.label("QRLabel5", {0, 18, w, 5}, "pentru luna " + textOf(e, "ld") + " anul " + textOf(e, "ad")).withFont(kFont).size(9).center();
    h.label("QRLabel6", {0, 24, w / 2, 5}, "CUI(Cod Fiscal) " + textOf(e, "cf") + "   sau  CNP " + textOf(e, "cnpa")).withFont(kFont).size(8);
    h.label("QRLabel7", {w / 2, 24, w / 2, 5}, "Denumire angajator " + textOf(e, "den")).withFont(kFont).size(8);
    double x = 0;
    for (const Heading& c : kColumns) {
        h.label(std::string("t_") + c.field, {x, 30, c.width, 16}, c.title).withFont(kFont).center().framed().wrapped();
        h.label(std::string("n_") + c.field, {x, 46, c.width, 5}, c.number).withFont(kFont).center().framed();
        x += c.width;
    }

    Band& d = detail(5);
    x = 0;
    for (const Heading& c : kColumns) {
        if (std::string_view(c.field) == "nrcrt")
            d.expression("nrcrt", {x, 0, c.width, 5}, [](rr::preview::Context& ctx) { return Value(ctx.row()); },
                         Format::integer())
                .withFont(kFont).right().framed();
        else if (std::string_view(c.field) == "nume" || std::string_view(c.field) == "tc" || std::string_view(c.field) == "rec")
            d.field(c.field, {x, 0, c.width, 5}, Format::text()).withFont(kFont).framed();
        else
            d.field(c.field, {x, 0, c.width, 5}, Format::integer()).withFont(kFont).right().framed();
        x += c.width;
    }

    sum("sbc", "bc");
    sum("scid", "cid");
    Band& s = summary(7);
    s.label("QRLabel40", {10, 1, 52, 5}, "TOTAL").withFont(kFont).bold();
    s.label("QRLabel41", {62, 1, 26, 5}, "...").withFont(kFont).center();
    s.label("QRLabel42", {88, 1, 26, 5}, "...").withFont(kFont).center();
    double bx = 0;
    for (const Heading& c : kColumns) {
        if (std::string_view(c.field) == "bc") s.aggregate("sbc", {bx, 1, c.width, 5}, Format::integer()).withFont(kFont).bold().right();
        if (std::string_view(c.field) == "cid") s.aggregate("scid", {bx, 1, c.width, 5}, Format::integer()).withFont(kFont).bold().right();
        bx += c.width;
    }

    Band& f = pageFooter(10);
    f.label("QRLabel50", {0, 1, w, 8},
            "NOTA:Evidenta asiguratilo conform art.20 din Legea nr. 76/2002 , cu modificarile si completarile ulterioare, se tin "
            "de agentiile teritoriale pentru ocuparea fortei de munca, respectiv a municipiului Bucuresti  in baza contractelor "
            "incheiate cu asiguratii.")
        .withFont(kFont).wrapped();

    rows_->open();
    for (const Row& r : run.cap1) {
        rows_->append();
        for (const Heading& c : kColumns) {
            if (std::string_view(c.field) == "nrcrt") continue;
            const std::string t = textOf(r, c.field);
            if (!t.empty()) rows_->field(c.field).setValue(Value(t));
        }
        rows_->post();
    }
    rows_->first();
}

TqCap1::~TqCap1() = default;

TqCap2::TqCap2(const UnemploymentRun& run, const std::string& iban, const std::string& banca) : Report("qCap2")
{
    showsWithoutRows = true;
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    const Row& e = run.cap2;
    auto v = [&e](const char* c) { return textOf(e, c); };
    Band& t = title(185);
    t.label("QRLabel1", {0, 0, 60, 5}, "Capitol 2").withFont(kFont).size(9).bold();
    t.label("QRLabel2", {w - 90, 0, 90, 5}, "ANEXA NR.2").withFont(kFont).size(9).right();
    t.label("QRLabel3", {w - 90, 5, 90, 5}, "(inlocuieste Anexa nr.2 la procedurI)").withFont(kFont).right();
    t.label("QRLabel4", {0, 10, w, 6}, "DATE DESPRE ANGAJATOR - SUBVENTII, SCUTIRI SI REDUCERI").withFont(kFont).size(11).bold().center();
    t.label("QRLabel5", {0, 16, w, 5}, "pentru luna " + v("ld") + " anul " + v("ad")).withFont(kFont).size(9).center();
    const double c3 = w / 3;
    const std::pair<std::string, std::string> totals[] = {
        {"Total contributii datorate de asigurati (TCID):", v("tcid")}, {"Contributie diminuata CAD1:", v("cad1")},
        {"Total contrib. dat de PF (TCIDACC):", v("tcidacc")},          {"Contributie nediminuata CAD2:", v("cad2")},
        {"Total contributii datorate de angajator TCAD", v("tcad")},    {"Scutire contributie angajator SCA", v("sca")},
        {"Subventii , scutiri si reduceri  recuperate (SSRR)", v("ssrr")}, {"Rest de plata (RP):", v("rp")},
        {"Rest de incasat (RI):", v("ri")}};
    for (int i = 0; i < 9; ++i)
        t.label("tot" + std::to_string(i), {(i % 3) * c3, 23.0 + (i / 3) * 5, c3, 5}, totals[i].first + " " + totals[i].second)
            .withFont(kFont);
    t.label("QRLabel20", {0, 40, w, 5},
            "Rectificativa " + v("rec") + "   Nr. de asig.(CNP-uri unice) din capitolul 1: " + v("na") +
                "   Nr. de asig. cu TA=2: " + v("nta") + "   Nr. de asig. cu TASCA " + v("ntasca") +
                "   Numarul de inregistrari (total contracte de munca ) din capitolul 1: " + v("ni"))
        .withFont(kFont);
    const std::pair<std::string, std::string> right[] = {
        {"CUI(Cod Fiscal)", v("cf")}, {"sau CNP", v("cnpa")},     {"Cod CAEN", v("caen")}, {"CUI(Cod Fiscal)", v("cfant")},
        {"sau CNP anterior", v("cnpaant")}, {"FS1 (lei)", v("fs1")}, {"FS2 (lei)", v("fs2")}, {"IBAN", iban}, {"Banca", banca}};
    for (int i = 0; i < 9; ++i)
        t.label("r" + std::to_string(i), {w / 2, 47.0 + i * 4.5, w / 2, 4.5}, right[i].first + " " + right[i].second).withFont(kFont);
    const std::string left[] = {"Denumire angajator " + v("den"),
                                "Adresa Loc. " + v("loc") + (v("str").empty() ? std::string(" Str. ") : rr::StreetWithPrefix(" Str. ", v("str"))) + " Nr. " + v("nra") + " Bl. " + v("bl"),
                                "Sc. " + v("sc") + " Et. " + v("et") + " Ap. " + v("ap") + " Sector " + v("sect") + " Jud " +
                                    v("jud") + " Tara " + v("tara"),
                                "Telefon " + v("tel") + "  Fax " + v("fax"),
                                "e-mail " + v("mail") + "  Cod postal " + v("cpost")};
    for (int i = 0; i < 5; ++i) t.label("l" + std::to_string(i), {0, 47.0 + i * 4.5, w / 2 - 2, 4.5}, left[i]).withFont(kFont);
    double y = 90;
    t.label("h0", {0, y, 12, 10}, "Nr. crt").withFont(kFont).framed().center();
    t.label("h1", {12, y, 150, 10}, "Subventii, scutiri si reduceri (dupa caz)").withFont(kFont).framed().center();
    t.label("h2", {162, y, 57, 10}, "Recuperanta prin deducere din contributia datorata").withFont(kFont).framed().center().wrapped();
    t.label("h3", {219, y, w - 219, 10}, "De restituit de la Bugetul Asigurarilor pentru Somaj").withFont(kFont).framed().center().wrapped();
    y += 10;
    const char* numbers[] = {"0.", "1.", "2.", "3."};
    const double xs[] = {0, 12, 162, 219}, ws[] = {12, 150, 57, w - 219};
    for (int k = 0; k < 4; ++k) t.label(std::string("hn") + std::to_string(k), {xs[k], y, ws[k], 4}, numbers[k]).withFont(kFont).framed().center();
    y += 4;
    struct Line {
        const char* text;
        const char* rec;
        const char* res;
    } lines[] = {
        {"Subventii  conform art.80 din Legea nr.76/2002,cu modificarile  si completarile ulterioare", "sub80rec", "sub80res"},
        {"Scutire de la plata contributiei  datorate  de angajator, conform  art.80  din Legea  nr.76/2002 , cu modificarile si "
         "completarile ulterioare", "sc80144rec", "sc80144res"},
        {"Subventii   conform art.85 din Legea nr.76/2002, cu modificarile si completarile ulterioare", "sub85rec", "sub85res"},
        {"Scutire de la plata contributiei datorate de angajator, conform art.85 alin.(1) din Legea nr.76/2002, cu modificarile "
         "si completarile ulterioare", "sc85144rec", "sc85144res"},
        {"Subventi conform art7.alin.(3) din OUG 58/2001 , cu modificarile si completarile ulterioare", "sub58rec", "sub58res"},
        {"Subventii in baza legii nr.116/2002 si a Normelor  metotologice aprobate prin Hotararea Guvernului nr.149/2002",
         "sub116rec", "sub116res"},
        {"Reduceri ale contributiei  datorate de angajator , conform art.93 si art. 94 din Legea nr 76/2002 , cu modificarile si "
         "completarile", "red9394rec", "red9394res"},
        {"Subventii conform art.17 alin.(1) lit.a) din Legea 179/2005", "sub17arec", "sub17ares"},
        {"Subventii conform art.17 alin.(1) lit b)  din Legea 279/2005", "sub17brec", "sub17bres"},
        {"Subventii conform art.1 din Legea nr. 72/2007", "sub172rec", "sub172res"}};
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i + 1);
        t.label("s" + n, {0, y, 12, 5.5}, n + ".").withFont(kFont).framed().center();
        t.label("st" + n, {12, y, 150, 5.5}, lines[i].text).withFont(kFont).size(6).framed().wrapped();
        t.label("sr" + n, {162, y, 57, 5.5}, v(lines[i].rec)).withFont(kFont).framed().right();
        t.label("ss" + n, {219, y, w - 219, 5.5}, v(lines[i].res)).withFont(kFont).framed().right();
        y += 5.5;
    }
    y += 2;
    t.label("QRLabel80", {0, y, w, 5},
            "Sub sanctiunile aplicate in acte publice , declar  ca am examinat aceasta declaratie si in conformitate  u informatiile "
            "furnizate , o decalr corecta si completa")
        .withFont(kFont);
    y += 5;
    t.label("QRLabel81", {0, y, w / 2, 5},
            "Persoana autorizata: Numele " + v("numea") + "  Prenumele: " + v("prea") + "  Functia " + v("functa"))
        .withFont(kFont);
    t.label("QRLabel82", {w / 2, y, w / 2, 5}, "Semnatura si stampila_______________________").withFont(kFont);
    y += 5;
    t.label("QRLabel83", {0, y, w / 2, 5}, "A.J.O.F.M./A.N.O.F.M.").withFont(kFont);
    t.label("QRLabel84", {w / 2, y, w / 2, 5}, "Nr. inreg________________/_______________").withFont(kFont);
    y += 6;
    t.label("QRLabel85", {0, y, w, 5},
            "NOTA:Angajatorii care depun declaratia lunara pe CD sau discheta  si angajatorii care au incheiat  conventii cu "
            "AJOFM/AMOFM depun acest formular si pe suport si pe hartie")
        .withFont(kFont);
}

} // namespace rr::declarations::insurance
