#include "lists/LeaveWorkbook.h"
#include "ground/StreetNames.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Value.h"
#include "preview/ClassicNumbers.h"
#include "statements/StatementLayouts.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace rr::lists {

using rr::data::Value;

namespace {

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool filled(const std::string& v) { return !v.empty() && v != "0"; }

// The columns of a row, from B (1) to AB (27).
constexpr lxw_col_t kFirstColumn = 1, kLastColumn = 27;

// Captions of row 10, columns B to AB.
const char* const kCaptions[] = {
    "Nr. crt.", "Nume si prenume", "CNP asigurat", "CNP copil*", "Serie si numar certificat",
    "Serie si numar certificat initial", "Tip certificat", "Cod indemnizatie", "Cod diagnostic", "Cod urgenta",
    "Cod boala infecto-contagioasa", "Nr. zile", "Data acordarii", "Data inceput", "Data sfarsit", "Nr. aviz",
    "Loc prescriere", "Cod indemnizatie FNUASS", "Procent", "Baza de calcul", "Zile baza de calcul",
    "Media zilnica", "Zile suportate angajator", "Suma suportata angajator", "Zile suportate FNUASS",
    "Suma suportata FNUASS", "Observatii"};

// The columns read, looked up once.
enum Col { kNumetot, kCnp, kCnpCopil, kSerie, kNumar, kInitial, kSeriei, kNumari, kCod, kCodDiagnostic, kCodUrgent,
           kCodContag, kNrZile, kDataAcord, kDela, kPanala, kNrAviz, kProcent, kBazaCalc, kZiBzCalc, kMedie, kZilecmu,
           kSumacmu, kZilecma, kSumacma, kColumns };
const char* const kColumnNames[kColumns] = {
    "numetot", "cnp", "cnp_copil", "serie", "numar", "initial", "seriei", "numari", "cod", "cod_diagnostic", "codurgent",
    "codcontag", "nrzile", "data_acord", "dela", "panala", "nr_aviz", "procent", "baza_calc", "zi_bz_calc", "medie",
    "zilecmu", "sumacmu", "zilecma", "sumacma"};

// The text of one row's column, "" for a null.
struct Row {
    const rr::data::Result& r;
    const int (&index)[kColumns];
    int i;
    std::string text(Col column) const
    {
        const int c = index[column];
        return c < 0 || r.isNull(i, c) ? std::string() : r.text(i, c);
    }
    bool isTrue(Col column) const
    {
        const std::string t = text(column);
        return t == "t" || t == "true";
    }
};

struct Writer {
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    std::string error;

    bool ok(lxw_error e)
    {
        if (e != LXW_NO_ERROR && error.empty()) error = lxw_strerror(e);
        return e == LXW_NO_ERROR;
    }
    void text(lxw_row_t r, lxw_col_t c, const std::string& v, lxw_format* f)
    {
        if (v.empty()) {
            if (f) ok(worksheet_write_blank(ws, r, c, f));
            return;
        }
        ok(worksheet_write_string(ws, r, c, v.c_str(), f));
    }
    void number(lxw_row_t r, lxw_col_t c, double v, lxw_format* f) { ok(worksheet_write_number(ws, r, c, v, f)); }
    // A number from the field's text; an empty field leaves the cell empty (whole: 0).
    void numberText(lxw_row_t r, lxw_col_t c, const std::string& v, lxw_format* f, bool zeroWhenEmpty)
    {
        if (v.empty()) {
            if (zeroWhenEmpty) number(r, c, 0, f);
            else text(r, c, {}, f);
            return;
        }
        number(r, c, std::strtod(v.c_str(), nullptr), f);
    }
    // A date "yyyy-mm-dd" shown dd/mm/yyyy; no date leaves the cell empty.
    void date(lxw_row_t r, lxw_col_t c, const std::string& v, lxw_format* dateFormat, lxw_format* empty)
    {
        int y = 0, m = 0, d = 0;
        if (v.size() >= 10 && std::sscanf(v.c_str(), "%d-%d-%d", &y, &m, &d) == 3 && y >= 1900) {
            lxw_datetime dt{y, m, d, 0, 0, 0};
            ok(worksheet_write_datetime(ws, r, c, &dt, dateFormat));
        } else {
            text(r, c, {}, empty);
        }
    }
};

std::string temporaryBeside(const std::filesystem::path& target)
{
    std::random_device rd;
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", unsigned(rd()));
    return (target.parent_path() / ("." + target.filename().string() + "." + tag + ".tmp")).string();
}

// The certificates of the month ($1 the year, $2 the month) as the workbook lists them: the
// person (numetot, cnp), the columns of concediimedicale the workbook shows (and id, initial,
// seriei, numari) and `procent`, the rate of the certificate by its own period as the sick-pay
// engine takes it (reguli_cm), by id.
std::string LeaveWorkbookSql(const std::string& p)
{
    return "select coalesce(pers.nume, '') || ' ' || coalesce(pers.prenume, '') as numetot, pers.cnp as cnp, cm.id,"
           " cm.cnp_copil, cm.serie, cm.numar, cm.initial, cm.seriei, cm.numari, cm.cod, cm.cod_diagnostic, cm.codurgent,"
           " cm.codcontag, cm.nrzile, cm.data_acord, cm.dela, cm.panala, cm.nr_aviz, cm.baza_calc, cm.zi_bz_calc, cm.medie,"
           " cm.zilecmu, cm.sumacmu, cm.zilecma, cm.sumacma, round(r.procent)::integer as procent from " + p +
           "concediimedicale as cm join " + p +
           "personal as pers on pers.id = cm.idpers left join lateral (select g.procent from " + p +
           "reguli_cm(cm.id, cm.idpers, lpad(trim(coalesce(cm.cod, '01')), 2, '0'), cm.cu80, cm.initial, cm.seriei,"
           " cm.numari, cm.dela, cm.panala, cm.spitalizare_pns) g) r on true"
           " where cm.anul = $1 and cm.luna = $2 order by cm.id";
}

} // namespace

std::string XlsxFileName(const std::string& chosen)
{
    if (chosen.size() >= 4 && chosen.compare(chosen.size() - 4, 4, "xlsx") == 0) return chosen;
    return chosen + ".xlsx";
}

std::string CompanyAddressText(const CompanyAddress& a)
{
    std::string s;
    s += rr::StreetWithPrefix("Str.", a.strada);
    if (filled(a.nr)) s += std::string(s.empty() ? "" : ",") + " Nr. " + a.nr;
    if (filled(a.bloc)) s += " bl." + a.bloc;
    if (filled(a.scara)) s += " sc." + a.scara;
    if (filled(a.etaj)) s += " et." + a.etaj;
    if (filled(a.apartament)) s += " ap." + a.apartament;
    if (!a.localitate.empty()) s += ", " + a.localitate;
    return s;
}

rr::data::Result ReadLeaveWorkbookRows(rr::data::Tdm& dm)
{
    // The rate of each certificate is the newest row of its code that its episode reaches. Left
    // to itself the server sorts the code table's few matching rows anew for every certificate,
    // which is half the cost of the read; without sorts it walks the table's unique index
    // (code, start, first day) backward instead and stops at the first row, the same row. The
    // cost the planner then gives the statement would have it compiled first: not for a
    // statement read once.
    rr::data::Transaction tx(dm.db);
    dm.db.exec("set local enable_sort = off; set local jit = off");
    rr::data::Result rows = dm.db.execParams(LeaveWorkbookSql(dm.prefixSchema), {Value(dm.anulCurent), Value(dm.lunaCurenta)});
    tx.commit();
    return rows;
}

LeaveWorkbookResult WriteLeaveWorkbook(rr::data::Tdm& dm, const std::string& path)
{
    LeaveWorkbookResult out;
    const rr::data::Result rows = ReadLeaveWorkbookRows(dm);
    out.certificates = rows.rows();

    const std::filesystem::path target(path);
    const std::string temporary = temporaryBeside(target);
    rr::preview::ClassicNumbers classic;
    Writer w;
    w.wb = workbook_new(temporary.c_str());
    if (!w.wb) {
        out.error = "Fisierul " + path + " nu poate fi scris.";
        return out;
    }
    w.ws = workbook_add_worksheet(w.wb, "Sheet1");

    lxw_format* bold = workbook_add_format(w.wb);
    format_set_bold(bold);
    lxw_format* title = workbook_add_format(w.wb);
    format_set_bold(title);
    format_set_font_size(title, 12);
    lxw_format* caption = workbook_add_format(w.wb);
    format_set_bold(caption);
    format_set_text_wrap(caption);
    format_set_align(caption, LXW_ALIGN_CENTER);
    format_set_align(caption, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(caption, LXW_BORDER_THIN);
    lxw_format* cell = workbook_add_format(w.wb);
    format_set_border(cell, LXW_BORDER_THIN);
    lxw_format* dateCell = workbook_add_format(w.wb);
    format_set_border(dateCell, LXW_BORDER_THIN);
    format_set_num_format(dateCell, "dd/mm/yyyy");
    lxw_format* wholeCell = workbook_add_format(w.wb);
    format_set_border(wholeCell, LXW_BORDER_THIN);
    format_set_num_format(wholeCell, "0");
    lxw_format* amountCell = workbook_add_format(w.wb);
    format_set_border(amountCell, LXW_BORDER_THIN);
    format_set_num_format(amountCell, "0.00");

    // The header: the company's identity, the title, the captions.
    auto company = [&](const char* f) {
        auto& c = dm.tMonitor;
        return c.active() && !c.isEmpty() && c.hasField(f) ? c.field(f).asString() : std::string();
    };
    const char* const labels[] = {"Denumire angajator:", "Adresa:", "Cod fiscal:", "Cont bancar:", "Telefon:", "E-mail:"};
    for (int i = 0; i < 6; ++i) w.text(lxw_row_t(1 + i), 1, labels[i], bold);
    w.text(1, 2, trimmed(rr::statements::CompanyTitleOf(dm)), nullptr);
    w.text(2, 2, CompanyAddressText({company("strada"), company("nr"), company("bloc"), company("scara"), company("etaj"),
                                     company("apartament"), company("localitate")}),
           nullptr);
    w.text(3, 2, trimmed(company("cui")), nullptr);
    w.text(4, 2, trimmed(company("c1")), nullptr);
    w.text(5, 2, trimmed(company("telefon")), nullptr);
    w.text(6, 2, trimmed(company("email")), nullptr);
    const std::size_t luna = std::size_t(dm.lunaCurenta);
    w.text(8, 1,
           std::string("Centralizator privind concediile medicale aferent lunii ") +
               (luna < dm.numeLuni.size() ? dm.numeLuni[luna] : std::string()),
           title);
    worksheet_set_row(w.ws, 9, 45, nullptr);
    for (lxw_col_t c = kFirstColumn; c <= kLastColumn; ++c) w.text(9, c, kCaptions[c - kFirstColumn], caption);
    worksheet_set_column(w.ws, 1, 1, 7, nullptr);
    worksheet_set_column(w.ws, 2, 2, 30, nullptr);
    worksheet_set_column(w.ws, 3, 6, 16, nullptr);
    worksheet_set_column(w.ws, 7, 27, 12, nullptr);

    // One row per certificate from row 11, bordered from B to AB.
    int index[kColumns];
    for (int k = 0; k < kColumns; ++k) index[k] = rows.columnIndex(kColumnNames[k]);
    lxw_row_t r = 10;
    for (int i = 0; i < rows.rows() && w.error.empty(); ++i, ++r) {
        const Row c{rows, index, i};
        const bool initial = c.text(kInitial).empty() || c.isTrue(kInitial);
        w.number(r, 1, double(i + 1), wholeCell);
        w.text(r, 2, c.text(kNumetot), cell);
        w.text(r, 3, c.text(kCnp), cell);
        w.text(r, 4, c.text(kCnpCopil), cell);
        w.text(r, 5, c.text(kSerie) + " " + c.text(kNumar), cell);
        w.text(r, 6, initial ? std::string() : c.text(kSeriei) + " " + c.text(kNumari), cell);
        w.text(r, 7, initial ? "initial" : "in continuare", cell);
        w.text(r, 8, c.text(kCod), cell);
        w.text(r, 9, c.text(kCodDiagnostic), cell);
        w.text(r, 10, c.text(kCodUrgent), cell);
        w.text(r, 11, c.text(kCodContag), cell);
        w.numberText(r, 12, c.text(kNrZile), wholeCell, false);
        w.date(r, 13, c.text(kDataAcord), dateCell, cell);
        w.date(r, 14, c.text(kDela), dateCell, cell);
        w.date(r, 15, c.text(kPanala), dateCell, cell);
        w.text(r, 16, c.text(kNrAviz), cell);
        w.text(r, 17, {}, cell);
        w.text(r, 18, {}, cell);
        w.numberText(r, 19, c.text(kProcent), wholeCell, true);
        w.numberText(r, 20, c.text(kBazaCalc), wholeCell, false);
        w.numberText(r, 21, c.text(kZiBzCalc), wholeCell, false);
        w.numberText(r, 22, c.text(kMedie), amountCell, false);
        w.numberText(r, 23, c.text(kZilecmu), wholeCell, true);
        w.numberText(r, 24, c.text(kSumacmu), wholeCell, true);
        w.numberText(r, 25, c.text(kZilecma), wholeCell, true);
        w.numberText(r, 26, c.text(kSumacma), wholeCell, true);
        w.text(r, 27, {}, cell);
    }

    // The notes and the signatures: from row 12 + n (Excel's numbering).
    const lxw_row_t f = lxw_row_t(11 + out.certificates);
    auto styled = [&](const char* font, double size, uint8_t align, bool boldText) {
        lxw_format* x = workbook_add_format(w.wb);
        format_set_font_name(x, font);
        format_set_font_size(x, size);
        format_set_text_wrap(x);
        if (align != LXW_ALIGN_NONE) format_set_align(x, align);
        if (boldText) format_set_bold(x);
        return x;
    };
    lxw_format* note = styled("Arial", 8, LXW_ALIGN_NONE, false);
    lxw_format* warning = styled("Arial", 8, LXW_ALIGN_CENTER, false);
    format_set_font_color(warning, 0xFF0000);
    format_set_underline(warning, LXW_UNDERLINE_SINGLE);
    lxw_format* pledge = styled("Calibri", 11, LXW_ALIGN_NONE, true);
    lxw_format* sign = styled("Calibri", 11, LXW_ALIGN_CENTER, false);
    auto merged = [&](lxw_row_t row, lxw_col_t first, lxw_col_t last, const std::string& text, lxw_format* fmt) {
        w.ok(worksheet_merge_range(w.ws, row, first, row, last, text.c_str(), fmt));
    };
    merged(f, 1, 4, "*Se înscrie CNP copil pentru certificatele de concediu medical care au", note);
    merged(f + 1, 1, 4, "!ATENTIE! Centralizatorul se face pe fiecare luna în parte si nu pe perioada !ATENTIE! ", warning);
    merged(f + 3, 1, 5, "Ne asumam raspunderea pentru realitatea datelor prezentate mai sus. ", pledge);
    merged(f + 5, 1, 2, "Director / Administrator", sign);
    merged(f + 5, 4, 5, "Director Economic", sign);
    merged(f + 7, 1, 2, company("directorgeneral"), sign);
    merged(f + 7, 4, 5, company("contabilsef"), sign);

    const lxw_error closed = workbook_close(w.wb);
    w.ok(closed);
    std::error_code ec;
    if (!w.error.empty()) {
        std::filesystem::remove(temporary, ec);
        out.error = "Fisierul " + path + " nu a putut fi scris: " + w.error;
        return out;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        out.error = "Fisierul " + path + " nu poate fi inlocuit!\n\rPosibil sa fie deschis de alt program";
    }
    return out;
}

} // namespace rr::lists
