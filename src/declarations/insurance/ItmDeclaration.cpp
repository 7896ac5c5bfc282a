#include "declarations/insurance/ItmDeclaration.h"

#include "controls/CodePage.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/StagedFile.h"
#include "data/Tdm.h"
#include "data/Utf8.h"
#include "declarations/insurance/PensionDeclaration.h"
#include "declarations/insurance/ReadingHelpers.h"
#include "ground/Define.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace rr::declarations::insurance {

using rr::Decimal;
using rr::data::DbError;

namespace {

using detail::trim;

long long wholeNumber(const std::string& t)
{
    const auto d = Decimal::parse(t);
    return d ? d->round(0).raw() / Decimal::kOne : 0;
}

// A whole number of a box; refused naming the field.
long long boxNumber(const std::string& typed, const char* field)
{
    const std::string t = trim(typed);
    const bool ok = !t.empty() && t.size() <= 18 && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!ok) throw DbError(std::string("Campul '") + field + "' nu este un numar intreg: '" + typed + "'");
    return std::stoll(t);
}

// A text field of the line: a comma or a double quote cannot stand in it.
const std::string& plain(const std::string& value, const char* field)
{
    if (value.find_first_of(",\"") != std::string::npos)
        throw DbError(std::string("Campul '") + field + "' contine virgula sau ghilimele: '" + value + "'");
    return value;
}

// The line's characters as code points (the widths count characters, not UTF-8 bytes).
std::vector<char32_t> codePoints(const std::string& s)
{
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = (unsigned char)s[i];
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + std::size_t(n) > s.size()) n = 1;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | ((unsigned char)s[i + std::size_t(k)] & 0x3F);
        out.push_back(cp);
        i += std::size_t(n);
    }
    return out;
}

std::string utf8(const std::vector<char32_t>& cps, std::size_t from, std::size_t count)
{
    std::string out;
    for (std::size_t i = from; i < from + count && i < cps.size(); ++i) rr::data::AppendUtf8(out, cps[i]);
    return out;
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

enum class Rule { MaxWidth, DigitsMax, DigitsRange, Flag, Month, Year, County, CuiLic, CountyLic };
struct FieldRule {
    const char* name;
    bool quoted;
    Rule rule;
    int minWidth, maxWidth;
    const char* message;
};

// The 47 fields: name, quoted, rule, widths, message.
const FieldRule kFields[47] = {
    {"luna", true, Rule::Month, 0, 0, "Campul 'luna' este incorect"},
    {"anul", true, Rule::Year, 6, 6, "Campul 'anul' este incorect"},
    {"cui", false, Rule::DigitsMax, 0, 13, "Campul 'cui' este incorect"},
    {"prefix", false, Rule::DigitsMax, 0, 2, "Campul 'prefix' este incorect"},
    {"denumire", true, Rule::MaxWidth, 0, 52, "Campul 'denumire' este pea mare"},
    {"sufix", false, Rule::DigitsMax, 0, 1, "Campul 'sufix' este incorect"},
    {"codJudet", true, Rule::County, 4, 4, "Campul 'codJudet' este incorect"},
    {"localitate", true, Rule::MaxWidth, 0, 32, "Campul 'localitate' este prea mare"},
    {"sector", false, Rule::DigitsMax, 0, 1, "Campul 'sector' este prea mare"},
    {"strada", true, Rule::MaxWidth, 0, 32, "Campul 'strada' este prea mare"},
    {"nr. strada", true, Rule::MaxWidth, 0, 12, "Campul 'nr. strada' este prea mare"},
    {"bloc", true, Rule::MaxWidth, 0, 12, "Campul 'bloc' este prea mare"},
    {"scara", true, Rule::MaxWidth, 0, 12, "Campul 'scara' este prea mare"},
    {"apartament", true, Rule::MaxWidth, 0, 12, "Campul 'apartament' este prea mare"},
    {"codpostal", true, Rule::MaxWidth, 0, 12, "Campul 'codpsotal' este prea mare"},
    {"telefon", true, Rule::MaxWidth, 0, 12, "Campul 'telefon' este prea mare"},
    {"e-mail", true, Rule::MaxWidth, 0, 52, "Campul 'e-mail' este prea mare"},
    {"banca", true, Rule::MaxWidth, 0, 32, "Campul 'banca' este prea mare"},
    {"cont", true, Rule::MaxWidth, 0, 26, "Campul 'cont' este prea mare"},
    {"rectificativa", false, Rule::Flag, 1, 1, "Campul 'rectificativa' este incorect"},
    {"com25", false, Rule::Flag, 1, 1, "Campul 'com25' este incorect"},
    {"nrsalariati", false, Rule::DigitsRange, 1, 5, "Campul 'nrsalariati' este incorect"},
    {"fondlunsal", false, Rule::DigitsRange, 1, 10, "Campul 'fondlunsal' este incorect"},
    {"comdat", false, Rule::DigitsRange, 1, 10, "Campul 'comdat' este incorect"},
    {"comac", false, Rule::DigitsRange, 1, 10, "Campul 'comac' este incorect"},
    {"comdec", false, Rule::DigitsRange, 1, 10, "Campul 'comdec' este incorect"},
    {"comdecac", false, Rule::DigitsRange, 1, 10, "Campul 'comdecac' este incorect"},
    {"nrep", true, Rule::MaxWidth, 0, 22, "Campul 'nrep' este prea mare"},
    {"prep", true, Rule::MaxWidth, 0, 22, "Campul 'prep' este prea mare"},
    {"frep", true, Rule::MaxWidth, 0, 22, "Campul 'frep' este prea mare"},
    {"faliment", false, Rule::Flag, 1, 1, "Campul 'faliment' este incorect"},
    {"cui lic.", false, Rule::CuiLic, 0, 13, "Campul 'cui lic.' este incorect"},
    {"denumirelic", true, Rule::MaxWidth, 0, 52, "Campul 'denumirelic' este pea mare"},
    {"codjudetlic", true, Rule::CountyLic, 0, 4, "Campul 'codjudetlic' este incorect"},
    {"loclic", true, Rule::MaxWidth, 0, 32, "Campul 'loclic' este prea mare"},
    {"sectorlic", false, Rule::DigitsMax, 0, 1, "Campul 'sectorlic' este prea mare"},
    {"strlic", true, Rule::MaxWidth, 0, 32, "Campul 'strlic' este prea mare"},
    {"nr. strada lic.", true, Rule::MaxWidth, 0, 12, "Campul 'nr. strada lic.' este prea mare"},
    {"bloc lic.", true, Rule::MaxWidth, 0, 12, "Campul 'bloc lic.' este prea mare"},
    {"scara lic.", true, Rule::MaxWidth, 0, 12, "Campul 'scara lic.' este prea mare"},
    {"ap. lic.", true, Rule::MaxWidth, 0, 12, "Campul 'ap. lic.' este prea mare"},
    {"codpostal lic.", true, Rule::MaxWidth, 0, 12, "Campul 'codpostal lic.' este prea mare"},
    {"email lic.", true, Rule::MaxWidth, 0, 52, "Campul 'email lic.' este prea mare"},
    {"tellic", true, Rule::MaxWidth, 0, 12, "Campul 'tellic' este prea mare"},
    {"lzi", false, Rule::DigitsMax, 0, 2, "Campul 'lzi' este prea mare"},
    {"lln", false, Rule::DigitsMax, 0, 2, "Campul 'lln' este prea mare"},
    {"lan", false, Rule::DigitsMax, 0, 4, "Campul 'lan' este prea mare"},
};

// The value kept of field i (from 0) spanning [q, q + w).
std::string keptValue(int i, const std::vector<char32_t>& cps, std::size_t q, std::size_t w)
{
    if (i == 0 || i == 6) return utf8(cps, q + 1, 2);
    if (i == 1) return utf8(cps, q + 1, 4);
    if (kFields[i].quoted) return w >= 2 ? utf8(cps, q + 1, w - 2) : std::string();
    return utf8(cps, q, w);
}

bool digitsOrDash(const std::vector<char32_t>& cps, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= cps.size() || !(isDigit(cps[i]) || cps[i] == '-')) return false;
    return true;
}

// A failure without a message of its own (a flag of only '-', a check digit meeting a '-').
struct SilentFailure {};

int flagValue(const std::string& t)
{
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); })) throw SilentFailure();
    return std::stoi(t);
}

} // namespace

long long ItmCommission(long long fund, Decimal percent)
{
    if (fund == 0 || percent == Decimal()) return 0;
    const long long c = RoundedQuotient(Decimal::fromInt(fund) * percent, Decimal::fromInt(100));
    return c == 0 ? 1 : c;
}

ItmFigures ComputeItm(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    ItmFigures f;
    f.percent = Decimal::fromRaw(7500);
    const rr::data::Result par = dm.db.execParams(
        "select coalesce(procentcomisionitm, 0) from " + p + "parametri where luna = $1 and anul = $2", {dm.lunaCurenta, dm.anulCurent});
    if (!par.empty()) f.percent = Decimal::parse(par.text(0, 0)).value_or(Decimal());
    const rr::data::Result sections = dm.db.exec("select id from " + p + "sectii where tip = 1 order by denumire, id");
    for (int s = 0; s < sections.rows(); ++s) {
        const rr::data::Result r = dm.db.execParams(
            "select salbrut, suma_st, suma_cma, suma_cmr, suma_cml, participarelaprofit from " + p +
                "calcul_stat($1, $2, $3, 0, $4, 1)",
            {std::stoll(sections.text(s, 0)), dm.lunaCurenta, dm.anulCurent, dm.settings.sortareliste});
        for (int i = 0; i < r.rows(); ++i) {
            ++f.staff;
            f.fund += wholeNumber(r.text(i, 0)) + wholeNumber(r.text(i, 1)) - wholeNumber(r.text(i, 2)) -
                      wholeNumber(r.text(i, 3)) - wholeNumber(r.text(i, 4)) - wholeNumber(r.text(i, 5));
        }
    }
    f.commission = ItmCommission(f.fund, f.percent);
    return f;
}

ItmLineInputs ReadItmLineInputs(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    ItmLineInputs in;
    in.luna = dm.lunaCurenta;
    in.anul = dm.anulCurent;
    const rr::data::Result who = dm.db.exec("select p.nume, p.prenume, p.functia from " + p + "responsabili r join " + p +
                                            "personal p on p.id = r.idpers where r.declaratie = 1 order by r.id limit 1");
    if (!who.empty()) {
        in.nrep = who.text(0, 0);
        in.prep = who.text(0, 1);
        in.frep = who.text(0, 2);
    }
    in.percent = Decimal::fromRaw(7500);
    const rr::data::Result par = dm.db.execParams(
        "select coalesce(procentcomisionitm, 0) from " + p + "parametri where luna = $1 and anul = $2", {in.luna, in.anul});
    if (!par.empty()) in.percent = Decimal::parse(par.text(0, 0)).value_or(Decimal());

    const rr::data::Result co = dm.db.execParams("select * from public.scheme_salarii where id = $1", {dm.idFirma});
    if (co.empty()) throw DbError("Firma nu a fost gasita");
    const auto t = [&co](const char* c) {
        const int i = co.columnIndex(c);
        return i < 0 ? std::string() : co.text(0, i);
    };
    std::string cui = trim(t("cui"));
    if (cui.size() >= 2 && (cui[0] == 'R' || cui[0] == 'r') && (cui[1] == 'O' || cui[1] == 'o')) cui = trim(cui.substr(2));
    in.cui = cui;
    in.prefix = int(wholeNumber(t("prefix")));
    in.sufix = int(wholeNumber(t("sufix")));
    in.numefirma = t("numefirma");
    in.localitate = t("localitate");
    in.sector = int(wholeNumber(trim(t("sector"))));
    in.strada = t("strada");
    in.nr = t("nr");
    in.bloc = t("bloc");
    in.scara = t("scara");
    in.apartament = t("apartament");
    in.codpostal = t("codpostal");
    in.telefon = t("telefon");
    in.email = t("email");
    in.banca = t("b1");
    in.cont = t("c1");
    const rr::data::Result county =
        dm.db.execParams("select cod from " + p + "judete where nume = $1 order by id limit 1", {t("judet")});
    if (county.empty()) throw DbError("Campul 'codJudet': judetul firmei nu se gaseste in lista judetelor: '" + t("judet") + "'");
    in.countyCode = county.text(0, 0).substr(0, 2);
    return in;
}

std::string BuildItmLine(const ItmLineInputs& in)
{
    const long long staff = boxNumber(in.staff, "nrsalariati"), fund = boxNumber(in.fund, "fondlunsal"),
                    owed = boxNumber(in.owed, "comdat"), paid = boxNumber(in.paid, "comac");
    const auto q = [](const std::string& v, const char* field) { return "\"" + plain(v, field) + "\""; };
    const auto n = [](long long v) { return std::to_string(v); };
    char head[32];
    std::snprintf(head, sizeof head, "\"%02d\",\"%04d\",", in.luna, in.anul);
    std::string line = head;
    line += plain(in.cui, "cui") + "," + n(in.prefix) + "," + q(in.numefirma, "denumire") + "," + n(in.sufix) + "," +
            q(in.countyCode, "codJudet") + "," + q(in.localitate, "localitate") + "," + n(in.sector) + "," +
            q(in.strada, "strada") + "," + q(in.nr, "nr. strada") + "," + q(in.bloc, "bloc") + "," + q(in.scara, "scara") +
            "," + q(in.apartament, "apartament") + "," + q(in.codpostal, "codpostal") + "," + q(in.telefon, "telefon") + "," +
            q(in.email, "e-mail") + "," + q(in.banca, "banca") + "," + q(in.cont, "cont") + "," +
            n(in.rectificativa ? 1 : 0) + "," + n(in.percent != Decimal::fromRaw(7500) ? 1 : 0) + "," + n(staff) + "," +
            n(fund) + "," + n(owed) + "," + n(paid) + ",0,0," + q(in.nrep, "nrep") + "," + q(in.prep, "prep") + "," +
            q(in.frep, "frep") + ",0,0,\" \",\"\",\" \",0,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",0,0,0";
    return line;
}

bool IsDigitsOrDash(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

bool CheckCountyCode(std::string_view text)
{
    const std::string t(text);
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const int n = std::stoi(t);
    return n >= 0 && n <= 47 && (n < 42 || n > 46);
}

bool CheckFiscalCodeDigit(std::string_view text) { return rr::CheckFiscalCode(text); }

bool CheckItmLine(const std::string& line, ItmFieldValues& values, const std::function<void(const std::string&)>& message,
                  std::ostream& diagnostics)
{
    const std::vector<char32_t> cps = codePoints(line);
    const std::size_t length = cps.size();
    if (length >= 608) {
        diagnostics << "Structura fisier incorecta\n";
        return false;
    }
    const auto tell = [&message](const char* text) {
        if (message) message(text);
        return false;
    };
    try {
        int i = 0;
        std::size_t q = 0;   // 0-based start of the current field
        int faliment = 0;
        for (std::size_t k = 0; k < length; ++k) {
            if (cps[k] != ',') continue;
            const std::size_t p = k + 1;   // 1-based position of the comma
            if (p > 1 && !(isDigit(cps[k - 1]) || cps[k - 1] == '"' || cps[k - 1] == ',')) {
                diagnostics << "Structura fisier incorecta\n";
                return false;
            }
            if (p < length && !(isDigit(cps[k + 1]) || cps[k + 1] == '"' || cps[k + 1] == '-' || cps[k + 1] == ',')) {
                diagnostics << "Structura fisier incorecta\n";
                return false;
            }
            if (i < 46) {
                const FieldRule& f = kFields[i];
                const std::size_t w = k - q;
                const std::string whole = utf8(cps, q, w);
                bool ok = true;
                switch (f.rule) {
                case Rule::Month: ok = p == 5 && digitsOrDash(cps, q + 1, 2); break;
                case Rule::Year: ok = w == 6 && digitsOrDash(cps, q + 1, 4); break;
                case Rule::County: ok = w == 4 && CheckCountyCode(utf8(cps, q + 1, 2)); break;
                case Rule::MaxWidth: ok = int(w) <= f.maxWidth; break;
                case Rule::DigitsMax: ok = int(w) <= f.maxWidth && IsDigitsOrDash(whole); break;
                case Rule::DigitsRange: ok = int(w) >= f.minWidth && int(w) <= f.maxWidth && IsDigitsOrDash(whole); break;
                case Rule::Flag:
                    ok = w == 1 && IsDigitsOrDash(whole);
                    if (ok) {
                        const int v = flagValue(whole);
                        ok = v < 2;
                        if (ok && i == 30) faliment = v;
                    }
                    break;
                case Rule::CuiLic:
                    if (faliment != 0) {
                        ok = int(w) <= 13 && IsDigitsOrDash(whole);
                        if (ok) {
                            if (whole.find('-') != std::string::npos) throw SilentFailure();
                            ok = CheckFiscalCodeDigit(whole);
                        }
                    }
                    break;
                case Rule::CountyLic:
                    if (faliment != 0) ok = w <= 4 && w >= 3 && CheckCountyCode(utf8(cps, q + 1, 2));
                    break;
                }
                if (!ok) return tell(f.message);
                values[std::size_t(i)] = keptValue(i, cps, q, w);
            }
            ++i;
            q = p;
        }
        if (i != 46) return tell("Structura fisierului este incorecta");
        const std::size_t w = length - q;
        const std::string last = utf8(cps, q, w);
        if (w > 4 || !IsDigitsOrDash(last)) return tell("Campul 'lan' este prea mare");
        values[46] = last;
        return true;
    } catch (const SilentFailure&) {
        return false;
    }
}

ItmFieldValues SplitItmLine(const std::string& line)
{
    const std::vector<char32_t> cps = codePoints(line);
    ItmFieldValues v;
    std::size_t q = 0;
    int i = 0;
    for (std::size_t k = 0; k <= cps.size() && i < 47; ++k) {
        if (k < cps.size() && cps[k] != ',') continue;
        v[std::size_t(i)] = keptValue(i, cps, q, k - q);
        ++i;
        q = k + 1;
    }
    return v;
}

std::string ItmFileName(int anul, int luna)
{
    char name[32];
    std::snprintf(name, sizeof name, "IM%04d%02d.txt", anul, luna);
    return name;
}

void SaveItmLine(const std::string& folder, int luna, int anul, const std::string& cui, const std::string& line)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::path(folder) / ItmFileName(anul, luna);
    rr::CodePageEncoder encode;
    const std::string encoded = encode(line);
    std::vector<std::string> lines;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw DbError("Fisierul " + path.string() + " nu poate fi citit");
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw DbError("Fisierul " + path.string() + " nu poate fi citit");
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find('\n', at);
            std::string l = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(std::move(l));
            at = end == std::string::npos ? bytes.size() : end + 1;
        }
    }
    char month[8], year[8];
    std::snprintf(month, sizeof month, "\"%02d\"", luna);
    std::snprintf(year, sizeof year, "\"%d\"", anul);
    const auto field = [](const std::string& l, int n) {
        std::size_t at = 0;
        for (int k = 0; k < n; ++k) {
            at = l.find(',', at);
            if (at == std::string::npos) return std::string("\x01");   // no such field
            ++at;
        }
        return l.substr(at, l.find(',', at) == std::string::npos ? std::string::npos : l.find(',', at) - at);
    };
    bool replaced = false;
    for (std::string& l : lines)
        if (field(l, 0) == month && field(l, 1) == year && field(l, 2) == cui) {
            l = encoded;
            replaced = true;
            break;
        }
    if (!replaced) lines.push_back(encoded);
    std::string content;
    for (const std::string& l : lines) content += l + "\r\n";
    std::string error;
    if (!rr::data::writeFileAtomically(path.string(), content, error))
        throw DbError("Fisierul " + path.string() + " nu poate fi scris: " + error);
}

} // namespace rr::declarations::insurance
