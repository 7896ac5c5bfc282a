/*
 * Keeps persons paid under conventions (rows of dda) and their monthly payments (rows of sdda,
 * tied by idpers): it sets the defaults of an income type, recalculates a year, exchanges payments
 * through a text file and groups persons into sections. No state is held between calls; the
 * working month and year and the schema prefix come from the Tdm passed in, and the prefix is
 * joined straight to table names, so it must bring its own separator. Import goes from bytes to
 * lines, checked fields, temporary tables and then dda and sdda; export writes the same field
 * layout from calcul_stat_dda. Functions that change several things open a Transaction and commit
 * as their last database step.
 */
#include "payschemes/Conventions.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Settings.h"
#include "data/StagedFile.h"
#include "data/Tdm.h"
#include "ground/Installation.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rr::payschemes {

using rr::data::Value;

namespace {

// An absent value stays an empty optional, so GrossFromNet can tell "no result" from a result of
// 0.
std::optional<std::string> firstValue(rr::data::Tdm& dm, const std::string& sql, const std::vector<Value>& params)
{
    return dm.db.execParams(sql, params).scalar();
}

// Absent or empty text counts as 0, which AdoptOrphanPersons relies on as its "no id" value. Other
// text that does not start with a number makes std::stoll throw.
long long toLong(const std::optional<std::string>& s) { return s && !s->empty() ? std::stoll(*s) : 0; }

} // namespace

// The position is the income type minus one: type 1 is captions[0], type 14 (Zilieri) is
// captions[13], type 16 the last. The type number is what dda stores and the import file carries,
// so a caption inserted in the middle would rename the types after it.
const std::vector<std::string>& IncomeTypeCaptions()
{
    static const std::vector<std::string> captions{
        "Conventi cod civil",
        "Venituri din Drepturi de autor (proprietate intelectuala)",
        "Venituri din act. de expertiza contabila si tehnica, judiciara si extrajudiciara",
        "Venituri din act. agricole art.71,lit d, Cod Fiscal",
        "Venituri din asociere cu o persoana juridica",
        "Venituri din asocierile fara personalitate juridica",
        "Venituri din valorificarea deseurilor",
        "Venituri din arendare",
        "Venituri din dividende",
        "Venituri din premii",
        "Venituri din dobanzi",
        "Venituri din alte surse",
        "Castiguri din transferul valorilor mobiliare si a partilor sociale",
        "Zilieri",
        "Pers.fizice care realizeaza ven.in baza contr.de act.sportiva",
        "Venituri cf.OUG3/2021"};
    return captions;
}

// The month counts only within 2019: April 2019 gives false, May 2019 true, and January 2020 is
// true through the second clause although its month is below 5.
bool FromMay2019(int luna, int anul) { return (anul == 2019 && luna >= 5) || anul >= 2020; }

// Sets the fields of the dataset's current record and does not post them. ApplyTypeChoice calls it
// first and then overrides single values for types 1 and 2.
void ResetIncomeDefaults(rr::data::Dataset& tdda, int tip)
{
    tdda.field("tip") = tip;
    tdda.field("platestesomaj") = false;
    tdda.field("platestepensie") = true;
    tdda.field("platestesanatate") = true;
    tdda.field("procentimpozit") = 10;
    tdda.field("deducere") = 0;
    tdda.field("tip_plata") = 2;
}

// Three answers: true, false, or no value for type 15 before May 2019. Type 14 gets false here,
// while ApplyTypeChoice gives no value for it, so the two results are not interchangeable.
std::optional<bool> PensionAmountShown(int tip, int luna, int anul)
{
    if (tip == 15) return FromMay2019(luna, anul) ? std::optional<bool>(true) : std::nullopt;
    return false;
}

// Writes the consequences of a chosen type to the current record and answers in the same three-way
// manner as PensionAmountShown. Types 14 and 15 return before the common defaults: type 15 leaves
// the record untouched, tip included, and so does type 14 before May 2019.
std::optional<bool> ApplyTypeChoice(rr::data::Dataset& tdda, int tip, int luna, int anul)
{
    if (tip == 14) {
        // Fields not named here, such as platestepensie, deducere and tip_plata, keep what the
        // record held before the choice.
        if (FromMay2019(luna, anul)) {
            tdda.field("tip") = tip;
            tdda.field("platestesomaj") = false;
            tdda.field("platestesanatate") = false;
            tdda.field("procentimpozit") = 10;
            tdda.field("plafon_pensie") = 0;
        }
        return std::nullopt;
    }
    if (tip == 15) {
        if (FromMay2019(luna, anul)) return true;
        return std::nullopt;
    }
    // Has to come before the special cases below, because it writes deducere = 0 and both
    // contribution flags. For type 2 in April 2018 deducere goes to 0 and then to 40; in March
    // 2018 it stays 0.
    ResetIncomeDefaults(tdda, tip);
    // Authors' rights: the flat allowance of 40 % of the gross (Codul fiscal art. 72 alin. (2), in
    // the text OUG 18/2018 gave it from 23 March 2018), proposed for the months from April 2018;
    // the clerk takes it off for heirs, the resale right and the private copy (alin. (3)).
    if (tip == 2 && (anul > 2018 || (anul == 2018 && luna >= 4))) tdda.field("deducere") = 40;
    // A civil convention from 2018 is income from other sources (Codul fiscal art. 114): the tax
    // alone is withheld at payment; no CAS (art. 137 alin. (1) as OUG 79/2017 worded it lists no
    // such income) and no CASS withheld, the person owing it on his own declaration (art. 155
    // alin. (1) lit. h), art. 174^1). The statement withholds none on the type anyway.
    if (tip == 1 && anul >= 2018) {
        tdda.field("platestepensie") = false;
        tdda.field("platestesanatate") = false;
    }
    return false;
}

// True when at least one section exists and the working month's setting is on. The coalesce turns
// a month without a parametri row, or with a null setting, into false. The inner select is used as
// a single value, so two parametri rows for one month would make the query fail.
bool UseConventionSections(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    const auto r = firstValue(dm,
                              "select (exists (select 1 from " + p + "sectii_conventii)) and coalesce((select "
                              "folosescsectiiconventii from " + p + "parametri where luna = $1 and anul = $2), false)",
                              {dm.lunaCurenta, dm.anulCurent});
    return r && rr::data::isBooleanTrueText(*r);
}

// The calculation itself is the database function brut_din_net_dda, called for the working month.
// No value from it becomes nullopt; otherwise std::stoll reads the leading whole number, so a
// fraction in the text would be cut.
std::optional<long long> GrossFromNet(rr::data::Tdm& dm, long long idpers, long long net)
{
    const auto r = firstValue(dm, "select " + dm.prefixSchema + "brut_din_net_dda($1, $2, $3, $4)",
                              {idpers, dm.lunaCurenta, dm.anulCurent, net});
    if (!r) return std::nullopt;
    return std::stoll(*r);
}

// Inserts by selecting from dda, so an unknown idpers adds no row and raises no error. It does not
// look for a payment the person may already have in the month; the caller has to know that a first
// one is wanted.
void AddFirstPayment(rr::data::Tdm& dm, long long idpers)
{
    // January wraps to December: working month 1 gives 12, month 5 gives 4. The value reaches
    // luna_venit for type 16 and is null for the other types; the row's anul remains the working
    // year even when the month wraps.
    const int previous = dm.lunaCurenta == 1 ? 12 : dm.lunaCurenta - 1;
    dm.db.execParams("insert into " + dm.prefixSchema +
                         "sdda (idpers, luna, anul, zile, venit, suma_card, luna_venit) select d.id, $2, $3, 1, 0, 0, "
                         "case when d.tip = 16 then $4 end from " + dm.prefixSchema + "dda d where d.id = $1",
                     {idpers, dm.lunaCurenta, dm.anulCurent, previous});
}

// Returns the number of payments removed. When dda is empty the "not in" test holds for each row,
// so the whole of sdda is cleared.
long long PurgeOrphanPayments(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    return dm.db.exec("delete from " + p + "sdda where idpers not in (select id from " + p + "dda)").affectedRows();
}

// Returns a finished message, not just the name, for the lowest id that has the code; self is left
// out so that a person does not collide with its own row. Neither type nor section is compared, so
// the same code under another income type is reported too.
std::optional<std::string> CnpUsedElsewhere(rr::data::Tdm& dm, const std::string& cnp, long long self)
{
    const auto r = dm.db.execParams("select coalesce(nume, '') || ' ' || coalesce(prenume, '') from " + dm.prefixSchema +
                                        "dda where cnp = $1 and id <> $2 order by id limit 1",
                                    {cnp, self});
    if (r.empty()) return std::nullopt;
    return "Cnp existent la " + r.text(0, 0);
}

void DeletePerson(rr::data::Tdm& dm, long long idpers)
{
    // Both deletes share one transaction, so a failure of the second does not leave a person
    // stripped of the payments. Payments go first, so that no payment is without its person in
    // between.
    rr::data::Transaction tx(dm.db);
    dm.db.execParams("delete from " + dm.prefixSchema + "sdda where idpers = $1", {idpers});
    dm.db.execParams("delete from " + dm.prefixSchema + "dda where id = $1", {idpers});
    tx.commit();
}

// With a section, removes its persons and their payments of all months and years; without one,
// empties both tables. The section's own row stays, unlike in DeleteSection.
void DeleteAllPersons(rr::data::Tdm& dm, std::optional<long long> section)
{
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    if (section) {
        // The payments are found through their persons' idsectie. Were the persons deleted first,
        // the inner select would return nothing and the payments would remain behind.
        dm.db.execParams("delete from " + p + "sdda where idpers in (select id from " + p + "dda where idsectie = $1)",
                         {*section});
        dm.db.execParams("delete from " + p + "dda where idsectie = $1", {*section});
    } else {
        dm.db.exec("delete from " + p + "sdda");
        dm.db.exec("delete from " + p + "dda");
    }
    tx.commit();
}

// Recalculates January up to the working month in one transaction, so either all these months
// change or none. The progress callback may be empty; it is called before each month's work and
// outside the try, so an exception from it passes on unchanged.
void RecalculateYear(rr::data::Tdm& dm, const std::function<void(int)>& progress)
{
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    for (int m = 1; m <= dm.lunaCurenta; ++m) {
        if (progress) progress(m);
        try {
            // Only calculated columns are copied; venit, the input, is left alone. As an update it
            // touches existing payments and does not create one for a person who has none in the
            // month. Each month's figures are already visible to the next month's statement, being
            // in the same transaction.
            dm.db.execParams("update " + p + "sdda as s set sumadeducere = c.sumadeducere, bazaimpozit = c.baza_impozit, "
                             "impozit = c.impozit, somaj = c.somaj, cas = c.cas, cass = c.cass, salnet = c.salnet, "
                             "restplata = c.restplata from " + p + "calcul_stat_dda($1, $2) as c "
                             "where s.idpers = c.idpers and s.luna = $1 and s.anul = $2",
                             {m, dm.anulCurent});
        } catch (const std::exception& e) {
            // numeLuni is indexed by the month number itself, without subtracting one. The throw
            // leaves before the commit, which is what the message's last sentence promises.
            throw ConventionError("Recalculul s-a oprit la luna " + dm.numeLuni[size_t(m)] + " " +
                                  std::to_string(dm.anulCurent) + ": " + e.what() + "\nNu s-a modificat nimic.");
        }
    }
    tx.commit();
}

// Gives one entry per month up to the working one, at index month - 1. An empty entry means no
// payment row, while a row whose amounts are null gives the pair 0, 0. The SQL limits luna to
// 1..lunaCurenta, which keeps the index inside the vector; trunc removes decimals, so 1234.56 is
// read as 1234.
YearTaxData ReadYearTaxData(rr::data::Tdm& dm, long long idpers)
{
    YearTaxData out;
    out.months.resize(size_t(dm.lunaCurenta));
    const auto r = dm.db.execParams("select luna, trunc(coalesce(bazaimpozit, 0)), trunc(coalesce(impozit, 0)) from " +
                                        dm.prefixSchema + "sdda where idpers = $1 and anul = $2 and luna between 1 and $3 "
                                        "order by luna, id",
                                    {idpers, dm.anulCurent, dm.lunaCurenta});
    for (int i = 0; i < r.rows(); ++i) {
        const int m = std::stoi(r.text(i, 0));
        // When a month has several rows the one with the lowest id counts: rows come ordered by
        // luna and id, and an entry already filled is not overwritten.
        if (!out.months[size_t(m - 1)]) out.months[size_t(m - 1)] = std::pair{std::stoll(r.text(i, 1)), std::stoll(r.text(i, 2))};
    }
    const auto d = dm.db.execParams("select coalesce(divid_d, 0), coalesce(divid_p, 0) from " + dm.prefixSchema +
                                        "dda where id = $1",
                                    {idpers});
    // For an unknown person the dividend fields keep the defaults of YearTaxData; text that cannot
    // be parsed becomes a zero Decimal.
    if (!d.empty()) {
        out.dividDistribuite = rr::Decimal::parse(d.text(0, 0)).value_or(rr::Decimal());
        out.dividPlatite = rr::Decimal::parse(d.text(0, 1)).value_or(rr::Decimal());
    }
    return out;
}

// Takes months by position, months[0] being January, and writes each entry given. Unlike the
// result of ReadYearTaxData the pairs are not optional, so a 0, 0 pair for a month without a
// payment creates a row.
void SaveYearTaxData(rr::data::Tdm& dm, long long idpers, const std::vector<std::pair<long long, long long>>& months,
                     const rr::Decimal& dividDistribuite, const rr::Decimal& dividPlatite)
{
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    dm.db.execParams("update " + p + "dda set divid_d = $2, divid_p = $3 where id = $1",
                     {idpers, dividDistribuite, dividPlatite});
    for (size_t i = 0; i < months.size(); ++i) {
        const int m = int(i) + 1;
        const auto changed = dm.db.execParams("update " + p + "sdda set bazaimpozit = $4, impozit = $5 where idpers = $1 "
                                              "and luna = $2 and anul = $3",
                                              {idpers, m, dm.anulCurent, months[i].first, months[i].second})
                                 .affectedRows();
        // The count is of rows matched, even if their values were already the same, so 0 really
        // means that the month has no row. The new row gets only the key and the two tax figures;
        // its other columns take the table's defaults.
        if (changed == 0)
            dm.db.execParams("insert into " + p + "sdda (idpers, luna, anul, bazaimpozit, impozit) values ($1, $2, $3, $4, $5)",
                             {idpers, m, dm.anulCurent, months[i].first, months[i].second});
    }
    tx.commit();
}

// ---- the payments file

std::vector<std::string> SplitPaymentLine(const std::string& line)
{
    // Splits one line at ";" into trimmed fields with their quotes removed. For example "x ""y"""
    // ;5; gives three fields: x "y", then 5, then an empty one for the closing separator. A ";"
    // inside quotes belongs to the field.
    std::vector<std::string> fields;
    size_t i = 0;
    const size_t n = line.size();
    // The cast matters: where char is signed, the bytes of non-ASCII UTF-8 letters are negative
    // and would otherwise count as control characters.
    auto blankOrControl = [](char c) { return c == ' ' || (unsigned char)c < 32; };
    // The text from i up to the next ";" (or the end) goes to the field.
    auto toSeparator = [&](std::string& field) {
        // Without a further ";" find returns npos, which min turns into the line's length. The
        // position then stands on the separator or at the end, and the outer loop relies on that.
        const size_t e = std::min(line.find(';', i), n);
        field.append(line, i, e - i);
        i = e;
    };
    while (i < n && blankOrControl(line[i])) ++i;
    // No fields at all marks a blank line, which the import skips. A line holding just ";" is
    // different: it yields two empty fields and is checked like any other.
    if (i >= n) return fields;
    // Room for the 17 fields of the layout plus the empty one that follows the separator
    // ExportPaymentBytes puts at the end of a line.
    fields.reserve(18);
    while (true) {
        std::string field;
        while (i < n && blankOrControl(line[i])) ++i;
        if (i < n && line[i] == '"') {
            ++i;
            while (i < n) {
                const size_t q = line.find('"', i);
                // A quote that is not closed takes the rest of the line, separators included, so
                // such a line usually ends up with too few fields and is refused by the import.
                if (q == std::string::npos) {
                    field.append(line, i, n - i);
                    i = n;
                    break;
                }
                field.append(line, i, q - i);
                // Two quotes in a row stand for one quote within the text, the form that quoted()
                // writes; a single one closes the field.
                if (q + 1 < n && line[q + 1] == '"') {
                    field += '"';
                    i = q + 2;
                    continue;
                }
                i = q + 1;
                break;
            }
            // Anything after the closing quote up to the separator belongs to the field too.
            toSeparator(field);
        } else {
            toSeparator(field);
        }
        // Control characters at the end go, then the blanks around.
        size_t end = field.size();
        while (end > 0 && (unsigned char)field[end - 1] < 32) --end;
        // Trimming also applies to what stood inside the quotes, so " x " arrives as x. Blanks
        // between words are kept.
        field.resize(end);
        const size_t a = field.find_first_not_of(' ');
        if (a == std::string::npos) {
            field.clear();
        } else {
            field.resize(field.find_last_not_of(' ') + 1);
            field.erase(0, a);
        }
        fields.push_back(std::move(field));
        if (i >= n) break;
        ++i;   // the ";"
        if (i >= n) {
            fields.emplace_back();   // a ";" at the end: an empty last field
            break;
        }
    }
    return fields;
}

// The order of fields described to the user is the one ImportPaymentBytes reads by number and
// kFieldNames names; the three have to change together.
const std::string& ImportQuestion()
{
    static const std::string text =
        "Structura fisierului de import este urmatoarea:\n \"nume\";\"prenume\";\"cnp\";tip venit;tip plata;total venit; "
        "total baza impozabila;suma deducere;suma impozit;luna;an;plateste somaj;plateste pensie;plateste sanatate;"
        "procent deducere;procent impozit;Abreviere casa sanatate \n unde tip venit reprezinta:\n"
        "                        1-Conventi cod civil\n"
        "                        2-Venituri din Drepturi de autor (proprietate intelectuala)\n"
        "                        3-Venituri din act. de expertiza contabila si tehnica, judiciara si extrajudiciara\n"
        "                        4-Venituri din act. agricole art.71, lit d, Cod Fiscal\n"
        "                        5-Venituri din asociere cu o persoana juridica\n"
        "                        6-Venituri din asocierile fara personalitate juridica\n"
        "                        7-Venituri din valorificarea deseurilor\n"
        "                        8-Venituri din arendare\n"
        "                        9-Venituri din dividende\n"
        "                        10-Venituri din premii\n\n"
        "                        11-Venituri din dobanzi\n\n"
        "                        14-Zilieri\n\n"
        "                        tip plata reprezinta: \n 1- plata anticipata\n 2- impozit final\n"
        "                         plateste somaj (pensie, sanatate) - 0 nu plateste 1 plateste. \n"
        "                         deducere - 0 sau 20 sau 25 sau 40\n"
        "                         procentimpozit  Dorit sa importati?";
    return text;
}

namespace {

// Indexed by field number minus one, for the messages of LineReader::fail.
const char* const kFieldNames[] = {"nume", "prenume", "cnp", "tip venit", "tip plata", "total venit",
                                   "total baza impozabila", "suma deducere", "suma impozit", "luna", "an",
                                   "plateste somaj", "plateste pensie", "plateste sanatate", "procent deducere",
                                   "procent impozit", "Abreviere casa sanatate"};

// Returns UTF-8. If Qt has no windows-1250 codec the bytes are passed on unchanged; ASCII text is
// identical in both encodings.
std::string fromCp1250(const std::string& bytes)
{
    QStringDecoder decoder("windows-1250");
    if (!decoder.isValid()) return bytes;
    const QString s = decoder.decode(QByteArray(bytes.data(), qsizetype(bytes.size())));
    return s.toStdString();
}

// Typed and checked access to the fields of one line, with fields counted from 1 as in the
// messages. It holds a reference to the vector, which must outlive it; in the import both live for
// one turn of the loop.
struct LineReader {
    int number;
    const std::vector<std::string>& f;

    // Expects a field from 1 to 17, the extent of kFieldNames. Being noreturn, it lets the readers
    // below go on after a failed check without a return of their own.
    [[noreturn]] void fail(int field, const std::string& why) const
    {
        throw ConventionError("Linia " + std::to_string(number) + ", campul " + std::to_string(field) + " (" +
                              kFieldNames[field - 1] + "): " + why + ". Nu s-a importat nimic.");
    }
    // A field beyond the end of the line reads as empty, which makes field 17 optional.
    std::string text(int field) const { return size_t(field) <= f.size() ? f[size_t(field - 1)] : std::string(); }
    // The bounds are inclusive. An empty field accepted as zero returns before the range check, so
    // 0 can come back even where lo is higher.
    long long integer(int field, long long lo, long long hi, bool emptyIsZero) const
    {
        const std::string t = text(field);
        if (t.empty()) {
            if (emptyIsZero) return 0;
            fail(field, "lipseste valoarea");
        }
        size_t used = 0;
        long long v = 0;
        try {
            v = std::stoll(t, &used);
        } catch (...) {
            // Text that is no number and a number too large for long long both land here. The
            // field is not empty at this point, so used = 0 differs from its length and the next
            // check refuses it; "12a" is refused there as well, with used = 2 against a length of
            // 3.
            used = 0;
        }
        if (used != t.size()) fail(field, "\"" + t + "\" nu este un numar intreg");
        if (v < lo || v > hi) fail(field, "valoarea " + t + " nu este intre " + std::to_string(lo) + " si " + std::to_string(hi));
        return v;
    }
    // Empty counts as zero; anything else that Decimal cannot parse stops the import.
    rr::Decimal amount(int field) const
    {
        const std::string t = text(field);
        if (t.empty()) return rr::Decimal();
        const auto d = rr::Decimal::parse(t);
        if (!d) fail(field, "\"" + t + "\" nu este o suma");
        return *d;
    }
};

} // namespace

namespace {

// A field's text in COPY's text format.
void copyField(std::string& out, const std::string& text)
{
    // Most text needs no escaping and is added in one step. In COPY's format a tab ends a column,
    // a newline ends a row and a backslash starts an escape, so a field reading \N would become
    // null if left as it is.
    if (text.find_first_of("\\\t\n\r") == std::string::npos) {
        out += text;
        return;
    }
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

} // namespace

// Brings the file in as a whole or not at all. Persons are matched by personal code and income
// type together, so one code may stand for several persons of different types. In the result,
// lines counts the non-blank lines, and updatedPayments counts payments found already present,
// including those whose values turn out equal.
ImportResult ImportPaymentBytes(rr::data::Tdm& dm, const std::string& bytes)
{
    const std::string& p = dm.prefixSchema;
    // Windows-1250 is one byte a character and keeps CR and LF, so the file is decoded once and
    // split afterwards.
    const std::string text = fromCp1250(bytes);
    // Accepts CR, LF and CRLF endings. Blank lines keep their place in the vector, so index + 1 is
    // the line number the user sees in an editor.
    std::vector<std::string> lines;
    {
        size_t from = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r' || c == '\n') {
                lines.emplace_back(text, from, i - from);
                // Takes CRLF as one break; otherwise a blank line would follow each real one and
                // the reported line numbers would nearly double.
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                from = i + 1;
            }
        }
        // The last line may lack a line break; a file that ends with one adds no extra line.
        if (from < text.size()) lines.emplace_back(text, from, text.size() - from);
    }
    // Every line is read and checked first: the first bad one stops the import before anything
    // is written.
    ImportResult result;
    std::string copy;
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::vector<std::string> f = SplitPaymentLine(lines[li]);
        if (f.empty()) continue;   // a blank line
        const LineReader r{int(li) + 1, f};
        ++result.lines;
        // Sixteen fields are enough, since the health house abbreviation may be missing. The
        // message names the first absent field: a line with 12 fields is reported at field 13,
        // "plateste pensie".
        if (f.size() < 16) r.fail(int(f.size()) + 1, "lipseste (linia are " + std::to_string(f.size()) + " campuri din 17)");
        const long long tip = r.integer(4, 1, 16, false);
        const long long tipPlata = r.integer(5, 0, 2, true);
        // A whole number; "1200.50" is refused. The bounds keep it within the integer column of
        // the temporary table.
        const long long venit = r.integer(6, -999999999, 999999999, true);
        const rr::Decimal baza = r.amount(7), deducereSuma = r.amount(8), impozit = r.amount(9);
        // Month and year are those of the line, not the working ones, so one file can carry
        // payments of several months.
        const long long luna = r.integer(10, 1, 12, false);
        const long long anul = r.integer(11, 1990, 2999, false);
        const long long deducere = r.integer(15, 0, 100, true);
        const long long procent = r.integer(16, 0, 100, true);
        // The order must match the column list of the copy statement below. The first value, the
        // line number, becomes nr, by which the SQL decides which line of a person is first or
        // last. A flag is true only for the text 1; anything else, empty included, is false.
        const std::string values[] = {std::to_string(li + 1), r.text(1), r.text(2), r.text(3), std::to_string(tip),
                                      tipPlata == 0 ? std::string("\\N") : std::to_string(tipPlata), std::to_string(venit),
                                      baza.toString(), deducereSuma.toString(), impozit.toString(),
                                      std::to_string(luna), std::to_string(anul), r.text(12) == "1" ? "t" : "f",
                                      r.text(13) == "1" ? "t" : "f", r.text(14) == "1" ? "t" : "f",
                                      std::to_string(deducere), std::to_string(procent), r.text(17)};
        for (size_t k = 0; k < std::size(values); ++k) {
            if (k > 0) copy += '\t';
            // Payment type 0 or empty is stored as null. The marker has to bypass copyField, which
            // would double its backslash and turn it into ordinary text that an integer column
            // rejects.
            if (k == 5 && tipPlata == 0) copy += "\\N";
            else copyField(copy, values[k]);
        }
        copy += '\n';
    }
    // Ten characters and the terminator, for instance 2024-03-01: the first day of the working
    // month, stored as dataangajarii of the persons created.
    char start[11];
    std::snprintf(start, sizeof start, "%04d-%02d-01", dm.anulCurent, dm.lunaCurenta);
    // Decided by the working year, not by the year written on the lines.
    const bool y2018 = dm.anulCurent >= 2018;
    auto& db = dm.db;
    rr::data::Transaction tx(db);
    try {
    db.exec("create temp table dda_import (nr integer, nume text, prenume text, cnp text, tip integer, tip_plata integer, "
            "venit integer, baza numeric, sumadeducere numeric, impozit numeric, luna integer, anul integer, "
            "somaj boolean, pensie boolean, sanatate boolean, deducere integer, procent integer, abreviere text) "
            "on commit drop");
    db.copyIn("copy dda_import (nr, nume, prenume, cnp, tip, tip_plata, venit, baza, sumadeducere, impozit, luna, anul, "
              "somaj, pensie, sanatate, deducere, procent, abreviere) from stdin");
    db.putCopyData(copy);
    db.endCopy();
    // The statistics the lookups below need: the line's order, the persons' code and type.
    db.exec("analyze dda_import (nr, cnp, tip)");
    // The person of each code and type of the file (the lines are not rewritten): a known one is
    // the first of its code and type, as the lookup finds it; nou is the line that made a new one.
    db.exec("create temp table dda_import_pers on commit drop as select distinct on (d.cnp, d.tip) d.cnp, d.tip, "
            "d.id as idpers, null::integer as nou from " + p + "dda as d where exists (select 1 from dda_import as i "
            "where i.cnp = d.cnp and i.tip = d.tip) order by d.cnp, d.tip, d.id");
    db.exec("analyze dda_import_pers");
    // The first line of each code and type unknown makes the person, with the rules of its line
    // (skipped when every line names a known person).
    if (db.exec("select exists (select 1 from dda_import as i where not exists (select 1 from dda_import_pers as k "
                "where k.cnp = i.cnp and k.tip = i.tip))")
            .scalar() == std::optional<std::string>("t")) {
        // One statement creates the persons and records their ids. noi holds one line per code and
        // type, so joining the inserted rows back on these two finds exactly the line that made
        // each person. Before 2018 the tax percent is left null; from 2018 type 8 gets 10 and the
        // others the line's own. An empty or unknown health house abbreviation gives -1.
        const auto made = db.execParams(
            "with noi as (select distinct on (cnp, tip) * from dda_import as i where not exists (select 1 from "
            "dda_import_pers as k where k.cnp = i.cnp and k.tip = i.tip) order by cnp, tip, nr), "
            "ins as (insert into " + p + "dda (nume, prenume, cnp, tip, tip_plata, platestesomaj, platestepensie, "
            "platestesanatate, procentimpozit, deducere, dataangajarii, idcasaasigurari, plafon_sanatate) "
            "select n.nume, n.prenume, n.cnp, n.tip, n.tip_plata, n.somaj, n.pensie, n.sanatate, "
            "case when not $1 then null when n.tip = 8 then 10 else n.procent end, n.deducere, $2::date, "
            "coalesce((select h.id from " + p + "casesanatate as h where h.abreviere = n.abreviere and n.abreviere <> '' "
            "order by h.id limit 1), -1), case when $1 and n.tip = 8 then 3 end "
            "from noi as n order by n.nr returning id, cnp, tip) "
            "insert into dda_import_pers (cnp, tip, idpers, nou) select ins.cnp, ins.tip, ins.id, n.nr from ins join noi "
            "as n on n.cnp = ins.cnp and n.tip = ins.tip",
            {y2018, std::string(start)});
        // The count comes from the outer insert into dda_import_pers, which has one row for each
        // person created.
        result.newPersons = int(made.affectedRows());
        db.exec("analyze dda_import_pers");
    }
    // Every other line of a person is a known person's: its deduction (the last line's) and,
    // from 2018, tax 10 % and for type 8 the health ceiling of twelve minimum wages.
    db.execParams("update " + p + "dda as d set deducere = l.deducere" +
                      std::string(y2018 ? ", procentimpozit = 10, plafon_sanatate = case when d.tip = 8 then 3 else "
                                          "d.plafon_sanatate end"
                                        : "") +
                      " from (select distinct on (k.idpers) k.idpers, i.deducere from dda_import as i join dda_import_pers "
                      "as k on k.cnp = i.cnp and k.tip = i.tip where i.nr is distinct from k.nou order by k.idpers, i.nr "
                      "desc) as l where d.id = l.idpers and (d.deducere is distinct from l.deducere" +
                      std::string(y2018 ? " or d.procentimpozit is distinct from 10 or (d.tip = 8 and d.plafon_sanatate "
                                          "is distinct from 3)"
                                        : "") +
                      ")",
                  {});
    // The month's payment of each person: the values of its last line; the deduction sum only
    // from a known person's line; whether the month's payment row is there already.
    db.exec("create temp table dda_import_plati on commit drop as select l.*, exists (select 1 from " + p + "sdda as s "
            "where s.idpers = l.idpers and s.luna = l.luna and s.anul = l.anul) as exista from (select distinct on "
            "(k.idpers, i.luna, i.anul) k.idpers, i.luna, i.anul, i.venit, i.baza, case when i.nr = k.nou then null else "
            "i.sumadeducere end as sumadeducere, coalesce(i.nr = k.nou, false) as creeaza, i.impozit from dda_import as i "
            "join dda_import_pers as k on k.cnp = i.cnp and k.tip = i.tip order by k.idpers, i.luna, i.anul, i.nr desc) "
            "as l");
    // The payments already there (counted before they are written), then written where they change.
    result.updatedPayments =
        int(std::stoll(db.exec("select count(*) from dda_import_plati where exista").scalar().value_or("0")));
    // "is distinct from" also compares nulls, so a null venit against 0 counts as a change, while
    // rows that are already equal are not rewritten.
    db.exec("update " + p + "sdda as s set venit = l.venit, bazaimpozit = l.baza, sumadeducere = case when l.creeaza then "
            "s.sumadeducere else l.sumadeducere end, impozit = l.impozit from dda_import_plati as l where l.exista and "
            "s.idpers = l.idpers and s.luna = l.luna and s.anul = l.anul and ((s.venit, s.bazaimpozit, s.impozit) is "
            "distinct from (l.venit, l.baza, l.impozit) or (not l.creeaza and s.sumadeducere is distinct from "
            "l.sumadeducere))");
    // Several lines of the same person and month yield one payment, because the temporary table
    // kept just the line with the highest nr.
    result.newPayments = int(db.exec("insert into " + p + "sdda (idpers, luna, anul, venit, bazaimpozit, sumadeducere, impozit) "
                                     "select l.idpers, l.luna, l.anul, l.venit, l.baza, l.sumadeducere, l.impozit from "
                                     "dda_import_plati as l where not l.exista order by l.idpers, l.anul, l.luna")
                                 .affectedRows());
    db.exec("drop table dda_import_plati; drop table dda_import_pers; drop table dda_import");
    } catch (const std::exception& e) {
        // While a COPY is open the connection takes no ordinary command, so it must be ended
        // before the transaction can be rolled back.
        if (db.inCopy()) db.abortCopy("import");
        throw ConventionError(std::string("Importul nu s-a putut face: ") + e.what() + "\nNu s-a importat nimic.");
    }
    tx.commit();
    return result;
}

std::optional<ImportResult> ImportPayments(rr::data::Tdm& dm, const std::string& path)
{
    // Opened in binary so that the line endings and bytes reach the decoder unaltered. nullopt
    // means that the file could not be read; faults in its content come as ConventionError.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    // Tests the input, not the string stream: copying an empty file sets the failure flag on the
    // latter, yet an empty file is a valid import of no lines.
    if (in.bad()) return std::nullopt;
    return ImportPaymentBytes(dm, all.str());
}

namespace {

// The counterpart of SplitPaymentLine: a"b is written as "a""b" and read back as a"b.
std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The digit is quoted in the file; the reader strips the quotes before the import compares the
// text with 1.
std::string flag(const std::string& t) { return rr::data::isBooleanTrueText(t) ? "\"1\"" : "\"0\""; }

// The cedilla forms of the comma-below letters, which Windows-1250 lacks.
std::string toCp1250(const std::string& utf8)
{
    QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // The replacement is not undone on import, so a name that went out with comma-below letters
    // comes back with the cedilla ones. Matching is by code and type, so the person is still
    // found.
    s.replace(QChar(0x0218), QChar(0x015E)).replace(QChar(0x0219), QChar(0x015F));
    s.replace(QChar(0x021A), QChar(0x0162)).replace(QChar(0x021B), QChar(0x0163));
    QStringEncoder encoder("windows-1250");
    if (!encoder.isValid()) return utf8;
    const QByteArray b = encoder.encode(s);
    return std::string(b.constData(), size_t(b.size()));
}

} // namespace

// Writes one line per row of calcul_stat_dda for the working month, in the field order the import
// expects. The amounts are therefore those calculated now, not the ones stored in sdda.
std::string ExportPaymentBytes(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    // The left join keeps persons whose idcasaasigurari matches no health house.
    const auto r = dm.db.execParams("select c.nume, c.prenume, c.cnp, c.tip, c.tip_plata, c.venit, c.baza_impozit, "
                                    "c.sumadeducere, c.impozit, c.platestesomaj, c.platestepensie, c.platestesanatate, "
                                    "c.deducere, c.procentimpozit, h.abreviere from " + p + "calcul_stat_dda($1, $2) as c "
                                    "left join " + p + "casesanatate as h on h.id = c.idcasaasigurari "
                                    "order by c.nume, c.prenume, c.idpers",
                                    {dm.lunaCurenta, dm.anulCurent});
    std::string out;
    const std::string luna = std::to_string(dm.lunaCurenta), anul = std::to_string(dm.anulCurent);
    for (int i = 0; i < r.rows(); ++i) {
        // Month and year, fields 10 and 11, do not come from the query, so the numbering shifts
        // there: result column 8 is field 9, but column 9 is field 12.
        std::string line = quoted(r.text(i, 0)) + ";" + quoted(r.text(i, 1)) + ";" + quoted(r.text(i, 2)) + ";" +
                           r.text(i, 3) + ";" + r.text(i, 4) + ";" + r.text(i, 5) + ";" + r.text(i, 6) + ";" + r.text(i, 7) +
                           ";" + r.text(i, 8) + ";" + luna + ";" + anul + ";" + flag(r.text(i, 9)) + ";" +
                           flag(r.text(i, 10)) + ";" + flag(r.text(i, 11)) + ";" + r.text(i, 12) + ";" + r.text(i, 13) +
                           ";" + r.text(i, 14) + ";";
        out += line;
        out += "\r\n";
    }
    return toCp1250(out);
}

// Uses a fixed file name, so an earlier export in the folder is replaced. The content is built
// first; if the query fails, the existing file is not touched.
std::string ExportPayments(rr::data::Tdm& dm, const std::string& folder)
{
    const std::string content = ExportPaymentBytes(dm);
    const std::string path = (std::filesystem::path(folder) / "export.txt").string();
    std::string error;
    if (!rr::data::writeFileAtomically(path, content, error))
        throw ConventionError("Fisierul " + path + " nu s-a putut scrie: " + error);
    return path;
}

// The FolderExportConventii setting wins when it is not empty; otherwise the platform's default is
// returned. The folder is neither checked nor created here.
std::string DefaultExportFolder(rr::data::Tdm& dm)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    const rr::data::IniFile ini((std::filesystem::path(folder) / "app.ini").string());
    const std::string set = ini.readString(rr::data::kConfigSection, "FolderExportConventii", "");
    if (!set.empty()) return set;
#ifdef _WIN32
    return "c:\\fir\\fir01";
#else
    return (QDir::homePath() + "/fir/fir01").toStdString();
#endif
}

// ---- the convention sections

int AdoptOrphanPersons(rr::data::Tdm& dm)
{
    // UseConventionSections requires an existing section, so nothing is adopted before the first
    // one has been made. Persons with a null idsectie are not picked up by the "not in" below.
    if (!UseConventionSections(dm)) return 0;
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    // Two workstations showing the editor at once make one section per id.
    dm.db.execParams("select pg_advisory_xact_lock(hashtext($1))", {p + "sectii_conventii"});
    // Read after the lock is taken: a second workstation waits there until the first commits, and
    // then no longer finds the ids already adopted.
    const auto ids = dm.db.exec("select idsectie from " + p + "dda where idsectie not in (select id from " + p +
                                "sectii_conventii) group by idsectie order by idsectie");
    for (int i = 0; i < ids.rows(); ++i) {
        const long long k = std::stoll(ids.text(i, 0));
        // The old id survives in the name. Persons pointing to a missing section 7 go to "STAT
        // INITIAL 7", whose own id is whatever the table gives it; a section that already bears
        // the name is used again.
        const std::string name = "STAT INITIAL " + std::to_string(k);
        auto n = dm.db.execParams("select id from " + p + "sectii_conventii where denumire = $1 order by id limit 1", {name});
        long long id = n.empty() ? 0 : std::stoll(n.text(0, 0));
        if (id == 0)
            id = toLong(dm.db.execParams("insert into " + p + "sectii_conventii (denumire) values ($1) returning id", {name}).scalar());
        dm.db.execParams("update " + p + "dda set idsectie = $1 where idsectie = $2", {id, k});
    }
    tx.commit();
    // The number of missing section ids handled, not the number of persons moved.
    return ids.rows();
}

// Shows how many persons DeleteSection would remove along with the section.
long long PersonsOfSection(rr::data::Tdm& dm, long long section)
{
    return toLong(firstValue(dm, "select count(*) from " + dm.prefixSchema + "dda where idsectie = $1", {section}));
}

// Removes the section with its persons and their payments. The order runs from the dependent rows
// upwards, because the payments can be traced to the section only while the persons still exist.
void DeleteSection(rr::data::Tdm& dm, long long section)
{
    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    dm.db.execParams("delete from " + p + "sdda where idpers in (select id from " + p + "dda where idsectie = $1)", {section});
    dm.db.execParams("delete from " + p + "dda where idsectie = $1", {section});
    dm.db.execParams("delete from " + p + "sectii_conventii where id = $1", {section});
    tx.commit();
}

} // namespace rr::payschemes
