/*
 * Reads the company and one health-insurance house, fills the contract's RTF templates from them,
 * lays out the three printed reports and hands over the rows of the three dBASE files.
 * ContractParties carries the parties' data from the database read to the fill functions and to
 * SaveContractFiles. The filled RTF text then goes to a report, through load for the contract and
 * through the constructor for an annex. The annex reports and the files select their rows from the
 * run's figures by house in the same way, so both list the same persons for the same run and
 * house.
 */
#include "declarations/insurance/HealthContract.h"

#include "controls/Rtf.h"
#include "controls/RtfDocument.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "declarations/insurance/DeclarationFiles.h"

#include <QDate>
#include <QFont>
#include <QTextDocument>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rr::declarations::insurance {

using rr::data::DbError;
using rr::data::FieldType;
using rr::data::Value;
using rr::preview::Band;
using rr::preview::FontSpec;
using rr::preview::Format;
namespace fs = std::filesystem;
namespace rtf = rr::controls::rtf;

namespace {

const FontSpec kFont{"Arial", 9};
const FontSpec kSmall{"Arial", 7};

// Strips blanks, tabs and line ends from both ends and keeps those inside. Text made only of these
// gives an empty string, which callers use as the test for a missing value.
std::string Trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string textOf(const Row& r, const char* c) { return RowValueText(r, c); }

// An empty house id counts as 0. Text that does not begin with a number makes std::stoll throw,
// which stops the annex or the file being built.
long long idcasOf(const Row& r)
{
    const std::string t = textOf(r, "idcas");
    return t.empty() ? 0 : std::stoll(t);
}

// Copies the rows of one house in the run's order. Asking for house 0 also returns the rows whose
// house id is empty.
std::vector<Row> OfHouse(const std::vector<Row>& rows, long long house)
{
    std::vector<Row> out;
    for (const Row& r : rows)
        if (idcasOf(r) == house) out.push_back(r);
    return out;
}

// Takes plain text: the escaping is done here, so a value already escaped by the caller would be
// escaped twice.
rtf::Placeholder Every(const char* name, const std::string& value) { return {name, rtf::Escape(value), true}; }

std::shared_ptr<QTextDocument> NewDocument()
{
    auto doc = std::make_shared<QTextDocument>();
    QFont f("Arial");
    f.setPixelSize(13);
    doc->setDefaultFont(f);
    return doc;
}

} // namespace

// Needs both rows: a missing company throws DbError just as a missing house does, so a returned
// value always has both parties read.
ContractParties ReadContractParties(rr::data::Tdm& dm, long long house)
{
    ContractParties p;
    const rr::data::Result co = dm.db.execParams(
        "select numefirma, localitate, strada, nr, bloc, scara, etaj, apartament, telefon, judet, sector::text, email, "
        "directorgeneral, cui, registrucomertului from public.scheme_salarii where id = $1",
        {dm.idFirma});
    if (co.empty()) throw DbError("Firma nu a fost gasita");
    // The pointers stand in the order of the select list, since column c is copied to entry c. For
    // example, column 10 is sector and column 13 is cui. A column added or moved in the query must
    // be added or moved here, and the count 15 kept in step.
    std::string* const company[] = {&p.numefirma, &p.localitate, &p.strada,  &p.nr,    &p.bloc,
                                    &p.scara,     &p.etaj,       &p.apartament, &p.telefon, &p.judet,
                                    &p.sector,    &p.email,      &p.directorgeneral, &p.cui, &p.registrucomertului};
    for (int c = 0; c < 15; ++c) *company[c] = co.text(0, c);
    // The schema prefix is joined into the text because a table name cannot be a bound parameter;
    // the house id is bound.
    const rr::data::Result h = dm.db.execParams("select id, denumire, oras, strada, nr, telefon, fax, reprezentant, executiv, "
                                                "juridic, nr_contract, data_contract::text from " +
                                                    dm.prefixSchema + "casesanatate where id = $1",
                                                {house});
    if (h.empty()) throw DbError("Casa de asigurari nu a fost gasita");
    p.house = house;
    std::string* const fields[] = {&p.denumire, &p.oras,      &p.casaStrada, &p.casaNr, &p.casaTelefon,
                                   &p.fax,      &p.reprezentant, &p.executiv, &p.juridic, &p.nr_contract};
    // Shifted by one because column 0 is the id: denumire is column 1 and nr_contract column 10,
    // which leaves column 11 for the date.
    for (int c = 0; c < 10; ++c) *fields[c] = h.text(0, c + 1);
    // A null date leaves the optional empty, which ContractDateText later turns into blanks.
    if (!h.isNull(0, 11)) p.data_contract = rr::data::parseDate(h.text(0, 11));
    return p;
}

// A number made only of blanks counts as none. Any other number is returned as stored, with its
// outer blanks kept.
std::string ContractNumberText(const std::string& nrContract)
{
    return Trimmed(nrContract).empty() ? std::string(14, ' ') : nrContract;
}

// The year 1990 itself is printed: 01.01.1990 appears, while 31.12.1989 gives the ten blanks. A
// date that QDate finds invalid gives an empty string, not blanks.
std::string ContractDateText(const std::optional<rr::data::Date>& date, const std::string& shortDateFormat)
{
    if (!date || date->year < 1990) return std::string(10, ' ');
    return QDate(date->year, date->month, date->day).toString(QString::fromStdString(shortDateFormat)).toStdString();
}

std::string FillContract(std::string_view templateRtf, const ContractParties& p)
{
    return rtf::Fill(templateRtf, {Every("v01", p.numefirma), Every("v02", p.localitate), Every("v03", p.strada),
                                   Every("v04", p.nr), Every("v05", p.telefon), Every("v06", p.directorgeneral),
                                   Every("v11", p.denumire), Every("v12", p.oras), Every("v13", p.casaStrada),
                                   Every("v14", p.casaNr), Every("v15", p.casaTelefon), Every("v16", p.fax),
                                   Every("v17", p.reprezentant), Every("v18", p.executiv), Every("v19", p.juridic)});
}

// Serves the headings of both annexes. The number and the date pass through their text functions,
// so a contract without them still gets blanks of fixed length in the heading.
std::string FillContractAnnex(std::string_view templateRtf, const ContractParties& p, const std::string& shortDateFormat)
{
    return rtf::Fill(templateRtf, {Every("v09", ContractNumberText(p.nr_contract)), Every("v11", p.denumire),
                                   Every("v10", ContractDateText(p.data_contract, shortDateFormat)),
                                   Every("v01", p.numefirma), Every("v07", p.cui), Every("v08", p.registrucomertului)});
}

std::string ReadContractTemplate(const std::string& dataFolder, const std::string& name)
{
    // The name as given is the fallback. The scan replaces it with the spelling found on disk,
    // which matters where file names are case-sensitive; if several names differ only in case, the
    // last one listed wins. A folder that cannot be opened yields no entries, and the failure then
    // shows when the file is opened.
    fs::path path = fs::path(dataFolder) / name;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataFolder, ec))
        if (rr::data::iequals(e.path().filename().string(), name)) path = e.path();
    // Binary mode keeps the template's bytes as they are, with no line-end conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DbError("Fisierul " + path.string() + " nu poate fi citit");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---------------------------------------------------------------- the contract

TqContractSanatate::TqContractSanatate() : Report("qContractSanatate"), rich_(NewDocument())
{
    // No dataset is attached to this report, so it has no rows to print from; its content is in
    // the title band.
    showsWithoutRows = true;
    const double w = page().usableWidth();
    Band& t = title(10);
    t.name = "TitleBand1";
    t.forceNewPage = true;
    // The band and the report share one document, so text that load reads in later appears in this
    // band.
    t.richText("rich", {0, 0, w, 8}, rich_);
}

TqContractSanatate::~TqContractSanatate() = default;

// The document must be filled before prepare, which works on the bands that hold it. The annex
// constructors fill theirs too but leave prepare uncalled.
void TqContractSanatate::load(const std::string& rtf)
{
    rtf::ReadInto(rtf, *rich_);
    prepare();
}

// ---------------------------------------------------------------- annex 1

TqrAnexa1::TqrAnexa1(const HealthRun& run, long long house, const std::string& headingRtf)
    : Report("qrAnexa1"), rich_(NewDocument()),
      tabela_(std::make_unique<rr::data::MemoryDataset>(
          "tabela", std::vector<rr::data::FieldDef>{{"nume", FieldType::Text}, {"prenume", FieldType::Text},
                                                    {"cnp", FieldType::Text}, {"ang", FieldType::Date}}))
{
    setDataset(tabela_.get());
    showsWithoutRows = true;
    const double w = page().usableWidth();
    // The column widths add up to 190 (14 + 70 + 32 + 26 + 48), and the last argument centres the
    // table: with a usable width of 200 it starts at 5. Changing a width means changing the 190 as
    // well.
    const rr::preview::Columns cols({{"Nr.crt.", "nrcrt", 14, rr::preview::Align::Right, Format::integer(),
                                      [](rr::preview::Context& c) { return Value(c.row()); }},
                                     {"Numele si prenumele salariatului", "numele", 70, rr::preview::Align::Left, Format::text(),
                                      [](rr::preview::Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
                                     {"CNP", "cnp", 32},
                                     {"Data angajarii", "ang", 26, rr::preview::Align::Center, Format::date()},
                                     {"Semnatura", "semnatura", 48, rr::preview::Align::Center, Format::text(),
                                      [](rr::preview::Context&) { return Value(std::string("........................")); }}},
                                    (w - 190) / 2);
    Band& t = title(10);
    t.name = "TitleBand1";
    t.richText("rich", {0, 0, w, 8}, rich_);
    cols.titles(t.child(9, "ChildBand1"), 1, 8, kSmall);
    Band& ph = pageHeader(9);
    cols.titles(ph, 1, 8, kSmall);
    // The first page already has the column titles in the child band under the heading, so the
    // page header repeats them only from the second page on.
    pageHeaderOnFirstPage = false;
    Band& d = detail(5);
    cols.cells(d, 0, 5, kFont);
    Band& s = summary(16);
    s.label("QRLabel1", {10, 4, 60, 5}, "Reprezentant legal").withFont(kFont).bold();
    s.label("QRLabel2", {10, 10, 80, 5}, "...................................").withFont(kFont);
    Band& f = pageFooter(6);
    f.pageNumber({0, 1, w, 4}, "Anexa 1 - pagina %1").withFont(kSmall).right();

    rtf::ReadInto(headingRtf, *rich_);
    tabela_->open();
    for (const Row& r : OfHouse(run.figures.an1, house)) {
        tabela_->append();
        tabela_->field("nume").setValue(Value(textOf(r, "nume")));
        tabela_->field("prenume").setValue(Value(textOf(r, "prenume")));
        tabela_->field("cnp").setValue(Value(textOf(r, "cnp")));
        // A missing or null hiring date leaves the field unset instead of storing an empty text in
        // a date field.
        const auto ang = r.find("ang");
        if (ang != r.end() && !ang->second.isNull()) tabela_->field("ang").setValue(ang->second);
        tabela_->post();
    }
    // Appending leaves the cursor on the last row, so it is moved back for printing to begin with
    // the first.
    tabela_->first();
}

// Defined here because the header only forward-declares MemoryDataset, and the unique_ptr needs
// the complete type to delete it.
TqrAnexa1::~TqrAnexa1() = default;

// ---------------------------------------------------------------- annex 2

TqrAnexa2::TqrAnexa2(const HealthRun& run, long long house, const std::string& headingRtf)
    : Report("qrAnexa2"), rich_(NewDocument()),
      tabela_(std::make_unique<rr::data::MemoryDataset>(
          "tabela", std::vector<rr::data::FieldDef>{{"cnp", FieldType::Text}, {"cnpc", FieldType::Text},
                                                    {"numec", FieldType::Text}, {"prenumec", FieldType::Text},
                                                    {"tipc", FieldType::Text}}))
{
    setDataset(tabela_.get());
    showsWithoutRows = true;
    const double w = page().usableWidth();
    // 170 is the sum of the column widths (34 + 34 + 80 + 22). The caption above the titles uses
    // the same x and width, so it stays centred over the table.
    const double x = (w - 170) / 2;
    const rr::preview::Columns cols({{"Cnpa angajat", "cnp", 34},
                                     {"CNP", "cnpc", 34},
                                     {"Numele si prenumele salariatului", "numele", 80, rr::preview::Align::Left, Format::text(),
                                      [](rr::preview::Context& c) { return Value(c.text("numec") + " " + c.text("prenumec")); }},
                                     {"Tipul **)", "tipc", 22, rr::preview::Align::Center}},
                                    x);
    Band& t = title(10);
    t.name = "TitleBand1";
    t.richText("rich", {0, 0, w, 8}, rich_);
    Band& c = t.child(16, "ChildBand1");
    c.label("QRLabel1", {x, 1, 170, 6}, "Persoane coasigurate si copii*)").withFont(kFont).bold().center();
    cols.titles(c, 7, 8, kSmall);
    Band& ph = pageHeader(9);
    cols.titles(ph, 1, 8, kSmall);
    pageHeaderOnFirstPage = false;
    Band& d = detail(5);
    cols.cells(d, 0, 5, kFont);

    // Selected before the summary band is built, because the representative's name comes from
    // these rows.
    const std::vector<Row> rows = OfHouse(run.figures.an2, house);
    // The name is taken from the last row of the house. The empty check is needed because back()
    // on an empty vector is undefined; without rows the name line stays blank.
    const std::string representative =
        rows.empty() ? std::string() : textOf(rows.back(), "nrep") + " " + textOf(rows.back(), "prep");
    Band& s = summary(42);
    s.label("QRLabel2", {10, 4, 60, 5}, "Reprezentant legal").withFont(kFont).bold();
    s.label("rep", {10, 9, 100, 5}, representative).withFont(kFont);
    s.label("QRLabel3", {10, 14, 80, 5}, "...................................").withFont(kFont);
    const char* notes[] = {
        "    *) Pentru coasigurati se vor mentiona categoriile de persoane prevtzute la art. 213 alin. (1) lit. b) din titlul "
        "VIII al Legii ",
        "nr. 95/2006 privind reforma în domeniul sanatatii, respectiv sotul, sotia si parintii fara venituri proprii, aflati în "
        "întretinerea ",
        "salariatului.",
        "    **) Se vor mentiona categoria de coasigurat (S - sot/sotie, P - parinti) si copiii (C - copil).       "};
    // The four lines are set at 22, 26, 30 and 34, so the last ends at 38, inside the summary
    // band's height of 42.
    double y = 22;
    for (int i = 0; i < 4; ++i, y += 4)
        s.label("nota" + std::to_string(i + 1), {0, y, w, 4}, notes[i]).withFont(kSmall);
    Band& f = pageFooter(6);
    f.pageNumber({0, 1, w, 4}, "Anexa 2 - pagina %1").withFont(kSmall).right();

    rtf::ReadInto(headingRtf, *rich_);
    tabela_->open();
    for (const Row& r : rows) {
        tabela_->append();
        // Each name is both a column of the run's row and a field of the dataset, so a new column
        // must be added to the field definitions too.
        for (const char* col : {"cnp", "cnpc", "numec", "prenumec", "tipc"}) tabela_->field(col).setValue(Value(textOf(r, col)));
        tabela_->post();
    }
    tabela_->first();
}

TqrAnexa2::~TqrAnexa2() = default;

// ---------------------------------------------------------------- the files

std::vector<std::string> ContractFileNames(const std::string& cui)
{
    // An empty code, a slash, a backslash or ".." is refused, since the file name would lack its
    // code or could point outside the folder. For example, " 123 " gives "ca1_123.dbf", while
    // "12/3" throws.
    const std::string code = Trimmed(cui);
    if (code.empty() || code.find('/') != std::string::npos || code.find('\\') != std::string::npos ||
        code.find("..") != std::string::npos)
        throw DbError("Codul fiscal al firmei nu poate numi un fisier: '" + cui + "'");
    std::vector<std::string> out;
    // The parentheses make a std::string first; prefix + "_" alone would try to add two character
    // pointers and would not compile.
    for (const char* prefix : {"ca1", "ca2", "contr"}) out.push_back(prefix + ("_" + code) + ".dbf");
    return out;
}

void SaveContractFiles(const HealthRun& run, const ContractParties& p, const std::string& templateFolder,
                       const std::string& folder)
{
    // Done first, so that an unusable fiscal code throws before any row is gathered or file
    // written.
    const std::vector<std::string> names = ContractFileNames(p.cui);
    // Index 0 is ca1, 1 is ca2 and 2 is contr in the names, the templates and the files alike; the
    // three orders must stay the same.
    std::vector<DeclarationFile> files(3);
    const char* const templates[3] = {"ca1.dbf", "ca2.dbf", "contr.dbf"};
    for (int i = 0; i < 3; ++i) {
        // The same lookup regardless of case as in ReadContractTemplate, but a template that is
        // not found is not reported here; its path is passed on as given.
        fs::path path = fs::path(templateFolder) / templates[i];
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(templateFolder, ec))
            if (rr::data::iequals(e.path().filename().string(), templates[i])) path = e.path();
        files[std::size_t(i)].templatePath = path.string();
        files[std::size_t(i)].target = names[std::size_t(i)];
    }
    const std::vector<Row> an1 = OfHouse(run.figures.an1, p.house), an2 = OfHouse(run.figures.an2, p.house);
    for (const Row& r : an1) {
        Row out{{"cui", p.cui}};
        for (const char* c : {"cnp", "nume", "prenume", "tip"}) out[c] = textOf(r, c);
        const auto ang = r.find("ang");
        // Unlike in the printed annex, a null date is passed on as it is; only a row without the
        // column leaves it out.
        if (ang != r.end()) out["ang"] = ang->second;
        files[0].rows.push_back(std::move(out));
    }
    for (const Row& r : an2) {
        Row out{{"cui", p.cui}};
        for (const char* c : {"cnp", "cnpc", "numec", "prenumec", "tipc", "tip"}) out[c] = textOf(r, c);
        files[1].rows.push_back(std::move(out));
    }
    // One row is written even when the house has no persons. The two counts are taken from the
    // lists just written: three employees and two co-insured persons give 3 and 2.
    files[2].rows.push_back(Row{{"den_ang", p.numefirma},
                                {"cui", p.cui},
                                {"reg_com", p.registrucomertului},
                                {"nrpers_a1", static_cast<long long>(an1.size())},
                                {"nrpers_a2", static_cast<long long>(an2.size())},
                                {"adr_loc", p.localitate},
                                {"adr_str", p.strada},
                                {"adr_nr", p.nr},
                                {"adr_bl", p.bloc},
                                {"adr_sc", p.scara},
                                {"adr_et", p.etaj},
                                {"adr_ap", p.apartament},
                                {"adr_tel", p.telefon},
                                {"adr_jud", p.judet},
                                {"adr_sect", p.sector},
                                {"e_mail", p.email},
                                {"tip", 0LL}});
    // Called once with all three files filled, so that they can be replaced together.
    WriteDeclarationFiles(files, folder);
}

} // namespace rr::declarations::insurance
