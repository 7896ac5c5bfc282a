#include "personnel/Certificates.h"

#include "data/Connection.h"
#include "ground/Base64.h"
#include "ground/Decimal.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace rr::personnel::certificates {

using documents::Row;
using rr::controls::rtf::Escape;
using rr::controls::rtf::Placeholder;

namespace {

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

Placeholder first(const char* name, const std::string& value) { return {name, Escape(value), false}; }

bool isTrue(const std::string& flag) { return flag == "t" || flag == "true" || flag == "True" || flag == "1"; }

// A picture of the header; an error text when it cannot be shown.
QImage decode(const std::string& text, const char* message, std::vector<std::string>& errors)
{
    if (text.size() < 11) return {};
    try {
        const std::string bytes = rr::Base64DecodeText(text);
        QByteArray data(bytes.data(), qsizetype(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "BMP");
        QImage image = reader.read();
        if (!image.isNull()) return image;
    } catch (const std::exception&) {
    }
    errors.emplace_back(message);
    return {};
}

} // namespace

std::string Occupation(rr::data::Connection& db, const Row& employee)
{
    if (trimmed(employee["cor"]).size() < 2) return employee["functia"];
    const auto found = documents::FindOccupation(db, employee["cor"]);
    return found ? found->denumire : std::string();
}

documents::DocumentFill EmployeeCertificateFill(const Row& employee, const Row& company, const std::string& occupation)
{
    documents::DocumentFill fill;
    fill.templateName = kEmployeeTemplate;
    auto& p = fill.placeholders;
    p.push_back(first("v01", employee["nume"] + " " + employee["prenume"]));
    p.push_back(first("v02", employee["cnp"]));
    p.push_back(first("v03", employee["seriabi"]));
    p.push_back(first("v04", employee["numarulbi"]));
    p.push_back(first("v05", employee["elibde"]));
    p.push_back(first("v06", documents::DateText(employee["elibla"])));
    p.push_back(first("v05", employee["elibde"]));
    p.push_back(first("v07", occupation));
    p.push_back(first("v11", company["directorgeneral"]));
    p.push_back(first("v08", isTrue(employee["angajatperioadadeterminata"]) ? "determinata" : "nedeterminata"));
    // the employer the certificate speaks for: its name, fiscal code and seat
    p.push_back(first("v12", documents::CompanyDisplayName(company)));
    p.push_back(first("v13", company["cui"]));
    p.push_back(first("v14", documents::CompanyAddressLine(company)));
    return fill;
}

namespace {

int daysIn(int luna, int anul)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (anul % 4 == 0 && anul % 100 != 0) || anul % 400 == 0;
    return luna == 2 && leap ? 29 : days[luna - 1];
}

void monthBefore(int& luna, int& anul)
{
    if (--luna == 0) {
        luna = 12;
        --anul;
    }
}

long long wholeOf(const std::string& amount)
{
    const auto d = rr::Decimal::parse(trimmed(amount));
    return d ? d->round(0).raw() / 10000 : 0;
}

bool missing(const std::string& amount) { return wholeOf(amount) == 0; }

} // namespace

IncomeWindow SixMonthIncome(int luna, int anul,
                            const std::function<std::optional<std::string>(int luna, int anul)>& grossOf)
{
    IncomeWindow w;
    int l = luna, a = anul;
    monthBefore(l, a);
    w.panala = std::to_string(daysIn(l, a)) + "/" + std::to_string(l) + "/" + std::to_string(a);
    long long sum = 0;
    while (w.months.size() < 6) {
        const auto gross = grossOf(l, a);
        if (!gross) break;
        const IncomeMonth m{a, l, wholeOf(*gross)};
        sum += m.venit;
        w.months.push_back(m);
        monthBefore(l, a);
    }
    if (!w.months.empty()) {
        w.average = sum / static_cast<long long>(w.months.size());
        w.dela = "01/" + std::to_string(w.months.back().luna) + "/" + std::to_string(w.months.back().anul);
    }
    return w;
}

IncomeWindow SixMonthIncome(rr::data::Connection& db, const std::string& prefixSchema, long long idpers, int luna,
                            int anul)
{
    const std::string sql = "select salbrut::text as salbrut from " + documents::QualifiedTable(db, prefixSchema, "salarizare") +
                            " where idpers = $1 and luna = $2 and anul = $3 order by id limit 1";
    return SixMonthIncome(luna, anul, [&](int l, int a) -> std::optional<std::string> {
        const auto row = documents::FirstRow(db, sql, {std::to_string(idpers), std::to_string(l), std::to_string(a)});
        if (!row) return std::nullopt;
        return (*row)["salbrut"];
    });
}

IncomeData ReadIncome(rr::data::Connection& db, const std::string& prefixSchema, const Row& employee, long long idsectie,
                      int luna, int anul)
{
    IncomeData out;
    const std::string id = employee["id"];
    const std::string L = std::to_string(luna), A = std::to_string(anul);
    const auto pay = documents::FirstRow(
        db,
        "select s.tarifar::text as tarifar, p.orepezi::text as orepezi, s.orelucrate::text as orelucrate from " +
            documents::QualifiedTable(db, prefixSchema, "personal") + " p join " +
            documents::QualifiedTable(db, prefixSchema, "salarizare") +
            " s on s.idpers = p.id and s.luna = $2 and s.anul = $3 where p.id = $1 order by s.id limit 1",
        {id.empty() ? std::string("0") : id, L, A});
    if (pay) out.payLine = *pay;
    if (missing(out.payLine["orepezi"])) out.refusal = kNoHoursPerDay;
    else if (missing(out.payLine["orelucrate"])) out.refusal = kNoHoursWorked;
    else if (missing(out.payLine["tarifar"])) out.refusal = kNoBasePay;
    if (!out.refusal.empty()) return out;
    // The net pay and the bonuses as the pay engine gives them.
    const std::string schema = documents::QualifiedTable(db, prefixSchema, "calcul_stat");
    const auto calc = documents::FirstRow(db,
                                          "select salnet::text as salnet, baza2009::text as baza2009, "
                                          "sumaacord::text as sumaacord from " + schema +
                                              "($1::integer, $2::integer, $3::integer, 0, 0, 1) where idpers = $4::integer",
                                          {std::to_string(idsectie), L, A, id});
    out.salnet = calc ? documents::AmountText((*calc)["salnet"]) : "0";
    const std::string tipcadru = calc && !(*calc)["baza2009"].empty() ? (*calc)["baza2009"] : "0";
    const std::string sumaacord = calc && !(*calc)["sumaacord"].empty() ? (*calc)["sumaacord"] : "0";
    rr::data::Result bonuses = db.execParams(
        "select denumire, sumai::text as sumai from " + documents::QualifiedTable(db, prefixSchema, "calcul_sporuri") +
            "($1::integer, $2::integer, $3::integer, $4::numeric, $5::numeric, $6::numeric, $7::numeric, $8::numeric)",
        {rr::data::Value(id), rr::data::Value(L), rr::data::Value(A), rr::data::Value(out.payLine["orelucrate"]),
         rr::data::Value(out.payLine["orepezi"]), rr::data::Value(out.payLine["tarifar"]), rr::data::Value(tipcadru),
         rr::data::Value(sumaacord)});
    for (int r = 0; r < bonuses.rows(); ++r)
        out.bonuses.emplace_back(bonuses.text(r, 0), documents::AmountText(bonuses.text(r, 1)));
    out.window = SixMonthIncome(db, prefixSchema, std::stoll(id), luna, anul);
    return out;
}

std::string IncomeOccupation(rr::data::Connection& db, const Row& employee)
{
    if (trimmed(employee["cor"]).empty()) return {};
    const auto found = documents::FindOccupation(db, employee["cor"]);
    return found ? found->denumire : std::string();
}

documents::DocumentFill IncomeCertificateFill(const Row& employee, const Row& company, const documents::Place& place,
                                              const std::string& occupation, const IncomeData& income)
{
    namespace rtf = rr::controls::rtf;
    documents::DocumentFill fill;
    fill.templateName = kIncomeTemplate;
    auto& p = fill.placeholders;
    p.push_back(first("v01", employee["nume"] + " " + employee["prenume"]));
    p.push_back(first("v_loc", place.localitate));
    p.push_back(first("v03", employee["strada"]));
    p.push_back(first("v02", employee["cnp"]));
    p.push_back(first("v04", employee["nr"]));
    p.push_back(first("v05", employee["bloc"]));
    p.push_back(first("v06", employee["scara"]));
    p.push_back(first("v07", employee["etaj"]));
    p.push_back(first("v08", employee["ap"]));
    p.push_back(first("v09", place.judet));
    p.push_back(first("v10", occupation));
    p.push_back(first("v11", documents::AmountText(income.payLine["tarifar"])));
    p.push_back(first("v12", income.salnet));
    p.push_back(first("v18", company["directorgeneral"]));
    p.push_back(first("v13", documents::DateText(employee["dataangajarii"])));
    rtf::Text lines;
    for (const auto& [name, amount] : income.bonuses) lines += rtf::LineBreak() + Escape(name + std::string(16, ' ') + amount);
    p.push_back({"v14", lines, false});
    p.push_back(first("v15", income.window.dela));
    p.push_back(first("v16", income.window.panala));
    p.push_back(first("v17", std::to_string(income.window.average)));
    return fill;
}

int SickDaysRun(int luna, int anul, const std::function<std::optional<int>(int luna, int anul)>& daysOf)
{
    int l = luna, a = anul, sum = 0;
    for (int months = 0; months < 12; ++months) {
        monthBefore(l, a);
        const auto days = daysOf(l, a);
        if (!days) break;
        sum += *days;
    }
    return sum;
}

int SickDaysRun(rr::data::Connection& db, const std::string& prefixSchema, long long idpers, int luna, int anul)
{
    const std::string sql = "select count(*)::text as n, coalesce(sum(nrzile), 0)::text as zile from " +
                            documents::QualifiedTable(db, prefixSchema, "concediimedicale") +
                            " where idpers = $1 and luna = $2 and anul = $3";
    return SickDaysRun(luna, anul, [&](int l, int a) -> std::optional<int> {
        const auto row = documents::FirstRow(db, sql, {std::to_string(idpers), std::to_string(l), std::to_string(a)});
        if (!row || (*row)["n"] == "0") return std::nullopt;
        return int(wholeOf((*row)["zile"]));
    });
}

std::string HealthHouse(rr::data::Connection& db, const std::string& prefixSchema, const Row& employee)
{
    const std::string id = trimmed(employee["idcasaasigurari"]);
    if (id.empty() || !std::all_of(id.begin(), id.end(), [](unsigned char ch) { return std::isdigit(ch); }) || id.size() > 9)
        return {};
    const auto row = documents::FirstRow(
        db, "select denumire from " + documents::QualifiedTable(db, prefixSchema, "casesanatate") + " where id = $1::integer",
        {id});
    return row ? (*row)["denumire"] : std::string();
}

documents::DocumentFill HealthCertificateFill(const Row& employee, const Row& company, const documents::Place& place,
                                              const std::string& house, int sickDays)
{
    documents::DocumentFill fill;
    fill.templateName = kHealthTemplate;
    auto& p = fill.placeholders;
    p.push_back(first("v01", employee["nume"] + " " + employee["prenume"]));
    p.push_back(first("v02", place.localitate));
    p.push_back(first("v03", employee["strada"]));
    p.push_back(first("v04", employee["nr"]));
    p.push_back(first("v05", employee["bloc"]));
    p.push_back(first("v06", employee["scara"]));
    p.push_back(first("v07", employee["etaj"]));
    p.push_back(first("v08", employee["ap"]));
    p.push_back(first("v09", place.judet));
    p.push_back(first("v10", documents::DateText(employee["dataangajarii"])));
    p.push_back(first("v11", employee["cnp"]));
    p.push_back(first("v13", house));
    for (const char* dots : {"v14", "v15", "v16", "v17", "v18", "v19"}) p.push_back(first(dots, "........"));
    p.push_back(first("v20", company["directorgeneral"]));
    p.push_back(first("v12", std::to_string(sickDays)));
    return fill;
}

namespace {

// A whole number of at most 9 digits with an optional sign; nullopt otherwise.
std::optional<long long> wholeNumber(const std::string& text)
{
    const std::string t = trimmed(text);
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i == t.size() || t.size() - i > 9) return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return std::nullopt;
    return std::stoll(t);
}

} // namespace

LeaveDays LeaveRequestDays(rr::data::Connection& db, const std::string& prefixSchema, const Row& employee, int anul,
                           const std::string& daysText)
{
    LeaveDays out;
    const auto asked = wholeNumber(daysText);
    if (!asked) {
        out.refusal = kDaysNotWhole;
        return out;
    }
    out.asked = *asked;
    const bool knownSeniority = !employee["vechime_ll"].empty() || !employee["vechime_aa"].empty();
    long long years = 0;
    if (knownSeniority && !trimmed(employee["vechime_aa"]).empty()) {
        const auto y = rr::Decimal::parse(trimmed(employee["vechime_aa"]));
        if (!y) {
            out.refusal = kYearsNotNumber;
            return out;
        }
        years = y->raw();   // compared in ten-thousandths below
    }
    const std::string id = employee["id"].empty() ? std::string("0") : employee["id"];
    const auto taken = documents::FirstRow(db,
                                           "select coalesce(sum(zileco), 0)::text as zile from " +
                                               documents::QualifiedTable(db, prefixSchema, "salarizare") +
                                               " where anul = $1 and idpers = $2",
                                           {std::to_string(anul), id});
    out.taken = taken ? wholeOf((*taken)["zile"]) : 0;
    out.entitled = kDefaultLeaveDays;
    const std::string brackets = documents::QualifiedTable(db, prefixSchema, "transev");
    const auto any = documents::FirstRow(db, "select count(*)::text as n from " + brackets, {});
    if (knownSeniority && any && (*any)["n"] != "0") {
        const std::string y = rr::Decimal::fromRaw(years).toString();
        const auto row = documents::FirstRow(db,
                                             "select zileco::text as zileco from " + brackets +
                                                 " where dela <= $1::numeric and $1::numeric <= panala order by dela, id limit 1",
                                             {y});
        out.entitled = row ? wholeOf((*row)["zileco"]) : 0;
    }
    out.remaining = out.entitled - out.taken - out.asked;
    return out;
}

documents::DocumentFill LeaveRequestFill(const Row& employee, const Row& company, const std::string& occupation,
                                         const std::string& daysText, const std::string& startText,
                                         const std::string& today, long long remaining)
{
    documents::DocumentFill fill;
    fill.templateName = kLeaveTemplate;
    auto& p = fill.placeholders;
    p.push_back(first("v01", employee["nume"] + " " + employee["prenume"]));
    p.push_back(first("v02", occupation));
    p.push_back(first("v03", daysText));
    p.push_back(first("v04", startText));
    p.push_back(first("v05", today));
    p.push_back(first("v07", company["directorgeneral"]));
    p.push_back(first("v06", std::to_string(remaining)));
    return fill;
}

std::vector<CoInsured> CoInsuredOf(rr::data::Connection& db, const std::string& prefixSchema, long long idpers)
{
    rr::data::Result r = db.execParams(
        "select nume, prenume, cnp from " + documents::QualifiedTable(db, prefixSchema, "coasigurati") +
            " where idpers = $1 and (tip = 1 or seraporteazalacass is true) and esteinintretinere is true order by nume, id",
        {rr::data::Value(std::to_string(idpers))});
    std::vector<CoInsured> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2)});
    return out;
}

rr::controls::rtf::Text CoInsuredLines(const std::vector<CoInsured>& people)
{
    namespace rtf = rr::controls::rtf;
    rtf::Text t;
    int n = 1;
    for (const CoInsured& p : people)
        t += rtf::LineBreak() + Escape(" " + std::to_string(n++) + "     Nume si prenume: " + p.nume + " " + p.prenume +
                                       " CNP:" + p.cnp + ";");
    return t + rtf::LineBreak() + Escape(" ");
}

std::string YearBefore(const std::string& isoReference)
{
    const int y = std::stoi(isoReference.substr(0, 4)), m = std::stoi(isoReference.substr(5, 2)),
              d = std::stoi(isoReference.substr(8, 2));
    const int day = std::min(d, daysIn(m, y - 1));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y - 1, m, day);
    return buf;
}

long long Code01SickDays(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                         const std::string& isoReference)
{
    const auto row = documents::FirstRow(
        db,
        "select coalesce(sum(panala - dela + 1), 0)::text as zile from " +
            documents::QualifiedTable(db, prefixSchema, "concediimedicale") +
            " where idpers = $1 and cod = '01' and dela >= $2::date and dela <= $3::date",
        {std::to_string(idpers), YearBefore(isoReference), isoReference});
    return row ? wholeOf((*row)["zile"]) : 0;
}

documents::DocumentFill InsuredCertificateFill(const Row& employee, const Row& company, const documents::Place& place,
                                               const std::vector<CoInsured>& coInsured, long long sickDays)
{
    documents::DocumentFill fill;
    fill.templateName = kInsuredTemplate;
    auto& p = fill.placeholders;
    p.push_back(first("v01", documents::CompanyDisplayName(company)));
    p.push_back(first("v02", company["cui"]));
    p.push_back(first("v03", company["registrucomertului"]));
    p.push_back(first("v04", employee["nume"] + " " + employee["prenume"]));
    p.push_back(first("v05", employee["cnp"]));
    p.push_back(first("v07", employee["seriabi"]));
    p.push_back(first("v08", employee["numarulbi"]));
    p.push_back(first("v09", employee["elibde"]));
    p.push_back(first("v10", documents::DateText(employee["elibla"])));
    p.push_back(first("v11", place.localitate));
    p.push_back(first("v12", employee["strada"]));
    p.push_back(first("v13", employee["nr"]));
    p.push_back(first("v14", employee["bloc"]));
    p.push_back(first("v15", employee["ap"]));
    p.push_back(first("v22", documents::DateText(employee["dataangajarii"])));
    p.push_back(first("v16", place.localitate.empty() ? std::string() : place.judet));
    p.push_back({"v17", CoInsuredLines(coInsured), false});
    p.push_back(first("v18", sickDays <= 0 ? "nu" : ""));
    p.push_back(first("v19", sickDays <= 0 ? std::string() : std::to_string(sickDays)));
    p.push_back(first("v21", company["directorgeneral"]));
    return fill;
}

namespace {

// "yyyy-mm-dd" as "dd/mm/yyyy"; "" for an empty or malformed date.
std::string dayMonthYear(const std::string& iso)
{
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return {};
    return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

bool isId(const std::string& text)
{
    const std::string t = trimmed(text);
    return !t.empty() && t.size() <= 9 && std::all_of(t.begin(), t.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

} // namespace

Row IdentityBlock(rr::data::Connection& db, const std::string& prefixSchema, const Row& employee)
{
    Row out;
    out.set("nume", employee["nume"] + " " + employee["prenume"]);
    out.set("cnp", employee["cnp"]);
    std::string tip = ".......";
    if (isId(employee["id_tip_act_identitate"])) {
        const auto row = documents::FirstRow(db,
                                             "select tip_act_identitate_denumire as d from " +
                                                 documents::QualifiedTable(db, prefixSchema, "tip_act_identitate") +
                                                 " where id = $1::integer",
                                             {trimmed(employee["id_tip_act_identitate"])});
        if (row) tip = (*row)["d"];
    }
    out.set("ai_tip", tip);
    out.set("ai_serie", employee["seriabi"]);
    out.set("ai_nr", employee["numarulbi"]);
    out.set("ai_elib", employee["elibde"]);
    out.set("ai_data", dayMonthYear(employee["elibla"]));
    std::string localitate = "................", judet = "........";
    if (isId(employee["idlocalitate"])) {
        const auto row = documents::FirstRow(
            db,
            "select l.nume as localitate, j.nume as judet, j.id is not null as found from " +
                documents::QualifiedTable(db, prefixSchema, "localitati") + " l left join " +
                documents::QualifiedTable(db, prefixSchema, "judete") + " j on j.id = l.idjudet where l.id = $1::integer",
            {trimmed(employee["idlocalitate"])});
        if (row) {
            localitate = (*row)["localitate"];
            judet = (*row)["found"] == "t" || (*row)["found"] == "true" ? (*row)["judet"] : "..........";
        }
    }
    out.set("localitate", localitate);
    out.set("judet", judet);
    out.set("str", employee["strada"]);
    out.set("nr", employee["nr"]);
    out.set("bl", employee["bloc"]);
    out.set("ap", employee["ap"]);
    out.set("data_a", dayMonthYear(employee["dataangajarii"]));
    const std::string leaving = dayMonthYear(employee["dataplecarii"]);
    out.set("data_p", leaving.empty() ? std::string() : " pana la data de " + leaving);
    return out;
}

FirmPictures DecodeFirmPictures(const std::string& sigla, const std::string& iso)
{
    FirmPictures out;
    out.sigla = decode(sigla, kBadLogo, out.errors);
    out.iso = decode(iso, kBadIsoMark, out.errors);
    return out;
}

} // namespace rr::personnel::certificates
