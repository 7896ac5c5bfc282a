#include "declarations/taxcards/TqrListareFisaFiscala.h"

namespace rr::declarations::taxcards {

using rr::preview::Band;
using rr::preview::Format;
using rr::preview::FontSpec;
using rr::preview::Frame;
using rr::preview::Rect;

namespace {
const FontSpec kFont{"Times New Roman", 8};

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
} // namespace

TqrListareFisaFiscala::TqrListareFisaFiscala(rr::data::Dataset* dec210) : Report("qrListareFisaFiscala", dec210)
{
    showsWithoutRows = true;
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Portrait).setMargins(9, 12.7, 10, 12.7);
    const double W = page().usableWidth();   // 191 mm
    Band& b = detail(266);
    b.forceNewPage = true;
    b.frame = Frame::all(0.3);
    auto text = [&b](const std::string& name, Rect r, const std::string& caption) -> rr::preview::Element& {
        return b.label(name, r, caption).withFont(kFont);
    };
    auto boxed = [&b](const std::string& field, Rect r) -> rr::preview::Element& {
        return b.field(field, r, Format::text()).withFont(kFont).framed();
    };
    int n = 0;
    auto fixed = [&](Rect r, const std::string& caption) -> rr::preview::Element& {
        return text("QRLabel" + std::to_string(++n), r, caption);
    };

    // 1. Heading
    fixed({1, 2, 18, 14}, "210").size(24).bold().center().framed();
    fixed({21, 3, 38, 12}, "Numar de operator de date cu caracter personal - 1067").size(7).wrapped();
    fixed({60, 2, 90, 7}, "FISA FISCALA").size(16).bold().center();
    fixed({36, 10, 97, 5}, "privind impozitul pe veniturile din salarii pentru anul:").size(10).right();
    text("an", {134, 10, 16, 5}, "").size(10).bold().center().framed();
    fixed({153, 2, 37, 14}, "MINISTERUL FINANTELOR PUBLICE A.N.A.F.").bold().center().framed().wrapped();
    b.hline(0, 18, W, 0.3);

    // 2. Kind of sheet
    text("are", {2, 20, 5, 4}, "").bold().center().framed();
    fixed({8, 20, 50, 4}, "1.la functia de baza");
    text("nuare", {2, 25, 5, 4}, "").bold().center().framed();
    fixed({8, 25, 50, 4}, "2. in afara functiei de baza");
    fixed({62, 22, 14, 4}, "Tip venit");
    for (int t = 1; t <= 7; ++t) {
        const double x = 77 + (t - 1) * 9;
        fixed({x, 19.5, 8, 3.5}, two(t)).size(7).center();
        boxed("tv" + std::to_string(t), {x, 23, 8, 4}).center().bold();
    }
    text("rec", {2, 30, 5, 4}, "").bold().center().framed();
    fixed({8, 30, 60, 4}, "3. Fisa fiscala rectificativa");
    b.box({92, 30, 5, 4});
    fixed({98, 29, 92, 8}, "4. Pentru personalul trimis in cursul anului, in misiune permanenta in strainatate.").wrapped();
    b.hline(0, 38, W, 0.3);

    // 3. Employer
    fixed({2, 39, 120, 4}, "I. Date de identificare angajator").bold();
    fixed({2, 44, 49, 4}, "Cod de identificare fiscala");
    text("cod_a", {52, 44, 50, 4}, "").framed();
    fixed({2, 49, 49, 4}, "Denumire sau Nume si Prenume");
    text("nume", {52, 49, 137, 4}, "").framed();
    fixed({2, 54, 187, 4}, "Adresa (Judet/Sector, Localitate, Strada, Nr., Bloc, Scara, Ap., Cod postal, Tel., Fax, E-mail)");
    text("adresa", {2, 58, 187, 5}, "").size(7).framed();
    b.hline(0, 64, W, 0.3);

    // 4. Employee
    fixed({2, 65, 120, 4}, "II. Date de identificare angajat").bold();
    fixed({2, 70, 49, 4}, "Cod de identificare fiscala");
    boxed("cod", {52, 70, 50, 4});
    fixed({2, 75, 49, 4}, "Nume si Prenume");
    boxed("denumire", {52, 75, 137, 4});
    fixed({2, 80, 187, 4}, "Adresa (Judet/Sector, Localitate, Strada, Nr., Bloc, Scara, Ap., Cod postal)");
    boxed("adresa", {2, 84, 187, 5}).size(7).name = "adresa_angajat";
    b.hline(0, 90, W, 0.3);

    // 5. Employment period
    fixed({2, 91, 120, 4}, "III. Date privind perioada angajarii").bold();
    fixed({2, 96, 40, 4}, "Data angajarii");
    fixed({2, 100, 40, 4}, "Ziua/ Luna/ Anul").size(7);
    b.field("data_angaj", {44, 97, 30, 5}, Format::date()).withFont(kFont).center().framed();
    fixed({96, 96, 45, 4}, "Data incetarii activitatii");
    fixed({96, 100, 40, 4}, "Ziua/ Luna/ Anul").size(7);
    b.field("data_incet", {143, 97, 30, 5}, Format::date()).withFont(kFont).center().framed();
    b.hline(0, 106, W, 0.3);

    // 6. Dependants
    fixed({2, 107, 60, 4}, "IV. Deduceri personale").bold();
    fixed({64, 107, 80, 4}, "Persoane aflate in intretinere").bold();
    for (int j = 1; j <= 8; ++j) {
        const double x0 = 2 + ((j - 1) / 4) * 95.5, y0 = 113 + ((j - 1) % 4) * 11;
        fixed({x0, y0, 5, 4}, std::to_string(j) + ".").bold();
        fixed({x0 + 5, y0, 14, 4}, "CNP/NIF");
        boxed("cnp_" + std::to_string(j), {x0 + 19, y0, 40, 4});
        for (int m = 1; m <= 12; ++m) {
            const double x = x0 + 5 + (m - 1) * 7;
            fixed({x, y0 + 4.3, 7, 3}, two(m)).size(6).center();
            boxed("l" + std::to_string(m) + "_" + std::to_string(j), {x, y0 + 7.3, 7, 3.5}).size(7).center();
        }
    }
    b.vline(95.5, 111, 46);
    b.hline(0, 158, W, 0.3);

    // 7. Tax calculation
    fixed({2, 159, 140, 4}, "V. Calculul impozitului pe veniturile din salarii").bold();
    fixed({150, 159, 39, 4}, "- lei -").right();
    const char* heads[6] = {"Luna", "Venit brut", "Deduceri personale", "Alte deduceri", "Venit baza de calcul", "Impozit lunar"};
    const char* amounts[5] = {"vbrut", "dedu", "altded", "venit", "impozit"};
    const double widths[6] = {29, 32, 32, 32, 32, 32};
    double x = 2;
    for (int k = 0; k < 6; ++k) {
        fixed({x, 164, widths[k], 9}, heads[k]).size(7).bold().center().framed().wrapped();
        fixed({x, 173, widths[k], 4}, std::to_string(k)).center().framed();
        x += widths[k];
    }
    const char* months[13] = {"1. Ian.", "2. Febr.", "3. Martie", "4. Apr.", "5. Mai",  "6. Iunie", "7. Iulie",
                              "8. Aug.", "9. Sept.", "10. Oct.", "11. Nov.", "12. Dec.", "13. Total"};
    for (int m = 1; m <= 13; ++m) {
        const double y = 177 + (m - 1) * 5;
        fixed({2, y, widths[0], 5}, months[m - 1]).framed().bold(m == 13);
        x = 2 + widths[0];
        for (int k = 0; k < 5; ++k) {
            b.field(std::string(amounts[k]) + "_" + std::to_string(m), {x, y, widths[k + 1], 5}, Format::integer())
                .withFont(kFont).right().framed().bold(m == 13);
            x += widths[k + 1];
        }
    }

    // 8. Signature
    fixed({2, 245, 30, 4}, "Nume si prenume");
    text("numer", {33, 245, 80, 4}, "nume");
    fixed({2, 250, 30, 4}, "Functia");
    text("functie", {33, 250, 80, 4}, "functia");
    fixed({130, 245, 59, 4}, "Stampila si semnatura angajatorului").center();
    fixed({2, 257, 150, 8},
          "Sub sanctiunile aplicate faptei de fals in acte publice, declar ca datele din aceasta fisa fiscala sunt corecte si "
          "complete.")
        .size(7).wrapped();
    fixed({155, 260, 34, 4}, "Cod 14 13.01.13/1").size(7).right();
}

} // namespace rr::declarations::taxcards
