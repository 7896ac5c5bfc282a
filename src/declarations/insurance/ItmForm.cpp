#include "declarations/insurance/ItmForm.h"

#include <QString>

#include <algorithm>
#include <cctype>

namespace rr::declarations::insurance {

using rr::preview::Band;
using rr::preview::FontSpec;

namespace {
const FontSpec kFont{"Arial", 9};

const char* const kPrefixes[] = {" ", "S.C. ", "P.F. ", "P.F.A. ", "A.F. ", "O.N.G. / Asociatie ", "O.N.G. / Fundatie ",
                                 "Asociatie Locatari ", "Asociatie Proprietari ", "Cabinet Individual ", "S.C.A. ",
                                 "Asociatie Agricola ", "Asociatie Cooperatista ", "Banca "};
const char* const kSuffixes[] = {" ", " S.R.L.", " S.A.", " S.N.C.", " S.C.S.", " S.C.A."};

bool toInt(const std::string& t, long long& out)
{
    std::string s = t;
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    const bool negative = !s.empty() && s[0] == '-';
    const std::string digits = negative ? s.substr(1) : s;
    if (digits.empty() || digits.size() > 18 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    out = std::stoll(digits) * (negative ? -1 : 1);
    return true;
}

std::string upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }
} // namespace

std::string ItmCompanyName(int prefix, const std::string& name, int sufix)
{
    const std::string p = prefix >= 0 && prefix < 14 ? kPrefixes[prefix] : " ";
    const std::string s = sufix >= 0 && sufix < 6 ? kSuffixes[sufix] : " ";
    return p + " " + name + " " + s;
}

TrLunff::TrLunff() : Report("rLunff")
{
    showsWithoutRows = true;
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Portrait).setMargins(15, 12, 15, 12);
    const double w = page().usableWidth();
    Band& t = title(270);
    t.label("densus", {0, 0, 90, 5}, "").withFont(kFont);
    t.label("QRLabel1", {0, 5, 90, 4}, "(denumire angajator)").withFont(kFont).size(7);
    t.label("QRLabel2", {0, 10, 90, 5}, "Nr. ..../data ...........................").withFont(kFont);
    t.label("QRLabel3", {w - 80, 0, 80, 5}, "Inspectoratul Teritorial de Munca").withFont(kFont).right();
    t.label("denumire", {w - 80, 5, 80, 5}, "").withFont(kFont).right();
    t.label("QRLabel4", {w - 80, 10, 80, 5}, "Nr_._ . _._._._ . _._ . _._._._._._").withFont(kFont).right();
    t.label("QRLabel5", {0, 20, w, 7}, "DECLARATIE").withFont(kFont).size(13).bold().center();
    t.label("QRLabel6", {0, 27, w, 5}, "fiscala privind stabilirea comisionului").withFont(kFont).bold().center();
    t.label("luna", {0, 32, w, 5}, "").withFont(kFont).center();
    t.label("initiala", {0, 37, w, 5}, "").withFont(kFont).bold().center();
    t.label("QRLabel7", {0, 45, w, 5}, "A. Date de indentificare ale angajatorului").withFont(kFont).bold();
    double y = 51;
    const auto row = [&](const char* captionName, const char* caption, const char* valueName, double cx, double cw, double vw) {
        t.label(captionName, {cx, y, cw, 5}, caption).withFont(kFont);
        t.label(valueName, {cx + cw, y, vw, 5}, "").withFont(kFont).framed();
    };
    row("QRLabel8", "Cod de identificare fiscala", "cui", 0, 50, 50);
    y += 6;
    row("QRLabel9", "Denumire/     Nume si Prenume", "den", 0, 60, w - 60);
    y += 6;
    row("QRLabel10", "Judet", "judet", 0, 20, 50);
    row("QRLabel11", "Localitate", "localitate", 72, 20, 50);
    row("QRLabel12", "Sector", "sect", 144, 15, w - 159);
    y += 6;
    row("QRLabel13", "Strada", "str", 0, 20, 70);
    row("QRLabel14", "Nr.", "nr", 92, 8, 15);
    row("QRLabel15", "Bl.", "bloc", 117, 8, 12);
    row("QRLabel16", "Sc.", "scara", 139, 8, 10);
    row("QRLabel17", "Ap.", "ap", 159, 8, w - 167);
    y += 6;
    row("QRLabel18", "Cod postal", "codpostal", 0, 20, 25);
    row("QRLabel19", "Tel.", "telefon", 47, 10, 35);
    row("QRLabel20", "E-mail", "email", 94, 14, w - 108);
    y += 6;
    row("QRLabel21", "Banca", "banca", 0, 20, 60);
    row("QRLabel22", "Cont IBAN", "cont", 82, 20, w - 102);
    y += 6;
    t.label("QRLabel23", {0, y, 40, 5}, "Stare de faliment: ").withFont(kFont);
    t.label("fal", {40, y, 20, 5}, "Nu").withFont(kFont);
    y += 9;
    t.label("QRLabel24", {0, y, w, 5}, "B. Date privind comisionul datorat:").withFont(kFont).bold();
    y += 6;
    t.label("QRLabel25", {0, y, 40, 5}, "Procent comision").withFont(kFont);
    t.label("QRLabel26", {45, y, 15, 5}, "0,75%").withFont(kFont);
    t.label("c75", {60, y, 6, 5}, "").withFont(kFont).bold().center().framed();
    t.label("QRLabel27", {75, y, 15, 5}, "0,25%").withFont(kFont);
    t.label("c25", {90, y, 6, 5}, "").withFont(kFont).bold().center().framed();
    t.label("QRLabel28", {w - 40, y, 40, 5}, " - lei (RON) -").withFont(kFont).right();
    y += 7;
    const double c0 = 80, cw = (w - c0) / 3;
    t.label("QRLabel29", {0, y, c0, 10}, "").framed();
    t.label("QRLabel30", {c0, y, cw, 10}, "Nr. salariati*").withFont(kFont).center().framed();
    t.label("QRLabel31", {c0 + cw, y, cw, 10}, "Fond lunar de salarii realizat**").withFont(kFont).center().framed().wrapped();
    t.label("QRLabel32", {c0 + 2 * cw, y, cw, 10}, "Comision").withFont(kFont).center().framed();
    y += 10;
    t.label("QRLabel33", {c0, y, cw, 5}, "1").withFont(kFont).center().framed();
    t.label("QRLabel34", {c0 + cw, y, cw, 5}, "2").withFont(kFont).center().framed();
    t.label("QRLabel35", {c0 + 2 * cw, y, cw, 5}, "3").withFont(kFont).center().framed();
    y += 5;
    t.label("QRLabel36", {0, y, c0, 6}, "a. Datorat").withFont(kFont).framed();
    t.label("nrsal", {c0, y, cw, 6}, "").withFont(kFont).right().framed();
    t.label("fondlunsal", {c0 + cw, y, cw, 6}, "").withFont(kFont).right().framed();
    t.label("comdat", {c0 + 2 * cw, y, cw, 6}, "").withFont(kFont).right().framed();
    y += 6;
    t.label("QRLabel37", {0, y, c0, 6}, "b. Din care achitat").withFont(kFont).framed();
    t.label("QRLabel38", {c0, y, 2 * cw, 6}, "").framed();
    t.label("comac", {c0 + 2 * cw, y, cw, 6}, "").withFont(kFont).right().framed();
    y += 6;
    t.label("QRLabel39", {0, y, c0, 10}, "c. Diferenta de plata/de recuperat de catre angajator, (a-b)").withFont(kFont).framed().wrapped();
    t.label("QRLabel40", {c0, y, 2 * cw, 10}, "").framed();
    t.label("comdat_comac", {c0 + 2 * cw, y, cw, 10}, "").withFont(kFont).right().framed();
    y += 14;
    const char* memo[] = {
        "*se completeaza cu numarul de salariati ai angajatorului ale caror contracte individuale de munca sunt in vigoare in "
        "ultima zi a lunii pentru care se depune declaratia fiscala. Numarul de salariati va cuprinde si salariatii ale caror "
        "contracte individuale de munca sunt suspendate in ultima zi a lunii pentru care se depune declaratia fiscala.",
        "** se completeaza cu suma reprezentand cheltuiala cu salariile din luna pentru care se depune declaratia, inclusiv "
        "concediile medicale platite din fondul de salarii al angajatorului, astfel cum rezulta din statul de plata al acestuia.",
        "          Prezenta declaratie constituie titlu de creanta si instiintare de plata de la data depunerii/transmiterii la "
        "inspectoratul teritorial de munca, in conditiile legii.",
        "          Prezenta declaratie devine titlu executoriu in conditiile legii.",
        "          Sub sanctiunile aplicate falsului in declaratii declar ca am examinat aceasta declaratie si in conformitate cu "
        "informatiile furnizate, o declar corecta si completa."};
    int m = 0;
    for (const char* text : memo) {
        const double h = std::string_view(text).size() > 180 ? 12 : std::string_view(text).size() > 90 ? 8 : 4;
        t.label("memo" + std::to_string(++m), {0, y, w, h}, text).withFont(kFont).size(8).wrapped();
        y += h + 1;
    }
    t.label("lunajos", {0, y, 60, 5}, "").withFont(kFont);
    y += 6;
    t.label("QRLabel41", {0, y, 25, 5}, "Numele").withFont(kFont);
    t.label("numerep", {25, y, 60, 5}, "").withFont(kFont);
    t.label("QRLabel42", {w - 70, y, 70, 5}, "Data .................").withFont(kFont);
    y += 6;
    t.label("QRLabel43", {0, y, 25, 5}, "Prenumele").withFont(kFont);
    t.label("prenumerep", {25, y, 60, 5}, "").withFont(kFont);
    y += 6;
    t.label("QRLabel44", {0, y, 35, 5}, "Functia / Calitatea").withFont(kFont);
    t.label("funcrep", {35, y, 60, 5}, "").withFont(kFont);
    t.label("QRLabel45", {w - 70, y, 70, 5}, "Semnatura si stampila ").withFont(kFont);
}

bool FillItmReport(TrLunff& r, const ItmFieldValues& v, const std::string& judet, const std::array<std::string, 13>& monthNames)
{
    const auto set = [&r](const char* name, const std::string& text) { r.label(name).setText(text); };
    set("cui", v[2]);
    long long prefix = 0, sufix = 0, month = 0;
    if (!toInt(v[3], prefix) || !toInt(v[5], sufix)) return false;
    const std::string name = ItmCompanyName(int(prefix), v[4], int(sufix));
    set("densus", name);
    set("den", name);
    if (!toInt(v[0], month) || month < 1 || month > 12) return false;
    set("luna", "luna " + monthNames[std::size_t(month)] + " anul " + v[1]);
    set("lunajos", monthNames[std::size_t(month)] + " " + v[1]);
    long long com25 = 0, sector = 0, rect = 0;
    if (!toInt(v[20], com25)) return false;
    set("c25", com25 != 0 ? "X" : "");
    set("c75", com25 != 0 ? " " : "X");
    if (!toInt(v[8], sector)) return false;
    r.label("sect").visible = sector != 0;
    if (!toInt(v[19], rect)) return false;
    set("initiala", rect != 0 ? "Rectificativa" : "Initiala");
    set("judet", judet);
    set("localitate", v[7]);
    set("sect", v[8]);
    const char* address[] = {"str", "nr", "bloc", "scara", "ap", "codpostal", "telefon", "email", "banca", "cont"};
    for (int i = 0; i < 10; ++i) set(address[i], v[std::size_t(9 + i)]);
    long long owed = 0, paid = 0;
    set("nrsal", v[21]);
    set("fondlunsal", v[22]);
    set("comdat", v[23]);
    set("comac", v[24]);
    if (!toInt(v[23], owed) || !toInt(v[24], paid)) return false;
    set("comdat_comac", std::to_string(owed - paid));
    set("numerep", upper(v[27]));
    set("prenumerep", upper(v[28]));
    set("funcrep", upper(v[29]));
    set("denumire", judet);
    return true;
}

} // namespace rr::declarations::insurance
