#include "personnel/PersonnelDocuments.h"
#include "ground/StreetNames.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "preview/ReportTexts.h"
#include "ground/Decimal.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace rr::personnel::documents {

using rr::controls::rtf::Escape;
using rr::controls::rtf::Placeholder;

namespace {

std::string trim(std::string s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

int codeOf(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }) || t.size() > 6)
        return 0;
    return std::stoi(t);
}

std::optional<std::chrono::sys_days> dayOf(const std::string& iso)
{
    int y = 0, m = 0, d = 0;
    char a = 0, b = 0;
    std::istringstream in(iso);
    if (!(in >> y >> a >> m >> b >> d) || a != '-' || b != '-') return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{unsigned(m)}, std::chrono::day{unsigned(d)}};
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd};
}

std::string schemaName(const std::string& prefixSchema)
{
    std::string schema = prefixSchema;
    if (!schema.empty() && schema.back() == '.') schema.pop_back();
    if (!rr::data::isCompanySchemaName(schema)) throw std::runtime_error("'" + schema + "' is not the schema of a company");
    return schema;
}

std::string qualified(rr::data::Connection& db, const std::string& prefixSchema, const std::string& table)
{
    return db.quoteIdentifier(schemaName(prefixSchema)) + "." + table;
}

// A row of a result; of two columns of one name the first counts.
Row rowOf(const rr::data::Result& r, int i)
{
    std::map<std::string, std::string> row;
    for (int c = 0; c < r.columns(); ++c) row.emplace(rr::data::lowerAscii(r.columnName(c)), r.text(i, c));
    return Row(std::move(row));
}

Placeholder first(const char* name, const std::string& value) { return {name, Escape(value), false}; }
Placeholder every(const char* name, const std::string& value) { return {name, Escape(value), true}; }

std::string fullName(const Row& employee) { return employee["nume"] + " " + employee["prenume"]; }

// The employee placeholders shared by the decisions of decizie.rtf and decizieoug132.rtf.
void employeePlaceholders(std::vector<Placeholder>& out, const Row& employee, const Row& company,
                          const std::optional<Occupation>& occupation)
{
    out.push_back(first("v06", employee["nr_contract"]));
    out.push_back(first("v07", employee["serie_contract"]));
    out.push_back(first("v08", employee["nr_itm"]));
    out.push_back(first("v09", DateText(employee["data_itm"])));
    out.push_back(first("v10", fullName(employee)));
    out.push_back(first("v11", employee["cnp"]));
    out.push_back(first("v14", company["judet"]));
    out.push_back(first("v12", occupation ? occupation->denumire : std::string()));
}

} // namespace

// ------------------------------------------------------------------ rows

Row Row::current(rr::data::Dataset& ds)
{
    std::map<std::string, std::string> values;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        rr::data::Field f = ds.field(i);
        values[rr::data::lowerAscii(f.name())] = f.asString();
    }
    return Row(std::move(values));
}

const std::string& Row::operator[](const std::string& name) const
{
    static const std::string none;
    auto it = values_.find(name);
    return it == values_.end() ? none : it->second;
}

std::optional<Row> FirstRow(rr::data::Connection& db, const std::string& sql, const std::vector<std::string>& params)
{
    std::vector<rr::data::Value> values(params.begin(), params.end());
    rr::data::Result r = db.execParams(sql, values);
    if (r.rows() == 0) return std::nullopt;
    return rowOf(r, 0);
}

// ------------------------------------------------------------------ shared texts

std::string CompanyDisplayName(const Row& company)
{
    std::string out;
    for (const std::string& part : {rr::preview::LegalFormPrefix(codeOf(company["prefix"])), company["numefirma"],
                                    rr::preview::LegalFormSuffix(codeOf(company["sufix"]))}) {
        if (part.empty()) continue;
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

std::string CompanyAddressLine(const Row& company)
{
    std::string out = company["localitate"] +
                      (company["strada"].empty() ? std::string(" Str. ") : rr::StreetWithPrefix(" Str. ", company["strada"])) +
                      " nr." + company["nr"];
    const std::pair<const char*, const char*> optional[] = {
        {", bl.", "bloc"}, {", sc.", "scara"}, {", et.", "etaj"}, {", ap.", "apartament"}, {", ", "judet"}};
    for (const auto& [word, column] : optional)
        if (!company[column].empty()) out += word + company[column];
    return out;
}

std::string CompanyHeaderAddress(const Row& company)
{
    std::string out;
    out += rr::StreetWithPrefix("Str.", company["strada"]);
    if (!company["nr"].empty()) {
        if (!out.empty()) out += ",";
        out += " Nr. " + company["nr"];
    }
    if (!company["telefon"].empty()) out += ", Tel. " + company["telefon"];
    return out;
}

std::string EmployeeAddressLine(const Row& employee, const std::string& localitate, const std::string& judet)
{
    std::string out;
    if (!localitate.empty()) out = "localitatea " + localitate;
    const std::pair<const char*, const char*> optional[] = {{" str.", "strada"}, {" nr.", "nr"},    {" bl.", "bloc"},
                                                           {" sc.", "scara"},   {" et.", "etaj"}, {" ap.", "ap"}};
    for (const auto& [word, column] : optional)
        if (!employee[column].empty()) out += word + employee[column];
    if (!judet.empty()) out += " judet " + judet;
    return trim(out);
}

std::string QualifiedTable(rr::data::Connection& db, const std::string& prefixSchema, const std::string& table)
{
    return qualified(db, prefixSchema, table);
}

Place EmployeePlace(rr::data::Connection& db, const std::string& prefixSchema, const Row& employee)
{
    std::string localitate, judet;
    if (codeOf(employee["idlocalitate"]) > 0) {
        auto place = FirstRow(db,
                              "select l.nume as localitate, j.nume as judet from " +
                                  qualified(db, prefixSchema, "localitati") + " l left join " +
                                  qualified(db, prefixSchema, "judete") + " j on j.id = l.idjudet where l.id = $1",
                              {employee["idlocalitate"]});
        if (place) {
            localitate = (*place)["localitate"];
            judet = (*place)["judet"];
        }
    }
    return {localitate, judet};
}

std::string EmployeeAddressLine(rr::data::Connection& db, const std::string& prefixSchema, const Row& employee)
{
    const Place place = EmployeePlace(db, prefixSchema, employee);
    return EmployeeAddressLine(employee, place.localitate, place.judet);
}

std::string DateText(const std::string& isoDate)
{
    auto day = dayOf(isoDate.substr(0, 10));
    if (!day) return {};
    const std::chrono::year_month_day ymd{*day};
    return std::to_string(unsigned(ymd.day())) + "/" + std::to_string(unsigned(ymd.month())) + "/" +
           std::to_string(int(ymd.year()));
}

std::string AmountText(const std::string& numeric)
{
    auto d = rr::Decimal::parse(trim(numeric));
    return d ? d->toString() : trim(numeric);
}

// ------------------------------------------------------------------ decisions

const std::vector<std::string>& DecisionKinds()
{
    static const std::vector<std::string> kinds = {kSomajTehnic, kSuspendare, kIncetare, kOug132};
    return kinds;
}

int PeriodDays(const std::string& isoStart, const std::string& isoEnd)
{
    auto a = dayOf(isoStart.substr(0, 10));
    auto b = dayOf(isoEnd.substr(0, 10));
    if (!a || !b || *b < *a) return 0;
    return int((*b - *a).count()) + 1;
}

std::string DecisionProblem(const Row& decision)
{
    const std::string& tip = decision["tip"];
    const auto& kinds = DecisionKinds();
    if (std::find(kinds.begin(), kinds.end(), tip) == kinds.end())
        return "Alegeti tipul deciziei din lista!";
    if (!dayOf(decision["dela"].substr(0, 10))) return "Completati data de inceput!";
    if (tip == kIncetare) return {};
    if (!dayOf(decision["panala"].substr(0, 10))) return "Completati data de sfarsit a perioadei!";
    if (PeriodDays(decision["dela"], decision["panala"]) == 0)
        return "Data de sfarsit a perioadei este inaintea datei de inceput!";
    if (tip == kOug132) {
        const int norma = codeOf(decision["norma"]);
        const bool whole = rr::Decimal::parse(trim(decision["norma"])) == rr::Decimal::fromInt(norma);
        if (!whole || norma < 1 || norma > 7) return "Norma redusa trebuie sa fie intre 1 si 7 ore!";
    }
    return {};
}

void PrepareDecision(Row& decision, int luna, int anul)
{
    if (decision["tip"] == kSomajTehnic) return;
    decision.set("nr_dc", "");
    decision.set("activitate_suspendata", "");
    char first[16];
    std::snprintf(first, sizeof first, "%04d-%02d-01", anul, luna);
    decision.set("data_dc", first);
}

std::string DaysOnEntering(const std::string& current, const std::string& isoStart, const std::string& isoEnd)
{
    const std::string t = trim(current);
    if (!t.empty() && t != "0") return current;
    const int days = PeriodDays(isoStart, isoEnd);
    return days > 0 ? std::to_string(days) : current;
}

long long SaveDecision(rr::data::Connection& db, const std::string& prefixSchema, Row decision, int luna, int anul)
{
    const std::string problem = DecisionProblem(decision);
    if (!problem.empty()) throw std::invalid_argument(problem);
    PrepareDecision(decision, luna, anul);
    static const char* columns[] = {"idpers", "nr", "data", "tip", "nr_dc", "data_dc", "activitate_suspendata",
                                    "dela", "panala", "nr_zile", "norma", "brut_redus"};
    std::vector<rr::data::Value> values;
    // An empty date or number is stored as null; the texts as they are.
    const std::set<std::string> texts = {"nr", "tip", "nr_dc", "activitate_suspendata"};
    for (const char* c : columns) {
        const std::string& v = decision[c];
        if (v.empty() && !texts.count(c)) values.emplace_back();
        else values.emplace_back(v);
    }
    const std::string table = qualified(db, prefixSchema, "personal_decizii");
    const std::string casts = "$1::int, $2::text, $3::date, $4::text, $5::text, $6::date, $7::text, $8::date, $9::date, "
                              "$10::int, $11::numeric, $12::numeric";
    if (decision["id"].empty()) {
        rr::data::Result r = db.execParams("insert into " + table +
                                               " (idpers, nr, data, tip, nr_dc, data_dc, activitate_suspendata, dela,"
                                               " panala, nr_zile, norma, brut_redus) values (" + casts + ") returning id",
                                           values);
        return std::stoll(r.text(0, 0));
    }
    values.push_back(decision["id"]);
    db.execParams("update " + table +
                      " set (idpers, nr, data, tip, nr_dc, data_dc, activitate_suspendata, dela, panala, nr_zile,"
                      " norma, brut_redus) = (" + casts + ") where id = $13::int",
                  values);
    return std::stoll(decision["id"]);
}

std::vector<Row> Decisions(rr::data::Connection& db, const std::string& prefixSchema, long long idpers)
{
    rr::data::Result r = db.execParams("select * from " + qualified(db, prefixSchema, "personal_decizii") +
                                           " where idpers = $1::int order by data, id",
                                       {std::to_string(idpers)});
    std::vector<Row> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(rowOf(r, i));
    return out;
}

std::optional<Occupation> FindOccupation(rr::data::Connection& db, const std::string& code)
{
    const std::string t = trim(code);
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    auto row = FirstRow(db, "select denumire, cod::text as cod from public.cor where cod = $1::int order by id limit 1",
                        {t});
    if (!row) return std::nullopt;
    return Occupation{(*row)["denumire"], (*row)["cod"]};
}

DocumentFill DecisionFill(const Row& decision, const Row& employee, const Row& company,
                          const std::optional<Occupation>& occupation)
{
    DocumentFill fill;
    auto& p = fill.placeholders;
    p.push_back(first("v01", decision["nr"]));
    p.push_back(first("v02", DateText(decision["data"])));
    p.push_back(every("v03", company["directorgeneral"]));
    p.push_back(first("v04", CompanyDisplayName(company)));
    const std::string& tip = decision["tip"];
    const std::string period = DateText(decision["dela"]) + " - " + DateText(decision["panala"]);
    if (tip == kSomajTehnic) {
        fill.templateName = "deciziecorvela.rtf";
        p.push_back(first("v05", company["localitate"]));
        p.push_back(first("v06", company["strada"]));
        p.push_back(first("v07", company["nr"]));
        p.push_back(first("v08", company["judet"]));
        p.push_back(first("v09", company["registrucomertului"]));
        p.push_back(first("v10", company["cui"]));
        p.push_back(first("v11", decision["nr_dc"]));
        p.push_back(first("v12", DateText(decision["data_dc"])));
        p.push_back(first("v13", decision["activitate_suspendata"]));
        p.push_back(first("v14", employee["nr_contract"]));
        p.push_back(first("v15", employee["serie_contract"]));
        p.push_back(first("v16", employee["nr_itm"]));
        p.push_back(first("v17", DateText(employee["data_itm"])));
        p.push_back(first("v18", fullName(employee)));
        p.push_back(first("v19", employee["cnp"]));
        p.push_back(first("v20", occupation ? occupation->denumire : employee["functia"]));
        p.push_back(first("v21", occupation ? occupation->cod : std::string()));
        p.push_back(first("v22", decision["nr_zile"]));
        p.push_back(first("v23", period));
    } else if (tip == kSuspendare || tip == kIncetare) {
        fill.templateName = "decizie.rtf";
        const bool suspension = tip == kSuspendare;
        p.push_back(first("v05", suspension ? " suspenda" : " inceteaza"));
        p.push_back(first("v13", suspension ? "pentru " + std::to_string(PeriodDays(decision["dela"], decision["panala"])) +
                                                  " zile, in perioada " + period
                                            : "incepand cu data de " + DateText(decision["dela"])));
        employeePlaceholders(p, employee, company, occupation);
    } else {
        fill.templateName = "decizieoug132.rtf";
        employeePlaceholders(p, employee, company, occupation);
        p.push_back(first("v15", period));
        p.push_back(first("v16", decision["nr_zile"]));
        p.push_back(first("v17", AmountText(decision["norma"])));
        p.push_back(first("v18", AmountText(decision["brut_redus"])));
    }
    return fill;
}

// ------------------------------------------------------------------ addenda

DocumentFill AddendumFill(const Row& addendum, const Row& employee, const Row& company,
                          const std::string& employeeAddress, const std::string& procentcomisionitm)
{
    DocumentFill fill;
    fill.templateName = "act_aditional.rtf";
    auto& p = fill.placeholders;
    const std::string law = "Legii 53/2003  art.41(1) si(3)";
    const std::string& conform = addendum["conformcu"];
    const auto whole = [](const std::string& s) { return rr::Decimal::parse(trim(s)).value_or(rr::Decimal()).round(0); };
    const rr::Decimal oldPay = whole(addendum["salariuvechi"]), newPay = whole(addendum["salariunou"]);
    const auto percent = rr::Decimal::parse(trim(procentcomisionitm));
    p.push_back(first("v01", DateText(addendum["data"])));
    p.push_back(every("v02", CompanyDisplayName(company)));
    p.push_back(every("v03", CompanyAddressLine(company)));
    p.push_back(first("v04", company["cui"]));
    p.push_back(every("v05", fullName(employee)));
    p.push_back(every("v06", employeeAddress));
    p.push_back(first("v14", employee["seriabi"]));
    p.push_back(first("v15", employee["numarulbi"]));
    p.push_back(first("v16", employee["cnp"]));
    p.push_back(first("v22", !trim(conform).empty()
                                 ? "Conform prevederilor " + conform + " precum si prevederilor " + law
                                 : "Conform prevederilor " + law));
    p.push_back(first("v17", DateText(addendum["dela"])));
    p.push_back(first("v18", newPay > oldPay ? "majoreaza" : newPay == oldPay ? "mentine" : "micsoreaza"));
    p.push_back(first("v19", AmountText(addendum["salariuvechi"])));
    p.push_back(first("v20", AmountText(addendum["salariunou"])));
    p.push_back(first("v21", !trim(addendum["altemodificari"]).empty() ? addendum["altemodificari"] : "   -   "));
    p.push_back(first("v24", percent && *percent == *rr::Decimal::parse("0.75")
                                 ? "trei exemplare, cate unul pentru fiecare parte (unul pentru salariat, unul "
                                   "angajatorului si unul la I.T.M.)"
                                 : "doua exemplare, cate unul pentru fiecare parte (unul pentru salariat si unul "
                                   "angajatorului)"));
    p.push_back(first("v23", company["directorgeneral"]));
    return fill;
}

DocumentFill GeneratedAddendumFill(const Row& addendum, const Row& employee, const Row& company,
                                   const std::string& employeeAddress)
{
    DocumentFill fill;
    fill.templateName = "act_aditional2019.rtf";
    auto& p = fill.placeholders;
    p.push_back(every("[V1]", CompanyDisplayName(company)));
    p.push_back(every("[V2]", CompanyAddressLine(company)));
    p.push_back(every("[V3]", company["cui"]));
    p.push_back(every("[V4]", !employee["nr_contract"].empty()
                                  ? employee["nr_contract"] + " din " + employee["serie_contract"]
                                  : "_________ din __________"));
    p.push_back(every("[V5]", fullName(employee)));
    p.push_back(every("[V6]", employeeAddress));
    p.push_back(first("[V7]", employee["seriabi"]));
    p.push_back(first("[V8]", employee["numarulbi"]));
    p.push_back(first("[V9]", employee["cnp"]));
    p.push_back(first("[V10]", AmountText(addendum["salariuvechi"])));
    p.push_back(first("[V11]", AmountText(addendum["salariunou"])));
    p.push_back(first("[V12]", company["directorgeneral"]));
    p.push_back(first("[V13]", addendum["conformcu"]));
    p.push_back(first("[V14]", DateText(addendum["dela"])));
    p.push_back(first("[V15]", DateText(addendum["data"])));
    return fill;
}

std::string FillTemplate(const std::filesystem::path& dataFolder, const DocumentFill& fill)
{
    const std::filesystem::path file = dataFolder / fill.templateName;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Nu pot deschide fisierul " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return rr::controls::rtf::Fill(text.str(), fill.placeholders);
}

// ------------------------------------------------------------------ working files

std::filesystem::path WorkFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.riradur";
    const std::filesystem::path folder = std::filesystem::path(base.toStdString()) / "documente";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("Nu pot crea folderul " + folder.string() + ": " + ec.message());
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    return folder;
}

std::filesystem::path WriteWorkingFile(const std::string& name, const std::string& rtf)
{
    // A plain file name of the work folder: never a path out of it.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        throw std::runtime_error("Nume de fisier de lucru nepermis: " + name);
    const std::filesystem::path file = WorkFolder() / name;
    // Owner-only from its creation; a link in its place is refused, never followed.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("Nu pot scrie fisierul " + file.string());
    bool ok = ::fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < rtf.size();) {
        const ssize_t n = ::write(fd, rtf.data() + done, rtf.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok) throw std::runtime_error("Nu pot scrie fisierul " + file.string());
    return file;
}

void DeleteDecision(rr::data::Connection& db, const std::string& prefixSchema, long long id)
{
    db.execParams("delete from " + qualified(db, prefixSchema, "personal_decizii") + " where id = $1::int",
                  {std::to_string(id)});
}

// ------------------------------------------------------------------ addenda typed by hand

std::string AddendumProblem(const Row& addendum)
{
    for (const char* c : {"salariuvechi", "salariunou"}) {
        const std::string t = trim(addendum[c]);
        if (!t.empty() && !rr::Decimal::parse(t)) return "Introduceti o valoare numerica!!!";
    }
    return {};
}

long long SaveAddendum(rr::data::Connection& db, const std::string& prefixSchema, const Row& addendum)
{
    const std::string problem = AddendumProblem(addendum);
    if (!problem.empty()) throw std::invalid_argument(problem);
    std::vector<rr::data::Value> values;
    for (const char* c : {"idpers", "data", "dela", "salariuvechi", "salariunou"}) {
        const std::string v = trim(addendum[c]);
        if (v.empty()) values.emplace_back();
        else values.emplace_back(v);
    }
    values.emplace_back(addendum["conformcu"]);
    values.emplace_back(addendum["altemodificari"]);
    const std::string table = qualified(db, prefixSchema, "personal_acte_aditionale");
    const std::string casts = "$1::int, $2::date, $3::date, $4::numeric, $5::numeric, $6::text, $7::text";
    if (addendum["id"].empty()) {
        rr::data::Result r = db.execParams("insert into " + table +
                                               " (idpers, data, dela, salariuvechi, salariunou, conformcu,"
                                               " altemodificari) values (" + casts + ") returning id",
                                           values);
        return std::stoll(r.text(0, 0));
    }
    values.emplace_back(addendum["id"]);
    db.execParams("update " + table +
                      " set (idpers, data, dela, salariuvechi, salariunou, conformcu, altemodificari) = (" + casts +
                      ") where id = $8::int",
                  values);
    return std::stoll(addendum["id"]);
}

void DeleteAddendum(rr::data::Connection& db, const std::string& prefixSchema, long long id)
{
    db.execParams("delete from " + qualified(db, prefixSchema, "personal_acte_aditionale") + " where id = $1::int",
                  {std::to_string(id)});
}

std::optional<Row> MonthParameters(rr::data::Connection& db, const std::string& prefixSchema, int luna, int anul)
{
    return FirstRow(db, "select * from " + qualified(db, prefixSchema, "parametri") + " where luna = $1::int and anul = $2::int",
                    {std::to_string(luna), std::to_string(anul)});
}

std::vector<Row> SectionPayLines(rr::data::Connection& db, const std::string& prefixSchema, long long idsectie,
                                 int luna, int anul)
{
    const std::string personal = qualified(db, prefixSchema, "personal");
    const std::string salarizare = qualified(db, prefixSchema, "salarizare");
    const std::string acte = qualified(db, prefixSchema, "personal_acte_aditionale");
    rr::data::Result r = db.execParams(
        "select p.*, s.tarifar, (select a.data from " + acte +
            " a where a.idpers = p.id and a.multiplu = 1 and a.luna = $1::int and a.anul = $2::int"
            " order by a.id limit 1) as data_act from " + personal + " p join " + salarizare +
            " s on s.idpers = p.id and s.luna = $1::int and s.anul = $2::int where p.idsectie = $3::int"
            " order by p.nume, p.prenume, p.id",
        {std::to_string(luna), std::to_string(anul), std::to_string(idsectie)});
    std::vector<Row> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(rowOf(r, i));
    return out;
}

std::string GeneratorLine(const Row& employee)
{
    const std::string& act = employee["data_act"];
    const std::string date = act.size() >= 4 && std::atoi(act.substr(0, 4).c_str()) > 2000 ? DateText(act) : " ";
    // Padded by characters, not bytes: a name with diacritics lines up with the others.
    const QString name = QString::fromStdString(fullName(employee)).leftJustified(40);
    const QString cnp = QString::fromStdString(employee["cnp"]).rightJustified(13);
    const QString when = QString::fromStdString(date).rightJustified(10);
    return (name + " " + cnp + " " + when).toStdString();
}

std::optional<Row> GeneratedAddendum(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                                     int luna, int anul)
{
    return FirstRow(db,
                    "select * from " + qualified(db, prefixSchema, "personal_acte_aditionale") +
                        " where idpers = $1::int and luna = $2::int and anul = $3::int and multiplu = 1 order by id",
                    {std::to_string(idpers), std::to_string(luna), std::to_string(anul)});
}

bool PaidTheOldSalary(const std::string& tarifar, const std::string& typed)
{
    const std::string t = trim(typed);
    const bool negative = !t.empty() && t[0] == '-';
    const std::string digits = negative ? t.substr(1) : t;
    if (digits.empty() || digits.size() > 12 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    auto pay = rr::Decimal::parse(trim(tarifar));
    if (!pay) return false;
    return pay->round(0).toString() == (negative ? "-" : "") + std::to_string(std::stoll(digits));
}

// ------------------------------------------------------------------ generation

bool ValidNewSalary(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    return std::stoll(t) > 0;
}

namespace {

std::string idArray(const std::vector<long long>& ids, size_t from, size_t to)
{
    std::string out = "{";
    for (size_t i = from; i < to; ++i) {
        if (i > from) out += ',';
        out += std::to_string(ids[i]);
    }
    return out + "}";
}

// The statements of one batch of employees: the replaced addenda deleted (their old salary
// kept for the new ones), the new addenda inserted, the pay lines changed.
void generateBatch(rr::data::Connection& db, const std::string& acte, const std::string& salarizare, int luna,
                   int anul, const std::string& ids, const GenerationInput& in)
{
    const std::vector<rr::data::Value> params = {ids, std::to_string(luna), std::to_string(anul), in.data, in.dela,
                                                 trim(in.salariuNou), trim(in.conformcu)};
    db.execParams("with old as (delete from " + acte +
                      " a where a.idpers = any($1::int[]) and a.multiplu = 1 and a.luna = $2::int and a.anul = $3::int"
                      " returning a.id, a.idpers, a.salariuvechi)"
                      " insert into " + acte +
                      " (idpers, data, dela, salariuvechi, salariunou, conformcu, luna, anul, multiplu)"
                      " select s.idpers, $4::date, $5::date, coalesce(o.salariuvechi, s.tarifar),"
                      " $6::numeric, $7::text, $2::int, $3::int, 1 from " + salarizare + " s"
                      // each person's first replaced addendum, joined once (not searched for
                      // among the batch's deleted rows once per person)
                      " left join (select distinct on (o.idpers) o.idpers, o.salariuvechi from old o"
                      " order by o.idpers, o.id) o on o.idpers = s.idpers"
                      " where s.idpers = any($1::int[]) and s.luna = $2::int and s.anul = $3::int order by s.idpers",
                  params);
    if (in.changePay)
        db.execParams("update " + salarizare +
                          " set tarifar = $4::numeric where idpers = any($1::int[]) and luna = $2::int and anul = $3::int",
                      {ids, std::to_string(luna), std::to_string(anul), trim(in.salariuNou)});
}

} // namespace

int GenerateAddenda(rr::data::Connection& db, const std::string& prefixSchema, int luna, int anul,
                    const std::vector<long long>& employees, const GenerationInput& input,
                    const std::function<void(int, int)>& progress)
{
    if (!ValidNewSalary(input.salariuNou)) throw GenerationError("Introduceti o valoare numerica!!!");
    const std::string acte = qualified(db, prefixSchema, "personal_acte_aditionale");
    const std::string salarizare = qualified(db, prefixSchema, "salarizare");
    constexpr size_t kBatch = 500;
    const int total = int(employees.size());
    try {
        rr::data::Transaction tx(db);
        for (size_t from = 0; from < employees.size(); from += kBatch) {
            const size_t to = std::min(employees.size(), from + kBatch);
            generateBatch(db, acte, salarizare, luna, anul, idArray(employees, from, to), input);
            if (progress) progress(int(to), total);
        }
        tx.commit();
    } catch (const rr::data::DbError& e) {
        // Everything is rolled back. To name the employee, the same steps run once more one
        // employee at a time, in a transaction that is always rolled back.
        long long stopped = -1;
        try {
            rr::data::Transaction probe(db);
            for (long long id : employees) {
                try {
                    generateBatch(db, acte, salarizare, luna, anul, "{" + std::to_string(id) + "}", input);
                } catch (const rr::data::DbError&) {
                    stopped = id;
                    break;
                }
            }
        } catch (const rr::data::DbError&) {
        }
        std::string who;
        if (stopped >= 0) {
            auto row = FirstRow(db, "select nume, prenume from " + qualified(db, prefixSchema, "personal") + " where id = $1",
                                {std::to_string(stopped)});
            who = row ? fullName(*row) : std::to_string(stopped);
        }
        throw GenerationError("Actele aditionale nu au fost generate (nimic nu s-a modificat)" +
                              (who.empty() ? std::string() : ": oprit la " + who) + ".\n" + e.what());
    }
    return total;
}

} // namespace rr::personnel::documents
