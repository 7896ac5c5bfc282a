#include "declarations/insurance/PensionAnnexes.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "declarations/insurance/DeclarationFiles.h"
#include "data/Tdm.h"

namespace rr::declarations::insurance {

using rr::data::FieldType;
using rr::data::Value;
using rr::preview::Band;
using rr::preview::FontSpec;
using rr::preview::Format;

namespace {

const FontSpec kFont{"Arial", 7};
const FontSpec kSmall{"Arial", 5};

std::string textOf(const Row& r, const char* c) { return RowValueText(r, c); }

struct Cell {
    const char* heading;
    const char* field;   // the a11 column ("" for the running number)
    double width;
};
// The four lines of a person's block.
const std::vector<Cell> kLines[4] = {
    {{"NR. CRT.", "", 16}, {"Tip rectificare **)", "tipr", 22}, {"NUME SI PRENUME ASIGURAT", "nume", 140},
     {"COD ASIGURAT", "cnp", 40}},
    {{"Contract de munca", "cm", 22}, {"NORMA zilnica *)", "norma", 22}, {"CFP conf. art6 alin. 1. OUG 148/2005******)", "nrz_cfp", 34},
     {"NUME SI PRENUME ASIGURAT (inainte de rectificare)", "numeant", 100}, {"COD ASIGURAT (inainte de rectificare)", "cnpant", 40}},
    {{"Contract de munca cu timp partial ***)", "cv", 22}, {"TOTAL ZILE", "tt", 16}, {"ZILE IN CONDITII NORMALE", "nn", 18},
     {"ZILE IN CONDITII DEOSEBITE", "dd", 18}, {"ZILE IN CONDITII SPECIALE", "ss", 18},
     {"Indicativ conditii  spec.     *****)", "ind_cs", 22}, {"TOTAL din care :", "tv", 26},
     {"VENIT REALIZAT DE ASIGURAT IN CONDITII NORMALE", "tvn", 34}, {"VENIT REALIZAT DE ASIGURAT IN CONDITII DEOSEBITE", "tvd", 34},
     {"VENIT REALIZAT DE ASIGURAT IN CONDITII SPECIALE", "tvs", 34}},
    {{"Pensionar ****)", "pe", 18}, {"Somer", "som", 12}, {"TOTAL ZILE PRESTATII in conditii NORMALE", "pp", 22},
     {"TOTAL ZILE PRESTATII in conditii DEOSEBITE", "ppd", 22}, {"TOTAL ZILE PRESTATII in conditii SPECIALE", "pps", 22},
     {"din care: ZILE PRESTATII SUPORTATE din BAAS", "ppcas", 24}, {"din care: ZILE PRESTATII SUPORTATE din FAAMBP", "ppfaambp", 24},
     {"CAS DATORATA DE ASIGURAT", "casat", 26}, {"TOTAL PRESTATII DE ASIGURARI SOCIALE, din care :", "castot", 34},
     {"SUPORTATE DIN BASS", "bass", 26}, {"SUPORTATE DIN FAAMBP", "faambp", 26}}};

bool isText(std::string_view f) { return f == "tipr" || f == "nume" || f == "numeant"; }

const char* const kTitle =
    "privind evidenta nominala a asiguratilor si a obligatiilor de plata catre bugetul asigurarilor sociale de stat";

// "Nr." "din ziua" ",luna" ",anul" with empty boxes, and the two ticks.
void declarationHead(Band& t, double w, const char* tickInitial, const char* tickCorrective, bool corrective)
{
    t.label("lnr", {0, 0, 10, 5}, "Nr.").withFont(kFont);
    t.box({10, 0, 25, 5});
    t.label("lziua", {37, 0, 16, 5}, "din ziua").withFont(kFont);
    t.box({53, 0, 10, 5});
    t.label("lluna", {64, 0, 10, 5}, ",luna").withFont(kFont);
    t.box({74, 0, 10, 5});
    t.label("lanul", {85, 0, 10, 5}, ",anul").withFont(kFont);
    t.box({95, 0, 16, 5});
    t.label("ldecl", {w - 120, 0, 40, 5}, "DECLARATIE initiala").withFont(kFont).bold();
    t.box({w - 80, 0, 5, 5});
    t.label(tickInitial, {w - 80, 0, 5, 5}, "X").withFont(kFont).bold().center().hidden(corrective);
    t.label("lrect", {w - 72, 0, 25, 5}, "rectificativa").withFont(kFont).bold();
    t.box({w - 47, 0, 5, 5});
    t.label(tickCorrective, {w - 47, 0, 5, 5}, "X").withFont(kFont).bold().center().hidden(!corrective);
}

} // namespace

TqrAnexa11::TqrAnexa11(const PensionRun& run, bool corrective) : Report("qrAnexa11")
{
    std::vector<rr::data::FieldDef> defs{{"nrcrt", FieldType::Numeric}};
    for (const auto& line : kLines)
        for (const Cell& c : line)
            if (*c.field) defs.push_back({c.field, isText(c.field) ? FieldType::Text : FieldType::Numeric});
    rows_ = std::make_unique<rr::data::MemoryDataset>("ta11", defs);
    setDataset(rows_.get());
    showsWithoutRows = true;   // printed even when empty
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Landscape).setMargins(7.62, 12.7, 7.62, 12.7);
    const double w = page().usableWidth();
    const Row& e = run.a12;

    Band& t = title(78);
    declarationHead(t, w, "bifainit", "bifa", corrective);
    t.label("QRLabel1", {0, 7, w, 6}, "ANEXA 1.1").withFont(kFont).size(11).bold().center();
    t.label("QRLabel2", {0, 13, w, 5}, kTitle).withFont(kFont).size(8).center();
    t.label("QRLabel3", {0, 18, w, 5}, "pentru luna " + textOf(e, "ln") + " anul " + textOf(e, "an")).withFont(kFont).size(8).center();
    t.label("QRLabel4", {0, 24, w / 2, 5}, "DENUMIRE ANGAJATOR " + textOf(e, "den")).withFont(kFont);
    // a natural person's 13-digit code stands in the fiscal-code box
    const std::string code = run.cui.size() > 12 ? textOf(e, "cnpa") : textOf(e, "cf");
    t.label("QRLabel5", {w / 2, 24, w / 4, 5}, "CUI (COD FISCAL) " + code).withFont(kFont);
    t.label("QRLabel6", {3 * w / 4, 24, w / 4, 5},
            "NR. INREG. REG. COMERTULUI " + textOf(e, "rj") + "/" + textOf(e, "rn") + "/" + textOf(e, "ra"))
        .withFont(kFont);
    double y = 30;
    for (int l = 0; l < 4; ++l) {
        double x = 0;
        for (const Cell& c : kLines[l]) {
            t.label(std::string("h") + std::to_string(l) + "_" + (*c.field ? c.field : "nrcrt"), {x, y, c.width, 12}, c.heading)
                .withFont(kSmall).center().framed().wrapped();
            x += c.width;
        }
        y += 12;
    }

    Band& d = detail(18);
    for (int l = 0; l < 4; ++l) {
        double x = 0;
        for (const Cell& c : kLines[l]) {
            const rr::preview::Rect r{x, l * 4.5, c.width, 4.5};
            if (!*c.field)
                d.expression("nrcrt", r, [](rr::preview::Context& ctx) { return Value(ctx.row()); }, Format::integer())
                    .withFont(kFont).right().framed();
            else if (isText(c.field))
                d.field(c.field, r, Format::text()).withFont(kFont).framed();
            else
                d.field(c.field, r, Format::integer()).withFont(kFont).right().framed();
            x += c.width;
        }
    }
    d.frame = rr::preview::Frame::under(0.5);

    Band& f = pageFooter(34);
    const char* notes[] = {
        "   *) Program normal de lucru (8, 7, 6 ore). Se completeaza numai dupa 01.03.2003",
        "  **) M = modificare; A = adaugare asigurat; S = stergere asigurat",
        " ***) 1 pt. perioada de pana la 01.03.2003; 2 pt. CM timp partial de 2 ore; 3 pt. CM timp partial de 3 ore; 4 pt. CM "
        "timp partial de 4 ore; 5 pt. CM timp partial de 5 ore; 6 pt. CM timp partial de 6 ore; 7 pt. CM timp partial de 7 "
        "ore;(CM=contr.munca)",
        "****) 1 pt. perioada de pana la 01.03.2003; 2 pt. CM timp partial de 2 ore; 3 pt. CM timp partial de 3 ore; 4 pt. CM "
        "timp partial de 4 ore; 5 pt. CM timp partial de 5 ore; 6 pt. CM timp partial de 6 ore; 7 pt. CM timp partial de 7 "
        "ore; 8 pt. CM norma intreaga;(CM=contract de munca)",
        "*****) 1- art 20 alin.(1) lit.a) din Legea19/2000; 2 - art 20 alin.(1) lit.b) din Legea 19/2000, zona I de radiatii; 3 "
        "- art 20 alin.(1) lit.b), zona II de radiatii;4 - art 20 alin.(1) lit.c) din Legea 19/2000;5 - art 20 alin.(1) lit.d) "
        "din Legea 19/2000; 6 - Legea 226/2006",
        "******) Zile concediu fara plata indemnizatiei pentru cresterea copilului conform art.6 alin. 1-2 din OUG 148/2005 "
        "modificata si completata prin Legea 7/2007."};
    double fy = 1;
    int n = 0;
    for (const char* note : notes) {
        const double h = std::string_view(note).size() > 200 ? 6 : 3.5;
        f.label("nota" + std::to_string(++n), {0, fy, w - 45, h}, note).withFont(kSmall).wrapped();
        fy += h;
    }
    f.label("QRLabel90", {w - 40, 1, 40, 4}, "Anexe v. 10/2010").withFont(kFont).right();
    f.label("QRLabel91", {w - 40, 8, 40, 4}, "Semnatura,").withFont(kFont).right();
    f.pageNumber({0, fy + 1, 60, 4}, "Nr. fila: 00000%1").withFont(kFont);

    rows_->open();
    for (const Row& r : run.a11) {
        rows_->append();
        for (const auto& line : kLines)
            for (const Cell& c : line) {
                if (!*c.field) continue;
                const std::string v = textOf(r, c.field);
                if (!v.empty()) rows_->field(c.field).setValue(Value(v));
            }
        rows_->post();
    }
    rows_->first();
}

TqrAnexa11::~TqrAnexa11() = default;

TqrAnexa12::TqrAnexa12(const PensionRun& run, bool corrective, const std::optional<Signatory>& signatory) : Report("qrAnexa12")
{
    showsWithoutRows = true;
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Landscape).setMargins(12.7, 12.7, 12.7, 12.7);
    const double w = page().usableWidth();
    const Row& e = run.a12;
    auto v = [&e](const char* c) { return textOf(e, c); };
    const bool owed = [&] {
        const std::string d = v("datorat");
        return !d.empty() && std::stod(d) > 0;
    }();

    // the front is the one detail band, the back its child on a page of its own
    Band& t = detail(182);
    declarationHead(t, w, "bifinit", "bifrec", corrective);
    t.label("QRLabel1", {0, 6, w, 5}, "ANEXA 1.2 / FATA").withFont(kFont).size(9).bold().right();
    t.label("QRLabel2", {0, 11, w, 5}, kTitle).withFont(kFont).size(8).center();
    t.label("QRLabel3", {0, 16, w, 5}, "pentru luna " + v("ln") + " anul " + v("an")).withFont(kFont).size(8).center();
    t.label("QRLabel4", {0, 21, w * 0.7, 5},
            "Data stabilita pentru lichidarea drepturilor salariale : zi " + v("dczz") + " ,luna " + v("dcll") + " ,an " + v("dcaa"))
        .withFont(kFont);
    t.label("QRLabel5", {w * 0.7, 21, w * 0.3, 5}, "COD CAEN : " + v("codcaen")).withFont(kFont).right();
    struct Line {
        const char* letter;
        std::string caption, value;
    };
    const Line lines[] = {
        {"A", "Denumire angajator: " + v("den"), "CNP: " + v("cnpa")},
        {"B", "CUI (Cod fiscal)", v("cf")},
        {"C", "Nr. inreg. Registrul Comertului :", v("rj") + "/" + v("rn") + "/" + v("ra")},
        {"D", "Nr. mediu asigurati:", v("nrm")},
        {"E", "Total fond salarii brute realizate:", v("fs")},
        {"F", "din care: In conditii normale de munca", v("fsn")},
        {"G", "In conditii deosebite de munca", v("fsd")},
        {"H", "In conditii speciale de munca", v("fss")},
        {"I", "Total baza de calcul a contributiei la BASS aferenta indemnizatiilor cf. OUG nr. 158/2005,", v("tbass")},
        {"J", "din care: In conditii normale de munca", v("tbass_n")},
        {"K", "In conditii deosebite de munca", v("tbass_d")},
        {"L", "In conditii speciale de munca", v("tbass_s")},
        {"M", "Total contributii individuale de asigurari sociale de virat", v("cass")},
        {"N", "Total CAS datorata de angajator :", v("casan")},
        {"O", "TOTAL CAS datorata de angajator conform OUG 158/2005, modificata si completata:", v("casan_cm")},
        {"P", "Ajutoare de deces de suportat din Bugetul Asigurarilor Sociale de stat : numar cazuri " + v("nrcazd"),
         "suma: " + v("bass")},
        {"Q", "Total CAS angajator de virat (Legea 19/2000, modificata si completata) :", v("casvir")},
        {"R",
         "Contributia de asigurari ptr. accidente de munca si boli profesionale datorata de angajator (Legea 346/2002, "
         "modificata si completata) :",
         "suma: " + v("caambp")},
        {"S", "Total cuantum prestatii de asigurari sociale suportate din FAAMBP (Legea 346/2002, modificata si completata) :",
         v("pfaambp")}};
    double y = 27;
    int k = 0;
    for (const Line& l : lines) {
        ++k;
        t.label(std::string("let") + std::to_string(k), {0, y, 8, 5}, l.letter).withFont(kFont).bold().framed();
        t.label(std::string("cap") + std::to_string(k), {8, y, w - 68, 5}, l.caption).withFont(kFont).framed();
        t.label(std::string("val") + std::to_string(k), {w - 60, y, 60, 5}, l.value).withFont(kFont).right().framed();
        y += 5;
    }
    // R: owed "DA" / "NU" and the percent, under the lettered lines, left of the S headings
    const double ry = y + 1, rx = 8;
    t.label("ldatoreaza", {rx, ry, 18, 5}, "R: datoreaza").withFont(kSmall);
    t.label("lda", {rx + 18, ry, 6, 5}, "DA").withFont(kSmall);
    t.box({rx + 24, ry + 0.5, 4, 4});
    t.label("bifda", {rx + 24, ry, 4, 5}, "X").withFont(kFont).bold().center().hidden(!owed);
    t.label("lnu", {rx + 30, ry, 6, 5}, "NU").withFont(kSmall);
    t.box({rx + 36, ry + 0.5, 4, 4});
    t.label("bifnu", {rx + 36, ry, 4, 5}, "X").withFont(kFont).bold().center().hidden(owed);
    t.label("lprocent", {rx + 44, ry, 40, 5}, "procent " + v("pcambp")).withFont(kSmall);
    y += 1;
    const double cw = 40, cx = w - 4 * cw;
    const char* heads[] = {"Numar cazuri", "Nr.total zile prestatii", "Cuantum  total indemnizatie accidente de munca",
                           "Suma din FAAMBP"};
    for (int i = 0; i < 4; ++i) t.label("sh" + std::to_string(i), {cx + i * cw, y, cw, 7}, heads[i]).withFont(kSmall).center().framed().wrapped();
    y += 7;
    struct SRow {
        const char* code;
        const char* caption;
        const char* cols[4];
    } srows[] = {
        {"S1", "Indemnizatie pt. incapacitate temporara de munca datorata accidentelor de munca si bolilor profesionale",
         {"nrcazit", "nrppit", "tsumait", "sumait"}},
        {"S2", "Indemnizatie pt. trecerea temporara in alt loc de munca datorata accidentelor de munca si bolilor profesionale",
         {"nrcaztt", "nrpptt", "tsumatt", "sumatt"}},
        {"S3", "Indemnizatie pentru reducerea timpului de lucru datorata accidentelor de munca si bolilor profesionale",
         {"nrcazrt", "nrpprt", "tsumart", "sumart"}},
        {"S4", "Indemnizatie pe durata cursurilor de calificare si reconversie profesionala", {"nrcazcc", "nrppcc", "tsumacc", "sumacc"}}};
    for (const SRow& s : srows) {
        t.label(std::string("l") + s.code, {0, y, 8, 5}, s.code).withFont(kFont).framed();
        t.label(std::string("c") + s.code, {8, y, cx - 8, 5}, s.caption).withFont(kSmall).framed();
        for (int i = 0; i < 4; ++i)
            t.label(std::string(s.cols[i]), {cx + i * cw, y, cw, 5}, v(s.cols[i])).withFont(kFont).right().framed();
        y += 5;
    }
    const Line tail[] = {
        {"T", "Contributie de asigurari sociale  de sanatate  conform Legii 95/2006 , art.260 alin 3: Total:", v("cass145a")},
        {"U",
         "Contributia pentru concedii si indemnizatii cf. art.6, alin.(7) din OUG 158/2005, modif. si completata, suportata "
         "din FAAMBP:",
         v("contr_cm")},
        {"V",
         "Contributie de asigurari pentru accidente de munca si boli profesionale de virat (Legea 346/2002, modificata si "
         "completata ) :",
         v("fambpv")}};
    for (const Line& l : tail) {
        ++k;
        t.label(std::string("let") + std::to_string(k), {0, y, 8, 5}, l.letter).withFont(kFont).bold().framed();
        t.label(std::string("cap") + std::to_string(k), {8, y, w - 68, 5}, l.caption).withFont(kFont).framed();
        t.label(std::string("val") + std::to_string(k), {w - 60, y, 60, 5}, l.value).withFont(kFont).right().framed();
        y += 5;
    }
    t.label("QRLabel70", {0, y + 2, w, 5}, "Anexe v. 10 /2010").withFont(kFont).right();

    Band& b = t.child(150, "verso");
    b.forceNewPage = true;
    b.label("QRLabel71", {0, 0, w, 6}, "ANEXA 1.2/VERSO").withFont(kFont).size(9).bold().right();
    b.label("QRLabel72", {0, 8, 10, 5}, "W.").withFont(kFont).bold();
    b.label("QRLabel73", {10, 8, 60, 5}, "Adresa angajator").withFont(kFont).bold();
    const std::pair<std::string, std::string> address[] = {
        {"Localaitatea :", v("a_loca")}, {"Strada :", v("a_str")}, {"Nr.", v("a_nr")},   {"Bl.", v("a_bl")},
        {"Sc.", v("a_sc")},              {"Et.", v("a_et")},       {"Ap.", v("a_ap")},   {"Tel.", v("telefon")},
        {"Judet", v("a_jud")},           {"/ Sector:", v("a_sect")}, {"E-mail:", v("e_mail")}};
    double ax = 0, ay = 15;
    int a = 0;
    for (const auto& [caption, value] : address) {
        const double cwid = caption.size() > 6 ? 22 : 10, vw = value.size() > 8 || a == 0 || a == 1 || a == 10 ? 50 : 18;
        if (ax + cwid + vw > w) {
            ax = 0;
            ay += 6;
        }
        b.label("adr" + std::to_string(a), {ax, ay, cwid, 5}, caption).withFont(kFont);
        b.label("adv" + std::to_string(a), {ax + cwid, ay, vw, 5}, value).withFont(kFont).framed();
        ax += cwid + vw + 2;
        ++a;
    }
    double by = ay + 10;
    b.label("QRLabel80", {0, by, w, 5},
            "Sub sanctiunile aplicate falsului in acte publice, declar ca am examinat aceasta declaratie si in conformitate cu "
            "informatiile furnizate o declar completa si corecta.")
        .withFont(kFont);
    by += 7;
    const std::string underscores = "______________________________";
    b.label("QRLabel54", {0, by, 22, 5}, "Numele").withFont(kFont);
    b.label("QRLabel57", {22, by, 70, 5}, signatory ? signatory->nume : underscores).withFont(kFont);
    b.label("QRLabel60", {w / 2, by, 30, 5}, "Data").withFont(kFont);
    by += 6;
    b.label("QRLabel55", {0, by, 22, 5}, "Prenumele").withFont(kFont);
    b.label("QRLabel58", {22, by, 70, 5}, signatory ? signatory->prenume : underscores).withFont(kFont);
    b.label("QRLabel61", {w / 2, by, w / 2, 5}, "Semnatura si stampila _______________________________").withFont(kFont);
    by += 6;
    b.label("QRLabel56", {0, by, 22, 5}, "Functia *)").withFont(kFont);
    b.label("QRLabel59", {22, by, 70, 5}, signatory ? signatory->functia : underscores).withFont(kFont);
    by += 6;
    b.label("QRLabel62", {0, by, w, 5}, "*) Director General sau alta persoana autorizata").withFont(kSmall);
    by += 8;
    const char* closing[] = {"Declaratie nominala pe suport magnetic _____", "Nr. dischete / CD ROM : _____",
                             "Nr. total file ANEXA 1.1", "Declaratie nominala transmisa pe cale electronica _____",
                             "Verificat corectitudinea fisierelor :",
                             "Nume: _________________________________ Semnatura : __________________"};
    int c = 0;
    for (const char* line : closing) {
        b.label("QRLabel6" + std::to_string(3 + c), {0, by, 120, 5}, line).withFont(kFont);
        if (c == 2) b.box({45, by, 20, 5});
        by += 6;
        ++c;
    }
    b.label("QRLabel75", {0, by, w, 5}, "Anexe v. 10/2010").withFont(kFont).right();
}

std::optional<Signatory> ReadSignatory(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    const rr::data::Result who = dm.db.exec("select p.nume, p.prenume, p.functia from " + p + "responsabili r join " + p +
                                            "personal p on p.id = r.idpers where r.declaratie = 1 order by r.id limit 1");
    if (who.empty()) return std::nullopt;
    return Signatory{who.text(0, 0), who.text(0, 1), who.text(0, 2)};
}

} // namespace rr::declarations::insurance
