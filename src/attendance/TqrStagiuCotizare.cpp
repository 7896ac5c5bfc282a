/*
 * Lays out and fills a one-page statement that has no dataset of its own. The constructor places
 * empty named labels in a single title band, and fill() later writes their texts, so the label
 * names are the contract between the two and must change together. The figures come ready-made
 * from the caller's row, which BaseRecordSql() can supply for a single employee. Apart from
 * rounding the average for print, nothing is calculated here: the "/", "*" and "=" signs are fixed
 * captions between values taken from the row.
 */
#include "attendance/TqrStagiuCotizare.h"

#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "preview/SignatureBlock.h"
#include "preview/ValueFormat.h"

#include <QDateTime>

namespace rr::attendance {

using namespace rr::preview;
using rr::data::Value;

namespace {

// Reads one column of the current row as text, and gives an empty text when the dataset is closed,
// has no rows or lacks the column. That is how one layout serves rows with and without the
// indemnity columns: the labels that have no source stay blank.
std::string columnText(rr::data::Dataset& row, const std::string& column)
{
    if (!row.active() || row.isEmpty() || !row.hasField(column)) return {};
    return row.field(column).asString();
}

} // namespace

TqrStagiuCotizare::TqrStagiuCotizare() : Report("qrStagiuCotizare", nullptr)
{
    page().setPaper(PaperSize::A4).setMargins(15, 12, 12, 12);
    const double width = page().usableWidth();
    // The whole page is this one band, since the report is built without a dataset and has no
    // detail rows. Every y below is measured from the top of the band.
    Band& b = title(250);
    b.name = "persona";
    b.label("numefirma", {0, 0, width - 30, 6}, {}).bold().size(10);
    b.label("anul", {width - 30, 0, 30, 6}, {}).right().size(10);
    b.label("persoana", {0, 10, width, 8}, {}).bold().size(12).center();

    b.label("QRLabelMarca", {0, 21, 16, 6}, "Marca");
    b.label("marca", {16, 21, 30, 6}, {}).bold();
    b.label("QRLabelData", {50, 21, 28, 6}, "Data angajarii");
    b.label("dataangajarii", {78, 21, 30, 6}, {}).bold();
    b.label("QRLabelLoc", {110, 21, 26, 6}, "Loc de munca:");
    b.label("sectia", {136, 21, width - 136, 6}, {}).bold();

    b.label("tip", {0, 29, width, 6}, {});
    b.label("zile_cm", {0, 35, width, 6}, {});
    b.label("cod", {0, 41, width, 6}, {});

    // the twelve months
    const double x0 = 30, wl = 40, wa = 25, wz = 25, wb = 35;
    const double top = 50, row = 6.5;
    const char* heads[] = {"Luna", "Anul", "Zile", "Baza"};
    // The four columns start at 30, 70, 95 and 120 mm and the last ends at 155 mm. Each start is
    // the sum of the widths before it, so changing a width moves the columns to its right.
    const double xs[] = {x0, x0 + wl, x0 + wl + wa, x0 + wl + wa + wz};
    const double ws[] = {wl, wa, wz, wb};
    for (int i = 0; i < 4; ++i)
        b.label(std::string("QRLabelCap") + heads[i], {xs[i], top, ws[i], row}, heads[i]).bold().center().framed();
    for (int k = 1; k <= 12; ++k) {
        // Row 0 is the heading at 50 mm, so month 1 lies at 56.5 mm and month 12 at 128 mm.
        const double y = top + k * row;
        const std::string n = std::to_string(k);
        b.label("l" + n, {xs[0], y, ws[0], row}, {}).framed();
        b.label("a" + n, {xs[1], y, ws[1], row}, {}).center().framed();
        b.label("zile" + n, {xs[2], y, ws[2], row}, {}).right().framed();
        b.label("baza" + n, {xs[3], y, ws[3], row}, {}).right().framed();
    }

    // the average
    const double ya = top + 13 * row + 5;
    b.label("QRLabelMedie", {0, ya, 40, 6}, "Media zilnica:").bold();
    b.label("baza", {40, ya, 30, 6}, {}).right();
    b.label("QRLabelImp", {70, ya, 5, 6}, "/").center();
    b.label("zile", {75, ya, 20, 6}, {});
    b.label("QRLabelEgal", {95, ya, 5, 6}, "=").center();
    b.label("mediez", {100, ya, 40, 6}, {}).bold();

    // the indemnity lines
    const char* captions[] = {"Sup. din unitate", "Sup. din BFUNASS", "Accidente sup.unitate", "Accidente sup. din fond"};
    // These names serve both as labels here and as column names in fill(), which repeats both
    // arrays. Their order must match the captions, because position i ties caption, days,
    // percentage and amount into one line.
    const char* dayLabels[] = {"unitate", "bfunas", "acc_unitate", "acc_fond"};
    const char* sumLabels[] = {"suma_unitate", "suma_bfunas", "suma_accunitate", "suma_accfond"};
    for (int i = 0; i < 4; ++i) {
        const double y = ya + 9 + i * 7;
        const std::string n = std::to_string(i + 1);
        b.label("QRLabelInd" + n, {0, y, 50, 6}, captions[i]);
        b.label("medie" + n, {50, y, 30, 6}, {}).right();
        b.label("QRLabelOri" + n, {80, y, 5, 6}, "*").center();
        b.label(dayLabels[i], {85, y, 15, 6}, {}).right();
        b.label("QRLabelOriP" + n, {100, y, 5, 6}, "*").center();
        b.label("procent" + n, {105, y, 15, 6}, {}).right();
        b.label("QRLabelEg" + n, {120, y, 5, 6}, "=").center();
        b.label(sumLabels[i], {125, y, 30, 6}, {}).right().bold();
    }

    // Four lines of 7 mm after the 9 mm offset, then 4 mm of air: 139.5 + 9 + 28 + 4 = 180.5 mm.
    const double yl = ya + 9 + 4 * 7 + 4;
    b.label("QRLabelListat", {0, yl, 20, 6}, "Listat la:");
    // The time is taken when the expression is evaluated, not when fill() runs, so it shows when
    // the page was produced.
    b.expression("dataListare", {20, yl, 60, 6}, [](Context&) {
        return Value(QDateTime::currentDateTime().toString("d/M/yyyy hh:mm:ss").toStdString());
    });

    // the signature block
    const FontSpec font = fixedPitchFont(8);
    // In a fixed-pitch font all characters are equally wide, so the spacing inside these four
    // texts keeps roles, names and dots under one another. A proportional font would shift them.
    const char* sig[] = {"certifica", "QRLabel21", "QRLabel26", "QRLabel29"};
    for (int i = 0; i < 4; ++i) b.label(sig[i], {0, yl + 10 + i * 4.5, width, 4.5}, {}).withFont(font);
}

std::string TqrStagiuCotizare::AverageText(const std::string& medie)
{
    // Text that cannot be read as a number prints as "0", so the average and the four lines that
    // repeat it never stay blank.
    const auto d = rr::Decimal::parse(medie);
    return d ? d->round(4).toString() : std::string("0");
}

// The schema prefix is put directly before the table name, so a non-empty one must bring its own
// dot. The employee stays a named parameter, :idpers, for the caller to bind.
std::string TqrStagiuCotizare::BaseRecordSql(const std::string& prefixSchema)
{
    std::string cols = "' '::text as tip, ' '::text as zile, ' '::text as cod";
    for (int k = 1; k <= 12; ++k) {
        const std::string n = std::to_string(k);
        // Renames the stored columns to those fill() reads: for month 1, luna1 becomes l1, anul1
        // a1, zc1 zile1 and bazacm1 baza1.
        cols += ", luna" + n + " as l" + n + ", anul" + n + " as a" + n + ", zc" + n + " as zile" + n + ", bazacm" + n +
                " as baza" + n;
    }
    // The average, the total base and the total days are only placeholders of numeric type here;
    // the query does not work them out.
    cols += ", 0::numeric as medie, 0::numeric as baza_calc, 0::numeric as zi_bz_calc";
    return "select b.*, " + cols + " from " + prefixSchema + "bazacalcul b where b.idpers = :idpers";
}

void TqrStagiuCotizare::fill(rr::data::Tdm& dm, rr::data::Dataset& row, long long idpers)
{
    auto& company = dm.tMonitor;
    // Without an open company row both labels keep the text they had. The year is checked
    // separately because the company row may lack that column.
    if (company.active() && !company.isEmpty()) {
        label("numefirma").text = company.field("numefirma").asString();
        label("anul").text = company.hasField("anul") ? company.field("anul").asString() : std::string();
    }

    // the employee: from the pay line when it is his, else from his own record
    std::string nume, prenume, marca, angajat, sectia;
    auto& q = dm.qSalarizare;
    // qSalarizare may stand on somebody else's line, so its name is used only when idpers matches.
    if (q.active() && !q.isEmpty() && q.hasField("idpers") && q.field("idpers").asLargeInt() == idpers) {
        nume = q.field("nume").asString();
        prenume = q.field("prenume").asString();
    }
    // This query runs even when the name is already known, since the number, the hiring date and
    // the section are taken only from it. The left join keeps an employee who has no section; an
    // inner join would lose his whole record.
    auto person = dm.db.execParams("select p.nume, p.prenume, p.marca, p.dataangajarii, s.denumire from " +
                                       dm.prefixSchema + "personal p left join " + dm.prefixSchema +
                                       "sectii s on s.id = p.idsectie where p.id = $1",
                                   {Value(idpers)});
    if (!person.empty()) {
        // The stored name is a fallback for the pair: if the pay line gave either part, both parts
        // stay as the pay line has them.
        if (nume.empty() && prenume.empty()) {
            nume = person.text(0, 0);
            prenume = person.text(0, 1);
        }
        marca = person.text(0, 2);
        // Expects the ten characters yyyy-mm-dd and cuts the year at 0, the month at 5 and the day
        // at 8. A null or a text of another length leaves the label blank.
        if (auto d = person.value(0, 3); d && d->size() == 10)
            angajat = rr::preview::dateText({std::stoi(d->substr(0, 4)), std::stoi(d->substr(5, 2)), std::stoi(d->substr(8, 2))});
        sectia = person.text(0, 4);
    }
    label("persoana").text = titlu + ":  " + nume + " " + prenume;
    label("marca").text = marca;
    label("dataangajarii").text = angajat;
    label("sectia").text = sectia;

    label("tip").text = columnText(row, "tip");
    label("zile_cm").text = columnText(row, "zile");
    label("cod").text = columnText(row, "cod");
    for (int k = 1; k <= 12; ++k) {
        const std::string n = std::to_string(k);
        const std::string l = columnText(row, "l" + n);
        // The row holds the month as a number in text form. An empty or non-numeric text becomes
        // 0, which the range check below turns into a blank label, so numeLuni is read only at 1
        // to 12.
        const int month = l.empty() ? 0 : std::atoi(l.c_str());
        label("l" + n).text = month >= 1 && month <= 12 ? dm.numeLuni[std::size_t(month)] : std::string();
        label("a" + n).text = columnText(row, "a" + n);
        label("zile" + n).text = columnText(row, "zile" + n);
        label("baza" + n).text = columnText(row, "baza" + n);
    }
    label("baza").text = columnText(row, "baza_calc");
    label("zile").text = columnText(row, "zi_bz_calc");
    // Rounded once and then reused, so the result of the division and the first factor of each
    // indemnity line show the same figure.
    const std::string medie = AverageText(columnText(row, "medie"));
    label("mediez").text = medie;
    const char* dayLabels[] = {"unitate", "bfunas", "acc_unitate", "acc_fond"};
    const char* sumLabels[] = {"suma_unitate", "suma_bfunas", "suma_accunitate", "suma_accfond"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        label("medie" + n).text = medie;
        label(dayLabels[i]).text = columnText(row, dayLabels[i]);
        // All four lines print the same percentage; the row has a single column for it.
        label("procent" + n).text = columnText(row, "procent");
        label(sumLabels[i]).text = columnText(row, sumLabels[i]);
    }

    const SignatureTexts s = SignatureBlockOf(dm, kSignatureWidth);
    label("certifica").text = s.certifica;
    label("QRLabel21").text = s.roles;
    label("QRLabel26").text = s.names;
    label("QRLabel29").text = s.dots;
}

} // namespace rr::attendance
