/*
 * Builds the printed health-insurance annexes from a computed HealthRun: three list reports (2a,
 * 2b, 2c) and the two sick-leave annexes. ReadHealthPrintHead gathers the period, employer, seat
 * house and signatory once, and the constructors share that head. Each constructor lays out its
 * bands at fixed positions, and the list reports end by calling fill, which copies the run's rows
 * into a dataset the report owns. The handlers set as beforePrint run later, at print time, so
 * they work on captured copies or on the report's own dataset, not on the constructor's
 * references. Sick-leave annex 1 has no row dataset; its whole page is one title band.
 */
#include "declarations/insurance/HealthAnnexes.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "preview/ReportTexts.h"

#include <algorithm>
#include <cstdio>

namespace rr::declarations::insurance {

using rr::data::FieldDef;
using rr::data::FieldType;
using rr::data::Value;
using rr::preview::Band;
using rr::preview::Column;
using rr::preview::Columns;
using rr::preview::Element;
using rr::preview::FontSpec;
using rr::preview::Format;
using rr::preview::Rect;

namespace {

const FontSpec kFont{"Arial", 8};
const FontSpec kSmall{"Arial", 6};

// A value as printed: dates as dd.mm.yyyy, the rest as the files write it.
std::string Shown(const Value& v)
{
    // Null is answered first, as an empty text, which textOf also gives for an absent column;
    // callers therefore need only one test for "nothing to print".
    if (v.isNull()) return {};
    if (const auto* d = std::get_if<rr::data::Date>(&v.storage())) {
        char buf[16];
        // Day and month are padded to two digits and the year to four: 5 March 2024 gives
        // "05.03.2024", ten characters that fit the buffer with their terminator.
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d->day, d->month, d->year);
        return buf;
    }
    return DeclarationValueText(v);
}

// Reads a column as printed text without ever adding it to the row, as operator[] would. The key
// is looked up exactly as given, so callers must pass the lower-case name under which a Row keeps
// its columns.
std::string textOf(const Row& r, const char* c)
{
    const auto it = r.find(c);
    return it == r.end() ? std::string() : Shown(it->second);
}

// A missing, null or blank house number counts as 0, the same value that fill takes as "no
// filter". The empty test has to come first because std::stoll throws on an empty text.
long long houseOf(const Row& r, const char* c)
{
    const std::string t = textOf(r, c);
    return t.empty() ? 0 : std::stoll(t);
}

// The company's head columns of the run: the first row of annex 2c.
const Row& headRow(const HealthRun& run)
{
    // The empty row is static so that the returned reference stays valid when annex 2c has no
    // rows; every column read from it then prints as blank. Otherwise the reference points into
    // the run, and is good only as long as the run is.
    static const Row none;
    return run.figures.a3c.empty() ? none : run.figures.a3c.front();
}

// The slashes are written even when a part is missing, so an empty head row prints "//".
std::string registerOf(const Row& r) { return textOf(r, "rj") + "/" + textOf(r, "rn") + "/" + textOf(r, "ra"); }

// An amount as "### ### ### ##0.00".
std::string Grouped(const rr::Decimal& d)
{
    // Works on the text with two decimals, so the digits are never passed through a floating
    // value. For -1234567.5 the text is "-1234567.50"; the sign is taken off, the whole part
    // becomes "1 234 567", and sign and ".50" are put back to give "-1 234 567.50".
    std::string t = d.toString(2);
    const bool negative = !t.empty() && t[0] == '-';
    // The sign must go before the grouping, or it would be counted as a digit: "-123" would become
    // "- 123".
    if (negative) t.erase(0, 1);
    const std::size_t point = t.find('.');
    std::string whole = t.substr(0, point), out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A space goes in wherever the number of digits still to come is a multiple of three. With
        // "1234567" that is before index 1 (six left) and index 4 (three left); i > 0 keeps a
        // number such as "123456" from starting with a space.
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ' ';
        out += whole[i];
    }
    return (negative ? "-" : "") + out + (point == std::string::npos ? std::string() : t.substr(point));
}

// "X" in a box, printed only when `on`.
void Mark(Band& b, const char* name, Rect r, bool on)
{
    b.box(r);
    // The label is created in both cases and only hidden when off, so the band holds an element of
    // this name whichever box is marked.
    b.label(name, r, "X").withFont(kFont).bold().center().hidden(!on);
}

} // namespace

// Two spaces separate the names. With both names empty the result is still those two spaces, not
// an empty text.
std::string RepresentativeLine(const std::string& nume, const std::string& prenume) { return nume + "  " + prenume; }

// Compares the printed text, so the column may hold the 1 as a number or as a text. An absent or
// null value makes the run an initial declaration, and the same answer drives the marks on both
// sick-leave annexes.
bool IsCorrectiveRun(const HealthRun& run) { return textOf(run.figures.cm1, "tipd") == "1"; }

// Collects what the annexes print in common, so that the report constructors run no queries of
// their own. A company or seat house that is not found leaves its texts blank instead of stopping
// the print.
HealthPrintHead ReadHealthPrintHead(rr::data::Tdm& dm, const HealthRun& run)
{
    HealthPrintHead h;
    h.luna = run.luna;
    h.anul = run.anul;
    // The coalesce calls matter to the std::stoi calls below: a null prefix or suffix arrives as
    // "0", where an empty text would throw. The company id is a bound parameter.
    const rr::data::Result co = dm.db.execParams(
        "select coalesce(prefix, 0), numefirma, coalesce(sufix, 0), cui from public.scheme_salarii where id = $1", {dm.idFirma});
    if (!co.empty()) {
        h.employer = rr::preview::CompanyTitle(std::stoi(co.text(0, 0)), co.text(0, 1), std::stoi(co.text(0, 2)));
        h.cui = co.text(0, 3);
    }
    // The schema prefix is joined into the statement because a table name cannot be a bound
    // parameter. If several houses are flagged as seat, the first by name is taken, then by id, so
    // the choice does not change from one print to the next.
    const rr::data::Result seat =
        dm.db.exec("select denumire from " + dm.prefixSchema + "casesanatate where sediu order by denumire, id limit 1");
    if (!seat.empty()) h.houseName = seat.text(0, 0);
    h.signatory = ReadSignatory(dm);
    return h;
}

// The report owns its dataset through rows_, while setDataset receives only the raw pointer; rows_
// must therefore be built first and kept for as long as the report prints. The field definitions
// passed in decide which columns fill takes over.
HealthListReport::HealthListReport(std::string name, std::string dataset, std::vector<FieldDef> defs)
    : Report(std::move(name)), rows_(std::make_unique<rr::data::MemoryDataset>(std::move(dataset), std::move(defs)))
{
    setDataset(rows_.get());
    showsWithoutRows = true;   // headings and totals even without a row
}

// Defaulted here, where the dataset's type is complete, since the owning pointer needs the full
// type to delete it.
HealthListReport::~HealthListReport() = default;

// Loads the dataset from the run's rows, matching each field to the row column of the same name.
// House 0 takes all rows. With house 7, only rows whose idcasaasigurari is 7 are kept, and a row
// without that column reads as 0 and is left out. Derived constructors call this last, after the
// layout is done.
void HealthListReport::fill(const std::vector<Row>& rows, long long house)
{
    rows_->open();
    for (const Row& r : rows) {
        if (house != 0 && houseOf(r, "idcasaasigurari") != house) continue;
        rows_->append();
        for (int i = 0; i < rows_->fieldCount(); ++i) {
            rr::data::Field f = rows_->field(i);
            // Field names are used as row keys, so they have to be declared in lower case, like
            // the keys; a name that differs leaves its field unset in each row without any error.
            const std::string v = textOf(r, f.name().c_str());
            // Values go in as their printed texts, also for Numeric fields, and a blank text
            // leaves the field unset instead of handing a numeric field an empty string.
            if (!v.empty()) f.setValue(Value(v));
        }
        rows_->post();
    }
    // Appending leaves the dataset on its last row; this puts it back at the start for the print.
    rows_->first();
}

// ---------------------------------------------------------------- 2a

namespace {

// Three captioned lines, 5 apart, starting at y. The captions are parameters because their wording
// and spacing differ slightly between annexes. The label names are fixed: the callers' beforePrint
// handlers look up "den" in the band, so a rename here has to be made there too.
void EmployerLines(Band& t, const HealthPrintHead& head, const Row& reg, const char* cuiCaption, const char* registerCaption,
                   double y)
{
    t.label("QRLabel1", {0, y, 40, 5}, "DENUMIRE ANGAJATOR").withFont(kFont).bold();
    t.label("den", {40, y, 150, 5}, head.employer).withFont(kFont);
    t.label("QRLabel2", {0, y + 5, 88, 5}, cuiCaption).withFont(kFont).bold();
    t.label("cui", {88, y + 5, 60, 5}, head.cui).withFont(kFont);
    t.label("QRLabel3", {0, y + 10, 88, 5}, registerCaption).withFont(kFont).bold();
    t.label("regcom", {88, y + 10, 60, 5}, registerOf(reg)).withFont(kFont);
}

} // namespace

// Annex 2a, the insured persons of one house, or of all houses when house is 0. The house filters
// only the rows: the register number and the representative come from the first row of annex 2c
// whichever house is asked for.
Tqa3a::Tqa3a(const HealthRun& run, long long house, const HealthPrintHead& head)
    : HealthListReport("qa3a", "ta3a",
                       {{"cnp", FieldType::Text}, {"nume", FieldType::Text}, {"prenume", FieldType::Text},
                        {"cat", FieldType::Text}, {"sdl", FieldType::Numeric}, {"svl", FieldType::Numeric},
                        {"ang", FieldType::Text}, {"pl", FieldType::Text}, {"idcasaasigurari", FieldType::Numeric}})
{
    // The paper must be set before usableWidth is read, because all the positions below are
    // computed from that width.
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Landscape);
    const double w = page().usableWidth();
    const Row& reg = headRow(run);
    // The eight widths add up to 278 (34 + 55 + 55 + 26 + 30 + 30 + 24 + 24), the figure used to
    // centre the table. Changing a width means changing the 278 as well, or the table moves off
    // centre.
    const Columns cols({{"CNP", "cnp", 34}, {"Nume", "nume", 55}, {"Prenume", "prenume", 55},
                        {"Categoria de asigurat", "cat", 26, rr::preview::Align::Center},
                        {"Suma datorata", "sdl", 30, rr::preview::Align::Right, Format::integer()},
                        {"Suma totala virata", "svl", 30, rr::preview::Align::Right, Format::integer()},
                        {"Data angajarii", "ang", 24, rr::preview::Align::Center},
                        {"Data plecarii", "pl", 24, rr::preview::Align::Center}},
                       (w - 278) / 2 + 0.5);

    Band& t = title(58);
    t.name = "TitleBand1";
    EmployerLines(t, head, reg, "COD FISCAL(CUI)/CNP Angajator (Persoana fizica)", "Nr.inregistrare  in Registrul  Comertului ", 0);
    t.label("QRLabel4", {w - 60, 0, 60, 5}, "Anexa Nr.2a) ").withFont(kFont).bold().right();
    t.label("QRLabel5", {w - 60, 5, 60, 5}, "la normele metodologice").withFont(kFont).right();
    t.label("QRLabel6", {0, 19, w, 6}, "LISTA*").withFont(kFont).size(12).bold().center();
    t.label("QRLabel7", {0, 25, w, 5},
            "Nominala cuprinzand persoanele  asigurate  pentru care se plateste contributia  de asigurari sociale de sanatate")
        .withFont(kFont)
        .center();
    t.label("QRLabel8", {w / 2 - 40, 31, 12, 5}, "Luna").withFont(kFont).bold();
    t.label("luna", {w / 2 - 28, 31, 12, 5}, std::to_string(head.luna)).withFont(kFont);
    t.label("QRLabel9", {w / 2 + 2, 31, 12, 5}, "Anul").withFont(kFont).bold();
    t.label("anul", {w / 2 + 14, 31, 15, 5}, std::to_string(head.anul)).withFont(kFont);
    cols.titles(t, 40, 12, kSmall);
    // The employer's name is captured by value, because the handler runs at print time, when the
    // head passed to this constructor may no longer exist.
    t.beforePrint = [e = head.employer](Band& b, rr::preview::Context&, bool&) { b.find("den")->text = e; };

    Band& d = detail(5);
    cols.cells(d, 0, 5, kFont);

    // The totals are registered under the names that the summary's aggregates ask for, so each
    // pair of names has to stay the same.
    sum("sdl", "sdl");
    sum("svl", "svl");
    Band& s = summary(22);
    // The total cells take their place from the columns themselves, so they stay under "cnp",
    // "sdl" and "svl" when widths or the order of the columns change.
    s.label("QRLabel10", cols.rectOf("cnp", 0, 5), "TOTAL").withFont(kFont).bold().framed();
    s.aggregate("sdl", cols.rectOf("sdl", 0, 5), Format::integer()).withFont(kFont).bold().right().framed();
    s.aggregate("svl", cols.rectOf("svl", 0, 5), Format::integer()).withFont(kFont).bold().right().framed();
    s.label("QRLabel11", {10, 10, 50, 5}, "REPREZENTANT  LEGAL,").withFont(kFont).bold();
    s.label("rep", {10, 15, 120, 5}, "").withFont(kFont);
    // The representative's line is built now, while the head row is still at hand, and only the
    // finished text is kept for the print. In this annex the name comes from the run's nrep and
    // prep columns, not from the signatory in the head.
    s.beforePrint = [r = RepresentativeLine(textOf(reg, "nrep"), textOf(reg, "prep"))](Band& b, rr::preview::Context&, bool&) {
        b.find("rep")->text = r;
    };

    Band& f = pageFooter(12);
    f.label("QRLabel12", {0, 1, w, 4},
            "*Se va depune  lunar la casele de asigurari de sanatate , in termen de 25 de zile de la expirarea  perioadei pentru "
            "care se datoreaza contributiile")
        .withFont(kSmall);
    f.label("QRLabel13", {0, 6, w, 4},
            "**Se va mentiona  categoria  de asigurat(S-salariat , CIC-concediu ingrijire copil)")
        .withFont(kSmall);
    fill(run.figures.a3a, house);
}

// ---------------------------------------------------------------- 2b

Tqa3b::Tqa3b(const HealthRun& run, long long house, const HealthPrintHead& head)
    : HealthListReport("qa3b", "ta3b",
                       {{"cnp", FieldType::Text}, {"cnpc", FieldType::Text}, {"numec", FieldType::Text},
                        {"prenumec", FieldType::Text}, {"tipc", FieldType::Text}, {"idcasaasigurari", FieldType::Numeric}})
{
    const double w = page().usableWidth();
    const Row& reg = headRow(run);
    // Half of what the page leaves beside the table's 180 (36 + 36 + 45 + 45 + 18). The two
    // heading rows below start from the same x, so they stay aligned with the cells.
    const double x = (w - 180) / 2;
    const Columns cols({{"CNP angajat", "cnp", 36}, {"CNP", "cnpc", 36}, {"Nume", "numec", 45}, {"Prenume", "prenumec", 45},
                        {"Tip**", "tipc", 18, rr::preview::Align::Center}},
                       x);

    Band& t = title(64);
    t.name = "TitleBand1";
    t.label("QRLabel4", {w - 70, 0, 70, 5}, "Anexa Nr.2b) la normele metodologice").withFont(kFont).bold().right();
    EmployerLines(t, head, reg, "COD FISCAL (CUI)/CNP Angajator (Persoana fizica)", "Nr.inregistrare in Registrul Comertului ", 6);
    t.label("QRLabel6", {0, 23, w, 6}, "LISTA*").withFont(kFont).size(12).bold().center();
    t.label("QRLabel7", {0, 29, w, 9},
            "Nominala cuprinzand  persoanele aflate  in inregistrarea asiguratilor pentru care se plateste  contributia  de "
            "asigurari sociale de sanatate")
        .withFont(kFont)
        .center()
        .wrapped();
    t.label("QRLabel8", {w / 2 - 40, 39, 12, 5}, "Luna").withFont(kFont).bold();
    t.label("luna", {w / 2 - 28, 39, 12, 5}, std::to_string(head.luna)).withFont(kFont);
    t.label("QRLabel9", {w / 2 + 2, 39, 12, 5}, "Anul").withFont(kFont).bold();
    t.label("anul", {w / 2 + 14, 39, 15, 5}, std::to_string(head.anul)).withFont(kFont);
    // "CNP angajat" over both rows, "Persoane co-asigurate" over the four columns of the dependant
    t.label("h_cnp", {x, 48, 36, 14}, "CNP angajat").withFont(kSmall).bold().center().framed();
    t.label("h_coasig", {x + 36, 48, 144, 7}, "Persoane co-asigurate").withFont(kSmall).bold().center().framed();
    // The second heading row repeats the last four columns with the same widths and starts 36
    // further right, past the employee column. A width changed in cols has to be changed here and
    // in the two cells above.
    const Columns lower({{"CNP", "cnpc", 36}, {"Nume", "numec", 45}, {"Prenume", "prenumec", 45},
                         {"Tip**", "tipc", 18, rr::preview::Align::Center}},
                        x + 36);
    lower.titles(t, 55, 7, kSmall);
    // This handler needs the report itself, since it looks at the row count at print time, after
    // fill has run. With no co-insured persons the row band is hidden, and the headings and the
    // footer still print.
    t.beforePrint = [this, e = head.employer](Band& b, rr::preview::Context&, bool&) {
        b.find("den")->text = e;
        detailBand()->visible = rows_->recordCount() > 0;
    };

    Band& d = detail(5);
    cols.cells(d, 0, 5, kFont);

    Band& f = pageFooter(24);
    f.label("QRLabel12", {0, 1, w, 4},
            "*Se va depune lunar la casele de asigurari de sanatate , in termen de 15 de zile de la expirarea perioadei  pentru "
            "care se datoreaza  contributiile")
        .withFont(kSmall);
    f.label("QRLabel13", {0, 6, w, 4}, "**Se va mentiona tipul de co-asigurat (sot/sotie -S , parinti-P)").withFont(kSmall);
    f.label("QRLabel14", {10, 12, 50, 5}, "REPREZENTANT LEGAL,").withFont(kFont).bold();
    f.label("rep", {10, 17, 120, 5}, "").withFont(kFont);
    // The signatory is optional: without one the line is left blank. It is copied into the
    // handler, so the head need not outlive the constructor. Unlike in 2a and 2c, the line stands
    // in the page footer and not in a summary.
    f.beforePrint = [s = head.signatory](Band& b, rr::preview::Context&, bool&) {
        b.find("rep")->text = s ? RepresentativeLine(s->nume, s->prenume) : std::string();
    };
    fill(run.figures.a3b, house);
}

// ---------------------------------------------------------------- 2c

Tqa3c::Tqa3c(const HealthRun& run, const HealthPrintHead& head)
    : HealthListReport("qa3c", "ta3c",
                       {{"cas_asig", FieldType::Text}, {"sdla", FieldType::Numeric}, {"svta", FieldType::Numeric},
                        {"sdl_asig", FieldType::Numeric}, {"svt_asig", FieldType::Numeric}})
{
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Landscape);
    const double w = page().usableWidth();
    const Row& reg = headRow(run);
    // The table is 220 wide: 60 for the house and four amounts of 40. The group cells of 80
    // further down each span two of those amounts.
    const double x = (w - 220) / 2;
    const Columns cols({{"Casa de asigurari de sanatate **", "cas_asig", 60},
                        {"Suma datorata", "sdla", 40, rr::preview::Align::Right, Format::integer()},
                        {"Suma totala virata", "svta", 40, rr::preview::Align::Right, Format::integer()},
                        {"Suma datorata", "sdl_asig", 40, rr::preview::Align::Right, Format::integer()},
                        {"Suma totala virata", "svt_asig", 40, rr::preview::Align::Right, Format::integer()}},
                       x);

    Band& t = title(62);
    t.name = "TitleBand1";
    t.label("QRLabel4", {w - 70, 0, 70, 5}, "Anexa Nr.2c) la normele metodologice").withFont(kFont).bold().right();
    EmployerLines(t, head, reg, "COD FISCAL(CUI)/CNP Angajator (Persoana fizica)", "Nr.inregistrare in Registrul Comertului ", 6);
    t.label("QRLabel6", {0, 23, w, 6}, "CENTRALIZATOR*").withFont(kFont).size(12).bold().center();
    t.label("QRLabel7", {0, 29, w, 5}, "referitor la obligatiile de plata ale angajatorului la FNUASS").withFont(kFont).center();
    t.label("QRLabel8", {w / 2 - 40, 35, 12, 5}, "luna").withFont(kFont).bold();
    t.label("luna", {w / 2 - 28, 35, 12, 5}, std::to_string(head.luna)).withFont(kFont);
    t.label("QRLabel9", {w / 2 + 2, 35, 12, 5}, "anul").withFont(kFont).bold();
    t.label("anul", {w / 2 + 14, 35, 15, 5}, std::to_string(head.anul)).withFont(kFont);
    t.label("h_casa", {x, 44, 60, 16}, "Casa de asigurari de sanatate **").withFont(kSmall).bold().center().framed().wrapped();
    t.label("h_ang", {x + 60, 44, 80, 8}, "Contributie angajator").withFont(kSmall).bold().center().framed();
    t.label("h_asig", {x + 140, 44, 80, 8}, "Contributie asigurati").withFont(kSmall).bold().center().framed();
    // The second heading row begins after the 60-wide house column. It is 8 high at y 52, so it
    // ends at 60, level with the house cell that runs from 44 for 16.
    const Columns lower({{"Suma datorata", "sdla", 40}, {"Suma totala virata", "svta", 40}, {"Suma datorata", "sdl_asig", 40},
                         {"Suma totala virata", "svt_asig", 40}},
                        x + 60);
    lower.titles(t, 52, 8, kSmall);
    t.beforePrint = [e = head.employer](Band& b, rr::preview::Context&, bool&) { b.find("den")->text = e; };

    Band& d = detail(5);
    cols.cells(d, 0, 5, kFont);

    // These four names are the dataset fields, the names of the sums and the names the summary's
    // aggregates use. A column added here must be added to the list below too, and to the fields
    // and columns above.
    for (const char* c : {"sdla", "svta", "sdl_asig", "svt_asig"}) sum(c, c);
    Band& s = summary(34);
    s.label("QRLabel10", cols.rectOf("cas_asig", 0, 5), "TOTAL").withFont(kFont).bold().framed();
    for (const char* c : {"sdla", "svta", "sdl_asig", "svt_asig"})
        s.aggregate(c, cols.rectOf(c, 0, 5), Format::integer()).withFont(kFont).bold().right().framed();
    s.label("QRLabel11", {10, 9, 50, 5}, "REPREZENTANT  LEGAL,").withFont(kFont).bold();
    s.label("rep", {10, 14, 120, 5}, "").withFont(kFont);
    s.label("QRLabel12", {0, 22, w, 4},
            "*) Se depune lunar la casele de asigurari de sanatate, in termen de 25 de zile de  la expirarea perioadei pentru care "
            "se datoreaza contributii.")
        .withFont(kSmall);
    s.label("QRLabel13", {0, 27, w, 4},
            "**) Se vor inscrie toate casele de asigurari de sanatate alese in mod liber de salariati.")
        .withFont(kSmall);
    // As in 2a, the representative comes from the first row of the run's annex 2c, and its text is
    // fixed before printing starts.
    s.beforePrint = [r = RepresentativeLine(textOf(reg, "nrep"), textOf(reg, "prep"))](Band& b, rr::preview::Context&, bool&) {
        b.find("rep")->text = r;
    };
    // House 0 turns the filter off. This dataset does not even carry the house number, so the list
    // always covers all the houses of the run.
    fill(run.figures.a3c, 0);
}

// ---------------------------------------------------------------- sick-leave annex 1

namespace {

// "Nr.", "din ziua", "luna", "anul" left blank for the house, and the two marks.
void DeclarationHead(Band& t, double w, double y, bool corrective, const char* nrCaption)
{
    t.label("QRLabelNr", {0, y, 150, 5}, nrCaption).withFont(kFont);
    t.label("QRLabelDecl", {w - 95, y, 40, 5}, "DECLARATIE initiala").withFont(kFont).bold();
    Mark(t, "bifinit", {w - 55, y, 5, 5}, !corrective);
    t.label("QRLabelRect", {w - 47, y, 25, 5}, "rectificativa").withFont(kFont).bold();
    Mark(t, "bifrec", {w - 22, y, 5, 5}, corrective);
}

} // namespace

// Sick-leave annex 1, a form of a single page filled from the one row cm1. The amount to recover
// is given by the caller and is not read from the run. Missing columns print as blanks, so an
// incomplete row still gives the full form.
Tqcma1::Tqcma1(const HealthRun& run, const HealthPrintHead& head, long long amountToRecover) : Report("qcma1")
{
    // There is no dataset behind this report, so without this flag there would be no row to make
    // it print; all the content is in the title band.
    showsWithoutRows = true;
    page().setPaper(rr::preview::PaperSize::A4, rr::preview::Orientation::Landscape).setMargins(10, 8, 10, 8);
    const double w = page().usableWidth();
    const Row& m = run.figures.cm1;
    // Refers to the run's row, so it is for use inside this constructor only; the print-time
    // handler at the end takes its own copy of the one value it needs.
    auto v = [&m](const char* c) { return textOf(m, c); };
    const bool corrective = IsCorrectiveRun(run);
    const double lh = 4.2;

    // The layout runs down with y, each block moving it on. As written, the last line starts at
    // 161.8 and ends at 166, so about 26 of the band's 192 remain for added lines.
    Band& t = title(192);
    t.name = "TitleBand1";
    double y = 0;
    t.label("QRLabel1", {0, y, 50, lh}, "Casa de Asigurari de Sanatate").withFont(kFont).bold();
    t.label("casa", {50, y, 120, lh}, head.houseName).withFont(kFont);
    t.label("QRLabel3", {w - 40, y, 40, lh}, "Anexa nr.1").withFont(kFont).bold().right();
    y += lh;
    DeclarationHead(t, w, y, corrective, "Nr.                  din ziua                   luna                 anul");
    y += 6;
    t.label("QRLabel4", {0, y, w, lh},
            "Privind evidenta obligatiilor  de plata catre bugetul Fondului National Unic de Asigurari Sociale de Sanatate")
        .withFont(kFont).bold().center();
    y += lh;
    t.label("QRLabel5", {w / 2 - 60, y, 70, lh}, "pentru concedii si indemnizatii pentru luna").withFont(kFont);
    t.label("lunad", {w / 2 + 10, y, 10, lh}, std::to_string(head.luna)).withFont(kFont).bold();
    t.label("QRLabel6", {w / 2 + 20, y, 10, lh}, "anul").withFont(kFont);
    t.label("anuld", {w / 2 + 30, y, 15, lh}, std::to_string(head.anul)).withFont(kFont).bold();
    y += lh;
    t.label("QRLabel7", {0, y, 95, lh}, "Data stabilita pentru lichidarea drepturilor salariale    zi").withFont(kFont);
    // The three parts of the date are created empty and filled by beforePrint, which finds them by
    // the names "zi", "luna" and "an".
    t.label("zi", {95, y, 8, lh}, "").withFont(kFont).bold();
    t.label("QRLabel8", {104, y, 10, lh}, "luna").withFont(kFont);
    t.label("luna", {114, y, 8, lh}, "").withFont(kFont).bold();
    t.label("QRLabel9", {123, y, 10, lh}, "anul").withFont(kFont);
    t.label("an", {133, y, 12, lh}, "").withFont(kFont).bold();
    y += lh + 1;

    struct Line {
        const char* name;
        std::string caption, value;
    };
    // The total of the five groups' amounts from the fund, worked out at once by calling the
    // lambda in place. Blank groups are skipped because std::stoll would throw on them: "100", "",
    // "50", "", "" gives "150", and five blanks give "0".
    const std::string cuantum = [&] {
        long long total = 0;
        for (const char* c : {"fn_g1", "fn_g2", "fn_g3", "fn_g4", "fn_g5"})
            if (!v(c).empty()) total += std::stoll(v(c));
        return std::to_string(total);
    }();
    const std::string underscores(40, '_');
    const Line employer[] = {
        {"DEN_ANG", "A.Denumire  angajator ", v("den_ang")},
        {"CUI", "B. CUI  (cod fiscal) ", v("cui")},
        {"REG_COM", "C.Nr. Inreg.Reg.Comertului", v("reg_com")},
        {"NR_ANGAJ", "D.  Nr.Angajati", v("nr_angaj")},
        {"TOT_SAL_BR", "E. Total fond salarii brute realizate", v("tot_sal_br")},
        {"TOT_CONTRI", "F. Total contributii datorate  pentru concedii  si indemnizatii _____", v("tot_contri")},
        {"faambp", "G. Total indemnizarii suportate din FAAMBP", v("faambp")},
        {"c_faambp", "H. Total contributie pentru conc. si indemn. din FAMBP ________", v("c_faambp")},
        {"fond_contr", "I. Total contributii dataorate F.U.N.A.S.S. pentru concedii si indemnizatii " + underscores,
         v("fond_contr")},
        {"cuantum", "Total cuantum prestatii de suportat din bugetul F.U.N.A.S.S. pentru concedii si indemnizatii " + underscores,
         cuantum},
    };
    for (const Line& l : employer) {
        t.label(std::string("c_") + l.name, {0, y, 200, lh}, l.caption).withFont(kFont);
        t.label(l.name, {200, y, w - 200, lh}, l.value).withFont(kFont).bold();
        y += lh;
    }
    y += 1;

    // the five groups
    const double cw[] = {77, 25, 30, 30, 35, 35, 45};
    const char* heads[] = {"",
                           "Nr. Cazuri",
                           "Total zile prestatii",
                           "Total zile suportate de angajator",
                           "Suma suportata de angajator",
                           "Total zile pres. din F.N.U.A.S.S.",
                           "Suma din F.N.U.A.S.S. pentru conc. si indemn."};
    double x = 0;
    for (int c = 0; c < 7; ++c) {
        t.label("th" + std::to_string(c), {x, y, cw[c], 8}, heads[c]).withFont(kSmall).bold().center().framed().wrapped();
        x += cw[c];
    }
    y += 8;
    const char* groups[] = {"J1.  Indemnizatii  pentru incapacitate  temporara de munca", "J2.Prevenire imbolnavire",
                            "J3.  Sarcina si lauzie", "J4.  Ingrijire  copil bolnav", "J5. Indemnizatii  de risc maternal"};
    // The column names are built from the group number, so group 3 reads caz_g3, zi_pre_g3,
    // zi_fn_g3 and fn_g3. Only group 1 takes the employer's days and amount, from tot_zi_pre and
    // tot_sum; the other four print "0" in those two cells.
    for (int g = 1; g <= 5; ++g) {
        const std::string n = std::to_string(g);
        const std::string cells[] = {groups[g - 1],
                                     v(("caz_g" + n).c_str()),
                                     v(("zi_pre_g" + n).c_str()),
                                     g == 1 ? v("tot_zi_pre") : std::string("0"),
                                     g == 1 ? v("tot_sum") : std::string("0"),
                                     v(("zi_fn_g" + n).c_str()),
                                     v(("fn_g" + n).c_str())};
        const std::string names[] = {"J" + n, "CAZ_G" + n, "ZI_PRE_G" + n, "angz" + n, "angs" + n, "ZI_FN_G" + n, "FN_G" + n};
        x = 0;
        for (int c = 0; c < 7; ++c) {
            Element& e = t.label(names[c], {x, y, cw[c], lh}, cells[c]).withFont(c == 0 ? kSmall : kFont).framed();
            // The first cell is the group's caption and stays on the left; the six figures are set
            // to the right.
            if (c > 0) e.right();
            x += cw[c];
        }
        y += lh;
    }
    y += 1;
    // Only the first of these lines comes from the caller's argument; the other three are read
    // from the run's row.
    const Line totals[] = {
        {"QRLabel66", "K. Total suma de recuperat de la F.N.U.A.S.S. pentru  concedii din luna/lunile anterioare " + underscores,
         std::to_string(amountToRecover)},
        {"compensat", "L. Total  suma recuperata de angajator din contributia lunii curente " + underscores, v("compensat")},
        {"TOT_VIRAT", "M. Total suma de virat la F.U.N.A.S.S. pentru concedii si indemnizatii  " + underscores, v("tot_virat")},
        {"TOT_RECUP", "N. Total suma de recuperat de la F.U.N.A.S.S. pentru concedii si indemnizatii  " + underscores,
         v("tot_recup")},
    };
    for (const Line& l : totals) {
        t.label(std::string("c_") + l.name, {0, y, 200, lh}, l.caption).withFont(kFont);
        t.label(l.name, {200, y, w - 200, lh}, l.value).withFont(kFont).bold();
        y += lh;
    }
    y += 1;
    t.label("QRLabelO", {0, y, 40, lh}, "O. Adresa angajator").withFont(kFont).bold();
    y += lh;
    struct Pair {
        const char* caption;
        const char* field;
        double width;
    };
    // Prints one line of captioned fields and moves y down by one line, so the order of the calls
    // is the order on the page. y is captured by reference for that reason.
    const auto pairs = [&](std::initializer_list<Pair> ps) {
        double px = 0;
        for (const Pair& p : ps) {
            // The caption's width is estimated at 1.6 a character, with a minimum of 8:
            // "Localitatea:" has 12 characters and gets 19.2, while "Bl: " would get 6.4 and is
            // raised to 8.
            const double cwid = std::max(8.0, double(std::string_view(p.caption).size()) * 1.6);
            t.label(std::string("c_") + p.field, {px, y, cwid, lh}, p.caption).withFont(kFont);
            t.label(std::string("ADR_") + p.field, {px + cwid, y, p.width, lh}, v(p.field)).withFont(kFont).bold();
            // The next pair begins after the caption, the value and a gap of 2. In the first line
            // "Strada" therefore starts at 19.2 + 45 + 2 = 66.2.
            px += cwid + p.width + 2;
        }
        y += lh;
    };
    pairs({{"Localitatea:", "adr_loc", 45}, {"Strada", "adr_str", 50}, {"Nr.  ", "adr_nr", 15}, {"Bl: ", "adr_bl", 12},
           {"Sc:  ", "adr_sc", 10}, {"Et:  ", "adr_et", 10}, {"Ap:  ", "adr_ap", 10}});
    pairs({{"Tel:  ", "adr_tel", 35}, {"Judet:  ", "adr_jud", 30}, {"Sector: ", "adr_sect", 10}, {"E-mail : ", "e_mail", 60}});
    t.label("QRLabelP", {0, y, 40, lh}, "P. Conturi bancare").withFont(kFont).bold();
    y += lh;
    pairs({{"Banca  ", "b1", 50}, {"Filiala", "f1", 50}, {"Cont ", "c1", 55}});
    pairs({{"Banca", "b2", 50}, {"Filiala", "f2", 50}, {"Cont", "c2", 55}});
    y += 1;
    t.label("QRLabelSub", {0, y, w, lh},
            "Sub sanctiunile  aplicate falsului  in acte publice, declar ca am examinat aceasta declaratie  si in conformitate cu "
            "informatiile furnizate o declar corecta si completa :")
        .withFont(kSmall);
    y += lh;
    // Without a signatory the three texts are empty, and the captions still print with room beside
    // them.
    const std::string nume = head.signatory ? head.signatory->nume : std::string();
    const std::string prenume = head.signatory ? head.signatory->prenume : std::string();
    const std::string functia = head.signatory ? head.signatory->functia : std::string();
    t.label("QRLabelNume", {0, y, 18, lh}, "Numele: ").withFont(kFont);
    t.label("nume", {18, y, 60, lh}, nume).withFont(kFont).bold();
    t.label("QRLabelPren", {80, y, 20, lh}, "Prenumele: ").withFont(kFont);
    t.label("prenume", {100, y, 60, lh}, prenume).withFont(kFont).bold();
    t.label("QRLabelData", {165, y, 15, lh}, "Data").withFont(kFont);
    t.label("QRLabelNrFile", {200, y, 50, lh}, "Nr. total file Anexa 2").withFont(kFont);
    y += lh;
    t.label("QRLabelFunc", {0, y, 22, lh}, "Functie   *)").withFont(kFont);
    t.label("functia", {22, y, 80, lh}, functia).withFont(kFont).bold();
    t.label("QRLabelSemn", {165, y, 40, lh}, "Semnatura su stampila").withFont(kFont);
    y += lh;
    t.label("QRLabelDir", {0, y, 100, lh}, "*) Director general sau alta persoana autorizata").withFont(kSmall);
    y += lh;
    t.label("QRLabelSup", {0, y, 70, lh}, "Declaratie nominala pe suport magnetic ").withFont(kSmall);
    // This box and the one for electronic sending are passed false, so they print empty whatever
    // the run holds.
    Mark(t, "bifsup", {70, y, 4, 4}, false);
    t.label("QRLabelEl", {80, y, 80, lh}, "Declaratie nominala  transmisa pe cale electronica").withFont(kSmall);
    Mark(t, "bifel", {160, y, 4, 4}, false);
    y += lh;
    t.label("QRLabelVer", {0, y, 60, lh}, "Verificat corectitudinea fisierelor: ").withFont(kSmall);
    t.label("QRLabelVNume", {60, y, 40, lh}, "Nume:  ").withFont(kSmall);
    t.label("QRLabelDisch", {110, y, 50, lh}, "Nr. Dischete /Cd-Rom").withFont(kSmall);
    t.label("QRLabelVSemn", {170, y, 40, lh}, "Semnatura").withFont(kSmall);

    // the settlement date as plain numbers
    t.beforePrint = [d = m.count("data_lichi") ? m.at("data_lichi") : Value()](Band& b, rr::preview::Context&, bool&) {
        const auto* date = std::get_if<rr::data::Date>(&d.storage());
        b.find("zi")->text = date ? std::to_string(date->day) : std::string();
        b.find("luna")->text = date ? std::to_string(date->month) : std::string();
        b.find("an")->text = date ? std::to_string(date->year) : std::string();
    };
}

// ---------------------------------------------------------------- sick-leave annex 2

namespace {

// One cell of a certificate's block. The place in kBlock decides the position on the page, and
// field is at once the row column, the dataset field and the name of the printed element, so it
// must be in lower case. number sets a plain field to the right; the cells with their own
// expression choose their alignment themselves.
struct BlockCell {
    const char* caption;
    const char* field;   // "" for the running number
    bool number;
};
// The block of a certificate, five cells a line.
const std::vector<BlockCell> kBlock = {
    {"Nr.crt", "", true},
    {"Tip rect", "tip_rectif", false},
    {"Nume si prenume asigurat", "nume_asig", false},
    {"CNP asigurat", "cnp", false},
    {"CNP copil", "cnp_copil", false},
    {"Luat in evidenta la CAS", "cas_asig", false},
    {"Zile lucratoare ", "zi_lucrat", true},
    {"Total zile lucrate", "tot_zi_luc", true},
    {"Serie  si numar certificat de Concediu Medical", "serie_ccm", false},
    {"Serie si numar Certificat de concediu Medical Initial", "serie_ccm_", false},
    {"Data acordarii", "data_acord", false},
    {"Cod Indemnizatie", "cod_indemn", false},
    {"Zile prestatii suportate de angajator", "zi_pre_ang", true},
    {"Zile prestatii suportate din FNUASS", "zi_fn", true},
    {"Suma suportata de angajator", "sum_ang", true},
    {"Suma suportata din FNUASS", "fn", true},
    {"Valabil de la", "data_inc", false},
    {"Valabil pana la", "data_sf", false},
    {"Venituri luate in baza de calcul", "baza_calc", true},
    {"Zile baza de calcul", "zi_bz_calc", true},
    {"Cod urgenta medico-chirurgicala", "cod_urg", false},
    {"Cod boala     infecto-contagioasa", "cod_contag", false},
    {"Medie zilnica a bazei de calcul", "mzbci", true},
    {"Total zile prestatii", "zi_pre", true},
    {"Numar aviz medic expert", "me_nr", false},
};

// Derives the dataset's fields from kBlock, so a new cell there is loaded without a change here.
// All are Text, as the values are printed the way textOf gives them.
std::vector<FieldDef> Cm2Fields()
{
    std::vector<FieldDef> defs;
    // The running number has no column behind it and is left out; it is computed from the current
    // row when the block prints.
    for (const BlockCell& c : kBlock)
        if (*c.field) defs.push_back({c.field, FieldType::Text});
    // Three columns that are printed but have no cell of their own: the two certificate numbers,
    // which join their series in one cell, and the place of prescription, which only decides a
    // mark.
    for (const char* extra : {"numar_ccm", "numar_ccm_", "loc_pres"}) defs.push_back({extra, FieldType::Text});
    return defs;
}

} // namespace

// Sick-leave annex 2, one block of captions and values for each certificate. The block's geometry
// follows from the number of entries in kBlock, so cells can be added without moving anything by
// hand.
Tqcma2::Tqcma2(const HealthRun& run, const HealthPrintHead& head) : HealthListReport("qcma2", "tcm2", Cm2Fields())
{
    const double w = page().usableWidth();
    const bool corrective = IsCorrectiveRun(run);
    const double lh = 4.5;

    Band& t = title(46);
    t.name = "TitleBand1";
    t.label("QRLabel1", {0, 0, 50, lh}, "Casa de Asigurari de Sanatate").withFont(kFont).bold();
    t.label("casa", {50, 0, 100, lh}, head.houseName).withFont(kFont);
    t.label("QRLabel3", {w - 30, 0, 30, lh}, "Anexa nr.2").withFont(kFont).bold().right();
    t.label("QRLabelNr", {0, 5, 10, lh}, "Nr.").withFont(kFont);
    t.label("QRLabelZiua", {30, 5, 15, lh}, "din ziua").withFont(kFont);
    t.label("QRLabelLuna", {55, 5, 10, lh}, "luna").withFont(kFont);
    t.label("QRLabelAnul", {75, 5, 10, lh}, "anul").withFont(kFont);
    t.label("QRLabelDecl", {w - 90, 5, 40, lh}, "DECLARATIE initiala").withFont(kFont).bold();
    Mark(t, "bifinit", {w - 50, 5, 5, 5}, !corrective);
    t.label("QRLabelRect", {w - 42, 5, 25, lh}, "rectificativa").withFont(kFont).bold();
    Mark(t, "bifrec", {w - 17, 5, 5, 5}, corrective);
    t.label("QRLabel4", {0, 12, w, lh}, "Privind evidenta nominala a asiguratilor care au beneficiat de concedii si indemnizatii ")
        .withFont(kFont).bold().center();
    t.label("QRLabel5", {w / 2 - 35, 17, 25, lh}, "pentru luna").withFont(kFont);
    t.label("lunad", {w / 2 - 10, 17, 10, lh}, std::to_string(head.luna)).withFont(kFont).bold();
    t.label("QRLabel6", {w / 2 + 2, 17, 10, lh}, "anul").withFont(kFont);
    t.label("anuld", {w / 2 + 12, 17, 15, lh}, std::to_string(head.anul)).withFont(kFont).bold();
    t.label("QRLabel7", {0, 24, 35, lh}, "Denumire angajator").withFont(kFont).bold();
    t.label("firma", {35, 24, 120, lh}, head.employer).withFont(kFont);
    t.label("QRLabel8", {0, 29, 35, lh}, "CUI").withFont(kFont).bold();
    t.label("cui", {35, 29, 60, lh}, head.cui).withFont(kFont);
    // The count is read at print time because fill runs only at the end of this constructor.
    // Without certificates the block is hidden, so that the page does not show an empty one.
    t.beforePrint = [this, e = head.employer](Band& b, rr::preview::Context&, bool&) {
        b.find("firma")->text = e;
        detailBand()->visible = rows_->recordCount() > 0;
    };

    // one block per certificate: caption above, value below, five cells a line
    const int perLine = 5;
    const double cellW = w / perLine, capH = 6, valH = 4.5;
    // Rounds up, so a last line that is not full still gets its height: 25 cells give (25 + 4) / 5
    // = 5 lines, and a 26th would make 6.
    const int lines = int((kBlock.size() + perLine - 1) / perLine);
    const double placeY = lines * (capH + valH);
    // Height of the block: five lines of 6 + 4.5 make placeY 52.5, then comes one more such line
    // for the place of prescription and a space of 3, 66 in all.
    Band& d = detail(placeY + capH + valH + 3);
    for (std::size_t i = 0; i < kBlock.size(); ++i) {
        const BlockCell& c = kBlock[i];
        const double x = double(i % perLine) * cellW, y = double(i / perLine) * (capH + valH);
        const std::string key = *c.field ? c.field : "nr_crt";
        // a caption in one or two plain lines (split once, here, not at every print)
        const std::string caption = c.caption;
        std::size_t cut = std::string::npos;
        // Long captions are cut at the space nearest the middle: l walks right and k left from
        // there, one step a turn, and on a tie the right one wins because it is tested first.
        // "Serie  si numar certificat de Concediu Medical" has 46 characters; from 23 the right
        // side meets the space at 26, giving "Serie  si numar certificat" and "de Concediu
        // Medical".
        if (caption.size() > 30)
            for (std::size_t k = caption.size() / 2, l = k; k > 0 || l < caption.size(); k = k > 0 ? k - 1 : 0, ++l) {
                if (l < caption.size() && caption[l] == ' ') { cut = l; break; }
                if (k > 0 && caption[k] == ' ') { cut = k; break; }
            }
        // Captions of up to 30 characters, and longer ones without a space, stay whole and get the
        // full caption height; the two halves of a cut one get half of it each.
        if (cut == std::string::npos) {
            d.label("c_" + key, {x + 0.5, y, cellW - 1, capH}, caption).withFont(kSmall).bold();
        } else {
            d.label("c_" + key, {x + 0.5, y, cellW - 1, capH / 2}, caption.substr(0, cut)).withFont(kSmall).bold();
            // Starting at cut + 1 drops the space itself, so the second line begins with its word.
            d.label("c2_" + key, {x + 0.5, y + capH / 2, cellW - 1, capH / 2}, caption.substr(cut + 1)).withFont(kSmall).bold();
        }
    }
    // the values after every caption: one change of font a block, not two a cell
    for (std::size_t i = 0; i < kBlock.size(); ++i) {
        const BlockCell& c = kBlock[i];
        const double x = double(i % perLine) * cellW, y = double(i / perLine) * (capH + valH);
        const std::string key = *c.field ? c.field : "nr_crt";
        const Rect r{x + 0.8, y + capH, cellW - 1.6, valH};
        if (!*c.field) {
            // The running number is the row's position in the print, taken from the context, and
            // not a value stored with the certificate.
            d.expression("nrcrt", r, [](rr::preview::Context& ctx) { return Value(ctx.row()); }, Format::integer())
                .withFont(kFont).right();
        } else if (key == "serie_ccm" || key == "serie_ccm_") {
            // Series and number are separate columns shown in one cell. Both names are captured by
            // value, because the expression is evaluated for each certificate long after this loop
            // has ended.
            const std::string number = key == "serie_ccm" ? "numar_ccm" : "numar_ccm_";
            d.expression(key, r, [key, number](rr::preview::Context& ctx) { return Value(ctx.text(key) + " " + ctx.text(number)); },
                         Format::text())
                .withFont(kFont);
        } else if (key == "mzbci") {
            d.expression(key, r,
                         [](rr::preview::Context& ctx) {
                             // The daily average arrives as text. If it reads as a number it is
                             // printed grouped with two decimals, so "1234.5" becomes "1 234.50";
                             // a blank or any other text is printed as it stands.
                             const std::string t = ctx.text("mzbci");
                             const std::optional<rr::Decimal> dec = rr::Decimal::parse(t);
                             return Value(dec ? Grouped(*dec) : t);
                         },
                         Format::text())
                .withFont(kFont).right();
        } else {
            Element& e = d.field(c.field, r, Format::text()).withFont(kFont);
            if (c.number) e.right();
        }
    }
    // the block's ruling: one line under every caption and every value, the columns between
    for (int l = 0; l < lines; ++l) {
        const double y = l * (capH + valH);
        d.hline(0, y, w);
        d.hline(0, y + capH, w);
    }
    // Closes the grid at the bottom, since the loop above draws only the top and the middle of
    // each line. The verticals run to k == perLine to include the right edge, six lines for five
    // columns.
    d.hline(0, placeY, w);
    for (int k = 0; k <= perLine; ++k) d.vline(k * cellW, 0, placeY);
    // the place of prescription
    d.label("c_loc_pres", {0, placeY, 40, capH + valH}, "Locul de prescriere").withFont(kSmall).bold().framed();
    // The order matters: the place at index k gets the mark named loc(k + 1), and that number is
    // compared with the row's loc_pres when the block prints.
    const char* places[] = {"Medic de familie", "Spital", "Ambulatoriu", "CAS"};
    for (int k = 0; k < 4; ++k) {
        const double x = 40 + k * 30;
        d.label(std::string("c_loc") + std::to_string(k + 1), {x, placeY, 30, capH}, places[k]).withFont(kSmall).center().framed();
        d.label("loc" + std::to_string(k + 1), {x, placeY + capH, 30, valH}, "").withFont(kFont).bold().center().framed();
    }
    d.frame = rr::preview::Frame::under(0.5);
    d.beforePrint = [](Band& b, rr::preview::Context& ctx, bool&) {
        // The same band is printed for every certificate, so the former row's mark has to be wiped
        // first, or its X would stay beside the new one.
        for (int k = 1; k <= 4; ++k) b.find("loc" + std::to_string(k))->text.clear();
        const std::string p = ctx.text("loc_pres");
        // Only "1" to "4" have a label to mark. The test keeps a blank or different code from
        // being looked up, as the result of find is used straight away; such a certificate prints
        // with no place marked.
        if (p == "1" || p == "2" || p == "3" || p == "4") b.find("loc" + p)->text = "X";
    };

    Band& s = summary(10);
    s.label("QRLabelSemn", {w - 90, 3, 90, lh}, "Semnatura/Stampila..............................").withFont(kFont).right();
    Band& f = pageFooter(6);
    f.pageNumber({w - 40, 1, 40, 4}, "Pagina: %1").withFont(kFont).right();
    // All the certificates of the run are taken, without a filter by house; this dataset has no
    // idcasaasigurari field.
    fill(run.figures.cm2, 0);
}

} // namespace rr::declarations::insurance
