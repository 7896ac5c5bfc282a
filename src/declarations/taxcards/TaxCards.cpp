#include "declarations/taxcards/TaxCards.h"

#include "controls/CodePage.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "declarations/DeclarationChecks.h"
#include "ground/Decimal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace rr::declarations::taxcards {

namespace fs = std::filesystem;
using rr::data::DbError;
using rr::data::Value;

namespace {

std::string trimBlanks(std::string s)
{
    const auto blank = [](unsigned char c) { return c <= ' '; };
    while (!s.empty() && blank((unsigned char)s.back())) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && blank((unsigned char)s[i])) ++i;
    return s.substr(i);
}

bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The number of characters of a UTF-8 text, and its first n characters.
std::size_t characters(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
std::string firstCharacters(const std::string& s, std::size_t n)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (((unsigned char)s[i] & 0xC0) != 0x80) {
            if (seen == n) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

std::string cell(const rr::data::Result& r, int row, int col) { return r.isNull(row, col) ? std::string() : r.text(row, col); }
long long whole(const std::string& t) { return t.empty() ? 0 : std::stoll(t); }

std::string dateText(const std::optional<Date>& d)
{
    if (!d) return {};
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d->year, d->month, d->day);
    return b;
}

// A value of COPY's text format.
void copyValue(std::string& line, const std::optional<std::string>& v)
{
    if (!v) {
        line += "\\N";
        return;
    }
    for (char c : *v) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
}

const char* const kAmountNames[5] = {"vbrut", "dedu", "altded", "venit", "impozit"};

long long amountOf(const MonthAmounts& a, int k)
{
    switch (k) {
    case 0: return a.vbrut;
    case 1: return a.dedu;
    case 2: return a.altded;
    case 3: return a.venit;
    default: return a.impozit;
    }
}

// The values of a card in TaxCardColumns' order.
std::vector<std::optional<std::string>> cardValues(const TaxCard& c)
{
    std::vector<std::optional<std::string>> v;
    v.reserve(184);
    v.emplace_back(std::to_string(c.tip));
    v.push_back(c.cod.empty() ? std::nullopt : std::optional<std::string>(c.cod));
    v.emplace_back(c.denumire);
    v.emplace_back(c.adresa);
    v.emplace_back(std::nullopt);   // rectif
    v.emplace_back(std::nullopt);   // misdipl
    for (const std::string& t : c.tv) v.push_back(c.baseFunction ? std::nullopt : std::optional<std::string>(t));
    v.push_back(c.data_angaj ? std::optional<std::string>(dateText(c.data_angaj)) : std::nullopt);
    v.push_back(c.data_incet ? std::optional<std::string>(dateText(c.data_incet)) : std::nullopt);
    for (std::size_t j = 0; j < kMaxDependants; ++j) {
        if (j < c.dependants.size()) {
            v.emplace_back(c.dependants[j].cnp);
            for (bool m : c.dependants[j].months) v.push_back(m ? std::optional<std::string>("X") : std::nullopt);
        } else {
            for (int k = 0; k < 13; ++k) v.emplace_back(std::nullopt);
        }
    }
    for (int m = 0; m < 13; ++m)
        for (int k = 0; k < 5; ++k) {
            if (m == 12) v.emplace_back(std::to_string(amountOf(c.total, k)));
            else if (c.months[m]) v.emplace_back(std::to_string(amountOf(*c.months[m], k)));
            else v.emplace_back(std::nullopt);
        }
    return v;
}

std::string columnList()
{
    std::string s;
    for (const std::string& c : TaxCardColumns()) s += (s.empty() ? "" : ", ") + c;
    return s;
}

// Runs one step of the save; its failure names the step.
template <class F>
auto step(const char* what, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const DbError& e) {
        throw DbError(std::string("Salvarea fiselor fiscale s-a oprit la ") + what + ": " + e.what(), e.sqlState(),
                      e.context());
    }
}

} // namespace

long long WholeLei(const std::string& numeric)
{
    const std::string t = trimBlanks(numeric);
    if (t.empty()) return 0;
    std::size_t i = 0;
    const bool negative = t[0] == '-';
    if (negative || t[0] == '+') ++i;
    long long whole = 0;
    bool digits = false;
    for (; i < t.size() && std::isdigit((unsigned char)t[i]); ++i) {
        whole = whole * 10 + (t[i] - '0');
        digits = true;
    }
    bool up = false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (i < t.size() && std::isdigit((unsigned char)t[i])) {
            up = t[i] >= '5';
            digits = true;
            while (i < t.size() && std::isdigit((unsigned char)t[i])) ++i;
        }
    }
    if (!digits || i != t.size()) {
        // anything else (an exponent...) goes through the exact decimal type
        const std::optional<rr::Decimal> d = rr::Decimal::parse(t);
        if (!d) throw DbError("Suma '" + numeric + "' nu este un numar");
        return d->round(0).raw() / rr::Decimal::kOne;
    }
    if (up) ++whole;
    return negative ? -whole : whole;
}

std::optional<Date> ParseDate(const std::string& iso)
{
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return std::nullopt;
    Date d;
    try {
        d.year = std::stoi(iso.substr(0, 4));
        d.month = std::stoi(iso.substr(5, 2));
        d.day = std::stoi(iso.substr(8, 2));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (d.year == 1899 && d.month == 12 && d.day == 30) return std::nullopt;
    if (d.month < 1 || d.month > 12) return std::nullopt;
    return d;
}

MonthRange MonthsOfActivity(int year, const std::optional<Date>& hired, const std::optional<Date>& left)
{
    MonthRange r;
    if (hired) {
        if (hired->year == year) r.first = hired->month;
        else if (hired->year > year) r.first = 13;
    }
    if (left && left->year == year) r.last = left->month;
    return r;
}

std::array<bool, 12> DependantMonths(int year, const std::optional<Date>& start, const std::optional<Date>& stop,
                                     const std::optional<Date>& hired, const std::optional<Date>& left)
{
    std::array<bool, 12> marks{};
    const MonthRange active = MonthsOfActivity(year, hired, left);
    int first = active.first, last = active.last;
    if (start) {
        if (start->year > year) return marks;
        first = start->year == year ? start->month : 1;
    }
    if (stop) {
        if (stop->year < year) return marks;
        last = stop->year == year ? stop->month : 12;
    }
    for (int m = std::max(first, 1); m <= std::min(last, 12); ++m) marks[std::size_t(m - 1)] = true;
    return marks;
}

std::string EmployeeAddress(const TaxCardPerson& p)
{
    return p.judet + ", " + p.localitate + ", str " + p.strada + ", nr " + p.nr + ", bl " + p.bloc + ", sc " + p.scara +
           ", et " + p.etaj + ", ap " + p.ap + ", cod " + p.codpostal + " " + p.telefon + "  " + p.email;
}

TaxCard BuildTaxCard(int year, const TaxCardInputs& in)
{
    const TaxCardPerson& p = in.person;
    const std::string who = p.nume + " " + p.prenume;
    TaxCard c;
    c.idpers = p.id;
    c.baseFunction = p.arefunctiedebaza;
    c.tip = p.arefunctiedebaza ? 1 : 2;
    c.cod = trimBlanks(p.cnp);
    if (!c.cod.empty() && (!allDigits(c.cod) || c.cod.size() > 13))
        throw DbError("Codul numeric personal al salariatului " + who + " nu este un numar: '" + p.cnp + "'");
    c.denumire = who;
    if (characters(c.denumire) > kNameLength) {
        c.denumire = firstCharacters(c.denumire, kNameLength);
        c.notes.push_back("numele taiat la " + std::to_string(kNameLength) + " de caractere");
    }
    c.adresa = EmployeeAddress(p);
    if (characters(c.adresa) > kAddressLength) {
        c.adresa = firstCharacters(c.adresa, kAddressLength);
        c.notes.push_back("adresa taiata la " + std::to_string(kAddressLength) + " de caractere");
    }
    c.months = in.months;
    c.total = SumOfMonths(in.months);
    for (const TaxCardDependant& d : in.dependants) {
        if (c.dependants.size() == kMaxDependants) {
            c.notes.push_back("are " + std::to_string(in.dependants.size()) + " persoane in intretinere; fisa le cuprinde pe primele " +
                              std::to_string(kMaxDependants));
            break;
        }
        TaxCard::Dependant x;
        x.cnp = trimBlanks(d.cnp);
        if (x.cnp.size() > 13)
            throw DbError("Codul persoanei in intretinere '" + d.cnp + "' a salariatului " + who + " are peste 13 caractere");
        x.months = DependantMonths(year, d.start, d.stop, p.dataangajarii, p.dataplecarii);
        c.dependants.push_back(std::move(x));
    }
    if (p.arefunctiedebaza) {
        if (p.dataangajarii && p.dataangajarii->year == year) c.data_angaj = p.dataangajarii;
        if (p.dataplecarii && p.dataplecarii->year == year) c.data_incet = p.dataplecarii;
    } else {
        const int t = p.tipvenitff2.value_or(0);
        if (t >= 1 && t <= 7) c.tv[std::size_t(t - 1)] = "X";
        else if (t != 0) c.notes.push_back("tipul de venit " + std::to_string(t) + " nu are casuta pe fisa");
    }
    return c;
}

namespace {

const char* const kPersonColumns =
    "p.id, p.nume, p.prenume, p.cnp, coalesce(p.sedepuneff, false), coalesce(p.arefunctiedebaza, false), p.tipvenitff2, "
    "p.dataangajarii::text, p.dataplecarii::text, coalesce(j.nume, ''), coalesce(l.nume, ''), p.strada, p.nr, p.bloc, "
    "p.scara, p.etaj, p.ap, p.codpostal, p.telefon, p.email";

std::string personFrom(const std::string& p)
{
    return " from " + p + "personal p left join " + p + "localitati l on l.id = p.idlocalitate left join " + p +
           "judete j on j.id = l.idjudet";
}

TaxCardPerson personOf(const rr::data::Result& r, int i)
{
    TaxCardPerson x;
    x.id = whole(cell(r, i, 0));
    x.nume = cell(r, i, 1);
    x.prenume = cell(r, i, 2);
    x.cnp = cell(r, i, 3);
    x.sedepuneff = rr::data::isBooleanTrueText(cell(r, i, 4));
    x.arefunctiedebaza = rr::data::isBooleanTrueText(cell(r, i, 5));
    if (!r.isNull(i, 6)) x.tipvenitff2 = int(whole(cell(r, i, 6)));
    x.dataangajarii = ParseDate(cell(r, i, 7));
    x.dataplecarii = ParseDate(cell(r, i, 8));
    std::string* texts[] = {&x.judet, &x.localitate, &x.strada, &x.nr, &x.bloc, &x.scara,
                            &x.etaj,  &x.ap,         &x.codpostal, &x.telefon, &x.email};
    for (int k = 0; k < 11; ++k) *texts[k] = cell(r, i, 9 + k);
    return x;
}

} // namespace

std::optional<TaxCardPerson> LoadTaxCardPerson(rr::data::Connection& db, const std::string& prefixSchema, long long id)
{
    const rr::data::Result r =
        db.execParams(std::string("select ") + kPersonColumns + personFrom(prefixSchema) + " where p.id = $1", {id});
    if (r.empty()) return std::nullopt;
    return personOf(r, 0);
}

MonthAmounts SumOfMonths(const std::array<std::optional<MonthAmounts>, 12>& months)
{
    MonthAmounts t;
    for (const std::optional<MonthAmounts>& a : months) {
        if (!a) continue;
        t.vbrut += a->vbrut;
        t.dedu += a->dedu;
        t.altded += a->altded;
        t.venit += a->venit;
        t.impozit += a->impozit;
    }
    return t;
}

std::map<long long, PayLineYear> LoadPayLineYears(rr::data::Connection& db, const std::string& p, int year,
                                                  std::optional<long long> onlyPerson)
{
    std::vector<Value> params;
    if (onlyPerson) params.emplace_back(*onlyPerson);
    const std::string filing = "select p.id from " + p + "personal p where coalesce(p.sedepuneff, false)" +
                               (onlyPerson ? " and p.id = $1" : "");
    params.emplace_back(year);
    const std::string y = "$" + std::to_string(params.size());
    std::map<long long, PayLineYear> out;
    std::map<long long, std::array<long long, 12>> firstId;
    {
        // The year's pay lines are a scan of the widest table, its amounts at the end of the row,
        // whose pages are half empty to leave room for the month's rewrites: the server may share
        // the scan among up to four workers, whose few narrow columns cost little to gather (the
        // planner's default prices them far above that). The settings hold only for this read:
        // its transaction is rolled back at the end of the block, which also undoes them inside a
        // caller's transaction.
        rr::data::Transaction readOnly(db);
        db.exec("set local parallel_setup_cost = 0; set local parallel_tuple_cost = 0; "
                "set local max_parallel_workers_per_gather = 4");
        const rr::data::Result r = db.execParams(
            "select s.idpers, s.luna, s.id, s.tb, s.deducere, s.altededuceri, s.venitdebaza, s.impozit from " + p +
                "salarizare s where s.anul = " + y + " and s.luna between 1 and 12 and s.idpers in (" + filing + ")",
            params);
        for (int i = 0; i < r.rows(); ++i) {
            const long long person = whole(cell(r, i, 0));
            const std::size_t m = std::size_t(whole(cell(r, i, 1)) - 1);
            const long long id = whole(cell(r, i, 2));
            long long& first = firstId[person][m];
            if (first != 0 && first < id) continue;   // the first line of a month
            first = id;
            out[person].months[m] = MonthAmounts{WholeLei(cell(r, i, 3)), WholeLei(cell(r, i, 4)), WholeLei(cell(r, i, 5)),
                                                 WholeLei(cell(r, i, 6)), WholeLei(cell(r, i, 7))};
        }
    }
    for (auto& entry : out) entry.second.total = SumOfMonths(entry.second.months);
    return out;
}

std::vector<TaxCardInputs> LoadTaxCardInputs(rr::data::Connection& db, const std::string& p, int year,
                                             std::optional<long long> onlyPerson)
{
    const std::string who = onlyPerson ? " and p.id = $1" : "";
    std::vector<Value> params;
    if (onlyPerson) params.emplace_back(*onlyPerson);
    const std::string filing = "select p.id from " + p + "personal p where coalesce(p.sedepuneff, false)" + who;

    std::vector<TaxCardInputs> out;
    std::map<long long, std::size_t> index;
    {
        const rr::data::Result r = db.execParams(std::string("select ") + kPersonColumns + personFrom(p) +
                                                     " where coalesce(p.sedepuneff, false)" + who + " order by p.nume, p.prenume, p.id",
                                                 params);
        out.resize(std::size_t(r.rows()));
        for (int i = 0; i < r.rows(); ++i) {
            out[std::size_t(i)].person = personOf(r, i);
            index[out[std::size_t(i)].person.id] = std::size_t(i);
        }
    }
    if (out.empty()) return out;
    for (const auto& [person, lines] : LoadPayLineYears(db, p, year, onlyPerson)) {
        const auto it = index.find(person);
        if (it != index.end()) out[it->second].months = lines.months;
    }
    {
        const rr::data::Result r = db.execParams(
            "select c.idpers, c.cnp, c.startintretinere::text, c.stopintretinere::text from " + p +
                "coasigurati c where c.idpers in (" + filing + ") order by c.idpers, c.startintretinere nulls first, c.id",
            params);
        for (int i = 0; i < r.rows(); ++i) {
            const auto it = index.find(whole(cell(r, i, 0)));
            if (it == index.end()) continue;
            out[it->second].dependants.push_back({cell(r, i, 1), ParseDate(cell(r, i, 2)), ParseDate(cell(r, i, 3))});
        }
    }
    return out;
}

const std::vector<std::string>& TaxCardColumns()
{
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c = {"tip", "cod", "denumire", "adresa", "rectif", "misdipl"};
        for (int t = 1; t <= 7; ++t) c.push_back("tv" + std::to_string(t));
        c.push_back("data_angaj");
        c.push_back("data_incet");
        for (int j = 1; j <= 8; ++j) {
            c.push_back("cnp_" + std::to_string(j));
            for (int m = 1; m <= 12; ++m) c.push_back("l" + std::to_string(m) + "_" + std::to_string(j));
        }
        for (int m = 1; m <= 13; ++m)
            for (const char* n : kAmountNames) c.push_back(std::string(n) + "_" + std::to_string(m));
        return c;
    }();
    return columns;
}

void DropDec210(rr::data::Connection& db) { db.exec("drop table if exists pg_temp.dec210"); }

void CreateDec210(rr::data::Connection& db)
{
    DropDec210(db);
    std::string sql = "create temporary table dec210 (id integer, tip int2, cod numeric(13,0), denumire varchar(70), "
                      "adresa varchar(100), rectif varchar(1), misdipl varchar(1)";
    for (int t = 1; t <= 7; ++t) sql += ", tv" + std::to_string(t) + " varchar(1)";
    sql += ", data_angaj date, data_incet date";
    for (int j = 1; j <= 8; ++j) {
        sql += ", cnp_" + std::to_string(j) + " varchar(13)";
        for (int m = 1; m <= 12; ++m) sql += ", " + std::string(j == 1 ? "L" : "l") + std::to_string(m) + "_" + std::to_string(j) + " varchar(1)";
    }
    for (int m = 1; m <= 13; ++m)
        for (const char* n : kAmountNames) sql += std::string(", ") + n + "_" + std::to_string(m) + " numeric(10,0)";
    db.exec(sql + ")");
}

namespace {

void copyCards(rr::data::Connection& db, const std::string& table, const std::vector<TaxCard>& cards)
{
    if (cards.empty()) return;
    db.copyIn("copy " + table + " (id, " + columnList() + ") from stdin");
    try {
        std::string chunk;
        long long number = 0;   // the cards' order, 1 first
        for (const TaxCard& c : cards) {
            chunk += std::to_string(++number);
            for (const auto& v : cardValues(c)) {
                chunk += '\t';
                copyValue(chunk, v);
            }
            chunk += '\n';
            if (chunk.size() > (1u << 20)) {
                db.putCopyData(chunk);
                chunk.clear();
            }
        }
        if (!chunk.empty()) db.putCopyData(chunk);
    } catch (...) {
        if (db.inCopy()) db.abortCopy("oprit");
        throw;
    }
    db.endCopy();
}

} // namespace

void AddToDec210(rr::data::Connection& db, const std::vector<TaxCard>& cards) { copyCards(db, "pg_temp.dec210", cards); }

TaxCardEmployer LoadTaxCardEmployer(rr::data::Connection& db, const std::string& idFirma)
{
    const rr::data::Result co = db.execParams("select cui, numefirma, judet, localitate, strada, nr, bloc, scara, etaj, "
                                              "apartament, codpostal, telefon, email from public.scheme_salarii where id = $1",
                                              {idFirma});
    if (co.empty()) throw DbError("Firma nu a fost gasita");
    auto c = [&](int k) { return cell(co, 0, k); };
    TaxCardEmployer e;
    e.cui = TrimCode(c(0));
    e.numefirma = c(1);
    e.adresa = c(2) + ", " + c(3) + ", " + c(4) + ", nr " + c(5) + ", bl " + c(6) + ", sc " + c(7) + ", et " + c(8) +
               ", ap " + c(9) + ", cod " + c(10) + ", tel " + c(11) + ", mail " + c(12);
    return e;
}

std::optional<TaxCardSignatory> LoadTaxCardSignatory(rr::data::Connection& db, const std::string& p)
{
    const rr::data::Result r = db.exec("select coalesce(p.nume, '') || ' ' || coalesce(p.prenume, ''), p.functia from " + p +
                                       "responsabili r join " + p + "personal p on p.id = r.idpers where r.declaratie = 1 "
                                       "order by r.id limit 1");
    if (r.empty()) return std::nullopt;
    return TaxCardSignatory{cell(r, 0, 0), cell(r, 0, 1)};
}

bool RectifyingTaxCard(rr::data::Connection& db, const std::string& p, long long idpers)
{
    const rr::data::Result r = db.execParams(
        "select coalesce(rectfiscala, false) from " + p + "rectificari where idpers = $1 order by id limit 1", {idpers});
    return !r.empty() && rr::data::isBooleanTrueText(cell(r, 0, 0));
}

// ---------------------------------------------------------------- the file

std::string TrimCode(const std::string& s) { return trimBlanks(s); }

std::string BareAmount(const std::string& serverText)
{
    if (trimBlanks(serverText).empty()) return {};
    const long long v = WholeLei(serverText);
    return v > 0 ? std::to_string(v) : std::string();
}

std::string DateField(const std::string& serverText)
{
    const std::optional<Date> d = ParseDate(serverText);
    if (!d) return {};
    char b[24];
    std::snprintf(b, sizeof b, "%02d/%02d/%d", d->day, d->month, d->year);
    return b;
}

namespace {
std::string blanked(const std::string& value, bool bare)
{
    std::string s = value;
    for (char& c : s)
        if (c == '#' || c == '\r' || c == '\n' || (bare && c == ',')) c = ' ';
    return s;
}
} // namespace

std::string EnclosedText(const std::string& value) { return "#" + blanked(value, false) + "#"; }

namespace {
// Appends a text field, enclosed, its "#" and line breaks blanked.
void appendEnclosed(std::string& r, const std::string& v)
{
    r += '#';
    for (char c : v) r += (c == '#' || c == '\r' || c == '\n') ? ' ' : c;
    r += '#';
}
// Appends a bare amount; a plain whole number (the usual case) without converting it.
void appendAmount(std::string& r, const std::string& v)
{
    const bool plain = !v.empty() && v.size() < 18 && v[0] >= '1' && v[0] <= '9' &&
                       std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (plain) r += v;
    else r += BareAmount(v);
}
} // namespace

std::string TaxCardRecord(const std::vector<std::optional<std::string>>& row)
{
    if (row.size() != 184) throw DbError("Un rand al fiselor fiscale are " + std::to_string(row.size()) + " coloane in loc de 184");
    static const std::string none;
    auto text = [&](std::size_t i) -> const std::string& { return row[i] ? *row[i] : none; };
    std::string r;
    r.reserve(800);
    // tip: a decimal integer
    {
        const std::string t = trimBlanks(text(0));
        if (!t.empty()) r += std::to_string(std::stoll(t));
    }
    r += ',';
    r += blanked(trimBlanks(text(1)), true);
    for (std::size_t i = 2; i <= 12; ++i) {
        r += ',';
        appendEnclosed(r, text(i));
    }
    r += ',';
    r += DateField(text(13));
    r += ',';
    r += DateField(text(14));
    for (std::size_t j = 0; j < 8; ++j) {
        const std::size_t at = 15 + 13 * j;
        r += ',';
        r += blanked(text(at), true);
        for (std::size_t m = 1; m <= 12; ++m) {
            r += ',';
            appendEnclosed(r, text(at + m));
        }
    }
    for (std::size_t i = 119; i < 184; ++i) {
        r += ',';
        appendAmount(r, text(i));
    }
    return r;
}

std::string TaxCardFileName(int year, const std::string& cui)
{
    const std::string code = TrimCode(cui);
    if (code.empty() || !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c) != 0; }))
        throw DbError("Codul fiscal al firmei '" + cui +
                      "' poate cuprinde doar litere si cifre; corectati-l in datele firmei inainte de salvare.");
    return "210_" + std::to_string(year) + "_" + code + ".txt";
}

// ---------------------------------------------------------------- the save

bool HasIncome(const std::array<std::optional<MonthAmounts>, 12>& months)
{
    return std::any_of(months.begin(), months.end(), [](const std::optional<MonthAmounts>& m) {
        return m && (m->vbrut != 0 || m->dedu != 0 || m->altded != 0 || m->venit != 0 || m->impozit != 0);
    });
}

rr::declarations::CheckList CheckTaxCards(rr::data::Tdm& dm, const std::vector<TaxCardInputs>& inputs)
{
    rr::declarations::CheckList list;
    list.declaration = "Fise fiscale " + std::to_string(dm.anulCurent);
    rr::declarations::CheckEmployer(list, dm, false);
    std::vector<rr::declarations::CheckedPerson> persons;
    persons.reserve(inputs.size());
    for (const TaxCardInputs& in : inputs)
        persons.push_back({"personal", in.person.id, trimBlanks(in.person.nume + " " + in.person.prenume), in.person.cnp,
                           HasIncome(in.months)});
    rr::declarations::CheckPersons(list, persons, true);
    return list;
}

TaxCardSave SaveTaxCards(rr::data::Tdm& dm, const std::function<void(int, int)>& progress, const CheckReview& review)
{
    if (rr::data::IsVisitor(dm)) throw DbError(rr::data::kNoRightsMessage);
    rr::data::Connection& db = dm.db;
    const std::string& p = dm.prefixSchema;
    const int year = dm.anulCurent;
    TaxCardSave save;

    const TaxCardEmployer employer = step("citirea datelor firmei", [&] { return LoadTaxCardEmployer(db, dm.idFirma); });
    const std::string& cui = employer.cui;
    save.fileName = TaxCardFileName(year, cui);

    std::vector<TaxCardInputs> inputs =
        step("citirea salariatilor", [&] { return LoadTaxCardInputs(db, p, year); });
    if (review) {
        rr::declarations::CheckList list = step("verificarea fiselor", [&] { return CheckTaxCards(dm, inputs); });
        if (!review(list)) {
            save.cancelled = true;
            return save;
        }
        std::erase_if(inputs, [&list](const TaxCardInputs& in) { return list.leftOut("personal", in.person.id); });
    }
    std::vector<TaxCard> cards;
    cards.reserve(inputs.size());
    const int total = int(inputs.size());
    for (const TaxCardInputs& in : inputs) {
        cards.push_back(BuildTaxCard(year, in));
        for (const std::string& n : cards.back().notes)
            save.notes.push_back(in.person.nume + " " + in.person.prenume + ": " + n);
        if (progress) progress(int(cards.size()), total);
    }
    save.cards = total;

    rr::data::Transaction tx(db);
    step("blocarea fiselor fiscale", [&] {
        db.execParams("select pg_advisory_xact_lock(hashtext($1))", {p + "ff"});
        return 0;
    });
    const bool rectif = step("citirea rectificarilor", [&] {
        return !db.exec("select 1 from " + p + "rectificari where rectfiscala limit 1").empty();
    });
    step("golirea tabelei ff", [&] {
        db.exec("delete from " + p + "ff");
        return 0;
    });
    step("scrierea angajatorului", [&] {
        db.execParams("insert into " + p +
                          "ff (tip, cod, denumire, adresa, rectif, misdipl, tv1, tv2, tv3, tv4, tv5, tv6, tv7) "
                          "values (0, $1, $2, $3, $4, '', '', '', '', '', '', '', '')",
                      {cui, employer.numefirma, employer.adresa, std::string(rectif ? "X" : "")});
        return 0;
    });
    step("tabela dec210", [&] {
        CreateDec210(db);
        AddToDec210(db, cards);
        return 0;
    });
    step("scrierea fiselor in tabela ff", [&] {
        // The cards keep their order in ff's ids with no sort of the wide rows: the sequence
        // gives as many values as there are cards, in one statement, and the card numbered k in
        // dec210 gets the k-th. Nothing else writes ff while the save holds its lock, so the
        // values come as one unbroken run and the k-th is the first plus k - 1; should another
        // caller of the sequence have broken the run, the cards take fresh values in the order
        // of a numbered series instead.
        if (cards.empty()) return 0;
        const long long n = static_cast<long long>(cards.size());
        const std::string sequence = db.execParams("select pg_get_serial_sequence($1, 'id')", {p + "ff"}).text(0, 0);
        const rr::data::Result run = db.execParams(
            "select min(v), max(v) from (select nextval($1::regclass) as v from generate_series(1, $2::integer)) as q",
            {sequence, n});
        const long long first = std::stoll(run.text(0, 0));
        const std::string columns = columnList();
        std::string values;
        for (const std::string& c : TaxCardColumns()) values += ", d." + c;
        if (std::stoll(run.text(0, 1)) - first == n - 1)
            db.execParams("insert into " + p + "ff (id, " + columns + ") select $1::bigint + d.id - 1" + values +
                              " from pg_temp.dec210 as d",
                          {first});
        else
            db.execParams("insert into " + p + "ff (id, " + columns + ") select i.v" + values +
                              " from pg_temp.dec210 as d join (select nextval($1::regclass) as v, k from generate_series(1, "
                              "$2::integer) as k) as i on i.k = d.id",
                          {sequence, n});
        return 0;
    });
    // The records of the rows written: the employer's, then each card's values as sent.
    {
        std::vector<std::optional<std::string>> row(184);
        row[0] = "0";
        row[1] = cui;
        row[2] = employer.numefirma;
        row[3] = employer.adresa;
        row[4] = std::string(rectif ? "X" : "");
        for (std::size_t k = 5; k <= 12; ++k) row[k] = std::string();
        save.records.reserve(cards.size() + 1);
        save.records.push_back(TaxCardRecord(row));
        for (const TaxCard& card : cards) save.records.push_back(TaxCardRecord(cardValues(card)));
    }
    step("confirmarea tranzactiei", [&] {
        tx.commit();
        return 0;
    });
    return save;
}

std::string WriteTaxCardFile(const TaxCardSave& save, const std::string& folder)
{
    if (folder.empty() || !fs::is_directory(folder)) throw DbError("Directorul '" + folder + "' nu exista");
    const fs::path target = fs::path(folder) / save.fileName;
    const fs::path work = fs::path(folder) / ("~" + save.fileName + "." + std::to_string(::getpid()) + ".tmp");
    rr::CodePageEncoder encode("windows-1250");
    std::string bytes, one;
    for (const std::string& r : save.records) {
        encode.encodeInto(r, one);
        bytes += one;
        bytes += "\n\r\n";
    }
    std::error_code ec;
    {
        std::ofstream out(work, std::ios::binary | std::ios::trunc);
        if (!out) throw DbError("Nu pot scrie fisierul " + work.string());
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(work, ec);
            throw DbError("Eroare la scrierea fisierului " + work.string());
        }
    }
    fs::rename(work, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(work, ignored);
        throw DbError("Eroare la salvarea fisierului " + target.string() + ": " + ec.message());
    }
    return target.string();
}

} // namespace rr::declarations::taxcards
