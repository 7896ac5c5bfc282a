#include "contributions/NoteFiles.h"

#include "controls/CodePage.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Settings.h"
#include "data/StagedFile.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"
#include "statements/StatementLayouts.h"

#include <QDateTime>

#include <cstdio>
#include <filesystem>

namespace rr::contributions {

using rr::Decimal;
using rr::data::Value;
using namespace rr::preview;

namespace {

std::string Padded(const std::string& text, std::size_t width)
{
    // "%13s": right-aligned, a longer text whole.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The amount as an integer, whole lei (0 for none).
long long WholeAmount(const std::string& suma)
{
    const std::optional<Decimal> d = Decimal::parse(suma);
    if (!d) return 0;
    return d->round(0).raw() / Decimal::kOne;
}

std::string DateText(int day, int month, int year)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%02d%4d", day, month, year);
    return buf;
}

} // namespace

std::vector<NoteRow> ReadNoteRows(rr::data::Tdm& dm, bool split)
{
    const std::string& px = dm.prefixSchema;
    const std::string sql = split
        ? "select n.id_sectie, coalesce(n.contd, ''), coalesce(n.contc, ''), coalesce(n.suma::text, ''),"
          " coalesce(o.nume, ''), coalesce(t.denumire, '') || ' - ' || coalesce(t.cod, ''), coalesce(t.cod, '')"
          " from " + px + "note_cont as n join " + px + "obligatii as o on o.id = n.id_oblig"
          " join " + px + "note as t on t.id = n.id_sectie order by n.id_sectie, n.id_oblig, n.id"
        : "select coalesce(n.id_sectie, -1), coalesce(n.contd, ''), coalesce(n.contc, ''), coalesce(n.suma::text, ''),"
          " coalesce(o.nume, ''), '', ''"
          " from " + px + "note_cont as n join " + px + "obligatii as o on o.id = n.id_oblig"
          " where n.id_sectie = -1 or n.id_sectie is null order by n.id_oblig, n.id";
    const rr::data::Result r = dm.db.execParams(sql, {});
    std::vector<NoteRow> rows;
    rows.reserve(std::size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        NoteRow row;
        row.idSectie = std::stoll(r.text(i, 0));
        row.contd = r.text(i, 1);
        row.contc = r.text(i, 2);
        // the stored text of a whole number, without a trailing ".0000" a numeric may carry
        const std::optional<Decimal> d = Decimal::parse(r.text(i, 3));
        row.suma = d ? d->toString() : r.text(i, 3);
        row.nume = r.text(i, 4);
        row.denumire = r.text(i, 5);
        row.cod = r.text(i, 6);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string NoteCarBytes(const std::vector<NoteRow>& rows)
{
    rr::CodePageEncoder encode;
    std::string out;
    for (const NoteRow& r : rows) {
        out += encode(Padded(r.contd, 13) + Padded(r.contc, 13) + Padded(std::to_string(WholeAmount(r.suma)), 13));
        out += "\r\n";
    }
    return out;
}

const std::string& NoteCsvHeaderLine()
{
    static const std::string header =
        "'Cod companie';'Data document';'Tip document';'Data inregistrare';'Perioada';'Moneda';'Cursul de schimb';"
        "'Referinta';'Text antet';'Registru';'Cheie inregistrare';'Suma moneda document';'Suma in moneda locala';"
        "'Suma in EURO';'Contul';'Nedeductibile';'Domeniu activitate';'Centru de cost';'Comanda';'Proiect';"
        "'Text lung';'Data scadenta';'Partener comercial';'Inregistrare negativa';'Indicator CM Speciala';"
        "'Alocare';'Moneda plata';'Suma plata';'Centru profit';'Material';'Cantitate';'Tranzactie AA';"
        "'Tip banca partener';";
    return header;
}

std::string NoteCsvBytes(const std::vector<NoteRow>& rows, const NoteCsvHeader& h)
{
    rr::CodePageEncoder encode;
    const std::string date = DateText(h.day, h.month, h.year);
    std::string out = NoteCsvHeaderLine() + "\r\n";
    for (const NoteRow& r : rows) {
        const std::string reference = h.split ? "Stat Riradur " + r.denumire : std::string("Stat Riradur");
        const std::string centre = h.split ? r.cod : std::string("4003");
        for (int side = 0; side < 2; ++side) {
            std::string line = h.companyCode + ";" + date + ";HR;" + date + ";" + std::to_string(h.luna) + ";RON;;" +
                               reference + ";Nota salarii;;" + (side == 0 ? "40" : "50") + ";" + r.suma + ";;;" +
                               (side == 0 ? r.contd : r.contc) + ";;1000;" + centre + ";;;nota salarii;";
            out += encode(line);
            out += "\r\n";
        }
    }
    return out;
}

bool SaveNoteFile(const std::string& folder, const std::string& name, const std::string& bytes, std::string& error)
{
    namespace fs = std::filesystem;
    if (folder.empty()) {
        error = "fara dosar";
        return false;
    }
    std::error_code ec;
    const fs::path dir = fs::path(folder);
    if (!fs::is_directory(dir, ec)) {
        error = "dosarul " + folder + " nu exista";
        return false;
    }
    const fs::path target = dir / name;
    if (fs::is_directory(target, ec)) {
        error = target.string() + " este un dosar";
        return false;
    }
    return rr::data::writeFileAtomically(target.string(), bytes, error);
}

std::string NoteCarFolder(rr::data::Tdm& dm)
{
#ifdef _WIN32
    const std::string fallback = "c:\\fir";
#else
    const std::string fallback;
#endif
    if (dm.installationFolder.empty()) return fallback;
    const rr::data::IniFile ini(dm.installationFolder + "/app.ini");
    return ini.readString("Configurari", "FolderNoteCar", fallback);
}

std::string NoteCompanyCode(rr::data::Tdm& dm)
{
    if (dm.installationFolder.empty()) return "1000";
    const rr::data::IniFile ini(dm.installationFolder + "/app.ini");
    return ini.readString("Configurari", "codfirma", "1000");
}

// ---- the printed note

TqrNoteContabile::TqrNoteContabile()
    : Report("qrNoteContabile"),
      data_(std::make_unique<rr::data::MemoryDataset>(
          "qNoteContabile", std::vector<rr::data::FieldDef>{{"id_sectie", rr::data::FieldType::LargeInt},
                                                            {"contd", rr::data::FieldType::Text},
                                                            {"contc", rr::data::FieldType::Text},
                                                            {"suma", rr::data::FieldType::Numeric},
                                                            {"nume", rr::data::FieldType::Text},
                                                            {"denumire", rr::data::FieldType::Text}}))
{
    setDataset(data_.get());
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(15, 10, 10, 10);
    const double w = page().usableWidth();
    const FontSpec font{"Arial", 9};
    Band& t = title(30);
    t.label("QRLabel1", {0, 0, 90, 7}, "Nota contabila salarii").withFont(font).size(12).bold();
    t.label("QRLabel2", {w - 90, 0, 90, 7}, "Nota contabila salarii").withFont(font).size(12).bold().right();
    t.label("numefirma", {0, 9, w, 6}, {}).withFont(font).size(10).bold();
    const Columns cols({
        {"Cont debitor", "contd", 30, Align::Right, Format::text()},
        {"Cont creditor", "contc", 30, Align::Left, Format::text()},
        {"Suma", "suma", 30, Align::Right, Format::number(0)},
        {"Explicatie", "nume", w - 90, Align::Left, Format::text()},
    });
    cols.titles(t, 22, 7, font);
    cols.cells(detail(6), 0, -1, font);
    Group& g = group("qgr", "id_sectie");
    g.header(8, "qgrHeader").field("denumire", {0, 1, w, 5}, Format::text()).withFont(font).size(10).bold();
    g.headerBand()->hline(0, 7, w, 0.6);
    sum("totalNota", "suma").perGroup("qgr");
    Band& f = g.footer(7, "qgrFooter");
    f.label("QRLabelTotalNota", {0, 1, 60, 5}, "Total").withFont(font).bold();
    f.aggregate("totalNota", cols.rectOf("suma", 1, 5), Format::number(0)).withFont(font).bold().right();
    sum("totalGeneral", "suma");
    Band& s = summary(14);
    s.hline(0, 1, w, 0.3);
    s.label("QRLabelTotal", {0, 2, 60, 5}, "Total general").withFont(font).bold();
    s.aggregate("totalGeneral", cols.rectOf("suma", 2, 5), Format::number(0)).withFont(font).bold().right();
    s.expression("Datal", {w - 70, 8, 70, 5}, [](Context&) {
         return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
     }).withFont(font).size(7).italic().right();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1").withFont(font).size(7).right();
    pageFooterOnLastPage = true;

}

TqrNoteContabile::~TqrNoteContabile() = default;

void TqrNoteContabile::Fill(std::vector<NoteRow> rows, const std::string& companyName, bool split, bool printDate)
{
    rows_ = std::move(rows);
    data_->close();
    data_->open();
    for (const NoteRow& r : rows_) {
        data_->append();
        data_->field("id_sectie").setValue(Value(r.idSectie));
        data_->field("contd").setValue(Value(r.contd));
        data_->field("contc").setValue(Value(r.contc));
        const std::optional<Decimal> d = Decimal::parse(r.suma);
        data_->field("suma").setValue(d ? Value(*d) : Value());
        data_->field("nume").setValue(Value(r.nume));
        data_->field("denumire").setValue(Value(r.denumire));
        data_->post();
    }
    data_->first();
    label("numefirma").text = companyName;
    if (Band* h = groups().front()->headerBand()) h->visible = split;
    if (Band* f = groups().front()->footerBand()) f->visible = split;
    if (Element* datal = findElement("Datal")) datal->visible = printDate;
}

} // namespace rr::contributions
